// Tests of the pore-water flow (FLOWSET, FLOWSTEP, FLOWELM) on small soil columns built the way
// the layer input leaves them: effective stresses summed from the unit weights (buoyant below
// the water table), flow-node stresses at the quarter points, element porosities.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "flow.h"
#include "records/run_end.h"

namespace morv {
namespace {

constexpr double kAcg = 9.81;

// One layer of a test column.
struct TestLayer {
    double thick;       // m
    double unitWeight;  // tf/m3
    double poros;
    double perm;        // m/s
    double vcomp = 0;   // m2/tf, saturated layers only
};

// A column and its flow set-up: the bottom nlw layers are saturated.
struct Column {
    RunState s;
    double SVWT = 0.0;   // effective stress at the water table / ACG
    double WTRSF = 0.0;
    int IWL = 0;

    Column(const std::vector<TestLayer>& layers, int nlw, int kubc, double dt, double surcharge = 0.0) {
        Control& c = s.ctl;
        c.NL = static_cast<int>(layers.size());
        c.NLW = nlw;
        c.NREV = 40;
        c.ISTP = 1;
        c.KUBC = kubc;
        c.ACG = kAcg;
        c.RHOW = 1.0 / kAcg;
        c.MS = surcharge / kAcg;
        c.DT = dt;
        s.sizeAll();
        LayerState& l = s.lay;
        const int ndry = c.NDRY();
        double sbot = c.MS * c.ACG;
        double svwt = sbot;
        for (int I = 1; I <= c.NL; ++I) {
            const TestLayer& p = layers[I - 1];
            const int J = I - ndry;
            l.THICK(I) = p.thick;
            l.RHO(I) = p.unitWeight / c.ACG;
            l.POROS(I) = p.poros;
            l.PERM(I) = p.perm;
            const double n = p.poros, H = p.thick;
            const double stop = sbot;
            if (J < 1) {
                l.RHOS(I) = l.RHO(I) / (1.0 - n);
                sbot = stop + l.RHO(I) * c.ACG * H;
            } else {
                if (J == 1) svwt = stop;
                l.RHOS(I) = (l.RHO(I) - n * c.RHOW) / (1.0 - n);
                sbot = stop + (l.RHO(I) - c.RHOW) * c.ACG * H;
            }
            l.SIGV(I) = (stop + sbot) / 2.0;
            l.SIGV0(I) = l.SIGV(I);
            if (J >= 1) {
                FlowState& f = s.flow;
                f.SIGVF(4 * J - 2) = (l.SIGV(I) + stop) / 2.0;
                f.SIGVF(4 * J - 1) = l.SIGV(I);
                f.SIGVF(4 * J) = (l.SIGV(I) + sbot) / 2.0;
                f.SIGVF(4 * J + 1) = sbot;
                for (int e = 4 * J - 3; e <= 4 * J; ++e) f.POROF(e) = n;
                s.sat.IWLAY(J) = I;
                s.sat.VCOMP(J) = p.vcomp;
            }
        }
        if (nlw > 0) s.flow.SIGVF(1) = svwt;
        SVWT = svwt / c.ACG;
        IWL = std::max(ndry, 1);
    }

    void setup() { FLOWSET(s.ctl, s.lay, s.sat, s.flow, SVWT); }

    // One full step with the given generated pore pressure per saturated layer.
    void step(const std::vector<double>& dpwp) {
        for (int J = 1; J <= s.ctl.NLW; ++J) s.sat.DPWP(J) = dpwp.empty() ? 0.0 : dpwp[J - 1];
        FLOWSTEP(s.ctl, s.sat, s.flow);
        FLOWELM(s.ctl, s.lay, s.sat, s.flow, WTRSF, IWL);
    }

    // Excess pore pressure of layer I: initial minus current effective vertical stress.
    double excess(int I) const { return s.lay.SIGV0(I) - s.lay.SIGV(I); }

