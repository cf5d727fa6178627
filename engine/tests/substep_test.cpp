// Tests of the sub-stepping: the sub-step boundaries chosen at strain reversals, and the
// sub-stepped step with a scripted equation of motion and hysteresis.
#include <gtest/gtest.h>

#include <vector>

#include "substep.h"

namespace {

using morv::RunState;

constexpr double kDt = 0.01;
constexpr double kDt12 = kDt / 12.0;

// A column whose layer i has the relative velocities d0 (start of the step) and d1 (end) across
// it and the strain g from its last reversal point (on the skeleton: GAM = g).
struct Column {
    RunState rs;
    explicit Column(int nl) {
        rs.ctl.NL = nl;
        rs.ctl.NLW = 0;
        rs.ctl.NREV = 10;
        rs.ctl.DT = kDt;
        rs.sizeAll();
    }
    void layer(int i, double d0, double d1, double g) {
        rs.nod.VEL(i + 1) = rs.nod.VEL(i) + d0;
        rs.nod.VELN(i + 1) = rs.nod.VELN(i) + d1;
        rs.lay.GAM(i) = g;
    }
    int revfind() { return morv::REVFIND(rs.lay, rs.nod, rs.sub, kDt, kDt12, rs.ctl.NL); }
    std::vector<double> tsub(int nsub) const {
        std::vector<double> t;
        for (int k = 1; k <= nsub + 1; ++k) t.push_back(rs.sub.TSUB(k));
        return t;
    }
};

// The boundaries at the twelfths of the step: with the relative velocity changing sign at the
// fraction f < 1/2, the strain is back at its start value at 2f; the first boundary is the next
// twelfth after 2f, the second a quarter step later.
TEST(Revfind, CandidateBoundaries) {
    struct Case {
        const char* what;
        double d0, d1, g;
        std::vector<int> twelfths;  // expected inner boundaries j (j DT / 12); empty: no sub-steps
    };
    const Case cases[] = {
        {"no reversal: moving on", 1.0, 0.5, 1e-3, {}},
        {"no reversal: moving on, negative strain", -1.0, 0.5, -1e-3, {}},
        {"under way at the start", -1.0, -2.0, 1e-3, {1, 4}},
        {"f = 1/4: 2f = 6/12 exactly, pushed to 7", 1.0, -3.0, 1e-3, {7, 10}},
        {"f = 1/8: 2f = 3/12, pushed to 4", 1.0, -7.0, 1e-3, {4, 7}},
        {"f = 0.4: k = 10 > 8, one boundary", 0.4, -0.6, 1e-3, {10}},
        {"f = 0.46: k = 12, none", 0.46, -0.54, 1e-3, {}},
        {"negative strain, f = 1/4", -1.0, 3.0, -1e-3, {7, 10}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Column c(1);
        c.layer(1, k.d0, k.d1, k.g);
        const int nsub = c.revfind();
        if (k.twelfths.empty()) {
            EXPECT_EQ(nsub, 0);
            continue;
        }
        ASSERT_EQ(nsub, static_cast<int>(k.twelfths.size()) + 1);
        std::vector<double> expected = {0.0};
        for (int j : k.twelfths) expected.push_back(j * kDt12);
        expected.push_back(kDt);
        EXPECT_EQ(c.tsub(nsub), expected);
    }
}

// The flags of all layers are merged in time order; a candidate flagged twice is one boundary.
TEST(Revfind, LayersMergeTheirCandidates) {
    Column c(3);
    c.layer(1, 1.0, -3.0, 1e-3);   // 7 and 10
    c.layer(2, -1.0, -2.0, 1e-3);  // 1 and 4
    c.layer(3, 1.0, -7.0, 1e-3);   // 4 and 7
    const int nsub = c.revfind();
    ASSERT_EQ(nsub, 5);
    EXPECT_EQ(c.tsub(nsub), (std::vector<double>{0.0, kDt12, 4 * kDt12, 7 * kDt12, 10 * kDt12, kDt}));
}

// The strain is measured from the last memorised reversal point once there are two points;
// with fewer it is the strain itself.
TEST(Revfind, StrainFromTheLastReversalPoint) {
    Column c(1);
    c.layer(1, 1.0, -3.0, 1e-3);
    c.rs.lay.IREV(1) = 2;
    c.rs.lay.REVA(2, 1) = 2e-3;  // g = -1e-3: the mean velocity (-1) moves away from the point
    EXPECT_EQ(c.revfind(), 0);
    c.rs.lay.IREV(1) = 1;
    c.rs.lay.REVA(1, 1) = 2e-3;  // one point only: g = GAM = 1e-3
    EXPECT_EQ(c.revfind(), 3);
}

TEST(SubStep, RelativeStressError) {
    Column c(2);
    // Layer 1: curve increment 0.5 against linear 1000 x 1e-3 = 1: error 0.5 / 10.
    // Layer 2: curve increment -0.9 against linear -1: error 0.1 / 4.
    c.rs.lay.GAM(1) = 0.0;
    c.rs.lay.GAMN(1) = 1e-3;
    c.rs.lay.GTAN(1) = 1000.0;
    c.rs.lay.TAU(1) = 1.0;
    c.rs.lay.TAUN(1) = 1.5;
    c.rs.lay.TAUF(1) = 10.0;
    c.rs.lay.GAM(2) = 1e-3;
    c.rs.lay.GAMN(2) = 0.0;
    c.rs.lay.GTAN(2) = 1000.0;
    c.rs.lay.TAUN(2) = -0.9;
    c.rs.lay.TAUF(2) = 4.0;
    EXPECT_DOUBLE_EQ(morv::relativeStressError(c.rs.lay, 2), 0.05);
    c.rs.lay.TAUF(1) = 100.0;
    EXPECT_DOUBLE_EQ(morv::relativeStressError(c.rs.lay, 2), 0.025);
}

// A scripted equation of motion and hysteresis: each sub-step adds strain in proportion to its
// length, the stress follows the tangent plus a chosen error on layer 1, and every call is
// recorded with the clock it saw.
struct Script : morv::SubStepServices {
    struct Eq {
        double dt, time, c1, c2, c3, bdis, bvel, bacc;
        int irnm;
    };
    std::vector<Eq> eq;
    std::vector<double> errors;  // relative stress error of layer 1 per sub-step
    std::vector<int> calls;      // 1 EQMOTION, 2 HYSTALL, 3 REVMEM, 4 LAYRENEW, 5 RENEWMAT, 6 pseudo forces
    std::vector<std::vector<double>> renewmat;
    std::vector<double> pseudoTau;
    double* time = nullptr;

    void EQMOTION(RunState& rs, const morv::Newmark& nm, double bdis, double bvel, double bacc) override {
        calls.push_back(1);
        eq.push_back({rs.ctl.DT, *time, nm.C1, nm.C2, nm.C3, bdis, bvel, bacc, rs.ctl.IRNM});
        for (int i = 1; i <= rs.ctl.NL; ++i) rs.lay.GAMN(i) = rs.lay.GAM(i) + 0.1 * rs.ctl.DT;
        for (int n = 1; n <= rs.ctl.NN; ++n) {
            rs.nod.DISN(n) = rs.nod.DIS(n) + rs.ctl.DT;
            rs.nod.VELN(n) = rs.nod.VEL(n) + 1.0;
        }
    }
    void HYSTALL(RunState& rs) override {
        calls.push_back(2);
        const double e = errors.at(eq.size() - 1);
        for (int i = 1; i <= rs.ctl.NL; ++i)
            rs.lay.TAUN(i) = rs.lay.TAU(i) + rs.lay.GTAN(i) * (rs.lay.GAMN(i) - rs.lay.GAM(i)) +
                             (i == 1 ? e * rs.lay.TAUF(i) : 0.0);
    }
    void REVMEM(RunState&) override { calls.push_back(3); }
    void LAYRENEW(RunState&, int mode) override { calls.push_back(mode == -1 ? 4 : -4); }
    void RENEWMAT(RunState& rs, double bvel, double bacc) override {
        calls.push_back(5);
        renewmat.push_back({bvel, bacc, static_cast<double>(rs.ctl.IRNM)});
    }
    void pseudoForces(RunState& rs) override {
        calls.push_back(6);
        pseudoTau.push_back(rs.lay.TAU(1));
    }
};

struct SubStepped {
    Column c{2};
    Script script;
    morv::Newmark nm;
    morv::BaseMotion base{3.0, 0.3, 0.03, 1.0, 0.1, 0.01};  // BACC, BVEL, BDIS, then the start values
    double TIME = 3.37;  // end of the step
    int IDONE = -1;
    SubStepped() {
        script.time = &TIME;
        c.rs.ctl.IRNM = 7;
        nm = morv::Newmark::forStep(kDt);
        for (int i = 1; i <= 2; ++i) {
            c.rs.lay.GTAN(i) = 1000.0;
            c.rs.lay.TAUF(i) = 10.0;
            c.rs.lay.TAU(i) = 0.5 * i;
            c.rs.lay.GAM(i) = 1e-4 * i;
        }
    }
    void run(int mode) { morv::STEPSUB(mode, c.rs, TIME, nm, base, kDt12, script, IDONE); }
};

// No layer reverses: mode 1 leaves everything as it was.
TEST(StepSub, Mode1WithoutReversalDoesNothing) {
    SubStepped s;
    s.c.layer(1, 1.0, 0.5, 1e-3);
    s.c.layer(2, 1.0, 0.5, 1e-3);
    s.run(1);
    EXPECT_EQ(s.IDONE, 0);
    EXPECT_TRUE(s.script.calls.empty());
    EXPECT_EQ(s.TIME, 3.37);
    EXPECT_EQ(s.c.rs.ctl.DT, kDt);
    EXPECT_EQ(s.c.rs.ctl.IRNM, 7);
    EXPECT_EQ(s.c.rs.lay.TAU(1), 0.5);
}

// Mode 2: four sub-steps of DT / 4 with the base motion interpolated to their ends, committed
// and renewed between them without rebuilding the mass matrix; afterwards the clock is the
// step's again and TAU the start of the step.
TEST(StepSub, Mode2FourEqualSubSteps) {
    SubStepped s;
    s.TIME = 1.23;  // 1.23 - DT + four quarters of DT gives 1.2299999999999998
    s.script.errors = {0.01, 0.02, 0.03, 0.04};
    s.run(2);
    EXPECT_EQ(s.IDONE, 1);
    EXPECT_EQ(s.script.calls, (std::vector<int>{6, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3}));
    ASSERT_EQ(s.script.eq.size(), 4u);
    EXPECT_EQ(s.script.pseudoTau, (std::vector<double>{0.5}));
    for (int m = 1; m <= 4; ++m) {
        SCOPED_TRACE(m);
        const Script::Eq& e = s.script.eq[m - 1];
        const double h = kDt / 4;
        // Boundaries 0.75 DT and DT differ by h up to rounding.
        EXPECT_NEAR(e.dt, h, 1e-15 * h);
        EXPECT_NEAR(e.time, 1.23 - kDt + m * h, 1e-13);
        EXPECT_NEAR(e.c1, h / 2, 1e-15 * h);
        EXPECT_NEAR(e.c2, 0.25 * h * h, 1e-15 * h * h);
        EXPECT_NEAR(e.c3, 0.25 * h * h, 1e-15 * h * h);
        EXPECT_EQ(e.irnm, 0);
        // Linear between (1, 0.1, 0.01) at the start and (3, 0.3, 0.03) at the end.
        EXPECT_NEAR(e.bacc, 1.0 + 0.5 * m, 1e-14);
        EXPECT_NEAR(e.bvel, 0.1 + 0.05 * m, 1e-14);
        EXPECT_NEAR(e.bdis, 0.01 + 0.005 * m, 1e-14);
    }
    EXPECT_EQ(s.script.eq[3].bacc, 3.0);
    ASSERT_EQ(s.script.renewmat.size(), 3u);
    EXPECT_NEAR(s.script.renewmat[0][0], 0.15, 1e-14);
    EXPECT_NEAR(s.script.renewmat[0][1], 1.5, 1e-14);
    EXPECT_EQ(s.script.renewmat[0][2], 0.0);

    // The clock of the step, exactly.
    EXPECT_EQ(s.TIME, 1.23);
    EXPECT_EQ(s.c.rs.ctl.DT, kDt);
    morv::Newmark full;
    full = morv::Newmark::forStep(kDt);
    EXPECT_EQ(s.nm.C1, full.C1);
    EXPECT_EQ(s.nm.C2, full.C2);
    EXPECT_EQ(s.nm.C3, full.C3);
    EXPECT_EQ(s.c.rs.ctl.IRNM, 7);
    // TAU spans the whole step; GAM, DIS, VEL hold the start of the last sub-step.
    EXPECT_EQ(s.c.rs.lay.TAU(1), 0.5);
    EXPECT_EQ(s.c.rs.lay.TAU(2), 1.0);
    EXPECT_NEAR(s.c.rs.lay.GAM(1), 1e-4 + 0.75 * 0.1 * kDt, 1e-15);
    EXPECT_NEAR(s.c.rs.lay.GAMN(1), 1e-4 + 0.1 * kDt, 1e-15);
    EXPECT_EQ(s.c.rs.nod.VEL(1), 3.0);
    EXPECT_EQ(s.c.rs.nod.VELN(1), 4.0);
    // The largest sub-step error and the time of its sub-step (the end of the step).
    const int NN = s.c.rs.ctl.NN;
    EXPECT_NEAR(s.c.rs.nod.XMAXI(3, NN), 0.04, 1e-12);
    EXPECT_NEAR(s.c.rs.nod.XMAXI(4, NN), 1.23, 1e-13);
}

// Mode 1 at a reversal at a quarter of the step: sub-steps of 7, 3 and 2 twelfths; the clock of
// the step comes back exactly, not as a sum of the sub-step lengths.
TEST(StepSub, Mode1SubStepsAtTheReversal) {
    SubStepped s;
    s.TIME = 0.13;  // 0.13 - DT + 7, 3 and 2 twelfths of DT gives 0.13000000000000003
    s.c.layer(1, 1.0, -3.0, 1e-3);
    s.c.layer(2, 1.0, 0.5, 1e-3);
    s.script.errors = {0.03, 0.01, 0.02};
    s.c.rs.nod.XMAXI(3, s.c.rs.ctl.NN) = 0.02;
    s.c.rs.nod.XMAXI(4, s.c.rs.ctl.NN) = 1.0;
    s.run(1);
    EXPECT_EQ(s.IDONE, 1);
    ASSERT_EQ(s.script.eq.size(), 3u);
    EXPECT_NEAR(s.script.eq[0].dt, 7 * kDt12, 1e-17);
    EXPECT_NEAR(s.script.eq[1].dt, 3 * kDt12, 1e-17);
    EXPECT_NEAR(s.script.eq[2].dt, 2 * kDt12, 1e-17);
    EXPECT_NEAR(s.script.eq[0].bacc, 1.0 + 2.0 * 7.0 / 12.0, 1e-14);
    EXPECT_EQ(s.TIME, 0.13);
    EXPECT_EQ(s.c.rs.ctl.DT, kDt);
    EXPECT_EQ(s.nm.C2, 0.25 * kDt * kDt);
    EXPECT_EQ(s.c.rs.ctl.IRNM, 7);
    // Error 0.03 of the first sub-step beats the 0.02 recorded before; its time is that
    // sub-step's end.
    const int NN = s.c.rs.ctl.NN;
    EXPECT_NEAR(s.c.rs.nod.XMAXI(3, NN), 0.03, 1e-12);
    EXPECT_NEAR(s.c.rs.nod.XMAXI(4, NN), 0.13 - kDt + 7 * kDt12, 1e-13);
}

}  // namespace
