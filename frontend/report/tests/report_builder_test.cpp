// The result report's document, built from small hand-made runs: page groups, paper, automatic
// axes, shading, the rewritten page plan, clipping, and the mends (range at every build, the
// run's own layer count, zero maxima).
#include "report/report_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/figure_scale.h"
#include "platform/draw_recording.h"
#include "platform/tests/figure_checks.h"
#include "platform/tests/qt_app_env.h"
#include "report_fixture.h"
#include "text/number_text.h"

namespace morv::report {
namespace {

using platform::DrawOp;
using testing::FixtureRun;
using testing::OpsOf;
using platform::PreviewDocument;

constexpr double kTw = 56.7;  // twips per millimetre of the report

const platform::FixedTextMetrics kMetrics;

bool HasText(const PreviewDocument& doc, int page, const std::string& s) {
    for (const DrawOp& op : OpsOf(doc, page))
        if (op.kind == DrawOp::Kind::Text && op.text == s) return true;
    return false;
}

// A report window's load, then one build on doc.
ReportPages LoadAndBuild(FixtureRun& run, PreviewDocument& doc) {
    ResultReport r = run.report();
    r.Load();
    return r.BuildReport(doc);
}

// Page count and the page each button shows, for small and large columns.
TEST(ResultReportDocument, PageGroupsAndButtons) {
    struct Case {
        int nl, total, wavePage;
    };
    for (const Case& k : {Case{1, 3, 3}, Case{5, 3, 3}, Case{7, 5, 4}, Case{12, 7, 5}, Case{99, 38, 22}}) {
        FixtureRun run(k.nl, 20);
        ResultReport r = run.report();
        r.Load();
        PreviewDocument doc(&kMetrics);
        const ReportPages p = r.BuildReport(doc);
        EXPECT_EQ(doc.pageCount(), k.total) << k.nl;
        EXPECT_EQ(p.total(), k.total) << k.nl;
        EXPECT_EQ(p.waveButtonPage(), k.wavePage) << k.nl;
        // the buttons' pages open their groups
        EXPECT_TRUE(HasText(doc, 1, "最大応答値の深度分布図")) << k.nl;
        EXPECT_TRUE(HasText(doc, p.loopButtonPage(), "応力ひずみ関係と応力経路 #1")) << k.nl;
        EXPECT_TRUE(HasText(doc, p.waveButtonPage(), "加速度時刻歴波形　#1")) << k.nl;
        EXPECT_TRUE(HasText(doc, p.waveButtonPage() - 1, "応力ひずみ関係と応力経路 #" + std::to_string(p.loopPages)));
        // the base is the last history: on the last page
        EXPECT_TRUE(HasText(doc, k.total, "Layer No. " + std::to_string(k.nl + 1))) << k.nl;
        // a second build gives the same document
        PreviewDocument again(&kMetrics);
        r.BuildReport(again);
        EXPECT_EQ(again.pageCount(), k.total);
        EXPECT_EQ(again.page(1).ops.size(), doc.page(1).ops.size());
    }
}

// A4 landscape for a depth axis up to 150 mm, A3 portrait beyond; the later pages are portrait
// on the same paper.
TEST(ResultReportDocument, DepthPagePaper) {
    for (float length : {135.0f, 150.0f, 150.5f}) {
        FixtureRun run(7);
        run.depth.DepLength = length;
        ResultReport r = run.report();
        r.Load();
        PreviewDocument doc(&kMetrics);
        r.BuildReport(doc);
        const bool a3 = length > 150.0f;
        EXPECT_EQ(doc.page(1).paper.paperCode, a3 ? 8 : 9) << length;
        EXPECT_EQ(doc.page(1).paper.landscape, !a3) << length;
        EXPECT_EQ(doc.page(2).paper.paperCode, a3 ? 8 : 9);
        EXPECT_FALSE(doc.page(2).paper.landscape);
        EXPECT_FALSE(doc.page(5).paper.landscape);
    }
}

// A largest acceleration of 2.5 m/s2 (250 cm/s2): maximum 1.3 x 250 = 325, minimum
// -0.15 x 325 = -48.75, interval NiceRoundUp(250) / 2 = 150, grid labels 0, 150, 300. On the
// 35 mm panel at x0 = 70 mm (after three 20 mm panels from 10 mm) the zero line lies
// 35 x 48.75 / 373.75 = 4.565 mm right of the left edge.
TEST(ResultReportDocument, AutomaticAxes) {
    FixtureRun run(5);
    run.items.ItemMax[4] = 999.0f;  // a value from the axis dialog is replaced
    ResultReport r = run.report();
    r.Load();
    PreviewDocument doc(&kMetrics);
    r.BuildReport(doc);
    EXPECT_FLOAT_EQ(run.items.ItemMax[4], 325.0f);
    EXPECT_FLOAT_EQ(run.items.ItemMin[4], -48.75f);
    EXPECT_FLOAT_EQ(run.items.ItemInterval[4], 150.0f);
    EXPECT_TRUE(HasText(doc, 1, "150"));
    EXPECT_TRUE(HasText(doc, 1, "300"));
    EXPECT_FALSE(HasText(doc, 1, "450"));
    const double zeroX = std::floor((70.0 + 35.0 * 48.75 / 373.75) * kTw + 0.5);
    int dashes = 0;
    for (const DrawOp& op : OpsOf(doc, 1))
        if (op.kind == DrawOp::Kind::Line && op.x1 == zeroX && op.x2 == zeroX) ++dashes;
    EXPECT_GT(dashes, 50);  // the dashed zero line down the 135 mm axis, 1 mm on, 0.5 mm off
}

// Only layers below the water table that are not clay, in an effective-stress run, are shaded;
// each of the nine panels shades them.
TEST(ResultReportDocument, ShadingOnlyOnLiquefactionTargets) {
    auto fills = [](FixtureRun& run) {
        ResultReport r = run.report();
        r.Load();
        PreviewDocument doc(&kMetrics);
        r.BuildReport(doc);
        int n = 0;
        for (const DrawOp& op : OpsOf(doc, 1))
            if (op.kind == DrawOp::Kind::Fill) {
                EXPECT_EQ(op.state.brushColor, platform::MakeRgb(200, 255, 255));
                ++n;
            }
        return n;
    };
    FixtureRun eff(5);
    EXPECT_EQ(fills(eff), 9 * 4);  // layers 2..5
    FixtureRun clay(5);
    clay.c.LayIFGEF[3] = 1;
    EXPECT_EQ(fills(clay), 9 * 3);
    FixtureRun total(5);
    total.c.ISTP = 0;
    EXPECT_EQ(fills(total), 0);
}

// The report rewrites pages 1..PageCount of the plan: six slots a page of the rows 1..NL + 1,
// empty slots after the base, the titles; higher pages and the lengths and scales stay.
TEST(ResultReportDocument, RewritesThePagePlan) {
    FixtureRun run(7);
    run.plan.PageCount = 5;
    run.plan.PageTitle[3] = "kept";
    run.plan.PageChannel[3][1] = 15;
    run.plan.PageLength[1] = 0.0f;
    ResultReport r = run.report();
    r.Load();
    PreviewDocument doc(&kMetrics);
    r.BuildReport(doc);
    EXPECT_EQ(run.plan.PageCount, 2);
    const std::int16_t page1[] = {11, 21, 31, 41, 51, 61}, page2[] = {71, 81, 0, 0, 0, 0};
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(run.plan.PageChannel[1][static_cast<std::size_t>(s)], page1[s - 1]);
        EXPECT_EQ(run.plan.PageChannel[2][static_cast<std::size_t>(s)], page2[s - 1]);
    }
    EXPECT_EQ(run.plan.PageWaves[1], 6);
    EXPECT_EQ(run.plan.PageTitle[2], "加速度時刻歴波形　#2");
    EXPECT_EQ(run.plan.PageTitle[3], "kept");
    EXPECT_EQ(run.plan.PageChannel[3][1], 15);
    // six layers: the base alone on page 2
    FixtureRun six(6);
    ResultReport r6 = six.report();
    r6.Load();
    r6.BuildReport(doc);
    EXPECT_EQ(six.plan.PageCount, 2);
    EXPECT_EQ(six.plan.PageChannel[2][1], 71);
    EXPECT_EQ(six.plan.PageChannel[2][2], 0);
}

// A fixed scale of 100 cm/s2 for the surface history (peak 250): clipped, the curve stays in the
// band of slot 1 (page y 20..50 mm); unclipped it runs beyond it, up past the page's top band.
TEST(ResultReportDocument, ClippingWithAndWithoutPageClip) {
    for (int clip : {1, 0}) {
        FixtureRun run(5);
        run.plan.PageScale[1][1] = 100.0f;
        run.plan.PageClip = static_cast<std::int16_t>(clip);
        ResultReport r = run.report();
        r.Load();
        PreviewDocument doc(&kMetrics);
        const ReportPages p = r.BuildReport(doc);
        double top = 1e9;
        for (const DrawOp& op : OpsOf(doc, p.waveButtonPage())) {
            if (op.state.penWidth != 9) continue;
            if (op.kind == DrawOp::Kind::Line) top = std::min({top, op.y1, op.y2});
            for (const platform::FigurePoint& q : op.points) top = std::min(top, q.y);  // the curve
        }
        if (clip == 1) EXPECT_GE(top, std::floor(20.0 * kTw + 0.5) - 1) << "clipped";
        else EXPECT_LT(top, 15.0 * kTw) << "unclipped";
    }
}

// A change of the depth range while the report is open reaches the next build: the curves stay
// within the panels (the plot ends at 31.7 + 135 mm on A4, the base-value box 6.4 mm lower).
TEST(ResultReportDocument, DepthRangeRecomputedAtEveryBuild) {
    FixtureRun run(10);
    ResultReport r = run.report();
    r.Load();
    PreviewDocument doc(&kMetrics);
    r.BuildReport(doc);
    run.depth.DepMax = 10.0f;  // the depth-scale dialog halves the range
    r.BuildReport(doc);
    double bottom = 0;
    for (const DrawOp& op : OpsOf(doc, 1)) {
        if (op.kind == DrawOp::Kind::Line) bottom = std::max({bottom, op.y1, op.y2});
        for (const platform::FigurePoint& q : op.points) bottom = std::max(bottom, q.y);  // the curves
    }
    EXPECT_LE(bottom, std::floor((31.7 + 135.0) * kTw + 0.5) + 1);
    // an empty range, and ranges whose scale does not fit (135 mm over 1e-38 m, down to a bottom
    // beyond single precision): frames and titles, never a division by zero nor an infinite
    // scale; the nine panels of a scale that does not fit say that their values are too large
    for (const auto& [top, bottom] : {std::pair{10.0f, 10.0f}, std::pair{0.0f, 1e-38f}, std::pair{0.0f, INFINITY}}) {
        SCOPED_TRACE(bottom);
        run.depth.DepMin = top;
        run.depth.DepMax = bottom;
        r.BuildReport(doc);
        int words = 0;
        for (const DrawOp& op : OpsOf(doc, 1)) words += op.text == platform::kValuesTooLargeText;
        EXPECT_EQ(words, top == bottom ? 0 : 9);
        // on the sheet (A4 landscape, 297 x 210 mm), as every figure of the page is
        auto onSheet = [](double x, double y) { return std::fabs(x) <= 297 * kTw && std::fabs(y) <= 210 * kTw; };
        for (const DrawOp& op : OpsOf(doc, 1)) {
            ASSERT_TRUE(onSheet(op.x1, op.y1) && onSheet(op.x2, op.y2)) << op.x1 << " " << op.y1 << " " << op.y2;
            for (const platform::FigurePoint& q : op.points) ASSERT_TRUE(onSheet(q.x, q.y));
        }
        EXPECT_TRUE(HasText(doc, 1, "最大応答値の深度分布図"));
        EXPECT_FALSE(HasText(doc, 1, "   0.00")) << "a depth label on a page without a depth scale";
    }
}

// The report draws the run's layer count: a case edited to 3 layers after a 7-layer run still
// gets the pages of 7 layers.
TEST(ResultReportDocument, UsesTheRunsLayerCount) {
    FixtureRun run(7);
    ResultReport r = run.report();
    r.Load();
    run.c.NL = 3;
    PreviewDocument doc(&kMetrics);
    EXPECT_EQ(r.BuildReport(doc).total(), 5);
    EXPECT_EQ(doc.pageCount(), 5);
    EXPECT_TRUE(HasText(doc, 5, "Layer No. 8"));
}

// The peak caption: the surface's largest magnitude is -2.5 m/s2 at stored step 5, which lies
// at (5 - 1) x 0.02 = 0.08 s with the run's time step, whatever time step the case holds now;
// the minus sign stays.
TEST(ResultReportDocument, PeakCaptionWithTheRunsTimeStep) {
    FixtureRun run(5, 60, 0.02f);
    run.c.DT = 0.005f;
    PreviewDocument doc(&kMetrics);
    const ReportPages p = LoadAndBuild(run, doc);
    EXPECT_TRUE(HasText(doc, p.waveButtonPage(), "max=-250.00 cm/s2 (t=0.08s)"));
}

// A run of 20 s of a 40.96 s record at 0.01 s (NDATA 4096, 2001 stored steps): the time axes of
// the acceleration pages span the whole record, 4096 steps from x 35 to 195 mm, with the long
// ticks labelled 0 to 40 s.
TEST(ResultReportDocument, TimeAxisOfARunShorterThanItsRecord) {
    FixtureRun run(1, 2001, 0.01f);
    run.c.NDATA = 4096;
    PreviewDocument doc(&kMetrics);
    const int page = LoadAndBuild(run, doc).waveButtonPage();
    for (const char* label : {"0", "10", "20", "30", "40"}) EXPECT_TRUE(HasText(doc, page, label)) << label;
    EXPECT_FALSE(HasText(doc, page, "50"));
    // the time axis of the surface's panel: the band's bottom edge, 35 mm below the slot top 15
    const double yb = std::floor((15.0 + 35.0) * kTw + 0.5);
    double right = 0;
    for (const DrawOp& op : OpsOf(doc, page))
        if (op.kind == DrawOp::Kind::Line && op.y1 == yb && op.y2 == yb) right = std::max({right, op.x1, op.x2});
    EXPECT_EQ(right, std::floor(195.0 * kTw + 0.5));
}

// Maxima of 0 (a store whose maxima were never raised) draw without dividing by zero.
TEST(ResultReportDocument, ZeroMaximaNeverDivide) {
    FixtureRun run(3, 10);
    float* mx = run.store.maxValues();
    for (int i = 0; i < 9 * 4; ++i) mx[i] = 0.0f;
    for (int j = 1; j <= 10; ++j) {
        float* s = run.store.slotValues(j);
        for (int i = 0; i < 9 * 4; ++i) s[i] = 0.0f;
    }
    ResultReport r = run.report();
    r.Load();
    PreviewDocument doc(&kMetrics);
    r.BuildReport(doc);
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const DrawOp& op : OpsOf(doc, p)) {
            ASSERT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) && std::isfinite(op.y2))
                << "page " << p;
            for (const platform::FigurePoint& q : op.points) ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << p;
        }
}

