// The panels of the stress-strain and stress-path pages, recorded and read back.
#include "histories/str_panels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw_fonts.h"
#include "platform/draw_recording.h"
#include "platform/tests/qt_app_env.h"
#include "text/number_text.h"

namespace morv::histories {
namespace {

using platform::DrawOp;

constexpr double kTwipsPerMm = 1440.0 / 25.4;

// One layer, bottom at 0.5 m; largest stress 50 kN/m2, strain 2.5 %, sigma'v 150 kN/m2; three
// stored steps: (strain, stress, sigma'v) = (0, 0, 100), (1, 25, 90), (-2, -40, 60).
struct OneLayer {
    app::CaseData c;
    app::ResultStore store{1, 3};
    OneLayer() {
        c.NL = 1;
        c.LayDepth[1] = 0.5f;
        const int rows = 2;
        float* m = store.maxValues();
        m[(app::ResStress - 1) * rows] = 50.0f;
        m[(app::ResStrain - 1) * rows] = 2.5f;
        m[(app::ResSigV - 1) * rows] = 150.0f;
        const float strain[] = {0, 1, -2}, stress[] = {0, 25, -40}, sigv[] = {100, 90, 60};
        for (int j = 1; j <= 3; ++j) {
            float* v = store.slotValues(j);
            v[(app::ResStrain - 1) * rows] = strain[j - 1];
            v[(app::ResStress - 1) * rows] = stress[j - 1];
            v[(app::ResSigV - 1) * rows] = sigv[j - 1];
        }
    }
};

std::vector<DrawOp> Ops(const platform::RecordingSurface& s, DrawOp::Kind kind) {
    std::vector<DrawOp> out;
    for (std::size_t i = 0; i < s.ops().size(); ++i)
        if (s.ops()[i].kind == kind) out.push_back(s.ops()[i]);
    return out;
}

std::optional<DrawOp> TextOp(const platform::RecordingSurface& s, const std::string& text) {
    for (const DrawOp& op : Ops(s, DrawOp::Kind::Text))
        if (op.text == text) return op;
    return std::nullopt;
}

// The labels under the panel of `kind` (5 strain, 6 sigma'v) of a layer whose largest value of
// that kind is `max`, drawn in row 1 on the recording (1 paper, 0 a page picture), in order.
std::vector<DrawOp> HorizontalLabels(platform::RecordingSurface& rec, int target, bool reportLook, int kind, float max) {
    OneLayer f;
    f.store.maxValues()[(kind - 1) * 2] = max;
    LoopPanels panels(f.c, f.store);
    panels.OutTarget = target;
    panels.ReportLook = reportLook;
    panels.DrawLayer(rec, 1, 1);
    const double a = target == 1 ? 1 : 0.75;
    const double left = (kind == 5 ? 40 : 130) * a, right = left + 50 * a, below = 55 * a + 2;
    std::vector<DrawOp> labels;
    for (const DrawOp& op : Ops(rec, DrawOp::Kind::Text))
        if (std::fabs(op.y1 - below) < 1e-4 && op.x1 > left - 15 && op.x1 < right) labels.push_back(op);
    return labels;
}

TEST(LoopPanels, PaperRowTwoInMillimetres) {
    OneLayer f;
    platform::RecordingSurface rec(kTwipsPerMm);
    rec.setFontSize(8);
    LoopPanels panels(f.c, f.store);
    panels.OutTarget = 1;
    panels.DrawLayer(rec, 2, 1);

    // Frames: row 2 starts at 20 + 48 = 68; 50 x 35 from x 40 and 130.
    const auto rects = Ops(rec, DrawOp::Kind::Rect);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[0].x1, 40);
    EXPECT_FLOAT_EQ(rects[0].y1, 68);
    EXPECT_FLOAT_EQ(rects[0].x2, 90);
    EXPECT_FLOAT_EQ(rects[0].y2, 103);
    EXPECT_FLOAT_EQ(rects[1].x1, 130);
    EXPECT_FLOAT_EQ(rects[1].x2, 180);

