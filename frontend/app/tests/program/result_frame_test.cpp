// The results frame of the program, opened as its result-view command opens it and used as a
// person uses it: the viewers chosen from the frame's menu in different orders, the frame closed
// and opened again, the page plan editor seen in front of the viewer. Every check reads what the
// windows show after the event loop has run.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/program/program_windows.h"
#include "app/tests/program/menu_bar.h"
#include "app/session.h"
#include "app/tests/full_folder.h"
#include "histories/frm_view_str.h"
#include "histories/frm_view_wave.h"
#include "histories/frm_wformat.h"
#include "picreport/frm_all_print.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/preview_view.h"
#include "report/report_window.h"
#include "resultwin/depth_view_window.h"
#include "resultwin/result_frame_window.h"

namespace morv::app::testing {
namespace {

// A column of two sand layers below the water table and 200 steps of 0.01 s, with an
// acceleration pulse at the surface.
struct ResultFrameTest : ::testing::Test {
    ResultFrameTest() {
        CaseData& c = session.caseData;
        c.NL = 2;
        c.ISTP = 1;
        c.NDATA = 200;
        c.DT = 0.01f;
        const float bottoms[] = {0, 2, 5}, middles[] = {0, 1, 3.5f};
        for (std::size_t i = 1; i <= 2; ++i) {
            c.LayDepth[i] = bottoms[i];
            c.LayMidDepth[i] = middles[i];
            c.LayBelowWater[i] = 1;
        }
        session.depth.setLayerDepths(2, bottoms, middles);
        session.depth.DepLength = 135;
        session.results = ResultStore(2, 200);
        for (int m = 40; m <= 60; ++m)
            session.results.slotValues(m)[0] = 0.01f * static_cast<float>(m <= 50 ? m - 40 : 60 - m);
        session.results.maxValues()[0] = 0.1f;
    }
    ~ResultFrameTest() override {
        delete frame.data();
    }

    // The frame as the main window's result-view command makes it, shown and active.
    resultwin::MDIFrmResult& openFrame() {
        const StepWindowOpener* open = windows.find(MainButton::ViewResult);
        EXPECT_TRUE(open);
        frame = qobject_cast<resultwin::MDIFrmResult*>((*open)({session, messages, {}, nullptr}));
        EXPECT_TRUE(frame);
        frame->show();
        // the frame in front, as the command leaves it (a display without a window manager may
        // not hand out the activation; the checks below do not need it)
        frame->activateWindow();
        QTest::qWaitForWindowActive(frame, 1000);
        return *frame;
    }
    void choose(const char* menuEntry) {
        frame->findChild<QAction*>(menuEntry)->trigger();
        QApplication::processEvents();
    }
    void closeFrame() {
        choose("menClose");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull());
    }
    histories::FrmViewWave* viewer() const { return frame->findChild<histories::FrmViewWave*>(); }
    histories::frmViewSTR* loopViewer() const { return frame->findChild<histories::frmViewSTR*>(); }
    QMdiArea* area() const { return frame->findChild<QMdiArea*>("mdiArea"); }

    Session session;
    platform::ScriptedMessageBox messages;
    StepWindows windows = ProgramWindows("", nullptr);
    QPointer<resultwin::MDIFrmResult> frame;
};

// Pixels of the viewer's picture that are not white: the page frame, axes and curves.
int InkOf(const QImage& picture) {
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) ink += picture.pixelColor(x, y) != Qt::white;
    return ink;
}

// The widget that a click at the centre of w inside the frame reaches: w itself (or a part of
// it) when w is in front and inside the frame's visible workspace.
bool ReachedByAClick(QWidget& frame, QWidget* w) {
    const QPoint at = w->mapTo(&frame, w->rect().center());
    const QWidget* hit = frame.childAt(at);
    return hit && (hit == w || w->isAncestorOf(hit));
}

