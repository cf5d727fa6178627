// Tests of the axis settings dialog: the working copy per item, showing and hiding, the boxes
// offered per item, "前" / "次" at the ends, and "適用" / "閉じる" / "キャンセル" on the window
// opened from the depth view, with the view showing the settings at its next activation.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/tests/program/menu_bar.h"
#include "app/tests/windows/modal_script.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/type_over_arrivals.h"
#include "resultwin/axis_settings_dialog.h"
#include "resultwin/depth_scale_dialog.h"
#include "resultwin/depth_view_window.h"
#include "resultwin/result_frame_window.h"
#include "resultwin/tests/depth_fixture.h"
#include "resultwin/tests/panel_pixels.h"
#include "resultwin/tests/typing.h"
#include "text/number_text.h"

namespace morv::resultwin {
namespace {

using testing::Column;


TEST(AxisSettingsEdit, BoxesTitleAndOptionsFollowTheItem) {
    report::PlotItemSettings items;
    items.ItemWidth[4] = 20.017f;
    items.ItemMax[4] = 400;
    items.ItemInterval[4] = 100;
    items.ItemHidden[8] = 1;
    platform::ScriptedMessageBox msg;
    AxisSettingsEdit e(items, msg);
    e.Load();
    e.Activate();  // no item chosen yet: the first
    EXPECT_EQ(e.current(), 1);
    EXPECT_EQ(e.title, "深度の設定");
    EXPECT_FALSE(e.rangeEnabled);
    e.Next();
    e.Next();
    e.Next();
    EXPECT_EQ(e.title, "最大加速度の設定");
    EXPECT_EQ(e.lengthText, "20.017");
    EXPECT_EQ(e.maxText, "400");
    EXPECT_EQ(e.intervalText, "100");
    EXPECT_TRUE(e.rangeEnabled);
    EXPECT_FALSE(e.layerStyleVisible);
    e.SelectItem(9);
    EXPECT_TRUE(e.layerStyleVisible);
    e.SelectItem(11);
    e.Next();  // nothing past the last item
    EXPECT_EQ(e.current(), 11);
    EXPECT_EQ(e.title, "最大間隙水圧の設定");
    e.SelectItem(1);
    e.Previous();
    EXPECT_EQ(e.current(), 1);
    // a double click on "絶対変位" shows the hidden item 8
    e.ToggleHidden(8);
    EXPECT_EQ(e.current(), 8);
    EXPECT_FALSE(e.hidden(8));
    EXPECT_EQ(items.ItemHidden[8], 1);  // not written before "適用"
    e.Apply();
    EXPECT_EQ(items.ItemHidden[8], 0);
}

TEST(AxisSettingsEdit, TypedValuesBelongToTheItemShownAndAreTakenOnApply) {
    report::PlotItemSettings items;
    items.ItemMax[4] = 400;
    items.ItemMax[6] = 50;
    platform::ScriptedMessageBox msg;
    AxisSettingsEdit e(items, msg);
    e.Load();
    items.ItemCurrent = 4;
    e.Activate();
    // typed, never finished; then the view's double click on panel 6 changes ItemCurrent
    e.maxText = "300";
    items.ItemCurrent = 6;
    e.Activate();
    EXPECT_EQ(e.maxText, "50");
    e.maxText = "";  // cleared: automatic again
    e.Apply();
    EXPECT_FLOAT_EQ(items.ItemMax[4], 300);
    EXPECT_FLOAT_EQ(items.ItemMax[6], 0);
    // the depth axis offers no range: what its range boxes hold is not taken
    e.SelectItem(1);
    e.minText = "7";
    e.lengthText = "25";
    e.Apply();
    EXPECT_FLOAT_EQ(items.ItemMin[1], 0);
    EXPECT_FLOAT_EQ(items.ItemWidth[1], 25);
}

// An item of the dialog's list clicked on its round button.
void ClickItem(FrmSetMax* d, int item) {
    QRadioButton* o = d->optSel(item);
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(8, o->height() / 2));
}

// A button of the dialog pressed with the mouse. A press that unloads the dialog gives the
// activation back to the window under it: waited for, as a person waits for it.
void Press(FrmSetMax* d, const char* name) {
    QWidget* under = d->parentWidget() ? d->parentWidget()->window() : nullptr;
    QPointer<FrmSetMax> dialog(d);
    QTest::mouseClick(d->findChild<QAbstractButton*>(name), Qt::LeftButton, {}, QPoint(8, 8));
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    if (!dialog && under) {
        EXPECT_TRUE(QTest::qWaitFor([under] { return QApplication::activeWindow() == under; }, 5000));
    }
}

// The results frame, its depth view chosen from its menu, and the dialog opened with the view's
// "編集" > "表示項目の設定": "キャンセル" drops what was typed and shown, "適用" keeps it, "閉じる"
// writes it; the view shows the settings when it is chosen from the frame's menu again.
TEST(AxisSettingsDialog, ApplyCloseAndCancelFromTheDepthView) {
    Column c({2, 5, 9}, 2);
    auto* frame = new MDIFrmResult(c.sources());
    frame->resize(900, 600);
    frame->show();
    ASSERT_TRUE(testing::Activate(frame));
    app::testing::ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
    FrmResDep* view = frame->depthView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->view().Hidden(8));
    const auto openFromTheView = [&] {
        app::testing::ChooseFromMenuBar(*view, {"編集", "表示項目の設定"});
        FrmSetMax* opened = frame->axisSettingsDialog();
        EXPECT_NE(opened, nullptr);
        if (opened) {
            EXPECT_TRUE(testing::Activate(opened));
        }
        return opened;
    };
    FrmSetMax* d = openFromTheView();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("横軸設定"));
    EXPECT_EQ(d->findChild<QLabel*>("lblTitl")->text(), QStringLiteral("深度の設定"));
    EXPECT_FALSE(d->findChild<QLineEdit*>("txtMin")->isEnabled());
    EXPECT_FALSE(d->close());  // the close box is refused
    if (const char* dir = std::getenv("MORV_SCREENSHOTS")) {
        ClickItem(d, 9);
        d->grab().save(QString::fromUtf8(dir) + "/frmSetMax.png");
        ClickItem(d, 1);
    }

    // show item 8 and type a maximum for it; "キャンセル" drops both (the drawing of the view
    // has stored its automatic maximum)
    const float automaticMax = c.items.ItemMax[8];
    QTest::mouseDClick(d->optSel(8), Qt::LeftButton);
    EXPECT_TRUE(d->findChild<QAbstractButton*>("optView_0")->isChecked());
    EXPECT_TRUE(d->findChild<QWidget*>("fraSet")->isEnabled());
    EXPECT_EQ(d->findChild<QLabel*>("lblTitl")->text(), QStringLiteral("最大絶対変位の設定"));
    testing::TypeOver(d->findChild<QLineEdit*>("txtMax"), "77");
    Press(d, "comCansel");
    EXPECT_EQ(frame->axisSettingsDialog(), nullptr);
    EXPECT_EQ(c.items.ItemHidden[8], 1);
    EXPECT_FLOAT_EQ(c.items.ItemMax[8], automaticMax);
    const int shownBefore = view->view().ShownCount();  // item 8 still hidden

    // again on item 8, "表示する", a maximum and its grid interval typed (the automatic interval
    // of the run's tiny displacements, 0.0005 cm, has no grid that reaches 77 cm), "適用" then
    // "キャンセル": kept; the view shows
    // panel 8 from its next activation: the frame's, once the dialog is gone, and the view's
    // when it is chosen from the frame's menu again
    d = openFromTheView();
    ASSERT_NE(d, nullptr);
    ClickItem(d, 8);
    EXPECT_EQ(d->findChild<QLabel*>("lblTitl")->text(), QStringLiteral("最大絶対変位の設定"));
    QTest::mouseClick(d->findChild<QAbstractButton*>("optView_0"), Qt::LeftButton, {}, QPoint(8, 8));
    testing::TypeOver(d->findChild<QLineEdit*>("txtMax"), "77");
    testing::TypeOver(d->findChild<QLineEdit*>("txtInterval"), "10");
    Press(d, "comView");
    Press(d, "comCansel");
    EXPECT_EQ(frame->axisSettingsDialog(), nullptr);
    EXPECT_EQ(c.items.ItemHidden[8], 0);
    EXPECT_FLOAT_EQ(c.items.ItemMax[8], 77);
    EXPECT_FALSE(view->view().Hidden(8));
    app::testing::ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
    EXPECT_EQ(view->view().ShownCount(), shownBefore + 1);

    // hide item 4 with "表示しない", staircase for the layer curves, a width typed, "閉じる"
    d = openFromTheView();
    ASSERT_NE(d, nullptr);
    ClickItem(d, 4);
    QTest::mouseClick(d->findChild<QAbstractButton*>("optView_1"), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(d->findChild<QWidget*>("fraSet")->isEnabled());
    ClickItem(d, 10);
    EXPECT_TRUE(d->findChild<QWidget*>("fraSTNR")->isVisibleTo(d));
    QTest::mouseClick(d->findChild<QAbstractButton*>("optSTNR_1"), Qt::LeftButton, {}, QPoint(8, 8));
    testing::TypeOver(d->findChild<QLineEdit*>("txtLength"), "40");
    Press(d, "comClose");
    EXPECT_EQ(frame->axisSettingsDialog(), nullptr);
    EXPECT_EQ(c.items.ItemHidden[4], 1);
    EXPECT_EQ(c.items.ItemLayerStyle, 1);
    EXPECT_FLOAT_EQ(c.items.ItemWidth[10], 40);
    app::testing::ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
    EXPECT_EQ(view->view().ShownCount(), shownBefore);
    EXPECT_GT(view->view().PositionOf(4), view->view().ShownCount());  // hidden ones move to the end
    delete frame;
}

