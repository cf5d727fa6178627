// Both viewers on a scaled screen (QT_SCALE_FACTOR 1.5 and 2 in the entries that set it): the
// time-history viewer's page and the stress-strain viewer's pages are drawn at the screen's
// density and stand where the same pages drawn at a ratio of 1 stand.
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/session.h"
#include "histories/frm_view_str.h"
#include "histories/frm_view_wave.h"
#include "histories/str_panels.h"
#include "histories/tests/th_fixture.h"
#include "platform/draw_painter.h"
#include "platform/draw_picture_box.h"
#include "platform/message_box.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/scaled_screen.h"
#include "platform/windows.h"

namespace morv::histories {
namespace {

using morv::testing::MisplacedInk;

// A run of two layers whose surface shakes in one cycle, a plan of one portrait page of both
// accelerations, drawn at the window's first activation.
struct WaveRun {
    WaveRun() {
        for (int j = 1; j <= 201; ++j) r.set(app::ResAcc, 1, j, 0.3f * float(std::sin(j / 32.0)));
        r.setMax(app::ResAcc, 1, 0.3f);
        r.pages({1}, {11, 21});
    }
    testing::SmallRun r{2, 201, 0.01f};
};

// The viewer's page at a ratio of 1: the picture the window's layout gives, in page units.
class PictureAtOne : public ViewerWindow {
public:
    explicit PictureAtOne(QSize size) : size_(size) {}
    void startPage(const PageLayout& layout) override {
        picture = std::make_unique<platform::ImageSurface>(
            size_.width(), size_.height(), platform::FigureUnits::user(0, 0, layout.width, layout.height));
    }
    platform::DrawSurface& surface() override { return *picture; }
    void setCaption(const std::string&) override {}
    std::unique_ptr<platform::ImageSurface> picture;

private:
    QSize size_;
};

TEST(ScaledScreen, TheTimeHistoryViewerShowsItsPageAtTheScreensDensity) {
    WaveRun run;
    platform::ScriptedMessageBox messages;
    WaveViewer viewer(run.r.c, run.r.store, run.r.plan);
    viewer.ViewStage = 1;
    FrmViewWave view(viewer, run.r.c, run.r.plan, messages);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    const double ratio = view.devicePixelRatioF();
    EXPECT_EQ(ratio, morv::testing::ScreenRatio());
    auto* box = view.findChild<platform::DrawPictureBox*>("picWave");
    ASSERT_TRUE(box);
    EXPECT_EQ(view.picture().devicePixelRatio(), ratio);

    WaveRun same;
    WaveViewer atOne(same.r.c, same.r.store, same.r.plan);
    atOne.ViewStage = 1;
    PictureAtOne picture(box->size());
    atOne.DrawPage(picture);
    ASSERT_TRUE(picture.picture);
    const QImage shown = box->grab().toImage();
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_EQ(MisplacedInk(shown, picture.picture->image()), "");
}

TEST(ScaledScreen, TheStressStrainViewerShowsItsPagesAtTheScreensDensity) {
    app::Session s;
    const int nl = 3;
    s.caseData.NL = nl;
    s.caseData.ISTP = 1;
    for (int i = 1; i <= nl; ++i) {
        s.caseData.LayBelowWater[i] = 1;
        s.caseData.LayDepth[i] = static_cast<float>(i);
    }
    s.results = app::ResultStore(nl, 40);
    const int rows = nl + 1;
    for (int j = 1; j <= 40; ++j) {
        float* v = s.results.slotValues(j);
        for (int i = 1; i <= nl; ++i) {
            v[(app::ResStress - 1) * rows + i - 1] = float(10.0 * std::sin(j / 4.0));
            v[(app::ResStrain - 1) * rows + i - 1] = float(0.1 * std::sin(j / 4.0 - 0.3));
            v[(app::ResSigV - 1) * rows + i - 1] = 50.0f - j;
        }
    }
    for (int i = 1; i <= nl; ++i) {
        s.results.maxValues()[(app::ResStress - 1) * rows + i - 1] = 10.0f;
        s.results.maxValues()[(app::ResStrain - 1) * rows + i - 1] = 0.1f;
        s.results.maxValues()[(app::ResSigV - 1) * rows + i - 1] = 49.0f;
    }
    LoopViewState state;
    platform::ScriptedMessageBox messages;
    frmViewSTR w(s, state);
    w.setMessageBox(&messages);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // the layers chosen as a person chooses them: the selection panel opened and closed
    QTest::mouseClick(w.findChild<QPushButton*>("comSelect"), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QPushButton*>("comCloseS"), Qt::LeftButton);
    ASSERT_GT(state.LoopCount, 0);
    const double ratio = w.devicePixelRatioF();
    EXPECT_EQ(ratio, morv::testing::ScreenRatio());

    platform::DrawPictureBox* box = w.picture(1);
    EXPECT_EQ(box->image().devicePixelRatio(), ratio);
    LoopViewState same = state;
    LoopPanels panels(s.caseData, s.results);
    panels.OutTarget = 0;
    // the window's own scale over its picture
    platform::ImageSurface atOne(box->width(), box->height(),
                                 platform::FigureUnits::user(0, 0, box->width() * platform::kTwipsPerPixel / kPictureUnitX,
                                                             box->height() * platform::kTwipsPerPixel / kPictureUnitY));
    atOne.setFontName(kLoopFace);
    panels.DrawPage(atOne, same, 1, 0.3 * atOne.extentWidth(), 0.93 * atOne.extentHeight());
    const QImage shown = box->grab().toImage();
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_EQ(MisplacedInk(shown, atOne.image()), "");
}

}  // namespace
}  // namespace morv::histories
