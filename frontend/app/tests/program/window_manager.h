// window_manager.h - a window of its own minimised and maximised as a person does it, with the
// window manager's title-bar buttons, and the activation waited for after a window closed.
//
// On a display server with a window manager, the window manager changes a window's state in its
// own time and tells it back. Its minimise button iconifies the window and nothing else; a
// program that asks Qt for the same takes the maximised state off the window and puts it back
// in the same breath, and Qt, told of the steps between, can take the window for minimised alone
// although the window manager keeps it maximised under its icon. So where a window manager runs
// it is asked as its button asks it (xdotool), and a window is maximised once the window manager
// has given it the screen's size, as a person sees it before pressing the next button. Headless,
// and on a display server without a window manager (a bare Xvfb), nobody would answer that
// request: Qt's own window states stand for the window manager's.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>

#include "platform/tests/run_command.h"

namespace morv::app::testing {

// Whether a window manager runs on this display that minimises a window as its button does:
// one that keeps the desktops of the window-manager hints on the root window, which xdotool
// reads (and fails to read on a display without one).
[[nodiscard]] inline bool WindowManagerAnswers() {
    if (QGuiApplication::platformName() != "xcb") return false;
    return morv::testing::RunCommand("xdotool get_num_desktops >/dev/null 2>&1 && echo yes") == "yes\n";
}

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
    if (WindowManagerAnswers())
        (void)morv::testing::RunCommand("xdotool windowminimize " + std::to_string(top->winId()));
    else
        top->setWindowState(top->windowState() | Qt::WindowMinimized);
    return QTest::qWaitFor([top] { return top->isMinimized(); }, 2000);
}

// True once the window manager maximised w's window and gave it the screen's size. (A display
// server without a window manager has nobody to give the window the screen's size: there the
// maximised state alone is what the window is told.)
[[nodiscard]] inline bool MaximiseAsTheWindowManagerDoes(QWidget* w) {
    QWidget* top = w->window();
    const QSize normal = top->size();
    const bool resized = QGuiApplication::platformName() != "xcb" || WindowManagerAnswers();
    top->setWindowState(top->windowState() | Qt::WindowMaximized);
    return QTest::qWaitFor([&] { return top->isMaximized() && (!resized || top->size() != normal); }, 2000);
}

// The active window once the window system has settled after a window closed: every event it
// made delivered, and on a display server longer than Qt waits for the focus that follows a
// focus lost (headless, every activation is handed over as its events are delivered).
inline QWidget* ActiveOnceSettled() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QGuiApplication::sync();
    QTest::qWait(QGuiApplication::platformName() == "offscreen" ? 0 : 600);
    QGuiApplication::sync();
    QApplication::processEvents();
    return QApplication::activeWindow();
}

// `window` in front again after a window of its own closed, as a person waits for it: what the
// window system made of the close delivered, then the activation in the server's own time (late
// under load on a display without a window manager).
[[nodiscard]] inline bool InFrontAgain(QWidget* window) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QGuiApplication::sync();
    return QTest::qWaitForWindowActive(window, 5000);
}

}  // namespace morv::app::testing
