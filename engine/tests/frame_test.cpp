// The engine frame run as a program: the echo of the control cards, the work-area line, the
// title records of the result files, and the ways a run ends early.
//
// The expected listing lines are worked out by hand from the FORMATs of the echo: texts as they
// stand (column 1 included), I10 fields right-aligned, switch texts in A24 fields.
#include <gtest/gtest.h>

#include "deck_builder.h"
#include "engine_run.h"

using morv::test::DeckFields;
using morv::test::deckLines;
using morv::test::EngineRun;

namespace {

const std::string kHead = " ******** MORVENTA-2    Version 2.10  Febrary 2003 ********";

std::vector<std::string> prefix(const std::vector<std::string>& lines, std::size_t n) {
    return std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(std::min(n, lines.size())));
}

std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

}  // namespace

class Frame : public EngineRun {};

// The effective-stress twin of the sample case: 5 layers, 3 below the water table, NPRM = 500.
TEST_F(Frame, SampleDeckEchoAndWorkArea) {
    copyIn(std::filesystem::path(MORV_SOURCE_DIR) / "examples" / "effective" / "FORT.5", "FORT.5");
    copyIn(std::filesystem::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", "NIS090.AT2");
    auto r = run();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");  // a normal run prints nothing on the console
    // MAXA for NL = 5, NLW = 3, NREV = 40: n = 3, m = 5, k = 6, f = 12, F = 13;
    // S = 1 + 66 + 104 + 480 + 320 + 594 + 800 = 2365; the largest end is the sub-stepping
    // one, S + 98 + 2m + 10k + max(m, 11) = 2365 + 98 + 10 + 60 + 11 = 2544.
    const std::vector<std::string> expected = {
        kHead,
        "",
        "",
        "",
        "",
        " Number of layer -----------------------         5",
        " Number of layer under water table -----         3",
        " Max. number of strain reversals -------        40",
        " Types of analysis --------------------- Effective stress        ",
        " Types of damping ---------------------- No viscouse damping     ",
        " Flag on water ------------------------- No percolation          ",
        " Dynamic equilibrium ------------------- Perform                 ",
        "",
        " Renew of mass matrix ------------------         1 times Renew of stress history ---------------         1 times",
        " Print of maximum value ----------------       500 times",
        "",
        "",
        " Max area used for calculation =    2544",
    };
    EXPECT_EQ(prefix(records("F.6"), expected.size()), expected);
}

TEST_F(Frame, EchoFollowsTheSwitches) {
    struct C {
        const char* what;
        DeckFields deck;
        std::vector<std::string> expected;
    };
    std::vector<C> table;
    {
        // Total stress, Rayleigh damping, "1" in column 61, NPRC given, IPHI = 1, NREV blank:
        // NREV prints as read (0), the work area uses 40: NL = 2, NLW = 1 gives MAXA = 1111.
        DeckFields d;
        d.ircal = "1";
        d.iphi = "1";
        d.nprc = "10";
        d.idamp = "2";
        d.nl = "2";
        d.nlw = "1";
        d.nrev = "";
        d.alpha = "0.5";
        d.beta = "0.002";
        table.push_back({"total stress, Rayleigh", d,
                         {kHead, "", "", "", "",
                          " Number of layer -----------------------         2",
                          " Number of layer under water table -----         1",
                          " Max. number of strain reversals -------         0",
                          pad(" Types of analysis --------------------- Total stress", 65),
                          pad(" Types of damping ---------------------- Rayleigh damping", 65),
                          std::string(31, ' ') + "(C) =  0.50000     * (M) +  0.20000E-02 * (K)",
                          pad(" Dynamic equilibrium ------------------- Not perform", 65),
                          " Print of current value ----------------        10 times",
                          "  == Internal friction angle at low confining stress is not used ===",
                          "", "",
                          " Max area used for calculation =    1111"}});
    }
    {
        // Effective stress, viscous damping, drained at the surface, blank IRNM and IRVMAX
        // (both become 1), NPRM given: NL = 1, NLW = 0, NREV = 40 gives MAXA = 554.
        DeckFields d;
        d.istp = "1";
        d.kubc = "2";
        d.idamp = "3";
        d.nprm = "3";
        d.nl = "1";
        d.nlw = "0";
        table.push_back({"effective stress, viscous", d,
                         {kHead, "", "", "", "",
                          " Number of layer -----------------------         1",
                          " Number of layer under water table -----         0",
                          " Max. number of strain reversals -------        40",
                          pad(" Types of analysis --------------------- Effective stress", 65),
                          pad(" Types of damping ---------------------- viscouse damping", 65),
                          pad(" Flag on water ------------------------- Zero surface pressure", 65),
                          pad(" Dynamic equilibrium ------------------- Perform", 65),
                          "",
                          " Renew of mass matrix ------------------         1 times Renew of stress history "
                          "---------------         1 times",
                          " Print of maximum value ----------------         3 times",
                          "", "",
                          " Max area used for calculation =     554"}});
    }
    {
        // NL = 10, NLW = 5, NREV = 40 gives MAXA = 4647; IRNM 2, IRVMAX 10 as given.
        DeckFields d;
        d.istp = "1";
        d.kubc = "1";
        d.irnm = "2";
        d.irvmax = "10";
        d.nl = "10";
        d.nlw = "5";
        table.push_back({"ten layers", d,
                         {kHead, "", "", "", "",
                          " Number of layer -----------------------        10",
                          " Number of layer under water table -----         5",
                          " Max. number of strain reversals -------        40",
                          pad(" Types of analysis --------------------- Effective stress", 65),
                          pad(" Types of damping ---------------------- No viscouse damping", 65),
                          pad(" Flag on water ------------------------- Zero surface velocity", 65),
                          pad(" Dynamic equilibrium ------------------- Perform", 65),
                          "",
                          " Renew of mass matrix ------------------         2 times Renew of stress history "
                          "---------------        10 times",
                          "", "",
                          " Max area used for calculation =    4647"}});
    }
    for (const C& c : table) {
        SCOPED_TRACE(c.what);
        writeLines("FORT.5", deckLines(c.deck));
        auto r = run();
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(prefix(records("F.6"), c.expected.size()), c.expected);
    }
}

TEST_F(Frame, TitleRecords) {
    DeckFields d;
    d.title = "Kobe 1995, 5 layers";
    writeLines("FORT.5", deckLines(d));
    auto r = run();
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string title60 = pad("Kobe 1995, 5 layers", 60);
    // "F.20" and "MORVENTA.max": "(A60)" of the 64-character TITLE: exactly 60 characters.
    EXPECT_EQ(read("F.20").substr(0, 62), title60 + "\r\n");
    EXPECT_EQ(read("MORVENTA.max").substr(0, 62), title60 + "\r\n");
    // "MORVENTA.tim": 0x4B, then one record of the 64 bytes of TITLE (the last 4 blank),
    // framed by its length byte 64.
    const std::string tim = read("MORVENTA.tim");
    const std::string expected = std::string("K") + char(64) + title60 + "    " + char(64);
    EXPECT_EQ(tim.substr(0, expected.size()), expected);
}

TEST_F(Frame, MissingDeck) {
    auto r = run();
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("FORT.5"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("FORT.5")));  // not created by the run
}

