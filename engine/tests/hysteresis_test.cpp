// Tests of the hysteretic stress-strain models: skeleton curves, Masing branches, the reversal
// memory driven through strain histories, the layer renewal and the Ramberg-Osgood warnings.
// Expected values come from the closed forms of the models (written in each test), not from the
// routines themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "hysteresis.h"
#include "records/run_end.h"

namespace {

using morv::CURVEGT;
using morv::CURVETAU;
using morv::kBranch;
using morv::kSkeleton;

constexpr double kPi = std::numbers::pi;

// Hyperbolic skeleton tau = G0 g / (1 + |g| / gr) and its slope G0 / (1 + |g| / gr)^2.
double hyperbolic(double G0, double gr, double g) { return G0 * g / (1.0 + std::fabs(g) / gr); }
double hyperbolicSlope(double G0, double gr, double g) {
    const double q = 1.0 + std::fabs(g) / gr;
    return G0 / (q * q);
}
// Masing branch from the reversal point (ga, ta): the skeleton enlarged twice about the point.
double hyperbolicBranch(double G0, double gr, double ga, double ta, double g) {
    return ta + 2.0 * hyperbolic(G0, gr, (g - ga) / 2.0);
}
// Ramberg-Osgood skeleton, strain as a function of stress: g = (t / G0) (1 + a |t / tf|^(r-1)).
double roStrain(double G0, double tf, double r, double a, double t) {
    return t / G0 * (1.0 + a * std::pow(std::fabs(t / tf), r - 1.0));
}

// A single layer whose strain history the tests prescribe.
struct Element {
    morv::RunState s;
    morv::rec::RecordingPrinter listing;
    morv::RoWarnings warn{listing};

