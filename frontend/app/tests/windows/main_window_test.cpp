// The main window: what can be used after the start, the close box and the end command, the
// step dialogs through the window table, and the case commands and the run driven by clicks.
#include <QCheckBox>
#include <QCloseEvent>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>

#include "app/case_file.h"
#include "app/deck_writer.h"
#include "app/engine_run.h"
#include "app/init_dialog.h"
#include "app/run_controls.h"
#include "app/splash_window.h"
#include "app/title_dialog.h"
#include "app/tests/full_folder.h"
#include "modal_script.h"
#include "platform/run_lock.h"
#include "platform/tests/keys.h"
#include "window_fixture.h"

namespace morv::app {
namespace {

namespace fs = std::filesystem;
using testing::MainWindowTest;

const char* const kVisibleButtons[] = {"comNew",  "comLoadControl", "comReContrl", "comTITLE",  "comINIT",
                                       "comLAYER", "comWave",       "comWaveSet",  "comSave",   "comMorv2",
                                       "comAllPrint", "comEnd"};

std::set<std::string> Usable(const QWidget& w) {
    std::set<std::string> s;
    for (const char* name : kVisibleButtons)
        if (w.findChild<QPushButton*>(name)->isEnabled()) s.insert(name);
    return s;
}

TEST_F(MainWindowTest, AfterTheStartOnlyNewLoadAndEndCanBeUsedAndTheHiddenButtonsStayHidden) {
    MainWindow& w = start();
    EXPECT_EQ(Usable(w), (std::set<std::string>{"comNew", "comLoadControl", "comEnd"}));
    for (int k = 1; k <= 6; ++k) EXPECT_FALSE(mark(k)->isVisible()) << k;
    for (const char* hidden : {"comViewResult", "comMakeDat", "comLoadFile", "comSend"})
        EXPECT_FALSE(button(hidden)->isVisible()) << hidden;
    EXPECT_EQ(w.windowTitle(), QString("IO_Morventa　　メインウインドウ"));
    EXPECT_TRUE(fs::exists(dataFolder()));
    EXPECT_TRUE(fs::exists(documents / "Vantorell" / "IO_Morventa" / kEngineProgramName));
    EXPECT_EQ(session.caseData.DataFolder, dataFolder().string() + "/");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowTest, TheCloseBoxIsRefusedAndEndAsksFirst) {
    MainWindow& w = start();
    QCloseEvent fromWindowSystem;
    QApplication::sendEvent(&w, &fromWindowSystem);
    QApplication::processEvents();
    EXPECT_TRUE(w.isVisible());

    messages.setNextAnswer(false);
    click("comEnd");
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.ended());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kEndQuestion);
    EXPECT_TRUE(messages.shown[0].question);

    messages.setNextAnswer(true);
    click("comEnd");
    EXPECT_TRUE(w.ended());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, WithoutAnEngineTheProgramStaysUsableButCannotRun) {
    fs::remove(installation / kEngineProgramName);
    MainWindow& w = start();
    EXPECT_FALSE(w.workspace().engineReady);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find(kEngineCopyFailedMessage), std::string::npos);
    EXPECT_TRUE(button("comNew")->isEnabled());
}

// The start of the program into a workspace with no room left: the engine copy of an earlier
// start stays byte for byte, and a first start seeds the data folder with whole files only (a
// sample that does not fit is not there at all, never cut short); the messages name what could
// not be copied and that the disk is full, the program stays usable and the run cannot be used;
// no temporary copy stays.
TEST_F(MainWindowTest, AStartIntoAWorkspaceWithNoRoomLeavesOnlyWholeFiles) {
    const fs::path work = documents / "Vantorell" / "IO_Morventa";
    const std::string earlierEngine = "#!/bin/sh\n# the engine of an earlier start\n";
    fs::create_directories(installation / "DataFolder" / "waves");
    std::ofstream(installation / "DataFolder" / "morv2.dat", std::ios::binary) << std::string(1000, 'c');
    std::ofstream(installation / "DataFolder" / "waves" / "big.AT2", std::ios::binary) << std::string(200000, 'w');
    const struct {
        const char* name;
        bool earlierStart;  // the data folder and an engine copy are there from an earlier start
    } cases[] = {{"a later start", true}, {"the first start", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        testing::FullFolder full(work);
        if (!full.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
        if (k.earlierStart) {
            fs::create_directories(work / "DataFolder");
            std::ofstream(work / kEngineProgramName, std::ios::binary) << earlierEngine;
            full.fill();
        } else {
            full.fill(64 * 1024);  // room for the small sample, not for the wave
        }
        messages.shown.clear();
        start();
        QApplication::processEvents();
        // the messages: what could not be copied, and that the disk is full
        std::vector<std::string> told;
        for (const auto& m : messages.shown) told.push_back(m.text);
        std::vector<std::string> expected;
        if (!k.earlierStart)
            expected.push_back(std::string(kSeedFailedMessage) + "\r\n" + (work / "DataFolder" / "waves" / "big.AT2").string() +
                               "（ディスクの空き容量が足りません）");
        expected.push_back(std::string(kEngineCopyFailedMessage) + "\r\n" + (installation / kEngineProgramName).string() +
                           "（ディスクの空き容量が足りません）\r\n" + kRunDisabledNote);
        EXPECT_EQ(told, expected);
        if (k.earlierStart) {
            std::ifstream in(work / kEngineProgramName, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), earlierEngine);
        } else {
            EXPECT_FALSE(fs::exists(work / kEngineProgramName));
            EXPECT_EQ(fs::file_size(work / "DataFolder" / "morv2.dat"), 1000u);
            EXPECT_FALSE(fs::exists(work / "DataFolder" / "waves" / "big.AT2"));
        }
        for (const auto& e : fs::recursive_directory_iterator(work))
            EXPECT_TRUE(e.is_directory() || e.path().filename() == "filler" || e.path().filename() == kEngineProgramName ||
                        e.path().filename() == "morv2.dat")
                << e.path();
        EXPECT_EQ(session.caseData.DataFolder, (work / "DataFolder" / "").string());
        EXPECT_TRUE(button("comNew")->isEnabled());
        EXPECT_FALSE(window->machine().enabled(MainButton::Morv2) && session.caseData.StepState == "11110");
        EXPECT_FALSE(window->workspace().engineReady);
        window.reset();
    }
}

// Starts the window with the title and basic-data dialogs in its table and begins a new case.
void NewCaseWithTheRunControlDialogs(MainWindowTest& t);

// The step dialogs open through the window table; closing them stores their fields and moves
// the workflow on.
TEST_F(MainWindowTest, StepDialogsStoreTheirFieldsAndMarkTheirSteps) {
    NewCaseWithTheRunControlDialogs(*this);
    EXPECT_EQ(Usable(*window), (std::set<std::string>{"comNew", "comLoadControl", "comTITLE", "comSave", "comEnd"}));

    click("comTITLE");
    QWidget* title = window->openWindow(MainButton::Title);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->windowTitle(), QString("IO_Morventa　解析タイトルなどの設定"));
    click("comTITLE");  // a second press brings the same dialog forward
    EXPECT_EQ(window->openWindow(MainButton::Title), title);
    title->findChild<QLineEdit*>("txtTITLE")->setText("KOBE 1995");
    title->findChild<QLineEdit*>("txtIRNM")->setText("2.5");
    title->findChild<QCheckBox*>("chkIRCAL")->setChecked(false);
    // The close box does not close it; its close button stores and closes.
    QCloseEvent fromWindowSystem;
    QApplication::sendEvent(title, &fromWindowSystem);
    EXPECT_TRUE(title->isVisible());
    title->findChild<QPushButton*>("comClose")->click();
    QApplication::processEvents();
    EXPECT_EQ(session.caseData.TITLE, "KOBE 1995");
    EXPECT_EQ(session.caseData.IRNM, 2);
    EXPECT_EQ(session.caseData.IRCAL, 1);
    EXPECT_EQ(session.caseData.StepState, "10000");
    EXPECT_TRUE(mark(1)->isVisible());
    EXPECT_TRUE(button("comINIT")->isEnabled());
    EXPECT_FALSE(window->openWindow(MainButton::Title));

    click("comINIT");
    QWidget* init = window->openWindow(MainButton::Init);
    ASSERT_TRUE(init);
    init->findChild<QRadioButton*>("optIDAMP(1)")->click();  // no viscous damping
    EXPECT_FALSE(init->findChild<QLineEdit*>("txtALPHA")->isEnabled());
    EXPECT_FALSE(init->findChild<QLabel*>("lblFormula")->isEnabled());
    init->findChild<QLineEdit*>("txtALPHA")->setText("7");
    init->findChild<QRadioButton*>("optISTP(0)")->click();
    init->findChild<QLineEdit*>("txtACG")->setText("9.8");
    init->findChild<QPushButton*>("comClose")->click();
    QApplication::processEvents();
    EXPECT_EQ(session.caseData.IDAMP, 1);
    EXPECT_EQ(session.caseData.ALPHA, 0.0f);
    EXPECT_EQ(session.caseData.ISTP, 0);
    EXPECT_EQ(session.caseData.ACG, 9.8f);
    EXPECT_EQ(session.caseData.StepState, "11000");
    EXPECT_TRUE(mark(2)->isVisible());
    EXPECT_TRUE(button("comLAYER")->isEnabled());
    // No window for step 3 in this table: its button opens nothing.
    click("comLAYER");
    EXPECT_FALSE(window->openWindow(MainButton::Layer));
}

