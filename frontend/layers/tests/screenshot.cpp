// Saves the soil profile editor with the sample profile loaded, for a look at the window, once
// at the first columns and once scrolled to the last column and the base row, editing a cell
// there (editor-right.png):
//   xvfb-run -a layers_screenshot editor.png
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "layers/frm_layer.h"
#include "platform/grid_view.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("frmLayer.png");
    morv::app::Session session;
    session.caseData = morv::app::CaseData::startValues();
    morv::platform::ScriptedMessageBox box;
    box.setNextAnswer(true);
    morv::layers::frmLayer w(session, box, {}, nullptr);
    w.show();
    w.findChild<QPushButton*>(QStringLiteral("comSample"))->click();
    QTimer::singleShot(300, [&] {
        // Editing the unit weight of layer 3: the edit box over the cell with typed text.
        auto* grid = w.findChild<morv::platform::GridView*>(QStringLiteral("MSFlexGrid1"));
        grid->setCurrentIndex(grid->model()->index(2, 3));
        w.findChild<QLineEdit*>(QStringLiteral("txtGridData"))->setText(QStringLiteral("1.95"));
        w.grab().save(out);
        // Scrolled as the user scrolls, to the last column and the base row: the edit box
        // follows into the view.
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    });
    QTimer::singleShot(450, [&] {
        // Then editing Bp of layer 16 there.
        auto* grid = w.findChild<morv::platform::GridView*>(QStringLiteral("MSFlexGrid1"));
        grid->setCurrentIndex(grid->model()->index(15, 29));
        w.findChild<QLineEdit*>(QStringLiteral("txtGridData"))->setText(QStringLiteral("3.25"));
    });
    QTimer::singleShot(600, [&] {
        QString right = out;
        right.insert(right.endsWith(QLatin1String(".png")) ? right.size() - 4 : right.size(),
                     QLatin1String("-right"));
        w.grab().save(right);
        QCoreApplication::exit(0);  // quit() would ask the window, which refuses to close
    });
    return app.exec();
}