    // The first curve segment of the loop: from the origin (middle of the frame, 65, 85.5) to
    // strain 1, stress 25: x 65 + 1 x 50 / 5.5, y 85.5 - 25 x 35 / 110.
    const auto lines = Ops(rec, DrawOp::Kind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(lines[0].x1, 65, 1e-4);
    EXPECT_NEAR(lines[0].y1, 85.5, 1e-4);
    EXPECT_NEAR(lines[0].x2, 65 + 50 / 5.5, 1e-4);
    EXPECT_NEAR(lines[0].y2, 85.5 - 25 * 35 / 110.0, 1e-4);
    // The path starts on the left edge at sigma'v 100: x 130 + 100 x 50 / 165.
    EXPECT_NEAR(lines[2 + 2 + 5 + 5].x1, 130 + 100 * 50 / 165.0, 1e-4);

    // Stress label "50" right-aligned at 40 - 1.5: x = 38.5 - 0.16 x 2 bytes x 6 pt, y 1.5 above
    // the tick at 85.5 - 50 x 35 / 110.
    const auto fifty = TextOp(rec, "50");
    ASSERT_TRUE(fifty);
    EXPECT_NEAR(fifty->x1, 38.5 - 0.16 * 2 * 6, 1e-4);
    EXPECT_NEAR(fifty->y1, 85.5 - 50 * 35 / 110.0 - 1.5, 1e-4);
    EXPECT_EQ(fifty->state.fontSize, 6);
    // Strain label "1.3" centred under its tick at 65 + 1.3 x 50 / 5.5, 2 below the frame.
    const auto strain = TextOp(rec, "1.3");
    ASSERT_TRUE(strain);
    EXPECT_NEAR(strain->x1, 65 + 1.3 * 50 / 5.5 - 0.16 * 3 * 6 / 2, 1e-4);
    EXPECT_NEAR(strain->y1, 105, 1e-4);

    // The stress title turned to read upwards, at Int(40 - 13), Int(103 - 8), 7 pt.
    const auto title = TextOp(rec, "せん断応力 τ");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->state.textAngle, 90);
    EXPECT_EQ(title->state.fontSize, 7);
    EXPECT_EQ(title->state.fontName, kLoopFace);
    EXPECT_FLOAT_EQ(title->x1, 27);
    EXPECT_FLOAT_EQ(title->y1, 95);

    // Axis titles centred at the middle of each panel, 6 below the frame, 8.5 pt.
    const auto gamma = TextOp(rec, "せん断ひずみ γ(%)");
    ASSERT_TRUE(gamma);
    EXPECT_NEAR(gamma->x1, 65 - 0.16 * 18 * 8.5 / 2, 1e-4);
    EXPECT_NEAR(gamma->y1, 109, 1e-4);

    // Layer caption centred 26 left of the path panel, 16 below its top, in the size on entry;
    // the depth range one line of that size lower (8 pt = 160 twips), 7.5 pt.
    const auto caption = TextOp(rec, "1層目");
    ASSERT_TRUE(caption);
    EXPECT_NEAR(caption->x1, 104 - 0.16 * 5 * 8 / 2, 1e-4);
    EXPECT_NEAR(caption->y1, 84, 1e-4);
    EXPECT_EQ(caption->state.fontSize, 8);
    const auto range = TextOp(rec, "(0.00～.50m)");
    ASSERT_TRUE(range);
    EXPECT_NEAR(range->x1, 104 - 0.16 * 12 * 7.5 / 2, 1e-4);
    EXPECT_NEAR(range->y1, 84 + 160 / kTwipsPerMm, 1e-4);
    EXPECT_EQ(range->state.fontSize, 7.5);
    // The surface's size and angle are back as they were.
    EXPECT_EQ(rec.state().fontSize, 8);
    EXPECT_EQ(rec.state().textAngle, 0);
}

TEST(LoopPanels, PagePictureAtThreeQuartersWithoutTheTurnedTitle) {
    OneLayer f;
    platform::RecordingSurface rec(kPictureUnitX);
    rec.setFontSize(8);
    LoopPanels panels(f.c, f.store);
    panels.OutTarget = 0;
    panels.DrawLayer(rec, 1, 1);
    const auto rects = Ops(rec, DrawOp::Kind::Rect);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[0].x1, 30);
    EXPECT_FLOAT_EQ(rects[0].y1, 15);
    EXPECT_FLOAT_EQ(rects[0].x2, 67.5);
    EXPECT_FLOAT_EQ(rects[0].y2, 41.25);
    EXPECT_FLOAT_EQ(rects[1].x1, 97.5);
    for (const DrawOp& op : Ops(rec, DrawOp::Kind::Text)) EXPECT_EQ(op.state.textAngle, 0) << op.text;
    EXPECT_FALSE(TextOp(rec, "せん断応力 τ"));
    // Stress labels 5 pt with the factor 0.27; other labels 0.25.
    const auto fifty = TextOp(rec, "50");
    ASSERT_TRUE(fifty);
    EXPECT_NEAR(fifty->x1, 30 - 1.5 - 0.27 * 2 * 5, 1e-4);
    EXPECT_EQ(fifty->state.fontSize, 5);
    const auto path = TextOp(rec, "有効上載圧 σ'v");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->state.fontSize, 7);
    EXPECT_NEAR(path->x1, (97.5 + 135) / 2 - 0.25 * 15 * 7 / 2, 1e-4);
    EXPECT_NEAR(path->y1, 41.25 + 4.5, 1e-4);
}

