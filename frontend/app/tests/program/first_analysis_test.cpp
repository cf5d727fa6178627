// A new user's first analysis through the program's own windows: a new case, its title and
// basic data, the sample soil profile, the sample input motion, a few output histories, the
// save, a run of the real engine and the result button; then, going on, every result window,
// both calibration aids of the soil profile editor and a second run. With MORV_SCREENSHOTS
// naming a folder, every window the scenario opens is saved there as a PNG picture for a
// person to look at (run it under xvfb-run; see the README).
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/case_file.h"
#include "app/program/program_windows.h"
#include "app/splash_window.h"
#include "app/tests/full_folder.h"
#include "app/tests/program/menu_bar.h"
#include "histories/frm_view_str.h"
#include "histories/frm_view_wave.h"
#include "histories/frm_wformat.h"
#include "layers/frm_layer.h"
#include "picreport/frm_all_print.h"
#include "platform/figure_scale.h"
#include "platform/grid_view.h"
#include "platform/preview_document.h"
#include "platform/preview_view.h"
#include "platform/tests/figure_checks.h"
#include "platform/tests/grid_cell.h"
#include "platform/tests/keys.h"
#include "platform/tests/run_command.h"
#include "report/report_window.h"
#include "resultwin/axis_settings_dialog.h"
#include "resultwin/depth_scale_dialog.h"
#include "resultwin/depth_view_window.h"
#include "resultwin/result_frame_window.h"
#include "text/format_pattern.h"
#include "text/number_text.h"
#include "file_dialog_keys.h"
#include "modal_script.h"
#include "program_icon_check.h"
#include "window_fixture.h"
#include "window_manager.h"

namespace morv::app::testing {
namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The pages of a PDF file, as pdfinfo counts them (0 when it cannot read the file).
int PdfPages(const fs::path& pdf) {
    const std::string info = morv::testing::RunCommand("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// The shown top-level window of that object name, else null.
QWidget* FindWindow(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

// The files the engine works with while it runs; none may be left after the run.
bool IsEngineWorkFile(const fs::path& p) {
    const std::string name = p.filename().string();
    return name == "FORT.5" || name == "F.20" || name.rfind("MORVENTA.", 0) == 0;
}

class FirstAnalysisTest : public MainWindowTest {
protected:
    FirstAnalysisTest() : home_(FreshFolder()) {
        InstallProgramIcon();  // as the program's start routine does
        // a new user: an empty home, the sample wave installed beside the program
        oldHome_ = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(home_.string()));
        fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "ELCenNS.acc", installation / "ELCenNS.acc");
        const QByteArray shots = qgetenv("MORV_SCREENSHOTS");
        if (!shots.isEmpty()) {
            shots_ = QString::fromLocal8Bit(shots);
            QDir().mkpath(shots_);
        }
    }
    ~FirstAnalysisTest() override {
        qputenv("HOME", oldHome_);
        std::error_code ec;
        fs::remove_all(home_, ec);
    }

    // Saves a picture of the window when pictures are asked for.
    void shot(QWidget* w, const char* name) {
        if (shots_.isEmpty() || !w) return;
        w->raise();
        QApplication::setActiveWindow(w);
        QTest::qWait(200);
        const QString file = QDir(shots_).filePath(QString::asprintf("%02d-%s.png", ++shotCount_, name));
        EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
    }

    // Saves a picture of the whole screen with the window on it when pictures are asked for.
    void shotOfTheScreen(QWidget* w, const char* name) {
        if (shots_.isEmpty() || !w) return;
        QTest::qWait(300);
        const QString file = QDir(shots_).filePath(QString::asprintf("%02d-%s-screen.png", ++shotCount_, name));
        EXPECT_TRUE(w->screen()->grabWindow(0).save(file)) << file.toStdString();
    }

    // The window of a button, opened by a click.
    QWidget* open(const char* buttonName, MainButton b, const char* shotName) {
        click(buttonName);
        QWidget* w = window->openWindow(b);
        EXPECT_TRUE(w) << buttonName;
        if (w) {
            EXPECT_TRUE(w->isVisible()) << buttonName;
            // as a person waits for it: a window system with a window manager hands the
            // activation over later (the report builds when it is activated)
            (void)QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 2000);
        }
        shot(w, shotName);
        return w;
    }

    // A box of an opened window typed over as a person does: clicked into, its text selected
    // with Ctrl+A, the new text typed.
    void typeInto(QWidget* w, const char* name, const QString& text) {
        QLineEdit* box = in<QLineEdit>(w, name);
        if (!box) return;
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // A button of an opened window clicked with the mouse (the box typed in last is left).
    void clickButton(QWidget* w, const char* name) {
        if (QAbstractButton* b = in<QAbstractButton>(w, name)) QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    // A dialog of the results frame closed with its 閉じる, as a person sees it: the window
    // system hands the frame its activation back in its own time (later under load, on a
    // display without a window manager), and that activation redraws the depth view with what
    // the dialog stored.
    void closeFrameDialog(QWidget* frame, QWidget* dialog) {
        clickButton(dialog, "comClose");
        EXPECT_TRUE(InFrontAgain(frame)) << "the frame never had its activation back";
        QApplication::processEvents();
    }

    void expectMarks(const char* state) {
        EXPECT_EQ(session.caseData.StepState, state);
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(mark(k)->isVisible(), state[k - 1] == '1') << "mark " << k;
    }

    // The time-history viewer chosen from the frame's menu for the first time: `waves`, and the
    // page plan editor it opens in front of itself (null, with a failure, when either is missing).
    histories::FrmWFormat* openWaveViewer(resultwin::MDIFrmResult* frame, histories::FrmViewWave*& waves) {
        ChooseNamedFromMenuBar(*frame, "menViewWave");
        // the window system gives the frame back its activation once the menu is gone
        QApplication::setActiveWindow(frame);
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        QApplication::processEvents();
        waves = frame->findChild<histories::FrmViewWave*>();
        EXPECT_TRUE(waves);
        histories::FrmWFormat* plan = waves ? waves->planEditor() : nullptr;
        EXPECT_TRUE(plan);
        return plan;
    }

    // The page plan editor's first slot given the surface acceleration, and "作図" pressed: the
    // viewer draws that page.
    void drawTheSurfaceAcceleration(histories::FrmWFormat* plan) {
        QTest::mouseClick(plan->slotBox(1), Qt::LeftButton);
        press(plan, "comA(0)");
        press(plan, "comDraw");
        QApplication::processEvents();
    }

    // A calibration aid of the soil profile editor on the cell of layer 7 in `column` (28: the
    // strength calculator, 30: the element simulation): the cell and the aid's button clicked,
    // nothing delivered after the click. The aid shown, else null.
    QWidget* openLayer7Aid(QWidget* layer, int column, const char* button) {
        auto* grid = in<platform::GridView>(layer, "MSFlexGrid1");
        QAbstractButton* opens = in<QAbstractButton>(layer, button);
        if (!grid || !opens) return nullptr;
        platform::testing::ClickGridCell(*grid, 7, column);
        QTest::mouseClick(opens, Qt::LeftButton);
        return FindWindow(column == 28 ? "frmCalR" : "frmKarvel2");
    }

    // The first analysis up to the end of the engine's run (the results in the session), the
    // case saved in `caseFolder` (the workspace's data folder when none is given).
    void firstAnalysis(const fs::path& caseFolder = {});

    // A six-layer case with its velocity wave scaled to 3e38, loaded, saved and run (below).
    void runSixLayersScaledTo3e38(const char* fixture);

    // The first analysis, then the results frame and its time-history viewer chosen for the
    // first time: the page plan editor in front of the viewer (null, with a failure, when
    // anything on the way fails).
    histories::FrmWFormat* firstAnalysisToThePlanEditor(resultwin::MDIFrmResult*& frame,
                                                        histories::FrmViewWave*& waves) {
        firstAnalysis();
        if (HasFatalFailure()) return nullptr;
        frame = qobject_cast<resultwin::MDIFrmResult*>(open("comViewResult", MainButton::ViewResult, "results"));
        EXPECT_TRUE(frame);
        return frame ? openWaveViewer(frame, waves) : nullptr;
    }

    // The first analysis, then the results frame with the time-history viewer drawing the surface
    // acceleration and the stress-strain viewer opened after it: the stress-strain viewer (null,
    // with a failure, when anything on the way fails).
    histories::frmViewSTR* firstAnalysisToBothViewers(resultwin::MDIFrmResult*& frame) {
        histories::FrmViewWave* waves = nullptr;
        histories::FrmWFormat* plan = firstAnalysisToThePlanEditor(frame, waves);
        if (!plan) return nullptr;
        drawTheSurfaceAcceleration(plan);
        ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "応力経路"});
        auto* loops = frame->findChild<histories::frmViewSTR*>();
        EXPECT_TRUE(loops);
        return loops;
    }

    // "表示波形データを保存" of the time-history viewer, brought up with the frame's menu.
    void saveShownWaves(resultwin::MDIFrmResult& frame) {
        frame.activateWindow();
        ChooseFromMenuBar(frame, {"ﾌｧｲﾙ", "時刻歴波形"});
        ChooseFromMenuBar(frame, {"ファイル", "表示波形データを保存"});
    }

    // "保存" of the stress-strain viewer, brought up with the frame's menu, its question answered Yes.
    void saveLoops(resultwin::MDIFrmResult& frame, histories::frmViewSTR& loops) {
        ChooseFromMenuBar(frame, {"ﾌｧｲﾙ", "応力経路"});
        messages.setNextAnswer(true);  // "選択した層のデータを保存します"
        QTest::mouseClick(in<QPushButton>(&loops, "comSave"), Qt::LeftButton);
    }

    fs::path home_;
    QByteArray oldHome_;
    QString shots_;
    int shotCount_ = 0;
};

void FirstAnalysisTest::firstAnalysis(const fs::path& caseFolder) {
    const fs::path folder = caseFolder.empty() ? dataFolder() : caseFolder;
    start(ProgramWindows((installation / "").string(), &dialog));
    shot(window.get(), "main-start");
    ExpectProgramIcon(*window, "main window");

    dialog.setNextFile((dataFolder() / "first").string());
    click("comNew");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    expectMarks("00000");

    QWidget* title = open("comTITLE", MainButton::Title, "title");
    ASSERT_TRUE(title);
    ExpectProgramIcon(*title, "title dialog");
    typeInto(title, "txtTITLE", "FIRST ANALYSIS");
    clickButton(title, "comClose");
    EXPECT_FALSE(window->openWindow(MainButton::Title));
    EXPECT_EQ(session.caseData.TITLE, "FIRST ANALYSIS");
    expectMarks("10000");

    QWidget* init = open("comINIT", MainButton::Init, "basic-data");
    ASSERT_TRUE(init);
    press(init, "comClose");
    expectMarks("11000");

    QWidget* layer = open("comLAYER", MainButton::Layer, "soil-constants");
    ASSERT_TRUE(layer);
    messages.setNextAnswer(true);  // replace the profile by the sample
    press(layer, "comSample");
    shot(layer, "soil-constants-sample");
    const std::size_t asked = messages.shown.size();
    press(layer, "comClose");  // "データを設定して閉じる"
    ASSERT_EQ(messages.shown.size(), asked) << messages.shown.back().text;
    EXPECT_FALSE(window->openWindow(MainButton::Layer));
    expectMarks("11100");
    const int nl = session.caseData.NL;
    ASSERT_EQ(nl, 16);  // the sample profile's layers

    QWidget* wave = open("comWave", MainButton::Wave, "input-motion");
    ASSERT_TRUE(wave);
    press(wave, "comSampl");  // "Sample Data"
    press(wave, "comWView");
    shot(wave, "input-motion-sample");
    press(wave, "comClose");
    ASSERT_TRUE(messages.shown.size() == asked) << messages.shown.back().text;
    expectMarks("11110");
    EXPECT_EQ(session.caseData.LDTTL, "ELCenNS.acc");

    QWidget* waveSet = open("comWaveSet", MainButton::WaveSet, "output-selection");
    ASSERT_TRUE(waveSet);
    session.caseData.OutWaveSel = {};
    in<QCheckBox>(waveSet, "chkA(0)")->click();    // the acceleration at the surface
    in<QCheckBox>(waveSet, "chkSTR(1)")->click();  // the stress of layer 2
    QCheckBox* ratio = in<QCheckBox>(waveSet, "chkPWP(5)");  // the pore-pressure ratio of layer 6
    ASSERT_TRUE(ratio->isVisible());  // layers below the water table only
    ratio->click();
    shot(waveSet, "output-selection-chosen");
    press(waveSet, "comClose");
    expectMarks("11111");

    dialog.setNextFile((folder / "first").string());
    click("comSave");
    ASSERT_TRUE(messages.shown.size() == asked) << messages.shown.back().text;
    ASSERT_TRUE(button("comMorv2")->isEnabled());
    EXPECT_TRUE(mark(6)->isVisible());
    shot(window.get(), "main-saved");

    click("comMorv2");
    ASSERT_TRUE(messages.shown.size() == asked) << messages.shown.back().text;
    EXPECT_TRUE(button("comAllPrint")->isEnabled());
    EXPECT_FALSE(mark(6)->isVisible());
    shot(window.get(), "main-after-run");

    // the result folder of the case "first"
    const fs::path results = folder / "first";
    EXPECT_TRUE(fs::is_regular_file(results / "result.lst"));
    ASSERT_TRUE(fs::is_regular_file(results / "ResultW.out"));
    const std::vector<std::string> rows = Lines(ReadFile(results / "ResultW.out"));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "   time(s), Lay01 ACC., Lay02 STRS, Lay06 PWPR");
    // one row for each of the 2688 samples of the input wave (53.76 s at 0.02 s)
    EXPECT_EQ(rows.size(), 1u + 2688u);
    for (const fs::path& f : {dataFolder(), folder, results, installation})
        for (const auto& e : fs::directory_iterator(f))
            EXPECT_FALSE(IsEngineWorkFile(e.path())) << e.path();

