// hysteresis.cpp - skeleton curves, Masing branches, reversal memory and layer renewal.
#include "hysteresis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
    if (NROWARN >= kRoWarningsBeforeStop) {
        std::string reason = "the analysis stopped: the Ramberg-Osgood stress iteration did not converge for the " +
                             std::to_string(NROWARN) + "th time";
        if (TIME) {
            char at[40];
            std::snprintf(at, sizeof at, " (at time %.6g s)", *TIME);
            reason += at;
        }
        throw RunStop(reason + "; the warnings are on the listing F.6");
    }
}

namespace {

// Newton's iteration on the Ramberg-Osgood curve |d| = (x / G0') (1 + A x^(r-1)) for x = |tau - t0|,
// from the starting guess x, with the correction tolerance e. A run of 50 steps without
// convergence is warned about and its last iterate kept. The last correction is applied once
// more on top of the iterate: after convergence that is the final Newton step, after 50 steps
// it is the last correction repeated.
double roNewton(double x, double ad, double G0p, double A, double r, double e, RoWarnings& warn) {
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
    return x + delta;
}

}  // namespace

namespace {

// Stress on a curve, with A = alpha (k / tauf)^(r-1) of a Ramberg-Osgood curve given.
double curveStress(int ihys, double tau, double gam, double tauf, double gref, double t0, double g0, double k,
                   double A, double r, RoWarnings& warn) {
    const double d = gam - g0;
    if (ihys != 2) return t0 + tauf * d / (gref + k * std::fabs(d));

    // Ramberg-Osgood, strain as a function of stress; solved for x = |tau - t0| by Newton's
    // method from the previous stress.
    const double s = roNewton(std::fabs(tau - t0), std::fabs(d), tauf / gref, A, r, tauf * kRoTolerance, warn);
    return d >= 0.0 ? t0 + s : t0 - s;
}

}  // namespace