TEST(LoopPanels, HorizontalLabelsStandAtOneRegularStepOnRoundMultiples) {
    // Where the labels under a panel would run into each other, or follow each other without a
    // byte's space, every 2nd, 5th, ... tick counted from 0 keeps its label, the least of these
    // steps that keeps the widest label and the space apart: never a row thinned one by one as
    // each label would run into the one before (0 5E+36 1E+37 2E+37 3E+37). Widths are the
    // estimate, label factor x bytes x 6 pt on paper (0.96 mm a byte), 5 pt on a page picture
    // (1.25 a byte, 1.6 in the report's look); panels 50 mm, 37.5 units on a picture.
    //  sigma'v 3.6E+37: axis 0..3.96E+37, ticks every 5E+36, 6.31 mm apart on paper; "1.5E+37"
    //   and the space 7.68 -> every 2nd.
    //  strain 5.4E+37: axis +-5.94E+37, ticks every 2E+37, 6.31 apart on a picture; "-4E+37"
    //   and the space 8.75 -> every 2nd.
    //  sigma'v 5.9E+8: axis 0..6.49E+8, ticks every 1E+8, 5.78 apart on a picture; "1E+08" and
    //   the space 7.5 (9.6 in the report's look) -> every 2nd.
    //  sigma'v 150 on paper: ticks every 30, 9.09 mm apart, all labelled.
    struct Case {
        int target;  // 1 paper, 0 a page picture
        bool reportLook;
        int kind;  // 5 strain, 6 sigma'v
        float max;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {1, false, 6, 3.6e37f, {"0", "1E+37", "2E+37", "3E+37"}},
        {0, false, 5, 5.4e37f, {"-4E+37", "0", "4E+37"}},
        {0, false, 6, 5.9e8f, {"0", "2E+08", "4E+08", "6E+08"}},
        {0, true, 6, 5.9e8f, {"0", "2E+08", "4E+08", "6E+08"}},
        {1, false, 6, 150, {"0", "30", "60", "90", "120", "150"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.target == 1 ? "paper, " : k.reportLook ? "report picture, " : "picture, ") +
                     std::string(k.kind == 5 ? "strain " : "sigma'v ") + std::to_string(k.max));
        platform::RecordingSurface rec(k.target == 1 ? kTwipsPerMm : kPictureUnitX);
        const std::vector<DrawOp> labels = HorizontalLabels(rec, k.target, k.reportLook, k.kind, k.max);
        const double byte = (k.target == 1 ? 0.16 * 6 : (k.reportLook ? 0.32 : 0.25) * 5);
        std::vector<std::string> texts;
        for (const DrawOp& op : labels) texts.push_back(op.text);
        EXPECT_EQ(texts, k.labels);
        ASSERT_GE(labels.size(), 2u);
        // one arithmetic row on multiples of its step, a byte's space between its labels
        const double step = text::leadingNumber(labels[1].text) - text::leadingNumber(labels[0].text);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const double v = text::leadingNumber(labels[i].text);
            EXPECT_NEAR(v / step, std::round(v / step), 1e-6) << labels[i].text;
            if (i == 0) continue;
            EXPECT_NEAR(v - text::leadingNumber(labels[i - 1].text), step, 1e-6 * step) << labels[i].text;
            EXPECT_GE(labels[i].x1, labels[i - 1].x1 + byte * (labels[i - 1].text.size() + 1) - 1e-4) << labels[i].text;
        }
    }
}

