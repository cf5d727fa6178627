// resistance_curve_draw.cpp - the resistance curve drawn on a drawing surface.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "calibration/resistance_curve.h"
#include "platform/figure_scale.h"

namespace morv::calibration {

namespace {

constexpr int kOutlineSegments = 32;
constexpr int kFillStrips = 12;

// Radius in y units of a circle whose radius is r in x units, so that it is round on the plot.
double VerticalRadius(const ResistanceCurveLayout& l, double r) {
    return r * (kPlotWidthTwips / l.decades) / (kPlotHeightTwips / l.yTop);
}

void Outline(platform::DrawSurface& s, double cx, double cy, double rx, double ry) {
    const double step = 2.0 * std::numbers::pi / kOutlineSegments;
    for (int i = 0; i < kOutlineSegments; ++i)
        s.line(cx + rx * std::cos(i * step), cy + ry * std::sin(i * step),
               cx + rx * std::cos((i + 1) * step), cy + ry * std::sin((i + 1) * step));
}

// A disc filled with the brush colour as horizontal strips, each as wide as the circle at its
// edge farther from the centre, so that no strip reaches past the outline.
void Disc(platform::DrawSurface& s, double cx, double cy, double rx, double ry) {
    const double h = 2.0 * ry / kFillStrips;
    for (int j = 0; j < kFillStrips; ++j) {
        const double y0 = cy - ry + j * h;
        const double far = std::max(std::fabs(y0 - cy), std::fabs(y0 + h - cy)) / ry;
        const double half = rx * std::sqrt(std::max(0.0, 1.0 - far * far));
        if (half > 0.0) s.fillRect(cx - half, y0, cx + half, y0 + h);
    }
}

void Circle(platform::DrawSurface& s, const ResistanceCurveLayout& l, const CurveCircle& c) {
    const double ry = VerticalRadius(l, c.radius);
    if (c.filled) Disc(s, c.x, c.y, c.radius, ry);
    Outline(s, c.x, c.y, c.radius, ry);
}

}  // namespace

platform::FigureUnits ResistanceCurveUnits(const ResistanceCurveLayout& l) {
    return platform::FigureUnits::user(0.0, l.yTop, l.decades, -static_cast<double>(l.yTop));
}

void DrawResistanceCurve(const ResistanceCurveLayout& l, platform::DrawSurface& s) {
    s.setPenColor(platform::MakeRgb(0, 0, 0));
    s.setPenWidth(1.0, platform::WidthUnit::Device);
    s.setBrushColor(kTargetFill);
    if (l.fits) {
        for (const CurveCircle& c : l.targets) Circle(s, l, c);
        for (const CurveCircle& c : l.points) Circle(s, l, c);
        for (const CurveLine& k : l.curve) s.line(k.x1, k.y1, k.x2, k.y2);
    }
    for (const CurveLine& g : l.grid) s.line(g.x1, g.y1, g.x2, g.y2);
    // the box's top edge is at yTop: y runs upwards
    if (!l.fits) platform::DrawValuesTooLarge(s, 0, l.yTop, l.decades, 0);
}

}  // namespace morv::calibration