    // The store holds a slot for every wave step of the run, the start included: 53.76 s at
    // 0.02 s are 2688 intervals, so 2689 instants from 0 to 53.76 s.
    EXPECT_EQ(session.results.ResStepCount(), 2689);

}

TEST_F(FirstAnalysisTest, SampleProfileAndSampleMotionRunToTheResults) {
    firstAnalysis();
    if (HasFatalFailure()) return;
    QWidget* report = open("comAllPrint", MainButton::AllPrint, "report");
    ASSERT_TRUE(report);
    // the report has no owner: it goes when it is closed, not with the main window
    press(report, "comClose");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window->openWindow(MainButton::AllPrint));
}

// A gravity that is not positive, typed into the basic data: the analysis takes 9.81 for it, and
// so do the soil editor's checks of what the analysis makes of the column (they took the
// overburden as divided by a gravity of 0: "1層目の有効上載圧が扱える範囲を超えています" for
// the sample profile). 1e-46 is stored as 0. Each typed, the basic data closed, then the
// sample profile checked and kept.
TEST_F(FirstAnalysisTest, AGravityThatIsNotPositiveIsTheAnalysisOwnForTheSoilChecks) {
    start(ProgramWindows((installation / "").string(), &dialog));
    dialog.setNextFile((dataFolder() / "gravity").string());
    click("comNew");
    press(open("comTITLE", MainButton::Title, "x"), "comClose");
    bool sampled = false;
    for (const char* gravity : {"0", "-1", "1e-46", "-0"}) {
        SCOPED_TRACE(gravity);
        messages.shown.clear();
        QWidget* init = open("comINIT", MainButton::Init, "x");
        ASSERT_TRUE(init);
        typeInto(init, "txtACG", gravity);
        clickButton(init, "comClose");
        ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
        EXPECT_FALSE(window->openWindow(MainButton::Init));
        EXPECT_FALSE(session.caseData.ACG > 0);

        QWidget* layer = open("comLAYER", MainButton::Layer, "x");
        ASSERT_TRUE(layer);
        if (!sampled) {
            messages.setNextAnswer(true);  // replace the profile by the sample
            press(layer, "comSample");
            sampled = true;
        }
        messages.shown.clear();
        press(layer, "comCheck");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "データエラーはありません");
        press(layer, "comClose");
        EXPECT_EQ(messages.shown.size(), 1u) << messages.shown.back().text;
        EXPECT_FALSE(window->openWindow(MainButton::Layer));
        EXPECT_EQ(session.caseData.NL, 16);
    }
}

// After the first run, the results frame with the time-history viewer as its first window: the
// page plan editor opens in front of it, "作図" draws page 1; the frame closed and opened again
// shows page 1 at once.
TEST_F(FirstAnalysisTest, ResultsFrameWithTheTimeHistoryViewerFirst) {
    resultwin::MDIFrmResult* frame = nullptr;
    histories::FrmViewWave* waves = nullptr;
    histories::FrmWFormat* plan = firstAnalysisToThePlanEditor(frame, waves);
    ASSERT_TRUE(plan);
    EXPECT_FALSE(waves->isEnabled());
    shot(frame, "viewer-first-editor");
    QTest::mouseClick(plan->slotBox(1), Qt::LeftButton);
    press(plan, "comA(0)");  // the surface acceleration
    press(plan, "comDraw");
    QApplication::processEvents();
    EXPECT_FALSE(waves->planEditor());
    EXPECT_TRUE(waves->isEnabled());
    EXPECT_EQ(waves->windowTitle(), "時刻歴波形  1/1");
    EXPECT_EQ(session.wavePlan.PageChannel[1][1], 11);
    const QImage page = waves->picture();
    shot(frame, "viewer-first-page");

    ChooseNamedFromMenuBar(*frame, "menClose");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window->openWindow(MainButton::ViewResult));
    frame = qobject_cast<resultwin::MDIFrmResult*>(open("comViewResult", MainButton::ViewResult, "results-again"));
    ASSERT_TRUE(frame);
    ChooseNamedFromMenuBar(*frame, "menViewWave");
    QApplication::processEvents();
    waves = frame->findChild<histories::FrmViewWave*>();
    ASSERT_TRUE(waves);
    EXPECT_FALSE(waves->planEditor());
    EXPECT_EQ(waves->windowTitle(), "時刻歴波形  1/1");
    EXPECT_TRUE(waves->picture() == page);
    shot(frame, "viewer-reopened");
}

// A case saved in a folder of its own and run: the run makes that folder the current folder, so
// that the viewers' exports ("wave.out", "G-T.out", "S-T.out") go beside the case, the message
// naming the full path, and nothing of them lands in the workspace's data folder.
TEST_F(FirstAnalysisTest, TheViewersExportsGoIntoTheFolderOfTheCaseThatRan) {
    const fs::path cases = home_ / "cases";
    fs::create_directories(cases);
    firstAnalysis(cases);
    if (HasFatalFailure()) return;
    EXPECT_EQ(session.caseData.DataFolder, (cases / "").string());
    EXPECT_TRUE(fs::is_regular_file(cases / "first" / "result.lst"));
    auto* frame = qobject_cast<resultwin::MDIFrmResult*>(open("comViewResult", MainButton::ViewResult, "results"));
    ASSERT_TRUE(frame);

    histories::FrmViewWave* waves = nullptr;
    histories::FrmWFormat* plan = openWaveViewer(frame, waves);
    ASSERT_TRUE(plan);
    QTest::mouseClick(plan->slotBox(1), Qt::LeftButton);
    press(plan, "comA(0)");  // the surface acceleration
    press(plan, "comDraw");
    QApplication::processEvents();
    const std::size_t told = messages.shown.size();
    ChooseFromMenuBar(*frame, {"ファイル", "表示波形データを保存"});
    ASSERT_EQ(messages.shown.size(), told + 1);
    EXPECT_EQ(messages.shown.back().text, (cases / "wave.out").string() + " に波形ファイルを保存します");
    ASSERT_TRUE(fs::is_regular_file(cases / "wave.out"));
    EXPECT_EQ(Lines(ReadFile(cases / "wave.out"))[0], "   time(s), Lay01 ACC.");

    ChooseNamedFromMenuBar(*frame, "menOBIT");
    QApplication::processEvents();
    auto* loops = frame->findChild<histories::frmViewSTR*>();
    ASSERT_TRUE(loops);
    messages.setNextAnswer(true);  // "選択した層のデータを保存します"
    press(loops, "comSave");
    EXPECT_EQ(loops->status(), "保存しました");
    for (const char* name : {"wave.out", "G-T.out", "S-T.out"}) {
        EXPECT_TRUE(fs::is_regular_file(cases / name)) << name;
        EXPECT_FALSE(fs::exists(dataFolder() / name)) << name;
    }
    shot(frame, "exports-beside-the-case");
}

// After a run, the case saved again with "解析ﾌｧｲﾙの作成･保存" while its results are on view: a save
// into another folder moves the data folder, and the viewers' exports ("wave.out", "G-T.out",
// "S-T.out"), chosen from the results frame's menus, go into the new data folder, as the case and
// its next run do; a save that fails (the name taken by a folder) moves nothing and the exports
// stay where they went. In order, each step after the one before.
TEST_F(FirstAnalysisTest, TheViewersExportsFollowTheDataFolderThatASaveMoves) {
    resultwin::MDIFrmResult* frame = nullptr;
    histories::frmViewSTR* loops = firstAnalysisToBothViewers(frame);
    ASSERT_TRUE(loops);
    const fs::path moved = home_ / "moved";
    fs::create_directories(moved / "blocked.dat");  // a folder in the way of the case file
    const struct {
        const char* what;
        fs::path savedAs;        // what the save dialog answers
        bool saved;              // the case file written
        fs::path exportsFolder;  // where the exports go afterwards
    } steps[] = {
        {"a save into another folder that fails", moved / "blocked.dat", false, dataFolder()},
        {"a save into another folder", moved / "second", true, moved},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        for (const fs::path& folder : {dataFolder(), moved})
            for (const char* name : {"wave.out", "G-T.out", "S-T.out"}) fs::remove(folder / name);
        messages.shown.clear();
        dialog.setNextFile(step.savedAs.string());
        click("comSave");
        EXPECT_EQ(messages.shown.size(), step.saved ? 0u : 1u);
        EXPECT_EQ(session.caseData.DataFolder, (step.exportsFolder / "").string());
        EXPECT_EQ(fs::is_regular_file(step.savedAs.string() + (step.saved ? ".dat" : "")), step.saved);

        messages.shown.clear();
        saveShownWaves(*frame);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, (step.exportsFolder / "wave.out").string() + " に波形ファイルを保存します");
        saveLoops(*frame, *loops);
        EXPECT_EQ(loops->status(), "保存しました");
        const fs::path other = step.exportsFolder == moved ? dataFolder() : moved;
        for (const char* name : {"wave.out", "G-T.out", "S-T.out"}) {
            EXPECT_TRUE(fs::is_regular_file(step.exportsFolder / name)) << name;
            EXPECT_FALSE(fs::exists(other / name)) << name;
        }
    }
    EXPECT_TRUE(fs::is_empty(moved / "blocked.dat"));
}

// The page plan typed at its limits, then the viewer and the result report drawn by it: a scale
// whose axis labels would be Inf and a time length beyond a hundred records of the run are
// refused by the editor with a message, the box keeping what was typed; the largest scale it
// takes draws pages with finite numbers only, and so does a time length of ten million seconds
// left in the plan from a case with a longer record, the long page showing the whole record with
// its ticks (not ten million of them); the smallest scales draw the curve off the page on the
// side of its values.
TEST_F(FirstAnalysisTest, ThePagePlanAtItsLimitsDrawsTheViewerAndTheReport) {
    resultwin::MDIFrmResult* frame = nullptr;
    histories::FrmViewWave* waves = nullptr;
    histories::FrmWFormat* plan = firstAnalysisToThePlanEditor(frame, waves);
    ASSERT_TRUE(plan);
    QTest::mouseClick(plan->slotBox(1), Qt::LeftButton);
    press(plan, "comA(0)");  // the surface acceleration
    std::string told;  // the message the last entry brought, answered
    auto typeIn = [&](const char* box, const char* text) {
        told.clear();
        ModalScript script;
        script.then<QMessageBox>("a refusal", [&](QMessageBox* m) {
            told = m->text().toStdString();
            m->button(QMessageBox::Ok)->click();
        });
        QLineEdit* b = in<QLineEdit>(plan, box);
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
        return b;
    };
    QLineEdit* scale = typeIn("txtYscl", "2e38");
    EXPECT_EQ(told, histories::kScaleRefused);
    EXPECT_EQ(scale->text(), "2e38");
    EXPECT_EQ(session.wavePlan.PageScale[1][1], 0.0f);
    typeIn("txtYscl", "6.8e37");
    EXPECT_EQ(told, "");
    EXPECT_EQ(session.wavePlan.PageScale[1][1], 6.8e37f);
    // 53.76 s of record: a page of at most 5376 s
    QLineEdit* length = typeIn("txtXscl", "1e7");
    EXPECT_EQ(told, "波形長さには0以上5376秒以下の数値を指定してください。");
    EXPECT_EQ(length->text(), "1e7");
    EXPECT_EQ(session.wavePlan.PageLength[1], 0.0f);
    typeIn("txtXscl", "107.52");  // two records: the curve stops halfway
    EXPECT_EQ(told, "");
    EXPECT_EQ(session.wavePlan.PageLength[1], 107.52f);
    press(plan, "comDraw");
    QApplication::processEvents();
    EXPECT_EQ(waves->windowTitle(), "時刻歴波形  1/1");
    shot(frame, "viewer-plan-at-its-limits");

    // a plan left from a case whose record was long enough for ten million seconds
    session.wavePlan.PageLength[1] = 1e7f;
    auto* report = qobject_cast<report::ReportWindow*>(open("comAllPrint", MainButton::AllPrint, "report-plan-at-its-limits"));
    ASSERT_TRUE(report);
    const platform::PreviewDocument& doc = report->document();
    ASSERT_GT(doc.pageCount(), 0);
    std::size_t ops = 0;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const platform::DrawList& list = doc.page(p).ops;
        ops += list.size();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const platform::DrawOp op = list[i];
            EXPECT_EQ(op.text.find("Inf"), std::string::npos) << "page " << p << ": " << op.text;
            EXPECT_EQ(op.text.find("NaN"), std::string::npos) << "page " << p << ": " << op.text;
        }
    }
    // 53.76 s of record: 54 ticks a panel, six panels a page, three pages of accelerations
    EXPECT_LT(ops, 100000u);
    press(report, "comClose");

    // A small scale without clipping: the values would land hundreds of millions of panels off
    // the page, too far to be drawn: the report's panel of that slot (the surface row on the
    // first acceleration page) keeps its axes and titles and says that its values are too large
    // to draw, and no point of any page lies off it.
    ChooseFromMenuBar(*frame, {"ファイル", "波形形式"});
    QApplication::processEvents();
    plan = waves->planEditor();
    ASSERT_TRUE(plan);
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    typeIn("txtYscl", "1e-6");
    EXPECT_EQ(session.wavePlan.PageScale[1][1], 1e-6f);
    EXPECT_EQ(session.wavePlan.PageClip, 0);
    press(plan, "comDraw");
    QApplication::processEvents();
    report = qobject_cast<report::ReportWindow*>(open("comAllPrint", MainButton::AllPrint, "report-small-scale"));
    ASSERT_TRUE(report);
    int off = 0, words = 0;  // points off the page; panels that say their values are too large
    for (int p = 1; p <= report->document().pageCount(); ++p) {
        const platform::DrawList& list = report->document().page(p).ops;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const platform::DrawOp op = list[i];
            for (const platform::FigurePoint& q : op.points) off += q.y < 0 || q.y > 420 * 56.7;
            if (op.text == platform::kValuesTooLargeText) {
                ++words;
                EXPECT_EQ(p, report->pages().waveButtonPage());
            }
        }
    }
    EXPECT_EQ(off, 0);
    EXPECT_EQ(words, 1);
    press(report, "comClose");
}

