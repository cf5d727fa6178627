// The case commands with scripted file dialogs and answers.
#include "app/case_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/case_file.h"
#include "app/deck_writer.h"
#include "app/workspace.h"
#include "temp_folder.h"

namespace morv::app {
namespace {

namespace fs = std::filesystem;
using platform::FileDialog;
using platform::ScriptedFileDialog;
using platform::ScriptedMessageBox;
using testing::FolderText;
using testing::ReadAll;
using testing::TempFolder;
using testing::WriteAll;

struct Fixture {
    TempFolder data, installation;
    Session session;
    StepMachine machine;
    ScriptedFileDialog dialog;
    ScriptedMessageBox messages;
    CaseCommands commands{session, machine, dialog, messages, installation.path()};
    Fixture() {
        session.caseData = CaseData::startValues();
        session.caseData.DataFolder = FolderText(data.path());
        session.caseData.WaveFolder = session.caseData.DataFolder;
        machine.apply(MainEvent::Activated, session.caseData.StepState);
    }
    void stepsDone(std::initializer_list<MainEvent> events) {
        for (MainEvent e : events) machine.apply(e, session.caseData.StepState);
    }
};

TEST(CaseCommands, NewAnalysisCancelledChangesNothingAcceptedResetsAndWrites) {
    Fixture f;
    f.session.caseData.TITLE = "kept";
    f.dialog.setNextCancel();
    EXPECT_FALSE(f.commands.newAnalysis());
    EXPECT_EQ(f.session.caseData.TITLE, "kept");
    EXPECT_FALSE(f.machine.enabled(MainButton::Title));
    ASSERT_EQ(f.dialog.shown.size(), 1u);
    const auto& shown = f.dialog.shown[0];
    EXPECT_EQ(shown.mode, FileDialog::Mode::Save);
    EXPECT_EQ(shown.fileName, kDefaultCaseFile);
    EXPECT_EQ(shown.initialFolder, f.session.caseData.DataFolder);
    EXPECT_EQ(shown.filter, kCaseFilter);
    EXPECT_TRUE(shown.overwritePrompt);  // always asks before overwriting

    f.dialog.setNextFile((f.data / "CASE.DAT").string());
    ASSERT_TRUE(f.commands.newAnalysis());
    EXPECT_EQ(f.session.caseData.TITLE, "");
    EXPECT_EQ(f.session.caseData.CaseName, "CASE.DAT");
    EXPECT_EQ(f.session.caseData.CasePath, (f.data / "CASE.DAT.dat").string());
    EXPECT_TRUE(fs::exists(f.data / "CASE.DAT.dat"));
    EXPECT_EQ(f.session.caseData.StepState, "00000");
    EXPECT_TRUE(f.machine.enabled(MainButton::Title));
    EXPECT_TRUE(f.machine.enabled(MainButton::Save));
    EXPECT_FALSE(f.machine.enabled(MainButton::Init));
}

TEST(CaseCommands, SaveMovesTheDataFolderRefusesTheInstallationAndEnablesTheRun) {
    Fixture f;
    f.dialog.setNextFile((f.data / "morv2.dat").string());
    ASSERT_TRUE(f.commands.newAnalysis());
    f.session.caseData.TITLE = "saved case";
    f.session.caseData.NL = 2;
    f.session.caseData.NLW = 0;
    f.stepsDone({MainEvent::TitleClosed, MainEvent::InitClosed, MainEvent::LayerClosed, MainEvent::WaveClosed});
    TempFolder other;
    f.dialog.setNextFile((f.installation / "x.dat").string());
    f.dialog.setNextFile((other / "run1").string());
    ASSERT_TRUE(f.commands.save());
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, kInstallationFolderMessage);
    EXPECT_FALSE(fs::exists(f.installation / "x.dat"));
    EXPECT_EQ(f.session.caseData.DataFolder, FolderText(other.path()));
    EXPECT_EQ(f.session.caseData.CaseName, "run1");
    EXPECT_TRUE(fs::exists(other / "run1.dat"));
    EXPECT_TRUE(f.machine.enabled(MainButton::Morv2));
    EXPECT_TRUE(f.machine.markShown(6));
    // The dialog proposed the name used last and asked before overwriting.
    EXPECT_EQ(f.dialog.shown.back().fileName, (f.installation / "x.dat").string());
    EXPECT_TRUE(f.dialog.shown.back().overwritePrompt);
}

TEST(CaseCommands, SaveOfADrainedCaseWithoutPermeabilityWritesButDoesNotEnableTheRun) {
    Fixture f;
    f.dialog.setNextFile((f.data / "morv2.dat").string());
    ASSERT_TRUE(f.commands.newAnalysis());
    CaseData& c = f.session.caseData;
    c.ISTP = 1;
    c.KUBC = 1;
    c.NL = 2;
    c.NLW = 1;
    c.LayIFGEF[1] = 1;
    c.LayIFGEF[2] = 0;
    c.LayPerm[2] = 0;
    f.stepsDone({MainEvent::TitleClosed, MainEvent::InitClosed, MainEvent::LayerClosed, MainEvent::WaveClosed});
    f.dialog.setNextFile((f.data / "drained.dat").string());
    EXPECT_FALSE(f.commands.save());
    EXPECT_TRUE(fs::exists(f.data / "drained.dat"));
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, "第2層の透水係数が入力されていません");
    EXPECT_FALSE(f.machine.enabled(MainButton::Morv2));
}

