// Tests of the editor window, headless: widgets found by their names, answers scripted.
#include "layers/frm_layer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "platform/grid_view.h"
#include "platform/windows.h"

namespace morv::layers {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "layers_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the test's mouse device must not outlive its application at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

template <class W>
W* Find(QWidget& w, const char* name) {
    W* found = w.findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(FrmLayer, OpensWithTheCaseAndLoadsTheSample) {
    App();
    app::Session session;
    app::CaseData& c = session.caseData;
    c = app::CaseData::startValues();
    const app::CaseData before = c;
    platform::ScriptedMessageBox box;
    frmLayer w(session, box, {}, nullptr);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("IO_Morventa　　地盤定数の設定"));
    EXPECT_EQ(w.size(), QSize(964, 600));  // 14460 x 9000 twips
    auto* nlay = Find<QLineEdit>(w, "txtNlay");
    auto* wlay = Find<QLineEdit>(w, "txtWlay");
    EXPECT_EQ(nlay->text(), QStringLiteral("2"));
    EXPECT_EQ(wlay->text(), QStringLiteral("2"));
    auto* grid = Find<platform::GridView>(w, "MSFlexGrid1");
    EXPECT_EQ(grid->model()->rowCount(), 3);     // layers 1, 2 and the base
    EXPECT_EQ(grid->model()->columnCount(), 31);
    EXPECT_EQ(grid->size(), QSize(874, 124));    // 13110 x 1860 twips
    for (const char* name : {"comTauGanma", "comTauPhai", "comPhaiTau", "comPhaiOhsaki", "comCalR", "comCalBpBu"})
        EXPECT_FALSE(Find<QPushButton>(w, name)->isEnabled()) << name;
    EXPECT_TRUE(Find<QGroupBox>(w, "FraOption")->isEnabled());
    EXPECT_TRUE(Find<QMenu>(w, "menTauf")->isEnabled());

    box.setNextAnswer(true);
    Find<QPushButton>(w, "comSample")->click();
    EXPECT_EQ(nlay->text(), QStringLiteral("16"));
    EXPECT_EQ(wlay->text(), QStringLiteral("6"));
    EXPECT_EQ(grid->model()->rowCount(), 17);
    EXPECT_EQ(grid->size(), QSize(891, 264));    // 13360 x 3960 twips
    EXPECT_EQ(grid->model()->headerData(16, Qt::Vertical, Qt::DisplayRole).toString(),
              QStringLiteral("基盤"));
    EXPECT_EQ(grid->model()->data(grid->model()->index(16, 12)).toString(), QStringLiteral("51020.41"));

    Find<QPushButton>(w, "comLRFTYP(1)")->click();
    EXPECT_EQ(w.grid().text(1, 25), "-");
    Find<QPushButton>(w, "comLRFTYP(2)")->click();
    EXPECT_EQ(w.grid().text(1, 25), "2.336");

    // A click on a tau_f cell enables the tau_f commands; the command writes the cell.
    // Layer 6: gamma_0.5 0.06045 % x Go 6630.61 x 0.01 = 4.008.
    grid->setCurrentIndex(grid->model()->index(5, 20));
    EXPECT_TRUE(Find<QPushButton>(w, "comTauGanma")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(w, "comPhaiOhsaki")->isEnabled());
    w.editor().table.EditTauF[6] = 0;
    Find<QPushButton>(w, "comTauGanma")->click();
    EXPECT_EQ(w.grid().text(6, 21), "4.008");

    // The close box is refused; nothing reached the case.
    w.show();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(c, before);
    Find<QPushButton>(w, "comCancel")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(c, before);
}

// The window opened on the start values of a case.
struct StartWindow {
    StartWindow() {
        App();
        session.caseData = app::CaseData::startValues();
        w = std::make_unique<frmLayer>(session, box, std::function<void()>{}, nullptr);
    }
    app::Session session;
    platform::ScriptedMessageBox box;
    std::unique_ptr<frmLayer> w;
};

// Every line of every header shows in full: the text, wrapped at the column's width as the
// grid draws it, needs no more room by the font's metrics than the header cell has inside its
// grid lines. With the editor's font, and with larger sizes of it, as fonts with wider and
// taller glyphs have.
TEST(FrmLayer, EveryLineOfEveryHeaderShowsInFull) {
    StartWindow s;
    frmLayer& w = *s.w;
    const QFont font = Find<platform::GridView>(w, "MSFlexGrid1")->font();
    ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("IPAGothic"));
    ASSERT_EQ(font.pixelSize(), 12);  // 9 pt
    const platform::GridModel& g = w.grid();
    for (int grow : {0, 1, 2}) {
        QFont f = font;
        f.setPixelSize(font.pixelSize() + grow);
        for (int c = 0; c < kGridCols; ++c) {
            const QString text = g.cellData(0, c, Qt::DisplayRole).toString();
            SCOPED_TRACE(QStringLiteral("%1 px, column %2: %3").arg(f.pixelSize()).arg(c).arg(text).toStdString());
            const int flags = g.cellData(0, c, Qt::TextAlignmentRole).toInt() | Qt::TextWordWrap;
            const QRect cell(0, 0, platform::TwipsToPixels(g.colWidth(c)), platform::TwipsToPixels(g.rowHeight(0)));
            const platform::FixedCellText t = platform::LayOutFixedCell(f, cell, text, flags);
            EXPECT_TRUE(cell.adjusted(0, 0, -1, -1).contains(t.area));  // left of and above the grid lines
            const QFontMetrics m(t.font);
            const QRect need = m.boundingRect(t.area, flags, text);
            EXPECT_LE(need.width(), t.area.width());
            EXPECT_LE(need.height(), t.area.height());
            // Each of the header's own lines takes at least one line of text.
            EXPECT_LE(m.lineSpacing() * (text.count(QLatin1Char('\n')) + 1), t.area.height());
            // Still the grid's font where it fits, and never much smaller.
            if (grow == 0) {
                EXPECT_GE(t.font.pixelSize(), 11);
            }
        }
    }
}

