// The stress-strain law of the element: skeleton and its inverse, the branch of point 1 on small
// stress histories, failure at the strength, and the rebuild of the memory after the moduli
// change. Hand numbers use G = 1000 and taumax = 10 tf/m2, where
//   S^-1(tau) = (|tau|/1000) / (1 - |tau|/10)  and  S(gamma) = 1000|gamma| / (1 + 100|gamma|).
#include <gtest/gtest.h>

#include <cmath>

#include "calibration/hysteretic_element.h"

namespace morv::calibration {
namespace {

constexpr float kG = 1000.0f;
constexpr float kTauMax = 10.0f;
constexpr float kTol = 1e-6f;  // strains of order 1e-2 in single precision

TEST(HystereticElement, SkeletonAndInverseByHand) {
    struct Case {
        float tau, gamma;
    } cases[] = {
        {0.0f, 0.0f},
        {5.0f, 0.01f},     // 0.005 / 0.5
        {-5.0f, -0.01f},
        {8.0f, 0.04f},     // 0.008 / 0.2
        {-2.5f, -0.0025f / 0.75f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SkeletonStrain(c.tau, kG, kTauMax), c.gamma, kTol) << c.tau;
        EXPECT_NEAR(SkeletonStress(c.gamma, kG, kTauMax), c.tau, 1e-5f) << c.gamma;
    }
    // The skeleton approaches the strength but never reaches it.
    EXPECT_LT(SkeletonStress(1e3f, kG, kTauMax), kTauMax);
    EXPECT_GT(SkeletonStress(1e3f, kG, kTauMax), 9.99f);
}

TEST(HystereticElement, ModulusAndStrengthFollowTheEffectiveStress) {
    const ElementConstants k{1000.0f, 10.0f, 0.5f, 0.0f, 0.5f};
    EXPECT_FLOAT_EQ(ShearModulus(k, 10.0f), 1000.0f);
    EXPECT_FLOAT_EQ(ShearModulus(k, 2.5f), 500.0f);  // (1/4)^0.5
    EXPECT_FLOAT_EQ(ShearStrength(k, 4.0f), 2.0f);   // 4 x 0.5, no cohesion
    EXPECT_NEAR(TanOfDegrees(45.0f), 1.0f, 1e-7f);
}

// One step of a history: the applied stress and what the law must answer.
struct Step {
    float tau;
    float gamma;     // expected strain
    std::int16_t N;  // expected number of points after the step
};

// Runs a history from rest, as the driver does with fixed moduli.
void RunHistory(const char* name, std::initializer_list<Step> steps) {
    ReversalMemory mem;
    float tauPrev = 0.0f, gamPrev = 0.0f;
    int i = 0;
    for (const Step& s : steps) {
        float gamma = -99.0f;
        ASSERT_EQ(StressStep(s.tau, tauPrev, gamPrev, kG, kTauMax, mem, gamma), 0) << name << i;
        EXPECT_NEAR(gamma, s.gamma, kTol) << name << " step " << i;
        EXPECT_EQ(mem.N, s.N) << name << " step " << i;
        tauPrev = s.tau;
        gamPrev = gamma;
        ++i;
    }
}

TEST(HystereticElement, BranchRulesOnSmallHistories) {
    // Loading on from the skeleton in the same direction stays on it.
    RunHistory("monotonic", {{2.5f, 0.0025f / 0.75f, 0}, {5.0f, 0.01f, 0}, {8.0f, 0.04f, 0}});

    // First unloading records point 1 = (0.01, 5); the branch is
    // gamma = 0.01 + 2 S^-1((tau - 5)/2). At tau = 0: 0.01 - 2 x 0.0025/0.75 = 0.0033333.
    // Reaching exactly -5 returns to the skeleton at -0.01 (Masing: the branch through -point 1).
    RunHistory("full unloading", {{5.0f, 0.01f, 0},
                                  {0.0f, 0.01f - 2.0f * 0.0025f / 0.75f, 1},
                                  {-5.0f, -0.01f, 0}});

    // Stopping short at -3 (0.01 + 2 S^-1(-4) = 0.01 - 2 x 0.004/0.6) and turning back retraces
    // the branch of point 1: at tau = 2 the strain is that of the unloading at 2,
    // 0.01 + 2 S^-1(-1.5) = 0.01 - 2 x 0.0015/0.85. Going beyond +5 regains the skeleton:
    // S^-1(6) = 0.006/0.4.
    RunHistory("turn back", {{5.0f, 0.01f, 0},
                             {2.0f, 0.01f - 2.0f * 0.0015f / 0.85f, 1},
                             {-3.0f, 0.01f - 2.0f * 0.004f / 0.6f, 1},
                             {2.0f, 0.01f - 2.0f * 0.0015f / 0.85f, 1},
                             {6.0f, 0.015f, 0}});

    // From tau = 0 no reversal is possible: the first step of either sign is on the skeleton.
    RunHistory("from rest", {{-3.0f, -0.003f / 0.7f, 0}});

    // The reversal from the negative side records the negative point.
    RunHistory("negative side", {{-5.0f, -0.01f, 0},
                                 {0.0f, -0.01f + 2.0f * 0.0025f / 0.75f, 1},
                                 {5.0f, 0.01f, 0}});
}

TEST(HystereticElement, FailureAtTheStrength) {
    ReversalMemory mem;
    float gamma = 0.123f;
    EXPECT_EQ(StressStep(kTauMax, 5.0f, 0.01f, kG, kTauMax, mem, gamma), 1);
    EXPECT_EQ(StressStep(-kTauMax, 5.0f, 0.01f, kG, kTauMax, mem, gamma), 1);
    EXPECT_FLOAT_EQ(gamma, 0.123f);  // left as it was
    EXPECT_EQ(mem.N, 0);

    // Just below the strength: large but finite, S^-1(9.999) = 0.009999 / 0.0001 = 99.99.
    EXPECT_EQ(StressStep(9.999f, 5.0f, 0.01f, kG, kTauMax, mem, gamma), 0);
    EXPECT_TRUE(std::isfinite(gamma));
    EXPECT_NEAR(gamma, 99.99f, 0.1f);
}

TEST(HystereticElement, RebuildKeepsTheStrainsWhenTheSoilSoftens) {
    // Point 1 at (0.01, 5) and the state at gamma = 1/300 on its branch (tau = 0).
    ReversalMemory mem;
    float gamma = 0.0f;
    ASSERT_EQ(StressStep(5.0f, 0.0f, 0.0f, kG, kTauMax, mem, gamma), 0);
    float gamPrev = gamma;
    ASSERT_EQ(StressStep(0.0f, 5.0f, gamPrev, kG, kTauMax, mem, gamma), 0);
    gamPrev = gamma;
    ASSERT_EQ(mem.N, 1);

    // Halved modulus and strength: tau1 = S(0.01) = 5/(1 + 1) = 2.5 (below the new strength 5),
    // and the previous stress tau1 + 2 S(-1/300) = 2.5 - 2 x (5/3)/(1 + 1/3) = 0.
    float tauPrev = 0.0f;
    RebuildReversals(500.0f, 5.0f, mem, gamPrev, tauPrev);
    EXPECT_FLOAT_EQ(mem.gam[1], 0.01f);
    EXPECT_NEAR(mem.tau[1], 2.5f, 1e-5f);
    EXPECT_NEAR(tauPrev, 0.0f, 1e-5f);

    // A cycle of the old amplitude now leaves the bounds of point 1 before the opposite peak:
    // at -3 the state is back on the (new) skeleton, S^-1(-3) = -(3/500)/(1 - 3/5) = -0.015.
    ASSERT_EQ(StressStep(-3.0f, tauPrev, gamPrev, 500.0f, 5.0f, mem, gamma), 0);
    EXPECT_EQ(mem.N, 0);
    EXPECT_NEAR(gamma, -0.015f, kTol);

    // On the skeleton the previous stress is the skeleton stress of the previous strain.
    RebuildReversals(kG, kTauMax, mem, 0.01f, tauPrev);
    EXPECT_NEAR(tauPrev, 5.0f, 1e-5f);
}

}  // namespace
}  // namespace morv::calibration
