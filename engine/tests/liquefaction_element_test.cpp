// Element tests of the liquefaction model: one saturated sand layer under prescribed shear
// stresses, undrained, each step through the model and the end-of-step update.
//
// Sand layer of liq_support.h: sigma'_0 = 10, Bp = 2, tan(theta_p) = 0.5, SIGMIN = 0.3,
// tan(phi) raised to 1.6 x 0.5 = 0.8 at phase transformation.
//
// Hand calculation used below.
//  * First loading: sigma' = sigma'_0 - (Bp / sigma'_0) tau^2 = 10 - 0.2 tau^2.
//  * It meets tau = tan(theta_p) sigma' where 0.2 x 0.25 s^2 + s - 10 = 0:
//    s_pt = (sqrt(0.75) - 0.5) / 0.05 = 10 (sqrt 3 - 1) = 7.3205..., tau_pt = 3.6603...
//  * After it: sigma'^2 = tau^2 / 0.8^2 + C with C = (1 - (0.5 / 0.8)^2) s_pt^2.
//  * Unloading from (tau_a, s_a) on that hyperbola: the tangent, slope tau_a h / s_a with
//    h = 1 / 0.64; it reaches tau = 0 at s_x = s_a - h tau_a^2 / s_a = C / s_a, and the next
//    hyperbola has the constant s_x^2. Complete liquefaction when s_x <= SIGMIN.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "liq_support.h"

