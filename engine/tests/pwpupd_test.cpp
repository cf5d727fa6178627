// Tests of the end-of-step update: the effective-stress limit and its report, the re-check of
// the stress ratios, the commit of the step and the renewal schedule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "liq_support.h"
#include "liquefaction.h"
#include "pwpupd.h"

namespace {

using morv::BaseMotion;
using morv::RunState;
using morv::test::kJ;
using morv::test::kPhifac;
using morv::test::kSand;
using morv::test::QuietServices;

constexpr const char* kZeroStressFormat =
    "(/,' ### Effective vertical stress = 0.0 in layer',I2,' at ',F6.3,' seconds')";

// Three layers: layer 1 dry, layers 2 and 3 saturated sand (J = 1, 2), all well above SIGMIN.
void makeThreeLayers(RunState& rs) {
    rs.ctl.NL = 3;
    rs.ctl.NLW = 2;
    rs.ctl.NREV = 10;
    rs.ctl.ISTP = 1;
    rs.ctl.IRVMAX = 1;
    rs.sizeAll();
    for (int i = 1; i <= 3; ++i) {
        rs.lay.IHYS(i) = 1;
        rs.lay.G0(i) = 5000.0;
        rs.lay.PHI(i) = 0.6;
        rs.lay.SIGV(i) = rs.lay.SIGV0(i) = 2.0 + 3.0 * i;
        rs.lay.SIGMIN(i) = 0.03 * rs.lay.SIGV(i);
    }
    for (int J = 1; J <= 2; ++J) {
        rs.sat.IWLAY(J) = J + 1;
        rs.sat.PHIPT(J) = 0.5;
        rs.sat.BP(J) = 2.0;
        rs.sat.TAUDIR(J) = 1.0;
    }
}

struct Pwp {
    RunState rs;
    morv::rec::RecordingPrinter listing;
    QuietServices services;
    BaseMotion base;
    int NLIQ = 0;
    int IRVCNT = 0;
    double TIME = 1.25;
    void run() { morv::PWPUPD(rs, TIME, kPhifac, NLIQ, IRVCNT, base, services, listing); }
};

// Total-stress analysis: the step is committed and the layers renewed in mode 0; no limit, no
// flow, no renewal of reversal stresses.
TEST(Pwpupd, TotalStressCommitsTheStepOnly) {
    Pwp p;
    p.rs.ctl.NL = 2;
    p.rs.ctl.NLW = 0;
    p.rs.ctl.KUBC = 1;
    p.rs.sizeAll();
    for (int i = 1; i <= 2; ++i) {
        p.rs.lay.TAUN(i) = 0.5 * i;
        p.rs.lay.GAMN(i) = 1e-3 * i;
        p.rs.lay.SIGV(i) = 1.0;
        p.rs.lay.SIGMIN(i) = 2.0;  // would be raised in an effective-stress analysis
        p.rs.lay.IREV(i) = 3;
    }
    for (int n = 1; n <= 3; ++n) {
        p.rs.nod.DISN(n) = 0.1 * n;
        p.rs.nod.VELN(n) = -0.2 * n;
    }
    p.base = BaseMotion{1.0, 2.0, 3.0, 0.0, 0.0, 0.0};
    p.IRVCNT = 7;
    p.run();
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(p.rs.lay.TAU(i), 0.5 * i);
        EXPECT_EQ(p.rs.lay.GAM(i), 1e-3 * i);
        EXPECT_EQ(p.rs.lay.SIGV(i), 1.0);
        EXPECT_EQ(p.rs.lay.LIQFLG(i), 0);
    }
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(p.rs.nod.DIS(n), 0.1 * n);
        EXPECT_EQ(p.rs.nod.VEL(n), -0.2 * n);
    }
    EXPECT_EQ(p.base.BACC0, 1.0);
    EXPECT_EQ(p.base.BVEL0, 2.0);
    EXPECT_EQ(p.base.BDIS0, 3.0);
    EXPECT_EQ(p.services.flowCalls, 0);
    EXPECT_EQ(p.services.renewCalls, 1);
    EXPECT_EQ(p.services.lastMode, 0);
    EXPECT_EQ(p.services.renewedReversals, 0);
    EXPECT_EQ(p.IRVCNT, 7);
    EXPECT_TRUE(p.listing.calls.empty());
}

