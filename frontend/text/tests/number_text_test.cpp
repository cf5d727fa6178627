// Reading leading numbers, rounding to whole numbers, general text, print form and print zones.
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "text/card_fields.h"
#include "text/format_pattern.h"
#include "text/tests/desktop_locale.h"

namespace morv::text {
namespace {

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfTheText) {
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"12", 12},
        {" 1 2.5", 12.5},        // blanks anywhere are ignored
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
                 {"nan", false}, {"e5", false}};
    for (const auto& c : cases) EXPECT_EQ(beginsWithNumber(c.text), c.begins) << '"' << c.text << '"';
}

// The cells of a spreadsheet row, the lines of a column and a line end copied with a value:
// a tab, a carriage return or a line feed ends the number, where a blank does not.
TEST(LeadingNumber, ATabOrALineEndEndsTheNumberWhereABlankDoesNot) {
    const struct {
        const char* text;
        double value;
        bool begins;
    } cases[] = {
        {"2.5\t2.0\t3.0", 2.5, true},  // a spreadsheet row: its first cell
        {"1.5\n2.0\n3.0", 1.5, true},  // a column: its first line
        {"12.5\r\n", 12.5, true},
        {"12.5\r", 12.5, true},
        {"7\t8", 7, true},
        {" 12.5 ", 12.5, true},        // blanks around and inside stay ignored
        {"1 2\t3", 12, true},
        {"- 4\n5", -4, true},
        {"1.5E\t2", 1.5, true},        // an exponent cut by a tab has no digits
        {"1e3\r\n", 1000, true},
        {"\t2.0", 0, false},           // an empty first cell
        {"\r\n5", 0, false},
        {" \t5", 0, false},
        {"-\t4", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(beginsWithNumber(c.text), c.begins) << '"' << c.text << '"';
        EXPECT_EQ(leadingNumberOrNonFinite(c.text), c.value) << '"' << c.text << '"';
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(leadingNumberOrNonFinite("Inf\r\n"), inf);
    EXPECT_EQ(leadingNumberOrNonFinite("-inf\t2"), -inf);
    EXPECT_EQ(leadingNumberOrNonFinite("\tinf"), 0);
    EXPECT_TRUE(std::isnan(leadingNumberOrNonFinite("NaN\n1")));
}

// An input method in its wide mode types the full-width forms of a number's characters: they read
// as the ASCII forms; every other full-width character ends the number as before.
TEST(LeadingNumber, TheFullWidthFormsOfANumbersCharactersReadAsTheirAsciiForms) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"１２．５", 12.5},
        {"０１２３４５６７８９", 123456789},
        {"－３．５", -3.5},         // FULLWIDTH HYPHEN-MINUS
        {"−３", -3},                // MINUS SIGN
        {"＋．５", 0.5},
        {"１．５Ｅ２", 150},
        {"１．５ｅ－２", 0.015},
        {"２Ｄ３", 2000},
        {"２ｄ＋１", 20},
        {"１　２", 12},             // the ideographic space is a blank
        {"　１２．５　", 12.5},
        {"1２.５", 12.5},           // mixed with ASCII
        {"-１.5e2", -150},
        {"１２ｍ", 12},             // other full-width characters end the number
        {"１２abc", 12},
        {"１，５", 1},
        {"１２\t３", 12},
        {"ａｂｃ", 0},
        {"ー１", 0},                // the long vowel mark is no sign
        {"‐１", 0},                 // nor the hyphen
        {"ＩＮＦ", 0},
        {"．", 0},
        {"－", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leadingNumber(c.text), c.value) << c.text;
        EXPECT_EQ(leadingNumberOrNonFinite(c.text), c.value) << c.text;
    }
    EXPECT_TRUE(beginsWithNumber("１２"));
    EXPECT_TRUE(beginsWithNumber("　－．５"));
    EXPECT_FALSE(beginsWithNumber("－"));
    EXPECT_EQ(leadingNumberOrNonFinite("　－Ｉｎｆ"), 0);  // the words are ASCII
    EXPECT_EQ(leadingNumberOrNonFinite("－inf"), -std::numeric_limits<double>::infinity());
}

TEST(WholeNumber, TheWholeTextIsOneNumberBetweenBlanks) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12", 12},          {" 12 ", 12},          {"-1.5E2", -150},      {"2D3", 2000},
        {".5", 0.5},         {"１２．５", 12.5},    {"　１２　", 12},      {"－１ｅ３", -1000},
        {"", std::nullopt},  {" ", std::nullopt},   {"1 2", std::nullopt}, {"12a", std::nullopt},
        {"1e", std::nullopt}, {".", std::nullopt},  {"１２ｍ", std::nullopt},
        {"12\t", std::nullopt}, {"\t12", std::nullopt}, {"12\r\n", std::nullopt},
        {"2.5\t2.0", std::nullopt}, {"inf", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeNumber(c.text), c.value) << '"' << c.text << '"';
}

