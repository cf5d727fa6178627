// substep.cpp - recomputing a step in sub-steps at strain reversals or large stress errors.
#include "substep.h"

#include <algorithm>
#include <cmath>

namespace morv {

int REVFIND(const LayerState& lay, const NodalState& nod, SubStepState& sub, double DT, double DT12, int NL) {
    bool reversal = false;
    for (int j = 1; j <= 11; ++j) sub.ICAND(j) = 0;

    for (int i = 1; i <= NL; ++i) {
        const double d0 = nod.VEL(i + 1) - nod.VEL(i);
        const double d1 = nod.VELN(i + 1) - nod.VELN(i);
        const int n = lay.IREV(i);
        const double g = n >= 2 ? lay.GAM(i) - lay.REVA(n, i) : lay.GAM(i);
        if ((d0 + d1) * g >= 0.0) continue;
        if (g * d0 <= 0.0) {
            // Already moving back towards the reversal point at the start of the step.
            sub.ICAND(1) = 1;
            sub.ICAND(4) = 1;
            reversal = true;
            continue;
        }
        // The relative velocity changes sign at the fraction d0 / (d0 - d1) < 1/2 of the step;
        // the strain is back at its start value at twice that fraction. The first boundary is
        // the next twelfth after that moment (an exact multiple is pushed past), the second a
        // quarter step later.
        const int k = 1 + static_cast<int>(24.001 * d0 / (d0 - d1));
        if (k < 12) {
            sub.ICAND(k) = 1;
            if (k <= 8) sub.ICAND(k + 3) = 1;
            reversal = true;
        }
    }
    if (!reversal) return 0;

    int nsub = 1;
    sub.TSUB(1) = 0.0;
    for (int j = 1; j <= 11; ++j) {
        if (sub.ICAND(j) != 0) {
            ++nsub;
            sub.TSUB(nsub) = j * DT12;
        }
    }
    sub.TSUB(nsub + 1) = DT;
    return nsub;
}

double relativeStressError(const LayerState& lay, int NL) {
    double e = 0.0;
    for (int i = 1; i <= NL; ++i) {
        const double linear = (lay.GAMN(i) - lay.GAM(i)) * lay.GTAN(i);
        const double curve = lay.TAUN(i) - lay.TAU(i);
        e = std::max(e, std::abs(linear - curve) / lay.TAUF(i));
    }
    return e;
}

void STEPSUB(int mode, RunState& rs, double& TIME, Newmark& nm, const BaseMotion& base, double DT12,
             SubStepServices& services, int& IDONE) {
    Control& ctl = rs.ctl;
    LayerState& lay = rs.lay;
    NodalState& nod = rs.nod;
    SubStepState& sub = rs.sub;
    const int NL = ctl.NL;
    const int NN = ctl.NN;

    IDONE = 0;
    int nsub = 0;
    if (mode == 1) {
        nsub = REVFIND(lay, nod, sub, ctl.DT, DT12, NL);
        if (nsub == 0) return;
    } else {
        nsub = 4;
        sub.TSUB(1) = 0.0;
        sub.TSUB(2) = 0.25 * ctl.DT;
        sub.TSUB(3) = 0.5 * ctl.DT;
        sub.TSUB(4) = 0.75 * ctl.DT;
        sub.TSUB(5) = ctl.DT;
    }

    // Back to the start of the step; keep its clock.
    for (int i = 1; i <= NL; ++i) sub.TAUS(i) = lay.TAU(i);
    const double timeEnd = TIME;
    const double dtStep = ctl.DT;
    const Newmark nmStep = nm;
    const int irnm = ctl.IRNM;
    TIME -= ctl.DT;
    ctl.IRNM = 0;  // no sub-step rebuilds or refactorises the mass matrix

    // Base motion at the sub-step ends, linear over the step.
    sub.BSUB(1, nsub) = base.BACC;
    sub.BSUB(2, nsub) = base.BVEL;
    sub.BSUB(3, nsub) = base.BDIS;
    const double rdt = 1.0 / dtStep;
    const double racc = (base.BACC - base.BACC0) * rdt;
    const double rvel = (base.BVEL - base.BVEL0) * rdt;
    const double rdis = (base.BDIS - base.BDIS0) * rdt;
    for (int m = 1; m <= nsub - 1; ++m) {
        const double t = sub.TSUB(m + 1);
        sub.BSUB(1, m) = base.BACC0 + t * racc;
        sub.BSUB(2, m) = base.BVEL0 + t * rvel;
        sub.BSUB(3, m) = base.BDIS0 + t * rdis;
    }

    services.pseudoForces(rs);

    for (int m = 1; m <= nsub; ++m) {
        ctl.DT = sub.TSUB(m + 1) - sub.TSUB(m);
        nm = Newmark::forStep(ctl.DT, nm.NBETA);
        TIME += ctl.DT;
        services.EQMOTION(rs, nm, sub.BSUB(3, m), sub.BSUB(2, m), sub.BSUB(1, m));
        services.HYSTALL(rs);
        const double e = relativeStressError(lay, NL);
        if (nod.XMAXI(3, NN) <= e) {
            nod.XMAXI(3, NN) = e;
            nod.XMAXI(4, NN) = TIME;
        }
        services.REVMEM(rs);
        if (m == nsub) break;
        for (int i = 1; i <= NL; ++i) {
            lay.GAM(i) = lay.GAMN(i);
            lay.TAU(i) = lay.TAUN(i);
        }
        for (int n = 1; n <= NN; ++n) {
            nod.DIS(n) = nod.DISN(n);
            nod.VEL(n) = nod.VELN(n);
        }
        services.LAYRENEW(rs, -1);
        services.RENEWMAT(rs, sub.BSUB(2, m), sub.BSUB(1, m));
    }

    // The stress increment that the liquefaction model sees spans the whole step.
    for (int i = 1; i <= NL; ++i) lay.TAU(i) = sub.TAUS(i);
    TIME = timeEnd;
    ctl.DT = dtStep;
    nm = nmStep;
    ctl.IRNM = irnm;
    IDONE = 1;
}

}  // namespace morv
