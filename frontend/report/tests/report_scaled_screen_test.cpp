// The report's pages on a scaled screen (QT_SCALE_FACTOR 1.5 and 2 in the entries that set it):
// every page as the report window shows it is drawn at the screen's density and stands where
// the same page stands at a ratio of 1.
#include "report/report_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/preview_document.h"
#include "platform/preview_view.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/scaled_screen.h"
#include "report_fixture.h"

namespace morv::report {
namespace {

using testing::FixtureRun;

// The depth page, a stress-strain page and a time-history page, reached by the window's
// buttons as a person does.
TEST(ScaledScreen, TheReportShowsEachPageAtTheScreensDensity) {
    FixtureRun run(7);
    ReportWindow w(run.sources());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const double ratio = w.devicePixelRatioF();
    EXPECT_EQ(ratio, morv::testing::ScreenRatio());
    auto* page = w.preview()->findChild<QLabel*>("picPage");
    ASSERT_TRUE(page);
    for (const char* button : {"comDep", "comSTR", "comWave"}) {
        SCOPED_TRACE(button);
        QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
        const int n = w.preview()->shownPage();
        EXPECT_EQ(w.preview()->shownImage().devicePixelRatio(), ratio);
        const QImage shown = page->grab().toImage();
        EXPECT_EQ(shown.devicePixelRatio(), ratio);
        // the window's zoom of 100 %: the page at the window's resolution
        const QImage atOne = w.document().renderPage(n, w.preview()->logicalDpiX());
        EXPECT_EQ(page->size(), atOne.size());
        EXPECT_EQ(morv::testing::MisplacedInk(shown, atOne), "");
    }
}

}  // namespace
}  // namespace morv::report
