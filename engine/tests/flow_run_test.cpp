// Whole-program runs with pore-water flow and the listing tables: a uniform column of 1 m sand
// layers (permeability 1.0E-4) without shaking, drained against undrained under a record with a
// quiet tail, the print schedule, golden lines of the tables, and a refused drained deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "deck_builder.h"
#include "engine_run.h"
#include "f20_reader.h"

using morv::test::DeckFields;
using morv::test::deckLines;
using morv::test::EngineRun;
using morv::test::F20File;
using morv::test::fld;
using morv::test::parseF20;

namespace {

const std::filesystem::path kData = MORV_TEST_DATA;

// The wave card of a harmonic wave: amplitude a, period 1 s, DT 0.01 s, duration tend.
std::string harmonicCard(const std::string& a, const std::string& tend) {
    return fld("4", 1) + fld("", 1) + fld("", 3) + fld("", 5) + fld("0.01", 5) + fld(tend, 5) + fld(a, 10) +
           fld("1.0", 10);
}

// The wave card of the first `ndata` values of the Nishi-Akashi record (in g, times 9.81),
// run for `tend` seconds: beyond the record the wave is padded with zeros.
std::string recordCard(const std::string& ndata, const std::string& tend) {
    return "10  1" + fld(ndata, 5) + " 0.01" + fld(tend, 5) + "      9.81          (5E15.6)           4NIS090.AT2";
}

class FlowRun : public EngineRun {
protected:
    F20File runDeck(const DeckFields& d) {
        writeLines("FORT.5", deckLines(d));
        copyIn(kData / "NIS090.AT2", "NIS090.AT2");
        auto r = run();
        EXPECT_EQ(r.code, 0) << r.err;
        return parseF20(read("F.20"));
    }
    static DeckFields saturatedColumn(const std::string& kubc, const std::string& nl, const std::string& nlw) {
        DeckFields d;
        d.istp = "1";
        d.kubc = kubc;
        d.nl = nl;
        d.nlw = nlw;
        d.idamp = "2";
        d.beta = "0.00095";
        return d;
    }
};

// Without shaking no layer moves and no pressure builds up, drained or not: every record of
// F.20 carries the initial effective stresses and zero excess pressure, and the water table
// does not rise.
TEST_F(FlowRun, NothingMovesWithoutShaking) {
    for (const char* kubc : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("KUBC ") + kubc);
        DeckFields d = saturatedColumn(kubc, "4", "2");
        d.waveCard = harmonicCard("0.0", "1.0");
        d.nprc = "10";
        F20File f = runDeck(d);
        ASSERT_EQ(f.NSTEP, 101);
        for (const auto& s : f.steps)
            for (int i = 1; i <= f.NL; ++i) {
                EXPECT_NEAR(s.sigv(i), f.sigv0[i - 1], 1e-6 * f.sigv0[i - 1]) << i << " at " << s.TIME;
                EXPECT_NEAR(s.pwp(i), 0.0, 1e-9) << i << " at " << s.TIME;
                EXPECT_EQ(s.acc(i), 0.0);
            }
        int plus = 0;
        for (const auto& l : records("F.6"))
            if (!l.empty() && l[0] == '+') {
                ++plus;
                EXPECT_EQ(l.substr(l.size() - 21), "  WTRSF =   0.000D+00") << l;
            }
        EXPECT_EQ(plus, 11);  // times 0, 0.1, ..., 1.0
    }
}

// Excess pressures of a drained run (free surface, KUBC 2) against the undrained run of the
// same column under the first `ndata` values of the record and a quiet tail up to `tend`.
struct DrainCase {
    const char* ndata;
    const char* tend;
    bool pointwise;  // compare at every time, or only the largest value of each layer
};

class FlowDrain : public FlowRun, public ::testing::WithParamInterface<DrainCase> {};

