// The windows open on a case when a command replaces the case (既存ファイルの読込, 新規解析, the deck
// import): each step window, the soil profile editor with its calibration aids, the deck preview
// and the result windows go with the case they were opened on, and nothing of them reaches the
// case that comes. Where one holds typed input the case does not hold, the program asks first,
// and No leaves the case and the windows as they were. Beside them the neighbours of the rule: the
// result windows when a run replaces the results they show, the output selection when another
// step stores into the case it shows, and the results frame's dialogs when the frame goes. Driven
// through the program's own windows with clicks, typed keys, menus and scripted answers.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "app/case_commands.h"
#include "app/case_file.h"
#include "app/deck_import.h"
#include "app/deck_writer.h"
#include "app/program/program_windows.h"
#include "app/wave_set_logic.h"
#include "app/tests/program/menu_bar.h"
#include "app/workspace.h"
#include "histories/frm_view_str.h"
#include "histories/frm_view_wave.h"
#include "histories/frm_wformat.h"
#include "layers/frm_layer.h"
#include "platform/draw_picture_box.h"
#include "platform/grid_view.h"
#include "platform/preview_view.h"
#include "report/report_window.h"
#include "resultwin/axis_settings_dialog.h"
#include "resultwin/depth_scale_dialog.h"
#include "resultwin/depth_view_window.h"
#include "resultwin/result_frame_window.h"
#include "resultwin/tests/typing.h"
#include "text/number_text.h"
#include "window_fixture.h"
#include "window_manager.h"

namespace morv::app::testing {
namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string General(float v) { return text::generalSingle(v); }

// The top-level windows there are now, and those of them shown since.
QSet<QWidget*> TopLevels() {
    QSet<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows.insert(w);
    return windows;
}
QList<QPointer<QWidget>> ShownSince(const QSet<QWidget*>& earlier) {
    QList<QPointer<QWidget>> shown;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (!earlier.contains(t) && t->isVisible()) shown << t;
    return shown;
}

// The sample case of examples/ ("IO_Morventa sample: ..." with layer 1 at Vs 140) and another
// case that differs from it in every value the windows below type into.
CaseData OtherCase(CaseData c, const std::string& dataFolder) {
    c.TITLE = "OTHER CASE TITLE";
    c.MS = 1.0f;
    // Go from Vs 155 in the layer's unit weight 1.65: 155^2 x 1.65 / 9.8
    c.LayVs[1] = 155.0f;
    c.LayG0[1] = static_cast<float>(155.0 * 155.0 * 1.65 / 9.8);
    c.LayR20[2] = 0.25f;
    c.LayR5[2] = 0.3f;
    c.LayBp[2] = 3.0f;
    c.NDATA = 4000;
    c.OutWaveSel[1][1] = 1;
    c.DataFolder = dataFolder;
    c.WaveFolder = dataFolder;
    c.StepState = "11100";  // as it reads once loaded: the input motion to be confirmed again
    return c;
}

struct StepWindow;
struct Replacing;

class ReplacedCaseTest : public MainWindowTest {
protected:
    // The windows of the table and the commands that replace the case.
    std::vector<StepWindow> windows();
    static std::vector<Replacing> commands();
    // Every window of the table in both states and every typing, across one command.
    void runTable(const Replacing& command);

    // A fresh program with the sample case loaded and saved as caseA: steps 1 to 6 can be used.
    void beginWithTheSampleCase() {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        messages.shown.clear();
        start(ProgramWindows((installation / "").string(), &dialog));
        if (!prepared_) prepareFiles();
        // the wave file, which a row may have taken away
        fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", dataFolder() / "NIS090.AT2",
                      fs::copy_options::overwrite_existing);
        for (const char* name : {"caseA.dat", "caseD.dat", "caseN.dat"}) fs::remove(dataFolder() / name);
        dialog.setNextFile((dataFolder() / "morv2.dat").string());
        click("comLoadControl");
        dialog.setNextFile((dataFolder() / "caseA").string());
        click("comReContrl");
        ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    }