// The sample case of examples/ loaded, saved and run, and its report saved with "PDF保存..."
// through the file dialog into a small disk (400 KiB) that holds an earlier "old.pdf", the same
// report, with 36 KiB and with 60 KiB left: under a new name and over "old.pdf" (the question
// answered Yes) the report cannot be written whole, so the new name is absent and "old.pdf" stays
// byte for byte, and the message names the file, that the disk is full and what lies under its
// name now; with room for the whole report, the report is written whole.
TEST_F(FirstAnalysisTest, TheReportSavedAsPdfOnANearlyFullDiskIsWholeOrKeepsTheEarlierFile) {
    start(ProgramWindows((installation / "").string(), &dialog));
    const fs::path data = dataFolder();
    fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "morv2.dat", data / "morv2.dat");
    fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", data / "NIS090.AT2");
    dialog.setNextFile((data / "morv2.dat").string());
    click("comLoadControl");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    dialog.setNextFile((data / "kobe").string());
    click("comReContrl");  // saved under a name of its own
    QWidget* wave = open("comWave", MainButton::Wave, "sample-motion");
    ASSERT_TRUE(wave);
    press(wave, "comClose");  // the input motion confirmed
    dialog.setNextFile((data / "kobe.dat").string());
    click("comSave");
    ASSERT_TRUE(button("comMorv2")->isEnabled());
    click("comMorv2");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    auto* report = qobject_cast<report::ReportWindow*>(open("comAllPrint", MainButton::AllPrint, "sample-report"));
    ASSERT_TRUE(report);
    report->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(report));
    QToolButton* savePdf = in<QToolButton>(report->preview(), "comSavePdf");

    // "PDF保存...": the folder typed into the dialog's name box, then the name, each with Enter;
    // a question about an existing file answered Yes. What a message then told (none: empty).
    auto saveAs = [&](const fs::path& folder, const char* name) {
        std::string told;
        ModalScript script;
        script.then<QFileDialog>("the file dialog", [&](QFileDialog* d) {
            TypeIntoNameBox(d, QString::fromStdString(folder.string()) + "/");
            TypeIntoNameBox(d, name);
        });
        if (fs::exists(folder / (std::string(name) + ".pdf")))
            script.then<QMessageBox>("the question", [](QMessageBox* m) { m->button(QMessageBox::Yes)->click(); });
        script.then<QMessageBox>("a message", [&](QMessageBox* m) {
            told = m->text().toStdString();
            shot(m, "pdf-on-a-full-disk");
            m->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(savePdf, Qt::LeftButton);
        const std::string missing = script.missing();
        EXPECT_TRUE(missing.empty() || missing == "a message; ") << missing;
        return told;
    };

    // the earlier report, written where there is room
    const fs::path roomy = home_ / "reports";
    fs::create_directories(roomy);
    EXPECT_EQ(saveAs(roomy, "old"), "");
    const std::string earlier = ReadFile(roomy / "old.pdf");
    ASSERT_GT(PdfPages(roomy / "old.pdf"), 1);
    ASSERT_GT(earlier.size(), 60u * 1024) << "a report larger than the room below";

    std::optional<FullFolder> mount(std::in_place, home_ / "disk", 400 * 1024);
    FullFolder& disk = *mount;
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    fs::copy_file(roomy / "old.pdf", disk.path() / "old.pdf");
    for (const std::size_t room : {36 * 1024, 60 * 1024}) {
        for (const char* name : {"new", "old"}) {
            SCOPED_TRACE(std::string(name) + ".pdf with " + std::to_string(room / 1024) + " KiB left");
            disk.fill(room);
            ASSERT_EQ(disk.room(), room);
            const std::string told = saveAs(disk.path(), name);
            EXPECT_FALSE(fs::exists(disk.path() / "new.pdf"));
            EXPECT_TRUE(ReadFile(disk.path() / "old.pdf") == earlier) << "old.pdf changed";
            for (const auto& e : fs::directory_iterator(disk.path()))
                EXPECT_TRUE(e.path().filename() == "old.pdf" || e.path().filename() == "filler") << e.path();
            const fs::path file = disk.path() / (std::string(name) + ".pdf");
            const std::string note = name == std::string("old") ? "以前の old.pdf はそのまま残っています"
                                                                : "new.pdf は作成されていません";
            EXPECT_EQ(told, "ファイルに書き込めません: " + file.string() + "（ディスクの空き容量が足りません）\n" + note);
        }
    }
    // with room for the whole report: the whole report, under the new name and over "old.pdf"
    for (const char* name : {"new", "old"}) {
        SCOPED_TRACE(std::string(name) + ".pdf with room for it");
        disk.fill((earlier.size() + 4095) / 4096 * 4096);
        EXPECT_EQ(saveAs(disk.path(), name), "");
        EXPECT_EQ(PdfPages(disk.path() / (std::string(name) + ".pdf")), PdfPages(roomy / "old.pdf"));
        fs::remove(disk.path() / "new.pdf");
    }
    press(report, "comClose");
    mount.reset();
}

// The resident memory of this process in bytes (VmRSS of /proc/self/status; 0 when unknown).
std::size_t ResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
    return 0;
}

// A case of six layers (`fixture`, a case file of the tests' data) with a velocity wave of 1,000
// values loaded, and the wave scaled in the input-motion dialog to a maximum of 3e38 (kept as its
// hundredth, 3E+36): "表示" takes it, the case is saved and "MORVENTA実行" pressed.
void FirstAnalysisTest::runSixLayersScaledTo3e38(const char* fixture) {
    const fs::path data = dataFolder();
    fs::copy_file(fs::path(MORV_SOURCE_DIR) / "frontend" / "app" / "tests" / "data" / fixture, data / "six.dat");
    {
        // a velocity record in (8F10.4): two periods of a sine over 10 s, 0.5 m/s at most
        std::ofstream wave(data / "vel1000.txt", std::ios::binary);
        for (int k = 0; k < 1000; ++k) {
            const std::string v = text::formatDouble(0.5 * std::sin(2 * M_PI * k / 500.0), "0.0000");
            wave << std::string(10 - v.size(), ' ') << v << (k % 8 == 7 ? "\r\n" : "");
        }
        wave << "\r\n";
    }
    dialog.setNextFile((data / "six.dat").string());
    click("comLoadControl");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    ASSERT_EQ(session.caseData.NL, 6);
    dialog.setNextFile((data / "huge").string());
    click("comReContrl");  // saved under a name of its own

    // the case's velocity record (1000 values at 0.01 s in vel1000.txt), scaled to a maximum
    QWidget* wave = open("comWave", MainButton::Wave, "velocity-3e38");
    ASSERT_TRUE(wave);
    EXPECT_TRUE(in<QRadioButton>(wave, "optKIND(2)")->isChecked());  // 速度
    typeInto(wave, "txtPMUL", "0");
    typeInto(wave, "txtPMAX", "3e38");
    clickButton(wave, "comWView");  // 表示: "max= 3E+38"
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    shot(wave, "velocity-3e38-preview");
    clickButton(wave, "comClose");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_EQ(session.caseData.KIND, 2);
    EXPECT_EQ(session.caseData.PMAX, 3e36f);

    dialog.setNextFile((data / "huge.dat").string());
    click("comSave");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    ASSERT_TRUE(button("comMorv2")->isEnabled());
    click("comMorv2");
}

// The first six layers of the soil editor's sample profile as layers of the hyperbolic model: the
// engine runs the case through, its results near the limit of single precision (velocities of
// some 1e36 m/s, 1e38 cm/s and more as the report shows them). "結果表示" opens the report, and a
// click into it keeps it answering: the panels whose values its scales cannot hold say so, every
// coordinate of every page is finite, the process stays under 1.5 GB of resident memory, and
// "PDF保存..." writes the whole report, every page of which pdftoppm opens without a word. The
// results frame's depth view and both viewers of the same run open alike.
TEST_F(FirstAnalysisTest, AVelocityWaveScaledTo3e38RunsAndItsReportAnswersAndSavesAsPdf) {
    constexpr std::size_t kMostResident = std::size_t(1536) << 20;  // 1.5 GB
    start(ProgramWindows((installation / "").string(), &dialog));
    runSixLayersScaledTo3e38("six_hyperbolic_layers.dat");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    ASSERT_TRUE(button("comAllPrint")->isEnabled());
    // the surface's absolute velocity in cm/s is beyond what single precision holds
    EXPECT_GT(double(session.results.ResMax(ResAbsVel, 1)) * 100, double(FLT_MAX) / 1.3);

    auto* report = qobject_cast<report::ReportWindow*>(open("comAllPrint", MainButton::AllPrint, "report-3e38"));
    ASSERT_TRUE(report);
    report->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(report));
    platform::PreviewView* preview = report->preview();
    QTest::mouseClick(preview, Qt::LeftButton, {}, preview->rect().center());
    QApplication::processEvents();
    EXPECT_LT(ResidentBytes(), kMostResident);
    const platform::PreviewDocument& doc = report->document();
    ASSERT_EQ(doc.pageCount(), 1 + 2 + 2);  // the depth page, two of loops, two of accelerations
    morv::testing::RecordedFigure drawn;
    for (int p = 1; p <= doc.pageCount(); ++p) drawn.add(doc.page(p).ops);
    morv::testing::ExpectBoundedAndFinite(drawn);
    EXPECT_GT(drawn.words, 0u);
    QTest::mouseClick(in<QPushButton>(report, "comWave"), Qt::LeftButton);  // the acceleration pages
    shot(report, "report-3e38-accelerations");
    QTest::mouseClick(in<QPushButton>(report, "comDep"), Qt::LeftButton);
    shot(report, "report-3e38-depth");

    // "PDF保存...": the folder typed into the dialog's name box, then the name, each with Enter
    const fs::path reports = home_ / "reports";
    fs::create_directories(reports);
    ModalScript script;
    script.then<QFileDialog>("the file dialog", [&](QFileDialog* d) {
        TypeIntoNameBox(d, QString::fromStdString(reports.string()) + "/");
        TypeIntoNameBox(d, "huge");
    });
    QTest::mouseClick(in<QToolButton>(preview, "comSavePdf"), Qt::LeftButton);
    EXPECT_EQ(script.missing(), "");
    const fs::path pdf = reports / "huge.pdf";
    ASSERT_EQ(PdfPages(pdf), doc.pageCount());
    const fs::path pages = reports / "pages";
    fs::create_directories(pages);
    EXPECT_EQ(morv::testing::RunCommand("pdftoppm -r 30 -png '" + pdf.string() + "' '" + (pages / "p").string() + "' 2>&1"),
              "");
    EXPECT_EQ(std::distance(fs::directory_iterator(pages), fs::directory_iterator()), doc.pageCount());
    EXPECT_LT(ResidentBytes(), kMostResident);
    press(report, "comClose");

    // the depth view of the run, from the results frame
    auto* frame = qobject_cast<resultwin::MDIFrmResult*>(open("comViewResult", MainButton::ViewResult, "results-3e38"));
    ASSERT_TRUE(frame);
    ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
    QApplication::processEvents();
    auto* view = frame->findChild<resultwin::FrmResDep*>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    shot(frame, "depth-view-3e38");
    // and both viewers: the surface acceleration drawn from the page plan editor, the loops
    histories::FrmViewWave* waves = nullptr;
    histories::FrmWFormat* plan = openWaveViewer(frame, waves);
    ASSERT_TRUE(plan);
    drawTheSurfaceAcceleration(plan);
    EXPECT_EQ(waves->windowTitle(), "時刻歴波形  1/2");  // the plan of the report's two pages
    shot(frame, "viewer-3e38");
    ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "応力経路"});
    QApplication::processEvents();
    auto* loops = frame->findChild<histories::frmViewSTR*>();
    ASSERT_TRUE(loops);
    for (const char* b : {"comSelect", "comALL", "comCloseS"}) press(loops, b);  // every layer
    EXPECT_EQ(loops->status().toStdString(), histories::PageStatus(1, 2));
    shot(frame, "loops-3e38");
    EXPECT_LT(ResidentBytes(), kMostResident);
}

