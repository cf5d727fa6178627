// screen_fit.h - a window larger than its screen: shown at the size the screen's free area
// holds, its contents scrolled, so that every control of it can be reached and pressed.
#pragma once

#include <QWidget>

class QAbstractScrollArea;

namespace morv::platform {

// Fits a top-level window into the free area of its screen (or the primary screen), the frame
// the window system draws around it included. A window that fits is left as it is, so nothing
// changes on a screen that holds it. Otherwise:
// - a window that can be made smaller (its smallest size fits) is made as small as the area
//   needs, and lays itself out for that size;
// - a window that cannot (a form of fixed size, a window whose smallest size does not fit) is
//   shown at the size the area holds and its contents are scrolled: the form's controls (the
//   central widget of a main window) stand in a scroll area with scroll bars, where each keeps
//   its place, its tab order and its keys. A control that takes the focus by the keys or by the
//   program (Tab, Enter's next box, a box a failed check returns to) is brought into view; a
//   click leaves the contents where the person sees them. Controls the window makes later join
//   the scrolled contents; on a screen that holds it again the window takes its size back.
// From then on the window is fitted again whenever it is shown, moves to another screen, or the
// window system first tells the size of the frame it put around it (a window fitted before that
// then moves back into the area, never above or left of it).
// A window inside another window (a child of a frame's workspace, which scrolls by itself) is
// left alone.
void FitToScreen(QWidget* window);

// What brings a control that takes the focus into view (KeepFocusInView).
enum class FocusFrom {
    // the keys: Tab, Shift+Tab, a shortcut
    Keys,
    // the keys and the program (Enter's next box, a box a failed check returns to)
    KeysAndProgram,
};

// Keeps a control inside a scrolled part of a window (the scrolled contents of a window larger
// than its screen, the workspace of a frame) in view as it takes the focus as `from` says: the
// part scrolls to show it whole with a little of its surroundings inside the window part that
// holds it, or the top-left of one larger than the view. A click leaves the part where the person
// sees it, and a window coming back keeps where it was scrolled.
void KeepFocusInView(QAbstractScrollArea* area, FocusFrom from);

// The frame the window system puts around a top-level window: its own once it has one, else
// that of another shown window of the program (a window is framed only as it is put on the
// screen, after it was fitted and placed); none for a window without a frame.
QMargins ExpectedFrame(const QWidget& window);

}  // namespace morv::platform
