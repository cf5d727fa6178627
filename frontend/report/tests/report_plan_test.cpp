// The report's plain logic: page groups, the depth page's paper, shading, the stress-strain
// tick rule, the clipping of the acceleration curves and the time ticks.
#include "report/report_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morv::report {
namespace {

// Pages of the three groups and the page each button shows: one depth page, (NL - 1) \ 5 + 1
// stress-strain pages, and NL \ 6 + 1 acceleration pages for the NL + 1 histories.
TEST(ReportPages, GroupsAndButtonsByLayerCount) {
    struct Case {
        int nl, loops, waves, total, waveButton;
    };
    const Case cases[] = {
        {1, 1, 1, 3, 3},      // 1 layer: one loop row, histories of the surface and the base
        {5, 1, 1, 3, 3},      // 5 layers fill a loop page; 6 histories fill a wave page
        {6, 2, 2, 5, 4},      // the base history alone on the second wave page
        {7, 2, 2, 5, 4},
        {12, 3, 3, 7, 5},     // 13 histories: 6 + 6 + 1
        {99, 20, 17, 38, 22}, // 100 histories on 17 pages (the last holds 4)
    };
    for (const Case& c : cases) {
        const ReportPages p = ReportPagesFor(c.nl);
        EXPECT_EQ(p.loopPages, c.loops) << c.nl;
        EXPECT_EQ(p.wavePages, c.waves) << c.nl;
        EXPECT_EQ(p.total(), c.total) << c.nl;
        EXPECT_EQ(p.depthButtonPage(), 1);
        EXPECT_EQ(p.loopButtonPage(), 2);
        EXPECT_EQ(p.waveButtonPage(), c.waveButton) << c.nl;
    }
    EXPECT_EQ(ReportPagesFor(0).total(), 1);  // no run: the depth page only
}

// The report draws the run's layer count and time step, whatever the case says now.
TEST(ReportPages, RunComesFromTheStore) {
    app::ResultStore store(7, 40);
    store.setRunDT(0.02f);
    store.setResStepCount(30);
    const ReportRun run = ReportRunOf(store);
    EXPECT_EQ(run.nl, 7);
    EXPECT_EQ(run.dt, 0.02f);
    EXPECT_EQ(run.steps, 30);
    store.setResStepCount(100);  // more than held: only what is held
    EXPECT_EQ(ReportRunOf(store).steps, 40);
    EXPECT_EQ(ReportRunOf(app::ResultStore()).nl, 0);
}

// A4 landscape up to 150 mm of depth axis, A3 portrait beyond. Frame top 400 layout units:
// 400 x 297 / 9000 = 13.2 mm on A4, 400 x 297 / 6386 = 18.603 mm on A3; the plot 18.5 mm lower.
TEST(DepthPage, PaperAndGeometry) {
    struct Case {
        float length;
        bool a3;
        float frameTop, plotTop;
    };
    const Case cases[] = {
        {135.0f, false, 13.2f, 31.7f},
        {150.0f, false, 13.2f, 31.7f},
        {150.5f, true, 18.6032f, 37.1032f},
        {300.0f, true, 18.6032f, 37.1032f},
    };
    for (const Case& c : cases) {
        app::DepthScale d;
        d.DepMin = 0.0f;
        d.DepMax = 20.0f;
        d.DepLength = c.length;
        const DepthPageGeometry g = DepthPageGeometryOf(d);
        EXPECT_EQ(g.a3Portrait, c.a3) << c.length;
        EXPECT_NEAR(g.frameTop, c.frameTop, 1e-3) << c.length;
        EXPECT_NEAR(g.plotTop, c.plotTop, 1e-3) << c.length;
        EXPECT_NEAR(g.y(20.0f, 0.0f), c.plotTop + c.length, 1e-3);  // the bottom of the range
    }
}

// The range comes from DepthScale as it is at the build: a range changed after the report was
// opened gives the new factor, and an empty or reversed range gives no factor (never a division
// by zero).
TEST(DepthPage, RangeFollowsEveryBuild) {
    app::DepthScale d;
    d.DepLength = 135.0f;
    d.DepMax = 27.0f;
    EXPECT_FLOAT_EQ(DepthPageGeometryOf(d).depthFactor, 5.0f);  // 135 mm / 27 m
    d.DepMax = 13.5f;
    EXPECT_FLOAT_EQ(DepthPageGeometryOf(d).depthFactor, 10.0f);
    d.DepMin = 13.5f;
    EXPECT_FALSE(DepthPageGeometryOf(d).hasRange());
    EXPECT_EQ(DepthPageGeometryOf(d).depthFactor, 0.0f);
    d.DepMin = 20.0f;
    EXPECT_FALSE(DepthPageGeometryOf(d).hasRange());
    // a range whose factor single precision does not hold: 135 mm over 1e-38 m
    d.DepMin = 0.0f;
    d.DepMax = 1e-38f;
    EXPECT_FALSE(DepthPageGeometryOf(d).hasRange());
    EXPECT_EQ(DepthPageGeometryOf(d).depthFactor, 0.0f);
}

// Five layers of 2 m: 1 above the water table, 2 sand below, 3 clay below, 4 and 5 sand below.
app::CaseData FiveLayers(int istp) {
    app::CaseData c;
    c.ISTP = static_cast<std::int16_t>(istp);
    c.NL = 5;
    const int below[] = {0, 1, 1, 1, 1};
    const int clay[] = {0, 0, 1, 0, 0};
    for (int i = 1; i <= 5; ++i) {
        c.LayBelowWater[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(below[i - 1]);
        c.LayIFGEF[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(clay[i - 1]);
    }
    return c;
}
app::DepthScale EveryTwoMetres(float depMin, float depMax) {
    app::DepthScale d;
    for (int i = 0; i <= 5; ++i) d.DepBoundary[static_cast<std::size_t>(i)] = 2.0f * i;
    d.DepMin = depMin;
    d.DepMax = depMax;
    d.DepLength = 135.0f;
    return d;
}

TEST(Shading, OnlyLiquefactionTargets) {
    const app::CaseData eff = FiveLayers(1);
    struct Case {
        float depMin, depMax;
        std::vector<ShadeBand> bands;
    };
    const Case cases[] = {
        // the whole column: sand below water (2, 4, 5); never layer 1 (dry) or 3 (clay)
        {0.0f, 10.0f, {{2, 2.0f, 4.0f}, {4, 6.0f, 8.0f}, {5, 8.0f, 10.0f}}},
        // a target straddling DepMax is cut there, and nothing deeper is shaded
        {0.0f, 7.0f, {{2, 2.0f, 4.0f}, {4, 6.0f, 7.0f}}},
        // DepMax inside the clay layer: the deeper targets get no band
        {0.0f, 5.0f, {{2, 2.0f, 4.0f}}},
        // a range starting inside layer 2 shades it from DepMin down
        {3.0f, 10.0f, {{2, 3.0f, 4.0f}, {4, 6.0f, 8.0f}, {5, 8.0f, 10.0f}}},
    };
    for (const Case& c : cases) {
        const auto bands = ShadedBands(eff, 5, EveryTwoMetres(c.depMin, c.depMax));
        ASSERT_EQ(bands.size(), c.bands.size()) << c.depMin << ".." << c.depMax;
        for (std::size_t k = 0; k < bands.size(); ++k) {
            EXPECT_EQ(bands[k].layer, c.bands[k].layer);
            EXPECT_EQ(bands[k].top, c.bands[k].top);
            EXPECT_EQ(bands[k].bottom, c.bands[k].bottom);
        }
    }
    // a total-stress run shades nothing
    EXPECT_TRUE(ShadedBands(FiveLayers(0), 5, EveryTwoMetres(0.0f, 10.0f)).empty());
}

// The tick rule's worked examples, and each row of the three snap tables. H = 1.1 M is chosen
// in the middle of each row's leading digits: for m below 30 the two leading digits of H,
// above that the first digit times ten.
TEST(LoopTicks, WorkedExamples) {
    // tau max 40 kN/m2: H 44, e 2, m 40 -> -40, -20, 0, 20, 40, pattern "0"
    LoopTicks t = LoopTickRule(40.0f, LoopAxis::Stress);
    EXPECT_EQ(t.e, 2);
    EXPECT_EQ(t.m, 40);
    EXPECT_EQ(t.values, (std::vector<float>{-40, -20, 0, 20, 40}));
    EXPECT_EQ(t.pattern, "0");
    // gamma max 2.3 %: H 2.53, e 1, m 25 -> 24, ticks +-2.4, +-1.2, 0, "0.0"
    t = LoopTickRule(2.3f, LoopAxis::Strain);
    EXPECT_EQ(t.m, 24);
    ASSERT_EQ(t.values.size(), 5u);
    EXPECT_FLOAT_EQ(t.values[0], -2.4f);
    EXPECT_FLOAT_EQ(t.values[1], -1.2f);
    EXPECT_FLOAT_EQ(t.values[4], 2.4f);
    EXPECT_EQ(t.pattern, "0.0");
    // sigma'v max 95: H 104.5, e 3, m 10 -> 0, 20, ..., 100, "0"
    t = LoopTickRule(95.0f, LoopAxis::SigV);
    EXPECT_EQ(t.e, 3);
    ASSERT_EQ(t.values.size(), 6u);
    EXPECT_FLOAT_EQ(t.values.front(), 0.0f);
    EXPECT_FLOAT_EQ(t.values.back(), 100.0f);
    EXPECT_EQ(t.pattern, "0");
    // a layer without stress (the import's floor 0.00001): H 0.000011, e -4; tau ticks +-10,
    // +-5, 0 in units of 10^-6 with six decimals, strain labels in "0E-0"
    t = LoopTickRule(0.00001f, LoopAxis::Stress);
    EXPECT_EQ(t.e, -4);
    EXPECT_EQ(t.m, 10);
    ASSERT_EQ(t.values.size(), 5u);
    EXPECT_FLOAT_EQ(t.values[0], -1.0e-5f);
    EXPECT_FLOAT_EQ(t.values[1], -0.5e-5f);
    EXPECT_EQ(t.pattern, "0.000000");
    EXPECT_EQ(LoopTickRule(0.00001f, LoopAxis::Strain).pattern, "0E-0");
}

TEST(LoopTicks, SnapTables) {
    struct Row {
        int before;  // leading digits of H (two digits below 30, else first digit x 10)
        int after, step;
    };
    const std::vector<Row> stress = {{11, 10, 5}, {13, 12, 4}, {16, 15, 5}, {19, 18, 6}, {22, 20, 10},
                                     {27, 24, 8}, {30, 30, 10}, {40, 40, 20}, {50, 50, 25}, {60, 60, 20},
                                     {70, 70, 35}, {80, 80, 40}, {90, 90, 30}};
    const std::vector<Row> strain = {{11, 10, 5}, {13, 12, 6}, {15, 14, 7}, {17, 16, 8}, {19, 18, 9},
                                     {21, 20, 10}, {23, 22, 11}, {25, 24, 12}, {27, 26, 13}, {29, 28, 14},
                                     {30, 30, 15}, {50, 40, 20}, {70, 60, 30}, {90, 80, 40}};
    const std::vector<Row> sigv = {{11, 10, 2}, {14, 12, 3}, {17, 15, 3}, {19, 16, 4}, {23, 20, 5},
                                   {26, 24, 6}, {29, 28, 7}, {30, 30, 5}, {40, 40, 10}, {50, 50, 10},
                                   {70, 60, 10}, {90, 80, 20}};
    auto walk = [](const std::vector<Row>& rows, LoopAxis axis, const char* name) {
        for (const Row& r : rows) {
            // H in units of 10^(e-2) with e = 2: H between r.before and the next step of the digits
            const double H = r.before < 30 ? r.before + 0.5 : r.before + 5.0;
            const LoopTicks t = LoopTickRule(static_cast<float>(H / 1.1), axis);
            EXPECT_EQ(t.e, 2) << name << " " << r.before;
            EXPECT_EQ(t.m, r.after) << name << " " << r.before;
            EXPECT_EQ(t.step, r.step) << name << " " << r.before;
            ASSERT_FALSE(t.values.empty());
            EXPECT_EQ(t.values.back(), static_cast<float>(r.after));  // ticks end at m, inside the frame
            EXPECT_LE(t.values.back(), H);
            EXPECT_EQ(t.values.front(), axis == LoopAxis::SigV ? 0.0f : -static_cast<float>(r.after));
        }
    };
    walk(stress, LoopAxis::Stress, "tau");
    walk(strain, LoopAxis::Strain, "gamma");
    walk(sigv, LoopAxis::SigV, "sigma'v");
}

// Label patterns by e and m: e = 1 takes a decimal for m 50, 70, below 20, and 24..29 (tau) or
// 21..30 (gamma, sigma'v); e <= 0 adds decimals; gamma and sigma'v below e = -2 use an exponent.
TEST(LoopTicks, LabelPatterns) {
    struct Case {
        float M;
        LoopAxis axis;
        const char* pattern;
    };
    const Case cases[] = {
        {5.0f, LoopAxis::Stress, "0.0"},     // H 5.5, e 1, m 50
        {8.0f, LoopAxis::Stress, "0"},       // H 8.8, e 1, m 80
        {2.0f, LoopAxis::Stress, "0"},       // H 2.2, e 1, m 22 -> 20
        {2.0f, LoopAxis::Strain, "0.0"},     // m 22 in 21..30
        {0.5f, LoopAxis::Stress, "0.00"},    // H 0.55, e 0, m 50: 0. + one zero + one more
        {0.8f, LoopAxis::Strain, "0.0"},     // H 0.88, e 0, m 80: no extra decimal
        {0.005f, LoopAxis::Strain, "0.000"}, // H 0.0055, e -2, m 50: no extra decimal
        {0.0023f, LoopAxis::Strain, "0.0000"},// H 0.00253, e -2, m 25 -> 24: one extra
        {0.0005f, LoopAxis::Strain, "0E-0"}, // e -3
        {0.0005f, LoopAxis::Stress, "0.00000"},
        {500.0f, LoopAxis::SigV, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoopTickRule(c.M, c.axis).pattern, c.pattern) << c.M;
        EXPECT_FALSE(LoopTickRule(c.M, c.axis).general) << c.M;
    }
    // From e = 8 (H of 10^7 and more) the general number form: ticks of eight digits and more
    // would run into each other. H 5.5e6 (e 7) still writes "-5000000".
    struct Labels {
        float M;
        LoopAxis axis;
        std::vector<std::string> labels;
    };
    const Labels labels[] = {
        {5.0e6f, LoopAxis::Stress, {"-5000000", "-2500000", "0", "2500000", "5000000"}},
        // H 2.2e7, e 8, m 22 -> 20 in 2 intervals
        {2.0e7f, LoopAxis::Stress, {"-2E+07", "-1E+07", "0", "1E+07", "2E+07"}},
        // a strain of 1.6e37 %: H 1.76e37, m 17 -> 16 with step 8 of 10^36
        {1.6e37f, LoopAxis::Strain, {"-1.6E+37", "-8E+36", "0", "8E+36", "1.6E+37"}},
        // H 3.3e38, e 39, m 30 in steps of 5 from 0
        {3.0e38f, LoopAxis::SigV, {"0", "5E+37", "1E+38", "1.5E+38", "2E+38", "2.5E+38", "3E+38"}},
    };
    for (const Labels& l : labels) {
        const LoopTicks t = LoopTickRule(l.M, l.axis);
        EXPECT_EQ(t.general, l.M >= 1e7f) << l.M;
        std::vector<std::string> got;
        for (float v : t.values) got.push_back(t.label(v));
        EXPECT_EQ(got, l.labels) << l.M;
    }
}

// A maximum that finds no row of the table (zero, below 10^-9, not a number) gives no ticks,
// and the search ends; the scales never divide by less than the import's floor.
TEST(LoopTicks, NoStepFoundEnds) {
    for (float M : {0.0f, 1.0e-12f, -3.0f, std::nanf(""), INFINITY}) {
        const LoopTicks t = LoopTickRule(M, LoopAxis::Stress);
        EXPECT_TRUE(t.values.empty()) << M;
        EXPECT_EQ(t.m, 0);
    }
    EXPECT_EQ(LoopAxisMax(0.0f), kResultFloor);
    EXPECT_EQ(LoopAxisMax(std::nanf("")), kResultFloor);
    EXPECT_EQ(LoopAxisMax(3.0f), 3.0f);
}

// The page mapping of the clipping tests: x = step, y = -value (larger values higher).
const std::function<float(float)> kX = [](float i) { return i; };
const std::function<float(float)> kY = [](float v) { return -v; };

void ExpectSegments(const std::vector<Segment>& got, const std::vector<Segment>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].x1, want[k].x1, 1e-5) << what << " " << k;
        EXPECT_NEAR(got[k].y1, want[k].y1, 1e-5) << what << " " << k;
        EXPECT_NEAR(got[k].x2, want[k].x2, 1e-5) << what << " " << k;
        EXPECT_NEAR(got[k].y2, want[k].y2, 1e-5) << what << " " << k;
    }
}