// The same wave over the five layers of the bundled sample case (morv2.dat) as layers of the
// hyperbolic model, with a sixth like its fifth below them: the engine runs through and ends
// normally, but a shear strain of the run reaches some 3.4E+36, 3.4E+38 % once in the result
// store's unit, beyond single precision. The import refuses that record, and the run's message
// says below the failure message which step record of "F.20" (and its time), which layer and
// which quantity; the strain it names, read back from the "F.20" that the failed run leaves in the
// data folder, is that value and beyond single precision in %. No results are offered.
TEST_F(FirstAnalysisTest, AVelocityWaveScaledTo3e38OverTheSampleCasesLayersSaysWhichValueTheResultsCannotHold) {
    start(ProgramWindows((installation / "").string(), &dialog));
    runSixLayersScaledTo3e38("sample_case_and_a_sixth_layer.dat");
    if (HasFatalFailure()) return;
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string& told = messages.shown[0].text;
    const std::string head = std::string(kImportFailureMessage) + "\r\n\r\n計算結果ファイルを読み込めません（F.20）: ";
    ASSERT_TRUE(told.starts_with(head)) << told;
    const std::regex said("([0-9]+)ステップ目（時刻 ([^ ]+) 秒）の記録: ([0-9]+)層目のせん断ひずみ ([^ ]+) % が扱える範囲を超えています");
    std::smatch found;
    const std::string line = told.substr(head.size());
    ASSERT_TRUE(std::regex_match(line, found, said)) << line;
    const int step = std::stoi(found[1]), layer = std::stoi(found[3]);
    EXPECT_FALSE(button("comAllPrint")->isEnabled());

    // that record of "F.20": after the title, the wave name, the header (NL, NLW, NSTEP, DT) and
    // the six initial stresses, records of 7 x 6 + 4 values: the time, 3 x 7 node values and 6
    // stresses before the strains
    std::ifstream f20(dataFolder() / "F.20");
    std::string skip;
    std::getline(f20, skip);
    std::getline(f20, skip);
    double nl = 0, nlw = 0, nstep = 0, dt = 0;
    f20 >> nl >> nlw >> nstep >> dt;
    ASSERT_EQ(nl, 6);
    ASSERT_LE(step, nstep);
    std::vector<double> record(46);
    for (int i = 0; i < 6; ++i) f20 >> skip;
    for (int r = 1; r <= step; ++r)
        for (double& v : record) f20 >> v;
    ASSERT_TRUE(f20) << "step record " << step;
    EXPECT_NEAR(text::leadingNumber(found[2].str()), record[0], 1e-4);
    const double strainPercent = record[1 + 21 + 6 + static_cast<std::size_t>(layer - 1)] * 100;
    EXPECT_GT(std::fabs(strainPercent), double(FLT_MAX));
    EXPECT_NEAR(text::leadingNumber(found[4].str()), strainPercent, std::fabs(strainPercent) * 1e-6);
}

// After the first run, every text file the program writes, into a disk that fills while it is
// written (no room, a few KiB, half the file, all but its last KiB): the viewers' "wave.out" and
// "G-T.out" with "S-T.out", and the case file of "コントロールファイル保存". Each command names
// the file that could not be written, that the disk is full and what lies under its name; an
// earlier file of the name stays byte for byte, and nothing else is left in the folder. With room
// for the whole file, the file is written whole, as it is written where there is room.
TEST_F(FirstAnalysisTest, EveryTextFileWrittenOnAFillingDiskIsWholeOrKeepsTheEarlierFile) {
    resultwin::MDIFrmResult* frame = nullptr;
    histories::frmViewSTR* loops = firstAnalysisToBothViewers(frame);
    ASSERT_TRUE(loops);
    const fs::path here = fs::current_path();

    std::optional<FullFolder> mount(std::in_place, home_ / "disk", 16 * 1024 * 1024);
    FullFolder& disk = *mount;
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const struct {
        const char* command;
        std::vector<std::string> files;  // what it writes, in the disk's folder
        std::function<void()> run;
    } writers[] = {
        {"表示波形データを保存", {"wave.out"}, [&] { saveShownWaves(*frame); }},
        {"応力経路: 保存", {"G-T.out", "S-T.out"}, [&] { saveLoops(*frame, *loops); }},
        {"コントロールファイル保存", {"case.dat"},
         [&] {
             dialog.setNextFile((disk.path() / "case").string());
             click("comSave");
         }},
    };
    const std::string earlier = "an earlier file of one's own\r\n";
    for (const auto& w : writers) {
        SCOPED_TRACE(w.command);
        fs::current_path(disk.path());  // the viewers write into the current folder
        // the whole files, where there is room: their size
        fs::remove(disk.path() / "filler");
        messages.shown.clear();
        w.run();
        std::size_t size = 0;
        std::vector<std::string> whole;
        for (const std::string& f : w.files) {
            ASSERT_TRUE(fs::is_regular_file(disk.path() / f)) << f;
            whole.push_back(ReadFile(disk.path() / f));
            size += whole.back().size();
        }
        ASSERT_GT(size, 8u * 1024) << "files of some size, for the rooms to lie inside them";
        for (const bool replacing : {true, false}) {
            for (const std::size_t room : FullFolder::RoomsShortOf(size)) {
                SCOPED_TRACE(std::string(replacing ? "over earlier files" : "new files") + ", room " +
                             std::to_string(room) + " of " + std::to_string(size));
                for (const std::string& f : w.files) {
                    fs::remove(disk.path() / f);
                    if (replacing) std::ofstream(disk.path() / f, std::ios::binary) << earlier;
                }
                disk.fill(room);
                std::set<std::string> before;
                for (const auto& e : fs::directory_iterator(disk.path())) before.insert(e.path().filename().string());
                messages.shown.clear();
                fs::current_path(disk.path());
                w.run();
                std::set<std::string> after;
                for (const auto& e : fs::directory_iterator(disk.path())) after.insert(e.path().filename().string());
                EXPECT_EQ(after, before);
                for (const std::string& f : w.files)
                    if (replacing) { EXPECT_EQ(ReadFile(disk.path() / f), earlier) << f; }
                std::string told;
                for (const auto& m : messages.shown) told += m.text + "\n";
                // the file that failed, named by its path, and why
                EXPECT_NE(told.find((disk.path() / "").string()), std::string::npos) << told;
                EXPECT_NE(told.find("（ディスクの空き容量が足りません）"), std::string::npos) << told;
                for (const std::string& f : w.files) {
                    const std::string note = replacing ? "以前の " + f + " はそのまま残っています" : f + " は作成されていません";
                    EXPECT_NE(told.find(note), std::string::npos) << note << " not in: " << told;
                }
            }
        }
        // with room for the whole files: the whole files
        SCOPED_TRACE("room for the whole files");
        for (const std::string& f : w.files) fs::remove(disk.path() / f);
        disk.fill((size + 4095) / 4096 * 4096 + 4096 * w.files.size());
        fs::current_path(disk.path());
        w.run();
        for (std::size_t i = 0; i < w.files.size(); ++i)
            EXPECT_TRUE(ReadFile(disk.path() / w.files[i]) == whole[i]) << w.files[i];
    }
    fs::current_path(here);
    mount.reset();
}

// After the first run, the data folder (the program's current folder since the run) removed by
// another program while the results are on view: "表示波形データを保存" and "応力経路: 保存" name
// the files in the folder that has gone and why, never a file of a bare name or one in "/"; no
// file is written anywhere.
TEST_F(FirstAnalysisTest, ExportsIntoADataFolderThatWasRemovedNameTheFolder) {
    resultwin::MDIFrmResult* frame = nullptr;
    histories::frmViewSTR* loops = firstAnalysisToBothViewers(frame);
    ASSERT_TRUE(loops);
    const fs::path data = dataFolder();
    ASSERT_TRUE(fs::equivalent(fs::current_path(), data));
    fs::remove_all(data);
    const std::string gone = "（ファイルまたはフォルダがありません）";
    const struct {
        const char* command;
        std::function<void()> run;
        std::vector<std::string> told;
    } writers[] = {
        {"表示波形データを保存", [&] { saveShownWaves(*frame); },
         {(data / "wave.out").string() + " に波形ファイルを保存します",
          (data / "wave.out").string() + "\r\nに波形ファイルを書き込めませんでした" + gone + "\r\nwave.out は作成されていません"}},
        {"応力経路: 保存", [&] { saveLoops(*frame, *loops); },
         {histories::kSaveQuestion, "ファイルを作成できません: " + (data / "G-T.out").string() + gone +
                                        "\r\nG-T.out は作成されていません\r\nS-T.out は作成されていません"}},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.command);
        messages.shown.clear();
        w.run();
        std::vector<std::string> told;
        for (const auto& m : messages.shown) told.push_back(m.text);
        EXPECT_EQ(told, w.told);
        EXPECT_FALSE(fs::exists(data));
        for (const char* f : {"wave.out", "G-T.out", "S-T.out"}) EXPECT_FALSE(fs::exists(fs::path("/") / f)) << f;
    }
    fs::current_path(home_);
}

