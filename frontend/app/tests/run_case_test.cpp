// The run of the case in memory: what the run takes of CaseData, and the deck it hands the
// engine, with the stand-in engine (fake_engine) in place of IO.Morv.
#include "app/run_case.h"

#include <gtest/gtest.h>

#include "app/deck_writer.h"
#include "app/wave_set_logic.h"
#include "keeping_starter.h"
#include "sample_case.h"
#include "temp_folder.h"

namespace morv::app {
namespace {

namespace fs = std::filesystem;
using testing::FolderText;
using testing::KeepingStarter;
using testing::ReadAll;
using testing::TempFolder;
using testing::WriteAll;

const fs::path kTestData = MORV_TEST_DATA;

TEST(EngineRunCaseFrom, TakesTheRunsQuantitiesOfTheCase) {
    CaseData c = testing::sampleCase();
    c.DataFolder = "/work/DataFolder/";
    c.EngineFolder = "/work/";
    c.CaseName = "kobe";
    c.WaveFolder = "/waves/";
    c.WavePath = "/waves/NIS090.AT2";
    c.IWDIV = 5;
    c.OutWaveSel[1][1] = c.OutWaveSel[3][17] = c.OutWaveSel[6][16] = 1;
    const EngineRunCase r = EngineRunCaseFrom(c);
    EXPECT_EQ(r.dataFolder, fs::path("/work/DataFolder/"));
    EXPECT_EQ(r.dataFolder / r.caseName, fs::path("/work/DataFolder/kobe"));
    EXPECT_EQ(r.engineProgram, fs::path("/work/IO.Morv"));
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.wavePath, fs::path("/waves/NIS090.AT2"));
    EXPECT_EQ(r.waveName, "NIS090.AT2");
    EXPECT_EQ(r.nl, 16);
    EXPECT_EQ(r.iwdiv, 5);
    EXPECT_EQ(r.ndata, 4096);
    EXPECT_EQ(r.dt, 0.01f);
    // rows 0..NL of the depths: the surface, then the bottoms and middles of the 16 layers
    ASSERT_EQ(r.layDepth.size(), 17u);
    ASSERT_EQ(r.layMidDepth.size(), 17u);
    EXPECT_EQ(r.layDepth[0], 0.0f);
    EXPECT_EQ(r.layDepth[16], 18.1f);
    EXPECT_EQ(r.layMidDepth[1], 0.6f);
    EXPECT_EQ(r.layMidDepth[16], 17.35f);
    EXPECT_EQ(r.selection, c.OutWaveSel);
}

// Without a wave path (a case whose wave file was never chosen in this session) the wave file
// is LDTTL in the wave folder, or in the data folder when the wave folder is empty too.
TEST(EngineRunCaseFrom, WaveFileWithoutAPath) {
    struct Case {
        const char* wavePath;
        const char* waveFolder;
        const char* expected;
    };
    const Case cases[] = {
        {"/chosen/w.acc", "/waves/", "/chosen/w.acc"},
        {"", "/waves/", "/waves/w.acc"},
        {"", "", "/data/w.acc"},
    };
    for (const Case& k : cases) {
        CaseData c = CaseData::startValues();
        c.DataFolder = "/data/";
        c.LDTTL = "w.acc";
        c.WavePath = k.wavePath;
        c.WaveFolder = k.waveFolder;
        EXPECT_EQ(EngineRunCaseFrom(c).wavePath, fs::path(k.expected)) << k.expected;
    }
}

// A layer count that does not index the arrays keeps the depth rows within them; the deck
// writer then refuses the case and the run ends before the engine starts.
TEST(EngineRunCaseFrom, LayerCountOutsideTheArrays) {
    CaseData c = CaseData::startValues();
    for (int nl : {0, -3, 150}) {
        c.NL = static_cast<std::int16_t>(nl);
        const EngineRunCase r = EngineRunCaseFrom(c);
        EXPECT_EQ(r.nl, nl);
        EXPECT_GE(r.layDepth.size(), 1u);
        EXPECT_LE(r.layDepth.size(), 101u);
        EXPECT_EQ(r.layMidDepth.size(), r.layDepth.size());
    }
}

// A two-layer case whose run the stand-in engine answers with the two-layer "F.20" fixture.
class RunCaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(data());
        fs::create_directories(tmp / "waves");
        fs::create_directories(tmp / "engine");
        fs::copy_file(MORV_FAKE_ENGINE_EXE, tmp / "engine" / kEngineProgramName);
        fs::copy_file(kTestData / "F20_two_layers.txt", data() / "FAKE.f20");
        WriteAll(data() / "FAKE.script", "f20 yes\nsleep_ms 50\n");
        WriteAll(tmp / "waves" / "quake.acc", "wave values\r\n");

