// Tests of the depth-distribution panels in both their forms: the screen panel in twips and
// the printed panel in millimetres at a left edge. Expected positions follow from the figure's
// geometry: the depth axis spans DepLength mm (DepLength / 0.037 twips on screen) from the plot
// top (500 twips / 33.3 mm), a value panel's width spans ItemMin..ItemMax.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/draw_recording.h"
#include "report/plot_scaling.h"
#include "resultwin/depth_figure.h"
#include "resultwin/tests/depth_fixture.h"
#include "text/cp932.h"
#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::resultwin {
namespace {

using platform::DrawOp;
using testing::Column;
using testing::LinesOfPen;
using testing::TextsOf;

constexpr double kTol = 1e-3;   // figure units; coordinates are kept in single precision
constexpr double kLeftMm = 47;  // where a printed panel stands in these tests

// One form of a panel with the geometry the tests expect of it.
struct Form {
    bool paper;
    PanelForm form() const { return paper ? PanelForm::Paper() : PanelForm::Screen(0); }
    double unitsPerMm() const { return paper ? 1.0 : 1.0 / 0.037; }
    double left() const { return paper ? kLeftMm : 0.0; }
    double plotTop() const { return paper ? 33.3 : 500.0; }
    double width(const Column& c, int item) const { return c.items.ItemWidth[std::size_t(item)] * unitsPerMm(); }
    double y(const Column& c, double d) const {
        return plotTop() + (d - c.depth.DepMin) * c.depth.DepLength * unitsPerMm() / (c.depth.DepMax - c.depth.DepMin);
    }
    // x of a display value on the item's axis
    double x(const Column& c, int item, double display) const {
        const auto u = std::size_t(item);
        return left() + (display - c.items.ItemMin[u]) / (c.items.ItemMax[u] - c.items.ItemMin[u]) * width(c, item);
    }
    double perPointPerByte() const { return paper ? 0.16 : 10.0; }
    double labelFont() const { return paper ? 9 : 6; }
    double curvePen() const { return paper ? 6 : 2; }
    const char* name() const { return paper ? "paper" : "screen"; }
};
const Form kForms[] = {{false}, {true}};

std::vector<DrawOp> DrawItem(Column& c, const Form& f, int item) {
    DepthFigure fig(c.sources(), f.form());
    platform::RecordingSurface s(f.paper ? 1440 / 25.4 : 1.0);
    PanelSize size;
    if (!f.paper) size = fig.ScreenPanelSize(item, 0);
    fig.DepthRange = c.depth.DepMax - c.depth.DepMin;
    fig.DrawPanel(item, s, f.left(), size);
    return testing::OpsOf(s.ops());
}

// The data curve's lines as a vertex list: start of the first, then the end of every line.
std::vector<std::pair<double, double>> CurveVertices(const std::vector<DrawOp>& ops, double pen) {
    std::vector<std::pair<double, double>> v;
    for (const DrawOp& op : LinesOfPen(ops, pen)) {
        if (v.empty()) v.push_back({op.x1, op.y1});
        v.push_back({op.x2, op.y2});
    }
    return v;
}

void ExpectVertices(const std::vector<std::pair<double, double>>& got,
                    const std::vector<std::pair<double, double>>& want, const char* form) {
    ASSERT_EQ(got.size(), want.size()) << form;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, kTol) << form << " vertex " << i;
        EXPECT_NEAR(got[i].second, want[i].second, kTol) << form << " vertex " << i;
    }
}

const DrawOp* FindText(const std::vector<DrawOp>& ops, const std::string& t) {
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Text && op.text == t) return &op;
    return nullptr;
}

TEST(NodeCurvePanel, StartsAtTheValueInterpolatedAtTheTopOfTheRangeAndEndsOnTheBase) {
    // Two layers, bottoms 5 and 9 m; acceleration 1 m/s2 at 0 m, 2 at 5 m, 3 at 9 m (base).
    // From DepMin = 2 the curve starts at 1 + (2 / 5) x 1 = 1.4 m/s2, that is 140 cm/s2.
    for (const Form& f : kForms) {
        Column c({5, 9});
        c.setMax(app::ResAcc, {1.0f, 2.0f, 3.0f});
        c.depth.DepMin = 2;
        c.items.ItemMax[4] = 400;  // cm/s2, fixed axis
        const auto ops = DrawItem(c, f, 4);
        ExpectVertices(CurveVertices(ops, f.curvePen()),
                       {{f.x(c, 4, 140), f.y(c, 2)}, {f.x(c, 4, 200), f.y(c, 5)}, {f.x(c, 4, 300), f.y(c, 9)}},
                       f.name());
    }
}

