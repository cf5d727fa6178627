// pwpupd.cpp - the end of a calculation step: effective stresses, commit of the step, renewals.
#include "pwpupd.h"

#include <cstdlib>

#include "liquefaction.h"

namespace morv {

namespace {

constexpr const char* kZeroStressFormat =
    "(/,' ### Effective vertical stress = 0.0 in layer',I2,' at ',F6.3,' seconds')";

// Keeps every layer's effective stress at or above its limit; the first time a layer reaches it
// is reported and recorded.
void keepAboveLimit(RunState& rs, double TIME, double PHIFAC, int& NLIQ, rec::Printer& listing) {
    LayerState& lay = rs.lay;
    SaturatedState& sat = rs.sat;
    const int NDRY = rs.ctl.NDRY();
    for (int i = 1; i <= rs.ctl.NL; ++i) {
        if (lay.SIGV(i) > lay.SIGMIN(i)) continue;
        lay.SIGV(i) = lay.SIGMIN(i);
        if (lay.LIQFLG(i) == 1) continue;
        listing.print(kZeroStressFormat, {i, TIME});
        lay.TLIQ(2, i) = TIME;
        lay.LIQFLG(i) = 1;
        if (i > NDRY) {
            const int J = i - NDRY;
            // Complete liquefaction reached before phase transformation: the liquefied state
            // follows hyperbolae with 1 / tan^2(phi) in PHIPT, so the layer goes through the
            // conversion of phase transformation first.
            if (lay.IFGEF(i) == 0 && std::abs(sat.IPHASE(J)) < 2)
                convertAtPhaseTransformation(sat, lay, J, rs.ctl.IPHI, TIME, PHIFAC);
            sat.IPHASE(J) = 3;
            ++NLIQ;
        }
    }
}

// Re-checks the stress ratio TAUN / SIGV of the sand layers before phase transformation
// against the ratios reached so far; a new extreme ratio at or beyond tan(theta_p) is phase
// transformation.
void recheckRatios(RunState& rs, double TIME, double PHIFAC) {
    LayerState& lay = rs.lay;
    SaturatedState& sat = rs.sat;
    for (int J = 1; J <= rs.ctl.NLW; ++J) {
        const int i = sat.IWLAY(J);
        if (std::abs(sat.IPHASE(J)) >= 2 || lay.IFGEF(i) != 0) continue;
        const double sv = lay.SIGV(i);
        const double tn = lay.TAUN(i);
        bool transformation = false;
        if (sat.RATLIM(1, J) * sv < tn) {
            sat.RATLIM(1, J) = tn / sv;
            if (sat.RATLIM(1, J) < sat.PHIPT(J)) sat.IPHASE(J) = 1;
            else transformation = true;
        } else if (sat.RATLIM(2, J) * sv <= tn) {
            sat.IPHASE(J) = 0;
        } else {
            sat.RATLIM(2, J) = tn / sv;
            if (sat.RATLIM(2, J) > -sat.PHIPT(J)) sat.IPHASE(J) = -1;
            else transformation = true;
        }
        if (transformation) convertAtPhaseTransformation(sat, lay, J, rs.ctl.IPHI, TIME, PHIFAC);
    }
}

}  // namespace

void PWPUPD(RunState& rs, double TIME, double PHIFAC, int& NLIQ, int& IRVCNT, BaseMotion& base,
            PwpServices& services, rec::Printer& listing) {
    const Control& ctl = rs.ctl;
    LayerState& lay = rs.lay;
    NodalState& nod = rs.nod;

    if (ctl.NLW != 0) {
        if (ctl.KUBC != 0) services.FLOWELM(rs);
        keepAboveLimit(rs, TIME, PHIFAC, NLIQ, listing);
        recheckRatios(rs, TIME, PHIFAC);
    }

    for (int i = 1; i <= ctl.NL; ++i) {
        lay.TAU(i) = lay.TAUN(i);
        lay.GAM(i) = lay.GAMN(i);
    }
    for (int n = 1; n <= ctl.NL + 1; ++n) {
        nod.DIS(n) = nod.DISN(n);
        nod.VEL(n) = nod.VELN(n);
    }
    base.BDIS0 = base.BDIS;
    base.BVEL0 = base.BVEL;
    base.BACC0 = base.BACC;
    services.LAYRENEW(rs, ctl.NLW, base);

    if (ctl.NLW != 0) {
        ++IRVCNT;
        if (IRVCNT >= ctl.IRVMAX) {
            IRVCNT = 0;
            for (int i = ctl.NDRY() + 1; i <= ctl.NL; ++i)
                if (lay.IREV(i) != 0) services.renewReversalStresses(rs, i);
        }
    }
}

}  // namespace morv
