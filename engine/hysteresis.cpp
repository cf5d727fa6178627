// hysteresis.cpp - skeleton curves, Masing branches, reversal memory and layer renewal.
#include "hysteresis.h"

#include <cmath>
#include <string>

#include "records/run_end.h"

namespace morv {

namespace {

constexpr int kRoMaxIterations = 50;
constexpr int kRoWarningsBeforeStop = 50;
constexpr double kRoTolerance = 1e-6;  // Newton correction, relative to the strength

}  // namespace

void RoWarnings::warn() {
    listing->print("(' ** WARNING **   STRESS DOES NOT FIND FOR ','RAMBERG OSGOOD MODEL')");
    ++NROWARN;
    if (NROWARN >= kRoWarningsBeforeStop) throw RunStop();
}

double CURVETAU(int ihys, double tau, double gam, double tauf, double gref, double t0, double g0, double k,
                double r, double alpha, RoWarnings& warn) {
    const double d = gam - g0;
    if (ihys != 2) return t0 + tauf * d / (gref + k * std::fabs(d));

    // Ramberg-Osgood, strain as a function of stress: |d| = (x / G0') (1 + A x^(r-1)) with
    // x = |tau - t0|; solved for x by Newton's method from the previous stress.
    const double ad = std::fabs(d);
    const double G0p = tauf / gref;
    const double A = alpha * std::pow(k / tauf, r - 1.0);
    const double e = tauf * kRoTolerance;
    double x = std::fabs(tau - t0);
    double delta = 0.0;
    bool converged = false;
    for (int it = 0; it < kRoMaxIterations; ++it) {
        const double xp = std::pow(x, r - 1.0);
        const double Gx = G0p / (1.0 + r * A * xp);
        const double gx = (x / G0p) * (1.0 + A * xp);
        delta = (ad - gx) * Gx;
        if (std::fabs(delta) <= e) {
            converged = true;
            break;
        }
        x += delta;
    }
    if (!converged) warn.warn();
    // The last correction is applied once more on top of the iterate; after convergence that
    // is the final Newton step, after 50 steps it is the last correction repeated.
    const double s = x + delta;
    return d >= 0.0 ? t0 + s : t0 - s;
}

double CURVEGT(int ihys, double tau, double gam, double tauf, double gref, double t0, double g0, double k,
               double r, double alpha) {
    if (ihys != 2) {
        const double den = gref + k * std::fabs(gam - g0);
        return tauf * gref / (den * den);
    }
    const double G0p = tauf / gref;
    return G0p / (1.0 + r * alpha * std::pow(std::fabs(k * (tau - t0) / tauf), r - 1.0));
}

void HYSTALL(const Control& ctl, LayerState& lay, RoWarnings& warn) {
    const int NREV = ctl.NREV;
    for (int i = 1; i <= ctl.NL; ++i) {
        const auto c = static_cast<std::size_t>(i);
        const double g = lay.GAM(c), t = lay.TAU(c), gn = lay.GAMN(c), go = lay.GAMORG(c);
        const int ihys = lay.IHYS(c);
        const double tauf = lay.TAUF(c), gref = lay.GREF(c), r = lay.ROBET(c), alpha = lay.ROALP(c);
        auto RA = [&](int k) { return lay.REVA(static_cast<std::size_t>(k), c); };
        auto RB = [&](int k) { return lay.REVB(static_cast<std::size_t>(k), c); };
        double& taun = lay.TAUN(c);
        // Skeleton S(gn) and branch B(ga, ta) at the new strain; starting guess the old TAUN.
        auto skeleton = [&] { taun = CURVETAU(ihys, taun, gn, tauf, gref, 0.0, go, kSkeleton, r, alpha, warn); };
        auto branch = [&](double ga, double ta) {
            taun = CURVETAU(ihys, taun, gn, tauf, gref, ta, ga, kBranch, r, alpha, warn);
        };

        int n = lay.IREV(c);
        if (n < 2) {
            // On the skeleton: a strain that comes back towards the centre is a first reversal.
            if (std::fabs(gn - go) < std::fabs(g - go)) {
                n = 2;
                branch(g, t);
            } else {
                skeleton();
            }
        } else {
            const double X = g - gn;
            const double Y = gn - RA(n);
            if (X * Y > 0.0) {
                // The strain turned back: (g, t) is a new reversal point.
                ++n;
                if (n <= NREV) {
                    branch(g, t);
                } else {
                    // Memory full: the newest reversal is not recorded and point NREV is
                    // dropped; the stress follows the branch from point NREV - 1.
                    n -= 2;
                    branch(RA(n), RB(n));
                }
            } else if ((g - RA(n)) * Y > 0.0) {
                // Moving on, away from point n.
                if ((g - RA(n - 1)) * (RA(n - 1) - gn) < 0.0) {
                    branch(RA(n), RB(n));  // point n-1 not reached yet
                } else {
                    // Point n-1 reached: close loops until gn lies inside an open one.
                    bool onSkeleton = false;
                    for (;;) {
                        if (n < 4) {
                            onSkeleton = true;
                            break;
                        }
                        if ((RA(n - 1) - gn) * (gn - RA(n - 3)) > 0.0 || RA(n - 1) == gn) break;
                        n -= 2;
                    }
                    if (onSkeleton) {
                        n = 0;
                        skeleton();
                    } else {
                        n -= 2;
                        branch(RA(n), RB(n));
                    }
                }
            } else {
                // Within this step the strain crossed point n itself: the path continues on the
                // branch that led to point n, unless that loop is closed too.
                bool onSkeleton = false;
                for (;;) {
                    if (n < 3) {
                        onSkeleton = true;
                        break;
                    }
                    if ((RA(n) - gn) * (gn - RA(n - 2)) > 0.0 || RA(n) == gn) break;
                    n -= 2;
                }
                if (onSkeleton) {
                    n = 0;
                    skeleton();
                } else {
                    n -= 1;
                    branch(RA(n), RB(n));
                }
            }
        }
        lay.IREVN(c) = n;
    }
}

void REVMEM(const Control& ctl, LayerState& lay) {
    for (int i = 1; i <= ctl.NL; ++i) {
        const auto c = static_cast<std::size_t>(i);
        const int n = lay.IREVN(c);
        if (n == 2 && lay.IREV(c) == 0) {
            // First reversal from the skeleton: point 1 is its mirror through the centre.
            lay.REVA(1, c) = 2.0 * lay.GAMORG(c) - lay.GAM(c);
            lay.REVB(1, c) = -lay.TAU(c);
        } else if (n != lay.IREV(c) + 1) {
            lay.IREV(c) = n;  // no reversal, loops closed, or memory full
            continue;
        }
        lay.IREV(c) = n;
        lay.REVA(static_cast<std::size_t>(n), c) = lay.GAM(c);
        lay.REVB(static_cast<std::size_t>(n), c) = lay.TAU(c);
    }
}

void LAYRENEW(const Control& ctl, LayerState& lay, int mode, BaseMotionFetch& fetch, BaseMotion& base) {
    for (int i = 1; i <= ctl.NL; ++i) {
        const auto c = static_cast<std::size_t>(i);
        if (mode > 0) {
            const double e = lay.POROS(c) / (1.0 - lay.POROS(c));
            const double sm = (1.0 + 2.0 * lay.CK0(c)) * lay.SIGV(c) / 3.0;
            const double cb = lay.CB(c) - e;
            lay.G0(c) = lay.CA(c) * cb * cb / (1.0 + e) * std::pow(sm, lay.CC(c));
            lay.TAUF(c) = lay.COH(c) + lay.SIGV(c) * lay.PHI(c);
            lay.GREF(c) = lay.TAUF(c) / lay.G0(c);
            if (!(lay.G0(c) > 0.0 && std::isfinite(lay.G0(c)) && lay.TAUF(c) > 0.0 && std::isfinite(lay.TAUF(c))))
                throw RunError("Layer " + std::to_string(i) +
                               ": initial shear modulus or shear strength is not positive (G0 = " +
                               std::to_string(lay.G0(c)) + ", TAUF = " + std::to_string(lay.TAUF(c)) + ")");
        }
        const int n = lay.IREV(c);
        const bool onSkeleton = n <= 0;
        const double t0 = onSkeleton ? 0.0 : lay.REVB(static_cast<std::size_t>(n), c);
        const double g0 = onSkeleton ? lay.GAMORG(c) : lay.REVA(static_cast<std::size_t>(n), c);
        lay.GTAN(c) = CURVEGT(lay.IHYS(c), lay.TAUN(c), lay.GAM(c), lay.TAUF(c), lay.GREF(c), t0, g0,
                              onSkeleton ? kSkeleton : kBranch, lay.ROBET(c), lay.ROALP(c));
    }
    if (mode == -1) return;
    fetch.next(base);
}

void renewReversalStresses(LayerState& lay, int i, RoWarnings& warn) {
    const auto c = static_cast<std::size_t>(i);
    const int ihys = lay.IHYS(c);
    const double tauf = lay.TAUF(c), gref = lay.GREF(c), r = lay.ROBET(c), alpha = lay.ROALP(c);
    double s = 0.0;
    s = CURVETAU(ihys, s, lay.REVA(2, c), tauf, gref, 0.0, lay.GAMORG(c), kSkeleton, r, alpha, warn);
    lay.REVB(2, c) = s;
    lay.REVB(1, c) = -s;
    for (int k = 3; k <= lay.IREV(c); ++k) {
        const auto kk = static_cast<std::size_t>(k);
        s = CURVETAU(ihys, s, lay.REVA(kk, c), tauf, gref, lay.REVB(kk - 1, c), lay.REVA(kk - 1, c), kBranch, r,
                     alpha, warn);
        lay.REVB(kk, c) = s;
    }
}

}  // namespace morv
