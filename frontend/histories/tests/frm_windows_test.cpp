// frm_windows_test.cpp - the viewer and the page plan editor as windows: the first activation,
// the keys of the editor, printing to PDF, the export's messages, and a page of the sample run.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/engine_run.h"
#include "app/tests/full_folder.h"
#include "app/tests/program/menu_bar.h"
#include "app/tests/sample_case.h"
#include "app/tests/temp_folder.h"
#include "app/tests/windows/modal_script.h"
#include "app/text_keys.h"
#include "histories/frm_view_wave.h"
#include "histories/frm_wformat.h"
#include "platform/draw_fonts.h"
#include "platform/draw_recording.h"
#include "platform/windows.h"
#include "histories/tests/th_fixture.h"
#include "resultwin/tests/typing.h"
#include "platform/tests/figure_checks.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/run_command.h"
#include "platform/tests/type_over_arrivals.h"

namespace morv::histories {
namespace {

namespace fs = std::filesystem;
using app::TextKeys;
using app::testing::TempFolder;
using testing::FarRun;
using testing::SmallRun;

QLineEdit* Box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(name); }

void ShowActive(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The window shown and activated as the window system does when it is clicked on, waited for as
// a person waits for it. A viewer that opens its page plan editor on its activation has the
// editor in front of it: the activation may already have passed to the editor.
[[nodiscard]] bool ActivateAsTheWindowSystem(QWidget& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitFor(
        [&w] {
            QWidget* active = QApplication::activeWindow();
            if (active == &w) return true;
            auto* view = qobject_cast<FrmViewWave*>(&w);
            return view && view->planEditor() && active == view->planEditor();
        },
        5000);
}

// A button of a window clicked with the mouse.
void Click(QWidget& w, const QString& name) {
    auto* b = w.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// A box clicked into and its text selected with Ctrl+A, ready to be typed over.
void ClickAndSelectAll(QLineEdit* box) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
}

TEST(ViewerWindow, FirstActivationOpensTheEditorAndItsDrawButtonDrawsPageOne) {
    SmallRun r(2, 201, 0.01f);
    r.set(app::ResAcc, 1, 50, 0.3f);
    platform::ScriptedMessageBox messages;
    WaveViewer viewer(r.c, r.store, r.plan);
    QWidget elsewhere;  // another window the user works in meanwhile
    elsewhere.resize(200, 100);
    {
        FrmViewWave view(viewer, r.c, r.plan, messages);
        ASSERT_TRUE(ActivateAsTheWindowSystem(view));
        ASSERT_NE(view.planEditor(), nullptr);
        EXPECT_FALSE(view.isEnabled());
        EXPECT_EQ(viewer.ViewStage, 1);
        FrmWFormat* editor = view.planEditor();
        EXPECT_EQ(editor->windowTitle(), "どれをどのくらい表示するのかを決める");
        EXPECT_EQ(r.plan.PageCount, 1);
        ASSERT_TRUE(ActivateAsTheWindowSystem(*editor));
        Click(*editor, "comA(0)");  // ACC of layer 1 into slot 1
        Click(*editor, "comDraw");
        QApplication::processEvents();
        EXPECT_TRUE(view.isEnabled());
        EXPECT_EQ(view.planEditor(), nullptr);
        EXPECT_EQ(viewer.ViewStage, 2);
        EXPECT_EQ(view.windowTitle(), "時刻歴波形  1/1");
        EXPECT_EQ(r.plan.PageChannel[1][1], 11);
        // drawn: a later activation, after the user was in another window, keeps the picture
        const QImage drawn = view.picture();
        ASSERT_TRUE(ActivateAsTheWindowSystem(elsewhere));
        ASSERT_TRUE(ActivateAsTheWindowSystem(view));
        EXPECT_EQ(viewer.ViewStage, 2);
        EXPECT_EQ(view.picture(), drawn);
    }
    // Unloading the window keeps the viewer's state; the next window draws page 1 at once.
    EXPECT_EQ(viewer.ViewStage, 1);
    FrmViewWave again(viewer, r.c, r.plan, messages);
    ASSERT_TRUE(ActivateAsTheWindowSystem(again));
    EXPECT_EQ(again.planEditor(), nullptr);
    EXPECT_EQ(again.windowTitle(), "時刻歴波形  1/1");
}

// The viewer window over a run of two layers and a plan of three pages (portrait, landscape,
// portrait), page 1 to be drawn at its first activation.
struct ThreePageViewer : ::testing::Test {
    ThreePageViewer() {
        r.set(app::ResAcc, 1, 50, 0.3f);
        r.pages({1, 2, 1}, {11, 21});
        viewer.ViewStage = 1;
    }
    SmallRun r{2, 201, 0.01f};
    platform::ScriptedMessageBox messages;
    WaveViewer viewer{r.c, r.store, r.plan};
    FrmViewWave view{viewer, r.c, r.plan, messages};
};

TEST_F(ThreePageViewer, PrintsOnePdfPagePerPlanPageInItsOrientationAndLeavesThePicture) {
    ASSERT_TRUE(ActivateAsTheWindowSystem(view));  // page 1 drawn
    app::testing::ChooseFromMenuBar(view, {"表示", "進む"});
    const QImage before = view.picture();
    TempFolder tmp;
    const fs::path pdf = tmp / "wave.pdf";
    view.makePrinter = [&] { return std::unique_ptr<QPagedPaintDevice>(new QPdfWriter(QString::fromStdString(pdf.string()))); };
    app::testing::ChooseFromMenuBar(view, {"ファイル", "印刷関係", "印刷"});
    const std::string info = morv::testing::RunCommand("pdfinfo -f 1 -l 3 '" + pdf.string() + "'");
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    1 size:  595 x 842 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  842 x 595 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    3 size:  595 x 842 pts (A4)"), std::string::npos) << info;
    EXPECT_EQ(view.picture(), before);
    EXPECT_EQ(viewer.CurPage, 2);
    EXPECT_EQ(view.windowTitle(), "時刻歴波形  2/3");
    // the printed text is there: the page titles in the Mincho face
    const std::string text = morv::testing::RunCommand("pdftotext '" + pdf.string() + "' -");
    EXPECT_NE(text.find("時刻歴波形 #3"), std::string::npos) << text;
}

// A printer that stops part-way (it refuses its second sheet) and no printer at all (Qt's printer
// with neither a printer nor a file): "印刷" says that the print failed and why, once; the
// picture and the page on view stay as they were.
TEST_F(ThreePageViewer, APrintThatFailsSaysWhy) {
    // a printer that takes the first sheet and refuses the next
    struct StopsAfterOneSheet : QPdfWriter {
        using QPdfWriter::QPdfWriter;
        bool newPage() override { return false; }
    };
    ASSERT_TRUE(ActivateAsTheWindowSystem(view));  // page 1 drawn
    const QImage before = view.picture();
    TempFolder tmp;
    const struct {
        const char* what;
        std::function<std::unique_ptr<QPagedPaintDevice>()> printer;
        const char* told;
    } rows[] = {
        {"a printer that stops part-way",
         [&] { return std::make_unique<StopsAfterOneSheet>(QString::fromStdString((tmp / "stops.pdf").string())); },
         "印刷が途中で失敗しました"},
        {"no printer",
         [] {
             auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
             printer->setOutputFormat(QPrinter::PdfFormat);
             printer->setOutputFileName({});
             return printer;
         },
         "印刷できません: 使用できるプリンタがありません"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        messages.shown.clear();
        view.makePrinter = row.printer;
        app::testing::ChooseFromMenuBar(view, {"ファイル", "印刷関係", "印刷"});
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, row.told);
        EXPECT_EQ(view.picture(), before);
        EXPECT_EQ(viewer.CurPage, 1);
        EXPECT_EQ(view.windowTitle(), "時刻歴波形  1/3");
    }
}

// "表示波形データを保存" where "wave.out" cannot be written: a folder of its name, a current folder
// without room (over an earlier "wave.out"), a current folder that was removed after it became
// the current one. The notice before the write names the folder the file goes to (never "/" for a
// folder that has gone), and the failure names the file, why, and what lies under its name; an
// earlier file stays byte for byte.
TEST(ViewerWindow, ExportTellsTheFileAndItsFailure) {
    SmallRun r(1, 3, 0.5f);
    r.onePage({11});
    platform::ScriptedMessageBox messages;
    WaveViewer viewer(r.c, r.store, r.plan);
    FrmViewWave view(viewer, r.c, r.plan, messages);
    TempFolder tmp;
    const fs::path before = fs::current_path();
    fs::current_path(tmp.path());
    view.findChild<QAction*>("menSave")->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, fs::current_path().string() + "/wave.out に波形ファイルを保存します");
    EXPECT_TRUE(fs::exists(tmp / "wave.out"));
    fs::remove(tmp / "wave.out");

    const std::string earlier = "an earlier page\r\n";
    const struct {
        const char* name;
        bool full;  // a folder with no room left, holding an earlier "wave.out"
        std::function<void(const fs::path& folder)> prepare;  // the folder, before and once it is the current one
        const char* reason;
        const char* note;
    } cases[] = {
        {"a folder named wave.out", false, [](const fs::path& f) { fs::create_directories(f / "wave.out"); },
         "（同じ名前のフォルダがあります）", "wave.out は作成されていません"},
        {"no room", true, {}, "（ディスクの空き容量が足りません）", "以前の wave.out はそのまま残っています"},
        {"the current folder removed", false, [](const fs::path& f) { fs::remove(f); },
         "（ファイルまたはフォルダがありません）", "wave.out は作成されていません"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const fs::path folder = tmp / k.name;
        std::optional<app::testing::FullFolder> full;
        fs::create_directories(folder);
        if (k.full) {
            full.emplace(folder);
            if (!full->mounted()) continue;
            app::testing::WriteAll(folder / "wave.out", earlier);
            full->fill();
        }
        fs::current_path(folder);
        if (k.prepare) k.prepare(folder);
        messages.shown.clear();
        view.findChild<QAction*>("menSave")->trigger();
        fs::current_path(tmp.path());
        ASSERT_EQ(messages.shown.size(), 2u);  // the notice, then the failure
        EXPECT_EQ(messages.shown[0].text, folder.string() + "/wave.out に波形ファイルを保存します");
        EXPECT_EQ(messages.shown[1].text,
                  (folder / "wave.out").string() + "\r\nに波形ファイルを書き込めませんでした" + k.reason + "\r\n" + k.note);
        if (k.full) { EXPECT_EQ(app::testing::ReadAll(folder / "wave.out"), earlier); }
    }
    fs::current_path(before);
}

// "表示波形データを保存" chosen from the menu bar on a page of results near the top of single
// precision, every channel kind of both signs, with a time step there too: after the notice the
// file holds every value and time as a number in its pattern, read back as the value in cm (x 100)
// or the ratio worked out in double, and no infinity.
TEST(ViewerWindow, ExportOfResultsBeyondSinglePrecisionOnceScaledWritesNumbers) {
    FarRun r;
    platform::ScriptedMessageBox messages;
    WaveViewer viewer(r.c, r.store, r.plan);
    viewer.ViewStage = 1;  // the plan is made: the first activation draws page 1
    FrmViewWave view(viewer, r.c, r.plan, messages);
    TempFolder tmp;
    const fs::path before = fs::current_path();
    fs::current_path(tmp.path());
    ASSERT_TRUE(ActivateAsTheWindowSystem(view));
    app::testing::ChooseFromMenuBar(view, {"ファイル", "表示波形データを保存"});
    fs::current_path(before);
    ASSERT_EQ(messages.shown.size(), 1u);  // the notice, no failure
    EXPECT_EQ(messages.shown[0].text, tmp.path().string() + "/wave.out に波形ファイルを保存します");
    testing::ExpectFarTable(app::testing::ReadAll(tmp / "wave.out"));
}

struct EditorWindow : ::testing::Test {
    // a run of 2000 steps of 0.01 s: 20 s, so that the time axis carries 2000 s
    EditorWindow() : c(), editor(c, plan) {
        c.NL = 5;
        c.NDATA = 2000;
        c.DT = 0.01f;
    }
    app::CaseData c;
    report::WavePagePlan plan;
    FrmWFormat editor;

    // Leaves a box as a person does, with Enter or a click into another box, and answers the
    // message a refusal brings once the focus has settled. Returns the message, "" when none
    // came.
    std::string leave(QLineEdit* box, bool byEnter, QLineEdit* elsewhere) {
        std::string message;
        app::testing::ModalScript script;
        script.then<QMessageBox>("the refusal", [&](QMessageBox* m) {
            message = m->text().toStdString();
            m->button(QMessageBox::Ok)->click();
        });
        if (byEnter) QTest::keyClick(box, Qt::Key_Return);
        else QTest::mouseClick(elsewhere, Qt::LeftButton);
        // the refusal is told from the event loop, its message answered within it
        QApplication::processEvents();
        QApplication::processEvents();
        return message;
    }
};

TEST_F(EditorWindow, TooManyHistoriesAreRefusedByEnterAndByLeavingTheBox) {
    ShowActive(editor);
    QLineEdit* waves = Box(editor, "txtNWP");
    QLineEdit* length = Box(editor, "txtXscl");
    QLineEdit* scale = Box(editor, "txtYscl");
    TextKeys::FocusSelectAll(waves);
    QTest::keyClicks(waves, "4");
    EXPECT_EQ(leave(waves, true, nullptr), "");
    EXPECT_EQ(plan.PageWaves[1], 4);
    EXPECT_TRUE(length->hasFocus());
    // 25: told, the box gets its text from before back, selected, and the focus
    for (bool byEnter : {true, false}) {
        TextKeys::FocusSelectAll(waves);
        QTest::keyClicks(waves, "25");
        EXPECT_EQ(leave(waves, byEnter, scale), kWavesRefused);
        EXPECT_EQ(waves->text(), "4");
        EXPECT_EQ(plan.PageWaves[1], 4);
        EXPECT_TRUE(waves->hasFocus());
        EXPECT_EQ(waves->selectedText(), "4");
    }
    // Enter: length -> scale -> histories; Esc gives a box its own text back
    TextKeys::FocusSelectAll(length);
    QTest::keyClick(length, Qt::Key_Return);
    EXPECT_TRUE(scale->hasFocus());
    QTest::keyClick(scale, Qt::Key_Return);
    EXPECT_TRUE(waves->hasFocus());
    QTest::keyClicks(waves, "3");
    QTest::keyClick(waves, Qt::Key_Escape);
    EXPECT_EQ(waves->text(), "4");
    EXPECT_TRUE(waves->hasFocus());
}

// The histories box typed with what is no count of histories: beyond 20, or no number at all
// ("inf", "nan", ".", "-", nothing), which read as 0 would show 1. Left with
// Enter or with the mouse, each is told as the message says, the box gets back the count it
// showed, selected, and the plan keeps it. A typed 0 is the editor's "none yet", shown as 1.
TEST_F(EditorWindow, EntriesThatAreNoCountAreRefusedInTheHistoriesBox) {
    ShowActive(editor);
    QLineEdit* waves = Box(editor, "txtNWP");
    QLineEdit* scale = Box(editor, "txtYscl");
    for (bool byEnter : {true, false})
        for (const char* typed : {"25", "inf", "nan", ".", "-", ""}) {
            SCOPED_TRACE(std::string(typed) + (byEnter ? " Enter" : " mouse"));
            ClickAndSelectAll(waves);
            QTest::keyClicks(waves, "4");
            ASSERT_EQ(leave(waves, true, nullptr), "");
            resultwin::testing::TypeOver(waves, QString::fromUtf8(typed));
            if (!*typed) QTest::keyClick(waves, Qt::Key_Delete);
            EXPECT_EQ(leave(waves, byEnter, scale), kWavesRefused);
            EXPECT_EQ(plan.PageWaves[1], 4);
            EXPECT_EQ(waves->text(), "4");
            EXPECT_TRUE(waves->hasFocus());
            EXPECT_EQ(waves->selectedText(), "4");
        }
    // full-width digits, as an input method in its wide mode gives them, are the count they say
    resultwin::testing::TypeOver(waves, QStringLiteral("１２"));
    EXPECT_EQ(leave(waves, true, nullptr), "");
    EXPECT_EQ(plan.PageWaves[1], 12);
    EXPECT_EQ(waves->text(), "12");
    ClickAndSelectAll(waves);
    QTest::keyClicks(waves, "0");
    EXPECT_EQ(leave(waves, true, nullptr), "");
    EXPECT_EQ(plan.PageWaves[1], 1);
    EXPECT_EQ(waves->text(), "1");
}

// Every box of the editor across the entries it cannot hold, typed over (clicked, Ctrl+A, typed)
// and left with Enter or with the mouse. A page count outside 1..100, a length that is negative,
// not finite or longer than the time axis carries (a hundred records of the 20 s run: 2000 s;
// the viewer would show the whole record instead), and a scale that is negative or that the
// panels cannot draw (1e-38: a millimetre spans Inf; 1e39: Inf itself) are told with a message,
// the box in focus with the text as typed, selected, and the plan keeps its value. The second
// try: leaving the box again tells it again; text typed over and Esc put the refused text back;
// a value that fits is then stored, without a word. Every other entry is stored.
TEST_F(EditorWindow, EntriesThePlanCannotHoldAreToldAndKeptForTheSecondTry) {
    const struct {
        const char* box;
        const char* typed;
        const char* message;  // nullptr: stored
        float stored;         // what the plan then holds
    } cases[] = {
        {"txtNP", "32768", kPagesRefused, 0},
        {"txtNP", "0", kPagesRefused, 0},
        {"txtNP", "101", kPagesRefused, 0},
        {"txtNP", "abc", kPagesRefused, 0},
        {"txtNP", "100", nullptr, 100},
        {"txtNP", "2.5", nullptr, 2},  // to the even neighbour
        {"txtXscl", "-1", "波形長さには0以上2000秒以下の数値を指定してください。", 0},
        {"txtXscl", "1e39", "波形長さには0以上2000秒以下の数値を指定してください。", 0},
        {"txtXscl", "2000.01", "波形長さには0以上2000秒以下の数値を指定してください。", 0},
        {"txtXscl", "1e7", "波形長さには0以上2000秒以下の数値を指定してください。", 0},
        {"txtXscl", "2000", nullptr, 2000},  // a hundred records
        {"txtXscl", "40", nullptr, 40},      // two: the curve stops halfway
        {"txtXscl", "0", nullptr, 0},        // the whole record
        {"txtYscl", "1e-38", kScaleRefused, 0},
        {"txtYscl", "1e39", kScaleRefused, 0},
        {"txtYscl", "2e38", kScaleRefused, 0},   // the axis' top label twice it: Inf
        {"txtYscl", "7e37", kScaleRefused, 0},   // a pore-pressure ratio's five times it: Inf
        {"txtYscl", "1e-40", kScaleRefused, 0},
        {"txtYscl", "1e-46", kScaleRefused, 0},  // not 0, the automatic scale
        {"txtYscl", "-1", kScaleRefused, 0},
        {"txtYscl", "6.8e37", nullptr, 6.8e37f},
        {"txtYscl", "3e-36", nullptr, 3e-36f},
        {"txtYscl", "0", nullptr, 0},
    };
    ShowActive(editor);
    QLineEdit* waves = Box(editor, "txtNWP");
    QLineEdit* length = Box(editor, "txtXscl");
    auto held = [&](const std::string& box) {
        return box == "txtNP" ? float(plan.PageCount) : box == "txtXscl" ? plan.PageLength[1] : plan.PageScale[1][1];
    };
    for (bool byEnter : {true, false})
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(k.box) + " " + k.typed + (byEnter ? " Enter" : " mouse"));
            QLineEdit* box = Box(editor, k.box);
            QLineEdit* elsewhere = box == waves ? length : waves;
            // the page as each case starts from: 1 page, 30 s, 50, typed and left with Enter
            for (auto [b, text] : {std::pair{"txtNP", "1"}, std::pair{"txtXscl", "30"}, std::pair{"txtYscl", "50"}}) {
                ClickAndSelectAll(Box(editor, b));
                QTest::keyClicks(Box(editor, b), text);
                ASSERT_EQ(leave(Box(editor, b), true, nullptr), "");
            }
            const float before = held(k.box);
            ClickAndSelectAll(box);
            QTest::keyClicks(box, k.typed);
            const std::string told = leave(box, byEnter, elsewhere);
            if (!k.message) {
                EXPECT_EQ(told, "");
                EXPECT_EQ(held(k.box), k.stored);
                continue;
            }
            EXPECT_EQ(told, k.message);
            EXPECT_EQ(held(k.box), before);
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->text(), QString(k.typed));
            EXPECT_EQ(box->selectedText(), box->text());
            // the second try: left again, told again
            EXPECT_EQ(leave(box, byEnter, elsewhere), k.message);
            EXPECT_EQ(held(k.box), before);
            EXPECT_EQ(box->text(), QString(k.typed));
            // typed over, Esc: the refused text back, selected
            QTest::keyClicks(box, "77");
            QTest::keyClick(box, Qt::Key_Escape);
            EXPECT_EQ(box->text(), QString(k.typed));
            EXPECT_EQ(box->selectedText(), box->text());
            // a value that fits goes through without a word
            QTest::keyClicks(box, "3");
            EXPECT_EQ(leave(box, byEnter, elsewhere), "");
            EXPECT_EQ(held(k.box), 3.0f);
        }
}

