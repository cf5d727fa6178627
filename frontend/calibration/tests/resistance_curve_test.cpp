// The result file read back, the computation that never shows an older result as new, and the
// layout of the resistance curve with its target circles, points, joins, grid and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "app/tests/full_folder.h"
#include "calibration/resistance_curve.h"
#include "sample_settings.h"

namespace morv::calibration {
namespace {

using testing::FolderTest;
using testing::SamplePoints;
using testing::SampleSettings;

class ResultFileTest : public FolderTest {
protected:
    platform::ScriptedMessageBox messages_;
};

TEST_F(ResultFileTest, ReadsPairsSeparatedByBlanksCommasAndLineEnds) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ResultPoint> points;
    } cases[] = {
        {"print zones", "T\r\n Taud/Sigv    Cycle\r\n .26           3.5 \r\n .25           4 \r\n",
         {{0.26f, 3.5f}, {0.25f, 4.0f}}},
        {"LF and commas", "T\n Taud/Sigv    Cycle\n.3,1.5\n-0.2 ,\t+2E1\n", {{0.3f, 1.5f}, {-0.2f, 20.0f}}},
        {"pair over two lines, CR", "T\rH\r.3\r12\r", {{0.3f, 12.0f}}},
        {"header only", "T\r\n Taud/Sigv    Cycle\r\n", {}},
        {"title only", "T\r\n", {}},
    };
    for (const Case& c : cases) {
        Write(kSimResultFileName, c.bytes);
        const SimResultRead r = ReadSimResult(dir_ / kSimResultFileName);
        ASSERT_TRUE(r.status) << c.name << r.status.error;
        ASSERT_EQ(r.points.size(), c.points.size()) << c.name;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_FLOAT_EQ(r.points[i].ratio, c.points[i].ratio) << c.name;
            EXPECT_FLOAT_EQ(r.points[i].cycles, c.points[i].cycles) << c.name;
        }
    }
}

TEST_F(ResultFileTest, KeepsAtMostAHundredPointsAndRefusesWhatIsNotAResult) {
    std::string many = "T\r\nH\r\n";
    for (int i = 1; i <= 101; ++i) many += " .2           " + std::to_string(i) + " \r\n";
    Write(kSimResultFileName, many);
    SimResultRead r = ReadSimResult(dir_ / kSimResultFileName);
    ASSERT_TRUE(r.status);
    ASSERT_EQ(r.points.size(), 100u);
    EXPECT_EQ(r.points.back().cycles, 100.0f);

    for (const char* bad : {"T\r\nH\r\n .2  abc\r\n", "T\r\nH\r\n .2  5\r\n .1\r\n", "T\r\nH\r\n 1E39 5\r\n"}) {
        Write(kSimResultFileName, bad);
        r = ReadSimResult(dir_ / kSimResultFileName);
        EXPECT_FALSE(r.status) << bad;
        EXPECT_TRUE(r.points.empty()) << bad;
        EXPECT_NE(r.status.error.find("Simtest.out"), std::string::npos);
    }
    EXPECT_FALSE(ReadSimResult(dir_ / "missing.out").status);
}

TEST_F(ResultFileTest, ComputationReadsBackWhatItWrote) {
    // A stale file under the other spelling of the name is not the result.
    Write("simtest.out", "old\r\nH\r\n .5  1 \r\n");
    SimulationRun run;
    SimulationInputs in = SampleSettings();
    const std::vector<ResultPoint> points = ComputeResistance(in, dir_, messages_, &run);
    ASSERT_EQ(points.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_FLOAT_EQ(points[i].ratio, run.levels[i].ratio);
        EXPECT_FLOAT_EQ(points[i].cycles, run.levels[i].cycles);
    }
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ResultFileTest, UnwrittenResultIsReportedAndNothingOlderIsShown) {
    // The result of an earlier computation, then a file that cannot be replaced (its folder has no
    // room left).
    app::testing::FullFolder full(dir_ / "full");
    if (!full.usable()) GTEST_SKIP() << "no folder can be made full here";
    std::ofstream(full.path() / kSimResultFileName, std::ios::binary)
        << "old\r\n Taud/Sigv    Cycle\r\n .26           3.5 \r\n";
    full.fill();
    SimulationInputs in = SampleSettings();
    in.NSUB = 0;
    in.NEND = 2;
    const std::vector<ResultPoint> points = ComputeResistance(in, full.path(), messages_);
    EXPECT_TRUE(points.empty());
    ASSERT_FALSE(messages_.shown.empty());
    EXPECT_NE(messages_.shown.back().text.find("Simtest.out"), std::string::npos);

    // Refused inputs leave an empty result, not the earlier one.
    in.G0 = 0.0f;
    EXPECT_TRUE(ComputeResistance(in, full.path(), messages_).empty());
}

