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
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <cstdlib>

#include "app/tests/windows/modal_script.h"
#include "platform/tests/qt_app_env.h"
#include "resultwin/axis_settings_dialog.h"
#include "resultwin/depth_view_window.h"
#include "resultwin/result_frame_window.h"
#include "resultwin/tests/depth_fixture.h"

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

TEST(AxisSettingsDialog, ApplyCloseAndCancelFromTheDepthView) {
    Column c({2, 5, 9}, 2);
    auto* frame = new MDIFrmResult(c.sources());
    frame->show();
    frame->showDepthView();
    FrmResDep* view = frame->depthView();
    ASSERT_TRUE(view->view().Hidden(8));
    view->findChild<QAction*>("menSelectV")->trigger();
    FrmSetMax* d = frame->axisSettingsDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("横軸設定"));
    EXPECT_EQ(d->findChild<QLabel*>("lblTitl")->text(), QStringLiteral("深度の設定"));
    EXPECT_FALSE(d->findChild<QLineEdit*>("txtMin")->isEnabled());
    EXPECT_FALSE(d->close());  // the close box is refused
    if (const char* dir = std::getenv("MORV_SCREENSHOTS")) {
        d->optSel(9)->click();
        d->grab().save(QString::fromUtf8(dir) + "/frmSetMax.png");
        d->optSel(1)->click();
    }

    // show item 8 and type a maximum for it; "キャンセル" drops both (the drawing of the view
    // has stored its automatic maximum)
    const float automaticMax = c.items.ItemMax[8];
    QTest::mouseDClick(d->optSel(8), Qt::LeftButton);
    EXPECT_TRUE(d->findChild<QAbstractButton*>("optView_0")->isChecked());
    EXPECT_TRUE(d->findChild<QWidget*>("fraSet")->isEnabled());
    EXPECT_EQ(d->findChild<QLabel*>("lblTitl")->text(), QStringLiteral("最大絶対変位の設定"));
    d->findChild<QLineEdit*>("txtMax")->setText("77");
    d->findChild<QAbstractButton*>("comCansel")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->axisSettingsDialog(), nullptr);
    EXPECT_EQ(c.items.ItemHidden[8], 1);
    EXPECT_FLOAT_EQ(c.items.ItemMax[8], automaticMax);

    // again, "適用" then "キャンセル": kept; the view shows panel 8 at its next activation
    c.items.ItemCurrent = 8;
    frame->showAxisSettings();
    d = frame->axisSettingsDialog();
    d->findChild<QAbstractButton*>("optView_0")->click();
    d->findChild<QLineEdit*>("txtMax")->setText("77");
    d->findChild<QAbstractButton*>("comView")->click();
    d->findChild<QAbstractButton*>("comCansel")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(c.items.ItemHidden[8], 0);
    EXPECT_FLOAT_EQ(c.items.ItemMax[8], 77);
    EXPECT_FALSE(view->view().Hidden(8));
    const int shownBefore = view->view().ShownCount();
    frame->showDepthView();
    EXPECT_EQ(view->view().ShownCount(), shownBefore + 1);

    // hide item 4 with "表示しない", staircase for the layer curves, "閉じる"
    frame->showAxisSettings();
    d = frame->axisSettingsDialog();
    d->optSel(4)->click();
    d->findChild<QAbstractButton*>("optView_1")->click();
    EXPECT_FALSE(d->findChild<QWidget*>("fraSet")->isEnabled());
    d->optSel(10)->click();
    EXPECT_TRUE(d->findChild<QWidget*>("fraSTNR")->isVisibleTo(d));
    d->findChild<QAbstractButton*>("optSTNR_1")->click();
    d->findChild<QLineEdit*>("txtLength")->setText("40");
    d->findChild<QAbstractButton*>("comClose")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->axisSettingsDialog(), nullptr);
    EXPECT_EQ(c.items.ItemHidden[4], 1);
    EXPECT_EQ(c.items.ItemLayerStyle, 1);
    EXPECT_FLOAT_EQ(c.items.ItemWidth[10], 40);
    frame->showDepthView();
    EXPECT_EQ(view->view().ShownCount(), shownBefore);
    EXPECT_GT(view->view().PositionOf(4), view->view().ShownCount());  // hidden ones move to the end
    delete frame;
}