    // The input motion confirmed, the case saved as caseA and run with the real engine.
    void runTheCase() {
        QWidget* wave = open("comWave", MainButton::Wave);
        ASSERT_TRUE(wave);
        press(wave, "comClose");
        dialog.setNextFile((dataFolder() / "caseA.dat").string());
        click("comSave");
        click("comMorv2");
    }

public:
    // What the tables' free functions reach: a window opened by its button, a press in it.
    using MainWindowTest::press;
    // The window of a main-window button, opened by a click.
    QWidget* open(const char* buttonName, MainButton b) {
        click(buttonName);
        QWidget* w = window->openWindow(b);
        EXPECT_TRUE(w) << buttonName;
        return w;
    }

protected:
    // The soil profile editor's grid cell (r, c) clicked.
    void clickCell(QWidget* editor, int r, int c) {
        auto* grid = in<platform::GridView>(editor, "MSFlexGrid1");
        const QModelIndex index = grid->model()->index(r - 1, c - 1);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // A calibration aid of the editor on cell (2, column): the window its button shows.
    QWidget* openAid(QWidget* editor, int column, const char* button, const char* aidName) {
        const QSet<QWidget*> before = TopLevels();
        clickCell(editor, 2, column);
        press(editor, button);
        for (const QPointer<QWidget>& w : ShownSince(before))
            if (w->objectName() == aidName) return w;
        ADD_FAILURE() << aidName << " not shown";
        return nullptr;
    }
    void typeOver(QWidget* w, const char* box, const char* text) {
        if (QLineEdit* b = in<QLineEdit>(w, box)) resultwin::testing::TypeOver(b, QString::fromUtf8(text));
    }

    // The files of the cases: the sample case with its wave, the other case as a case file and as
    // an input deck beside the same wave.
    void prepareFiles() {
        const fs::path data = dataFolder();
        fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "morv2.dat", data / "morv2.dat");
        const CaseFileRead sample = readCaseFile(data / "morv2.dat", CaseData::startValues());
        ASSERT_TRUE(sample.ok) << sample.error;
        CaseData other = OtherCase(sample.caseData, FolderText(data));
        ASSERT_TRUE(writeCaseFile(data / "other.dat", other, 0).ok);
        ASSERT_TRUE(writeDeckFile(data / "other.deck", other).ok);
        prepared_ = true;
    }

    bool prepared_ = false;
};

// How a window is left before the case is replaced.
enum class Typing { Nothing, Typed, TypedAnsweredYes, TypedAnsweredNo };

const char* NameOf(Typing t) {
    switch (t) {
        case Typing::Nothing: return "nothing typed";
        case Typing::Typed: return "changed";
        case Typing::TypedAnsweredYes: return "typed, Yes";
        case Typing::TypedAnsweredNo: return "typed, No";
    }
    return "";
}

// A window open on the case: how it is opened and typed into, the value of the case it types
// into as the window shows it, and what the window shows of it.
struct StepWindow {
    const char* what;
    const char* button;  // the main window's button of its step, which opens it again (none: not again)
    std::function<QWidget*(ReplacedCaseTest&)> open;  // the window that is left (normal or minimised)
    std::function<void(ReplacedCaseTest&, QWidget*)> type;  // none: nothing to type
    std::function<std::string(const CaseData&)> field;
    std::function<std::string(QWidget*)> shown;  // none: it shows no value of its own
    bool storesAtOnce = false;  // a change reaches the case at once (the output selection)
};

// A command that replaces the case: how it is given, the case it is to leave, and the file that
// holds that case afterwards (saved with 保存ﾌｧｲﾙの指定 where the command writes none).
struct Replacing {
    const char* what;
    std::function<void(ReplacedCaseTest&)> give;
    std::function<CaseData(const CaseData& before, const fs::path& data)> expected;
    bool writesItsFile;  // the file it writes is caseN.dat
    const char* read = nullptr;  // the case file it reads: the saved file is the same, byte for byte
};

