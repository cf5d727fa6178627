// Tests of the axis settings dialog: the working copy per item, showing and hiding, the boxes
// offered per item, "前" / "次" at the ends, and "適用" / "閉じる" / "キャンセル" on the window
// opened from the depth view, with the view showing the settings at its next activation.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>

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
    AxisSettingsEdit e(items);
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
    AxisSettingsEdit e(items);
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

}  // namespace
}  // namespace morv::resultwin