// The results frame with the depth view chosen from its menu, the axis settings dialog opened
// by a double click on the acceleration panel, and the dialog the active window, as a user
// works in it.
struct AxisDialogOnView {
    Column c{{2, 5, 9}, 2};
    MDIFrmResult frame{c.sources()};
    FrmResDep* view = nullptr;
    FrmSetMax* d = nullptr;
    std::string message;  // the message the last press showed, or ""

    AxisDialogOnView() {
        c.setMax(app::ResAcc, {1, 2, 3, 2});
        c.items.ItemWidth[4] = 25;
        frame.resize(900, 600);
        frame.show();
        EXPECT_TRUE(testing::Activate(&frame));
        app::testing::ChooseFromMenuBar(frame, {"ﾌｧｲﾙ", "深度分布図"});
        view = frame.depthView();
        EXPECT_NE(view, nullptr);
        if (view) open();
    }
    // A double click on the acceleration panel: the dialog, active, on item 4.
    void open() {
        QTest::mouseDClick(view->panel(4), Qt::LeftButton, {}, QPoint(10, 10));
        d = frame.axisSettingsDialog();
        ASSERT_NE(d, nullptr);
        activate();
    }
    void activate() {
        ASSERT_TRUE(testing::Activate(d));
    }
    QLineEdit* box(const char* name) const { return d->findChild<QLineEdit*>(name); }
    void type(const char* name, const QString& text) { testing::TypeOver(box(name), text); }
    // A button pressed; the message it shows answered and kept. True when the dialog is gone.
    bool press(const char* button) {
        message.clear();
        app::testing::ModalScript script;
        script.then<QMessageBox>("a message", [&](QMessageBox* m) {
            message = m->text().toStdString();
            m->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(d->findChild<QPushButton*>(button), Qt::LeftButton);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        if (frame.axisSettingsDialog() == nullptr) {
            d = nullptr;
            return true;
        }
        return false;
    }
    QString title() const { return d->findChild<QLabel*>("lblTitl")->text(); }
    // An item of the list clicked on its round button.
    void choose(int item) { ClickItem(d, item); }
};

// The widths of untouched panels, as a person reads them in the axis settings on any screen
// (the suite runs this at QT_SCALE_FACTOR 1.5 and 2 too): a fresh program has every width 0,
// so the view's first drawing gives each panel its design width, 20 mm for the depth, Vs and
// density panels and 35 mm for the curve panels. The dialog, opened by a double click on the
// panel, shows "20" or "35", and "適用" stores that (it stored 20.017 and 35.002, the design
// widths of 541 and 946 twips taken back at 0.037 mm a twip). A width typed as 0 keeps the
// width the panel has (40 mm typed before it), not that width read back from the panel's whole
// pixels (39.96 mm). The depth scale dialog shows and stores the axis length the same way.
TEST(ScaledScreen, AnUntouchedPanelShowsAndStoresItsDesignWidth) {
    Column c{{2, 5, 9}, 2};
    c.setMax(app::ResAcc, {1, 2, 3, 2});
    c.items.ItemWidth.fill(0);
    c.depth.DepLength = 0;
    MDIFrmResult frame{c.sources()};
    frame.resize(900, 600);
    frame.show();
    ASSERT_TRUE(testing::Activate(&frame));
    app::testing::ChooseFromMenuBar(frame, {"ﾌｧｲﾙ", "深度分布図"});
    FrmResDep* view = frame.depthView();
    ASSERT_NE(view, nullptr);
    // A double click on the item's panel, the dialog active on the item.
    auto open = [&](int item) {
        QTest::mouseDClick(view->panel(item), Qt::LeftButton, {}, QPoint(10, 10));
        FrmSetMax* d = frame.axisSettingsDialog();
        EXPECT_NE(d, nullptr);
        if (d) {
            EXPECT_TRUE(testing::Activate(d));
        }
        return d;
    };
    const struct {
        int item;
        const char* shown;
        float stored;
    } untouched[] = {{4, "35", 35}, {1, "20", 20}, {3, "20", 20}, {11, "35", 35}};
    for (const auto& k : untouched) {
        SCOPED_TRACE("item " + std::to_string(k.item));
        FrmSetMax* d = open(k.item);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->findChild<QLineEdit*>("txtLength")->text(), QString::fromUtf8(k.shown));
        Press(d, "comView");
        EXPECT_EQ(c.items.ItemWidth[std::size_t(k.item)], k.stored);
        Press(d, "comClose");
        ASSERT_EQ(frame.axisSettingsDialog(), nullptr);
    }
    // 40 typed and closed, then 0: the panel keeps its 40 mm
    FrmSetMax* d = open(6);
    ASSERT_NE(d, nullptr);
    testing::TypeOver(d->findChild<QLineEdit*>("txtLength"), "40");
    Press(d, "comClose");
    d = open(6);
    ASSERT_NE(d, nullptr);
    testing::TypeOver(d->findChild<QLineEdit*>("txtLength"), "0");
    Press(d, "comClose");
    d = open(6);  // the view drawn again since
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<QLineEdit*>("txtLength")->text(), QStringLiteral("40"));
    EXPECT_EQ(c.items.ItemWidth[6], 40.0f);
    Press(d, "comCansel");

