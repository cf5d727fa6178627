// print_draw_lib.cpp - millimetre drawing, text placement and number fitting.
#include "report/print_draw_lib.h"

#include <cmath>
#include <limits>

#include "text/cp932.h"
#include "text/format_pattern.h"

namespace morv::report {

// Rounds half up: 2.5 twips gives 3 and -2.5 gives -2. Values past int's range are held at its
// ends, and NaN gives 0.
int PrintDrawLib::MmToTwips(double mm) {
    const double twips = std::floor(mm * kTwipsPerMm + 0.5);
    if (!(twips > std::numeric_limits<int>::min())) return std::isnan(twips) ? 0 : std::numeric_limits<int>::min();
    if (twips >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(twips);
}

// Converts to points at 25.4/72 mm each and rounds to 0.1 pt: 3 mm is 8.504 pt, which gives 8.5.
double PrintDrawLib::MmToPoints(double mm) { return std::floor(mm / (25.4 / 72.0) * 10.0 + 0.5) / 10.0; }

std::string PrintDrawLib::FormatFit(double x, std::string_view format) { return text::FormatFit(x, format); }

void PrintDrawLib::DrawLine(double x1, double y1, double x2, double y2, double width) {
    const double length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // A zero-length line sets no pen width and draws nothing.
    if (length == 0) return;
    DrawTarget->setPenWidth(MmToTwips(width));
    DrawTarget->line(MmToTwips(x1), MmToTwips(y1), MmToTwips(x2), MmToTwips(y2));
}

void PrintDrawLib::DrawPolyline(std::span<const PagePoint> points, double width) {
    // twips_ is a member buffer reused by each call. Points that round to the same twip as the one
    // before are dropped, so a polyline that collapses to fewer than two points draws nothing.
    twips_.clear();
    for (const PagePoint& p : points) {
        const platform::FigurePoint t{static_cast<double>(MmToTwips(p.x)), static_cast<double>(MmToTwips(p.y))};
        if (twips_.empty() || !(twips_.back() == t)) twips_.push_back(t);
    }
    if (twips_.size() < 2) return;
    DrawTarget->setPenWidth(MmToTwips(width));
    DrawTarget->polyline(twips_);
}

// The four sides are drawn through DrawLine, so a side of zero length is skipped.
void PrintDrawLib::DrawRect(double x1, double y1, double x2, double y2, double width) {
    DrawLine(x1, y1, x2, y1, width);
    DrawLine(x2, y1, x2, y2, width);
    DrawLine(x2, y2, x1, y2, width);
    DrawLine(x1, y2, x1, y1, width);
}

void PrintDrawLib::SetPenColor(platform::Rgb color) { DrawTarget->setPenColor(color); }

// Fills with DrawBrushColor and then outlines the same twip rectangle with the current pen.
void PrintDrawLib::FillRect(double x1, double y1, double x2, double y2, int) {
    const int X1 = MmToTwips(x1), Y1 = MmToTwips(y1), X2 = MmToTwips(x2), Y2 = MmToTwips(y2);
    DrawTarget->setBrushColor(DrawBrushColor);
    DrawTarget->fillRect(X1, Y1, X2, Y2);
    DrawTarget->rect(X1, Y1, X2, Y2);
}

void PrintDrawLib::SetTextAngle(double degrees) {
    // Rounding to a tenth of a degree lets TextAngleTenths read 90 degrees back exactly as 900.
    DrawTarget->setTextAngle(std::floor(degrees * 10.0 + 0.5) / 10.0);
}

int PrintDrawLib::TextAngleTenths() const {
    return static_cast<int>(std::lround(DrawTarget->state().textAngle * 10.0));
}

// Codes 0..8 form a 3x3 grid, row = c / 3 and col = c % 3; for example, 5 gives cx = X - W and cy
// = Y - H/2. Codes 20..28 are for text turned 90 degrees, where H runs along x and W along y. Any
// other code leaves (X, Y) as given.
void PrintDrawLib::Place(int c, double X, double Y, double W, double H, double& cx, double& cy) {
    cx = X;
    cy = Y;
    if (c >= 0 && c <= 8) {
        const int row = c / 3, col = c % 3;
        cx = col == 0 ? X : col == 1 ? X - W / 2 : X - W;
        cy = row == 0 ? Y - H : row == 1 ? Y - H / 2 : Y;
    } else if (c >= 20 && c <= 28) {
        cx = c <= 22 ? X - H : c <= 25 ? X - H / 2 : X;
        switch (c) {
            case 20: case 23: case 26: cy = Y; break;
            case 21: case 24: case 25: case 27: cy = Y + W / 2; break;  // 25 sits as 24 does
            default: cy = Y + W; break;                                 // 22, 28
        }
    }
}

void PrintDrawLib::DrawText(double x, double y, double maxWidth, std::string_view text, int alignment,
                            double height) {
    platform::DrawSurface& t = *DrawTarget;
    t.setFontSize(MmToPoints(height));
    if (maxWidth > 0) {
        // The font shrinks in steps of 0.1 mm until the text fits maxWidth or the next step would
        // reach zero points.
        double s = height;
        // Steps of 0.1 mm of height; the size never reaches 0, so the loop ends.
        while (TwipsToMm(t.textWidth(text)) > maxWidth) {
            const double next = s - 0.1;
            if (next <= 1e-9 || MmToPoints(next) <= 0) break;
            s = next;
            t.setFontSize(MmToPoints(s));
        }
    }
    const int a = TextAngleTenths();
    // Text at exactly 90 degrees uses the rotated codes 20..28.
    const int code = a == 900 ? alignment + 20 : alignment;
    const double W = t.textWidth(text), H = t.textHeight(text);
    double cx = 0, cy = 0;
    Place(code, MmToTwips(x), MmToTwips(y), W, H, cx, cy);
    t.text(cx, cy, text);
}

double PrintDrawLib::TextWidthMm(std::string_view text, double height) {
    DrawTarget->setFontSize(MmToPoints(height));
    return TwipsToMm(DrawTarget->textWidth(text));
}

void PrintDrawLib::DrawUnitText(double x, double y, std::string_view text, int alignment, double height) {
    platform::DrawSurface& tg = *DrawTarget;
    tg.setFontSize(MmToPoints(height));
    const double s = height;
    // Each unit exponent in the copy is replaced by a blank, and the exponent is drawn later at a
    // smaller size in that gap.
    std::string t(text);
    DrawPieces.count = 0;
    // Longer units first, so "m2" never matches inside "mm2" or "cm2".
    for (std::string_view unit : {"mm2", "cm2", "m2", "cm3", "m3", "cm4", "m4"}) {
        for (;;) {
            const std::size_t at = t.find(unit);
            if (at == std::string::npos) break;
            const std::size_t exponentByte = at + unit.size() - 1;
            if (DrawPieces.count < 10) {
                ++DrawPieces.count;
                // The position is 1-based and counted in characters, not bytes. In "kN/m2",
                // exponentByte is 4, so the position is 5, and later leftChars(t, 4) = "kN/m"
                // gives its offset.
                const int charPos = text::charCount(std::string_view(t).substr(0, exponentByte)) + 1;
                DrawPieces.position[DrawPieces.count] = static_cast<std::int16_t>(charPos);
                DrawPieces.text[DrawPieces.count] = std::string(1, t[exponentByte]);
            }
            t[exponentByte] = ' ';  // an exponent beyond the tenth stays a blank
        }
    }
    const double W = tg.textWidth(t), H = tg.textHeight(t);
    double cx = 0, cy = 0;
    // An alignment outside 0..8 becomes -1, which draws the text at (x, y) unshifted.
    Place(alignment >= 0 && alignment <= 8 ? alignment : -1, MmToTwips(x), MmToTwips(y), W, H, cx, cy);
    tg.text(cx, cy, t);
    if (DrawPieces.count == 0) return;
    for (int i = 1; i <= DrawPieces.count; ++i) {
        const std::string front = text::leftChars(t, DrawPieces.position[i] - 1);
        // Each character position is turned into the twip width of the text in front of it.
        DrawPieces.position[i] = static_cast<std::int16_t>(std::nearbyint(tg.textWidth(front)));
    }
    // Exponents are drawn at 2/3 of the height, raised by a quarter of the first exponent's height
    // and moved right by 0.1 mm.
    tg.setFontSize(MmToPoints(s * 2.0 / 3.0));
    const double h = tg.textHeight(DrawPieces.text[1]);
    for (int i = 1; i <= DrawPieces.count; ++i)
        tg.text(cx + DrawPieces.position[i] + MmToTwips(0.1), cy - h / 4.0, DrawPieces.text[i]);
}

}  // namespace morv::report
