// Deck import: the sample deck read back, derived depths and stresses, refusals, the command.
#include "app/deck_import.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/deck_writer.h"
#include "case_diff.h"
#include "sample_case.h"
#include "temp_folder.h"

namespace morv::app {
namespace {

using testing::caseDiff;
using testing::sampleCase;
using testing::TempDirTest;
using testing::WriteAll;

class DeckImportTest : public TempDirTest {
protected:
    std::filesystem::path put(const std::string& name, const std::string& bytes) {
        const auto p = dir_ / name;
        WriteAll(p, bytes);
        return p;
    }
};

// A current case that differs from the sample in what the deck does not carry.
CaseData otherCase() {
    CaseData c = CaseData::startValues();
    for (int i = 1; i <= 17; ++i) {
        c.LayN[i] = 5;
        c.LayPhi[i] = 31;   // the sample gives strengths, so friction angles stay
        c.LayG0[i] = 777;   // never kept: the deck gives G0 or the coefficients it follows from
        c.LayVs[i] = 66;
        c.LayR20[i] = 0.3f;
        c.OutWaveSel[2][i] = 1;
    }
    c.EngineFolder = "/engine/";
    c.DataFolder = "/data/";
    c.CasePath = "/data/case.dat";
    c.CaseName = "case";
    return c;
}

TEST_F(DeckImportTest, SampleDeckGivesBackTheDeckLevelValues) {
    const CaseData sample = sampleCase();
    const CaseData current = otherCase();
    const DeckImport r = readInputDeck(std::filesystem::path(MORV_TEST_DATA) / "sample16.deck", current);
    ASSERT_TRUE(r.ok) << r.error;
    const CaseData& c = r.caseData;

    // Deck-level values: the Japanese title does not shift the switches after it.
    EXPECT_EQ(c.TITLE, sample.TITLE);
    EXPECT_EQ(c.IRCAL, 0);
    EXPECT_EQ(c.IRNM, 1);
    EXPECT_EQ(c.IRVMAX, 1);
    EXPECT_EQ(c.ISTP, 1);
    EXPECT_EQ(c.INDELA, 1);
    EXPECT_EQ(c.IDAMP, 2);
    EXPECT_EQ(c.NL, 16);
    EXPECT_EQ(c.NLW, 11);
    EXPECT_EQ(c.Wlay, 6);
    EXPECT_EQ(c.NREV, 40);
    EXPECT_EQ(c.ACG, sample.ACG);
    EXPECT_EQ(c.RHOW, sample.RHOW);
    EXPECT_EQ(c.BETA, sample.BETA);
    EXPECT_EQ(c.NDATA, 4096);
    EXPECT_EQ(c.DT, sample.DT);
    EXPECT_EQ(c.TEND, sample.TEND);
    EXPECT_EQ(c.PMUL, sample.PMUL);
    EXPECT_EQ(c.FORMT, "(5E15.6)");
    EXPECT_EQ(c.NSKP, 4);
    EXPECT_EQ(c.LDTTL, "NIS090.AT2");
    for (int i = 1; i <= 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.LayRFType[i], 2);
        EXPECT_EQ(c.LayIFGEF[i], sample.LayIFGEF[i]);
        EXPECT_EQ(c.LayIFGST[i], 0);
        EXPECT_EQ(c.LayG0Mode[i], sample.LayG0Mode[i]);
        EXPECT_EQ(c.LayBelowWater[i], i >= 6 ? 1 : 0);
        EXPECT_EQ(c.LayThick[i], sample.LayThick[i]);
        EXPECT_EQ(c.LayGamma[i], sample.LayGamma[i]);
        EXPECT_EQ(c.LayTauF[i], sample.LayTauF[i]);
        EXPECT_EQ(c.LayCB[i], 2.17f);
        EXPECT_EQ(c.LayCC[i], 0.4f);
        EXPECT_EQ(c.LayROBETA[i], sample.LayROBETA[i]);
        EXPECT_EQ(c.LayROSTRN[i], sample.LayROSTRN[i]);
        EXPECT_EQ(c.LayPerm[i], 0.0f);
        if (sample.LayG0Mode[i] == 1) {
            // The modulus column holds CA; G0 follows from the confining pressure, the sample's
            // values to 0.05 (layer 12: 46394.6 x (2.17 - e)^2 / (1 + e) x (2/3 x 15.32)^0.4
            // = 9501.67), and Vs from G0: sqrt(9501.67 x 9.8 / 1.8) = 227.45.
            EXPECT_EQ(c.LayCA[i], 46394.6f);
            const double fromPressure[3] = {9501.67, 9716.33, 9924.11};  // layers 12, 13, 14
            EXPECT_NEAR(c.LayG0[i], fromPressure[i - 12], 0.05);
            EXPECT_NEAR(c.LayVs[i], std::sqrt(c.LayG0[i] * 9.8 / 1.8), 0.01);
        } else {
            EXPECT_EQ(c.LayG0[i], sample.LayG0[i]);
            // Vs = sqrt(G0 g / gamma): the sample's velocities, e.g. sqrt(3300 x 9.8 / 1.65) = 140.
            EXPECT_NEAR(c.LayVs[i], sample.LayVs[i], 0.01);
        }
        if (i >= 6) {
            EXPECT_EQ(c.LayBp[i], sample.LayBp[i]);
            EXPECT_EQ(c.LayMv[i], sample.LayMv[i]);
            EXPECT_EQ(c.LayThetaS[i], sample.LayThetaS[i]);
            EXPECT_EQ(c.LayBu[i], sample.LayBu[i]);
        } else {
            // Clay above the water table: mv from the empirical rule; layer 1 has
            // sigma_v' = 0.99, 0.1 x 0.00297 x 0.099^-0.38 = 0.000715, as in the sample.
            EXPECT_NEAR(c.LayMv[i], sample.LayMv[i], 0.0000006);
        }
        // Derived depths and stresses agree with the sample's table (given to 3 decimals);
        // layer 6: 9.18 + (1.8 x 1 + 0.8 x 1) / 2 = 10.48 with the buoyant weight below water.
        EXPECT_NEAR(c.LayDepth[i], sample.LayDepth[i], 1e-5);
        EXPECT_NEAR(c.LayMidDepth[i], sample.LayMidDepth[i], 1e-5);
        EXPECT_NEAR(c.LaySigV[i], sample.LaySigV[i], 0.0006);
        EXPECT_NEAR(c.LaySigM[i], sample.LaySigM[i], 0.0006);
        // Not in the deck: kept.
        EXPECT_EQ(c.LayN[i], 5.0f);
        EXPECT_EQ(c.LayPhi[i], 31.0f);
        EXPECT_EQ(c.LayR20[i], 0.3f);
        EXPECT_EQ(c.OutWaveSel[2][i], 1);
    }
    EXPECT_EQ(c.LayGamma[17], 2.0f);
    EXPECT_EQ(c.LayG0[17], 51020.41f);
    EXPECT_NEAR(c.LayVs[17], 500.0f, 0.01);  // sqrt(51020.41 x 9.8 / 2) = 500
    EXPECT_EQ(c.LayBelowWater[17], 0);        // the base row's flag is not in the deck
}

TEST_F(DeckImportTest, ReadingAndWritingAgainGivesTheSameDeck) {
    CaseData sine = sampleCase();
    sine.KIND = 4;
    sine.PMUL = 0.5f;
    sine.PMAX = 0.02f;  // a 2 s period
    for (const CaseData& c : {sampleCase(), sine}) {
        const std::string deck = deckBytes(c);
        const DeckImport r = readInputDeck(put("again.5", deck), CaseData::startValues());
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(deckBytes(r.caseData), deck);
    }
}

// A two-layer deck written by hand: thicknesses 1.2 and 2.3, layer 2 below the water table.
std::string twoLayerDeck(const std::string& layer2Switches, const std::string& beforeBase) {
    return "two layers" + std::string(50, ' ') + "00  1    1\r\n"
           "1012     2    1   40      9.81        1.0.0000E+000.0000E+00   0.00095\r\n"
           "10  0 2000 0.01  20.       0.5          (8F10.2)           2wave.txt\r\n"
           "    1     100              1.2       1.6       0.0       1.5       0.5     4000.          1\r\n"
           "      2.17       0.4                           0.5    0.0001      0.03\r\n"
           "    1     " + layer2Switches + "              2.3       2.0       0.0      33.4       0.5    14000.          2\r\n"
           "      2.17      0.45                           0.5    0.0002      0.03\r\n"
           "        3.    0.0003       28.       0.2      0.06\r\n" +
           beforeBase + "        2.    50000.\r\n";
}

TEST_F(DeckImportTest, DerivesDepthsStressesAndVelocities) {
    const DeckImport r = readInputDeck(put("two.5", twoLayerDeck("010", "")), CaseData::startValues());
    ASSERT_TRUE(r.ok) << r.error;
    const CaseData& c = r.caseData;
    // Bottoms 1.2 and 3.5, middles 0.6 and 2.35.
    EXPECT_FLOAT_EQ(c.LayDepth[1], 1.2f);
    EXPECT_FLOAT_EQ(c.LayDepth[2], 3.5f);
    EXPECT_FLOAT_EQ(c.LayMidDepth[1], 0.6f);
    EXPECT_FLOAT_EQ(c.LayMidDepth[2], 2.35f);
    EXPECT_FLOAT_EQ(c.LayThick[2], 2.3f);
    // sigma_v': layer 1 1.6 x 0.6 = 0.96; layer 2 0.96 + 0.96 + (2.0 - 1) x 1.15 = 3.07.
    EXPECT_NEAR(c.LaySigV[1], 0.96, 1e-6);
    EXPECT_NEAR(c.LaySigV[2], 3.07, 1e-6);
    EXPECT_NEAR(c.LaySigM[2], 3.07 * 2 / 3, 1e-6);
    // Vs: sqrt(4000 x 9.8 / 1.6) = 156.52, sqrt(14000 x 9.8 / 2) = 261.92.
    EXPECT_NEAR(c.LayVs[1], std::sqrt(4000 * 9.8 / 1.6), 1e-3);
    EXPECT_NEAR(c.LayVs[2], std::sqrt(14000 * 9.8 / 2.0), 1e-3);
    // Layer 1 gives its strength, layer 2 (switch 1) its friction angle.
    EXPECT_FLOAT_EQ(c.LayTauF[1], 1.5f);
    EXPECT_FLOAT_EQ(c.LayPhi[2], 33.4f);
    EXPECT_EQ(c.LayTauF[2], 0.0f);
    EXPECT_FLOAT_EQ(c.LayMv[2], 0.0003f);
    EXPECT_FLOAT_EQ(c.LayCC[2], 0.45f);
    EXPECT_FLOAT_EQ(c.LayPerm[2], 0.0002f);
    EXPECT_FLOAT_EQ(c.PMUL, 0.5f);
    EXPECT_EQ(c.IRNM, 1);
    EXPECT_EQ(c.IRVMAX, 1);
}

// The modulus switch (column 13) decides what columns 71-80 hold. With 0 they are G0 and Vs
// follows; with 1 they are CA, and G0 follows from CA, CB, CC and the mean effective stress
// 2/3 sigma_v' as in the soil editor, then Vs from G0. Every row starts from a case whose G0 is
// 777 and Vs 66. Worked by hand (e = 2.718282, 1 + e = 3.718282):
//   layer 1, dry, sigma_v' 0.96 (sigma_m 0.64), gamma 1.6:
//     switch 0: G0 = 4000, Vs = sqrt(4000 x 9.8 / 1.6) = 156.52
//     switch 1, CA 4000, CB 2.17, CC 0.4: (2.17 - e)^2 / (1 + e) = 0.300613 / 3.718282 =
//       0.0808472; 0.64^0.4 = exp(0.4 x -0.446287) = 0.836513;
//       G0 = 4000 x 0.0808472 x 0.836513 = 270.52, Vs = sqrt(270.52 x 9.8 / 1.6) = 40.71
//   layer 2, saturated, sigma_v' 3.07 (sigma_m 2.046667), gamma 2.0:
//     switch 0: G0 = 14000, Vs = sqrt(14000 x 9.8 / 2) = 261.92
//     switch 1, CA 14000, CB 2.17, CC 0.45: 2.046667^0.45 = exp(0.45 x 0.716210) = 1.380283;
//       G0 = 14000 x 0.0808472 x 1.380283 = 1562.30, Vs = sqrt(1562.30 x 9.8 / 2) = 87.49
//     switch 1 with CB and CC blank (0): G0 = 14000 x e^2 / (1 + e) x sigma_m^0
//       = 14000 x 7.389056 / 3.718282 = 27821.1, Vs = sqrt(27821.1 x 9.8 / 2) = 369.22
TEST_F(DeckImportTest, ModulusColumnFollowsTheLayersSwitch) {
    struct Case {
        const char* name;
        const char* layer1;  // columns 11-13 of layer 1's first card
        const char* layer2;  // the same of layer 2
        bool blankCoefficients2;
        float ca1, g01, vs1, ca2, g02, vs2;
    };
    const float kept = 0;  // CA of a switch-0 row: the start value stays
    const Case cases[] = {
        {"both from Vs", "100", "010", false, kept, 4000, 156.52f, kept, 14000, 261.92f},
        {"saturated layer from pressure", "100", "011", false, kept, 4000, 156.52f, 14000, 1562.30f, 87.49f},
        {"dry layer from pressure", "101", "010", false, 4000, 270.52f, 40.71f, kept, 14000, 261.92f},
        {"no CB and CC", "100", "011", true, kept, 4000, 156.52f, 14000, 27821.1f, 369.22f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string deck = twoLayerDeck(k.layer2, "");
        deck.replace(deck.find("    1     100") + 10, 3, k.layer1);
        if (k.blankCoefficients2) deck.replace(deck.find("      2.17      0.45"), 20, std::string(20, ' '));
        const DeckImport r = readInputDeck(put("switch.5", deck), otherCase());
        ASSERT_TRUE(r.ok) << r.error;
        const CaseData& c = r.caseData;
        EXPECT_EQ(c.LayG0Mode[1], k.layer1[2] - '0');
        EXPECT_EQ(c.LayG0Mode[2], k.layer2[2] - '0');
        EXPECT_FLOAT_EQ(c.LayCA[1], k.ca1);
        EXPECT_FLOAT_EQ(c.LayCA[2], k.ca2);
        EXPECT_NEAR(c.LayG0[1], k.g01, 0.01);
        EXPECT_NEAR(c.LayG0[2], k.g02, 0.05);
        EXPECT_NEAR(c.LayVs[1], k.vs1, 0.01);
        EXPECT_NEAR(c.LayVs[2], k.vs2, 0.01);
    }
}

TEST_F(DeckImportTest, AnEmptyLineBeforeTheBaseCardIsSkipped) {
    const DeckImport r = readInputDeck(put("gap.5", twoLayerDeck("010", "\r\n")), CaseData::startValues());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FLOAT_EQ(r.caseData.LayGamma[3], 2);
    EXPECT_FLOAT_EQ(r.caseData.LayG0[3], 50000);
    EXPECT_NEAR(r.caseData.LayVs[3], std::sqrt(50000 * 9.8 / 2.0), 1e-3);
}

TEST_F(DeckImportTest, ZeroUnitWeightGivesNoVelocityInsteadOfADivisionByZero) {
    std::string deck = twoLayerDeck("010", "");
    deck.replace(deck.find("       1.6"), 10, "          ");
    deck.replace(deck.find("        2.    50000."), 20, "              50000.");
    const DeckImport r = readInputDeck(put("zero.5", deck), CaseData::startValues());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.caseData.LayVs[1], 0.0f);
    EXPECT_EQ(r.caseData.LayVs[3], 0.0f);
    EXPECT_EQ(r.caseData.LayMv[1], 0.0f);  // no overburden, no empirical mv
    EXPECT_TRUE(std::isfinite(r.caseData.LaySigV[2]));
}

TEST_F(DeckImportTest, BadDecksAreRefusedAndTheCaseStaysAsItWas) {
    const std::string good = twoLayerDeck("010", "");
    struct Case { const char* name; std::string bytes; const char* fragment; };
    std::vector<Case> cases;
    cases.push_back({"truncated", good.substr(0, good.find("      2.17      0.45")), "途中で終わって"});
    {
        std::string t = good;
        t.replace(t.find("1012     2    1"), 15, "1012   150    1");
        cases.push_back({"NL150", t, "NL = 150"});
    }
    {
        std::string t = good;
        t.replace(t.find("1012     2    1"), 15, "1012     2    3");
        cases.push_back({"NLW3", t, "NLW = 3"});
    }
    {
        std::string t = good;
        t.replace(t.find("10  0 2000"), 10, "10  099999");
        cases.push_back({"NDATA", t, "NDATA = 99999"});
    }
    cases.push_back({"empty", "", "途中で終わって"});
    {
        // 1 to 3 reversal points the analysis does not take (0 and below stand for 40)
        std::string t = good;
        t.replace(t.find("1012     2    1   40"), 20, "1012     2    1    2");
        cases.push_back({"NREV 2", t, "最大記憶ひずみ反転点の数は4以上の整数を入力してください"});
    }
    // Every field in range, but what is derived from them beyond single precision: the depth
    // summed from two thicknesses, the overburden of a huge unit weight over a deep layer, the
    // modulus from a huge CA (and the velocity from it).
    {
        std::string t = good;
        t.replace(t.find("       1.2       1.6"), 20, "3.4000E+38       1.6");
        t.replace(t.find("       2.3       2.0"), 20, "3.4000E+38       2.0");
        cases.push_back({"depth", t, "2層目のLayDepthが有限の数値ではありません（Inf）"});
    }
    {
        std::string t = good;
        t.replace(t.find("       1.2       1.6"), 20, "1.0000E+103.4000E+38");
        cases.push_back({"overburden", t, "1層目のLaySigVが有限の数値ではありません（Inf）"});
    }
    {
        std::string t = twoLayerDeck("011", "");
        t.replace(t.find("    14000."), 10, "3.4000E+38");
        t.replace(t.find("      2.17      0.45"), 20, "      100.      0.45");
        cases.push_back({"modulus", t, "2層目のLayVsが有限の数値ではありません（Inf）"});  // Vs from that G0, named first
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CaseData current = otherCase();
        const CaseData before = current;
        const DeckImport r = importDeck(put(std::string(k.name) + ".5", k.bytes), current);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(k.fragment), std::string::npos) << r.error;
        EXPECT_EQ(caseDiff(current, before), "");
    }
}

