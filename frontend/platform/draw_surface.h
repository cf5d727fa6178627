// draw_surface.h - the one drawing surface every figure of the program is drawn on.
//
// A figure (a report page, a result window's panel, the resistance curve, a wave preview) is
// drawn once against DrawSurface and lands on screen, on paper or in a recording, depending on
// the implementation handed to it:
//   ImageSurface / PainterSurface  on screen: a kept QImage (DrawPictureBox shows one) or a
//                                  widget's painter
//   PaperSurface                   on paper or PDF: QPrinter or QPdfWriter, paper per page
//   RecordingSurface               a list of operations that tests read back and that replays
//                                  into any other surface
//   PreviewDocument                recorded pages in twips, each with its own paper, shown by
//                                  PreviewView, printed and written to PDF
//
// Conventions
//  * Coordinates are in the figure's own units (FigureUnits): twips (1/1440 inch), millimetres,
//    or a user scale laid over the device. x runs to the right and y downward from the top-left
//    corner of the device (the paper's corner on a page, whatever the printer's margins).
//  * Colours are RGB values in the Windows order, r + 256 g + 65536 b (MakeRgb(200, 255, 255)).
//  * The surface keeps a drawing state that stays in force until changed: pen colour and width,
//    brush colour, text colour, font face and size, text angle, and the current position.
//  * Pen widths are in figure units (WidthUnit::Figure), or in device units - screen pixels,
//    printer dots - (WidthUnit::Device); a width of 0 draws the thinnest line of the device.
//  * Font sizes are in points. Faces are named as the designs name them ("ＭＳ Ｐゴシック",
//    "ＭＳ ゴシック", ...) and drawn with the installed IPA fonts (draw_fonts.h).
//  * text(x, y, s) draws one line with the top-left corner of its box at (x, y), turned
//    counter-clockwise by the text angle about that corner (90 degrees reads upwards).
//    textWidth and textHeight give the box of an upright one-line text in figure units;
//    measuring draws nothing.
//  * line() and polyline() leave the current position at their end point; text() leaves it
//    after the text.
//  * A curve of many points is one polyline: one figure, one item in a recording, one path on
//    screen, on paper and in PDF, never one line per pair of points.
//  * Every figure passes through the public drawing calls, which hand a surface only
//    coordinates that single precision holds (the recording keeps them so): a line, rectangle,
//    fill or text with a coordinate that is not a finite number no larger than the largest
//    float is left out, and so is such a point of a polyline, the pen lifted on both sides of
//    it. No surface records, paints or prints a coordinate that is not finite.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morv::platform {

using Rgb = std::uint32_t;

constexpr Rgb MakeRgb(int r, int g, int b) {
    return static_cast<Rgb>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Rgb c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Rgb c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Rgb c) { return static_cast<int>((c >> 16) & 0xFF); }

// The 16 standard colours by number (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 yellow, 7 white, 8 grey, 9..15 the light forms of 1..7); a number outside 0..15 is taken
// modulo 16.
Rgb StandardColor(int n);

// How figure coordinates map onto the device.
struct FigureUnits {
    enum class Kind { Twips, Millimetres, User };
    Kind kind = Kind::Twips;
    // User scale: the figure coordinates of the device's top-left corner and the extent that
    // covers the whole device (a negative height makes y run upward).
    double left = 0, top = 0, width = 1, height = 1;

    static FigureUnits twips() { return {Kind::Twips, 0, 0, 1, 1}; }
    static FigureUnits millimetres() { return {Kind::Millimetres, 0, 0, 1, 1}; }
    static FigureUnits user(double left, double top, double width, double height) {
        return {Kind::User, left, top, width, height};
    }
};

enum class WidthUnit { Figure, Device };

// A point of a polyline in figure units.
struct FigurePoint {
    double x = 0, y = 0;
    bool operator==(const FigurePoint&) const = default;
};

// The points of a polyline that a drawing at the given tolerance needs: the first and the last
// point, and every point farther than `tolerance` (figure units) from the piece of line that
// replaces it; a point repeating its predecessor is left out. The line drawn through what is
// kept lies within `tolerance` of every point left out.
std::vector<FigurePoint> ThinPolyline(std::span<const FigurePoint> points, double tolerance);

// The points of a polyline whose x never decreases (a time history) that a device with columns
// `columnWidth` wide needs (column k covers k * columnWidth <= x < (k + 1) * columnWidth): per
// column its first, lowest, highest and last point, in their order along the curve, into `out`.
// The line through them spans in each column the y the whole curve spans there, and the
// pieces from one column to the next are the curve's own; no point is moved. False, with
// `out` left as it was, when x decreases somewhere or a coordinate is not finite.
bool ReducePerColumn(std::span<const FigurePoint> points, double columnWidth, std::vector<FigurePoint>& out);

// A polyline whose pen may be lifted between some of its points: the line runs through
// `points` in order, except from point i - 1 to point i for each i in `lifts` (ascending, each
// 0 < i < points.size(), no two adjacent, so that every run has two points or more). No lifts:
// one unbroken line.
struct PolylineRuns {
    std::vector<FigurePoint> points;
    std::vector<std::uint32_t> lifts;
};

