// Unit tests of the liquefaction model's paths, one step at a time from a prepared state.
// The column of liq_support.h: layer 2 is the saturated sand layer J = 1.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "liq_support.h"
#include "liquefaction.h"
#include "records/run_end.h"

namespace {

using morv::test::kJ;
using morv::test::kPhifac;
using morv::test::kSand;

constexpr const char* kCrossFormat =
    "(' ### Insufficient convergence in finding yield point','   (',1P,D11.4,')  -Subroutine CROSS-  ###',/)";

// Root of f on [lo, hi] by bisection (f(lo) < 0 < f(hi)).
double bisect(const std::function<double(double)>& f, double lo, double hi) {
    for (int k = 0; k < 200; ++k) {
        const double m = 0.5 * (lo + hi);
        (f(m) > 0.0 ? hi : lo) = m;
    }
    return 0.5 * (lo + hi);
}

// Where the exponential path through (t, s0) (reference tr, limit kappa) meets tau = R sigma'.
double meetingPoint(double R, double bu, double s0, double tr, double kappa, double t) {
    const double c = std::log(s0 - kappa) + bu * (t - tr) * (t - tr);
    return bisect([&](double s) { return s - kappa - std::exp(c - bu * (R * s - tr) * (R * s - tr)); }, kappa, s0);
}

class Liquefaction : public ::testing::Test {
protected:
    void SetUp() override { morv::test::makeColumn(rs); }
    // One call of the model with the stresses (t, tn) of the sand layer.
    void model(double t, double tn) {
        rs.lay.TAU(kSand) = t;
        rs.lay.TAUN(kSand) = tn;
        morv::LIQMODEL(rs.sat, rs.lay, rs.ctl, TIME, kPhifac, NLIQ, listing);
    }
    morv::RunState rs;
    morv::rec::RecordingPrinter listing;
    int NLIQ = 0;
    double TIME = 2.5;
};

// CROSS converges to the point where the exponential path meets the ratio line.
TEST(Cross, FindsWhereThePathMeetsTheRatioLine) {
    struct Case {
        double ratio, bu, sigv, taurev, kappa, t;
    };
    for (const Case k : {Case{0.3, 0.01, 8.0, 0.0, 2.0, 2.0}, Case{-0.3, 0.01, 8.0, 1.0, 2.0, -1.5},
                         Case{0.25, 0.05, 5.0, -0.5, 0.0, 0.6}}) {
        morv::rec::RecordingPrinter listing;
        double c = std::log(k.sigv - k.kappa) + k.bu * (k.t - k.taurev) * (k.t - k.taurev);
        morv::CROSS(c, k.ratio, k.bu, k.sigv, k.taurev, k.kappa, listing);
        // The last Newton step was below 1e-4 sigv, so the error is far smaller.
        EXPECT_NEAR(c, meetingPoint(k.ratio, k.bu, k.sigv, k.taurev, k.kappa, k.t), 1e-6 * k.sigv);
        EXPECT_TRUE(listing.calls.empty());
    }
    // Ratio 0: the meeting point is the path at tau = 0, kappa + (s0 - kappa) e^(-bu (tr^2 - (t - tr)^2)).
    morv::rec::RecordingPrinter listing;
    double c = std::log(8.0 - 2.0) + 0.01 * 1.0;
    morv::CROSS(c, 0.0, 0.01, 8.0, 2.0, 2.0, listing);
    EXPECT_NEAR(c, 2.0 + 6.0 * std::exp(-0.01 * (4.0 - 1.0)), 1e-8);
}

// Newton's iteration can cycle (a steep path, s = 2 -> 8e-6 -> 2.19 -> ...): after 10 iterations
// the listing gets the message with the last relative change and the last iterate is used.
TEST(Cross, ReportsInsufficientConvergence) {
    morv::rec::RecordingPrinter listing;
    double c = std::log(2.0) + 1.0 * 0.3 * 0.3;  // path through (0.3, 2), bu = 1, reference 0
    morv::CROSS(c, 2.0, 1.0, 2.0, 0.0, 0.0, listing);
    ASSERT_EQ(listing.calls.size(), 1u);
    EXPECT_EQ(listing.calls[0].format, kCrossFormat);
    ASSERT_EQ(listing.calls[0].items.size(), 1u);
    EXPECT_GT(std::get<double>(listing.calls[0].items[0]), 1.0);  // no convergence at all
    EXPECT_GT(c, 2.0);  // the last iterate, not the root near 0.577
}

// A clay layer below the water table generates no pore pressure whatever its stress.
TEST_F(Liquefaction, ClayGetsNoPorePressure) {
    rs.lay.IFGEF(kSand) = 1;
    rs.sat.DPWP(kJ) = 99.0;
    model(0.0, 6.0);
    EXPECT_EQ(rs.sat.DPWP(kJ), 0.0);
    EXPECT_EQ(rs.sat.IPHASE(kJ), 0);
    EXPECT_EQ(rs.sat.RATLIM(1, kJ), 0.0);
    EXPECT_EQ(rs.lay.PHI(kSand), std::tan(30.0 * 0.0174532925199433));
}

// Without the exponential path nothing happens inside the reached ratios; a kappa limit at or
// above the current sigma' switches the path off for good.
TEST_F(Liquefaction, NoPathInsideTheReachedRatios) {
    for (double bu : {0.0, 0.01}) {
        SetUp();
        rs.sat.BU(kJ) = bu;
        rs.sat.KAPPA(kJ) = 10.0;  // = sigma': the path is switched off
        rs.sat.RATLIM(1, kJ) = 0.3;
        rs.sat.RATLIM(2, kJ) = -0.3;
        rs.sat.IPHASE(kJ) = 1;
        rs.sat.DPWP(kJ) = 99.0;
        model(1.0, 2.0);
        EXPECT_EQ(rs.sat.DPWP(kJ), 0.0);
        EXPECT_EQ(rs.sat.IPHASE(kJ), 0);
        EXPECT_EQ(rs.sat.RATLIM(1, kJ), 0.3);
        EXPECT_EQ(rs.sat.BU(kJ), bu > 0.0 ? -1.0 : 0.0);
    }
}

// A reversal of loading direction makes the stress at the start of the step the new reference:
// sigma' - kappa = (s0 - kappa) exp(-Bu ((tn - tr)^2 - (t - tr)^2)) with tr = t.
TEST_F(Liquefaction, ExponentialPathRestartsAtAReversal) {
    rs.lay.SIGV(kSand) = 8.0;
    rs.sat.BU(kJ) = 0.0025;
    rs.sat.KAPPA(kJ) = 2.0;
    rs.sat.RATLIM(1, kJ) = 0.3;
    rs.sat.RATLIM(2, kJ) = -0.3;
    model(1.0, 0.5);
    EXPECT_EQ(rs.sat.TAUREV(kJ), 1.0);
    EXPECT_EQ(rs.sat.TAUDIR(kJ), -0.5);
    EXPECT_NEAR(rs.sat.DPWP(kJ), 8.0 - (2.0 + 6.0 * std::exp(-0.0025 * 0.25)), 1e-14);
    EXPECT_GT(rs.sat.DPWP(kJ), 0.0);
    EXPECT_EQ(rs.sat.IPHASE(kJ), 0);
}

// A step without change of shear stress moves nothing along the exponential path:
// (tn - tr)^2 - (t - tr)^2 = 0, so sigma' stays at s0 and DPWP is exactly 0, whatever the
// rounding of kappa + e^(ln(s0 - kappa)) would give (for s0 = 7.575, kappa = 0.06 s0 that sum is
// one step of the last digit below s0). Cases: the column at rest (t = tn = 0), and a held
// stress inside the reached ratios.
TEST_F(Liquefaction, ExponentialPathAtRestGeneratesNoPressure) {
    struct Case {
        double s0, kappaRatio, bu, tau;
    };
    for (const Case k : {Case{7.575, 0.06, 2.35 / (2.0 * 7.575 * 7.575), 0.0}, Case{5.975, 0.06, 0.01, 0.0},
                         Case{9.225, 0.06, 0.003, 0.0}, Case{7.575, 0.15, 0.02, 0.5}, Case{3.825, 0.19, 0.05, -0.2}}) {
        SCOPED_TRACE(k.s0);
        SetUp();
        rs.lay.SIGV(kSand) = k.s0;
        rs.sat.BU(kJ) = k.bu;
        rs.sat.KAPPA(kJ) = k.kappaRatio * k.s0;
        rs.sat.RATLIM(1, kJ) = 0.3;
        rs.sat.RATLIM(2, kJ) = -0.3;
        rs.sat.DPWP(kJ) = 99.0;
        model(k.tau, k.tau);
        EXPECT_EQ(rs.sat.DPWP(kJ), 0.0);
        EXPECT_EQ(rs.sat.IPHASE(kJ), 0);
    }
}

// When the exponential path carries the ratio past the largest one reached, the layer continues
// on the parabola through the point where the path met that ratio line.
TEST_F(Liquefaction, VirginLoadingFromWhereThePathPassedTheRatio) {
    rs.lay.SIGV(kSand) = 8.0;
    rs.sat.BU(kJ) = 0.01;
    rs.sat.KAPPA(kJ) = 2.0;
    rs.sat.RATLIM(1, kJ) = 0.3;
    rs.sat.RATLIM(2, kJ) = -0.3;
    model(2.0, 2.6);
    const double s = meetingPoint(0.3, 0.01, 8.0, 0.0, 2.0, 2.0);
    // The parabola sigma' = P - (Bp / P) tau^2 through (0.3 s, s): P^2 - s P - Bp (0.3 s)^2 = 0.
    const double P = 0.5 * s + std::sqrt(0.25 * s * s + 2.0 * 0.09 * s * s);
    const double sn = P - 2.0 / P * 2.6 * 2.6;
    EXPECT_NEAR(rs.sat.DPWP(kJ), 8.0 - sn, 1e-6);
    EXPECT_NEAR(rs.sat.RATLIM(1, kJ), 2.6 / sn, 1e-6);
    EXPECT_EQ(rs.sat.RATLIM(2, kJ), -0.3);
    EXPECT_EQ(rs.sat.IPHASE(kJ), 1);
}

// Phase transformation from the first-loading parabola 10 - 0.2 tau^2 (s_pt = 10 (sqrt 3 - 1)):
// the hyperbola constant, the conversion of the friction slope and the re-centred skeleton.
TEST_F(Liquefaction, PhaseTransformationConvertsTheLayer) {
    struct Case {
        int ihys;
        int iphi;
    };
    const double tanPhi0 = std::tan(30.0 * 0.0174532925199433);
    const double spt = 10.0 * (std::sqrt(3.0) - 1.0);
    for (const Case k : {Case{1, 0}, Case{2, 0}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "IHYS " << k.ihys << " IPHI " << k.iphi);
        SetUp();
        rs.ctl.IPHI = k.iphi;
        rs.lay.IHYS(kSand) = k.ihys;
        rs.lay.SIGV(kSand) = 10.0 - 0.2 * 3.6 * 3.6;  // on the parabola at tau = 3.6
        rs.sat.RATLIM(1, kJ) = 3.6 / rs.lay.SIGV(kSand);
        rs.sat.IPHASE(kJ) = 1;
        rs.lay.GAMN(kSand) = 0.002;
        rs.lay.IREV(kSand) = 3;
        model(3.6, 3.7);

        const double tanPhi = k.iphi == 0 ? 0.8 : tanPhi0;
        const double h = 1.0 / (tanPhi * tanPhi);
        const double C = (1.0 - 0.25 * h) * spt * spt;
        const double sn = std::sqrt(3.7 * 3.7 * h + C);
        EXPECT_EQ(rs.sat.IPHASE(kJ), 2);
        EXPECT_EQ(rs.lay.TLIQ(1, kSand), TIME);
        EXPECT_NEAR(rs.lay.PHI(kSand), tanPhi, 1e-15);
        EXPECT_NEAR(rs.sat.PHIPT(kJ), h, 1e-12);
        EXPECT_NEAR(rs.sat.DPWP(kJ), rs.lay.SIGV(kSand) - sn, 1e-10);

        const double d = rs.lay.GAMN(kSand) - rs.lay.GAMORG(kSand);
        if (k.iphi == 1) {
            EXPECT_EQ(rs.lay.GAMORG(kSand), 0.0);
            EXPECT_EQ(rs.lay.IREV(kSand), 3);
            continue;
        }
        EXPECT_EQ(rs.lay.IREV(kSand), 0);
        const double tf = 0.8 * sn;
        if (k.ihys == 1) {
            // Hyperbolic skeleton tau = G0 d / (1 + |d| G0 / tf) passes through the current point.
            EXPECT_NEAR(5000.0 * d / (1.0 + std::abs(d) * 5000.0 / tf), 3.7, 1e-10);
        } else {
            // Ramberg-Osgood skeleton d = (tau / G0)(1 + alpha |tau / tf|^(r - 1)), alpha 2, r 2.5.
            EXPECT_NEAR(d, 3.7 / 5000.0 * (1.0 + 2.0 * std::pow(3.7 / tf, 1.5)), 1e-15);
            EXPECT_GT(d, 3.7 / 5000.0);
        }
    }
}

// On the negative side the transformation happens where tau = -tan(theta_p) sigma'.
TEST_F(Liquefaction, PhaseTransformationOnTheNegativeSide) {
    rs.lay.SIGV(kSand) = 10.0 - 0.2 * 3.6 * 3.6;
    rs.sat.RATLIM(2, kJ) = -3.6 / rs.lay.SIGV(kSand);
    model(-3.6, -3.65);  // the parabola's ratio at 3.65 is 3.65 / 7.3355 = 0.4976 < 0.5
    EXPECT_EQ(rs.sat.IPHASE(kJ), -1);
    EXPECT_NEAR(rs.sat.DPWP(kJ), 0.2 * (3.65 * 3.65 - 3.6 * 3.6), 1e-12);
    rs.lay.SIGV(kSand) -= rs.sat.DPWP(kJ);
    model(-3.65, -3.7);
    EXPECT_EQ(rs.sat.IPHASE(kJ), 2);
    EXPECT_EQ(rs.lay.TLIQ(1, kSand), TIME);
}

// Completely liquefied: the hyperbola through the current point, or recovery to the state after
// phase transformation once drainage has lifted the hyperbola above 1.2 SIGMIN^2.
TEST_F(Liquefaction, CompleteLiquefactionAndRecovery) {
    const double h = 1.5625;
    struct Case {
        double s0, t, tn;
        int phase;    // expected state after the step
        double sn;    // expected new sigma'
    };
    const Case cases[] = {
        // C = 0.35^2 - 0.01 h = 0.106875 <= 0.108: stays, sigma'^2 = 0.04 h + C.
        {0.35, 0.1, 0.2, 3, std::sqrt(0.04 * h + 0.35 * 0.35 - 0.01 * h)},
        // C = 0.25 - 0.01 h > 0.108: recovers; |tau| grows: the same hyperbola.
        {0.5, 0.1, 0.2, 2, std::sqrt(0.04 * h + 0.25 - 0.01 * h)},
        // Recovers; tau changes sign: the tangent at (0.1, 0.5) reaches 0.5 - 0.01 h / 0.5 at 0.
        {0.5, 0.1, -0.2, 2, std::sqrt(0.04 * h + std::pow(0.5 - 0.01 * h / 0.5, 2))},
    };
    for (const Case& k : cases) {
        SetUp();
        rs.sat.IPHASE(kJ) = 3;
        rs.sat.PHIPT(kJ) = h;
        rs.lay.LIQFLG(kSand) = 1;
        rs.lay.SIGV(kSand) = k.s0;
        NLIQ = 1;
        model(k.t, k.tn);
        EXPECT_EQ(rs.sat.IPHASE(kJ), k.phase);
        EXPECT_NEAR(rs.sat.DPWP(kJ), k.s0 - k.sn, 1e-14);
        EXPECT_EQ(NLIQ, 1);
    }
}

// Falling to SIGMIN on the straight path: complete liquefaction, counted and timed only the first
// time, and sigma' is never reported below SIGMIN.
TEST_F(Liquefaction, LiquefactionIsCountedOnce) {
    const double h = 1.5625;
    for (int before : {0, 1}) {
        SetUp();
        rs.sat.IPHASE(kJ) = -2;
        rs.sat.PHIPT(kJ) = h;
        rs.sat.BP(kJ) = 0.5;
        rs.lay.SIGV(kSand) = 0.4;
        rs.lay.LIQFLG(kSand) = before;
        rs.lay.TLIQ(2, kSand) = before ? 1.5 : 0.0;
        NLIQ = before;
        model(0.5, 0.0);  // the line gives 0.4 - 0.25 = 0.15 < 0.3
        EXPECT_EQ(rs.sat.IPHASE(kJ), 3);
        EXPECT_EQ(rs.lay.LIQFLG(kSand), 1);
        EXPECT_EQ(NLIQ, 1);
        EXPECT_EQ(rs.lay.TLIQ(2, kSand), before ? 1.5 : TIME);
        EXPECT_DOUBLE_EQ(rs.lay.SIGV(kSand) - rs.sat.DPWP(kJ), 0.3);
    }
}

// Bp = 0 leaves the parabola flat, and at phase transformation the transformation point is
// 0 / 0: the run ends with an error naming the layer instead of carrying a NaN on.
TEST_F(Liquefaction, NoFiniteStressEndsTheRun) {
    rs.sat.BP(kJ) = 0.0;
    model(0.0, 4.0);  // ratio 0.4: virgin loading with no pore pressure
    EXPECT_EQ(rs.sat.DPWP(kJ), 0.0);
    try {
        model(4.0, 6.0);  // ratio 0.6 > tan(theta_p)
        FAIL() << "no error";
    } catch (const morv::RunError& e) {
        EXPECT_NE(std::string(e.what()).find("layer 2"), std::string::npos) << e.what();
    }
}

}  // namespace