namespace {

using morv::test::ElementDriver;
using morv::test::kJ;
using morv::test::kSand;

constexpr double kS0 = 10.0;
constexpr double kBp = 2.0;
constexpr double kTp = 0.5;
constexpr double kTanPhi = 0.8;
constexpr double kH = 1.0 / (kTanPhi * kTanPhi);
const double kSpt = 10.0 * (std::sqrt(3.0) - 1.0);
const double kTauPt = kTp * kSpt;
const double kCpt = (1.0 - (kTp / kTanPhi) * (kTp / kTanPhi)) * kSpt * kSpt;
// Round-off of a few dozen steps; the paths themselves are exact formulas.
constexpr double kTol = 1e-9;

// First loading from rest follows the parabola and generates pore pressure monotonically,
// with or without the exponential path, on either side.
TEST(LiquefactionElement, FirstLoadingFollowsTheParabola) {
    struct Case {
        double sign;
        double bu;     // prepared Bu / (2 sigma'_0^2)
        double kappa;  // prepared kappa sigma'_0
    };
    for (const Case c : {Case{1.0, 0.0, 0.0}, Case{-1.0, 0.0, 0.0}, Case{1.0, 0.004, 2.0}, Case{-1.0, 0.004, 2.0}}) {
        SCOPED_TRACE(testing::Message() << "sign " << c.sign << " bu " << c.bu);
        ElementDriver d;
        d.rs.sat.BU(kJ) = c.bu;
        d.rs.sat.KAPPA(kJ) = c.kappa;
        double previous = kS0;
        for (int k = 1; k <= 36; ++k) {  // tau up to 3.6, below tau_pt = 3.66
            const double tau = c.sign * 0.1 * k;
            const double s = d.step(tau);
            EXPECT_NEAR(s, kS0 - kBp / kS0 * tau * tau, kTol * kS0) << "tau " << tau;
            EXPECT_LE(s, previous) << "pore pressure fell at tau " << tau;
            // Virgin loading: the reached ratio is the current one (states 0 and +-1 are alike;
            // the end-of-step re-check finds the ratio on its limit and calls it 0).
            EXPECT_LT(std::abs(d.rs.sat.IPHASE(kJ)), 2);
            EXPECT_NEAR(d.rs.sat.RATLIM(c.sign > 0 ? 1 : 2, kJ), tau / s, 1e-12);
            previous = s;
        }
        EXPECT_LT(std::abs(d.rs.sat.RATLIM(c.sign > 0 ? 1 : 2, kJ)), kTp);
        EXPECT_EQ(d.rs.lay.TLIQ(1, kSand), 0.0);
        EXPECT_TRUE(d.listing.calls.empty());
    }
}

// Phase transformation happens in the step that carries the stress past tau_pt, and the layer
// then follows the hyperbola with the raised friction angle; sigma' rises with |tau|.
TEST(LiquefactionElement, PhaseTransformationAtTanThetaPThenTheHyperbola) {
    ElementDriver d;
    for (int k = 1; k <= 36; ++k) d.step(0.1 * k);
    EXPECT_LT(std::abs(d.rs.sat.IPHASE(kJ)), 2);
    const double tPt = d.TIME;
    ASSERT_LT(3.6, kTauPt);
    ASSERT_GT(3.7, kTauPt);
    double s = d.step(3.7);
    EXPECT_EQ(d.rs.sat.IPHASE(kJ), 2);
    EXPECT_EQ(d.rs.lay.TLIQ(1, kSand), tPt);
    EXPECT_NEAR(d.rs.lay.PHI(kSand), kTanPhi, 1e-15);
    EXPECT_NEAR(d.rs.sat.PHIPT(kJ), kH, 1e-12);
    EXPECT_NEAR(s * s - kH * 3.7 * 3.7, kCpt, kTol * kCpt);
    // The skeleton was re-centred on the current point for the strength tan(phi) sigma'.
    const double tf = kTanPhi * s;
    const double dg = d.rs.lay.GAM(kSand) - d.rs.lay.GAMORG(kSand);
    EXPECT_NEAR(5000.0 * dg / (1.0 + std::abs(dg) * 5000.0 / tf), 3.7, 1e-9);

    double previous = s;
    for (int k = 38; k <= 60; ++k) {
        const double tau = 0.1 * k;
        s = d.step(tau);
        EXPECT_NEAR(s * s - kH * tau * tau, kCpt, kTol * kCpt) << "tau " << tau;
        EXPECT_GT(s, previous);
        EXPECT_EQ(d.rs.sat.IPHASE(kJ), 2);
        previous = s;
    }
    // Towards the failure line tau = tan(phi) sigma'.
    EXPECT_LT(6.0 / s, kTanPhi);
    EXPECT_GT(6.0 / s, 3.7 / std::sqrt(kH * 3.7 * 3.7 + kCpt));
}

// After phase transformation, a fall of |tau| follows the tangent of the hyperbola at the point
// where the fall began; a sign change starts the hyperbola through the tangent's value at 0.
TEST(LiquefactionElement, UnloadingFollowsTheTangent) {
    ElementDriver d;
    for (int k = 1; k <= 60; ++k) d.step(0.1 * k);
    const double ta = 6.0;
    const double sa = std::sqrt(kH * ta * ta + kCpt);
    ASSERT_NEAR(d.rs.lay.SIGV(kSand), sa, kTol * sa);
    const double slope = ta * kH / sa;
    for (int k = 1; k <= 11; ++k) {
        const double tau = ta - 0.5 * k;
        const double s = d.step(tau);
        EXPECT_NEAR(s, sa + slope * (tau - ta), kTol * sa) << "tau " << tau;
        EXPECT_EQ(d.rs.sat.IPHASE(kJ), -2);
    }
    const double sx = kCpt / sa;  // the tangent at tau = 0
    const double s = d.step(-0.5);
    EXPECT_EQ(d.rs.sat.IPHASE(kJ), 2);
    EXPECT_NEAR(s * s - kH * 0.25, sx * sx, kTol * sx * sx);
}

// A stress history: first loading to +6, then cycles between -6 and +6 in 25 steps of 0.48
// (tau = 0 is stepped over, so every sign change falls inside a step).
std::vector<double> cyclicHistory(int halfCycles) {
    std::vector<double> h;
    for (int k = 1; k <= 60; ++k) h.push_back(0.1 * k);
    double tau = 6.0;
    for (int c = 0; c < halfCycles; ++c) {
        const double dir = c % 2 == 0 ? -1.0 : 1.0;
        for (int k = 1; k < 25; ++k) h.push_back(tau + dir * 0.48 * k);
        tau = -tau;
        h.push_back(tau);
    }
    return h;
}

// Cycles after phase transformation lower the hyperbola constant at every sign change until the
// tangent reaches SIGMIN at tau = 0: complete liquefaction, counted once, and sigma' never
// below SIGMIN; then the layer follows sigma'^2 = h tau^2 + SIGMIN^2.
TEST(LiquefactionElement, CyclesLeadToCompleteLiquefactionOnce) {
    // Hand calculation of the sign change that liquefies: C_{n+1} = (C_n / s_a)^2 with
    // s_a = sqrt(h 36 + C_n), until C_n / s_a <= 0.3.
    int expectedChange = 0;
    for (double C = kCpt;; ++expectedChange) {
        const double sx = C / std::sqrt(kH * 36.0 + C);
        if (sx <= 0.3) break;
        C = sx * sx;
    }
    ASSERT_EQ(expectedChange, 2);  // the third sign change: 32.66 -> 11.99 -> 2.10 -> s_x 0.275

    ElementDriver d;
    const std::vector<double> history = cyclicHistory(10);
    int signChanges = 0;
    double liquefiedAt = -1.0;
    double previousTau = 0.0;
    for (double tau : history) {
        const double time = d.TIME;
        const bool changed = tau * previousTau < 0.0;
        const double s = d.step(tau);
        EXPECT_GE(s, d.rs.lay.SIGMIN(kSand));
        if (changed) ++signChanges;
        if (liquefiedAt < 0.0 && d.rs.lay.LIQFLG(kSand) == 1) {
            liquefiedAt = time;
            EXPECT_EQ(signChanges - 1, expectedChange);
        }
        if (liquefiedAt >= 0.0 && d.rs.sat.IPHASE(kJ) == 3) {
            EXPECT_NEAR(s * s, kH * tau * tau + 0.09, 1e-9);
        }
        previousTau = tau;
    }
    EXPECT_GE(liquefiedAt, 0.0);
    EXPECT_EQ(d.NLIQ, 1);
    EXPECT_EQ(d.rs.lay.TLIQ(2, kSand), liquefiedAt);
    // The model itself marked the layer, so the end-of-step update wrote no zero-stress line.
    EXPECT_TRUE(d.listing.calls.empty());
}

// The model is odd in tau: the negated stress history gives the same effective stresses, the
// same pore-pressure decrements and the same liquefaction record.
TEST(LiquefactionElement, NegatedHistoryLeavesEffectiveStressUnchanged) {
    for (double bu : {0.0, 0.004}) {
        SCOPED_TRACE(testing::Message() << "bu " << bu);
        ElementDriver a, b;
        for (ElementDriver* d : {&a, &b}) {
            d->rs.sat.BU(kJ) = bu;
            d->rs.sat.KAPPA(kJ) = bu > 0 ? 2.0 : 0.0;
        }
        // Small cycles first (inside the reached ratios), then the large ones.
        std::vector<double> history = {1.0, 0.2, -0.8, 0.6, -0.4, 0.9};
        for (double tau : cyclicHistory(8)) history.push_back(tau);
        for (double tau : history) {
            a.step(tau);
            b.step(-tau);
            ASSERT_EQ(a.rs.lay.SIGV(kSand), b.rs.lay.SIGV(kSand)) << "tau " << tau;
            ASSERT_EQ(a.rs.sat.DPWP(kJ), b.rs.sat.DPWP(kJ));
        }
        EXPECT_EQ(a.NLIQ, b.NLIQ);
        EXPECT_EQ(a.rs.lay.TLIQ(1, kSand), b.rs.lay.TLIQ(1, kSand));
        EXPECT_EQ(a.rs.lay.TLIQ(2, kSand), b.rs.lay.TLIQ(2, kSand));
        EXPECT_EQ(a.rs.lay.GAMORG(kSand), -b.rs.lay.GAMORG(kSand));
    }
}

// Inside the reached ratios the exponential path lowers sigma' with every excursion from the
// last reversal, towards kappa sigma'_0 and never below it.
TEST(LiquefactionElement, SmallCyclesBuildPorePressureTowardsKappa) {
    ElementDriver d;
    d.rs.sat.BU(kJ) = 0.02;
    d.rs.sat.KAPPA(kJ) = 6.0;
    d.step(2.0);  // first loading on both sides: ratios near +-0.2
    ASSERT_NEAR(d.rs.lay.SIGV(kSand), 10.0 - 0.2 * 4.0, kTol);
    double previous = d.step(-2.0);
    for (int c = 0; c < 40; ++c) {
        for (double tau : {-1.0, 1.0}) {
            const double s = d.step(tau);
            EXPECT_LT(s, previous);
            EXPECT_GT(s, 6.0);
            EXPECT_LT(tau / s, d.rs.sat.RATLIM(1, kJ));
            EXPECT_GT(tau / s, d.rs.sat.RATLIM(2, kJ));
            previous = s;
        }
    }
    EXPECT_EQ(d.rs.sat.IPHASE(kJ), 0);
    EXPECT_LT(previous, 6.5);
}

}  // namespace