TEST(NodeCurvePanel, AutomaticAxisOfTheLargestAccelerationAndItsGrid) {
    // Largest acceleration 3.456 m/s2 = 345.6 cm/s2: maximum 1.3 x 345.6 = 449.28; on screen the
    // interval is NiceRoundUp(345.6) / 2 = 400 / 2 = 200, giving grid lines at 200 and 400.
    Column c({5, 9});
    c.setMax(app::ResAcc, {1.0f, 3.456f, 2.0f});
    const Form screen{false};
    const auto ops = DrawItem(c, screen, 4);
    EXPECT_NEAR(c.items.ItemMax[4], 449.28, 1e-3);
    EXPECT_FLOAT_EQ(c.items.ItemInterval[4], 200.0f);
    for (const char* label : {"200", "400"}) {
        const DrawOp* t = FindText(ops, label);
        ASSERT_NE(t, nullptr) << label;
        // centred on its line by 3 bytes x 6 pt x 10 twips / 2 = 90 twips, 130 twips above the
        // plot, but never nearer than a digit (60 twips) to the right frame line (15 twips inside
        // the panel): "400" lies 400 / 449.28 of the way across, and its 180 twips end a digit
        // before the frame line.
        const double frame = screen.width(c, 4) - 15;
        EXPECT_NEAR(t->x1, std::min(screen.x(c, 4, text::leadingNumber(label)) - 90, frame - 60 - 180), kTol);
        EXPECT_NEAR(t->y1, 500 - 130, kTol);
    }
    EXPECT_EQ(FindText(ops, "600"), nullptr);

    // Printing with both automatic: the paper sets the maximum only and draws no grid.
    Column p({5, 9});
    p.setMax(app::ResAcc, {1.0f, 3.456f, 2.0f});
    const auto paper = DrawItem(p, Form{true}, 4);
    EXPECT_NEAR(p.items.ItemMax[4], 449.28, 1e-3);
    EXPECT_EQ(p.items.ItemInterval[4], 0.0f);
    EXPECT_EQ(FindText(paper, "200"), nullptr);
}

TEST(NodeCurvePanel, GridLabelsCentredOnTheirLinesAndKeptInsideTheFrame) {
    // A label is centred on its line by its bytes: "1000" is 4 bytes, on screen
    // 4 x 6 pt x 10 twips / 2 = 120 twips left of its line, on paper 4 x 9 x 0.16 / 2 = 2.88 mm.
    // A label on the panel's right edge (the maximum 1100) would reach that far past it; it ends
    // a digit before the right frame line instead (the line 15 twips inside the edge on screen,
    // on the edge on paper), by the wider of the estimate and the surface's measure (the
    // recording surface measures 10 twips per point and byte, 0.176 mm on paper, so a digit is
    // 60 twips and 1.5875 mm), so that the first label of the next panel never follows it
    // without a gap. "550" in the middle stays centred.
    struct Case {
        float max, interval;
        const char* label;
        double value;
        bool atTheFrame;
    };
    const Case cases[] = {{1500, 1000, "1000", 1000, false}, {1100, 550, "550", 550, false},
                          {1100, 550, "1100", 1100, true}};
    for (const Form& f : kForms)
        for (const Case& k : cases) {
            Column c({5, 9});
            c.setMax(app::ResAcc, {10.0f, 12.0f, 11.0f});
            c.items.ItemMax[4] = k.max;
            c.items.ItemInterval[4] = k.interval;
            const auto ops = DrawItem(c, f, 4);
            const DrawOp* t = FindText(ops, k.label);
            ASSERT_NE(t, nullptr) << f.name() << " " << k.label;
            const double bytes = std::string(k.label).size();
            const double byteWidth = f.perPointPerByte() * f.labelFont();
            const double measuredByte = f.labelFont() * 10.0 / (f.paper ? 1440 / 25.4 : 1.0);
            const double frame = f.x(c, 4, k.max) - (f.paper ? 0 : 15);
            const double want = k.atTheFrame ? frame - measuredByte - bytes * std::max(byteWidth, measuredByte)
                                             : f.x(c, 4, k.value) - bytes * byteWidth / 2;
            EXPECT_NEAR(t->x1, want, kTol) << f.name() << " " << k.label;
        }
}