// The layer renewal sees the committed step: TAU = TAUN, GAM = GAMN, the limited SIGV, and the
// base motion of the step already kept as the previous one before the next is fetched.
TEST(Pwpupd, LayerRenewalSeesTheCommittedStep) {
    struct Watching : QuietServices {
        std::vector<double> seen;
        void LAYRENEW(RunState& rs, int mode, BaseMotion& base) override {
            QuietServices::LAYRENEW(rs, mode, base);
            seen = {rs.lay.TAU(2), rs.lay.GAM(2), rs.lay.SIGV(2), base.BACC0};
            base.BACC = 9.0;  // the next step's motion
        }
    };
    Pwp p;
    Watching w;
    makeThreeLayers(p.rs);
    p.rs.lay.TAUN(2) = 0.7;
    p.rs.lay.GAMN(2) = 2e-4;
    p.rs.lay.SIGV(2) = 0.0;
    p.rs.sat.IPHASE(1) = 2;
    p.base.BACC = 4.0;
    morv::PWPUPD(p.rs, p.TIME, kPhifac, p.NLIQ, p.IRVCNT, p.base, w, p.listing);
    EXPECT_EQ(w.lastMode, 2);  // NLW
    EXPECT_EQ(w.seen, (std::vector<double>{0.7, 2e-4, p.rs.lay.SIGMIN(2), 4.0}));
    EXPECT_EQ(p.base.BACC0, 4.0);
    EXPECT_EQ(p.base.BACC, 9.0);
}

// The limit: raised to SIGMIN, reported and recorded the first time only; a dry layer is
// recorded but not counted and keeps no state; a layer the model already marked gets no line.
TEST(Pwpupd, EffectiveStressKeptAtTheLimitAndReportedOnce) {
    Pwp p;
    makeThreeLayers(p.rs);
    p.rs.lay.SIGMIN(1) = p.rs.lay.SIGV(1);  // a lower-limit ratio of 1 on the dry layer
    p.rs.lay.SIGV(2) = 0.1;                  // below its SIGMIN 0.24, after phase transformation
    p.rs.sat.IPHASE(1) = -2;
    p.rs.sat.PHIPT(1) = 1.0 / 0.64;
    p.rs.lay.SIGV(3) = 0.2;                  // below its SIGMIN 0.33, already marked by the model
    p.rs.lay.LIQFLG(3) = 1;
    p.rs.lay.TLIQ(2, 3) = 0.5;
    p.rs.sat.IPHASE(2) = 3;
    p.NLIQ = 1;
    p.run();

    ASSERT_EQ(p.listing.calls.size(), 2u);
    EXPECT_EQ(p.listing.calls[0].format, kZeroStressFormat);
    EXPECT_EQ(p.listing.calls[0].items, (std::vector<morv::rec::Value>{1, 1.25}));
    EXPECT_EQ(p.listing.calls[1].format, kZeroStressFormat);
    EXPECT_EQ(p.listing.calls[1].items, (std::vector<morv::rec::Value>{2, 1.25}));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(p.rs.lay.SIGV(i), p.rs.lay.SIGMIN(i));
        EXPECT_EQ(p.rs.lay.LIQFLG(i), 1);
    }
    EXPECT_EQ(p.rs.lay.TLIQ(2, 1), 1.25);
    EXPECT_EQ(p.rs.lay.TLIQ(2, 2), 1.25);
    EXPECT_EQ(p.rs.lay.TLIQ(2, 3), 0.5);
    EXPECT_EQ(p.rs.sat.IPHASE(1), 3);
    EXPECT_EQ(p.rs.sat.PHIPT(1), 1.0 / 0.64);  // already converted at phase transformation
    EXPECT_EQ(p.NLIQ, 2);

    // Next step, still at the limit: nothing more.
    p.TIME = 1.26;
    p.run();
    EXPECT_EQ(p.listing.calls.size(), 2u);
    EXPECT_EQ(p.NLIQ, 2);
    EXPECT_EQ(p.rs.lay.TLIQ(2, 2), 1.25);
}

// With drainage the flow-element update runs first, so a stress it lowers to the limit is
// caught in the same step; without drainage it is not called.
TEST(Pwpupd, FlowElementsRunFirstWithDrainage) {
    struct Draining : QuietServices {
        void FLOWELM(RunState& rs) override {
            QuietServices::FLOWELM(rs);
            rs.lay.SIGV(3) = 0.0;
        }
    };
    for (int kubc : {0, 1, 2}) {
        Pwp p;
        Draining d;
        makeThreeLayers(p.rs);
        p.rs.ctl.KUBC = kubc;
        p.rs.sat.IPHASE(2) = 2;
        p.rs.sat.PHIPT(2) = 1.0 / 0.64;
        morv::PWPUPD(p.rs, p.TIME, kPhifac, p.NLIQ, p.IRVCNT, p.base, d, p.listing);
        EXPECT_EQ(d.flowCalls, kubc != 0 ? 1 : 0);
        EXPECT_EQ(p.listing.calls.size(), kubc != 0 ? 1u : 0u);
        EXPECT_EQ(p.rs.lay.SIGV(3), kubc != 0 ? p.rs.lay.SIGMIN(3) : 11.0);
    }
}