        c = CaseData::startValues();
        c.TITLE = "二層の試験ケース";
        c.DataFolder = FolderText(data());
        c.EngineFolder = FolderText(tmp / "engine");
        c.CaseName = "case1";
        c.LayThick[1] = 3.0f;
        c.LayThick[2] = 4.5f;
        c.LayDepth[1] = 3.0f;
        c.LayDepth[2] = 7.5f;
        c.LayMidDepth[1] = 1.5f;
        c.LayMidDepth[2] = 5.25f;
        c.LayGamma[1] = c.LayGamma[2] = 1.8f;
        c.LayG0[1] = 5000.0f;
        c.LayG0[2] = 8000.0f;
        // strengths, without which the analysis refuses the layers and no deck is written
        c.LayTauF[1] = 3.0f;
        c.LayTauF[2] = 4.0f;
        c.LayGamma[3] = 2.0f;
        c.LayG0[3] = 50000.0f;
        c.KIND = 1;
        c.IWDIV = 2;
        c.NDATA = 5;
        c.DT = 0.02f;
        c.TEND = 0.1f;
        c.PMUL = 1.0f;
        c.FORMT = "(8F10.4)";
        c.NSKP = 1;
        c.LDTTL = "quake.acc";
        c.WaveFolder = FolderText(tmp / "waves");
        c.WavePath = (tmp / "waves" / "quake.acc").string();
        // the selection of the hand-checked ResultW_two_layers.out
        c.OutWaveSel[1][1] = c.OutWaveSel[2][3] = c.OutWaveSel[3][1] = c.OutWaveSel[3][3] = 1;
        c.OutWaveSel[4][2] = c.OutWaveSel[5][1] = c.OutWaveSel[6][1] = 1;
    }

    fs::path data() const { return tmp / "data"; }
    fs::path results() const { return data() / "case1"; }

    EngineRunReport run(std::function<void()> events = {}) {
        EngineRunSeams seams{messages, freeSpace, starter, std::move(events), std::chrono::milliseconds(1), {}};
        return RunCase(c, seams, store, depth);
    }

    TempFolder tmp;
    CaseData c;
    platform::ScriptedMessageBox messages;
    platform::FixedFreeSpace freeSpace;
    KeepingStarter starter{tmp.path()};
    ResultStore store;
    DepthScale depth;
};

// The engine in the engine folder gets the deck writer's deck of the case, finds the wave file
// next to it, and the results land in the case's result folder with the case's selection.
TEST_F(RunCaseTest, EngineGetsTheDeckOfTheCase) {
    const EngineRunReport r = run();
    ASSERT_EQ(r.outcome, EngineRunOutcome::Succeeded) << (messages.shown.empty() ? "" : messages.shown[0].text);
    EXPECT_EQ(starter.started, 1);
    EXPECT_EQ(ReadAll(tmp / "FORT.5"), deckBytes(c));
    EXPECT_EQ(ReadAll(data() / "FAKE.seen"), "args 0\nstdin null\ndeck yes\nwave quake.acc yes\n");
    EXPECT_EQ(ReadAll(data() / "quake.acc"), "wave values\r\n");
    // NL 2 and IWDIV 2 of the case shape the import; the depths are the case's
    EXPECT_EQ(store.layers(), 2);
    EXPECT_EQ(store.ResStepCount(), 4);
    EXPECT_EQ(depth.DepBoundary[2], 7.5f);
    EXPECT_EQ(depth.DepCenter[2], 5.25f);
    EXPECT_EQ(ReadAll(results() / "ResultW.out"), ReadAll(kTestData / "ResultW_two_layers.out"));
    EXPECT_EQ(ReadAll(results() / "result.lst"), "fake listing\r\n");
}

