// Round axis limits, the time-history page layout, value-to-page mapping and step times.
#include "report/plot_scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace morv::report {
namespace {

TEST(NiceRoundUp, LeadingDigitRisesToTheNextRoundNumber) {
    struct Case {
        float x;
        float result;
    };
    const Case cases[] = {
        {0.05f, 0.06f}, {0.3f, 0.4f}, {0.35f, 0.4f}, {1, 1.1f},   {1.5f, 1.6f},  {2, 3},
        {9.99f, 10},    {10, 11},     {15, 16},      {19.5f, 20}, {19.9f, 20},   {100, 110},
        {123, 130},     {150, 160},   {200, 300},    {250, 300},  {300, 400},    {350, 400},
        {1234, 1300},
        // 0.7 is stored just below 0.7 (0.69999999); its leading digit 6 rises to 7.
        {0.7f, 0.7f},
        // Below 2e-10 no power qualifies: (Int(x 1e10) + 1) 1e-11.
        {0.0f, 1e-11f}, {1.5e-10f, 2e-11f},
        // Large maxima still in the domain: 2.5e9 -> 3e9.
        {2.5e9f, 3e9f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(NiceRoundUp(c.x), c.result) << c.x;
    // Every result of a non-negative argument is positive.
    for (float x = 0; x < 1000; x += 0.37f) EXPECT_GT(NiceRoundUp(x), x) << x;
}

TEST(NiceRoundUp, OutsideTheDomainStillEnds) {
    EXPECT_TRUE(std::isfinite(NiceRoundUp(3e19f)));
    EXPECT_TRUE(std::isfinite(NiceRoundUp(-5.0f)));
}

// Past the 32-bit quotient of 10^10 (2^31 x 10^10, about 2.1e19) the leading digits rise by the
// same rule, so that an automatic axis of the largest values holds its peak; a result beyond
// single precision is infinite, an axis that cannot be had.
TEST(NiceRoundUp, PastTheQuotientTheLeadingDigitsRiseAlike) {
    struct Case {
        float x;
        float result;
    };
    const Case cases[] = {
        {2.2e19f, 3e19f}, {3e19f, 4e19f}, {3.5e30f, 4e30f}, {1e32f, 1.1e32f}, {2.6e38f, 3e38f},
        // stored just below their decimal form, as 0.7 is: 1.4999999e25 rises to 1.5e25, and
        // 2.9999999e30 to 3e30
        {1.5e25f, 1.5e25f}, {3e30f, 3e30f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(NiceRoundUp(c.x), c.result) << c.x;
    for (const float x : {3.3e38f, std::numeric_limits<float>::max(), INFINITY, std::nanf("")})
        EXPECT_EQ(NiceRoundUp(x), INFINITY) << x;
}

TEST(SetWavePageMargins, SixPanelsOfFortyMillimetres) {
    PlotGeometry g;
    g.PlotWidth = 160;
    g.PlotHeight = 240;
    ASSERT_TRUE(SetWavePageMargins(g, 6));
    EXPECT_EQ(g.PlotTop, 15);
    EXPECT_EQ(g.PlotLeft, 35);
    EXPECT_EQ(g.FrameLeft, 35);
    EXPECT_EQ(g.FrameTop, 15);
    EXPECT_EQ(g.FrameRight, 195);   // 35 + 160
    EXPECT_EQ(g.FrameBottom, 255);  // 15 + the full 240
    EXPECT_EQ(g.PlotHeight, 40);    // 240 / 6
    EXPECT_EQ(g.OriginX, 35);

    struct Case {
        std::int16_t waves;
        float panel;
    };
    for (const Case& c : {Case{1, 240}, Case{4, 60}, Case{20, 12}}) {
        PlotGeometry p;
        p.PlotWidth = 160;
        p.PlotHeight = 240;
        ASSERT_TRUE(SetWavePageMargins(p, c.waves));
        EXPECT_EQ(p.PlotHeight, c.panel) << c.waves;
        EXPECT_EQ(p.FrameBottom, 255) << c.waves;
    }

    // A second call without resetting the height divides it again.
    ASSERT_TRUE(SetWavePageMargins(g, 6));
    EXPECT_FLOAT_EQ(g.PlotHeight, 40.0f / 6);
    EXPECT_FLOAT_EQ(g.FrameBottom, 55);

    // A page of no panels cannot be laid out: nothing changes.
    PlotGeometry none;
    none.PlotHeight = 240;
    EXPECT_FALSE(SetWavePageMargins(none, 0));
    EXPECT_EQ(none.PlotHeight, 240);
    EXPECT_EQ(none.PlotTop, 0);
}

// The margins of a time-history panel: 5 mm at top and bottom while its band keeps 5 mm, so
// that every page of up to 16 histories in portrait (15 mm panels) and of up to 10 in landscape
// is laid out as ever; lower panels, down to the 7.5 mm of 20 landscape histories, give way to
// a band of 5 mm, or of half the panel below 10 mm. The band is never empty.
TEST(WavePanelMargin, TheMarginsGiveWayWhereAPanelIsTooLowForThem) {
    struct Case {
        const char* page;
        float plotHeight;
        int waves;
        float margin;
    };
    const Case cases[] = {
        {"portrait, 1", 240, 1, 5},     {"portrait, 14", 240, 14, 5},   {"portrait, 15", 240, 15, 5},
        {"portrait, 16", 240, 16, 5},   {"portrait, 20", 240, 20, 3.5}, {"landscape, 1", 150, 1, 5},
        {"landscape, 10", 150, 10, 5},  {"landscape, 14", 150, 14, (150.0f / 14 - 5) / 2},
        {"landscape, 15", 150, 15, 2.5}, {"landscape, 16", 150, 16, 150.0f / 16 / 4},
        {"landscape, 20", 150, 20, 1.875}, {"the report's six", 240, 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const float h = c.plotHeight / static_cast<float>(c.waves);
        const float m = WavePanelMargin(h);
        EXPECT_FLOAT_EQ(m, c.margin);
        EXPECT_GT(h - 2 * m, 0);
    }
    EXPECT_EQ(WavePanelMargin(0), 0);
    EXPECT_EQ(WavePanelMargin(std::nanf("")), 0);
}

TEST(PlotXY, ValuesToPagePositions) {
    PlotGeometry g;
    g.OriginX = 35;
    g.ScaleX = 0.32f;  // 160 mm over 500 steps
    g.OriginY = 100;
    g.ScaleY = 2;  // 2 mm per unit, larger values higher on the page
    struct Case {
        float v, x, y;
    };
    for (const Case& c : {Case{0, 35, 100}, Case{500, 195, -900}, Case{10, 38.2f, 80}, Case{-10, 31.8f, 120}}) {
        EXPECT_FLOAT_EQ(g.PlotX(c.v), c.x) << c.v;
        EXPECT_FLOAT_EQ(g.PlotY(c.v), c.y) << c.v;
    }
}

TEST(GridValues, MultiplesOfTheIntervalUpToTheMaximum) {
    struct Case {
        float interval, max;
        int firstK;
        std::vector<float> values;
    };
    const Case cases[] = {
        {50, 200, 0, {0, 50, 100, 150, 200}},  // the first line is the zero line
        {50, 199, 0, {0, 50, 100, 150}},
        {12.5f, 50, 1, {12.5f, 25, 37.5f, 50}},  // the pore-pressure panel starts at 1
        {0, 100, 0, {}},                          // no grid
        {-5, 100, 0, {}},
        {10, -1, 0, {}},
        {0.1f, 0.3f, 0, {0, 0.1f, 0.2f, 0.3f}},  // 3 x 0.1f rounds to single 0.3f: the last line stays
    };
    for (const Case& c : cases) {
        const auto v = GridValues(c.interval, c.max, c.firstK);
        ASSERT_EQ(v.size(), c.values.size()) << c.interval << " " << c.max;
        for (std::size_t i = 0; i < v.size(); ++i) EXPECT_FLOAT_EQ(v[i], c.values[i]);
    }
    // The counter is a 16-bit integer: every line up to k = 32767 is given, and no more, so
    // degenerate axes end after a bounded number of lines.
    const struct {
        float interval, max;
        int firstK;
        std::size_t count;
        float last;
    } bounded[] = {
        {1, 1454, 1, 1454, 1454},           // past the thousandth line
        {1, 32767, 1, 32767, 32767},        // the counter's last value
        {1, 40000, 1, 32767, 32767},        // beyond it: the loop stops there
        {1, 40000, 0, 32768, 32767},        // a grid from the zero line holds one more
        {1e-30f, 1, 0, 32768, 32767e-30f},  // a tiny interval
        {1, INFINITY, 1, 32767, 32767},     // an infinite maximum
    };
    for (const auto& c : bounded) {
        const auto v = GridValues(c.interval, c.max, c.firstK);
        ASSERT_EQ(v.size(), c.count) << c.interval << " " << c.max << " " << c.firstK;
        EXPECT_FLOAT_EQ(v.back(), c.last) << c.interval << " " << c.max << " " << c.firstK;
    }
    EXPECT_TRUE(GridValues(1, NAN, 0).empty());
}

TEST(StoredStepTime, FirstStoredStepIsTheStartOfTheRecord) {
    struct Case {
        long long step;
        double dt, seconds;
    };
    for (const Case& c : {Case{1, 0.01, 0}, Case{2, 0.01, 0.01}, Case{101, 0.01, 1.0}, Case{501, 0.02, 10.0},
                          Case{65536, 0.005, 327.675}})
        EXPECT_NEAR(StoredStepTime(c.step, c.dt), c.seconds, 1e-9) << c.step;
    EXPECT_EQ(StoredStepTime(1, 1), 0);  // on a step axis, stored step j stands at j - 1
    EXPECT_EQ(StoredStepTime(7, 1), 6);
}

}  // namespace
}  // namespace morv::report
