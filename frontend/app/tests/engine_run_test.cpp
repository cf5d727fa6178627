// Tests of the analysis run with a stand-in engine (fake_engine) that writes what the test
// prepared, ends with a chosen exit code or crashes, and records what it found; and of two
// copies of the program running and saving side by side in one data folder.
#include "app/engine_run.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/case_file.h"
#include "full_folder.h"
#include "platform/documents_folder.h"
#include "platform/tests/process_checks.h"
#include "sample_case.h"
#include "temp_folder.h"
#include "text/text_file.h"

namespace morv::app {
namespace {

namespace fs = std::filesystem;
using platform::FixedFreeSpace;
using platform::ProcessRunner;
using platform::ScriptedMessageBox;
using testing::ReadAll;
using testing::TempFolder;
using testing::WriteAll;
using platform::testing::Running;
using platform::testing::WaitFor;

const fs::path kTestData = MORV_TEST_DATA;

// A deck writer that writes a three-card deck with the wave name in columns 61-80 of the wave
// card (enough for the stand-in engine), whole or not at all as the program writes its files,
// and remembers the name it was given; `fail` refuses the case as the deck writer refuses one it
// cannot write.
struct DeckRecorder {
    bool fail = false;
    std::vector<std::string> names;
    DeckWriter writer() {
        return [this](const fs::path& deck, const std::string& wave) {
            names.push_back(wave);
            if (fail) return text::FileResult{false, "入力データを作成できません: PMULが有限の数値ではありません（Inf）"};
            return text::writeFileAtomically(deck, "TITLE\r\n0000    2\r\n" + std::string(60, ' ') + wave + "\r\n");
        };
    }
};

class EngineRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(data());
        fs::create_directories(waves());
        WriteAll(waves() / "quake.acc", "wave values\r\n");
        fs::copy_file(kTestData / "F20_two_layers.txt", data() / "FAKE.f20");
        script("f20 yes\n");
        runCase.dataFolder = data();
        runCase.caseName = "case1";
        runCase.engineProgram = MORV_FAKE_ENGINE_EXE;
        runCase.kind = 1;
        runCase.wavePath = waves() / "quake.acc";
        runCase.waveName = "quake.acc";
        runCase.nl = 2;
        runCase.iwdiv = 2;
        runCase.ndata = 5;
        runCase.dt = 0.02f;
        runCase.layDepth = {0.0f, 3.0f, 7.5f};
        runCase.layMidDepth = {0.0f, 1.5f, 5.25f};
        // the selection of the hand-checked ResultW_two_layers.out
        runCase.selection[1][1] = runCase.selection[2][3] = runCase.selection[3][1] = 1;
        runCase.selection[3][3] = runCase.selection[4][2] = runCase.selection[5][1] = 1;
        runCase.selection[6][1] = 1;
    }

    fs::path data() const { return tmp / "data"; }
    fs::path waves() const { return tmp / "waves"; }
    fs::path results() const { return data() / "case1"; }
    void script(const std::string& text) { WriteAll(data() / "FAKE.script", text); }

    EngineRunReport run() {
        EngineRunSeams seams{messages, freeSpace, runner, [this] { ++eventRounds; }, std::chrono::milliseconds(1),
                             [this](bool b) { busy.push_back(b); }};
        return RunEngine(runCase, deck.writer(), seams, store, depth);
    }

    // Fills the store as an earlier run would have (records 0 and 5 of the fixture, IWDIV 5).
    void previousResults() {
        TimeHistoryImport r;
        r.file = kTestData / "F20_two_layers.txt";
        r.nl = 2;
        r.iwdiv = 5;
        r.layDepth = {0.0f, 1.0f, 2.0f};
        r.layMidDepth = {0.0f, 0.5f, 1.5f};
        ASSERT_TRUE(ImportTimeHistories(r, store, depth).ok());
    }
    void expectPreviousResults() {
        EXPECT_EQ(store.ResStepCount(), 2);
        EXPECT_EQ(store.ResHistory(ResAcc, 1, 2), -2.5f);
        EXPECT_EQ(depth.DepBoundary[1], 1.0f);
    }

    std::string seen() const { return ReadAll(data() / "FAKE.seen"); }

    TempFolder tmp;
    EngineRunCase runCase;
    DeckRecorder deck;
    ScriptedMessageBox messages;
    FixedFreeSpace freeSpace;
    ProcessRunner runner;
    int eventRounds = 0;
    std::vector<bool> busy;
    ResultStore store;
    DepthScale depth;
};