// The ratio TAUN / SIGV of the sand layers before phase transformation is re-checked against
// the ratios reached and tan(theta_p) = 0.5.
TEST(Pwpupd, StressRatiosAreRecheckedAgainstTheNewEffectiveStress) {
    struct Case {
        const char* what;
        int iphase, ifgef, iphi;
        double taun, sigv;
        int phase;             // expected state
        double rpos, rneg;     // expected reached ratios
    };
    const Case cases[] = {
        {"risen by drainage: back inside", 1, 0, 0, 2.0, 8.0, 0, 0.3, -0.3},
        {"fallen: new positive ratio", 1, 0, 0, 2.0, 5.0, 1, 0.4, -0.3},
        {"fallen: new negative ratio", 0, 0, 0, -2.0, 5.0, -1, 0.3, -0.4},
        {"past tan(theta_p)", 1, 0, 0, 3.0, 5.0, 2, 0.6, -0.3},
        {"at -tan(theta_p)", -1, 0, 0, -2.5, 5.0, 2, 0.3, -0.5},
        {"past tan(theta_p), IPHI 1", 1, 0, 1, 3.0, 5.0, 2, 0.6, -0.3},
        {"clay is not checked", 1, 1, 0, 3.0, 5.0, 1, 0.3, -0.3},
        {"after phase transformation", -2, 0, 0, 3.0, 5.0, -2, 0.3, -0.3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Pwp p;
        makeThreeLayers(p.rs);
        p.rs.ctl.IPHI = k.iphi;
        p.rs.sat.IPHASE(1) = k.iphase;
        p.rs.sat.RATLIM(1, 1) = 0.3;
        p.rs.sat.RATLIM(2, 1) = -0.3;
        p.rs.lay.IFGEF(2) = k.ifgef;
        p.rs.lay.TAUN(2) = k.taun;
        p.rs.lay.GAMN(2) = 1e-3;
        p.rs.lay.SIGV(2) = k.sigv;
        p.rs.lay.IREV(2) = 2;
        p.run();
        EXPECT_EQ(p.rs.sat.IPHASE(1), k.phase);
        EXPECT_DOUBLE_EQ(p.rs.sat.RATLIM(1, 1), k.rpos);
        EXPECT_DOUBLE_EQ(p.rs.sat.RATLIM(2, 1), k.rneg);
        const bool transformed = k.phase == 2;
        EXPECT_EQ(p.rs.lay.TLIQ(1, 2), transformed ? 1.25 : 0.0);
        const double tanPhi = transformed && k.iphi == 0 ? 0.8 : 0.6;
        EXPECT_DOUBLE_EQ(p.rs.lay.PHI(2), tanPhi);
        EXPECT_DOUBLE_EQ(p.rs.sat.PHIPT(1), transformed ? 1.0 / (tanPhi * tanPhi) : 0.5);
        if (transformed && k.iphi == 0) {
            // The skeleton for tf = 0.8 SIGV passes through (GAMN, TAUN); the memory is cleared.
            const double tf = 0.8 * k.sigv;
            const double d = 1e-3 - p.rs.lay.GAMORG(2);
            EXPECT_NEAR(5000.0 * d / (1.0 + std::abs(d) * 5000.0 / tf), k.taun, 1e-12);
            EXPECT_EQ(p.rs.lay.IREV(2), 0);
        } else {
            EXPECT_EQ(p.rs.lay.GAMORG(2), 0.0);
            EXPECT_EQ(p.rs.lay.IREV(2), 2);
        }
    }
}

// The reversal stresses of the saturated layers with a memory are renewed every IRVMAX steps,
// starting in the first step (the counter starts at IRVMAX - 1).
TEST(Pwpupd, ReversalStressesRenewedEveryIrvmaxSteps) {
    struct Counting : QuietServices {
        std::vector<int> layers;
        void renewReversalStresses(RunState& rs, int i) override {
            QuietServices::renewReversalStresses(rs, i);
            layers.push_back(i);
        }
    };
    for (int irvmax : {1, 5}) {
        Pwp p;
        Counting c;
        makeThreeLayers(p.rs);
        p.rs.ctl.IRVMAX = irvmax;
        p.rs.lay.IREV(1) = 2;  // dry: never renewed here
        p.rs.lay.IREV(2) = 2;
        p.rs.lay.IREV(3) = 0;  // on the skeleton: nothing to renew
        p.IRVCNT = irvmax - 1;
        std::vector<int> renewedIn;
        for (int step = 1; step <= 11; ++step) {
            const std::size_t before = c.layers.size();
            morv::PWPUPD(p.rs, p.TIME, kPhifac, p.NLIQ, p.IRVCNT, p.base, c, p.listing);
            if (c.layers.size() > before) renewedIn.push_back(step);
        }
        if (irvmax == 5) {
            EXPECT_EQ(renewedIn, (std::vector<int>{1, 6, 11}));
        } else {
            EXPECT_EQ(renewedIn.size(), 11u);
        }
        for (int i : c.layers) EXPECT_EQ(i, 2);
    }
}

// A saturated sand layer can reach SIGMIN before phase transformation: here the exponential
// path inside the reached ratios carries sigma' below the limit (Bu' = 20, kappa = 0, from 0.32
// with a reversal at tau = 0.05 to -0.05: 0.32 e^(-20 x 0.01) = 0.262 < 0.3, ratio -0.19 inside
// -0.3). Completely liquefied, the layer must then follow sigma'^2 = tau^2 / tan^2(phi) + C with
// tan(phi) raised to 1.6 tan(theta_p) = 0.8, as after phase transformation.
TEST(Pwpupd, SandReachingTheLimitBeforePhaseTransformationIsConverted) {
    morv::test::ElementDriver d;
    morv::LayerState& lay = d.rs.lay;
    morv::SaturatedState& sat = d.rs.sat;
    lay.SIGV(kSand) = 0.32;
    lay.TAU(kSand) = 0.05;
    lay.GAM(kSand) = 0.05 / 5000.0;
    sat.BU(kJ) = 20.0;
    sat.KAPPA(kJ) = 0.0;
    sat.RATLIM(1, kJ) = 0.3;
    sat.RATLIM(2, kJ) = -0.3;
    lay.IREV(kSand) = 2;
    const double t0 = d.TIME;

    d.step(-0.05);
    ASSERT_EQ(lay.SIGV(kSand), 0.3);
    ASSERT_EQ(d.listing.calls.size(), 1u);
    EXPECT_EQ(d.listing.calls[0].items, (std::vector<morv::rec::Value>{kSand, t0}));
    EXPECT_EQ(sat.IPHASE(kJ), 3);
    EXPECT_EQ(lay.LIQFLG(kSand), 1);
    EXPECT_EQ(lay.TLIQ(2, kSand), t0);
    EXPECT_EQ(d.NLIQ, 1);
    // Converted as at phase transformation.
    EXPECT_EQ(lay.TLIQ(1, kSand), t0);
    EXPECT_DOUBLE_EQ(lay.PHI(kSand), 0.8);
    EXPECT_DOUBLE_EQ(sat.PHIPT(kJ), 1.0 / 0.64);
    EXPECT_EQ(lay.IREV(kSand), 0);
    const double dg = lay.GAM(kSand) - lay.GAMORG(kSand);
    EXPECT_NEAR(5000.0 * dg / (1.0 + std::abs(dg) * 5000.0 / (0.8 * 0.3)), -0.05, 1e-12);

    // Loading on: the hyperbola through the current point with tan(phi) = 0.8.
    const double C = 0.3 * 0.3 - 0.05 * 0.05 / 0.64;
    for (double tau : {-0.1, -0.15, -0.2}) {
        const double s = d.step(tau);
        EXPECT_NEAR(s * s, tau * tau / 0.64 + C, 1e-14) << "tau " << tau;
        EXPECT_EQ(sat.IPHASE(kJ), 3);
    }
    EXPECT_EQ(d.NLIQ, 1);
    EXPECT_EQ(d.listing.calls.size(), 1u);
}

// The model drives a layer from 10 to below its limit 0.3 in one step (exponential path,
// 10 e^(-400 x 0.01) = 0.18, ratio -0.27 inside -0.3). In plain arithmetic 10 - (10 - 0.3) is
// 0.3000000000000007, which would leave the layer a hair above its limit and never reported;
// the step must end exactly at SIGMIN, reported and counted.
TEST(Pwpupd, ModelDrivenToTheLimitIsReportedWhateverTheRounding) {
    morv::test::ElementDriver d;
    d.rs.lay.TAU(kSand) = 0.05;
    d.rs.sat.BU(kJ) = 400.0;
    d.rs.sat.RATLIM(1, kJ) = 0.3;
    d.rs.sat.RATLIM(2, kJ) = -0.3;
    ASSERT_GT(10.0 - (10.0 - 0.3), 0.3);
    d.step(-0.05);
    EXPECT_EQ(d.rs.lay.SIGV(kSand), 0.3);
    EXPECT_EQ(d.rs.lay.LIQFLG(kSand), 1);
    EXPECT_EQ(d.rs.sat.IPHASE(kJ), 3);
    EXPECT_EQ(d.NLIQ, 1);
    EXPECT_EQ(d.listing.calls.size(), 1u);
}

}  // namespace
