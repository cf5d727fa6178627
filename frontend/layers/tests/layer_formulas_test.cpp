// Tests of the soil editor's formulas against values worked by hand.
#include "layers/layer_formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "text/format_pattern.h"

namespace morv::layers {
namespace {

// Two layers, water table at layer 2: layer 1 of 2.0 m at 1.8, layer 2 of 3.0 m at 1.9.
LayerTable TwoLayers() {
    LayerTable t;
    t.EditNL = 2;
    t.EditWlay = 2;
    t.EditNLW = 1;
    t.EditDepth[1] = 2.0f;
    t.EditDepth[2] = 5.0f;
    t.EditGamma[1] = 1.8f;
    t.EditGamma[2] = 1.9f;
    t.EditBelowWater[2] = 1;
    t.EditBelowWater[3] = 1;
    return t;
}

// Bulk recalculation of the stresses, row by row as the editor does it.
//   layer 1: sigma_v' = (1800 x 2000) / 2 / 10^6 = 1.800
//   layer 2: 1.8 + (1800 x 2000 + (1900 - 1000) x 3000) / 2 / 10^6 = 1.8 + 3.15 = 4.950
//   sigma_m' = 2/3 sigma_v': 1.200 and 3.300
//   mv = 0.000297 (sigma_v' / 10)^-0.38: 0.18^-0.38 = exp(0.38 x 1.7148) = 1.9186 -> 0.000570;
//        0.495^-0.38 = exp(0.38 x 0.7032) = 1.3063 -> 0.000388
TEST(LayerFormulas, StressesOfTwoLayersFromTheirDepthsAndUnitWeights) {
    LayerTable t = TwoLayers();
    for (int r = 1; r <= 2; ++r) {
        computeThickAndMidDepth(t, r);
        computeSigVBulk(t, r);
        computeSigM(t, r);
        ASSERT_TRUE(computeMv(t, r));
    }
    EXPECT_EQ(t.EditThick[1], 2.0f);
    EXPECT_EQ(t.EditThick[2], 3.0f);
    EXPECT_EQ(t.EditMidDepth[2], 3.5f);
    // Stored single precision: the float nearest the double result.
    EXPECT_EQ(t.EditSigV[1], 1.8f);
    EXPECT_EQ(t.EditSigV[2], 4.95f);
    EXPECT_EQ(text::formatSingle(t.EditSigM[1], "0.000"), "1.200");
    EXPECT_EQ(text::formatSingle(t.EditSigM[2], "0.000"), "3.300");
    EXPECT_EQ(text::formatSingle(t.EditMv[1], "0.000000"), "0.000570");
    EXPECT_EQ(text::formatSingle(t.EditMv[2], "0.000000"), "0.000388");
}

// A thickness follows from two bottom depths only when it comes out a number: under a depth
// beyond single precision (from a thickness too large to hold) each layer keeps its thickness,
// which gives the depths back once the value above is mended. The middle follows the depths.
TEST(LayerFormulas, ThicknessFromDepthsOnlyWhenItIsANumber) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float above, here;
        float thick;  // after; the thickness before is 7
    } cases[] = {
        {2, 5, 3}, {inf, inf, 7}, {0, inf, 7}, {inf, 5, 7}, {-inf, 5, 7}, {2, std::nanf(""), 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.above) + " " + std::to_string(k.here));
        LayerTable t;
        t.EditNL = 2;
        t.EditDepth[1] = k.above;
        t.EditDepth[2] = k.here;
        t.EditThick[2] = 7;
        thicknessFromDepths(t, 2);
        EXPECT_EQ(t.EditThick[2], k.thick);
        t.EditThick[2] = 7;
        computeThickAndMidDepth(t, 2);
        EXPECT_EQ(t.EditThick[2], k.thick);
    }
}

// The Enter form rounds the unit weight to 0.0001 instead of 0.001: 1.8125 counts as 1.813 in
// the bulk form and as 1.8125 in the Enter form. One layer of 2.0 m, above water:
//   bulk:  1813 x 2000 / 2 / 10^6 = 1.813;   Enter: (2000 / 2) / 10^7 x 18125 = 1.8125
TEST(LayerFormulas, EnterFormKeepsOneMoreDigitOfTheUnitWeight) {
    LayerTable t;
    t.EditNL = 1;
    t.EditThick[1] = 2.0f;
    t.EditGamma[1] = 1.8125f;
    computeSigVBulk(t, 1);
    EXPECT_EQ(t.EditSigV[1], 1.813f);
    computeSigVEnter(t, 1);
    EXPECT_EQ(t.EditSigV[1], 1.8125f);
}

