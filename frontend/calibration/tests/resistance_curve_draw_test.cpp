// The sample's resistance curve drawn on the recording surface (two filled red targets, eleven
// open points joined in order, the grid) and on a kept image (what a user sees in the box).
#include <gtest/gtest.h>

#include <cmath>

#include "calibration/resistance_curve.h"
#include "platform/draw_painter.h"
#include "platform/draw_recording.h"
#include "platform/tests/figure_checks.h"
#include "platform/tests/qt_app_env.h"
#include "sample_settings.h"

namespace morv::calibration {
namespace {

using platform::DrawOp;

using testing::SamplePoints;

// Figure units to twips of the plot box: two decades across 4980 twips, a ratio of 1 up 3570.
constexpr double kTwipsPerX = 4980.0 / 2.0;
constexpr double kTwipsPerY = 3570.0 / 1.0;

// Distance of a point from a centre in twips of the box (where circles are round).
double TwipsFrom(double x, double y, double cx, double cy) {
    return std::hypot((x - cx) * kTwipsPerX, (y - cy) * kTwipsPerY);
}

// True when both ends of the line lie on the circle of the given radius (x units) around c.
// The recorded operations in order, read back one by one.
std::vector<DrawOp> AllOps(const platform::DrawList& list) {
    std::vector<DrawOp> ops;
    for (std::size_t i = 0; i < list.size(); ++i) ops.push_back(list[i]);
    return ops;
}

bool OnCircle(const DrawOp& op, double cx, double cy, double radius) {
    const double r = radius * kTwipsPerX;
    return op.kind == DrawOp::Kind::Line && std::fabs(TwipsFrom(op.x1, op.y1, cx, cy) - r) < 0.01 &&
           std::fabs(TwipsFrom(op.x2, op.y2, cx, cy) - r) < 0.01;
}

TEST(ResistanceCurveDrawing, SampleOnTheRecordingSurface) {
    const ResistanceCurveLayout l = LayoutResistanceCurve(SamplePoints(), 0.233f, 0.183f);
    platform::RecordingSurface s;
    DrawResistanceCurve(l, s);
    const std::vector<DrawOp> ops = AllOps(s.ops());

    // Every figure in black, one device unit wide.
    for (const DrawOp& op : ops) {
        EXPECT_EQ(op.state.penColor, platform::MakeRgb(0, 0, 0));
        EXPECT_EQ(op.state.penWidth, 1.0);
        EXPECT_EQ(op.state.penUnit, platform::WidthUnit::Device);
    }

    // The two targets: filled red inside a round outline of 0.02 x units (49.8 twips); a fill
    // covers each centre and none reaches outside its circle.
    const double targets[2][2] = {{std::log10(5.0), 0.233}, {std::log10(20.0), 0.183}};
    std::size_t fills = 0;
    for (const DrawOp& op : ops) {
        if (op.kind != DrawOp::Kind::Fill) continue;
        ++fills;
        EXPECT_EQ(op.state.brushColor, platform::MakeRgb(255, 0, 0));
        bool inside = false;
        for (const auto& t : targets)
            inside = inside || (TwipsFrom(op.x1, op.y1, t[0], t[1]) <= 49.81 &&
                                TwipsFrom(op.x2, op.y2, t[0], t[1]) <= 49.81);
        EXPECT_TRUE(inside) << op.x1 << " " << op.y1;
    }
    EXPECT_GT(fills, 0u);
    for (const auto& t : targets) {
        bool centreCovered = false;
        std::size_t outline = 0;
        for (const DrawOp& op : ops) {
            if (op.kind == DrawOp::Kind::Fill)
                centreCovered = centreCovered || (std::min(op.x1, op.x2) <= t[0] && t[0] <= std::max(op.x1, op.x2) &&
                                                  std::min(op.y1, op.y2) <= t[1] && t[1] <= std::max(op.y1, op.y2));
            if (OnCircle(op, t[0], t[1], kTargetRadius)) ++outline;
        }
        EXPECT_TRUE(centreCovered) << t[0];
        EXPECT_GE(outline, 16u) << t[0];
    }

    // Eleven open circles of 0.01 at the levels, and the ten joins in file order.
    const auto pts = SamplePoints();
    for (const ResultPoint& p : pts) {
        const double x = std::log10(static_cast<double>(p.cycles));
        std::size_t outline = 0;
        for (const DrawOp& op : ops) outline += OnCircle(op, x, p.ratio, kPointRadius);
        EXPECT_GE(outline, 16u) << p.cycles;
    }
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        const double x1 = std::log10(static_cast<double>(pts[k].cycles));
        const double x2 = std::log10(static_cast<double>(pts[k + 1].cycles));
        std::size_t joins = 0;
        for (const DrawOp& op : ops)
            // A recording keeps its coordinates in single precision.
            joins += op.kind == DrawOp::Kind::Line && op.x1 == static_cast<float>(x1) &&
                     op.y1 == pts[k].ratio && op.x2 == static_cast<float>(x2) &&
                     op.y2 == pts[k + 1].ratio;
        EXPECT_EQ(joins, 1u) << k;
    }