// The pieces of a polyline (the line between two neighbouring points) whose ink lies wholly
// under the ink of the pieces kept before them, left out. The pen is round, `penWidth` wide in
// figure units whose x and y have the same scale: its ink is the union of its disc swept along
// each piece, caps and joins included, so what is kept inks exactly what the whole polyline
// inks, wherever the pen is lifted. A piece is left out only when every cell it touches of a
// grid finer than the pen (an eighth of its width) lies wholly inside the ink kept so far:
// where a dense curve goes over its own ink again and again (a stress-strain loop of many
// cycles) the later passes go, and along the edge of that ink most pieces stay. Repeated points
// are left out first. Without a width (0, the device's thinnest line), or with a coordinate
// that is not finite, every piece is kept.
PolylineRuns DropHiddenPieces(std::span<const FigurePoint> points, double penWidth);

// The drawing state a figure sets and the surface keeps.
struct DrawState {
    Rgb penColor = 0;
    double penWidth = 0;
    WidthUnit penUnit = WidthUnit::Figure;
    Rgb brushColor = 0;
    Rgb textColor = 0;
    std::string fontName = "ＭＳ Ｐゴシック";
    double fontSize = 9;   // points
    double textAngle = 0;  // degrees, counter-clockwise
    bool operator==(const DrawState&) const = default;
};

class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    // Drawing state.
    void setPenColor(Rgb c) { state_.penColor = c; }
    void setPenWidth(double w, WidthUnit unit = WidthUnit::Figure) {
        state_.penWidth = w;
        state_.penUnit = unit;
    }
    void setBrushColor(Rgb c) { state_.brushColor = c; }
    void setTextColor(Rgb c) { state_.textColor = c; }
    void setFontName(std::string_view face) { state_.fontName = std::string(face); }
    void setFontSize(double points) { state_.fontSize = points; }
    void setTextAngle(double degrees) { state_.textAngle = degrees; }
    const DrawState& state() const { return state_; }
    void setState(const DrawState& s) { state_ = s; }

    double currentX() const { return curX_; }
    double currentY() const { return curY_; }
    void moveTo(double x, double y) {
        curX_ = x;
        curY_ = y;
    }

    // Figures. A figure with a coordinate single precision does not hold is left out (see the
    // conventions); the current position moves all the same.
    void line(double x1, double y1, double x2, double y2) {
        if (Drawable(x1, y1) && Drawable(x2, y2)) drawLine(x1, y1, x2, y2);
        moveTo(x2, y2);
    }
    // One line through the points in order, with the pen; fewer than two points draw nothing.
    // With lifts, the pen is lifted before each point they name (see PolylineRuns): still one
    // figure. A point that is not drawable is left out and the pen lifted on both sides of it.
    void polyline(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts = {});
    // Outline with the pen.
    void rect(double x1, double y1, double x2, double y2) {
        if (Drawable(x1, y1) && Drawable(x2, y2)) drawRect(x1, y1, x2, y2);
    }
    // Filled with the brush colour, no outline.
    void fillRect(double x1, double y1, double x2, double y2) {
        if (Drawable(x1, y1) && Drawable(x2, y2)) drawFill(x1, y1, x2, y2);
    }
    void text(double x, double y, std::string_view s) {
        if (Drawable(x, y)) drawText(x, y, s);
        moveTo(x + textWidth(s), y);
    }
    // Whether a point can be drawn: both coordinates finite and held by single precision.
    static bool Drawable(double x, double y) {
        constexpr double kLargest = 3.40282346638528859811704183484516925440e+38;  // FLT_MAX
        return std::fabs(x) <= kLargest && std::fabs(y) <= kLargest;
    }
    // Text at the current position. newLine: the position then goes to the start of the next
    // line (x = lineStart, y one text height lower); otherwise it stays right after the text.
    void print(std::string_view s, bool newLine, double lineStart = 0);

    // Box of an upright one-line text in the current font, in figure units.
    virtual double textWidth(std::string_view s) const = 0;
    virtual double textHeight(std::string_view s) const = 0;

protected:
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void drawRect(double x1, double y1, double x2, double y2);  // default: four lines
    // default: a line per pair of points the pen joins
    virtual void drawPolyline(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts);
    virtual void drawFill(double x1, double y1, double x2, double y2) = 0;
    virtual void drawText(double x, double y, std::string_view s) = 0;

    DrawState state_;

private:
    // The polyline's drawable runs, with the pen lifted between them (see polyline()).
    void drawDrawable(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts);

    double curX_ = 0, curY_ = 0;
};

// Text metrics in twips for a face and size. The surfaces that measure without a device (the
// recording surface, the print-preview document) take one of these.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double widthTwips(std::string_view s, const std::string& face, double points) const = 0;
    virtual double heightTwips(std::string_view s, const std::string& face, double points) const = 0;
};

// Metrics for tests, independent of installed fonts: every byte of the text's code page 932
// form is half an em wide (10 twips per point), the line is one em high (20 twips per point).
class FixedTextMetrics : public TextMetrics {
public:
    double widthTwips(std::string_view s, const std::string& face, double points) const override;
    double heightTwips(std::string_view s, const std::string& face, double points) const override;
};

}  // namespace morv::platform
