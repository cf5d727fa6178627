// The renewal of the memorised Ramberg-Osgood reversal stresses against the plain Newton
// iteration it replaces. The renewal solves each point's curve from the point's last solve; the
// iteration it must reproduce starts every point from rest (x = 0) and takes up to 50 steps.
// Over strains, curve parameters (r 1.5..8, alpha 0..20) and starting points (no memory, the
// last solve at a nearby strain, at a far one), every renewed stress increment agrees with the
// iteration's within 1e-10 of the strength wherever the iteration converges, and where it does
// not converge the warning still comes, once per such point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hysteresis.h"

namespace {

// The Newton iteration as the renewal ran it before it kept its last solves: strain from stress
// |d| = (x / G0') (1 + A x^(r-1)), G0' = tauf / gref, A = alpha (k / tauf)^(r-1), correction
// tolerance 1e-6 tauf, at most 50 steps, the last correction applied once more on return.
struct Reference {
    double x = 0.0;
    bool converged = false;
};
Reference referenceNewton(double x, double ad, double tauf, double gref, double k, double r, double alpha) {
    const double G0p = tauf / gref;
    const double A = alpha * std::pow(k / tauf, r - 1.0);
    const double e = tauf * 1e-6;
    double delta = 0.0;
    for (int it = 0; it < 50; ++it) {
        const double xp = std::pow(x, r - 1.0);
        const double Gx = G0p / (1.0 + r * A * xp);
        const double gx = (x / G0p) * (1.0 + A * xp);
        delta = (ad - gx) * Gx;
        if (std::fabs(delta) <= e) return {x + delta, true};
        x += delta;
    }
    return {x + delta, false};
}

// One saturated Ramberg-Osgood layer whose reversal strains the test sets.
struct Layer {
    morv::RunState s;
    morv::rec::RecordingPrinter listing;
    morv::RoWarnings warn{listing};

