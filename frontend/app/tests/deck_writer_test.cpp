// The input deck: the full sample deck against a column-checked fixture, and the field rules.
#include "app/deck_writer.h"

#include <gtest/gtest.h>

#include "sample_case.h"
#include "temp_folder.h"
#include "text/cp932.h"

namespace morv::app {
namespace {

using testing::sampleCase;
using testing::Fixture;
using testing::ReadAll;
using testing::TempDirTest;

// Columns a..b (1-based, inclusive) of a line of bytes.
std::string cols(const std::string& line, int a, int b) {
    if (static_cast<int>(line.size()) < a) return "";
    return line.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}

// A two-layer case: layer 1 clay above the water table, layer 2 sand below it.
CaseData twoLayers() {
    CaseData c = CaseData::startValues();
    c.LayThick[1] = 2;
    c.LayGamma[1] = 1.7f;
    c.LayTauF[1] = 1.2346f;
    c.LayG0[1] = 4000;
    c.LayThick[2] = 3;
    c.LayGamma[2] = 1.9f;
    c.LayIFGST[2] = 1;
    c.LayPhi[2] = 33.36f;
    c.LayG0[2] = 6000;
    c.LayBelowWater[2] = 1;
    c.LayBp[2] = 3;
    c.LayMv[2] = 0.0003f;
    c.LayThetaS[2] = 28;
    c.LayBu[2] = 0.2f;
    c.LayGamma[3] = 2;
    c.LayG0[3] = 50000;
    return c;
}

class DeckWriterTest : public TempDirTest {};

TEST_F(DeckWriterTest, SixteenLayerSampleMatchesTheColumnCheckedFixture) {
    const std::string deck = deckBytes(sampleCase());
    EXPECT_EQ(deck, Fixture("sample16.deck"));
}

TEST(DeckWriter, TitleIsCutAndPaddedToSixtyBytes) {
    CaseData c = twoLayers();
    // 58 ASCII bytes and then a double-byte character: cut after 59 bytes, one blank added.
    c.TITLE = std::string(59, 'x') + "波形";
    std::string card1 = deckLines(c)[0];
    EXPECT_EQ(cols(card1, 1, 60), std::string(59, 'x') + " ");
    EXPECT_EQ(cols(card1, 61, 70), "00  1    1");
    c.TITLE = std::string(58, 'x') + "波形";
    card1 = deckLines(c)[0];
    EXPECT_EQ(cols(card1, 59, 60), text::toCp932("波"));
    EXPECT_EQ(cols(card1, 61, 61), "0");
    c.TITLE = "short";
    card1 = deckLines(c)[0];
    EXPECT_EQ(card1.size(), 70u);
    EXPECT_EQ(cols(card1, 1, 60), "short" + std::string(55, ' '));
}

TEST(DeckWriter, WaveCardColumns31To40) {
    struct Case { int kind; float pmul, pmax; const char* text; };
    const Case cases[] = {
        {1, 0.5f, 3.0f, "          "},   // multiplier given: blank
        {1, 0.0f, 3.0f, "        3."},   // no multiplier: the wanted maximum
        {4, 0.5f, 0.02f, "        2."},  // sine: the period in seconds (a 2 s period)
    };
    for (const Case& k : cases) {
        CaseData c = twoLayers();
        c.KIND = static_cast<std::int16_t>(k.kind);
        c.PMUL = k.pmul;
        c.PMAX = k.pmax;
        c.FORMT = "(8F10.2)";
        c.NSKP = 2;
        c.LDTTL = "wave.txt";
        const std::string wave = deckLines(c)[2];
        EXPECT_EQ(cols(wave, 31, 40), k.text) << k.kind;
        EXPECT_EQ(cols(wave, 41, 56), "(8F10.2)        ");
        EXPECT_EQ(cols(wave, 57, 60), "   2");
        EXPECT_EQ(cols(wave, 61, 80), "wave.txt");
    }
}

TEST(DeckWriter, StrengthAndFrictionAngleAreRounded) {
    const auto lines = deckLines(twoLayers());
    // Card 2: zero surcharge and alpha in exponent form.
    EXPECT_EQ(cols(lines[1], 41, 50), "0.0000E+00");
    EXPECT_EQ(cols(lines[1], 51, 60), "0.0000E+00");
    EXPECT_EQ(cols(lines[3], 51, 60), "     1.235");  // strength 1.2346 to 0.001
    EXPECT_EQ(cols(lines[5], 51, 60), "      33.4");  // friction angle 33.36 to 0.1
    EXPECT_EQ(cols(lines[5], 11, 13), "010");
}

TEST(DeckWriter, ThirdCardOnlyForSaturatedLayersOfAnEffectiveStressAnalysis) {
    CaseData c = twoLayers();
    auto lines = deckLines(c);
    // card1, card2, wave, layer 1 (2 cards), layer 2 (3 cards), base.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[7], "        3.    0.0003       28.       0.2      0.06");

    c.LayIFGEF[2] = 1;  // clay below the water table: an empty third card
    lines = deckLines(c);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[7], "");

    c.ISTP = 0;  // total stress: no third card at all
    lines = deckLines(c);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[7], "        2.    50000.");
}

TEST(DeckWriter, OlderLayoutDiffersOnlyWhereItShould) {
    CaseData c = twoLayers();
    c.LayRFType[2] = 2;
    c.LayROBETA[2] = 2.5f;
    c.LayROSTRN[2] = 3.1f;
    c.LayG0Mode[2] = 1;
    c.LayCA[2] = 14000;
    c.LayCB[2] = 1.5f;
    c.LayPhi[2] = 33.333f;
    const auto now = deckLines(c, DeckLayout::Current);
    const auto old = deckLines(c, DeckLayout::Older);
    EXPECT_EQ(cols(now[5], 5, 5), "2");
    EXPECT_EQ(cols(now[5], 13, 13), "1");
    EXPECT_EQ(cols(now[5], 51, 60), "      33.3");
    EXPECT_EQ(cols(now[5], 71, 80), "    14000.");
    EXPECT_EQ(cols(now[6], 1, 40), "       1.5       0.4       2.5       3.1");
    EXPECT_EQ(cols(old[5], 5, 5), "1");
    EXPECT_EQ(cols(old[5], 13, 13), "0");
    EXPECT_EQ(cols(old[5], 51, 60), "    33.333");
    EXPECT_EQ(cols(old[5], 71, 80), "     6000.");
    EXPECT_EQ(old[6], "      2.17       0.4                           0.50.0000E+00      0.03");
    EXPECT_EQ(cols(old[3], 51, 60), "    1.2346");  // the strength unrounded too
    ASSERT_EQ(now.size(), old.size());
    for (std::size_t k : {0u, 1u, 2u, 4u, 7u, 8u}) EXPECT_EQ(now[k], old[k]) << k;
}

TEST_F(DeckWriterTest, WritesIntoTheDataFolderOrSaysWhyNot) {
    CaseData c = twoLayers();
    c.DataFolder = (dir_ / "").string();
    ASSERT_TRUE(writeInputDeck(c));
    EXPECT_EQ(ReadAll(dir_ / "FORT.5"), deckBytes(c));

    c.DataFolder = (dir_ / "gone" / "").string();
    const text::FileResult r = writeInputDeck(c);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("FORT.5"), std::string::npos);

    c.DataFolder = (dir_ / "").string();
    c.NL = 0;
    EXPECT_FALSE(writeDeckFile(dir_ / "bad.5", c));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "bad.5"));
}

}  // namespace
}  // namespace morv::app