// The frame of a child window of the workspace lies centred in the workspace's visible part
// and wholly inside it, within two pixels: the pixel of an odd difference, and the pixel by which
// the frame's menu bar can change its height when the menus of the active child come and go.
void ExpectCentredWhole(const QMdiArea* area, const QWidget* child) {
    const auto* holder = qobject_cast<const QMdiSubWindow*>(child->parentWidget());
    ASSERT_TRUE(holder);
    const QRect room = area->viewport()->rect();
    const QRect at = holder->geometry();
    EXPECT_TRUE(room.contains(at)) << "workspace " << room.width() << " x " << room.height() << ", child at "
                                   << at.x() << ", " << at.y() << " of " << at.width() << " x " << at.height();
    EXPECT_NEAR(at.left() - room.left(), room.right() - at.right(), 2) << "left and right margins";
    EXPECT_NEAR(at.top() - room.top(), room.bottom() - at.bottom(), 2) << "top and bottom margins";
}

TEST_F(ResultFrameTest, TheViewerOpensItsEditorFirstWhateverWasOpenedBeforeAndDrawsPageOneOnReopening) {
    // The menu entries chosen before "時刻歴波形" in a fresh frame: none, the depth view, the
    // stress-strain viewer, both.
    const std::vector<std::vector<const char*>> orders = {
        {}, {"menResDep"}, {"menOBIT"}, {"menOBIT", "menResDep"}};
    for (const auto& before : orders) {
        SCOPED_TRACE(before.empty() ? "the viewer first" : before.back());
        session.wavePlan = {};
        windows = ProgramWindows("", nullptr);  // a program that has not shown the viewer yet
        openFrame();
        for (const char* entry : before) choose(entry);
        choose("menViewWave");
        histories::FrmViewWave* view = viewer();
        ASSERT_TRUE(view);
        histories::FrmWFormat* editor = view->planEditor();
        ASSERT_TRUE(editor) << "the first activation opens the page plan editor";
        EXPECT_FALSE(view->isEnabled());
        QTest::mouseClick(editor->findChild<QPushButton*>("comA(0)"), Qt::LeftButton);  // ACC of layer 1
        QTest::mouseClick(editor->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(view->planEditor());
        EXPECT_TRUE(view->isEnabled());
        EXPECT_EQ(view->windowTitle(), "時刻歴波形  1/1");
        const QImage page = view->picture();
        EXPECT_GT(InkOf(page), 1000);

        // the frame closed and opened again, other windows first: page 1 at once, no editor
        closeFrame();
        openFrame();
        for (const char* entry : {"menResDep", "menOBIT"}) choose(entry);
        choose("menViewWave");
        view = viewer();
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->planEditor());
        EXPECT_EQ(view->windowTitle(), "時刻歴波形  1/1");
        EXPECT_EQ(view->picture(), page);
        closeFrame();
    }
}

TEST_F(ResultFrameTest, TheViewersFrameHasNeitherMinimiseNorMaximise) {
    openFrame();
    choose("menViewWave");
    ASSERT_TRUE(viewer());
    auto* holder = qobject_cast<QMdiSubWindow*>(viewer()->parentWidget());
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(holder->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(holder->windowFlags() & Qt::WindowCloseButtonHint);
    // nor do the entries of its window menu offer them
    for (QAction* entry : holder->systemMenu()->actions()) {
        const QString text = entry->text().remove('&');
        if (text.startsWith("Minimize") || text.startsWith("Maximize")) EXPECT_FALSE(entry->isVisible()) << text.toStdString();
    }
}

TEST_F(ResultFrameTest, TheEditorOpensInFrontWholeWithItsTextsOnOneLine) {
    openFrame();
    choose("menResDep");
    choose("menViewWave");
    ASSERT_TRUE(viewer());
    histories::FrmWFormat* editor = viewer()->planEditor();
    ASSERT_TRUE(editor);
    // in front of the viewer: a click on the slot list, the page-count box or "作図" reaches it
    auto* holder = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
    ASSERT_TRUE(holder);
    EXPECT_EQ(area()->activeSubWindow(), holder);
    for (const char* name : {"picNumber(1)", "picNumber(20)", "txtNP", "comDraw", "txtPTitl", "comDOWN2"}) {
        QWidget* w = editor->findChild<QWidget*>(name);
        ASSERT_TRUE(w) << name;
        EXPECT_TRUE(ReachedByAClick(*frame, w)) << name;
    }
    // every caption of the editor fits its control on one line, the base row's note included
    // (a profile of two layers shows the base row); the column heads are two lines by design
    auto* note = editor->findChild<QLabel*>("lblAbsDis");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    for (QWidget* w : editor->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(editor)) continue;
        QString text;
        int need = 0, room = w->width();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            need = label->fontMetrics().horizontalAdvance(text);
            room = label->contentsRect().width();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            text = button->text();
            need = button->fontMetrics().horizontalAdvance(text);
        } else if (auto* option = qobject_cast<QAbstractButton*>(w)) {  // check boxes and options
            text = option->text();
            need = option->sizeHint().width();
        }
        if (text.isEmpty() || text.contains('\n')) continue;
        EXPECT_LE(need, room) << w->objectName().toStdString() << " " << text.toStdString();
    }
    const char* dir = std::getenv("MORV_SCREENSHOT_DIR");
    if (dir) EXPECT_TRUE(frame->grab().save(QString(dir) + "/frame_viewer_first_editor.png"));
}

