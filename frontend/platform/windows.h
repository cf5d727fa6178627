// windows.h - small services every window of the front end uses: centring on the screen or in
// the workspace of a frame, the menus of a frame's child window in the frame's menu bar,
// refusing the window's own close box, the hourglass pointer, the design's fonts and sizes.
//
// Sizes and positions of the designs are in twips; on screen a pixel is 15 twips (96 pixels
// an inch), and a point is 20 twips, so a font of p points is p x 4/3 pixels high whatever the
// screen's resolution: the layout keeps its proportions on every display.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <string_view>

class QMdiSubWindow;
class QMenuBar;

namespace morv::platform {

inline constexpr int kTwipsPerPixel = 15;

// Twips to whole pixels, rounded to the nearest.
int TwipsToPixels(int twips);
QRect TwipsRect(int left, int top, int width, int height);

// The installed family that stands for a face the designs name: the proportional Gothic face
// "ＭＳ Ｐゴシック" is IPAPGothic, the fixed "ＭＳ ゴシック" IPAGothic, "ＭＳ Ｐ明朝" IPAPMincho, "ＭＳ 明朝"
// IPAMincho; any other face is kept as named (the system substitutes what it lacks). Once this
// has been called, the IPA faces are drawn on screen as windows.cpp sets out: fitted to the pixel
// grid from 12 to 16 pixels, as on paper from 7.5 to 11.5, with grey levels except in menu bars.
QString FontFamilyFor(std::string_view face);

// The font of a face at a size in points, bold or not, sized in pixels (see above).
QFont DesignFont(std::string_view face, double points, bool bold = false);

// Centres a window where it is shown. A child window of a frame's workspace (a QMdiArea; the
// window is its QMdiSubWindow or the widget such a holder holds) is centred in the workspace's
// visible part, but never above or left of its top-left corner: a window larger than the
// workspace keeps its title bar and left edge in sight, and the rest is reached by scrolling.
// Any other top-level window is centred on the screen that holds it (or the primary screen); a
// widget inside another window is left where it is. Windows call it when they load, once their
// size is set.
void CenterWindow(QWidget* window);

// A child window of a frame's workspace that has just grown (a longer depth axis, a landscape
// page; the window calls it when its size changed) is moved back by what it reaches past the workspace's visible part, never above or left of
// its top-left corner, so that it stays whole where the workspace has the room. Any other
// window stays where it is.
void KeepWholeInWorkspace(QWidget* window);

// Lets the menus of a child window of a frame's workspace stand in the frame's menu bar: while
// `holder` is the workspace's current child window and shown, the menus of `bar` (the child's
// own menu bar, hidden from here on) follow the frame's own menus in the frame's bar; when
// another child or none becomes the current one, or the holder is hidden, they go again. Their
// entries keep their commands. Nothing happens when the holder is in no workspace of a frame.
void ShowMenusInFrame(QMenuBar* bar, QMdiSubWindow* holder);

// Makes the window refuse every close but the program's own through CloseWindow: the close box,
// the system menu's close and the window manager's requests leave it open.
void RefuseCloseBox(QWidget* window);

// Closes a window, also one that refuses its close box.
void CloseWindow(QWidget* window);

// The hourglass pointer for the life of the object.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace morv::platform