std::vector<StepWindow> ReplacedCaseTest::windows() {
    using T = ReplacedCaseTest;
    auto gridCell = [](int r, int c) {
        return [r, c](QWidget* w) { return static_cast<layers::frmLayer*>(w)->grid().text(r, c); };
    };
    auto editor = [](T& t) { return t.open("comLAYER", MainButton::Layer); };
    auto strengthAid = [editor](T& t) -> QWidget* {
        QWidget* e = editor(t);
        return e ? t.openAid(e, 28, "comCalR", "frmCalR") : nullptr;
    };
    auto simulationAid = [editor](T& t) -> QWidget* {
        QWidget* e = editor(t);
        return e ? t.openAid(e, 30, "comCalBpBu", "frmKarvel2") : nullptr;
    };
    auto box = [](const char* name) {
        return [name](QWidget* w) { return w->findChild<QLineEdit*>(name)->text().toStdString(); };
    };
    return {
        {"タイトルなど", "comTITLE", [](T& t) { return t.open("comTITLE", MainButton::Title); },
         [](T& t, QWidget* w) { t.typeOver(w, "txtTITLE", "TYPED TITLE"); }, [](const CaseData& c) { return c.TITLE; },
         box("txtTITLE")},
        {"基本データ", "comINIT", [](T& t) { return t.open("comINIT", MainButton::Init); },
         [](T& t, QWidget* w) { t.typeOver(w, "txtMS", "2"); }, [](const CaseData& c) { return General(c.MS); },
         box("txtMS")},
        {"地盤定数, a cell typed and entered", "comLAYER", editor,
         [](T& t, QWidget* w) {
             t.clickCell(w, 1, 7);
             QTest::keyClicks(w->findChild<QLineEdit*>("txtGridData"), "200");
             QTest::keyClick(w->findChild<QLineEdit*>("txtGridData"), Qt::Key_Return);
         },
         [](const CaseData& c) { return General(c.LayVs[1]); }, gridCell(1, 7)},
        {"地盤定数, a cell typed and not entered", "comLAYER", editor,
         [](T& t, QWidget* w) {
             t.clickCell(w, 1, 7);
             QTest::keyClicks(w->findChild<QLineEdit*>("txtGridData"), "200");
         },
         [](const CaseData& c) { return General(c.LayVs[1]); }, gridCell(1, 7)},
        {"地盤定数, an aid's result adopted", "comLAYER", editor,
         [](T& t, QWidget* w) {
             QWidget* aid = t.openAid(w, 28, "comCalR", "frmCalR");
             if (!aid) return;
             t.typeOver(aid, "txtR20", "0.3");
             t.typeOver(aid, "txtR5", "0.38");
             t.press(aid, "comClose");  // "計算結果を使う"
         },
         [](const CaseData& c) { return General(c.LayR20[2]); },
         [](QWidget* w) { return General(static_cast<layers::frmLayer*>(w)->editor().table.EditR20[2]); }},
        {"地盤定数 with the strength aid open", "comLAYER", strengthAid,
         [](T& t, QWidget* aid) { t.typeOver(aid, "txtR20", "0.3"); }, [](const CaseData& c) { return General(c.LayR20[2]); },
         box("txtR20")},
        {"地盤定数 with the element simulation open", "comLAYER", simulationAid,
         [](T& t, QWidget* aid) { t.typeOver(aid, "TxtBp", "2.5"); }, [](const CaseData& c) { return General(c.LayBp[2]); },
         box("TxtBp")},
        {"入力波設定", "comWave", [](T& t) { return t.open("comWave", MainButton::Wave); },
         [](T& t, QWidget* w) { t.typeOver(w, "txtNDATA", "3000"); },
         [](const CaseData& c) { return text::generalWhole(c.NDATA); }, box("txtNDATA")},
        {"出力波形ﾌｧｲﾙの選択", "comWaveSet", [](T& t) { return t.open("comWaveSet", MainButton::WaveSet); },
         [](T&, QWidget* w) { QTest::mouseClick(w->findChild<QCheckBox*>("chkA(0)"), Qt::LeftButton); },
         [](const CaseData& c) { return std::to_string(c.OutWaveSel[1][1]); },
         [](QWidget* w) { return std::string(w->findChild<QCheckBox*>("chkA(0)")->isChecked() ? "1" : "0"); }, true},
        {"the deck preview", nullptr,
         [](T& t) -> QWidget* {
             QWidget* wave = t.open("comWave", MainButton::Wave);
             if (wave) t.press(wave, "comClose");  // the input motion confirmed: the hidden button can be used
             return t.open("comMakeDat", MainButton::MakeDat);
         },
         {}, [](const CaseData& c) { return c.TITLE; }, {}},
    };
}

// What a person sees of a window: its boxes, check boxes and option buttons.
std::vector<std::string> Looks(QWidget* w) {
    std::vector<std::string> looks;
    for (QLineEdit* b : w->findChildren<QLineEdit*>()) looks.push_back(b->objectName().toStdString() + "=" + b->text().toStdString());
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isCheckable()) looks.push_back(b->objectName().toStdString() + (b->isChecked() ? " on" : " off"));
    return looks;
}