// A wave file name that is not plain ASCII or longer than the wave card's 20 bytes: the deck
// names the short copy, and is otherwise the case's deck.
TEST_F(RunCaseTest, LongWaveNameGoesIntoTheDeckShort) {
    const std::string name = "神戸海洋気象台NS.acc";
    WriteAll(tmp / "waves" / name, "kobe wave\r\n");
    c.LDTTL = name;
    c.WavePath = (tmp / "waves" / name).string();
    const EngineRunReport r = run();
    ASSERT_EQ(r.outcome, EngineRunOutcome::Succeeded);
    EXPECT_EQ(r.deckWaveName, "INWAVE.acc");
    CaseData expected = c;
    expected.LDTTL = "INWAVE.acc";
    const std::string deck = ReadAll(tmp / "FORT.5");
    EXPECT_EQ(deck, deckBytes(expected));
    const std::vector<std::string> lines = text::splitLines(deck);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2].substr(60), "INWAVE.acc");  // columns 61 on of the wave card
    EXPECT_EQ(ReadAll(data() / "INWAVE.acc"), "kobe wave\r\n");
    EXPECT_FALSE(fs::exists(data() / name));
}

// The run works on the copy of the case it was given: changing the case while the engine runs
// changes neither the import nor the result folder.
TEST_F(RunCaseTest, CaseChangedDuringTheRunDoesNotReachIt) {
    CaseData& live = c;
    const EngineRunReport r = run([&] {
        live.NL = 5;
        live.IWDIV = 1;
        live.CaseName = "other";
        live.DataFolder = FolderText(tmp / "elsewhere");
        live.OutWaveSel = {};
    });
    ASSERT_EQ(r.outcome, EngineRunOutcome::Succeeded);
    EXPECT_EQ(store.layers(), 2);
    EXPECT_EQ(store.ResStepCount(), 4);
    EXPECT_EQ(ReadAll(results() / "ResultW.out"), ReadAll(kTestData / "ResultW_two_layers.out"));
    EXPECT_FALSE(fs::exists(data() / "other"));
}

// The histories chosen by clicks in the output selection are what the run writes to
// "ResultW.out" (the hand-checked file of the same selection).
TEST_F(RunCaseTest, OutputSelectionClicksReachResultW) {
    c.OutWaveSel = {};
    WaveSetLogic selection(c);
    // slots 0, 1, 2 show layers 1, 2 and the base row 3
    for (auto [slot, kind] : {std::pair{0, 1}, {2, 2}, {0, 3}, {2, 3}, {1, 4}, {0, 5}, {0, 6}}) selection.click(slot, kind, 1);
    selection.click(1, 1, 1);  // a click taken back stores 0 again
    selection.click(1, 1, 0);
    ASSERT_EQ(run().outcome, EngineRunOutcome::Succeeded);
    EXPECT_EQ(ReadAll(results() / "ResultW.out"), ReadAll(kTestData / "ResultW_two_layers.out"));
}

// A case the deck writer refuses never starts the engine; the message says why below the run's
// own words.
TEST_F(RunCaseTest, RefusedDeckStartsNoEngine) {
    c.NLW = 3;  // more saturated layers than layers
    const EngineRunReport r = run();
    EXPECT_EQ(r.outcome, EngineRunOutcome::DeckNotWritten);
    EXPECT_EQ(starter.started, 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string& text = messages.shown[0].text;
    EXPECT_TRUE(text.starts_with(std::string(kDeckFailedMessage) + "\r\n\r\n入力データを作成できません: ")) << text;
    EXPECT_NE(text.find("NLW = 3"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\r\nFORT.5 は作成されていません")) << text;
    EXPECT_FALSE(fs::exists(data() / "FORT.5"));
}

}  // namespace
}  // namespace morv::app