TEST(CaseCommands, LoadTakesTheCaseAndAsksForTheInputMotionAgain) {
    Fixture f;
    CaseData saved = CaseData::startValues();
    saved.TITLE = "loaded";
    saved.NL = 2;
    saved.NLW = 1;
    saved.LDTTL = "wave.txt";
    saved.DataFolder = f.session.caseData.DataFolder;
    saved.WaveFolder = f.session.caseData.DataFolder;
    saved.StepState = "11111";
    ASSERT_TRUE(writeCaseFile(f.data / "a.dat", saved, 321));
    WriteAll(f.data / "wave.txt", "1.0\r\n");

    f.dialog.setNextFile((f.data / "a.dat").string());
    ASSERT_TRUE(f.commands.loadCase());
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(f.dialog.shown.back().mode, FileDialog::Mode::Open);
    EXPECT_EQ(f.dialog.shown.back().filter, std::string(kCaseFilter) + kAllFilesFilter);
    EXPECT_EQ(f.session.caseData.TITLE, "loaded");
    EXPECT_EQ(f.session.caseData.StepState, "11101");
    EXPECT_EQ(f.session.caseData.WavePath, (f.data / "wave.txt").string());
    EXPECT_EQ(f.session.results.ResStepCount(), 321);
    EXPECT_TRUE(f.machine.enabled(MainButton::ReContrl));
    EXPECT_FALSE(f.machine.enabled(MainButton::Title));

    // The wave file gone: the message, and no run until the motion is set again.
    std::filesystem::remove(f.data / "wave.txt");
    f.dialog.setNextFile((f.data / "a.dat").string());
    ASSERT_TRUE(f.commands.loadCase());
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, f.session.caseData.DataFolder +
                                            "\r\n内に波形ファイル\r\nwave.txt\r\nが見つかりませんでした\r\n入力波形の設定を行って下さい");

    // A broken file is refused with a message and the case stays as it was.
    WriteAll(f.data / "broken.dat", "IO_Morventa 2.1.0\r\ntitle\r\n 0 0\r\n");
    f.session.caseData.TITLE = "still here";
    f.dialog.setNextFile((f.data / "broken.dat").string());
    EXPECT_FALSE(f.commands.loadCase());
    EXPECT_EQ(f.session.caseData.TITLE, "still here");
    EXPECT_NE(f.messages.shown.back().text.find(kCaseReadFailedMessage), std::string::npos);
}

