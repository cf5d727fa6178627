// program_icon_test.cpp - the program's icon on its windows, as the program starts: the splash
// while it shows, the main window after the start routine, and a step dialog opened by its
// button afterwards.
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "app/splash_window.h"
#include "app/title_dialog.h"
#include "window_fixture.h"

namespace morv::app::testing {
namespace {

// The icon a window shows, at a size, as pixels; a null image when it has none.
QImage Shown(const QWidget& w, int size) { return w.windowIcon().pixmap(size, size).toImage(); }

// The program's own picture at that size, from its resources.
QImage Drawn(int size) { return QImage(QStringLiteral(":/morventa/io_morventa_%1.png").arg(size)); }

void ExpectProgramIcon(const QWidget& w, const char* which) {
    SCOPED_TRACE(which);
    for (int size : {16, 32, 48}) {
        const QImage drawn = Drawn(size);
        ASSERT_FALSE(drawn.isNull()) << "no icon of " << size << " pixels in the resources";
        const QImage shown = Shown(w, size);
        ASSERT_EQ(shown.size(), drawn.size()) << size;
        EXPECT_TRUE(shown.convertToFormat(QImage::Format_ARGB32) == drawn.convertToFormat(QImage::Format_ARGB32))
            << size;
    }
}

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
