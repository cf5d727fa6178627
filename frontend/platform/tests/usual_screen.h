// usual_screen.h - the screen of the window tests: a usual desktop's (1920x1200), which holds every
// window of the program at its own size, as the entries of CMake give it. A test executable
// started by hand under plain offscreen, whose own screen (800x600) is smaller than several
// windows, which it then scrolls, is given that screen too; a screen chosen in the platform's
// options, or a display server, is kept. Called before the application object is made.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace morv::testing {

inline void UseAUsualScreenOffscreen() {
#ifdef MORV_USUAL_SCREEN
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + MORV_USUAL_SCREEN);
#endif
}

}  // namespace morv::testing