TEST(CaseCommands, ChooseSaveFileWritesAndOpensTheSteps) {
    Fixture f;
    f.session.caseData.NL = 2;
    f.session.caseData.NLW = 1;
    f.session.caseData.StepState = "10101";
    f.stepsDone({MainEvent::CaseLoaded});
    f.dialog.fileName = "/elsewhere/old.dat";
    f.dialog.setNextFile((f.data / "mine").string());
    ASSERT_TRUE(f.commands.chooseSaveFile());
    EXPECT_EQ(f.dialog.shown.back().fileName, kDefaultCaseFile);
    EXPECT_TRUE(f.dialog.shown.back().overwritePrompt);
    EXPECT_TRUE(fs::exists(f.data / "mine.dat"));
    EXPECT_EQ(f.session.caseData.CaseName, "mine");
    EXPECT_TRUE(f.machine.enabled(MainButton::Layer));
    EXPECT_TRUE(f.machine.markShown(1));
    EXPECT_FALSE(f.machine.markShown(2));
    EXPECT_TRUE(f.machine.markShown(3));
    EXPECT_TRUE(f.machine.markShown(5));
}


// A case saved with "解析ﾌｧｲﾙの作成･保存" and loaded again with "既存ファイルの読込", with each of
// its names in ASCII, in Japanese, with é or with an emoji: the case comes back with its folders
// and finds its wave, or the save is refused before anything is written, naming the character,
// and the file saved before stays byte for byte. A folder that code page 932 cannot hold is
// carried where it is the case file's own folder (as the data folder always is after this save);
// a wave folder elsewhere, a wave file's name and a title that it cannot hold are refused.
TEST(CaseCommands, ACaseSavedWithNamesCodePage932CannotHoldLoadsBackOrIsRefusedBeforeWriting) {
    enum class What { DataFolder, WaveFolderElsewhere, WaveInTheCaseFolder, WaveFileName, Title };
    const std::pair<What, const char*> whats[] = {
        {What::DataFolder, "the data folder"},
        {What::WaveFolderElsewhere, "a wave folder elsewhere"},
        {What::WaveInTheCaseFolder, "the data and wave folder together"},
        {What::WaveFileName, "the wave file's name"},
        {What::Title, "the title"},
    };
    struct Kind {
        const char* what;
        std::string name;
        std::string refused;  // the character a refusal names; "" where every place carries it
    };
    const Kind kinds[] = {
        {"ASCII", "site 6", ""},
        {"Japanese", "現場６ データ", ""},
        {"é", "café ü", "「é」（U+00E9）"},
        {"an emoji", "波😀", "「😀」（U+1F600）"},
    };
    for (const auto& [what, whatText] : whats)
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(whatText) + " in " + kind.what);
            Fixture f;
            const fs::path base = f.data.path();
            fs::path caseFolder = base / "cases", waveFolder = base / "waves";
            std::string waveName = "w.AT2", title = "plain title";
            switch (what) {
            case What::DataFolder: caseFolder = base / kind.name; break;
            case What::WaveFolderElsewhere: waveFolder = base / kind.name; break;
            case What::WaveInTheCaseFolder: caseFolder = waveFolder = base / kind.name; break;
            case What::WaveFileName: waveName = "w" + kind.name + ".AT2"; break;
            case What::Title: title = "title " + kind.name; break;
            }
            const bool refused = !kind.refused.empty() && what != What::DataFolder && what != What::WaveInTheCaseFolder;
            fs::create_directories(caseFolder);
            fs::create_directories(waveFolder);
            WriteAll(waveFolder / waveName, "1.0\r\n");
            const fs::path path = caseFolder / "case.dat";
            CaseData c = CaseData::startValues();
            c.DataFolder = FolderText(base);
            ASSERT_TRUE(writeCaseFile(path, c, 0));  // the file saved before
            const std::string before = ReadAll(path);

            c.TITLE = title;
            c.WaveFolder = FolderText(waveFolder);
            c.LDTTL = waveName;
            c.WavePath = (waveFolder / waveName).string();
            f.session.caseData = c;
            f.dialog.setNextFile(path.string());
            const bool saved = f.commands.save();
            if (refused) {
                EXPECT_FALSE(saved);
                ASSERT_EQ(f.messages.shown.size(), 1u);
                EXPECT_NE(f.messages.shown[0].text.find(kind.refused + "はシフトJISのファイルに書けない文字です"), std::string::npos)
                    << f.messages.shown[0].text;
                EXPECT_EQ(ReadAll(path), before);
                EXPECT_EQ(f.session.caseData.DataFolder, c.DataFolder) << "the data folder stays where it was";
                continue;
            }
            ASSERT_TRUE(saved);
            ASSERT_TRUE(f.messages.shown.empty()) << f.messages.shown[0].text;

            Fixture g;
            g.dialog.setNextFile(path.string());
            ASSERT_TRUE(g.commands.loadCase());
            EXPECT_TRUE(g.messages.shown.empty()) << "the wave is found: " << g.messages.shown[0].text;
            const CaseData& back = g.session.caseData;
            EXPECT_EQ(back.TITLE, title);
            EXPECT_EQ(back.DataFolder, FolderText(caseFolder));
            EXPECT_EQ(back.WaveFolder, FolderText(waveFolder));
            EXPECT_EQ(back.LDTTL, waveName);
            EXPECT_EQ(back.WavePath, (waveFolder / waveName).string());
        }
}

