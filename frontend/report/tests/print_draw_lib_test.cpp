// Millimetre drawing, text placement and number fitting, measured with the fixed test metrics
// (every byte of a text half an em wide: 10 twips per point; a line one em high: 20 twips per
// point), so the expected positions follow by hand.
#include "report/print_draw_lib.h"

#include "platform/draw_recording.h"

#include <gtest/gtest.h>

#include <limits>

namespace morv::report {
namespace {

using platform::DrawOp;
using platform::RecordingSurface;

TEST(PrintDrawLib, MillimetresToWholeTwipsAndPoints) {
    struct Case {
        double mm;
        int twips;
    };
    // Int(mm x 56.7 + 0.5): 0.15 mm = 8.505 twips -> 9; -1 mm = -56.7 -> Int(-56.2) = -57.
    // Beyond the whole-number range (a curve tens of kilometres off the page): the end of the
    // range on the same side.
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c : {Case{1, 57}, Case{0.15, 9}, Case{0.1, 6}, Case{0.05, 3}, Case{-1, -57}, Case{0, 0},
                          Case{0.2, 11}, Case{0.5, 28}, Case{135, 7655}, Case{1e30, most}, Case{-1e30, least},
                          Case{1.7e11, most}, Case{-1.7e11, least}, Case{inf, most}, Case{-inf, least}})
        EXPECT_EQ(PrintDrawLib::MmToTwips(c.mm), c.twips) << c.mm;
    EXPECT_DOUBLE_EQ(PrintDrawLib::TwipsToMm(567), 10.0);