// Leaving and re-entering the band +-1: the crossing of (1, -0.5)-(2, -2) with y = -1 lies at
// x = 1 + 0.5 / 1.5 = 1.3333, that of (2, -2)-(3, -0.5) at x = 2 + 1 / 1.5 = 2.6667; between
// them the curve runs along the band edge. Without clipping the points are joined directly.
TEST(WaveClipping, LeavesAndReentersTheBand) {
    const std::vector<float> buf = {0.0f, 0.5f, 2.0f, 0.5f};
    ExpectSegments(WaveCurveSegments(buf, 3, 1.0f, true, kX, kY),
                   {{0, 0, 1, -0.5f}, {1, -0.5f, 4.0f / 3, -1}, {4.0f / 3, -1, 8.0f / 3, -1}, {8.0f / 3, -1, 3, -0.5f}},
                   "clipped");
    ExpectSegments(WaveCurveSegments(buf, 3, 1.0f, false, kX, kY),
                   {{0, 0, 1, -0.5f}, {1, -0.5f, 2, -2}, {2, -2, 3, -0.5f}}, "unclipped");
    // a value exactly at the scale is not cut (an automatic scale never clips)
    const std::vector<float> edge = {0.0f, 1.0f, 0.0f};
    ExpectSegments(WaveCurveSegments(edge, 2, 1.0f, true, kX, kY), {{0, 0, 1, -1}, {1, -1, 2, 0}}, "edge");
}