// The windows open on the case as the commands see them: whether they hold typed input, and
// what the case was when they were asked and when they were closed.
struct FakeWindows : OpenCaseWindows {
    explicit FakeWindows(const Session& s) : session(s) {}
    bool holdUnstoredInput() override {
        askedOn.push_back(session.caseData.TITLE);
        return holding;
    }
    void closeAll() override { closedOn.push_back(session.caseData.TITLE); }
    const Session& session;
    bool holding = false;
    std::vector<std::string> askedOn, closedOn;
};

// Each command that replaces the case, with the windows holding nothing, holding typed input
// answered Yes or No, and with the command ending before the case goes: the dialog cancelled,
// the file refused, the new case's file not written. The question comes once the command knows
// the case goes, before anything is written; the windows are closed once it went, on the case
// that came; No changes nothing.
TEST(CaseCommands, CommandsThatReplaceTheCaseCloseItsWindowsAskingFirstForTypedInput) {
    enum class Ends { Replaced, Cancelled, Refused };
    struct Command {
        const char* what;
        bool (CaseCommands::*run)();
        const char* file;       // the name chosen in the dialog
        const char* refused;    // a choice the command refuses after the dialog
        std::string title;      // the title of the case that comes
        bool refusedAfterAsking;  // the refusal comes after the question (a file not written)
    };
    const Command commands[] = {
        {"新規解析", &CaseCommands::newAnalysis, "fresh", "no such folder/fresh", "", true},
        {"既存ファイルの読込", &CaseCommands::loadCase, "loaded.dat", "broken.dat", "LOADED", false},
        {"MORVENTAファイルの読込", &CaseCommands::loadDeck, "loaded.deck", "broken.deck", "LOADED", false},
    };
    struct Situation {
        const char* what;
        bool holding;
        std::optional<bool> answer;  // the answer to the question, when one is asked
        Ends ends;
    };
    const Situation situations[] = {
        {"nothing typed", false, std::nullopt, Ends::Replaced},
        {"typed, Yes", true, true, Ends::Replaced},
        {"typed, No", true, false, Ends::Cancelled},
        {"typed, the dialog cancelled", true, std::nullopt, Ends::Cancelled},
        {"typed, the choice refused, Yes", true, true, Ends::Refused},
    };
    for (const Command& command : commands)
        for (const Situation& situation : situations) {
            SCOPED_TRACE(std::string(command.what) + ", " + situation.what);
            Fixture f;
            CaseData loaded = CaseData::startValues();
            loaded.TITLE = "LOADED";
            loaded.DataFolder = f.session.caseData.DataFolder;
            ASSERT_TRUE(writeCaseFile(f.data / "loaded.dat", loaded, 0));
            ASSERT_TRUE(writeDeckFile(f.data / "loaded.deck", loaded));
            WriteAll(f.data / "broken.dat", "IO_Morventa 2.1.0\r\ntitle\r\n 0 0\r\n");
            WriteAll(f.data / "broken.deck", "title only\r\n");
            FakeWindows windows(f.session);
            windows.holding = situation.holding;
            f.commands.setOpenWindows(&windows);
            f.session.caseData.TITLE = "CURRENT";
            const CaseData before = f.session.caseData;
            if (situation.answer) f.messages.setNextAnswer(*situation.answer);
            const bool cancelled = situation.ends == Ends::Cancelled && !situation.answer;
            if (cancelled)
                f.dialog.setNextCancel();
            else
                f.dialog.setNextFile((f.data / (situation.ends == Ends::Refused ? command.refused : command.file)).string());

            const bool done = (f.commands.*command.run)();

            const bool replaced = situation.ends == Ends::Replaced;
            EXPECT_EQ(done, replaced);
            const bool asking = !cancelled && (situation.ends != Ends::Refused || command.refusedAfterAsking);
            EXPECT_EQ(windows.askedOn, asking ? std::vector<std::string>{"CURRENT"} : std::vector<std::string>{})
                << "asked once, on the case that goes";
            std::size_t questions = 0;
            for (const auto& m : f.messages.shown) questions += m.text == kDiscardInputQuestion;
            EXPECT_EQ(questions, asking && situation.holding ? 1u : 0u);
            EXPECT_EQ(windows.closedOn, replaced ? std::vector<std::string>{command.title} : std::vector<std::string>{})
                << "closed once, after the case came";
            if (!replaced) {
                EXPECT_TRUE(f.session.caseData == before) << "the case changed";
                EXPECT_FALSE(fs::exists(f.data / "fresh.dat"));
            }
        }
}