// Drainage never leaves more excess pressure in a layer than the undrained run; after the
// shaking the pressure drains away. Before any layer nears liquefaction the two runs move alike
// and the comparison holds at every time; once layers go through phase transformation the
// two responses part (the drained layers keep more stiffness and carry other stresses), and
// only the largest excess pressure of each layer is compared.
TEST_P(FlowDrain, DrainageLowersAndDissipatesExcessPressure) {
    DeckFields d = saturatedColumn("0", "4", "4");
    d.waveCard = recordCard(GetParam().ndata, GetParam().tend);
    F20File und = runDeck(d);
    d.kubc = "2";
    F20File dr = runDeck(d);
    ASSERT_EQ(dr.steps.size(), und.steps.size());
    double peak = 0.0;
    int bad = 0;
    std::vector<double> maxDr(dr.NL + 1, 0.0), maxUnd(dr.NL + 1, 0.0);
    for (std::size_t k = 0; k < dr.steps.size(); ++k)
        for (int i = 1; i <= dr.NL; ++i) {
            maxDr[i] = std::max(maxDr[i], dr.steps[k].pwp(i));
            maxUnd[i] = std::max(maxUnd[i], und.steps[k].pwp(i));
            if (GetParam().pointwise && dr.steps[k].pwp(i) > und.steps[k].pwp(i) + 1e-6 && bad++ < 5)
                ADD_FAILURE() << "layer " << i << " at " << dr.steps[k].TIME << ": drained " << dr.steps[k].pwp(i)
                              << " > undrained " << und.steps[k].pwp(i);
            peak = std::max(peak, dr.steps[k].pwp(i));
        }
    EXPECT_GT(peak, 0.0) << "the record built up no pressure";
    for (int i = 1; i <= dr.NL; ++i) EXPECT_LE(maxDr[i], maxUnd[i] + 1e-6) << "layer " << i;
    for (int i = 1; i <= dr.NL; ++i)
        EXPECT_LT(std::fabs(dr.steps.back().pwp(i)), 0.2 * peak) << "layer " << i << " did not drain (peak " << peak << ")";
}

INSTANTIATE_TEST_SUITE_P(Records, FlowDrain,
                         ::testing::Values(DrainCase{"300", "10.", true}, DrainCase{"600", "15.", true},
                                           DrainCase{"700", "20.", false}));

// Kept disabled: the drainage of a liquefied column as the method defines it does not return
// to zero excess pressure. After the first 8 s of the record three of the four layers liquefy,
// and in the quiet tail the flow comes to rest while the excess pressures SIGV0 - SIGV stay at
// -0.41, -0.66, -1.69, -0.78 tf/m2 (initial stresses 0.4, 1.2, 2.0, 2.8) from about 20 s on.
// Between 7.2 and 8.2 s water flowing into layers already at their lower limit pushes their
// effective stress below it, and the end-of-step update raises it back to SIGMIN (16 times, by
// up to 0.73 tf/m2 in one step). The flow is loaded only with the generated pressure DPWP, so it
// never learns of these raises: it drains its own pressure to zero while each layer ends above
// SIGV0 by the sum of its raises, 0.410, 0.660, 1.687, 0.780, the frozen values. Without
// liquefaction (first 3 or 6 s) nothing is raised and the column drains to 1e-12. Handing each
// raise back to the flow as a negative generated pressure in the next step's load (without
// applying it to SIGV again) drains this column to 1e-10 and lets the closed column (KUBC 1)
// settle at one uniform excess pressure.
TEST_F(FlowRun, DISABLED_LiquefiedDrainedColumnReturnsToZeroExcessPressure) {
    DeckFields d = saturatedColumn("2", "4", "4");
    d.waveCard = recordCard("800", "60.");
    F20File f = runDeck(d);
    for (int i = 1; i <= f.NL; ++i)
        EXPECT_LT(std::fabs(f.steps.back().pwp(i)), 0.05 * f.sigv0[i - 1]) << "layer " << i;
}