TEST(NodeCurvePanel, GridLinesUpToTheCountersLastOneWithinThePanelOnly) {
    // The grid counter is 16 bits: lines k x interval for k up to 32767 and up to the maximum.
    // A line below the minimum lies left of the panel and is not drawn (on paper it would cross
    // the panels to the left); lines nearer than one pixel of the view (15 twips, 0.555 mm on
    // paper) to the last one drawn are drawn once, so however small the interval the panel gets
    // no more lines than it is pixels wide. Each label stands on its line, within a pixel of a
    // line drawn, and the labels of a dense grid are spaced by their own widths at least, never
    // written over each other; the last line keeps its label: over 1000..1454 no step that
    // lies on line 1454 (2, 727) leaves room, nor on line 32767 of 0..40000 (7, 31, 151, ...),
    // so the last line's label stands alone, moved inside the frame where it stands at its
    // edge.
    struct Case {
        const char* name;
        float min, max, interval;
        int lines;         // lines drawn, or -1: as many as the pixels allow
        double first;      // the value of the first line
        double last;       // the value of the last line, to within a pixel of the view
        const char* firstLabel[2];  // the first label written, on screen and on paper
    };
    const Case cases[] = {
        {"past the thousandth line", 1000, 1454, 1, -1, 1000, 1454, {"1454", "1454"}},
        {"up to the counter's last line", 0, 40000, 1, -1, 1, 32767, {"32767", "32767"}},
        {"a tiny interval over a huge range", 0, 1e6f, 1e-9f, 1, 1e-9, 1e-9, {"3.2767E-05", "3.2767E-05"}},
        {"every line below the minimum", 1e5f, 1e6f, 1, 0, 0, 0, {"", ""}},
        {"round steps", 0, 449.28f, 200, 2, 200, 400, {"200", "200"}},
    };
    for (const bool paper : {false, true}) {
        const PanelForm form = paper ? PanelForm::Paper() : PanelForm::Screen();
        const double pixel = paper ? 15 * 0.037 : 15;
        const double left = paper ? kLeftMm : 0;
        const double plotTop = paper ? 33.3 : 500;
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(paper ? "paper: " : "screen: ") + k.name);
            Column c({5, 9});
            c.setMax(app::ResAcc, {1.0f, 2.0f, 3.0f});
            c.items.ItemMin[4] = k.min;
            c.items.ItemMax[4] = k.max;
            c.items.ItemInterval[4] = k.interval;
            DepthFigure fig(c.sources(), form);
            platform::RecordingSurface s(paper ? 1440 / 25.4 : 1.0);
            PanelSize size;
            if (!paper) size = fig.ScreenPanelSize(4, 0);
            const double width = paper ? c.items.ItemWidth[4] : size.width;
            fig.DepthRange = c.depth.DepMax - c.depth.DepMin;
            fig.DrawPanel(4, s, left, size);
            const auto ops = testing::OpsOf(s.ops());
            auto x = [&](double v) { return left + (v - k.min) / (double(k.max) - k.min) * width; };
            // the grid: vertical dashes of the 1-dot pen, each line's first one from the plot top
            std::vector<double> xs;
            for (const DrawOp& op : LinesOfPen(ops, 1))
                if (op.x1 == op.x2 && std::fabs(std::min(op.y1, op.y2) - plotTop) < kTol) xs.push_back(op.x1);
            std::vector<DrawOp> labels;
            for (const DrawOp& op : TextsOf(ops))
                if (std::fabs(op.y1 - (plotTop - form.labelAbove)) < kTol) labels.push_back(op);
            EXPECT_LE(labels.size(), xs.size());
            if (k.lines >= 0) { ASSERT_EQ(xs.size(), std::size_t(k.lines)); }
            if (xs.empty()) continue;
            ASSERT_FALSE(labels.empty());
            EXPECT_EQ(labels.front().text, k.firstLabel[paper ? 1 : 0]);
            for (const DrawOp& l : labels)
                EXPECT_TRUE(std::any_of(xs.begin(), xs.end(), [&](double v) {
                    return std::fabs(v - x(text::leadingNumber(l.text))) < pixel;
                })) << l.text;
            for (std::size_t i = 1; i < labels.size(); ++i) {
                const double before = form.perPointPerByte * form.labelFont * text::ansiLen(labels[i - 1].text);
                EXPECT_GE(labels[i].x1, labels[i - 1].x1 + before - kTol) << labels[i].text;
            }
            if (k.lines == 2) { EXPECT_EQ(labels.size(), 2u); }  // round steps: room for both
            for (const double v : xs) {
                EXPECT_GE(v, left - kTol);
                EXPECT_LE(v, left + width + kTol);
            }
            EXPECT_NEAR(xs.front(), x(k.first), 0.01 * pixel);
            EXPECT_LE(xs.back(), x(k.last) + 0.01 * pixel);
            EXPECT_GE(xs.back(), x(k.last) - pixel);
            for (std::size_t i = 1; i < xs.size(); ++i) {
                EXPECT_GE(xs[i] - xs[i - 1], pixel - 1e-3 * pixel) << i;
                if (k.lines < 0) { EXPECT_LT(xs[i] - xs[i - 1], 2 * pixel) << i; }  // no gap in a dense grid
            }
        }
    }
}