TEST_F(ResultFrameTest, TheViewersOpenCentredWholeInTheWorkspaceInEitherOrder) {
    const QString waves = "時刻歴波形", loops = "応力経路", depth = "深度分布図";
    // the first two frames in a program that has shown neither viewer yet (the time-history
    // viewer opens its page plan editor), the last two after the frame was closed; the depth
    // view first, between and last
    const std::vector<std::vector<QString>> orders = {
        {waves, loops, depth}, {depth, loops, waves}, {waves, depth, loops}, {loops, waves, depth}};
    for (std::size_t run = 0; run < orders.size(); ++run) {
        openFrame();
        frame->resize(1000, 900);  // room for the stress-strain viewer's page
        QApplication::processEvents();
        for (const QString& entry : orders[run]) {
            SCOPED_TRACE("frame " + std::to_string(run + 1) + ", " + entry.toStdString());
            ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", entry});
            QWidget* view = entry == waves   ? static_cast<QWidget*>(viewer())
                            : entry == loops ? static_cast<QWidget*>(loopViewer())
                                             : static_cast<QWidget*>(frame->findChild<resultwin::FrmResDep*>());
            ASSERT_TRUE(view);
            ExpectCentredWhole(area(), view);
            if (entry == waves && run == 0) {
                ASSERT_TRUE(viewer()->planEditor());
                ExpectCentredWhole(area(), viewer()->planEditor());
            }
        }
        const char* dir = std::getenv("MORV_SCREENSHOT_DIR");
        if (dir && run < 2) {
            EXPECT_TRUE(frame->grab().save(QString("%1/frame_viewers_centred_%2.png").arg(dir).arg(run + 1)));
        }
        closeFrame();
    }
}

TEST_F(ResultFrameTest, AViewerTallerThanTheWorkspaceOpensCentredAcrossWithItsTitleBarInSight) {
    // a frame made lower than the stress-strain viewer's page
    openFrame();
    frame->resize(frame->width(), 560);
    QApplication::processEvents();
    ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "応力経路"});
    ASSERT_TRUE(loopViewer());
    auto* holder = qobject_cast<QMdiSubWindow*>(loopViewer()->parentWidget());
    ASSERT_TRUE(holder);
    const QRect room = area()->viewport()->rect();
    ASSERT_GT(holder->height(), room.height());
    EXPECT_EQ(holder->y(), 0);
    EXPECT_LE(holder->geometry().right(), room.right());
    // centred across the workspace as it was before the viewer's height brought the scroll bar
    const int scrollBar = area()->verticalScrollBar()->isVisible() ? area()->verticalScrollBar()->width() : 0;
    EXPECT_NEAR(holder->x(), room.right() - holder->geometry().right() + scrollBar, 2);
}

// The viewer loads centred at the portrait page's size; a first page in landscape then makes it
// wider, and it moves left by what it would reach past the workspace, no further.
TEST_F(ResultFrameTest, AViewerTurnedToLandscapeStaysWholeInTheWorkspace) {
    report::WavePagePlan& plan = session.wavePlan;
    plan.PageCount = 1;
    plan.PageWaves[1] = 1;
    plan.PageOrient[1] = 2;
    plan.PageChannel[1][1] = 11;
    openFrame();
    frame->resize(640, 900);
    QApplication::processEvents();
    ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "時刻歴波形"});
    histories::FrmViewWave* view = viewer();
    ASSERT_TRUE(view);
    auto* holder = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    ASSERT_TRUE(holder && view->planEditor());
    const int portraitWidth = holder->width();
    QTest::mouseClick(view->planEditor()->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
    QApplication::processEvents();
    const QRect room = area()->viewport()->rect();
    ASSERT_GT(holder->width(), portraitWidth);
    ASSERT_LE(holder->width(), room.width());
    EXPECT_TRUE(room.contains(holder->geometry()))
        << holder->x() << " + " << holder->width() << " in " << room.width();
    EXPECT_EQ(holder->geometry().right(), room.right());
}

