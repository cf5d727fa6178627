// Picture patterns and FormatFit.
#include "text/format_pattern.h"

#include <gtest/gtest.h>

namespace morv::text {
namespace {

TEST(FormatPattern, SingleValuesRoundHalvesAwayFromZeroOnTheirDecimalText) {
    struct Case { float v; const char* pattern; const char* text; };
    const Case cases[] = {
        {3.14159f, "0.000", "3.142"},
        {2.675f, "0.00", "2.68"},     // binary 2.67499995, decimal text 2.675: half goes up
        {-2.675f, "0.00", "-2.68"},   // and away from zero for negatives
        {0.125f, "0.00", "0.13"},
        {0.0005f, "0.000", "0.001"},
        {0.99999f, "0.00", "1.00"},   // carry into the whole digits
        {999.96f, "0.0", "1000.0"},
        {33.36f, "0.0", "33.4"},
        {1e-5f, "0.000", "0.000"},
        {-0.001f, "0.00", "0.00"},    // a negative value that rounds to zero has no sign
        {12.34f, "####.0", "12.3"},
        {0.5f, "####.0", ".5"},       // '#' places drop the zero before the point
        {0.0f, "####.0", ".0"},
        {1.5f, "0.###", "1.5"},
        {1.0f, "0.###", "1."},
        {0.5f, "0.######", "0.5"},
        {-0.25f, "0.######", "-0.25"},
        {51020.41f, "0.00", "51020.41"},
        {3.0f, "0.0", "3.0"},
        // Exponent patterns.
        {1234.5f, "0.00E+00", "1.23E+03"},
        {0.00012345f, "0.00E+00", "1.23E-04"},
        {9.996f, "0.00E+00", "1.00E+01"},  // the mantissa carries into the exponent
        {0.0f, "0.00E+00", "0.00E+00"},
        {0.0001234567f, "0.0000E+00", "1.2346E-04"},
        {-0.0001234567f, "0.000E+00", "-1.235E-04"},
        {0.0f, "0.0000E+00", "0.0000E+00"},
        {0.0004f, "0E-0", "4E-4"},          // "E-": sign only when negative
        {40000.0f, "0E-0", "4E4"},
        {0.001f, " 0.0000E+0", " 1.0000E-3"},
        {-25.0f, "0.0000E+00,   ", "-2.5000E+01,   "},
        {0.5f, "0.0000E+00,   ", "5.0000E-01,   "},
        // The plain pattern of the deck's real fields.
        {40.0f, "################0.#################", "40."},
        {2.17f, "################0.#################", "2.17"},
        {0.0f, "################0.#################", "0."},
        {0.00095f, "################0.#################", "0.00095"},
        {0.0025f, "##########.0000", ".0025"},
        {163.84f, "##########.0", "163.8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatSingle(c.v, c.pattern), c.text) << c.pattern << " " << c.text;
        // the pattern parsed once appends the same text after what the line holds
        const FormatPattern pattern(c.pattern);
        std::string line = "|";
        pattern.appendSingle(line, c.v);
        pattern.appendSingle(line, c.v);
        EXPECT_EQ(line, std::string("|") + c.text + c.text) << c.pattern;
    }
}

TEST(FormatPattern, DoublesUseFifteenDigitsAndWholeNumbersTheirDigits) {
    EXPECT_EQ(formatDouble(0.1 + 0.2, "0.0000000000000000"), "0.3000000000000000");
    EXPECT_EQ(formatDouble(2.675, "0.00"), "2.68");
    EXPECT_EQ(formatDouble(1.0 / 3.0, "0.000"), "0.333");
    EXPECT_EQ(formatWhole(5, "0"), "5");
    EXPECT_EQ(formatWhole(12, "0"), "12");
    EXPECT_EQ(formatWhole(7, "00"), "07");
    EXPECT_EQ(formatWhole(-3, "00"), "-03");
    EXPECT_EQ(formatWhole(0, "00"), "00");
    EXPECT_EQ(formatWhole(123, "00"), "123");
}

TEST(FormatFit, TwoDigitMinorVersion) {
    struct Case { double x; const char* text; };
    const Case cases[] = {{3, "03"}, {0, "00"}, {5, "05"}, {12, "12"}, {123, "123"}};
    for (const Case& c : cases) EXPECT_EQ(FormatFit(c.x, "00"), c.text) << c.x;
    EXPECT_EQ(FormatFit(7, "###"), "  7");  // shorter than the pattern: right-aligned
}

}  // namespace
}  // namespace morv::text