TEST(NodeCurvePanel, GridLabelsStandAtOneRegularStepOnRoundMultiples) {
    // A grid too fine for a label on every line writes every 2nd, 5th, 10th, 20th ... line's,
    // the least of these steps at which the labels stand a digit apart where they are written
    // (measured by the surface: 10 twips per point and byte, 1.5875 mm at 9 pt on paper), on
    // multiples of it, and that keeps the last line's label, moved inside the frame where it
    // stands at the frame's edge: never a row thinned one by one as each label would run into
    // the one before (10 30 50 70 90, or 100 400 700), nor one that loses its end.
    //  screen 35 mm = 945.9 twips, 6 pt: a byte 60 twips. 0..100 by 10: lines 94.6 apart,
    //   every 2nd would leave "100", moved a digit inside the frame line to 931 - 60 - 180 =
    //   691, over "80" (626 .. 746) -> every 5th; "100" apart from "50" (413 .. 533 + 60).
    //  screen 60 mm = 1621.6 twips: lines 162.2 apart; every 2nd would leave "100", moved a
    //   digit inside the frame line at 1606.6 to 1366.6, 9 twips after "80" (1237.3 .. 1357.3)
    //   -> every 5th.
    //  screen 35 mm, 0..1000 by 100: "1000" and the space 300 -> every 5th.
    //  screen 35 mm, 1000..1454 by 1: lines 2.08 apart; no step that lies on line 1454 (1, 2,
    //   727) leaves two labels apart: "1454" alone, moved inside the frame.
    //  paper 20 mm, 9 pt: lines 2 mm apart -> every 5th; paper 35 mm: lines 3.5 apart, every
    //   2nd would leave "100", moved a digit inside the frame to 35 - 1.59 - 4.76 = 28.65,
    //   over "80" (26.56 .. 29.74) -> every 5th, as on screen (it read 20 40 60 80).
    struct Case {
        bool paper;
        float width, min, max, interval;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {false, 35, 0, 100, 10, {"50", "100"}},
        {false, 60, 0, 100, 10, {"50", "100"}},
        {false, 35, 0, 1000, 100, {"500", "1000"}},
        {false, 35, 1000, 1454, 1, {"1454"}},
        {true, 20, 0, 100, 10, {"50", "100"}},
        {true, 35, 0, 100, 10, {"50", "100"}},
        {true, 60, 0, 100, 10, {"20", "40", "60", "80", "100"}},
    };
    for (const Case& k : cases) {
        const Form f{k.paper};
        SCOPED_TRACE(std::string(f.name()) + " " + std::to_string(k.width) + " mm, " + std::to_string(k.min) + ".." +
                     std::to_string(k.max) + " by " + std::to_string(k.interval));
        Column c({5, 9});
        c.setMax(app::ResAcc, {1.0f, 2.0f, 3.0f});
        c.items.ItemWidth[4] = k.width;
        c.items.ItemMin[4] = k.min;
        c.items.ItemMax[4] = k.max;
        c.items.ItemInterval[4] = k.interval;
        const PanelForm form = f.form();
        std::vector<DrawOp> labels;
        for (const DrawOp& op : TextsOf(DrawItem(c, f, 4)))
            if (std::fabs(op.y1 - (f.plotTop() - form.labelAbove)) < kTol) labels.push_back(op);
        std::vector<std::string> texts;
        for (const DrawOp& op : labels) texts.push_back(op.text);
        EXPECT_EQ(texts, k.labels);
        // one arithmetic row on multiples of its step, the step 1, 2 or 5 x 10^n intervals
        if (labels.size() < 2) continue;
        const double step = text::leadingNumber(labels[1].text) - text::leadingNumber(labels[0].text);
        const double d = step / k.interval, decade = std::pow(10.0, std::floor(std::log10(d) + 1e-9));
        EXPECT_TRUE(std::fabs(d - decade) < 1e-6 || std::fabs(d - 2 * decade) < 1e-6 || std::fabs(d - 5 * decade) < 1e-6)
            << d;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const double v = text::leadingNumber(labels[i].text);
            EXPECT_NEAR(v / step, std::round(v / step), 1e-6) << labels[i].text;
            if (i == 0) continue;
            EXPECT_NEAR(v - text::leadingNumber(labels[i - 1].text), step, 1e-6 * step) << labels[i].text;
            const double before = form.perPointPerByte * form.labelFont * text::ansiLen(labels[i - 1].text);
            EXPECT_GE(labels[i].x1, labels[i - 1].x1 + before + form.perPointPerByte * form.labelFont - kTol);
        }
    }
}

TEST(NodeCurvePanel, TheWidestAxisTheSettingsHoldDrawsItsCurveAndGrid) {
    // The axis settings take minima and maxima up to 3.4E+38 in magnitude: their span is beyond
    // single precision, yet the panel scales by it. The curve (values of a few units) stands in
    // the middle, and the grid lines at 1E+38, 2E+38 and 3E+38 right of it, labelled at one
    // step as far as the panel's width leaves room, the last line's label kept: on paper (lines
    // 5.1 mm apart, labels of 7.9 mm) and on screen (139 twips apart, labels of 300) no step
    // that lies on the third line but 3 does, so 3E+38 alone, moved inside the frame.
    for (const Form& f : kForms)
        for (const int item : {4, 9}) {
            SCOPED_TRACE(std::string(f.name()) + " item " + std::to_string(item));
            Column c({5, 9});
            c.setMax(app::ResAcc, {1.0f, 2.0f, 3.0f});
            c.setMax(app::ResStress, {1.0f, 2.0f});
            const auto u = std::size_t(item);
            c.items.ItemMin[u] = -3.4e38f;
            c.items.ItemMax[u] = 3.4e38f;
            c.items.ItemInterval[u] = 1e38f;
            const auto ops = DrawItem(c, f, item);
            const auto curve = LinesOfPen(ops, f.curvePen());
            ASSERT_FALSE(curve.empty());
            const double middle = f.left() + f.width(c, item) / 2;
            for (const DrawOp& op : curve) EXPECT_NEAR(op.x1, middle, 1e-3 * f.width(c, item));
            const double width = f.width(c, item);
            std::vector<double> grid;
            for (const DrawOp& op : LinesOfPen(ops, 1))
                if (op.x1 == op.x2 && op.x1 > middle + 0.05 * width) grid.push_back(op.x1);
            for (const double v : {1.0, 2.0, 3.0}) {
                const double want = middle + v / 6.8 * width;
                EXPECT_TRUE(std::any_of(grid.begin(), grid.end(), [&](double x) { return std::fabs(x - want) < 1e-3 * width; }))
                    << v << "E+38";
            }
            EXPECT_NE(FindText(ops, "3E+38"), nullptr);
            EXPECT_EQ(FindText(ops, "1E+38"), nullptr);
            EXPECT_EQ(FindText(ops, "2E+38"), nullptr);
        }
}

