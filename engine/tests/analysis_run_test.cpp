// analysis_run_test.cpp - whole runs of the built IO.Morv, checked through the result files.
//
// The numbers come from physics: identities between the recorded quantities of every step
// (strain from displacements, nodal equilibrium), the symmetry of the column under a negated
// wave, the rest state under no wave, and the steady-state amplification of linear columns.
// Units are the engine's: m, s, tf/m2, unit weights in tf/m3 (mass density = unit weight / ACG).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "deck_builder.h"
#include "engine_run.h"
#include "result_reader.h"

using morv::test::EngineRun;
using morv::test::fld;
using morv::test::readF20;
using morv::test::readTim;
using morv::test::StepRecord;
using morv::test::TimeHistory;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kG = 9.81;
// Relative rounding of one single-precision value.
constexpr double kFloatEps = 5.97e-8;

const std::filesystem::path kExamples = std::filesystem::path(MORV_SOURCE_DIR) / "examples";

// The sample case: five layers (thickness, unit weight) on an elastic base, no surcharge.
const double kThick[] = {1.5, 1.5, 2.0, 2.0, 2.0};
const double kUnitWeight[] = {1.65, 1.8, 1.8, 1.8, 1.85};

std::string num(double x, const char* fmt = "%.4f") {
    char b[40];
    std::snprintf(b, sizeof b, fmt, x);
    return b;
}

class AnalysisRun : public EngineRun {
protected:
    // The lines of the sample deck, or of its effective-stress twin (same column and wave).
    std::vector<std::string> sampleDeck(bool effectiveTwin = false) const {
        std::vector<std::string> lines;
        std::string t = morv::test::slurp(effectiveTwin ? kExamples / "effective" / "FORT.5" : kExamples / "FORT.5");
        std::size_t pos = 0;
        while (pos < t.size()) {
            std::size_t e = t.find("\r\n", pos);
            lines.push_back(t.substr(pos, e - pos));
            pos = e + 2;
        }
        return lines;
    }
    // Runs a deck (with the sample's wave file beside it) and reads both time-history files.
    void runDeck(const std::vector<std::string>& deck) {
        writeLines("FORT.5", deck);
        copyIn(kExamples / "NIS090.AT2", "NIS090.AT2");
        auto r = run();
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_NO_THROW(f20 = readF20(path("F.20")));
        ASSERT_NO_THROW(tim = readTim(path("MORVENTA.tim")));
    }
    TimeHistory f20, tim;
};

// ---------------------------------------------------------------------------------------------
// Record sequences

TEST_F(AnalysisRun, SampleCaseRecordSequences) {
    ASSERT_NO_FATAL_FAILURE(runDeck(sampleDeck()));
    const std::string title = "IO_Morventa sample: total stress, 5 layers, Kobe 1995 NIS090";
    EXPECT_EQ(f20.title, title);
    EXPECT_EQ(tim.title, title + "    ");
    EXPECT_EQ(f20.waveName, "NIS090.AT2          ");
    EXPECT_EQ(tim.waveName, "NIS090.AT2          ");
    // 20 s at 0.01 s: 2000 intervals, 2001 passes from time 0.
    for (const TimeHistory* h : {&f20, &tim}) {
        EXPECT_EQ(h->NL, 5);
        EXPECT_EQ(h->NLW, 0);
        EXPECT_EQ(h->NSTEP, 2001);
        EXPECT_EQ(h->DT, 0.01f);
    }
    // Initial vertical stress at mid-layer of a dry column: the weight above it.
    ASSERT_EQ(tim.sigvp.size(), 6u);
    EXPECT_EQ(tim.sigvp[0], 0.0f);  // no surcharge
    double above = 0.0;
    for (int i = 0; i < 5; ++i) {
        const double want = above + kUnitWeight[i] * kThick[i] / 2.0;
        above += kUnitWeight[i] * kThick[i];
        EXPECT_NEAR(f20.sigvp[static_cast<std::size_t>(i)], want, 2e-6 * want) << "layer " << i + 1;
        EXPECT_EQ(tim.sigvp[static_cast<std::size_t>(i) + 1], f20.sigvp[static_cast<std::size_t>(i)]);
        EXPECT_EQ(tim.thick[static_cast<std::size_t>(i)], static_cast<float>(kThick[i]));
    }
    // The first pass is the column at rest at time 0; then one pass per DT.
    const StepRecord& s0 = f20.steps.front();
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(s0.acc(i), 0.0f) << i;
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(s0.tau(i), 0.0f);
        EXPECT_EQ(s0.gam(i), 0.0f);
        EXPECT_EQ(s0.sigv(i), f20.sigvp[static_cast<std::size_t>(i) - 1]);
        EXPECT_EQ(s0.pwp(i), 0.0f);
    }
    for (std::size_t k = 0; k < f20.steps.size(); ++k)
        ASSERT_NEAR(f20.steps[k].time(), 0.01 * static_cast<double>(k), 1e-6 * (1.0 + 0.01 * static_cast<double>(k)))
            << "pass " << k + 1;
    // The binary records carry the same single-precision values as the text ones.
    for (std::size_t k = 0; k < f20.steps.size(); ++k) ASSERT_EQ(tim.steps[k].v, f20.steps[k].v) << "pass " << k + 1;
    EXPECT_EQ(tim.layerMax, f20.layerMax);
    EXPECT_EQ(tim.baseMax, f20.baseMax);
}