// What a window that keeps a typed text shows: the number's characters in ASCII, the rest as typed.
TEST(AsciiNumberForms, OnlyTheCharactersOfANumberChange) {
    const struct {
        const char* text;
        const char* ascii;
    } cases[] = {
        {"１２．５", "12.5"},
        {"　－１．５Ｅ＋２ｍ", " -1.5E+2ｍ"},
        {"−３ｄ１", "-3d1"},
        {"砂質土", "砂質土"},
        {"12.5", "12.5"},
        {"ＩＮＦ", "ＩＮＦ"},
        {"\xEF\xBC", "\xEF\xBC"},          // a cut sequence stays as it is
        {"\xEF\xBC\x31", "\xEF\xBC\x31"},  // so does a broken one
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(asciiNumberForms(c.text), c.ascii) << c.text;
}

// The desktop's locale changes nothing: a decimal comma (de_DE), Turkish case rules that lower "I"
// to a dotless i (tr_TR) and the Japanese desktop read and write numbers as the C locale does.
TEST(NumberText, ReadsAndWritesAlikeUnderEveryDesktopLocale) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const char* name : testing::kDesktopLocales) {
        testing::DesktopLocale desktop(name);
        ASSERT_TRUE(desktop.set()) << name << " is not installed (scripts/install-deps generates it)";
        SCOPED_TRACE(name);
        EXPECT_EQ(leadingNumber("1.500"), 1.5);
        EXPECT_EQ(leadingNumber("1,5"), 1);
        EXPECT_EQ(leadingNumber("１２．５"), 12.5);
        EXPECT_EQ(leadingNumber("2.5\t2.0"), 2.5);
        EXPECT_EQ(wholeNumber(" 1.5E2 "), 150);
        EXPECT_EQ(wholeNumber("1,5"), std::nullopt);
        for (const char* t : {"INF", "Inf", "inf", "+iNF", " INF "}) EXPECT_EQ(leadingNumberOrNonFinite(t), inf) << t;
        EXPECT_EQ(leadingNumberOrNonFinite("-INF"), -inf);
        for (const char* t : {"NAN", "NaN", "nan"}) EXPECT_TRUE(std::isnan(leadingNumberOrNonFinite(t))) << t;
        EXPECT_EQ(leadingNumberOrNonFinite("INFO"), 0);
        EXPECT_EQ(generalSingle(1.5f), "1.5");
        EXPECT_EQ(generalSingle(12345678.0f), "1.234568E+07");
        EXPECT_EQ(printSingle(-0.25f), "-.25 ");
        EXPECT_EQ(formatSingle(1234.5f, "0.000"), "1234.500");
        EXPECT_EQ(realField(2.5f, 10), "       2.5");
        EXPECT_EQ(intField(-32768, 10), "    -32768");
    }
}

// The partial and foreign forms of a number, through every reader: what a box, a cell, a box that
// must hold a number as a whole and the grid's alignment make of each.
TEST(NumberReaders, PartialAndForeignFormsOfANumber) {
    const struct {
        const char* text;
        double leading;                // leadingNumber, leadingNumberOrNonFinite
        bool begins;                   // beginsWithNumber
        std::optional<double> whole;  // wholeNumber
    } cases[] = {
        {"1e", 1, true, std::nullopt},
        {".", 0, false, std::nullopt},
        {"-", 0, false, std::nullopt},
        {"+", 0, false, std::nullopt},
        {" 12 ", 12, true, 12},
        {"１２", 12, true, 12},
        {"1,5", 1, true, std::nullopt},
        {"12.5\r\n", 12.5, true, std::nullopt},
        {"2.5\t2.0\t3.0", 2.5, true, std::nullopt},
        {"-0", 0, true, 0},
        {"1e39", 1e39, true, 1e39},
        {"1e-46", 1e-46, true, 1e-46},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leadingNumber(c.text), c.leading) << '"' << c.text << '"';
        EXPECT_EQ(leadingNumberOrNonFinite(c.text), c.leading) << '"' << c.text << '"';
        EXPECT_EQ(beginsWithNumber(c.text), c.begins) << '"' << c.text << '"';
        EXPECT_EQ(wholeNumber(c.text), c.whole) << '"' << c.text << '"';
    }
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