// After the first run, as a new user goes on: the result report paged through its groups and
// written to PDF; the results frame with the depth view (a panel dragged, an axis and the depth
// scale changed, the sheet printed to PDF), the time-history viewer (a page plan, paging,
// "wave.out") and the stress-strain viewer (the liquefaction targets, "G-T.out", "S-T.out");
// then the soil profile editor with the liquefaction-strength calculator and the element
// simulation adopting their values into layer 7, and a second run with them, the result views
// kept open through it.
TEST_F(FirstAnalysisTest, ResultsThenCalibrationAndASecondRun) {
    firstAnalysis();
    if (HasFatalFailure()) return;
    const fs::path results = dataFolder() / "first";
    const fs::path here = fs::current_path();  // where the viewers write their files
    const int nl = session.caseData.NL;

    // ---- the result report: its three groups, every page, a PDF of every page
    auto* report = qobject_cast<report::ReportWindow*>(open("comAllPrint", MainButton::AllPrint, "report"));
    ASSERT_TRUE(report);
    // The report builds its pages when its window becomes the active one, as a click on it does.
    report->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(report));
    platform::PreviewDocument& doc = report->document();
    // 16 layers: one depth page, (16 - 1) \ 5 + 1 = 4 pages of loops (five layers a page), and
    // 17 acceleration histories six a page on 16 \ 6 + 1 = 3 pages
    ASSERT_EQ(doc.pageCount(), 8);
    platform::PreviewView* preview = report->preview();
    const struct {
        const char* button;
        int page;
    } groups[] = {{"comSTR", 2}, {"comWave", 6}, {"comDep", 1}};
    for (const auto& g : groups) {
        press(report, g.button);
        EXPECT_EQ(preview->shownPage(), g.page) << g.button;
    }
    for (int page = 2; page <= 8; ++page) {
        press(preview, "comNextPage");
        EXPECT_EQ(preview->shownPage(), page);
        if (page == 2) shot(report, "report-loops");
        if (page == 6) shot(report, "report-accelerations");
    }
    // the first page whole (A4 landscape), in a wider window
    report->resize(960, 720);
    QComboBox* zoom = in<QComboBox>(preview, "cmbZoom");
    zoom->setCurrentIndex(0);  // "ページ全体", as chosen from the list
    Q_EMIT zoom->activated(0);
    EXPECT_EQ(preview->zoom(), platform::PreviewView::kFitPage);
    press(report, "comDep");
    shot(report, "report-page");
    preview->setDialogs(&dialog, &messages);
    const fs::path pdf = home_ / "report.pdf";
    dialog.setNextFile(pdf.string());
    press(preview, "comSavePdf");
    EXPECT_EQ(PdfPages(pdf), 8);
    press(report, "comClose");
    EXPECT_FALSE(window->openWindow(MainButton::AllPrint));

    // ---- the results frame and its depth view
    auto* frame = qobject_cast<resultwin::MDIFrmResult*>(open("comViewResult", MainButton::ViewResult, "results"));
    ASSERT_TRUE(frame);
    frame->resize(1200, 900);
    ChooseNamedFromMenuBar(*frame, "menResDep");
    resultwin::FrmResDep* depth = frame->depthView();
    ASSERT_TRUE(depth);
    QApplication::processEvents();
    shot(depth->parentWidget(), "depth-view");
    ExpectProgramIcon(*depth->parentWidget(), "depth view in the results frame");  // its title bar's icon
    // the whole column, and the automatic axes of the drawn items
    EXPECT_FLOAT_EQ(session.depth.DepMax, session.caseData.LayDepth[static_cast<std::size_t>(nl)]);
    const report::PlotItemSettings& items = session.plotItems;
    // the acceleration axis holds the largest absolute acceleration of the column, m/s2 in the
    // store and cm/s2 on the axis, with a margin (30 % and a round step), not a unit slip away
    float accMax = 0;
    for (int row = 1; row <= nl + 1; ++row) accMax = std::max(accMax, session.results.ResMax(ResAcc, row));
    EXPECT_GE(items.ItemMax[4], 100.0f * accMax);
    EXPECT_LE(items.ItemMax[4], 3 * 100.0f * accMax);
    // the third panel dragged left of the first goes to the front
    const int third = depth->view().ItemAt(3);
    resultwin::PicturePanel* panel = depth->panel(third);
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(-panel->x() - 5, 5));
    EXPECT_EQ(depth->view().ItemAt(1), third);
    // a double click on the acceleration panel: its axis's right end set to 800 cm/s2; closing
    // the dialog shows the new axis
    const QImage accBefore = depth->panel(4)->image();
    QTest::mouseDClick(depth->panel(4), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(items.ItemCurrent, 4);
    resultwin::FrmSetMax* axis = frame->axisSettingsDialog();
    ASSERT_TRUE(axis);
    shot(axis, "axis-settings");
    typeInto(axis, "txtMax", "800");
    closeFrameDialog(frame, axis);
    EXPECT_FALSE(frame->axisSettingsDialog());
    EXPECT_FLOAT_EQ(items.ItemMax[4], 800);
    EXPECT_TRUE(depth->panel(4)->image() != accBefore);
    // the depth scale: 170 mm for the column; closing the dialog draws the taller view
    const int shortPanel = depth->panel(1)->height();
    ChooseNamedFromMenuBar(*depth, "menScaleDep");
    resultwin::FrmDScl* scale = frame->depthScaleDialog();
    ASSERT_TRUE(scale);
    shot(scale, "depth-scale");
    typeInto(scale, "txtDScl", "170");
    closeFrameDialog(frame, scale);
    EXPECT_FALSE(frame->depthScaleDialog());
    EXPECT_FLOAT_EQ(session.depth.DepLength, 170);
    EXPECT_GT(depth->panel(1)->height(), shortPanel);
    shot(depth->parentWidget(), "depth-view-set");
    // printed on one sheet
    const fs::path sheet = home_ / "depth.pdf";
    depth->printerFor = [&](const platform::PaperSetup&) -> std::unique_ptr<QPagedPaintDevice> {
        return std::make_unique<QPdfWriter>(QString::fromStdString(sheet.string()));
    };
    std::vector<std::string> printFailures;
    depth->reportFailure = [&](const std::string& t) { printFailures.push_back(t); };
    ChooseNamedFromMenuBar(*depth, "menPrint");
    EXPECT_TRUE(printFailures.empty());
    EXPECT_EQ(PdfPages(sheet), 1);

    // ---- the time-history viewer: page 1 cut to three histories (the surface acceleration, the
    // stress of layer 2, the acceleration of layer 3), drawn, paged, and written to "wave.out"
    ChooseNamedFromMenuBar(*frame, "menViewWave");
    auto* waves = frame->findChild<histories::FrmViewWave*>();
    ASSERT_TRUE(waves);
    QApplication::processEvents();
    histories::FrmWFormat* plan = waves->planEditor();  // the first activation opens it
    ASSERT_TRUE(plan);
    QApplication::processEvents();
    shot(frame, "wave-plan");
    QLineEdit* count = in<QLineEdit>(plan, "txtNWP");
    QApplication::setActiveWindow(plan->window());
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, "3");
    QTest::keyClick(count, Qt::Key_Return);
    EXPECT_EQ(session.wavePlan.PageWaves[1], 3);
    QTest::mouseClick(plan->slotBox(1), Qt::LeftButton);
    press(plan, "comA(0)");    // surface acceleration
    press(plan, "comSTR(1)");  // stress of layer 2
    press(plan, "comDraw");
    QApplication::processEvents();
    EXPECT_FALSE(waves->planEditor());
    // the plan the report made of the run: the 17 accelerations on three pages, the first
    // page now as edited
    EXPECT_EQ(waves->windowTitle(), "時刻歴波形  1/3");
    shot(waves->parentWidget(), "wave-page");
    // the viewer's menus, in the frame's menu bar while it is the active child window
    EXPECT_EQ(MenuTitles(frame->menuBar()), (QStringList{"ﾌｧｲﾙ", "ファイル", "表示"}));
    for (const char* step : {"進む", "進む", "進む", "戻る", "戻る"}) ChooseFromMenuBar(*frame, {"表示", step});
    EXPECT_EQ(waves->windowTitle(), "時刻歴波形  1/3");
    const std::size_t before = messages.shown.size();
    ChooseFromMenuBar(*frame, {"ファイル", "表示波形データを保存"});
    ASSERT_EQ(messages.shown.size(), before + 1);  // where it goes, told once
    const std::vector<std::string> waveOut = Lines(ReadFile(here / "wave.out"));
    // as "ResultW.out": a header and a row for each of the 2688 samples of the input wave
    ASSERT_EQ(waveOut.size(), 1u + 2688u);
    EXPECT_EQ(waveOut[0], "   time(s), Lay01 ACC., Lay02 STRS, Lay03 ACC.");

    // ---- the stress-strain viewer: the liquefaction targets only (layers 6 to 16, below the
    // water table and not elastic), five a page, then the two files
    ChooseNamedFromMenuBar(*frame, "menOBIT");
    auto* loops = frame->findChild<histories::frmViewSTR*>();
    ASSERT_TRUE(loops);
    press(loops, "comSelect");
    press(loops, "comSW");
    shot(frame, "loops-selection");
    EXPECT_FALSE(in<QCheckBox>(loops, "chkYN_4")->isChecked());  // layer 5
    EXPECT_TRUE(in<QCheckBox>(loops, "chkYN_5")->isChecked());   // layer 6
    press(loops, "comCloseS");
    QApplication::processEvents();
    EXPECT_EQ(loops->status(), "1/3ページ目");
    shot(loops->parentWidget(), "loops");
    messages.setNextAnswer(true);  // "選択した層のデータを保存します"
    press(loops, "comSave");
    EXPECT_EQ(loops->status(), "保存しました");
    for (const char* name : {"G-T.out", "S-T.out"}) {
        const std::vector<std::string> rows = Lines(ReadFile(here / name));
        ASSERT_EQ(rows.size(), 1u + 2689u) << name << ": a header and every stored step";
        EXPECT_EQ(rows[0].find("#05"), std::string::npos) << rows[0];
        EXPECT_NE(rows[0].find("#06"), std::string::npos) << rows[0];
        EXPECT_NE(rows[0].find("#16"), std::string::npos) << rows[0];
    }

    // ---- back in the soil profile editor: the two calibration aids on layer 7
    auto* layer = qobject_cast<layers::frmLayer*>(open("comLAYER", MainButton::Layer, "soil-constants-again"));
    ASSERT_TRUE(layer);
    auto* grid = in<platform::GridView>(layer, "MSFlexGrid1");
    auto clickCell = [&](int r, int c) {
        platform::testing::ClickGridCell(*grid, r, c);
        ASSERT_EQ(layer->grid().row(), r);
        ASSERT_EQ(layer->grid().col(), c);
    };
    // R20 and R5 from the N value: sand of N 10 at 1 kgf/cm2 with 20 % fines gives the
    // corrected N 12.55556, R20 0.1598 and R5 0.2029 (the road-bridge formulas)
    clickCell(7, 28);
    press(layer, "comCalR");
    QWidget* calR = FindWindow("frmCalR");
    ASSERT_TRUE(calR);
    EXPECT_FALSE(layer->isEnabled());
    typeInto(calR, "txtN", "10");
    typeInto(calR, "txtSigv", "1.0");
    typeInto(calR, "txtSG", "20");
    clickButton(calR, "comCal");
    shot(calR, "liquefaction-strength");
    press(calR, "comClose");  // adopts the two ratios
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(layer->isEnabled());
    // R20's cell lies under the editor's box, which stores its cell text "0.160" again when the
    // editor takes the focus back; R5 keeps its four decimals
    EXPECT_NEAR(layer->editor().table.EditR20[7], 0.1598f, 0.00021f);
    EXPECT_FLOAT_EQ(layer->editor().table.EditR5[7], 0.2029f);
    // Bp and Bu by the element simulation: its sample run, then the values typed and adopted
    clickCell(7, 30);
    press(layer, "comCalBpBu");
    QWidget* karvel = FindWindow("frmKarvel2");
    ASSERT_TRUE(karvel);
    messages.setNextAnswer(true);
    press(karvel, "comSimSamp");
    QApplication::processEvents();
    shot(karvel, "element-simulation");
    EXPECT_TRUE(fs::is_regular_file(here / "Simtest.out"));
    typeInto(karvel, "TxtBp", "2.5");
    typeInto(karvel, "TxtBu", "0.2");
    clickButton(karvel, "comClose");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FLOAT_EQ(layer->editor().table.EditBp[7], 2.5f);
    EXPECT_FLOAT_EQ(layer->editor().table.EditBu[7], 0.2f);
    const std::size_t asked = messages.shown.size();
    press(layer, "comClose");  // "データを設定して閉じる"
    ASSERT_EQ(messages.shown.size(), asked) << messages.shown.back().text;
    EXPECT_FALSE(window->openWindow(MainButton::Layer));
    expectMarks("11111");
    const CaseData& c = session.caseData;
    EXPECT_FLOAT_EQ(c.LayR5[7], 0.2029f);
    EXPECT_FLOAT_EQ(c.LayBp[7], 2.5f);
    EXPECT_FLOAT_EQ(c.LayBu[7], 0.2f);
    // the editor's commit re-saved the case file with them
    const CaseFileRead reread = readCaseFile(c.CasePath, CaseData::startValues());
    ASSERT_TRUE(reread.ok) << c.CasePath << ": " << reread.error;
    EXPECT_FLOAT_EQ(reread.caseData.LayR5[7], 0.2029f);
    EXPECT_FLOAT_EQ(reread.caseData.LayBp[7], 2.5f);

    // ---- the second run with the adopted values
    const QImage firstLoops = loops->picture(1)->image();  // layers 6 to 10 of the first run
    const float firstStrainMax = session.results.ResMax(ResStrain, 7);
    EXPECT_FALSE(button("comMorv2")->isEnabled());  // a changed case is saved before it runs
    dialog.setNextFile((dataFolder() / "first").string());
    click("comSave");
    EXPECT_TRUE(mark(6)->isVisible());  // saved, ready to run
    click("comMorv2");
    ASSERT_EQ(messages.shown.size(), asked) << messages.shown.back().text;
    expectMarks("11111");
    EXPECT_FALSE(mark(6)->isVisible());
    EXPECT_TRUE(button("comAllPrint")->isEnabled());
    EXPECT_EQ(session.results.ResStepCount(), 2689);
    EXPECT_TRUE(fs::is_regular_file(results / "result.lst"));
    // layer 7 got a stronger liquefaction resistance (R20 0.160 against the sample's 0.155) and
    // other Bp, Bu (2.5 and 0.2 against 3.2 and 0.18): its strain history is not the first run's
    EXPECT_NE(session.results.ResMax(ResStrain, 7), firstStrainMax);
    shot(window.get(), "main-second-run");
    // the results frame showed the first run: it went with those results, and opened again its
    // views show the second run, the viewers at once with the page plan and selection kept
    EXPECT_FALSE(window->openWindow(MainButton::ViewResult));
    frame = qobject_cast<resultwin::MDIFrmResult*>(open("comViewResult", MainButton::ViewResult, "results-again"));
    ASSERT_TRUE(frame);
    frame->resize(1200, 900);
    ChooseNamedFromMenuBar(*frame, "menResDep");
    QApplication::processEvents();
    ChooseNamedFromMenuBar(*frame, "menViewWave");
    QApplication::processEvents();
    waves = frame->findChild<histories::FrmViewWave*>();
    ASSERT_TRUE(waves);
    EXPECT_FALSE(waves->planEditor());
    EXPECT_EQ(waves->windowTitle(), "時刻歴波形  1/3");
    ChooseFromMenuBar(*frame, {"表示", "進む"});
    EXPECT_EQ(waves->windowTitle(), "時刻歴波形  2/3");
    ChooseFromMenuBar(*frame, {"ファイル", "表示波形データを保存"});
    // page 2 of the plan: the accelerations of layers 7 to 12
    EXPECT_EQ(Lines(ReadFile(here / "wave.out"))[0].substr(0, 23), "   time(s), Lay07 ACC.,");
    ChooseNamedFromMenuBar(*frame, "menOBIT");
    QApplication::processEvents();
    loops = frame->findChild<histories::frmViewSTR*>();
    ASSERT_TRUE(loops);
    EXPECT_EQ(loops->status(), "1/3ページ目");
    EXPECT_TRUE(loops->picture(1)->image() != firstLoops);  // layer 7's loop is the second run's
    press(loops, "comTUGI");
    messages.setNextAnswer(true);
    press(loops, "comSave");
    shot(frame, "results-second-run");

    // "終了" with the results frame and its viewers still open: the program ends, and the
    // windows go with the main window
    messages.setNextAnswer(true);
    click("comEnd");
    EXPECT_EQ(messages.shown.back().text, kEndQuestion);
    EXPECT_TRUE(window->ended());
}

}  // namespace
}  // namespace morv::app::testing

