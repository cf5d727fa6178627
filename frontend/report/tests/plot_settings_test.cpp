// Depth-plot settings, the time-history page plan and the dashed polyline.
#include "report/dashed_polyline.h"
#include "report/depth_plot_settings.h"
#include "report/wave_page_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace morv::report {
namespace {

TEST(PlotItems, TableOfElevenItems) {
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(PlotItemOf(i).item, i);
    // The default order is a permutation of 1..11 with the two hidden items last.
    std::array<std::int16_t, 11> order = PlotItemSettings::kDefaultOrder;
    EXPECT_EQ(order[9], 5);
    EXPECT_EQ(order[10], 8);
    std::sort(order.begin(), order.end());
    for (int i = 0; i < 11; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i + 1);
    // The report draws no panel for items 5 and 8 (relative velocity, absolute displacement).
    for (const PlotItem& p : kPlotItems)
        EXPECT_EQ(p.reportTitle.empty(), p.item == 5 || p.item == 8) << p.item;
    // Velocities and displacements in m and m/s are shown in cm and cm/s.
    EXPECT_EQ(PlotItemOf(4).kind, 1);
    EXPECT_EQ(PlotItemOf(4).factor, 100);
    EXPECT_EQ(PlotItemOf(6).kind, 8);
    EXPECT_EQ(PlotItemOf(7).kind, 3);
    EXPECT_EQ(PlotItemOf(8).kind, 9);
    EXPECT_EQ(PlotItemOf(9).factor, 1);
    EXPECT_EQ(PlotItemOf(11).kind, 7);
    EXPECT_EQ(PlotItemOf(11).dashedKind, 6);
    EXPECT_EQ(PlotItemOf(3).paperFormat, "#0.00");
    EXPECT_EQ(PlotItemOf(1).viewTitle, "深　度");

    PlotItemSettings s;
    s.ResetOrder();
    EXPECT_EQ(s.ItemOrder[1], 1);
    EXPECT_EQ(s.ItemOrder[4], 4);
    EXPECT_EQ(s.ItemOrder[5], 6);
    EXPECT_EQ(s.ItemOrder[11], 8);
    EXPECT_EQ(s.ItemOrder[0], 0);
}

TEST(DepthScale, DefaultsOfTheDrawingWindowsAndPaperOrdinates) {
    DepthScale d;
    const std::vector<float> depth{0, 2, 5, 9, 20}, mid{0, 1, 3.5f, 7, 14.5f};
    d.setLayerDepths(4, depth, mid);
    d.ApplyDrawingDefaults(4);
    EXPECT_EQ(d.DepLength, 135);
    EXPECT_EQ(d.DepMax, 20);
    // 0 at the top, 20 m at 135 mm below it; 10 m halfway.
    EXPECT_DOUBLE_EQ(d.PaperY(30, 0), 30);
    EXPECT_DOUBLE_EQ(d.PaperY(30, 10), 97.5);
    EXPECT_DOUBLE_EQ(d.PaperY(30, 20), 165);

    struct Case {
        float depMax, expected;
    };
    for (const Case& c : {Case{25, 20}, Case{12, 12}, Case{0, 20}}) {
        d.DepMax = c.depMax;
        d.ApplyDrawingDefaults(4);
        EXPECT_EQ(d.DepMax, c.expected) << c.depMax;
    }
    d.DepLength = 200;
    d.ApplyDrawingDefaults(4);
    EXPECT_EQ(d.DepLength, 200);

    // Equal division over layers 3..7 of the range: ordinates 2..7.
    DepthScale e;
    e.DepDivision = 1;
    e.DepMin = 2;
    e.DepMax = 7;
    e.DepLength = 100;
    EXPECT_DOUBLE_EQ(e.PaperY(0, 2), 0);
    EXPECT_DOUBLE_EQ(e.PaperY(0, 4.5), 50);
    // The import switches back to depth division, ordinates in metres again.
    e.setLayerDepths(4, depth, mid);
    EXPECT_EQ(e.DepDivision, 0);
    EXPECT_EQ(e.DepBoundary[3], 9);
    EXPECT_EQ(e.DepCenter[4], 14.5f);

    // An empty range keeps every ordinate at the top instead of dividing by zero.
    DepthScale empty;
    empty.DepLength = 135;
    EXPECT_DOUBLE_EQ(empty.PaperY(30, 5), 30);
}

TEST(WavePagePlan, ReportAccelerationPages) {
    struct Case {
        int nl;
        int pages;
        std::vector<int> lastPageCodes;  // slots 1..6 of the last page
    };
    const Case cases[] = {
        {1, 1, {11, 21, 0, 0, 0, 0}},      // the layer and the base row 2
        {6, 2, {71, 0, 0, 0, 0, 0}},       // the base row 7 opens a second page
        {12, 3, {131, 0, 0, 0, 0, 0}},     // likewise the base row 13
        {7, 2, {71, 81, 0, 0, 0, 0}},      // rows 7 and the base row 8 on page 2
        {13, 3, {131, 141, 0, 0, 0, 0}},
        {99, 17, {971, 981, 991, 1001, 0, 0}},
    };
    for (const Case& c : cases) {
        WavePagePlan plan;
        plan.PageLength[1] = 10;
        plan.PageScale[1][2] = 300;
        plan.PageOrient[1] = 2;
        plan.PageClip = 1;
        plan.SetAccelerationPages(c.nl);
        EXPECT_EQ(plan.PageCount, c.pages) << c.nl;
        for (int p = 1; p <= c.pages; ++p) {
            EXPECT_EQ(plan.PageWaves[p], 6);
            EXPECT_EQ(plan.PageTitle[p], "加速度時刻歴波形　#" + std::to_string(p));
        }
        for (int s = 1; s <= 6; ++s)
            EXPECT_EQ(plan.PageChannel[c.pages][s], c.lastPageCodes[static_cast<std::size_t>(s - 1)])
                << c.nl << " slot " << s;
        // What the report only reads stays.
        EXPECT_EQ(plan.PageLength[1], 10);
        EXPECT_EQ(plan.PageScale[1][2], 300);
        EXPECT_EQ(plan.PageOrient[1], 2);
        EXPECT_EQ(plan.PageClip, 1);
    }
    EXPECT_EQ(WavePagePlan::ChannelRow(131), 13);
    EXPECT_EQ(WavePagePlan::ChannelDigit(131), 1);
}

TEST(WavePagePlan, CodesOfRowsThatNoLongerExistAreCleared) {
    // A plan left from a case of 30 layers, shown with a case of 10 layers (base row 11).
    WavePagePlan plan;
    plan.SetAccelerationPages(30);
    EXPECT_EQ(plan.ClearStaleChannels(2, 10), 1);  // rows 7..12: 7..11 stay, 12 goes
    EXPECT_EQ(plan.PageChannel[2][5], 111);
    EXPECT_EQ(plan.PageChannel[2][6], 0);
    EXPECT_EQ(plan.ClearStaleChannels(3, 10), 6);
    EXPECT_EQ(plan.ClearStaleChannels(0, 10), 0);
    EXPECT_EQ(plan.ClearStaleChannels(101, 10), 0);
}

struct Piece {
    float x1, y1, x2, y2;
};

std::vector<Piece> Walk(float on, float off, const std::vector<float>& xs, const std::vector<float>& ys, int first,
                        int last) {
    std::vector<Piece> out;
    DashedPolyline(on, off, xs, ys, first, last,
                   [&](float a, float b, float c, float d) { out.push_back({a, b, c, d}); });
    return out;
}

TEST(DashedPolyline, PhaseRunsOnAcrossCorners) {
    // 20 on / 20 off over a 50-twip segment then a 30-twip one: drawn 0-20 and 40-50 of the
    // first, then the first 10 of the second, whose next 20 are skipped.
    auto p = Walk(20, 20, {0, 50, 80}, {0, 0, 0}, 0, 2);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_FLOAT_EQ(p[0].x1, 0);
    EXPECT_FLOAT_EQ(p[0].x2, 20);
    EXPECT_FLOAT_EQ(p[1].x1, 40);
    EXPECT_FLOAT_EQ(p[1].x2, 50);
    EXPECT_FLOAT_EQ(p[2].x1, 50);
    EXPECT_FLOAT_EQ(p[2].x2, 60);

    // Two 1.2 mm segments round a corner with 1 on / 0.5 off: a dash of 1, a gap of 0.5 that
    // crosses the corner, a dash of 0.9.
    p = Walk(1, 0.5f, {0, 1.2f, 1.2f}, {0, 0, 1.2f}, 0, 2);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FLOAT_EQ(p[0].x2, 1);
    EXPECT_NEAR(p[1].y1, 0.3f, 1e-6);
    EXPECT_NEAR(p[1].y2 - p[1].y1, 0.9f, 1e-6);

    // One point draws nothing; a long on length gives one solid line.
    EXPECT_TRUE(Walk(1, 1, {5}, {5}, 0, 0).empty());
    p = Walk(100000, 0, {0, 10}, {0, 0}, 0, 1);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_FLOAT_EQ(p[0].x2, 10);
}

TEST(DashedPolyline, ZeroDashLengthsEnd) {
    // With nothing to advance by, each segment stops after the bound on its pieces.
    auto p = Walk(0, 0, {0, 10, 20}, {0, 0, 0}, 0, 2);
    EXPECT_LE(p.size(), 2u * (kMaxPiecesPerSegment + 1));
    // Indexes outside the arrays draw nothing.
    EXPECT_TRUE(Walk(1, 1, {0, 1}, {0, 1}, 0, 5).empty());
}

// A dashed line never walks what is not a finite number, and one call cuts a bounded number of
// pieces however long its segments are against its dashes: a grid line or curve of a scale gone
// wrong cannot keep the figure drawing.
TEST(DashedPolyline, BoundedPiecesAndNoWalkOverWhatIsNotFinite) {
    const float nan = NAN, inf = INFINITY;
    std::vector<float> longXs, longYs;  // twenty segments of 1e7 mm, dashes of a thousandth
    for (int k = 0; k <= 20; ++k) longXs.push_back(1e7f * float(k)), longYs.push_back(0);
    struct Case {
        const char* name;
        float on, off;
        std::vector<float> xs, ys;
        std::size_t most;     // pieces at most
        std::size_t least;    // pieces at least
    };
    const Case cases[] = {
        {"an end that is not a number", 1, 0.5f, {0, nan, 20}, {0, 0, 0}, 0, 0},
        {"an end at infinity", 1, 0.5f, {0, 10}, {0, inf}, 0, 0},
        {"an end at minus infinity", 1, 0.5f, {-inf, 10}, {0, 0}, 0, 0},
        // x 1e20: its length's square is beyond single precision, an infinite length
        {"a length beyond single precision", 1, 0.5f, {0, 1e20f}, {0, 0}, 0, 0},
        // 1e18 mm in dashes of 1 mm (single precision cannot even take 1 mm off it): the walk
        // stops at the bound
        {"a segment of 1e18 mm", 1, 0.5f, {0, 1e18f}, {0, 0}, kMaxPiecesPerCall, 1},
        {"twenty segments each at the bound of its pieces", 0.001f, 0.001f, longXs, longYs, kMaxPiecesPerCall, 1},
        // after a segment it did not walk the walk goes on: 10 mm in 1 on / 1 off, 5 dashes
        {"the walk after a segment that is not finite", 1, 1, {0, nan, 10, 20}, {0, 0, 0, 0}, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = Walk(c.on, c.off, c.xs, c.ys, 0, int(c.xs.size()) - 1);
        EXPECT_LE(p.size(), c.most);
        EXPECT_GE(p.size(), c.least);
        for (const Piece& k : p)
            EXPECT_TRUE(std::isfinite(k.x1) && std::isfinite(k.y1) && std::isfinite(k.x2) && std::isfinite(k.y2));
    }
}

}  // namespace
}  // namespace morv::report
