// resistance_curve.h - the simulation's result file read back, and the liquefaction resistance
// curve laid out from it: cyclic stress ratio against the number of cycles on a logarithmic
// axis, with the two target points (5 cycles, R5) and (20 cycles, R20).
//
// Conventions
//  * The figure's own units: x = log10(cycles), from 0 (1 cycle) at the left edge to L decades
//    at the right edge; y = stress ratio from 0 at the bottom edge to yTop at the top edge.
//    Circle radii are in x units.
//  * The layout is plain data; DrawResistanceCurve draws it on a surface whose user scale
//    (ResistanceCurveUnits) lays these units over the plot box of 4980 x 3570 twips. The surface
//    has no circles: a circle is drawn as a polygon of short lines, a filled one under it as
//    horizontal strips, round on the plot whatever the two scales.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "calibration/element_simulation.h"
#include "platform/draw_surface.h"
#include "platform/message_box.h"
#include "text/text_file.h"

namespace morv::calibration {

// One level of the result file.
struct ResultPoint {
    float ratio = 0.0f;   // cyclic stress ratio
    float cycles = 0.0f;  // cycles to the criterion, a multiple of 0.5
};

// The most levels that are kept; any further line of a file is ignored.
inline constexpr int kMaxResultPoints = 100;

struct SimResultRead {
    text::FileResult status;
    std::vector<ResultPoint> points;  // empty when the file could not be read
};

// Reads a result file: two header lines, then pairs of numbers separated by blanks, commas or
// line ends. A value that is not a number, or a ratio without its cycles, makes the whole file
// unreadable.
SimResultRead ReadSimResult(const std::filesystem::path& path);

// The computation behind the dialog's compute button: runs the simulation in the folder and
// reads its result file back. A file that could not be written or read is reported in a message
// and gives no points, so nothing older is shown as the new result.
std::vector<ResultPoint> ComputeResistance(SimulationInputs& in,
                                           const std::filesystem::path& folder,
                                           platform::MessageBox& messages,
                                           SimulationRun* run = nullptr);

struct CurveCircle {
    double x = 0.0, y = 0.0, radius = 0.0;
    bool filled = false;  // solid red fill when set; the outline is always the foreground
};

struct CurveLine {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct ResistanceCurveLayout {
    int decades = 2;      // L: the x axis spans 1 to 10^L cycles
    float yTop = 1.0f;    // top of the stress-ratio axis
    std::string xMin, xMax, yMin, yMax;  // the range labels beside the plot
    std::vector<CurveCircle> targets;    // (log 5, R5) and (log 20, R20), filled
    std::vector<CurveCircle> points;     // one per level with cycles > 0, in file order
    std::vector<CurveLine> curve;        // joins consecutive points
    std::vector<CurveLine> grid;         // vertical lines, then horizontal lines; drawn last
    // Whether the scales of the plot box over 1..10^L cycles and 0..yTop place every target
    // and point (platform/figure_scale.h): when they do not, the plot shows its grid and says
    // that its values are too large to draw.
    bool fits = true;
};

// The horizontal grid: a line every 0.1 of the stress ratio up to a ratio axis of
// kFinestRatioAxis; a taller axis takes its lines every 1, 10, 100, ..., the first step that
// gives at most kCoarseRatioSteps steps.
inline constexpr double kFinestRatioAxis = 100.0;
inline constexpr double kCoarseRatioSteps = 100.0;

// Radii of the circles, in x units.
inline constexpr double kTargetRadius = 0.02;
inline constexpr double kPointRadius = 0.01;

// Lays out the curve of the points against the targets R05 and R20. A point without a
// positive number of cycles has no place on the logarithmic axis and is left out, and so is a
// target that is not a finite number.
ResistanceCurveLayout LayoutResistanceCurve(const std::vector<ResultPoint>& points, float R05,
                                            float R20);

// The plot box the curve is drawn in, in twips.
inline constexpr double kPlotWidthTwips = 4980.0;
inline constexpr double kPlotHeightTwips = 3570.0;
// Fill of the target circles.
inline constexpr platform::Rgb kTargetFill = platform::MakeRgb(255, 0, 0);

// The user scale of the plot box: x from 0 to L left to right, y from 0 to yTop bottom to top.
platform::FigureUnits ResistanceCurveUnits(const ResistanceCurveLayout& l);

// Draws the layout with a black pen one device unit wide: the red targets, the points and their
// joins, then the grid; of a layout that does not fit, the grid and the word in the middle of
// the box. The surface should be cleared first.
void DrawResistanceCurve(const ResistanceCurveLayout& l, platform::DrawSurface& s);

}  // namespace morv::calibration
