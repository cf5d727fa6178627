// frm_windows_test.cpp - the viewer and the page plan editor as windows: the first activation,
// the keys of the editor, printing to PDF, the export's messages, and a page of the sample run.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "app/engine_run.h"
#include "app/tests/full_folder.h"
#include "app/tests/program/menu_bar.h"
#include "app/tests/sample_case.h"
#include "app/tests/temp_folder.h"
#include "app/text_keys.h"
#include "histories/frm_view_wave.h"
#include "histories/frm_wformat.h"
#include "histories/tests/th_fixture.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/run_command.h"

namespace morv::histories {
namespace {

namespace fs = std::filesystem;
using app::TextKeys;
using app::testing::TempFolder;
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
    fs::create_directories(tmp / "wave.out");
    view.findChild<QAction*>("menSave")->trigger();
    ASSERT_EQ(messages.shown.size(), 3u);  // the notice, then the failure
    EXPECT_EQ(messages.shown[2].text,
              (tmp / "wave.out").string() + "\r\nに波形ファイルを書き込めませんでした\r\nwave.out は作成されていません");

    // a current folder without room: the earlier "wave.out" stays as it was, and the message says so
    app::testing::FullFolder full(tmp / "full");
    if (full.mounted()) {
        const std::string earlier = "an earlier page\r\n";
        app::testing::WriteAll(full.path() / "wave.out", earlier);
        full.fill();
        fs::current_path(full.path());
        view.findChild<QAction*>("menSave")->trigger();
        ASSERT_EQ(messages.shown.size(), 5u);
        EXPECT_EQ(messages.shown[3].text, full.path().string() + "/wave.out に波形ファイルを保存します");
        EXPECT_EQ(messages.shown[4].text, (full.path() / "wave.out").string() +
                                              "\r\nに波形ファイルを書き込めませんでした\r\n以前の wave.out はそのまま残っています");
        EXPECT_EQ(app::testing::ReadAll(full.path() / "wave.out"), earlier);
    }
    fs::current_path(before);
}

struct EditorWindow : ::testing::Test {
    EditorWindow() : c(), editor(c, plan) { c.NL = 5; }
    app::CaseData c;
    report::WavePagePlan plan;
    FrmWFormat editor;
};

TEST_F(EditorWindow, TooManyHistoriesAreRefusedByEnterAndByLeavingTheBox) {
    editor.activateEditor();
    ShowActive(editor);
    QLineEdit* waves = Box(editor, "txtNWP");
    QLineEdit* length = Box(editor, "txtXscl");
    QLineEdit* scale = Box(editor, "txtYscl");
    TextKeys::FocusSelectAll(waves);
    QTest::keyClicks(waves, "4");
    QTest::keyClick(waves, Qt::Key_Return);
    EXPECT_EQ(plan.PageWaves[1], 4);
    EXPECT_TRUE(length->hasFocus());
    TextKeys::FocusSelectAll(waves);
    QTest::keyClicks(waves, "25");
    QTest::keyClick(waves, Qt::Key_Return);
    EXPECT_EQ(waves->text(), "4");
    EXPECT_EQ(plan.PageWaves[1], 4);
    TextKeys::FocusSelectAll(waves);
    QTest::keyClicks(waves, "25");
    QTest::mouseClick(scale, Qt::LeftButton);  // left with the mouse
    EXPECT_EQ(waves->text(), "4");
    EXPECT_EQ(plan.PageWaves[1], 4);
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

// A length or scale the plan cannot hold or the panels cannot draw, typed and left with Enter or
// with the mouse: the box gets its text from before back and the plan keeps its value; what can
// be drawn is stored.
TEST_F(EditorWindow, LengthsAndScalesThePanelsCannotDrawAreRefused) {
    const struct {
        const char* box;
        const char* typed;
        bool stored;
        float value;  // in the plan afterwards
    } cases[] = {
        {"txtYscl", "2e38", false, 50.0f},   // the axis' top label twice it: Inf
        {"txtYscl", "7e37", false, 50.0f},   // a pore-pressure ratio's five times it: Inf
        {"txtYscl", "1e39", false, 50.0f},
        {"txtYscl", "1e-40", false, 50.0f},  // a millimetre of the panel spans Inf
        {"txtYscl", "1e-46", false, 50.0f},  // not 0, the automatic scale
        {"txtYscl", "6.8e37", true, 6.8e37f},
        {"txtYscl", "0", true, 0.0f},
        {"txtXscl", "-1", false, 30.0f},
        {"txtXscl", "1e39", false, 30.0f},
        {"txtXscl", "1e7", true, 1e7f},  // a page of the whole record (the viewer's and report's rule)
    };
    editor.activateEditor();
    ShowActive(editor);
    QLineEdit* waves = Box(editor, "txtNWP");
    QLineEdit* length = Box(editor, "txtXscl");
    QLineEdit* scale = Box(editor, "txtYscl");
    for (bool byEnter : {true, false})
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(k.box) + " " + k.typed + (byEnter ? " Enter" : " mouse"));
            // the page as each case starts from: 30 and 50 typed and left with Enter
            for (auto [b, text] : {std::pair{length, "30"}, std::pair{scale, "50"}}) {
                ClickAndSelectAll(b);
                QTest::keyClicks(b, text);
                QTest::keyClick(b, Qt::Key_Return);
            }
            ASSERT_EQ(plan.PageLength[1], 30.0f);
            ASSERT_EQ(plan.PageScale[1][1], 50.0f);
            QLineEdit* box = Box(editor, k.box);
            ASSERT_EQ(box->text(), QString(std::string_view(k.box) == "txtYscl" ? "50" : "30"));
            ClickAndSelectAll(box);
            QTest::keyClicks(box, k.typed);
            if (byEnter)
                QTest::keyClick(box, Qt::Key_Return);
            else
                QTest::mouseClick(waves, Qt::LeftButton);  // left with the mouse
            const float held = std::string_view(k.box) == "txtYscl" ? plan.PageScale[1][1] : plan.PageLength[1];
            EXPECT_EQ(held, k.value);
            EXPECT_EQ(box->text(), k.stored ? QString(k.typed) : QString(std::string_view(k.box) == "txtYscl" ? "50" : "30"));
        }
}

TEST_F(EditorWindow, ArrowsBetweenTheBoxesAndKeysOfTheSlotList) {
    editor.activateEditor();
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