TEST_F(EngineRunTest, SuccessfulRun) {
    script("f20 yes\nsleep_ms 200\n");
    WriteAll(data() / "unrelated.txt", "kept");
    const EngineRunReport r = run();
    ASSERT_EQ(r.outcome, EngineRunOutcome::Succeeded);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(r.deckWaveName, "quake.acc");
    // the engine ran without arguments in the data folder, with the null device as input,
    // and found the deck and the wave file copied next to it
    EXPECT_EQ(seen(), "args 0\nstdin null\ndeck yes\nwave quake.acc yes\n");
    EXPECT_GT(eventRounds, 0);  // the caller's event loop ran during the wait
    EXPECT_EQ(busy, std::vector<bool>({true, false}));
    // results of the IWDIV 2 import
    EXPECT_EQ(store.ResStepCount(), 4);
    EXPECT_EQ(store.ResHistory(ResAcc, 1, 4), -2.5f);
    EXPECT_EQ(depth.DepBoundary[2], 7.5f);
    // the result folder holds the listing and the selected waves
    EXPECT_EQ(ReadAll(results() / "result.lst"), "fake listing\r\n");
    EXPECT_EQ(ReadAll(results() / "ResultW.out"), ReadAll(kTestData / "ResultW_two_layers.out"));
    EXPECT_TRUE(r.listingKept);
    EXPECT_EQ(r.selectedWaves, SelectedWavesStatus::Written);
    // the data folder holds no engine files; the wave copy and other files stay
    for (const char* f : {"FORT.5", "F.6", "F.20", "MORVENTA.tmp", "MORVENTA.tim", "MORVENTA.max"})
        EXPECT_FALSE(fs::exists(data() / f)) << f;
    EXPECT_EQ(ReadAll(data() / "quake.acc"), "wave values\r\n");
    EXPECT_EQ(ReadAll(data() / "unrelated.txt"), "kept");

    // a second run reuses the result folder and replaces its files
    WriteAll(results() / "result.lst", "older listing");
    runCase.selection = {};
    EXPECT_EQ(run().outcome, EngineRunOutcome::Succeeded);
    EXPECT_EQ(ReadAll(results() / "result.lst"), "fake listing\r\n");
    EXPECT_FALSE(fs::exists(results() / "ResultW.out"));  // nothing selected: none of the first run stays
}