TEST(LayerCurvePanel, StaircaseOfThreeLayers) {
    // Bottoms 2, 5 and 9 m, stresses 10, 30 and 20 kN/m2 on an axis 0..40.
    for (const Form& f : kForms) {
        Column c({2, 5, 9});
        c.setMax(app::ResStress, {10, 30, 20});
        c.items.ItemLayerStyle = 1;
        c.items.ItemMax[9] = 40;
        auto X = [&](double v) { return f.x(c, 9, v); };
        auto Y = [&](double d) { return f.y(c, d); };
        ExpectVertices(CurveVertices(DrawItem(c, f, 9), f.curvePen()),
                       {{X(10), Y(0)}, {X(10), Y(0)}, {X(10), Y(2)}, {X(30), Y(2)}, {X(30), Y(5)},
                        {X(20), Y(5)}, {X(20), Y(9)}},
                       f.name());
        // DepMin 3, DepMax 7: x(30) from 3 to 5, over to x(20), down to 7.
        c.depth.DepMin = 3;
        c.depth.DepMax = 7;
        ExpectVertices(CurveVertices(DrawItem(c, f, 9), f.curvePen()),
                       {{X(30), Y(3)}, {X(30), Y(3)}, {X(30), Y(5)}, {X(20), Y(5)}, {X(20), Y(7)}}, f.name());
    }
}

TEST(LayerCurvePanel, PolylineThroughTheLayerMiddles) {
    // Middles 1, 3.5 and 7 m with 10, 30, 20: from 0 at the surface through the three middles,
    // ending at the last middle, 2 m above the plot bottom at 9 m.
    for (const Form& f : kForms) {
        Column c({2, 5, 9});
        c.setMax(app::ResStrain, {10, 30, 20});
        c.items.ItemMax[10] = 40;
        auto X = [&](double v) { return f.x(c, 10, v); };
        auto Y = [&](double d) { return f.y(c, d); };
        ExpectVertices(CurveVertices(DrawItem(c, f, 10), f.curvePen()),
                       {{X(0), Y(0)}, {X(10), Y(1)}, {X(30), Y(3.5)}, {X(20), Y(7)}}, f.name());
        // DepMax 5 ends between 30 at 3.5 and 20 at 7: 30 - 10 x 1.5 / 3.5 = 25.714...
        c.depth.DepMax = 5;
        ExpectVertices(CurveVertices(DrawItem(c, f, 10), f.curvePen()),
                       {{X(0), Y(0)}, {X(10), Y(1)}, {X(30), Y(3.5)}, {X(30 - 10 * 1.5 / 3.5), Y(5)}}, f.name());
        // DepMin between the last middle and the bottom: frame and lines but no data line.
        c.depth.DepMin = 8;
        c.depth.DepMax = 9;
        EXPECT_TRUE(LinesOfPen(DrawItem(c, f, 10), f.curvePen()).empty()) << f.name();
    }
}

TEST(LayerValuePanel, VsAtTheMiddlesAndTheBaseInItsBox) {
    // Bottoms 2, 5, 9 m, Vs 150, 200, 300, base 400. Each label is a line of font size s centred
    // on its ordinate: its top s x 10 twips (s x 0.16 mm) above it; 3 bytes wide.
    for (const Form& f : kForms) {
        Column c({2, 5, 9});
        c.caseData.LayVs[1] = 150, c.caseData.LayVs[2] = 200, c.caseData.LayVs[3] = 300, c.caseData.LayVs[4] = 400;
        const double half = f.perPointPerByte() * f.labelFont();
        const double centre = f.left() + (f.paper ? 20.0 : 20.0 / 0.037) / 2;
        auto expectAt = [&](const std::vector<DrawOp>& ops, const char* t, double top) {
            const DrawOp* op = FindText(ops, t);
            ASSERT_NE(op, nullptr) << f.name() << " " << t;
            EXPECT_NEAR(op->y1, top, kTol) << f.name() << " " << t;
            EXPECT_NEAR(op->x1, centre - f.perPointPerByte() * f.labelFont() * 3 / 2, kTol) << f.name() << " " << t;
        };
        auto ops = DrawItem(c, f, 2);
        expectAt(ops, "150", f.y(c, 1) - half);
        expectAt(ops, "200", f.y(c, 3.5) - half);
        expectAt(ops, "300", f.y(c, 7) - half);
        // the base: centred 100 twips (3.2 mm) below the plot bottom, inside the closing box
        expectAt(ops, "400", f.y(c, 9) + (f.paper ? 3.2 : 100.0) - half);
        bool box = false;
        for (const DrawOp& op : ops)
            if (op.kind == DrawOp::Kind::Rect)
                box = std::abs(op.y2 - (f.y(c, 9) + (f.paper ? 6.4 : 200.0))) < kTol &&
                      std::abs(op.y1 - (f.paper ? 33.3 : 0.0)) < kTol && op.state.penWidth == (f.paper ? 6 : 1);
        EXPECT_TRUE(box) << f.name();

        c.depth.DepMax = 7;  // 300 at 6 m, the middle of 5..7; no base, no box
        ops = DrawItem(c, f, 2);
        expectAt(ops, "300", f.y(c, 6) - half);
        EXPECT_EQ(FindText(ops, "400"), nullptr);
        c.depth.DepMax = 5;  // layer 3 starts at the bottom of the range: 200 is the last label
        ops = DrawItem(c, f, 2);
        EXPECT_EQ(FindText(ops, "300"), nullptr);
        expectAt(ops, "200", f.y(c, 3.5) - half);
        c.depth.DepMin = 3;  // the first label is 200 at 4 m, the middle of 3..5
        ops = DrawItem(c, f, 2);
        EXPECT_EQ(FindText(ops, "150"), nullptr);
        expectAt(ops, "200", f.y(c, 4) - half);
    }
}