namespace morv::app::testing {
namespace {

// ---- the program's windows of their own in the states a person puts them in with the window
// manager's buttons, and the command that shows each of them chosen again

enum class WindowState { Minimised, MaximisedThenMinimised, BehindItsOwner };  // the last: its editor activated

const char* NameOf(WindowState s) {
    switch (s) {
        case WindowState::Minimised: return "minimised";
        case WindowState::MaximisedThenMinimised: return "maximised, then minimised";
        case WindowState::BehindItsOwner: return "behind its editor";
    }
    return "";
}

// Every window the main window, the soil profile editor and the results frame show of their own
// comes back in front when its command is chosen again: a minimised one as it was before it was
// minimised (normal, or maximised); a calibration aid, a dialog of the editor, comes with the
// editor (disabled while the aid is open) when the editor's button is pressed, also when the
// editor had been activated over it. Each stands with its title bar and left edge on the screen,
// also where the screen is narrower than the window (the soil profile editor and the element
// simulation on the 800 pixels of the headless screen).
TEST_F(FirstAnalysisTest, EveryWindowComesBackInFrontWhenItsCommandIsChosenAgain) {
    firstAnalysis();
    if (HasFatalFailure()) return;
    layers::frmLayer* layer = nullptr;
    resultwin::MDIFrmResult* frame = nullptr;
    auto openAid = [&](int column, const char* button) { return openLayer7Aid(layer, column, button); };
    auto mainButton = [&](const char* name) { return [this, name] { click(name); }; };
    auto depthViewMenu = [&](QString menu, QString entry) {
        return [&frame, menu, entry] { ChooseFromMenuBar(*frame->depthView(), {menu, entry}); };
    };
    struct Row {
        const char* what;
        std::function<QWidget*()> open;
        WindowState state;
        std::function<void()> command;
        std::function<void(QWidget*)> close = {};  // after the row, when the window must go
    };
    const Row rows[] = {
        {"title dialog", [&] { return open("comTITLE", MainButton::Title, "x"); }, WindowState::Minimised, mainButton("comTITLE")},
        {"basic-data dialog", [&] { return open("comINIT", MainButton::Init, "x"); }, WindowState::Minimised, mainButton("comINIT")},
        {"soil profile editor",
         [&] { return layer = qobject_cast<layers::frmLayer*>(open("comLAYER", MainButton::Layer, "x")); },
         WindowState::Minimised, mainButton("comLAYER")},
        {"strength calculator", [&] { return openAid(28, "comCalR"); }, WindowState::Minimised, mainButton("comLAYER"),
         [&](QWidget* w) { press(w, "comCancel"); }},
        {"strength calculator", [&] { return openAid(28, "comCalR"); }, WindowState::BehindItsOwner, mainButton("comLAYER"),
         [&](QWidget* w) { press(w, "comCancel"); }},
        {"element simulation", [&] { return openAid(30, "comCalBpBu"); }, WindowState::Minimised, mainButton("comLAYER"),
         [&](QWidget* w) { press(w, "comCansel"); }},
        {"element simulation", [&] { return openAid(30, "comCalBpBu"); }, WindowState::BehindItsOwner, mainButton("comLAYER"),
         [&](QWidget* w) { press(w, "comCansel"); }},
        {"input-motion dialog", [&] { return open("comWave", MainButton::Wave, "x"); }, WindowState::Minimised, mainButton("comWave")},
        {"output selection", [&] { return open("comWaveSet", MainButton::WaveSet, "x"); }, WindowState::Minimised, mainButton("comWaveSet")},
        {"result report", [&] { return open("comAllPrint", MainButton::AllPrint, "x"); }, WindowState::Minimised, mainButton("comAllPrint")},
        {"result report", [&] { return open("comAllPrint", MainButton::AllPrint, "x"); }, WindowState::MaximisedThenMinimised,
         mainButton("comAllPrint")},
        {"results frame",
         [&] {
             frame = qobject_cast<resultwin::MDIFrmResult*>(open("comViewResult", MainButton::ViewResult, "x"));
             return frame;
         },
         WindowState::Minimised, mainButton("comViewResult")},
        {"results frame", [&] { return open("comViewResult", MainButton::ViewResult, "x"); }, WindowState::MaximisedThenMinimised,
         mainButton("comViewResult")},
        {"axis settings dialog",
         [&] {
             ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
             ChooseFromMenuBar(*frame->depthView(), {"編集", "表示項目の設定"});
             return static_cast<QWidget*>(frame->axisSettingsDialog());
         },
         WindowState::Minimised, depthViewMenu("編集", "表示項目の設定"), [&](QWidget* w) { press(w, "comCansel"); }},
        {"depth scale dialog",
         [&] {
             ChooseFromMenuBar(*frame->depthView(), {"ﾌｧｲﾙ", "深度スケール"});
             return static_cast<QWidget*>(frame->depthScaleDialog());
         },
         WindowState::Minimised, depthViewMenu("ﾌｧｲﾙ", "深度スケール"), [&](QWidget* w) { press(w, "comClose"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.what) + ", " + NameOf(row.state));
        QPointer<QWidget> w = row.open();
        ASSERT_TRUE(w);
        QApplication::processEvents();
        const bool maximised = row.state == WindowState::MaximisedThenMinimised;
        // the window manager's buttons (on a display server it answers in its own time)
        if (maximised) {
            ASSERT_TRUE(MaximiseAsTheWindowManagerDoes(w));
        }
        if (row.state != WindowState::BehindItsOwner) {
            ASSERT_TRUE(MinimiseAsTheWindowManagerDoes(w));
        } else {
            layer->activateWindow();  // as a click on the disabled editor activates it
            ASSERT_TRUE(QTest::qWaitForWindowActive(layer));
        }
        row.command();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w && !w->isMinimized() && QApplication::activeWindow() == w; }, 2000))
            << (w && w->isMinimized() ? "still minimised; " : "") << "in front: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        // (a window manager may tell the state it restores in more than one step)
        EXPECT_TRUE(QTest::qWaitFor([&] { return w && w->isMaximized() == maximised; }, 2000))
            << (maximised ? "not maximised" : "maximised");
        // in sight: the frame of a window in its normal state, the window itself when maximised
        // (a window manager may lay the border of a maximised window just off the screen)
        const QRect screen = w->screen()->availableGeometry();
        const QRect shown = maximised ? w->geometry() : w->frameGeometry();
        EXPECT_GE(shown.left(), screen.left());
        EXPECT_GE(shown.top(), screen.top());
        if (layer && w != layer && !layer->isEnabled()) {
            // an aid is a dialog of the editor, which the window system keeps above it
            EXPECT_EQ(w->windowHandle()->transientParent(), layer->windowHandle());
        }
        if (maximised) {
            w->setWindowState(w->windowState() & ~Qt::WindowMaximized);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isMaximized(); }, 2000));
        }
        if (row.close) row.close(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    EXPECT_TRUE(layer->isEnabled());  // the aids are closed
}

// A window that the person works in beside the main window, minimised with its own button, goes
// alone: the main window stays on the screen with its buttons, another step's dialog opened
// meanwhile leaves the window an icon, and its own button brings it back as it was. (A
// dialog of the main window would be minimised by the window manager together with the main
// window, and brought back whenever the main window is: the soil profile editor, larger than the
// main window, would take every button that shows it again.) The soil profile editor, the
// result report and the results frame.
TEST_F(FirstAnalysisTest, AWindowMinimisedBesideTheMainWindowLeavesTheMainWindowInReach) {
    firstAnalysis();
    if (HasFatalFailure()) return;
    const struct {
        const char* what;
        const char* button;
        MainButton opens;
        bool maximised;  // maximised before it is minimised
    } rows[] = {
        {"result report", "comAllPrint", MainButton::AllPrint, false},
        {"result report", "comAllPrint", MainButton::AllPrint, true},
        {"soil profile editor", "comLAYER", MainButton::Layer, false},
        {"results frame", "comViewResult", MainButton::ViewResult, false},
        {"results frame", "comViewResult", MainButton::ViewResult, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.what) + (row.maximised ? ", maximised" : ""));
        QPointer<QWidget> w = open(row.button, row.opens, "x");
        ASSERT_TRUE(w);
        QApplication::processEvents();
        // no dialog of the main window: the window manager minimises and restores it alone
        EXPECT_NE(w->windowHandle()->transientParent(), window->windowHandle()) << "a dialog of the main window";
        if (row.maximised) {
            ASSERT_TRUE(MaximiseAsTheWindowManagerDoes(w));
        }
        // the window manager's button (on a display server it answers in its own time)
        ASSERT_TRUE(MinimiseAsTheWindowManagerDoes(w));
        QTest::qWait(QGuiApplication::platformName() == "offscreen" ? 0 : 300);
        EXPECT_FALSE(window->isMinimized()) << "the main window went with it";
        EXPECT_TRUE(window->isVisible());

        // another step's dialog meanwhile, opened with its button (left open: closing a step
        // dialog takes the results away)
        ASSERT_TRUE(open("comINIT", MainButton::Init, "x"));
        QApplication::processEvents();
        EXPECT_TRUE(w->isMinimized()) << "brought back by another window";

        // its own button: back as it was, in front
        click(row.button);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w && !w->isMinimized() && QApplication::activeWindow() == w; }, 2000))
            << (w && w->isMinimized() ? "still minimised" : "not in front");
        ASSERT_TRUE(w);
        // (a window manager may tell the state it restores in more than one step)
        EXPECT_TRUE(QTest::qWaitFor([&] { return w && w->isMaximized() == row.maximised; }, 2000))
            << (row.maximised ? "not maximised" : "maximised");
        if (row.maximised) {
            w->setWindowState(w->windowState() & ~Qt::WindowMaximized);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isMaximized(); }, 2000));
        }
    }
}

// ---- the activation given back as a window closes

// A window as the person reads it: its title, or what it is where it has none.
std::string NameOf(const QWidget* w) {
    if (!w) return "nothing";
    const QString title = w->windowTitle();
    return (title.isEmpty() ? w->metaObject()->className() + QStringLiteral(" ") + w->objectName() : title).toStdString();
}

// Every window a person opens from another window of the program gives the activation back to
// that window as it closes, whether it is closed as soon as it opens (before the window system
// has told the program of the activation it handed the new window) or once it is in front. When
// the window system has settled, the window the person came from is the active one, so that the
// keys go into it, and it shows what its return is to show: the soil profile editor, disabled
// under a calibration aid, takes input again with the keys in its grid; the results frame has its
// current child. A modal dialog is shut with Esc, as soon as it opens or once in front.
TEST_F(FirstAnalysisTest, EveryWindowClosedGivesTheActivationBackToTheWindowItCameFrom) {
    firstAnalysis();
    if (HasFatalFailure()) return;
    QPointer<QWidget> report;
    QPointer<layers::frmLayer> layer;
    QPointer<resultwin::MDIFrmResult> frame;
    // A click on a button of a window: nothing is delivered between it and the row's next step.
    auto clickIn = [](QWidget* w, const char* name) {
        QAbstractButton* b = w->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    };
    // The window of a main-window button, opened with a click.
    auto opened = [&](const char* name, MainButton b) {
        return [&, name, b]() -> QWidget* {
            clickIn(window.get(), name);
            return window->openWindow(b);
        };
    };
    auto aid = [&](int column, const char* button) {
        return [&, column, button] { return openLayer7Aid(layer, column, button); };
    };
    auto closedWith = [&](const char* name) { return [&, name](QWidget* w) { clickIn(w, name); }; };
    // A modal dialog a click opens, shut with Esc as soon as it is the modal window, or once
    // it is the active one (one that never comes in front is shut after 5 s, with a failure).
    bool shutAtOnce = true;
    auto modal = [&](std::function<QWidget*()> owner, const char* name) {
        return [&, owner, name]() -> QWidget* {
            QTimer watch;
            QElapsedTimer clock;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                QWidget* m = QApplication::activeModalWidget();
                if (!m || !(shutAtOnce || QApplication::activeWindow() == m || clock.elapsed() > 5000)) return;
                EXPECT_TRUE(shutAtOnce || QApplication::activeWindow() == m) << "the dialog never came in front";
                QTest::keyClick(m, Qt::Key_Escape);
            });
            clock.start();
            watch.start(0);
            clickIn(owner(), name);
            return nullptr;
        };
    };
    auto openReport = [&]() -> QWidget* {
        if (!report) report = open("comAllPrint", MainButton::AllPrint, "x");
        return report;
    };
    auto openFrame = [&]() -> QWidget* {
        if (!frame) frame = qobject_cast<resultwin::MDIFrmResult*>(open("comViewResult", MainButton::ViewResult, "x"));
        return frame;
    };
    auto openEditor = [&]() -> QWidget* {
        if (!layer) layer = qobject_cast<layers::frmLayer*>(open("comLAYER", MainButton::Layer, "x"));
        return layer;
    };
    auto mainWindow = [this]() -> QWidget* { return window.get(); };
    // the editor back from its aid: usable, the keys in its grid
    auto editorTakesInput = [&] {
        ASSERT_TRUE(layer);
        EXPECT_TRUE(layer->isEnabled());
        EXPECT_TRUE(layer->isAncestorOf(QApplication::focusWidget())) << "the keys go nowhere in the editor";
    };
    struct Row {
        const char* what;
        std::function<QWidget*()> from;  // the window it is opened from, in front before
        std::function<QWidget*()> open;  // the window opened (null: a modal dialog, shut within)
        std::function<void(QWidget*)> close;
        std::function<void()> back = {};  // what the window the activation goes back to shows
        bool atOnce = true;  // it can be closed before the window system tells of its activation
    };
    const Row rows[] = {
        // the result windows first: a step dialog closed takes the results away
        {"result report, 閉じる", mainWindow, opened("comAllPrint", MainButton::AllPrint), closedWith("comClose")},
        {"the report's print dialog, Esc", openReport, modal(openReport, "comPrint"), {}},
        {"results frame, its menu's 閉じる", mainWindow, opened("comViewResult", MainButton::ViewResult),
         [](QWidget* w) { ChooseFromMenuBar(*static_cast<QMainWindow*>(w), {"ﾌｧｲﾙ", "閉じる"}); }, {}, false},
        {"the time-history viewer's page plan editor, 作図", openFrame,
         [&]() -> QWidget* {
             histories::FrmViewWave* waves = nullptr;
             return openWaveViewer(frame, waves);
         },
         [&](QWidget* plan) { drawTheSurfaceAcceleration(static_cast<histories::FrmWFormat*>(plan)); },
         [&] {
             auto* waves = frame->findChild<histories::FrmViewWave*>();
             ASSERT_TRUE(waves);
             const QMdiSubWindow* current = frame->findChild<QMdiArea*>()->activeSubWindow();
             EXPECT_TRUE(current && current == waves->parentWidget()) << "the viewer is not the current child";
             EXPECT_TRUE(waves->isEnabled());
             EXPECT_TRUE(waves->windowTitle().startsWith("時刻歴波形  1/")) << "page 1 not drawn";
         },
         false},
        {"strength calculator, 計算結果を使う", openEditor, aid(28, "comCalR"), closedWith("comClose"), editorTakesInput},
        {"element simulation, キャンセル", openEditor, aid(30, "comCalBpBu"), closedWith("comCansel"), editorTakesInput},
        {"soil profile editor, キャンセル", mainWindow, opened("comLAYER", MainButton::Layer), closedWith("comCancel")},
        {"title dialog, 閉じる", mainWindow, opened("comTITLE", MainButton::Title), closedWith("comClose")},
        {"input-motion dialog, キャンセル", mainWindow, opened("comWave", MainButton::Wave), closedWith("comCansel")},
        {"output selection, 閉じる", mainWindow, opened("comWaveSet", MainButton::WaveSet), closedWith("comClose")},
    };
    for (const Row& row : rows)
        for (const bool atOnce : {true, false}) {
            if (atOnce && !row.atOnce) continue;
            SCOPED_TRACE(std::string(row.what) + (atOnce ? ", closed as soon as it opens" : ", closed once in front"));
            QPointer<QWidget> from = row.from();
            ASSERT_TRUE(from);
            from->activateWindow();  // the person is in it (a click into it activates it)
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == from; }, 2000));
            shutAtOnce = atOnce;
            QPointer<QWidget> w = row.open();
            if (row.close) {
                ASSERT_TRUE(w);
                if (!atOnce && w->isWindow()) {
                    w->activateWindow();  // as a click into it activates it
                    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, 2000));
                }
                row.close(w);
            }
            QWidget* active = ActiveOnceSettled();
            EXPECT_FALSE(w && w->isVisible()) << "still open";
            EXPECT_EQ(active, from.data()) << "in front: " << NameOf(active) << ", not " << NameOf(from);
            if (row.back) row.back();
        }
}

