// draw_surface.cpp - the shared parts of every drawing surface.
#include "platform/draw_surface.h"

#include "text/cp932.h"

namespace morv::platform {

Rgb StandardColor(int n) {
    static constexpr Rgb kColors[16] = {
        MakeRgb(0, 0, 0),       MakeRgb(0, 0, 128),     MakeRgb(0, 128, 0),   MakeRgb(0, 128, 128),
        MakeRgb(128, 0, 0),     MakeRgb(128, 0, 128),   MakeRgb(128, 128, 0), MakeRgb(192, 192, 192),
        MakeRgb(128, 128, 128), MakeRgb(0, 0, 255),     MakeRgb(0, 255, 0),   MakeRgb(0, 255, 255),
        MakeRgb(255, 0, 0),     MakeRgb(255, 0, 255),   MakeRgb(255, 255, 0), MakeRgb(255, 255, 255),
    };
    return kColors[((n % 16) + 16) % 16];
}

void DrawSurface::print(std::string_view s, bool newLine, double lineStart) {
    const double x = curX_, y = curY_;
    drawText(x, y, s);
    if (newLine)
        moveTo(lineStart, y + textHeight(s));
    else
        moveTo(x + textWidth(s), y);
}

void DrawSurface::drawRect(double x1, double y1, double x2, double y2) {
    drawLine(x1, y1, x2, y1);
    drawLine(x2, y1, x2, y2);
    drawLine(x2, y2, x1, y2);
    drawLine(x1, y2, x1, y1);
}

double FixedTextMetrics::widthTwips(std::string_view s, const std::string&, double points) const {
    return text::ansiLen(s) * points * 10.0;
}

double FixedTextMetrics::heightTwips(std::string_view, const std::string&, double points) const {
    return points * 20.0;
}

}  // namespace morv::platform