    // the depth scale dialog from the view's menu: its length box shows the axis of 135 mm,
    // and "閉じる" stores it as it is
    app::testing::ChooseFromMenuBar(*view, {"ﾌｧｲﾙ", "深度スケール"});
    FrmDScl* scale = frame.depthScaleDialog();
    ASSERT_NE(scale, nullptr);
    ASSERT_TRUE(testing::Activate(scale));
    EXPECT_EQ(scale->findChild<QLineEdit*>("txtDScl")->text(), QStringLiteral("135"));
    QTest::mouseClick(scale->findChild<QPushButton*>("comClose"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(frame.depthScaleDialog(), nullptr);
    EXPECT_EQ(c.depth.DepLength, 135.0f);
}

// The stored value a box writes for an item.
float StoredOf(const report::PlotItemSettings& s, const std::string& box, int item) {
    const auto u = std::size_t(item);
    if (box == "txtLength") return s.ItemWidth[u];
    if (box == "txtMin") return s.ItemMin[u];
    if (box == "txtMax") return s.ItemMax[u];
    return s.ItemInterval[u];
}

// A refused value leaves the dialog open on the item at fault, its box in focus with the text
// selected, and nothing stored. Expects it of the fixture's dialog; `shown` is the box's text,
// the text as it was typed.
void ExpectRefused(AxisDialogOnView& f, const char* boxName, const report::PlotItemSettings& before,
                   const char* message, const QString& title, const QString& shown) {
    ASSERT_NE(f.d, nullptr);
    EXPECT_EQ(f.message, message);
    EXPECT_EQ(f.title(), title);
    QLineEdit* b = f.box(boxName);
    // the window system gives the activation back to the dialog once the message is gone
    EXPECT_EQ(f.d->focusWidget(), b);
    f.activate();
    EXPECT_EQ(QApplication::focusWidget(), b);
    EXPECT_EQ(b->text(), shown);
    EXPECT_EQ(b->selectedText(), b->text());
    EXPECT_TRUE(f.c.items == before);
}

// Every box of the dialog across the numbers that do not fit. A width below 0, of less than
// 1 mm or that no sheet holds, and a minimum, maximum or interval that single precision holds
// only as an infinity or not at all, are refused by "適用" with a message; the box at fault then
// holds the focus with its text selected, as typed, and nothing is stored. A minimum or maximum
// that fits but leaves the axis (maximum 390 of the run's peak of 3 m/s2, minimum 0) without a
// span of 0.001 cm/s2 is refused with the range's message and the maximum box pointed out. The
// second try: "適用" again on the refused text refuses it again, also where the seven digits of
// the number read from it would name a value that fits (420.00003 mm, 3.4000001E+38); text typed
// over it and Esc put the refused text back, and a value that fits is then stored. Every other
// text is stored by its leading number (none: 0).
TEST(AxisSettingsDialog, EveryBoxRefusesWhatCannotBeDrawnAndTakesWhatCan) {
    struct Row {
        const char* typed;
        bool refusedAsWidth;  // refused in the width box
        bool refusedAsAxis;   // refused in the minimum, maximum and interval boxes
        bool rangeAsMin;      // a minimum at or above the maximum: the range refused
        bool rangeAsMax;      // a maximum at or below the minimum: the range refused
        float stored;         // when taken
        // the grid refused, its interval box pointed out: typed as the maximum, a grid of the
        // run's interval whose lines (counted from 0, the last one 32767) stop short of it; typed
        // as the interval, too fine to reach the run's maximum of 390
        enum Grid { NoGrid, GridAsMax, GridAsInterval } grid = NoGrid;
    };
    const Row rows[] = {
        {"0", false, false, false, false, 0},  // the width: the panel's design width; the maximum: automatic
        {"-0", false, false, false, false, 0},
        {"-1", true, false, false, true, -1},
        {"-35", true, false, false, true, -35},
        {"1e39", true, true, false, false, 0},    // beyond single precision
        {"-1e39", true, true, false, false, 0},
        {"3.5e38", true, true, false, false, 0},
        {"1e308", true, true, false, false, 0},
        {"inf", true, true, false, false, 0},     // names an infinity: not read as 0
        {"nan", true, true, false, false, 0},
        {"3.4e38", true, false, true, false, 3.4e38f, Row::GridAsMax},  // the largest axis value
        {"3.4000001e38", true, true, false, false, 0},   // beyond it: 3.4E+38 in seven digits
        {"420.00003", true, false, true, false, 420.00003f},  // past the widest sheet: 420 in seven digits
        {"1e-46", false, false, false, false, 0},    // below single precision: 0
        {"1e-30", true, false, false, true, 1e-30f, Row::GridAsInterval},  // a panel of no pixel; an axis too short
        {"0.5", true, false, false, false, 0.5f},    // a panel of one pixel
        {"0.0009", true, false, false, true, 0.0009f, Row::GridAsInterval},  // below 0.001 cm/s2 of axis
        {"1", false, false, false, false, 1},
        {"32768", true, false, true, false, 32768},
        {"1e", false, false, false, false, 1},       // the leading number
        {".", false, false, false, false, 0},
        {"-", false, false, false, false, 0},
        {"+", false, false, false, false, 0},
        {" 12 ", false, false, false, false, 12},
        {"１２", false, false, false, false, 12},     // full-width digits as an input method types them
        {"1,5", false, false, false, false, 1},
    };
    for (const char* boxName : {"txtLength", "txtMin", "txtMax", "txtInterval"}) {
        SCOPED_TRACE(boxName);
        const std::string box = boxName;
        AxisDialogOnView f;
        ASSERT_NE(f.d, nullptr);
        const QString maximum = f.box("txtMax")->text();  // the automatic one of the run
        const QString interval = f.box("txtInterval")->text();
        ASSERT_FLOAT_EQ(f.c.items.ItemMax[4], 390);
        for (const Row& r : rows) {
            SCOPED_TRACE(r.typed);
            const report::PlotItemSettings before = f.c.items;
            f.type(boxName, QString::fromUtf8(r.typed));
            ASSERT_EQ(f.box(boxName)->text(), QString::fromUtf8(r.typed));
            ASSERT_FALSE(f.press("comView"));
            const bool range = (box == "txtMin" && r.rangeAsMin) || (box == "txtMax" && r.rangeAsMax);
            const bool grid = (box == "txtMax" && r.grid == Row::GridAsMax) ||
                              (box == "txtInterval" && r.grid == Row::GridAsInterval);
            const bool refused = box == "txtLength" ? r.refusedAsWidth : r.refusedAsAxis || range || grid;
            if (!refused) {
                EXPECT_EQ(f.message, "");
                EXPECT_FLOAT_EQ(StoredOf(f.c.items, boxName, 4), r.stored);
                continue;
            }
            const std::string message = box == "txtLength"           ? kPanelWidthRefused
                                        : range && !r.refusedAsAxis ? AxisRangeRefusedText(4)
                                        : grid                      ? kGridIntervalRefused
                                                                    : kAxisValueRefused;
            EXPECT_EQ(AxisRangeRefusedText(4), "表示範囲の最大値には最小値より0.001以上大きい値を指定してください。");
            // a minimum refused for its range points out the maximum, which shows what it held;
            // a maximum refused for its grid points out the interval
            const char* atFault = range && !r.refusedAsAxis ? "txtMax" : grid ? "txtInterval" : boxName;
            const QString shown = box == atFault ? QString::fromUtf8(r.typed) : grid ? interval : maximum;
            ExpectRefused(f, atFault, before, message.c_str(), QStringLiteral("最大加速度の設定"), shown);
            // "適用" again on the refused text: refused again, never taken for 0
            ASSERT_FALSE(f.press("comView"));
            EXPECT_EQ(f.message, message);
            EXPECT_TRUE(f.c.items == before);
            f.activate();
            // typed over, then Esc: the refused text back, selected
            QLineEdit* b = f.box(atFault);
            EXPECT_EQ(b->text(), shown);
            QTest::keyClicks(b, "77");
            QTest::keyClick(b, Qt::Key_Escape);
            EXPECT_EQ(b->text(), shown);
            EXPECT_EQ(b->selectedText(), b->text());
            // a value that fits goes through
            f.type(boxName, "25");
            ASSERT_FALSE(f.press("comView"));
            EXPECT_EQ(f.message, "");
            EXPECT_FLOAT_EQ(StoredOf(f.c.items, boxName, 4), 25.0f);
        }
    }
}

// Axis ranges from far too short to the widest, typed into the minimum, maximum and interval
// boxes and closed with "閉じる". A range the panel's scale cannot carry (a maximum less than
// 0.001 cm/s2 above the minimum of an acceleration, 0.00001 kN/m2 of a stress; 1e-38 over 0,
// 1e-16, a maximum at or below the minimum) is refused with the range's message, the maximum in
// focus with its text as typed, and nothing stored; "閉じる" again refuses it again, and a
// maximum that fits then closes the dialog. An accepted range is drawn by the view chosen again
// from the frame's menu: on screen the grid lines stand where their values lie across the
// panel, with their labels spread over them (not piled at an edge), and the curve runs through
// the run's maxima (100, 200, 300 and 200 cm/s2 at 0, 2, 5 and 9 m) where they lie within the
// panel; an axis that the maxima lie beyond by more than a thousand times its length draws no
// grid and no curve but says in its plot area that the values are too large to draw; and the
// view's "印刷" writes a sheet that pdftoppm opens without a word.
TEST(AxisSettingsDialog, RangesFromFarTooShortToTheWidestAreRefusedOrDrawnOnScreenAndPaper) {
    struct Row {
        const char* name;
        int item;
        const char* min;  // nullptr: left as it is (0)
        const char* max;
        const char* interval;  // nullptr: left as it is
        bool refused;
        std::vector<double> grid;  // grid values drawn within the panel
        bool curve;                // the maxima lie within the panel
        // refused for its grid: lines counted from 0 in steps of the interval, the last one
        // 32767, stop short of the maximum (the interval box pointed out)
        bool gridRefused = false;
        bool tooLarge = false;  // the maxima lie too far beyond the axis: the panel says so
        double labelFrom = 0;   // the first grid value labelled; 0: the first drawn
    };
    const Row rows[] = {
        // lines 11 pixels apart, labels of 12 and a digit's space of 4: the 800, moved inside
        // the frame at its end, would come 2 pixels after the 400 of every second line; so the
        // end alone, on a step that keeps it (and so of -400..400 by 100)
        {"ordinary", 4, "0", "800", "200", false, {200, 400, 600}, true, false, false, 800},
        {"either side of 0", 4, "-400", "400", "100", false, {100, 200, 300}, true, false, false, 400},
        {"the widest single precision holds", 4, "-3.4e38", "3.4e38", "2e38", false, {2e38}, true},
        {"the shortest acceleration axis", 4, "0", "0.001", "0.0005", false, {}, false, false, true},
        {"the shortest stress axis", 9, "0", "0.00001", "0.000005", false, {}, false, false, true},
        {"far from the values, without a grid", 4, "1e30", "1.0000001e30", "0", false, {}, false, false, true},
        {"values a hundred times the axis", 4, "0", "3", "1", false, {1, 2}, false},
        {"the finest grid the line counter reaches", 4, "0", "1100", "0.034", false, {}, true},
        {"1e30 in steps of 1e23", 4, "0", "1e30", "1e23", true, {}, false, true},
        {"a grid of 0.001 over 1100", 4, "0", "1100", "0.001", true, {}, false, true},
        {"a grid of 1e-39 over 1100", 4, "0", "1100", "1e-39", true, {}, false, true},
        {"1e-38 over 0", 4, "0", "1e-38", "1e-39", true, {}, false},
        {"1e-16 over 0", 4, nullptr, "1e-16", nullptr, true, {}, false},
        {"1e-30 over 0", 4, nullptr, "1e-30", nullptr, true, {}, false},
        {"just short of 0.001", 4, nullptr, "0.0009", nullptr, true, {}, false},
        {"a stress axis short of 0.00001", 9, "0", "0.000009", nullptr, true, {}, false},
        {"a maximum below the minimum", 4, "500", "400", nullptr, true, {}, false},
        {"a maximum at the minimum", 4, "400", "400", nullptr, true, {}, false},
        {"ends that single precision holds alike", 4, "1e30", "1.00000001e30", nullptr, true, {}, false},
    };
    const std::filesystem::path pdf = std::filesystem::path(::testing::TempDir()) / "axis_range_sheet.pdf";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        AxisDialogOnView f;
        ASSERT_NE(f.d, nullptr);
        f.c.setMax(app::ResStress, {20, 30, 25});
        if (r.item != 4) f.choose(r.item);
        const QString title = QString::fromUtf8(report::PlotItemOf(r.item).settingsTitle.data(),
                                                qsizetype(report::PlotItemOf(r.item).settingsTitle.size()));
        ASSERT_EQ(f.title(), title);
        if (r.min) f.type("txtMin", QString::fromUtf8(r.min));
        f.type("txtMax", QString::fromUtf8(r.max));
        if (r.interval) f.type("txtInterval", QString::fromUtf8(r.interval));
        const report::PlotItemSettings before = f.c.items;
        if (r.refused && r.gridRefused) {
            ASSERT_FALSE(f.press("comClose"));
            EXPECT_EQ(kGridIntervalRefused, std::string("間隔には表示範囲の最大値の32767分の1以上の値を指定してください。"));
            ExpectRefused(f, "txtInterval", before, kGridIntervalRefused, title, QString::fromUtf8(r.interval));
            ASSERT_FALSE(f.press("comClose"));  // the second try
            EXPECT_EQ(f.message, kGridIntervalRefused);
            EXPECT_TRUE(f.c.items == before);
            f.activate();
            f.type("txtInterval", "0");  // no grid
            EXPECT_TRUE(f.press("comClose")) << f.message;
            EXPECT_FLOAT_EQ(f.c.items.ItemInterval[std::size_t(r.item)], 0);
            continue;
        }
        if (r.refused) {
            ASSERT_FALSE(f.press("comClose"));
            ExpectRefused(f, "txtMax", before, AxisRangeRefusedText(r.item).c_str(), title, QString::fromUtf8(r.max));
            ASSERT_FALSE(f.press("comClose"));  // the second try
            EXPECT_EQ(f.message, AxisRangeRefusedText(r.item));
            EXPECT_TRUE(f.c.items == before);
            f.activate();
            f.type("txtMin", "0");
            f.type("txtMax", "800");
            f.type("txtInterval", "200");  // a grid that reaches 800
            EXPECT_TRUE(f.press("comClose")) << f.message;
            EXPECT_FLOAT_EQ(f.c.items.ItemMax[std::size_t(r.item)], 800);
            continue;
        }
        ASSERT_TRUE(f.press("comClose")) << f.message;
        const auto u = std::size_t(r.item);
        const float min = r.min ? float(text::leadingNumber(r.min)) : 0.0f;
        const float max = float(text::leadingNumber(r.max));
        EXPECT_FLOAT_EQ(f.c.items.ItemMin[u], min);
        EXPECT_FLOAT_EQ(f.c.items.ItemMax[u], max);

        // the view chosen again: the panel as the screen shows it
        app::testing::ChooseFromMenuBar(f.frame, {"ﾌｧｲﾙ", "深度分布図"});
        const QImage& im = f.view->panel(r.item)->image();
        // 15 twips a pixel; the plot runs from 500 twips down 135 mm of axis for the 9 m column
        const double width = im.width();
        const double depthFactor = (f.view->view().Size(r.item).height - 500) / (1.1 * 9.0);
        auto x = [&](double display) { return (display - double(min)) / (double(max) - double(min)) * width; };
        auto y = [&](double depth) { return (500 + depth * depthFactor) / 15; };
        for (const double g : r.grid) {
            SCOPED_TRACE("grid " + std::to_string(g));
            EXPECT_GT(testing::ColumnInk(im, x(g), int(y(0.5)), int(y(8.5))), 0.3);
        }
        const int labelTop = int((500 - 130) / 15.0);
        if (r.grid.size() >= 2 || (r.grid.size() == 1 && x(r.grid.front()) < width - 8)) {
            // the labels in the header band above the plot begin over the first line labelled
            // and reach past it, or to a digit (4 pixels at 6 pt) before the frame where it
            // stands at the panel's end (of lines nearer than a label's width, every 2nd, 5th,
            // ... line is labelled, the last one's kept)
            const double first = r.labelFrom != 0 ? r.labelFrom : r.grid.front();
            const auto [left, right] = testing::InkSpan(im, labelTop, labelTop + 6);
            ASSERT_GE(left, 0);
            EXPECT_LE(left, x(first) + 2);
            EXPECT_GE(right, std::min(x(first) + 2, width - 3 - 4));
        }
        // labels written over each other blacken their band; spaced ones leave it mostly paper
        const QImage band = im.copy(0, labelTop, im.width(), 7);
        EXPECT_LT(testing::InkOf(band), band.width() * band.height() / 2);
        // the word stands upright in the middle of the plot, between 2 and 7 m: ink there on a
        // panel without a grid or curve
        const QImage middle = im.copy(int(width / 4), int(y(2)), int(width / 2), int(y(7) - y(2)));
        if (r.tooLarge) {
            EXPECT_GT(testing::InkOf(middle), 20);
        } else if (r.grid.empty() && !r.curve) {
            EXPECT_EQ(testing::InkOf(middle), 0);
        }
        if (r.curve) {
            // the maxima at 2 and 5 m, and halfway between them
            const bool node = r.item == 4;
            ASSERT_TRUE(node);
            EXPECT_TRUE(testing::InkNear(im, x(200), y(2)));
            EXPECT_TRUE(testing::InkNear(im, x(300), y(5)));
            EXPECT_TRUE(testing::InkNear(im, x(250), y(3.5)));
        }
        testing::SaveScreenshot(f.frame, QStringLiteral("axis_range_%1.png").arg(&r - rows));
        testing::ExpectPrintsASoundSheet(*f.view, pdf);
    }
}

// The routes to a refusal: "適用" and "閉じる", another item chosen after typing (the item at
// fault is shown again), the interval of a panel without a horizontal axis. Typing a value that
// fits then goes through, and the view draws the panel with it.
TEST(AxisSettingsDialog, ARefusalShowsTheItemAndTheBoxAtFaultWhateverTheRoute) {
    const struct {
        const char* name;
        const char* box;
        const char* typed;
        const char* button;
        int item;               // the item typed into, chosen in the list (4: the one opened)
        int chosenAfterTyping;  // 0: none
        const char* message;
        const char* title;
    } cases[] = {
        {"width 1e9, 適用", "txtLength", "1e9", "comView", 4, 0, kPanelWidthRefused, "最大加速度の設定"},
        {"width 1e9, 閉じる", "txtLength", "1e9", "comClose", 4, 0, kPanelWidthRefused, "最大加速度の設定"},
        {"width 1e9, another item, 適用", "txtLength", "1e9", "comView", 4, 6, kPanelWidthRefused,
         "最大加速度の設定"},
        {"width -35, 閉じる", "txtLength", "-35", "comClose", 4, 0, kPanelWidthRefused, "最大加速度の設定"},
        {"maximum 1e39, 閉じる", "txtMax", "1e39", "comClose", 4, 0, kAxisValueRefused, "最大加速度の設定"},
        {"minimum -1e39, another item, 閉じる", "txtMin", "-1e39", "comClose", 4, 9, kAxisValueRefused,
         "最大加速度の設定"},
        {"interval nan, another item, 適用", "txtInterval", "nan", "comView", 4, 11, kAxisValueRefused,
         "最大加速度の設定"},
        {"interval of Vs 1e308, 閉じる", "txtInterval", "1e308", "comClose", 2, 0, kAxisValueRefused, "Vsの設定"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        AxisDialogOnView f;
        ASSERT_NE(f.d, nullptr);
        if (k.item != 4) f.choose(k.item);
        const report::PlotItemSettings before = f.c.items;
        f.type(k.box, QString::fromUtf8(k.typed));
        if (k.chosenAfterTyping != 0) f.choose(k.chosenAfterTyping);
        ASSERT_FALSE(f.press(k.button));  // still open
        ExpectRefused(f, k.box, before, k.message, QString::fromUtf8(k.title), QString::fromUtf8(k.typed));
        const char* shots = std::getenv("MORV_SCREENSHOTS");
        const QString shot = shots ? QString::fromUtf8(shots) + QStringLiteral("/axis_refused_%1").arg(&k - cases) : "";
        if (shots) {
            f.d->grab().save(shot + "_dialog.png");
            f.frame.grab().save(shot + "_view.png");
        }

        // typed over with a value that fits: written, and the view draws the panel with it
        QTest::keyClicks(f.box(k.box), "35");
        EXPECT_TRUE(f.press("comClose"));
        EXPECT_EQ(f.message, "");
        EXPECT_FLOAT_EQ(StoredOf(f.c.items, k.box, k.item), 35.0f);
        if (std::string(k.box) == "txtLength") { EXPECT_EQ(f.view->panel(4)->width(), std::lround(35 / 0.037 / 15)); }
        if (shots) f.frame.grab().save(shot + "_then_35_view.png");
    }
}

// A value typed for an item, then another item chosen and the dialog's button pressed: the
// message stands over the item at fault, already shown with its own values and the refused text
// in its box, and when the message goes (the window system activating the dialog again) the
// boxes still hold that item's values, never those of the item chosen before, so that a width
// typed over the refused one stores nothing else of the other item's.
TEST(AxisSettingsDialog, TheMessageStandsOverTheItemAtFaultAndItsBoxesKeepItsOwnValues) {
    const struct {
        const char* name;
        const char* box;
        const char* typed;
        std::function<void(AxisDialogOnView&)> away;  // another item chosen
        const char* button;
        const char* message;
    } cases[] = {
        {"width 1e9, item 6 clicked, 適用", "txtLength", "1e9", [](AxisDialogOnView& f) { f.choose(6); }, "comView",
         kPanelWidthRefused},
        {"width -35, item 9 clicked, 閉じる", "txtLength", "-35", [](AxisDialogOnView& f) { f.choose(9); }, "comClose",
         kPanelWidthRefused},
        {"maximum 1e39, 次, 閉じる", "txtMax", "1e39",
         [](AxisDialogOnView& f) { QTest::mouseClick(f.d->findChild<QPushButton*>("comNext"), Qt::LeftButton); },
         "comClose", kAxisValueRefused},
        {"interval nan, 前, 適用", "txtInterval", "nan",
         [](AxisDialogOnView& f) { QTest::mouseClick(f.d->findChild<QPushButton*>("comBefore"), Qt::LeftButton); },
         "comView", kAxisValueRefused},
        {"minimum inf, item 11 clicked, 閉じる", "txtMin", "inf", [](AxisDialogOnView& f) { f.choose(11); },
         "comClose", kAxisValueRefused},
    };
    const char* boxes[] = {"txtLength", "txtMin", "txtMax", "txtInterval"};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        AxisDialogOnView f;
        ASSERT_NE(f.d, nullptr);
        std::map<std::string, QString> own;  // item 4's boxes as the dialog shows them
        for (const char* b : boxes) own[b] = f.box(b)->text();
        own[k.box] = QString::fromUtf8(k.typed);
        const report::PlotItemSettings before = f.c.items;
        f.type(k.box, QString::fromUtf8(k.typed));
        k.away(f);
        ASSERT_NE(f.title(), QStringLiteral("最大加速度の設定"));

        QString titleUnder;
        std::map<std::string, QString> under;
        bool focusUnder = false;
        app::testing::ModalScript script;
        script.then<QMessageBox>("the message", [&](QMessageBox* m) {
            titleUnder = f.title();
            for (const char* b : boxes) under[b] = f.box(b)->text();
            focusUnder = f.d->focusWidget() == f.box(k.box);
            m->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(f.d->findChild<QPushButton*>(k.button), Qt::LeftButton);
        EXPECT_EQ(script.missing(), "");
        EXPECT_EQ(titleUnder, QStringLiteral("最大加速度の設定")) << "the message stands over another item";
        for (const char* b : boxes) EXPECT_EQ(under[b], own[b]) << b << " under the message";
        EXPECT_TRUE(focusUnder) << "the box at fault has not the focus under the message";

        // the message gone, the dialog active again as the window system makes it
        ASSERT_TRUE(f.d);
        f.activate();
        QApplication::processEvents();
        EXPECT_EQ(f.title(), QStringLiteral("最大加速度の設定"));
        for (const char* b : boxes) EXPECT_EQ(f.box(b)->text(), own[b]) << b << " after the message";
        EXPECT_EQ(QApplication::focusWidget(), f.box(k.box));
        EXPECT_TRUE(f.c.items == before);

        // typed over with a value that fits: item 4 keeps the rest of its own values
        QTest::keyClicks(f.box(k.box), "35");
        ASSERT_TRUE(f.press("comClose")) << f.message;
        report::PlotItemSettings expected = before;
        if (std::string(k.box) == "txtLength") expected.ItemWidth[4] = 35;
        if (std::string(k.box) == "txtMin") expected.ItemMin[4] = 35;
        if (std::string(k.box) == "txtMax") expected.ItemMax[4] = 35;
        if (std::string(k.box) == "txtInterval") expected.ItemInterval[4] = 35;
        for (int i = 1; i <= report::PlotItemSettings::kItems; ++i) {
            const auto u = std::size_t(i);
            SCOPED_TRACE("item " + std::to_string(i));
            EXPECT_FLOAT_EQ(f.c.items.ItemWidth[u], expected.ItemWidth[u]);
            EXPECT_FLOAT_EQ(f.c.items.ItemMin[u], expected.ItemMin[u]);
            EXPECT_FLOAT_EQ(f.c.items.ItemMax[u], expected.ItemMax[u]);
            EXPECT_FLOAT_EQ(f.c.items.ItemInterval[u], expected.ItemInterval[u]);
        }
    }
}

// A value typed for an item that is then hidden ("表示しない") is refused all the same: the
// item is shown with its values frame greyed, nothing is stored; once shown again ("表示する")
// its box takes a value that fits.
TEST(AxisSettingsDialog, AValueTypedBeforeTheItemIsHiddenIsRefusedAndMendedOnceShown) {
    AxisDialogOnView f;
    ASSERT_NE(f.d, nullptr);
    const report::PlotItemSettings before = f.c.items;
    f.type("txtMax", "1e39");
    f.choose(6);
    f.choose(4);
    QTest::mouseClick(f.d->findChild<QRadioButton*>("optView_1"), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(f.d->findChild<QWidget*>("fraSet")->isEnabled());
    f.choose(9);
    ASSERT_FALSE(f.press("comClose"));
    EXPECT_EQ(f.message, kAxisValueRefused);
    EXPECT_EQ(f.title(), QStringLiteral("最大加速度の設定"));
    EXPECT_TRUE(f.d->findChild<QRadioButton*>("optView_1")->isChecked());
    EXPECT_EQ(f.box("txtMax")->text(), QStringLiteral("1e39"));
    EXPECT_TRUE(f.c.items == before);
    f.activate();
    QTest::mouseClick(f.d->findChild<QRadioButton*>("optView_0"), Qt::LeftButton, {}, QPoint(8, 8));
    f.type("txtMax", "500");
    EXPECT_TRUE(f.press("comClose"));
    EXPECT_EQ(f.message, "");
    EXPECT_FLOAT_EQ(f.c.items.ItemMax[4], 500);
    EXPECT_EQ(f.c.items.ItemHidden[4], 0);
}

// The box a refusal returns to, its text selected for the person, reached again by a click or a
// key: the width typed there after a first click is the width stored, never the refused text with
// it appended; after a second click the typed text goes in where the click placed the caret (3
// before the refused 0.5 stores 30.5).
TEST(AxisSettingsDialog, TheBoxARefusalSelectsTakesTheValueTypedAfterAnyArrival) {
    const struct {
        int clicks;
        const char* refused;
        const char* typed;
        float stored;
    } rows[] = {{1, "1e9", "30", 30}, {2, "0.5", "3", 30.5f}};
    for (const auto& r : rows)
        for (const platform::testing::TypeOverArrival& a : platform::testing::TypeOverArrivals()) {
            SCOPED_TRACE(std::string(a.name) + ", " + std::to_string(r.clicks) + " click(s)");
            AxisDialogOnView f;
            ASSERT_NE(f.d, nullptr);
            f.type("txtLength", r.refused);
            ASSERT_FALSE(f.press("comView"));
            ASSERT_EQ(f.message, kPanelWidthRefused);
            f.activate();
            QLineEdit* width = f.box("txtLength");
            ASSERT_TRUE(width->hasFocus());
            a.go(width, f.box("txtMax"));
            const QString typed = platform::testing::TypeAfterClicks(a, width, r.clicks, 0, r.typed);
            EXPECT_EQ(width->text(), typed);
            EXPECT_TRUE(f.press("comClose"));
            EXPECT_EQ(f.message, "");
            EXPECT_FLOAT_EQ(f.c.items.ItemWidth[4], r.stored);
        }
}

// Each box typed into and not left, then another panel of the depth view double-clicked, as a
// person goes back to the view to look at another item: the value typed stays with the item it
// was typed for, the dialog comes back on the other item with that item's own values, the box
// showing its own text wholly selected; Esc in the box puts back that item's own text, never the
// text the box had for the item before, and a value typed there replaces it (it was added to
// it). What "閉じる" stores for the other item is its own value or the value typed.
TEST(AxisSettingsDialog, ABoxTypedAndNotLeftKeepsItsItemWhenTheViewChoosesAnother) {
    for (const bool esc : {true, false})
        for (const char* name : {"txtLength", "txtMin", "txtMax", "txtInterval"}) {
            SCOPED_TRACE(std::string(name) + (esc ? ", Esc" : ", a value typed"));
            const QString typed = name == std::string("txtMin") ? QStringLiteral("-7") : QStringLiteral("7");
            AxisDialogOnView f;
            ASSERT_NE(f.d, nullptr);
            ASSERT_EQ(f.title(), QStringLiteral("最大加速度の設定"));
            const report::PlotItemSettings before = f.c.items;
            f.type(name, "55");
            // the view clicked: the frame takes the activation, then the double click on item 6
            ASSERT_TRUE(testing::Activate(&f.frame));
            QTest::mouseDClick(f.view->panel(6), Qt::LeftButton, {}, QPoint(10, 10));
            ASSERT_EQ(f.frame.axisSettingsDialog(), f.d);
            f.activate();
            EXPECT_EQ(f.title(), QStringLiteral("最大絶対速度の設定"));
            QLineEdit* b = f.box(name);
            const QString own = b->text();
            EXPECT_NE(own, QStringLiteral("55"));
            ASSERT_TRUE(b->hasFocus());  // the focus came back to the box typed into
            EXPECT_EQ(b->selectedText(), own);
            if (esc) {
                QTest::keyClick(b, Qt::Key_Escape);
                EXPECT_EQ(b->text(), own);
            } else {
                QTest::keyClicks(b, typed);
                EXPECT_EQ(b->text(), typed);
            }
            EXPECT_TRUE(f.press("comClose")) << f.message;
            EXPECT_FLOAT_EQ(StoredOf(f.c.items, name, 4), 55);
            EXPECT_FLOAT_EQ(StoredOf(f.c.items, name, 6), esc ? StoredOf(before, name, 6) : typed.toFloat());
        }
}

}  // namespace
}  // namespace morv::resultwin