    struct Pts {
        double mm, points;
    };
    // mm / (25.4 / 72) to a tenth: 3 mm = 8.504 pt -> 8.5; 2.5 mm = 7.087 -> 7.1.
    for (const Pts& c : {Pts{3, 8.5}, Pts{2.5, 7.1}, Pts{3.2, 9.1}, Pts{2.8, 7.9}, Pts{0, 0}, Pts{2, 5.7}})
        EXPECT_DOUBLE_EQ(PrintDrawLib::MmToPoints(c.mm), c.points) << c.mm;
}

TEST(PrintDrawLib, LinesRectanglesAndFills) {
    RecordingSurface rec;
    PrintDrawLib lib;
    lib.DrawTarget = &rec;
    lib.SetPenColor(platform::MakeRgb(255, 0, 0));
    lib.DrawLine(1, 2, 3, 4, 0.15);
    ASSERT_EQ(rec.ops().size(), 1u);
    const DrawOp& l = rec.ops()[0];
    EXPECT_EQ(l.kind, DrawOp::Kind::Line);
    EXPECT_EQ(l.x1, 57);
    EXPECT_EQ(l.y1, 113);  // 2 x 56.7 = 113.4 -> 113
    EXPECT_EQ(l.x2, 170);  // 170.1 -> 170
    EXPECT_EQ(l.y2, 227);  // 226.8 -> 227
    EXPECT_EQ(l.state.penWidth, 9);
    EXPECT_EQ(l.state.penColor, platform::MakeRgb(255, 0, 0));

    // A zero-length line draws nothing and leaves the pen as it was.
    lib.DrawLine(5, 5, 5, 5, 0.5);
    EXPECT_EQ(rec.ops().size(), 1u);
    EXPECT_EQ(rec.state().penWidth, 9);

    // The outline is four lines round the corners, in order.
    lib.DrawRect(0, 0, 10, 20, 0.2);
    ASSERT_EQ(rec.ops().size(), 5u);
    const double expect[4][4] = {{0, 0, 567, 0}, {567, 0, 567, 1134}, {567, 1134, 0, 1134}, {0, 1134, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const DrawOp& op = rec.ops()[static_cast<std::size_t>(1 + i)];
        EXPECT_EQ(op.x1, expect[i][0]) << i;
        EXPECT_EQ(op.y1, expect[i][1]) << i;
        EXPECT_EQ(op.x2, expect[i][2]) << i;
        EXPECT_EQ(op.y2, expect[i][3]) << i;
        EXPECT_EQ(op.state.penWidth, 11) << i;
    }

    // A fill takes the brush colour last set (black before), outlined with the pen in force.
    rec.clear();
    lib.FillRect(0, 0, 1, 1, 0);
    ASSERT_EQ(rec.ops().size(), 2u);
    EXPECT_EQ(rec.ops()[0].kind, DrawOp::Kind::Fill);
    EXPECT_EQ(rec.ops()[0].state.brushColor, 0u);
    EXPECT_EQ(rec.ops()[1].kind, DrawOp::Kind::Rect);
    lib.SetBrushColor(platform::MakeRgb(200, 255, 255));
    EXPECT_TRUE(rec.ops().size() == 2u);  // setting the brush draws nothing
    lib.FillRect(0, 0, 1, 1, 0);
    EXPECT_EQ(rec.ops()[2].state.brushColor, platform::MakeRgb(200, 255, 255));
}

TEST(PrintDrawLib, TextAngleInWholeTenths) {
    RecordingSurface rec;
    PrintDrawLib lib;
    lib.DrawTarget = &rec;
    struct Case {
        double degrees;
        int tenths;
    };
    for (const Case& c : {Case{90, 900}, Case{0, 0}, Case{-45, -450}, Case{12.34, 123}, Case{12.35, 124}}) {
        lib.SetTextAngle(c.degrees);
        EXPECT_EQ(lib.TextAngleTenths(), c.tenths) << c.degrees;
    }
}

// "ABCD" at 3 mm (8.5 pt): W = 4 x 8.5 x 10 = 340 twips, H = 8.5 x 20 = 170 twips; the point
// (10 mm, 20 mm) is X = 567, Y = 1134 twips.
TEST(PrintDrawLib, AlignmentCodesPlaceTheTextBox) {
    struct Case {
        int angle;
        int code;
        double cx, cy;
    };
    const Case cases[] = {
        // Upright: columns left / centre / right, rows bottom / middle / top.
        {0, 0, 567, 964}, {0, 1, 397, 964}, {0, 2, 227, 964},
        {0, 3, 567, 1049}, {0, 4, 397, 1049}, {0, 5, 227, 1049},
        {0, 6, 567, 1134}, {0, 7, 397, 1134}, {0, 8, 227, 1134},
        {0, 9, 567, 1134}, {0, -1, 567, 1134},
        // Turned by 90 degrees: the box is H wide and W high, reading upwards.
        {90, 0, 397, 1134}, {90, 1, 397, 1304}, {90, 2, 397, 1474},
        {90, 3, 482, 1134}, {90, 4, 482, 1304},
        {90, 5, 482, 1304},  // centred on its point, placed as code 4
        {90, 6, 567, 1134}, {90, 7, 567, 1304}, {90, 8, 567, 1474},
        {90, 9, 567, 1134},
    };
    for (const Case& c : cases) {
        RecordingSurface rec;
        PrintDrawLib lib;
        lib.DrawTarget = &rec;
        lib.SetTextAngle(c.angle);
        lib.DrawText(10, 20, 0, "ABCD", c.code, 3);
        ASSERT_EQ(rec.ops().size(), 1u);
        const DrawOp& op = rec.ops()[0];
        EXPECT_DOUBLE_EQ(op.x1, c.cx) << c.angle << " / " << c.code;
        EXPECT_DOUBLE_EQ(op.y1, c.cy) << c.angle << " / " << c.code;
        EXPECT_EQ(op.state.fontSize, 8.5);
        EXPECT_EQ(op.state.textAngle, c.angle);
    }
}

TEST(PrintDrawLib, FittingShrinksTheHeightInTenthsOfAMillimetreAndAlwaysEnds) {
    RecordingSurface rec;
    PrintDrawLib lib;
    lib.DrawTarget = &rec;
    // 10 bytes at 3 mm (8.5 pt) are 850 twips = 15.0 mm. Fitting into 10 mm: 2.0 mm gives
    // 5.7 pt = 570 twips = 10.05 mm, too wide; 1.9 mm gives 5.4 pt = 540 twips = 9.52 mm.
    lib.DrawText(0, 0, 10, "ABCDEFGHIJ", 6, 3);
    ASSERT_EQ(rec.ops().size(), 1u);
    EXPECT_DOUBLE_EQ(rec.ops()[0].state.fontSize, 5.4);
    // The fitted size stays on the target.
    EXPECT_DOUBLE_EQ(rec.state().fontSize, 5.4);
    // A text that fits keeps its height.
    lib.DrawText(0, 0, 100, "ABCDEFGHIJ", 6, 3);
    EXPECT_DOUBLE_EQ(rec.ops()[1].state.fontSize, 8.5);
    // A width nothing fits into: the height stops at its last step above 0 (0.1 mm = 0.3 pt).
    lib.DrawText(0, 0, 0.001, "ABCDEFGHIJ", 6, 3);
    ASSERT_EQ(rec.ops().size(), 3u);
    EXPECT_DOUBLE_EQ(rec.ops()[2].state.fontSize, 0.3);
    // Negative and zero widths mean no fitting.
    lib.DrawText(0, 0, -1, "ABCDEFGHIJ", 6, 3);
    EXPECT_DOUBLE_EQ(rec.ops()[3].state.fontSize, 8.5);
}

TEST(PrintDrawLib, UnitTextRaisesTheExponents) {
    RecordingSurface rec;
    PrintDrawLib lib;
    lib.DrawTarget = &rec;
    // "(kN/m2)" at 3 mm, code 3 at (10, 20) mm: the text "(kN/m )" is W = 7 x 85 = 595,
    // H = 170, so CX = 567, CY = 1134 - 85 = 1049. The exponent sits after "(kN/m" (5 x 85 =
    // 425 twips) + 6 twips, in 2 mm = 5.7 pt (h = 114 twips), raised by h / 4 = 28.5.
    lib.DrawUnitText(10, 20, "(kN/m2)", 3, 3);
    ASSERT_EQ(rec.ops().size(), 2u);
    EXPECT_EQ(rec.ops()[0].text, "(kN/m )");
    EXPECT_DOUBLE_EQ(rec.ops()[0].x1, 567);
    EXPECT_DOUBLE_EQ(rec.ops()[0].y1, 1049);
    EXPECT_DOUBLE_EQ(rec.ops()[0].state.fontSize, 8.5);
    EXPECT_EQ(rec.ops()[1].text, "2");
    EXPECT_DOUBLE_EQ(rec.ops()[1].x1, 567 + 425 + 6);
    EXPECT_DOUBLE_EQ(rec.ops()[1].y1, 1049 - 28.5);
    EXPECT_DOUBLE_EQ(rec.ops()[1].state.fontSize, 5.7);
    EXPECT_EQ(lib.DrawPieces.count, 1);
    EXPECT_EQ(lib.DrawPieces.position[1], 425);
    EXPECT_DOUBLE_EQ(rec.state().fontSize, 5.7);  // the exponent size stays

    struct Case {
        const char* text;
        const char* drawn;
        int pieces;
        int firstWidth;  // twips in front of the first exponent at 8.5 pt
    };
    const Case cases[] = {
        {"A(mm2)", "A(mm )", 1, 4 * 85},                // one piece from "mm2", none from "m2"
        {"I(m4) V(cm3)", "I(m ) V(cm )", 2, 10 * 85},   // cm3 is found before m4
        {"応力(kN/m2)", "応力(kN/m )", 1, 9 * 85},      // two full-width characters are 4 bytes
        {"(cm/s2)", "(cm/s2)", 0, 0},                    // s2 is no unit
        {"m2 m2", "m  m ", 2, 85},
    };
    for (const Case& c : cases) {
        rec.clear();
        lib.DrawUnitText(0, 0, c.text, 6, 3);
        ASSERT_GE(rec.ops().size(), 1u) << c.text;
        EXPECT_EQ(rec.ops()[0].text, c.drawn) << c.text;
        EXPECT_EQ(lib.DrawPieces.count, c.pieces) << c.text;
        EXPECT_EQ(rec.ops().size(), static_cast<std::size_t>(1 + c.pieces)) << c.text;
        if (c.pieces > 0) {
            EXPECT_EQ(lib.DrawPieces.position[1], c.firstWidth) << c.text;
        }
    }

    // More than ten exponents: ten are raised, the rest stay blanks.
    rec.clear();
    lib.DrawUnitText(0, 0, "m2m2m2m2m2m2m2m2m2m2m2m2", 6, 3);
    EXPECT_EQ(lib.DrawPieces.count, 10);
    EXPECT_EQ(rec.ops()[0].text, "m m m m m m m m m m m m ");
    EXPECT_EQ(rec.ops().size(), 11u);
}

TEST(PrintDrawLib, FormatFitForTheMinorVersion) {
    struct Case {
        double x;
        const char* text;
    };
    for (const Case& c : {Case{3, "03"}, Case{0, "00"}, Case{12, "12"}, Case{123, "123"}})
        EXPECT_EQ(PrintDrawLib::FormatFit(c.x, "00"), c.text) << c.x;
}

}  // namespace
}  // namespace morv::report