TEST_F(Frame, UnreadableDecks) {
    struct C {
        const char* what;
        std::vector<std::string> lines;
        const char* message;  // part of the message on standard error
    };
    DeckFields d;
    std::string card2 = morv::test::card2(d);
    std::string letter = card2;
    letter[8] = 'x';  // NL field, columns 6-10
    const std::vector<C> table = {
        {"empty deck", {}, "FORT.5: end of file after line 0"},
        {"card 2 missing", {morv::test::card1(d)}, "FORT.5: end of file after line 1"},
        {"letter in NL", {morv::test::card1(d), letter}, "FORT.5, line 2, columns 6-10"},
        {"letter in IRNM", {std::string(62, ' ') + " 1x"}, "FORT.5, line 1, columns 63-65"},
        {"letter in ACG", {morv::test::card1(d), card2.substr(0, 20) + "      9.8g"}, "FORT.5, line 2, columns 21-30"},
    };
    for (const C& c : table) {
        SCOPED_TRACE(c.what);
        writeLines("FORT.5", c.lines);
        auto r = run();
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Frame, RefusedControlValues) {
    struct C {
        const char* nl;
        const char* nlw;
        const char* nrev;
        const char* field;
    };
    const std::vector<C> table = {
        {"0", "0", "40", "(NL)"},     {"100", "0", "40", "(NL)"}, {"-1", "0", "40", "(NL)"},
        {"3", "4", "40", "(NLW)"},    {"3", "-1", "40", "(NLW)"}, {"3", "0", "3", "(NREV)"},
        {"3", "0", "1", "(NREV)"},
    };
    for (const C& c : table) {
        SCOPED_TRACE(std::string(c.nl) + "/" + c.nlw + "/" + c.nrev);
        DeckFields d;
        d.nl = c.nl;
        d.nlw = c.nlw;
        d.nrev = c.nrev;
        d.layers = false;
        writeLines("FORT.5", deckLines(d));
        auto r = run();
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(std::string("FORT.5: card 2")), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.field), std::string::npos) << r.err;
        // The listing has the echo and the message, whole.
        const std::string listing = read("F.6");
        EXPECT_EQ(listing.substr(0, kHead.size()), kHead);
        EXPECT_NE(listing.find(" *** Input error: card 2"), std::string::npos);
        EXPECT_EQ(listing.substr(listing.size() - 2), "\r\n");
    }
}

// A layer card the analysis cannot use ends the run before any soil record: exit code 1, the
// layer named on standard error and on the listing, and the time-history files holding only
// the records written before the layers (title, wave name).
TEST_F(Frame, RefusedLayerCards) {
    struct C {
        const char* what;
        std::size_t line;       // deck line of layer 2's card 1 (or card 2) to edit
        std::size_t column;     // first column of the field, 1-based
        const char* text;       // new text of the field
        const char* message;    // expected in the message
    };
    // Layer cards start on deck line 4 (cards 1, 2 and the wave card first): layer 2's card 1
    // is line 6, its card 2 line 7.
    const std::vector<C> table = {
        {"IHYS 3", 6, 5, "3", "layer 2"},
        {"Ramberg-Osgood exponent below 1", 6, 5, "2", "layer 2"},
        {"LCOPY of a layer below", 6, 10, "5", "layer 2"},
        {"porosity 1", 7, 41, "       1.0", "layer 2"},
    };
    for (const C& c : table) {
        SCOPED_TRACE(c.what);
        DeckFields d;
        d.nl = "3";
        auto lines = deckLines(d);
        std::string& l = lines.at(c.line - 1);
        const std::string t = c.text;
        if (l.size() < c.column - 1 + t.size()) l.resize(c.column - 1 + t.size(), ' ');
        l.replace(c.column - 1, t.size(), t);
        writeLines("FORT.5", lines);
        auto r = run();
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        const std::string listing = read("F.6");
        EXPECT_NE(listing.find(c.message), std::string::npos);
        EXPECT_EQ(listing.substr(listing.size() - 2), "\r\n");
        // F.20: the title and the wave name, nothing of the layers.
        const auto f20 = records("F.20");
        EXPECT_EQ(f20.size(), 2u);
    }
}
