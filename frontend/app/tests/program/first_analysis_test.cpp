// A new user's first analysis through the program's own windows: a new case, its title and
// basic data, the sample soil profile, the sample input motion, a few output histories, the
// save, a run of the real engine and the result button. With MORV_SCREENSHOTS naming a folder,
// every window the scenario opens is saved there as a PNG picture for a person to look at
// (run it under xvfb-run; see the README).
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/program/program_windows.h"
#include "window_fixture.h"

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

// The files the engine works with while it runs; none may be left after the run.
bool IsEngineWorkFile(const fs::path& p) {
    const std::string name = p.filename().string();
    return name == "FORT.5" || name == "F.20" || name.rfind("MORVENTA.", 0) == 0;
}

class FirstAnalysisTest : public MainWindowTest {
protected:
    FirstAnalysisTest() : home_(FreshFolder()) {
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

    // The window of a button, opened by a click.
    QWidget* open(const char* buttonName, MainButton b, const char* shotName) {
        click(buttonName);
        QWidget* w = window->openWindow(b);
        EXPECT_TRUE(w) << buttonName;
        if (w) {
            EXPECT_TRUE(w->isVisible()) << buttonName;
        }
        shot(w, shotName);
        return w;
    }

    void expectMarks(const char* state) {
        EXPECT_EQ(session.caseData.StepState, state);
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(mark(k)->isVisible(), state[k - 1] == '1') << "mark " << k;
    }

    fs::path home_;
    QByteArray oldHome_;
    QString shots_;
    int shotCount_ = 0;
};

TEST_F(FirstAnalysisTest, SampleProfileAndSampleMotionRunToTheResults) {
    start(ProgramWindows((installation / "").string(), &dialog));
    shot(window.get(), "main-start");

    dialog.setNextFile((dataFolder() / "first").string());
    click("comNew");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    expectMarks("00000");

    QWidget* title = open("comTITLE", MainButton::Title, "title");
    ASSERT_TRUE(title);
    in<QLineEdit>(title, "txtTITLE")->setText("FIRST ANALYSIS");
    press(title, "comClose");
    EXPECT_FALSE(window->openWindow(MainButton::Title));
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
    in<QCheckBox>(waveSet, "chkPWP(2)")->click();  // the pore pressure of layer 3
    shot(waveSet, "output-selection-chosen");
    press(waveSet, "comClose");
    expectMarks("11111");

    dialog.setNextFile((dataFolder() / "first").string());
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
    const fs::path results = dataFolder() / "first";
    EXPECT_TRUE(fs::is_regular_file(results / "result.lst"));
    ASSERT_TRUE(fs::is_regular_file(results / "ResultW.out"));
    const std::vector<std::string> rows = Lines(ReadFile(results / "ResultW.out"));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "   time(s), Lay01 ACC., Lay02 STRS, Lay03 PWPR");
    // one row for each of the 2688 samples of the input wave (53.76 s at 0.02 s)
    EXPECT_EQ(rows.size(), 1u + 2688u);
    for (const fs::path& folder : {dataFolder(), results, installation})
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_FALSE(IsEngineWorkFile(e.path())) << e.path();

    // The store holds a slot for every wave step of the run, the start included: 53.76 s at
    // 0.02 s are 2688 intervals, so 2689 instants from 0 to 53.76 s.
    EXPECT_EQ(session.results.ResStepCount(), 2689);

    QWidget* report = open("comAllPrint", MainButton::AllPrint, "report");
    ASSERT_TRUE(report);
    if (window->findChild<QPushButton*>("comViewResult") &&
        window->findChild<QPushButton*>("comViewResult")->isVisible() && button("comViewResult")->isEnabled())
        open("comViewResult", MainButton::ViewResult, "results");
}

}  // namespace
}  // namespace morv::app::testing