// The stress-strain pages: five rows a page, the layer caption with its depth range (".00" drops
// the leading zero of a depth below 1 m), and the tick labels of the tau axis (max 10 kN/m2:
// H 11, e 2, m 10 -> ticks -10, -5, 0, 5, 10).
TEST(ResultReportDocument, LoopPageCaptionsAndTicks) {
    FixtureRun run(6);
    run.c.LayDepth[1] = 0.8f;
    ResultReport r = run.report();
    r.Load();
    PreviewDocument doc(&kMetrics);
    r.BuildReport(doc);
    EXPECT_TRUE(HasText(doc, 2, "1層目"));
    EXPECT_TRUE(HasText(doc, 2, "(0.00～.80m)"));
    EXPECT_TRUE(HasText(doc, 2, "5層目"));
    EXPECT_FALSE(HasText(doc, 2, "6層目"));
    EXPECT_TRUE(HasText(doc, 3, "6層目"));
    EXPECT_TRUE(HasText(doc, 2, "-10"));
    EXPECT_TRUE(HasText(doc, 2, "5"));
}

// The labels under a stress-strain or stress-path panel stand a digit apart (1.25 mm at 2.5 mm
// text by the fixed metrics: 10 twips per point and byte) at one regular step: where they would
// run into each other every 2nd, 5th, ... tick counted from 0 keeps its label, the least step
// that keeps the widest label and the digit apart; every tick stays. Panels are 50 mm wide.
//  sigma'v 3.6E+37: axis 0..3.96E+37, ticks every 5E+36, 6.31 mm apart; "1.5E+37" 8.75 mm and
//   the digit -> every 2nd.
//  strain 5.4E+37: axis +-5.94E+37, ticks every 2E+37, 8.42 apart; "-4E+37" 7.5 and the digit
//   -> every 2nd.
//  sigma'v 60 (the fixture's): ticks every 10, 7.58 apart, labels of 2 bytes: every one.
TEST(ResultReportDocument, LoopLabelsStandAtOneRegularStepOnRoundMultiples) {
    struct Case {
        int layer, kind;
        float max;  // 0: the fixture's
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {1, app::ResSigV, 3.6e37f, {"0", "1E+37", "2E+37", "3E+37"}},
        {2, app::ResStrain, 5.4e37f, {"-4E+37", "0", "4E+37"}},
        {3, app::ResSigV, 0, {"0", "10", "20", "30", "40", "50", "60"}},
    };
    FixtureRun run(3);
    const std::size_t nn = 4;
    for (const Case& k : cases)
        if (k.max > 0) run.store.maxValues()[std::size_t(k.kind - 1) * nn + std::size_t(k.layer - 1)] = k.max;
    ResultReport r = run.report();
    r.Load();
    PreviewDocument doc(&kMetrics);
    r.BuildReport(doc);
    for (const Case& k : cases) {
        SCOPED_TRACE("layer " + std::to_string(k.layer));
        // the row's panel: 50 mm from 40 (strain) or 130 (sigma'v), its labels from 1 mm below
        // its bottom at 20 + 48 (row - 1) + 35
        const double left = k.kind == app::ResStrain ? 40 : 130, bottom = 20 + 48 * (k.layer - 1) + 35;
        std::vector<DrawOp> labels;
        for (const DrawOp& op : OpsOf(doc, 2))
            if (op.kind == DrawOp::Kind::Text && op.x1 > (left - 5) * kTw && op.x1 < (left + 55) * kTw &&
                op.y1 > bottom * kTw && op.y1 < (bottom + 4) * kTw && op.text.find_first_not_of("0123456789+-.E") == std::string::npos)
                labels.push_back(op);
        std::sort(labels.begin(), labels.end(), [](const DrawOp& a, const DrawOp& b) { return a.x1 < b.x1; });
        std::vector<std::string> texts;
        for (const DrawOp& op : labels) texts.push_back(op.text);
        EXPECT_EQ(texts, k.labels);
        // one arithmetic row on multiples of its step, a digit apart
        ASSERT_GE(labels.size(), 2u);
        const double step = text::leadingNumber(texts[1]) - text::leadingNumber(texts[0]);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const double v = text::leadingNumber(texts[i]);
            EXPECT_NEAR(v / step, std::round(v / step), 1e-6) << texts[i];
            if (i == 0) continue;
            EXPECT_NEAR(v - text::leadingNumber(texts[i - 1]), step, 1e-6 * step) << texts[i];
            const double width = kMetrics.widthTwips(texts[i - 1], "", 2.5 / 25.4 * 72);
            EXPECT_GE(labels[i].x1, labels[i - 1].x1 + width + 1.25 * kTw - 1) << texts[i];
        }
    }
}