TEST(ResistanceCurve, SampleLayout) {
    const ResistanceCurveLayout l = LayoutResistanceCurve(SamplePoints(), 0.233f, 0.183f);
    // Up to 38 cycles: log 38 = 1.58 -> two decades (1 to 100 cycles); ratios below 0.5 -> 1.
    EXPECT_EQ(l.decades, 2);
    EXPECT_EQ(l.yTop, 1.0f);
    EXPECT_EQ(l.xMin, "1");
    EXPECT_EQ(l.xMax, "100");
    EXPECT_EQ(l.yMin, "0");
    EXPECT_EQ(l.yMax, "1.0");

    // Two filled targets at 5 and 20 cycles, larger than the points.
    ASSERT_EQ(l.targets.size(), 2u);
    EXPECT_NEAR(l.targets[0].x, std::log10(5.0), 1e-12);
    EXPECT_FLOAT_EQ(l.targets[0].y, 0.233f);
    EXPECT_NEAR(l.targets[1].x, std::log10(20.0), 1e-12);
    EXPECT_FLOAT_EQ(l.targets[1].y, 0.183f);
    for (const CurveCircle& t : l.targets) {
        EXPECT_TRUE(t.filled);
        EXPECT_EQ(t.radius, 0.02);
    }

    // Eleven open points joined in file order by ten lines.
    const auto pts = SamplePoints();
    ASSERT_EQ(l.points.size(), 11u);
    ASSERT_EQ(l.curve.size(), 10u);
    for (std::size_t k = 0; k < 11; ++k) {
        EXPECT_FALSE(l.points[k].filled);
        EXPECT_EQ(l.points[k].radius, 0.01);
        EXPECT_NEAR(l.points[k].x, std::log10(static_cast<double>(pts[k].cycles)), 1e-12);
        EXPECT_FLOAT_EQ(l.points[k].y, pts[k].ratio);
    }
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(l.curve[k].x1, l.points[k].x);
        EXPECT_EQ(l.curve[k].y2, l.points[k + 1].y);
    }

    // Grid: verticals at 1..9 and 10..90 cycles (the first on the left edge, none on the right
    // edge), then horizontals 0.0, 0.1, ..., 1.0 across the whole width.
    ASSERT_EQ(l.grid.size(), 18u + 11u);
    EXPECT_EQ(l.grid[0].x1, 0.0);
    EXPECT_NEAR(l.grid[17].x1, std::log10(90.0), 1e-12);
    EXPECT_EQ(l.grid[0].y2, 1.0);
    EXPECT_NEAR(l.grid[18 + 10].y1, 1.0, 1e-12);
    EXPECT_EQ(l.grid[18 + 10].x2, 2.0);
}