// A number typed into the title or basic-data dialog that the case cannot hold, or that the
// deck cannot carry to the engine in its field, keeps the dialog open: the message names the
// range, the box has the focus with its text selected, and nothing is stored. The last number
// the field carries, typed in its place, closes the dialog and reaches the deck's field.
TEST_F(MainWindowTest, ANumberTheCaseOrTheDeckCannotHoldKeepsTheDialogOpen) {
    const std::string irnm = WholeNumberRangeMessage(-99, 999);
    const std::string fiveColumns = WholeNumberRangeMessage(-9999, 32767);
    const struct {
        MainButton dialog;
        const char* box;
        const char* typed;
        std::string message;
        const char* fits;    // typed next: the dialog closes
        std::string field;  // what the deck carries of it
    } cases[] = {
        {MainButton::Title, "txtIRNM", "1000", irnm, "999", "999"},
        {MainButton::Title, "txtIRNM", "-100", irnm, "-99", "-99"},
        {MainButton::Title, "txtIRNM", "32768", irnm, "2", "  2"},
        {MainButton::Title, "txtIRVMAX", "40000", fiveColumns, "32767", "32767"},
        {MainButton::Title, "txtIRVMAX", "-10000", fiveColumns, "-9999", "-9999"},
        {MainButton::Title, "txtIRVMAX", "2147483648", fiveColumns, "1", "    1"},
        {MainButton::Title, "txtIRVMAX", "99999999999", fiveColumns, "1", "    1"},
        {MainButton::Init, "txtNREV", "-10000", fiveColumns, "-9999", "-9999"},
        {MainButton::Init, "txtNREV", "32768", fiveColumns, "32767", "32767"},
        {MainButton::Init, "txtACG", "1e39", kRealRangeMessage, "9.81", "      9.81"},
        {MainButton::Init, "txtRHOW", "-3.5e38", kRealRangeMessage, "1", "        1."},
        {MainButton::Init, "txtMS", "1e308", kRealRangeMessage, "0", "0.0000E+00"},
    };
    NewCaseWithTheRunControlDialogs(*this);
    click("comTITLE");
    press(window->openWindow(MainButton::Title), "comClose");  // step 1 done: step 2 can be used
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.box) + " " + k.typed);
        messages.shown.clear();
        session.caseData.TITLE = "before";
        session.caseData.StepState = "10000";
        const CaseData before = session.caseData;
        const bool title = k.dialog == MainButton::Title;
        click(title ? "comTITLE" : "comINIT");
        QWidget* w = window->openWindow(k.dialog);
        ASSERT_TRUE(w);
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        if (title) {
            QLineEdit* t = in<QLineEdit>(w, "txtTITLE");
            QTest::mouseClick(t, Qt::LeftButton);
            QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(t, "changed");
        }
        QLineEdit* box = in<QLineEdit>(w, k.box);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, k.typed);
        press(w, "comClose");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, k.message);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->selectedText(), QString(k.typed));
        EXPECT_EQ(session.caseData, before);  // nothing stored
        EXPECT_EQ(session.caseData.StepState, "10000");

        QTest::keyClicks(box, k.fits);  // over the selected text
        press(w, "comClose");
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_FALSE(window->openWindow(k.dialog));
        EXPECT_EQ(session.caseData.StepState, title ? "10000" : "11000");
        const std::vector<std::string> deck = deckLines(session.caseData);
        const std::string& card = title ? deck[0] : deck[1];
        const std::size_t column = std::string_view(k.box) == "txtIRNM"     ? 62
                                   : std::string_view(k.box) == "txtIRVMAX" ? 65
                                   : std::string_view(k.box) == "txtNREV"   ? 15
                                   : std::string_view(k.box) == "txtACG"    ? 20
                                   : std::string_view(k.box) == "txtRHOW"   ? 30
                                                                            : 40;
        EXPECT_EQ(card.substr(column, k.field.size()), k.field);
    }
}

// Under Rayleigh damping, a coefficient box holding letters or nothing keeps the basic-data
// dialog open with a message and the box focused, and nothing is stored.
TEST_F(MainWindowTest, ARayleighCoefficientThatIsNoNumberKeepsTheBasicDataDialogOpen) {
    NewCaseWithTheRunControlDialogs(*this);
    click("comTITLE");
    press(window->openWindow(MainButton::Title), "comClose");
    const struct {
        const char* box;
        const char* typed;
        const char* message;
    } cases[] = {{"txtALPHA", "abc", kAlphaNotANumberMessage}, {"txtBETA", "", kBetaNotANumberMessage}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.box);
        messages.shown.clear();
        session.caseData.ALPHA = 0.5f;
        session.caseData.BETA = 0.002f;
        click("comINIT");
        QWidget* init = window->openWindow(MainButton::Init);
        ASSERT_TRUE(init);
        QApplication::setActiveWindow(init);
        ASSERT_TRUE(QTest::qWaitForWindowActive(init));
        press(init, "optIDAMP(2)");  // Rayleigh damping
        QLineEdit* box = in<QLineEdit>(init, k.box);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, k.typed);
        press(init, "comClose");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, k.message);
        EXPECT_TRUE(init->isVisible());
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(session.caseData.ALPHA, 0.5f);
        EXPECT_EQ(session.caseData.BETA, 0.002f);
        EXPECT_EQ(session.caseData.StepState, "10000");
        // A number typed in its place lets the dialog close.
        QTest::keyClicks(box, "0.01");
        press(init, "comClose");
        EXPECT_FALSE(window->openWindow(MainButton::Init));
        EXPECT_EQ(session.caseData.StepState, "11000");
        session.caseData.StepState = "10000";
    }
}

// A stand-in for the step windows of later steps: closes at once, reporting its step done.
StepWindowOpener DoneAtOnce() {
    return [](const StepWindowContext& ctx) -> QWidget* {
        ctx.stepDone();
        return nullptr;
    };
}

// Loads the sample case of examples/ (after `change`, when given, made to its case file),
// chooses "kobe" as its save file, confirms the input motion (the stand-in of step 4) and saves
// it: the run is enabled.
void LoadAndSaveTheSample(MainWindowTest& t, const std::function<void(CaseData&)>& change = {});

// A fresh main window on the sample case, loaded and saved as LoadAndSaveTheSample does, after
// the files of an earlier pass of a table went and no message is left over; with `windows`
// behind its buttons (step 4 the stand-in that confirms it at once, unless given).
void StartAgainOnTheSample(MainWindowTest& t, const std::function<void(CaseData&)>& change = {},
                           StepWindows windows = {});

// A fresh main window whose workspace has the stand-in engine (fake_engine), on the sample case
// loaded and saved as LoadAndSaveTheSample does, the stand-in's script written.
void OnTheSampleWithTheFakeEngine(MainWindowTest& t, const std::string& script);