    // Generation that raises the pore pressure by the ratio r of the initial effective stress
    // in every saturated layer (a pore-pressure ratio uniform with depth).
    std::vector<double> uniformRatio(double r) const {
        std::vector<double> d;
        for (int J = 1; J <= s.ctl.NLW; ++J) d.push_back(r * s.lay.SIGV0(s.sat.IWLAY(J)));
        return d;
    }
};

// Uniform sand: unit weight 2.0 tf/m3 (buoyant 1.0 tf/m3), porosity 0.5.
TestLayer sand(double thick, double perm = 1e-3, double vcomp = 1e-4) {
    return {thick, 2.0, 0.5, perm, vcomp};
}
TestLayer drySand(double thick) { return {thick, 1.8, 0.4, 1e-3, 0.0}; }

std::vector<TestLayer> repeat(const TestLayer& l, int n) { return std::vector<TestLayer>(n, l); }

std::vector<TestLayer> concat(std::vector<TestLayer> a, const std::vector<TestLayer>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---------------------------------------------------------------------------------------------
// Without generated pore pressure nothing moves, whichever surface condition.

TEST(PoreWaterFlow, NothingMovesWithoutGeneratedPorePressure) {
    for (int kubc : {1, 2, 3}) {
        SCOPED_TRACE("KUBC " + std::to_string(kubc));
        Column col(concat({drySand(1.5), drySand(0.5)}, {sand(2.0), sand(3.0, 2e-4, 3e-4), sand(1.0)}), 3, kubc,
                   0.01, 1.0);
        col.setup();
        const RunState before = col.s;
        for (int n = 0; n < 200; ++n) col.step({});
        for (int I = 1; I <= col.s.ctl.NL; ++I) {
            EXPECT_EQ(col.s.lay.SIGV(I), before.lay.SIGV(I)) << "layer " << I;
            EXPECT_DOUBLE_EQ(col.s.lay.POROS(I), before.lay.POROS(I)) << "layer " << I;
            EXPECT_DOUBLE_EQ(col.s.lay.RHO(I), before.lay.RHO(I)) << "layer " << I;  // up to rounding
        }
        for (int i = 1; i <= col.s.ctl.NFE + 1; ++i) {
            EXPECT_EQ(col.s.flow.QF(i), 0.0);
            EXPECT_EQ(col.s.flow.QF1(i), 0.0);
        }
        EXPECT_EQ(col.WTRSF, 0.0);
        EXPECT_EQ(col.IWL, col.s.sat.IWLAY(1));   // the water table stays at the top of layer 3
    }
}

// ---------------------------------------------------------------------------------------------
// The matrices of a small column by hand. Dry layer 1 (1 m, 1.8 tf/m3) over saturated layer 2
// (A: 2 m, 2.0 tf/m3, n 0.5, PERM 1e-3, VCOMP 1e-4) and layer 3 (B: 4 m, same weight,
// PERM 2e-4, VCOMP 3e-4); gw = 1 tf/m3, element lengths 0.5 m and 1 m.
//   a = VCOMP*PERM/gw: 1e-7 (A), 6e-8 (B); m = VCOMP^2*PERM/gw: 1e-11 (A), 1.8e-11 (B).
//   Effective stress: 1.8 at the water table, 2.8 at mid-A, 3.8 at the A/B interface,
//   3.3 at flow node 4 (three quarters down A).

TEST(PoreWaterFlow, MatricesOfTwoLayersMatchHandCalculation) {
    const std::vector<TestLayer> layers = {drySand(1.0), {2.0, 2.0, 0.5, 1e-3, 1e-4}, {4.0, 2.0, 0.5, 2e-4, 3e-4}};
    auto rel = [](double expected) { return 1e-12 * std::fabs(expected) + 1e-30; };
    for (int kubc : {1, 2, 3}) {
        SCOPED_TRACE("KUBC " + std::to_string(kubc));
        Column col(layers, 2, kubc, 0.01);
        FlowState& f = col.s.flow;
        flowMatrices(col.s.ctl, col.s.lay, col.s.sat, f, col.SVWT);
        if (kubc == 1) {
            // Sealed water table: its row only keeps the velocity at zero.
            for (int k = 1; k <= 3; ++k) {
                EXPECT_EQ(f.FLK(k, 1), 0.0);
                EXPECT_EQ(f.FLC(k, 1), 0.0);
                EXPECT_EQ(f.FLM(k, 1), k == 1 ? 1.0 : 0.0);
            }
            EXPECT_EQ(f.FLDN(1), 0.0);
        } else {
            // Half an element of A: stiffness a/L = 2e-7; capacity VCOMP^2*L/3 = 1e-8/6.
            EXPECT_NEAR(f.FLK(1, 1), 2e-7, rel(2e-7));
            EXPECT_NEAR(f.FLK(2, 1), -2e-7, rel(2e-7));
            EXPECT_NEAR(f.FLC(1, 1), 1e-8 / 6, rel(1e-8 / 6));
            EXPECT_NEAR(f.FLC(2, 1), 1e-8 / 12, rel(1e-8 / 12));
            // Inertia of the water table node: the dry overburden SVWT = 1.8/ACG times m(A),
            // plus the element's own (RHO + (1/n - 2) RHOW) m L/3 = (2/ACG) 1e-11/6.
            const double m11 = (1.8 + 2.0 / 6) * 1e-11 / kAcg;
            EXPECT_NEAR(f.FLM(1, 1), m11, rel(m11));
            EXPECT_NEAR(f.FLM(2, 1), 1e-11 / 6 / kAcg, rel(1e-11 / 6 / kAcg));
            // Load of the water-table node per unit generated pore pressure, only for KUBC 2:
            // m(A) (effective stress at the water table + buoyant weight of half an element)
            // / (SIGV0(A) DT) = 1e-11 (1.8 + 0.25) / (2.8 * 0.01).
            const double load1 = kubc == 2 ? 1e-11 * 2.05 / 0.028 : 0.0;
            EXPECT_NEAR(f.FLDN(1), load1, rel(load1));
        }
        // Interface row (node 5), with s = 2 (a(A) + a(B)) = 3.2e-7, b = s/2, c = s/4,
        // d = (3e-4 - 1e-4)/6, f = (2 PERM(A) + PERM(B)) d 4/2 = 4.4e-7/3,
        // g = (2 PERM(B) + PERM(A)) d 4/4 = 1.4e-7/3: [-(b + f), c + b + f - g, g - c].
        EXPECT_NEAR(f.FLK(1, 5), -(1.6e-7 + 4.4e-7 / 3), rel(3e-7));
        EXPECT_NEAR(f.FLK(2, 5), 3.4e-7, rel(3.4e-7));
        EXPECT_NEAR(f.FLK(3, 5), 1.4e-7 / 3 - 0.8e-7, rel(0.8e-7));
        // Consistent capacity across the interface: h = VCOMP^2 H/12, 1e-8/6 (A) and 3e-8 (B).
        EXPECT_NEAR(f.FLC(1, 5), 1e-8 / 12, rel(1e-8 / 12));
        EXPECT_NEAR(f.FLC(2, 5), 1e-8 / 6 + 3e-8, rel(3e-8));
        EXPECT_NEAR(f.FLC(3, 5), 1.5e-8, rel(1.5e-8));
        // Inner rows of B, and the last row has no coupling to the impervious base node.
        EXPECT_NEAR(f.FLK(1, 7), -6e-8, rel(6e-8));
        EXPECT_NEAR(f.FLK(2, 7), 1.2e-7, rel(1.2e-7));
        EXPECT_NEAR(f.FLK(3, 7), -6e-8, rel(6e-8));
        EXPECT_EQ(f.FLK(3, 8), 0.0);
        EXPECT_EQ(f.FLC(3, 8), 0.0);
        EXPECT_EQ(f.FLM(3, 8), 0.0);
        // Inner node 3 of A: the increase of initial effective stress across its element above
        // (0.5 tf/m2) m(A) / (SIGV0(A) DT).
        EXPECT_NEAR(f.FLDN(3), 0.5e-11 / 0.028, rel(0.5e-11 / 0.028));
        // Pore pressure of A loading the top node of B:
        // -(buoyant weight of an element of A * m(B) + (m(A) + m(B)) SIGVF(4)) / 2 / (SIGV0(A) DT)
        //  = -(1.0 * 0.5 * 1.8e-11 + 2.8e-11 * 3.3) * 0.5 / 0.028.
        EXPECT_NEAR(f.FLDJ(2), -(0.9e-11 + 2.8e-11 * 3.3) * 0.5 / 0.028, rel(2e-9));
        // Effective matrix of the Newmark step: FLM + DT/2 FLC + DT^2/4 FLK.
        for (int i = 1; i <= 8; ++i)
            for (int k = 1; k <= 3; ++k) {
                const double e = f.FLM(k, i) + 0.005 * f.FLC(k, i) + 2.5e-5 * f.FLK(k, i);
                EXPECT_NEAR(f.FLE(k, i), e, rel(e));
            }
    }
}

// ---------------------------------------------------------------------------------------------
// Step contract: the Newmark step leaves the flow in equilibrium at both ends of the step under
// the same load, M*QF2 + C*QF1 + K*QF = load, so the change of the three terms over the step
// sums to zero. Checked against the unfactorised matrices, which tests both factorisations,
// the pivoting of the band solver and the update of QF, QF1.

// Y = A*X for a band matrix stored like the flow matrices (reference for the tests).
std::vector<double> bandTimes(const Mat1<double>& A, const std::vector<double>& x) {
    const int n = static_cast<int>(A.cols());
    std::vector<double> y(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        const int j0 = std::max(1, i - 1);
        for (int j = j0; j <= std::min(n, i + 1); ++j) y[i] += A(j - j0 + 1, i) * x[j];
    }
    return y;
}

// Values 1..n of a flow vector, 0-based slot 0 unused.
std::vector<double> copyOf(const Vec1<double>& v, int n) {
    std::vector<double> x(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) x[i] = v(i);
    return x;
}

std::vector<double> minus(std::vector<double> a, const std::vector<double>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) a[i] -= b[i];
    return a;
}

TEST(PoreWaterFlow, StepEndsInEquilibriumUnderItsLoad) {
    struct Case {
        const char* name;
        std::vector<TestLayer> layers;
        int nlw, kubc;
    };
    const std::vector<Case> cases = {
        {"one saturated layer, free surface", {sand(4.0)}, 1, 2},
        {"one saturated layer, sealed surface", {drySand(2.0), sand(4.0)}, 1, 1},
        // Unequal compressibility and permeability: the interface rows are not symmetric.
        {"three layers under dry ones, free surface",
         {drySand(1.0), drySand(1.0), sand(2.0, 1e-3, 1e-4), sand(3.0, 1e-5, 4e-4), sand(1.0, 3e-4, 2e-4)}, 3, 2},
        {"three layers, sealed surface",
         {sand(2.0, 1e-3, 1e-4), sand(3.0, 1e-5, 4e-4), sand(1.0, 3e-4, 2e-4)}, 3, 1},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        Column col(cs.layers, cs.nlw, cs.kubc, 0.01, 0.5);
        Column plain = col;
        flowMatrices(plain.s.ctl, plain.s.lay, plain.s.sat, plain.s.flow, plain.SVWT);
        const FlowState& m = plain.s.flow;
        col.setup();
        const int nfe = col.s.ctl.NFE;
        FlowState& f = col.s.flow;
        for (int n = 1; n <= 30; ++n) {
            const std::vector<double> q0 = copyOf(f.QF, nfe), v0 = copyOf(f.QF1, nfe);
            const double r = n <= 10 ? 0.02 * n : 0.0;   // generation, then a quiet spell
            for (int J = 1; J <= col.s.ctl.NLW; ++J) col.s.sat.DPWP(J) = r * col.s.lay.SIGV0(col.s.sat.IWLAY(J));
            FLOWSTEP(col.s.ctl, col.s.sat, f);
            const std::vector<double> a0 = copyOf(f.QF2, nfe), a1 = copyOf(f.SIGVF, nfe);
            FLOWELM(col.s.ctl, col.s.lay, col.s.sat, f, col.WTRSF, col.IWL);
            const std::vector<double> da = minus(a1, a0), dv = minus(copyOf(f.QF1, nfe), v0),
                                      dq = minus(copyOf(f.QF, nfe), q0);
            const auto Ma = bandTimes(m.FLM, da), Cv = bandTimes(m.FLC, dv), Kq = bandTimes(m.FLK, dq);
            for (int i = 1; i <= col.s.ctl.NFE; ++i) {
                const double scale = std::fabs(Ma[i]) + std::fabs(Cv[i]) + std::fabs(Kq[i]) + 1e-300;
                EXPECT_LT(std::fabs(Ma[i] + Cv[i] + Kq[i]) / scale, 1e-9) << "step " << n << " node " << i;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Consolidation of a uniform saturated column, drained at the water table (KUBC 2) and
// impervious at the base. One step generates the pore pressure u0 = r * (initial effective
// stress), which grows linearly from 0 at the water table. Terzaghi's solution, z down from the
// water table, Hc the column height, cv = PERM / (gw * VCOMP):
//   u(z, t) = sum_m 2 r g' Hc (-1)^m / M^2 * sin(M z / Hc) * exp(-M^2 cv t / Hc^2),
//   M = pi (2m + 1) / 2.
// The engine's excess pore pressure of a layer (initial minus current effective stress) is the
// mean over the layer's middle half, where the volume change is taken; the generation acts over
// the first step, so the solution is compared at t = (n - 1/2) DT after n steps.

// Mean of Terzaghi's u over z1..z2 for a linear initial distribution u0 = a z.
double terzaghiMean(double a, double Hc, double cv, double t, double z1, double z2) {
    double sum = 0.0;
    for (int m = 0; m < 400; ++m) {
        const double M = std::numbers::pi * (2 * m + 1) / 2.0;
        const double B = 2.0 * a * Hc * (m % 2 ? -1.0 : 1.0) / (M * M);
        sum += B * (Hc / M) * (std::cos(M * z1 / Hc) - std::cos(M * z2 / Hc)) / (z2 - z1) *
               std::exp(-M * M * cv * t / (Hc * Hc));
    }
    return sum;
}

// Runs the consolidation of a 10 m column of nl equal layers with step dt to the time factors
// in tv; returns the largest deviation from Terzaghi over the layers at each of them, and checks
// that every layer's excess pore pressure falls monotonically after the generation.
std::vector<double> consolidationErrors(int nl, double dt, const std::vector<double>& tv) {
    const double Hc = 10.0, H = Hc / nl, r = 0.5;
    const double cv = 1e-3 / (1.0 * 1e-4);   // PERM / (gw VCOMP) = 10 m2/s
    Column col(repeat(sand(H, 1e-3, 1e-4), nl), nl, 2, dt);
    col.setup();
    col.step(col.uniformRatio(r));
    std::vector<double> previous(nl + 1), errors;
    for (int I = 1; I <= nl; ++I) previous[I] = col.excess(I);
    for (int n = 1; errors.size() < tv.size() && n <= 100000; ++n) {
        if (n > 1) {
            col.step({});
            for (int I = 1; I <= nl; ++I) {
                EXPECT_LE(col.excess(I), previous[I] + 1e-12) << "layer " << I << " step " << n;
                previous[I] = col.excess(I);
            }
        }
        // The step whose effective time comes nearest the next time factor.
        const long target = std::lround(tv[errors.size()] * Hc * Hc / (cv * dt) + 0.5);
        if (n == target) {
            const double t = (n - 0.5) * dt;
            double e = 0.0;
            for (int I = 1; I <= nl; ++I) {
                const double zm = (I - 0.5) * H;
                e = std::max(e, std::fabs(col.excess(I) - terzaghiMean(r * 1.0, Hc, cv, t, zm - H / 4, zm + H / 4)));
            }
            errors.push_back(e);
        }
    }
    return errors;
}

TEST(PoreWaterFlow, DrainedColumnFollowsTerzaghiConsolidation) {
    // Time factors checked, and a step and element length halved: the error of a second-order
    // discretisation (linear elements, trapezoidal rule) falls about fourfold.
    const std::vector<double> tv = {0.05, 0.2, 0.5, 1.0};
    const std::vector<double> coarse = consolidationErrors(4, 0.02, tv);
    const std::vector<double> fine = consolidationErrors(8, 0.01, tv);
    // The largest generated pore pressure is r g' Hc = 5 tf/m2; 1e-3 of it is the tolerance.
    for (std::size_t k = 0; k < tv.size(); ++k) {
        SCOPED_TRACE("Tv " + std::to_string(tv[k]));
        EXPECT_LT(fine[k], 5e-3);
        if (k > 0) {
            EXPECT_LT(fine[k], coarse[k] / 3.0);
        }
    }
}

TEST(PoreWaterFlow, DrainageKeepsPorePressureBelowUndrainedAndEmptiesTheColumn) {
    // Pore pressure generated at a uniform ratio for 100 steps, then a quiet tail. Undrained,
    // each layer would keep the sum of its generation; drained, it never exceeds that, and once
    // the generation stops it drains towards zero (consolidation time Hc^2/cv = 10 s).
    Column col(concat({drySand(2.0)}, repeat(sand(1.25), 8)), 8, 2, 0.01, 1.0);
    col.setup();
    std::vector<double> undrained(col.s.ctl.NL + 1, 0.0), peak(col.s.ctl.NL + 1, 0.0);
    for (int n = 1; n <= 3000; ++n) {
        const std::vector<double> d = col.uniformRatio(n <= 100 ? 0.008 : 0.0);
        col.step(d);
        for (int J = 1; J <= col.s.ctl.NLW; ++J) {
            const int I = col.s.sat.IWLAY(J);
            undrained[I] += d[J - 1];
            EXPECT_LE(col.excess(I), undrained[I] * (1.0 + 1e-12)) << "layer " << I << " step " << n;
            peak[I] = std::max(peak[I], col.excess(I));
        }
    }
    for (int I = 2; I <= col.s.ctl.NL; ++I) {
        EXPECT_GT(peak[I], 0.1 * undrained[I]) << "layer " << I;
        EXPECT_LT(col.excess(I), 0.01 * undrained[I]) << "layer " << I;
        EXPECT_GE(col.excess(I), 0.0) << "layer " << I;
    }
}

// ---------------------------------------------------------------------------------------------
// KUBC 1 seals the water table: no flow through it, so the water table stays where it is and
// the pore water only redistributes. With equal compressibility everywhere the excess pore
// pressure evens out at the mean of the generated one: for u0 = r * (initial effective stress)
// that is r times the initial effective stress at mid-depth of the saturated column.

TEST(PoreWaterFlow, SealedSurfaceKeepsWaterTableAndEvensOutPorePressure) {
    Column col(concat({drySand(1.0), drySand(1.0)}, repeat(sand(1.25), 8)), 8, 1, 0.01);
    col.setup();
    const double r = 0.5;
    const std::vector<double> dry0 = {col.s.lay.SIGV(1), col.s.lay.SIGV(2)};
    col.step(col.uniformRatio(r));
    for (int n = 2; n <= 1500; ++n) {   // cv t / Hc^2 = 1.5: the slowest mode has decayed
        col.step({});
        ASSERT_EQ(col.s.flow.QF(1), 0.0);
        ASSERT_EQ(col.s.flow.QF1(1), 0.0);
        ASSERT_EQ(col.s.flow.FDW(1), 0.0);
    }
    EXPECT_EQ(col.WTRSF, 0.0);
    EXPECT_EQ(col.IWL, 3);
    EXPECT_EQ(col.s.lay.SIGV(1), dry0[0]);
    EXPECT_EQ(col.s.lay.SIGV(2), dry0[1]);
    // Effective stress at the water table 2 m * 1.8 tf/m3 = 3.6 tf/m2; mid-depth 5 m below it
    // with buoyant unit weight 1.0: 8.6 tf/m2.
    const double even = r * (3.6 + 5.0);
    for (int I = 3; I <= 10; ++I) EXPECT_NEAR(col.excess(I), even, 2e-3 * even) << "layer " << I;
}

// ---------------------------------------------------------------------------------------------
// KUBC 2 frees the water table. The water pressed out of the saturated layers rises into the
// pores of the lowest dry layer: the rise times its porosity over its solid fraction equals the
// volume lost by the saturated elements. The dry layers ride on the water table, so their
// effective stress follows (ACG - its acceleration) / ACG, back to the initial value when the
// flow has come to rest. The layer holding the water table moves up as it crosses layer tops.

TEST(PoreWaterFlow, FreeSurfaceLetsWaterTableRiseAndCarryTheDryLayers) {
    // Lowest dry layer (porosity 0.4) only 5 mm thick, so the rise crosses it; saturated
    // layers of porosity 0.45.
    const double nsat = 0.45, ndry = 0.4;
    Column col(concat({drySand(2.0), drySand(0.005)}, repeat({1.25, 2.0, nsat, 1e-3, 1e-4}, 8)), 8, 2, 0.01);
    col.setup();
    const double g = col.s.ctl.ACG;
    const std::vector<double> dry0 = {col.s.lay.SIGV(1), col.s.lay.SIGV(2)};
    std::vector<int> iwl;
    std::vector<double> W(col.s.ctl.NFE + 2, 0.0);   // pore water passed through each flow node
    for (int n = 1; n <= 2000; ++n) {
        col.step(col.uniformRatio(n <= 10 ? 0.05 : 0.0));
        for (int i = 1; i <= col.s.ctl.NFE + 1; ++i) W[i] += col.s.flow.FDW(i);
        for (int I = 1; I <= 2; ++I)
            ASSERT_NEAR(col.s.lay.SIGV(I) / dry0[I - 1], (g - col.s.flow.QF1(1)) / g, 1e-12) << "step " << n;
        if (iwl.empty() || iwl.back() != col.IWL) iwl.push_back(col.IWL);
    }
    // Volume of water lost by the saturated elements, per unit area.
    double lost = 0.0;
    for (int e = 1; e <= col.s.ctl.NFE; ++e) lost += 1.25 / 4 * (nsat - col.s.flow.POROF(e)) / (1.0 - nsat);
    EXPECT_GT(lost, 0.0);
    EXPECT_NEAR(col.WTRSF * ndry / (1.0 - ndry), lost, 1e-3 * lost);
    EXPECT_GT(col.WTRSF, 0.005);
    EXPECT_EQ(iwl, (std::vector<int>{2, 1})) << "water table in layer 2, then above it in layer 1";
    // At rest again (the flow rate 20 s after the generation is of order 1e-6 m/s2).
    for (int I = 1; I <= 2; ++I) EXPECT_NEAR(col.s.lay.SIGV(I), dry0[I - 1], 1e-6 * dry0[I - 1]);
    // Every saturated layer lost the water that left through its top minus what came in through
    // its bottom: its porosity fell by (1 - n) times that volume over its thickness, and its unit
    // weight rose by the lost volume times (solid - water).
    for (int J = 1; J <= 8; ++J) {
        const int I = J + 2;
        const double out = W[4 * J - 3] - W[4 * J + 1];
        EXPECT_GT(out, 0.0);
        EXPECT_NEAR(nsat - col.s.lay.POROS(I), (1.0 - nsat) * out / 1.25, 1e-3 * (1.0 - nsat) * out / 1.25);
        const double rhos = (2.0 / g - nsat / g) / (1.0 - nsat);
        EXPECT_NEAR(col.s.lay.RHO(I) - 2.0 / g, (nsat - col.s.lay.POROS(I)) * (rhos - 1.0 / g), 1e-12);
    }
}

// The reverse: a saturated column that dilates (effective stress rising, a negative generated
// pore pressure) draws water down from the water table. The water table falls by the volume
// the saturated elements take up, over the lowest dry layer's porosity over its solid
// fraction; the layer holding it stays the top saturated layer, and the dry layers still ride
// on it.

TEST(PoreWaterFlow, FreeSurfaceFallsWhenTheColumnDrawsWaterIn) {
    const double nsat = 0.45, ndry = 0.4;
    Column col(concat({drySand(2.0), drySand(0.5)}, repeat({1.25, 2.0, nsat, 1e-3, 1e-4}, 8)), 8, 2, 0.01);
    col.setup();
    const double g = col.s.ctl.ACG;
    const std::vector<double> dry0 = {col.s.lay.SIGV(1), col.s.lay.SIGV(2)};
    for (int n = 1; n <= 2000; ++n) {
        col.step(col.uniformRatio(n <= 10 ? -0.05 : 0.0));
        ASSERT_LE(col.WTRSF, 0.0) << "step " << n;
        ASSERT_EQ(col.IWL, 3) << "step " << n;
        for (int I = 1; I <= 2; ++I)
            ASSERT_NEAR(col.s.lay.SIGV(I) / dry0[I - 1], (g - col.s.flow.QF1(1)) / g, 1e-12) << "step " << n;
    }
    // Volume of water taken up by the saturated elements, per unit area.
    double gained = 0.0;
    for (int e = 1; e <= col.s.ctl.NFE; ++e) gained += 1.25 / 4 * (col.s.flow.POROF(e) - nsat) / (1.0 - nsat);
    EXPECT_GT(gained, 0.0);
    EXPECT_NEAR(-col.WTRSF * ndry / (1.0 - ndry), gained, 1e-3 * gained);
    for (int I = 1; I <= 2; ++I) EXPECT_NEAR(col.s.lay.SIGV(I), dry0[I - 1], 1e-6 * dry0[I - 1]);
}

TEST(PoreWaterFlow, FreeSurfaceWithoutDryLayersDrainsThroughTheSurface) {
    // Water table at the ground surface: water leaves through node 1, there is no water table
    // to raise, and the layer holding it stays layer 1.
    for (int kubc : {2, 3}) {
        SCOPED_TRACE("KUBC " + std::to_string(kubc));
        Column col(repeat(sand(1.25), 8), 8, kubc, 0.01);
        col.setup();
        double out = 0.0;
        for (int n = 1; n <= 300; ++n) {
            col.step(col.uniformRatio(n <= 10 ? 0.05 : 0.0));
            out += col.s.flow.FDW(1);
        }
        EXPECT_GT(out, 0.0);
        EXPECT_LT(col.excess(8), 0.5 * 0.5 * col.s.lay.SIGV0(8));
        EXPECT_EQ(col.WTRSF, 0.0);
        EXPECT_EQ(col.IWL, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// A saturated layer that lets no water through cannot take part in the flow: refused before
// the analysis, naming the layer.

TEST(PoreWaterFlow, ImpermeableSaturatedLayerIsRefusedWithDrainage) {
    struct Case {
        int istp, kubc;
        double perm3;       // permeability of layer 3 (the second saturated layer)
        bool refused;
    };
    const std::vector<Case> cases = {
        {1, 1, 0.0, true},  {1, 2, 0.0, true},    {1, 2, -1e-4, true},
        {1, 0, 0.0, false},  // undrained: permeability not used
        {0, 2, 0.0, false},  // total-stress analysis: no saturated layers take part
        {1, 2, 1e-9, false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE("ISTP " + std::to_string(cs.istp) + " KUBC " + std::to_string(cs.kubc) + " PERM " +
                     std::to_string(cs.perm3));
        Column col({drySand(1.0), sand(2.0), sand(2.0, cs.perm3), sand(2.0)}, 3, cs.kubc, 0.01);
        col.s.ctl.ISTP = cs.istp;
        const std::string problem = flowPermeabilityProblem(col.s.ctl, col.s.lay);
        if (cs.refused) {
            EXPECT_NE(problem.find("Layer 3 "), std::string::npos) << problem;
            EXPECT_THROW(checkFlowPermeability(col.s.ctl, col.s.lay), RunError);
            try {
                col.setup();
                ADD_FAILURE() << "FLOWSET accepted an impermeable layer";
            } catch (const RunError& e) {
                EXPECT_EQ(std::string(e.what()), problem);
            }
        } else {
            EXPECT_EQ(problem, "");
            EXPECT_NO_THROW(checkFlowPermeability(col.s.ctl, col.s.lay));
        }
    }
}

TEST(PoreWaterFlow, WeightlessTopLayerIsRefusedByTheFlowSetUp) {
    // A saturated top layer as heavy as water, without surcharge: no effective stress at its
    // middle, to which the generated pore pressure is referred. Refused instead of dividing by 0.
    Column col({{2.0, 1.0, 0.5, 1e-3, 1e-4}, sand(2.0)}, 2, 2, 0.01);
    try {
        col.setup();
        ADD_FAILURE() << "FLOWSET accepted a layer without effective stress";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find("Layer 1 "), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace morv