// ---------------------------------------------------------------------------------------------
// Maxima

// Signed value of largest magnitude over the passes; the first one wins a tie.
float scanMax(const TimeHistory& h, float (StepRecord::*get)(int) const, int i) {
    float m = 0.0f;
    for (const auto& s : h.steps)
        if (std::fabs((s.*get)(i)) > std::fabs(m)) m = (s.*get)(i);
    return m;
}

TEST_F(AnalysisRun, MaximaRecordsEqualAScanOfTheSteps) {
    ASSERT_NO_FATAL_FAILURE(runDeck(sampleDeck()));
    const int NL = f20.NL;
    std::vector<float> want;
    for (int i = 1; i <= NL; ++i) {
        want.push_back(scanMax(f20, &StepRecord::acc, i));
        want.push_back(scanMax(f20, &StepRecord::dis, i));
        want.push_back(scanMax(f20, &StepRecord::tau, i));
        want.push_back(scanMax(f20, &StepRecord::gam, i));
        want.push_back(scanMax(f20, &StepRecord::pwp, i));
    }
    const std::vector<float> wantBase = {scanMax(f20, &StepRecord::acc, NL + 1),
                                         scanMax(f20, &StepRecord::dis, NL + 1)};
    EXPECT_EQ(f20.layerMax, want);
    EXPECT_EQ(f20.baseMax, wantBase);
    EXPECT_NE(want[0], 0.0f);  // the column did move

    // MORVENTA.max ends with one line of five values per layer and the line of the base, in E15.8.
    auto lines = morv::test::e15Lines(path("MORVENTA.max"), 0);
    ASSERT_GE(lines.size(), static_cast<std::size_t>(NL + 1));
    lines.erase(lines.begin(), lines.end() - (NL + 1));
    for (int i = 0; i < NL; ++i) {
        ASSERT_EQ(lines[static_cast<std::size_t>(i)].size(), 5u) << "layer " << i + 1;
        for (int j = 0; j < 5; ++j) {
            const double w = want[static_cast<std::size_t>(5 * i + j)];
            // 8 significant digits of the double maximum against its single-precision copy.
            EXPECT_NEAR(lines[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)], w, 1e-7 * std::fabs(w))
                << "layer " << i + 1 << " value " << j + 1;
        }
    }
    ASSERT_EQ(lines.back().size(), 2u);
    for (int j = 0; j < 2; ++j)
        EXPECT_NEAR(lines.back()[static_cast<std::size_t>(j)], wantBase[static_cast<std::size_t>(j)],
                    1e-7 * std::fabs(wantBase[static_cast<std::size_t>(j)]));
}

// ---------------------------------------------------------------------------------------------
// Identities of a nonlinear run

TEST_F(AnalysisRun, StrainIsTheDisplacementDifferenceOverTheThickness) {
    // GAM(i) = (DIS(i+1) - DIS(i)) / THICK(i); the recorded displacements are relative to the
    // base, whose own relative displacement is 0 (its column holds the absolute one).
    // The sample case and its effective-stress twin.
    for (bool twin : {false, true}) {
        SCOPED_TRACE(twin ? "effective-stress twin" : "sample case");
        ASSERT_NO_FATAL_FAILURE(runDeck(sampleDeck(twin)));
        const int NL = f20.NL;
        double largest = 0.0;
        for (const auto& s : f20.steps) {
            for (int i = 1; i <= NL; ++i) {
                const double top = s.dis(i), below = i == NL ? 0.0 : s.dis(i + 1);
                const double gH = static_cast<double>(s.gam(i)) * kThick[i - 1];
                largest = std::max(largest, std::fabs(gH));
                ASSERT_NEAR(gH, below - top, 3.0 * kFloatEps * (std::fabs(top) + std::fabs(below) + std::fabs(gH)))
                    << "time " << s.time() << " layer " << i;
            }
        }
        EXPECT_GT(largest, 1e-3);  // the strains are not trivially zero (the sample reaches 1e-2)
    }
}