TEST(LayerValuePanel, DensityWithTwoDecimalsCentredByItsBytes) {
    // 1.8 g/cm3 is written "1.80", 4 bytes: at font size 6 it starts 4 x 6 x 10 / 2 = 120 twips
    // left of the panel's centre (paper: 4 x 9 x 0.16 / 2 = 2.88 mm). A range inside one layer
    // (2..3 m of a layer 0..5 m) shows that value alone at 2.5 m and nothing below the plot.
    for (const Form& f : kForms) {
        Column c({5, 9});
        c.caseData.LayGamma[1] = 1.8f, c.caseData.LayGamma[2] = 1.9f, c.caseData.LayGamma[3] = 2.0f;
        c.depth.DepMin = 2;
        c.depth.DepMax = 3;
        const auto texts = TextsOf(DrawItem(c, f, 3));
        const DrawOp* t = FindText(texts, "1.80");
        ASSERT_NE(t, nullptr) << f.name();
        EXPECT_NEAR(t->x1, f.left() + (f.paper ? 10.0 : 10.0 / 0.037) - (f.paper ? 2.88 : 120.0), kTol);
        EXPECT_NEAR(t->y1, f.y(c, 2.5) - f.perPointPerByte() * f.labelFont(), kTol);
        EXPECT_EQ(FindText(texts, "1.90"), nullptr);
        EXPECT_EQ(FindText(texts, "2.00"), nullptr);
    }
}

TEST(LayerValuePanel, AGridIntervalSetForATextPanelDrawsNoLineAcrossItsNeighbours) {
    // Vs and density have no axis: an interval entered for them draws nothing, and every line
    // of the panel stays within its own width.
    for (const Form& f : kForms) {
        Column c({2, 5, 9});
        c.items.ItemInterval[2] = 10;
        c.items.ItemInterval[3] = 0.5f;
        for (int item : {2, 3}) {
            const auto ops = DrawItem(c, f, item);
            const double right = f.left() + f.width(c, item);
            for (const DrawOp& op : ops) {
                if (op.kind != DrawOp::Kind::Line) continue;
                EXPECT_GE(std::min(op.x1, op.x2), f.left() - kTol) << f.name() << " item " << item;
                EXPECT_LE(std::max(op.x1, op.x2), right + kTol) << f.name() << " item " << item;
                EXPECT_FALSE(op.x1 == op.x2 && op.x1 > f.left() && op.x1 < right - 16)
                    << "a vertical line inside the panel: " << f.name() << " item " << item;
            }
        }
    }
}

TEST(PorePressurePanel, AutomaticAxisOfTheOverburdenAndBothCurvesFromTheSurface) {
    // Largest effective overburden 80 kN/m2: interval NiceRoundUp(80) / 2 = 45, maximum 104,
    // grid lines at 45 and 90. Both curves start at 0 at the surface and pass the layer middles.
    Column c({2, 5, 9}, 2);
    c.setMax(app::ResSigV, {20, 50, 80});
    c.setMax(app::ResExcessPwp, {0.5f, 30, 60});
    const Form screen{false};
    const auto ops = DrawItem(c, screen, 11);
    EXPECT_FLOAT_EQ(c.items.ItemInterval[11], 45.0f);
    EXPECT_NEAR(c.items.ItemMax[11], 104.0, 1e-4);
    ASSERT_NE(FindText(ops, "45"), nullptr);
    ASSERT_NE(FindText(ops, "90"), nullptr);
    EXPECT_EQ(FindText(ops, "135"), nullptr);
    for (const Form& f : kForms) {
        Column k({2, 5, 9}, 2);
        k.setMax(app::ResSigV, {20, 50, 80});
        k.setMax(app::ResExcessPwp, {0.5f, 30, 60});
        k.items.ItemMax[11] = 104;
        k.items.ItemInterval[11] = 45;
        const auto drawn = DrawItem(k, f, 11);
        auto X = [&](double v) { return f.x(k, 11, v); };
        auto Y = [&](double d) { return f.y(k, d); };
        ExpectVertices(CurveVertices(drawn, f.curvePen()), {{X(0), Y(0)}, {X(0.5), Y(1)}, {X(30), Y(3.5)}, {X(60), Y(7)}},
                       f.name());
        // The dashed overburden: its pieces lie on the polyline 0 -> 20 at 1 m -> 50 -> 80, the
        // first piece starting at the surface and the last ending at the last middle.
        std::vector<DrawOp> dashed;
        for (const DrawOp& op : LinesOfPen(drawn, 1))
            if (op.y1 != op.y2 && op.x1 != op.x2) dashed.push_back(op);
        ASSERT_GT(dashed.size(), 10u) << f.name();
        EXPECT_NEAR(dashed.front().x1, X(0), kTol);
        EXPECT_NEAR(dashed.front().y1, Y(0), kTol);
        const double on = f.paper ? 3 : 60;
        EXPECT_NEAR(std::hypot(dashed.front().x2 - dashed.front().x1, dashed.front().y2 - dashed.front().y1), on, 1e-2);
        // the shaded targets: layers 2 and 3, from 2 m to the bottom
        int bands = 0;
        for (const DrawOp& op : drawn)
            if (op.kind == DrawOp::Kind::Fill) {
                ++bands;
                EXPECT_EQ(op.state.brushColor, platform::MakeRgb(200, 255, 255));
            }
        EXPECT_EQ(bands, 2) << f.name();
    }
}