void ReplacedCaseTest::runTable(const Replacing& command) {
    const fs::path data = dataFolder();
    for (const StepWindow& row : windows()) {
        std::vector<Typing> typings{Typing::Nothing};
        if (row.type && row.storesAtOnce) typings.push_back(Typing::Typed);
        if (row.type && !row.storesAtOnce) typings.insert(typings.end(), {Typing::TypedAnsweredYes, Typing::TypedAnsweredNo});
        for (const bool minimised : {false, true})
            for (const Typing typing : typings) {
                SCOPED_TRACE(std::string(command.what) + " with " + row.what + (minimised ? ", minimised, " : ", normal, ") +
                             NameOf(typing));
                beginWithTheSampleCase();
                if (HasFatalFailure()) return;
                const QSet<QWidget*> earlier = TopLevels();
                QPointer<QWidget> w = row.open(*this);
                ASSERT_TRUE(w);
                if (row.shown) {
                    EXPECT_EQ(row.shown(w), row.field(session.caseData)) << "the window shows its case";
                }
                if (typing != Typing::Nothing) row.type(*this, w);
                ASSERT_TRUE(w);
                if (minimised) {
                    ASSERT_TRUE(MinimiseAsTheWindowManagerDoes(w));
                }
                // every window the row opened, the editor under an aid included
                const QList<QPointer<QWidget>> opened = ShownSince(earlier);
                const std::vector<std::string> looks = Looks(w);
                const CaseData before = session.caseData;
                const std::string caseA = ReadAll(data / "caseA.dat");
                if (typing == Typing::TypedAnsweredYes) messages.setNextAnswer(true);
                if (typing == Typing::TypedAnsweredNo) messages.setNextAnswer(false);
                messages.shown.clear();

                command.give(*this);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QApplication::processEvents();

                const bool asked = typing == Typing::TypedAnsweredYes || typing == Typing::TypedAnsweredNo;
                int questions = 0;
                for (const auto& m : messages.shown) questions += m.text == kDiscardInputQuestion;
                EXPECT_EQ(questions, asked ? 1 : 0) << "asked before the case goes";
                EXPECT_EQ(ReadAll(data / "caseA.dat"), caseA) << "nothing stored into the case that went";
                if (typing == Typing::TypedAnsweredNo) {
                    // the case and the windows as they were; nothing written
                    EXPECT_TRUE(session.caseData == before) << "the case changed";
                    EXPECT_FALSE(fs::exists(data / "caseN.dat"));
                    for (const QPointer<QWidget>& t : opened) EXPECT_TRUE(t && t->isVisible()) << "a window went";
                    ASSERT_TRUE(w);
                    EXPECT_EQ(w->isMinimized(), minimised);
                    EXPECT_EQ(Looks(w), looks);
                    continue;
                }
                // every window of the case that went is closed; the case is the one that came
                for (const QPointer<QWidget>& t : opened)
                    EXPECT_TRUE(!t || !t->isVisible()) << (t ? t->windowTitle().toStdString() : "") << " stayed open";
                const CaseData expected = command.expected(before, data);
                EXPECT_EQ(row.field(session.caseData), row.field(expected)) << "the case holds";
                EXPECT_EQ(session.caseData.TITLE, expected.TITLE);
                // the file of the case that came
                fs::path saved = data / "caseN.dat";
                if (!command.writesItsFile) {
                    saved = data / "caseD.dat";
                    dialog.setNextFile((data / "caseD").string());
                    click("comReContrl");
                }
                const CaseFileRead reread = readCaseFile(saved, CaseData::startValues());
                ASSERT_TRUE(reread.ok) << saved << ": " << reread.error;
                EXPECT_EQ(row.field(reread.caseData), row.field(expected)) << "the saved file holds";
                EXPECT_EQ(reread.caseData.TITLE, expected.TITLE);
                if (command.read) {
                    EXPECT_TRUE(ReadAll(saved) == ReadAll(data / command.read)) << "saved as read";
                }
                // the step's button opens a new window on the case that came (after a new analysis
                // only step 1 can be used)
                if (row.button && button(row.button)->isEnabled()) {
                    QPointer<QWidget> again = row.open(*this);
                    ASSERT_TRUE(again);
                    EXPECT_EQ(row.shown(again), row.field(expected)) << "the window opened again shows";
                }
            }
    }
}

std::vector<Replacing> ReplacedCaseTest::commands() {
    using T = ReplacedCaseTest;
    auto given = [](const char* file, const char* button) {
        return [file, button](T& t) {
            t.dialog.setNextFile((t.dataFolder() / file).string());
            t.click(button);
        };
    };
    return {
        {"既存ファイルの読込", given("other.dat", "comLoadControl"),
         [](const CaseData& before, const fs::path& data) { return readCaseFile(data / "other.dat", before).caseData; },
         false, "other.dat"},
        {"新規解析", given("caseN", "comNew"),
         [](const CaseData& before, const fs::path&) {
             CaseData c = before;
             c.resetForNewAnalysis();
             return c;
         },
         true},
        {"MORVENTAファイルの読込", given("other.deck", "comLoadFile"),
         [](const CaseData& before, const fs::path& data) {
             CaseData c = before;
             EXPECT_TRUE(importDeck(data / "other.deck", c).ok);
             return c;
         },
         false},
    };
}