// The sample case of examples/, loaded, saved and run with the real engine.
TEST_F(MainWindowTest, ARunOfTheLoadedSampleCaseWithTheRealEngineEnablesTheResults) {
    StepWindows windows;
    windows.set(MainButton::Wave, DoneAtOnce());
    bool reportOpened = false;
    windows.set(MainButton::AllPrint, [&reportOpened](const StepWindowContext&) -> QWidget* {
        reportOpened = true;
        return nullptr;
    });
    start(std::move(windows));
    LoadAndSaveTheSample(*this);
    ASSERT_TRUE(button("comMorv2")->isEnabled());
    EXPECT_TRUE(mark(6)->isVisible());

    click("comMorv2");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_TRUE(button("comAllPrint")->isEnabled());
    EXPECT_FALSE(button("comMorv2")->isEnabled());
    EXPECT_FALSE(mark(6)->isVisible());
    EXPECT_TRUE(button("comTITLE")->isEnabled());  // usable again after the run
    EXPECT_GT(session.results.ResStepCount(), 0);
    EXPECT_TRUE(fs::exists(dataFolder() / "kobe" / "result.lst"));
    EXPECT_FALSE(fs::exists(dataFolder() / "F.20"));
    click("comAllPrint");
    EXPECT_TRUE(reportOpened);
}

// A case the engine refuses or stops early: the failure message carries the engine's own reason
// below it, and the results stay unavailable. A layer without its unit weight; the sample's wave
// (peak 0.50275) under a multiplier of 3E+38, a base acceleration of 1.5E+38 under which the
// Ramberg-Osgood layers find no stress and the analysis stops; the same as a velocity record,
// whose acceleration the single-precision results cannot hold.
TEST_F(MainWindowTest, ARunTheEngineRefusesShowsTheEnginesReason) {
    const struct {
        const char* name;
        std::function<void(CaseData&)> change;
        const char* reason;
    } cases[] = {
        {"no unit weight", [](CaseData& c) { c.LayGamma[1] = 0.0f; }, "Bad soil layer input: layer 1, unit weight: not given"},
        {"multiplier 3E+38", [](CaseData& c) { c.PMUL = 3e38f; },
         "IO.Morv: the analysis stopped: the Ramberg-Osgood stress iteration did not converge for the 50th time"},
        {"velocity times 3E+38",
         [](CaseData& c) {
             c.KIND = 2;
             c.PMUL = 3e38f;
         },
         "IO.Morv: FORT.5: wave card, columns 21-40 (PMUL, PMAX): the scaled calculation wave reaches the acceleration"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        StartAgainOnTheSample(*this, k.change);
        ASSERT_TRUE(button("comMorv2")->isEnabled());
        click("comMorv2");
        ASSERT_EQ(messages.shown.size(), 1u);
        const std::string& text = messages.shown[0].text;
        EXPECT_TRUE(text.starts_with(std::string(kImportFailureMessage) + "\r\n\r\n")) << text;
        EXPECT_NE(text.find(k.reason), std::string::npos) << text;
        EXPECT_FALSE(button("comAllPrint")->isEnabled());
        window.reset();
    }
}

// "MORVENTA実行" pressed while another copy of the program runs a case in the same data folder
// (its run lock held): the run is refused with a message that says so, writes no deck and starts
// no engine, and the steps stay as they were, so that the run is pressed again once the other
// run has ended, and then goes.
TEST_F(MainWindowTest, ARunWhileAnotherCopyRunsInTheDataFolderIsRefusedUntilThatRunEnds) {
    StepWindows windows;
    windows.set(MainButton::Wave, DoneAtOnce());
    start(std::move(windows));
    LoadAndSaveTheSample(*this);
    ASSERT_TRUE(button("comMorv2")->isEnabled());
    messages.shown.clear();
    {
        const platform::RunLock otherCopysRun(dataFolder() / kRunLockFile);
        ASSERT_EQ(otherCopysRun.state(), platform::RunLock::State::Held);
        click("comMorv2");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, std::string(kDataFolderBusyMessage) + "\r\n\r\nデータフォルダ: " +
                                              (dataFolder() / "").string());
        EXPECT_FALSE(fs::exists(dataFolder() / kDeckFileName));
        EXPECT_FALSE(fs::exists(dataFolder() / "kobe"));
        EXPECT_TRUE(button("comMorv2")->isEnabled());
        EXPECT_TRUE(mark(6)->isVisible());
        EXPECT_FALSE(button("comAllPrint")->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    messages.shown.clear();
    click("comMorv2");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_TRUE(button("comAllPrint")->isEnabled());
    EXPECT_TRUE(fs::exists(dataFolder() / "kobe" / "result.lst"));
    EXPECT_FALSE(fs::exists(dataFolder() / kRunLockFile));
}

// The case's wave lies in a folder of its own and has gone when "MORVENTA実行" is pressed: the
// run stops with its message, and the user's own file of that name in the data folder stays as
// it was.
TEST_F(MainWindowTest, ARunWhoseWaveHasGoneLeavesTheDataFoldersFileOfItsName) {
    StepWindows windows;
    windows.set(MainButton::Wave, DoneAtOnce());
    start(std::move(windows));
    const fs::path waves = documents / "waves";
    fs::create_directories(waves);
    fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", waves / "NIS090.AT2");
    LoadAndSaveTheSample(*this, [&](CaseData& c) { c.WaveFolder = (waves / "").string(); });
    ASSERT_EQ(session.caseData.WavePath, (waves / "NIS090.AT2").string());
    ASSERT_TRUE(button("comMorv2")->isEnabled());
    const std::string own = "the user's own record\r\n";
    {
        std::ofstream(dataFolder() / "NIS090.AT2", std::ios::binary | std::ios::trunc) << own;
    }
    fs::remove(waves / "NIS090.AT2");
    click("comMorv2");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              std::string(kWaveMissingMessage) + "\r\n\r\n波形ファイルがありません: " + (waves / "NIS090.AT2").string());
    std::ifstream in(dataFolder() / "NIS090.AT2", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), own);
    EXPECT_FALSE(button("comAllPrint")->isEnabled());
}

// The hidden deck import, pressed: the dialog starts in the engine folder; the deck's case
// opens steps 1 to 5; without its wave file the message says so, marks 4 and 6 go and the run
// cannot be used; with it, nothing is said.
TEST_F(MainWindowTest, TheHiddenDeckImportReadsADeckAndOpensStepsOneToFive) {
    StepWindows windows;
    windows.set(MainButton::Wave, DoneAtOnce());
    start(std::move(windows));
    LoadAndSaveTheSample(*this);
    ASSERT_TRUE(mark(4)->isVisible() && mark(6)->isVisible());
    const fs::path decks = documents / "decks";
    fs::create_directories(decks);
    fs::copy_file(fs::path(MORV_SOURCE_DIR) / "frontend" / "app" / "tests" / "data" / "sample16.deck", decks / "FORT.5");
    messages.shown.clear();
    dialog.setNextFile((decks / "FORT.5").string());
    EXPECT_FALSE(button("comLoadFile")->isVisible());
    click("comLoadFile");
    ASSERT_EQ(dialog.shown.size(), 4u);  // load, save file, save, and this one
    EXPECT_EQ(dialog.shown.back().mode, platform::FileDialog::Mode::Open);
    EXPECT_EQ(dialog.shown.back().initialFolder, session.caseData.EngineFolder);
    EXPECT_EQ(session.caseData.NL, 16);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, (decks / "").string() +
                                          "\r\n内に波形ファイル\r\nNIS090.AT2\r\nが見つかりませんでした\r\n入力波形の設定を行って下さい");
    for (const char* step : {"comTITLE", "comINIT", "comLAYER", "comWave", "comWaveSet"})
        EXPECT_TRUE(button(step)->isEnabled()) << step;
    EXPECT_FALSE(button("comMorv2")->isEnabled());
    EXPECT_FALSE(mark(4)->isVisible());
    EXPECT_FALSE(mark(6)->isVisible());
    EXPECT_EQ(session.caseData.StepState.substr(3, 1), "0");
    EXPECT_EQ(fs::current_path(), fs::path(session.caseData.EngineFolder).lexically_normal().parent_path());

    fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", decks / "NIS090.AT2");
    messages.shown.clear();
    dialog.setNextFile((decks / "FORT.5").string());
    click("comLoadFile");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(session.caseData.WavePath, (decks / "NIS090.AT2").string());
}