// The three-layer column of the listing tests: one dry layer over two saturated ones, NREV 4,
// current values every 10 passes, interval maxima every 100, a harmonic wave of amplitude
// `amp` and period 0.5 s over 250 passes (0 to 2.49 s).
DeckFields listingColumn(const std::string& kubc, const std::string& amp) {
    DeckFields d;
    d.istp = "1";
    d.kubc = kubc;
    d.nl = "3";
    d.nlw = "2";
    d.idamp = "2";
    d.beta = "0.00095";
    d.nprc = "10";
    d.nprm = "100";
    d.nrev = "4";
    d.waveCard = fld("4", 1) + fld("", 1) + fld("", 3) + fld("", 5) + fld("0.01", 5) + fld("2.49", 5) + fld(amp, 10) +
                 fld("0.5", 10);
    return d;
}

std::string stars(int n) { return std::string(static_cast<std::size_t>(n), '*'); }

// The record that begins with "+" ('+',80X,'IWL=',I2,'  WTRSF =',1P,D12.3).
std::string plusRecord(int iwl, const std::string& wtrsf) {
    char b[8];
    std::snprintf(b, sizeof b, "%2d", iwl);
    return "+" + std::string(80, ' ') + "IWL=" + b + "  WTRSF =" + wtrsf;
}

// Print schedule of 250 passes with NPRC 10 and NPRM 100: current values at 0, 0.1, ... 2.4 s
// (passes 1, 11, ..., 241), interval tables ending at passes 100 and 200 (times 1.0 and 2.0)
// and a last one for the passes after (ending at 2.49 s); the run of empty records
// "(/,/,/,/,/)" only before the first periodic print.
TEST_F(FlowRun, ListingFollowsThePrintSchedule) {
    F20File f = runDeck(listingColumn("0", "3.0"));
    ASSERT_EQ(f.NSTEP, 250);
    const auto lines = records("F.6");
    std::vector<std::string> nowTimes, intervals;
    std::vector<int> blanksBefore;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        const bool now = l.rfind(" " + stars(50), 0) == 0 && l.find(" Second ") == 59;
        const bool intv = l.rfind(" " + stars(40) + " Maximum values (", 0) == 0;
        if (!now && !intv) continue;
        if (now) nowTimes.push_back(l.substr(51, 8));
        if (intv) intervals.push_back(l.substr(58, 16));
        int n = 0;
        for (std::size_t j = k; j > 0 && lines[j - 1].empty(); --j) ++n;
        blanksBefore.push_back(n);
    }
    ASSERT_EQ(nowTimes.size(), 25u);
    for (int m = 0; m < 25; ++m) {
        char t[16];
        std::snprintf(t, sizeof t, "%8.3f", 0.1 * m);
        EXPECT_EQ(nowTimes[m], t);
    }
    EXPECT_EQ(intervals, (std::vector<std::string>{"  0.000 -  1.000", "  1.000 -  2.000", "  2.000 -  2.490"}));
    ASSERT_FALSE(blanksBefore.empty());
    // The first print: five empty records, then the two of its own heading.
    EXPECT_GE(blanksBefore[0], 7);
    for (std::size_t k = 1; k < blanksBefore.size(); ++k) EXPECT_LE(blanksBefore[k], 3) << "print " << k + 1;
}