// The route of a person who left the title dialog open: the sample case saved as caseA, its
// title dialog left open, the other case loaded and saved as caseD, then the title dialog closed
// with its own button (the one on the screen, or the one its step's button brings) and the case
// saved: caseD.dat carries the loaded title.
TEST_F(ReplacedCaseTest, ATitleDialogLeftOpenAcrossALoadLeavesTheLoadedTitleInTheSavedFile) {
    beginWithTheSampleCase();
    ASSERT_TRUE(open("comTITLE", MainButton::Title));
    dialog.setNextFile((dataFolder() / "other.dat").string());
    click("comLoadControl");
    dialog.setNextFile((dataFolder() / "caseD").string());
    click("comReContrl");
    QWidget* title = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("IO_Morventa　解析タイトルなどの設定")) title = w;
    if (!title) title = open("comTITLE", MainButton::Title);
    ASSERT_TRUE(title);
    press(title, "comClose");  // "閉じる"
    dialog.setNextFile((dataFolder() / "caseD.dat").string());
    click("comSave");  // "解析ﾌｧｲﾙの作成･保存"
    const CaseFileRead saved = readCaseFile(dataFolder() / "caseD.dat", CaseData::startValues());
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(saved.caseData.TITLE, "OTHER CASE TITLE");
}

// The same with the soil profile editor left open and minimised: its step's button pressed after
// the load, "データを設定して閉じる", the case saved: layer 1 keeps the loaded case's Vs 155.
TEST_F(ReplacedCaseTest, ASoilEditorLeftMinimisedAcrossALoadLeavesTheLoadedLayersInTheSavedFile) {
    beginWithTheSampleCase();
    QPointer<QWidget> editor = open("comLAYER", MainButton::Layer);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(MinimiseAsTheWindowManagerDoes(editor));
    dialog.setNextFile((dataFolder() / "other.dat").string());
    click("comLoadControl");
    dialog.setNextFile((dataFolder() / "caseD").string());
    click("comReContrl");
    QWidget* again = open("comLAYER", MainButton::Layer);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->isMinimized());
    press(again, "comClose");  // "データを設定して閉じる"
    dialog.setNextFile((dataFolder() / "caseD.dat").string());
    click("comSave");
    const CaseFileRead saved = readCaseFile(dataFolder() / "caseD.dat", CaseData::startValues());
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(saved.caseData.LayVs[1], 155.0f);
    EXPECT_EQ(saved.caseData.TITLE, "OTHER CASE TITLE");
}

// The result windows show the run of the case that went: every command that replaces the case
// closes the report and the results frame, without a question (they hold nothing typed); with a
// step dialog holding typed input and the question answered No, they stay with the case.
TEST_F(ReplacedCaseTest, ResultWindowsGoWithTheCaseTheyShow) {
    for (const Replacing& command : commands())
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(command.what) + (typed ? ", a title typed, No" : ", nothing typed"));
            beginWithTheSampleCase();
            runTheCase();
            ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
            QPointer<QWidget> report = open("comAllPrint", MainButton::AllPrint);
            QPointer<QWidget> frame = open("comViewResult", MainButton::ViewResult);
            ASSERT_TRUE(report && frame);
            if (typed) {
                QWidget* title = open("comTITLE", MainButton::Title);
                ASSERT_TRUE(title);
                typeOver(title, "txtTITLE", "TYPED TITLE");
                messages.setNextAnswer(false);
            }
            const CaseData before = session.caseData;
            command.give(*this);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(messages.shown.size(), typed ? 1u : 0u);
            EXPECT_EQ(session.caseData.TITLE, typed ? before.TITLE : command.expected(before, dataFolder()).TITLE);
            for (QWidget* w : {report.data(), frame.data()}) EXPECT_EQ(w && w->isVisible(), typed);
            EXPECT_EQ(window->openWindow(MainButton::AllPrint) != nullptr, typed);
            EXPECT_EQ(window->openWindow(MainButton::ViewResult) != nullptr, typed);
        }
}

TEST_F(ReplacedCaseTest, ALoadedCaseClosesTheWindowsOfTheCaseBeforeIt) { runTable(commands()[0]); }
TEST_F(ReplacedCaseTest, ANewAnalysisClosesTheWindowsOfTheCaseBeforeIt) { runTable(commands()[1]); }
TEST_F(ReplacedCaseTest, AnImportedDeckClosesTheWindowsOfTheCaseBeforeIt) { runTable(commands()[2]); }