// Every way in which the engine can fail ends with the failure message, and below it what is
// known of the cause: the signal that stopped an engine that crashed or was killed, or, for an
// engine that ended well, what the import found wrong in its "F.20" and where (no file, a folder
// in its place, a header for another number of layers, a record cut short, fewer records than
// announced, a value that is no number, one beyond single precision once converted to %). An
// older listing stays, and the engine's own files stay in the data folder. The previous results
// stay, except when the engine ended well and its "F.20" fails inside the step records: the
// import has released them by then and keeps the records it read, in slots 1 to 4 with IWDIV 2
// (record r in slot 1 + (r + 1) / 2, a slot keeping the last record written into it; a record
// refused for a value beyond single precision leaves its slot 0).
TEST_F(EngineRunTest, FailedEngineKeepsPreviousResults) {
    const std::string f20 = ReadAll(kTestData / "F20_two_layers.txt");
    // the fixture's first ten lines end after step record 3 of 6
    std::size_t cut = 0;
    for (int i = 0; i < 10; ++i) cut = f20.find('\n', cut) + 1;
    auto with = [&f20](std::string_view what, std::string_view by) {
        std::string text = f20;
        return text.replace(text.find(what), what.size(), by);
    };
    const std::string head = "計算結果ファイルを読み込めません（F.20）: ";
    struct Case {
        const char* name;
        std::string script;
        std::string f20;              // what the stand-in writes as "F.20"
        bool engineStarts;
        std::vector<float> a1BySlot;  // acceleration of node 1 in slots 1..4; none: the previous
                                      // results stay
        std::string reason;           // below the message; "<d>" stands for the data folder
    };
    const std::vector<Case> cases = {
        {"no F.20", "f20 no\n", f20, true, {}, "計算結果ファイルを開けません: <d>/F.20（ファイルまたはフォルダがありません）"},
        {"a folder F.20", "f20 folder\n", f20, true, {}, head + "表題と波形名の行を読み込めません（同じ名前のフォルダがあります）"},
        {"F.20 of three layers", "f20 yes\n", with("           2           1           6", "           3           1           6"),
         true, {}, head + "3 層の計算結果です（解析データは 2 層）"},
        {"F.20 ends after a complete record", "f20 yes\n", f20.substr(0, cut), true, {0.5f, 1.5f, -4.0f, 0},
         head + "記録が 6 ステップのうち 4 ステップ分しかありません（ファイルが途中で終わっています）"},
        {"F.20 ends inside a record", "f20 yes\n", f20.substr(0, cut + 40), true, {0.5f, 1.5f, -4.0f, 0},
         head + "5ステップ目（時刻 0.08 秒）の記録の途中でファイルが終わっています"},
        {"a value that is no number", "f20 yes\n", with("4.500000", "4.5x0000"), true, {0.5f, -1.0f, 0, 0},
         head + "3ステップ目（時刻 0.04 秒）の記録: 1層目の有効上載圧が数値ではありません（4.5x0000）"},
        {"a strain beyond single precision in %", "f20 yes\n",
         with("3.0000000E-03  2.0000000E-03   4.000000", "      1.0E+37  2.0000000E-03   4.000000"), true,
         {0.5f, 1.5f, 0, 0}, head + "4ステップ目（時刻 0.06 秒）の記録: 1層目のせん断ひずみ 1E+39 % が扱える範囲を超えています"},
        {"exit code 1", "f20 yes\nexit 1\n", f20, true, {}, ""},
        {"crash", "f20 yes\ncrash yes\n", f20, true, {}, "解析プログラムがシグナル SIGSEGV で停止しました"},
        {"killed", "f20 yes\nkill yes\n", f20, true, {}, "解析プログラムがシグナル SIGKILL で停止しました"},
        {"engine cannot start", "f20 yes\n", f20, false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        previousResults();
        messages.shown.clear();
        fs::create_directories(results());
        WriteAll(results() / "result.lst", "older listing");
        fs::remove_all(data() / "F.20");
        script(c.script);
        WriteAll(data() / "FAKE.f20", c.f20);
        runCase.engineProgram = c.engineStarts ? fs::path(MORV_FAKE_ENGINE_EXE) : data() / "no-such-engine";
        const EngineRunReport r = run();
        EXPECT_EQ(r.outcome, EngineRunOutcome::EngineFailed);
        EXPECT_EQ(r.engineStarted, c.engineStarts);
        ASSERT_EQ(messages.shown.size(), 1u);
        std::string reason = c.reason;
        if (const std::size_t at = reason.find("<d>"); at != std::string::npos) reason.replace(at, 3, data().string());
        EXPECT_EQ(messages.shown[0].text, RunStopMessage(kImportFailureMessage, reason));
        if (c.a1BySlot.empty()) {
            expectPreviousResults();
        } else {
            EXPECT_EQ(store.ResStepCount(), 4);
            for (int slot = 1; slot <= 4; ++slot)
                EXPECT_EQ(store.ResHistory(ResAcc, 1, slot), c.a1BySlot[static_cast<std::size_t>(slot - 1)]) << slot;
            EXPECT_EQ(depth.DepBoundary[1], 3.0f);
        }
        EXPECT_EQ(ReadAll(results() / "result.lst"), "older listing");
        EXPECT_FALSE(fs::exists(results() / "ResultW.out"));
        if (c.engineStarts) {
            EXPECT_EQ(ReadAll(data() / "F.6"), "fake listing\r\n");  // for the user to read
        }
        EXPECT_FALSE(fs::exists(data() / "FORT.5"));
    }
}

// A "F.20" left by an earlier failed run does not pass for the results of an engine that
// wrote none.
TEST_F(EngineRunTest, StaleResultsOfAnEarlierRunAreNotImported) {
    previousResults();
    fs::copy_file(kTestData / "F20_two_layers.txt", data() / "F.20");
    script("f20 no\n");
    EXPECT_EQ(run().outcome, EngineRunOutcome::EngineFailed);
    expectPreviousResults();
}

TEST_F(EngineRunTest, FreeSpaceQuestion) {
    // 3,999,999 KB asks; No ends the run with the deck written and no engine started
    freeSpace.kb = 3999999.0;
    EngineRunReport r = run();
    EXPECT_EQ(r.outcome, EngineRunOutcome::Declined);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].question);
    EXPECT_EQ(messages.shown[0].text,
              "ドライブの空き容量が3999999Kbytesしか残っていません．\r\n"
              "容量不足で計算が途中終了する怖れがあります．\r\n解析を続けますか？");
    EXPECT_TRUE(fs::exists(data() / "FORT.5"));
    EXPECT_FALSE(fs::exists(data() / "FAKE.seen"));
    EXPECT_TRUE(busy.empty());

    // Yes goes on
    messages.shown.clear();
    messages.setNextAnswer(true);
    EXPECT_EQ(run().outcome, EngineRunOutcome::Succeeded);
    EXPECT_EQ(messages.shown.size(), 1u);

    // 4,000,000 KB does not ask; nor does a free space that cannot be found out
    for (std::optional<double> kb : {std::optional<double>(4000000.0), std::optional<double>()}) {
        messages.shown.clear();
        freeSpace.kb = kb;
        EXPECT_EQ(run().outcome, EngineRunOutcome::Succeeded);
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST(LowFreeSpaceQuestion, NumberText) {
    const std::string tail = "Kbytesしか残っていません．\r\n容量不足で計算が途中終了する怖れがあります．\r\n解析を続けますか？";
    EXPECT_EQ(LowFreeSpaceQuestion(123.25), "ドライブの空き容量が123.25" + tail);
    EXPECT_EQ(LowFreeSpaceQuestion(0.5), "ドライブの空き容量が0.5" + tail);  // general text keeps the zero
    EXPECT_EQ(LowFreeSpaceQuestion(0.0), "ドライブの空き容量が0" + tail);
    EXPECT_EQ(LowFreeSpaceQuestion(3999999.75), "ドライブの空き容量が4000000" + tail);  // seven digits
}

// The wave file reached through another path to the data folder is that very file: it is not
// copied onto itself (which would fail or empty it).
TEST_F(EngineRunTest, WaveFileInTheDataFolderIsNotCopiedOntoItself) {
    WriteAll(data() / "quake.acc", "the wave itself\r\n");
    fs::create_directory_symlink(data(), tmp / "link-to-data");
    runCase.wavePath = tmp / "link-to-data" / "quake.acc";
    ASSERT_EQ(run().outcome, EngineRunOutcome::Succeeded);
    EXPECT_EQ(ReadAll(data() / "quake.acc"), "the wave itself\r\n");
    runCase.wavePath = data() / "." / "quake.acc";
    ASSERT_EQ(run().outcome, EngineRunOutcome::Succeeded);
    EXPECT_EQ(ReadAll(data() / "quake.acc"), "the wave itself\r\n");
}

// A name that does not fit the wave card's 20 bytes, or is not plain ASCII, is copied under a
// short name, and that name goes into the deck.
TEST_F(EngineRunTest, LongOrNonAsciiWaveNameIsCopiedUnderAShortName) {
    struct Case {
        std::string name;
        std::string deckName;
    };
    for (const Case& c : {Case{"神戸海洋気象台NS.acc", "INWAVE.acc"}, Case{"a-twenty-one-byte.txt", "INWAVE.txt"},
                          Case{"exactly-twenty-bytes", "exactly-twenty-bytes"}}) {
        WriteAll(waves() / c.name, "wave " + c.name);
        runCase.wavePath = waves() / c.name;
        runCase.waveName = c.name;
        const EngineRunReport r = run();
        ASSERT_EQ(r.outcome, EngineRunOutcome::Succeeded) << c.name;
        EXPECT_EQ(r.deckWaveName, c.deckName);
        EXPECT_EQ(deck.names.back(), c.deckName);
        EXPECT_EQ(ReadAll(data() / c.deckName), "wave " + c.name);
        EXPECT_NE(seen().find("wave " + c.deckName + " yes"), std::string::npos) << seen();
    }
}

TEST(DeckWaveName, Names) {
    struct Case {
        const char* name;
        bool fits;
        const char* deckName;
    };
    const std::vector<Case> cases = {
        {"ELCenNS.acc", true, "ELCenNS.acc"},
        {"12345678901234567890", true, "12345678901234567890"},
        {"123456789012345678901", false, "INWAVE"},
        {"with blank.acc", false, "INWAVE.acc"},
        {"波形.csv", false, "INWAVE.csv"},
        {"wave.波形", false, "INWAVE"},
        {"a-very-long-wave-file-name.accel", false, "INWAVE"},  // extension longer than four
        {"F.20", false, "INWAVE.20"},                            // the engine's own files
        {"FORT.5", false, "INWAVE.5"},
        {"MORVENTA.tmp", false, "INWAVE.tmp"},
        {".IO_Morventa.run", false, "INWAVE.run"},               // the run lock, never copied over
        {"f.20", true, "f.20"},                                  // names are exact
        {"", false, "INWAVE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitsWaveCard(c.name), c.fits) << c.name;
        EXPECT_EQ(DeckWaveName(c.name), c.deckName) << c.name;
    }
}

// A wave file that cannot be copied leaves the user's file of that name in the data folder as
// it was; a later run whose wave is found again replaces it.
TEST_F(EngineRunTest, AWaveThatCannotBeCopiedLeavesTheDataFoldersFile) {
    const std::string own = "the user's own quake\r\n";
    WriteAll(data() / "quake.acc", own);
    fs::rename(waves() / "quake.acc", tmp / "quake.acc");
    EngineRunReport r = run();
    EXPECT_EQ(r.outcome, EngineRunOutcome::WaveMissing);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              std::string(kWaveMissingMessage) + "\r\n\r\n波形ファイルがありません: " + (waves() / "quake.acc").string());
    EXPECT_EQ(ReadAll(data() / "quake.acc"), own);
    EXPECT_FALSE(r.engineStarted);

    fs::rename(tmp / "quake.acc", waves() / "quake.acc");
    r = run();
    EXPECT_EQ(r.outcome, EngineRunOutcome::Succeeded);
    EXPECT_EQ(ReadAll(data() / "quake.acc"), "wave values\r\n");
}

// A harmonic motion (KIND 4) needs no wave file: nothing is copied or checked.
TEST_F(EngineRunTest, HarmonicMotionNeedsNoWaveFile) {
    runCase.kind = 4;
    runCase.wavePath = waves() / "missing.acc";
    runCase.waveName = "missing.acc";
    const EngineRunReport r = run();
    ASSERT_EQ(r.outcome, EngineRunOutcome::Succeeded);
    EXPECT_FALSE(fs::exists(data() / "missing.acc"));
    // the engine does not subdivide a harmonic motion, so neither does the import
    EXPECT_EQ(store.ResStepCount(), 6);
}

TEST_F(EngineRunTest, MissingWaveFile) {
    previousResults();
    runCase.wavePath = waves() / "missing.acc";
    const EngineRunReport r = run();
    EXPECT_EQ(r.outcome, EngineRunOutcome::WaveMissing);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "入力波形ファイルが見つかりませんでした\r\n計算を中止します\r\n\r\n波形ファイルがありません: " +
                                          (waves() / "missing.acc").string());
    EXPECT_FALSE(r.engineStarted);
    EXPECT_FALSE(fs::exists(data() / "FAKE.seen"));
    expectPreviousResults();
}

