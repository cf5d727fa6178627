// Text pasted, middle-clicked or dropped into the boxes of the program's windows, as a person
// brings it from a spreadsheet or a text file: a number box keeps the first cell of a row or a
// column, a text box the first line, and the saved case file, the deck and the run hold what the
// boxes show.
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/case_file.h"
#include "app/program/program_windows.h"
#include "layers/frm_layer.h"
#include "platform/grid_view.h"
#include "platform/tests/grid_cell.h"
#include "platform/tests/paste_routes.h"
#include "text/cp932.h"
#include "window_fixture.h"

namespace morv::app::testing {
namespace {

using platform::testing::PasteRoute;
using platform::testing::PasteRoutes;
using platform::testing::PastedNumberTexts;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A number box of a step window: the value pasted (as the first cell) and where the saved case
// file holds it.
struct NumberBox {
    const char* name;
    QString value;
    std::function<double(const CaseData&)> stored;
    double expected;
};

struct StepWindow {
    const char* button;
    MainButton step;
    std::vector<NumberBox> boxes;
};

// Every other number box of a window that a person can paste into, given the pasted text around
// the value it shows: it shows that value back (what its window then reads).
void ExpectEveryOtherNumberBoxKeepsItsValue(QWidget* window, const PasteRoute& route, const QString& pasted,
                                            const std::set<QString>& checked) {
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (checked.count(box->objectName()) || !box->isVisible() || !box->isEnabled() || box->isReadOnly() ||
            box->property("takesText").toBool() || box->text().trimmed().isEmpty())
            continue;
        const QString value = box->text().trimmed();
        route.put(box, pasted.arg(value));
        EXPECT_EQ(box->text().trimmed(), value) << box->objectName().toStdString();
    }
}

class PastedTextTest : public MainWindowTest {
protected:
    // A new case with the sample profile and the sample motion, saved once.
    void startCase() {
        start(ProgramWindows((installation / "").string(), &dialog));
        fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "ELCenNS.acc", installation / "ELCenNS.acc");
        dialog.setNextFile((dataFolder() / "paste").string());
        click("comNew");
        for (const auto& [button, step] : {std::pair{"comTITLE", MainButton::Title}, std::pair{"comINIT", MainButton::Init}}) {
            QWidget* w = open(button, step);
            ASSERT_TRUE(w) << button;
            press(w, "comClose");
        }
        QWidget* layer = open("comLAYER", MainButton::Layer);
        ASSERT_TRUE(layer);
        messages.setNextAnswer(true);  // replace the profile by the sample
        press(layer, "comSample");
        messages.shown.clear();
        press(layer, "comClose");
        QWidget* wave = open("comWave", MainButton::Wave);
        ASSERT_TRUE(wave);
        press(wave, "comSampl");  // "Sample Data"
        press(wave, "comClose");
        ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    }
    QWidget* open(const char* button, MainButton step) {
        click(button);
        QWidget* w = window->openWindow(step);
        if (w) QApplication::setActiveWindow(w);
        return w;
    }
    // The case saved under a new name; the case read back from its file.
    CaseData saved(const std::string& name) {
        const fs::path path = dataFolder() / (name + ".dat");
        dialog.setNextFile(path.string());
        click("comSave");
        CaseFileRead r = readCaseFile(path, session.caseData);
        EXPECT_TRUE(r.ok) << r.error;
        return r.caseData;
    }
};