// A file that is no deck, and decks whose fields are in range but whose column the soil
// editor's checks refuse: the open dialog shows every file; the failure message names why the
// deck was refused, and the case, its steps and the current folder stay as they were, so the
// case can be saved and run as before. The decks are the sample's (5 layers above the water
// table, layer 1 1.5 m of 1.65 tf/m3, layer 5 2.0 m of 1.85 tf/m3, g = 9.81):
//  * layers 1 and 2 3.4E+38 m thick: the second one's bottom is Inf;
//  * layer 1 1E+07 m thick: the bottom of layer 2, 10000001.5 m, is 10000002 in single precision
//    and written 1.000000E+07 like the one above it (the case file keeps 7 digits);
//  * layer 1 of 1E+38 tf/m3: the overburden at its middle, 7.5E+37 tf/m2, is 7.4E+38 kN/m2 in
//    the results;
//  * an end time of 5000 s, or 20 s in steps of 0.00001 s: refused by the input-motion dialog,
//    and the run wrote 80 MB and 320 MB of histories for the results to refuse;
//  * a base of 1E+33 tf/m3 (Gmax 51020.41): its dashpot sqrt(51020.41 x 1E+33 / 9.81) = 2.3E+18
//    beside the base node's mass, half of layer 5's, 0.1886: the analysis stopped with the
//    accelerations beyond any number.
TEST_F(MainWindowTest, TheHiddenDeckImportTellsADeckItCannotReadAndChangesNothing) {
    StepWindows windows;
    windows.set(MainButton::Wave, DoneAtOnce());
    start(std::move(windows));
    LoadAndSaveTheSample(*this);
    // The sample's deck with a field of the first card of some layers replaced (that card ends
    // with ten blanks and the layer's number), or of the base card (the last line).
    const std::vector<std::string> sample = deckLines(session.caseData);
    auto edited = [&sample](std::set<int> layers, std::size_t column, const char* field) {
        std::string bytes;
        for (std::size_t n = 0; n < sample.size(); ++n) {
            std::string line = sample[n];
            const bool layerCard = line.size() > 80 && layers.count(std::stoi(line.substr(80)));
            if (layerCard || (layers.count(0) && n + 1 == sample.size())) line.replace(column, 10, field);
            bytes += line + "\r\n";
        }
        return bytes;
    };
    // ... or of the wave card (the third line): DT in columns 11-15, TEND in 16-20.
    auto waveCard = [&sample](std::size_t column, const char* field) {
        std::string bytes;
        for (std::size_t n = 0; n < sample.size(); ++n) {
            std::string line = sample[n];
            if (n == 2) line.replace(column, 5, field);
            bytes += line + "\r\n";
        }
        return bytes;
    };
    const struct {
        const char* folder;
        std::string bytes;
        const char* why;  // in the message
    } cases[] = {
        {"junk", "no deck at all\r\n", ""},
        // The run's length as the input-motion dialog judges it: 5000 s, and 20 s in steps of
        // 0.00001 s (2 million steps; the results keep 65536).
        {"end", waveCard(15, "5000."), "計算終了時間≧１０００秒のデータ は対応していません．"},
        {"step", waveCard(10, "1E-05"), "計算時間÷時間刻み＞65536データ は対応していません．"},
        {"huge", edited({1, 2}, 20, "3.4000E+38"), "2層目のLayDepthが有限の数値ではありません（Inf）"},
        {"steps", edited({1}, 20, "1.0000E+07"), "2層目の層厚が上の層までの深度に比べて小さすぎます（下端深度が深くなりません）"},
        {"overburden", edited({1}, 30, "1.0000E+38"), "1層目の単位体積重量が大きすぎます（有効上載圧が扱える範囲を超えます）"},
        {"base", edited({0}, 0, "1.0000E+33"),
         "基盤の単位体積重量とGmaxが5層目の単位体積重量と層厚に比べて大きすぎます（基盤の粘性境界を解析で扱えません）"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.folder);
        const fs::path deck = documents / k.folder / "FORT.5";
        fs::create_directories(deck.parent_path());
        std::ofstream(deck, std::ios::binary) << k.bytes;
        const CaseData before = session.caseData;
        const fs::path folderBefore = fs::current_path();
        messages.shown.clear();
        dialog.setNextFile(deck.string());
        click("comLoadFile");
        EXPECT_EQ(dialog.shown.back().filter, kAllFilesFilter);
        ASSERT_EQ(messages.shown.size(), 1u);
        const std::string told = messages.shown[0].text;
        EXPECT_EQ(told.rfind(std::string(kCaseReadFailedMessage) + "\r\n", 0), 0u) << told;
        EXPECT_GT(told.size(), std::string(kCaseReadFailedMessage).size() + 2) << told;
        EXPECT_NE(told.find(k.why), std::string::npos) << told;
        EXPECT_EQ(session.caseData, before);
        EXPECT_EQ(fs::current_path(), folderBefore);
        EXPECT_TRUE(button("comMorv2")->isEnabled());
        EXPECT_TRUE(mark(4)->isVisible() && mark(6)->isVisible());
    }
    // The case is as it was: it is saved again.
    messages.shown.clear();
    dialog.setNextFile((dataFolder() / "kobe.dat").string());
    click("comSave");
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
}

// What the main window shows of the case: the buttons that can be used and the marks shown.
struct WindowState {
    std::set<std::string> usable;
    std::vector<bool> marks;
    bool operator==(const WindowState&) const = default;
};
WindowState StateOf(MainWindowTest& t) {
    MainWindowTest::Access a(t);
    WindowState s{Usable(a.window()), {}};
    for (int k = 1; k <= 6; ++k) s.marks.push_back(a.mark(k)->isVisible());
    return s;
}

// A case file that cannot be written (a full folder) changes nothing: the message names the file,
// that it could not be written and why (the disk is full), and that the earlier file stays (or
// that none was made); the earlier file is byte for
// byte as it was; the case, its names and data folder, its marks and buttons and the current
// folder stay as they were. The second try, into a folder with room, then does what the command
// does.
TEST_F(MainWindowTest, ACaseFileThatCannotBeWrittenChangesNothing) {
    StepWindows windows;
    windows.set(MainButton::Wave, DoneAtOnce());
    start(std::move(windows));
    LoadAndSaveTheSample(*this);
    testing::FullFolder full(documents / "full");
    const std::string earlier = "an earlier case file of one's own\r\n";
    std::ofstream(full.path() / "old.dat", std::ios::binary) << earlier;
    full.fill();
    if (!full.usable()) GTEST_SKIP() << "no folder can be made full here";
    // why the file cannot be written
    const std::string why = full.mounted() ? "（ディスクの空き容量が足りません）" : "（書き込みが許可されていません）";
    const struct {
        const char* command;
        const char* name;  // typed into the save dialog, in the full folder
        const char* note;
    } cases[] = {
        {"comReContrl", "old", "以前の old.dat はそのまま残っています"},
        {"comSave", "old.dat", "以前の old.dat はそのまま残っています"},
        {"comSave", "fresh", "fresh.dat は作成されていません"},
        {"comNew", "old", "以前の old.dat はそのまま残っています"},
        {"comNew", "fresh", "fresh.dat は作成されていません"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.command) + " " + k.name);
        const CaseData before = session.caseData;
        const int stepsBefore = session.results.ResStepCount();
        const WindowState shown = StateOf(*this);
        const fs::path here = fs::current_path();
        messages.shown.clear();
        dialog.setNextFile((full.path() / k.name).string());
        click(k.command);
        const fs::path file = full.path() / (std::string(k.name).ends_with(".dat") ? k.name : std::string(k.name) + ".dat");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, std::string(kCaseWriteFailedMessage) + "\r\n" + file.string() +
                                              "\r\nファイルに書き込めません: " + file.string() + why + "\r\n" + k.note);
        std::ifstream in(full.path() / "old.dat", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), earlier);
        EXPECT_FALSE(fs::exists(full.path() / "fresh.dat"));
        EXPECT_EQ(session.caseData, before);
        EXPECT_EQ(session.results.ResStepCount(), stepsBefore);
        EXPECT_EQ(StateOf(*this), shown);
        EXPECT_EQ(fs::current_path(), here);

        // the second try, into the data folder
        messages.shown.clear();
        dialog.setNextFile((dataFolder() / "second").string());
        click(k.command);
        EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
        EXPECT_TRUE(fs::exists(dataFolder() / "second.dat"));
        EXPECT_EQ(session.caseData.CaseName, "second");
        EXPECT_EQ(session.caseData.DataFolder, (dataFolder() / "").string());
        fs::remove(dataFolder() / "second.dat");
    }
    // the last second try was a new analysis: the row of a new case
    EXPECT_EQ(Usable(*window), (std::set<std::string>{"comNew", "comLoadControl", "comTITLE", "comSave", "comEnd"}));
}

