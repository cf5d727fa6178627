// Reading leading numbers, rounding to whole numbers, general text, print form and print zones.
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace morv::text {
namespace {

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfTheText) {
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"12", 12},
        {" 1 2.5", 12.5},        // blanks anywhere are ignored
        {"7\t8", 78},            // tabs too
        {"-3.5abc", -3.5},       // the number ends at the first foreign character
        {"+.5", 0.5},
        {"- 4", -4},
        {"1.5E2", 150},
        {"1.5D2", 150},          // D exponent as in engine output
        {"2e-3", 0.002},
        {"1e", 1},               // an exponent letter without digits ends the number
        {"1e+x", 1},
        {"1.2.3", 1.2},
        {"1,000", 1},            // "." is the only decimal point; a comma ends the number
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {"--1", 0},
        {"\xEF\xBC\x93", 0},    // full-width digit 3 is not a number
        {"0.00095", 0.00095},
        {"  1234", 1234},
        {"1 2 3", 123},
        {"1.5d-1", 0.15},
        {"2e+", 2},
        {"   ", 0},
        {"-.25E+1x", -2.5},
        {"0.233833E-06", 0.233833e-06},  // the engine's list-directed form
        {"1.5E 2", 150},                 // blanks inside the exponent too
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << c.text;
}

TEST(LeadingNumber, BeyondTheDoubleRangeIsInfinityWhenLargeAndZeroWhenSmall) {
    // Too large: the first significant digit plus the exponent lies beyond 10^308.
    const std::string oneAnd400Zeros = "1" + std::string(400, '0');
    const std::string largeTexts[] = {
        "1e400", "1E400", oneAnd400Zeros, oneAnd400Zeros + "E-10",  // 10^390
        "0.001e312",                                                 // 10^309
    };
    for (const std::string& t : largeTexts) {
        EXPECT_TRUE(std::isinf(leadingNumber(t))) << t;
        EXPECT_GT(leadingNumber(t), 0.0) << t;
    }
    EXPECT_TRUE(std::isinf(leadingNumber("-123456789e305")));  // 1.2 x 10^313
    EXPECT_LT(leadingNumber("-123456789e305"), 0.0);
    // Too small: a zero, whatever the sign of the exponent.
    const std::string tinyTexts[] = {
        "1e-400", "1E-400", "0." + std::string(400, '0') + "1",
        "0." + std::string(400, '0') + "1E+20",  // 10^-381
    };
    for (const std::string& t : tinyTexts) EXPECT_EQ(leadingNumber(t), 0.0) << t;
    // Just inside: the largest single-precision value and a value near the double limit.
    EXPECT_DOUBLE_EQ(leadingNumber("3.4028235E+38"), 3.4028235e38);
    EXPECT_DOUBLE_EQ(leadingNumber("1.5E308"), 1.5e308);
}

// The texts the program shows for values that are not finite read back as those values; any
// other text reads as its leading number, so a word that only begins like one is no infinity.
TEST(LeadingNumber, TheTextsOfInfinitiesAndNotANumberReadBackAsThemselves) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double value;
    } cases[] = {{"Inf", inf},   {"-Inf", -inf}, {" +inf ", inf}, {"INF", inf}, {"1e39", 1e39},
                 {"1.5", 1.5},   {"", 0},        {"info", 0},     {"Infinity", 0}, {"in", 0}, {"-", 0}};
    for (const auto& c : cases) EXPECT_EQ(leadingNumberOrNonFinite(c.text), c.value) << c.text;
    for (const char* t : {"NaN", "nan", " -NaN"}) EXPECT_TRUE(std::isnan(leadingNumberOrNonFinite(t))) << t;
}

// A text begins with a number when a digit stands before or after its point, after blanks and a
// sign: "0" and "0.0" do, where the leading number alone cannot tell them from "." or "abc".
TEST(LeadingNumber, WhetherATextBeginsWithANumber) {
    const struct {
        const char* text;
        bool begins;
    } cases[] = {{"0", true},  {" 0.0", true}, {"-.5", true}, {"+3x", true}, {"1 2", true}, {"1e", true},
                 {"", false},  {"  ", false},  {".", false},  {"-", false},  {"+.", false}, {"inf", false},
                 {"nan", false}, {"１２", false}, {"e5", false}};
    for (const auto& c : cases) EXPECT_EQ(beginsWithNumber(c.text), c.begins) << '"' << c.text << '"';
}