TEST(LayerFormulas, VolumeCompressibilityKeptWithoutOverburden) {
    LayerTable t;
    t.EditMv[1] = 0.00123f;
    for (float sig : {0.0f, -1.0f}) {
        t.EditSigV[1] = sig;
        EXPECT_FALSE(computeMv(t, 1));
        EXPECT_EQ(t.EditMv[1], 0.00123f);
    }
}

// One row per formula: the inputs, the formula, the stored value and its text in the format the
// editor shows it with. Hand calculations:
//   Go from confining pressure, CA 14000, CB 2.17, CC 0.4, sigma_v' 9: (2.17 - e)^2 = 0.300612,
//     / (1 + e) = 0.0808469, x 14000 = 1131.857; sigma_m = 6, 6^0.4 = 2.047673 -> 2317.68
//   Go from Vs 150, gamma 1.8: 150^2 x 1.8 / 9.8 = 4132.653
//   theta_s from phi 30: atan(0.875 x 0.577350) = atan(0.505181) = 0.467797 rad = 26.80 deg
//   Ohsaki, N 10: sqrt(200) + 15 = 29.142
//   Hatanaka, N 10, sigma_v' 5: q = 10 / sqrt(0.5) = 14.1421, sqrt(282.843) + 20 = 36.818
//   phi from tau_f 3 and sigma_v' 5: atan(0.6) = 30.96 deg
//   tau_f from phi 30, sigma_v' 5: 5 x 0.577350 = 2.887
//   tau_f from gamma_0.5 0.1 % and Go 4132.65 (Go switch 0): 0.1 x 4132.65 x 0.01 = 4.133
//   R5 from R20 0.2: 1.27 x 0.2 = 0.254
TEST(LayerFormulas, WorkedValuesOfEachFormula) {
    struct Case {
        const char* name;
        std::function<void(LayerTable&)> inputs;
        std::function<void(LayerTable&)> formula;
        LayerTable::RealRows LayerTable::*result;
        double expected;
        const char* pattern;
        const char* shown;
    };
    const Case cases[] = {
        {"Go from confining pressure",
         [](LayerTable& t) { t.EditCA[1] = 14000; t.EditCB[1] = 2.17f; t.EditCC[1] = 0.4f; t.EditSigV[1] = 9; },
         [](LayerTable& t) { computeG0Conf(t, 1); }, &LayerTable::EditG0Conf, 2317.6819, "0.00",
         "2317.68"},
        {"Go from Vs, bulk",
         [](LayerTable& t) { t.EditVs[1] = 150; t.EditGamma[1] = 1.8f; },
         [](LayerTable& t) { computeG0FromVsBulk(t, 1); }, &LayerTable::EditG0, 4132.6531, "0.00",
         "4132.65"},
        {"Go from Vs, Enter",
         [](LayerTable& t) { t.EditVs[1] = 150; t.EditGamma[1] = 1.8f; },
         [](LayerTable& t) { computeG0FromVsEnter(t, 1); }, &LayerTable::EditG0, 4132.6531, "0.00",
         "4132.65"},
        {"theta_s", [](LayerTable& t) { t.EditPhi[1] = 30; },
         [](LayerTable& t) { computeThetaS(t, 1); }, &LayerTable::EditThetaS, 26.8021, "0.0", "26.8"},
        {"phi by Ohsaki", [](LayerTable& t) { t.EditN[1] = 10; },
         [](LayerTable& t) { ASSERT_TRUE(storePhi(t, 1, phiOhsaki(t, 1))); }, &LayerTable::EditPhi, 29.1421,
         "####.0", "29.1"},
        {"phi by Hatanaka", [](LayerTable& t) { t.EditN[1] = 10; t.EditSigV[1] = 5; },
         [](LayerTable& t) { ASSERT_TRUE(storePhi(t, 1, phiHatanaka(t, 1))); }, &LayerTable::EditPhi, 36.8179,
         "####.0", "36.8"},
        {"phi from tau_f", [](LayerTable& t) { t.EditTauF[1] = 3; t.EditSigV[1] = 5; },
         [](LayerTable& t) { ASSERT_TRUE(storePhi(t, 1, phiFromTauF(t, 1))); }, &LayerTable::EditPhi, 30.9638,
         "####.0", "31.0"},
        {"tau_f from phi", [](LayerTable& t) { t.EditPhi[1] = 30; t.EditSigV[1] = 5; },
         [](LayerTable& t) { computeTauFFromPhi(t, 1); }, &LayerTable::EditTauF, 2.88675, "0.000",
         "2.887"},
        {"tau_f from the reference strain",
         [](LayerTable& t) { t.EditRefStrain[1] = 0.1f; t.EditG0[1] = 4132.65f; t.EditG0Conf[1] = 9999; },
         [](LayerTable& t) { computeTauFFromRefStrain(t, 1); }, &LayerTable::EditTauF, 4.13265,
         "0.000", "4.133"},
        {"R5 from R20", [](LayerTable& t) { t.EditR20[1] = 0.2f; },
         [](LayerTable& t) { computeR5(t, 1); }, &LayerTable::EditR5, 0.254, "0.000", "0.254"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerTable t;
        t.EditNL = 1;
        c.inputs(t);
        c.formula(t);
        const float stored = (t.*c.result)[1];
        EXPECT_NEAR(stored, c.expected, 1e-6 * std::fabs(c.expected) + 1e-4);
        EXPECT_EQ(text::formatSingle(stored, c.pattern), c.shown);
    }
}

// Single-precision storage: the stored value is the float nearest the double result, not a
// value rounded to its shown digits. 150^2 x 1.8 / 9.8 = 4132.6530612...; the base modulus of
// the sample, 500^2 x 2 / 9.8 = 51020.408163...
TEST(LayerFormulas, ResultsAreStoredAsTheNearestSingle) {
    LayerTable t;
    t.EditVs[1] = 150;
    t.EditGamma[1] = 1.8f;
    t.EditVs[2] = 500;
    t.EditGamma[2] = 2;
    computeG0FromVsBulk(t, 1);
    computeG0FromVsBulk(t, 2);
    EXPECT_EQ(t.EditG0[1], static_cast<float>(4132.6530612244898));
    EXPECT_EQ(t.EditG0[2], static_cast<float>(51020.408163265306));
    EXPECT_EQ(text::formatSingle(t.EditG0[2], "0.00"), "51020.41");
    // Hatanaka keeps q in single precision: q = 14.142136f, not sqrt(200).
    t.EditN[3] = 10;
    t.EditSigV[3] = 5;
    ASSERT_TRUE(storePhi(t, 3, phiHatanaka(t, 3)));
    const double q = static_cast<double>(static_cast<float>(10.0 / std::sqrt(0.5)));
    EXPECT_EQ(t.EditPhi[3], static_cast<float>(std::sqrt(20.0 * q) + 20.0));
}

// The Go switch picks the modulus of tau_f: 1 takes Go from the confining pressure.
//   0.1 % x 2000 x 0.01 = 2.0
TEST(LayerFormulas, StrengthFromReferenceStrainUsesTheSwitchedModulus) {
    LayerTable t;
    t.EditRefStrain[1] = 0.1f;
    t.EditG0[1] = 4132.65f;
    t.EditG0Conf[1] = 2000;
    t.EditG0Mode[1] = 1;
    computeTauFFromRefStrain(t, 1);
    EXPECT_FLOAT_EQ(t.EditTauF[1], 0.2f * 10.0f);
}

TEST(LayerFormulas, UndefinedResultsDoNotStopTheEditor) {
    LayerTable t;
    // A negative mean stress with a fractional exponent has no real power: Go becomes 0.
    t.EditCA[1] = 14000;
    t.EditCB[1] = 2.17f;
    t.EditCC[1] = 0.4f;
    t.EditSigV[1] = -1;
    computeG0Conf(t, 1);
    EXPECT_EQ(t.EditG0Conf[1], 0.0f);
    // A negative N-value leaves phi as it was.
    t.EditPhi[1] = 33;
    t.EditN[1] = -4;
    t.EditSigV[1] = 5;
    EXPECT_FALSE(storePhi(t, 1, phiOhsaki(t, 1)));
    EXPECT_FALSE(storePhi(t, 1, phiHatanaka(t, 1)));
    EXPECT_EQ(t.EditPhi[1], 33.0f);
    // Absurd depths beyond the 32-bit scaled range still give the difference of the depths.
    t.EditDepth[1] = 30000;
    t.EditDepth[2] = 30010;
    computeThickAndMidDepth(t, 2);
    EXPECT_EQ(t.EditThick[2], 10.0f);
    EXPECT_EQ(t.EditMidDepth[2], 30005.0f);
}

}  // namespace
}  // namespace morv::layers