// ---- The results of a run replaced by the next run

// A result window of the table below: how a person opens it from the main window (and the frame's
// menus) and has it draw, the picture it shows of the results (none: it shows no results of its
// own), and how the person comes back to it, with the button or the menu entry alone.
struct ResultWindow {
    const char* what;
    std::function<QWidget*(ReplacedCaseTest&)> open;
    std::function<QImage(QWidget*)> look;
    std::function<QWidget*(ReplacedCaseTest&)> comeBack;  // none: as it is opened
    bool activeAsTheRunEnds = false;  // the person clicked into it while the engine ran
};

// The results frame's window of the hidden result-view command, and one of its menu entries.
resultwin::MDIFrmResult* OpenFrame(ReplacedCaseTest& t, const char* entry);

std::vector<ResultWindow> ResultWindows() {
    using T = ReplacedCaseTest;
    auto report = [](T& t) { return t.open("comAllPrint", MainButton::AllPrint); };
    // the report is built as its window becomes active, which a window manager does in its own time
    auto reportLook = [](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000)) << "the report never became active";
        return static_cast<report::ReportWindow*>(w)->preview()->grab().toImage();
    };
    auto child = [](const char* entry, auto* type) {
        return [entry, type](T& t) -> QWidget* {
            resultwin::MDIFrmResult* frame = OpenFrame(t, entry);
            return frame ? frame->findChild<std::remove_pointer_t<decltype(type)>*>() : nullptr;
        };
    };
    return {
        {"結果表示", report, reportLook, {}},
        {"結果表示, the active window as the run ends", report, reportLook, {}, true},
        {"the depth view",
         [](T& t) -> QWidget* {
             resultwin::MDIFrmResult* frame = OpenFrame(t, "menResDep");
             return frame ? frame->depthView() : nullptr;
         },
         [](QWidget* w) { return static_cast<resultwin::FrmResDep*>(w)->panel(4)->image(); }, {}},
        {"the depth view's axis settings",
         [](T& t) -> QWidget* {
             resultwin::MDIFrmResult* frame = OpenFrame(t, "menResDep");
             if (!frame || !frame->depthView()) return nullptr;
             QTest::mouseDClick(frame->depthView()->panel(4), Qt::LeftButton, {}, QPoint(10, 10));
             return frame->axisSettingsDialog();
         },
         {}, {}},
        {"the time-history viewer with a page drawn",
         [](T& t) -> QWidget* {
             resultwin::MDIFrmResult* frame = OpenFrame(t, "menViewWave");
             auto* waves = frame ? frame->findChild<histories::FrmViewWave*>() : nullptr;
             if (waves && waves->planEditor()) {
                 t.press(waves->planEditor(), "comA(0)");  // the surface acceleration
                 t.press(waves->planEditor(), "comDraw");
             }
             return waves;
         },
         [](QWidget* w) { return static_cast<histories::FrmViewWave*>(w)->picture(); },
         child("menViewWave", static_cast<histories::FrmViewWave*>(nullptr))},
        {"the time-history viewer's page plan",
         [](T& t) -> QWidget* {
             resultwin::MDIFrmResult* frame = OpenFrame(t, "menViewWave");
             auto* waves = frame ? frame->findChild<histories::FrmViewWave*>() : nullptr;
             return waves ? waves->planEditor() : nullptr;
         },
         {}, {}},
        {"the stress-strain viewer with every layer drawn",
         [](T& t) -> QWidget* {
             resultwin::MDIFrmResult* frame = OpenFrame(t, "menOBIT");
             auto* loops = frame ? frame->findChild<histories::frmViewSTR*>() : nullptr;
             if (loops) {
                 t.press(loops, "comSelect");
                 t.press(loops, "comALL");
                 t.press(loops, "comCloseS");
             }
             return loops;
         },
         [](QWidget* w) { return static_cast<histories::frmViewSTR*>(w)->picture(1)->image(); },
         child("menOBIT", static_cast<histories::frmViewSTR*>(nullptr))},
    };
}

resultwin::MDIFrmResult* OpenFrame(ReplacedCaseTest& t, const char* entry) {
    auto* frame = qobject_cast<resultwin::MDIFrmResult*>(t.open("comViewResult", MainButton::ViewResult));
    if (frame) ChooseNamedFromMenuBar(*frame, entry);
    QApplication::processEvents();
    return frame;
}

