// program_icon_test.cpp - the program's icon on its windows, as the program starts: the splash
// while it shows, the main window after the start routine, and a step dialog opened by its
// button afterwards.
#include "app/splash_window.h"
#include "app/title_dialog.h"
#include "program_icon_check.h"
#include "window_fixture.h"

namespace morv::app::testing {
namespace {

TEST_F(MainWindowTest, EveryWindowOfTheStartedProgramShowsItsIcon) {
    SplashWindow splash(QStringLiteral("Version 2.01 [Rev.0]"), std::chrono::hours(1));
    StepWindows windows;
    windows.set(MainButton::Title, TitleDialog::opener());
    StartRoutine(splash, [&]() -> QWidget* {
        ExpectProgramIcon(splash, "splash");
        return &start(std::move(windows));
    }, std::chrono::milliseconds(0));
    ExpectProgramIcon(*window, "main window");

    dialog.setNextFile((dataFolder() / "case").string());
    click("comNew");
    click("comTITLE");
    QWidget* title = window->openWindow(MainButton::Title);
    ASSERT_TRUE(title);
    ExpectProgramIcon(*title, "title dialog");
}

}  // namespace
}  // namespace morv::app::testing
