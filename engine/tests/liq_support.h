// liq_support.h - a small soil column for the tests of the effective-stress routines.
//
// Layer 1 is dry, layer 2 is a saturated sand layer (saturated layer J = 1). The sand layer
// starts at sigma'_v0 = 10 tf/m2 with Bp = 2, tan(theta_p) = 0.5, SIGMIN = 0.3 (ratio 0.03),
// no exponential path (Bu = 0), a hyperbolic skeleton with G0 = 5000 and tan(phi) = tan 30 deg.
// With IPHI = 0 and PHIFAC = 1.6 phase transformation raises tan(phi) to 0.8.
#pragma once

#include <cmath>

#include "base_motion.h"
#include "pwpupd.h"
#include "records/printer.h"
#include "state.h"

namespace morv::test {

inline constexpr double kPhifac = 1.6;
inline constexpr int kSand = 2;  // layer number of the sand layer
inline constexpr int kJ = 1;     // its saturated-layer number

inline void makeColumn(RunState& rs) {
    rs.ctl.NL = 2;
    rs.ctl.NLW = 1;
    rs.ctl.NREV = 10;
    rs.ctl.ISTP = 1;
    rs.ctl.IPHI = 0;
    rs.ctl.IRVMAX = 1;
    rs.sizeAll();
    LayerState& lay = rs.lay;
    SaturatedState& sat = rs.sat;
    for (int i = 1; i <= 2; ++i) {
        lay.IHYS(i) = 1;
        lay.G0(i) = 5000.0;
        lay.PHI(i) = std::tan(30.0 * 0.0174532925199433);
        lay.ROALP(i) = 2.0;
        lay.ROBET(i) = 2.5;
    }
    lay.SIGV(1) = lay.SIGV0(1) = 4.0;
    lay.SIGMIN(1) = 0.12;
    lay.SIGV(kSand) = lay.SIGV0(kSand) = 10.0;
    lay.SIGMIN(kSand) = 0.3;
    sat.IWLAY(kJ) = kSand;
    sat.BP(kJ) = 2.0;
    sat.PHIPT(kJ) = 0.5;
    sat.BU(kJ) = 0.0;
    sat.KAPPA(kJ) = 0.0;
    sat.TAUDIR(kJ) = 1.0;
}

// End-of-step services that do nothing: moduli, base motion and reversal stresses stay.
struct QuietServices : PwpServices {
    int flowCalls = 0, renewCalls = 0, renewedReversals = 0;
    int lastMode = -99;
    void FLOWELM(RunState&) override { ++flowCalls; }
    void LAYRENEW(RunState&, int mode, BaseMotion&) override {
        ++renewCalls;
        lastMode = mode;
    }
    void renewReversalStresses(RunState&, int) override { ++renewedReversals; }
};

// Drives the sand layer through prescribed shear stresses, one undrained step each: the
// liquefaction model, the subtraction of DPWP from SIGV, the end-of-step update.
struct ElementDriver {
    RunState rs;
    rec::RecordingPrinter listing;
    QuietServices services;
    BaseMotion base;
    int NLIQ = 0;
    int IRVCNT = 0;
    double TIME = 0.0;
    static constexpr double kDt = 0.01;

    ElementDriver() { makeColumn(rs); }

    // One step to the shear stress tau (strain: the elastic strain tau / G0, enough for the
    // re-centring of the skeleton). Returns the new sigma'.
    double step(double tau);
};

}  // namespace morv::test