TEST_F(ResultFrameTest, TheTimeHistoryViewersMenusStandInTheFramesBarWhileItIsTheActiveChild) {
    // a plan of two portrait pages, each with the surface acceleration
    report::WavePagePlan& plan = session.wavePlan;
    plan.PageCount = 2;
    for (int p : {1, 2}) {
        plan.PageWaves[static_cast<std::size_t>(p)] = 1;
        plan.PageOrient[static_cast<std::size_t>(p)] = 1;
        plan.PageChannel[static_cast<std::size_t>(p)][1] = 11;
    }
    openFrame();
    frame->resize(1000, 900);
    QApplication::processEvents();
    const QStringList own = {"ﾌｧｲﾙ"}, withViewer = {"ﾌｧｲﾙ", "ファイル", "表示"};
    QMenuBar* bar = frame->menuBar();
    EXPECT_EQ(MenuTitles(bar), own);

    // the viewer's first activation opens the page plan editor, the active child, without menus
    ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "時刻歴波形"});
    histories::FrmViewWave* view = viewer();
    ASSERT_TRUE(view);
    auto* holder = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    ASSERT_TRUE(holder);
    ASSERT_TRUE(view->planEditor());
    EXPECT_EQ(MenuTitles(bar), own);
    QTest::mouseClick(view->planEditor()->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(area()->activeSubWindow(), holder);
    EXPECT_EQ(MenuTitles(bar), withViewer);
    EXPECT_FALSE(view->menuBar()->isVisible());  // the menus stand once, in the frame's bar
    EXPECT_EQ(view->windowTitle(), "時刻歴波形  1/2");
    {
        // another program window in front: the viewer stays the frame's current child, its menus
        // stay in the frame's bar
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_FALSE(frame->isActiveWindow());
        EXPECT_EQ(MenuTitles(bar), withViewer);
    }
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    EXPECT_EQ(MenuTitles(bar), withViewer);
    const char* dir = std::getenv("MORV_SCREENSHOT_DIR");
    if (dir) {
        // the frame with the viewer's "表示" open, as the screen shows it
        QAction* shown = EntryOf(bar, "表示");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(shown).center());
        QTest::qWait(100);
        const QRect at = QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size()) & frame->screen()->geometry();
        EXPECT_TRUE(frame->screen()->grabWindow(0, at.x(), at.y(), at.width(), at.height()).save(QString(dir) + "/frame_viewer_menus.png"));
        shown->menu()->close();
    }

    // the commands, chosen from the frame's bar with the mouse
    ChooseFromMenuBar(*frame, {"表示", "進む"});
    EXPECT_EQ(view->windowTitle(), "時刻歴波形  2/2");
    ChooseFromMenuBar(*frame, {"表示", "戻る"});
    EXPECT_EQ(view->windowTitle(), "時刻歴波形  1/2");
    const std::filesystem::path pdf = std::filesystem::path(::testing::TempDir()) / "frame_viewer_menus.pdf";
    std::filesystem::remove(pdf);
    view->makePrinter = [&] { return std::unique_ptr<QPagedPaintDevice>(new QPdfWriter(QString::fromStdString(pdf.string()))); };
    ChooseFromMenuBar(*frame, {"ファイル", "印刷関係", "印刷"});
    EXPECT_GT(std::filesystem::file_size(pdf), 0u) << "both pages printed";
    // "wave.out" goes into the current folder; an earlier test may have left it in one since removed
    std::error_code noFolder;
    const std::filesystem::path here = std::filesystem::current_path(noFolder);
    std::filesystem::current_path(::testing::TempDir());
    std::filesystem::remove("wave.out");
    const std::size_t told = messages.shown.size();
    ChooseFromMenuBar(*frame, {"ファイル", "表示波形データを保存"});
    EXPECT_EQ(messages.shown.size(), told + 1);
    EXPECT_TRUE(std::filesystem::is_regular_file("wave.out"));
    if (!noFolder) std::filesystem::current_path(here);
    ChooseFromMenuBar(*frame, {"ファイル", "波形形式"});
    ASSERT_TRUE(view->planEditor());
    EXPECT_EQ(MenuTitles(bar), own);
    QTest::mouseClick(view->planEditor()->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(MenuTitles(bar), withViewer);

    // another child active: the frame's own menus; the depth view keeps its own bar
    ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "応力経路"});
    ASSERT_TRUE(loopViewer());
    EXPECT_EQ(MenuTitles(bar), own);
    ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
    ASSERT_TRUE(frame->depthView());
    EXPECT_EQ(MenuTitles(bar), own);
    EXPECT_TRUE(frame->depthView()->menuBar()->isVisible());
    EXPECT_EQ(MenuTitles(frame->depthView()->menuBar()), (QStringList{"ﾌｧｲﾙ", "編集"}));
    // "時刻歴波形" makes the viewer the active child again (it lies under the larger windows)
    ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "時刻歴波形"});
    EXPECT_EQ(area()->activeSubWindow(), holder);
    EXPECT_EQ(MenuTitles(bar), withViewer);

    // its "閉じる" hides it: the frame's own menus; "時刻歴波形" shows it again with them
    ChooseFromMenuBar(*frame, {"ファイル", "閉じる"});
    EXPECT_FALSE(holder->isVisible());
    EXPECT_EQ(MenuTitles(bar), own);
    ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "時刻歴波形"});
    EXPECT_TRUE(holder->isVisible());
    EXPECT_EQ(MenuTitles(bar), withViewer);
    EXPECT_EQ(view->windowTitle(), "時刻歴波形  1/2");

    // the frame closed with the viewer active, and opened again: no child, the frame's own menus
    ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "閉じる"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    openFrame();
    EXPECT_EQ(MenuTitles(frame->menuBar()), own);
    ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "時刻歴波形"});
    EXPECT_EQ(MenuTitles(frame->menuBar()), withViewer);
}