// A run into a data folder with no room left: no room for the deck, or room for the deck but not
// for the copy of the wave beside it. The run's own words, and below them the file, that the disk
// is full and what lies under the file's name now; the engine does not start, the case can be run
// again once there is room.
TEST_F(MainWindowTest, ARunThatFindsNoRoomInTheDataFolderSaysWhichFileAndWhy) {
    const struct {
        const char* name;
        std::size_t room;  // bytes left free
        std::string message;  // <f> the full data folder, <d> the folder of the wave
    } cases[] = {
        {"no room for the deck", 0,
         std::string(kDeckFailedMessage) +
             "\r\n\r\nファイルに書き込めません: <f>/FORT.5（ディスクの空き容量が足りません）\r\nFORT.5 は作成されていません"},
        {"room for the deck, not the wave", 4096,
         std::string(kWaveMissingMessage) +
             "\r\n\r\n波形ファイルをコピーできません: <d>/NIS090.AT2 → <f>/NIS090.AT2（ディスクの空き容量が足りません）\r\n"
             "NIS090.AT2 は作成されていません"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        StartAgainOnTheSample(*this);
        // saved once more into a folder of its own, which then fills up
        const fs::path folder = documents / "full";
        testing::FullFolder full(folder);
        if (!full.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
        dialog.setNextFile((folder / "kobe.dat").string());
        click("comSave");
        ASSERT_EQ(session.caseData.DataFolder, (folder / "").string());
        ASSERT_TRUE(button("comMorv2")->isEnabled());
        full.fill(k.room);
        messages.shown.clear();
        click("comMorv2");
        ASSERT_EQ(messages.shown.size(), 1u);
        std::string expected = k.message;
        for (const auto& [mark, f] : {std::pair{"<f>", folder}, std::pair{"<d>", dataFolder()}})
            for (std::size_t at; (at = expected.find(mark)) != std::string::npos;) expected.replace(at, 3, f.string());
        EXPECT_EQ(messages.shown[0].text, expected);
        EXPECT_FALSE(button("comAllPrint")->isEnabled());
        window.reset();
    }
}

// The version notice of a case file whose header holds control bytes shows them as their codes,
// as the message of a damaged file does, and the case is loaded.
TEST_F(MainWindowTest, TheVersionNoticeShowsTheHeadersControlBytesAsCodes) {
    start();
    std::ifstream in(fs::path(MORV_SOURCE_DIR) / "frontend" / "app" / "tests" / "data" / "start_values.dat", std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    bytes.replace(0, bytes.find("\r\n"), "IO_Morventa 3\x07\x1B.0");
    const fs::path file = documents / "newer.dat";
    std::ofstream(file, std::ios::binary) << bytes;
    dialog.setNextFile(file.string());
    click("comLoadControl");
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown[0].text,
              "異なるバージョンのデータを読み込みます\r\n\r\n   データのバージョン ＝ IO_Morventa 3<0x07><0x1B>.0\r\n\r\n"
              "新しいバージョンのデータには対応できない場合があります");
    EXPECT_EQ(session.caseData.CasePath, file.string());
}

// "既存ファイルの読込" of a case whose wave file is not found, after another case was loaded, saved
// and made ready to run: while the message about the wave stands, the window already shows the
// loaded case (every mark hidden; only new, load, the save-file choice and end usable), not the
// earlier case's marks and buttons; after it, the same.
TEST_F(MainWindowTest, WhileAMissingWaveIsToldTheWindowShowsTheLoadedCase) {
    realMessages = true;
    StepWindows windows;
    windows.set(MainButton::Wave, DoneAtOnce());
    start(std::move(windows));
    LoadAndSaveTheSample(*this);
    ASSERT_TRUE(mark(1)->isVisible() && mark(4)->isVisible() && mark(6)->isVisible());
    ASSERT_TRUE(button("comMorv2")->isEnabled());
    // the second case: the sample with its wave in a folder that holds none
    CaseFileRead other = readCaseFile(fs::path(MORV_SOURCE_DIR) / "examples" / "morv2.dat", session.caseData);
    ASSERT_TRUE(other.ok) << other.error;
    other.caseData.WaveFolder = (documents / "nowave" / "").string();
    const fs::path second = documents / "second.dat";
    ASSERT_TRUE(writeCaseFile(second, other.caseData, other.ResStepCount));

    std::optional<WindowState> whileTold;
    QString told;
    testing::ModalScript script;
    script.then<QMessageBox>("the missing wave", [&](QMessageBox* m) {
        told = m->text();
        whileTold = StateOf(*this);
        m->button(QMessageBox::Ok)->click();
    });
    dialog.setNextFile(second.string());
    click("comLoadControl");
    EXPECT_EQ(script.missing(), "");
    EXPECT_TRUE(told.contains(QString::fromUtf8("が見つかりませんでした"))) << told.toStdString();
    const WindowState loaded{{"comNew", "comLoadControl", "comReContrl", "comEnd"}, std::vector<bool>(6, false)};
    ASSERT_TRUE(whileTold);
    EXPECT_EQ(whileTold->usable, loaded.usable);
    EXPECT_EQ(whileTold->marks, loaded.marks);
    EXPECT_EQ(StateOf(*this), loaded);
}

// A damaged case file chosen with "既存ファイルの読込": the message quotes what could not be read
// with its control bytes and the bytes that are not code page 932 shown as their codes, and the
// case stays as it was.
TEST_F(MainWindowTest, ADamagedCaseFileIsToldWithItsControlBytesShownAsCodes) {
    StepWindows windows;
    windows.set(MainButton::Wave, DoneAtOnce());
    start(std::move(windows));
    LoadAndSaveTheSample(*this);
    std::ifstream in(fs::path(MORV_SOURCE_DIR) / "frontend" / "app" / "tests" / "data" / "start_values.dat", std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    const std::string line3 = " 0             0             1             1 ";
    ASSERT_NE(bytes.find(line3), std::string::npos);
    bytes.replace(bytes.find(line3), line3.size(), " 0 1 1\x07\x1B\x82 1");
    const fs::path damaged = documents / "damaged.dat";
    std::ofstream(damaged, std::ios::binary) << bytes;
    const CaseData before = session.caseData;
    const WindowState shown = StateOf(*this);
    messages.shown.clear();
    dialog.setNextFile(damaged.string());
    click("comLoadControl");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, std::string(kCaseReadFailedMessage) +
                                          "\r\nケースファイルを読み込めません（damaged.dat）: 3行目: 数値ではありません: "
                                          "\"1<0x07><0x1B><0x82>\"");
    EXPECT_EQ(session.caseData, before);
    EXPECT_EQ(StateOf(*this), shown);
}

// A run whose result files cannot all be written: the engine leaves no listing, or the result
// folder is full. The earlier run's files of the names that failed go, so that the result folder
// holds this run's files only, and one message says what failed and why and what the folder now
// holds; the results of the run can be shown all the same.
TEST_F(MainWindowTest, ARunWhoseResultFilesCannotBeWrittenSaysWhatTheResultFolderHolds) {
    const std::string earlierTable = "earlier table\r\n", earlierListing = "earlier listing\r\n";
    const struct {
        const char* name;
        bool noListing;  // the engine's copy is a wrapper that removes "F.6" after the engine
        bool full;       // the result folder is full
        bool tableThere, listingInDataFolder;
        std::string message;  // <r> the result folder, <d> the data folder
    } cases[] = {
        {"no listing", true, false, true, false,
         "<r>/result.lst（計算リスト F.6 がありません）\r\n前回の計算の result.lst は削除しました\r\n"
         "結果フォルダ <r> には今回の計算の ResultW.out だけがあります"},
        {"full result folder", false, true, false, true,
         "<r>/ResultW.out（ディスクの空き容量が足りません）\r\n<r>/result.lst（ディスクの空き容量が足りません）\r\n"
         "計算リストは <d>/F.6 に残っています\r\n"
         "前回の計算の ResultW.out は削除しました\r\n前回の計算の result.lst は削除しました\r\n"
         "結果フォルダ <r> には今回の計算の結果ファイルがありません"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        fs::remove(installation / kEngineProgramName);
        if (k.noListing) {
            std::ofstream(installation / kEngineProgramName)
                << "#!/bin/sh\n'" << MORV_ENGINE_EXE << "'\nstatus=$?\nrm -f F.6\nexit $status\n";
            fs::permissions(installation / kEngineProgramName, fs::perms::owner_all);
        } else {
            fs::copy_file(MORV_ENGINE_EXE, installation / kEngineProgramName);
        }
        for (const char* f : {"morv2.dat", "NIS090.AT2", "kobe.dat", "F.6"}) fs::remove(dataFolder() / f);
        fs::remove_all(dataFolder() / "kobe");
        messages.shown.clear();
        StepWindows windows;
        windows.set(MainButton::Wave, DoneAtOnce());
        start(std::move(windows));
        LoadAndSaveTheSample(*this, [](CaseData& c) { c.OutWaveSel[1][1] = 1; });  // the surface acceleration
        const fs::path results = dataFolder() / "kobe";
        std::optional<testing::FullFolder> full;
        if (k.full) {
            full.emplace(results);
            if (!full->mounted()) {
                std::cout << "[  SKIPPED ] " << k.name << ": no tmpfs can be mounted here\n";
                continue;
            }
        }
        fs::create_directories(results);
        std::ofstream(results / "ResultW.out", std::ios::binary) << earlierTable;
        std::ofstream(results / "result.lst", std::ios::binary) << earlierListing;
        if (full) full->fill();

        click("comMorv2");
        ASSERT_EQ(messages.shown.size(), 1u);
        std::string expected = std::string(kResultFileFailedMessage) + "\r\n" + k.message;
        for (const auto& [at, folder] : {std::pair{"<r>", results}, std::pair{"<d>", dataFolder()}})
            for (std::size_t i; (i = expected.find(at)) != std::string::npos;) expected.replace(i, 3, folder.string());
        EXPECT_EQ(messages.shown[0].text, expected);
        EXPECT_TRUE(button("comAllPrint")->isEnabled());
        EXPECT_GT(session.results.ResStepCount(), 0);
        EXPECT_EQ(fs::is_regular_file(results / "ResultW.out"), k.tableThere);
        if (k.tableThere) {
            std::ifstream table(results / "ResultW.out", std::ios::binary);
            std::string header;
            std::getline(table, header);
            EXPECT_EQ(header, "   time(s), Lay01 ACC.\r");
        }
        EXPECT_FALSE(fs::exists(results / "result.lst"));
        EXPECT_EQ(fs::exists(dataFolder() / "F.6"), k.listingInDataFolder);
        window.reset();
    }
}

// A run that fails after a run whose results are on view: the engine killed while "F.20" grows,
// "F.20" cut inside its step records or removed by a wrapper in place of the workspace's engine
// copy. The import's message is told with its cause below it (the signal; the file that is not
// there; the step record in which the file ends); where the import had let the earlier results go
// (the cut file) there are no results left to show: the result button is disabled and the result
// window goes; otherwise the earlier results stay whole and on view.
TEST_F(MainWindowTest, ARunThatFailsAfterItsResultsWentLeavesNoResultsToShow) {
    const fs::path engineCopy = documents / "Vantorell" / "IO_Morventa" / kEngineProgramName;
    const struct {
        const char* name;
        std::string wrapper;  // what the workspace's engine copy does
        bool killWhileF20Grows;
        bool resultsGone;
        std::string reasonStart, reasonEnd;  // the line below the message, or its start and end;
                                             // "<d>" stands for the data folder
    } cases[] = {
        {"the engine killed", "echo $$ > ENGINE.pid\nexec '" + std::string(MORV_ENGINE_EXE) + "'\n", true, false,
         "解析プログラムがシグナル SIGKILL で停止しました", ""},
        {"F.20 removed", "'" + std::string(MORV_ENGINE_EXE) + "'\nstatus=$?\nrm -f F.20\nexit $status\n", false, false,
         "計算結果ファイルを開けません: <d>/F.20（ファイルまたはフォルダがありません）", ""},
        {"F.20 cut inside its step records",
         "'" + std::string(MORV_ENGINE_EXE) + "'\nstatus=$?\ntruncate -s 300000 F.20\nexit $status\n", false, true,
         "計算結果ファイルを読み込めません（F.20）: ", " 秒）の記録の途中でファイルが終わっています"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (const char* f : {"morv2.dat", "NIS090.AT2", "kobe.dat"}) fs::remove(dataFolder() / f);
        fs::remove_all(dataFolder() / "kobe");
        messages.shown.clear();
        StepWindows windows;
        windows.set(MainButton::Wave, DoneAtOnce());
        QPointer<QWidget> results;
        windows.set(MainButton::AllPrint, [&results](const StepWindowContext&) -> QWidget* {
            results = new QWidget;
            return results;
        });
        start(std::move(windows));
        LoadAndSaveTheSample(*this);
        click("comMorv2");
        ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
        click("comAllPrint");
        ASSERT_TRUE(results);
        const int steps = session.results.ResStepCount();
        const std::uint64_t earlier = session.results.revision();

        fs::remove(engineCopy);
        std::ofstream(engineCopy) << "#!/bin/sh\n" << k.wrapper;
        fs::permissions(engineCopy, fs::perms::owner_all);
        dialog.setNextFile((dataFolder() / "kobe.dat").string());
        messages.setNextAnswer(true);  // the file is there: replace it
        click("comSave");
        ASSERT_TRUE(button("comMorv2")->isEnabled());
        messages.shown.clear();
        QTimer killer;
        bool killed = false;
        if (k.killWhileF20Grows)
            QObject::connect(&killer, &QTimer::timeout, [&] {
                std::error_code ec;
                const fs::path pid = dataFolder() / "ENGINE.pid";
                if (killed || !fs::exists(pid) || fs::file_size(dataFolder() / "F.20", ec) < 10000) return;
                std::ifstream in(pid);
                int id = 0;
                if (in >> id && id > 0) killed = ::kill(id, SIGKILL) == 0;
            });
        killer.start(1);
        click("comMorv2");
        killer.stop();
        EXPECT_EQ(killed, k.killWhileF20Grows);
        ASSERT_EQ(messages.shown.size(), 1u);
        std::string start = k.reasonStart;
        if (const std::size_t at = start.find("<d>"); at != std::string::npos) start.replace(at, 3, dataFolder().string());
        const std::string& told = messages.shown[0].text;
        if (k.reasonEnd.empty()) {
            EXPECT_EQ(told, RunStopMessage(kImportFailureMessage, start));
        } else {  // the step record and its time between them
            EXPECT_TRUE(told.starts_with(RunStopMessage(kImportFailureMessage, start))) << told;
            EXPECT_TRUE(told.ends_with(k.reasonEnd)) << told;
        }
        QApplication::processEvents();
        EXPECT_EQ(button("comAllPrint")->isEnabled(), !k.resultsGone);
        EXPECT_EQ(results.isNull(), k.resultsGone);
        if (!k.resultsGone) {
            EXPECT_EQ(session.results.revision(), earlier);
            EXPECT_EQ(session.results.ResStepCount(), steps);
        }
        EXPECT_EQ(fs::file_size(dataFolder() / "kobe" / "result.lst") > 0, true);  // the earlier run's listing
        delete results.data();
        window.reset();
    }
}

// The bytes of a file (none when it cannot be read).
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The engine fills the data folder while it runs (room for its files that ends at their first
// bytes, after a few KiB, half way and at their last KiB), after a run whose results are on view,
// with the result folder of that run, or a file of the case's name where the result folder should
// be: the engine ends with its reason on standard error, and the run shows the failure message
// with that reason below it (never a message about the result folder in its place); the earlier
// results stay whole and on view, and the result folder (or the file in its place) stays byte for
// byte, so that nothing of the failed run mixes with the earlier one.
TEST_F(MainWindowTest, AnEngineThatFillsTheDataFolderIsToldWithItsReason) {
    testing::FullFolder full(dataFolder(), 4 * 1024 * 1024);
    if (!full.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    StepWindows windows;
    windows.set(MainButton::Wave, DoneAtOnce());
    start(std::move(windows));
    LoadAndSaveTheSample(*this, [](CaseData& c) { c.OutWaveSel[1][1] = 1; });  // "ResultW.out" too
    ASSERT_TRUE(button("comMorv2")->isEnabled());
    click("comMorv2");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    const fs::path results = dataFolder() / "kobe";
    const std::string earlierListing = Bytes(results / "result.lst"), earlierTable = Bytes(results / "ResultW.out");
    ASSERT_FALSE(earlierListing.empty());
    ASSERT_FALSE(earlierTable.empty());
    const int steps = session.results.ResStepCount();
    const std::uint64_t revision = session.results.revision();

    // What the engine writes of this case, in pages of the tmpfs: the same deck run by the engine
    // in a folder with room.
    const fs::path roomy = documents / "roomy";
    fs::create_directories(roomy);
    ASSERT_TRUE(writeDeckFile(roomy / kDeckFileName, session.caseData));
    fs::copy_file(dataFolder() / "NIS090.AT2", roomy / "NIS090.AT2");
    ASSERT_EQ(std::system(("cd '" + roomy.string() + "' && '" + MORV_ENGINE_EXE + "' >/dev/null").c_str()), 0);
    std::size_t engineBytes = 0;
    for (const char* f : {kListingFile, kHistoryTextFile, kScratchFile, kHistoryBinaryFile, kMaximaFile})
        engineBytes += (fs::file_size(roomy / f) + 4095) / 4096 * 4096;
    const std::size_t deckPage = (fs::file_size(roomy / kDeckFileName) + 4095) / 4096 * 4096;

    const std::string inTheWay = "a file of the case's name\r\n";
    std::ofstream(dataFolder() / "other", std::ios::binary) << inTheWay;
    for (const char* caseName : {"kobe", "other"}) {
        for (const std::size_t room : testing::FullFolder::RoomsShortOf(engineBytes)) {
            SCOPED_TRACE(std::string(caseName) + ", room " + std::to_string(room) + " of " + std::to_string(engineBytes));
            // the engine's files of the last failed run go, and the case is saved again to be run
            for (const char* f : {kListingFile, kHistoryTextFile, kScratchFile, kHistoryBinaryFile, kMaximaFile})
                fs::remove(dataFolder() / f);
            fs::remove(dataFolder() / "filler");
            dialog.setNextFile((dataFolder() / (std::string(caseName) + ".dat")).string());
            messages.setNextAnswer(true);  // replace the case file of the same name
            click("comSave");
            ASSERT_TRUE(button("comMorv2")->isEnabled());
            full.fill(room + deckPage);
            messages.shown.clear();
            click("comMorv2");
            ASSERT_EQ(messages.shown.size(), 1u);
            const std::string& told = messages.shown[0].text;
            EXPECT_TRUE(told.starts_with(std::string(kImportFailureMessage) + "\r\n\r\nIO.Morv: ")) << told;
            EXPECT_TRUE(told.ends_with(": write failed (No space left on device)")) << told;
            EXPECT_TRUE(button("comAllPrint")->isEnabled());
            EXPECT_EQ(session.results.ResStepCount(), steps);
            EXPECT_EQ(session.results.revision(), revision);
            EXPECT_TRUE(Bytes(results / "result.lst") == earlierListing);
            EXPECT_TRUE(Bytes(results / "ResultW.out") == earlierTable);
            EXPECT_EQ(Bytes(dataFolder() / "other"), inTheWay);
        }
    }
}

// While the engine runs, the window answers; the commands that change the case cannot be used;
// leaving the program asks whether to stop the engine, stops it and ends without a message.
TEST_F(MainWindowTest, LeavingDuringARunStopsTheEngine) {
    OnTheSampleWithTheFakeEngine(*this, "sleep_ms 20000\nf20 no\n");

    std::set<std::string> usableDuringRun;
    bool answered = false;
    QTimer::singleShot(300, window.get(), [&] {
        answered = true;
        usableDuringRun = Usable(*window);
        messages.setNextAnswer(true);
        button("comEnd")->click();
    });
    QElapsedTimer t;
    t.start();
    click("comMorv2");
    EXPECT_LT(t.elapsed(), 15000);  // the engine was stopped, not waited for
    EXPECT_TRUE(answered);
    EXPECT_EQ(usableDuringRun, (std::set<std::string>{"comEnd"}));
    EXPECT_TRUE(window->ended());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kStopEngineQuestion);
}

// An engine stopped by a signal while it runs, one that kills itself as another program or the
// system would kill it, and one that crashes: the run's message says that the engine was stopped
// and by which signal, below the failure message, as the engine's own reasons stand there.
TEST_F(MainWindowTest, AnEngineStoppedByASignalIsToldWithTheSignal) {
    const struct {
        const char* script;
        const char* told;
    } cases[] = {
        {"kill yes\n", "解析プログラムがシグナル SIGKILL で停止しました"},
        {"crash yes\n", "解析プログラムがシグナル SIGSEGV で停止しました"},
    };
    fs::remove(installation / kEngineProgramName);
    fs::copy_file(MORV_FAKE_ENGINE_EXE, installation / kEngineProgramName);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.script);
        StartAgainOnTheSample(*this);
        std::ofstream(dataFolder() / "FAKE.script") << "sleep_ms 200\nf20 no\n" << k.script;
        ASSERT_TRUE(button("comMorv2")->isEnabled());
        messages.shown.clear();
        click("comMorv2");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, std::string(kImportFailureMessage) + "\r\n\r\n" + k.told);
        EXPECT_FALSE(button("comAllPrint")->isEnabled());
    }
}

// The person minimises the main window while the engine runs; the run ends with its failure
// message. The message is in sight over the main window, which is back and in front when the
// message has been answered, not left minimised with nothing to say why.
TEST_F(MainWindowTest, ARunThatFailsWhileTheMainWindowIsMinimisedShowsItsMessageOverTheWindowBroughtBack) {
    realMessages = true;
    OnTheSampleWithTheFakeEngine(*this, "sleep_ms 1500\nf20 no\n");
    ASSERT_TRUE(button("comMorv2")->isEnabled());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    bool minimisedDuringRun = false;
    QTimer::singleShot(300, window.get(), [&] {
        window->setWindowState(window->windowState() | Qt::WindowMinimized);  // its title-bar button
        minimisedDuringRun = window->isMinimized();
    });
    QString text;
    QWidget* over = nullptr;
    bool shownOverMinimised = true;
    testing::ModalScript script(10000);
    script.then<QMessageBox>("the failure message", [&](QMessageBox* m) {
        text = m->text();
        over = m->parentWidget();
        shownOverMinimised = window->isMinimized();
        m->button(QMessageBox::Ok)->click();
    });
    click("comMorv2");
    EXPECT_TRUE(minimisedDuringRun);
    EXPECT_EQ(script.missing(), "");
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(kImportFailureMessage))) << text.toStdString();
    EXPECT_EQ(over, window.get());
    EXPECT_FALSE(shownOverMinimised) << "the message stood over a minimised window";
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 1000));
}

