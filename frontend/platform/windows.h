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
#include <QStyleOptionTitleBar>
#include <QWidget>

#include <string_view>

class QMdiArea;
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
// workspace keeps its title bar and left edge in sight, and the rest is reached by scrolling. A
// minimised or maximised child window stays where its state has it.
// Any other top-level window is fitted into the free area of the screen that holds it (or the
// primary screen), its contents scrolled where it is larger (FitToScreen), and centred there,
// never above or left of the area; a widget inside another window is left where it is. Windows
// call it when they load, once their size is set.
void CenterWindow(QWidget* window);

// Makes a window that has a parent a window of its own for the window system, as the main window
// is: the window manager minimises, restores and stacks it by itself. A window with a parent is
// otherwise its parent's dialog, which window managers keep above the parent, minimise together
// with it (a soil profile editor minimised would take the main window with it, and with that
// every button that shows it again) and bring back whenever the parent comes back. The parent
// still owns it as an object.
void StandAlone(QWidget* window);

// Takes a window into a frame's workspace (a QMdiArea) as a child window and returns its holder.
// The holder bears the window's title and, when the window chooses its own title-bar buttons
// (Qt::CustomizeWindowHint), only those; it goes when the window closes. In the workspace:
// - a child window that becomes the current one is maximised only when the current child is
//   maximised and it has a maximise button itself; any other opens normal;
// - a maximised child is the current one, and nothing stands in front of it: the frame's bar
//   bears the buttons and the caption of the window in front. A child window without a maximise
//   button (the time-history viewer) that becomes the current one restores the maximised child,
//   and the workspace remembers that it was maximised; the child restored so is maximised
//   again when it is chosen again (shown or clicked, not by a button of its title bar);
// - a child window without a maximise button is never left maximised (it has no button to
//   restore it with);
// - one rule for every child: when the current child goes (closed, hidden or minimised), the
//   child that was current before it (shown, not an icon, and taking input) takes its place in
//   the state the workspace had: maximised when the child that went was maximised, or, when it
//   could not maximise, when the workspace remembered the maximised state under it. A
//   remembered state is dropped as soon as it is used or a person changes the state of a child
//   (a title-bar button pressed, on the current child or another, the buttons of a maximised
//   child in the frame's bar, a double click on a title, a child brought back from its icon);
// - a child window minimised comes back in the state it had, whatever restores it (its icon's
//   restore button, a double click on its icon's title, which restores it too, or
//   ShowInWorkspace); one that was maximised comes back maximised, and a child maximised
//   meanwhile is restored, so that the frame's bar has the buttons and caption of the one in
//   front; its icon's maximise button brings it back maximised whatever state it had; icons
//   stay in the workspace as it narrows;
// - a child whose contents changed their size while it was minimised or maximised takes their
//   size as it is restored, and stays whole in the workspace where it has the room;
// - the workspace's scroll bars follow its children as they are shown and hidden, as they
//   follow them as they move and resize; a control that takes the focus by the keys or by the
//   program is scrolled into view (KeepFocusInView).
QMdiSubWindow* AddToWorkspace(QMdiArea* area, QWidget* window);

// Shows a child window of a frame's workspace and makes it the current one: a window hidden
// comes back at its normal size and place, a minimised one in the state it had before it was
// minimised (normal or maximised), a maximised one stays maximised. Shown
// for the first time, the window loads centred (CenterWindow at the size it has), before the
// workspace's rule may maximise it. A window in no workspace is shown, raised and activated as
// a window of its own; a minimised one comes back as it was before (normal or maximised), and a
// disabled one brings forward the open dialog it owns (shown in the same way), which takes the
// activation. One that belongs to no other window (no parent, no owner) keeps the window it is
// opened from, which has the activation back when it closes (CloseWindow).
void ShowInWorkspace(QWidget* window);

// A window whose contents changed their size takes the size of its contents. A child window of
// a frame's workspace (the window calls it for a longer depth axis, a landscape page) then moves
// back by what it reaches past the workspace's visible part, never above or left of its top-left
// corner, and only when its size changed, so that it stays whole where the workspace has the
// room. A maximised child stays filling the workspace (and grows past it with contents larger
// than the workspace, to be scrolled); a minimised one stays so, and takes the size of its
// contents when it is restored.
void FitToContents(QWidget* window);

// The title bar of a child window's holder in a frame's workspace as the style draws it, across
// the holder's width: its buttons, title, icon and state. QStyle::subControlRect gives where a
// part of it lies, QStyle::hitTestComplexControl which part lies at a point.
QStyleOptionTitleBar TitleBarOf(const QMdiSubWindow& holder);

// Lets the menus of a child window of a frame's workspace stand in the frame's menu bar: while
// `holder` is the workspace's current child window and shown, the menus of `bar` (the child's
// own menu bar, hidden from here on) follow the frame's own menus in the frame's bar; when
// another child or none becomes the current one, or the holder is hidden, they go again. Their
// entries keep their commands. Nothing happens when the holder is in no workspace of a frame.
void ShowMenusInFrame(QMenuBar* bar, QMdiSubWindow* holder);

// Makes the window refuse every close but the program's own through CloseWindow: the close box,
// the system menu's close and the window manager's requests leave it open.
void RefuseCloseBox(QWidget* window);

// Who closes a window: the person (its own button, menu or key, or a command of the person's that
// ends with it, as "データを設定して閉じる"), or the program on its own (a run's end, a case
// replaced, closing the windows that showed what went).
enum class ClosedBy { Person, Program };

// Closes a window, also one that refuses its close box. A window of its own gives the window it
// belongs to (its owner, else its parent's window, else the window ShowInWorkspace opened it
// from) the activation back:
// - closed by the person, while the person is in it or in the window it belongs to, or while no
//   window of the program is active (a message just answered), also when it is closed as soon as
//   it opened; one closed while another window is in use leaves the activation where it is;
// - closed by the program, only while the person is in it or in one of its dialogs: a person in
//   another window of the program, or in another program, keeps the activation and the keys.
void CloseWindow(QWidget* window, ClosedBy by = ClosedBy::Person);

// The hourglass pointer for the life of the object.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace morv::platform
