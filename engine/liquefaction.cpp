// liquefaction.cpp - excess pore-pressure generation of the saturated sand layers.
//
// Conventions as in liquefaction.h. Within one layer and step: t, tn are the shear stresses at
// the start and the end of the step, s0 the current sigma', smin its lower limit and sn the new
// sigma' on the path the layer follows.
#include "liquefaction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "records/run_end.h"

namespace morv {

namespace {

constexpr const char* kCrossFormat =
    "(' ### Insufficient convergence in finding yield point','   (',1P,D11.4,')  -Subroutine CROSS-  ###',/)";

// Complete liquefaction: the layer follows the hyperbola with the constant SIGMIN^2; the time
// and the count are recorded the first time only.
double liquefy(SaturatedState& sat, LayerState& lay, int J, int i, double tn, double h, double smin,
               double TIME, int& NLIQ) {
    if (lay.LIQFLG(i) != 1) {
        lay.TLIQ(2, i) = TIME;
        ++NLIQ;
    }
    sat.IPHASE(J) = 3;
    lay.LIQFLG(i) = 1;
    return std::sqrt(tn * tn * h + smin * smin);
}

// The paths after phase transformation (IPHASE 2, -2, 3); returns the new sigma'.
// h = 1 / tan^2(phi); the hyperbolae are sigma'^2 = h tau^2 + C.
double afterTransformation(SaturatedState& sat, LayerState& lay, int J, int i, double t, double tn,
                           double s0, double smin, double TIME, int& NLIQ) {
    const double h = sat.PHIPT(J);
    int& phase = sat.IPHASE(J);

    if (phase == 3) {
        // Completely liquefied: the hyperbola through the current point, unless that hyperbola
        // lies clearly above the limit (drainage raised sigma'), which brings the layer back.
        const double C = s0 * s0 - t * t * h;
        if (C > 1.2 * smin * smin) {
            phase = 2;
        } else {
            return std::sqrt(tn * tn * h + (C <= 0.0 ? smin * smin : C));
        }
    }

    if (tn * t < 0.0) {
        // tau changed sign: continue the straight path (the tangent at the current point when
        // on the hyperbola) to tau = 0, and start a new hyperbola from there.
        if (phase == 2) sat.BP(J) = t * h / s0;
        const double sx = s0 - sat.BP(J) * t;
        phase = 2;
        if (sx <= smin) return liquefy(sat, lay, J, i, tn, h, smin, TIME, NLIQ);
        return std::sqrt(tn * tn * h + sx * sx);
    }

    if (t * t > tn * tn) {
        // |tau| falls: the tangent of the hyperbola at the point where the fall began.
        if (phase != -2) {
            phase = -2;
            sat.BP(J) = t * h / s0;
        }
        const double sn = s0 + sat.BP(J) * (tn - t);
        if (sn > smin) return sn;
        return liquefy(sat, lay, J, i, tn, h, smin, TIME, NLIQ);
    }

    // |tau| grows or stays: the hyperbola through the current point.
    if (phase == -2) phase = 2;
    double C = s0 * s0 - t * t * h;
    if (C <= 0.0) C = smin * smin;
    return std::sqrt(tn * tn * h + C);
}

}  // namespace

void CROSS(double& c, double ratio, double bu, double sigv, double taurev, double kappa,
           rec::Printer& listing) {
    const double tol = 1e-4 * sigv;
    double s = sigv;
    for (int iter = 1;; ++iter) {
        const double d = ratio * s - taurev;
        const double E = std::exp(c - bu * d * d);
        const double f = s - kappa - E;
        const double fp = 1.0 + 2.0 * bu * ratio * E * d;
        if (fp == 0.0) {
            listing.print(kCrossFormat, {std::abs(f) / sigv});
            c = s;
            return;
        }
        const double next = s - f / fp;
        if (std::abs(next - s) < tol) {
            c = next;
            return;
        }
        if (iter >= 10) {
            listing.print(kCrossFormat, {std::abs(next - s) / sigv});
            c = next;
            return;
        }
        s = next;
    }
}

void recentreSkeleton(LayerState& lay, int i, double tn, double tf) {
    if (lay.IHYS(i) == 2) {
        // Ramberg-Osgood: gamma - gamma_0 = (tau / G0) (1 + alpha |tau / tf|^(r - 1)).
        const double x = std::pow(std::abs(tn / tf), lay.ROBET(i) - 1.0);
        lay.GAMORG(i) = lay.GAMN(i) - (tn / lay.G0(i)) * (1.0 + lay.ROALP(i) * x);
    } else {
        // Hyperbolic: tau = G0 d / (1 + |d| G0 / tf), so d = tau tf / ((tf - |tau|) G0).
        lay.GAMORG(i) = lay.GAMN(i) - tn * tf / ((tf - std::abs(tn)) * lay.G0(i));
    }
    lay.IREV(i) = 0;
}

void convertAtPhaseTransformation(SaturatedState& sat, LayerState& lay, int J, int IPHI, double TIME,
                                  double PHIFAC) {
    const int i = sat.IWLAY(J);
    sat.IPHASE(J) = 2;
    lay.TLIQ(1, i) = TIME;
    if (IPHI == 0) {
        lay.PHI(i) = sat.PHIPT(J) * PHIFAC;
        recentreSkeleton(lay, i, lay.TAUN(i), lay.SIGV(i) * lay.PHI(i));
    }
    sat.PHIPT(J) = 1.0 / (lay.PHI(i) * lay.PHI(i));
    if (!std::isfinite(sat.PHIPT(J)) || !std::isfinite(lay.GAMORG(i)))
        throw RunError("Phase transformation: no finite friction slope or skeleton centre for layer " +
                       std::to_string(i) + " (check the friction angle)");
}

void LIQMODEL(SaturatedState& sat, LayerState& lay, const Control& ctl, double TIME, double PHIFAC,
              int& NLIQ, rec::Printer& listing) {
    for (int J = 1; J <= ctl.NLW; ++J) {
        const int i = sat.IWLAY(J);
        if (lay.IFGEF(i) != 0) {
            sat.DPWP(J) = 0.0;
            continue;
        }
        const double t = lay.TAU(i);
        const double tn = lay.TAUN(i);
        const double s0 = lay.SIGV(i);
        const double smin = lay.SIGMIN(i);
        int& phase = sat.IPHASE(J);
        bool transformed = false;
        double sn = s0;

        if (std::abs(phase) < 2) {
            if (sat.BU(J) > 0.0 && sat.KAPPA(J) >= s0) sat.BU(J) = -1.0;  // path off for good

            int side = 0;  // 1 / -1: the ratio passed the largest positive / negative ratio
            double s = s0; // sigma' where the passed ratio line was met
            if (sat.BU(J) > 0.0) {
                // Exponential path: sn - kappa = (s0 - kappa) exp(-Bu [(tn - tr)^2 - (t - tr)^2]),
                // tr the stress at the last reversal of loading direction.
                const double dt = tn - t;
                if (dt * sat.TAUDIR(J) < 0.0) {
                    sat.TAUREV(J) = t;
                    sat.TAUDIR(J) = dt;
                }
                const double tr = sat.TAUREV(J), bu = sat.BU(J), kappa = sat.KAPPA(J);
                double c = std::log(s0 - kappa) + bu * (t - tr) * (t - tr);
                // The move along the path is formed as a change of s0, so that a step without
                // change of shear stress (a column at rest) leaves sigma' exactly where it was;
                // kappa + exp(c - ...) would come back from the logarithm a rounding off s0.
                sn = s0 + (s0 - kappa) * std::expm1(-bu * ((tn - tr) * (tn - tr) - (t - tr) * (t - tr)));
                const double r = tn / sn;
                side = r > sat.RATLIM(1, J) ? 1 : (r < sat.RATLIM(2, J) ? -1 : 0);
                if (side == 0) {
                    phase = 0;
                } else {
                    CROSS(c, side > 0 ? sat.RATLIM(1, J) : sat.RATLIM(2, J), bu, s0, tr, kappa, listing);
                    s = c;
                }
            } else {
                const double r = tn / s0;
                side = r > sat.RATLIM(1, J) ? 1 : (r < sat.RATLIM(2, J) ? -1 : 0);
                if (side == 0) {
                    sat.DPWP(J) = 0.0;
                    phase = 0;
                    continue;
                }
            }

            if (side != 0) {
                // Virgin loading: the parabola sigma' = P - (Bp / P) tau^2 through (R s, s).
                const double R = side > 0 ? sat.RATLIM(1, J) : sat.RATLIM(2, J);
                const double bp = sat.BP(J);
                const double P = (std::sqrt(bp * R * R + 0.25) + 0.5) * s;
                const double Q = bp / P;
                sn = P - Q * tn * tn;
                const double tp = sat.PHIPT(J);
                const bool belowTransformation = side > 0 ? tn - tp * sn < 0.0 : tn + tp * sn > 0.0;
                if (belowTransformation) {
                    sat.RATLIM(side > 0 ? 1 : 2, J) = tn / sn;
                    phase = side;
                } else {
                    // Phase transformation: from the parabola's point on tau = tan(theta_p) sigma'
                    // onto the hyperbola sigma'^2 = tau^2 / tan^2(phi) + C through it.
                    phase = 2;
                    transformed = true;
                    lay.TLIQ(1, i) = TIME;
                    const double spt = (std::sqrt(bp * tp * tp + 0.25) - 0.5) / (tp * tp * Q);
                    if (ctl.IPHI == 0) lay.PHI(i) = tp * PHIFAC;
                    const double ratio = tp / lay.PHI(i);
                    double C = (1.0 - ratio * ratio) * spt * spt;
                    // A friction slope not above tan(theta_p) (possible only with IPHI <> 0)
                    // leaves no hyperbola above the failure line; follow the limiting one.
                    if (C <= 0.0) C = smin * smin;
                    sat.PHIPT(J) = 1.0 / (lay.PHI(i) * lay.PHI(i));
                    sn = std::sqrt(tn * tn * sat.PHIPT(J) + C);
                }
            }
        } else {
            sn = afterTransformation(sat, lay, J, i, t, tn, s0, smin, TIME, NLIQ);
        }

        // Commit. A layer driven to its limit must land at or below it after the caller's
        // SIGV - DPWP, whatever the rounding of that subtraction, so that the end-of-step update
        // sees it reach the limit (it then sets SIGV to SIGMIN exactly).
        double dpwp = s0 - std::max(sn, smin);
        if (sn <= smin) {
            while (s0 - dpwp > smin) dpwp = std::nextafter(dpwp, std::numeric_limits<double>::infinity());
        }
        sat.DPWP(J) = dpwp;
        if (transformed && ctl.IPHI == 0) recentreSkeleton(lay, i, tn, lay.PHI(i) * sn);
        if (!std::isfinite(dpwp) || !std::isfinite(lay.GAMORG(i)))
            throw RunError("Liquefaction model: the effective stress of layer " + std::to_string(i) +
                           " is not a finite number (check Bp, the phase transformation angle"
                           " and the friction angle)");
    }
}

}  // namespace morv