// Every number box of the case's step windows and of the soil profile editor, given a spreadsheet's
// row and column, a line with its line end and a value with blanks around, by every route: the
// saved case file holds the first cell, and the box showed it.
TEST_F(PastedTextTest, EveryNumberBoxOfTheCaseKeepsThePastedFirstCell) {
    startCase();
    if (HasFatalFailure()) return;
    auto whole = [](auto field) { return [field](const CaseData& c) { return static_cast<double>(c.*field); }; };
    const std::vector<StepWindow> windows = {
        {"comTITLE", MainButton::Title,
         {{"txtIRNM", "3", whole(&CaseData::IRNM), 3}, {"txtIRVMAX", "4", whole(&CaseData::IRVMAX), 4}}},
        {"comINIT", MainButton::Init,
         {{"txtACG", "9.8", whole(&CaseData::ACG), 9.8f},
          {"txtRHOW", "1.02", whole(&CaseData::RHOW), 1.02f},
          {"txtMS", "1.5", whole(&CaseData::MS), 1.5f},
          {"txtNREV", "40", whole(&CaseData::NREV), 40},
          {"txtALPHA", "0.5", whole(&CaseData::ALPHA), 0.5f},
          {"txtBETA", "0.002", whole(&CaseData::BETA), 0.002f}}},
        {"comWave", MainButton::Wave,
         {{"txtNDATA", "2000", whole(&CaseData::NDATA), 2000},
          {"txtDT", "0.02", whole(&CaseData::DT), 0.02f},
          {"txtTEND", "30", whole(&CaseData::TEND), 30},
          {"txtPMUL", "0.8", whole(&CaseData::PMUL), 0.008f},  // held as a hundredth
          {"txtPMAX", "1.5", whole(&CaseData::PMAX), 0.015f},
          {"txtNSKP", "2", whole(&CaseData::NSKP), 2},
          {"txtIWDIV", "4", whole(&CaseData::IWDIV), 4}}},
    };
    int saves = 0;
    for (const PasteRoute& route : PasteRoutes()) {
        for (const auto& pasted : PastedNumberTexts()) {
            SCOPED_TRACE(std::string(route.name) + ", " + pasted.name);
            bool routeExists = true;
            for (const StepWindow& s : windows) {
                QWidget* w = open(s.button, s.step);
                ASSERT_TRUE(w) << s.button;
                if (auto* rayleigh = w->findChild<QRadioButton*>("optIDAMP(2)")) rayleigh->click();
                for (const NumberBox& b : s.boxes) {
                    auto* box = in<QLineEdit>(w, b.name);
                    ASSERT_TRUE(box);
                    routeExists = route.put(box, pasted.text.arg(b.value));
                    if (!routeExists) break;
                    EXPECT_EQ(box->text().trimmed(), b.value) << b.name;
                }
                press(w, "comClose");
                ASSERT_TRUE(messages.shown.empty()) << s.button << ": " << messages.shown[0].text;
                if (!routeExists) break;
            }
            if (!routeExists) break;  // no such route on this desktop

            // the soil profile editor: layer 2's thickness through the box over its cell, the
            // layer count and the water table
            QWidget* layer = open("comLAYER", MainButton::Layer);
            ASSERT_TRUE(layer);
            auto* grid = in<platform::GridView>(layer, "MSFlexGrid1");
            auto* cell = in<QLineEdit>(layer, "txtGridData");
            platform::testing::ClickGridCell(*grid, 2, 2);
            ASSERT_TRUE(cell->isVisible());
            route.put(cell, pasted.text.arg("2.5"));
            EXPECT_EQ(cell->text().trimmed(), "2.5");
            QTest::keyClick(cell, Qt::Key_Return);
            // the counts as they stand, pasted back
            const int nl = session.caseData.NL, nlw = session.caseData.NLW;
            for (const char* name : {"txtNlay", "txtWlay"}) {
                auto* box = in<QLineEdit>(layer, name);
                const QString value = box->text();
                route.put(box, pasted.text.arg(value));
                EXPECT_EQ(box->text().trimmed(), value) << name;
                QTest::keyClick(box, Qt::Key_Return);
            }
            ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
            press(layer, "comClose");
            ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;

            const CaseData c = saved("paste" + std::to_string(++saves));
            for (const StepWindow& s : windows)
                for (const NumberBox& b : s.boxes) EXPECT_FLOAT_EQ(b.stored(c), b.expected) << b.name;
            EXPECT_FLOAT_EQ(c.LayThick[2], 2.5f);
            EXPECT_EQ(c.NL, nl);
            EXPECT_EQ(c.NLW, nlw);
        }
    }
    EXPECT_GE(saves, 4 * 4);
}

// The calibration aids of the soil profile editor: the strength calculator's N value, effective
// overburden and fines content, and the element simulation's Bp and Bu, each given the pasted
// texts by every route; what the aids adopt into layer 7 is computed from the first cells. Every
// other number box of both aids shows the first cell of what is pasted into it.
TEST_F(PastedTextTest, TheCalibrationAidsComputeAndAdoptFromThePastedFirstCells) {
    startCase();
    if (HasFatalFailure()) return;
    for (const PasteRoute& route : PasteRoutes()) {
        for (const auto& pasted : PastedNumberTexts()) {
            SCOPED_TRACE(std::string(route.name) + ", " + pasted.name);
            auto* layer = qobject_cast<layers::frmLayer*>(open("comLAYER", MainButton::Layer));
            ASSERT_TRUE(layer);
            auto* grid = in<platform::GridView>(layer, "MSFlexGrid1");
            auto clickCell = [&](int r, int c) { platform::testing::ClickGridCell(*grid, r, c); };
            // sand of N 10 at 1 kgf/cm2 with 20 % fines: R20 0.1598 and R5 0.2029
            clickCell(7, 28);
            press(layer, "comCalR");
            QWidget* calR = layer->window()->findChild<QWidget*>("frmCalR");
            if (!calR)
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == "frmCalR" && w->isVisible()) calR = w;
            ASSERT_TRUE(calR);
            bool routeExists = true;
            for (const auto& [name, value] : {std::pair{"txtN", "10"}, std::pair{"txtSigv", "1.0"}, std::pair{"txtSG", "20"}}) {
                auto* box = in<QLineEdit>(calR, name);
                routeExists = route.put(box, pasted.text.arg(value));
                if (!routeExists) break;
                EXPECT_EQ(box->text().trimmed(), value) << name;
            }
            ExpectEveryOtherNumberBoxKeepsItsValue(calR, route, pasted.text, {"txtN", "txtSigv", "txtSG"});
            press(calR, "comCal");
            press(calR, "comClose");  // adopts the two ratios
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!routeExists) {
                press(layer, "comCancel");
                break;  // no such route on this desktop
            }
            EXPECT_NEAR(layer->editor().table.EditR20[7], 0.1598f, 0.00021f);
            EXPECT_FLOAT_EQ(layer->editor().table.EditR5[7], 0.2029f);

            clickCell(7, 30);
            press(layer, "comCalBpBu");
            QWidget* karvel = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmKarvel2" && w->isVisible()) karvel = w;
            ASSERT_TRUE(karvel);
            auto* title = in<QLineEdit>(karvel, "TxtSimTitle");
            route.put(title, "Layer\t7\r\nsecond line");
            EXPECT_EQ(title->text(), "Layer 7");
            for (const auto& [name, value] : {std::pair{"TxtBp", "2.5"}, std::pair{"TxtBu", "0.2"}}) {
                auto* box = in<QLineEdit>(karvel, name);
                route.put(box, pasted.text.arg(value));
                EXPECT_EQ(box->text().trimmed(), value) << name;
            }
            ExpectEveryOtherNumberBoxKeepsItsValue(karvel, route, pasted.text, {"TxtBp", "TxtBu"});
            press(karvel, "comClose");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FLOAT_EQ(layer->editor().table.EditBp[7], 2.5f);
            EXPECT_FLOAT_EQ(layer->editor().table.EditBu[7], 0.2f);
            EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
            messages.shown.clear();
            press(layer, "comCancel");
        }
    }
}