    // The grid comes last: 18 verticals and 11 horizontals across the box.
    ASSERT_GE(ops.size(), l.grid.size());
    for (std::size_t g = 0; g < l.grid.size(); ++g) {
        const DrawOp& op = ops[ops.size() - l.grid.size() + g];
        EXPECT_EQ(op.x1, static_cast<float>(l.grid[g].x1));
        EXPECT_EQ(op.y2, static_cast<float>(l.grid[g].y2));
    }
}

TEST(ResistanceCurveDrawing, EmptyResultDrawsTargetsAndGridOnly) {
    const ResistanceCurveLayout l = LayoutResistanceCurve({}, 0.233f, 0.183f);
    platform::RecordingSurface s;
    DrawResistanceCurve(l, s);
    for (const DrawOp& op : AllOps(s.ops())) {
        EXPECT_TRUE(std::isfinite(op.x1 + op.y1 + op.x2 + op.y2));
        if (op.kind == DrawOp::Kind::Line && op.x1 != op.x2 && op.y1 != op.y2) {
            EXPECT_TRUE(OnCircle(op, std::log10(5.0), 0.233, kTargetRadius) ||
                        OnCircle(op, std::log10(20.0), 0.183, kTargetRadius));
        }
    }
}

TEST(ResistanceCurveDrawing, TargetsAreRedAndPointsOpenInTheBox) {
    // The plot box at 96 dots per inch: 4980 x 3570 twips = 332 x 238 pixels.
    const ResistanceCurveLayout l = LayoutResistanceCurve(SamplePoints(), 0.233f, 0.183f);
    platform::ImageSurface box(332, 238, ResistanceCurveUnits(l));
    box.clear();
    DrawResistanceCurve(l, box);
    const QImage& img = box.image();
    auto pixelAt = [&](double x, double y) {
        return img.pixelColor(static_cast<int>(x / l.decades * 332.0), static_cast<int>((1.0 - y / l.yTop) * 238.0));
    };
    // The targets' radius is 0.02 x 166 = 3.3 pixels and the grid lines of 5 and 20 cycles run
    // through their centres: red shows beside the centre line.
    auto redNear = [&](double x, double y) {
        int red = 0;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
            {
                // The smoothed black outline darkens the small disc: reddish, not pure red.
                const QColor c = pixelAt(x + dx * l.decades / 332.0, y + dy * l.yTop / 238.0);
                red += c.red() - c.green() >= 40 && c.green() == c.blue();
            }
        return red;
    };
    EXPECT_GE(redNear(std::log10(5.0), 0.233), 3);
    EXPECT_GE(redNear(std::log10(20.0), 0.183), 3);
    EXPECT_EQ(redNear(std::log10(8.5), 0.21), 0);  // the points are open
    // Between the grid lines the box stays white.
    EXPECT_EQ(pixelAt(1.93, 0.95), QColor(255, 255, 255));
    if (const char* out = std::getenv("MORV_CURVE_PNG")) img.save(out);
}

// A result file whose levels run from an ordinary ratio up to the largest float (a file written
// by hand, or a computation gone wrong), with the sample's targets: the curve is drawn in a
// bounded recording of finite coordinates, on screen and in a PDF that opens, its axis widened
// to hold every level above 0; a level below the ratio axis by more than the plot can place
// leaves the grid and the word that the values are too large to draw.
TEST(ResistanceCurveDrawing, LevelsOfEveryPeakOnScreenAndPaper) {
    const std::size_t words[] = {0, 0, 0, 0, 0, 1};
    static_assert(std::size(words) == std::size(morv::testing::kFigurePeaks));
    for (std::size_t k = 0; k < std::size(words); ++k) {
        const float peak = morv::testing::kFigurePeaks[k].value;
        SCOPED_TRACE(morv::testing::kFigurePeaks[k].name);
        const std::vector<ResultPoint> points{{peak, 3.5f}, {peak / 2, 12.5f}, {0.1f, 200.0f}};
        const ResistanceCurveLayout l = LayoutResistanceCurve(points, 0.233f, 0.183f);
        EXPECT_EQ(l.fits, words[k] == 0);
        platform::RecordingSurface s;
        DrawResistanceCurve(l, s);
        morv::testing::RecordedFigure f;
        f.add(s.ops());
        morv::testing::ExpectBoundedAndFinite(f);
        EXPECT_EQ(f.words, words[k]);
        // the grid whatever the peak; the three points' joins when they can be drawn
        EXPECT_GE(f.ops, l.grid.size() + (words[k] == 0 ? 2 : 0));
        morv::testing::ExpectSoundOnScreenAndPaper(s.ops(), ResistanceCurveUnits(l), 332, 238, {9, true});
    }
}

}  // namespace
}  // namespace morv::calibration