// The result windows of the first run left open (normal or minimised), the case changed
// (基本データ's surcharge at the surface, 0.5 tf/m2 over none, which loads every layer more),
// saved and run again. A run that replaces the results takes every window that showed the results
// before with it: none shows or writes the earlier run's values beside the new case, and the
// result buttons open them on the new run. A run that stops before its results (the wave file
// gone) leaves the windows with the run they show.
TEST_F(ReplacedCaseTest, ARunThatReplacesTheResultsClosesTheWindowsThatShowedTheRunBefore) {
    const fs::path data = dataFolder();
    for (const ResultWindow& row : ResultWindows())
        for (const bool minimised : {false, true})
            for (const bool replaced : {true, false}) {
                if (row.activeAsTheRunEnds && minimised) continue;
                SCOPED_TRACE(std::string(row.what) + (minimised ? ", minimised, " : ", normal, ") +
                             (replaced ? "the run succeeds" : "the wave file gone"));
                beginWithTheSampleCase();
                if (HasFatalFailure()) return;
                runTheCase();
                if (HasFatalFailure()) return;
                const QSet<QWidget*> earlier = TopLevels();
                QPointer<QWidget> w = row.open(*this);
                ASSERT_TRUE(w);
                const QImage before = row.look ? row.look(w) : QImage();
                const QList<QPointer<QWidget>> opened = ShownSince(earlier);
                if (minimised) {
                    ASSERT_TRUE(MinimiseAsTheWindowManagerDoes(w));
                }

                QWidget* init = open("comINIT", MainButton::Init);
                ASSERT_TRUE(init);
                typeOver(init, "txtMS", "0.5");
                press(init, "comClose");
                if (!replaced) fs::remove(data / "NIS090.AT2");
                const std::uint64_t results = session.results.revision();
                if (row.activeAsTheRunEnds)
                    QTimer::singleShot(0, w, [w] { w->window()->activateWindow(); });  // while the engine runs
                runTheCase();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QApplication::processEvents();
                ASSERT_EQ(session.results.revision() != results, replaced);

                for (const QPointer<QWidget>& t : opened)
                    EXPECT_EQ(t && t->isVisible(), !replaced) << (t ? t->windowTitle().toStdString() : "a window");
                if (!replaced) {
                    ASSERT_TRUE(w);
                    EXPECT_EQ(w->window()->isMinimized(), minimised);
                    continue;
                }
                // opened again, it shows the run now in the store
                if (!row.look) continue;
                QPointer<QWidget> again = (row.comeBack ? row.comeBack : row.open)(*this);
                ASSERT_TRUE(again);
                EXPECT_TRUE(row.look(again) != before) << "it shows the earlier run";
            }
}

// ---- The output selection open while another step stores into the case

// What the output selection shows: the caption of each row shown, and its boxes, checked or not.
std::vector<std::string> RowsShown(QWidget* selection) {
    std::vector<std::string> rows;
    for (int s = 0; s < kWaveSetSlots; ++s) {
        const auto* label = selection->findChild<QLabel*>(QString("lblTitl(%1)").arg(s));
        if (!label || !label->isVisibleTo(selection)) continue;
        std::string row = label->text().toStdString() + ":";
        for (const char* kind : {"chkA", "chkV", "chkD", "chkSTR", "chkSTN", "chkPWP"}) {
            const auto* box = selection->findChild<QCheckBox*>(QString("%1(%2)").arg(kind).arg(s));
            if (box && box->isVisibleTo(selection)) row += std::string(" ") + kind + (box->isChecked() ? "=1" : "=0");
        }
        rows.push_back(row);
    }
    return rows;
}