TEST(DepthAxisPanel, LabelsWithTheirBlanksAndTheBottomOfTheRange) {
    // Boundaries at 5.5 and 12.3 m, range 0..12.3 ... the bottom label carries no extra blank.
    for (const Form& f : kForms) {
        Column c({5.5f, 12.3f, 20});
        c.depth.DepMax = 12.3f;
        const auto texts = TextsOf(DrawItem(c, f, 1));
        ASSERT_NE(FindText(texts, "   0.00"), nullptr) << f.name();
        ASSERT_NE(FindText(texts, "   5.50"), nullptr) << f.name();
        ASSERT_NE(FindText(texts, "  12.30"), nullptr) << f.name();
        const DrawOp* t = FindText(texts, "   5.50");
        EXPECT_NEAR(t->y1, f.y(c, 5.5) - f.perPointPerByte() * f.labelFont(), kTol);
        // labels start at the panel's edge on screen, after the 4 mm ticks on paper
        EXPECT_NEAR(t->x1, f.paper ? kLeftMm + 4 : 0.0, kTol) << f.name();
        c.depth.DepMax = 5.5f;  // the bottom label: two blanks only
        ASSERT_NE(FindText(TextsOf(DrawItem(c, f, 1)), "  5.50"), nullptr) << f.name();
    }
}

TEST(DepthAxisPanel, TicksOverTheLeftFifthAndAnExtraTickWhereTheRangeEndsInsideALayer) {
    // A printed depth panel 20 mm wide has ticks 4 mm long, from left + 4 mm back to the left
    // edge; on screen a panel 540 twips wide has ticks of 108 twips. The range 0..7 of a column
    // with bottoms 2, 5, 9 ends inside layer 3: ticks at 2, 5 and at 7.
    for (const Form& f : kForms) {
        Column c({2, 5, 9});
        c.depth.DepMax = 7;
        c.items.ItemWidth[1] = f.paper ? 20.0f : 540 * 0.037f;
        const double tick = f.paper ? 4.0 : 108.0;
        std::vector<double> at;
        for (const DrawOp& op : LinesOfPen(DrawItem(c, f, 1), 1))
            if (op.y1 == op.y2 && std::abs(op.x1 - (f.left() + tick)) < kTol && std::abs(op.x2 - f.left()) < kTol)
                at.push_back(op.y1);
        // the header line runs the other way, from the edge to the end of the ticks
        ASSERT_EQ(at.size(), 3u) << f.name();
        EXPECT_NEAR(at[0], f.y(c, 2), kTol);
        EXPECT_NEAR(at[1], f.y(c, 5), kTol);
        EXPECT_NEAR(at[2], f.y(c, 7), kTol);
    }
}

TEST(DepthAxisPanel, EqualDivisionLabelsTheRealDepthsAtEqualSpacing) {
    // Ten layers of 2 m drawn one height each: ordinates 0..10, labels 0.00, 2.00, ..., 20.00.
    std::vector<float> bottoms;
    for (int i = 1; i <= 10; ++i) bottoms.push_back(2.0f * i);
    for (const Form& f : kForms) {
        Column c(bottoms);
        c.depth.DepDivision = 1;
        for (int i = 0; i <= 10; ++i) {
            c.depth.DepBoundary[std::size_t(i)] = float(i);
            c.depth.DepCenter[std::size_t(i)] = i == 0 ? 0.0f : i - 0.5f;
        }
        c.depth.DepMax = 10;
        const auto texts = TextsOf(DrawItem(c, f, 1));
        for (int i = 0; i <= 10; ++i) {
            const float depth = 2.0f * i;
            std::string label = text::formatSingle(depth, "  0.00");
            if (depth < 10 && i < 10) label = " " + label;
            const DrawOp* t = FindText(texts, label);
            ASSERT_NE(t, nullptr) << f.name() << " " << label;
            EXPECT_NEAR(t->y1, f.y(c, i) - f.perPointPerByte() * f.labelFont(), kTol) << label;
        }
    }
}

TEST(PanelFrame, ShadesTheSaturatedSandInsideTheRangeOnly) {
    // Layers 0-2 sand, 2-5 clay, 5-9 saturated sand; all below the water table from layer 1.
    for (const Form& f : kForms) {
        Column c({2, 5, 9}, 1);
        c.caseData.LayIFGEF[2] = 1;
        auto bands = [&](const Column& col) {
            std::vector<std::pair<double, double>> v;
            for (const DrawOp& op : DrawItem(const_cast<Column&>(col), f, 4))
                if (op.kind == DrawOp::Kind::Fill) v.push_back({op.y1, op.y2});
            return v;
        };
        // a range inside the clay layer that holds DepMax: the sand below it gets no band
        c.depth.DepMin = 1;
        c.depth.DepMax = 4;
        auto b = bands(c);
        ASSERT_EQ(b.size(), 1u) << f.name();
        EXPECT_NEAR(b[0].first, f.y(c, 1), kTol);
        EXPECT_NEAR(b[0].second, f.y(c, 2), kTol);
        // a target layer reaching from above DepMin to below DepMax: header line to plot bottom
        c.depth.DepMin = 6;
        c.depth.DepMax = 8;
        b = bands(c);
        ASSERT_EQ(b.size(), 1u) << f.name();
        EXPECT_NEAR(b[0].first, f.plotTop(), kTol);
        EXPECT_NEAR(b[0].second, f.y(c, 8), kTol);
        // a total-stress run shades nothing
        c.caseData.ISTP = 0;
        EXPECT_TRUE(bands(c).empty());
    }
}

