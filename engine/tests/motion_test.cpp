// Tests of the system matrices, the Newmark step and the dynamic equilibrium of the column, and
// of a linear column stepped through time against the analytic amplification of a uniform
// layer. Expected values come from statics, the equation being solved, and wave theory.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "base_motion.h"
#include "hysteresis.h"
#include "motion.h"

namespace {

using std::size_t;
inline size_t z(int i) { return static_cast<size_t>(i); }
constexpr double kPi = std::numbers::pi;
constexpr double kG = 9.81;

// Entry (i, j) of a band matrix, zero outside the band.
double at(const morv::Mat1<double>& a, int i, int j) {
    const int first = std::max(1, i - 1);
    if (j < first || j > i + 1) return 0.0;
    return a(z(j - first + 1), z(i));
}

// A column of n layers with the given thickness, unit weight, modulus and strength.
struct Column {
    morv::RunState s;
    morv::BaseRock rock;
    morv::rec::RecordingPrinter listing;
    morv::RoWarnings warn{listing};

    Column(int n, int indela, int idamp) {
        s.ctl.NL = n;
        s.ctl.NLW = 0;
        s.ctl.NREV = 40;
        s.ctl.INDELA = indela;
        s.ctl.IDAMP = idamp;
        s.ctl.IRNM = 1;
        s.ctl.IRCAL = 1;
        s.ctl.ACG = kG;
        s.sizeAll();
    }
    // Uniform layers; Ramberg-Osgood with alpha = 0 is exactly linear with modulus G0.
    void uniform(double thick, double unitWeight, double G0) {
        for (int i = 1; i <= s.ctl.NL; ++i) {
            auto& l = s.lay;
            l.THICK(z(i)) = thick;
            l.RHO(z(i)) = unitWeight / kG;
            l.G0(z(i)) = G0;
            l.GTAN(z(i)) = G0;
            l.TAUF(z(i)) = 1.0e3;
            l.GREF(z(i)) = 1.0e3 / G0;
            l.IHYS(z(i)) = 2;
            l.ROALP(z(i)) = 0.0;
            l.ROBET(z(i)) = 2.0;
        }
    }
    // Elastic base of unit weight wb and shear modulus gb, as the layer set-up leaves it.
    void elasticBase(double wb, double gb) {
        rock.WBASE = std::sqrt(gb * wb / kG);
        rock.GBASE = 2.0 * rock.WBASE;
    }
    int N() const { return morv::motionBand(s.ctl).N; }
};

// ---------------------------------------------------------------------------------------------
// Matrices

TEST(Matrices, LumpedMassesAddUpToTheColumnAndSurcharge) {
    for (int n : {1, 2, 5}) {
        SCOPED_TRACE(n);
        Column c(n, 1, 1);
        c.uniform(2.0, 1.8, 5000.0);
        for (int i = 1; i <= n; ++i) c.s.lay.THICK(z(i)) = 1.0 + i;  // layers of different masses
        c.s.ctl.MS = 0.3;
        morv::MASSMAT(c.s.ctl, c.s.lay, c.s.nod.MMAT);
        double total = 0.0, want = c.s.ctl.MS;
        for (int i = 1; i <= n + 1; ++i)
            for (int j = 1; j <= n + 1; ++j) total += at(c.s.nod.MMAT, i, j);
        for (int i = 1; i <= n; ++i) want += c.s.lay.RHO(z(i)) * c.s.lay.THICK(z(i));
        EXPECT_NEAR(total, want, 1e-12);
        // The base node carries half the bottom layer; the surface node half the top one and
        // the surcharge.
        EXPECT_DOUBLE_EQ(at(c.s.nod.MMAT, n + 1, n + 1), c.s.lay.RHO(z(n)) * c.s.lay.THICK(z(n)) / 2.0);
        EXPECT_DOUBLE_EQ(at(c.s.nod.MMAT, 1, 1), c.s.lay.RHO(1) * c.s.lay.THICK(1) / 2.0 + 0.3);
    }
}

TEST(Matrices, StiffnessOfAFreeColumnHasTheRigidBodyMotionAsNullVector) {
    // On an elastic base all NN nodes are free: a uniform displacement strains no layer, so
    // K 1 = 0. On a rigid base K holds rows 1..NL only and K 1 leaves the missing coupling of
    // node NL with the base, -k(NL), as the only non-zero entry; and K is symmetric.
    for (int n : {1, 2, 3, 6}) {
        for (int indela : {0, 1}) {
            SCOPED_TRACE(n * 10 + indela);
            Column c(n, indela, 1);
            c.uniform(2.0, 1.8, 1.0);
            for (int i = 1; i <= n; ++i) c.s.lay.G0(z(i)) = 1000.0 * i;
            morv::stiffnessWithBase(c.s.ctl, c.s.lay.G0, c.s.lay, c.s.nod.KMAT);
            const int N = c.N();
            for (int i = 1; i <= N; ++i) {
                double sum = 0.0;
                for (int j = 1; j <= N; ++j) sum += at(c.s.nod.KMAT, i, j);
                const double kn = c.s.lay.G0(z(n)) / c.s.lay.THICK(z(n));
                EXPECT_NEAR(sum, (indela == 0 && i == n) ? kn : 0.0, 1e-9) << "row " << i;
                for (int j = 1; j <= N; ++j) EXPECT_EQ(at(c.s.nod.KMAT, i, j), at(c.s.nod.KMAT, j, i));
            }
        }
    }
}

TEST(Matrices, DampingByItsSwitch) {
    // IDAMP 1 on an elastic base: only the base dashpot. IDAMP 3: the per-layer coefficients
    // over the thickness, like a stiffness, plus the dashpot. IDAMP 2 and any other value:
    // ALPHA M + BETA K.
    for (int idamp : {1, 2, 3, 0}) {
        SCOPED_TRACE(idamp);
        Column c(3, 1, idamp);
        c.uniform(2.0, 1.8, 4000.0);
        c.elasticBase(2.0, 40000.0);
        c.s.ctl.ALPHA = 0.2;
        c.s.ctl.BETA = 0.003;
        for (int i = 1; i <= 3; ++i) c.s.lay.DAMPC(z(i)) = 10.0 * i;
        morv::INITMAT(c.s.ctl, c.rock, c.s.lay, c.s.nod);
        const auto& n = c.s.nod;
        for (int i = 1; i <= 4; ++i) {
            for (int j = 1; j <= 4; ++j) {
                double want = 0.0;
                if (idamp == 3) {
                    const double dk = i == j ? 1.0 : -1.0;
                    if (std::abs(i - j) == 1) want = dk * 10.0 * std::min(i, j) / 2.0;
                    if (i == j) want = (i > 1 ? 10.0 * (i - 1) / 2.0 : 0.0) + (i < 4 ? 10.0 * i / 2.0 : 0.0);
                } else if (idamp != 1) {
                    want = 0.2 * at(n.MMAT, i, j) + 0.003 * at(n.KMAT, i, j);
                }
                if (i == 4 && j == 4) want += c.rock.WBASE;
                EXPECT_NEAR(at(n.CMAT, i, j), want, 1e-12) << i << "," << j;
            }
        }
    }
}

TEST(Matrices, RayleighDampingFollowsEveryChangeOfTheInitialModuli) {
    // A drained column (NLW > 0) with IDAMP 2: every renewal of the matrices has the damping
    // ALPHA M + BETA K(G0) of the moduli of that moment, whether or not they changed since the
    // last renewal (the sub-steps of a pass renew with unchanged moduli) and whether or not the
    // masses were renewed with them. Layer k has k = G0 / H; with H = 2, G0 = 4000: 2000.
    for (int indela : {0, 1}) {
        SCOPED_TRACE(indela);
        Column c(3, indela, 2);
        c.s.ctl.NLW = 3;
        c.uniform(2.0, 1.8, 4000.0);
        c.elasticBase(2.0, 40000.0);
        c.s.ctl.ALPHA = 0.2;
        c.s.ctl.BETA = 0.003;
        morv::INITMAT(c.s.ctl, c.rock, c.s.lay, c.s.nod);
        const auto expectRayleigh = [&](double g2, double rho2) {
            // Node 2 joins layers 1 and 2, node 3 layers 2 and 3.
            const double k1 = 4000.0 / 2.0, k2 = g2 / 2.0, k3 = 4000.0 / 2.0;
            const double m2 = (1.8 / kG + rho2) * 2.0 * 0.5;
            const auto& C = c.s.nod.CMAT;
            EXPECT_DOUBLE_EQ(at(C, 2, 2), 0.2 * m2 + 0.003 * (k1 + k2));
            EXPECT_DOUBLE_EQ(at(C, 2, 3), 0.003 * -k2);
            EXPECT_DOUBLE_EQ(at(C, 3, 3), 0.2 * (rho2 + 1.8 / kG) * 2.0 * 0.5 + 0.003 * (k2 + k3));
        };
        for (const int irnm : {0, 1}) {
            SCOPED_TRACE(irnm);
            const double rho2 = c.s.lay.RHO(2);
            morv::RENEWMAT(c.s.ctl, c.rock, irnm, c.s.lay, c.s.nod, 0.0, 0.0);
            expectRayleigh(4000.0, rho2);
            morv::RENEWMAT(c.s.ctl, c.rock, irnm, c.s.lay, c.s.nod, 0.0, 0.0);  // unchanged moduli
            expectRayleigh(4000.0, rho2);
            c.s.lay.G0(2) = 3000.0;  // drainage changed one modulus
            morv::RENEWMAT(c.s.ctl, c.rock, irnm, c.s.lay, c.s.nod, 0.0, 0.0);
            expectRayleigh(3000.0, rho2);
            c.s.lay.G0(2) = 4000.0;
            morv::RENEWMAT(c.s.ctl, c.rock, irnm, c.s.lay, c.s.nod, 0.0, 0.0);
            expectRayleigh(4000.0, rho2);
        }
        // A renewal of the masses alone (same moduli) renews the damping with them.
        c.s.lay.RHO(2) = 2.0 / kG;
        morv::RENEWMAT(c.s.ctl, c.rock, 1, c.s.lay, c.s.nod, 0.0, 0.0);
        expectRayleigh(4000.0, 2.0 / kG);
    }
}

// ---------------------------------------------------------------------------------------------
// Equilibrium identities of EQMOTION and RENEWMAT

// A column in a deformed, moving state with stresses off the tangent line, as after a
// nonlinear step: TAU(i) = 0.6 GTAN(i) GAM(i) + 0.1 sign.
void deformedState(Column& c) {
    auto& l = c.s.lay;
    auto& n = c.s.nod;
    const int NL = c.s.ctl.NL;
    for (int i = 1; i <= NL + 1; ++i) {
        n.DIS(z(i)) = 0.001 * std::sin(0.7 * i);
        n.VEL(z(i)) = 0.02 * std::cos(1.3 * i);
    }
    for (int i = 1; i <= NL; ++i) {
        l.GAM(z(i)) = (n.DIS(z(i + 1)) - n.DIS(z(i))) / l.THICK(z(i));
        l.GTAN(z(i)) = l.G0(z(i)) * (0.5 + 0.1 * i);
        l.TAU(z(i)) = 0.6 * l.GTAN(z(i)) * l.GAM(z(i)) + 0.1;
    }
}

TEST(Equilibrium, RenewalBalancesMassTimesAccelerationWithTheLayerStresses) {
    // M a = (TAU(i) - TAU(i-1)) at soil nodes; at an elastic base node
    // m a = GBASE vb - TAU(NL) - WBASE v. On a rigid base the base node's mass does not load
    // node NL, and the base node takes the base acceleration.
    for (int indela : {0, 1}) {
        for (int n : {1, 2, 4}) {
            SCOPED_TRACE(indela * 10 + n);
            Column c(n, indela, 1);
            c.uniform(3.0, 1.9, 6000.0);
            c.elasticBase(2.1, 60000.0);
            morv::INITMAT(c.s.ctl, c.rock, c.s.lay, c.s.nod);
            deformedState(c);
            const double vb = 0.05, ab = 0.7;
            morv::RENEWMAT(c.s.ctl, c.rock, 1, c.s.lay, c.s.nod, vb, ab);
            const auto& l = c.s.lay;
            const auto& nd = c.s.nod;
            for (int i = 1; i <= n; ++i) {
                const double force = l.TAU(z(i)) - (i > 1 ? l.TAU(z(i - 1)) : 0.0);
                EXPECT_NEAR(at(nd.MMAT, i, i) * nd.ACC(z(i)), force, 1e-12) << i;
            }
            if (indela == 1) {
                const double fb = c.rock.GBASE * vb - l.TAU(z(n)) - c.rock.WBASE * nd.VEL(z(n + 1));
                EXPECT_NEAR(at(nd.MMAT, n + 1, n + 1) * nd.ACC(z(n + 1)), fb, 1e-12);
            } else {
                EXPECT_EQ(nd.ACC(z(n + 1)), ab);
            }
            // KMAT now holds the tangent moduli.
            EXPECT_DOUBLE_EQ(at(nd.KMAT, 1, 1), l.GTAN(1) / l.THICK(1));
        }
    }
}

TEST(Equilibrium, StepWithPseudoForcesFollowsTheLinearisedLayerStresses) {
    // After the renewal, one Newmark step satisfies M a' = (T(i) - T(i-1)) at the soil nodes with
    // the linearised stresses T(i) = TAU(i) + GTAN(i) (GAMN(i) - GAM(i)) at the step's new
    // strains; the strains are the displacement differences over the thickness; a rigid base
    // node follows the input.
    for (int indela : {0, 1}) {
        for (int n : {1, 2, 5}) {
            SCOPED_TRACE(indela * 10 + n);
            Column c(n, indela, 1);
            c.uniform(2.5, 1.7, 5000.0);
            c.elasticBase(2.1, 60000.0);
            morv::INITMAT(c.s.ctl, c.rock, c.s.lay, c.s.nod);
            deformedState(c);
            morv::RENEWMAT(c.s.ctl, c.rock, 1, c.s.lay, c.s.nod, 0.03, 0.4);
            const morv::Newmark nm = morv::Newmark::forStep(0.01);
            const double ub = 0.002, vb = 0.04, ab = -0.3;
            morv::EQMOTION(c.s.ctl, c.rock, nm, c.s.lay, c.s.nod, ub, vb, ab);
            const auto& l = c.s.lay;
            const auto& nd = c.s.nod;
            auto T = [&](int i) { return l.TAU(z(i)) + l.GTAN(z(i)) * (l.GAMN(z(i)) - l.GAM(z(i))); };
            for (int i = 1; i <= n; ++i) {
                const double force = T(i) - (i > 1 ? T(i - 1) : 0.0);
                EXPECT_NEAR(at(nd.MMAT, i, i) * nd.ACCN(z(i)), force, 1e-10) << i;
                EXPECT_NEAR(l.GAMN(z(i)), (nd.DISN(z(i + 1)) - nd.DISN(z(i))) / l.THICK(z(i)), 1e-15);
            }
            if (indela == 0) {
                EXPECT_EQ(nd.DISN(z(n + 1)), ub);
                EXPECT_EQ(nd.VELN(z(n + 1)), vb);
                EXPECT_EQ(nd.ACCN(z(n + 1)), ab);
            } else {
                const double fb = -T(n) + c.rock.GBASE * vb - c.rock.WBASE * nd.VELN(z(n + 1));
                EXPECT_NEAR(at(nd.MMAT, n + 1, n + 1) * nd.ACCN(z(n + 1)), fb, 1e-10);
            }
            // Newmark's relations between the old and new motion.
            for (int i = 1; i <= c.N(); ++i) {
                const double a0 = nd.ACC(z(i)), a1 = nd.ACCN(z(i));
                EXPECT_NEAR(nd.VELN(z(i)), nd.VEL(z(i)) + 0.005 * (a0 + a1), 1e-15);
                EXPECT_NEAR(nd.DISN(z(i)), nd.DIS(z(i)) + 0.01 * nd.VEL(z(i)) + 0.25e-4 * (a0 + a1), 1e-15);
            }
        }
    }
}

TEST(Equilibrium, StepWithViscousLayersAddsTheirViscousStresses) {
    // IDAMP = 3: layer i carries besides its linearised stress T(i) the viscous stress
    // V(i) = DAMPC(i) (VELN(i+1) - VELN(i)) / THICK(i) at the step's end, so that
    // M a' = (T(i) + V(i)) - (T(i-1) + V(i-1)) at the soil nodes. On a rigid base the bottom layer
    // takes the base velocity as VELN(NN); on an elastic base the base node also carries the
    // dashpot: m a' = GBASE vb - WBASE VELN(NN) - T(NL) - V(NL).
    for (int indela : {0, 1}) {
        for (int n : {1, 2, 5}) {
            SCOPED_TRACE(indela * 10 + n);
            Column c(n, indela, 3);
            c.uniform(2.5, 1.7, 5000.0);
            c.elasticBase(2.1, 60000.0);
            for (int i = 1; i <= n; ++i) c.s.lay.DAMPC(z(i)) = 15.0 + 4.0 * i;
            morv::INITMAT(c.s.ctl, c.rock, c.s.lay, c.s.nod);
            deformedState(c);
            morv::RENEWMAT(c.s.ctl, c.rock, 1, c.s.lay, c.s.nod, 0.03, 0.4);
            const morv::Newmark nm = morv::Newmark::forStep(0.01);
            const double ub = 0.002, vb = 0.04, ab = -0.3;
            morv::EQMOTION(c.s.ctl, c.rock, nm, c.s.lay, c.s.nod, ub, vb, ab);
            const auto& l = c.s.lay;
            const auto& nd = c.s.nod;
            auto S = [&](int i) {
                const double T = l.TAU(z(i)) + l.GTAN(z(i)) * (l.GAMN(z(i)) - l.GAM(z(i)));
                const double V = l.DAMPC(z(i)) * (nd.VELN(z(i + 1)) - nd.VELN(z(i))) / l.THICK(z(i));
                return T + V;
            };
            for (int i = 1; i <= n; ++i) {
                const double force = S(i) - (i > 1 ? S(i - 1) : 0.0);
                EXPECT_NEAR(at(nd.MMAT, i, i) * nd.ACCN(z(i)), force, 1e-10) << i;
            }
            if (indela == 1) {
                const double fb = -S(n) + c.rock.GBASE * vb - c.rock.WBASE * nd.VELN(z(n + 1));
                EXPECT_NEAR(at(nd.MMAT, n + 1, n + 1) * nd.ACCN(z(n + 1)), fb, 1e-10);
            } else {
                EXPECT_EQ(nd.VELN(z(n + 1)), vb);
            }
        }
    }
}

TEST(Equilibrium, MassRenewalFollowsIRNMAndTheBase) {
    // Elastic base with IRNM = 3: the mass matrix is rebuilt at every renewal while the mass
    // solve keeps the factors of the initial matrix; a rigid base rebuilds nothing.
    for (int indela : {0, 1}) {
        SCOPED_TRACE(indela);
        Column c(3, indela, 1);
        c.uniform(2.0, 1.8, 5000.0);
        c.elasticBase(2.0, 50000.0);
        morv::INITMAT(c.s.ctl, c.rock, c.s.lay, c.s.nod);
        const double m1 = at(c.s.nod.MMAT, 2, 2);
        const morv::Mat1<double> factors = c.s.nod.MFAC;
        c.s.lay.RHO(1) *= 1.5;  // drainage changed the layer's mass
        morv::RENEWMAT(c.s.ctl, c.rock, 3, c.s.lay, c.s.nod, 0.0, 0.0);
        const double m2 = at(c.s.nod.MMAT, 2, 2);
        if (indela == 1)
            EXPECT_GT(m2, m1);
        else
            EXPECT_EQ(m2, m1);
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 3; ++j) EXPECT_EQ(c.s.nod.MFAC(z(j), z(i)), factors(z(j), z(i)));
    }
}