    Element(int ihys, double G0, double tauf, double r = 2.0, double alpha = 0.0, int nrev = 40) {
        s.ctl.NL = 1;
        s.ctl.NREV = nrev;
        s.sizeAll();
        auto& l = s.lay;
        l.IHYS(1) = ihys;
        l.G0(1) = G0;
        l.TAUF(1) = tauf;
        l.GREF(1) = tauf / G0;
        l.ROBET(1) = r;
        l.ROALP(1) = alpha;
    }
    // One step to strain gn: trial stress, reversal memory, commit.
    double to(double gn) {
        auto& l = s.lay;
        l.GAMN(1) = gn;
        morv::HYSTALL(s.ctl, l, warn);
        morv::REVMEM(s.ctl, l);
        l.GAM(1) = l.GAMN(1);
        l.TAU(1) = l.TAUN(1);
        return l.TAU(1);
    }
    // Straight strain path from the current strain to g in `steps` equal increments.
    void ramp(double g, int steps) {
        const double g0 = s.lay.GAM(1);
        for (int k = 1; k <= steps; ++k) to(g0 + (g - g0) * k / steps);
    }
    int irev() const { return s.lay.IREV(1); }
    double ra(int k) const { return s.lay.REVA(static_cast<std::size_t>(k), 1); }
    double rb(int k) const { return s.lay.REVB(static_cast<std::size_t>(k), 1); }
};

// ---------------------------------------------------------------------------------------------
// Curves

TEST(Curves, HyperbolicSkeletonAndTangent) {
    // G0 = 2000, tauf = 4: reference strain 0.002.
    const double G0 = 2000.0, tf = 4.0, gr = tf / G0;
    morv::rec::RecordingPrinter p;
    morv::RoWarnings w(p);
    for (double g : {0.0, 1e-6, 0.0005, 0.002, -0.002, 0.01, -0.05, 1.0}) {
        SCOPED_TRACE(g);
        EXPECT_NEAR(CURVETAU(1, 0.0, g, tf, gr, 0.0, 0.0, kSkeleton, 0, 0, w), hyperbolic(G0, gr, g), 1e-12);
        EXPECT_NEAR(CURVEGT(1, 0.0, g, tf, gr, 0.0, 0.0, kSkeleton, 0, 0), hyperbolicSlope(G0, gr, g), 1e-9);
    }
    // At the reference strain the stress is half the strength and the slope a quarter of G0.
    EXPECT_DOUBLE_EQ(CURVETAU(1, 0.0, gr, tf, gr, 0.0, 0.0, kSkeleton, 0, 0, w), tf / 2.0);
    EXPECT_DOUBLE_EQ(CURVEGT(1, 0.0, gr, tf, gr, 0.0, 0.0, kSkeleton, 0, 0), G0 / 4.0);
    // A skeleton centre moved to 0.001 shifts the curve along the strain axis.
    EXPECT_NEAR(CURVETAU(1, 0.0, 0.004, tf, gr, 0.0, 0.001, kSkeleton, 0, 0, w), hyperbolic(G0, gr, 0.003), 1e-12);
    EXPECT_TRUE(p.calls.empty());
}

TEST(Curves, RambergOsgoodSkeletonRecoversTheStressOfAGivenStrain) {
    // Build the answer first: a stress t gives the strain g(t) of the skeleton; the iteration
    // must recover t from g, and the tangent is 1 / (dg/dt) = G0 / (1 + a r |t/tf|^(r-1)).
    struct Case { double r, alpha, t; };
    const double G0 = 5000.0, tf = 10.0, gr = tf / G0;
    const Case cases[] = {{2.0, 1.0, 3.0}, {2.5, 1.5, 8.0}, {3.0, 0.5, -12.0}, {2.2, 2.0, 0.01},
                          {2.8, 1.2, -25.0}, {1.5, 0.8, 6.0}};
    morv::rec::RecordingPrinter p;
    morv::RoWarnings w(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const double g = roStrain(G0, tf, c.r, c.alpha, c.t);
        for (double guess : {0.0, c.t * 0.9, c.t * 1.5}) {
            EXPECT_NEAR(CURVETAU(2, guess, g, tf, gr, 0.0, 0.0, kSkeleton, c.r, c.alpha, w), c.t, 1e-6 * tf);
        }
        const double slope = G0 / (1.0 + c.alpha * c.r * std::pow(std::fabs(c.t / tf), c.r - 1.0));
        EXPECT_NEAR(CURVEGT(2, c.t, g, tf, gr, 0.0, 0.0, kSkeleton, c.r, c.alpha), slope, 1e-9 * G0);
    }
    EXPECT_TRUE(p.calls.empty());
}

TEST(Curves, RambergOsgoodWithUnitExponentIsLinear) {
    // r = 1: g = (t / G0)(1 + alpha), a straight line of modulus G0 / (1 + alpha).
    const double G0 = 3000.0, tf = 6.0, gr = tf / G0, alpha = 0.5;
    morv::rec::RecordingPrinter p;
    morv::RoWarnings w(p);
    for (double g : {-0.01, 0.0001, 0.003}) {
        EXPECT_NEAR(CURVETAU(2, 0.0, g, tf, gr, 0.0, 0.0, kSkeleton, 1.0, alpha, w), G0 / 1.5 * g, 1e-6 * tf);
        EXPECT_DOUBLE_EQ(CURVEGT(2, 1.0, g, tf, gr, 0.0, 0.0, kSkeleton, 1.0, alpha), G0 / 1.5);
    }
}

TEST(Curves, BranchIsTheSkeletonEnlargedTwiceAboutTheReversalPoint) {
    // Masing: t - t0 = 2 S((g - g0) / 2). Hyperbolic by its closed form, Ramberg-Osgood by
    // building the strain of a chosen stress: g - g0 = 2 g_skel((t - t0) / 2).
    const double G0 = 2000.0, tf = 4.0, gr = tf / G0;
    morv::rec::RecordingPrinter p;
    morv::RoWarnings w(p);
    const double ga = 0.006, ta = hyperbolic(G0, gr, ga);
    for (double g : {0.005, 0.0, -0.006, -0.02}) {
        EXPECT_NEAR(CURVETAU(1, 0.0, g, tf, gr, ta, ga, kBranch, 0, 0, w), hyperbolicBranch(G0, gr, ga, ta, g), 1e-12);
        // Slope of the branch: the skeleton slope at half the distance.
        EXPECT_NEAR(CURVEGT(1, 0.0, g, tf, gr, ta, ga, kBranch, 0, 0), hyperbolicSlope(G0, gr, (g - ga) / 2.0), 1e-9);
    }
    const double r = 2.4, alpha = 1.3;
    const double t0 = 7.0, g0 = roStrain(G0, tf, r, alpha, t0);
    for (double t : {6.0, 0.0, -7.0, -9.0}) {
        const double g = g0 + 2.0 * roStrain(G0, tf, r, alpha, (t - t0) / 2.0);
        EXPECT_NEAR(CURVETAU(2, t0, g, tf, gr, t0, g0, kBranch, r, alpha, w), t, 1e-6 * tf);
        const double slope = G0 / (1.0 + alpha * r * std::pow(std::fabs((t - t0) / 2.0 / tf), r - 1.0));
        EXPECT_NEAR(CURVEGT(2, t, g, tf, gr, t0, g0, kBranch, r, alpha), slope, 1e-9 * G0);
    }
    // A branch passes through its own starting point, and reaches the mirror point of a
    // reversal on the skeleton (g = -ga gives t = -ta).
    EXPECT_DOUBLE_EQ(CURVETAU(1, 0.0, ga, tf, gr, ta, ga, kBranch, 0, 0, w), ta);
    EXPECT_NEAR(CURVETAU(1, 0.0, -ga, tf, gr, ta, ga, kBranch, 0, 0, w), -ta, 1e-12);
}

TEST(Curves, RambergOsgoodNonConvergenceWarnsAndTheFiftiethStopsTheRun) {
    // With r = 200 the strain-stress curve is so stiffly convex that Newton's method, which
    // from below overshoots to x = |d| G0' = 5 tf, creeps back towards x ~ tf by about 1/r per
    // step: 50 steps are not enough.
    const double G0 = 1000.0, tf = 1.0, gr = tf / G0, r = 200.0, alpha = 1.0, g = 0.005;
    morv::rec::RecordingPrinter p;
    morv::RoWarnings w(p);
    for (int k = 1; k <= 49; ++k) {
        const double t = CURVETAU(2, 0.0, g, tf, gr, 0.0, 0.0, kSkeleton, r, alpha, w);
        EXPECT_TRUE(std::isfinite(t));
        EXPECT_GT(t, 0.0);
    }
    EXPECT_EQ(w.NROWARN, 49);
    ASSERT_EQ(p.calls.size(), 49u);
    EXPECT_EQ(p.calls[0].format, "(' ** WARNING **   STRESS DOES NOT FIND FOR ','RAMBERG OSGOOD MODEL')");
    EXPECT_TRUE(p.calls[0].items.empty());
    EXPECT_THROW(CURVETAU(2, 0.0, g, tf, gr, 0.0, 0.0, kSkeleton, r, alpha, w), morv::RunStop);
    EXPECT_EQ(w.NROWARN, 50);
    EXPECT_EQ(p.calls.size(), 50u);  // the 50th warning is written before the stop

    // The same layer converges when the previous stress is a good starting guess.
    morv::rec::RecordingPrinter q;
    morv::RoWarnings w2(q);
    const double t1 = 1.0;
    const double g1 = roStrain(G0, tf, r, alpha, t1);
    EXPECT_NEAR(CURVETAU(2, 1.0001, g1, tf, gr, 0.0, 0.0, kSkeleton, r, alpha, w2), t1, 1e-6);
    EXPECT_TRUE(q.calls.empty());
}

// ---------------------------------------------------------------------------------------------
// Strain histories through HYSTALL and REVMEM

TEST(Hysteresis, MonotonicLoadingStaysOnTheSkeleton) {
    const double G0 = 2000.0, tf = 4.0, gr = tf / G0;
    Element h(1, G0, tf);
    Element ro(2, G0, tf, 2.5, 1.2);
    for (int k = 1; k <= 100; ++k) {
        const double g = -0.0002 * k;
        EXPECT_NEAR(h.to(g), hyperbolic(G0, gr, g), 1e-12);
        const double t = ro.to(g);
        EXPECT_NEAR(roStrain(G0, tf, 2.5, 1.2, t), g, 1e-6 * gr);
        EXPECT_EQ(h.irev(), 0);
        EXPECT_EQ(ro.irev(), 0);
    }
}

TEST(Hysteresis, FirstReversalStoresItsMirrorAndRejoinsTheSkeletonThere) {
    const double G0 = 2000.0, tf = 4.0, gr = tf / G0;
    Element e(1, G0, tf);
    e.ramp(0.006, 30);
    const double t1 = hyperbolic(G0, gr, 0.006);
    e.to(0.0058);  // the strain turns back
    ASSERT_EQ(e.irev(), 2);
    EXPECT_DOUBLE_EQ(e.ra(1), -0.006);
    EXPECT_DOUBLE_EQ(e.rb(1), -t1);
    EXPECT_DOUBLE_EQ(e.ra(2), 0.006);
    EXPECT_DOUBLE_EQ(e.rb(2), t1);
    // Unloading follows the Masing branch from (0.006, t1) down to the mirror point ...
    for (int k = 1; k <= 58; ++k) {
        const double g = 0.0058 - 0.0002 * k;
        EXPECT_NEAR(e.to(g), hyperbolicBranch(G0, gr, 0.006, t1, g), 1e-12) << g;
        EXPECT_EQ(e.irev(), 2);
    }
    // ... reaches the skeleton exactly at the mirror point and goes on along it.
    EXPECT_NEAR(e.to(-0.006), -t1, 1e-12);
    EXPECT_EQ(e.irev(), 0);
    EXPECT_NEAR(e.to(-0.0065), hyperbolic(G0, gr, -0.0065), 1e-12);
    EXPECT_EQ(e.irev(), 0);
}

// Damping ratio of a closed loop: loop area / (4 pi x strain energy of the secant).
struct LoopResult {
    double damping;
    double tipFirst, tipLast;  // stress at the positive tip after the first and the last cycle
    int irevAtTip;
};

LoopResult cycle(Element& e, double ga, int cycles, int stepsPerHalf) {
    e.ramp(ga, stepsPerHalf / 2);
    LoopResult res{};
    double area = 0.0;
    for (int c = 1; c <= cycles; ++c) {
        area = 0.0;
        for (double target : {-ga, ga}) {
            const double g0 = e.s.lay.GAM(1);
            for (int k = 1; k <= stepsPerHalf; ++k) {
                const double gPrev = e.s.lay.GAM(1), tPrev = e.s.lay.TAU(1);
                const double g = g0 + (target - g0) * k / stepsPerHalf;
                const double t = e.to(g);
                area += 0.5 * (t + tPrev) * (g - gPrev);
            }
        }
        if (c == 1) res.tipFirst = e.s.lay.TAU(1);
    }
    res.tipLast = e.s.lay.TAU(1);
    res.irevAtTip = e.irev();
    const double w = 0.5 * res.tipLast * ga;
    res.damping = std::fabs(area) / (4.0 * kPi * w);
    return res;
}

TEST(Hysteresis, SymmetricCyclesCloseAndGiveMasingDampingOfTheHyperbolicModel) {
    // h = (4/pi)(1 + 1/x)(1 - ln(1 + x)/x) - 2/pi with x = ga / gr.
    const double G0 = 2000.0, tf = 4.0, gr = tf / G0;
    for (double x : {0.2, 1.0, 3.0, 10.0}) {
        SCOPED_TRACE(x);
        Element e(1, G0, tf);
        const double ga = x * gr;
        const LoopResult res = cycle(e, ga, 3, 2000);
        const double h = 4.0 / kPi * (1.0 + 1.0 / x) * (1.0 - std::log(1.0 + x) / x) - 2.0 / kPi;
        EXPECT_NEAR(res.damping, h, 0.01 * h);
        // The loop closes on the skeleton tip, the same in every cycle.
        EXPECT_NEAR(res.tipFirst, hyperbolic(G0, gr, ga), 1e-12);
        EXPECT_NEAR(res.tipLast, res.tipFirst, 1e-12);
        EXPECT_EQ(res.irevAtTip, 0);
    }
}

TEST(Hysteresis, SymmetricCyclesCloseAndGiveMasingDampingOfTheRambergOsgoodModel) {
    // h = (2/pi)(r - 1)/(r + 1)(1 - G/G0) with G the secant modulus at the tip.
    struct Case { double r, alpha, tip; };
    const double G0 = 5000.0, tf = 10.0;
    const Case cases[] = {{2.0, 1.0, 5.0}, {2.5, 1.5, 8.0}, {3.0, 0.5, 15.0}, {2.2, 3.0, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        Element e(2, G0, tf, c.r, c.alpha);
        const double ga = roStrain(G0, tf, c.r, c.alpha, c.tip);
        const LoopResult res = cycle(e, ga, 3, 2000);
        const double G = c.tip / ga;
        const double h = 2.0 / kPi * (c.r - 1.0) / (c.r + 1.0) * (1.0 - G / G0);
        EXPECT_NEAR(res.damping, h, 0.01 * h);
        EXPECT_NEAR(res.tipFirst, c.tip, 1e-6 * tf);
        EXPECT_NEAR(res.tipLast, res.tipFirst, 1e-9);
        EXPECT_TRUE(e.listing.calls.empty());
    }
}

TEST(Hysteresis, SmallInnerLoopClosesBackOntoTheOuterBranch) {
    const double G0 = 2000.0, tf = 4.0, gr = tf / G0;
    Element e(1, G0, tf);
    e.ramp(0.01, 50);                 // skeleton up to 0.01
    e.ramp(-0.002, 60);               // unload on the branch from point 2
    const double t2 = hyperbolic(G0, gr, 0.01);
    const double t3 = hyperbolicBranch(G0, gr, 0.01, t2, -0.002);
    EXPECT_NEAR(e.s.lay.TAU(1), t3, 1e-12);
    e.ramp(0.004, 30);                // reload: branch from point 3
    ASSERT_EQ(e.irev(), 3);
    const double t4 = hyperbolicBranch(G0, gr, -0.002, t3, 0.004);
    EXPECT_NEAR(e.s.lay.TAU(1), t4, 1e-12);
    // Unload again: the branch from point 4 leads back to point 3 ...
    for (int k = 1; k < 30; ++k) {
        const double g = 0.004 - 0.0002 * k;
        EXPECT_NEAR(e.to(g), hyperbolicBranch(G0, gr, 0.004, t4, g), 1e-12);
        EXPECT_EQ(e.irev(), 4);
    }
    EXPECT_NEAR(e.to(-0.002), t3, 1e-12);  // the inner loop closes at point 3
    // ... and beyond it the stress is on the outer branch from point 2 again.
    for (int k = 1; k <= 20; ++k) {
        const double g = -0.002 - 0.0002 * k;
        EXPECT_NEAR(e.to(g), hyperbolicBranch(G0, gr, 0.01, t2, g), 1e-12);
        EXPECT_EQ(e.irev(), 2);
    }
}

TEST(Hysteresis, CrossingTheLastReversalPointWithinOneStepContinuesOnTheBranchThatLedToIt) {
    const double G0 = 2000.0, tf = 4.0, gr = tf / G0;
    Element e(1, G0, tf);
    e.ramp(0.01, 50);
    e.ramp(-0.002, 60);
    e.ramp(0.001, 15);  // reversal at -0.002 (point 3), now going up
    ASSERT_EQ(e.irev(), 3);
    // One step from 0.001 straight down to -0.004 passes point 3 at -0.002.
    const double t2 = hyperbolic(G0, gr, 0.01);
    EXPECT_NEAR(e.to(-0.004), hyperbolicBranch(G0, gr, 0.01, t2, -0.004), 1e-12);
    EXPECT_EQ(e.irev(), 2);
    // A step that crosses both point 3 and the mirror point 1 lands on the skeleton.
    Element f(1, G0, tf);
    f.ramp(0.01, 50);
    f.ramp(-0.002, 60);
    f.ramp(0.001, 15);
    EXPECT_NEAR(f.to(-0.012), hyperbolic(G0, gr, -0.012), 1e-12);
    EXPECT_EQ(f.irev(), 0);
}

TEST(Hysteresis, FullMemoryDropsTheNewestReversal) {
    // NREV = 4 and reversals of decreasing amplitude: 0.01, -0.008, 0.006 fill points 2..4
    // (with point 1, the mirror); the fourth reversal, at -0.004, is not recorded, point 4 is
    // dropped, and the stress follows the branch from point 3.
    const double G0 = 2000.0, tf = 4.0, gr = tf / G0;
    Element e(1, G0, tf, 2.0, 0.0, 4);
    e.ramp(0.01, 50);
    e.ramp(-0.008, 90);
    e.ramp(0.006, 70);
    e.ramp(-0.004, 50);
    ASSERT_EQ(e.irev(), 4);
    EXPECT_DOUBLE_EQ(e.ra(2), 0.01);
    EXPECT_DOUBLE_EQ(e.ra(3), -0.008);
    EXPECT_DOUBLE_EQ(e.ra(4), 0.006);
    const double t3 = e.rb(3);
    const double t = e.to(-0.0038);
    EXPECT_EQ(e.irev(), 3);
    EXPECT_NEAR(t, hyperbolicBranch(G0, gr, -0.008, t3, -0.0038), 1e-12);
    EXPECT_DOUBLE_EQ(e.ra(3), -0.008);  // the kept points are unchanged
    EXPECT_DOUBLE_EQ(e.rb(3), t3);
}

TEST(Hysteresis, RenewedReversalStressesFollowTheNewCurves) {
    // After G0 and TAUF change, point 2 gets the skeleton stress at its strain, point 1 its
    // negative, and every later point the stress of the branch from the point before it.
    const double G0 = 2000.0, tf = 4.0;
    Element e(1, G0, tf);
    e.ramp(0.01, 50);
    e.ramp(-0.006, 80);
    e.ramp(0.004, 50);
    e.to(0.0038);
    ASSERT_EQ(e.irev(), 4);
    const double G1 = 1500.0, tf1 = 3.0, gr1 = tf1 / G1;
    e.s.lay.G0(1) = G1;
    e.s.lay.TAUF(1) = tf1;
    e.s.lay.GREF(1) = gr1;
    morv::renewReversalStresses(e.s.lay, 1, e.warn);
    const double b2 = hyperbolic(G1, gr1, 0.01);
    const double b3 = hyperbolicBranch(G1, gr1, 0.01, b2, -0.006);
    const double b4 = hyperbolicBranch(G1, gr1, -0.006, b3, 0.004);
    EXPECT_NEAR(e.rb(2), b2, 1e-12);
    EXPECT_NEAR(e.rb(1), -b2, 1e-12);
    EXPECT_NEAR(e.rb(3), b3, 1e-12);
    EXPECT_NEAR(e.rb(4), b4, 1e-12);
    EXPECT_DOUBLE_EQ(e.ra(3), -0.006);
}

// ---------------------------------------------------------------------------------------------
// Layer renewal and base-motion fetch

// Records of 255 values holding the triples (k, 10k, 100k) for steps k = 1..nstep.
struct VectorRecords : morv::WaveRecordSource {
    std::vector<std::vector<double>> records;
    std::vector<int> asked;  // the count of each read
    std::size_t next = 0;
    explicit VectorRecords(int nstep) {
        std::vector<double> all;
        for (int k = 1; k <= nstep; ++k) {
            all.push_back(k);
            all.push_back(10.0 * k);
            all.push_back(100.0 * k);
        }
        for (std::size_t i = 0; i < all.size(); i += 255)
            records.emplace_back(all.begin() + static_cast<long>(i),
                                 all.begin() + static_cast<long>(std::min(all.size(), i + 255)));
    }
    void readRecord(double* into, int count) override {
        if (next >= records.size()) throw morv::RunError("end of file");
        asked.push_back(count);
        const auto& r = records[next++];
        for (int i = 0; i < count; ++i) into[i] = r[static_cast<std::size_t>(i)];
    }
};

TEST(BaseMotionFetch, HandsOutTriplesAcrossRecordsAndStopsAtTheEnd) {
    VectorRecords src(90);  // 270 values: one full record and one of 15
    morv::BaseMotionFetch fetch(src, 270);
    morv::BaseMotion b;
    for (int k = 1; k <= 90; ++k) {
        fetch.next(b);
        EXPECT_EQ(b.BACC, k);
        EXPECT_EQ(b.BVEL, 10.0 * k);
        EXPECT_EQ(b.BDIS, 100.0 * k);
        if (k == 85) {
            EXPECT_EQ(src.asked.size(), 1u);
        } else if (k == 86) {
            EXPECT_EQ(src.asked.size(), 2u);  // the 86th fetch reads the second record
        }
    }
    EXPECT_EQ(src.asked, (std::vector<int>{255, 15}));
    fetch.next(b);  // after the last value: nothing read, the last triple kept
    EXPECT_EQ(b.BACC, 90.0);
    EXPECT_EQ(src.asked.size(), 2u);

    VectorRecords exact(85);  // NSTEP a multiple of 85: the fetch after the last step reads nothing
    morv::BaseMotionFetch f2(exact, 255);
    for (int k = 1; k <= 86; ++k) f2.next(b);
    EXPECT_EQ(b.BDIS, 8500.0);
    EXPECT_EQ(exact.asked.size(), 1u);
}

struct RenewFixture : ::testing::Test {
    morv::RunState s;
    VectorRecords src{3};
    morv::BaseMotionFetch fetch{src, 9};
    morv::BaseMotion base;
    void SetUp() override {
        s.ctl.NL = 2;
        s.ctl.NREV = 40;
        s.sizeAll();
        for (std::size_t i = 1; i <= 2; ++i) {
            auto& l = s.lay;
            l.IHYS(i) = 1;
            l.POROS(i) = 0.5;  // void ratio 1
            l.CK0(i) = 0.5;    // mean stress 2/3 SIGV
            l.SIGV(i) = 6.0;   // mean stress 4
            l.CA(i) = 14000.0;
            l.CB(i) = 2.17;
            l.CC(i) = 0.5;     // sqrt(4) = 2
            l.COH(i) = 1.0;
            l.PHI(i) = 0.5;    // tan(phi)
        }
    }
};

TEST_F(RenewFixture, ModeOneRenewsModulusStrengthAndTangent) {
    // G0 = CA (CB - e)^2 / (1 + e) sm^CC = 14000 x 1.17^2 / 2 x 2 = 19164.6;
    // TAUF = COH + SIGV tan(phi) = 1 + 6 x 0.5 = 4.
    auto& l = s.lay;
    l.GAM(2) = 0.001;
    l.TAUN(2) = 0.5;  // not used by the hyperbolic tangent
    morv::LAYRENEW(s.ctl, l, 1, fetch, base);
    const double G0 = 14000.0 * 1.17 * 1.17 / 2.0 * 2.0;
    EXPECT_NEAR(l.G0(1), G0, 1e-9);
    EXPECT_DOUBLE_EQ(l.TAUF(1), 4.0);
    EXPECT_NEAR(l.GREF(1), 4.0 / G0, 1e-15);
    EXPECT_NEAR(l.GTAN(1), G0, 1e-9);  // at rest on the skeleton
    EXPECT_NEAR(l.GTAN(2), hyperbolicSlope(G0, 4.0 / G0, 0.001), 1e-9);
    EXPECT_EQ(base.BACC, 1.0);  // first triple fetched
}

TEST_F(RenewFixture, TangentFollowsTheCurrentBranchAndModesZeroAndMinusOne) {
    auto& l = s.lay;
    morv::LAYRENEW(s.ctl, l, 1, fetch, base);
    const double G0 = l.G0(1), gr = l.GREF(1);
    // Layer 1 on the branch from its reversal point 2 at strain 0.003.
    l.IREV(1) = 2;
    l.REVA(2, 1) = 0.003;
    l.REVB(2, 1) = hyperbolic(G0, gr, 0.003);
    l.GAM(1) = 0.001;
    l.SIGV(1) = 3.0;  // would change G0 and TAUF if mode 0 renewed them
    morv::LAYRENEW(s.ctl, l, 0, fetch, base);
    EXPECT_EQ(l.G0(1), G0);
    EXPECT_NEAR(l.GTAN(1), hyperbolicSlope(G0, gr, (0.001 - 0.003) / 2.0), 1e-9);
    EXPECT_EQ(base.BACC, 2.0);
    morv::LAYRENEW(s.ctl, l, -1, fetch, base);  // no fetch
    EXPECT_EQ(base.BACC, 2.0);
    EXPECT_EQ(fetch.IWREAD(), 6);
}

TEST_F(RenewFixture, RefusesARenewalWithoutStrength) {
    s.lay.COH(2) = 0.0;
    s.lay.PHI(2) = 0.0;
    try {
        morv::LAYRENEW(s.ctl, s.lay, 1, fetch, base);
        FAIL() << "no error";
    } catch (const morv::RunError& e) {
        EXPECT_NE(std::string(e.what()).find("Layer 2"), std::string::npos) << e.what();
    }
}

}  // namespace