// Jumping from beyond +1 to beyond -1 in one step: (1, -2)-(2, 2) crosses y = -1 at x = 1.25
// and y = 1 at x = 1.75; coming back from (2, 2) to (3, 0) crosses y = 1 at x = 2.5.
TEST(WaveClipping, JumpsAcrossTheBand) {
    const std::vector<float> buf = {0.0f, 2.0f, -2.0f, 0.0f};
    ExpectSegments(WaveCurveSegments(buf, 3, 1.0f, true, kX, kY),
                   {{0, 0, 0.5f, -1}, {0.5f, -1, 1.25f, -1}, {1.25f, -1, 1.75f, 1}, {1.75f, 1, 2.5f, 1}, {2.5f, 1, 3, 0}},
                   "jump");
}

// A value beyond the band that a tiny scale puts infinitely far (its page height overflows
// single precision): the clipped curve leaves and re-enters the band vertically above that
// step's neighbours, at finite places; without clipping the point is joined as it is.
TEST(WaveClipping, AValueInfinitelyFarLeavesTheBandVertically) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> buf = {0.0f, 0.5f, inf, 0.5f};
    ExpectSegments(WaveCurveSegments(buf, 3, 1.0f, true, kX, kY),
                   {{0, 0, 1, -0.5f}, {1, -0.5f, 1, -1}, {1, -1, 3, -1}, {3, -1, 3, -0.5f}}, "clipped");
    for (const Segment& s : WaveCurveSegments(buf, 3, 1.0f, false, kX, kY)) EXPECT_FALSE(std::isnan(s.y1 + s.y2));
}

