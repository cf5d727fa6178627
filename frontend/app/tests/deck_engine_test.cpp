// The engine reads a deck written by the front end: the 16-layer sample deck and its wave file
// in a fresh folder, the engine started there without arguments, exit code 0 expected.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/deck_writer.h"
#include "app/wave_dialog_logic.h"
#include "platform/message_box.h"
#include "text/number_text.h"
#include "sample_case.h"
#include "temp_folder.h"

namespace morv::app {
namespace {

using testing::sampleCase;
using testing::ReadAll;
using testing::WriteAll;
using testing::TempDirTest;

class DeckEngineTest : public TempDirTest {};

TEST_F(DeckEngineTest, EngineReadsTheSampleDeckToItsEnd) {
    CaseData c = sampleCase();
    c.DataFolder = (dir_ / "").string();
    ASSERT_TRUE(writeInputDeck(c));
    std::filesystem::copy_file(std::filesystem::path(MORV_TEST_DATA) / "NIS090.AT2", dir_ / "NIS090.AT2");
    const std::string command = "cd '" + dir_.string() + "' && '" + MORV_ENGINE_EXE +
                                "' > stdout.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(dir_ / "stderr.txt");
}

// The engine's exit code for the deck of `c` written as it is, without the checks, beside the
// Kobe record in a fresh folder of `dir_` named `name`.
int EngineExitFor(const CaseData& c, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    WriteAll(folder / "FORT.5", deckBytes(c));
    std::filesystem::copy_file(std::filesystem::path(MORV_TEST_DATA) / "NIS090.AT2", folder / "NIS090.AT2");
    const std::string command = "cd '" + folder.string() + "' && '" + MORV_ENGINE_EXE + "' > stdout.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The layers' hysteresis made hyperbolic: a column whose run does not depend on the Ramberg-
// Osgood iteration's convergence at absurd strains.
void Hyperbolic(CaseData& c) {
    for (int i = 1; i <= c.NL; ++i) c.LayRFType[i] = 1;
}

// What the analysis refuses of the sample deck (the 16-layer profile, the Kobe record at 0.01 s,
// an effective-stress analysis) the deck writer refuses first, naming what was typed; what it
// takes is written and run to its end. Each row is judged by the writer and, its deck written as
// it is without the checks, by the engine: refused by both, or written and run.
//  * The overburden at a layer's middle must be positive: water of 3 tf/m3 leaves layer 14 with
//    14.9 - 1.2 x 12.35 < 0 (under ordinary water, 1.0, it stays 16.2); a surcharge of -5 leaves
//    layer 1 with -5 + 1.65 x 0.6 < 0; layer 16 of 0.5 tf/m3 below the water table and 100 m
//    thick, 18.5 - 0.5 x 50 < 0. Water of 2 tf/m3 leaves every layer positive (layer 16 at
//    about 10.1) and runs.
//  * Gmax = CA (CB - e)^2 / (1 + e) sigma_m^CC with the deck's void ratio e = 1: CB 1 gives 0,
//    for a layer from the confining pressure (12) and for one whose Gmax is given (7, whose CA
//    the analysis forms from it by the same factor); CC 1000 makes the power overflow.
//  * The friction angle is carried to 1 decimal, the strength and r to 3: phi 0.04 becomes 0
//    (no strength), 89.96 becomes 90 (a negative tangent), tau_f 0.0004 becomes 0, r 0.5 is
//    below the exponent 1 of the Ramberg-Osgood model; 0.05, 89.9, 0.0005 and 1 run.
//  * Drainage needs a permeability in every layer below the water table: the sample's are 0;
//    1e-5 m/s runs.
//  * The strain reversal points: 1 to 3 are refused, 4 and 0 (taken as 40) run.
//  * At most 50,000,000 calculation steps: 600 s at 0.01 s in 999 is 59,940,000.
TEST_F(DeckEngineTest, TheWriterRefusesWhatTheAnalysisRefusesAndWritesWhatItRuns) {
    auto strengthByPhi = [](CaseData& c, float phi) {
        c.LayIFGST[7] = 1;
        c.LayPhi[7] = phi;
    };
    const struct {
        const char* what;
        std::function<void(CaseData&)> change;
        const char* refusal;  // nothing: written and run
    } rows[] = {
        {"water 3", [](CaseData& c) { c.RHOW = 3; }, "水の単位体積重量 3 が大きすぎます（14層目の有効上載圧が0以下になります）"},
        {"water 2", [](CaseData& c) { c.RHOW = 2; }, nullptr},
        {"surcharge -5", [](CaseData& c) { c.MS = -5; }, "地表の上載荷重 -5 が負の値です（1層目の有効上載圧が0以下になります）"},
        {"layer 16 lighter than water, 100 m", [](CaseData& c) { c.LayGamma[16] = 0.5f; c.LayThick[16] = 100; },
         "16層目の単位体積重量が水の単位体積重量より小さすぎます（有効上載圧が0以下になります）"},
        {"layer 16 lighter than water, 60 m", [](CaseData& c) { c.LayGamma[16] = 0.5f; c.LayThick[16] = 60; }, nullptr},
        {"CB 1 from the confining pressure", [](CaseData& c) { c.LayCB[12] = 1; },
         "12層目のCB値は1以外の値を設定して下さい（間隙比1では (CB－e)^2 が0になり、解析でGoを扱えません）"},
        {"CB 1 under a given Gmax", [](CaseData& c) { c.LayCB[7] = 1; },
         "7層目のCB値は1以外の値を設定して下さい（間隙比1では (CB－e)^2 が0になり、解析でGoを扱えません）"},
        {"CB 1.5", [](CaseData& c) { c.LayCB[12] = 1.5f; }, nullptr},
        {"CC 1000", [](CaseData& c) { c.LayCC[12] = 1000; }, "12層目のCC値が大きすぎます（平均有効主応力のCC乗を解析で扱えません）"},
        {"phi 0.04", [&](CaseData& c) { strengthByPhi(c, 0.04f); }, "7層目の内部摩擦角が小さすぎます（入力データの小数1桁では0度になります）"},
        {"phi 0.05", [&](CaseData& c) { strengthByPhi(c, 0.05f); }, nullptr},
        {"phi 89.96", [&](CaseData& c) { strengthByPhi(c, 89.96f); }, "7層目の内部摩擦角が大きすぎます（入力データの小数1桁では90度になります）"},
        {"phi 89.9", [&](CaseData& c) { strengthByPhi(c, 89.9f); }, nullptr},
        {"tau_f 0.0004", [](CaseData& c) { c.LayTauF[7] = 0.0004f; }, "7層目のτfが小さすぎます（入力データの小数3桁では0になります）"},
        {"tau_f 0.0005", [](CaseData& c) { c.LayTauF[7] = 0.0005f; }, nullptr},
        {"r 0.5", [](CaseData& c) { c.LayROBETA[7] = 0.5f; }, "7層目のｒ値は1以上の値を設定して下さい（入力データの小数3桁で1以上）"},
        {"r 0.9994", [](CaseData& c) { c.LayROBETA[7] = 0.9994f; }, "7層目のｒ値は1以上の値を設定して下さい（入力データの小数3桁で1以上）"},
        {"r 1", [](CaseData& c) { c.LayROBETA[7] = 1; }, nullptr},
        {"drainage without permeability", [](CaseData& c) { c.KUBC = 1; }, "6層目の透水係数を設定して下さい（透水を考慮する解析）"},
        {"drainage with permeability",
         [](CaseData& c) {
             c.KUBC = 2;
             for (int i = 6; i <= 16; ++i) c.LayPerm[i] = 1e-5f;
         },
         nullptr},
        {"NREV 3", [](CaseData& c) { c.NREV = 3; }, "応力-ひずみ関係の最大記憶ひずみ反転点の数は4以上の整数を入力してください（0以下の値は40になります）"},
        {"NREV 1", [](CaseData& c) { c.NREV = 1; }, "応力-ひずみ関係の最大記憶ひずみ反転点の数は4以上の整数を入力してください（0以下の値は40になります）"},
        {"NREV 4", [](CaseData& c) { c.NREV = 4; }, nullptr},
        {"NREV 0", [](CaseData& c) { c.NREV = 0; }, nullptr},
        {"600 s at 0.01 s in 999", [](CaseData& c) { c.TEND = 600; c.IWDIV = 999; },
         "計算時間÷時間刻み×分割数＞50000000 は対応していません．"},
    };
    int n = 0;
    for (const auto& k : rows) {
        SCOPED_TRACE(k.what);
        CaseData c = sampleCase();
        k.change(c);
        const std::filesystem::path written = dir_ / ("written" + std::to_string(++n));
        std::filesystem::create_directories(written);
        const text::FileResult r = writeDeckFile(written / "FORT.5", c);
        const int exit = EngineExitFor(c, dir_ / ("as is" + std::to_string(n)));
        if (!k.refusal) {
            EXPECT_TRUE(r) << r.error;
            EXPECT_EQ(exit, 0) << ReadAll(dir_ / ("as is" + std::to_string(n)) / "stderr.txt");
            continue;
        }
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, std::string("入力データを作成できません: ") + k.refusal);
        EXPECT_FALSE(std::filesystem::exists(written / "FORT.5"));
        EXPECT_EQ(exit, 1);
    }
}

// The input-motion dialog judges the calculation wave as the analysis forms it from the record
// read or the sine it generates: every acceleration, velocity and displacement within single
// precision (3.4028235e38), or the analysis refuses the wave card. The sample case with the Kobe
// record (in g, largest 0.503; 2000 steps of 0.01 s) on hyperbolic layers, the kind and the scaling
// set in the dialog's boxes and "設定して閉じる" pressed: refused, naming the box that scales the
// wave, where the engine given the same deck without the checks refuses it; else stored and run
// to the end by the engine.
//  * A displacement record is differentiated twice: a = (d - d0 - dt v0 - dt^2/4 a0) / (dt^2/4),
//    up to 40,000 times its steps at 0.01 s; scaled to 3e38 cm (3e36 m) its acceleration leaves
//    single precision at 0.7 s, scaled to 1e35 cm it stays within it. A velocity record is
//    differentiated once (a = 2 (v - v0) / dt - a0, 200 times its steps): 3e38 cm/s holds, as
//    an acceleration record of 3.4e38 cm/s/s does.
//  * The multiplier 1e37 (1e35 in the deck) scales the displacement record to 5e34 m: its
//    acceleration leaves single precision at 2.65 s.
//  * The sine of 3.4e38 cm/s/s (A = 3.4e36 m/s/s) is integrated into displacements up to
//    A T^2 / (2 pi^2): beyond single precision for a period of 50 s at 17.43 s (2 pi x 17.43 / 50
//    = 0.70 pi), within it for 30 s (1.55e38 at most).
TEST_F(DeckEngineTest, TheInputMotionDialogRefusesACalculationWaveTheAnalysisRefuses) {
    const struct {
        const char* what;
        int kind;
        const char* pmul;     // the multiplier box, or the sine's amplitude
        const char* pmax;     // the wanted maximum, or the sine's period
        const char* refusal;  // nothing: stored and run
        WaveBox box = WaveBox::None;
    } rows[] = {
        {"displacement scaled to 3e38", 3, "0", "3e38",
         "振幅最大値 3E+38 では，計算に使う加速度が 0.7 秒で扱える範囲を超えます．\n振幅最大値を小さくして下さい．", WaveBox::PMAX},
        {"displacement multiplied by 1e37", 3, "1e37", "",
         "振幅倍率 1E+37 では，計算に使う加速度が 2.65 秒で扱える範囲を超えます．\n振幅倍率を小さくして下さい．", WaveBox::PMUL},
        {"displacement scaled to 1e35", 3, "0", "1e35", nullptr},
        {"velocity scaled to 3e38", 2, "0", "3e38", nullptr},
        {"acceleration scaled to 3.4e38", 1, "0", "3.4e38", nullptr},
        {"sine of 3.4e38 in 50 s", 4, "3.4e38", "50",
         "正弦波の加速度振幅 3.4E+38 では，計算に使う変位が 17.43 秒で扱える範囲を超えます．\n正弦波の加速度振幅を小さくして下さい．",
         WaveBox::PMUL},
        {"sine of 3.4e38 in 30 s", 4, "3.4e38", "30", nullptr},
    };
    int n = 0;
    for (const auto& k : rows) {
        SCOPED_TRACE(k.what);
        const std::filesystem::path folder = dir_ / ("row" + std::to_string(++n));
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::filesystem::path(MORV_TEST_DATA) / "NIS090.AT2", folder / "NIS090.AT2");
        CaseData c = sampleCase();
        Hyperbolic(c);
        c.WavePath = (folder / "NIS090.AT2").string();
        WavePreviewMemory memory;
        platform::ScriptedMessageBox messages;
        WaveDialogLogic dialog(c, memory, messages, folder.string());
        dialog.load();
        dialog.boxes.kind = k.kind;
        dialog.boxes.pmul = k.pmul;
        dialog.boxes.pmax = k.pmax;
        const CaseData before = c;
        const WaveCloseResult closed = dialog.close();

        // the same scaling, straight into the deck
        CaseData asIs = before;
        asIs.KIND = static_cast<std::int16_t>(k.kind);
        asIs.PMUL = static_cast<float>(text::leadingNumber(k.pmul)) / 100.0f;
        asIs.PMAX = static_cast<float>(text::leadingNumber(k.pmax)) / 100.0f;
        const int exit = EngineExitFor(asIs, dir_ / ("as is" + std::to_string(n)));
        if (!k.refusal) {
            EXPECT_TRUE(closed.closed) << (messages.shown.empty() ? "" : messages.shown.back().text);
            EXPECT_EQ(c.PMUL, asIs.PMUL);
            EXPECT_EQ(c.PMAX, asIs.PMAX);
            EXPECT_EQ(EngineExitFor(c, folder / "stored"), 0) << ReadAll(folder / "stored" / "stderr.txt");
            continue;
        }
        EXPECT_FALSE(closed.closed);
        EXPECT_EQ(closed.focus, k.box);
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown.back().text, k.refusal);
        EXPECT_EQ(c, before);
        EXPECT_EQ(exit, 1);
    }
}

}  // namespace
}  // namespace morv::app