// Every command that prints, with the printer set to print into a PDF file (the print dialog's
// "print to file") or writing a PDF, into a folder with no room left: no part of a document is
// left, an earlier file of the name stays byte for byte, and the commands that tell failures say
// which file failed and what lies under its name; those that print silently (the stress-strain
// viewer, the time-history viewer, the picture-box report) tell nothing and claim no success.
TEST_F(ResultFrameTest, PrintingIntoAFolderWithNoRoomLeavesNoPartOfADocument) {
    namespace fs = std::filesystem;
    // the folder with no room, and one with room for the second tries, both in one of the test's own
    const fs::path own = fs::temp_directory_path() / ("morv-print-" + std::to_string(::getpid()));
    const fs::path roomy = own / "room";
    fs::create_directories(roomy);
    std::optional<FullFolder> mount(std::in_place, own / "full");
    FullFolder& full = *mount;
    const std::string earlier = "an earlier document of one's own";
    std::ofstream(full.path() / "old.pdf", std::ios::binary) << earlier;
    full.fill();
    if (!full.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    auto listing = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(full.path())) names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> before = listing();
    platform::ScriptedFileDialog files;
    std::string target;  // the file the command prints into
    auto intoFile = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(target));
        return true;
    };
    std::vector<std::string> told;  // what the command told
    std::optional<bool> claimed;     // the success a silent command records (status, result)
    std::unique_ptr<QWidget> report;
    auto reportPreview = [&] {
        if (!report) {
            const StepWindowOpener* open = windows.find(MainButton::AllPrint);
            report.reset((*open)({session, messages, {}, nullptr}));
            report->show();
            QApplication::processEvents();
        }
        auto* preview = report->findChild<platform::PreviewView*>("VSPrinter1");
        preview->setDialogs(&files, &messages);
        preview->choosePrinter = intoFile;
        return preview;
    };
    const struct {
        const char* command;
        bool tells;
        std::function<void()> run;
    } commands[] = {
        {"結果表示: 印刷", true,
         [&] { QTest::mouseClick(reportPreview()->findChild<QToolButton*>("comPrint"), Qt::LeftButton); }},
        {"結果表示: PDF保存", true,
         [&] {
             auto* preview = reportPreview();
             files.setNextFile(target);
             QTest::mouseClick(preview->findChild<QToolButton*>("comSavePdf"), Qt::LeftButton);
         }},
        {"深度分布図: 印刷", true,
         [&] {
             openFrame();
             choose("menResDep");
             auto* view = frame->findChild<resultwin::FrmResDep*>();
             ASSERT_TRUE(view);
             view->printerFor = [&](const platform::PaperSetup&) -> std::unique_ptr<QPagedPaintDevice> {
                 auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
                 intoFile(*printer);
                 return printer;
             };
             view->reportFailure = [&](const std::string& text) { told.push_back(text); };
             view->findChild<QAction*>("menPrint")->trigger();
             closeFrame();
         }},
        {"応力経路: 印刷", false,
         [&] {
             openFrame();
             choose("menOBIT");
             histories::frmViewSTR* view = loopViewer();
             ASSERT_TRUE(view);
             view->setMessageBox(&messages);
             for (const char* button : {"comSelect", "comALL", "comCloseS"})  // every layer
                 QTest::mouseClick(view->findChild<QPushButton*>(button), Qt::LeftButton);
             view->choosePrinter = intoFile;
             QTest::mouseClick(view->findChild<QPushButton*>("comPrint"), Qt::LeftButton);
             claimed = view->status().toStdString() == histories::kStatusPrinted;
             closeFrame();
         }},
        {"時刻歴波形: 印刷", false,
         [&] {
             openFrame();
             choose("menViewWave");
             ASSERT_TRUE(viewer());
             if (histories::FrmWFormat* editor = viewer()->planEditor()) {  // the first time
                 QTest::mouseClick(editor->findChild<QPushButton*>("comA(0)"), Qt::LeftButton);
                 QTest::mouseClick(editor->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
                 QApplication::processEvents();
             }
             viewer()->makePrinter = [&]() -> std::unique_ptr<QPagedPaintDevice> {
                 auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
                 intoFile(*printer);
                 return printer;
             };
             viewer()->findChild<QAction*>("menPlot")->trigger();
             closeFrame();
         }},
        {"解析結果（ピクチャ）: 印刷", false,
         [&] {
             picreport::frmAllPrint w(session);
             w.choosePrinter = intoFile;
             w.show();
             QTest::mouseClick(w.findChild<QPushButton*>("comPrintOut"), Qt::LeftButton);
             claimed = w.lastPrintOk();
         }},
    };
    for (const auto& c : commands) {
        for (const char* name : {"old.pdf", "fresh.pdf"}) {
            SCOPED_TRACE(std::string(c.command) + " into " + name);
            target = (full.path() / name).string();
            messages.shown.clear();
            told.clear();
            claimed.reset();
            c.run();
            for (const auto& m : messages.shown) told.push_back(m.text);
            std::ifstream in(full.path() / "old.pdf", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), earlier);
            EXPECT_EQ(listing(), before);
            const std::string note = name == std::string("old.pdf") ? "以前の old.pdf はそのまま残っています"
                                                                    : "fresh.pdf は作成されていません";
            if (c.tells) {
                ASSERT_EQ(told.size(), 1u);
                EXPECT_EQ(told[0], "ファイルを書き込めません: " + target + "\r\n" + note);
            } else {
                EXPECT_TRUE(told.empty()) << told[0];
                EXPECT_NE(claimed, true);
            }
        }
        // the second try, into a folder with room: the whole document
        SCOPED_TRACE(std::string(c.command) + " into a folder with room");
        target = (roomy / "second.pdf").string();
        messages.shown.clear();
        told.clear();
        claimed.reset();
        c.run();
        EXPECT_TRUE(messages.shown.empty() && told.empty());
        EXPECT_NE(claimed, false);
        std::ifstream in(target, std::ios::binary);
        const std::string pdf(std::istreambuf_iterator<char>(in), {});
        EXPECT_TRUE(pdf.starts_with("%PDF") && pdf.find("%%EOF", pdf.size() - 8) != std::string::npos) << pdf.size();
        fs::remove(target);
    }
    mount.reset();
    fs::remove_all(own);
}

}  // namespace
}  // namespace morv::app::testing