// The curve ends at the end of the time axis or of the record, whichever comes first.
TEST(WaveClipping, EndsAtThePageOrTheRecord) {
    const std::vector<float> buf = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    EXPECT_EQ(WaveCurveSegments(buf, 3, 1.0f, true, kX, kY).size(), 3u);    // steps 1..3
    EXPECT_EQ(WaveCurveSegments(buf, 100, 1.0f, true, kX, kY).size(), 5u);  // no more than held
    EXPECT_TRUE(WaveCurveSegments({}, 10, 1.0f, true, kX, kY).empty());
    // a first value off zero rises from the origin on the zero line
    const std::vector<float> start = {0.5f};
    ExpectSegments(WaveCurveSegments(start, 5, 1.0f, true, kX, kY), {{0, 0, 0, -0.5f}}, "start");
}

// One tick a second, every tenth labelled with the whole second.
TEST(WaveTicks, OneTickASecond) {
    const auto t = WaveTimeTicks(0.01f, 2500);  // 25 s: ticks every 100 steps
    ASSERT_EQ(t.size(), 26u);
    EXPECT_EQ(t[1].step, 100);
    EXPECT_TRUE(t[10].labelled);
    EXPECT_EQ(t[10].seconds, 10);
    EXPECT_EQ(t[20].seconds, 20);
    EXPECT_FALSE(t[5].labelled);
    EXPECT_EQ(WaveTimeTicks(0.005f, 2000)[1].step, 200);
    EXPECT_EQ(WaveTimeTicks(2.0f, 5).size(), 6u);  // a step longer than a second: every step
    EXPECT_EQ(WaveTimeTicks(0.0f, 5).size(), 6u);  // no time step: never a division by zero
    // the longest time step the deck carries (99999 s) over the longest record: labels beyond
    // 2^31 s are the whole seconds all the same
    const auto longSteps = WaveTimeTicks(99999.0f, 65536);
    ASSERT_EQ(longSteps.size(), 65537u);  // a step longer than a second: every step
    EXPECT_EQ(longSteps[30000].seconds, 2999970000LL);
    EXPECT_EQ(longSteps[65530].seconds, 6552934470LL);
}