TEST(ResistanceCurve, RangesFollowThePointsAndTargets) {
    struct Case {
        const char* name;
        std::vector<ResultPoint> points;
        float R05, R20;
        int decades;
        float yTop;
        const char* xMax;
        const char* yMax;
        std::size_t horizontals;
    } cases[] = {
        // log 1001 = 3.0004: Int(3.9994) = 3, the point lies just beyond 1000 cycles.
        {"1001 cycles", {{0.2f, 1001.0f}}, 0.2f, 0.1f, 3, 1.0f, "1000", "1.0", 11},
        // A largest ratio of 1.6 rounds to 2: 21 horizontal lines.
        {"ratio 1.6", {{1.6f, 3.0f}}, 0.2f, 0.1f, 2, 2.0f, "100", "2.0", 21},
        // R5 above the points governs the ratio axis.
        {"high target", {{0.2f, 3.0f}}, 2.6f, 0.1f, 2, 3.0f, "100", "3.0", 31},
        // 0.5 cycles: left of the axis (log 0.5 < 0), kept for the surface to clip.
        {"half cycle", {{0.3f, 0.5f}}, 0.2f, 0.1f, 2, 1.0f, "100", "1.0", 11},
        // The tallest axis with a line every 0.1: 1001 lines.
        {"ratio axis of 100", {{0.2f, 3.0f}}, 99.6f, 0.1f, 2, 100.0f, "100", "100.0", 1001},
        // A taller one takes a line every 10 here (101 / 10 = 10.1 steps)...
        {"ratio axis of 101", {{0.2f, 3.0f}}, 100.6f, 0.1f, 2, 101.0f, "100", "101.0", 11},
        // ... and every 10000 here (1e6 / 10000 = 100 steps), not ten million.
        {"target of a million", {{0.2f, 3.0f}}, 1e6f, 0.1f, 2, 1e6f, "100", "1000000.0", 101},
        {"ratio of a million", {{1e6f, 3.0f}}, 0.2f, 0.1f, 2, 1e6f, "100", "1000000.0", 101},
        // Ranges of ten million and more are labelled in the general number form, which their
        // labels beside the plot hold: 3E+38 rather than 39 digits of which the label shows the
        // last few, a line every 1e37.
        {"target of ten million", {{0.2f, 3.0f}}, 1e7f, 0.1f, 2, 1e7f, "100", "1E+07", 101},
        {"target of 3e38", {{0.2f, 3.0f}}, 3e38f, 0.1f, 2, 3e38f, "100", "3E+38", 31},
        {"a hundred million cycles", {{0.2f, 1e8f}}, 0.2f, 0.1f, 8, 1.0f, "1E+08", "1.0", 11},
        {"a million cycles", {{0.2f, 1e6f}}, 0.2f, 0.1f, 6, 1.0f, "1000000", "1.0", 11},
    };
    for (const Case& c : cases) {
        const ResistanceCurveLayout l = LayoutResistanceCurve(c.points, c.R05, c.R20);
        EXPECT_EQ(l.decades, c.decades) << c.name;
        EXPECT_EQ(l.yTop, c.yTop) << c.name;
        EXPECT_EQ(l.xMax, c.xMax) << c.name;
        EXPECT_EQ(l.yMax, c.yMax) << c.name;
        EXPECT_EQ(l.grid.size(), 9u * c.decades + c.horizontals) << c.name;
        EXPECT_EQ(l.points.size(), c.points.size()) << c.name;
    }
}

TEST(ResistanceCurve, EmptyResultDrawsNoPointsAndTakesNoLogOfZero) {
    const ResistanceCurveLayout empty = LayoutResistanceCurve({}, 0.233f, 0.183f);
    EXPECT_TRUE(empty.points.empty());
    EXPECT_TRUE(empty.curve.empty());
    EXPECT_EQ(empty.decades, 2);  // the targets alone: log 20 = 1.3
    EXPECT_EQ(empty.targets.size(), 2u);

    // A point without cycles has no place on the log axis; its neighbours are not joined
    // across it, and nothing non-finite appears.
    const ResistanceCurveLayout l =
        LayoutResistanceCurve({{0.3f, 2.0f}, {0.25f, 0.0f}, {0.2f, 10.0f}}, 0.233f, 0.183f);
    EXPECT_EQ(l.points.size(), 2u);
    EXPECT_TRUE(l.curve.empty());
    for (const CurveLine& g : l.grid) EXPECT_TRUE(std::isfinite(g.x1 + g.x2 + g.y1 + g.y2));
}

// Targets and ratios at the ends of single precision: a target that is not finite is left out;
// the largest finite ratio gives an axis of at most a hundred and one lines, each finite and each
// above the one before.
TEST(ResistanceCurve, RatiosAtTheEndsOfSinglePrecisionLayOutAFewLines) {
    const float inf = std::numeric_limits<float>::infinity();
    const ResistanceCurveLayout outside = LayoutResistanceCurve({{0.3f, 2.0f}}, inf, -inf);
    EXPECT_TRUE(outside.targets.empty());
    EXPECT_EQ(outside.yTop, 1.0f);
    EXPECT_EQ(outside.grid.size(), 18u + 11u);

    for (float top : {3.4028235e38f, 1e30f, 1.5e4f}) {
        SCOPED_TRACE(top);
        const ResistanceCurveLayout l = LayoutResistanceCurve({{top, 3.0f}}, 0.233f, top);
        EXPECT_EQ(l.yTop, top);
        ASSERT_GT(l.grid.size(), 18u + 10u);
        EXPECT_LE(l.grid.size(), 18u + 101u);
        for (std::size_t k = 18; k < l.grid.size(); ++k) {
            EXPECT_TRUE(std::isfinite(l.grid[k].y1));
            if (k > 18) {
                EXPECT_GT(l.grid[k].y1, l.grid[k - 1].y1);
            }
        }
    }
}

}  // namespace
}  // namespace morv::calibration