// A deck the writer refuses: the message says why below the words of the run.
TEST_F(EngineRunTest, DeckCannotBeWritten) {
    deck.fail = true;
    const EngineRunReport r = run();
    EXPECT_EQ(r.outcome, EngineRunOutcome::DeckNotWritten);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, std::string(kDeckFailedMessage) +
                                          "\r\n\r\n入力データを作成できません: PMULが有限の数値ではありません（Inf）\r\nFORT.5 "
                                          "は作成されていません");
    EXPECT_FALSE(r.engineStarted);
}

// A data folder with no room left: the run cannot write its deck, or has room for the deck but
// not for the wave file it copies next to it. Each is told with the run's own words, and below
// them the file, that the disk is full, and what lies under the file's name now (an earlier copy
// of the wave stays byte for byte); the engine does not start and the results stay.
TEST_F(EngineRunTest, ARunThatFindsNoRoomInTheDataFolderSaysWhichFileAndWhy) {
    const std::string bigWave(64 * 1024, '1');  // more than the room left beside the deck
    WriteAll(waves() / "quake.acc", bigWave);
    const std::string earlierCopy = "the copy of an earlier run\r\n";
    const struct {
        const char* name;
        std::size_t room;    // bytes left free
        bool earlierWave;    // an earlier copy of the wave lies in the data folder
        EngineRunOutcome outcome;
        std::string message;  // <d> the data folder, <w> the wave folder
    } cases[] = {
        {"no room for the deck", 0, false, EngineRunOutcome::DeckNotWritten,
         std::string(kDeckFailedMessage) +
             "\r\n\r\nファイルに書き込めません: <d>/FORT.5（ディスクの空き容量が足りません）\r\nFORT.5 は作成されていません"},
        {"room for the deck, not the wave", 4096, false, EngineRunOutcome::WaveMissing,
         std::string(kWaveMissingMessage) +
             "\r\n\r\n波形ファイルをコピーできません: <w>/quake.acc → <d>/quake.acc（ディスクの空き容量が足りません）\r\n"
             "quake.acc は作成されていません"},
        // the copy begins and is cut short after the 4 KiB left beside the deck
        {"room for the deck and part of the wave", 8192, false, EngineRunOutcome::WaveMissing,
         std::string(kWaveMissingMessage) +
             "\r\n\r\n波形ファイルをコピーできません: <w>/quake.acc → <d>/quake.acc（ディスクの空き容量が足りません）\r\n"
             "quake.acc は作成されていません"},
        {"room for the deck, not the wave, an earlier copy", 4096, true, EngineRunOutcome::WaveMissing,
         std::string(kWaveMissingMessage) +
             "\r\n\r\n波形ファイルをコピーできません: <w>/quake.acc → <d>/quake.acc（ディスクの空き容量が足りません）\r\n"
             "以前の quake.acc はそのまま残っています"},
    };
    previousResults();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        messages.shown.clear();
        testing::FullFolder full(data());
        if (!full.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
        if (k.earlierWave) WriteAll(data() / "quake.acc", earlierCopy);
        full.fill(k.room);
        const EngineRunReport r = run();
        EXPECT_EQ(r.outcome, k.outcome);
        EXPECT_FALSE(r.engineStarted);
        ASSERT_EQ(messages.shown.size(), 1u);
        std::string expected = k.message;
        for (const auto& [mark, folder] : {std::pair{"<d>", data()}, std::pair{"<w>", waves()}})
            for (std::size_t at; (at = expected.find(mark)) != std::string::npos;) expected.replace(at, 3, folder.string());
        EXPECT_EQ(messages.shown[0].text, expected);
        if (k.earlierWave) {
            EXPECT_EQ(ReadAll(data() / "quake.acc"), earlierCopy);
        }
        expectPreviousResults();
    }
}

