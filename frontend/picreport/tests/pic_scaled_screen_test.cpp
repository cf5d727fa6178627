// The picture-box report on a scaled screen (QT_SCALE_FACTOR 1.5 and 2 in the entries that set
// it): every picture page is drawn at the screen's density and, paged to as a person pages,
// shows the page as it stands at a ratio of 1.
#include "picreport/frm_all_print.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "picreport/pic_report.h"
#include "picreport/tests/pic_fixture.h"
#include "platform/draw_painter.h"
#include "platform/draw_picture_box.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/scaled_screen.h"

namespace morv::picreport {
namespace {

using testing::SmallRun;

TEST(ScaledScreen, ThePicturePagesShowAtTheScreensDensity) {
    SmallRun run(3);
    frmAllPrint w(run.s);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const double ratio = w.devicePixelRatioF();
    EXPECT_EQ(ratio, morv::testing::ScreenRatio());

    SmallRun same(3);
    PicReport atOne(same.s);
    atOne.Load();
    const int last = w.pages().LastPicPage;
    ASSERT_GE(last, 1);
    for (int k = 0; k <= last; ++k) {
        SCOPED_TRACE(::testing::Message() << "picture page " << k);
        platform::DrawPictureBox* box = w.picture(k);
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(box->image().devicePixelRatio(), ratio);
        platform::ImageSurface reference(box->width(), box->height(), atOne.PictureOf(k).units);
        atOne.DrawPicture(k, reference);
        const QImage shown = box->grab().toImage();
        EXPECT_EQ(shown.devicePixelRatio(), ratio);
        EXPECT_EQ(morv::testing::MisplacedInk(shown, reference.image()), "");
        if (k < last) QTest::mouseClick(w.findChild<QPushButton*>("comNext"), Qt::LeftButton);
    }
}

}  // namespace
}  // namespace morv::picreport