TEST(Columns, SixtyLayersDrawEveryPanelInBothForms) {
    // More layer middles than the old fixed buffers of 50 points held.
    std::vector<float> bottoms;
    for (int i = 1; i <= 60; ++i) bottoms.push_back(float(i));
    for (const Form& f : kForms) {
        Column c(bottoms, 10);
        std::vector<float> sigv, pwp;
        for (int i = 1; i <= 60; ++i) sigv.push_back(9.0f * i), pwp.push_back(4.0f * i);
        for (int i = 0; i < 60; ++i) {
            c.store.maxValues()[(app::ResSigV - 1) * 61 + i] = sigv[std::size_t(i)];
            c.store.maxValues()[(app::ResExcessPwp - 1) * 61 + i] = pwp[std::size_t(i)];
        }
        for (int item = 1; item <= 11; ++item) EXPECT_FALSE(DrawItem(c, f, item).empty());
        c.items.ItemMax[11] = 700;
        const auto ops = DrawItem(c, f, 11);
        // 0 at the surface, then the 60 middles
        const auto curve = CurveVertices(ops, f.curvePen());
        ASSERT_EQ(curve.size(), 61u) << f.name();
        EXPECT_NEAR(curve.back().first, f.x(c, 11, 240), kTol);
        EXPECT_NEAR(curve.back().second, f.y(c, 59.5), kTol);
        for (const DrawOp& op : ops) EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y2));
    }
}

TEST(Columns, AnEmptyValueRangeDrawsTheFrameButNoCurve) {
    Column c({5, 9});
    c.setMax(app::ResAcc, {1, 2, 3});
    c.items.ItemMax[4] = 0.0001f;
    c.items.ItemMin[4] = 0.0001f;
    c.items.ItemInterval[4] = 1;
    for (const Form& f : kForms) {
        const auto ops = DrawItem(c, f, 4);
        EXPECT_TRUE(LinesOfPen(ops, f.curvePen()).empty());
        for (const DrawOp& op : ops) EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.x2));
    }
}

// Settings that reach the panels without the dialogs' checks (a column whose depths lie closer
// than single precision can scale, the panels of the picture-box report): a scale beyond single
// precision is no scale. The panel draws its frame and title, every coordinate finite, and no
// curve, grid or labels piled at one edge or at the top; in its plot area it says that its
// values are too large to draw.
TEST(Columns, AScaleBeyondSinglePrecisionDrawsTheFrameAndTitleOnly) {
    const struct {
        const char* name;
        std::function<void(Column&)> set;
        std::vector<int> items;
    } cases[] = {
        {"an axis of 1e-38 over 0",
         [](Column& c) {
             c.items.ItemMin[4] = 0;
             c.items.ItemMax[4] = 1e-38f;
             c.items.ItemInterval[4] = 1e-39f;
         },
         {4}},
        {"a depth range of 1e-38 m",
         [](Column& c) {
             c.depth.DepMin = 0;
             c.depth.DepMax = 1e-38f;
         },
         {1, 2, 4, 9, 11}},
        // a thickness of 3e38 m below a layer of 3e38 m: the bottom of the column beyond single
        // precision
        {"a column whose bottom lies beyond single precision",
         [](Column& c) {
             c.depth.DepBoundary[1] = 3e38f;
             c.depth.DepCenter[1] = 1.5e38f;
             c.depth.DepBoundary[2] = INFINITY;
             c.depth.DepCenter[2] = INFINITY;
             c.depth.DepMax = INFINITY;
         },
         {1, 2, 4, 9, 11}},
    };
    for (const auto& k : cases)
        for (const Form& f : kForms)
            for (const int item : k.items) {
                SCOPED_TRACE(std::string(k.name) + " " + f.name() + " item " + std::to_string(item));
                Column c({5, 9}, 2);
                c.setMax(app::ResAcc, {1, 2, 3});
                c.setMax(app::ResStress, {20, 30});
                c.setMax(app::ResSigV, {40, 80});
                c.items.ItemMax[4] = 400;
                k.set(c);
                const auto ops = DrawItem(c, f, item);
                ASSERT_FALSE(ops.empty());
                for (const DrawOp& op : ops)
                    EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) &&
                                std::isfinite(op.y2));
                EXPECT_TRUE(LinesOfPen(ops, f.curvePen()).empty());
                // the title and the unit, nothing more: no grid label, depth label or value
                const auto& it = report::PlotItemOf(item);
                int words = 0;
                for (const DrawOp& op : TextsOf(ops)) {
                    words += op.text == platform::kValuesTooLargeText;
                    EXPECT_TRUE(op.text == it.viewTitle || op.text == it.viewUnit ||
                                op.text == platform::kValuesTooLargeText)
                        << op.text;
                }
                EXPECT_EQ(words, 1);
            }
}

}  // namespace
}  // namespace morv::resultwin