// The grid labels of the depth page's Vs panel (35 mm wide) under the interval typed for it:
// every line is drawn, and the labels written stand a digit apart at one regular step on round
// multiples of the interval, from 0: every 1st, 2nd, 5th, 10th, 20th ... line. (A fine
// interval wrote every label over its neighbours.)
TEST(ResultReportDocument, ValuePanelGridLabelsStandAtOneRegularStep) {
    for (const float interval : {100.0f, 50.0f, 20.0f, 10.0f, 5.0f, 1.0f}) {
        SCOPED_TRACE("an interval of " + std::to_string(interval));
        FixtureRun run(3);
        run.items.ItemWidth[2] = 35;
        run.items.ItemMin[2] = 0;
        run.items.ItemMax[2] = 400;
        run.items.ItemInterval[2] = interval;
        PreviewDocument doc(&kMetrics);
        LoadAndBuild(run, doc);
        // the panel's left edge: 10 mm and the widths of the panels before it
        double left = 10;
        for (int p = 1; p <= 9 && run.items.ItemOrder[std::size_t(p)] != 2; ++p)
            left += run.items.ItemWidth[std::size_t(run.items.ItemOrder[std::size_t(p)])];
        // its grid labels: the top row of whole numbers over the panel
        std::map<double, std::vector<DrawOp>> rows;
        for (const DrawOp& op : OpsOf(doc, 1))
            if (op.kind == DrawOp::Kind::Text && op.x1 > (left - 3) * kTw && op.x1 < (left + 36) * kTw &&
                op.text.find_first_not_of("0123456789") == std::string::npos)
                rows[op.y1].push_back(op);
        ASSERT_FALSE(rows.empty());
        std::vector<DrawOp> labels = rows.begin()->second;
        ASSERT_GE(labels.size(), 2u);
        std::sort(labels.begin(), labels.end(), [](const DrawOp& a, const DrawOp& b) { return a.x1 < b.x1; });
        EXPECT_EQ(labels[0].text, "0");
        const long step = std::stol(labels[1].text);
        long k = std::lround(step / interval);
        EXPECT_FLOAT_EQ(float(k) * interval, float(step));
        while (k % 10 == 0) k /= 10;
        EXPECT_TRUE(k == 1 || k == 2 || k == 5) << "a step of " << step;
        for (std::size_t i = 1; i < labels.size(); ++i) {
            EXPECT_EQ(std::stol(labels[i].text) - std::stol(labels[i - 1].text), step) << labels[i].text;
            EXPECT_GE(labels[i].x1, labels[i - 1].x1 + kMetrics.widthTwips(labels[i - 1].text, "", 3 / 25.4 * 72))
                << labels[i - 1].text << " runs into " << labels[i].text;
        }
    }
}