TEST_F(DeckImportTest, RigidBaseDeckMayEndAfterItsLayers) {
    std::string deck = twoLayerDeck("010", "");
    deck.replace(deck.find("1012     2"), 4, "1002");
    deck.resize(deck.find("        2.    50000."));
    const DeckImport r = readInputDeck(put("rigid.5", deck), otherCase());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.caseData.INDELA, 0);
}

TEST_F(DeckImportTest, CommandKeepsEngineFolderAndCasePath) {
    std::filesystem::create_directories(dir_ / "decks");
    const auto deck = dir_ / "decks" / "FORT.5";
    WriteAll(deck, twoLayerDeck("010", ""));
    CaseData current = otherCase();
    current.StepState = "11110";
    DeckImport r = importDeck(deck, current);
    ASSERT_TRUE(r.ok) << r.error;
    const std::string folder = (dir_ / "decks" / "").string();
    EXPECT_EQ(current.EngineFolder, "/engine/");
    EXPECT_EQ(current.CasePath, "/data/case.dat");
    EXPECT_EQ(current.DataFolder, "/data/");
    EXPECT_EQ(current.CaseName, "case");
    EXPECT_EQ(current.WaveFolder, folder);
    EXPECT_EQ(current.WavePath, folder + "wave.txt");
    EXPECT_EQ(current.StepState, "11100");
    EXPECT_FALSE(r.waveFound);
    EXPECT_EQ(r.waveMessage, folder + "\r\n内に波形ファイル\r\nwave.txt\r\nが見つかりませんでした\r\n入力波形の設定を行って下さい");

    WriteAll(dir_ / "decks" / "wave.txt", "1.0\r\n");
    r = importDeck(deck, current);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.waveFound);
    EXPECT_TRUE(r.waveMessage.empty());
}

}  // namespace
}  // namespace morv::app