using platform::testing::Keys;
using platform::testing::TabTo;

// A Space pressed on the button that has the keys.
void Space(QWidget& w) { platform::testing::Press(w, Qt::Key_Space); }

// A run started with the keys (Tab to "MORVENTA実行", Space) leaves them on the step the person
// wants next, never on "終了", where the next Space asked to end the program with Yes as the
// default: after a run that made results on "結果表示", whose Space opens the report; after a
// run that ended without them on "解析ﾌｧｲﾙの作成･保存", as the case must be saved again before it
// can be run (the run button is disabled since the run started); a run refused before it
// started leaves them on "MORVENTA実行". And "結果表示", disabled under the keys as a step
// dialog stores, hands them on the same way.
TEST_F(MainWindowTest, AButtonDisabledUnderTheKeysHandsThemToTheNextStepNeverToTheEnd) {
    int reports = 0;
    QPointer<QWidget> title;
    std::optional<platform::RunLock> otherCopysRun;
    auto noEndQuestion = [&] {
        for (const auto& m : messages.shown) EXPECT_NE(m.text, kEndQuestion);
    };
    auto reportOpens = [&] {
        const int before = reports;
        Space(*window);
        EXPECT_EQ(reports, before + 1) << "the report did not open";
    };
    auto saveDialogOpens = [&] {
        const std::size_t before = dialog.shown.size();
        dialog.setNextFile((dataFolder() / "kobe.dat").string());
        Space(*window);
        EXPECT_EQ(dialog.shown.size(), before + 1) << "the save dialog did not open";
        EXPECT_TRUE(button("comMorv2")->isEnabled());
    };
    struct Row {
        const char* what;
        std::function<void(CaseData&)> change;  // the sample case, made so
        std::function<void()> before;           // before the keys start the run
        std::string keysAfter;                  // the button that has the keys once the run ended
        std::function<void()> spaceThen;        // a Space pressed then does this
    };
    const Row rows[] = {
        {"a run that makes results", {}, {}, "comAllPrint", reportOpens},
        {"a second run while the first one's results stand",
         {},
         [&] {
             click("comMorv2");
             dialog.setNextFile((dataFolder() / "kobe.dat").string());
             click("comSave");
         },
         "comAllPrint", reportOpens},
        {"a run the engine refuses", [](CaseData& c) { c.LayGamma[1] = 0.0f; }, {}, "comSave", saveDialogOpens},
        {"a run refused while another copy runs in the data folder",
         {},
         [&] { otherCopysRun.emplace(dataFolder() / kRunLockFile); },
         "comMorv2",
         [&] {
             otherCopysRun.reset();
             messages.shown.clear();
             Space(*window);
             EXPECT_TRUE(fs::exists(dataFolder() / "kobe" / "result.lst")) << "the run did not go";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StepWindows windows;
        windows.set(MainButton::AllPrint, [&reports](const StepWindowContext&) -> QWidget* {
            ++reports;
            return nullptr;
        });
        StartAgainOnTheSample(*this, row.change, std::move(windows));
        if (row.before) row.before();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        messages.shown.clear();
        ASSERT_TRUE(TabTo(*window, "comMorv2"));
        Space(*window);
        EXPECT_EQ(Keys(*window), row.keysAfter);
        noEndQuestion();
        row.spaceThen();
        noEndQuestion();
        EXPECT_FALSE(window->ended());
        otherCopysRun.reset();
    }

    // "結果表示" has the keys when the title dialog, open beside the main window, stores
    SCOPED_TRACE("a step dialog stores");
    StepWindows windows;
    windows.set(MainButton::Title, TitleDialog::opener());
    StartAgainOnTheSample(*this, {}, std::move(windows));
    click("comTITLE");
    title = window->openWindow(MainButton::Title);
    ASSERT_TRUE(title);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(TabTo(*window, "comMorv2"));
    Space(*window);
    ASSERT_EQ(Keys(*window), "comAllPrint");
    press(title, "comClose");
    EXPECT_FALSE(button("comAllPrint")->isEnabled());
    EXPECT_EQ(Keys(*window), "comSave");
}

// While a run started with the keys goes, the window holds them on no button: a Space pressed
// during the wait asks nothing, where it pressed "終了" and asked to stop the engine and end.
TEST_F(MainWindowTest, ASpaceWhileARunStartedWithTheKeysGoesPressesNothing) {
    OnTheSampleWithTheFakeEngine(*this, "sleep_ms 1500\nf20 no\n");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    messages.shown.clear();
    ASSERT_TRUE(TabTo(*window, "comMorv2"));
    std::string keysDuringTheRun = "not looked at";
    QTimer::singleShot(300, window.get(), [&] {
        keysDuringTheRun = Keys(*window);
        Space(*window);
    });
    Space(*window);
    EXPECT_EQ(keysDuringTheRun, window->objectName().toStdString());
    ASSERT_EQ(messages.shown.size(), 1u) << messages.shown[1].text;
    EXPECT_TRUE(messages.shown[0].text.starts_with(kImportFailureMessage)) << messages.shown[0].text;
    EXPECT_FALSE(window->ended());
    EXPECT_EQ(Keys(*window), "comSave");
}

void NewCaseWithTheRunControlDialogs(MainWindowTest& t) {
    MainWindowTest::Access a(t);
    StepWindows windows;
    windows.set(MainButton::Title, TitleDialog::opener());
    windows.set(MainButton::Init, InitDialog::opener());
    a.start(std::move(windows));
    a.dialog().setNextFile((a.dataFolder() / "case").string());
    a.click("comNew");
}

void LoadAndSaveTheSample(MainWindowTest& t, const std::function<void(CaseData&)>& change) {
    MainWindowTest::Access a(t);
    const fs::path data = a.dataFolder();
    fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "morv2.dat", data / "morv2.dat");
    if (change) {
        CaseFileRead sample = readCaseFile(data / "morv2.dat", a.session().caseData);
        ASSERT_TRUE(sample.ok) << sample.error;
        change(sample.caseData);
        ASSERT_TRUE(writeCaseFile(data / "morv2.dat", sample.caseData, sample.ResStepCount));
    }
    fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", data / "NIS090.AT2");
    a.dialog().setNextFile((data / "morv2.dat").string());
    a.click("comLoadControl");
    ASSERT_TRUE(a.messages().shown.empty()) << a.messages().shown[0].text;
    EXPECT_EQ(a.session().caseData.NL, 5);
    EXPECT_EQ(Usable(a.window()), (std::set<std::string>{"comNew", "comLoadControl", "comReContrl", "comEnd"}));
    a.dialog().setNextFile((data / "kobe").string());
    a.click("comReContrl");
    EXPECT_TRUE(a.mark(1)->isVisible() && a.mark(2)->isVisible() && a.mark(3)->isVisible());
    EXPECT_FALSE(a.mark(4)->isVisible());
    a.click("comWave");  // the input motion confirmed again
    a.dialog().setNextFile((data / "kobe.dat").string());
    a.click("comSave");
}

void OnTheSampleWithTheFakeEngine(MainWindowTest& t, const std::string& script) {
    MainWindowTest::Access a(t);
    fs::remove(a.installation() / kEngineProgramName);
    fs::copy_file(MORV_FAKE_ENGINE_EXE, a.installation() / kEngineProgramName);
    StepWindows windows;
    windows.set(MainButton::Wave, DoneAtOnce());
    a.start(std::move(windows));
    LoadAndSaveTheSample(t);
    std::ofstream(a.dataFolder() / "FAKE.script") << script;
}

void StartAgainOnTheSample(MainWindowTest& t, const std::function<void(CaseData&)>& change, StepWindows windows) {
    MainWindowTest::Access a(t);
    for (const char* f : {"morv2.dat", "NIS090.AT2", "kobe.dat", "F.6"}) fs::remove(a.dataFolder() / f);
    fs::remove_all(a.dataFolder() / "kobe");
    a.messages().shown.clear();
    if (!windows.find(MainButton::Wave)) windows.set(MainButton::Wave, DoneAtOnce());
    a.start(std::move(windows));
    LoadAndSaveTheSample(t, change);
}

TEST(StartRoutine, TheMainWindowAppearsAfterTheHoldAndTheSplashIsGone) {
    SplashWindow splash("Version 2.01 [Rev.0]", std::chrono::hours(1));
    QWidget main;
    QElapsedTimer t;
    t.start();
    qint64 loadedAt = -1;
    StartRoutine(splash, [&]() -> QWidget* {
        EXPECT_TRUE(splash.isVisible());
        loadedAt = t.elapsed();
        return &main;
    }, std::chrono::milliseconds(300));
    EXPECT_GE(t.elapsed() - loadedAt, 300);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.findChild<QLabel*>("lblVersion")->text(), "Version 2.01 [Rev.0]");
}

}  // namespace
}  // namespace morv::app

