// The sample's resistance curve drawn on the recording surface (two filled red targets, eleven
// open points joined in order, the grid) and on a kept image (what a user sees in the box).
#include <gtest/gtest.h>

#include <cmath>

#include "calibration/resistance_curve.h"
#include "platform/draw_painter.h"
#include "platform/draw_recording.h"
#include "platform/tests/qt_app_env.h"
#include "sample_settings.h"

namespace morv::calibration {
namespace {

using platform::DrawOp;

// The recorded operations as a list to walk (the recording keeps them packed).
std::vector<DrawOp> OpsOf(const platform::RecordingSurface& s) {
    std::vector<DrawOp> ops;
    for (std::size_t i = 0; i < s.ops().size(); ++i) ops.push_back(s.ops()[i]);
    return ops;
}

using testing::SamplePoints;

// Figure units to twips of the plot box: two decades across 4980 twips, a ratio of 1 up 3570.
constexpr double kTwipsPerX = 4980.0 / 2.0;
constexpr double kTwipsPerY = 3570.0 / 1.0;

// Distance of a point from a centre in twips of the box (where circles are round).
double TwipsFrom(double x, double y, double cx, double cy) {
    return std::hypot((x - cx) * kTwipsPerX, (y - cy) * kTwipsPerY);
}

// True when both ends of the line lie on the circle of the given radius (x units) around c.
bool OnCircle(const DrawOp& op, double cx, double cy, double radius) {
    const double r = radius * kTwipsPerX;
    return op.kind == DrawOp::Kind::Line && std::fabs(TwipsFrom(op.x1, op.y1, cx, cy) - r) < 0.01 &&
           std::fabs(TwipsFrom(op.x2, op.y2, cx, cy) - r) < 0.01;
}

TEST(ResistanceCurveDrawing, SampleOnTheRecordingSurface) {
    const ResistanceCurveLayout l = LayoutResistanceCurve(SamplePoints(), 0.233f, 0.183f);
    platform::RecordingSurface s;
    DrawResistanceCurve(l, s);
    const std::vector<DrawOp> ops = OpsOf(s);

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
        auto same = [](double recorded, double v) { return recorded == static_cast<float>(v); };  // kept in single precision
        for (const DrawOp& op : ops)
            joins += op.kind == DrawOp::Kind::Line && same(op.x1, x1) && same(op.y1, pts[k].ratio) &&
                     same(op.x2, x2) && same(op.y2, pts[k + 1].ratio);
        EXPECT_EQ(joins, 1u) << k;
    }

    // The grid comes last: 18 verticals and 11 horizontals across the box.
    ASSERT_GE(ops.size(), l.grid.size());
    for (std::size_t g = 0; g < l.grid.size(); ++g) {
        const DrawOp& op = ops[ops.size() - l.grid.size() + g];
        EXPECT_EQ(op.x1, static_cast<float>(l.grid[g].x1));  // the recording keeps single precision
        EXPECT_EQ(op.y2, static_cast<float>(l.grid[g].y2));
    }
}

TEST(ResistanceCurveDrawing, EmptyResultDrawsTargetsAndGridOnly) {
    const ResistanceCurveLayout l = LayoutResistanceCurve({}, 0.233f, 0.183f);
    platform::RecordingSurface s;
    DrawResistanceCurve(l, s);
    for (const DrawOp& op : OpsOf(s)) {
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

}  // namespace
}  // namespace morv::calibration
