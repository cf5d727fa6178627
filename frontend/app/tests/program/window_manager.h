// window_manager.h - a window of its own minimised and maximised as a person does it, with the
// window manager's title-bar buttons.
//
// On a display server with a window manager, the window manager changes a window's state in its
// own time and tells it back. Its minimise button iconifies the window and nothing else; a
// program that asks Qt for the same takes the maximised state off the window and puts it back
// in the same breath, and Qt, told of the steps between, can take the window for minimised alone
// although the window manager keeps it maximised under its icon. So on a display server the
// window manager is asked as its button asks it (xdotool), and a window is maximised once the
// window manager has given it the screen's size, as a person sees it before pressing the next
// button. Headless, Qt's own window states stand for the window manager's.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>

#include "platform/tests/run_command.h"

namespace morv::app::testing {

// True once the window manager minimised w's window.
[[nodiscard]] inline bool MinimiseAsTheWindowManagerDoes(QWidget* w) {
    QWidget* top = w->window();
    const bool displayServer = QGuiApplication::platformName() == "xcb";
    // the window manager minimises a window once it has put it and every window shown with it
    // on the screen, as a person sees them before pressing the button: one asked before that
    // comes up in its normal state, or stays as it was
    if (displayServer)
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->isVisible() && !shown->isMinimized() && !QTest::qWaitForWindowExposed(shown, 2000)) return false;
    if (displayServer && !morv::testing::RunCommand("command -v xdotool").empty())
        (void)morv::testing::RunCommand("xdotool windowminimize " + std::to_string(top->winId()));
    else
        top->setWindowState(top->windowState() | Qt::WindowMinimized);
    return QTest::qWaitFor([top] { return top->isMinimized(); }, 2000);
}

// True once the window manager maximised w's window and gave it the screen's size.
[[nodiscard]] inline bool MaximiseAsTheWindowManagerDoes(QWidget* w) {
    QWidget* top = w->window();
    const QSize normal = top->size();
    top->setWindowState(top->windowState() | Qt::WindowMaximized);
    return QTest::qWaitFor([&] { return top->isMaximized() && top->size() != normal; }, 2000);
}

}  // namespace morv::app::testing