// The grid labels over the depth page's panels, side by side from 10 mm: each panel's labels,
// measured in the page's metrics, stand a digit of their font apart from one another and from
// every label of the neighbouring panels, so that no two read as one number ("100" at the end
// of the Vs panel's grid and "0" at the start of the density panel's read "1000"); a panel too
// narrow to hold a label a digit inside its frame writes none. The curve panels take their
// automatic axes (0, 150 and 300 of 2.5 m/s2 on the acceleration panel); the Vs and density
// panels a grid typed into the axis settings (their span is 100 across the panel; no line and
// no label past their frame).
TEST(ResultReportDocument, GridLabelsOfNeighbouringPanelsStandADigitApart) {
    struct Case {
        const char* name;
        float valueWidth, curveWidth;  // the Vs and density panels, the curve panels (mm)
        float valueInterval;           // the grid of the Vs and density panels, 0 to 100
    };
    const Case cases[] = {
        {"the report's widths", 20, 35, 0},
        {"Vs 0 to 100 by 50 beside density 0 to 100 by 25", 35, 35, 50},
        {"value panels of 20 mm by 10", 20, 35, 10},
        {"curve panels of 12 mm", 20, 12, 0},
        {"curve panels of 8 mm", 20, 8, 0},
        {"the narrowest panels", 1, 1, 50},
        {"panels of 5 mm", 5, 5, 50},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FixtureRun run(5);
        ResultReport r = run.report();
        r.Load();
        for (int item = 1; item <= PlotItemSettings::kItems; ++item)
            run.items.ItemWidth[std::size_t(item)] = item == 1 ? 20 : item <= 3 ? k.valueWidth : k.curveWidth;
        for (const int item : {2, 3}) {
            run.items.ItemMin[std::size_t(item)] = 0;
            run.items.ItemMax[std::size_t(item)] = 100;
            run.items.ItemInterval[std::size_t(item)] = item == 2 ? k.valueInterval : k.valueInterval / 2;
        }
        PreviewDocument doc(&kMetrics);
        r.BuildReport(doc);
        // the labels over each panel, left to right: numbers above the plot top (31.7 mm on A4)
        std::vector<double> edges{10 * kTw};
        for (int p = 1; p <= 9; ++p)
            edges.push_back(edges.back() + run.items.ItemWidth[std::size_t(run.items.ItemOrder[std::size_t(p)])] * kTw);
        platform::RecordingSurface measure(1.0, &kMetrics);
        const auto panels = morv::testing::PanelLabelsOf(OpsOf(doc, 1), measure, 31.7 * kTw, edges);
        morv::testing::ExpectLabelsADigitApart(panels, 1);
        std::size_t written = 0;
        for (const auto& p : panels) written += p.size();
        if (k.curveWidth >= 20) {
            EXPECT_GE(written, 6u);
        }
    }
}

}  // namespace
}  // namespace morv::report
