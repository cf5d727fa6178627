// Every card of the bundled sample deck read through its card structure: the values are those
// the deck was written to hold (see the comments of each layer), so a field in the wrong
// columns, or a card FORMAT that reads the wrong columns, shows up here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "cards.h"
#include "records/run_end.h"

using namespace morv;

TEST(Cards, SampleDeckFieldByField) {
    rec::FormattedInput deck(std::filesystem::path(MORV_SOURCE_DIR) / "examples" / "effective" / "FORT.5", "FORT.5");
    Card1 c1;
    c1.read(deck);
    EXPECT_EQ(c1.TITLE, std::string("IO_Morventa sample: 5 layers, Kobe 1995 Nishi-Akashi 090    "));
    EXPECT_EQ(c1.IRCAL, 0);
    EXPECT_EQ(c1.IPHI, 0);
    EXPECT_EQ(c1.IRNM, 1);
    EXPECT_EQ(c1.IRVMAX, 1);
    EXPECT_EQ(c1.NPRC, 0);
    EXPECT_EQ(c1.NPRM, 500);

    Card2 c2;
    c2.read(deck);
    EXPECT_EQ(c2.ISTP, 1);
    EXPECT_EQ(c2.KUBC, 0);
    EXPECT_EQ(c2.INDELA, 1);
    EXPECT_EQ(c2.IDAMP, 1);
    EXPECT_EQ(c2.NL, 5);
    EXPECT_EQ(c2.NLW, 3);
    EXPECT_EQ(c2.NREV, 40);
    EXPECT_EQ(c2.ACG, 9.81);
    EXPECT_EQ(c2.RHOW, 1.0);
    EXPECT_EQ(c2.MS, 0.0);

    WaveCard w;
    w.read(deck);
    EXPECT_EQ(w.KIND, 1);
    EXPECT_EQ(w.IFGPRT, 0);
    EXPECT_EQ(w.IWDIV, 1);
    EXPECT_EQ(w.NDATA, 4096);
    EXPECT_EQ(w.DT, 0.01);
    EXPECT_EQ(w.TEND, 20.0);
    EXPECT_EQ(w.PMUL, 9.81);
    EXPECT_EQ(w.PMAX, 0.0);
    EXPECT_EQ(w.FORMT, "(5E15.6)        ");
    EXPECT_EQ(w.NSKP, 4);
    EXPECT_EQ(w.LDTTL, "NIS090.AT2          ");

    struct Layer {
        int IHYS, IFGEF, IFGST, IFGGO;
        double THICK, RHO, PHIorTAUF, CAorG0, ROBET, ROALP;
        bool saturated;
        double BP, VCOMP, PHIPT, BU;
    };
    const Layer layers[] = {
        // clay above the water table, hyperbolic, strength 3.5 and G0 3300 given
        {1, 1, 0, 0, 1.5, 1.65, 3.5, 3300.0, 0, 0, false, 0, 0, 0, 0},
        // sand above the water table, Ramberg-Osgood, friction angle and G0 given
        {2, 0, 1, 0, 1.5, 1.8, 37.2, 5950.0, 2.473, 2.776, false, 0, 0, 0, 0},
        // saturated sands
        {1, 0, 1, 0, 2.0, 1.8, 20.9, 6630.6, 0, 0, true, 3.1, 2.92e-5, 18.5, 0.19},
        {2, 0, 1, 0, 2.0, 1.8, 21.4, 8100.0, 4.163, 8.955, true, 2.35, 2.70e-5, 18.9, 0.15},
        {1, 0, 1, 1, 2.0, 1.85, 25.3, 46394.6, 0, 0, true, 1.95, 2.53e-5, 22.5, 0.12},
    };
    for (const Layer& e : layers) {
        LayerCards l;
        l.read(deck);
        SCOPED_TRACE(deck.lineNumber());
        EXPECT_EQ(l.IHYS, e.IHYS);
        EXPECT_EQ(l.LCOPY, 0);
        EXPECT_EQ(l.IFGEF, e.IFGEF);
        EXPECT_EQ(l.IFGST, e.IFGST);
        EXPECT_EQ(l.IFGGO, e.IFGGO);
        EXPECT_EQ(l.THICK, e.THICK);
        EXPECT_EQ(l.RHO, e.RHO);
        EXPECT_EQ(l.COH, 0.0);
        EXPECT_EQ(l.PHIorTAUF, e.PHIorTAUF);
        EXPECT_EQ(l.CK0, 0.5);
        EXPECT_EQ(l.CAorG0, e.CAorG0);
        EXPECT_EQ(l.CB, 2.17);
        EXPECT_EQ(l.CC, 0.4);
        EXPECT_EQ(l.ROBET, e.ROBET);
        EXPECT_EQ(l.ROALP, e.ROALP);
        EXPECT_EQ(l.POROS, 0.5);
        EXPECT_EQ(l.PERM, 0.0);
        EXPECT_EQ(l.SIGMIN, 0.03);
        EXPECT_EQ(l.DAMPC, 0.0);  // column 71-80 absent: a short line reads as blanks
        if (e.saturated) {
            LayerCard3 c3;
            c3.read(deck);
            EXPECT_EQ(c3.BP, e.BP);
            EXPECT_EQ(c3.VCOMP, e.VCOMP);
            EXPECT_EQ(c3.PHIPT, e.PHIPT);
            EXPECT_EQ(c3.BU, e.BU);
            EXPECT_EQ(c3.KAPPA, 0.06);
        }
    }
    BaseCard b;
    b.read(deck);
    EXPECT_EQ(b.WBASE, 2.0);
    EXPECT_EQ(b.GBASE, 51020.41);
    EXPECT_THROW(b.read(deck), RunError);  // nothing follows the base card
}

TEST(Cards, LayerCardsReadTwoLinesAndIgnoreColumnsPast80) {
    // Layer 12 of a front-end deck carries its number after column 80; it is not read.
    const auto dir = std::filesystem::temp_directory_path() / ("morv_cards_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "FORT.5", std::ios::binary);
        out << "    2   11 11       " << "       1.0       1.8       0.0      30.0       0.5    14000." << "          12\r\n"
            << "      2.17\r\n";
    }
    rec::FormattedInput deck(dir / "FORT.5", "FORT.5");
    LayerCards l;
    l.read(deck);
    EXPECT_EQ(l.IHYS, 2);
    EXPECT_EQ(l.LCOPY, 11);
    EXPECT_EQ(l.IFGEF, 0);
    EXPECT_EQ(l.IFGST, 1);
    EXPECT_EQ(l.IFGGO, 1);
    EXPECT_EQ(l.CAorG0, 14000.0);
    EXPECT_EQ(l.CB, 2.17);
    EXPECT_EQ(l.CC, 0.0);
    EXPECT_EQ(deck.lineNumber(), 2);
    std::filesystem::remove_all(dir);
}
