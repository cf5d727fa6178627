// The effective-stress path: first loading on the virgin parabola, the exponential path inside
// the bounds and its reference point, the phase transformation, the hyperbola and unloading
// tangent after it, complete liquefaction, and the renewal of the element at the transformation.
// The element is at sigma0' = 10 tf/m2 with Bp = 1, kappa = 0.06 (K = 0.6), theta_p = 30 deg.
#include <gtest/gtest.h>

#include <cmath>

#include "calibration/pore_pressure.h"

namespace morv::calibration {
namespace {

constexpr float kSigma0 = 10.0f;

PorePathState Start(float Bu, float kappa = 0.06f) {
    return InitialPorePath({1.0f, Bu, kappa, 30.0f, 40.0f}, kSigma0);
}

TEST(PorePressure, InitialState) {
    const PorePathState st = Start(0.2f);
    EXPECT_FLOAT_EQ(st.buPrime, 0.001f);  // (0.2/2)/10^2
    EXPECT_FLOAT_EQ(st.K, 0.6f);
    EXPECT_NEAR(st.t, 1.0 / std::sqrt(3.0), 1e-7);
    EXPECT_NEAR(st.tanPhiAfter, std::tan(40.0 * M_PI / 180.0), 1e-6);
    EXPECT_EQ(st.kind, kInsideBounds);
    EXPECT_EQ(st.Mu, 0.0f);
    EXPECT_EQ(st.Ml, 0.0f);
}

TEST(PorePressure, FirstLoadingFollowsTheVirginParabolaFromTheStart) {
    // With Mu = Ml = 0 the crossing is sigma0' itself (g = sigma0'), so
    // sigma' = 10 - (1/10) tau^2, whether or not the exponential path is in use.
    for (float Bu : {0.2f, 0.0f}) {
        PorePathState st = Start(Bu);
        PoreStepFlags flags;
        const float s1 = PorePressureStep(1.0f, 0.0f, kSigma0, 0, st, flags);
        EXPECT_NEAR(s1, 9.9f, 1e-5f) << Bu;
        EXPECT_EQ(st.kind, kUpperVirgin);
        EXPECT_NEAR(st.Mu, 1.0f / 9.9f, 1e-6f);
        const float s2 = PorePressureStep(2.0f, 1.0f, s1, 0, st, flags);
        EXPECT_NEAR(s2, 9.6f, 1e-5f) << Bu;  // same parabola: 10 - 0.4
        EXPECT_EQ(flags.renew, 0);

        // And to the negative side: the lower bound moves out.
        PorePathState neg = Start(Bu);
        EXPECT_NEAR(PorePressureStep(-1.0f, 0.0f, kSigma0, 0, neg, flags), 9.9f, 1e-5f);
        EXPECT_EQ(neg.kind, kLowerVirgin);
        EXPECT_NEAR(neg.Ml, -1.0f / 9.9f, 1e-6f);
    }
}

TEST(PorePressure, ExponentialPathInsideTheBounds) {
    // After loading to tau = 1 (sigma' = 9.9), unloading reverses: tau_r = 1 and
    // sigma' = K + (sigma'old - K) exp(-Bu' [(tau - 1)^2 - 0]).
    PorePathState st = Start(0.2f);
    PoreStepFlags flags;
    float s = PorePressureStep(1.0f, 0.0f, kSigma0, 0, st, flags);
    const float s05 = PorePressureStep(0.5f, 1.0f, s, 0, st, flags);
    EXPECT_FLOAT_EQ(st.tauR, 1.0f);
    EXPECT_NEAR(s05, 0.6 + 9.3 * std::exp(-0.001 * 0.25), 2e-6);
    EXPECT_EQ(st.kind, kInsideBounds);
    // On in the same direction the reference stays: the exponent grows to (0 - 1)^2.
    const float s0 = PorePressureStep(0.0f, 0.5f, s05, 0, st, flags);
    EXPECT_FLOAT_EQ(st.tauR, 1.0f);
    EXPECT_NEAR(s0, 0.6 + 9.3 * std::exp(-0.001), 2e-6);
    // A further reversal moves the reference point to where it happened.
    const float s02 = PorePressureStep(0.2f, 0.0f, s0, 0, st, flags);
    EXPECT_FLOAT_EQ(st.tauR, 0.0f);
    EXPECT_NEAR(s02, 0.6 + (s0 - 0.6) * std::exp(-0.001 * 0.04), 2e-6);

    // Bu = 0: sigma' does not change inside the bounds.
    PorePathState flat = Start(0.0f);
    s = PorePressureStep(1.0f, 0.0f, kSigma0, 0, flat, flags);
    EXPECT_EQ(PorePressureStep(0.5f, 1.0f, s, 0, flat, flags), s);
    EXPECT_EQ(flat.kind, kInsideBounds);
}

TEST(PorePressure, ExponentialPathStaysAboveItsFloor) {
    // Wide bounds so that the path stays exponential; Bu' = 1: from tau 0 to 3,
    // sigma' = K + (10 - K) exp(-9). With kappa = 0 it approaches 0 without reaching it.
    for (float kappa : {0.06f, 0.0f}) {
        PorePathState st = Start(200.0f, kappa);
        st.Mu = 1e6f;
        st.Ml = -1e6f;
        PoreStepFlags flags;
        const float s = PorePressureStep(3.0f, 0.0f, kSigma0, 0, st, flags);
        const double K = kappa * 10.0;
        EXPECT_NEAR(s, K + (10.0 - K) * std::exp(-9.0), 1e-6) << kappa;
        EXPECT_GT(s, st.K) << kappa;
    }
}

TEST(PorePressure, CrossFindsTheMeetingPoint) {
    // The exponential path through (tau 0, sigma' 9.4 + 0.6) meets tau = 0.1 sigma' where
    // x = 0.6 + 9.4 exp(-Bu' (0.1 x)^2); check that identity rather than a copied number.
    const float A = static_cast<float>(std::log(9.4));
    const float x = Cross(A, 0.1f, 0.5f, 10.0f, 0.0f, 0.6f);
    EXPECT_NEAR(x, 0.6 + std::exp(A - 0.5 * std::pow(0.1 * x, 2)), 1e-3);

    // A case that does not settle in ten steps prints its line and returns the last iterate.
    std::vector<std::string> lines;
    const float y = Cross(20.0f, 50.0f, 5.0f, 10.0f, 0.0f, 0.0f, &lines);
    EXPECT_TRUE(std::isfinite(y));
    ASSERT_EQ(lines.size(), 1u);
    // First print zone 1 to 14, the 51 characters of the text run on to column 56.
    EXPECT_EQ(lines[0].substr(0, 56),
              "### INSUFFICIENT CONVERGENCE IN FINDING YIELD POINT" + std::string(5, ' '));
    EXPECT_EQ(lines[0].substr(70), "  -SUBROUTINE CROSS-  ###");  // third print zone, column 71
}

TEST(PorePressure, PhaseTransformationInOneIncrementUsesTheHyperbola) {
    // Bu = 0, loading from 0 to 5 at once: the parabola gives 10 - 2.5 = 7.5, beyond the line
    // tau = t sigma' (5 > 4.33), so the element transforms. sigma'PT = (sqrt(1/3 + 1/4) - 1/2) /
    // (0.1/3) = 7.91288; with IPHI = 0, tan(phi) = 1.6 t, C = (1 - 1/1.6^2) sigma'PT^2,
    // Q = 1/(1.6 t)^2 = 3/2.56, and sigma' = sqrt(Q 25 + C) at the new stress.
    PorePathState st = Start(0.0f);
    PoreStepFlags flags;
    const float s = PorePressureStep(5.0f, 0.0f, kSigma0, 0, st, flags);
    const double sigPT = (std::sqrt(1.0 / 3.0 + 0.25) - 0.5) / (0.1 / 3.0);
    const double C = (1.0 - 1.0 / 2.56) * sigPT * sigPT;
    EXPECT_NEAR(s, std::sqrt(3.0 / 2.56 * 25.0 + C), 1e-5);
    EXPECT_EQ(st.kind, kTransformedLoading);
    EXPECT_EQ(flags.renew, 1);
    EXPECT_NEAR(st.tanPhiAfter, 1.6 / std::sqrt(3.0), 1e-6);
    EXPECT_NEAR(st.Q, 3.0 / 2.56, 1e-6);
    // The transformation point handed to the element: cPT = (sqrt(4 Bp/t^2 + 1) - 1)/(2h/t^2)
    // with h = 0.1, and dPT = cPT/t.
    EXPECT_NEAR(flags.cPT, (std::sqrt(13.0) - 1.0) / 0.6, 1e-5);
    EXPECT_NEAR(flags.dPT, flags.cPT * std::sqrt(3.0), 1e-5);

    // The same on the negative side gives a negative cPT and a positive dPT.
    PorePathState neg = Start(0.0f);
    PoreStepFlags negFlags;
    EXPECT_NEAR(PorePressureStep(-5.0f, 0.0f, kSigma0, 0, neg, negFlags), s, 1e-5f);
    EXPECT_NEAR(negFlags.cPT, -flags.cPT, 1e-6f);
    EXPECT_NEAR(negFlags.dPT, flags.dPT, 1e-6f);

    // With IPHI = 1 the entered friction angle stays.
    PorePathState kept = Start(0.0f);
    PorePressureStep(5.0f, 0.0f, kSigma0, 1, kept, flags);
    EXPECT_NEAR(kept.tanPhiAfter, std::tan(40.0 * M_PI / 180.0), 1e-6);
}

// A transformed state with Q = 1 (friction line tau = sigma').
PorePathState Transformed(std::int16_t kind) {
    PorePathState st = Start(0.0f);
    st.kind = kind;
    st.Q = 1.0f;
    return st;
}

TEST(PorePressure, AfterTransformationUnloadingTangentAndHyperbola) {
    // At (tau 1, sigma' 2) the hyperbola sigma'^2 = tau^2 + 3 has the slope s = 1/2.
    PorePathState st = Transformed(kTransformedLoading);
    PoreStepFlags flags;
    float s = PorePressureStep(0.5f, 1.0f, 2.0f, 0, st, flags);
    EXPECT_NEAR(s, 1.75f, 1e-6f);  // 2 + 0.5 x (0.5 - 1)
    EXPECT_EQ(st.kind, kTransformedUnloading);
    s = PorePressureStep(0.2f, 0.5f, s, 0, st, flags);
    EXPECT_NEAR(s, 1.6f, 1e-6f);  // the slope of the unloading stays
    // Reloading follows the hyperbola through the present point: C = 1.6^2 - 0.2^2 = 2.52.
    s = PorePressureStep(0.4f, 0.2f, s, 0, st, flags);
    EXPECT_NEAR(s, std::sqrt(0.16 + 2.52), 1e-6);
    EXPECT_EQ(st.kind, kTransformedLoading);
    EXPECT_EQ(flags.liquefied, 0);

    // Crossing zero from loading: s = 1/2 at (1, 2), w = 2 - 0.5 = 1.5,
    // sigma' = sqrt(0.25 + 2.25).
    PorePathState cross = Transformed(kTransformedLoading);
    EXPECT_NEAR(PorePressureStep(-0.5f, 1.0f, 2.0f, 0, cross, flags), std::sqrt(2.5), 1e-6);
    EXPECT_EQ(cross.kind, kTransformedLoading);
    EXPECT_EQ(flags.liquefied, 0);
}

TEST(PorePressure, CompleteLiquefactionAndLeavingIt) {
    // Zero crossing from (1, 1.005): w = 1.005 - 1/1.005 = 0.009975, below the floor 0.01005.
    PorePathState st = Transformed(kTransformedLoading);
    PoreStepFlags flags;
    float s = PorePressureStep(-0.5f, 1.0f, 1.005f, 0, st, flags);
    EXPECT_EQ(st.kind, kCompleteLiquefaction);
    EXPECT_EQ(flags.liquefied, 1);
    EXPECT_NEAR(s, std::sqrt(0.25 + 0.01005 * 0.01005), 1e-6);

    // Unloading along the tangent down to the floor also liquefies: from (0.9, 0.5) with the
    // kept slope 1 the tangent at tau = 0.01 gives 0.5 - 0.89, below the floor 0.005.
    PorePathState tangent = Transformed(kTransformedUnloading);
    tangent.slope = 1.0f;
    PoreStepFlags f2;
    s = PorePressureStep(0.01f, 0.9f, 0.5f, 0, tangent, f2);
    EXPECT_EQ(tangent.kind, kCompleteLiquefaction);
    EXPECT_EQ(f2.liquefied, 1);
    EXPECT_NEAR(s, std::sqrt(0.0001 + 0.005 * 0.005), 1e-7);

    // Complete liquefaction is left when the hyperbola through the previous point lies clearly
    // above the floor: from (0.5, 1), C = 0.75 > 1.2 x 0.0001.
    PorePathState leave = Transformed(kCompleteLiquefaction);
    s = PorePressureStep(0.8f, 0.5f, 1.0f, 0, leave, flags);
    EXPECT_EQ(leave.kind, kTransformedLoading);
    EXPECT_NEAR(s, std::sqrt(0.64 + 0.75), 1e-6);
    // ... and kept when it hugs the failure line: from (0.5, 0.5), C = 0 <= 1.2 m, C := m.
    PorePathState stay = Transformed(kCompleteLiquefaction);
    s = PorePressureStep(0.6f, 0.5f, 0.5f, 0, stay, flags);
    EXPECT_EQ(stay.kind, kCompleteLiquefaction);
    EXPECT_NEAR(s, std::sqrt(0.36 + 0.005 * 0.005), 1e-6);
    EXPECT_EQ(flags.liquefied, 1);  // once set, kept
}

TEST(PorePressure, RenewModuliCarriesTheStrainAcrossTheTransformation) {
    // G0 = 1000 at sigma0' = 10, Sm = 0.5, tan(phi) 0.5 before and 0.8 after; the point
    // (cPT 1.5, dPT 4): G' = 1000 sqrt(0.4), taumax' = 2 before and 3.2 after.
    const ElementConstants k0{1000.0f, 10.0f, 0.5f, 0.0f, 0.5f};
    PorePathState st = Transformed(kTransformedLoading);
    st.tanPhiAfter = 0.8f;
    const double G = 1000.0 * std::sqrt(0.4);
    const double gammaC = (1.5 / G) / (1.0 - 1.5 / 2.0);  // on the skeleton before

    for (std::int16_t IPHI : {0, 1}) {
        ElementConstants k = k0;
        ReversalMemory mem;
        PoreStepFlags flags;
        flags.renew = 1;
        flags.cPT = 1.5f;
        flags.dPT = 4.0f;
        float gamPrev = 0.001f, tauP = 123.0f, offset = 0.0f;
        RenewModuli(flags, st, IPHI, k, mem, gamPrev, tauP, offset);
        EXPECT_EQ(flags.renew, 0);
        EXPECT_FLOAT_EQ(k.tanPhi, 0.8f);
        if (IPHI == 0) {
            // The element restarts on the new skeleton at rest; the offset makes the reported
            // strain at cPT continuous: S'^-1(1.5) + offset = gammaC.
            EXPECT_EQ(mem.N, 0);
            EXPECT_EQ(tauP, 0.0f);
            EXPECT_EQ(gamPrev, 0.0f);
            const double newSkeleton = (1.5 / G) / (1.0 - 1.5 / 3.2);
            EXPECT_NEAR(offset + newSkeleton, gammaC, 1e-6);
        } else {
            // Nothing is reset: the previous stress is the old curve's stress at 0.001,
            // S(0.001) = 0.6325 / (1 + 0.3162).
            EXPECT_EQ(offset, 0.0f);
            EXPECT_FLOAT_EQ(gamPrev, 0.001f);
            EXPECT_NEAR(tauP, G * 0.001 / (1.0 + G * 0.001 / 2.0), 1e-5);
        }
        // A second call does nothing.
        const float before = offset;
        RenewModuli(flags, st, IPHI, k, mem, gamPrev, tauP, offset);
        EXPECT_EQ(offset, before);
    }
}

}  // namespace
}  // namespace morv::calibration