// The title and the wave format given a line break and a tab by every route: each box keeps the
// first line, a tab as a blank; the case file holds what the boxes show and the engine runs the
// deck. A tab another program put into the saved title is read as a blank, which the title
// dialog shows and the next save writes.
TEST_F(PastedTextTest, TheTextBoxesKeepThePastedFirstLineAndTheRunTakesIt) {
    startCase();
    if (HasFatalFailure()) return;
    int saves = 0;
    for (const PasteRoute& route : PasteRoutes()) {
        SCOPED_TRACE(route.name);
        QWidget* title = open("comTITLE", MainButton::Title);
        ASSERT_TRUE(title);
        if (!route.put(in<QLineEdit>(title, "txtTITLE"), "SITE\tA\r\nsecond line")) {
            press(title, "comClose");
            continue;  // no such route on this desktop
        }
        EXPECT_EQ(in<QLineEdit>(title, "txtTITLE")->text(), "SITE A");
        press(title, "comClose");
        QWidget* wave = open("comWave", MainButton::Wave);
        ASSERT_TRUE(wave);
        route.put(in<QLineEdit>(wave, "txtFORMT"), "(8F10.2)\r\n");
        EXPECT_EQ(in<QLineEdit>(wave, "txtFORMT")->text(), "(8F10.2)");
        press(wave, "comClose");
        ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
        const CaseData c = saved("text" + std::to_string(++saves));
        EXPECT_EQ(c.TITLE, "SITE A");
        EXPECT_EQ(c.FORMT, "(8F10.2)");
    }

    // the remaining steps, the case saved and run
    QWidget* init = open("comINIT", MainButton::Init);
    ASSERT_TRUE(init);
    press(init, "comClose");
    QWidget* waveSet = open("comWaveSet", MainButton::WaveSet);
    ASSERT_TRUE(waveSet);
    press(waveSet, "comClose");
    const fs::path path = dataFolder() / "run.dat";
    dialog.setNextFile(path.string());
    click("comSave");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    click("comMorv2");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    const std::string listing = text::fromCp932(ReadBytes(dataFolder() / "run" / "result.lst"));
    EXPECT_NE(listing.find("SITE A"), std::string::npos) << "the listing does not carry the title";
    EXPECT_EQ(session.results.ResStepCount(), 2689) << "the run did not read the whole wave";

    // another program puts a tab into the saved title: the case loads with a blank in its place,
    // which the title dialog shows, and saves and runs
    std::string bytes = ReadBytes(path);
    const std::size_t at = bytes.find("SITE A");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 6, "SITE\tB");
    { std::ofstream(path, std::ios::binary) << bytes; }
    dialog.setNextFile(path.string());
    click("comLoadControl");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_EQ(session.caseData.TITLE, "SITE B");
    dialog.setNextFile((dataFolder() / "again").string());
    click("comReContrl");  // the name to save under
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    QWidget* title = open("comTITLE", MainButton::Title);
    ASSERT_TRUE(title);
    EXPECT_EQ(in<QLineEdit>(title, "txtTITLE")->text(), "SITE B");
    press(title, "comClose");
    EXPECT_EQ(saved("again").TITLE, "SITE B");
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
}

}  // namespace
}  // namespace morv::app::testing