// A file where the result folder should be: the run stops before the import and keeps the
// engine's files; the message names the folder and why it could not be made.
TEST_F(EngineRunTest, ResultFolderCannotBeCreated) {
    previousResults();
    WriteAll(results(), "a file, not a folder");
    const EngineRunReport r = run();
    EXPECT_EQ(r.outcome, EngineRunOutcome::ResultFolderFailed);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              std::string(kResultFileFailedMessage) + "\r\n" + results().string() + "（フォルダの名前にファイルがあります）");
    expectPreviousResults();
    EXPECT_TRUE(fs::exists(data() / "F.20"));
    EXPECT_TRUE(fs::exists(data() / "F.6"));
}

// A result file that cannot be written (a folder in its way, a full result folder, no listing
// left by the engine) takes the earlier run's file of its name with it: the result folder never
// holds one run's file beside another's. One message names what failed and why, where the
// listing stays and what the result folder now holds; the results are imported all the same.
TEST_F(EngineRunTest, ResultFilesThatCannotBeWrittenTakeTheEarlierRunsWithThem) {
    const std::string kEarlierTable = "earlier table\r\n", kEarlierListing = "earlier listing\r\n";
    struct Case {
        const char* name;
        bool full;           // the result folder has no room left
        bool selected;       // histories selected for "ResultW.out"
        const char* script;  // the stand-in engine's script
        bool earlierTable;   // "ResultW.out" of an earlier run in the result folder
        bool tableInTheWay;  // a folder named "ResultW.out" in the result folder
        bool tableThere, listingThere, listingInDataFolder;
        std::string message;  // after the failure message and a line end; <r> the result folder, <d> the data folder
    };
    const Case cases[] = {
        {"no listing", false, true, "f20 yes\nf6 no\n", true, false, true, false, false,
         "<r>/result.lst（計算リスト F.6 がありません）\r\n前回の計算の result.lst は削除しました\r\n"
         "結果フォルダ <r> には今回の計算の ResultW.out だけがあります"},
        {"no listing, nothing selected", false, false, "f20 yes\nf6 no\n", true, false, false, false, false,
         "<r>/result.lst（計算リスト F.6 がありません）\r\n前回の計算の result.lst は削除しました\r\n"
         "結果フォルダ <r> には今回の計算の結果ファイルがありません"},
        {"a folder in the table's way", false, true, "f20 yes\n", false, true, false, true, false,
         "<r>/ResultW.out（同じ名前のフォルダがあります）\r\n結果フォルダ <r> には今回の計算の result.lst だけがあります"},
        {"full result folder", true, true, "f20 yes\n", false, false, false, false, true,
         "<r>/ResultW.out（ディスクの空き容量が足りません）\r\n<r>/result.lst（ディスクの空き容量が足りません）\r\n"
         "計算リストは <d>/F.6 に残っています\r\n"
         "前回の計算の result.lst は削除しました\r\n結果フォルダ <r> には今回の計算の結果ファイルがありません"},
        {"full result folder, nothing selected", true, false, "f20 yes\n", false, false, false, false, true,
         "<r>/result.lst（ディスクの空き容量が足りません）\r\n計算リストは <d>/F.6 に残っています\r\n"
         "前回の計算の result.lst は削除しました\r\n"
         "結果フォルダ <r> には今回の計算の結果ファイルがありません"},
        // the earlier table goes and leaves room for the listing
        {"full result folder with an earlier table", true, true, "f20 yes\n", true, false, false, true, false,
         "<r>/ResultW.out（ディスクの空き容量が足りません）\r\n前回の計算の ResultW.out は削除しました\r\n"
         "結果フォルダ <r> には今回の計算の result.lst だけがあります"},
    };
    const OutWaveSelTable selection = runCase.selection;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fs::remove_all(results());
        fs::remove(data() / "F.6");
        messages.shown.clear();
        script(k.script);
        runCase.selection = k.selected ? selection : OutWaveSelTable{};
        std::optional<testing::FullFolder> full;
        if (k.full) {
            full.emplace(results());
            if (!full->mounted()) {
                std::cout << "[  SKIPPED ] " << k.name << ": no tmpfs can be mounted here\n";
                continue;
            }
        }
        fs::create_directories(results());
        if (k.earlierTable) WriteAll(results() / "ResultW.out", kEarlierTable);
        WriteAll(results() / "result.lst", kEarlierListing);
        if (k.tableInTheWay) fs::create_directories(results() / "ResultW.out" / "in the way");
        if (full) full->fill();

        const EngineRunReport r = run();
        EXPECT_EQ(r.outcome, EngineRunOutcome::Succeeded);
        EXPECT_EQ(store.ResStepCount(), 4);
        ASSERT_EQ(messages.shown.size(), 1u);
        std::string expected = std::string(kResultFileFailedMessage) + "\r\n" + k.message;
        for (const auto& [mark, folder] : {std::pair{"<r>", results()}, std::pair{"<d>", data()}})
            for (std::size_t at; (at = expected.find(mark)) != std::string::npos;)
                expected.replace(at, 3, folder.string());
        EXPECT_EQ(messages.shown[0].text, expected);
        EXPECT_EQ(fs::is_regular_file(results() / "ResultW.out"), k.tableThere);
        if (k.tableThere) { EXPECT_EQ(ReadAll(results() / "ResultW.out"), ReadAll(kTestData / "ResultW_two_layers.out")); }
        EXPECT_EQ(fs::is_regular_file(results() / "result.lst"), k.listingThere);
        if (k.listingThere) { EXPECT_EQ(ReadAll(results() / "result.lst"), "fake listing\r\n"); }
        EXPECT_EQ(fs::exists(data() / "F.6"), k.listingInDataFolder);
        EXPECT_EQ(testing::TemporaryFilesIn(results()), std::vector<std::string>{});
    }
}