// The labels under a panel are thinned only where they really run into each other, as the
// surface writes them: centred by the label factor, as wide as the installed font writes them,
// a digit apart. A strain axis of 0.04 % (ticks -0.04 -0.02 0.00 0.02 0.04, 8.5 units apart on a
// page picture, labels of some 6.2 units in the 5 pt font) is labelled at every tick in the
// viewer's picture, in the report's page picture (whose label factor 0.32 estimates a label at
// 8, which thinned it to -0.04 0.00 0.04) and on paper alike; so is an effective overburden of
// 150 kN/m2. A long label of 10^37 is thinned on every surface, to one step from 0.
TEST(LoopPanels, LabelsThinnedOnlyWhereTheyRunIntoEachOtherAsWritten) {
    struct Case {
        int kind;  // 5 strain, 6 sigma'v
        float max;
        std::vector<std::string> labels;  // on every surface; empty: thinned, judged only
    };
    const Case cases[] = {
        {5, 0.04f, {"-0.04", "-0.02", "0.00", "0.02", "0.04"}},
        {5, 0.8f, {"-0.8", "-0.4", "0.0", "0.4", "0.8"}},
        {6, 150, {"0", "30", "60", "90", "120", "150"}},
        {5, 5.4e37f, {}},
        {6, 3.6e37f, {}},
    };
    struct Surface {
        const char* name;
        int target;  // 1 paper, 0 a page picture
        bool reportLook;
    };
    const Surface surfaces[] = {
        {"the viewer's picture", 0, false},
        {"the viewer on paper", 1, false},
        {"the report's page picture", 0, true},
        {"the report on paper", 1, true},
    };
    const platform::FontTextMetrics fonts;
    for (const Case& k : cases)
        for (const Surface& on : surfaces) {
            SCOPED_TRACE(std::string(on.name) + (k.kind == 5 ? ", strain " : ", sigma'v ") + std::to_string(k.max));
            platform::RecordingSurface rec(on.target == 1 ? kTwipsPerMm : kPictureUnitX, &fonts);
            rec.setFontName(kLoopFace);
            std::vector<std::string> texts;
            double before = -HUGE_VAL;
            for (const DrawOp& op : HorizontalLabels(rec, on.target, on.reportLook, k.kind, k.max)) {
                rec.setState(op.state);
                EXPECT_GE(op.x1, before + rec.textWidth("0") - 1e-4) << op.text;
                before = op.x1 + rec.textWidth(op.text);
                texts.push_back(op.text);
            }
            if (!k.labels.empty()) {
                EXPECT_EQ(texts, k.labels);
                continue;
            }
            // one step on multiples of it
            ASSERT_GE(texts.size(), 2u);
            const double step = text::leadingNumber(texts[1]) - text::leadingNumber(texts[0]);
            for (std::size_t i = 1; i < texts.size(); ++i) {
                EXPECT_NEAR(text::leadingNumber(texts[i]) - text::leadingNumber(texts[i - 1]), step, 1e-6 * step) << texts[i];
                EXPECT_NEAR(text::leadingNumber(texts[i]) / step, std::round(text::leadingNumber(texts[i]) / step), 1e-6) << texts[i];
            }
        }
}

TEST(LoopPanels, OneStoredStepDrawsNoCurve) {
    OneLayer f;
    LoopPanels panels(f.c, f.store);
    platform::RecordingSurface three(kTwipsPerMm);
    panels.DrawLayer(three, 1, 1);
    f.store.setResStepCount(1);
    platform::RecordingSurface one(kTwipsPerMm);
    panels.DrawLayer(one, 1, 1);
    // Two segments less in each panel; frames, axes and captions stay.
    EXPECT_EQ(Ops(three, DrawOp::Kind::Line).size() - Ops(one, DrawOp::Kind::Line).size(), 4u);
    EXPECT_EQ(Ops(three, DrawOp::Kind::Text).size(), Ops(one, DrawOp::Kind::Text).size());
}

TEST(LoopPanels, AStoreWithoutARunDrawsFiniteFigures) {
    app::CaseData c;
    c.NL = 3;
    const app::ResultStore empty;
    LoopPanels panels(c, empty);
    platform::RecordingSurface rec(kTwipsPerMm);
    panels.DrawLayer(rec, 1, 2);
    ASSERT_GT(rec.ops().size(), 0u);
    for (std::size_t i = 0; i < rec.ops().size(); ++i) {
        const DrawOp op = rec.ops()[i];
        EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) && std::isfinite(op.y2));
    }
}

TEST(LoopPanels, PageTitleAndRowsOfTheLastPage) {
    OneLayer f;
    LoopViewState s;
    s.LoopLayers = {0, 1, 1, 1, 1, 1, 1, 1};
    s.LoopCount = 7;
    LoopPanels panels(f.c, f.store);
    platform::RecordingSurface rec(kTwipsPerMm);
    panels.OutTarget = 1;
    panels.DrawPage(rec, s, 2, 73.5, 276.21);
    EXPECT_EQ(Ops(rec, DrawOp::Kind::Rect).size(), 4u);  // two rows
    const auto title = TextOp(rec, "応力ひずみ関係と応力経路 #2");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->state.fontSize, 11);
    EXPECT_FLOAT_EQ(title->x1, 73.5f);
    // Selected layers are drawn 3 printer dots wide on paper.
    const auto lines = Ops(rec, DrawOp::Kind::Line);
    EXPECT_EQ(lines[0].state.penWidth, 3);
    EXPECT_EQ(lines[0].state.penUnit, platform::WidthUnit::Device);
    EXPECT_EQ(rec.state().penWidth, 0);
}

}  // namespace
}  // namespace morv::histories