TEST(FrmLayer, CountBoxAppliesWhenItLosesTheFocus) {
    StartWindow s;
    frmLayer& w = *s.w;
    platform::ScriptedMessageBox& box = s.box;
    w.show();
    QApplication::setActiveWindow(&w);  // focus changes need an active window
    auto* nlay = Find<QLineEdit>(w, "txtNlay");
    auto* wlay = Find<QLineEdit>(w, "txtWlay");
    nlay->setFocus();
    nlay->setText(QStringLiteral("150"));
    wlay->setFocus();
    EXPECT_EQ(nlay->text(), QStringLiteral("99"));
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "層数は99までです");
    EXPECT_EQ(w.grid().rows(), 101);
    nlay->setFocus();
    nlay->setText(QStringLiteral("-5"));
    wlay->setFocus();
    EXPECT_EQ(nlay->text(), QStringLiteral("99"));
    EXPECT_EQ(w.grid().rows(), 101);
    Find<QPushButton>(w, "comCancel")->click();
}

// The window with the sample profile, shown and active, so that focus changes happen.
struct SampleWindow {
    explicit SampleWindow(FrmLayerSeams seams = {}) {
        App();
        session.caseData = app::CaseData::startValues();
        box.setNextAnswer(true);
        w = std::make_unique<frmLayer>(session, box, [this] { ++stepDone; }, nullptr, seams);
        w->show();
        QApplication::setActiveWindow(w.get());
        Find<QPushButton>(*w, "comSample")->click();
        grid = Find<platform::GridView>(*w, "MSFlexGrid1");
        edit = Find<QLineEdit>(*w, "txtGridData");
    }
    // A left click on grid cell (r, c).
    void click(int r, int c) {
        const QRect rect = grid->visualRect(grid->model()->index(r - 1, c - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }
    app::Session session;
    platform::ScriptedMessageBox box;
    int stepDone = 0;
    std::unique_ptr<frmLayer> w;
    platform::GridView* grid = nullptr;
    QLineEdit* edit = nullptr;
};

TEST(FrmLayerEditing, TypingIntoTheGridWithEnterArrowsAndEsc) {
    SampleWindow s;
    frmLayer& w = *s.w;
    s.click(3, 4);
    EXPECT_TRUE(s.edit->hasFocus());
    EXPECT_EQ(s.edit->text(), QStringLiteral("1.80"));
    EXPECT_EQ(s.edit->selectedText(), QStringLiteral("1.80"));
    // The box lies over the cell.
    const QRect cell = s.grid->visualRect(s.grid->model()->index(2, 3)).translated(s.grid->viewport()->mapTo(&w, QPoint()));
    EXPECT_LE(std::abs(s.edit->geometry().center().x() - cell.center().x()), 3);
    EXPECT_LE(std::abs(s.edit->geometry().center().y() - cell.center().y()), 3);

    // Layer 3 at 1.9 above the water table: 2.97 + 1.2 / 2 x 1.65 + 1.4 / 2 x 1.9 = 5.29.
    QTest::keyClicks(s.edit, "1.9");
    QTest::keyClick(s.edit, Qt::Key_Return);
    EXPECT_EQ(w.grid().text(3, 4), "1.9");
    EXPECT_EQ(w.grid().text(3, 5), "5.290");
    EXPECT_EQ(w.grid().row(), 4);
    EXPECT_EQ(w.grid().col(), 4);
    EXPECT_TRUE(s.edit->hasFocus());
    EXPECT_EQ(s.edit->text(), QStringLiteral("1.80"));
    EXPECT_FLOAT_EQ(w.editor().table.EditGamma[3], 1.9f);

    // Arrows: Right with the caret at the end moves one column; Left with the text selected
    // only collapses the selection, a second Left at the start moves back.
    QTest::keyClick(s.edit, Qt::Key_End);
    QTest::keyClick(s.edit, Qt::Key_Right);
    EXPECT_EQ(w.grid().col(), 5);
    EXPECT_EQ(s.edit->selectedText(), s.edit->text());
    QTest::keyClick(s.edit, Qt::Key_Left);
    EXPECT_EQ(w.grid().col(), 5);
    QTest::keyClick(s.edit, Qt::Key_Home);
    QTest::keyClick(s.edit, Qt::Key_Left);
    EXPECT_EQ(w.grid().col(), 4);
    QTest::keyClick(s.edit, Qt::Key_Up);
    EXPECT_EQ(w.grid().row(), 3);
    EXPECT_EQ(s.edit->text(), QStringLiteral("1.9"));

    // Esc puts back the text the box showed when it came to this cell.
    QTest::keyClicks(s.edit, "7");
    EXPECT_EQ(s.edit->text(), QStringLiteral("7"));
    QTest::keyClick(s.edit, Qt::Key_Escape);
    EXPECT_EQ(s.edit->text(), QStringLiteral("1.9"));

    // A click on another cell commits the one the box leaves.
    QTest::keyClicks(s.edit, "2.1");
    s.click(5, 6);
    EXPECT_FLOAT_EQ(w.editor().table.EditGamma[3], 2.1f);
    EXPECT_EQ(w.grid().row(), 5);
    EXPECT_EQ(w.grid().col(), 6);

    // Enter down the column scrolls the view at the last row in view.
    s.click(9, 2);
    QTest::keyClick(s.edit, Qt::Key_Return);
    QTest::keyClick(s.edit, Qt::Key_Return);
    EXPECT_EQ(w.grid().row(), 11);
    EXPECT_EQ(w.grid().topRow(), 2);
    EXPECT_EQ(s.grid->verticalScrollBar()->value(), 1);
    Find<QPushButton>(w, "comCancel")->click();
    EXPECT_EQ(s.session.caseData.NL, 2);
    EXPECT_EQ(s.stepDone, 0);
}

TEST(FrmLayerEditing, CloseButtonChecksCommitsAndMarksTheStep) {
    SampleWindow s;
    frmLayer& w = *s.w;
    s.click(6, 30);
    QTest::keyClicks(s.edit, "0");
    Find<QPushButton>(w, "comClose")->click();
    ASSERT_EQ(s.box.shown.size(), 2u);
    EXPECT_EQ(s.box.shown[1].text, "6層目のBp値を設定して下さい");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(s.stepDone, 0);
    EXPECT_TRUE(s.edit->hasFocus());
    EXPECT_EQ(w.grid().row(), 6);
    EXPECT_EQ(w.grid().col(), 30);
    QTest::keyClicks(s.edit, "3.5");
    Find<QPushButton>(w, "comCheck")->click();
    EXPECT_EQ(s.box.shown.back().text, "データエラーはありません");
    Find<QPushButton>(w, "comClose")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(s.stepDone, 1);
    EXPECT_EQ(s.session.caseData.NL, 16);
    EXPECT_FLOAT_EQ(s.session.caseData.LayBp[6], 3.5f);
}

// A water table typed below the column (layer 20 of the 16-layer sample) is refused by both
// buttons with the caret in the water-table box; nothing reaches the case until it is mended.
TEST(FrmLayerEditing, WaterTableBelowTheColumnIsRefusedAtTheBox) {
    SampleWindow s;
    frmLayer& w = *s.w;
    auto* nlay = Find<QLineEdit>(w, "txtNlay");
    auto* wlay = Find<QLineEdit>(w, "txtWlay");
    QTest::mouseClick(nlay, Qt::LeftButton);
    QTest::keyClick(nlay, Qt::Key_Return);  // on to the water-table box
    ASSERT_TRUE(wlay->hasFocus());
    wlay->selectAll();
    QTest::keyClicks(wlay, "20");
    const std::size_t before = s.box.shown.size();
    QTest::mouseClick(Find<QPushButton>(w, "comCheck"), Qt::LeftButton);
    ASSERT_EQ(s.box.shown.size(), before + 1);
    EXPECT_EQ(s.box.shown.back().text, "水位の層番号を17（基盤）以下に設定して下さい");
    EXPECT_TRUE(wlay->hasFocus());
    EXPECT_EQ(wlay->selectedText(), QStringLiteral("20"));

    QTest::mouseClick(Find<QPushButton>(w, "comClose"), Qt::LeftButton);
    EXPECT_EQ(s.box.shown.back().text, "水位の層番号を17（基盤）以下に設定して下さい");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(s.stepDone, 0);
    EXPECT_EQ(s.session.caseData.NL, 2);

    // The top of the base is a place for the water table: no layer lies below it.
    wlay->selectAll();
    QTest::keyClicks(wlay, "17");
    QTest::mouseClick(Find<QPushButton>(w, "comClose"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(s.stepDone, 1);
    EXPECT_EQ(s.session.caseData.NL, 16);
    EXPECT_EQ(s.session.caseData.Wlay, 17);
    EXPECT_EQ(s.session.caseData.NLW, 0);
}

// The first right click on a tau_f cell opens its menu, also while the edit box stands in
// another column; the chosen entry works on the clicked layer and the box then moves there.
TEST(FrmLayerEditing, FirstRightClickOnTauFOpensItsMenu) {
    SampleWindow s;
    frmLayer& w = *s.w;
    s.grid->horizontalScrollBar()->setValue(11);  // columns 12 to 21 in view
    // tau_f of layer 6 set to 1, then the box goes to Go from Vs of the same layer.
    s.click(6, 21);
    QTest::keyClicks(s.edit, "1");
    s.click(6, 13);
    ASSERT_EQ(w.grid().text(6, 21), "1.000");
    ASSERT_EQ(w.grid().col(), 13);

    // The menu that opens, and the user's choice in it: "基準ひずみから計算".
    QString opened;
    QTimer choose;
    choose.setSingleShot(true);
    QObject::connect(&choose, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        opened = menu->objectName();
        QAction* entry = menu->findChild<QAction*>(QStringLiteral("menTauGanma"));
        if (entry && menu->actions().contains(entry))
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        else
            menu->close();
    });
    choose.start(50);
    const QRect tau = s.grid->visualRect(s.grid->model()->index(5, 20));
    QTest::mousePress(s.grid->viewport(), Qt::RightButton, {}, tau.center());
    choose.stop();
    QTest::mouseRelease(s.grid->viewport(), Qt::RightButton, {}, tau.center());
    EXPECT_EQ(opened, QStringLiteral("menTauf"));
    // Layer 6: gamma_0.5 0.06045 % x Go 6630.61 x 0.01 = 4.008.
    EXPECT_EQ(w.grid().text(6, 21), "4.008");
    EXPECT_EQ(w.grid().row(), 6);
    EXPECT_EQ(w.grid().col(), 21);
    EXPECT_TRUE(s.edit->hasFocus());
    Find<QPushButton>(w, "comCancel")->click();
}

// A calibration aid that adopts what the test tells it.
class FakeAids : public CalibrationAids {
public:
    void showCalR(const CalRInput& input, CalibrationHost& host) override {
        calR = input;
        host_ = &host;
        host.aidOpened();
    }
    void showKarvel2(const KarvelInput& input, CalibrationHost& host) override {
        karvel = input;
        host_ = &host;
        host.aidOpened();
    }
    CalibrationHost* host_ = nullptr;
    CalRInput calR;
    KarvelInput karvel;
};

TEST(FrmLayerEditing, CalibrationAidsDisableTheEditorAndAdoptIntoTheRow) {
    FakeAids aids;
    SampleWindow s(FrmLayerSeams{nullptr, &aids, {}});
    frmLayer& w = *s.w;
    s.click(2, 28);  // a clay layer: no calculator
    EXPECT_FALSE(Find<QPushButton>(w, "comCalR")->isEnabled());
    s.click(7, 29);
    auto* calR = Find<QPushButton>(w, "comCalR");
    ASSERT_TRUE(calR->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(w, "comCalBpBu")->isEnabled());
    calR->click();
    ASSERT_NE(aids.host_, nullptr);
    EXPECT_EQ(aids.calR.row, 7);
    EXPECT_EQ(aids.calR.title, "第07層のR20とR5");
    EXPECT_FALSE(w.isEnabled());
    aids.host_->adoptStrength(0.3f, 0.381f);
    aids.host_->aidClosed();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(s.edit->hasFocus());
    EXPECT_EQ(w.grid().text(7, 28), "0.300");
    EXPECT_EQ(w.grid().text(7, 29), "0.381");
    EXPECT_EQ(s.edit->text(), QStringLiteral("0.381"));
    EXPECT_EQ(w.grid().col(), 29);
    EXPECT_FLOAT_EQ(w.editor().table.EditR5[7], 0.381f);

    s.click(7, 30);
    Find<QPushButton>(w, "comCalBpBu")->click();
    EXPECT_EQ(aids.karvel.Bp, "3.2");
    EXPECT_FALSE(w.isEnabled());
    aids.host_->aidClosed();  // closed without adopting
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FLOAT_EQ(w.editor().table.EditBp[7], 3.2f);
    Find<QPushButton>(w, "comCancel")->click();
}

}  // namespace
}  // namespace morv::layers