TEST_F(AnalysisRun, NodalMassTimesAccelerationBalancesTheLayerStresses) {
    // Dynamic equilibrium performed and no damping: m(i) ACC(i) = TAU(i) - TAU(i-1) for the
    // soil nodes, m(i) the half masses of the layers on either side (node 1: the top half of
    // layer 1, no surcharge). Accelerations are absolute. The sample case and its
    // effective-stress twin (undrained: the masses stay those of the cards).
    for (bool twin : {false, true}) {
        SCOPED_TRACE(twin ? "effective-stress twin" : "sample case");
        ASSERT_NO_FATAL_FAILURE(runDeck(sampleDeck(twin)));
        const int NL = f20.NL;
        for (const auto& s : f20.steps) {
            for (int i = 1; i <= NL; ++i) {
                const double m = kUnitWeight[i - 1] / kG * kThick[i - 1] / 2.0 +
                                 (i > 1 ? kUnitWeight[i - 2] / kG * kThick[i - 2] / 2.0 : 0.0);
                const double tauBelow = s.tau(i), tauAbove = i > 1 ? s.tau(i - 1) : 0.0;
                const double ma = m * s.acc(i);
                ASSERT_NEAR(ma, tauBelow - tauAbove,
                            4.0 * kFloatEps * (std::fabs(tauBelow) + std::fabs(tauAbove) + std::fabs(ma)))
                    << "time " << s.time() << " node " << i;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Symmetry and rest

TEST_F(AnalysisRun, NegatedWaveNegatesTheResponse) {
    // Columns 21-30 of the wave card hold the multiplier of the wave values.
    auto deck = sampleDeck();
    ASSERT_NO_FATAL_FAILURE(runDeck(deck));
    const TimeHistory plus = f20;
    deck[2] = deck[2].substr(0, 20) + fld("-9.81", 10) + deck[2].substr(30);
    ASSERT_NO_FATAL_FAILURE(runDeck(deck));
    const TimeHistory& minus = f20;
    ASSERT_EQ(minus.steps.size(), plus.steps.size());
    const int NL = plus.NL;
    const std::size_t kinematicEnd = static_cast<std::size_t>(5 * NL + 4);  // TIME, A, V, D, TAU, GAM
    for (std::size_t k = 0; k < plus.steps.size(); ++k) {
        const auto &p = plus.steps[k].v, &m = minus.steps[k].v;
        ASSERT_EQ(m[0], p[0]);
        for (std::size_t j = 1; j < p.size(); ++j) {
            const float want = j < kinematicEnd ? -p[j] : p[j];  // SIGV and pore pressure keep their sign
            ASSERT_EQ(m[j], want) << "pass " << k + 1 << " value " << j;
        }
    }
    for (std::size_t j = 0; j < plus.layerMax.size(); ++j)
        EXPECT_EQ(minus.layerMax[j], j % 5 == 4 ? plus.layerMax[j] : -plus.layerMax[j]) << j;
}

TEST_F(AnalysisRun, ZeroWaveLeavesTheColumnAtRest) {
    // The sample column under (a) a wave of 100 zeros on the deck - "(8F10.2)" takes 13 lines
    // (12 of 8, one of 4) - and (b) a harmonic wave of amplitude 0 (period 0.5 s) for 1 s.
    // Either way 100 intervals of 0.01 s: passes at 0, 0.01, ..., 1.0 s.
    const auto deck = sampleDeck();
    std::vector<std::string> zeros(deck.begin(), deck.begin() + 2);
    zeros.push_back(fld("1", 1) + fld("", 1) + fld("", 3) + fld("100", 5) + fld("0.01", 5) + fld("", 5) +
                    fld("1.0", 10) + fld("", 10) + std::string("(8F10.2)").append(8, ' ') + fld("0", 4));
    for (int n = 100; n > 0; n -= 8) {
        std::string l;
        for (int j = 0; j < std::min(n, 8); ++j) l += fld("0.0", 10);
        zeros.push_back(l);
    }
    zeros.insert(zeros.end(), deck.begin() + 3, deck.end());
    std::vector<std::string> harmonic = deck;
    harmonic[2] = fld("4", 1) + fld("", 1) + fld("", 3) + fld("", 5) + fld("0.01", 5) + fld("1.0", 5) + fld("0.0", 10) +
                  fld("0.5", 10);
    for (const auto* lines : {&zeros, &harmonic}) {
        SCOPED_TRACE(lines == &zeros ? "zeros on the deck" : "harmonic wave of amplitude 0");
        ASSERT_NO_FATAL_FAILURE(runDeck(*lines));
        EXPECT_EQ(f20.waveName, std::string(20, ' '));
        EXPECT_EQ(f20.NSTEP, 101);
        const int NL = f20.NL;
        for (const auto& s : f20.steps) {
            for (int j = 1; j < 5 * NL + 4; ++j)
                ASSERT_EQ(s.v[static_cast<std::size_t>(j)], 0.0f) << s.time() << " " << j;
            for (int i = 1; i <= NL; ++i) {
                ASSERT_EQ(s.sigv(i), f20.sigvp[static_cast<std::size_t>(i) - 1]);
                ASSERT_EQ(s.pwp(i), 0.0f);
            }
        }
        for (float x : f20.layerMax) EXPECT_EQ(x, 0.0f);
        for (float x : f20.baseMax) EXPECT_EQ(x, 0.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Linear columns under a harmonic wave

struct LinearColumn {
    int layers = 10;
    double H = 20.0, unitWeight = 1.8, Vs = 200.0;
    bool elasticBase = true;
    double baseUnitWeight = 2.0, Vb = 600.0;
    double beta = 0.0;  // stiffness-proportional damping (IDAMP 2 with ALPHA 0); 0: none (IDAMP 1)
};

// The deck of a uniform column of hyperbolic layers whose strength (1.0E6 tf/m2) keeps them
// elastic: at the strains of a 1 m/s2 wave (1e-4 and less) G gamma / TAUF < 1e-6, so the secant
// and tangent moduli stay within 1e-6 of G0. Harmonic wave: amplitude 1 m/s2, period T, step DT.
std::vector<std::string> linearDeck(const LinearColumn& c, double T, double DT, double TEND) {
    morv::test::DeckFields d;
    d.title = "Linear column";
    d.indela = c.elasticBase ? "1" : "0";
    d.idamp = c.beta > 0 ? "2" : "1";
    d.alpha = c.beta > 0 ? "0.0" : "";
    d.beta = c.beta > 0 ? num(c.beta, "%.5f") : "";
    d.nl = std::to_string(c.layers);
    std::vector<std::string> lines = {morv::test::card1(d), morv::test::card2(d)};
    lines.push_back(fld("4", 1) + fld("", 1) + fld("", 3) + fld("", 5) + fld(num(DT, "%.3f"), 5) +
                    fld(num(TEND, "%.1f"), 5) + fld("1.0", 10) + fld(num(T, "%.6f"), 10));
    const double h = c.H / c.layers;
    const double G0 = c.unitWeight / kG * c.Vs * c.Vs;
    for (int i = 1; i <= c.layers; ++i) {
        lines.push_back("    1    0000       " + fld(num(h), 10) + fld(num(c.unitWeight), 10) + fld("0.0", 10) +
                        fld("1.0E6", 10) + fld("0.5", 10) + fld(num(G0, "%.3f"), 10));
        lines.push_back(fld("2.17", 10) + fld("0.4", 10) + fld("", 20) + fld("0.5", 10) + fld("0.0", 10) +
                        fld("0.03", 10));
    }
    if (c.elasticBase)
        lines.push_back(fld(num(c.baseUnitWeight), 10) + fld(num(c.baseUnitWeight / kG * c.Vb * c.Vb, "%.2f"), 10));
    return lines;
}

// Steady amplitude at frequency w of a recorded series over its last `n` passes.
double amplitude(const TimeHistory& h, float (StepRecord::*get)(int) const, int node, double w, std::size_t n) {
    double c = 0.0, s = 0.0;
    for (std::size_t k = h.steps.size() - n; k < h.steps.size(); ++k) {
        const double t = h.DT * static_cast<double>(k);
        const double x = (h.steps[k].*get)(node);
        c += x * std::cos(w * t);
        s += x * std::sin(w * t);
    }
    return 2.0 / static_cast<double>(n) * std::hypot(c, s);
}

TEST_F(AnalysisRun, LinearColumnOnAnElasticBase) {
    // Surface over incident motion of a uniform layer on an elastic half-space:
    // 2 / sqrt(cos^2 kH + a^2 sin^2 kH), k = w / Vs, a = rho Vs / (rho_b Vb) = 0.3 here.
    // The harmonic wave starts abruptly; the free vibrations it starts leave through the base
    // dashpot (reflection (1 - a) / (1 + a) = 0.54 per round trip of 2H/Vs = 0.2 s), so after
    // 4 s they are below 1e-5 of the wave and the last 10 periods show the steady state.
    // 10 sub-layers of 2 m: the lumped-mass dispersion and the Newmark period error stay below 0.5 %.
    const LinearColumn c;
    const double DT = 0.004;
    const double a = c.unitWeight * c.Vs / (c.baseUnitWeight * c.Vb);
    for (int stepsPerPeriod : {314, 157, 79}) {  // kH = 0.50, 1.00, 1.99
        SCOPED_TRACE(stepsPerPeriod);
        const double T = stepsPerPeriod * DT, w = 2.0 * kPi / T, kH = w * c.H / c.Vs;
        ASSERT_NO_FATAL_FAILURE(runDeck(linearDeck(c, T, DT, 4.0 + 10.0 * T + 0.1)));
        const double want = 2.0 / std::sqrt(std::pow(std::cos(kH), 2) + a * a * std::pow(std::sin(kH), 2));
        const double got = amplitude(f20, &StepRecord::acc, 1, w, static_cast<std::size_t>(10 * stepsPerPeriod));
        EXPECT_NEAR(got, want, 0.02 * want) << "kH " << kH;
        // The base node in every pass: its half-layer mass times its acceleration balances the
        // stress of the bottom layer, the dashpot on its own velocity and the incident wave,
        // m a = 2 I vb - I v - TAU(NL), I = rho_b Vb, vb = (A / w) sin(w t) the wave velocity.
        const double I = c.baseUnitWeight / kG * c.Vb, m = c.unitWeight / kG * (c.H / c.layers) / 2.0;
        const int NN = c.layers + 1;
        for (std::size_t k = 0; k < f20.steps.size(); ++k) {
            const auto& st = f20.steps[k];
            // the time of pass k + 1 in double (the recorded one is rounded to single precision)
            const double t = DT * static_cast<double>(k), vb = std::sin(w * t) / w;
            const double ma = m * st.acc(NN), tau = st.tau(c.layers), dash = I * st.vel(NN);
            ASSERT_NEAR(ma, 2.0 * I * vb - dash - tau,
                        4.0 * kFloatEps * (std::fabs(ma) + std::fabs(tau) + std::fabs(dash) + 2.0 * I * std::fabs(vb)))
                << "time " << t;
        }
    }
}

TEST_F(AnalysisRun, LinearColumnOnARigidBase) {
    // A uniform layer on a rigid base: surface over base motion 1 / cos(w H / Vs). The base
    // drives the column through the bottom layer only (a single layer that showed 1 would be
    // carried rigidly). The abruptly started wave leaves free vibrations that a rigid base keeps;
    // a small stiffness-proportional damping (beta = 0.004 s: 5 % in the first mode) removes them
    // within 10 s. The layers are then Kelvin-Voigt solids, G (1 + i w beta), and the exact
    // steady ratio is |1 / cos(w H / Vs*)| with Vs* = Vs sqrt(1 + i w beta); it differs from
    // 1 / cos(w H / Vs) by less than 0.4 % at these frequencies (checked below).
    // Tolerances: the lumped single layer is 1 / (1 - (kH)^2 / 2) instead of 1 / cos kH (0.04 %
    // at kH = 0.3, 0.3 % at 0.5); ten sub-layers are within 0.1 %.
    struct Case {
        int layers;
        int stepsPerPeriod;
        double tol;
    };
    const double DT = 0.004;
    const Case cases[] = {{1, 349, 0.005}, {1, 209, 0.02}, {10, 105, 0.005}, {10, 209, 0.005}};
    for (const Case& cs : cases) {
        LinearColumn c;
        c.layers = cs.layers;
        c.H = 10.0;
        c.Vs = 150.0;
        c.elasticBase = false;
        c.beta = 0.004;
        const double T = cs.stepsPerPeriod * DT, w = 2.0 * kPi / T, kH = w * c.H / c.Vs;
        SCOPED_TRACE(std::to_string(cs.layers) + " layers, kH " + std::to_string(kH));
        ASSERT_NO_FATAL_FAILURE(runDeck(linearDeck(c, T, DT, 10.0 + 10.0 * T + 0.1)));
        const std::complex<double> vs = c.Vs * std::sqrt(std::complex<double>(1.0, w * c.beta));
        const double want = 1.0 / std::abs(std::cos(w * c.H / vs));
        const std::size_t n = static_cast<std::size_t>(10 * cs.stepsPerPeriod);
        const double got =
            amplitude(f20, &StepRecord::acc, 1, w, n) / amplitude(f20, &StepRecord::acc, c.layers + 1, w, n);
        EXPECT_NEAR(got, want, cs.tol * want);
        EXPECT_NEAR(want, 1.0 / std::cos(kH), 0.004 * want);
    }
}

// ---------------------------------------------------------------------------------------------
// Runs that end early

// The sample case with its wave scaled far up: every way the run ends early ends with exit code
// 1 and says why on standard error, for the front end to show under its message. NIS090.AT2
// peaks at 0.50275 (its largest magnitude), so a multiplier of 3E+38 gives a base acceleration of
// 1.5E+38, within single precision, under which the Ramberg-Osgood layers 2 and 4 cannot find
// their stresses and the analysis stops at the 50th such warning; a multiplier of 1E+39 (or a
// wanted maximum of 1E+39) gives values beyond single precision (3.4E+38), which the result files
// cannot hold, and so does a velocity record of 1.5E+38 differentiated over 0.01 s, or a sine of
// amplitude 3E+38 whose velocity A t passes 3.4E+38 after about 1.1 s: those are refused at the
// wave card before the time loop, naming the scaling columns and the quantity.
TEST_F(AnalysisRun, AScaledWaveThatEndsTheRunEarlySaysWhyOnStandardError) {
    struct Case {
        const char* name;
        const char* kind;  // column 1 of the wave card
        const char* pmul;  // columns 21-30
        const char* pmax;  // columns 31-40
        bool stops;        // the Ramberg-Osgood stop, else the refusal of the wave card
        const char* quantity;
    };
    const Case cases[] = {
        {"multiplier 3E+38", "1", "  3.00E+38", "          ", true, ""},
        {"multiplier 1E+39", "1", "   1.0E+39", "          ", false, "the acceleration"},
        {"wanted maximum 1E+39", "1", "          ", "   1.0E+39", false, "the acceleration"},
        {"velocity record times 3E+38", "2", "  3.00E+38", "          ", false, "the acceleration"},
        {"sine of amplitude 3E+38", "4", "  3.00E+38", "     1000.", false, "the velocity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> deck = sampleDeck();
        std::string& wave = deck.at(2);
        ASSERT_EQ(wave.substr(20, 10), "      9.81");
        wave.replace(0, 1, c.kind);
        wave.replace(20, 20, std::string(c.pmul) + c.pmax);
        writeLines("FORT.5", deck);
        copyIn(kExamples / "NIS090.AT2", "NIS090.AT2");
        const auto r = run();
        EXPECT_EQ(r.code, 1);
        int warnings = 0;
        for (const std::string& line : records("F.6"))
            warnings += line == " ** WARNING **   STRESS DOES NOT FIND FOR RAMBERG OSGOOD MODEL";
        if (c.stops) {
            EXPECT_EQ(r.out, "Stop - Program terminated.\n");
            EXPECT_EQ(r.err.rfind("IO.Morv: the analysis stopped: the Ramberg-Osgood stress iteration did not "
                                  "converge for the 50th time (at time ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find("; the warnings are on the listing F.6\n"), std::string::npos) << r.err;
            EXPECT_EQ(warnings, 50);
        } else {
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.rfind("IO.Morv: FORT.5: wave card, columns 21-40 (PMUL, PMAX): the scaled calculation "
                                  "wave reaches " + std::string(c.quantity) + " ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find("beyond the single-precision range of the result files"), std::string::npos) << r.err;
            EXPECT_EQ(warnings, 0);
            EXPECT_NE(read("F.6").find(" *** Input error: wave card, columns 21-40 (PMUL, PMAX)"), std::string::npos);
        }
    }
}

}  // namespace