// The run keeps to the case as it was when it started, whatever changes meanwhile.
TEST_F(EngineRunTest, RunUsesTheCaseAsItWasAtTheStart) {
    script("f20 yes\nsleep_ms 100\n");
    EngineRunCase& live = runCase;
    EngineRunSeams seams{messages, freeSpace, runner,
                         [&] {
                             live.nl = 5;
                             live.caseName = "other";
                             live.dataFolder = tmp / "elsewhere";
                             live.iwdiv = 1;
                         },
                         std::chrono::milliseconds(1), {}};
    const EngineRunReport r = RunEngine(runCase, deck.writer(), seams, store, depth);
    ASSERT_EQ(r.outcome, EngineRunOutcome::Succeeded);
    EXPECT_EQ(store.layers(), 2);
    EXPECT_EQ(store.ResStepCount(), 4);
    EXPECT_TRUE(fs::exists(results() / "result.lst"));
    EXPECT_FALSE(fs::exists(data() / "other"));
}

// The engine's reason stands below the failure message: that a signal stopped it, by the
// signal's name (its number where it has none), then its last ten lines, without trailing
// blanks, CRs or empty lines; with no reason the message stands alone.
TEST(EngineFailedMessage, TheEnginesLastLinesStandBelowTheMessage) {
    using platform::ProcessEnd;
    const std::string m = kImportFailureMessage;
    std::string many;
    for (int i = 1; i <= 12; ++i) many += "line " + std::to_string(i) + "\n";
    std::string last10;
    for (int i = 3; i <= 12; ++i) last10 += "\r\nline " + std::to_string(i);
    const ProcessEnd exit1{ProcessEnd::How::Exited, 1};
    const ProcessEnd killed{ProcessEnd::How::Signalled, SIGKILL};
    const ProcessEnd crashed{ProcessEnd::How::Signalled, SIGSEGV};
    const ProcessEnd realTime{ProcessEnd::How::Signalled, 40};  // a real-time signal has no name
    const ProcessEnd lost{ProcessEnd::How::Lost, ECHILD};
    const struct {
        std::string reason;
        std::optional<ProcessEnd> end;
        std::string message;
    } cases[] = {
        {"", {}, m},
        {" \n\n", exit1, m},
        {"IO.Morv: Bad soil layer input: layer 1, unit weight: not given\n", exit1,
         m + "\r\n\r\nIO.Morv: Bad soil layer input: layer 1, unit weight: not given"},
        {"first  \r\n\r\nsecond\r\n\n", {}, m + "\r\n\r\nfirst\r\n\r\nsecond"},
        {many, {}, m + "\r\n" + last10},
        {"", killed, m + "\r\n\r\n解析プログラムがシグナル SIGKILL で停止しました"},
        {"IO.Morv: writing F.20\n", crashed, m + "\r\n\r\n解析プログラムがシグナル SIGSEGV で停止しました\r\nIO.Morv: writing F.20"},
        {"", realTime, m + "\r\n\r\n解析プログラムがシグナル 40 で停止しました"},
        {"", lost, m},
    };
    for (const auto& k : cases) EXPECT_EQ(EngineFailedMessage(k.reason, k.end), k.message) << k.reason;
}