    Layer(double tauf, double gref, double r, double alpha) {
        s.ctl.NL = 1;
        s.ctl.NREV = 40;
        s.sizeAll();
        auto& l = s.lay;
        l.IHYS(1) = 2;
        l.ROBET(1) = r;
        l.ROALP(1) = alpha;
        set(tauf, gref);
    }
    void set(double tauf, double gref) {
        s.lay.TAUF(1) = tauf;
        s.lay.GREF(1) = gref;
        s.lay.G0(1) = tauf / gref;
    }
    // Reversal strains of points 2..n+1 with alternating sign, the strain distances between
    // neighbours given (point 2 from the skeleton centre 0).
    void strains(const std::vector<double>& distances) {
        auto& l = s.lay;
        double g = 0.0, sign = 1.0;
        for (std::size_t k = 0; k < distances.size(); ++k) {
            g += sign * distances[k];
            l.REVA(k + 2, 1) = g;
            sign = -sign;
        }
        l.REVA(1, 1) = -l.REVA(2, 1);
        l.IREV(1) = static_cast<int>(distances.size()) + 1;
    }
};

// Checks every point of one renewal against the reference; returns the number of points at
// which the reference does not converge.
int checkRenewal(Layer& L, const std::vector<double>& distances, const char* what) {
    L.warn.NROWARN = 0;  // the count of the run ends it at 50: here each renewal counts alone
    const int warnsBefore = 0;
    L.strains(distances);
    morv::renewReversalStresses(L.s.lay, 1, L.warn);
    const auto& l = L.s.lay;
    const double tauf = l.TAUF(1), gref = l.GREF(1), r = l.ROBET(1), alpha = l.ROALP(1);
    int failures = 0;
    for (int k = 2; k <= l.IREV(1); ++k) {
        const auto kk = static_cast<std::size_t>(k);
        const double origin = k == 2 ? 0.0 : l.REVA(kk - 1, 1);
        const double scale = k == 2 ? morv::kSkeleton : morv::kBranch;
        const Reference ref = referenceNewton(0.0, std::fabs(l.REVA(kk, 1) - origin), tauf, gref, scale, r, alpha);
        const double got = std::fabs(l.REVB(kk, 1) - (k == 2 ? 0.0 : l.REVB(kk - 1, 1)));
        if (!ref.converged) {
            ++failures;
            continue;
        }
        // The increment is recovered from two stored stresses: allow their rounding too.
        const double tol = 1e-10 * tauf + 4e-16 * (std::fabs(l.REVB(kk, 1)) + std::fabs(l.REVB(kk - 1, 1)));
        EXPECT_NEAR(got, ref.x, tol) << what << ": point " << k << " r " << r << " alpha " << alpha << " tauf "
                                     << tauf << " gref " << gref << " strain distance "
                                     << std::fabs(l.REVA(kk, 1) - origin);
    }
    EXPECT_EQ(L.warn.NROWARN - warnsBefore, failures) << what << ": r " << r << " alpha " << alpha;
    EXPECT_DOUBLE_EQ(l.REVB(1, 1), -l.REVB(2, 1));
    return failures;
}

// Strain distances in units of the reference strain, from far below it (the first Newton step
// already within tolerance) to far beyond it (hundreds of Newton steps from rest at r = 8),
// skeleton first.
std::vector<double> distances(double gref, double scale) {
    std::vector<double> d;
    for (double e : {1e-7, 3e-6, 4e-5, 1e-3, 0.02, 0.3, 1.0, 2.5, 7.0, 30.0, 150.0, 900.0, 5e3, 4e4, 3e5})
        d.push_back(e * gref * scale);
    return d;
}

TEST(RoRenewalSolve, AgreesWithNewtonFromRestOverStrainsParametersAndStartingPoints) {
    int comparedFailures = 0;
    for (double r : {1.5, 1.8, 2.0, 2.5, 3.3, 4.163, 6.0, 8.0}) {
        for (double alpha : {0.0, 0.3, 2.776, 8.955, 20.0}) {
            const double tauf = 3.7, gref = 1.3e-3;
            Layer L(tauf, gref, r, alpha);
            // No memory of earlier solves.
            comparedFailures += checkRenewal(L, distances(gref, 1.0), "first renewal");
            // The memory of the renewal just done, strength and reference strain moved a little,
            // as between two passes while the pore pressure changes.
            L.set(tauf * (1.0 - 3e-5), gref * (1.0 - 1.7e-5));
            checkRenewal(L, distances(L.s.lay.GREF(1), 1.0), "next pass");
            // Moved a lot (a liquefying layer loses most of its strength between renewals).
            L.set(tauf * 0.37, gref * 0.61);
            checkRenewal(L, distances(L.s.lay.GREF(1), 1.0), "strength lost");
            // The same points at other strains (new reversals replacing old ones): the memory
            // is of solves at strains from a thousandth to a thousand times the new ones.
            for (double f : {1.001, 1.3, 1e3, 1e-3}) checkRenewal(L, distances(L.s.lay.GREF(1), f), "other strains");
        }
    }
    // The table reaches strains where today's iteration does not converge.
    EXPECT_GT(comparedFailures, 0);
}

TEST(RoRenewalSolve, ElasticFirstStepAndEqualStrainsAreKeptExactly) {
    // Below a millionth of the reference strain the first Newton step from rest, x = G0' |d|,
    // is already within tolerance and is the result, bit for bit; a point at the strain of the
    // previous one gets the same stress.
    Layer L(2.0, 1e-3, 1.5, 20.0);
    L.strains({5e-10, 5e-10, 0.0, 2e-3});
    morv::renewReversalStresses(L.s.lay, 1, L.warn);
    const auto& l = L.s.lay;
    EXPECT_EQ(l.REVB(2, 1), 5e-10 * (2.0 / 1e-3));
    EXPECT_EQ(l.REVB(3, 1), l.REVB(2, 1) - 5e-10 * (2.0 / 1e-3));
    EXPECT_EQ(l.REVB(4, 1), l.REVB(3, 1));
}

}  // namespace
