// print_draw_lib.h - the report's drawing layer: pages composed in millimetres, drawn in twips.
//
// The report composes every page in millimetres from the top-left corner of the paper, x to
// the right and y downward. PrintDrawLib turns millimetres into whole twips at 56.7 twips per
// millimetre (the report's own scale, not the exact 1440 / 25.4) and draws on DrawTarget, a
// drawing surface in twips: the print-preview document, or a recording in tests.
//
// Texts are placed by an alignment code saying which point of the text's box lies at the
// given point: upright codes 0..8 are 3 x row + column (rows 0 bottom, 1 middle, 2 top;
// columns 0 left, 1 centre, 2 right). After SetTextAngle(90) the text reads upwards and the
// same code, plus 20 internally, places the turned box; code 5 turned is centred on its point.
//
// The pen colour, pen width, brush colour used by the target, font size and text angle live
// in the target and stay in force until changed. Nothing is checked: the target must be set.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include <string_view>

#include "platform/draw_surface.h"
#include "report/report_plan.h"

namespace morv::report {

class PrintDrawLib {
public:
    static constexpr double kTwipsPerMm = 56.7;

    // Whole twips: Int(mm x 56.7 + 0.5), halves rounding up (1 mm -> 57, 0.15 -> 9, -1 -> -57).
    // A place beyond the whole-number range (a curve running off the page past a small fixed
    // scale, tens of kilometres away) is held at the end of the range on its side.
    static int MmToTwips(double mm);
    static double TwipsToMm(double twips) { return twips / kTwipsPerMm; }
    // A height in millimetres as points rounded to a tenth (3 mm -> 8.5, 2.5 mm -> 7.1).
    static double MmToPoints(double mm);
    // Fixed-width label of a whole number: FormatFit(3, "00") = "03", (123, "00") = "123".
    static std::string FormatFit(double x, std::string_view format);

    // The surface, in twips, that receives every figure and text.
    platform::DrawSurface* DrawTarget = nullptr;
    // Colour of FillRect; black until set.
    platform::Rgb DrawBrushColor = 0;

    // A solid line of the given pen width; a line of length 0 draws nothing and changes nothing.
    void DrawLine(double x1, double y1, double x2, double y2, double width);
    // A solid line through the points (mm) in order, of the given pen width, as one polyline
    // of whole twips; points that round onto their predecessor are left out, and a line that
    // keeps fewer than two points draws nothing and changes nothing.
    void DrawPolyline(std::span<const PagePoint> points, double width);
    // The outline as four lines (x1,y1)-(x2,y1)-(x2,y2)-(x1,y2)-(x1,y1).
    void DrawRect(double x1, double y1, double x2, double y2, double width);
    void SetPenColor(platform::Rgb color);
    void SetBrushColor(platform::Rgb color) { DrawBrushColor = color; }
    // The rectangle filled with DrawBrushColor and outlined with the pen in force. The report
    // passes brush style 0, a solid fill, the only style drawn.
    void FillRect(double x1, double y1, double x2, double y2, int brushStyle);
    // Text angle in whole tenths of a degree: Int(degrees x 10 + 0.5) (90 -> 900, -45 -> -450).
    void SetTextAngle(double degrees);
    int TextAngleTenths() const;

    // One line of text at (x, y) mm placed by its alignment code, font height in mm. With
    // maxWidth > 0 the height shrinks by 0.1 mm steps until the text fits; it never goes to
    // 0 or below (the smallest step above 0 is kept even when the text still does not fit).
    void DrawText(double x, double y, double maxWidth, std::string_view text, int alignment, double height);
    // The width in mm of one line of text at the font height in mm, as DrawText draws it
    // without a maxWidth; that height is the target's font size afterwards.
    double TextWidthMm(std::string_view text, double height);
    // Upright text whose unit exponents ("m2", "cm3", "mm2", "m4", ...) are raised: the text is
    // drawn with a blank at each exponent and the exponent is drawn over it, two thirds high.
    void DrawUnitText(double x, double y, std::string_view text, int alignment, double height);

    // Scratch of DrawUnitText: the exponents of the last text (count reset at each call; the
    // slots keep older contents). A text carries at most 10 exponents; more are not raised.
    struct Pieces {
        std::int16_t count = 0;
        std::array<std::int16_t, 11> position{};  // slots 1..10: character position, then width in twips
        std::array<std::string, 11> text{};
    };
    Pieces DrawPieces;

private:
    std::vector<platform::FigurePoint> twips_;  // scratch of DrawPolyline

    // Top-left corner in twips of a W x H text box whose alignment point is (X, Y).
    static void Place(int code, double X, double Y, double W, double H, double& cx, double& cy);
};

}  // namespace morv::report
