// Fixed-width integer and real fields of the deck cards.
#include "text/card_fields.h"

#include <gtest/gtest.h>

namespace morv::text {
namespace {

TEST(IntField, RightAlignedOrStarsWhenTooWide) {
    struct Case { long long v; int w; const char* text; };
    const Case cases[] = {
        {40, 5, "   40"}, {1, 1, "1"}, {0, 1, "0"}, {2, 6, "     2"}, {-1, 3, " -1"},
        {10, 1, "*"}, {-1, 1, "*"}, {123456, 5, "*****"}, {65536, 5, "65536"},
    };
    for (const Case& c : cases) EXPECT_EQ(intField(c.v, c.w), c.text) << c.v;
}

TEST(RealField, DeckExamples) {
    struct Case { float v; int w; const char* text; };
    const Case cases[] = {
        {9.81f, 10, "      9.81"},
        {0.00095f, 10, "   0.00095"},
        {0.02f, 5, " 0.02"},
        {0.0f, 5, "   0."},
        {163.84f, 5, "163.8"},          // too wide: one decimal less
        {0.0025f, 5, ".0025"},          // too wide: no digit before the point
        {0.001234567f, 10, ".001234567"},
        {0.0001234567f, 10, "1.2346E-04"},  // below 0.001: exponent form
        {123456.0f, 5, "*****"},
        {0.0f, 10, "0.0000E+00"},       // zero in a width-10 field
        {2.17f, 10, "      2.17"},
        {0.4f, 10, "       0.4"},
        {40.0f, 5, "  40."},
        {0.5f, 10, "       0.5"},
        {0.06f, 10, "      0.06"},
        {2.0f, 10, "        2."},
        {-0.0001234567f, 10, "-1.235E-04"},   // negative: one mantissa digit less
        {-0.001234567f, 10, "-.00123457"},    // negative: one decimal less
        {1e12f, 10, "1.0000E+12"},            // 10^10 or more in width 10
        {-1e12f, 10, "-1.000E+12"},
        {12345678901.0f, 10, "1.2346E+10"},
        {51020.41f, 10, "  51020.41"},
        {46394.6f, 10, "   46394.6"},
        {21822.45f, 10, "  21822.45"},
    };
    for (const Case& c : cases) {
        const std::string f = realField(c.v, c.w);
        EXPECT_EQ(f, c.text) << c.v << " w" << c.w;
    }
}

TEST(RealField, NeverSpillsOverItsWidth) {
    struct Case { float v; int w; const char* text; };
    const Case cases[] = {
        {999.99f, 5, "1000."},            // 1000.0 would take six columns
        {12345.0f, 5, "12345"},           // a whole number without its point
        {0.0001f, 5, "1E-04"},            // exact in the short exponent form
        {0.000123f, 5, "*****"},          // not exact in five columns: refused
        {-123456789.0f, 10, "-123456800"},    // its seven-digit whole number
        {-0.0001f, 5, "*****"},
    };
    for (const Case& c : cases) EXPECT_EQ(realField(c.v, c.w), c.text) << c.v;
    for (float v : {0.0f, 1e-20f, 3.3e-7f, 0.5f, 7.77777f, 99999.0f, 1e6f, 3.4e38f, -3.4e38f,
                    -0.5f, -7.77777f, -99999.0f}) {
        EXPECT_EQ(realField(v, 5).size(), 5u) << v;
        EXPECT_EQ(realField(v, 10).size(), 10u) << v;
    }
}

}  // namespace
}  // namespace morv::text
