// The wave input run as a program: the "Baserock excitation" block of the listing, the wave
// name records, the calculation wave in "MORVENTA.tmp", refused wave cards and unreadable
// wave files. Expected lines are worked out by hand from the FORMATs of the block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "deck_builder.h"
#include "scratch_fetch.h"
#include "engine_run.h"
#include "wave_scratch.h"

using morv::test::DeckFields;
using morv::test::deckLines;
using morv::test::EngineRun;
using morv::test::fld;

namespace {

// Wave card fields in their columns.
std::string waveCard(const std::string& kind, const std::string& ifgprt, const std::string& iwdiv,
                     const std::string& ndata, const std::string& dt, const std::string& tend, const std::string& pmul,
                     const std::string& pmax, const std::string& formt, const std::string& nskp,
                     const std::string& name) {
    std::string f = formt;
    f.resize(16, ' ');
    return fld(kind, 1) + fld(ifgprt, 1) + fld(iwdiv, 3) + fld(ndata, 5) + fld(dt, 5) + fld(tend, 5) + fld(pmul, 10) +
           fld(pmax, 10) + f + fld(nskp, 4) + name;
}

// The lines of the listing from the first line of the wave block (two empty lines before
// " ----- Baserock excitation -----") to the end.
std::vector<std::string> waveBlock(const std::vector<std::string>& listing) {
    for (std::size_t i = 2; i < listing.size(); ++i)
        if (listing[i] == " ----- Baserock excitation -----")
            return std::vector<std::string>(listing.begin() + static_cast<long>(i - 2), listing.end());
    return {};
}

bool hasLine(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

class WaveRun : public EngineRun {};

TEST_F(WaveRun, WaveOnTheDeckScaledCutPrintedAndSubdivided) {
    // 20 values 0.1 i on the deck, written without decimal point for F10.2 (10, 20, ...), except
    // value 18 = -5.00 ("-500"): the largest magnitude, at time 18 * 0.02 = 0.36 s.
    // PMUL blank and PMAX 2.5: PMUL = 2.5 / 5 = 0.5, so the values become 0.05 i.
    // TEND 0.3: NSTEP = 15 < 20, and 0.3 < 0.36, so the largest of the first 15 scaled values
    // is printed: 0.75 at 0.3 s. IWDIV 2: DT 0.01, 30 steps; the store needs
    // 2 * 15 * 2 + 514 = 574 words.
    DeckFields d;
    d.nl = "1";
    d.waveCard = waveCard("1", "1", "2", "20", "0.02", "0.3", "", "2.5", "(8F10.2)", "", "");
    std::string l1, l2, l3;
    for (int i = 1; i <= 20; ++i) {
        std::string f = fld(i == 18 ? "-500" : std::to_string(10 * i), 10);
        (i <= 8 ? l1 : i <= 16 ? l2 : l3) += f;
    }
    d.waveLines = {l1, l2, l3};
    writeLines("FORT.5", deckLines(d));
    auto r = run();
    ASSERT_EQ(r.code, 0) << r.err;

    const std::vector<std::string> expected = {
        "",
        "",
        " ----- Baserock excitation -----",
        "",
        "     Name ---------------------- input through CARD  ",
        "     Time interval -------------   0.0200 Seconds",
        "     Wave type ----------------- Acceleration    ",
        "     Number of wave data -------       20",
        "     Maximum value -------------      Input wave       0.50000E+01     at time =   0.360 Seconds",
        std::string(38, ' ') + "for calculation  0.25000E+01     (Cal./Input =    0.50000)",
        "     Duration ------------------   0.3000 Second",
        std::string(33, ' ') + "(   15 Data from the beginning are used)",
        std::string(33, ' ') + "(Max. value in calculation = 0.75000E+00     at time =  0.3000 Second ",
        "",
        "",
        "",
        "    Waveform for calculation " + std::string(10, ' ') + "Number of data =      15",
        "",
        "      0     0.05000     0.10000     0.15000     0.20000     0.25000     0.30000     0.35000     0.40000"
        "     0.45000     0.50000",
        "      1     0.55000     0.60000     0.65000     0.70000     0.75000",
        "",
        " Time intercal for calculation is divided by   2 ,becomes 0.01000 Second",
        "",
        " Max. area requiared for earthquake wave =     574",
    };
    auto block = waveBlock(records("F.6"));
    ASSERT_GE(block.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(block.begin(), block.begin() + static_cast<long>(expected.size())), expected);

    // The wave name records hold the name as read: 20 blanks.
    EXPECT_EQ(records("F.20").at(1), std::string(21, ' '));
    const std::string tim = read("MORVENTA.tim");
    EXPECT_EQ(tim.substr(67, 22), std::string(1, char(20)) + std::string(20, ' ') + char(20));

    // The calculation wave: 31 passes; pass 1 at rest, pass k + 1 the subdivided value
    // W(k) = 0.025 k (linear between 0.05 i at the original steps).
    ScratchFetch scratch(path("MORVENTA.tmp"), 3 * 31);
    double a = 0, v = 0, dd = 0;
    for (int pass = 1; pass <= 31; ++pass) {
        ASSERT_TRUE(scratch.fetch(a, v, dd));
        EXPECT_NEAR(a, 0.025 * (pass - 1), 1e-12) << pass;
    }
    EXPECT_FALSE(scratch.fetch(a, v, dd));
    // Velocity at the end: trapezoidal sum of a straight rise to 0.75 over 0.3 s = 0.1125.
    EXPECT_NEAR(v, 0.1125, 1e-12);
}

TEST_F(WaveRun, HarmonicWaveBlock) {
    DeckFields d;  // harmonic: A = 1, T = 1, DT = 0.01, TEND = 0.05
    writeLines("FORT.5", deckLines(d));
    auto r = run();
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> expected = {
        "",
        "",
        " ----- Baserock excitation -----",
        "     Name ---------------------- " + std::string(20, ' '),
        "     Time interval -------------   0.0100 Second",
        "     Input wave ---------------- Harmonic wave",
        "     Amplitude of accel. -------  0.10000E+01",
        "     Natural period ------------   1.0000 Second",
        "     Natural frequency ---------    1.000 Herts",
        "",
        " Max. area requiared for earthquake wave =       0",
    };
    auto block = waveBlock(records("F.6"));
    ASSERT_GE(block.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(block.begin(), block.begin() + static_cast<long>(expected.size())), expected);
    // Five steps and the pass at time 0: 18 values in one record of 255.
    EXPECT_EQ(std::filesystem::file_size(path("MORVENTA.tmp")), 1u + 2072u + 1u);
    ScratchFetch scratch(path("MORVENTA.tmp"), 18);
    double a, v, dd;
    ASSERT_TRUE(scratch.fetch(a, v, dd));
    EXPECT_EQ(a, 0.0);
    ASSERT_TRUE(scratch.fetch(a, v, dd));
    EXPECT_NEAR(a, std::cos(2 * M_PI * 0.01), 1e-12);
}

TEST_F(WaveRun, RecordedMotionPeakMatchesTheFile) {
    copyIn(std::filesystem::path(MORV_SOURCE_DIR) / "examples" / "FORT.5", "FORT.5");
    copyIn(std::filesystem::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", "NIS090.AT2");
    auto r = run();
    ASSERT_EQ(r.code, 0) << r.err;
    // The peak found independently: every value of the file after its 4 header lines.
    std::ifstream in(path("NIS090.AT2"));
    std::string line;
    for (int i = 0; i < 4; ++i) std::getline(in, line);
    double peak = 0, x;
    int index = 0, n = 0;
    while (in >> x) {
        ++n;
        if (std::fabs(x) > peak) {
            peak = std::fabs(x);
            index = n;
        }
    }
    ASSERT_EQ(n, 4096);
    // The listing line "Maximum value ... Input wave <peak> ... at time = <time> Seconds".
    std::string maxLine;
    for (const auto& l : records("F.6"))
        if (maxLine.empty() && l.find("Maximum value") != std::string::npos) maxLine = l;
    ASSERT_FALSE(maxLine.empty());
    const double printed = std::strtod(maxLine.c_str() + maxLine.find("Input wave") + 10, nullptr);
    const double time = std::strtod(maxLine.c_str() + maxLine.find("at time =") + 9, nullptr);
    EXPECT_NEAR(printed, peak, 0.5e-5);        // E12.5: five significant digits
    EXPECT_NEAR(time, index * 0.01, 0.5e-3);  // F8.3
    // 20 s of the 40.96 s record are used; the scratch file holds 2001 triples.
    EXPECT_TRUE(hasLine(records("F.6"), "( 2000 Data from the beginning are used)"));
    EXPECT_EQ(records("F.20").at(1), " NIS090.AT2" + std::string(10, ' '));
}

TEST_F(WaveRun, LengthAndScalingLines) {
    struct C {
        const char* what;
        std::string card;
        std::vector<std::string> present, absent;
    };
    const std::string four = fld("1", 10) + fld("-2", 10) + fld("4", 10) + fld("3", 10);  // peak 4 at i = 3
    const std::vector<C> table = {
        {"longer than the wave, velocity kind",
         waveCard("2", "", "", "4", "0.1", "0.6", "1.0", "", "(4F10.0)", "", ""),
         {"Wave type ----------------- Velocity", "(Zero acceleration are assumed for residual part)",
          "     Duration ------------------   0.6000 Second"},
         {"(Cal./Input =", "Data from the beginning"}},
        {"PMUL 1: no scaling line", waveCard("1", "", "", "4", "0.1", "0.4", "1.0", "", "(4F10.0)", "", ""),
         {"Input wave       0.40000E+01     at time =   0.300 Seconds"},
         {"(Cal./Input =", "Zero acceleration", "Data from the beginning"}},
        {"TEND blank: NDATA * DT", waveCard("3", "", "", "4", "0.1", "", "2.0", "", "(4F10.0)", "", ""),
         {"Wave type ----------------- Displacement", "     Duration ------------------   0.4000 Second",
          std::string(38, ' ') + "for calculation  0.80000E+01     (Cal./Input =    2.00000)"},
         {"Zero acceleration", "Data from the beginning"}},
        {"PMUL and PMAX 0: all zero", waveCard("1", "", "", "4", "0.1", "0.4", "", "", "(4F10.0)", "", ""),
         {std::string(38, ' ') + "for calculation  0.00000E+00     (Cal./Input =    0.00000)"},
         {}},
        // 0.35 / 0.1 gives 3 steps; the peak at 0.3 s lies within the duration.
        {"cut after the peak: no second maximum", waveCard("1", "", "", "4", "0.1", "0.35", "1.0", "", "(4F10.0)", "", ""),
         {"(    3 Data from the beginning are used)"},
         {"Max. value in calculation"}},
    };
    for (const C& c : table) {
        SCOPED_TRACE(c.what);
        DeckFields d;
        d.nl = "1";
        d.waveCard = c.card;
        d.waveLines = {four};
        writeLines("FORT.5", deckLines(d));
        auto r = run();
        ASSERT_EQ(r.code, 0) << r.err;
        auto listing = records("F.6");
        for (const auto& p : c.present) EXPECT_TRUE(hasLine(listing, p)) << p;
        for (const auto& a : c.absent) EXPECT_FALSE(hasLine(listing, a)) << a;
    }
}

TEST_F(WaveRun, RefusedWaveCards) {
    struct C {
        const char* what;
        std::string card;
        std::vector<std::string> lines;
        const char* field;
    };
    const std::string four = fld("1", 10) + fld("-2", 10) + fld("4", 10) + fld("3", 10);
    const std::string zeros = fld("0", 10) + fld("0", 10);
    const std::vector<C> table = {
        {"zero time step", waveCard("1", "", "", "4", "", "0.4", "1.0", "", "(4F10.0)", "", ""), {four}, "(DT)"},
        {"negative time step", waveCard("1", "", "", "4", "-0.1", "0.4", "1.0", "", "(4F10.0)", "", ""), {four}, "(DT)"},
        {"harmonic without period", waveCard("4", "", "", "", "0.01", "0.1", "1.0", "", "", "", ""), {}, "(PMAX)"},
        {"negative count", waveCard("1", "", "", "-4", "0.1", "0.4", "1.0", "", "(4F10.0)", "", ""), {}, "(NDATA)"},
        {"all zero, scaled to a maximum", waveCard("1", "", "", "2", "0.1", "0.2", "", "3.0", "(2F10.0)", "", ""),
         {zeros}, "(PMUL, PMAX)"},
        {"too many steps", waveCard("1", "", "", "4", ".0001", "9999.", "1.0", "", "(4F10.0)", "", ""), {four},
         "(TEND)"},
    };
    for (const C& c : table) {
        SCOPED_TRACE(c.what);
        DeckFields d;
        d.nl = "1";
        d.waveCard = c.card;
        d.waveLines = c.lines;
        writeLines("FORT.5", deckLines(d));
        auto r = run();
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("FORT.5: wave card"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.field), std::string::npos) << r.err;
        const std::string listing = read("F.6");
        EXPECT_NE(listing.find(" *** Input error: wave card"), std::string::npos);
        EXPECT_EQ(listing.substr(listing.size() - 2), "\r\n");
        // The records written before the refusal are whole: title and wave name.
        EXPECT_EQ(records("F.20").size(), 2u);
    }
}

TEST_F(WaveRun, UnreadableWaveFiles) {
    struct C {
        const char* what;
        std::string formt;
        std::string nskp;
        std::string file;     // content of wave.txt; empty: no file
        const char* message;  // part of the message on standard error
    };
    const std::string good = "header\r\n" + fld("1.0", 10) + fld("2.0", 10) + "\r\n";
    const std::vector<C> table = {
        {"missing file", "(2F10.0)", "1", "", "wave.txt: cannot be opened for reading"},
        {"letter in a value", "(2F10.0)", "1", "header\r\n" + fld("1.0", 10) + fld("2.x", 10) + "\r\n",
         "wave.txt, line 2, columns 11-20"},
        {"header lines past the end", "(2F10.0)", "3", good, "wave.txt: end of file after line 2"},
        // Four values need two data lines; a short line would be padded, a missing one is not.
        {"fewer lines than the values need", "(2F10.0)", "1", good, "wave.txt: end of file after line 2"},
        {"invalid FORMAT", "(2F10.0", "1", good, "FORT.5: wave card, columns 41-56 (FORMT)"},
        {"header not skipped", "(2F10.0)", "", good, "wave.txt, line 1, columns 1-10"},
    };
    for (const C& c : table) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path("wave.txt"));
        if (!c.file.empty()) writeText("wave.txt", c.file);
        DeckFields d;
        d.nl = "1";
        d.waveCard = waveCard("1", "", "", "4", "0.1", "0.4", "1.0", "", c.formt, c.nskp, "wave.txt");
        writeLines("FORT.5", deckLines(d));
        auto r = run();
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        if (c.file.empty()) {
            EXPECT_FALSE(std::filesystem::exists(path("wave.txt")));  // not created
        }
    }
}