// ---- another program in front

// The window of another program the person works in (another_program.cpp), started in front of
// the program's windows. Its lines tell whether it kept the activation and what was typed into it.
class AnotherProgram {
public:
    AnotherProgram() {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(MORV_ANOTHER_PROGRAM_EXE), {});
    }
    ~AnotherProgram() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    AnotherProgram(const AnotherProgram&) = delete;
    AnotherProgram& operator=(const AnotherProgram&) = delete;

    // True once its window has the activation and no window of the program has it.
    [[nodiscard]] bool inFront() {
        return QTest::qWaitFor([this] { return active() && !QApplication::activeWindow(); }, 5000);
    }
    // Whether its window has the activation, as it last told.
    [[nodiscard]] bool active() {
        for (auto line = lines().rbegin(); line != lines().rend(); ++line)
            if (*line == "active" || *line == "inactive") return *line == "active";
        return false;
    }
    // True once its text box reads `text`.
    [[nodiscard]] bool reads(const std::string& text) {
        return QTest::qWaitFor([&] { return !lines().empty() && lines().back() == "text " + text; }, 5000);
    }
    // Every line it wrote so far.
    const std::vector<std::string>& lines() {
        told_ += process_.readAllStandardOutput().toStdString();
        for (std::size_t end; (end = told_.find('\n')) != std::string::npos; told_.erase(0, end + 1))
            lines_.push_back(told_.substr(0, end));
        return lines_;
    }

private:
    QProcess process_;
    std::string told_;
    std::vector<std::string> lines_;
};

// A person at work in another program while the program closes its windows on its own keeps the
// activation and the keys there: the result windows at a run's end (the results they showed
// replaced), and they and the soil profile editor as a case is loaded or a new analysis begun
// (the case they showed replaced). The closes had
// activated the main window, so that the keys typed next went into it, and a Space pressed its
// focused button. On a display server, with a window manager and without.
TEST_F(FirstAnalysisTest, WindowsTheProgramClosesOnItsOwnLeaveTheKeysInAnotherProgram) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "another program needs a display server";
    if (morv::testing::RunCommand("command -v xdotool").empty()) GTEST_SKIP() << "xdotool types the keys";
    firstAnalysis();
    if (HasFatalFailure()) return;
    auto save = [&] {
        dialog.setNextFile((dataFolder() / "first.dat").string());
        click("comSave");
    };
    struct Row {
        const char* what;
        std::function<void()> before;   // in the program, before the person goes elsewhere
        std::function<void()> command;  // started from the main window while the person is away
        bool caseReplaced = true;        // the soil profile editor open too
    };
    const Row rows[] = {
        {"a run's end", save, [&] { click("comMorv2"); }, false},
        {"既存ファイルの読込", [] {},
         [&] {
             dialog.setNextFile((dataFolder() / "first.dat").string());
             click("comLoadControl");
         }},
        {"新規解析",
         [&] {  // the loaded case given its file, its input motion confirmed, saved and run
             dialog.setNextFile((dataFolder() / "first.dat").string());
             click("comReContrl");
             press(open("comWave", MainButton::Wave, "x"), "comClose");
             save();
             click("comMorv2");
         },
         [&] {
             dialog.setNextFile((dataFolder() / "second").string());
             click("comNew");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        messages.shown.clear();
        row.before();
        ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
        const QPointer<QWidget> editor = row.caseReplaced ? open("comLAYER", MainButton::Layer, "x") : nullptr;
        const QPointer<QWidget> report = open("comAllPrint", MainButton::AllPrint, "x");
        const QPointer<QWidget> frame = open("comViewResult", MainButton::ViewResult, "x");
        ASSERT_TRUE(report && frame && (editor || !row.caseReplaced));
        AnotherProgram elsewhere;
        ASSERT_TRUE(elsewhere.inFront()) << "the other program never came in front";
        // the pointer left resting on the main window (which tells the program the time of the
        // display server, so that on a display without a window manager its activation would
        // be taken at once, where one asked with an older time would be ignored)
        const QPoint rest = window->mapToGlobal(window->rect().center());
        (void)morv::testing::RunCommand("xdotool mousemove " + std::to_string(rest.x()) + " " +
                                        std::to_string(rest.y()));
        QTest::qWait(200);
        ASSERT_TRUE(elsewhere.active() && !QApplication::activeWindow()) << "the pointer took the activation";
        const std::size_t before = elsewhere.lines().size();
        row.command();
        EXPECT_FALSE(window->openWindow(MainButton::AllPrint) || window->openWindow(MainButton::ViewResult) ||
                     window->openWindow(MainButton::Layer))
            << "windows of what went stayed";
        QWidget* active = ActiveOnceSettled();
        EXPECT_EQ(active, nullptr) << "in front: " << NameOf(active);
        EXPECT_TRUE(elsewhere.active()) << "the other program lost the activation";
        // the keys the person types next (into whichever window has them)
        (void)morv::testing::RunCommand("xdotool type --delay 50 ' k'");
        EXPECT_TRUE(elsewhere.reads(" k")) << "the keys did not reach the other program";
        const std::vector<std::string> told = elsewhere.lines();
        EXPECT_EQ(std::count(told.begin() + static_cast<std::ptrdiff_t>(before), told.end(), "inactive"), 0)
            << "the other program lost the activation for a while";
        EXPECT_FALSE(window->openWindow(MainButton::AllPrint)) << "a Space pressed a button of the main window";
    }
}


// A person in a result window, or in a dialog of the results frame (its depth scale), when a run
// ends: the window goes, the dialog with the frame, and the main window the window was opened
// from takes the keys. From the frame's dialog nothing was left active on a display without a
// window manager.
TEST_F(FirstAnalysisTest, APersonInAResultWindowAtARunsEndHasTheKeysInTheMainWindow) {
    firstAnalysis();
    if (HasFatalFailure()) return;
    QPointer<resultwin::MDIFrmResult> frame;
    auto openFrame = [&]() -> QWidget* {
        frame = qobject_cast<resultwin::MDIFrmResult*>(open("comViewResult", MainButton::ViewResult, "x"));
        return frame;
    };
    struct Row {
        const char* what;
        std::function<QWidget*()> in;  // the window the person is in, opened
    };
    const Row rows[] = {
        {"the result report", [&] { return open("comAllPrint", MainButton::AllPrint, "x"); }},
        {"the results frame", openFrame},
        {"the results frame's depth scale",
         [&]() -> QWidget* {
             if (!openFrame()) return nullptr;
             ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
             if (!frame->depthView()) return nullptr;
             ChooseFromMenuBar(*frame->depthView(), {"ﾌｧｲﾙ", "深度スケール"});
             return frame->depthScaleDialog();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        dialog.setNextFile((dataFolder() / "first.dat").string());
        click("comSave");
        QWidget* in = row.in();
        ASSERT_TRUE(in);
        in->activateWindow();  // as a click into it
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == in; }, 2000));
        click("comMorv2");
        EXPECT_FALSE(window->openWindow(MainButton::AllPrint) || window->openWindow(MainButton::ViewResult))
            << "the result windows stayed";
        QWidget* active = ActiveOnceSettled();
        EXPECT_EQ(active, window.get()) << "in front: " << NameOf(active);
    }
}


// ---- a screen smaller than the windows

