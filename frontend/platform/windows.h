// windows.h - small services every window of the front end uses: centring on the screen,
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

// Centres a top-level window on the screen that holds it (or the primary screen).
void CenterWindow(QWidget* window);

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
