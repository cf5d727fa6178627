// The windows open on a case when a command replaces the case (既存ファイルの読込, 新規解析, the deck
// import): each step window, the soil profile editor with its calibration aids, the deck preview
// and the result windows go with the case they were opened on, and nothing of them reaches the
// case that comes. Where one holds typed input the case does not hold, the program asks first,
// and No leaves the case and the windows as they were. Driven through the program's own windows
// with clicks, typed keys and scripted answers.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/case_commands.h"
#include "app/case_file.h"
#include "app/deck_import.h"
#include "app/deck_writer.h"
#include "app/program/program_windows.h"
#include "app/workspace.h"
#include "layers/frm_layer.h"
#include "platform/grid_view.h"
#include "resultwin/tests/typing.h"
#include "text/number_text.h"
#include "window_fixture.h"

namespace morv::app::testing {
namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string General(float v) { return text::generalSingle(v); }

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
        for (const char* name : {"caseA.dat", "caseD.dat", "caseN.dat"}) fs::remove(dataFolder() / name);
        dialog.setNextFile((dataFolder() / "morv2.dat").string());
        click("comLoadControl");
        dialog.setNextFile((dataFolder() / "caseA").string());
        click("comReContrl");
        ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    }

    // The window of a main-window button, opened by a click.
    QWidget* open(const char* buttonName, MainButton b) {
        click(buttonName);
        QWidget* w = window->openWindow(b);
        EXPECT_TRUE(w) << buttonName;
        return w;
    }
    // The soil profile editor's grid cell (r, c) clicked.
    void clickCell(QWidget* editor, int r, int c) {
        auto* grid = in<platform::GridView>(editor, "MSFlexGrid1");
        const QModelIndex index = grid->model()->index(r - 1, c - 1);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // A calibration aid of the editor on cell (2, column): the window its button shows.
    QWidget* openAid(QWidget* editor, int column, const char* button, const char* aidName) {
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets()) before.insert(w);
        clickCell(editor, 2, column);
        press(editor, button);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->objectName() == aidName && w->isVisible()) return w;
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
        fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", data / "NIS090.AT2");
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
                QSet<QWidget*> earlier;
                for (QWidget* w : QApplication::topLevelWidgets()) earlier.insert(w);
                QPointer<QWidget> w = row.open(*this);
                ASSERT_TRUE(w);
                if (row.shown) {
                    EXPECT_EQ(row.shown(w), row.field(session.caseData)) << "the window shows its case";
                }
                if (typing != Typing::Nothing) row.type(*this, w);
                ASSERT_TRUE(w);
                if (minimised) {  // the window manager's button
                    w->setWindowState(w->windowState() | Qt::WindowMinimized);
                    ASSERT_TRUE(QTest::qWaitFor([&] { return w->isMinimized(); }, 2000));
                }
                // every window the row opened, the editor under an aid included
                QList<QPointer<QWidget>> opened;
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (!earlier.contains(t) && t->isVisible()) opened << t;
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
    editor->setWindowState(editor->windowState() | Qt::WindowMinimized);  // the window manager's button
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isMinimized(); }, 2000));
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

// The result windows show the run of the case that went: a load closes the report and the results
// frame, without a question (they hold nothing typed); with a step dialog holding typed input
// and the question answered No, they stay with the case.
TEST_F(ReplacedCaseTest, ResultWindowsGoWithTheCaseTheyShow) {
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "a title typed, No" : "nothing typed");
        beginWithTheSampleCase();
        QWidget* wave = open("comWave", MainButton::Wave);
        ASSERT_TRUE(wave);
        press(wave, "comClose");  // the input motion confirmed
        dialog.setNextFile((dataFolder() / "caseA.dat").string());
        click("comSave");
        click("comMorv2");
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
        dialog.setNextFile((dataFolder() / "other.dat").string());
        click("comLoadControl");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(messages.shown.size(), typed ? 1u : 0u);
        EXPECT_EQ(session.caseData.TITLE, typed ? "IO_Morventa sample: total stress, 5 layers, Kobe 1995 NIS090"
                                                : "OTHER CASE TITLE");
        for (QWidget* w : {report.data(), frame.data()}) EXPECT_EQ(w && w->isVisible(), typed);
        EXPECT_EQ(window->openWindow(MainButton::AllPrint) != nullptr, typed);
        EXPECT_EQ(window->openWindow(MainButton::ViewResult) != nullptr, typed);
    }
}

TEST_F(ReplacedCaseTest, ALoadedCaseClosesTheWindowsOfTheCaseBeforeIt) { runTable(commands()[0]); }
TEST_F(ReplacedCaseTest, ANewAnalysisClosesTheWindowsOfTheCaseBeforeIt) { runTable(commands()[1]); }
TEST_F(ReplacedCaseTest, AnImportedDeckClosesTheWindowsOfTheCaseBeforeIt) { runTable(commands()[2]); }

}  // namespace
}  // namespace morv::app::testing
