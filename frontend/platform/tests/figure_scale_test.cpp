// Tests of the scale every figure puts its values on, of the word of a panel whose values cannot
// be drawn, and of the drawing calls that hand a surface only coordinates it can keep.
#include "platform/figure_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw_recording.h"
#include "platform/preview_document.h"

namespace morv::platform {
namespace {

constexpr double kNaN = NAN, kInf = INFINITY;

TEST(FigureScale, FitsOnlyWhatTheFiguresCanKeepAndPlace) {
    struct Case {
        const char* name;
        double length, from, to, low, high;
        ScaleFit fit;
        double factor;  // when it fits
    };
    const Case cases[] = {
        // the report's acceleration panel of a peak of 250 cm/s2: 35 mm over -48.75..325
        {"an ordinary automatic axis", 35, -48.75, 325, 0, 250, ScaleFit::Fits, 35 / 373.75},
        // the widest typed axis: its span is beyond single precision, its limits and factor not
        {"limits at the ends of single precision", 35, -3.4e38, 3.4e38, 0, 3, ScaleFit::Fits, 35 / 6.8e38},
        {"a panel of 1e-30 mm", 1e-30, 0, 100, 0, 100, ScaleFit::Fits, 1e-32},
        // values past a typed maximum land up to a thousand lengths beyond the axis: 300 on an
        // axis of 3 lies 100 lengths out, 3000 lies 999 lengths beyond its end, -3000 1000 before
        // its start
        {"values a hundred axes out", 35, 0, 3, 0, 300, ScaleFit::Fits, 35 / 3.0},
        {"values a thousand axes out", 35, 0, 3, -3000, 3000, ScaleFit::Fits, 35 / 3.0},
        {"values just past a thousand axes", 35, 0, 3, 0, 3006, ScaleFit::TooLarge, 0},
        {"values just before a thousand axes", 35, 0, 3, -3004, 3, ScaleFit::TooLarge, 0},
        {"values of 500 on an axis of 0.001", 35, 0, 0.001, 0, 500, ScaleFit::TooLarge, 0},
        // 1.3 x a peak of 3e38: beyond what the settings keep
        {"an automatic maximum beyond single precision", 35, -5.85e37, 3.9e38, 0, 3e38, ScaleFit::TooLarge, 0},
        {"an infinite maximum", 35, 0, kInf, 0, 1, ScaleFit::TooLarge, 0},
        {"a maximum that is not a number", 35, 0, kNaN, 0, 1, ScaleFit::TooLarge, 0},
        {"a minus infinite minimum", 35, -kInf, 1, 0, 1, ScaleFit::TooLarge, 0},
        // 35 mm over 1e-38: a factor of 3.5e39, more than single precision holds
        {"an axis of 1e-38", 35, 0, 1e-38, 0, 1e-38, ScaleFit::TooLarge, 0},
        {"a value beyond single precision", 35, 0, 3.4e38, 0, 1e39, ScaleFit::TooLarge, 0},
        {"a value that is not a number", 35, 0, 1, 0, kNaN, ScaleFit::TooLarge, 0},
        {"no span", 35, 400, 400, 400, 400, ScaleFit::Empty, 0},
        {"a reversed axis", 35, 500, 400, 400, 500, ScaleFit::Empty, 0},
        {"no length", 0, 0, 1, 0, 1, ScaleFit::Empty, 0},
        {"a negative length", -35, 0, 1, 0, 1, ScaleFit::Empty, 0},
        {"a length that is not a number", kNaN, 0, 1, 0, 1, ScaleFit::Empty, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FigureScale s = FigureScaleOf(c.length, c.from, c.to, c.low, c.high);
        EXPECT_EQ(s.fit, c.fit);
        EXPECT_EQ(s.fits(), c.fit == ScaleFit::Fits);
        EXPECT_EQ(s.tooLarge(), c.fit == ScaleFit::TooLarge);
        if (c.fit == ScaleFit::Fits) EXPECT_NEAR(s.factor, c.factor, 1e-12 * c.factor);
        else EXPECT_EQ(s.factor, 0);
    }
    // the values on the axis itself by default
    EXPECT_TRUE(FigureScaleOf(35, 0, 3).fits());
    EXPECT_TRUE(FigureScaleOf(35, 0, 1e-38).tooLarge());
}

// A row of marks is thinned by powers of ten until its marks stand apart: the seconds of a time
// axis of 160 mm over 65536 s stand 0.0024 mm apart, every hundredth of them 0.24 mm against a
// room of 0.1 mm.
TEST(AxisMarks, ARowOfMarksIsThinnedToWhatItsRoomHolds) {
    struct Case {
        const char* name;
        double spacing, separation;
        std::int64_t stride;
    };
    const Case cases[] = {
        {"marks apart already", 0.24, 0.1, 1},
        {"marks exactly apart", 0.1, 0.1, 1},
        {"no room asked", 1e-30, 0, 1},
        {"the seconds of 65536 s on 160 mm", 160.0 / 65536, 0.1, 100},
        {"marks a ten-thousandth of their room", 1e-5, 0.1, 10000},
        {"marks without spacing", 0, 0.1, AxisMarks::kLargestStride},
        {"a spacing that is not a number", kNaN, 0.1, AxisMarks::kLargestStride},
        {"marks beyond any stride", 1e-30, 0.1, AxisMarks::kLargestStride},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AxisMarks::Stride(c.spacing, c.separation), c.stride);
    }
    // Marks taken in order: 0, 0.05 (too near), 0.1, 0.15 (too near), 0.3; labels of 1 unit a
    // quarter apart: the second runs into the first, the third clears it by its gap.
    AxisMarks m(0.1, 0.25);
    std::vector<bool> kept;
    for (double at : {0.0, 0.05, 0.1, 0.15, 0.3}) kept.push_back(m.mark(at));
    EXPECT_EQ(kept, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_TRUE(m.label(0, 1));
    EXPECT_FALSE(m.label(1.2, 2.2));
    EXPECT_TRUE(m.label(1.25, 2.25));
}

// A row of labels is thinned to every first, second, fifth, tenth, twentieth ... label, the least
// that stands its widest label and gap apart, so that the labels kept stand at one regular step.
TEST(AxisMarks, ARowOfLabelsIsThinnedToOneRegularStep) {
    struct Case {
        const char* name;
        double spacing, room;
        std::int64_t stride;
    };
    const Case cases[] = {
        {"labels apart already", 4, 3, 1},
        {"labels exactly apart", 3, 3, 1},
        {"no room asked", 1, 0, 1},
        {"just too near: every second", 2.99, 3, 2},
        {"a third of the room: every fifth", 1, 3, 5},
        {"a fifth of the room: every fifth", 0.6, 3, 5},
        {"a sixth of the room: every tenth", 0.5, 3, 10},
        {"a nineteenth of the room: every twentieth", 1, 19, 20},
        {"a thirtieth of the room: every fiftieth", 1, 30, 50},
        {"a sixtieth of the room: every hundredth", 1, 60, 100},
        {"labels without spacing", 0, 3, AxisMarks::kLargestStride},
        {"a spacing that is not a number", kNaN, 3, AxisMarks::kLargestStride},
        {"labels beyond any stride", 1e-30, 3, AxisMarks::kLargestStride},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AxisMarks::LabelStride(c.spacing, c.room), c.stride);
    }
    // A row whose two ends are both labelled (the limits of a band): a divisor of its intervals,
    // the ends alone where no divisor stands its labels apart.
    struct Ends {
        int intervals;
        double spacing, room;
        int stride;
    };
    for (const Ends& e : {Ends{4, 2.5, 2, 1}, Ends{4, 1, 2, 2}, Ends{4, 0.6, 2, 4}, Ends{4, 0.1, 2, 4}, Ends{5, 3, 2, 1},
                          Ends{5, 1, 2, 5}, Ends{6, 0.7, 2, 3}, Ends{1, 0.1, 2, 1}})
        EXPECT_EQ(AxisMarks::EndsKeepingStride(e.intervals, e.spacing, e.room), e.stride)
            << e.intervals << " intervals " << e.spacing << " apart, room " << e.room;
}

// A row of labels thinned to one step on round multiples of the row's own: the marks n whose
// labels are written, for rows of marks measured from `first` to `last`, all of one width.
TEST(RegularLabels, WriteEveryStrideThMarkCountedFromZero) {
    struct Case {
        const char* name;
        double spacing, width, gap;
        int first, last;
        std::vector<int> written;
    };
    const Case cases[] = {
        // 10 apart, labels 8 and a gap of 1: room 9, all written
        {"room for every label", 10, 8, 1, 0, 4, {0, 1, 2, 3, 4}},
        // room 12: every 2nd, from 0 on either side of it
        {"every 2nd, either side of 0", 10, 11, 1, -4, 4, {-4, -2, 0, 2, 4}},
        // room 25: every 5th, counted from 0 however the row starts
        {"every 5th of a row from 1", 10, 24, 1, 1, 12, {5, 10}},
        {"every 5th of a row below 0", 10, 24, 1, -12, -1, {-10, -5}},
        // room 150: no two labels stand apart; every 2nd leaves one, in 1..3 and in -3..-1
        {"one label left", 10, 149, 1, 1, 3, {2}},
        {"one label left below 0", 10, 149, 1, -3, -1, {-2}},
        // room 150, marks 1..4 or 6..9: every 2nd leaves two, every 5th none: the first
        // mark's label alone
        {"no multiple in a row of 1 to 4", 10, 149, 1, 1, 4, {1}},
        {"no multiple in a row of 6 to 9", 10, 149, 1, 6, 9, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegularLabels labels(c.spacing, c.gap);
        for (int n = c.first; n <= c.last; ++n) labels.measure(n, c.width);
        std::vector<int> got;
        for (int n = c.first; n <= c.last; ++n)
            if (labels.written(n)) got.push_back(n);
        EXPECT_EQ(got, c.written);
    }
}

// Labels placed where the figure writes them: a label at an edge moved inside the frame is
// judged in its moved place, and a row that keeps its end takes a step on which its last mark
// lies. Marks 10 apart from 0 (n x 10), labels `width` wide centred on them, a gap of 1; the
// last one moved inside a frame that ends at the last mark, `right`.
TEST(RegularLabels, JudgedWhereTheyAreWrittenAndKeepingTheEnd) {
    struct Case {
        const char* name;
        RowEnd end;
        double width;
        int first, last;
        std::vector<int> written;
    };
    const Case cases[] = {
        // 8 wide: every label fits centred, but the last, moved 4 to the left, runs into the 9th
        {"the moved end runs into its neighbour", RowEnd::Kept, 8, 1, 10, {2, 4, 6, 8, 10}},
        {"... nor may the end go", RowEnd::MayGo, 8, 1, 10, {2, 4, 6, 8, 10}},
        // 13 wide: every 2nd stands apart centred (20 > 14), but the last, moved 6.5 to the
        // left, comes 0.5 after the 8th: every 5th, the end kept
        {"every 5th, the end in its moved place", RowEnd::Kept, 13, 1, 10, {5, 10}},
        {"every 5th from 0", RowEnd::Kept, 13, 0, 10, {0, 5, 10}},
        // a row to 9: no round step but 1 lies on its end; its other divisors, 3
        {"a row to 9 by 3", RowEnd::Kept, 13, 0, 9, {0, 3, 6, 9}},
        {"a row to 9, the end left out", RowEnd::MayGo, 13, 0, 9, {0, 2, 4, 6, 8}},
        // a row to 7: 1, 7; the first and the last only
        {"a row to 7, its ends", RowEnd::Kept, 13, 0, 7, {0, 7}},
        // not even the first and the last stand apart: the last alone
        {"the end alone", RowEnd::Kept, 100, 0, 2, {2}},
        {"a row of one", RowEnd::Kept, 100, 4, 4, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegularLabels labels(10, 1, c.end);
        const double right = c.last * 10.0;
        for (int n = c.first; n <= c.last; ++n) {
            const double left = std::min(n * 10.0 - c.width / 2, right - c.width);
            labels.place(n, left, left + c.width);
        }
        std::vector<int> got;
        for (int n = c.first; n <= c.last; ++n)
            if (labels.written(n)) got.push_back(n);
        EXPECT_EQ(got, c.written);
    }
}

// Numbers on a figure: in their pattern up to seven digits of whole part, in the general form
// beyond, keeping the blanks the pattern ends with.
TEST(FigureNumberText, PatternUpToSevenDigitsGeneralFormBeyond) {
    struct Case {
        float v;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {-5.25f, "###0.00 ", "-5.25 "},
        {9999999.0f, "###0.00 ", "9999999.00 "},
        {1e7f, "###0.00 ", "1E+07 "},
        {2.6e38f, "###0.00 ", "2.6E+38 "},
        {-FLT_MAX, "###0.00 ", "-3.402823E+38 "},
        {140.0f, "0", "140"},
        {2.31e10f, "0", "2.31E+10"},
    };
    for (const Case& c : cases) EXPECT_EQ(FigureNumberText(c.v, c.pattern), c.text) << c.v;
}

// The word on a recording in twips with the fixed test metrics: 14 characters of two bytes,
// 10 twips per point and byte across, 20 twips per point high; at 9 points 2520 x 180 twips.
TEST(FigureScale, TheWordStandsInTheMiddleOfItsBoxAcrossOrUpwards) {
    struct Case {
        const char* name;
        double left, top, right, bottom;
        double x, y;   // the text's top-left corner
        double angle;  // degrees
        double points;
    };
    const Case cases[] = {
        {"across a wide box", 0, 0, 4000, 1000, 2000 - 1260, 500 - 90, 0, 9},
        // a box that is taller than wide and too narrow for the word: it reads upwards, its
        // lines to the right of its corner, centred on the box's middle
        {"up a narrow tall box", 0, 0, 1000, 5000, 500 - 90, 2500 + 1260, 90, 9},
        // upwards, 2000 twips for 28 bytes: 7.1 points
        {"up a box too short for 9 points", 0, 0, 500, 2000, 250 - 71, 1000 + 994, 90, 7.1},
        // a figure whose y runs upwards: the top edge has the larger y
        {"across a box of a figure whose y runs upwards", 0, 1000, 4000, 0, 2000 - 1260, 500 + 90, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSurface s;
        s.setFontName("ＭＳ ゴシック");
        s.setFontSize(9);
        s.setTextAngle(0);
        s.setTextColor(MakeRgb(1, 2, 3));
        s.moveTo(7, 8);
        const DrawState before = s.state();
        DrawValuesTooLarge(s, c.left, c.top, c.right, c.bottom);
        ASSERT_EQ(s.ops().size(), 1u);
        const DrawOp op = s.ops()[0];
        EXPECT_EQ(op.kind, DrawOp::Kind::Text);
        EXPECT_EQ(op.text, kValuesTooLargeText);
        EXPECT_NEAR(op.x1, c.x, 1);
        EXPECT_NEAR(op.y1, c.y, 1);
        EXPECT_EQ(op.state.textAngle, c.angle);
        EXPECT_NEAR(op.state.fontSize, c.points, 0.01);
        EXPECT_EQ(op.state.textColor, MakeRgb(1, 2, 3));
        // the surface as it was
        EXPECT_TRUE(s.state() == before);
        EXPECT_EQ(s.currentX(), 7);
        EXPECT_EQ(s.currentY(), 8);
    }
    // a box far too small takes the smallest size, across; a box of no area takes nothing
    RecordingSurface s;
    s.setFontSize(9);
    DrawValuesTooLarge(s, 0, 0, 100, 50);
    ASSERT_EQ(s.ops().size(), 1u);
    EXPECT_NEAR(s.ops()[0].state.fontSize, kSmallestWordPoints, 0.11);
    EXPECT_GE(s.ops()[0].state.fontSize, kSmallestWordPoints - 1e-9);
    EXPECT_EQ(s.ops()[0].state.textAngle, 0);
    DrawValuesTooLarge(s, 0, 0, 0, 50);
    EXPECT_EQ(s.ops().size(), 1u);
}

// Every figure a surface is handed comes through the drawing calls, which leave out what has a
// coordinate that is infinite, not a number or beyond single precision, and lift a polyline's pen
// over such a point: the recording, the print-preview document's pages (and so its screen, paper
// and PDF) never keep such a coordinate.
TEST(DrawSurface, NoCoordinateThatIsNotFiniteReachesASurface) {
    const double far = 1e39;  // finite, beyond single precision
    struct Case {
        const char* name;
        std::function<void(DrawSurface&)> draw;
        std::vector<DrawOp::Kind> kept;           // the operations recorded, in order
        std::vector<FigurePoint> points;          // of the polyline kept, when one is
        std::vector<std::uint32_t> lifts;
    };
    const Case cases[] = {
        {"lines", [&](DrawSurface& s) {
             s.line(0, 0, kNaN, 1);
             s.line(0, 0, kInf, 0);
             s.line(-kInf, 0, 0, 0);
             s.line(0, 0, far, 0);
             s.line(0, 0, 10, 10);
         },
         {DrawOp::Kind::Line}, {}, {}},
        {"rectangles and fills", [&](DrawSurface& s) {
             s.rect(0, 0, 10, -kInf);
             s.fillRect(kNaN, 0, 10, 10);
             s.fillRect(0, 0, far, far);
             s.rect(0, 0, 1e30, -1e30);
         },
         {DrawOp::Kind::Rect}, {}, {}},
        {"texts", [&](DrawSurface& s) {
             s.text(kNaN, 0, "x");
             s.text(0, kInf, "x");
             s.moveTo(kNaN, 5);
             s.print("x", true);
             s.moveTo(far, 5);
             s.print("x", false);
             s.text(3, 4, "x");
         },
         {DrawOp::Kind::Text}, {}, {}},
        // the pen lifted over each point that cannot be drawn; a lone point between two of them
        // draws nothing
        {"a polyline through points that cannot be drawn", [&](DrawSurface& s) {
             const std::vector<FigurePoint> p{{0, 0}, {1, 1}, {kNaN, 2}, {3, 3}, {4, 4}, {far, 5}, {6, 6},
                                              {kInf, kInf}, {8, 8}, {9, 9}};
             s.polyline(p);
         },
         {DrawOp::Kind::Polyline},
         {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {8, 8}, {9, 9}},
         {2, 4}},
        {"a polyline whose own lift meets a point that cannot be drawn", [&](DrawSurface& s) {
             const std::vector<FigurePoint> p{{0, 0}, {kNaN, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
             const std::vector<std::uint32_t> lifts{3, 5};
             s.polyline(p, lifts);
         },
         {DrawOp::Kind::Polyline},
         {{3, 0}, {4, 0}},
         {}},
        {"a polyline of nothing that can be drawn", [&](DrawSurface& s) {
             const std::vector<FigurePoint> p{{kNaN, 0}, {0, kInf}, {far, 0}};
             s.polyline(p);
         },
         {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        static const FixedTextMetrics metrics;
        RecordingSurface recording;
        PreviewDocument document(&metrics);
        document.startDoc();
        for (DrawSurface* s : std::initializer_list<DrawSurface*>{&recording, &document}) c.draw(*s);
        document.endDoc();
        for (const DrawList* ops : {&recording.ops(), &document.page(1).ops}) {
            ASSERT_EQ(ops->size(), c.kept.size());
            for (std::size_t i = 0; i < ops->size(); ++i) {
                const DrawOp op = (*ops)[i];
                EXPECT_EQ(op.kind, c.kept[i]);
                EXPECT_TRUE(std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) && std::isfinite(op.y2));
                for (const FigurePoint& p : op.points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            }
        }
        // the recording keeps the runs as drawn (the document thins a straight run as paper
        // shows it)
        if (!c.points.empty()) {
            EXPECT_EQ(recording.ops()[0].points, c.points);
            EXPECT_EQ(recording.ops()[0].lifts, c.lifts);
        }
    }
}

}  // namespace
}  // namespace morv::platform
