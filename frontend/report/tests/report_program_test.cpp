// The road of one report through the program: the main window loads the sample case, runs the
// engine, and its result button "結果表示" opens the report window on the run.
#include <gtest/gtest.h>

#include "platform/tests/qt_app_env.h"
#include "report/report_window.h"
#include "window_fixture.h"

namespace morv::app::testing {
namespace {

TEST_F(MainWindowTest, ResultButtonOpensTheReportOfTheRun) {
    StepWindows windows;
    windows.set(MainButton::Wave, [](const StepWindowContext& ctx) -> QWidget* {
        ctx.stepDone();  // the input motion confirmed as it stands
        return nullptr;
    });
    windows.set(MainButton::AllPrint, report::ReportWindow::opener());
    start(std::move(windows));
    const fs::path data = dataFolder();
    fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "morv2.dat", data / "morv2.dat");
    fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", data / "NIS090.AT2");
    dialog.setNextFile((data / "morv2.dat").string());
    click("comLoadControl");
    dialog.setNextFile((data / "kobe").string());
    click("comReContrl");
    click("comWave");
    dialog.setNextFile((data / "kobe.dat").string());
    click("comSave");
    click("comMorv2");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    ASSERT_EQ(session.caseData.NL, 5);

    click("comAllPrint");
    auto* report = dynamic_cast<report::ReportWindow*>(window->openWindow(MainButton::AllPrint));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(report, &activate);
    // five layers: the depth page, one stress-strain page, one page of the six histories
    EXPECT_EQ(report->document().pageCount(), 3);
    EXPECT_EQ(session.wavePlan.PageCount, 1);
    EXPECT_EQ(session.wavePlan.PageChannel[1][6], 61);  // the base
    EXPECT_GT(session.plotItems.ItemMax[4], 0.0f);       // the axes the report computed
}

}  // namespace
}  // namespace morv::app::testing
