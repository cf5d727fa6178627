// th_viewer_test.cpp - the time-history pages read back from a recording surface: labels,
// ticks, captions, the pore-pressure panel, clipping, paging and printing.
#include <gtest/gtest.h>

#include <cmath>

#include "histories/tests/th_fixture.h"

namespace morv::histories {
namespace {

using platform::DrawOp;
using testing::OpsOf;
using testing::RecordingPaper;
using testing::RecordingWindow;
using testing::SmallRun;
using testing::TextsOf;
using Texts = std::vector<std::string>;

// Ticks of the time axis: vertical lines hanging from the axis at y = axisY.
std::vector<DrawOp> TicksAt(const platform::RecordingSurface& s, double axisY) {
    std::vector<DrawOp> out;
    for (const DrawOp& op : OpsOf(s, DrawOp::Kind::Line))
        if (op.x1 == op.x2 && std::fabs(op.y1 - axisY) < 1e-4 && op.y2 > op.y1) out.push_back(op);
    return out;
}

// One acceleration panel whose largest value, -5.25 cm/s2, is stored step `peakSlot`.
struct AccCase {
    float dt;
    int ndata;
    int peakSlot;
    int tickEvery;       // steps between ticks
    const char* tCaption;
};

TEST(WavePage, AccelerationPanelOnScreenAtTwoTimeSteps) {
    // 20 s of record either way. DT 0.01: Int(100 + 0.3) = 100 steps a tick (1 s), long ticks
    // every 10 s; the peak at stored step 513 is t = 512 x 0.01 = 5.12 s, two decimals.
    // DT 0.005: 200 steps a tick; the peak at stored step 1025 is t = 1024 x 0.005 = 5.120 s,
    // three decimals since DT is below 0.01. Scale: the round-up of 5.25 is 6.
    for (const AccCase& k : {AccCase{0.01f, 2001, 513, 100, " (t=5.12s)"}, AccCase{0.005f, 4001, 1025, 200, " (t=5.120s)"}}) {
        SmallRun r(1, k.ndata, k.dt);
        r.set(app::ResAcc, 1, k.peakSlot, -0.0525f);
        r.set(app::ResAcc, 1, 7, 0.03f);
        r.onePage({11});
        WaveViewer v(r.c, r.store, r.plan);
        RecordingWindow w;
        v.DrawPage(w);
        EXPECT_EQ(TextsOf(w.rec), (Texts{"-6", "-3", "  0", " 3", " 6", "加", "速", "度", "(cm/s", "2", ")", "Layer No.1",
                                         "max=-5.25 cm/s", "2", k.tCaption, " 0", " 10", " 20", "時間 (s)", "時刻歴波形 #1"}))
            << k.dt;
        EXPECT_EQ(w.caption, "時刻歴波形  1/1");
        EXPECT_EQ(v.ShownSteps, k.ndata - 1);
        EXPECT_FLOAT_EQ(v.AmpScale, 6.0f);

        // The band of a single panel runs 5 mm inside its slot: -6 at 15 + 240 - 5 = 250.
        const auto ticks = TicksAt(w.rec, 250.0);
        ASSERT_EQ(ticks.size(), 21u);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_NEAR(ticks[i].x1, 35 + 160.0 * double(i) * k.tickEvery / (k.ndata - 1), 1e-3);
            EXPECT_NEAR(ticks[i].y2 - ticks[i].y1, i % 10 == 0 ? 2.0 : 1.5, 1e-4) << i;
        }
        // Time labels: 5 mm left of their long tick, 2 mm above the bottom of the panel.
        const auto texts = OpsOf(w.rec, DrawOp::Kind::Text);
        const DrawOp& ten = texts[16];
        EXPECT_EQ(ten.text, " 10");
        EXPECT_NEAR(ten.x1, 35 + 80 - 5, 1e-3);
        EXPECT_NEAR(ten.y1, 240 + 15 - 2, 1e-3);
        // The vertical title and the unit at their screen places, 6 pt; the superscript at 3 pt.
        EXPECT_NEAR(texts[5].x1, 35 - 19, 1e-4);
        EXPECT_NEAR(texts[5].y1, 15 + 240 * 3.0 / 16, 1e-3);
        EXPECT_NEAR(texts[8].x1, 30, 1e-4);
        EXPECT_NEAR(texts[8].y1, 13.5, 1e-4);
        EXPECT_EQ(texts[9].state.fontSize, 3);
        EXPECT_EQ(texts[8].state.fontSize, 6);
        EXPECT_EQ(texts[19].state.fontName, "ＭＳ 明朝");
        EXPECT_EQ(texts[19].state.fontSize, 8);
        // The caption line lies one 6 pt text line below the unit line.
        EXPECT_GT(texts[11].y1, texts[8].y1 + 1.5);
        EXPECT_NEAR(texts[12].x1, 35 + 85, 1e-4);
    }
}

TEST(WavePage, AccelerationPanelOnPaper) {
    SmallRun r(1, 2001, 0.01f);
    r.set(app::ResAcc, 1, 513, -0.0525f);
    r.onePage({11});
    WaveViewer v(r.c, r.store, r.plan);
    RecordingPaper p;
    ASSERT_TRUE(v.PrintAllPages(p));
    // On paper the time labels stand under every panel, written with the ticks; the caption
    // names "Layer No. " with a blank.
    EXPECT_EQ(TextsOf(p.rec), (Texts{" 0", " 10", " 20", "-6", "-3", "  0", " 3", " 6", "加", "速", "度", "(cm/s", "2",
                                     ")", "Layer No. 1", "max=-5.25 cm/s", "2", " (t=5.12s)", "時間 (s)", "時刻歴波形 #1"}));
    const auto texts = OpsOf(p.rec, DrawOp::Kind::Text);
    EXPECT_NEAR(texts[1].x1, 115 - 2, 1e-3);  // 2 mm left of the tick at 10 s
    EXPECT_NEAR(texts[1].y1, 252, 1e-3);      // at the tick's lower end
    EXPECT_EQ(texts[8].state.fontSize, 8);    // title
    EXPECT_NEAR(texts[8].x1, 35 - 12, 1e-4);
    EXPECT_NEAR(texts[8].y1, 15 + 240 * 5.0 / 16 - 2, 1e-3);
    EXPECT_EQ(texts[11].state.fontSize, 7);  // unit
    EXPECT_NEAR(texts[11].y1, 16, 1e-4);
    EXPECT_EQ(texts[14].state.fontSize, 8);  // caption
    EXPECT_EQ(texts[19].state.fontSize, 10.5);
    const auto ticks = TicksAt(p.rec, 250.0);
    ASSERT_EQ(ticks.size(), 21u);
    EXPECT_NEAR(ticks[1].y2 - ticks[1].y1, 1.0, 1e-4);
    EXPECT_EQ(p.sheets, std::vector<bool>{false});
    EXPECT_TRUE(p.ended);
}

TEST(WavePage, PorePressureRatioPanel) {
    // Layer 2 builds 5 kN/m2 of excess pressure at most; its largest effective vertical stress
    // is 10 kN/m2, so the ratio peaks at 0.5 and the automatic scale of a ratio is 1.
    SmallRun r(2, 101, 0.01f);
    r.set(app::ResExcessPwp, 2, 51, 5.0f);
    r.setMax(app::ResSigV, 2, 10.0f);
    r.onePage({27});
    WaveViewer v(r.c, r.store, r.plan);
    RecordingWindow w;
    v.DrawPage(w);
    EXPECT_EQ(TextsOf(w.rec), (Texts{"  0", "0.2", "0.4", "0.6", "0.8", " 1", "過", "剰", "間", "隙", "水", "圧", "比",
                                     "Layer No.2", " 0", "時間 (s)", "時刻歴波形 #1"}));
    // A closed frame from the zero line, 5 mm above the panel's bottom, to the scale, 5 mm below
    // its top: four sides besides the page frame.
    const auto lines = OpsOf(w.rec, DrawOp::Kind::Line);
    int frameSides = 0;
    for (const DrawOp& op : lines)
        if ((std::fabs(op.y1 - 250) < 1e-4 && std::fabs(op.y2 - 250) < 1e-4 && std::fabs(std::fabs(op.x2 - op.x1) - 160) < 1e-3) ||
            (std::fabs(op.y1 - 20) < 1e-4 && std::fabs(op.y2 - 20) < 1e-4 && std::fabs(std::fabs(op.x2 - op.x1) - 160) < 1e-3))
            ++frameSides;
    EXPECT_GE(frameSides, 2);  // the two long sides (the axis itself is one more line on 250)
    EXPECT_FLOAT_EQ(v.AmpScale, 1.0f);
    const auto texts = OpsOf(w.rec, DrawOp::Kind::Text);
    EXPECT_NEAR(texts[13].y1, 15 - 1, 1e-4);  // caption one above the slot top
}

TEST(WavePage, AmplitudeLabelsOfFixedScales) {
    struct Case {
        float scale;
        Texts screen, paper;
    };
    const Case cases[] = {
        {1.5f, {"-1.5", "-0.75", "  0", "0.75", " 1.5"}, {"-1.5", "-0.75", "  0", "0.75", " 1.5"}},
        {200.0f, {"-200", "-100", "  0", " 100", " 200"}, {"-200", "-100", "  0", " 100", " 200"}},
        // below 1 the screen keeps six decimals and paper five: 0.000017 -> 0.00002
        {0.000034f, {"-0.000034", "-0.000017", "  0", "0.000017", "0.000034"}, {"-0.00003", "-0.00002", "  0", "0.00002", "0.00003"}},
    };
    for (const Case& k : cases) {
        SmallRun r(1, 11, 0.01f);
        r.set(app::ResAcc, 1, 3, k.scale / 100);  // a peak on the edge of the band (m/s2)
        r.onePage({11});
        r.plan.PageScale[1][1] = k.scale;
        WaveViewer v(r.c, r.store, r.plan);
        RecordingWindow w;
        v.DrawPage(w);
        const Texts shown = TextsOf(w.rec);
        EXPECT_EQ(Texts(shown.begin(), shown.begin() + 5), k.screen) << k.scale;
        RecordingPaper p;
        v.PrintAllPages(p);
        const Texts printed = TextsOf(p.rec);
        EXPECT_EQ(Texts(printed.begin() + 1, printed.begin() + 6), k.paper) << k.scale;
    }
}

TEST(WavePage, ClippedCurveRunsAlongTheBand) {
    // Scale 1 cm (0.01 m) with clipping on, 4 steps over 160 mm: x = 35 + 40 k; the zero line at
    // 135 and 115 mm per cm, so y(0.5) = 77.5, y(1) = 20, y(-1) = 250.
    struct Case {
        std::vector<float> cm;
        std::vector<std::pair<double, double>> points;  // where the pen goes after the zero line
    };
    const Case cases[] = {
        // up to 2 between two samples and back: crossings a third and two thirds of a step on
        {{0, 0.5f, 2, 0.5f, 0}, {{75, 77.5}, {75 + 40.0 / 3, 20}, {115 + 80.0 / 3, 20}, {155, 77.5}, {195, 135}}},
        // from 3 to -3 in one step: along the top, across the band at 1/3 and 2/3 of the step,
        // along the bottom, and back in two thirds of the way from -3 to 0
        {{0, 0.5f, 3, -3, 0},
         {{75, 77.5}, {83, 20}, {115 + 40.0 / 3, 20}, {115 + 80.0 / 3, 250}, {155 + 80.0 / 3, 250}, {195, 135}}},
    };
    for (const Case& k : cases) {
        SmallRun r(1, 5, 1.0f);
        for (std::size_t i = 0; i < k.cm.size(); ++i) r.set(app::ResAcc, 1, static_cast<int>(i) + 1, k.cm[i] / 100);
        r.onePage({11});
        r.plan.PageScale[1][1] = 1;
        r.plan.PageClip = 1;
        WaveViewer v(r.c, r.store, r.plan);
        RecordingWindow w;
        v.DrawPage(w);
        const auto lines = OpsOf(w.rec, DrawOp::Kind::Line);
        ASSERT_GE(lines.size(), k.points.size() + 1);
        const std::size_t first = lines.size() - k.points.size();
        const DrawOp& zero = lines[first - 1];
        EXPECT_NEAR(zero.x1, 195, 1e-3);
        EXPECT_NEAR(zero.x2, 35, 1e-3);
        double x = 35, y = 135;
        for (std::size_t i = 0; i < k.points.size(); ++i) {
            const DrawOp& op = lines[first + i];
            EXPECT_NEAR(op.x1, x, 1e-3) << i;
            EXPECT_NEAR(op.y1, y, 1e-3) << i;
            EXPECT_NEAR(op.x2, k.points[i].first, 1e-3) << i;
            EXPECT_NEAR(op.y2, k.points[i].second, 1e-3) << i;
            x = k.points[i].first;
            y = k.points[i].second;
        }
    }
}

TEST(WavePage, CaptionsFollowTheLastFilledSlotAndTheTitleTheWholeList) {
    // Three slots of 80 mm, only the first filled: time labels 2 mm above its bottom (93),
    // "時間 (s)" 5 mm below it (100); the title 18 mm below the third slot (273), its x by the
    // title width: 5 characters of 2 and 3 of 1 are 13, 35 + 80 - 1.7 x 13 - 5 = 87.9.
    SmallRun r(1, 101, 0.01f);
    r.set(app::ResAcc, 1, 3, 0.01f);
    r.onePage({11, 0, 0});
    WaveViewer v(r.c, r.store, r.plan);
    RecordingWindow w;
    v.DrawPage(w);
    const auto texts = OpsOf(w.rec, DrawOp::Kind::Text);
    const DrawOp& label = texts[texts.size() - 3];
    const DrawOp& axis = texts[texts.size() - 2];
    const DrawOp& title = texts[texts.size() - 1];
    EXPECT_EQ(label.text, " 0");
    EXPECT_NEAR(label.y1, 93, 1e-4);
    EXPECT_EQ(axis.text, "時間 (s)");
    EXPECT_NEAR(axis.y1, 100, 1e-4);
    EXPECT_NEAR(axis.x1, 35 + 80 - 7, 1e-4);
    EXPECT_NEAR(title.y1, 273, 1e-4);
    EXPECT_NEAR(title.x1, 87.9, 1e-4);
    EXPECT_EQ(TitleWidth("時刻歴波形 #1"), 13);
    EXPECT_EQ(TitleWidth("Page 1"), 6);
}

TEST(WavePage, TickIntervalAndShownSteps) {
    const auto TimeTickInterval = [](float dt) { return report::TimeTickInterval(dt, kViewerTickFallback); };
    EXPECT_EQ(TimeTickInterval(0.01f), 100);
    EXPECT_EQ(TimeTickInterval(0.005f), 200);
    EXPECT_EQ(TimeTickInterval(0.03f), 33);   // Int(33.33 + 0.3)
    EXPECT_EQ(TimeTickInterval(1.5f), 100);   // Int(0.67 + 0.3) = 0
    // Lengths: 2.5 and 3.5 steps round to the even neighbour; a page longer than the record
    // spans its length, up to a hundred records (1000 steps); 0, negative and longer lengths
    // span the whole record of 10 stored steps (9 steps).
    struct Case {
        float length;
        int steps;
    };
    for (const Case& k : {Case{2.5f, 2}, Case{3.5f, 4}, Case{0, 9}, Case{-3, 9}, Case{1e30f, 9}, Case{7, 7},
                          Case{25, 25}, Case{1000, 1000}, Case{1000.6f, 9}}) {
        SmallRun r(1, 10, 1.0f);
        r.set(app::ResAcc, 1, 2, 0.01f);
        r.onePage({11});
        r.plan.PageLength[1] = k.length;
        WaveViewer v(r.c, r.store, r.plan);
        RecordingWindow w;
        v.DrawPage(w);
        EXPECT_EQ(v.ShownSteps, k.steps) << k.length;
    }
}

TEST(WavePage, UnusableScalesFallBackToTheAutomaticOne) {
    for (float scale : {0.0f, -5.0f, 1e-40f, std::nanf("")}) {
        SmallRun r(1, 11, 0.01f);
        r.set(app::ResAcc, 1, 3, 0.0525f);
        r.onePage({11});
        r.plan.PageScale[1][1] = scale;
        WaveViewer v(r.c, r.store, r.plan);
        RecordingWindow w;
        v.DrawPage(w);
        EXPECT_FLOAT_EQ(v.AmpScale, 6.0f) << scale;
        for (const DrawOp& op : OpsOf(w.rec, DrawOp::Kind::Line)) ASSERT_TRUE(std::isfinite(op.y1) && std::isfinite(op.y2));
    }
}

TEST(WavePaging, StopsAtBothEnds) {
    SmallRun r(1, 11, 0.01f);
    r.set(app::ResAcc, 1, 3, 0.01f);
    r.pages({1, 2, 1}, {11});
    WaveViewer v(r.c, r.store, r.plan);
    RecordingWindow w;
    v.DrawPage(w);
    EXPECT_FALSE(v.PreviousPage(w));
    EXPECT_EQ(w.pages, 1);
    EXPECT_TRUE(v.NextPage(w));
    EXPECT_FALSE(w.last.portrait);  // page 2 is landscape: 296 x 210
    EXPECT_EQ(w.last.width, 296);
    EXPECT_TRUE(v.NextPage(w));
    EXPECT_FALSE(v.NextPage(w));
    EXPECT_EQ(v.CurPage, 3);
    EXPECT_EQ(w.pages, 3);
    EXPECT_EQ(w.caption, "時刻歴波形  3/3");
    EXPECT_TRUE(v.PreviousPage(w));
    EXPECT_EQ(w.caption, "時刻歴波形  2/3");
}

TEST(WavePrinting, EveryPageInItsOrientationWithoutTouchingTheWindow) {
    SmallRun r(2, 11, 0.01f);
    r.set(app::ResAcc, 1, 3, 0.01f);
    r.pages({1, 2, 0}, {11, 51});  // row 5 of a case that had more layers
    WaveViewer v(r.c, r.store, r.plan);
    RecordingWindow w;
    v.CurPage = 2;
    v.DrawPage(w);
    EXPECT_EQ(r.plan.PageChannel[2][2], 0);  // drawing on the window forgets the stale channel
    const std::size_t onWindow = w.rec.ops().size();
    RecordingPaper p;
    ASSERT_TRUE(v.PrintAllPages(p));
    EXPECT_EQ(p.sheets, (std::vector<bool>{false, true, true}));  // 0 prints as landscape
    EXPECT_EQ(w.pages, 1);
    EXPECT_EQ(w.rec.ops().size(), onWindow);
    EXPECT_EQ(v.CurPage, 2);
    EXPECT_EQ(r.plan.PageChannel[1][2], 51);  // printing leaves the plan as it is
    EXPECT_TRUE(v.NextPage(w));
    EXPECT_EQ(v.CurPage, 3);
}

}  // namespace
}  // namespace morv::histories