// A page too long for a tick a second: 6554 s at 0.01 s on 160 mm puts a second's 100 steps
// 0.0244 mm apart, under the room of a tick (0.1 mm, 409.6 steps); every tenth second stands
// 0.244 mm apart and is kept, and every tenth of those is labelled: 656 ticks, labels at 0, 100,
// 200 ... 6500 s.
TEST(WaveTicks, ALongPageKeepsTheTicksItHasRoomFor) {
    const int N = 655400;
    const double leastSteps = kTimeTickRoomMm / (160.0 / N);
    const auto t = WaveTimeTicks(0.01f, N, 1, leastSteps);
    ASSERT_EQ(t.size(), 656u);
    EXPECT_EQ(t[1].step, 1000);
    EXPECT_EQ(t.back().step, 655000);
    int labels = 0;
    for (std::size_t k = 0; k < t.size(); ++k) {
        EXPECT_EQ(t[k].labelled, k % 10 == 0) << k;
        if (t[k].labelled) {
            EXPECT_EQ(t[k].seconds, static_cast<long long>(k) * 10) << k;
            ++labels;
        }
    }
    EXPECT_EQ(labels, 66);
    // room enough for a tick a second: none left out
    EXPECT_EQ(WaveTimeTicks(0.01f, N, 1, 50.0).size(), 6555u);
}