// The other copy, ended by the test however the test ends.
struct OtherCopy {
    pid_t pid = -1;
    bool reaped = false;
    ~OtherCopy() {
        if (pid > 0 && !reaped) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Two copies of the program in one data folder (the same home folder): case "A" in one, case "B"
// in the other, each with its own result folder and wave file. A child process (fork) plays the
// other copy where the copies must be processes of their own.
class TwoCopiesTest : public EngineRunTest {
protected:
    void SetUp() override {
        EngineRunTest::SetUp();
        for (const char* w : {"quakeA.acc", "quakeB.acc"}) WriteAll(waves() / w, std::string("wave of ") + w + "\r\n");
    }

    // What the last engine found: its wave line names the case it ran.
    std::string seenWave() const {
        const std::string s = seen();
        const std::size_t at = s.find("wave ");
        return at == std::string::npos ? std::string() : s.substr(at, s.find('\n', at) - at);
    }

    EngineRunCase caseOf(const std::string& name) const {
        EngineRunCase c = runCase;
        c.caseName = "case" + name;
        c.waveName = "quake" + name + ".acc";
        c.wavePath = waves() / c.waveName;
        c.ndata = 0;
        c.selection = {};
        return c;
    }

    // One copy's run of `runCase`; `events` is its event loop during the wait.
    struct Copy {
        platform::ScriptedMessageBox messages;
        platform::FixedFreeSpace freeSpace;
        platform::ProcessRunner runner;
        ResultStore store;
        DepthScale depth;
    };
    static EngineRunReport run(Copy& copy, const EngineRunCase& theCase, std::function<void()> events = {}) {
        EngineRunSeams seams{copy.messages, copy.freeSpace, copy.runner, std::move(events), std::chrono::milliseconds(1), {}};
        const DeckWriter deck = [](const fs::path& path, const std::string& wave) {
            return text::writeFileAtomically(path, "TITLE\r\n0000    2\r\n" + std::string(60, ' ') + wave + "\r\n");
        };
        return RunEngine(theCase, deck, seams, copy.store, copy.depth);
    }

    std::string busyMessage() const { return std::string(kDataFolderBusyMessage) + "\r\n\r\nデータフォルダ: " + data().string(); }

    // The data folder holds no sign of a run and no temporary file once every run has ended.
    void expectNoRunLeftovers() const {
        EXPECT_FALSE(fs::exists(data() / kRunLockFile));
        EXPECT_EQ(testing::TemporaryFilesIn(data()), std::vector<std::string>{});
    }
};

// Case B's run, started while case A's engine runs in the same data folder, is refused with a
// message that says so, and touches nothing of A's run: A's engine runs on A's deck and A imports
// A's results into A's result folder. Once A's run has ended, B's run goes.
TEST_F(TwoCopiesTest, ARunWhileAnotherRunsInTheDataFolderIsRefusedAndTouchesNothing) {
    script("f20 yes\nsleep_ms 400\n");
    Copy a, b;
    std::optional<EngineRunReport> refused;
    std::string deckBefore, deckAfter;
    const EngineRunReport ranA = run(a, caseOf("A"), [&] {
        if (refused || !fs::exists(data() / "F.20")) return;  // once A's engine has written its files
        deckBefore = ReadAll(data() / "FORT.5");
        refused = run(b, caseOf("B"));
        deckAfter = ReadAll(data() / "FORT.5");
        EXPECT_TRUE(fs::exists(data() / "F.6") && fs::exists(data() / "F.20") && fs::exists(data() / "MORVENTA.max"))
            << "A's engine files are left alone";
    });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->outcome, EngineRunOutcome::DataFolderBusy);
    EXPECT_FALSE(refused->engineStarted);
    ASSERT_EQ(b.messages.shown.size(), 1u);
    EXPECT_EQ(b.messages.shown[0].text, busyMessage());
    EXPECT_EQ(deckAfter, deckBefore) << "B wrote no deck over A's";
    EXPECT_NE(deckBefore.find("quakeA.acc"), std::string::npos);
    EXPECT_FALSE(fs::exists(data() / "caseB"));
    EXPECT_FALSE(fs::exists(data() / "quakeB.acc")) << "B brought no wave file";
    EXPECT_EQ(b.store.ResStepCount(), 0);

    ASSERT_EQ(ranA.outcome, EngineRunOutcome::Succeeded);
    EXPECT_TRUE(a.messages.shown.empty());
    EXPECT_EQ(seenWave(), "wave quakeA.acc yes");
    EXPECT_EQ(a.store.ResStepCount(), 4);
    EXPECT_EQ(ReadAll(data() / "caseA" / "result.lst"), "fake listing\r\n");
    expectNoRunLeftovers();

    script("f20 yes\n");
    const EngineRunReport ranB = run(b, caseOf("B"));
    ASSERT_EQ(ranB.outcome, EngineRunOutcome::Succeeded);
    EXPECT_EQ(seenWave(), "wave quakeB.acc yes");
    EXPECT_EQ(ReadAll(data() / "caseB" / "result.lst"), "fake listing\r\n");
    expectNoRunLeftovers();
}

// The same with the other copy in a process of its own, which either ends its run or is killed
// (kill -9) while its engine runs. Its run refuses this copy's while it goes; killed, it takes
// its engine with it and leaves no sign that stops the next run.
TEST_F(TwoCopiesTest, AnotherCopysRunStopsThisOneOnlyWhileThatCopyLives) {
    const struct {
        const char* name;
        bool killed;
    } cases[] = {{"the other copy ends its run", false}, {"the other copy is killed", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        fs::remove(data() / "FAKE.pid");
        fs::remove_all(data() / "caseA");
        fs::remove_all(data() / "caseB");
        script(k.killed ? "f20 yes\nsleep_ms 60000\n" : "f20 yes\nsleep_ms 1500\n");
        OtherCopy copy;
        const pid_t other = copy.pid = ::fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            Copy a;
            const EngineRunReport r = run(a, caseOf("A"));
            const bool own = r.outcome == EngineRunOutcome::Succeeded && a.messages.shown.empty() &&
                             a.store.ResStepCount() == 4 && seenWave() == "wave quakeA.acc yes";
            ::_exit(own ? 0 : 1);
        }
        ASSERT_TRUE(WaitFor([&] { return fs::exists(data() / "FAKE.pid") && !ReadAll(data() / "FAKE.pid").empty(); }));
        const pid_t engine = std::stoi(ReadAll(data() / "FAKE.pid"));
        script("f20 yes\n");  // engines started from here on end at once
        const std::string deck = ReadAll(data() / "FORT.5");

        Copy b;
        const EngineRunReport refused = run(b, caseOf("B"));
        EXPECT_EQ(refused.outcome, EngineRunOutcome::DataFolderBusy);
        ASSERT_EQ(b.messages.shown.size(), 1u);
        EXPECT_EQ(b.messages.shown[0].text, busyMessage());
        EXPECT_EQ(ReadAll(data() / "FORT.5"), deck);
        EXPECT_TRUE(Running(engine)) << "the other copy's engine runs on";

        int status = 0;
        if (k.killed) {
            ::kill(other, SIGKILL);
            ASSERT_EQ(::waitpid(other, &status, 0), other);
            copy.reaped = true;
            EXPECT_TRUE(WaitFor([&] { return !Running(engine); }, std::chrono::seconds(5)))
                << "the killed copy's engine went with it";
        } else {
            ASSERT_EQ(::waitpid(other, &status, 0), other);
            copy.reaped = true;
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy imported its own case";
            EXPECT_EQ(ReadAll(data() / "caseA" / "result.lst"), "fake listing\r\n");
        }

        Copy next;
        const EngineRunReport ran = run(next, caseOf("B"));
        ASSERT_EQ(ran.outcome, EngineRunOutcome::Succeeded);
        EXPECT_TRUE(next.messages.shown.empty());
        EXPECT_EQ(seenWave(), "wave quakeB.acc yes");
        EXPECT_EQ(next.store.ResStepCount(), 4);
        EXPECT_EQ(ReadAll(data() / "caseB" / "result.lst"), "fake listing\r\n");
        expectNoRunLeftovers();
    }
}

// Names of 250 to 255 bytes, the most a folder takes: the case file saves and reads back, a wave
// file of such a name is copied, and a case of such a name keeps its listing in its result folder.
TEST_F(TwoCopiesTest, NamesOf250To255BytesSave) {
    for (std::size_t bytes = 250; bytes <= 255; ++bytes) {
        SCOPED_TRACE(std::to_string(bytes) + " bytes");
        const std::string name = std::string(bytes - 4, 'n') + ".dat";

        // the case file
        CaseData c = testing::sampleCase();
        c.DataFolder = testing::FolderText(data());
        const fs::path caseFile = tmp / name;
        const text::FileResult saved = writeCaseFile(caseFile, c, 0);
        ASSERT_TRUE(saved) << saved.error;
        const CaseFileRead back = readCaseFile(caseFile, CaseData{});
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(caseFileBytes(back.caseData, back.ResStepCount), ReadAll(caseFile));

        // a wave file of that name, copied over an earlier copy
        const fs::path wave = waves() / name, copy = tmp / "copies" / name;
        fs::create_directories(copy.parent_path());
        WriteAll(wave, "wave values\r\n");
        WriteAll(copy, "earlier\r\n");
        std::error_code why;
        EXPECT_TRUE(platform::CopyFileReplacing(wave, copy, fs::perms::none, &why)) << why.message();
        EXPECT_EQ(ReadAll(copy), "wave values\r\n");

        // a case of that name (its result folder) run with that wave file
        EngineRunCase longCase = caseOf("A");
        longCase.caseName = std::string(bytes, 'c');
        longCase.wavePath = wave;
        longCase.waveName = name;
        Copy a;
        const EngineRunReport r = run(a, longCase);
        ASSERT_EQ(r.outcome, EngineRunOutcome::Succeeded);
        EXPECT_EQ(ReadAll(data() / longCase.caseName / "result.lst"), "fake listing\r\n");
        for (const fs::path& folder : {tmp.path(), copy.parent_path(), data(), data() / longCase.caseName})
            EXPECT_EQ(testing::TemporaryFilesIn(folder), std::vector<std::string>{}) << folder;
    }
}

}  // namespace
}  // namespace morv::app
