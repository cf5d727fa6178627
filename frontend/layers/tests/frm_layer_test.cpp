// Tests of the editor window, headless: widgets found by their names, answers scripted.
#include "layers/frm_layer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "app/case_commands.h"
#include "app/case_file.h"
#include "app/run_case.h"
#include "app/tests/full_folder.h"
#include "app/tests/keeping_starter.h"
#include "app/tests/sample_case.h"
#include "app/tests/temp_folder.h"
#include "app/tests/windows/modal_script.h"
#include "platform/file_dialog.h"
#include "platform/free_space.h"
#include "platform/grid_view.h"
#include "platform/qt_dialogs.h"
#include "platform/tests/type_over_arrivals.h"
#include "platform/tests/usual_screen.h"
#include "platform/windows.h"
#include "resultwin/tests/typing.h"
#include "text/format_pattern.h"
#include "text/number_text.h"
#include "text/tests/desktop_locale.h"

namespace morv::layers {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "layers_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the test's mouse device must not outlive its application at exit.
    static QApplication* app = (testing::UseAUsualScreenOffscreen(), new QApplication(argc, argv));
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
    // The window on the case `start` (the start values unless a test gives its own).
    explicit SampleWindow(FrmLayerSeams seams = {}, app::CaseData start = app::CaseData::startValues()) {
        App();
        session.caseData = std::move(start);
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
    void press(const char* button) { QTest::mouseClick(Find<QPushButton>(*w, button), Qt::LeftButton); }
    // Types into grid cell (r, c) and leaves it with Enter, as a user does.
    void typeCell(int r, int c, const char* text) {
        click(r, c);
        resultwin::testing::TypeKeys(edit, QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Return);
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
    // The box lies over the cell (both in the window's contents, scrolled on a small screen).
    const QRect cell = s.grid->visualRect(s.grid->model()->index(2, 3)).translated(s.grid->viewport()->mapTo(s.edit->parentWidget(), QPoint()));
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

// The base row holds no value of the layer-only columns, whatever is typed there: Enter walks
// down from the last layer into the base row, a number is typed, and the cell is left by Enter,
// by the Down arrow (which stays on the base row) or by a click on another cell. The base row's
// cell, and those its column rewrites, show "-" afterwards. 5 is no switch value: the switch
// columns rewrite their cells for it.
TEST(FrmLayerEditing, BaseRowCellsOfLayerColumnsShowADashWhenLeft) {
    struct Case {
        int col;
        std::vector<int> dashes;  // the base row's cells that show "-" afterwards
    };
    std::vector<Case> cases = {{1, {1, 2, 3}}, {2, {1, 2, 3}}, {24, {24, 25, 26}}, {27, {27, 28, 29, 30, 31}}};
    for (int c : {3, 5, 6, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 28, 29, 30, 31})
        cases.push_back({c, {c}});
    const struct {
        const char* how;
        std::function<void(SampleWindow&, int col)> leave;
    } ways[] = {
        {"Enter", [](SampleWindow& s, int) { QTest::keyClick(s.edit, Qt::Key_Return); }},
        {"Down", [](SampleWindow& s, int) { QTest::keyClick(s.edit, Qt::Key_Down); }},
        {"click", [](SampleWindow& s, int col) { s.click(15, col); }},
    };
    for (const auto& way : ways) {
        SampleWindow s;  // 16 layers: row 17 is the base
        const platform::GridView& grid = *s.grid;
        auto shown = [&grid](int r, int c) {
            return grid.model()->data(grid.model()->index(r - 1, c - 1)).toString().toStdString();
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(QStringLiteral("%1, column %2").arg(way.how).arg(k.col).toStdString());
            s.click(16, k.col);
            QTest::keyClick(s.edit, Qt::Key_Return);
            ASSERT_EQ(s.w->grid().row(), 17);
            ASSERT_EQ(s.w->grid().col(), k.col);
            QTest::keyClicks(s.edit, "5");
            way.leave(s, k.col);
            for (int c : k.dashes) EXPECT_EQ(shown(17, c), "-") << "base row, column " << c;
        }
        Find<QPushButton>(*s.w, "comCancel")->click();
    }
}

// The base row has no strength switch. Enter walks down column 20 into the base row, something
// is typed (or nothing), and the person goes on to the layer-count box: the edit box stays over
// the base row's cell, and both show the dash, not the "0" a layer's switch takes.
TEST(FrmLayerEditing, TheBaseRowShowsADashForTheStrengthSwitchWhenTheBoxIsLeftOverIt) {
    for (const char* typed : {"", "0", "1", "5"}) {
        SCOPED_TRACE(std::string("typed '") + typed + "'");
        SampleWindow s;  // 16 layers: row 17 is the base
        s.click(16, 20);
        QTest::keyClick(s.edit, Qt::Key_Return);
        ASSERT_EQ(s.w->grid().row(), 17);
        QTest::keyClicks(s.edit, typed);
        QTest::mouseClick(Find<QLineEdit>(*s.w, "txtNlay"), Qt::LeftButton);
        ASSERT_FALSE(s.edit->hasFocus());
        const QRect cell = s.grid->visualRect(s.grid->model()->index(16, 19));
        EXPECT_TRUE(s.edit->geometry().intersects(QRect(s.grid->viewport()->mapTo(s.edit->parentWidget(), cell.topLeft()), cell.size())))
            << "the box left its cell";
        EXPECT_EQ(s.edit->text().toStdString(), "-");
        EXPECT_EQ(s.w->grid().text(17, 20), "-");
    }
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

// ---- scrolling the grid as a user does ----

// Where a part of a scroll bar (the thumb, the page areas, the arrows) lies now.
QRect ScrollBarPart(const QScrollBar& bar, QStyle::SubControl part) {
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.singleStep = bar.singleStep();
    opt.pageStep = bar.pageStep();
    opt.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, &bar);
}

// Drags the thumb of a scroll bar to its end (or its start) and lets go.
void DragThumb(QScrollBar& bar, bool toEnd) {
    const QPoint from = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
    const QPoint beyond = toEnd ? QPoint(bar.width() + 40, bar.height() + 40) : QPoint(-40, -40);
    const QPoint to = bar.orientation() == Qt::Horizontal ? QPoint(beyond.x(), from.y()) : QPoint(from.x(), beyond.y());
    QTest::mousePress(&bar, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step) QTest::mouseMove(&bar, from + (to - from) * step / 8);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);
}

// Clicks one part of a scroll bar (an arrow or a page area) until the bar is at its end.
void ClickUntilTheEnd(QScrollBar& bar, QStyle::SubControl part) {
    for (int i = 0; i < 40 && bar.value() < bar.maximum(); ++i)
        QTest::mouseClick(&bar, Qt::LeftButton, {}, ScrollBarPart(bar, part).center());
}

// Turns the mouse wheel over the grid's cells, one notch at a time, until the scroll bar it
// moves is at its end: plain for the rows, sideways for the columns.
void WheelUntilTheEnd(QScrollBar& bar, QWidget& cells) {
    const QPoint notch = bar.orientation() == Qt::Horizontal ? QPoint(-120, 0) : QPoint(0, -120);
    const QPointF at(cells.width() / 2.0, cells.height() / 2.0);
    for (int i = 0; i < 40 && bar.value() < bar.maximum(); ++i) {
        QWheelEvent wheel(at, cells.mapToGlobal(at), QPoint(), notch, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&cells, &wheel);
    }
}

// The first scrollable column and row in view are whole: they start right at the edge of the
// row numbers and of the header row, in the cells and in the headers alike, and they are the
// grid's LeftCol and TopRow.
void ExpectWholeCellsInView(const platform::GridView& grid, const platform::GridModel& m) {
    const int col = grid.columnAt(0), row = grid.rowAt(0);
    EXPECT_EQ(col + 1, m.leftCol());
    EXPECT_EQ(row + 1, m.topRow());
    EXPECT_EQ(grid.columnViewportPosition(col), 0) << "a part of column " << col << " shows beside the row numbers";
    EXPECT_EQ(grid.rowViewportPosition(row), 0) << "a part of row " << row << " shows under the header row";
    EXPECT_EQ(grid.horizontalHeader()->sectionViewportPosition(col), 0);
    EXPECT_EQ(grid.verticalHeader()->sectionViewportPosition(row), 0);
}

// The rectangle of grid cell (r, c), its grid lines included, in the coordinates of `window` (the
// window's contents, which a small screen scrolls).
QRect CellInWindow(const platform::GridView& grid, QWidget& window, int r, int c) {
    const QPoint at(grid.columnViewportPosition(c - 1), grid.rowViewportPosition(r - 1));
    return QRect(grid.viewport()->mapTo(&window, at), QSize(grid.columnWidth(c - 1), grid.rowHeight(r - 1)));
}

std::string Text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The edit box lies exactly on cell (r, c), and the cell is in view in full.
void ExpectBoxOnCell(const SampleWindow& s, int r, int c) {
    QWidget* contents = s.edit->parentWidget();
    const QRect cell = CellInWindow(*s.grid, *contents, r, c);
    EXPECT_EQ(Text(s.edit->geometry()), Text(cell)) << "cell (" << r << ", " << c << ")";
    const QRect view(s.grid->viewport()->mapTo(contents, QPoint()), s.grid->viewport()->size());
    EXPECT_TRUE(view.contains(cell)) << "cell (" << r << ", " << c << ") is not in view in full";
}

// Scrolled by each part of a scroll bar to its end, the grid shows whole columns and rows from
// its fixed cells on, and the edit box, which follows the view, lies on its cell; a click on a
// cell in view then puts the box on that cell, and what is typed goes into that cell.
TEST(FrmLayerScrolling, ScrollBarsShowWholeColumnsAndRowsAndTheBoxLiesOnItsCell) {
    struct Case {
        const char* what;
        bool horizontal;
        std::function<void(QScrollBar&, QWidget& cells)> scroll;
        int row, col;  // a cell in view afterwards that keeps its text as typed (Bp of a sand layer, unit weight)
    };
    const std::vector<Case> cases = {
        {"horizontal thumb dragged to the end", true, [](QScrollBar& b, QWidget&) { DragThumb(b, true); }, 7, 30},
        {"horizontal page area clicked to the end", true,
         [](QScrollBar& b, QWidget&) { ClickUntilTheEnd(b, QStyle::SC_ScrollBarAddPage); }, 7, 30},
        {"horizontal arrow clicked to the end", true,
         [](QScrollBar& b, QWidget&) { ClickUntilTheEnd(b, QStyle::SC_ScrollBarAddLine); }, 7, 30},
        {"mouse wheel turned sideways to the end", true, WheelUntilTheEnd, 7, 30},
        {"vertical thumb dragged to the end", false, [](QScrollBar& b, QWidget&) { DragThumb(b, true); }, 16, 4},
        {"vertical page area clicked to the end", false,
         [](QScrollBar& b, QWidget&) { ClickUntilTheEnd(b, QStyle::SC_ScrollBarAddPage); }, 16, 4},
        {"vertical arrow clicked to the end", false,
         [](QScrollBar& b, QWidget&) { ClickUntilTheEnd(b, QStyle::SC_ScrollBarAddLine); }, 16, 4},
        {"mouse wheel turned down to the end", false, WheelUntilTheEnd, 16, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SampleWindow s;
        frmLayer& w = *s.w;
        s.click(3, 2);
        QScrollBar& bar = k.horizontal ? *s.grid->horizontalScrollBar() : *s.grid->verticalScrollBar();
        k.scroll(bar, *s.grid->viewport());
        ASSERT_EQ(bar.value(), bar.maximum());
        // 31 columns of which 10 are in view; 17 rows (16 layers and the base), 10 in view.
        EXPECT_EQ(k.horizontal ? w.grid().leftCol() : w.grid().topRow(), k.horizontal ? 22 : 8);
        ExpectWholeCellsInView(*s.grid, w.grid());
        EXPECT_TRUE(s.edit->hasFocus());
        ExpectBoxOnCell(s, w.grid().row(), w.grid().col());

        s.click(k.row, k.col);
        ASSERT_EQ(w.grid().row(), k.row);
        ASSERT_EQ(w.grid().col(), k.col);
        ExpectWholeCellsInView(*s.grid, w.grid());
        ExpectBoxOnCell(s, k.row, k.col);
        QTest::keyClicks(s.edit, "3.25");
        QTest::keyClick(s.edit, Qt::Key_Up);
        EXPECT_EQ(w.grid().text(k.row, k.col), "3.25");
        ExpectBoxOnCell(s, k.row - 1, k.col);

        // Back to the start: the first columns and rows in view again, whole.
        DragThumb(bar, false);
        EXPECT_EQ(bar.value(), 0);
        ExpectWholeCellsInView(*s.grid, w.grid());
        ExpectBoxOnCell(s, w.grid().row(), w.grid().col());
        Find<QPushButton>(w, "comCancel")->click();
    }
}

// A click on the column that shows only in part at the right edge, and on the row that shows
// only in part at the bottom, brings it into view by whole columns and rows, with the box on it.
TEST(FrmLayerScrolling, ClickOnAPartlyShownCellBringsItIntoViewWhole) {
    SampleWindow s;
    frmLayer& w = *s.w;
    const QSize view = s.grid->viewport()->size();
    const QPoint edge(view.width() - 2, view.height() - 2);
    const int col = s.grid->columnAt(edge.x()) + 1, row = s.grid->rowAt(edge.y()) + 1;
    ASSERT_EQ(col, 11);  // ten columns and a part of the eleventh are in view
    ASSERT_EQ(row, 11);
    // A hand that shakes a little while the button is down picks no other cell.
    QTest::mousePress(s.grid->viewport(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(s.grid->viewport(), edge + QPoint(1, 1));
    QTest::mouseMove(s.grid->viewport(), edge);
    QTest::mouseRelease(s.grid->viewport(), Qt::LeftButton, {}, edge);
    EXPECT_EQ(w.grid().row(), row);
    EXPECT_EQ(w.grid().col(), col);
    EXPECT_EQ(w.grid().leftCol(), 2);
    EXPECT_EQ(w.grid().topRow(), 2);
    ExpectWholeCellsInView(*s.grid, w.grid());
    ExpectBoxOnCell(s, row, col);
    Find<QPushButton>(w, "comCancel")->click();
}

// The arrow keys of the edit box move the view by whole columns and rows past its right and
// bottom edges, to the last column and the base row, and the box stays on its cell.
TEST(FrmLayerScrolling, ArrowKeysPastTheEdgesKeepWholeColumnsAndRows) {
    SampleWindow s;
    frmLayer& w = *s.w;
    s.click(1, 9);
    for (int col = 10; col <= kGridCols - 1; ++col) {
        SCOPED_TRACE(col);
        QTest::keyClick(s.edit, Qt::Key_End);
        QTest::keyClick(s.edit, Qt::Key_Right);
        ASSERT_EQ(w.grid().col(), col);
        EXPECT_EQ(w.grid().leftCol(), std::max(1, col - 9));
        ExpectWholeCellsInView(*s.grid, w.grid());
        ExpectBoxOnCell(s, 1, col);
    }
    EXPECT_EQ(s.grid->horizontalScrollBar()->value(), s.grid->horizontalScrollBar()->maximum());
    for (int row = 2; row <= 17; ++row) {
        SCOPED_TRACE(row);
        QTest::keyClick(s.edit, Qt::Key_Down);
        ASSERT_EQ(w.grid().row(), row);
        EXPECT_EQ(w.grid().topRow(), std::max(1, row - 9));
        ExpectWholeCellsInView(*s.grid, w.grid());
        ExpectBoxOnCell(s, row, kGridCols - 1);
    }
    EXPECT_EQ(s.grid->verticalScrollBar()->value(), s.grid->verticalScrollBar()->maximum());
    Find<QPushButton>(w, "comCancel")->click();
}

// ---- numbers too large to hold ----

// The sample window of a case that has its file: the commit writes it again.
// A cell typed as a user does.
struct TypedCell {
    int row, col;
    const char* text;
};

struct SavedSampleWindow : SampleWindow {
    explicit SavedSampleWindow(app::CaseData start = app::CaseData::startValues(), FrmLayerSeams seams = {})
        : SampleWindow(seams, std::move(start)) {
        session.caseData.CasePath = (dir / "case.dat").string();
        EXPECT_TRUE(app::writeCaseFile(session.caseData.CasePath, session.caseData, 0));
        saved = app::testing::ReadAll(session.caseData.CasePath);
        committed = session.caseData;
    }
    // The cells typed, then "データ内容をチェックする" pressed.
    void typeAndCheck(const std::vector<TypedCell>& typed) {
        for (const TypedCell& t : typed) typeCell(t.row, t.col, t.text);
        box.shown.clear();
        press("comCheck");
    }
    // "データ内容をチェックする" has named `message` with the caret on cell (row, col); then
    // "データを設定して閉じる" names it again, the window stays and nothing reaches the case or its
    // file; the window is then cancelled.
    void expectRefusedAtBothButtons(const std::string& message, int row, int col) {
        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].text, message);
        EXPECT_EQ(w->grid().row(), row);
        EXPECT_EQ(w->grid().col(), col);
        EXPECT_TRUE(edit->hasFocus());
        press("comClose");
        ASSERT_EQ(box.shown.size(), 2u);
        EXPECT_EQ(box.shown[1].text, message);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(stepDone, 0);
        EXPECT_EQ(app::testing::ReadAll(session.caseData.CasePath), saved);
        EXPECT_EQ(session.caseData, committed);
        press("comCancel");
    }
    app::testing::TempFolder dir;
    std::string saved;
    app::CaseData committed;
};

// The ways a person leaves the base row's cell after typing into it: Enter (on to row 1 of the
// next column), the Down arrow (which stays on the base row and commits the cell twice), the Up
// arrow (up to the last layer, also committing twice), Tab (on to the next control, the box
// left over the cell) and a click on a layer's cell.
struct LeaveWay {
    const char* how;
    std::function<void(SampleWindow&, int col)> leave;
};
const std::vector<LeaveWay>& WaysToLeaveTheBaseRow() {
    static const std::vector<LeaveWay> ways = {
        {"Enter", [](SampleWindow& s, int) { QTest::keyClick(s.edit, Qt::Key_Return); }},
        {"Down", [](SampleWindow& s, int) { QTest::keyClick(s.edit, Qt::Key_Down); }},
        {"Up", [](SampleWindow& s, int) { QTest::keyClick(s.edit, Qt::Key_Up); }},
        {"Tab", [](SampleWindow& s, int) { QTest::keyClick(s.edit, Qt::Key_Tab); }},
        {"click", [](SampleWindow& s, int col) { s.click(15, col); }},
    };
    return ways;
}

// The base row's strength switch stores what was typed, however its cell is left: 1 stays 1,
// anything else is 0. Its cell shows the dash, columns 21 and 22 take the colours of the value
// stored, and the case file written by "データを設定して閉じる" holds it in the base row's line.
// (The commit wrote the dash into the box, and the second commit of an arrow key read that dash
// back as 0.)
TEST(FrmLayerEditing, TheBaseRowsStrengthSwitchStoresWhatWasTypedHoweverItIsLeft) {
    const struct {
        const char* typed;
        std::int16_t stored;
    } values[] = {{"1", 1}, {"0", 0}, {"5", 0}};
    for (const LeaveWay& way : WaysToLeaveTheBaseRow()) {
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(way.how) + ", typed " + v.typed);
            SavedSampleWindow s;  // 16 layers: row 17 is the base
            s.click(16, 20);
            QTest::keyClick(s.edit, Qt::Key_Return);
            ASSERT_EQ(s.w->grid().row(), 17);
            ASSERT_EQ(s.w->grid().col(), 20);
            QTest::keyClicks(s.edit, v.typed);
            way.leave(s, 20);
            const LayerTable& t = s.w->editor().table;
            EXPECT_EQ(t.EditIFGST[17], v.stored);
            EXPECT_EQ(s.w->grid().text(17, 20), "-");
            const platform::GridColor grey = kUnusedColor, white = kUsedColor;
            EXPECT_EQ(s.w->grid().shownBackColor(17, 21), v.stored != 0 ? grey : white);
            EXPECT_EQ(s.w->grid().shownBackColor(17, 22), v.stored != 0 ? white : grey);
            s.box.shown.clear();
            s.press("comClose");
            ASSERT_FALSE(s.w->isVisible()) << (s.box.shown.empty() ? "" : s.box.shown.back().text);
            const app::CaseFileRead read = app::readCaseFile(s.session.caseData.CasePath, app::CaseData::startValues());
            ASSERT_TRUE(read.ok) << read.error;
            EXPECT_EQ(read.caseData.LayIFGST[17], v.stored);
        }
    }
}

// Every other column of the base row that shows a dash stores what it stored before the
// strength switch was mended, whichever way its cell is left: the working copy after Enter is
// the working copy after any other way. Only the clay/sand switch differs, as it always has: an
// arrow key's second commit reads the "1" that the first wrote into the box, while a single
// commit keeps the number typed.
TEST(FrmLayerEditing, TheBaseRowsOtherDashedCellsStoreTheSameHoweverTheyAreLeft) {
    for (int col : {1, 2, 3, 5, 6, 9, 10, 11, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}) {
        std::optional<LayerTable> byEnter;
        for (const LeaveWay& way : WaysToLeaveTheBaseRow()) {
            SCOPED_TRACE(QStringLiteral("%1, column %2").arg(way.how).arg(col).toStdString());
            SampleWindow s;
            s.click(16, col);
            QTest::keyClick(s.edit, Qt::Key_Return);
            ASSERT_EQ(s.w->grid().row(), 17);
            QTest::keyClicks(s.edit, "5");
            way.leave(s, col);
            LayerTable t = s.w->editor().table;
            if (col == 27) {
                const bool arrow = std::string(way.how) == "Down" || std::string(way.how) == "Up";
                EXPECT_EQ(t.EditIFGEF[17], arrow ? 1 : 5);
                t.EditIFGEF[17] = 5;
            }
            if (!byEnter) byEnter = t;
            else EXPECT_TRUE(t == *byEnter) << "stored otherwise than when left by Enter";
            Find<QPushButton>(*s.w, "comCancel")->click();
        }
    }
}

// The editor's commands that write, into a folder with no room left: "データを設定して閉じる"
// commits and closes, and its case file cannot be written again; "CSVﾌｧｲﾙに保存" (the hidden
// menu's command) cannot write its file. The earlier file stays byte for byte, and the message
// names the file, why and what lies under its name.
TEST(FrmLayerFiles, AFileThatCannotBeWrittenIsToldWithWhatItsNameHolds) {
    const struct {
        const char* command;
        const char* file;
        bool closes;  // the commit is made and the window closes all the same
    } cases[] = {{"comClose", "case.dat", true}, {"menSaveCSV", "layers.csv", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        platform::ScriptedFileDialog dialog;
        FrmLayerSeams seams;
        seams.fileDialog = &dialog;
        SampleWindow s(seams);
        app::testing::TempFolder dir;
        app::testing::FullFolder full(dir.path() / "full");
        if (!full.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
        const std::filesystem::path file = full.path() / c.file;
        const std::string earlier = "an earlier file of one's own\r\n";
        std::ofstream(file, std::ios::binary) << earlier;
        s.session.caseData.CasePath = (full.path() / "case.dat").string();
        full.fill();
        s.click(6, 30);
        QTest::keyClicks(s.edit, "3.5");
        QTest::keyClick(s.edit, Qt::Key_Return);
        s.box.shown.clear();
        if (c.closes) {
            QTest::mouseClick(Find<QPushButton>(*s.w, c.command), Qt::LeftButton);
        } else {
            dialog.setNextFile(file.string());
            Find<QAction>(*s.w, c.command)->trigger();
        }
        ASSERT_EQ(s.box.shown.size(), 1u);
        // the case file's message names the file before why, as the main window's saves do
        EXPECT_EQ(s.box.shown[0].text, std::string(app::kCaseWriteFailedMessage) + "\r\n" +
                                           (c.closes ? file.string() + "\r\n" : "") + "ファイルに書き込めません: " +
                                           file.string() + "（ディスクの空き容量が足りません）\r\n以前の " + c.file +
                                           " はそのまま残っています");
        EXPECT_EQ(app::testing::ReadAll(file), earlier);
        EXPECT_EQ(s.w->isVisible(), !c.closes);
        EXPECT_EQ(s.stepDone, c.closes ? 1 : 0);
        EXPECT_FLOAT_EQ(s.session.caseData.LayBp[6], c.closes ? 3.5f : app::CaseData::startValues().LayBp[6]);
        if (!c.closes) Find<QPushButton>(*s.w, "comCancel")->click();
    }
}

// A command of the editor's file menu that stops after its dialog leaves nothing of its try. The
// table is first saved as "layers.csv" in the data folder: the name in use, its folder made the
// current folder. Then, in another folder, "CSVﾌｧｲﾙを開く" chooses a file that cannot be read or
// is cancelled, or "CSVﾌｧｲﾙに保存" chooses a name in a folder with no room left or in a folder
// that does not exist, or is cancelled. Afterwards "CSVﾌｧｲﾙに保存" proposes layers.csv with no
// filter or starting folder of its own, as it did, and Enter writes layers.csv again;
// "CSVﾌｧｲﾙを開く" proposes layers.csv with the CSV filter, starting in the program's folder as
// a first opening does. The data folder is still the current folder, and the files of the try
// are byte for byte as they were.
TEST(FrmLayerFiles, ACommandThatStopsLeavesNothingOfItsTryInTheDialogOrTheCurrentFolder) {
    struct Stop {
        const char* what;
        const char* command;
        const char* chosen;  // in the other folder; none: the dialog cancelled
        bool full;           // the other folder has no room left
    };
    const Stop stops[] = {
        {"CSVﾌｧｲﾙを開く, a file that cannot be read", "menOpenCSV", "broken.csv", false},
        {"CSVﾌｧｲﾙを開く, cancelled", "menOpenCSV", nullptr, false},
        {"CSVﾌｧｲﾙに保存, a folder with no room left", "menSaveCSV", "older.csv", true},
        {"CSVﾌｧｲﾙに保存, a folder that does not exist", "menSaveCSV", "no such folder/new.csv", false},
        {"CSVﾌｧｲﾙに保存, cancelled", "menSaveCSV", nullptr, false},
    };
    const char* thens[] = {"menSaveCSV", "menOpenCSV"};
    const std::string broken = "not a layer table\r\n", older = "an earlier file of one's own\r\n";
    for (const Stop& stop : stops)
        for (const char* then : thens) {
            SCOPED_TRACE(std::string(stop.what) + ", then " + then);
            app::testing::TempFolder dir;
            const std::filesystem::path data = dir / "data", other = dir / "other", program = dir / "program";
            for (const auto& f : {data, other, program}) std::filesystem::create_directories(f);
            std::optional<app::testing::FullFolder> full;
            if (stop.full) {
                full.emplace(other);
                if (!full->mounted()) continue;  // no tmpfs can be mounted here
            }
            app::testing::WriteAll(other / "broken.csv", broken);
            app::testing::WriteAll(other / "older.csv", older);
            platform::ScriptedFileDialog dialog;
            FrmLayerSeams seams;
            seams.fileDialog = &dialog;
            seams.installation = program;
            SampleWindow s(seams);
            const std::filesystem::path csv = data / "layers.csv";
            dialog.setNextFile(csv.string());
            Find<QAction>(*s.w, "menSaveCSV")->trigger();
            const std::string saved = app::testing::ReadAll(csv);
            ASSERT_FALSE(saved.empty());
            ASSERT_EQ(std::filesystem::current_path(), std::filesystem::canonical(data));
            if (full) full->fill();
            const LayerTable table = s.w->editor().table;
            s.box.shown.clear();

            if (stop.chosen)
                dialog.setNextFile((other / stop.chosen).string());
            else
                dialog.setNextCancel();
            Find<QAction>(*s.w, stop.command)->trigger();
            EXPECT_EQ(s.box.shown.size(), stop.chosen ? 1u : 0u);  // why the file was not used
            EXPECT_EQ(s.w->editor().table.EditNL, table.EditNL);
            EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(data)) << "the folder of the try made current";
            EXPECT_TRUE(app::testing::ReadAll(other / "broken.csv") == broken) << "broken.csv changed";
            EXPECT_TRUE(app::testing::ReadAll(other / "older.csv") == older) << "older.csv changed";
            EXPECT_FALSE(std::filesystem::exists(other / "no such folder"));

            dialog.setNextCancel();
            Find<QAction>(*s.w, then)->trigger();
            const platform::ScriptedFileDialog::Shown next = dialog.shown.back();
            const bool save = then == std::string("menSaveCSV");
            EXPECT_EQ(next.fileName, csv.string()) << "the name proposed";
            EXPECT_EQ(next.initialFolder, save ? "" : program.string());
            EXPECT_EQ(next.filter, save ? "" : "CSVファイル (*.csv)|*.csv|全てのファイル|*.*|");
            EXPECT_EQ(next.filterIndex, 1);
            EXPECT_TRUE(next.overwritePrompt);
            if (save) {
                // Enter on the name proposed, and Yes to the question: the file in use is written
                std::filesystem::remove(csv);
                dialog.setNextFile(next.fileName);
                Find<QAction>(*s.w, then)->trigger();
                EXPECT_TRUE(app::testing::ReadAll(csv) == saved) << "layers.csv not written again";
                EXPECT_TRUE(app::testing::ReadAll(other / "broken.csv") == broken) << "broken.csv written over";
                EXPECT_TRUE(app::testing::ReadAll(other / "older.csv") == older) << "older.csv written over";
            }
            Find<QPushButton>(*s.w, "comCancel")->click();
        }
}

// A number beyond single precision typed into any real column of the grid, or a finite one
// whose derived value is beyond it (Vs 1e20 gives Go from Vs = Vs^2 gamma / 9.8), is named by
// the check button with its layer and column and the caret goes to its cell; the close button
// then names it again and nothing reaches the case or its file. A cell of the base row that
// shows "-" gives its 0 when the caret leaves it, as any such cell does, so the close button
// after the check commits that 0. A value the column does not store (the mid depth, the base
// row's dashed columns that are not stored) is committed, and the file written reads back; a
// finite unit weight of 3.4e38 gives an overburden that the results cannot hold. Layer 7 is
// Ramberg-Osgood sand below the water table; the base row is hyperbolic clay.
TEST(FrmLayerChecks, NumbersTooLargeToHoldAreRefusedBeforeTheCaseFileIsWritten) {
    struct Column {
        int col;
        const char* name;  // in the message
        bool onBase;       // the base row stores it
    };
    const Column columns[] = {
        {1, "下端深度", true},       {2, "層厚", true},          {3, nullptr, false},        {4, "単位体積重量", true},
        {5, "有効上載圧", true},     {6, "平均有効主応力", true}, {7, "Vs", true},            {9, "CA値", true},
        {10, "CB値", true},          {11, "CC値", true},         {13, "Gmax", true},          {14, "平均Ｎ値", true},
        {15, "細粒分含有率", true},  {16, "Ｄ50", true},          {17, "体積圧縮係数", true},  {18, "透水係数", true},
        {19, "基準ひずみ", true},    {21, "τf", true},           {22, "内部摩擦角", false},   {23, "変相角", true},
        {25, "ｒ値", false},         {26, "α値", false},         {28, "Ｒ20", false},         {29, "Ｒ5", false},
        {30, "Bp値", false},         {31, "Bu値", false},
    };
    struct Case {
        int row, col;
        std::string typed, message;  // "": the table passes
        int focusCol;
    };
    std::vector<Case> cases;
    for (const Column& k : columns)
        for (int row : {7, 17})
            for (const char* typed : {"1e39", "-1e39"}) {
                const bool stored = k.name && (row == 7 || k.onBase);
                const std::string where = row == 7 ? "7層目の" : "基盤の";
                cases.push_back({row, k.col, typed, stored ? where + k.name + "が扱える範囲を超えています" : "", k.col});
            }
    // a value derived beyond single precision names what was typed: Vs (Go from Vs), the unit
    // weight (the overburden)
    cases.push_back({7, 7, "1e20", "7層目のVsが大きすぎます（Gmaxが扱える範囲を超えます）", 7});
    cases.push_back({17, 7, "1e20", "基盤のVsが大きすぎます（Gmaxが扱える範囲を超えます）", 7});
    cases.push_back({7, 4, "3.5e38", "7層目の単位体積重量が扱える範囲を超えています", 4});  // above 3.4028235e38
    // sigma_v' 1.7e38 tf/m2 at its middle holds, not in the results' kN/m2 (x 9.80665)
    cases.push_back({7, 4, "3.4e38", "7層目の単位体積重量が大きすぎます（有効上載圧が扱える範囲を超えます）", 4});
    cases.push_back({7, 2, "1e-46", "7層目の層厚を設定して下さい", 2});  // below the smallest single: 0
    for (const Case& k : cases) {
        SCOPED_TRACE("row " + std::to_string(k.row) + ", column " + std::to_string(k.col) + ": " + k.typed);
        SavedSampleWindow s;
        frmLayer& w = *s.w;
        s.typeCell(k.row, k.col, k.typed.c_str());
        s.box.shown.clear();
        s.press("comCheck");
        ASSERT_EQ(s.box.shown.size(), 1u);
        if (k.message.empty()) {
            EXPECT_EQ(s.box.shown[0].text, "データエラーはありません");
            s.press("comClose");
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(s.stepDone, 1);
            const app::CaseFileRead read = app::readCaseFile(s.session.caseData.CasePath, app::CaseData::startValues());
            EXPECT_TRUE(read.ok) << read.error;
            continue;
        }
        EXPECT_EQ(s.box.shown[0].text, k.message);
        EXPECT_EQ(w.grid().row(), k.row);
        EXPECT_EQ(w.grid().col(), k.focusCol);
        EXPECT_TRUE(s.edit->hasFocus());
        if (s.edit->text() == QStringLiteral("-")) {
            s.press("comClose");
            EXPECT_FALSE(w.isVisible());
            const app::CaseFileRead read = app::readCaseFile(s.session.caseData.CasePath, app::CaseData::startValues());
            ASSERT_TRUE(read.ok) << read.error;
            EXPECT_EQ(read.caseData.NL, 16);
            continue;
        }
        s.press("comClose");
        ASSERT_EQ(s.box.shown.size(), 2u);
        EXPECT_EQ(s.box.shown[1].text, k.message);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(s.stepDone, 0);
        EXPECT_EQ(app::testing::ReadAll(s.session.caseData.CasePath), s.saved);
        EXPECT_EQ(s.session.caseData, s.committed);
        s.press("comCancel");
    }
}

// A number typed in an input method's wide mode is the number its characters say: the cell shows
// it in ASCII after Enter, the check passes and the case file holds it. (It read 0, and the check
// then asked for a unit weight the cell showed.)
TEST(FrmLayerChecks, ANumberTypedInFullWidthFormsIsStoredAsItsDigitsSay) {
    const struct {
        int row, col;
        const char* typed;
        const char* shown;  // the cell after Enter
        app::CaseData::RealRows app::CaseData::*field;
        float stored;
    } cases[] = {
        {3, 4, "１２．５", "12.5", &app::CaseData::LayGamma, 12.5f},
        {5, 7, "２．５Ｅ２", "2.5E2", &app::CaseData::LayVs, 250.0f},
        {7, 14, "　１５　", " 15 ", &app::CaseData::LayN, 15.0f},
        {4, 15, "1２.５", "12.5", &app::CaseData::LayFc, 12.5f},
        {2, 19, "１．５ｅ－３", "1.5e-3", &app::CaseData::LayRefStrain, 0.0015f},
        {6, 16, "０．２ｍｍ", "0.2ｍｍ", &app::CaseData::LayD50, 0.2f},
    };
    SavedSampleWindow s;
    for (const auto& k : cases) {
        s.typeCell(k.row, k.col, k.typed);
        EXPECT_EQ(s.w->grid().text(k.row, k.col), k.shown) << k.typed;
    }
    s.box.shown.clear();
    s.press("comCheck");
    ASSERT_EQ(s.box.shown.size(), 1u);
    EXPECT_EQ(s.box.shown[0].text, "データエラーはありません");
    s.press("comClose");
    ASSERT_FALSE(s.w->isVisible());
    const app::CaseFileRead read = app::readCaseFile(s.session.caseData.CasePath, app::CaseData::startValues());
    ASSERT_TRUE(read.ok) << read.error;
    for (const auto& k : cases) EXPECT_EQ((read.caseData.*k.field)[k.row], k.stored) << k.typed;
}

// "INF" typed into a cell is refused as beyond what the case holds under every desktop locale: a
// Turkish desktop lowered its "I" to a dotless i, so the cell read 0 and the check passed it.
TEST(FrmLayerChecks, AnInfinityTypedIsRefusedUnderEveryDesktopLocale) {
    for (const char* name : testing::kDesktopLocales) {
        testing::DesktopLocale desktop(name);
        ASSERT_TRUE(desktop.set()) << name << " is not installed (scripts/install-deps generates it)";
        for (const char* typed : {"INF", "-Inf", "NAN"}) {
            SCOPED_TRACE(std::string(name) + ": " + typed);
            SavedSampleWindow s;
            s.typeAndCheck({{7, 14, typed}});
            s.expectRefusedAtBothButtons("7層目の平均Ｎ値が扱える範囲を超えています", 7, 14);
        }
    }
}

// The messages of what the table makes down the column and within a row, after the row.
constexpr const char* kDepthBeyond = "層目の下端深度が扱える範囲を超えています";
constexpr const char* kDepthStepLost = "層目の層厚が上の層までの深度に比べて小さすぎます（下端深度が深くなりません）";
// The overburden and Go from Vs that do not fit name the value typed: the thickness or the unit
// weight, the larger of the two factors (thickness and unit weight, Vs^2 and unit weight).
constexpr const char* kThicknessBeyond = "層目の層厚が大きすぎます（有効上載圧が扱える範囲を超えます）";
constexpr const char* kUnitWeightBeyond = "層目の単位体積重量が大きすぎます（有効上載圧が扱える範囲を超えます）";
constexpr const char* kUnitWeightGmaxBeyond = "層目の単位体積重量が大きすぎます（Gmaxが扱える範囲を超えます）";
// Of the base row, after the sample's 16 layers.
constexpr const char* kBaseDashpotBeyond =
    "基盤の単位体積重量とGmaxが16層目の単位体積重量と層厚に比べて大きすぎます（基盤の粘性境界を解析で扱えません）";

// Finite thicknesses and unit weights whose consequences do not fit: the bottom depths summed in
// single precision and written with 7 significant digits (the case file), the effective
// overburden at the layer middles as the analysis sums it and the results hold it (kN/m2 in
// single precision: at most 3.4028e38 / 9.80665 = 3.47e37 tf/m2), and Go from Vs,
// Vs^2 gamma / 9.8 (at most 3.4028e38 tf/m2). In the sample profile (layers 1-5 above the water
// table, 6-16 below; thicknesses 1.2, 1.2, 1.4, 1 x 8, 1.1 x 3, 1.5, 1.5 m; unit weights 1.65,
// 1.65, 1.8 x 12, 1.85, 1.85; Vs 140, 140, 180, 170, 170, 190 x 3, 210 x 3, 230 x 3, 340, 340,
// base 500 m/s; layers 12-14 take Go from the confining pressure):
//  * a written depth D grows by the next step of 1 m or more while D < 1e7 (7 digits keep whole
//    metres); at 1e7 and beyond they keep tens of metres;
//  * the overburden at the middle of layer k is the sum of (unit weight, less 1 below the water
//    table) x thickness above it, with half of layer k's own; the sample's own layers add at
//    most 19.4 tf/m2;
//  * Go from Vs fits while gamma <= 3.4028e38 x 9.8 / Vs^2: 1.70e35 at 140 m/s, 9.24e34 at 190,
//    2.88e34 at 340, 1.33e34 at the base's 500;
//  * the base's dashpot c = sqrt(Gmax x gamma / g) (g = 9.81) fits beside the base node's mass,
//    half of layer 16's, m = 1.85 / 9.81 x 1.5 / 2 = 0.14144, while m counts to the precision
//    the results carry beside c dt / 2 for a step dt of up to 1000 s, m >= 2^-29 x 500 c:
//    c <= 0.14144 x 2^29 / 500 = 1.5188e5. With the stored Gmax 51020.41 the base's unit weight
//    may reach 1.5188e5^2 x 9.81 / 51020.41 = 4.4e6; with Go from Vs,
//    c = gamma x 500 / sqrt(9.8 x 9.81) = 50.99 gamma, only 2979; with the base's 2.0 its Gmax
//    may reach 1.5188e5^2 x 9.81 / 2 = 1.131e11; with the base's c = 101.99, layer 16's unit
//    weight must be at least 2^-29 x 500 x 101.99 x 9.81 / 0.75 = 1.24e-3.
// Refused by "データ内容をチェックする" with the row and column named and the caret on the cell,
// then by "データを設定して閉じる" again with nothing committed and the case file unchanged; passed
// tables commit, their file reads back with bottom depths that grow layer by layer.
TEST(FrmLayerChecks, SumsDownTheColumnThatDoNotFitAreRefused) {
    struct Case {
        const char* what;
        std::vector<TypedCell> typed;
        int row = 0, col = 0;        // the caret; 0: the table passes
        const char* message = "";    // after the row
    };
    // Go from Vs given instead of Vs (Vs 0, Go typed), so that only the overburden bounds the
    // unit weight of a layer.
    auto givenGo = [](int row, const char* go) { return std::vector<TypedCell>{{row, 7, "0"}, {row, 13, go}}; };
    auto plus = [](std::vector<TypedCell> a, const std::vector<TypedCell>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        // Thickness. Layer 1 of 3e38 m: its middle at 1.65 x 1.5e38 = 2.5e38 tf/m2.
        {"top 3e38", {{1, 2, "3e38"}}, 1, 2, kThicknessBeyond},
        // Depth 1e7, then 10000001 written as 1.000000E+07.
        {"top 1e7", {{1, 2, "1e7"}}, 2, 2, kDepthStepLost},
        {"top 9999980: depth 16 = 9999996.9", {{1, 2, "9999980"}}},
        {"middle 3e38: 12.1 + 0.8 x 1.5e38", {{8, 2, "3e38"}}, 8, 2, kThicknessBeyond},
        // Depth 8 = 10000008 and depth 9 = 10000009, both written as 1.000001E+07.
        {"middle 1e7", {{8, 2, "1e7"}}, 9, 2, kDepthStepLost},
        {"middle 9999980", {{8, 2, "9999980"}}},
        {"middle 2.5", {{8, 2, "2.5"}}},
        {"last 3e38: 18.8 + 0.85 x 1.5e38", {{16, 2, "3e38"}}, 16, 2, kThicknessBeyond},
        {"last 8.2e37: 18.8 + 0.85 x 4.1e37 = 3.49e37", {{16, 2, "8.2e37"}}, 16, 2, kThicknessBeyond},
        {"last 8e37: 18.8 + 0.85 x 4e37 = 3.40e37", {{16, 2, "8e37"}}},
        // Each alone keeps depth 16 below 1e7; together depth 3 is 10000001 and depth 4 10000002,
        // both written as 1.000000E+07.
        {"layers 2 and 3 at 5e6", {{2, 2, "5e6"}, {3, 2, "5e6"}}, 4, 2, kDepthStepLost},
        // Layer 1 at 1.65e37, layer 2 at 1.65 x 2e37 + 1.65e37 = 4.95e37: the first of the two
        // equal weights is named.
        {"layers 1 and 2 at 2e37", {{1, 2, "2e37"}, {2, 2, "2e37"}}, 1, 2,
         "層目の層厚が大きすぎます（2層目の有効上載圧が扱える範囲を超えます）"},
        // Layer 15 at 1.275e37, layer 16 at 2.55e37 + 1.275e37 = 3.8e37.
        {"layers 15 and 16 at 3e37", {{15, 2, "3e37"}, {16, 2, "3e37"}}, 15, 2,
         "層目の層厚が大きすぎます（16層目の有効上載圧が扱える範囲を超えます）"},
        // Buoyant unit weight 0.01 below the water table: layer 16 at 3e36 + 0.01 x 1.5e38 holds,
        // its bottom depth 3e38 + 3e38 does not.
        {"layers 15 and 16 at 3e38 weighing 1.01",
         {{15, 4, "1.01"}, {16, 4, "1.01"}, {15, 2, "3e38"}, {16, 2, "3e38"}}, 16, 1, kDepthBeyond},
        {"the base row's 3e38 (no layer below it)", {{17, 2, "3e38"}}},
        // Bottom depth typed: it sets the thickness of its layer and of the one below, which is
        // named.
        {"depth of layer 16 at 3e38", {{16, 1, "3e38"}}, 16, 2, kThicknessBeyond},
        {"depth of layer 16 at 8e37", {{16, 1, "8e37"}}},
        {"depth of layer 2 at 1e7: layer 3 of 3.8 - 1e7 m", {{2, 1, "1e7"}}, 3, 2, "層目の層厚を設定して下さい"},
        // Unit weight. Layer 1 at 3e38: its middle at 0.6 x 3e38.
        {"top 3e38", {{1, 4, "3e38"}}, 1, 4, kUnitWeightBeyond},
        {"top 1.8e35: Go 140^2 x 1.8e35 / 9.8 = 3.6e38", {{1, 4, "1.8e35"}}, 1, 4, kUnitWeightGmaxBeyond},
        {"top 1.7e35: Go 3.4e38", {{1, 4, "1.7e35"}}},
        {"layer 2 at 3e38: 1.98 + 0.6 x 3e38", {{2, 4, "3e38"}}, 2, 4, kUnitWeightBeyond},
        {"middle 3e38: 12.1 + 0.5 x 3e38", {{8, 4, "3e38"}}, 8, 4, kUnitWeightBeyond},
        {"middle 9.3e34: Go 190^2 x 9.3e34 / 9.8 = 3.43e38", {{8, 4, "9.3e34"}}, 8, 4, kUnitWeightGmaxBeyond},
        {"middle 9.2e34", {{8, 4, "9.2e34"}}},
        {"middle 1.9", {{3, 4, "1.9"}}},
        {"last 3e38: 18.8 + 0.75 x 3e38", {{16, 4, "3e38"}}, 16, 4, kUnitWeightBeyond},
        {"last 2.9e34: Go 340^2 x 2.9e34 / 9.8 = 3.42e38", {{16, 4, "2.9e34"}}, 16, 4, kUnitWeightGmaxBeyond},
        {"last 2.8e34", {{16, 4, "2.8e34"}}},
        // With Go given: layer 2 at 1.7e37 x 1.8 = 3.06e37, layer 3 at 1.7e37 x 2.4 = 4.08e37.
        {"layers 1 and 2 at 1.7e37",
         plus(plus(givenGo(1, "3300"), givenGo(2, "3300")), {{1, 4, "1.7e37"}, {2, 4, "1.7e37"}}), 1, 4,
         "層目の単位体積重量が大きすぎます（3層目の有効上載圧が扱える範囲を超えます）"},
        // Layers 12 and 13 of 1.1 m (Go from the confining pressure): layer 13 at 2.8e37, layer 14
        // at 3.74e37.
        {"layers 12 and 13 at 1.7e37", {{12, 7, "0"}, {13, 7, "0"}, {12, 4, "1.7e37"}, {13, 4, "1.7e37"}}, 12, 4,
         "層目の単位体積重量が大きすぎます（14層目の有効上載圧が扱える範囲を超えます）"},
        {"layer 12 alone at 3e37: layers 13-16 at 3.3e37", {{12, 7, "0"}, {12, 4, "3e37"}}},
        // Layer 16 at (0.75 + 1.5) x 1.7e37 = 3.8e37.
        {"layers 15 and 16 at 1.7e37",
         plus(plus(givenGo(15, "21822"), givenGo(16, "21822")), {{15, 4, "1.7e37"}, {16, 4, "1.7e37"}}), 15, 4,
         "層目の単位体積重量が大きすぎます（16層目の有効上載圧が扱える範囲を超えます）"},
        // The base carries no layer: only its Go from Vs, 500^2 x gamma / 9.8.
        {"the base row's 3e38", {{17, 4, "3e38"}}, 17, 4, "基盤の単位体積重量が大きすぎます（Gmaxが扱える範囲を超えます）"},
        // The analysis solves the base node's acceleration with its mass beside its dashpot: a
        // base of 1e33 passed and the analysis stopped with the accelerations beyond any number.
        {"the base row's 1.3e34: Go 3.32e38", {{17, 4, "1.3e34"}}, 17, 4, kBaseDashpotBeyond},
        {"the base row's 1e33", {{17, 4, "1e33"}}, 17, 4, kBaseDashpotBeyond},
        {"the base row's 3000: c = 1.53e5 with Go from Vs", {{17, 4, "3000"}}, 17, 4, kBaseDashpotBeyond},
        {"the base row's 2900: c = 1.48e5 with Go from Vs", {{17, 4, "2900"}}},
        {"the base row's Gmax 1.2e11: c = 1.56e5", {{17, 13, "1.2e11"}}, 17, 4, kBaseDashpotBeyond},
        {"the base row's Gmax 1.1e11: c = 1.50e5", {{17, 13, "1.1e11"}}},
        {"layer 16 at 0.0012: m = 9.17e-5", {{16, 4, "0.0012"}}, 17, 4, kBaseDashpotBeyond},
        {"layer 16 at 0.0013: m = 9.94e-5", {{16, 4, "0.0013"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SavedSampleWindow s;
        frmLayer& w = *s.w;
        s.typeAndCheck(k.typed);
        ASSERT_EQ(s.box.shown.size(), 1u);
        if (k.row == 0) {
            EXPECT_EQ(s.box.shown[0].text, "データエラーはありません");
            s.press("comClose");
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(s.stepDone, 1);
            const app::CaseFileRead read = app::readCaseFile(s.session.caseData.CasePath, app::CaseData::startValues());
            ASSERT_TRUE(read.ok) << read.error;
            for (int i = 1; i <= 16; ++i)
                EXPECT_GT(read.caseData.LayDepth[i], read.caseData.LayDepth[i - 1]) << "layer " << i;
            continue;
        }
        s.expectRefusedAtBothButtons(k.row == 17 ? k.message : std::to_string(k.row) + k.message, k.row, k.col);
    }
}

// The check judges what the thicknesses and unit weights sum to, not the overburden cells, which
// the rule of the editor leaves as they are until the bulk recalculation: layer 12 of 1.1 m at
// 3.2e37 tf/m3 (Go from the confining pressure, Vs 0) loads layer 13 with 14.9 + 1.1 x 3.2e37 +
// 0.44 = 3.52e37 tf/m2, beyond the 3.47e37 that the results hold in kN/m2; layer 13's cell still
// shows its 16.200 and the check names the unit weight of layer 12 that makes it all the same,
// with the caret on it. "下記自動計算項目の一括計算" then shows what the check judged and the
// check names the same cell in the same words. A CSV saved meanwhile is refused with them, and
// the file that was there stays.
TEST(FrmLayerChecks, OverburdenCellsWaitForTheBulkRecalculationTheCheckDoesNot) {
    platform::ScriptedFileDialog dialog;
    FrmLayerSeams seams;
    seams.fileDialog = &dialog;
    SampleWindow s(seams);
    frmLayer& w = *s.w;
    app::testing::TempFolder dir;
    const std::filesystem::path csv = dir / "layers.csv";
    app::testing::WriteAll(csv, "an earlier file of one's own\r\n");
    const std::string message = "12層目の単位体積重量が大きすぎます（13層目の有効上載圧が扱える範囲を超えます）";

    s.typeCell(12, 7, "0");
    s.typeCell(12, 4, "3.2e37");
    EXPECT_EQ(w.grid().text(13, 5), "16.200");
    s.box.shown.clear();
    s.press("comCheck");
    ASSERT_EQ(s.box.shown.size(), 1u);
    EXPECT_EQ(s.box.shown[0].text, message);
    EXPECT_EQ(w.grid().row(), 12);
    EXPECT_EQ(w.grid().col(), 4);

    dialog.setNextFile(csv.string());
    Find<QAction>(w, "menSaveCSV")->trigger();
    ASSERT_EQ(s.box.shown.size(), 2u);
    EXPECT_EQ(s.box.shown[1].text, std::string(app::kCaseWriteFailedMessage) + "\r\n" + csv.string() + "\r\n" + message);
    EXPECT_EQ(app::testing::ReadAll(csv), "an earlier file of one's own\r\n");

    s.box.setNextAnswer(true);
    s.press("comReCal");
    EXPECT_NEAR(text::leadingNumber(w.grid().text(13, 5)), 3.52e37, 1e-4 * 3.52e37);
    s.box.shown.clear();
    s.press("comCheck");
    ASSERT_EQ(s.box.shown.size(), 1u);
    EXPECT_EQ(s.box.shown[0].text, message);
    EXPECT_EQ(w.grid().row(), 12);
    EXPECT_EQ(w.grid().col(), 4);
    s.press("comCancel");
}

// Commits the editor of `s` and runs its case in the engine built by the project, in `dir`; the
// messages the run showed, and whether it succeeded.
std::pair<bool, std::string> CommitAndRun(SampleWindow& s, const app::testing::TempFolder& dir) {
    s.press("comClose");
    EXPECT_EQ(s.stepDone, 1);
    platform::ScriptedMessageBox messages;
    platform::FixedFreeSpace freeSpace;
    app::testing::KeepingStarter starter(dir.path());
    app::EngineRunSeams seams{messages, freeSpace, starter, {}, std::chrono::milliseconds(5), {}};
    const app::EngineRunReport r = app::RunCase(s.session.caseData, seams, s.session.results, s.session.depth);
    std::string told;
    for (const auto& m : messages.shown) told += m.text + "\n";
    return {r.outcome == app::EngineRunOutcome::Succeeded, told};
}

// "データ内容をチェックする" in the editor of `s` finds no error, and its case committed runs in the
// engine in `dir` to its end.
void ExpectPassesAndRuns(SampleWindow& s, const app::testing::TempFolder& dir) {
    s.box.shown.clear();
    s.press("comCheck");
    ASSERT_EQ(s.box.shown.size(), 1u);
    ASSERT_EQ(s.box.shown[0].text, "データエラーはありません");
    const auto [ran, told] = CommitAndRun(s, dir);
    EXPECT_TRUE(ran) << told;
}

// The sample case with the Kobe record, ready to run, in `dir`.
app::CaseData KobeCase(const app::testing::TempFolder& dir) {
    return app::testing::sampleCaseIn(dir.path(), std::filesystem::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2",
                                      MORV_ENGINE_EXE);
}

// The largest thicknesses and unit weights that the checks pass (see the table above and the
// table of the nodes below), typed into the editor of the sample case (Kobe record, 0.01 s) and
// committed, run in the engine to the end and their results are read: nothing that the check
// lets through is refused by the analysis or by the results, nor does the analysis stop.
// Layer 15 of 2e37 tf/m3 (Vs 0, its Go of 21822 given) loads layer 16 with
// 18.8 + 1.5 x 2e37 + 0.75 x 0.85 = 3e37 tf/m2, 86 % of what the results hold (a layer above
// the ones that take Go from the confining pressure would stiffen them with the overburden).
TEST(FrmLayerChecks, TheLargestValuesThatPassRunInTheEngine) {
    const struct {
        const char* what;
        std::vector<TypedCell> typed;
    } cases[] = {
        {"thickness of the top layer", {{1, 2, "9999980"}}},
        {"thickness of the last layer", {{16, 2, "8e37"}}},
        // Layers 12-14 take Go from the confining pressure, 31754 x (2/3 sigma_v')^0.4: a heavy
        // layer above them stiffens them. The node between layers 12 and 13 (m = 1.8 / 9.81 x 1.1
        // = 0.2018) carries K <= 0.2018 x 2^29 / 2.975e-5 = 3.64e12, Go <= 2.0e12 each, up to
        // sigma_v' = 4.7e19: layer 1 of 1.2 m at 3e19 loads them with 3.6e19 (Go 1.8e12), layer 8
        // of 1 m at 3e19 with 3e19.
        {"unit weight of the top layer", {{1, 4, "3e19"}}},
        {"unit weight of a middle layer", {{8, 4, "3e19"}}},
        // Below them, Go from Vs holds up to 340^2 x 2.8e34 / 9.8 = 3.3e38.
        {"unit weight of the last layer", {{16, 4, "2.8e34"}}},
        {"overburden from the layer above the last", {{15, 7, "0"}, {15, 13, "21822"}, {15, 4, "2e37"}}},
        // The base's dashpot at 97 % of what the base node's mass carries, Go from Vs typed again.
        {"unit weight of the base", {{17, 4, "2900"}, {17, 7, "500"}}},
        {"Gmax of the base", {{17, 13, "1.1e11"}}},
        {"unit weight of the last layer, light", {{16, 4, "0.0013"}}},
        // The stiffest bottom layer the step of 0.01 s carries.
        {"Gmax of the last layer", {{16, 13, "3.8e12"}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        app::testing::TempFolder dir;
        SampleWindow s({}, KobeCase(dir));
        for (const TypedCell& t : k.typed) s.typeCell(t.row, t.col, t.text);
        ExpectPassesAndRuns(s, dir);
    }
}

// The masses of the nodes beside their stiffness and damping, as the analysis steps the
// column: each node's mass m (half of each layer beside it: 1.85 / 9.81 x 1.5 / 2 = 0.14144 for
// layer 16 at the base node; 1.65 / 9.81 x 1.2 / 2 = 0.1009 for layer 1 at the top node) must
// count beside dt/2 C + dt^2/4 K of its row to the precision the results carry: m >= 2^-29 of
// the row (the double precision of the solve, 2^-52, over the results' single precision,
// 2^-23), K the sum of Gmax / thickness of the layers beside it. The base's dashpot,
// c = sqrt(51020.41 x 2 / 9.81) = 101.99, weighs 500 c = 50995 at the longest step; the sample
// case's step of 0.01 s and Rayleigh beta 0.00095 weigh K by 0.005 x 0.00095 + 2.5e-5 =
// 2.975e-5: the base node holds while 50995 + 2.975e-5 x layer 16's Gmax / 1.5 <= 0.14144 x 2^29
// = 7.594e7, Gmax <= 3.83e12 (Vs <= 4.50e6 m/s with Go from Vs, Vs^2 x 1.85 / 9.8); the top node
// while layer 1's mass >= 2^-29 x 2.975e-5 x 3300 / 1.2, its unit weight at least 2.49e-9. The
// analysis of the sample's deck with layer 16's Gmax at 4.2e19 stopped ("Band solver: zero
// pivot in equation 17"), its results running away before. A case with no input motion yet has
// no step: its stiffness is judged when it has one. Refused by "データ内容をチェックする" and
// "データを設定して閉じる", named with the layer and the caret on what was typed (Vs when Go from
// Vs is its modulus, else Gmax), the case and its file unchanged.
TEST(FrmLayerChecks, NodesWhoseMassTheStepLosesAreRefused) {
    constexpr const char* kTooStiff = "層目のGmaxが層厚と単位体積重量に比べて大きすぎます（時間刻み 0.01 秒の解析で扱えません）";
    constexpr const char* kVsTooHigh = "層目のVsが層厚に比べて大きすぎます（時間刻み 0.01 秒の解析で扱えません）";
    const struct {
        const char* what;
        std::vector<TypedCell> typed;
        bool stepped;               // the case has its input motion (0.01 s)
        int row = 0, col = 0;       // the cell named; 0: the table passes
        const char* message = "";   // after the row
    } cases[] = {
        {"Gmax of layer 16 at 3.9e12", {{16, 13, "3.9e12"}}, true, 16, 13, kTooStiff},
        {"Gmax of layer 16 at 3.8e12", {{16, 13, "3.8e12"}}, true},
        {"Gmax of layer 16 at 3.3e19, no step yet", {{16, 13, "3.3e19"}}, false},
        {"Vs of layer 16 at 4.6e6: Go 3.99e12", {{16, 7, "4.6e6"}}, true, 16, 7, kVsTooHigh},
        {"Vs of layer 16 at 4.4e6: Go 3.65e12", {{16, 7, "4.4e6"}}, true},
        {"unit weight of layer 1 at 2e-9", {{1, 4, "2e-9"}}, true, 1, 13, kTooStiff},
        {"unit weight of layer 1 at 3e-9", {{1, 4, "3e-9"}}, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        app::CaseData start = app::CaseData::startValues();
        if (k.stepped) start.DT = 0.01f;
        SavedSampleWindow s(start);
        s.typeAndCheck(k.typed);
        ASSERT_EQ(s.box.shown.size(), 1u);
        if (k.row == 0) {
            EXPECT_EQ(s.box.shown[0].text, "データエラーはありません");
            s.press("comCancel");
            continue;
        }
        s.expectRefusedAtBothButtons(std::to_string(k.row) + k.message, k.row, k.col);
    }
}

// The stiffest bottom layer at the run's own step: the sample case with the Kobe record (4096
// values, 20 s) at a time step DT subdivided IWDIV times, layer 16's Vs or Gmax typed. The
// analysis forms its matrix at DT / IWDIV (its sub-steps at strain reversals are shorter), in
// double precision; the base node's mass 0.14144 holds beside 500 c = 50995 of the dashpot and
// (dt/2 x 0.00095 + dt^2/4) x Gmax / 1.5 of the stiffness while that sum stays below
// 0.14144 x 2^29 = 7.594e7: Gmax <= 1.04e12 at 0.02 s, 3.83e12 at 0.01 s, 1.93e13 at 0.004 s
// (0.02 in 5: dt/2 x 0.00095 + dt^2/4 = 5.9e-6), that is Vs <= 1.01e7 m/s at 0.004 s with Go from
// Vs (Vs^2 x 1.85 / 9.8). Every row is either refused by the editor's check, naming the layer
// and what was typed, or committed and run by the engine to its end. The analysis of the bottom
// layer's Vs of 2.31e10 (Gmax 1.007e20) at 0.02 s in 5 stopped with "Band solver: zero pivot in
// equation 17" after the checks had let it through.
TEST(FrmLayerChecks, TheStiffestBottomLayerIsRefusedOrRunsAtTheRunsOwnStep) {
    const struct {
        const char* what;
        float DT;
        int IWDIV;
        TypedCell typed;
        int col = 0;                // the cell named; 0: the table passes and runs
        const char* why = "";       // what the message says of the step
    } cases[] = {
        {"Vs 2.31e10 at 0.02 s in 5", 0.02f, 5, {16, 7, "2.31e10"}, 7, "0.004 秒"},
        {"Vs 1.02e7 at 0.02 s in 5: Go 1.96e13", 0.02f, 5, {16, 7, "1.02e7"}, 7, "0.004 秒"},
        {"Vs 1e7 at 0.02 s in 5: Go 1.89e13", 0.02f, 5, {16, 7, "1e7"}},
        {"Gmax 1.1e12 at 0.02 s", 0.02f, 1, {16, 13, "1.1e12"}, 13, "0.02 秒"},
        {"Gmax 1e12 at 0.02 s", 0.02f, 1, {16, 13, "1e12"}},
        {"Gmax 1.1e12 at 0.02 s in 2", 0.02f, 2, {16, 13, "1.1e12"}},
        {"Gmax 3.9e12 at 0.01 s", 0.01f, 0, {16, 13, "3.9e12"}, 13, "0.01 秒"},
        {"Gmax 3.8e12 at 0.01 s", 0.01f, 0, {16, 13, "3.8e12"}},
        // at 0.001 s the damping's share, 0.0005 x 0.00095, outweighs dt^2/4 = 2.5e-7
        {"Gmax 1e15 at 0.01 s in 10", 0.01f, 10, {16, 13, "1e15"}, 13, "0.001 秒、レイリー減衰の係数β 0.00095"},
        {"the sample's own Vs at 0.02 s", 0.02f, 1, {16, 7, "340"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        app::testing::TempFolder dir;
        app::CaseData start = KobeCase(dir);
        start.DT = k.DT;
        start.IWDIV = static_cast<std::int16_t>(k.IWDIV);
        SampleWindow s({}, start);
        s.typeCell(k.typed.row, k.typed.col, k.typed.text);
        if (k.col == 0) {
            ExpectPassesAndRuns(s, dir);
            continue;
        }
        s.box.shown.clear();
        s.press("comCheck");
        ASSERT_EQ(s.box.shown.size(), 1u);
        EXPECT_EQ(s.box.shown[0].text, std::string("16層目の") +
                                           (k.col == 7 ? "Vsが層厚に比べて" : "Gmaxが層厚と単位体積重量に比べて") +
                                           "大きすぎます（時間刻み " + k.why + "の解析で扱えません）");
        EXPECT_EQ(s.w->grid().row(), 16);
        EXPECT_EQ(s.w->grid().col(), k.col);
        s.press("comClose");
        EXPECT_TRUE(s.w->isVisible());
        EXPECT_EQ(s.stepDone, 0);
        s.press("comCancel");
    }
}

// What the analysis refuses of the soil column as the deck carries it, typed into the editor of
// the sample case with the Kobe record (0.01 s), is refused by "データ内容をチェックする" and
// "データを設定して閉じる", naming the value typed with the caret on it (a setting of the case,
// the water, leaves the caret where it was); what the analysis takes is committed and run by the
// engine to its end.
//  * A heavy layer stiffens the layers below it whose Gmax follows the confining pressure (12-14,
//    46394.6 x 0.68 x (2/3 sigma_v')^0.4): layer 1 of 1.7e35 tf/m3 (1.2 m) loads layer 12 with
//    1e35 tf/m2 and gives it a Gmax of 1e18, beyond what the node between it and layer 13
//    (0.2018 of mass) carries at 0.01 s (3.6e12 per m at most); the unit weight typed is named,
//    not CA. A CC of 30 makes (2/3 x 15.3)^30 = 2e30 of it, a CB of 1e15 (1e15 - 1)^2 / 2.
//  * The overburden at a layer's middle must be positive: water of 3 tf/m3 (the case's) leaves
//    layer 14 with 14.9 - 1.2 x 12.35 < 0; layer 16 of 0.5 tf/m3 and 100 m, 18.5 - 0.5 x 50 < 0.
//  * Gmax = CA (CB - e)^2 / (1 + e) sigma_m^CC with the deck's void ratio 1: a CB of 1 gives none,
//    whether the layer takes its Gmax from the confining pressure (12) or from Vs (7).
//  * The deck carries the friction angle to 1 decimal and the strength and r to 3: phi 0.04
//    (given by the switch "φから計算=1") is 0, 89.96 is 90, tau_f 0.0004 is 0, r 0.5 is below the
//    Ramberg-Osgood exponent 1.
//  * An effective-stress analysis with drainage runs with the permeability of every layer below
//    the water table given (the sample's are 0; the save and the deck ask for them, not the
//    editor's checks).
TEST(FrmLayerChecks, WhatTheAnalysisRefusesIsNamedWhereItWasTyped) {
    constexpr const char* kOverburdenStiffens = "の拘束圧依存Goが時間刻み 0.01 秒の解析で扱えません）";
    const std::string cbOne = "CB値は1以外の値を設定して下さい（間隙比1では (CB－e)^2 が0になり、解析でGoを扱えません）";
    const struct {
        const char* what;
        std::function<void(app::CaseData&)> change;  // to the case the editor opens on
        std::vector<TypedCell> typed;
        std::string message;  // empty: committed and run
        int row = 0, col = 0;  // the caret; row 0: where it was
    } rows[] = {
        {"unit weight of layer 1 at 1.7e35", {}, {{1, 4, "1.7e35"}},
         std::string("1層目の単位体積重量が大きすぎます（12層目") + kOverburdenStiffens, 1, 4},
        {"CC of layer 12 at 30", {}, {{12, 11, "30"}}, "12層目のCC値が大きすぎます（拘束圧依存Goが時間刻み 0.01 秒の解析で扱えません）", 12, 11},
        {"CB of layer 12 at 1e15", {}, {{12, 10, "1e15"}}, "12層目のCB値が大きすぎます（拘束圧依存Goが時間刻み 0.01 秒の解析で扱えません）", 12, 10},
        {"unit weight of layer 1 at 3e19", {}, {{1, 4, "3e19"}}, ""},
        {"water of 3", [](app::CaseData& c) { c.RHOW = 3; }, {}, "水の単位体積重量 3 が大きすぎます（14層目の有効上載圧が0以下になります）"},
        {"water of 2", [](app::CaseData& c) { c.RHOW = 2; }, {}, ""},
        {"layer 16 lighter than water, 100 m", {}, {{16, 4, "0.5"}, {16, 2, "100"}},
         "16層目の単位体積重量が水の単位体積重量より小さすぎます（有効上載圧が0以下になります）", 16, 4},
        {"layer 16 lighter than water, 60 m", {}, {{16, 4, "0.5"}, {16, 2, "60"}}, ""},
        {"CB of layer 12 at 1", {}, {{12, 10, "1"}}, "12層目の" + cbOne, 12, 10},
        {"CB of layer 7 at 1", {}, {{7, 10, "1"}}, "7層目の" + cbOne, 7, 10},
        {"CB of layer 12 at 1.5", {}, {{12, 10, "1.5"}}, ""},
        {"phi of layer 7 at 0.04", {}, {{7, 20, "1"}, {7, 22, "0.04"}},
         "7層目の内部摩擦角が小さすぎます（入力データの小数1桁では0度になります）", 7, 22},
        {"phi of layer 7 at 0.05", {}, {{7, 20, "1"}, {7, 22, "0.05"}}, ""},
        {"phi of layer 7 at 89.96", {}, {{7, 20, "1"}, {7, 22, "89.96"}},
         "7層目の内部摩擦角が大きすぎます（入力データの小数1桁では90度になります）", 7, 22},
        {"phi of layer 7 at 89.9", {}, {{7, 20, "1"}, {7, 22, "89.9"}}, ""},
        {"tau_f of layer 7 at 0.0004", {}, {{7, 21, "0.0004"}}, "7層目のτfが小さすぎます（入力データの小数3桁では0になります）", 7, 21},
        {"tau_f of layer 7 at 0.0005", {}, {{7, 21, "0.0005"}}, ""},
        {"r of layer 7 at 0.5", {}, {{7, 25, "0.5"}}, "7層目のｒ値は1以上の値を設定して下さい（入力データの小数3桁で1以上）", 7, 25},
        {"r of layer 7 at 1", {}, {{7, 25, "1"}}, ""},
        {"drainage with permeability", [](app::CaseData& c) { c.KUBC = 1; },
         {{6, 18, "1e-5"}, {7, 18, "1e-5"}, {8, 18, "1e-5"}, {9, 18, "1e-5"}, {10, 18, "1e-5"}, {11, 18, "1e-5"},
          {12, 18, "1e-5"}, {13, 18, "1e-5"}, {14, 18, "1e-5"}, {15, 18, "1e-5"}, {16, 18, "1e-5"}},
         ""},
    };
    for (const auto& k : rows) {
        SCOPED_TRACE(k.what);
        app::testing::TempFolder dir;
        app::CaseData start = KobeCase(dir);
        if (k.change) k.change(start);
        if (k.message.empty()) {
            SampleWindow s({}, start);
            for (const TypedCell& t : k.typed) s.typeCell(t.row, t.col, t.text);
            ExpectPassesAndRuns(s, dir);
            continue;
        }
        SavedSampleWindow s(start);
        s.click(3, 3);
        s.typeAndCheck(k.typed);
        if (k.row == 0) {
            ASSERT_EQ(s.box.shown.size(), 1u);
            EXPECT_EQ(s.box.shown[0].text, k.message);
            EXPECT_EQ(s.w->grid().row(), 3);
            EXPECT_EQ(s.w->grid().col(), 3);
            s.press("comClose");
            EXPECT_TRUE(s.w->isVisible());
            EXPECT_EQ(s.session.caseData, s.committed);
            s.press("comCancel");
            continue;
        }
        s.expectRefusedAtBothButtons(k.message, k.row, k.col);
    }
}

// The auxiliary formulas of the editor, used as a person does (a value typed into its cell, the
// formula's cell clicked, its button pressed), store only what the checks take. Layer 7 is sand
// below the water table, its strength tau_f given (4.136 tf/m2), phi 20.1, theta_s 17.8,
// sigma_v' 11.28 tf/m2, gamma_0.5 0.06237 % of Gmax 6630.61:
//  * Ohsaki, sqrt(20 N) + 15, is a friction angle below 90 degrees while N < 281.25: N 281
//    gives 89.97 (shown 90.0 with one decimal, and so written on the input card, which the
//    analysis refuses where phi is the layer's strength), N 282 gives 90.1, N 3e38 gives
//    7.7e19 degrees; a negative N has no root;
//  * tau_f from the reference strain, gamma_0.5 x Go x 0.01: 3e38 % gives 2e40;
//  * tau_f from phi, sigma_v' tan(phi): phi of 95 degrees is no friction angle (its tangent is
//    negative); sigma_v' typed as 3e38 gives 3e38 x tan(20.1) = 1.0978e38, which holds, and
//    with phi 80 gives 1.7e39, which does not.
// A refused formula names the value that keeps it from a result and leaves phi and tau_f and
// the formula's cell as they were (the cells compared by their first seven characters).
TEST(FrmLayerChecks, TheAuxiliaryFormulasStoreOnlyWhatTheChecksTake) {
    const struct {
        const char* what;
        std::vector<TypedCell> typed;
        int col;             // the formula's cell, clicked before its button
        const char* button;
        const char* message;  // nothing: stored
        const char* shown;    // the formula's cell afterwards
    } cases[] = {
        {"Ohsaki of N 3e38", {{7, 14, "3e38"}}, 22, "comPhaiOhsaki", "平均Ｎ値が大きすぎます（内部摩擦角が90度以上になります）", "20.1"},
        {"Ohsaki of N 282", {{7, 14, "282"}}, 22, "comPhaiOhsaki", "平均Ｎ値が大きすぎます（内部摩擦角が90度以上になります）", "20.1"},
        {"Ohsaki of N 281", {{7, 14, "281"}}, 22, "comPhaiOhsaki", nullptr, "90.0"},
        // where phi is the layer's strength, 89.97 goes on the card as 90.0, which the save refuses
        {"Ohsaki of N 281, phi the strength", {{7, 20, "1"}, {7, 14, "281"}}, 22, "comPhaiOhsaki",
         "平均Ｎ値が大きすぎます（内部摩擦角が90度以上になります）", "20.1"},
        {"Ohsaki of N -4", {{7, 14, "-4"}}, 22, "comPhaiOhsaki", "平均Ｎ値が負の値です（内部摩擦角を計算できません）", "20.1"},
        // typed beyond single precision, the N cell holds Inf
        {"Ohsaki of N 1e39", {{7, 14, "1e39"}}, 22, "comPhaiOhsaki", "平均Ｎ値が大きすぎます（内部摩擦角が90度以上になります）", "20.1"},
        // the program's own text of a value that is no number reads back as that value
        {"Ohsaki of N nan", {{7, 14, "nan"}}, 22, "comPhaiOhsaki", "平均Ｎ値が数値ではありません（内部摩擦角を計算できません）", "20.1"},
        {"tau_f of gamma_0.5 -1e39", {{7, 19, "-1e39"}}, 21, "comTauGanma", "基準ひずみが大きすぎます（τfが扱える範囲を超えます）", "4.136"},
        {"tau_f of gamma_0.5 nan", {{7, 19, "nan"}}, 21, "comTauGanma", "基準ひずみが数値ではありません（τfを計算できません）", "4.136"},
        {"tau_f of sigma_v' nan", {{7, 5, "nan"}}, 21, "comTauPhai", "有効上載圧が数値ではありません（τfを計算できません）", "4.136"},
        {"tau_f of gamma_0.5 3e38", {{7, 19, "3e38"}}, 21, "comTauGanma", "基準ひずみが大きすぎます（τfが扱える範囲を超えます）", "4.136"},
        {"tau_f of phi 95", {{7, 22, "95"}}, 21, "comTauPhai", "内部摩擦角は90度未満の値を設定して下さい", "4.136"},
        {"tau_f of sigma_v' 3e38", {{7, 5, "3e38"}}, 21, "comTauPhai", nullptr, "1097844"},
        {"tau_f of sigma_v' 3e38 and phi 80", {{7, 5, "3e38"}, {7, 22, "80"}}, 21, "comTauPhai",
         "有効上載圧が大きすぎます（τfが扱える範囲を超えます）", "4.136"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SampleWindow s;
        frmLayer& w = *s.w;
        for (const TypedCell& t : k.typed) s.typeCell(t.row, t.col, t.text);
        s.click(7, k.col);
        const float phi = w.editor().table.EditPhi[7], tauF = w.editor().table.EditTauF[7];
        s.box.shown.clear();
        s.press(k.button);
        EXPECT_EQ(w.grid().text(7, k.col).substr(0, 7), std::string(k.shown).substr(0, 7));
        if (k.message) {
            ASSERT_EQ(s.box.shown.size(), 1u);
            EXPECT_EQ(s.box.shown[0].text, k.message);
            EXPECT_EQ(w.editor().table.EditPhi[7], phi);
            EXPECT_EQ(w.editor().table.EditTauF[7], tauF);
        } else {
            EXPECT_TRUE(s.box.shown.empty()) << s.box.shown[0].text;
        }
        s.press("comCancel");
    }
}

// A friction angle of 90 degrees or more typed into the phi cell (what the Ohsaki formula gave
// for an N of 3e38 before its refusal: 7.7E+19 degrees) is refused by the check buttons, as is a
// phase-transformation angle of saturated sand of 90 or more; an R20 of 3e38 whose R5, formed as
// 1.27 R20 when the sand flag is committed, is beyond single precision names R20, where it was
// typed. The
// caret goes to the cell named; nothing reaches the case or its file.
TEST(FrmLayerChecks, AnglesBeyondARightAngleAndAnR20WhoseR5DoesNotHoldAreRefused) {
    const struct {
        const char* what;
        std::vector<TypedCell> typed;
        int col;
        const char* message;  // after the row
    } cases[] = {
        {"phi 7.7e19", {{7, 22, "7.7e19"}}, 22, "層目の内部摩擦角は90度未満の値を設定して下さい"},
        {"phi 90", {{7, 22, "90"}}, 22, "層目の内部摩擦角は90度未満の値を設定して下さい"},
        {"theta_s 95 after phi 89", {{7, 22, "89"}, {7, 23, "95"}}, 23, "層目の変相角は90度未満の値を設定して下さい"},
        // the sand row's R20 typed, then the sand flag committed again: R5 follows
        {"R20 3e38, R5 from it", {{7, 28, "3e38"}, {7, 27, "0"}}, 28,
         "層目のＲ20が大きすぎます（Ｒ5 = 1.27×Ｒ20 が扱える範囲を超えます）"},
        {"phi 89.9", {{7, 22, "89.9"}}, 0, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SavedSampleWindow s;
        s.typeAndCheck(k.typed);
        if (!k.message) {
            ASSERT_EQ(s.box.shown.size(), 1u);
            EXPECT_EQ(s.box.shown[0].text, "データエラーはありません");
            s.press("comCancel");
            continue;
        }
        s.expectRefusedAtBothButtons(std::string("7") + k.message, 7, k.col);
    }
}

// A thickness too large to hold makes every depth below it Inf. Whatever the user does next
// (Enter, a click elsewhere, the caret passing over a depth that shows Inf, the bulk
// recalculation, the check and close buttons), typing a sound thickness for layer 1 and
// recalculating gives back every depth and keeps every other layer's thickness.
TEST(FrmLayerChecks, MendingAThicknessTooLargeToHoldGivesBackTheDepthsBelow) {
    struct Route {
        const char* what;
        std::function<void(SavedSampleWindow&)> after;  // the box is on layer 1's thickness with 1e39 typed
    };
    const Route routes[] = {
        {"Enter", [](SavedSampleWindow& s) { QTest::keyClick(s.edit, Qt::Key_Return); }},
        {"a click on another cell", [](SavedSampleWindow& s) { s.click(5, 4); }},
        {"the caret over the depth that shows Inf",
         [](SavedSampleWindow& s) {
             QTest::keyClick(s.edit, Qt::Key_Home);
             QTest::keyClick(s.edit, Qt::Key_Left);
             EXPECT_EQ(s.edit->text(), QStringLiteral("Inf"));
             QTest::keyClick(s.edit, Qt::Key_Down);
         }},
        {"the bulk recalculation",
         [](SavedSampleWindow& s) {
             QTest::keyClick(s.edit, Qt::Key_Return);
             s.box.setNextAnswer(true);
             s.press("comReCal");
         }},
        {"the check and close buttons",
         [](SavedSampleWindow& s) {
             s.press("comCheck");
             s.press("comClose");
             EXPECT_EQ(s.box.shown.back().text, "1層目の層厚が扱える範囲を超えています");
         }},
    };
    LayerTable sample;
    storeSampleProfile(sample);
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        SavedSampleWindow s;
        frmLayer& w = *s.w;
        s.click(1, 2);
        QTest::keyClicks(s.edit, "1e39");
        route.after(s);
        s.typeCell(1, 2, "1.5");
        s.box.setNextAnswer(true);
        s.press("comReCal");
        double depth = 0;
        for (int i = 1; i <= 16; ++i) {
            const double thick = i == 1 ? 1.5 : sample.EditThick[i];
            EXPECT_EQ(w.grid().text(i, 2), text::formatDouble(thick, "0.000")) << "layer " << i;
            EXPECT_EQ(w.grid().text(i, 3), text::formatDouble(depth + thick / 2, "0.000")) << "layer " << i;
            depth += thick;
            EXPECT_EQ(w.grid().text(i, 1), text::formatDouble(depth, "0.000")) << "layer " << i;
        }
        s.box.shown.clear();
        s.press("comCheck");
        ASSERT_EQ(s.box.shown.size(), 1u);
        EXPECT_EQ(s.box.shown[0].text, "データエラーはありません");
        s.press("comCancel");
    }
}

// A calibration aid that adopts what the test tells it.
class FakeAids : public CalibrationAids {
public:
    QWidget* showCalR(const CalRInput& input, CalibrationHost& host) override {
        calR = input;
        host_ = &host;
        host.aidOpened();
        return nullptr;
    }
    QWidget* showKarvel2(const KarvelInput& input, CalibrationHost& host) override {
        karvel = input;
        host_ = &host;
        host.aidOpened();
        return nullptr;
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


// ---- the edit box is the cell ----

// A person's click at the place of grid cell (r, c): it lands on the edit box when the box
// stands over the cell, else on the grid's cell.
void ClickAtCell(SampleWindow& s, int r, int c) {
    const QPoint at = CellInWindow(*s.grid, *s.w, r, c).center();
    QWidget* target = s.w->childAt(at);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(s.w.get(), at));
}

// The case file that "データを設定して閉じる" wrote, read back.
app::CaseData CloseAndReadBack(SavedSampleWindow& s) {
    s.box.shown.clear();
    s.press("comClose");
    EXPECT_FALSE(s.w->isVisible()) << (s.box.shown.empty() ? "" : s.box.shown.back().text);
    const app::CaseFileRead read = app::readCaseFile(s.session.caseData.CasePath, app::CaseData::startValues());
    EXPECT_TRUE(read.ok) << read.error;
    return read.caseData;
}

// The ways the edit box comes to stand over cell (r, c) before the person clicks it: the focus
// gone elsewhere and brought back by the click (Tab, a button, the two boxes above the grid,
// another window, also while a value typed was in the box), or the box placed there with its
// text selected (by a right click whose menu is closed, Enter, an arrow key, a click on another
// cell, the check that names the cell).
struct Arrival {
    const char* how;
    std::function<void(SavedSampleWindow&, int r, int c)> arrive;
};
const std::vector<Arrival>& ArrivalsAtTheBox() {
    static const std::vector<Arrival> arrivals = {
        {"Tab", [](SavedSampleWindow& s, int r, int c) {
             ClickAtCell(s, r, c);
             QTest::keyClick(s.edit, Qt::Key_Tab);
         }},
        {"a button", [](SavedSampleWindow& s, int r, int c) {
             ClickAtCell(s, r, c);
             QTest::mouseClick(Find<QPushButton>(*s.w, "comCheck"), Qt::LeftButton);
             EXPECT_EQ(s.box.shown.back().text, "データエラーはありません");
         }},
        {"the layer-count box", [](SavedSampleWindow& s, int r, int c) {
             ClickAtCell(s, r, c);
             QTest::mouseClick(Find<QLineEdit>(*s.w, "txtNlay"), Qt::LeftButton);
         }},
        {"the water-table box", [](SavedSampleWindow& s, int r, int c) {
             ClickAtCell(s, r, c);
             QTest::mouseClick(Find<QLineEdit>(*s.w, "txtWlay"), Qt::LeftButton);
         }},
        {"another window", [](SavedSampleWindow& s, int r, int c) {
             ClickAtCell(s, r, c);
             QWidget other;
             other.show();
             QApplication::setActiveWindow(&other);
             EXPECT_FALSE(s.edit->hasFocus());
             QApplication::setActiveWindow(s.w.get());
         }},
        {"a value typed, another window, the click back before the editor is active again",
         [](SavedSampleWindow& s, int r, int c) {
             ClickAtCell(s, r, c);
             QTest::keyClicks(s.edit, "7");
             QWidget other;
             other.show();
             QApplication::setActiveWindow(&other);
             EXPECT_FALSE(s.edit->hasFocus());
             // the other window goes; the press of the click back reaches the editor before the
             // window system makes it the active window again
         }},
        {"a right click and its menu closed", [](SavedSampleWindow& s, int r, int c) {
             ClickAtCell(s, r + 1, c);
             QTimer::singleShot(50, [] {
                 if (QWidget* menu = QApplication::activePopupWidget()) QTest::keyClick(menu, Qt::Key_Escape);
             });
             const QRect cell = s.grid->visualRect(s.grid->model()->index(r - 1, c - 1));
             QTest::mouseClick(s.grid->viewport(), Qt::RightButton, {}, cell.center());
             // The menu gone, the window system gives the editor back the activation the menu
             // had taken (the offscreen platform leaves it with the closed menu).
             QApplication::setActiveWindow(s.w.get());
         }},
        {"Enter", [](SavedSampleWindow& s, int r, int c) {
             ClickAtCell(s, r - 1, c);
             QTest::keyClick(s.edit, Qt::Key_Return);
         }},
        {"Down", [](SavedSampleWindow& s, int r, int c) {
             ClickAtCell(s, r - 1, c);
             QTest::keyClick(s.edit, Qt::Key_Down);
         }},
        {"a click on another cell", [](SavedSampleWindow& s, int r, int c) {
             ClickAtCell(s, r + 1, c);
             ClickAtCell(s, r, c);
         }},
        {"the check that names the cell", [](SavedSampleWindow& s, int r, int c) {
             ClickAtCell(s, r, c);
             QTest::keyClicks(s.edit, "0");
             QTest::mouseClick(Find<QPushButton>(*s.w, "comCheck"), Qt::LeftButton);
             EXPECT_NE(s.box.shown.back().text, "データエラーはありません");
         }},
    };
    return arrivals;
}

// However the box came to stand over a cell, a first click on it leaves its whole text selected,
// so that what is typed next replaces it, as after a click on any other cell; the value typed and
// entered is the value stored and written to the case file, with the depths below a thickness.
// (The click put the caret where it pointed, and the 4 typed was added to the text: 1.2004.) A
// second click puts the caret where it lands, here before the last digit, so that a value is
// corrected in place: 5 typed there in "1.200" stores 1.205. (Every click kept the whole text
// selected, and 5 was stored.)
TEST(FrmLayerEditBox, TheFirstClickOnTheBoxOverItsCellKeepsItsTextSelectedAndTheSecondPlacesTheCaret) {
    const struct {
        const char* what;
        int row, col;
        std::function<float(const app::CaseData&, int)> stored;
    } cells[] = {
        {"layer 2's thickness", 2, 2, [](const app::CaseData& c, int r) { return c.LayThick[r]; }},
        {"layer 3's tau_f", 3, 21, [](const app::CaseData& c, int r) { return c.LayTauF[r]; }},
    };
    for (const int clicks : {1, 2})
        for (const auto& cell : cells)
            for (const Arrival& a : ArrivalsAtTheBox()) {
                SCOPED_TRACE(std::string(cell.what) + ", back by " + a.how + ", " + std::to_string(clicks) + " click(s)");
                SavedSampleWindow s;
                if (cell.col > 10) s.grid->horizontalScrollBar()->setValue(11);  // columns 12 to 21 in view
                a.arrive(s, cell.row, cell.col);
                ClickAtCell(s, cell.row, cell.col);
                // the window system activates the window that a click landed on
                if (!s.w->isActiveWindow()) QApplication::setActiveWindow(s.w.get());
                ASSERT_TRUE(s.edit->hasFocus());
                EXPECT_EQ(s.w->editor().EditCellRow, cell.row);
                EXPECT_EQ(s.w->editor().EditCellCol, cell.col);
                EXPECT_EQ(s.edit->selectedText(), s.edit->text());
                const QString old = s.edit->text();
                const int before = static_cast<int>(old.size()) - 1;  // before the last digit
                QString typed = QStringLiteral("4");
                if (clicks == 2) {
                    QTest::mouseClick(s.edit, Qt::LeftButton, {}, platform::testing::PointAtCaret(s.edit, before));
                    EXPECT_FALSE(s.edit->hasSelectedText());
                    typed = old.left(before) + "5" + old.mid(before);
                }
                QTest::keyClicks(s.edit, clicks == 2 ? "5" : "4");
                EXPECT_EQ(s.edit->text(), typed);
                QTest::keyClick(s.edit, Qt::Key_Return);
                const float depth1 = s.w->editor().table.EditDepth[1];
                const app::CaseData read = CloseAndReadBack(s);
                EXPECT_FLOAT_EQ(cell.stored(read, cell.row), typed.toFloat());
                if (cell.col == 2) {
                    EXPECT_FLOAT_EQ(read.LayDepth[2], depth1 + typed.toFloat());
                    EXPECT_FLOAT_EQ(read.LayDepth[3], read.LayDepth[2] + read.LayThick[3]);
                }
            }
}

// The keys alone round the window, from the edit box over a cell: Tab and Shift+Tab each reach
// every control that takes the keys and come back to the box, never held anywhere. Shift+Tab
// from the box passes over the grid (which would hand the focus straight back to the box) to the
// control before it, and the value typed in the box is stored as when any other control takes the
// focus: 4 typed into layer 2's thickness, Shift+Tab, then the close writes 4.
TEST(FrmLayerEditBox, TabAndShiftTabRoundTheWindowFromTheEditBox) {
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
        SavedSampleWindow s;
        ClickAtCell(s, 2, 2);
        ASSERT_TRUE(s.edit->hasFocus());
        QTest::keyClicks(s.edit, "4");
        std::set<QWidget*> want;
        for (QWidget* c : s.w->findChildren<QWidget*>())
            if ((c->focusPolicy() & Qt::TabFocus) && c->isVisibleTo(s.w.get()) && c->isEnabled() && c != s.grid)
                want.insert(c);
        std::set<QWidget*> reached;
        std::vector<std::string> order;
        QWidget* first = nullptr;
        for (int k = 0; k < 60; ++k) {
            QWidget* from = QApplication::focusWidget();
            ASSERT_NE(from, nullptr);
            if (backwards) QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
            else QTest::keyClick(from, Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            ASSERT_NE(now, from) << "held at " << from->objectName().toStdString();
            if (!first) first = now;
            order.push_back(now->objectName().toStdString());
            if (now == s.edit) break;
            reached.insert(now);
        }
        ASSERT_EQ(QApplication::focusWidget(), s.edit);
        reached.insert(s.edit);
        for (QWidget* c : want) EXPECT_TRUE(reached.count(c)) << c->objectName().toStdString() << " never reached";
        EXPECT_NE(first, s.grid);
        EXPECT_NE(first, s.edit);
        if (backwards) {
            // the control before the grid: Tab from it leads into the grid, which places the box
            QTest::keyClick(s.edit, Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_EQ(QApplication::focusWidget(), first);
            QTest::keyClick(first, Qt::Key_Tab);
            EXPECT_TRUE(s.edit->hasFocus());
        }
        EXPECT_EQ(s.w->editor().EditCellRow, 2);
        EXPECT_EQ(s.w->editor().EditCellCol, 2);
        EXPECT_FLOAT_EQ(CloseAndReadBack(s).LayThick[2], 4.0f);
    }
}

// Once the person edits in the box, a click places the caret as in any text box, so that a
// value is corrected in place: 1.5 typed, a click between "1." and "5", 2 typed: 1.25. Esc brings
// back the text the box showed when the person came to it, whatever the clicks since, and gives
// the box back as it came: a click then keeps the whole text for typing over.
TEST(FrmLayerEditBox, AClickInTextBeingEditedPlacesTheCaretAndEscBringsBackTheTextThatCame) {
    SavedSampleWindow s;
    ClickAtCell(s, 2, 2);
    ClickAtCell(s, 2, 2);
    QTest::keyClicks(s.edit, "7");
    QTest::keyClick(s.edit, Qt::Key_Escape);
    EXPECT_EQ(s.edit->text(), QStringLiteral("1.200"));
    EXPECT_EQ(s.edit->selectedText(), QStringLiteral("1.200"));
    ClickAtCell(s, 2, 2);
    EXPECT_EQ(s.edit->selectedText(), QStringLiteral("1.200"));

    QTest::keyClicks(s.edit, "1.5");
    const int y = s.edit->height() / 2;
    int x = 0;
    while (x < s.edit->width() && s.edit->cursorPositionAt(QPoint(x, y)) < 2) ++x;
    ASSERT_EQ(s.edit->cursorPositionAt(QPoint(x, y)), 2);
    QTest::mouseClick(s.edit, Qt::LeftButton, {}, QPoint(x, y));
    EXPECT_FALSE(s.edit->hasSelectedText());
    EXPECT_EQ(s.edit->cursorPosition(), 2);
    QTest::keyClicks(s.edit, "2");
    EXPECT_EQ(s.edit->text(), QStringLiteral("1.25"));

    // Tab away (1.25 is stored, the cell shows 1.250) and a click back: the whole text is
    // selected again; 7 typed, then Esc puts 1.250 back.
    QTest::keyClick(s.edit, Qt::Key_Tab);
    ClickAtCell(s, 2, 2);
    EXPECT_EQ(s.edit->selectedText(), QStringLiteral("1.250"));
    QTest::keyClicks(s.edit, "7");
    QTest::keyClick(s.edit, Qt::Key_Escape);
    EXPECT_EQ(s.edit->selectedText(), QStringLiteral("1.250"));
    QTest::keyClick(s.edit, Qt::Key_Return);
    EXPECT_FLOAT_EQ(CloseAndReadBack(s).LayThick[2], 1.25f);
}

// The count box's message "層数は99までです", answered as a person does, takes the focus while the
// count is applied; the water-table box reached by Tab or Enter from the count box then has its
// whole text selected, so that 3 typed replaces the water table (the caret stood at the end of
// "2": 23). The same where the check refuses the water table and gives the box back with its text
// selected. A click on the box before typing keeps that selection: the value typed is the value
// stored (the click put the caret where it pointed: 32, or 320 over the refused 20).
TEST(FrmLayerEditBox, TheWaterTableBoxReachedAfterTheCountsMessageTakesTheValueTyped) {
    const struct {
        const char* how;
        const char* message;
        std::function<void(frmLayer&, QLineEdit* nlay, QLineEdit* wlay)> arrive;
    } arrivals[] = {
        {"Tab after the count's message", "層数は99までです",
         [](frmLayer&, QLineEdit* nlay, QLineEdit*) { QTest::keyClick(nlay, Qt::Key_Tab); }},
        {"Enter after the count's message", "層数は99までです",
         [](frmLayer&, QLineEdit* nlay, QLineEdit*) { QTest::keyClick(nlay, Qt::Key_Return); }},
        {"the check refusing the water table", "水位の層番号を3（基盤）以下に設定して下さい",
         [](frmLayer& w, QLineEdit* nlay, QLineEdit* wlay) {
             // the count is left as it was (2 layers), the water table put below the base
             QTest::keyClick(nlay, Qt::Key_Escape);
             QTest::mouseClick(wlay, Qt::LeftButton);
             QTest::keyClick(wlay, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(wlay, "20");
             QTest::mouseClick(Find<QPushButton>(w, "comCheck"), Qt::LeftButton);
         }},
    };
    for (const auto& a : arrivals)
        for (const bool click : {false, true}) {
            SCOPED_TRACE(std::string(a.how) + (click ? ", a click on the box" : ", typed at once"));
            App();
            app::Session session;
            session.caseData = app::CaseData::startValues();
            platform::QtMessageBox messages(nullptr);
            frmLayer w(session, messages, [] {}, nullptr);
            w.show();
            QApplication::setActiveWindow(&w);
            auto* nlay = Find<QLineEdit>(w, "txtNlay");
            auto* wlay = Find<QLineEdit>(w, "txtWlay");
            ASSERT_EQ(wlay->text(), QStringLiteral("2"));
            QTest::mouseClick(nlay, Qt::LeftButton);
            QTest::keyClick(nlay, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(nlay, "150");
            std::string told;
            app::testing::ModalScript script;
            script.then<QMessageBox>("the message", [&told](QMessageBox* m) {
                told = m->text().toStdString();
                QTest::keyClick(m, Qt::Key_Return);
            });
            a.arrive(w, nlay, wlay);
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr && w.isActiveWindow(); }, 5000));
            EXPECT_EQ(script.missing(), "");
            EXPECT_EQ(told, a.message);
            ASSERT_TRUE(wlay->hasFocus());
            if (click) QTest::mouseClick(wlay, Qt::LeftButton);
            QTest::keyClicks(wlay, "3");
            EXPECT_EQ(wlay->text(), QStringLiteral("3"));
            QTest::keyClick(wlay, Qt::Key_Return);
            EXPECT_EQ(w.editor().table.EditWlay, 3);
            Find<QPushButton>(w, "comCancel")->click();
        }
}


// The value of grid column `col` (unit weight, sigma_v', Vs, model, Bp, R5) in row r of the case,
// and of the working copy as the commit would store it.
double ValueAt(const app::CaseData& c, int r, int col) {
    switch (col) {
    case 4: return c.LayGamma[r];
    case 5: return c.LaySigV[r];
    case 7: return c.LayVs[r];
    case 24: return c.LayRFType[r];
    case 30: return c.LayBp[r];
    default: return c.LayR5[r];
    }
}
double ValueAt(const LayerTable& t, int r, int col) {
    app::CaseData c;
    t.storeRowInto(c, r);
    return ValueAt(c, r, col);
}

// Types `text` over the whole text of one of the boxes above the grid and enters it.
void EnterInBox(SampleWindow& s, const char* name, const char* text) {
    auto* box = Find<QLineEdit>(*s.w, name);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The sample profile committed with 14 layers: the case still holds the sample's layers 15 and
// 16 and its base in rows 15 to 17, which a higher count in the editor copies back.
app::CaseData SampleCommittedWith14Layers() {
    app::CaseData c = app::CaseData::startValues();
    LayerTable t;
    storeSampleProfile(t);
    t.storeInto(c);
    c.NL = 14;
    c.NLW = 9;
    c.updateWlay();
    return c;
}

// A value typed into the edit box, and the box left for a command that rewrites rows: the layer
// count (15, from the sample's 16: rows 15 and 16 refilled from the case, row 17 gone), the water
// table, the recalculation, the sample, a layer CSV read, the model switch, each aid's result. The
// box then shows its cell's value, on a row rewritten and on a row kept, and whatever the person
// does next (a click on another cell, the check, the close) the case file holds the value the
// grid showed. (The layer count and the model switch left the typed text in the box, and the
// check and the close stored it while the cell showed the rewritten value.)
TEST(FrmLayerEditBox, ACommandThatRewritesTheRowsLeavesTheBoxShowingItsCell) {
    struct Command {
        const char* what;
        std::vector<TypedCell> typed;  // each on its own window
        std::function<void(SavedSampleWindow&)> run;
    };
    FakeAids aids;
    platform::ScriptedFileDialog dialog;
    const Command commands[] = {
        {"the layer count", {{15, 7, "600"}, {5, 7, "600"}, {17, 7, "600"}},
         [](SavedSampleWindow& s) { EnterInBox(s, "txtNlay", "15"); }},
        {"the water table", {{5, 7, "600"}, {7, 7, "600"}}, [](SavedSampleWindow& s) { EnterInBox(s, "txtWlay", "8"); }},
        {"the recalculation", {{5, 5, "99"}, {5, 4, "1.9"}},
         [](SavedSampleWindow& s) {
             s.box.setNextAnswer(true);
             s.press("comReCal");
         }},
        {"the sample", {{5, 7, "600"}},
         [](SavedSampleWindow& s) {
             s.box.setNextAnswer(true);
             s.press("comSample");
         }},
        {"the layer CSV read", {{5, 7, "600"}},
         [&dialog](SavedSampleWindow& s) {
             LayerTable sample;
             storeSampleProfile(sample);
             const std::filesystem::path csv = s.dir / "sample.csv";
             app::testing::WriteAll(csv, layerCsvBytes(sample));
             dialog.setNextFile(csv.string());
             Find<QAction>(*s.w, "menOpenCSV")->trigger();
         }},
        {"the hyperbolic model for every layer", {{5, 24, "2"}, {5, 7, "600"}},
         [](SavedSampleWindow& s) { s.press("comLRFTYP(1)"); }},
        {"the liquefaction strength calculator's result", {{7, 29, "0.5"}},
         [&aids](SavedSampleWindow& s) {
             s.press("comCalR");
             ASSERT_NE(aids.host_, nullptr);
             aids.host_->adoptStrength(0.3f, 0.381f);
             aids.host_->aidClosed();
         }},
        {"the element simulation's result", {{7, 30, "2.5"}},
         [&aids](SavedSampleWindow& s) {
             s.press("comCalBpBu");
             ASSERT_NE(aids.host_, nullptr);
             aids.host_->adoptSimulation(KarvelResult{3.1f, 0.2f, 1, 1, 1, 5.0f});
             aids.host_->aidClosed();
         }},
    };
    // The next action; (r, c) is the box's cell.
    const struct {
        const char* how;
        std::function<void(SampleWindow&, int r, int c)> act;
    } nexts[] = {
        {"a click on another cell", [](SampleWindow& s, int r, int c) { ClickAtCell(s, r, c - 1); }},
        {"データ内容をチェックする", [](SampleWindow& s, int, int) {
             s.box.shown.clear();
             s.press("comCheck");
             ASSERT_EQ(s.box.shown.size(), 1u);
             EXPECT_EQ(s.box.shown[0].text, "データエラーはありません");
         }},
        {"データを設定して閉じる", [](SampleWindow&, int, int) {}},
    };
    for (const Command& command : commands)
        for (const TypedCell& typed : command.typed)
            for (const auto& next : nexts) {
                SCOPED_TRACE(QStringLiteral("%1 typed into (%2, %3), then %4, then %5")
                                 .arg(typed.text).arg(typed.row).arg(typed.col)
                                 .arg(command.what, QString::fromUtf8(next.how))
                                 .toStdString());
                FrmLayerSeams seams;
                seams.aids = &aids;
                seams.fileDialog = &dialog;
                SavedSampleWindow s(SampleCommittedWith14Layers(), seams);
                // the cell scrolled into view, as a person does
                s.grid->verticalScrollBar()->setValue(std::max(0, typed.row - 10));
                s.grid->horizontalScrollBar()->setValue(std::max(0, typed.col - 10));
                ClickAtCell(s, typed.row, typed.col);
                QTest::keyClicks(s.edit, typed.text);
                command.run(s);
                const int r = s.w->editor().EditCellRow, c = s.w->editor().EditCellCol;
                EXPECT_EQ(c, typed.col);
                EXPECT_EQ(s.edit->text().toStdString(), s.w->grid().text(r, c)) << "the box on (" << r << ", " << c << ")";
                EXPECT_EQ(s.edit->geometry(), CellInWindow(*s.grid, *s.edit->parentWidget(), r, c));
                const double shown = ValueAt(s.w->editor().table, r, c);
                next.act(s, r, c);
                const app::CaseData read = CloseAndReadBack(s);
                EXPECT_FLOAT_EQ(static_cast<float>(ValueAt(read, r, c)), static_cast<float>(shown));
            }
}


// The check and the close store what the person typed and did not leave; a box left by Tab was
// stored then, and they store nothing again: a permeability typed as 0.00012345 and left by Tab
// (its cell shows the number typed, the box 1.23E-04) keeps the value the cell shows. (The check
// committed the box's 1.23E-04 again, 0.000123, under a cell that showed 0.00012345.)
TEST(FrmLayerEditBox, TheCheckAndTheCloseStoreNothingTheGridDoesNotShow) {
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "データ内容をチェックする, then データを設定して閉じる" : "データを設定して閉じる");
        SavedSampleWindow s;
        s.grid->horizontalScrollBar()->setValue(9);  // columns 10 to 19 in view
        ClickAtCell(s, 7, 18);
        QTest::keyClicks(s.edit, "0.00012345");
        QTest::keyClick(s.edit, Qt::Key_Tab);
        EXPECT_EQ(s.w->grid().text(7, 18), "0.00012345");
        if (check) s.press("comCheck");
        EXPECT_EQ(s.w->grid().text(7, 18), "0.00012345");
        EXPECT_FLOAT_EQ(CloseAndReadBack(s).LayPerm[7], 0.00012345f);
    }
}

}  // namespace
}  // namespace morv::layers
