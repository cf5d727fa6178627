// Saves the two calibration dialogs opened on layer 7 of the editor's sample profile, for a look
// at the windows: the calculator after the first worked example (<name>-calr.png) and the
// simulation dialog with the sample's resistance curve (<name>-karvel2.png):
//   xvfb-run -a calibration_screenshot /tmp/cal
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "calibration/windows/calibration_dialogs.h"
#include "layers/frm_layer.h"
#include "platform/grid_view.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("calibration");
    morv::app::Session session;
    session.caseData = morv::app::CaseData::startValues();
    morv::platform::ScriptedMessageBox box;
    morv::calibration::CalibrationDialogs aids(box, std::filesystem::temp_directory_path());
    box.setNextAnswer(true);
    morv::layers::frmLayer w(session, box, {}, nullptr, morv::layers::FrmLayerSeams{nullptr, &aids, {}});
    w.show();
    w.findChild<QPushButton*>(QStringLiteral("comSample"))->click();
    auto* grid = w.findChild<morv::platform::GridView*>(QStringLiteral("MSFlexGrid1"));
    auto open = [&](int col, const char* button) {
        grid->setCurrentIndex(grid->model()->index(6, col - 1));
        w.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        return aids.lastShown.data();
    };
    auto set = [](QWidget* d, const char* name, const char* text) {
        d->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromUtf8(text));
    };
    QTimer::singleShot(300, [&] {
        QWidget* d = open(29, "comCalR");
        if (!d) return QCoreApplication::exit(1);
        set(d, "txtN", "10");
        set(d, "txtSigv", "1.0");
        set(d, "txtSG", "20");
        d->findChild<QPushButton*>(QStringLiteral("comCal"))->click();
    });
    QTimer::singleShot(700, [&] {
        aids.lastShown->grab().save(out + QStringLiteral("-calr.png"));
        aids.lastShown->findChild<QPushButton*>(QStringLiteral("comCancel"))->click();
    });
    QTimer::singleShot(1000, [&] {
        QWidget* d = open(30, "comCalBpBu");
        if (!d) return QCoreApplication::exit(1);
        box.setNextAnswer(true);
        d->findChild<QPushButton*>(QStringLiteral("comSimSamp"))->click();
    });
    QTimer::singleShot(1500, [&] {
        aids.lastShown->grab().save(out + QStringLiteral("-karvel2.png"));
        QCoreApplication::exit(0);  // quit() would ask the windows, which refuse to close
    });
    return app.exec();
}
