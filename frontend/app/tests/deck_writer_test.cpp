// The input deck: the full sample deck against a column-checked fixture, and the field rules.
#include "app/deck_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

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

// Every real that goes onto a card is refused by the writer when it is not a finite number,
// with its name and row; nothing is written. Layer 1 takes its modulus from the confining
// pressure and its strength from the friction angle, layer 2 is Ramberg-Osgood sand below the
// water table with tau_f given; a value that goes onto no card is written as it is.
TEST_F(DeckWriterTest, NumbersTheEngineCannotReadAreRefusedAndNothingIsWritten) {
    CaseData base = twoLayers();
    base.LayG0Mode[1] = 1;
    base.LayCA[1] = 14000;
    base.LayIFGST[1] = 1;
    base.LayPhi[1] = 30;
    base.LayIFGST[2] = 0;
    base.LayTauF[2] = 5;
    base.LayRFType[2] = 2;
    base.LayROBETA[2] = 2.5f;
    base.LayROSTRN[2] = 3;
    base.PMUL = 0;  // the wanted maximum goes into columns 31-40
    base.PMAX = 0.3f;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(CaseData&)> set;
        const char* refusal;  // nothing: the deck is written
    };
    const Case cases[] = {
        {"gravity", [&](CaseData& c) { c.ACG = inf; }, "ACGが有限の数値ではありません（Inf）"},
        {"water", [&](CaseData& c) { c.RHOW = -inf; }, "RHOWが有限の数値ではありません（-Inf）"},
        {"surcharge", [&](CaseData& c) { c.MS = inf; }, "MSが有限の数値ではありません（Inf）"},
        {"alpha", [&](CaseData& c) { c.ALPHA = inf; }, "ALPHAが有限の数値ではありません（Inf）"},
        {"beta", [&](CaseData& c) { c.BETA = std::nanf(""); }, "BETAが有限の数値ではありません（NaN）"},
        {"time step", [&](CaseData& c) { c.DT = inf; }, "DTが有限の数値ではありません（Inf）"},
        {"end time", [&](CaseData& c) { c.TEND = inf; }, "TENDが有限の数値ではありません（Inf）"},
        {"multiplier", [&](CaseData& c) { c.PMUL = inf; }, "PMULが有限の数値ではありません（Inf）"},
        {"maximum", [&](CaseData& c) { c.PMAX = -inf; }, "PMAXが有限の数値ではありません（-Inf）"},
        // A period that holds in single precision, written in hundredths, does not.
        {"sine period x 100", [&](CaseData& c) { c.KIND = 4; c.PMAX = 3.5e36f; }, "PMAXが有限の数値ではありません（Inf）"},
        {"thickness", [&](CaseData& c) { c.LayThick[1] = inf; }, "1層目のLayThickが有限の数値ではありません（Inf）"},
        {"unit weight", [&](CaseData& c) { c.LayGamma[2] = inf; }, "2層目のLayGammaが有限の数値ではありません（Inf）"},
        {"friction angle", [&](CaseData& c) { c.LayPhi[1] = inf; }, "1層目のLayPhiが有限の数値ではありません（Inf）"},
        {"strength", [&](CaseData& c) { c.LayTauF[2] = -inf; }, "2層目のLayTauFが有限の数値ではありません（-Inf）"},
        {"CA", [&](CaseData& c) { c.LayCA[1] = inf; }, "1層目のLayCAが有限の数値ではありません（Inf）"},
        {"Go from Vs", [&](CaseData& c) { c.LayG0[2] = inf; }, "2層目のLayG0が有限の数値ではありません（Inf）"},
        {"CB", [&](CaseData& c) { c.LayCB[1] = inf; }, "1層目のLayCBが有限の数値ではありません（Inf）"},
        {"CC", [&](CaseData& c) { c.LayCC[2] = inf; }, "2層目のLayCCが有限の数値ではありません（Inf）"},
        {"r", [&](CaseData& c) { c.LayROBETA[2] = inf; }, "2層目のLayROBETAが有限の数値ではありません（Inf）"},
        {"alpha of R-O", [&](CaseData& c) { c.LayROSTRN[2] = inf; }, "2層目のLayROSTRNが有限の数値ではありません（Inf）"},
        {"permeability", [&](CaseData& c) { c.LayPerm[1] = inf; }, "1層目のLayPermが有限の数値ではありません（Inf）"},
        {"Bp", [&](CaseData& c) { c.LayBp[2] = inf; }, "2層目のLayBpが有限の数値ではありません（Inf）"},
        {"mv", [&](CaseData& c) { c.LayMv[2] = inf; }, "2層目のLayMvが有限の数値ではありません（Inf）"},
        {"theta_s", [&](CaseData& c) { c.LayThetaS[2] = std::nanf(""); }, "2層目のLayThetaSが有限の数値ではありません（NaN）"},
        {"Bu", [&](CaseData& c) { c.LayBu[2] = inf; }, "2層目のLayBuが有限の数値ではありません（Inf）"},
        {"base unit weight", [&](CaseData& c) { c.LayGamma[3] = inf; }, "基盤のLayGammaが有限の数値ではありません（Inf）"},
        {"base Go", [&](CaseData& c) { c.LayG0[3] = inf; }, "基盤のLayG0が有限の数値ではありません（Inf）"},
        // Values that go onto no card.
        {"N-value", [&](CaseData& c) { c.LayN[1] = inf; }, nullptr},
        {"Go from Vs under the confining-pressure switch", [&](CaseData& c) { c.LayG0[1] = inf; }, nullptr},
        {"Bp of the clay layer above the water table", [&](CaseData& c) { c.LayBp[1] = inf; }, nullptr},
        {"tau_f of the layer that takes phi", [&](CaseData& c) { c.LayTauF[1] = inf; }, nullptr},
        {"the largest single", [&](CaseData& c) { c.LayG0[2] = std::numeric_limits<float>::max(); }, nullptr},
        // Finite values whose column the analysis cannot carry (a case file loaded, a setting
        // changed since the soil editor's checks), named by what was typed: a surcharge that is
        // an overburden of 1e38 tf/m2 (9.8e38 kN/m2 in the results); a base of 1e33 tf/m3 whose
        // dashpot, sqrt(50000 x 1e33 / 9.81) = 2.3e18, outweighs the base node's mass,
        // 1.9 / 9.81 x 3 / 2 = 0.29, beyond the precision the results carry (at 1000 s:
        // 0.29 < 2^-29 x 500 x 2.3e18); layer 2 of 1e21 tf/m2 (3.3e20 per m), whose share at the
        // step of 0.01 s, 2^-29 x (0.005 x 0.00095 + 2.5e-5) x 3.3e20 = 1.8e7, outweighs the masses
        // of the nodes beside it (0.46 and 0.29).
        {"surcharge beyond the results", [&](CaseData& c) { c.MS = 1e38f; },
         "地表の上載荷重 1E+38 が大きすぎます（1層目の有効上載圧が扱える範囲を超えます）"},
        {"base dashpot", [&](CaseData& c) { c.LayGamma[3] = 1e33f; },
         "基盤の単位体積重量とGmaxが2層目の単位体積重量と層厚に比べて大きすぎます（基盤の粘性境界を解析で扱えません）"},
        {"a stiffness the step loses the mass beside", [&](CaseData& c) { c.DT = 0.01f; c.LayG0[2] = 1e21f; },
         "2層目のGmaxが層厚と単位体積重量に比べて大きすぎます（時間刻み 0.01 秒の解析で扱えません）"},
        {"the same without a step yet", [&](CaseData& c) { c.LayG0[2] = 1e21f; }, nullptr},
    };
    const auto path = dir_ / "FORT.5";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::filesystem::remove(path);
        CaseData c = base;
        k.set(c);
        const text::FileResult r = writeDeckFile(path, c);
        if (!k.refusal) {
            EXPECT_TRUE(r) << r.error;
            EXPECT_EQ(ReadAll(path), deckBytes(c));
            continue;
        }
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, std::string("入力データを作成できません: ") + k.refusal);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// A text on a card holding a character that code page 932 does not hold as itself would reach
// the engine, and its listing, as "?"; a line break would split its card and slide the cards
// after it, a tab shift the fields after it: the deck is refused, naming the character, and
// nothing is written. Japanese goes onto the cards as it is.
TEST_F(DeckWriterTest, TextsCodePage932CannotHoldOrAControlCharacterAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::function<void(CaseData&)> set;
        const char* refusal;  // nothing: the deck is written
    };
    const Case cases[] = {
        {"a japanese title", [](CaseData& c) { c.TITLE = "液状化解析 ～ ｻﾝﾌﾟﾙ"; }, nullptr},
        {"a title with é", [](CaseData& c) { c.TITLE = "Café site"; }, "タイトルの「é」（U+00E9）"},
        {"a title with an emoji", [](CaseData& c) { c.TITLE = "site 🌊"; }, "タイトルの「🌊」（U+1F30A）"},
        {"a format with é", [](CaseData& c) { c.FORMT = "(8Fé10.2)"; }, "入力フォーマットの「é」（U+00E9）"},
        {"a wave file with é", [](CaseData& c) { c.LDTTL = "wé.AT2"; }, "波形ファイル名の「é」（U+00E9）"},
        {"a title with a tab", [](CaseData& c) { c.TITLE = "site\tA"; }, "タイトルのタブ<0x09>"},
        {"a format with its line feed", [](CaseData& c) { c.FORMT = "(5E15.6)\n"; }, "入力フォーマットの改行<0x0A>"},
        {"a wave file with a carriage return", [](CaseData& c) { c.LDTTL = "w.AT2\r"; }, "波形ファイル名の改行<0x0D>"},
    };
    const auto path = dir_ / "FORT.5";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::filesystem::remove(path);
        CaseData c = twoLayers();
        k.set(c);
        const text::FileResult r = writeDeckFile(path, c);
        if (!k.refusal) {
            EXPECT_TRUE(r) << r.error;
            EXPECT_EQ(ReadAll(path), deckBytes(c));
            EXPECT_EQ(text::fromCp932(ReadAll(path).substr(0, 60)), text::padToBytes(c.TITLE, 60));
            continue;
        }
        EXPECT_FALSE(r);
        const bool control = std::string(k.refusal).find('<') != std::string::npos;
        EXPECT_EQ(r.error, std::string("入力データを作成できません: ") + k.refusal +
                               (control ? "はファイルの１行に書けない制御文字です" : "はシフトJISのファイルに書けない文字です"));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

}  // namespace
}  // namespace morv::app
