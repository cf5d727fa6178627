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
struct LayerSpec {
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

    Column(const std::vector<LayerSpec>& layers, int nlw, int kubc, double dt, double surcharge = 0.0) {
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
            const LayerSpec& p = layers[I - 1];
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
LayerSpec sand(double thick, double perm = 1e-3, double vcomp = 1e-4) {
    return {thick, 2.0, 0.5, perm, vcomp};
}
LayerSpec drySand(double thick) { return {thick, 1.8, 0.4, 1e-3, 0.0}; }

std::vector<LayerSpec> repeat(const LayerSpec& l, int n) { return std::vector<LayerSpec>(n, l); }

std::vector<LayerSpec> concat(std::vector<LayerSpec> a, const std::vector<LayerSpec>& b) {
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
            EXPECT_EQ(col.s.lay.POROS(I), before.lay.POROS(I)) << "layer " << I;
            EXPECT_EQ(col.s.lay.RHO(I), before.lay.RHO(I)) << "layer " << I;
        }
        for (int i = 1; i <= col.s.ctl.NFE + 1; ++i) {
            EXPECT_EQ(col.s.flow.QF(i), 0.0);
            EXPECT_EQ(col.s.flow.QF1(i), 0.0);
        }
        EXPECT_EQ(col.WTRSF, 0.0);
        EXPECT_EQ(col.IWL, col.s.sat.IWLAY(1));   // the water table stays at the top of layer 3
    }
}

}  // namespace
}  // namespace morv