// 出力波形ﾌｧｲﾙの選択 left open (normal or minimised) while the soil profile editor stores another
// profile (the editor's sample: 16 layers where the case had 5) or 基本データ another kind of
// analysis (effective stress, whose layers below the water table have a pore-pressure box): the
// selection shows the rows and boxes of the case as it is now, as it does when it is opened anew,
// so that a click on a row stores the row it names.
TEST_F(ReplacedCaseTest, TheOutputSelectionShowsTheCaseThatAnotherStepStored) {
    auto sampleProfile = [this] {
        QWidget* editor = open("comLAYER", MainButton::Layer);
        ASSERT_TRUE(editor);
        messages.setNextAnswer(true);  // "データをサンプル値に置き換えます．よろしいですか？"
        press(editor, "comSample");
        press(editor, "comClose");  // "データを設定して閉じる"
    };
    auto effectiveStress = [this] {
        QWidget* init = open("comINIT", MainButton::Init);
        ASSERT_TRUE(init);
        press(init, "optISTP(1)");  // "有効応力解析"
        press(init, "comClose");
    };
    const struct {
        const char* what;
        std::function<void()> before;  // what the case holds before the selection is opened
        std::function<void()> store;   // what another step stores while it is open
    } cases[] = {
        {"the soil profile editor's sample", {}, sampleProfile},
        {"基本データ's effective stress over the sample profile", sampleProfile, effectiveStress},
    };
    for (const auto& k : cases)
        for (const bool minimised : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (minimised ? ", minimised" : ", normal"));
            beginWithTheSampleCase();
            if (HasFatalFailure()) return;
            if (k.before) k.before();
            QPointer<QWidget> selection = open("comWaveSet", MainButton::WaveSet);
            ASSERT_TRUE(selection);
            const std::vector<std::string> opened = RowsShown(selection);
            if (minimised) {
                ASSERT_TRUE(MinimiseAsTheWindowManagerDoes(selection));
            }
            k.store();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(messages.shown.empty() || messages.shown.back().question) << messages.shown.back().text;
            ASSERT_TRUE(selection);
            const std::vector<std::string> shown = RowsShown(selection);
            EXPECT_NE(shown, opened) << "the step changed nothing the selection shows";
            // the selection opened anew on the case
            press(selection, "comClose");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QWidget* again = open("comWaveSet", MainButton::WaveSet);
            ASSERT_TRUE(again);
            EXPECT_EQ(shown, RowsShown(again));
        }
}

// ---- The results frame's dialogs when the frame goes

// The depth view's axis settings or depth scale dialog left open (the frame normal or minimised)
// when a loaded case or an imported deck replaces the case and then says that its wave file is
// not there: the frame goes with the case and takes its dialog with it, so that nothing of the
// case that went stands beside the message of the case that came (a real message box, which
// waits for its OK).
TEST_F(ReplacedCaseTest, TheResultFramesDialogsGoWithItBeforeTheNewCaseSpeaks) {
    realMessages = true;
    const struct {
        const char* what;
        std::function<QWidget*(resultwin::MDIFrmResult&)> open;
    } dialogs[] = {
        {"the axis settings (a panel double-clicked)",
         [](resultwin::MDIFrmResult& frame) -> QWidget* {
             QTest::mouseDClick(frame.depthView()->panel(4), Qt::LeftButton, {}, QPoint(10, 10));
             return frame.axisSettingsDialog();
         }},
        {"the depth scale (its menu entry)",
         [](resultwin::MDIFrmResult& frame) -> QWidget* {
             ChooseNamedFromMenuBar(*frame.depthView(), "menScaleDep");
             return frame.depthScaleDialog();
         }},
    };
    const struct {
        const char* what;
        const char* file;
        const char* button;
    } commands[] = {{"既存ファイルの読込", "other.dat", "comLoadControl"}, {"MORVENTAファイルの読込", "other.deck", "comLoadFile"}};
    for (const auto& d : dialogs)
        for (const auto& command : commands)
            for (const bool minimised : {false, true}) {
                SCOPED_TRACE(std::string(d.what) + ", " + command.what + (minimised ? ", minimised" : ", normal"));
                beginWithTheSampleCase();
                if (HasFatalFailure()) return;
                runTheCase();
                QPointer<resultwin::MDIFrmResult> frame = OpenFrame(*this, "menResDep");
                ASSERT_TRUE(frame && frame->depthView());
                QPointer<QWidget> dialog = d.open(*frame);
                ASSERT_TRUE(dialog && dialog->isVisible());
                if (minimised) {
                    ASSERT_TRUE(MinimiseAsTheWindowManagerDoes(frame));
                }
                fs::remove(dataFolder() / "NIS090.AT2");
                // what stands while the message of the missing wave file waits for its OK
                int messagesSeen = 0;
                bool frameStood = false, dialogStood = false;
                QTimer watch;
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (!box || box->property("seen").toBool()) return;
                    box->setProperty("seen", true);
                    ++messagesSeen;
                    frameStood = frameStood || (frame && frame->isVisible());
                    dialogStood = dialogStood || (dialog && dialog->isVisible());
                    QTimer::singleShot(0, box, [box] { box->accept(); });
                });
                watch.start(10);
                this->dialog.setNextFile((dataFolder() / command.file).string());
                click(command.button);
                watch.stop();
                EXPECT_EQ(messagesSeen, 1);
                EXPECT_FALSE(frameStood);
                EXPECT_FALSE(dialogStood);
                EXPECT_EQ(session.caseData.TITLE, "OTHER CASE TITLE");
            }
}

}  // namespace
}  // namespace morv::app::testing