TEST(Equilibrium, RayleighDampingFollowsTheRenewedInitialModuli) {
    // IDAMP = 2 with IRNM != 0 (or saturated layers): C = ALPHA M + BETA K(G0) with the new G0,
    // not the tangent moduli, plus the dashpot. IDAMP = 2 with IRNM = 0 and no saturated
    // layers, or any IDAMP other than 2, keeps the matrix built at the start.
    struct Case { int idamp, irnm; bool renewed; };
    const Case cases[] = {{2, 1, true}, {2, 0, false}, {0, 1, false}};
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.idamp * 10 + cs.irnm);
        Column c(3, 1, cs.idamp);
        c.uniform(2.0, 1.8, 5000.0);
        c.elasticBase(2.0, 50000.0);
        c.s.ctl.ALPHA = 0.1;
        c.s.ctl.BETA = 0.002;
        morv::INITMAT(c.s.ctl, c.rock, c.s.lay, c.s.nod);
        const morv::Mat1<double> before = c.s.nod.CMAT;
        for (int i = 1; i <= 3; ++i) {
            c.s.lay.G0(z(i)) = 8000.0 + 1000.0 * i;
            c.s.lay.GTAN(z(i)) = 1000.0;
        }
        morv::RENEWMAT(c.s.ctl, c.rock, cs.irnm, c.s.lay, c.s.nod, 0.0, 0.0);
        morv::Mat1<double> k0(3, 4);
        morv::stiffnessWithBase(c.s.ctl, c.s.lay.G0, c.s.lay, k0);
        for (int i = 1; i <= 4; ++i) {
            for (int j = 1; j <= 4; ++j) {
                double want = at(before, i, j);
                if (cs.renewed) {
                    want = 0.1 * at(c.s.nod.MMAT, i, j) + 0.002 * at(k0, i, j);
                    if (i == 4 && j == 4) want += c.rock.WBASE;
                }
                EXPECT_NEAR(at(c.s.nod.CMAT, i, j), want, 1e-12) << i << "," << j;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// A linear column stepped through time

// Records of a harmonic base acceleration A sin(w t), switched on smoothly over `rampPeriods`,
// integrated to velocity and displacement by the same Newmark relations as the column.
struct HarmonicWave : morv::WaveRecordSource {
    std::vector<double> values;
    size_t pos = 0;
    HarmonicWave(double A, double w, double dt, int nstep, double rampPeriods) {
        const double tr = rampPeriods * 2.0 * kPi / w;
        double a0 = 0.0, v0 = 0.0, d0 = 0.0;
        for (int k = 0; k < nstep; ++k) {
            const double t = k * dt;
            const double env = t < tr ? std::pow(std::sin(0.5 * kPi * t / tr), 2) : 1.0;
            const double a = A * env * std::sin(w * t);
            const double v = k == 0 ? 0.0 : v0 + (a + a0) * dt / 2.0;
            const double d = k == 0 ? 0.0 : d0 + dt * v0 + dt * dt / 4.0 * a0 + dt * dt / 4.0 * a;
            values.insert(values.end(), {a, v, d});
            a0 = a;
            v0 = v;
            d0 = d;
        }
    }
    void readRecord(double* into, int count) override {
        for (int i = 0; i < count; ++i) into[i] = values.at(pos++);
        pos += static_cast<size_t>(255 - count);
    }
};

// Steady amplitude of a sampled signal at frequency w over its last `periods` periods.
double amplitude(const std::vector<double>& x, double w, double dt, int samplesPerPeriod, int periods) {
    const size_t n = static_cast<size_t>(samplesPerPeriod * periods);
    double c = 0.0, s = 0.0;
    for (size_t k = x.size() - n; k < x.size(); ++k) {
        c += x[k] * std::cos(w * dt * static_cast<double>(k));
        s += x[k] * std::sin(w * dt * static_cast<double>(k));
    }
    return 2.0 / static_cast<double>(n) * std::hypot(c, s);
}

// Runs the column through the wave with the passes of the time loop of a total-stress analysis:
// equation of motion, stresses, reversal memory, commit, renewal of the layers with the fetch of
// the next base motion, then the matrix renewal (dynamic equilibrium) or the plain carry-over of
// the accelerations. Returns the ratio of the steady surface to base acceleration amplitudes.
double surfaceAmplification(Column& c, double w, int samplesPerPeriod, int periods, int measuredPeriods) {
    const double dt = 2.0 * kPi / w / samplesPerPeriod;
    const int nstep = samplesPerPeriod * periods;
    HarmonicWave wave(1.0, w, dt, nstep, 6.0);
    morv::BaseMotionFetch fetch(wave, 3 * nstep);
    morv::BaseMotion base, base0;
    auto& ctl = c.s.ctl;
    auto& l = c.s.lay;
    auto& nd = c.s.nod;
    const morv::Newmark nm = morv::Newmark::forStep(dt);

    morv::LAYRENEW(ctl, l, 0, fetch, base);  // tangents and the first base motion (time 0)
    morv::INITMAT(ctl, c.rock, l, nd);
    std::vector<double> surface, input;
    for (int pass = 1; pass <= nstep; ++pass) {
        morv::EQMOTION(ctl, c.rock, nm, l, nd, base.BDIS, base.BVEL, base.BACC);
        surface.push_back(nd.ACCN(1));
        input.push_back(base.BACC);
        morv::HYSTALL(ctl, l, c.warn);
        morv::REVMEM(ctl, l);
        for (int i = 1; i <= ctl.NL; ++i) {
            l.TAU(z(i)) = l.TAUN(z(i));
            l.GAM(z(i)) = l.GAMN(z(i));
        }
        for (int i = 1; i <= ctl.NN; ++i) {
            nd.DIS(z(i)) = nd.DISN(z(i));
            nd.VEL(z(i)) = nd.VELN(z(i));
        }
        base0 = base;
        morv::LAYRENEW(ctl, l, ctl.NLW, fetch, base);
        if (ctl.IRCAL == 1) {
            morv::RENEWMAT(ctl, c.rock, ctl.IRNM, l, nd, base0.BVEL, base0.BACC);
        } else {
            for (int i = 1; i <= ctl.NN; ++i) {
                nd.ACC(z(i)) = nd.ACCN(z(i));
                nd.ACCN(z(i)) = 0.0;
            }
        }
    }
    EXPECT_TRUE(c.listing.calls.empty());
    return amplitude(surface, w, dt, samplesPerPeriod, measuredPeriods) /
           amplitude(input, w, dt, samplesPerPeriod, measuredPeriods);
}

TEST(LinearColumn, ElasticBaseGivesTheAmplificationOfALayerOnAHalfSpace) {
    // Surface over incident motion of a uniform layer on an elastic half-space:
    // 2 / sqrt(cos^2 kH + a^2 sin^2 kH), k = w / Vs, a = rho Vs / (rho_b Vb).
    // H = 20 m in 10 sub-layers, Vs = 200 m/s (unit weight 1.8), base Vb = 600 m/s (2.0): a = 0.3.
    const double H = 20.0, gs = 1.8, Vs = 200.0, gb = 2.0, Vb = 600.0;
    const double a = gs * Vs / (gb * Vb);
    for (double kH : {0.5, 1.0, 2.0}) {
        for (int ircal : {1, 0}) {
            SCOPED_TRACE(kH * 10 + ircal);
            Column c(10, 1, 1);
            c.s.ctl.IRCAL = ircal;
            c.uniform(H / 10.0, gs, gs / kG * Vs * Vs);
            c.elasticBase(gb, gb / kG * Vb * Vb);
            const double w = kH * Vs / H;
            const double want = 2.0 / std::sqrt(std::pow(std::cos(kH), 2) + a * a * std::pow(std::sin(kH), 2));
            EXPECT_NEAR(surfaceAmplification(c, w, 200, 40, 10), want, 0.02 * want);
        }
    }
}

TEST(LinearColumn, RigidBaseGivesTheAmplificationOfAUniformLayer) {
    // A uniform layer on a rigid base: surface over base motion 1 / cos(wH / Vs). The base drives
    // the column through the bottom layer only; loading node NL with the base node's mass times
    // the base acceleration as well would cancel the forcing (a single layer would show 1).
    struct Case { int layers; double kH; double tol; };
    // Tolerances: the lumped single layer is 1 / (1 - (kH)^2 / 2) instead of 1 / cos kH (0.04 %
    // at kH = 0.3, 0.3 % at 0.5); ten sub-layers are within 0.1 %.
    const Case cases[] = {{1, 0.3, 0.005}, {1, 0.5, 0.02}, {10, 1.0, 0.003}, {10, 0.5, 0.003}};
    const double H = 10.0, gs = 1.8, Vs = 150.0;
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.layers * 10 + cs.kH);
        Column c(cs.layers, 0, 1);
        c.uniform(H / cs.layers, gs, gs / kG * Vs * Vs);
        const double w = cs.kH * Vs / H;
        const double want = 1.0 / std::cos(cs.kH);
        EXPECT_NEAR(surfaceAmplification(c, w, 200, 60, 20), want, cs.tol * want);
    }
}

}  // namespace