// A command that stops before it uses the file chosen leaves nothing of its try in the shared
// dialog: the next save proposes the case's own runb.dat, the choice of the save file proposes
// "morv2.dat" in the data folder, and the next load starts in the data folder proposing runb.dat,
// exactly as they do before the try; the file declined, in a folder of its own, is as it was.
TEST(CaseCommands, ACommandThatStopsBeforeUsingItsFileLeavesTheSharedDialogAsItFoundIt) {
    using Command = bool (CaseCommands::*)();
    struct Stop {
        const char* what;
        Command run;
        const char* chosen;          // in the other folder; none: the dialog cancelled
        bool typedAndAnsweredNo;     // a window holds typed input and the question is answered No
        bool refusedFirst = false;   // a name in the program's folder chosen first, and refused
    };
    const Stop stops[] = {
        {"既存ファイルの読込, No", &CaseCommands::loadCase, "casea.dat", true},
        {"既存ファイルの読込, a file that cannot be read", &CaseCommands::loadCase, "broken.dat", false},
        {"既存ファイルの読込, cancelled", &CaseCommands::loadCase, nullptr, false},
        {"新規解析, No", &CaseCommands::newAnalysis, "casea", true},
        {"新規解析, a write that fails", &CaseCommands::newAnalysis, "no such folder/fresh", false},
        {"新規解析, cancelled", &CaseCommands::newAnalysis, nullptr, false},
        {"MORVENTAファイルの読込, No", &CaseCommands::loadDeck, "casea.deck", true},
        {"MORVENTAファイルの読込, a deck that cannot be read", &CaseCommands::loadDeck, "broken.deck", false},
        {"MORVENTAファイルの読込, cancelled", &CaseCommands::loadDeck, nullptr, false},
        {"保存ﾌｧｲﾙの指定, a write that fails", &CaseCommands::chooseSaveFile, "no such folder/other", false},
        {"保存ﾌｧｲﾙの指定, cancelled", &CaseCommands::chooseSaveFile, nullptr, false},
        {"解析ﾌｧｲﾙの作成･保存, a write that fails", &CaseCommands::save, "no such folder/other", false},
        {"解析ﾌｧｲﾙの作成･保存, cancelled", &CaseCommands::save, nullptr, false},
        {"解析ﾌｧｲﾙの作成･保存, the program's folder refused, then cancelled", &CaseCommands::save, nullptr, false, true},
    };
    struct Then {
        const char* what;
        Command run;
        std::function<ScriptedFileDialog::Shown(const fs::path& data)> expected;
    };
    const Then thens[] = {
        {"then 解析ﾌｧｲﾙの作成･保存", &CaseCommands::save,
         [](const fs::path& data) {
             return ScriptedFileDialog::Shown{FileDialog::Mode::Save, (data / "runb.dat").string(), FolderText(data), kCaseFilter, 1, true};
         }},
        {"then 保存ﾌｧｲﾙの指定", &CaseCommands::chooseSaveFile,
         [](const fs::path& data) {
             return ScriptedFileDialog::Shown{FileDialog::Mode::Save, kDefaultCaseFile, FolderText(data), kCaseFilter, 1, true};
         }},
        {"then 既存ファイルの読込", &CaseCommands::loadCase,
         [](const fs::path& data) {
             return ScriptedFileDialog::Shown{FileDialog::Mode::Open, (data / "runb.dat").string(), FolderText(data),
                                      std::string(kCaseFilter) + kAllFilesFilter, 1, true};
         }},
    };
    auto same = [](const ScriptedFileDialog::Shown& a, const ScriptedFileDialog::Shown& b) {
        return a.mode == b.mode && a.fileName == b.fileName && a.initialFolder == b.initialFolder &&
               a.filter == b.filter && a.filterIndex == b.filterIndex && a.overwritePrompt == b.overwritePrompt;
    };
    for (const Stop& stop : stops)
        for (const Then& then : thens) {
            SCOPED_TRACE(std::string(stop.what) + ", " + then.what);
            Fixture f;
            TempFolder other;
            CaseData another = CaseData::startValues();
            another.TITLE = "ANOTHER";
            another.DataFolder = FolderText(other.path());
            ASSERT_TRUE(writeCaseFile(other / "casea.dat", another, 0));
            ASSERT_TRUE(writeDeckFile(other / "casea.deck", another));
            WriteAll(other / "broken.dat", "IO_Morventa 2.1.0\r\ntitle\r\n 0 0\r\n");
            WriteAll(other / "broken.deck", "title only\r\n");
            // the case has its save file, runb.dat in the data folder
            f.dialog.setNextFile((f.data / "runb").string());
            ASSERT_TRUE(f.commands.chooseSaveFile());
            FakeWindows windows(f.session);
            windows.holding = stop.typedAndAnsweredNo;
            f.commands.setOpenWindows(&windows);
            const CaseData before = f.session.caseData;
            const std::string runb = ReadAll(f.data / "runb.dat");
            const std::string declined = ReadAll(other / "casea.dat");

            if (stop.refusedFirst) f.dialog.setNextFile((f.installation / "x.dat").string());
            if (stop.chosen)
                f.dialog.setNextFile((other / stop.chosen).string());
            else
                f.dialog.setNextCancel();
            if (stop.typedAndAnsweredNo) f.messages.setNextAnswer(false);
            EXPECT_FALSE((f.commands.*stop.run)());
            if (stop.refusedFirst) {
                ASSERT_FALSE(f.messages.shown.empty());
                EXPECT_EQ(f.messages.shown.back().text, kInstallationFolderMessage);
            }
            EXPECT_TRUE(f.session.caseData == before) << "the case changed";
            EXPECT_EQ(ReadAll(other / "casea.dat"), declined);
            EXPECT_EQ(ReadAll(f.data / "runb.dat"), runb);

            f.dialog.setNextCancel();
            (f.commands.*then.run)();
            const ScriptedFileDialog::Shown expected = then.expected(f.data.path());
            EXPECT_TRUE(same(f.dialog.shown.back(), expected))
                << "proposed " << f.dialog.shown.back().fileName << " in " << f.dialog.shown.back().initialFolder;
            // a cancel leaves nothing either: the same once more
            (f.commands.*then.run)();
            EXPECT_TRUE(same(f.dialog.shown.back(), expected)) << "after a cancel: " << f.dialog.shown.back().fileName;
        }
}

}  // namespace
}  // namespace morv::app
