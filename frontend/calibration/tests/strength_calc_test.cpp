// The liquefaction strength from the N value: the worked examples, the branch limits and the
// inputs for which the formulas have no value.
#include <gtest/gtest.h>

#include "calibration/strength_calc.h"

namespace morv::calibration {
namespace {

struct Case {
    const char* what;
    StrengthInputs in;
    StrengthResult out;
};

TEST(StrengthCalculation, WorkedExamplesAndBranchLimits) {
    const Case cases[] = {
        // N1 = 1.7 x 10 / 1.7 = 10; Fc 20: C1 = 60/50, C2 = 10/18; Na = 12 + 0.5555556;
        // RL = 0.0882 sqrt(12.55556 / 1.7) = 0.23970; R20 = 2/3 RL; R5 = 1.27 R20.
        {"sand, Fc 20", {"10", "1.0", "20", "", false},
         {"10", "1.2", "0.5555556", "12.55556", "0.2397", "0.1598", "0.2029", {}}},
        // Na = N1 = 20 >= 14: RL = 0.0882 sqrt(20/1.7) + 1.6e-6 x 6^4.5 = 0.30253 + 0.00509.
        {"sand, Fc 5", {"20", "1.0", "5", "", false},
         {"20", "1", "0", "20", "0.3076", "0.2051", "0.2604", {}}},
        // N1 = 25.5 / 1.5 = 17; Na = (1 - 0.36 log10 2.5) x 17 = 14.56461.
        {"gravel, D50 5", {"15", "0.8", "", "5.0", true},
         {"17", "-", "-", "14.56461", "0.2582", "0.1721", "0.2186", {}}},
        // Fc = 10 takes the middle branch: C1 = 50/50, C2 = 0.
        {"sand, Fc 10", {"10", "1.0", "10", "", false},
         {"10", "1", "0", "10", "0.2139", "0.1426", "0.1811", {}}},
        // Fc = 60 takes the upper branch: C1 = 3 - 1 = 2, C2 = 50/18 = 2.777778; Na = 22.77778;
        // RL = 0.0882 sqrt(22.77778/1.7) + 1.6e-6 x 8.77778^4.5 = 0.35099.
        {"sand, Fc 60", {"10", "1.0", "60", "", false},
         {"10", "2", "2.777778", "22.77778", "0.3510", "0.2340", "0.2972", {}}},
        // N1 = 14, Na = 14: the extra term is 0; RL = 0.0882 sqrt(14/1.7) = 0.25311.
        {"Na exactly 14", {"14", "1.0", "", "", false},
         {"14", "1", "0", "14", "0.2531", "0.1687", "0.2143", {}}},
        // D50 = 2 in gravel: log10 1 = 0, Na = N1.
        {"gravel, D50 2", {"10", "1.0", "35", "2", true},
         {"10", "-", "-", "10", "0.2139", "0.1426", "0.1811", {}}},
        // N1 = 1.7 x 30 / 2.2 = 23.18182; Fc 70: C1 = 70/20 - 1 = 2.5, C2 = 60/18 = 3.333333;
        // Na = 61.28788 (single). RL = 0.0882 sqrt(Na/1.7) + 1.6e-6 (Na - 14)^4.5
        // = 0.52958 + 55.01667 = 55.5462456 (single), which rounds to 55.5462.
        {"sand, Fc 70, large Na", {"30", "1.5", "70", "", false},
         {"23.18182", "2.5", "3.333333", "61.28788", "55.5462", "37.0308", "47.0292", {}}},
        // N1 = 11.9 / 1.2 = 9.916666; Fc 73: C1 = 2.65, C2 = 3.5; Na = 29.779165 shows as
        // 29.77917. RL from Na itself = 0.76314956; from the shown 29.77917 it would be
        // 0.76315016 and read 0.7632.
        {"sand, Fc 73, Na between its text's digits", {"7", "0.5", "73", "", false},
         {"9.916666", "2.65", "3.5", "29.77917", "0.7631", "0.5088", "0.6461", {}}},

        {"empty", {"", "", "", "", false},
         {"0", "1", "0", "0", "0.0000", "0.0000", "0.0000", {}}},
        // Undefined: division by sigma_v' + 0.7 = 0.
        {"sigma -0.7", {"10", "-0.7", "20", "", false},
         {"-", "-", "-", "-", "-", "-", "-", {}}},
        // Undefined: log10 of D50 = 0.
        {"gravel, D50 0", {"10", "1.0", "", "0", true},
         {"10", "-", "-", "-", "-", "-", "-", {}}},
        // Inputs beyond single precision are no inputs: sigma_v' of 1e39 or 3.5e38 is Inf as
        // read, and N / Inf would give an ordinary N1 of 0 and an R20 of 0.0158 from C2 alone;
        // N of 1e39 gives N1 = Inf; D50 of 1e39 in gravel log10(Inf).
        {"sigma 1e39", {"10", "1e39", "20", "", false}, {"-", "-", "-", "-", "-", "-", "-", {}}},
        {"sigma 3.5e38", {"10", "3.5e38", "20", "", false}, {"-", "-", "-", "-", "-", "-", "-", {}}},
        {"sigma -1e39", {"10", "-1e39", "20", "", false}, {"-", "-", "-", "-", "-", "-", "-", {}}},
        {"N 1e39", {"1e39", "1.0", "20", "", false}, {"-", "-", "-", "-", "-", "-", "-", {}}},
        {"gravel, D50 1e39", {"10", "1.0", "", "1e39", true}, {"10", "-", "-", "-", "-", "-", "-", {}}},
        // A row of the soil editor whose cell holds a value beyond single precision shows it as
        // "Inf" (or "NaN"): the aid opened on it reads that value, not 0 from the text.
        {"N of the row Inf", {"Inf", "1.0", "20", "", false}, {"-", "-", "-", "-", "-", "-", "-", {}}},
        {"sigma of the row -Inf", {"10", "-Inf", "20", "", false}, {"-", "-", "-", "-", "-", "-", "-", {}}},
        {"N of the row NaN", {"NaN", "1.0", "20", "", false}, {"-", "-", "-", "-", "-", "-", "-", {}}},
        // Undefined: sigma_v' < -0.7 gives a negative N1 and Na under the square root.
        {"negative Na", {"10", "-1.2", "", "", false},
         {"-34", "1", "0", "-34", "-", "-", "-", {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StrengthResult r = CalculateStrength(c.in);
        EXPECT_EQ(r.N1, c.out.N1);
        EXPECT_EQ(r.C1, c.out.C1);
        EXPECT_EQ(r.C2, c.out.C2);
        EXPECT_EQ(r.Na, c.out.Na);
        EXPECT_EQ(r.RL, c.out.RL);
        EXPECT_EQ(r.R20, c.out.R20);
        EXPECT_EQ(r.R5, c.out.R5);
        EXPECT_EQ(r.R20value.has_value(), c.out.R20 != "-");
        // What has no result cannot be adopted.
        EXPECT_EQ(CheckStrengthAdoption(r.R20, r.R5).has_value(), c.out.R20 == "-");
    }
}

// A box that shows no result, or holds a number beyond single precision, cannot be adopted:
// the latter would reach the layer as Inf. The box named takes the focus.
TEST(StrengthCalculation, AdoptionRefusesABoxWithoutResultOrBeyondSinglePrecision) {
    const char* kNoResult = "R20とR5の計算結果がありません．入力値を確認して，再度計算してください";
    struct Case {
        const char *R20, *R5;
        const char* message;  // nothing: adopted
        bool r5 = false;      // the box named
    } cases[] = {
        {"0.1598", "0.2029", nullptr},
        {"0.150", "-", kNoResult, true},   // one box still shows no result
        {" - ", "0.2", kNoResult},
        {"-0.1", "0.2", nullptr},  // a number typed into the box is adopted
        {"", "", nullptr},         // as the layer's values are, read as 0
        {"1e39", "0.2", "Ｒ20の値が大きすぎます"},
        {"0.2", "-3.5e38", "Ｒ5の値が大きすぎます", true},
        {"Inf", "0.2", "Ｒ20の値が大きすぎます"},  // the row's own texts, as the editor shows them
        {"0.2", "NaN", "Ｒ5の値が数値ではありません", true},
        {"3.4e38", "-3.4e38", nullptr},  // the largest singles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.R20) + " / " + c.R5);
        const std::optional<StrengthRefusal> why = CheckStrengthAdoption(c.R20, c.R5);
        ASSERT_EQ(why.has_value(), c.message != nullptr);
        if (!why) continue;
        EXPECT_EQ(why->message, c.message);
        EXPECT_EQ(why->r5, c.r5);
    }
}

}  // namespace
}  // namespace morv::calibration