TEST(WaveTicks, StepsOfAPage) {
    EXPECT_EQ(WaveStepsFor(10.0f, 0.02f, 4096), 500);   // 10 s at 0.02 s
    // a case without a wave count: the 4096 stored steps span 4095 intervals
    EXPECT_EQ(WaveStepsFor(0.0f, 0.02f, RecordSteps(0, 4096)), 4095);
    EXPECT_EQ(WaveStepsFor(10.0f, 0.0f, RecordSteps(0, 4096)), 4095);
    EXPECT_EQ(WaveStepsFor(0.0f, 0.02f, RecordSteps(0, 1)), 1);  // never a zero-length axis
    // the whole record is the wave's NDATA steps, however many steps the run stored
    EXPECT_EQ(WaveStepsFor(0.0f, 0.01f, RecordSteps(4096, 2001)), 4096);
    EXPECT_EQ(WaveStepsFor(0.0f, 0.01f, RecordSteps(4096, 4096)), 4096);
    EXPECT_EQ(WaveStepsFor(20.0f, 0.01f, RecordSteps(4096, 2001)), 2000);
    // a page of a hundred records at most; a longer one shows the whole record, so that its
    // ticks stay as many as the record's (not ten million for a length of 1e7 s)
    EXPECT_EQ(WaveStepsFor(5376.0f, 0.02f, 2688), 268800);
    EXPECT_EQ(WaveStepsFor(5377.0f, 0.02f, 2688), 2688);
    EXPECT_EQ(WaveStepsFor(1e7f, 0.02f, 2688), 2688);
    EXPECT_EQ(WaveStepsFor(3.4e38f, 0.0001f, 2688), 2688);
}

}  // namespace
}  // namespace morv::report