TEST(RoundToWhole, HalvesGoToTheEvenNeighbourAndOverflowIsReported) {
    struct Case { double v; std::optional<std::int16_t> r; };
    const Case cases16[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2},
        {2.5001, 3}, {32767.4, 32767}, {32767.5, std::nullopt},  // rounds to 32768
        {-32768.5, -32768},                                      // even neighbour fits
        {-32768.6, std::nullopt}, {40000, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case& c : cases16) EXPECT_EQ(roundToInt16(c.v), c.r) << c.v;

    EXPECT_EQ(roundToInt32(2147483646.5), 2147483646);
    EXPECT_EQ(roundToInt32(2147483647.4), 2147483647);
    EXPECT_EQ(roundToInt32(2147483647.5), std::nullopt);
    EXPECT_EQ(roundToInt32(65536.5), 65536);
    EXPECT_EQ(roundToInt32(-2147483648.0), -2147483647 - 1);
}

TEST(GeneralText, SevenDigitsForSingleWithoutBlanks) {
    struct Case { float v; const char* text; };
    const Case cases[] = {
        {0.5f, "0.5"},
        {-0.25f, "-0.25"},
        {2.17f, "2.17"},         // 2.1700000763 in binary, 7 digits give 2.17
        {9.81f, "9.81"},
        {40.0f, "40"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {3.75f, "3.75"},
        {0.00095f, "0.00095"},   // decimal exponent -4 still plain
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},        // below 1e-4: exponent form
        {1.2345678e-5f, "1.234568E-05"},
        {1.0f / 3.0f, "0.3333333"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},  // 8 whole digits do not fit 7
        {100000.0f, "100000"},
        {-1e10f, "-1E+10"},
        {51020.41f, "51020.41"},
        {46394.6f, "46394.6"},
    };
    for (const Case& c : cases) EXPECT_EQ(generalSingle(c.v), c.text) << c.text;
}

TEST(GeneralText, FifteenDigitsForDoubleAndPlainWholeNumbers) {
    EXPECT_EQ(generalDouble(0.1), "0.1");
    EXPECT_EQ(generalDouble(0.1 + 0.2), "0.3");
    EXPECT_EQ(generalDouble(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(generalDouble(123456789012345.0), "123456789012345");
    EXPECT_EQ(generalDouble(1e15), "1E+15");
    EXPECT_EQ(generalDouble(9.8100004196167), "9.8100004196167");
    EXPECT_EQ(generalWhole(-32768), "-32768");
    EXPECT_EQ(generalWhole(65536), "65536");
}

// A value computed in double from single-precision ones keeps their seven digits, also beyond
// the single range (3.4251317E+36 x 100 %).
TEST(GeneralText, SevenDigitsOfAValueBeyondSinglePrecision) {
    struct Case { double v; const char* text; };
    const Case cases[] = {
        {double(3.4251317e36f) * 100, "3.425132E+38"},
        {3e38 * 9.80665, "2.941995E+39"},
        {-6e38, "-6E+38"},
        {double(2.17f), "2.17"},
        {1e-5, "1E-05"},
        {HUGE_VAL, "Inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(generalSingleDigits(c.v), c.text) << c.text;
}

TEST(PrintForm, SignPositionNoLeadingZeroTrailingBlank) {
    struct Case { float v; const char* text; };
    const Case cases[] = {
        {0.5f, " .5 "}, {-0.25f, "-.25 "}, {2.17f, " 2.17 "}, {0.0f, " 0 "},
        {0.00095f, " .00095 "}, {1e-5f, " 1E-05 "}, {-3.0f, "-3 "}, {9.81f, " 9.81 "},
        {0.4f, " .4 "}, {12.35f, " 12.35 "},
    };
    for (const Case& c : cases) EXPECT_EQ(printSingle(c.v), c.text) << c.text;
    EXPECT_EQ(printWhole(40), " 40 ");
    EXPECT_EQ(printWhole(-1), "-1 ");
    EXPECT_EQ(printWhole(0), " 0 ");
}

TEST(PrintZones, EachMoveGoesToTheNextFourteenColumnZone) {
    PrintLine a;
    a.add(" 0 ").nextZone().add(" 1 ");
    EXPECT_EQ(a.str(), " 0 " + std::string(11, ' ') + " 1 ");  // second item in column 15

    // An item that fills its zone exactly is followed directly by the next zone.
    PrintLine b;
    b.add(" 1.234568E-05 ").nextZone().add(" 2 ");
    EXPECT_EQ(b.str(), " 1.234568E-05  2 ");
    EXPECT_EQ(b.str().find(" 2 "), 14u);

    // One column too many: the next item waits for column 29.
    PrintLine c;
    c.add("-1.234568E-05 X").nextZone().add("Y");
    EXPECT_EQ(c.str().find('Y'), 28u);

    // Six values each followed by a move: blanks up to column 84.
    PrintLine d;
    for (int k = 0; k < 6; ++k) d.add(printWhole(0)).nextZone();
    EXPECT_EQ(d.str().size(), 84u);
    EXPECT_EQ(d.str().substr(70, 3), " 0 ");

    PrintLine e;
    e.nextZone().add("x");
    EXPECT_EQ(e.str(), std::string(14, ' ') + "x");
}

}  // namespace
}  // namespace morv::text