// Golden lines of the tables, worked out from their formats. The first current-values table
// (time 0, nothing moved yet): layer 1 is dry, sigma' = 1.8 x 0.5 = 0.9 at its middle, strength
// 0.9 tan 30 = 0.5196; the base line, and the record that begins with "+" (without drainage
// the water-table layer stays at its start value, the number of dry layers, and WTRSF at 0).
// A strong wave liquefies both saturated layers, and the reversal memory of 4 points fills,
// which the final tables report.
TEST_F(FlowRun, GoldenLinesOfTheListingTables) {
    runDeck(listingColumn("0", "3.0"));
    const auto lines = records("F.6");
    auto has = [&](const std::string& want) { return std::find(lines.begin(), lines.end(), want) != lines.end(); };
    const std::vector<std::string> golden = {
        " " + stars(50) + "   0.000 Second " + stars(65),
        "    NP   Abs Acc    Rel Vel    Rel Did    LN    Tau        Tauf      Gamma       Gamr     Excess PP   "
        "Sigv'       Gmax     Porosity ",
        "     4 0.0000E+00 0.0000E+00 0.0000E+00  (Absolute value)",
        plusRecord(1, "   0.000D+00"),
        " " + stars(40) + " Maximum values (  0.000 -  1.000 second) " + stars(49),
        "    NP    Depth    Aba Acc     Rel Vel     Rel Dis      LN   Thick     Stress      Strain    Excess PP ",
        "    Maximum number of strain reversals =   4",
        "    Max. area of prepared strain reversals (   4) may be too small ",
        "   2 Layers are completely liquefied",
    };
    for (const auto& g : golden) EXPECT_TRUE(has(g)) << "missing: [" << g << "]";
    // The first layer row at time 0: zero motion and stress, then TAUF, zero strain, GREF,
    // zero excess pressure, sigma' 0.9, G0 and porosity 0.5 (G0 and GREF = TAUF / G0 as printed).
    auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("     1 0.0000E+00", 0) == 0; });
    ASSERT_NE(row, lines.end());
    EXPECT_EQ(row->substr(0, 77), "     1 0.0000E+00 0.0000E+00 0.0000E+00    1 0.0000E+00 0.5196E+00 0.0000E+00");
    EXPECT_EQ(row->substr(88, 22), " 0.0000E+00 0.9000E+00");
    EXPECT_EQ(row->substr(121), " 0.5000E+00");
    const double g0 = std::stod(row->substr(110, 11)), gref = std::stod(row->substr(77, 11));
    EXPECT_NEAR(gref, 0.51962 / g0, 1e-4 * gref);
}

// The water table: a closed surface (KUBC 1) keeps it where it is in every current-values
// print; a free surface (KUBC 2) lets the pore water rise into the dry layer above, and the
// dry layer's effective stress follows (it is no longer constant in F.20).
TEST_F(FlowRun, WaterTableStaysWithClosedSurfaceAndMovesWithFreeSurface) {
    const std::string still = plusRecord(2, "   0.000D+00");
    {
        F20File f = runDeck(listingColumn("1", "1.0"));
        int plus = 0;
        for (const auto& l : records("F.6"))
            if (!l.empty() && l[0] == '+') {
                ++plus;
                EXPECT_EQ(l, still);
            }
        EXPECT_EQ(plus, 25);
        for (const auto& s : f.steps) EXPECT_EQ(s.sigv(1), f.sigv0[0]);
    }
    {
        F20File f = runDeck(listingColumn("2", "1.0"));
        int moved = 0;
        for (const auto& l : records("F.6"))
            if (!l.empty() && l[0] == '+' && l != still) ++moved;
        EXPECT_GT(moved, 0) << "the water table never moved";
        double spread = 0.0;
        for (const auto& s : f.steps) spread = std::max(spread, std::fabs(s.sigv(1) - f.sigv0[0]));
        EXPECT_GT(spread, 0.0) << "the dry layer did not follow the water table";
    }
}

// A drained deck with a saturated layer of zero permeability is refused before the analysis:
// exit code 1, the message naming the layer on standard error and in the listing, and no soil
// record in the time-history text (only its title and wave name). The same deck without
// drainage runs.
TEST_F(FlowRun, ZeroPermeabilityInADrainedRunIsRefused) {
    for (const char* kubc : {"1", "2"}) {
        SCOPED_TRACE(std::string("KUBC ") + kubc);
        auto deck = deckLines(listingColumn(kubc, "1.0"));
        deck.at(9).replace(50, 10, fld("0.0", 10));  // layer 3 card 2: permeability
        writeLines("FORT.5", deck);
        auto r = run();
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("Layer 3"), std::string::npos) << r.err;
        EXPECT_NE(read("F.6").find("Layer 3"), std::string::npos);
        EXPECT_EQ(read("F.6").find("Maximum response values"), std::string::npos);
        EXPECT_EQ(records("F.20").size(), 2u);
    }
    auto deck = deckLines(listingColumn("0", "1.0"));
    deck.at(9).replace(50, 10, fld("0.0", 10));
    writeLines("FORT.5", deck);
    EXPECT_EQ(run().code, 0);
}

}  // namespace