// A panel width that no sheet holds ("表示幅" 1e9 mm) is refused by "適用" and by "閉じる" with a
// message; nothing is written, the dialog stays, and the width box of the item at fault holds
// the focus with its text selected, also when another item was chosen after typing. Typing a
// width a sheet holds then goes through, and the view draws the panel at that width.
TEST(AxisSettingsDialog, AWidthNoSheetHoldsIsRefusedWithAMessageAndTheFocus) {
    const struct {
        const char* name;
        const char* button;
        int chosenAfterTyping;  // 0: none
    } cases[] = {
        {"適用", "comView", 0},
        {"閉じる", "comClose", 0},
        {"another item chosen, then 適用", "comView", 6},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Column c({2, 5, 9}, 2);
        c.setMax(app::ResAcc, {1, 2, 3, 2});
        c.items.ItemWidth[4] = 25;
        MDIFrmResult frame(c.sources());
        frame.resize(900, 600);
        frame.show();
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        frame.showDepthView();
        FrmResDep* view = frame.depthView();
        QTest::mouseDClick(view->panel(4), Qt::LeftButton, {}, QPoint(10, 10));
        FrmSetMax* d = frame.axisSettingsDialog();
        ASSERT_NE(d, nullptr);
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        const report::PlotItemSettings before = c.items;
        auto* width = d->findChild<QLineEdit*>("txtLength");
        QTest::mouseClick(width, Qt::LeftButton);
        QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(width, "1e9");
        if (k.chosenAfterTyping != 0) QTest::mouseClick(d->optSel(k.chosenAfterTyping), Qt::LeftButton);

        // A button pressed; the message it shows, answered, or "".
        auto press = [&](const char* button) {
            std::string message;
            app::testing::ModalScript script;
            script.then<QMessageBox>("a message", [&](QMessageBox* m) {
                message = m->text().toStdString();
                m->button(QMessageBox::Ok)->click();
            });
            QTest::mouseClick(d->findChild<QPushButton*>(button), Qt::LeftButton);
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            return message;
        };
        EXPECT_EQ(press(k.button), kPanelWidthRefused);
        ASSERT_EQ(frame.axisSettingsDialog(), d);  // still open
        EXPECT_EQ(d->findChild<QLabel*>("lblTitl")->text(), QStringLiteral("最大加速度の設定"));
        // the window system gives the activation back to the dialog once the message is gone
        EXPECT_EQ(d->focusWidget(), width);
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(QApplication::focusWidget(), width);
        EXPECT_EQ(width->text(), QStringLiteral("1E+09"));
        EXPECT_EQ(width->selectedText(), width->text());
        EXPECT_TRUE(c.items == before);
        const char* shots = &k == &cases[0] ? std::getenv("MORV_SCREENSHOTS") : nullptr;
        if (shots) {
            d->grab().save(QString::fromUtf8(shots) + "/width_1e9_refused_dialog.png");
            frame.grab().save(QString::fromUtf8(shots) + "/width_1e9_refused_view.png");
        }

        // typed over with a width a sheet holds: written, and the view draws the panel so
        QTest::keyClicks(width, "35");
        EXPECT_EQ(press("comClose"), "");
        EXPECT_EQ(frame.axisSettingsDialog(), nullptr);
        EXPECT_FLOAT_EQ(c.items.ItemWidth[4], 35);
        EXPECT_EQ(view->panel(4)->width(), std::lround(35 / 0.037 / 15));
        if (shots) frame.grab().save(QString::fromUtf8(shots) + "/width_then_35_view.png");
    }
}

}  // namespace
}  // namespace morv::resultwin