double CURVETAU(int ihys, double tau, double gam, double tauf, double gref, double t0, double g0, double k,
                double r, double alpha, RoWarnings& warn) {
    const double A = ihys == 2 ? alpha * std::pow(k / tauf, r - 1.0) : 0.0;
    return curveStress(ihys, tau, gam, tauf, gref, t0, g0, k, A, r, warn);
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

namespace {

// The Ramberg-Osgood factors alpha (k / TAUF)^(r-1) of layer c for its current TAUF, in
// ROAK(2..3, c), worked out again only when TAUF changed.
void keepRoFactors(LayerState& lay, std::size_t c) {
    const double tauf = lay.TAUF(c);
    if (lay.ROAK(1, c) == tauf) return;
    const double r = lay.ROBET(c), alpha = lay.ROALP(c);
    lay.ROAK(1, c) = tauf;
    lay.ROAK(2, c) = alpha * std::pow(kSkeleton / tauf, r - 1.0);
    lay.ROAK(3, c) = alpha * std::pow(kBranch / tauf, r - 1.0);
}

}  // namespace

void HYSTALL(const Control& ctl, LayerState& lay, RoWarnings& warn) {
    const int NREV = ctl.NREV;
    for (int i = 1; i <= ctl.NL; ++i) {
        const auto c = static_cast<std::size_t>(i);
        const double g = lay.GAM(c), t = lay.TAU(c), gn = lay.GAMN(c), go = lay.GAMORG(c);
        const int ihys = lay.IHYS(c);
        const double tauf = lay.TAUF(c), gref = lay.GREF(c), r = lay.ROBET(c);
        auto RA = [&](int k) { return lay.REVA(static_cast<std::size_t>(k), c); };
        auto RB = [&](int k) { return lay.REVB(static_cast<std::size_t>(k), c); };
        double& taun = lay.TAUN(c);
        // The Ramberg-Osgood factors alpha (k / TAUF)^(r-1) change with TAUF only, once a pass,
        // while the sub-steps call this several times a pass: they are kept with their TAUF.
        if (ihys == 2) keepRoFactors(lay, c);
        // Skeleton S(gn) and branch B(ga, ta) at the new strain; starting guess the old TAUN.
        auto skeleton = [&] {
            taun = curveStress(ihys, taun, gn, tauf, gref, 0.0, go, kSkeleton, lay.ROAK(2, c), r, warn);
        };
        auto branch = [&](double ga, double ta) {
            taun = curveStress(ihys, taun, gn, tauf, gref, ta, ga, kBranch, lay.ROAK(3, c), r, warn);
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

namespace {

// The renewal's Ramberg-Osgood solves in the curve's reduced form. With xi = k x / TAUF and
// eta = k |d| / GREF the curve reads eta = xi (1 + alpha xi^(r-1)): one curve per layer for the
// skeleton (k = 1) and every branch (k = 0.5). The memorised stresses are renewed every pass or
// few, and a point's eta moves little between renewals, so each solve starts from the point's
// last solve moved along the curve's slope, and evaluates xi^(r-1) near the point's reference
// by its binomial series instead of a power function. The roots are those of the Newton
// iteration from rest, which the renewal uses (its result differs from the exact root by a
// part in 10^11 of the strength at most); where that iteration may need many steps, may not
// converge, or may stop notably short of the exact root, it runs itself, warning included.
class RoRenewal {
public:
    // ASkeleton and ABranch: alpha (k / tauf)^(r-1) of the skeleton and the branches.
    RoRenewal(double tauf, double gref, double r, double alpha, double ASkeleton, double ABranch)
        : tauf_(tauf), gref_(gref), r_(r), rm1_(r - 1.0), alpha_(alpha), ralpha_(r * alpha),
          G0p_(tauf / gref), pow0_(r - 1.0 > 0.0 ? 0.0 : 1.0),  // 0^(r-1) for r >= 1
          ASkeleton_(ASkeleton), ABranch_(ABranch) {
        // Binomial coefficients of (1 + eps)^(r-1), lowest first.
        double c = 1.0;
        for (int n = 0; n <= kSeriesDegree; ++n) {
            coef_[n] = c;
            c *= (rm1_ - n) / (n + 1.0);
        }
        // The series stands for the power only where its first omitted term is negligible.
        series_ = std::fabs(c) * std::pow(kSeriesReach, kSeriesDegree + 1) <= 1e-18;
    }

    // |tau - t0| at the strain distance ad from the curve's origin, scale factor k; etaMax the
    // reduced strain up to which the iteration from rest surely converges.
    double solve(double ad, double k, double etaMax, RoMemo& m, RoWarnings& warn) const {
        // The first Newton step from rest: when it is already within tolerance it is the result.
        const double A = k == kSkeleton ? ASkeleton_ : k == kBranch ? ABranch_ : alpha_ * std::pow(k / tauf_, rm1_);
        const double e = tauf_ * kRoTolerance;
        const double first = (ad - 0.0) * (G0p_ / (1.0 + r_ * A * pow0_));
        if (std::fabs(first) <= e) return first;
        const double eta = k * ad / gref_;
        if (eta <= etaMax) {
            double xi;
            if (reduced(eta, k, m, xi)) return xi * tauf_ / k;
        }
        return roNewton(0.0, ad, G0p_, A, r_, e, warn);
    }

    // Number of Newton steps from rest to the reduced strain eta (kRoMaxIterations + 1 when the
    // iteration does not converge).
    int stepsFromRest(double eta, double k) const {
        double xi = 0.0;
        for (int it = 1; it <= kRoMaxIterations; ++it) {
            const double xp = std::pow(xi, rm1_);
            const double delta = (eta - xi * (1.0 + alpha_ * xp)) / (1.0 + ralpha_ * xp);
            if (std::fabs(delta) <= kRoTolerance * k) return it;
            xi += delta;
        }
        return kRoMaxIterations + 1;
    }

    // The reduced strain up to which the iteration from rest converges within kSafeSteps steps,
    // found by bisection on a logarithmic scale (the step count grows with the strain).
    double etaLimit(double k) const {
        double lo = kRoTolerance * k, hi = kEtaCeiling;
        if (stepsFromRest(hi, k) <= kSafeSteps) return hi;
        if (stepsFromRest(lo, k) > kSafeSteps) return 0.0;
        for (int it = 0; it < 64 && hi > lo * (1.0 + 1e-6); ++it) {
            const double mid = std::sqrt(lo * hi);
            (stepsFromRest(mid, k) <= kSafeSteps ? lo : hi) = mid;
        }
        return lo;
    }

private:
    static constexpr int kSeriesDegree = 9;
    static constexpr double kSeriesReach = 2e-3;         // |xi / xiRef - 1| within the series
    static constexpr double kAccept = 1e-8;               // last correction, relative to xi
    static constexpr double kCurvatureLimit = 10.0;
    static constexpr int kSafeSteps = 40;
    static constexpr double kEtaCeiling = 1e12;

    // xi^(r-1), from the series about the memo's reference point when xi is near it, else by
    // the power function (and xi becomes the new reference).
    double power(double xi, RoMemo& m) const {
        const double eps = xi * m.invXiRef - 1.0;
        if (series_ && std::fabs(eps) <= kSeriesReach) {
            // Estrin's scheme: pairs of terms, then pairs of pairs, so that the sum is a few
            // products deep instead of a chain of ten.
            static_assert(kSeriesDegree == 9);
            const double* a = coef_;
            const double e2 = eps * eps, e4 = e2 * e2, e8 = e4 * e4;
            const double p01 = a[0] + a[1] * eps, p23 = a[2] + a[3] * eps, p45 = a[4] + a[5] * eps;
            const double p67 = a[6] + a[7] * eps, p89 = a[8] + a[9] * eps;
            const double p03 = p01 + p23 * e2, p47 = p45 + p67 * e2;
            const double p = (p03 + p47 * e4) + p89 * e8;
            return m.powRef * p;
        }
        const double p = std::pow(xi, rm1_);
        m.xiRef = xi;
        m.invXiRef = 1.0 / xi;
        m.powRef = p;
        return p;
    }

    // Newton's method on the reduced curve from the memo's last solve (or from an upper bound
    // of the root within a factor 2 of it). False when the root cannot stand for the iteration
    // from rest: no convergence, or a curvature at which that iteration may stop short.
    bool reduced(double eta, double k, RoMemo& m, double& out) const {
        double xi = 0.0;
        bool guessed = false;
        if (m.eta > 0.0 && std::fabs(eta - m.eta) <= 0.25 * m.eta) {
            xi = m.xi + (eta - m.eta) * m.slope;
            guessed = xi > 0.0 && xi <= eta;
        }
        if (!guessed) xi = alpha_ > 0.0 ? std::min(eta, std::pow(eta / alpha_, 1.0 / r_)) : eta;
        for (int it = 0; it < 16; ++it) {
            const double p = power(xi, m);
            const double slope = 1.0 + ralpha_ * p;
            const double delta = (eta - xi * (1.0 + alpha_ * p)) / slope;
            if (std::fabs(delta) <= kAccept * xi) {
                // The iteration from rest ends within 1e-6 k of the root in xi and so stops
                // short of it by about (g'' / 2 g') (1e-6 k)^2: keep that below 1e-11 TAUF.
                if (k * rm1_ * ralpha_ * p > kCurvatureLimit * xi * slope) return false;
                out = xi + delta;
                m.eta = eta;
                m.xi = out;
                m.slope = 1.0 / slope;
                return true;
            }
            xi += delta;
            if (!(xi > 0.0 && xi <= eta)) return false;
        }
        return false;
    }

    double tauf_, gref_, r_, rm1_, alpha_, ralpha_, G0p_, pow0_;
    bool series_ = false;
    double ASkeleton_, ABranch_;  // alpha (k / TAUF)^(r-1) of the skeleton and the branches
    double coef_[kSeriesDegree + 1];
};

}  // namespace

void renewReversalStresses(LayerState& lay, int i, RoWarnings& warn) {
    const auto c = static_cast<std::size_t>(i);
    const int ihys = lay.IHYS(c);
    const double tauf = lay.TAUF(c), gref = lay.GREF(c), r = lay.ROBET(c), alpha = lay.ROALP(c);
    const int n = lay.IREV(c);
    if (ihys != 2) {
        double s = CURVETAU(ihys, 0.0, lay.REVA(2, c), tauf, gref, 0.0, lay.GAMORG(c), kSkeleton, r, alpha, warn);
        lay.REVB(2, c) = s;
        lay.REVB(1, c) = -s;
        for (int k = 3; k <= n; ++k) {
            const auto kk = static_cast<std::size_t>(k);
            s = CURVETAU(ihys, s, lay.REVA(kk, c), tauf, gref, lay.REVB(kk - 1, c), lay.REVA(kk - 1, c), kBranch,
                         r, alpha, warn);
            lay.REVB(kk, c) = s;
        }
        return;
    }
    // Ramberg-Osgood: each point's solve starts from rest, since the previous point's stress is
    // the origin of its branch.
    keepRoFactors(lay, c);
    const RoRenewal ro(tauf, gref, r, alpha, lay.ROAK(2, c), lay.ROAK(3, c));
    if (lay.ROETAMAX(1, c) == 0.0) {
        lay.ROETAMAX(1, c) = ro.etaLimit(kSkeleton);
        lay.ROETAMAX(2, c) = ro.etaLimit(kBranch);
    }
    const double d2 = lay.REVA(2, c) - lay.GAMORG(c);
    const double x2 = ro.solve(std::fabs(d2), kSkeleton, lay.ROETAMAX(1, c), lay.ROMEMO(2, c), warn);
    double s = d2 >= 0.0 ? x2 : -x2;
    lay.REVB(2, c) = s;
    lay.REVB(1, c) = -s;
    const double etaMax = lay.ROETAMAX(2, c);
    for (int k = 3; k <= n; ++k) {
        const auto kk = static_cast<std::size_t>(k);
        const double d = lay.REVA(kk, c) - lay.REVA(kk - 1, c);
        const double x = ro.solve(std::fabs(d), kBranch, etaMax, lay.ROMEMO(kk, c), warn);
        s = d >= 0.0 ? s + x : s - x;
        lay.REVB(kk, c) = s;
    }
}

}  // namespace morv