// Whether the whole of a control is on the screen and in sight in its window: inside the free
// area of its screen, and inside every window part that holds it (the scrolled contents of a
// window larger than the screen, the workspace of the results frame).
bool InSight(const QWidget* w) {
    if (!w->isVisible()) return false;
    const QRect at(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (!w->screen()->availableGeometry().contains(at)) return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (!QRect(p->mapToGlobal(QPoint(0, 0)), p->size()).contains(at)) return false;
    return true;
}

// Turns the mouse wheel over the window part that cuts a control off, as a person scrolls to
// it (sideways where a side cuts it off), until the control is in sight or nothing scrolls.
bool ScrollIntoSight(QWidget* w) {
    for (int turn = 0; turn < 80 && !InSight(w); ++turn) {
        QAbstractScrollArea* area = nullptr;
        QRect at;
        for (QWidget* p = w->parentWidget(); p && !area; p = p->isWindow() ? nullptr : p->parentWidget()) {
            auto* a = qobject_cast<QAbstractScrollArea*>(p);
            if (!a) continue;
            at = QRect(w->mapTo(a->viewport(), QPoint(0, 0)), w->size());
            if (!a->viewport()->rect().contains(at)) area = a;
        }
        if (!area) return false;
        const QRect port = area->viewport()->rect();
        const bool across = at.left() < port.left() || at.right() > port.right();
        const int towards = across ? (at.left() < port.left() ? 120 : -120) : (at.top() < port.top() ? 120 : -120);
        QWheelEvent wheel(QPointF(port.center()), QPointF(area->viewport()->mapToGlobal(port.center())), QPoint(),
                          across ? QPoint(towards, 0) : QPoint(0, towards), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        QApplication::processEvents();
    }
    return InSight(w);
}

// Every window of the program on a screen smaller than it (the entries of CMake run this on a
// 1600x1200 screen scaled by 2 and on a 1024x600 screen): each button a person needs can be
// scrolled onto the screen, and a click on its closing button does what the button says. On a
// screen that holds the windows nothing is scrolled and the same holds.
class SmallScreenTest : public FirstAnalysisTest {};

TEST_F(SmallScreenTest, EveryWindowsButtonsCanBeReachedAndItsClosingButtonDoesWhatItSays) {
    firstAnalysis();
    if (HasFatalFailure()) return;
    QPointer<layers::frmLayer> layer;
    resultwin::MDIFrmResult* frame = nullptr;
    histories::FrmViewWave* waves = nullptr;
    std::unique_ptr<picreport::frmAllPrint> pictures;
    auto openLayer = [&] { return layer = qobject_cast<layers::frmLayer*>(open("comLAYER", MainButton::Layer, "x")); };
    auto aid = [&](int column, const char* button) {
        return [&, column, button]() -> QWidget* { return openLayer() ? openLayer7Aid(layer, column, button) : nullptr; };
    };
    auto openFrame = [&]() -> QWidget* {
        if (!frame) frame = qobject_cast<resultwin::MDIFrmResult*>(open("comViewResult", MainButton::ViewResult, "x"));
        return frame;
    };
    auto fromDepthView = [&](QString menu, QString entry, bool axis) {
        return [&, menu, entry, axis]() -> QWidget* {
            if (!openFrame()) return nullptr;
            ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
            ChooseFromMenuBar(*frame->depthView(), {menu, entry});
            return axis ? static_cast<QWidget*>(frame->axisSettingsDialog()) : frame->depthScaleDialog();
        };
    };
    auto gone = [](QWidget* w) { return !w || !w->isVisible(); };
    struct Row {
        const char* what;
        std::function<QWidget*()> open;
        std::vector<const char*> reached;  // the buttons a person needs, the closing one last
        std::function<bool(QWidget*)> done;  // what the closing button did
    };
    const Row rows[] = {
        // the results first: a step dialog closed with its button takes them away
        {"result report", [&] { return open("comAllPrint", MainButton::AllPrint, "x"); },
         {"comDep", "comSTR", "comWave", "comClose"}, gone},
        {"axis settings dialog", fromDepthView("編集", "表示項目の設定", true), {"comCansel", "comClose"}, gone},
        {"depth scale dialog", fromDepthView("ﾌｧｲﾙ", "深度スケール", false), {"comClose"}, gone},
        {"stress-strain viewer",
         [&]() -> QWidget* {
             if (!openFrame()) return nullptr;
             ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "応力経路"});
             return frame->findChild<histories::frmViewSTR*>();
         },
         {"comSelect", "comPrint", "comSave", "comEND"}, gone},
        {"page plan editor", [&]() -> QWidget* { return openFrame() ? openWaveViewer(frame, waves) : nullptr; },
         {"comDraw"}, [&](QWidget* w) { return gone(w) && waves && waves->isEnabled(); }},
        {"picture report",
         [&]() -> QWidget* {
             pictures = std::make_unique<picreport::frmAllPrint>(session);
             pictures->show();
             return pictures.get();
         },
         {"comBefore", "comNext", "comPrintOut", "comClose"}, gone},
        {"title dialog", [&] { return open("comTITLE", MainButton::Title, "x"); }, {"comClose"}, gone},
        {"basic-data dialog", [&] { return open("comINIT", MainButton::Init, "x"); }, {"comClose"}, gone},
        {"soil profile editor", openLayer,
         {"comTauGanma", "comTauPhai", "comPhaiTau", "comPhaiOhsaki", "comReCal", "comCheck", "comSample", "comCancel",
          "comClose"},
         gone},
        {"strength calculator", aid(28, "comCalR"), {"comCal", "comClose", "comCancel"},
         [&](QWidget* w) { return gone(w) && layer && layer->isEnabled(); }},
        {"element simulation, not adopting", aid(30, "comCalBpBu"), {"comSimSamp", "CalKarvel2", "comClose", "comCansel"},
         [&](QWidget* w) { return gone(w) && layer && layer->isEnabled(); }},
        {"element simulation, adopting", aid(30, "comCalBpBu"), {"comCansel", "comClose"},
         [&](QWidget* w) { return gone(w) && layer && layer->isEnabled(); }},
        {"soil profile editor after its aids", [&] { return layer ? static_cast<QWidget*>(layer) : openLayer(); },
         {"comClose"}, gone},
        {"input-motion dialog", [&] { return open("comWave", MainButton::Wave, "x"); },
         {"comWaveFile", "comSampl", "comWView", "comCansel", "comClose"}, gone},
        {"output selection", [&] { return open("comWaveSet", MainButton::WaveSet, "x"); }, {"comClose"}, gone},
        {"deck message", [&] { return open("comMakeDat", MainButton::MakeDat, "x"); }, {"comOK"}, gone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QPointer<QWidget> w = row.open();
        ASSERT_TRUE(w);
        QApplication::processEvents();
        // the window itself, frame and all, on the screen
        const QRect screen = w->window()->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(w->window()->frameGeometry()))
            << "window at " << w->window()->frameGeometry().x() << "," << w->window()->frameGeometry().y() << " "
            << w->window()->frameGeometry().width() << "x" << w->window()->frameGeometry().height();
        QAbstractButton* closing = nullptr;
        for (const char* name : row.reached) {
            closing = in<QAbstractButton>(w, name);
            ASSERT_TRUE(closing) << name;
            EXPECT_TRUE(ScrollIntoSight(closing)) << name << " out of reach";
        }
        shotOfTheScreen(w, row.what);
        QTest::mouseClick(closing, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(row.done(w)) << "its " << row.reached.back() << " did not close it";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The keys alone reach every control of a window larger than the screen: Tab from its first box
// round the whole window brings each control it reaches into view, in the scrolled window and in
// the results frame's workspace; Space on the element simulation's 採用しないで閉じる closes it.
TEST_F(SmallScreenTest, TabBringsEveryControlIntoViewAndSpacePressesIt) {
    resultwin::MDIFrmResult* frame = nullptr;
    histories::FrmViewWave* waves = nullptr;
    histories::FrmWFormat* plan = firstAnalysisToThePlanEditor(frame, waves);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(plan);
    auto* layer = qobject_cast<layers::frmLayer*>(open("comLAYER", MainButton::Layer, "x"));
    ASSERT_TRUE(layer);
    const struct {
        const char* what;
        std::function<QWidget*()> open;
        const char* first;
    } rows[] = {
        {"page plan editor", [&]() -> QWidget* { return plan; }, "txtNP"},
        {"element simulation", [&] { return openLayer7Aid(layer, 30, "comCalBpBu"); }, "TxtSimTitle"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QPointer<QWidget> w = row.open();
        ASSERT_TRUE(w);
        QApplication::setActiveWindow(w->window());
        QWidget* first = in<QWidget>(w, row.first);
        ASSERT_TRUE(first);
        first->setFocus(Qt::MouseFocusReason);
        std::set<std::string> reached;
        for (int k = 0; k < 300; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            ASSERT_TRUE(now);
            if (now == first) break;
            reached.insert(now->objectName().toStdString());
            EXPECT_TRUE(InSight(now)) << "Tab reached " << now->objectName().toStdString() << " out of sight";
        }
        EXPECT_GT(reached.size(), 10u);
    }
    // the element simulation is open: its 採用しないで閉じる pressed by the keys
    QPointer<QWidget> sim = FindWindow("frmKarvel2");
    ASSERT_TRUE(sim);
    auto* cancel = in<QAbstractButton>(sim, "comCansel");
    ASSERT_TRUE(cancel);
    for (int k = 0; k < 80 && QApplication::focusWidget() != cancel; ++k)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), cancel);
    EXPECT_TRUE(InSight(cancel));
    QTest::keyClick(cancel, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_TRUE(!sim || !sim->isVisible());
    EXPECT_TRUE(layer->isEnabled());
}

}  // namespace
}  // namespace morv::app::testing

namespace morv::app::testing {
namespace {

using platform::testing::BackTab;
using platform::testing::FocusName;
using platform::testing::Key;
using platform::testing::Round;

// The window that has the keyboard, by its object name ("" when none has).
std::string KeysWindow() {
    const QWidget* f = QApplication::focusWidget();
    return f ? f->window()->objectName().toStdString() : std::string();
}

// Tab pressed until the control `name` of the window that has the keyboard has it (at most
// 150 keys: the output selection holds 70 check boxes).
bool TabToControl(const std::string& name) {
    for (int i = 0; i < 150 && FocusName() != KeysWindow() + "/" + name; ++i) Key(Qt::Key_Tab);
    return FocusName() == KeysWindow() + "/" + name;
}

// An entry of a menu bar chosen with keys alone: Alt opens the bar of the window that has the
// keyboard (or, in a child window of its own bar, that bar's first menu), Right goes on to the
// menu that holds `entry`, Down opens it and goes on to the entry, Enter chooses it. False when
// the keys never reached the menu or the entry.
bool ChooseByKeys(const QAction* entry) {
    const QMenu* menu = nullptr;
    for (QObject* o : entry->associatedObjects())
        if (auto* m = qobject_cast<const QMenu*>(o)) menu = m;
    if (!menu) return false;
    Key(Qt::Key_Alt);
    QApplication::processEvents();  // a bar that opens once the key is handled
    for (int i = 0; i < 8 && QApplication::activePopupWidget() != menu; ++i) {
        const auto* bar = qobject_cast<const QMenuBar*>(QApplication::focusWidget());
        const bool atTheMenu = bar && bar->activeAction() && bar->activeAction()->menu() == menu;
        if (!QApplication::activePopupWidget() && !bar) return false;  // Alt opened no bar
        Key(atTheMenu ? Qt::Key_Down : Qt::Key_Right);
    }
    for (int i = 0; i < 8 && QApplication::activePopupWidget() == menu && menu->activeAction() != entry; ++i)
        Key(Qt::Key_Down);
    if (QApplication::activePopupWidget() != menu || menu->activeAction() != entry) {
        for (int k = 0; k < 4 && (QApplication::activePopupWidget() || qobject_cast<QMenuBar*>(QApplication::focusWidget())); ++k)
            Key(Qt::Key_Escape);
        return false;
    }
    Key(Qt::Key_Return);
    return true;
}

}  // namespace

// The results frame's depth view used with keys alone: each command of the view's own menus is
// chosen with Alt, the arrows and Enter (its menus stand in a bar of its own inside the
// workspace, which Alt never reached: Alt took the frame's bar alone, so the depth scale, the
// print, the axis settings and the close were for the mouse only), and the frame's own menu stays
// in reach from there (Right past the view's last menu); a dialog the view opens, closed with its
// "閉じる" reached by Tab and Space, gives the keys back to the frame. In order, each row from
// where the one before left the keys.
TEST_F(FirstAnalysisTest, TheDepthViewsCommandsAreChosenWithKeysAlone) {
    firstAnalysis();
    if (HasFatalFailure()) return;
    auto* frame = qobject_cast<resultwin::MDIFrmResult*>(open("comViewResult", MainButton::ViewResult, "results"));
    ASSERT_TRUE(frame);
    ASSERT_TRUE(ChooseByKeys(frame->findChild<QAction*>("menResDep")));
    resultwin::FrmResDep* depth = frame->depthView();
    ASSERT_TRUE(depth);
    const QWidget* depthHolder = depth->parentWidget();
    auto current = [&](const char* title) {
        const QMdiSubWindow* s = frame->findChild<QMdiArea*>()->currentSubWindow();
        return s && s->windowTitle().startsWith(QString::fromUtf8(title));
    };
    const struct {
        const QWidget* of;              // the window whose menus hold the entry
        const char* entry;              // the entry chosen
        std::function<QWidget*()> opens;  // the dialog it opens (none: null)
        std::function<bool()> done;     // what the entry did, the dialog closed
    } rows[] = {
        {depth, "menScaleDep", [&]() -> QWidget* { return frame->depthScaleDialog(); }, [&] { return !frame->depthScaleDialog(); }},
        {depth, "menSelectV", [&]() -> QWidget* { return frame->axisSettingsDialog(); }, [&] { return !frame->axisSettingsDialog(); }},
        {frame, "menOBIT", {}, [&] { return current("応力ひずみ関係と応力経路の表示"); }},
        {frame, "menResDep", {}, [&] { return current("最大応答値深度分布"); }},
        {depth, "menClose", {}, [&] { return !depthHolder->isVisible(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        const auto* entry = row.of->findChild<QAction*>(row.entry);
        ASSERT_TRUE(entry);
        EXPECT_TRUE(ChooseByKeys(entry)) << "the entry is out of the keys' reach";
        if (row.opens) {
            QWidget* dialog = row.opens();
            ASSERT_TRUE(dialog);
            ASSERT_TRUE(QTest::qWaitFor([&] { return KeysWindow() == dialog->objectName().toStdString(); }, 2000))
                << "the dialog has not the keys: " << FocusName();
            ASSERT_TRUE(TabToControl("comClose"));
            Key(Qt::Key_Space);
            EXPECT_TRUE(QTest::qWaitFor([&] { return KeysWindow() == frame->objectName().toStdString(); }, 2000))
                << "the keys went to " << FocusName();
        }
        EXPECT_TRUE(row.done());
    }
}

// Whether Tab goes round the window that has the keyboard and comes back where it began, and
// Shift+Tab goes the same round backwards: no control holds the keys in either direction.
void ExpectRoundsBothWays(bool backwards = true) {
    const std::string start = FocusName();
    const std::vector<std::string> forth = Round(true);
    ASSERT_FALSE(forth.empty());
    EXPECT_EQ(forth.back(), start) << "Tab never came back to " << start;
    EXPECT_GT(forth.size(), 1u) << "Tab stays on " << start;
    if (!backwards) return;
    std::vector<std::string> back = Round(false);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back(), start) << "Shift+Tab never came back to " << start;
    back.pop_back();
    std::reverse(back.begin(), back.end());
    back.push_back(start);
    EXPECT_EQ(back, forth) << "Shift+Tab goes another way than Tab";
}

// A whole analysis by keys alone, as a person without a mouse goes: Tab to a button of the main
// window and Space; in each window it opens, Tab and Shift+Tab go round and come back, the
// window's own steps are taken by Tab and Space, and its closing button, so pressed, gives the
// keys back to the main window on the button that opened it (never on "終了"); then the save, the
// run, which leaves the keys on "結果表示", and the report, whose "閉じる" gives them back there.
TEST_F(FirstAnalysisTest, AWholeAnalysisByKeysAlone) {
    start(ProgramWindows((installation / "").string(), &dialog));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const std::string end = "frmMain/comEnd";
    auto press = [](const char* control) {
        ASSERT_TRUE(TabToControl(control)) << control << " is out of the keys' reach from " << FocusName();
        Key(Qt::Key_Space);
        QTest::qWait(50);  // as a person waits for the window
    };
    dialog.setNextFile((dataFolder() / "keys").string());
    press("comNew");
    EXPECT_EQ(FocusName(), "frmMain/comNew");
    const struct {
        const char* button;            // the main window's button
        const char* window;            // the window it opens
        std::vector<const char*> steps;  // the window's buttons pressed before its closing one
        bool backwards;                // Shift+Tab goes round too
    } rows[] = {
        {"comTITLE", "frmTITLE", {}, true},
        {"comINIT", "frmINIT", {}, true},
        // Shift+Tab from the soil editor's edit box is the edit box's own matter (its tests)
        {"comLAYER", "frmLayer", {"comSample"}, false},
        {"comWave", "frmWAVE", {"comSampl", "comWView"}, true},
        {"comWaveSet", "frmWaveSet", {"comDOWN", "comUP"}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        press(row.button);
        ASSERT_EQ(KeysWindow(), row.window);
        ExpectRoundsBothWays(row.backwards);
        for (const char* step : row.steps) {
            messages.setNextAnswer(true);  // the sample profile in place of the one shown
            press(step);
            EXPECT_EQ(KeysWindow(), row.window) << "after " << step;
        }
        press("comClose");
        EXPECT_EQ(FocusName(), std::string("frmMain/") + row.button);
    }
    ASSERT_EQ(session.caseData.StepState.substr(0, 5), "11111");
    dialog.setNextFile((dataFolder() / "keys").string());
    press("comSave");
    EXPECT_EQ(FocusName(), "frmMain/comSave");
    press("comMorv2");
    EXPECT_EQ(FocusName(), "frmMain/comAllPrint");
    press("comAllPrint");
    ASSERT_TRUE(QTest::qWaitFor([] { return KeysWindow() == "frmAllvsPrint"; }, 2000)) << FocusName();
    ExpectRoundsBothWays();
    press("comNextPage");
    press("comClose");
    EXPECT_EQ(FocusName(), "frmMain/comAllPrint");
    ExpectRoundsBothWays();
    EXPECT_NE(FocusName(), end);
}

}  // namespace morv::app::testing
