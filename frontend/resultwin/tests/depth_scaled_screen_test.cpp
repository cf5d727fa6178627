// The depth view on a scaled screen (QT_SCALE_FACTOR 1.5 and 2 in the entries that set it): its
// panels, opened from the results frame's menu as a person opens them, are drawn at the
// screen's density and stand where the same panels drawn at a ratio of 1 stand.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <cmath>
#include <map>
#include <memory>

#include "platform/draw_painter.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/scaled_screen.h"
#include "platform/windows.h"
#include "resultwin/depth_view.h"
#include "resultwin/depth_view_window.h"
#include "resultwin/result_frame_window.h"
#include "resultwin/tests/depth_fixture.h"

namespace morv::resultwin {
namespace {

using testing::Column;

Column SampleColumn() {
    Column c({2, 5, 9}, 2);
    c.setMax(app::ResAcc, {1, 2, 3, 2});
    c.setMax(app::ResStrain, {0.1f, 0.4f, 1.2f});
    return c;
}

TEST(ScaledScreen, TheDepthViewShowsItsPanelsAtTheScreensDensity) {
    Column c = SampleColumn();
    MDIFrmResult frame(c.sources());
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.findChild<QAction*>("menResDep")->trigger();
    FrmResDep* view = frame.depthView();
    ASSERT_NE(view, nullptr);
    QTest::qWait(50);
    const double ratio = view->devicePixelRatioF();
    EXPECT_EQ(ratio, morv::testing::ScreenRatio());

    // The same panels at a ratio of 1, each on an image of the panel's size in window pixels.
    Column same = SampleColumn();
    DepthView atOne(same.sources());
    atOne.Load();
    std::map<int, std::unique_ptr<platform::ImageSurface>> pictures;
    atOne.Activate([&pictures](int item, PanelSize size) -> platform::DrawSurface& {
        auto px = [](double twips) { return std::max(1, int(std::lround(twips / platform::kTwipsPerPixel))); };
        pictures[item] = std::make_unique<platform::ImageSurface>(px(size.width), px(size.height),
                                                                 platform::FigureUnits::twips());
        return *pictures[item];
    });
    int compared = 0;
    for (int item = 1; item <= 11; ++item) {
        PicturePanel* panel = view->panel(item);
        if (!panel || !panel->isVisible() || !pictures.count(item)) continue;
        SCOPED_TRACE(::testing::Message() << "panel of item " << item);
        EXPECT_EQ(panel->image().devicePixelRatio(), ratio);
        const QImage shown = panel->grab().toImage();
        EXPECT_EQ(shown.devicePixelRatio(), ratio);
        EXPECT_EQ(morv::testing::MisplacedInk(shown, pictures[item]->image()), "");
        ++compared;
    }
    EXPECT_GE(compared, 9);
}

}  // namespace
}  // namespace morv::resultwin