// A scale refused in slot 3 of a page is told over that slot: the editor, activated again as the
// message goes, keeps slot 3 selected with the refused text in the scale box, and "作図" waits
// until the box holds a scale the plan can take.
TEST_F(EditorWindow, ARefusedScaleStaysInItsSlotAndDrawWaitsForIt) {
    ShowActive(editor);
    QLineEdit* waves = Box(editor, "txtNWP");
    QLineEdit* scale = Box(editor, "txtYscl");
    ClickAndSelectAll(waves);
    QTest::keyClicks(waves, "4");
    ASSERT_EQ(leave(waves, true, nullptr), "");
    QTest::mouseClick(editor.slotBox(3), Qt::LeftButton);
    ASSERT_EQ(editor.editor().PlanSlot, 3);
    ClickAndSelectAll(scale);
    QTest::keyClicks(scale, "1e39");
    // "作図" clicked: the refusal is told, the editor stays and draws nothing
    bool unloaded = false;
    editor.unloaded = [&] { unloaded = true; };
    std::string told;
    {
        app::testing::ModalScript script;
        script.then<QMessageBox>("the refusal", [&](QMessageBox* m) {
            told = m->text().toStdString();
            m->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(editor.findChild<QPushButton*>("comDraw"), Qt::LeftButton);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    EXPECT_EQ(told, kScaleRefused);
    EXPECT_FALSE(unloaded);
    EXPECT_TRUE(editor.isVisible());
    // activated again by the window system once the message is gone
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    EXPECT_EQ(editor.editor().PlanSlot, 3);
    EXPECT_EQ(scale->text(), "1e39");
    EXPECT_TRUE(scale->hasFocus());
    EXPECT_EQ(plan.PageScale[1][3], 0.0f);
    QTest::keyClicks(scale, "250");
    QTest::mouseClick(editor.findChild<QPushButton*>("comDraw"), Qt::LeftButton);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(plan.PageScale[1][3], 250.0f);
}

// The page plan editor the viewer has open: the acceleration of layer 1 put into slot 1, the
// time length and the scale typed into their boxes, each with Enter, and "描画" clicked.
void PlanAndDraw(FrmViewWave& view, const char* length, const char* scale) {
    FrmWFormat* editor = view.planEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(ActivateAsTheWindowSystem(*editor));
    Click(*editor, "comA(0)");
    for (auto [name, text] : {std::pair{"txtXscl", length}, std::pair{"txtYscl", scale}}) {
        ClickAndSelectAll(Box(*editor, name));
        QTest::keyClicks(Box(*editor, name), text);
        QTest::keyClick(Box(*editor, name), Qt::Key_Return);
    }
    Click(*editor, "comDraw");
    QApplication::processEvents();
}

// The viewer window over one layer whose acceleration is a sine of 30 cm/s2 over `steps` stored
// steps of 0.01 s; print() prints its pages through its menu into a PDF file.
struct SineViewer {
    explicit SineViewer(int steps) : r(1, steps, 0.01f) {
        for (int m = 1; m <= steps; ++m) r.set(app::ResAcc, 1, m, 0.3f * std::sin(0.2f * float(m)));
    }
    void print(const fs::path& pdf) {
        view.makePrinter = [pdf] {
            return std::unique_ptr<QPagedPaintDevice>(new QPdfWriter(QString::fromStdString(pdf.string())));
        };
        app::testing::ChooseFromMenuBar(view, {"ファイル", "印刷関係", "印刷"});
    }
    SmallRun r;
    platform::ScriptedMessageBox messages;
    WaveViewer viewer{r.c, r.store, r.plan};
    FrmViewWave view{viewer, r.c, r.plan, messages};
};

// A page twice as long as the record, typed into the editor the viewer opens: its time axis
// spans the page, and the curve of the 2 s record stops halfway across it. A scale so small that
// the curve runs 1e33 mm off its panel (1e-30, which the panels still label) is drawn on screen
// and printed into a PDF that pdftoppm opens without a word.
TEST(ViewerWindow, APageLongerThanTheRecordAndAScaleFarBelowItsValues) {
    SineViewer w(201);
    SmallRun& r = w.r;
    WaveViewer& viewer = w.viewer;
    FrmViewWave& view = w.view;
    ASSERT_TRUE(ActivateAsTheWindowSystem(view));
    auto plan = [&](const char* length, const char* scale) { PlanAndDraw(view, length, scale); };
    plan("4", "0");
    EXPECT_FLOAT_EQ(r.plan.PageLength[1], 4);
    EXPECT_EQ(viewer.ShownSteps, 400);
    // portrait: the page's 210 mm across the picture; the axis from 35 to 195 mm, the panel's
    // band 5 mm inside its 240 mm from 15 mm down. The curve lies off the zero line (at 135 mm)
    // left of the record's end (35 + 160 x 200 / 400 = 115 mm) and nowhere right of it.
    {
        const QImage pic = view.picture();
        const double px = pic.width() / 210.0;
        auto curveInk = [&](double fromMm, double toMm) {
            int n = 0;
            for (int x = int(fromMm * px); x <= int(toMm * px); ++x)
                for (double y = 25; y <= 245; y += 1.0 / px) {
                    if (std::fabs(y - 135) < 1.5) continue;  // the zero line
                    n += qGray(pic.pixel(x, int(y * px))) < 160 ? 1 : 0;
                }
            return n;
        };
        EXPECT_GT(curveInk(40, 112), 100);
        EXPECT_EQ(curveInk(118, 190), 0);
    }
    // "波形形式" again: a scale far below the curve's values
    app::testing::ChooseFromMenuBar(view, {"ファイル", "波形形式"});
    plan("4", "1e-30");
    EXPECT_FLOAT_EQ(r.plan.PageScale[1][1], 1e-30f);
    TempFolder tmp;
    const fs::path pdf = tmp / "far.pdf";
    w.print(pdf);
    EXPECT_EQ(morv::testing::RunCommand("pdftoppm -r 30 -png -singlefile '" + pdf.string() + "' '" +
                                        (tmp / "far").string() + "' 2>&1"),
              "");
    EXPECT_TRUE(fs::exists(tmp / "far.png"));
}

// The longest page the editor takes, a hundred records of 65.54 s: a second of the record is
// 0.024 mm of the axis, ten seconds 0.24 mm. The viewer draws its ticks every ten seconds and
// labels every hundredth one as far as the labels stand apart; printed, no word of the page
// runs into the next (a label every ten seconds, 655 of them, were written over each other).
TEST(ViewerWindow, ThePageOfTheLongestLengthKeepsItsSecondsApart) {
    SineViewer w(6554);
    ASSERT_TRUE(ActivateAsTheWindowSystem(w.view));
    PlanAndDraw(w.view, "6554", "0");
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(w.viewer.ShownSteps, 655400);
    TempFolder tmp;
    const fs::path pdf = tmp / "long.pdf";
    w.print(pdf);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(morv::testing::OverlappingWords(pdf, 1), 0);
    // and on screen, where the seconds stand above the time axis: the page drawn for the window
    // again, recorded, and each second measured in the fonts and units of the window's picture,
    // writes no second into the next one
    platform::RecordingSurface screen;
    w.viewer.DrawPageOn(screen, WaveViewer::Window);
    std::vector<platform::DrawOp> seconds;
    for (std::size_t k = 0; k < screen.ops().size(); ++k) {
        const platform::DrawOp op = screen.ops()[k];
        if (op.kind == platform::DrawOp::Kind::Text && !op.text.empty() &&
            op.text.find_first_not_of("0123456789 ") == std::string::npos)
            seconds.push_back(op);
    }
    ASSERT_GE(seconds.size(), 2u);
    const PageLayout layout = LayoutOf(w.viewer.AlwaysPortrait ? std::int16_t{1} : w.r.plan.PageOrient[1]);
    const platform::FontTextMetrics fonts;
    platform::RecordingSurface measure(w.view.picture().width() * double(platform::kTwipsPerPixel) / layout.width, &fonts);
    EXPECT_EQ(morv::testing::OverlappingTexts(seconds, measure), 0);
}

TEST_F(EditorWindow, ArrowsBetweenTheBoxesAndKeysOfTheSlotList) {
    ShowActive(editor);
    QLineEdit* waves = Box(editor, "txtNWP");
    QLineEdit* length = Box(editor, "txtXscl");
    QLineEdit* scale = Box(editor, "txtYscl");
    QLineEdit* title = Box(editor, "txtPTitl");
    TextKeys::FocusSelectAll(waves);
    QTest::keyClicks(waves, "3");
    QTest::keyClick(waves, Qt::Key_Right);  // caret at the end
    EXPECT_TRUE(length->hasFocus());
    QTest::keyClick(length, Qt::Key_Right);  // the whole text is selected: the caret stays
    EXPECT_TRUE(length->hasFocus());
    QTest::keyClick(length, Qt::Key_End);
    QTest::keyClick(length, Qt::Key_Right);
    EXPECT_TRUE(scale->hasFocus());
    QTest::keyClick(scale, Qt::Key_Home);
    QTest::keyClick(scale, Qt::Key_Left);
    EXPECT_TRUE(length->hasFocus());
    QTest::keyClick(length, Qt::Key_Down);
    EXPECT_TRUE(title->hasFocus());
    TextKeys::FocusSelectAll(waves);
    QTest::keyClick(waves, Qt::Key_Down);
    EXPECT_TRUE(editor.slotBox(1)->hasFocus());
    EXPECT_EQ(editor.editor().MarkedSlot, 1);
    // fill slot 1 from a channel button: the focus goes to slot 2, now current
    editor.findChild<QPushButton*>("comD(1)")->click();
    EXPECT_EQ(plan.PageChannel[1][1], 23);
    EXPECT_EQ(editor.slotBox(1)->text(), "Layer No.2  DIS.");
    EXPECT_TRUE(editor.slotBox(2)->hasFocus());
    QTest::keyClick(editor.slotBox(2), Qt::Key_Up);
    EXPECT_EQ(editor.editor().MarkedSlot, 1);
    QTest::keyClick(editor.slotBox(2), Qt::Key_Delete);
    EXPECT_EQ(plan.PageChannel[1][1], 0);
    EXPECT_EQ(editor.editor().MarkedSlot, 2);
    EXPECT_EQ(editor.slotBox(1)->text(), "---empty---");
    // the marked slot in white on dark blue
    EXPECT_EQ(editor.slotBox(2)->palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(editor.slotBox(1)->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_TRUE(editor.findChild<QLabel*>("lblAbsDis")->isVisible());
    EXPECT_FALSE(editor.findChild<QLabel*>("lblTitl(6)")->isVisible());
}

// The boxes the editor selects for the person: the scale box Enter moves on to, the histories box
// a page step or a refusal returns to. However the person comes back to the box (a key, a click
// from another box or on the box itself, another window in front), the value typed there after a
// first click and stored on Enter is the value typed, never the old text with the new one added;
// after a second click it is the old text with the typed one put in at its end, where the click
// placed the caret (a point after a number keeps the number, a point alone is refused).
TEST_F(EditorWindow, ABoxTheEditorSelectedStoresTheValueTypedAfterAnyArrival) {
    using platform::testing::TypeAfterClicks;
    ShowActive(editor);
    QLineEdit* waves = Box(editor, "txtNWP");
    QLineEdit* length = Box(editor, "txtXscl");
    QLineEdit* scale = Box(editor, "txtYscl");
    ClickAndSelectAll(Box(editor, "txtNP"));
    QTest::keyClicks(Box(editor, "txtNP"), "2");
    ASSERT_EQ(leave(Box(editor, "txtNP"), true, nullptr), "");  // on to the histories box
    for (const int clicks : {1, 2})
        for (const platform::testing::TypeOverArrival& a : platform::testing::TypeOverArrivals()) {
            SCOPED_TRACE(std::string(a.name) + ", " + std::to_string(clicks) + " click(s)");
            // Enter from the length: the scale box selected
            ClickAndSelectAll(length);
            QTest::keyClicks(length, "30");
            ASSERT_EQ(leave(length, true, nullptr), "");
            ASSERT_TRUE(scale->hasFocus());
            a.go(scale, length);
            const QString scaleTyped = TypeAfterClicks(a, scale, clicks, -1, clicks == 1 ? "55" : ".");
            EXPECT_EQ(scale->text(), scaleTyped);
            ASSERT_EQ(leave(scale, true, nullptr), "");
            EXPECT_EQ(plan.PageScale[1][1], scaleTyped.toFloat());
            EXPECT_EQ(plan.PageLength[1], 30.0f);

            // a refused count: the histories box selected with its count from before
            ClickAndSelectAll(waves);
            QTest::keyClicks(waves, "25");
            ASSERT_EQ(leave(waves, true, nullptr), kWavesRefused);
            ASSERT_TRUE(waves->hasFocus());
            a.go(waves, length);
            const QString wavesTyped = TypeAfterClicks(a, waves, clicks, -1, clicks == 1 ? "3" : ".");
            ASSERT_EQ(leave(waves, true, nullptr), "");
            EXPECT_EQ(plan.PageWaves[1], wavesTyped.toFloat());

            // the next page: its histories box selected
            QTest::mouseClick(editor.findChild<QPushButton*>("comNext"), Qt::LeftButton);
            ASSERT_TRUE(waves->hasFocus());
            a.go(waves, length);
            const QString nextTyped = TypeAfterClicks(a, waves, clicks, -1, clicks == 1 ? "2" : ".");
            ASSERT_EQ(leave(waves, true, nullptr), "");
            EXPECT_EQ(plan.PageWaves[2], nextTyped.toFloat());
            QTest::mouseClick(editor.findChild<QPushButton*>("comBefore"), Qt::LeftButton);
            ASSERT_EQ(editor.editor().PlanPage, 1);
        }
}

// Slot 2 current, the scale box showing its 300; a count typed into the pages or histories box,
// then a click into the scale box: leaving the count shows the page again with slot 1 current,
// and the scale box, which has the focus by then, shows slot 1's 200 wholly selected, so that 5
// typed replaces it (it read 2005) and Esc brings the 200 back; slot 2 keeps its 300.
TEST_F(EditorWindow, TheScaleBoxRefilledForAnotherSlotAsItTakesTheFocusIsTypedOver) {
    for (const char* from : {"txtNP", "txtNWP"})
        for (const bool esc : {false, true}) {
            SCOPED_TRACE(std::string(from) + (esc ? ", Esc" : ", 5 typed"));
            plan = {};
            plan.PageCount = 1;
            plan.PageWaves[1] = 3;
            const float scales[] = {0, 200, 300, 400};
            for (std::size_t s = 1; s <= 3; ++s) {
                plan.PageChannel[1][s] = static_cast<std::int16_t>(10 * s + 1);
                plan.PageScale[1][s] = scales[s];
            }
            FrmWFormat w(c, plan);
            ShowActive(w);
            QLineEdit* scale = Box(w, "txtYscl");
            QTest::mouseClick(w.slotBox(2), Qt::LeftButton);
            ASSERT_EQ(scale->text(), QStringLiteral("300"));
            QLineEdit* count = Box(w, from);
            ClickAndSelectAll(count);
            QTest::keyClicks(count, from == std::string("txtNP") ? "1" : "3");
            ASSERT_EQ(leave(count, false, scale), "");
            ASSERT_TRUE(scale->hasFocus());
            EXPECT_EQ(w.editor().PlanSlot, 1);
            EXPECT_EQ(scale->text(), QStringLiteral("200"));
            EXPECT_EQ(scale->selectedText(), QStringLiteral("200"));
            if (esc) {
                QTest::keyClicks(scale, "7");
                QTest::keyClick(scale, Qt::Key_Escape);
                EXPECT_EQ(scale->text(), QStringLiteral("200"));
            } else {
                QTest::keyClicks(scale, "5");
                EXPECT_EQ(scale->text(), QStringLiteral("5"));
            }
            ASSERT_EQ(leave(scale, true, nullptr), "");
            EXPECT_EQ(plan.PageScale[1][1], esc ? 200.0f : 5.0f);
            EXPECT_EQ(plan.PageScale[1][2], 300.0f);
        }
}

// The sample case run by the real engine and its first page of histories. The pictures are saved
// for a person to look at: into MORV_SCREENSHOT_DIR when set, else the test's temporary folder.
TEST(ViewerWindow, PageOfTheSampleRun) {
    const fs::path engine = MORV_ENGINE_EXE;
    ASSERT_TRUE(fs::exists(engine));
    TempFolder tmp;
    app::Session session;
    ASSERT_EQ(app::testing::runSampleCase(session, tmp.path(), fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", engine), "");
    const app::CaseData& c = session.caseData;
    const app::ResultStore& store = session.results;
    platform::ScriptedMessageBox messages;

    // Page 1: the accelerations of the surface, layer 8 and the base, the pore-pressure ratio of
    // a target layer and the shear stress of layer 8.
    int target = 0;
    for (int n = 1; n <= c.NL && target == 0; ++n)
        if (c.LayBelowWater[static_cast<std::size_t>(n)] == 1 && c.LayIFGEF[static_cast<std::size_t>(n)] != 1) target = n;
    ASSERT_GT(target, 0);
    report::WavePagePlan plan;
    WaveViewer viewer(c, store, plan);
    FrmViewWave view(viewer, c, plan, messages);
    ASSERT_TRUE(ActivateAsTheWindowSystem(view));
    FrmWFormat* editor = view.planEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(ActivateAsTheWindowSystem(*editor));
    QLineEdit* count = Box(*editor, "txtNWP");
    ClickAndSelectAll(count);
    QTest::keyClicks(count, "5");
    QTest::keyClick(count, Qt::Key_Return);
    // Enter moves on to the length of the time axis, its text selected
    QLineEdit* length = Box(*editor, "txtXscl");
    ASSERT_EQ(QApplication::focusWidget(), length);
    QTest::keyClicks(length, "30");
    QTest::keyClick(length, Qt::Key_Return);
    QTest::mouseClick(editor->slotBox(1), Qt::LeftButton);
    EXPECT_EQ(editor->editor().MarkedSlot, 1);
    Click(*editor, "comA(0)");
    Click(*editor, "comA(7)");
    Click(*editor, "comSTR(7)");
    Click(*editor, QString("comPWP(%1)").arg(target - 1));
    Click(*editor, "comDOWN2");
    Click(*editor, QString("comA(%1)").arg(c.NL - editor->editor().RowOffset));
    const char* dir = std::getenv("MORV_SCREENSHOT_DIR");
    const fs::path out = fs::path(dir ? dir : ::testing::TempDir());
    EXPECT_TRUE(editor->grab().save(QString::fromStdString((out / "wave_plan_editor.png").string())));
    Click(*editor, "comDraw");
    QApplication::processEvents();
    EXPECT_EQ(plan.PageChannel[1][1], 11);
    EXPECT_EQ(plan.PageChannel[1][5], (c.NL + 1) * 10 + 1);
    EXPECT_EQ(view.windowTitle(), "時刻歴波形  1/1");
    view.show();
    QApplication::processEvents();
    EXPECT_TRUE(view.grab().save(QString::fromStdString((out / "wave_view_sample.png").string())));
}

}  // namespace
}  // namespace morv::histories
