// Tests of the results frame and the depth view as windows, offscreen: the frame's menu, one
// depth view however often it is asked for, dragging a panel, the refused close boxes, printing
// through the printer seam, and the view of a real run of the sample case.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/session.h"
#include "app/tests/sample_case.h"
#include "app/tests/temp_folder.h"
#include "platform/message_box.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/run_command.h"
#include "resultwin/axis_settings_dialog.h"
#include "resultwin/depth_scale_dialog.h"
#include "resultwin/depth_view_window.h"
#include "resultwin/result_frame_window.h"
#include "resultwin/tests/typing.h"
#include "resultwin/tests/depth_fixture.h"

namespace morv::resultwin {
namespace {

namespace fs = std::filesystem;
using testing::Column;

QAction* Action(QWidget& w, const char* name) { return w.findChild<QAction*>(name); }

TEST(ResultFrame, MenuAndOneDepthViewHoweverOftenItIsAsked) {
    Column c({2, 5, 9}, 2);
    c.setMax(app::ResAcc, {1, 2, 3, 2});
    auto* frame = new MDIFrmResult(c.sources());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("解析結果の表示"));
    for (const char* name : {"menResDep", "menOBIT", "menViewWave", "menClose"}) ASSERT_NE(Action(*frame, name), nullptr) << name;
    EXPECT_EQ(Action(*frame, "menResDep")->text(), QStringLiteral("深度分布図"));
    frame->show();
    Action(*frame, "menResDep")->trigger();
    FrmResDep* view = frame->depthView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("最大応答値深度分布"));
    Action(*frame, "menResDep")->trigger();
    EXPECT_EQ(frame->depthView(), view);
    EXPECT_EQ(frame->findChild<QMdiArea*>("mdiArea")->subWindowList().size(), 1);
    // the commands of later windows do nothing until their windows are joined
    Action(*frame, "menOBIT")->trigger();
    Action(*frame, "menViewWave")->trigger();
    EXPECT_EQ(frame->findChild<QMdiArea*>("mdiArea")->subWindowList().size(), 1);
    // ... and hold them as children once joined, one each
    frame->makeTimeHistoryView = [] { return new QWidget; };
    Action(*frame, "menViewWave")->trigger();
    Action(*frame, "menViewWave")->trigger();
    EXPECT_EQ(frame->findChild<QMdiArea*>("mdiArea")->subWindowList().size(), 2);

    // the close boxes are refused; "閉じる" of the view hides it, of the frame unloads it
    EXPECT_FALSE(view->close());
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    view->findChild<QAction*>("menClose")->trigger();
    EXPECT_FALSE(view->parentWidget()->isVisible());
    Action(*frame, "menResDep")->trigger();
    EXPECT_EQ(frame->depthView(), view);
    EXPECT_TRUE(view->parentWidget()->isVisible());
    QPointer<MDIFrmResult> alive(frame);
    Action(*frame, "menClose")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST(ResultFrame, AChildReachingBeyondTheWorkspaceIsReachedByScrolling) {
    // the stress-strain viewer's pages are taller than the frame's design size of 696 pixels
    Column c({2, 5, 9}, 2);
    MDIFrmResult frame(c.sources());
    frame.makeStressPathView = [] {
        auto* tall = new QWidget;
        tall->setFixedSize(400, 1200);
        return tall;
    };
    frame.show();
    Action(frame, "menOBIT")->trigger();
    QApplication::processEvents();
    auto* area = frame.findChild<QMdiArea*>("mdiArea");
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
}

TEST(ResultFrame, ChildWindowsGoWhileTheSeamsThatMadeThemStillHoldTheirState) {
    // The program's time-history seam holds the viewer's state, which its window writes as it
    // goes; a frame taken down with the window still open must not free the state first.
    struct Child : QWidget {
        std::weak_ptr<int> state;
        bool* stateAliveAtEnd = nullptr;
        ~Child() override { *stateAliveAtEnd = !state.expired(); }
    };
    Column c({2, 5, 9}, 2);
    bool stateAliveAtEnd = false;
    auto* frame = new MDIFrmResult(c.sources());
    auto state = std::make_shared<int>(1);
    frame->makeTimeHistoryView = [state, &stateAliveAtEnd] {
        auto* w = new Child;
        w->state = state;
        w->stateAliveAtEnd = &stateAliveAtEnd;
        return w;
    };
    state.reset();  // the seam holds the only reference
    frame->show();
    Action(*frame, "menViewWave")->trigger();
    frame->showDepthView();
    delete frame;
    EXPECT_TRUE(stateAliveAtEnd);
}

TEST(ResultFrame, TheResultViewCommandOpensAFrameOnTheSession) {
    // What the main window's hidden comViewResult runs: a frame that reads the session.
    app::Session session;
    Column c({2, 5, 9}, 2);
    session.caseData = c.caseData;
    session.results = c.store;
    session.depth = c.depth;
    platform::ScriptedMessageBox messages;
    QWidget owner;
    QWidget* w = MDIFrmResult::opener()({session, messages, {}, &owner});
    auto* frame = qobject_cast<MDIFrmResult*>(w);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isWindow());
    frame->showDepthView();
    EXPECT_EQ(session.plotItems.ItemOrder[1], 1);  // the view loaded its default order into the session
    EXPECT_EQ(session.plotItems.ItemHidden[5], 1);
    EXPECT_GT(session.plotItems.ItemWidth[4], 0.0f);
}

TEST(DepthViewWindow, DraggingTheThirdPanelLeftOfTheFirstMovesItToTheFront) {
    Column c({2, 5, 9}, 2);
    c.depth.DepMax = 0;
    FrmResDep view(c.sources());
    view.show();
    view.activateView();
    for (int item : {5, 8}) EXPECT_FALSE(view.panel(item)->isVisible());
    EXPECT_TRUE(view.panel(11)->isVisible());
    EXPECT_EQ(view.panel(1)->objectName(), "picDep");
    EXPECT_EQ(view.panel(1)->x(), 500 / 15);
    PicturePanel* third = view.panel(3);
    QTest::mousePress(third, Qt::LeftButton, {}, QPoint(5, 5));
    // a release 1000 twips left of the panel's own edge is left of the first panel's centre
    QTest::mouseRelease(third, Qt::LeftButton, {}, QPoint(-1000 / 15, 5));
    EXPECT_EQ(view.view().ItemAt(1), 3);
    EXPECT_EQ(view.view().ItemAt(2), 1);
    EXPECT_EQ(view.panel(3)->x(), 500 / 15);
    EXPECT_GT(view.panel(1)->x(), view.panel(3)->x());
}

TEST(DepthViewWindow, DoubleClickChoosesThePanelsItemForTheAxisSettings) {
    Column c({2, 5, 9});
    FrmResDep view(c.sources());
    int shown = 0;
    view.showAxisSettings = [&] { ++shown; };
    view.activateView();
    QTest::mouseDClick(view.panel(9), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(c.items.ItemCurrent, 9);
    c.items.ItemCurrent = 0;
    view.findChild<QAction*>("menSelectV")->trigger();
    EXPECT_EQ(c.items.ItemCurrent, 1);
    EXPECT_EQ(shown, 2);
}

TEST(DepthViewWindow, PrintCommandWritesOneSheetThroughThePrinterSeam) {
    Column c({2, 5, 9}, 2);
    c.setMax(app::ResAcc, {1, 2, 3, 2});
    FrmResDep view(c.sources());
    view.activateView();
    const fs::path pdf = fs::path(::testing::TempDir()) / "depth_view_print.pdf";
    fs::remove(pdf);
    view.printerFor = [&](const platform::PaperSetup& paper) -> std::unique_ptr<QPagedPaintDevice> {
        EXPECT_EQ(paper, (platform::PaperSetup{9, true}));
        return std::make_unique<QPdfWriter>(QString::fromStdString(pdf.string()));
    };
    std::vector<std::string> failures;
    view.reportFailure = [&](const std::string& t) { failures.push_back(t); };
    view.findChild<QAction*>("menPrint")->trigger();
    EXPECT_TRUE(failures.empty());
    const std::string info = morv::testing::RunCommand("pdfinfo '" + pdf.string() + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       842 x 595 pts (A4)"), std::string::npos) << info;
    // a printer that cannot be opened is reported, not taken for a print
    view.printerFor = [&](const platform::PaperSetup&) -> std::unique_ptr<QPagedPaintDevice> {
        return std::make_unique<QPdfWriter>(QStringLiteral("/nonexistent-folder/x.pdf"));
    };
    view.findChild<QAction*>("menPrint")->trigger();
    EXPECT_EQ(failures.size(), 1u);
}

// What the dialogs change reaches the depth view when a dialog is closed, or when the view is
// clicked while a dialog that has applied a change stays open: the view is activated and drawn
// anew. The panel then holds what a view drawn afresh with the same settings holds.
TEST(ResultFrame, TheDepthViewShowsWhatItsDialogsChangedOnceADialogClosesOrTheViewIsClicked) {
    enum class Finish { CloseDialog, ApplyThenClickView };
    const struct {
        const char* name;
        bool depthScale;  // else the axis settings of the acceleration panel
        const char* box;
        const char* text;
        Finish finish;
    } cases[] = {
        {"axis closed", false, "txtMax", "800", Finish::CloseDialog},
        {"axis applied, view clicked", false, "txtMax", "800", Finish::ApplyThenClickView},
        {"depth scale closed", true, "txtDScl", "170", Finish::CloseDialog},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Column c({2, 5, 9}, 2);
        c.setMax(app::ResAcc, {1, 2, 3, 2});
        MDIFrmResult frame(c.sources());
        frame.show();
        ASSERT_TRUE(testing::Activate(&frame));
        Action(frame, "menResDep")->trigger();
        QApplication::processEvents();
        FrmResDep* view = frame.depthView();
        ASSERT_NE(view, nullptr);
        const QImage before = view->panel(4)->image();

        QWidget* dialog = nullptr;
        if (k.depthScale) {
            view->findChild<QAction*>("menScaleDep")->trigger();
            dialog = frame.depthScaleDialog();
        } else {
            QTest::mouseDClick(view->panel(4), Qt::LeftButton, {}, QPoint(10, 10));
            dialog = frame.axisSettingsDialog();
        }
        ASSERT_NE(dialog, nullptr);
        // the user works in the dialog: it is the active window
        ASSERT_TRUE(testing::Activate(dialog));
        testing::TypeOver(dialog->findChild<QLineEdit*>(k.box), QString::fromUtf8(k.text));
        if (k.finish == Finish::CloseDialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>("comClose"), Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->findChild<QPushButton*>("comView"), Qt::LeftButton);
            // the click on the view: the frame becomes the active window, then the press
            ASSERT_TRUE(testing::Activate(&frame));
            QTest::mouseClick(view->panel(4), Qt::LeftButton, {}, QPoint(10, 10));
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        const QImage after = view->panel(4)->image();
        EXPECT_TRUE(after != before);

        // the same settings drawn afresh in a view of their own, clicked alike
        FrmResDep fresh(c.sources());
        fresh.activateView();
        if (k.finish == Finish::ApplyThenClickView)
            QTest::mouseClick(fresh.panel(4), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_TRUE(after == fresh.panel(4)->image());
        EXPECT_EQ(view->parentWidget()->height() > 600, c.depth.DepLength > 150);
    }
}

// The sample case run by the real engine, then shown in the frame. The picture is saved for a
// person to look at: into MORV_SCREENSHOT_DIR when set, else the test's temporary folder.
TEST(ResultFrame, ViewOfTheSampleRun) {
    const fs::path engine = MORV_ENGINE_EXE;
    ASSERT_TRUE(fs::exists(engine));
    app::testing::TempFolder tmp;
    app::Session session;
    ASSERT_EQ(app::testing::runSampleCase(session, tmp.path(), fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", engine), "");
    const app::CaseData& c = session.caseData;
    const app::ResultStore& store = session.results;
    app::DepthScale& depth = session.depth;
    ASSERT_EQ(store.layers(), c.NL);

    report::PlotItemSettings items;
    MDIFrmResult frame({c, store, items, depth});
    frame.resize(700, 560);
    frame.show();
    frame.showDepthView();
    FrmResDep* view = frame.depthView();
    ASSERT_NE(view, nullptr);
    view->parentWidget()->move(0, 0);
    QApplication::processEvents();
    // automatic axes were found and stored; the range is the whole column
    EXPECT_EQ(depth.DepMax, c.LayDepth[static_cast<std::size_t>(c.NL)]);
    for (int item : {4, 6, 7, 9, 10, 11}) EXPECT_GT(items.ItemMax[static_cast<std::size_t>(item)], 0.0f) << item;
    // the pictures hold the drawing: some light-cyan of the shaded saturated sand
    const QImage pwp = view->panel(11)->image();
    bool shaded = false;
    for (int y = 0; y < pwp.height() && !shaded; ++y) shaded = pwp.pixelColor(pwp.width() / 2, y) == QColor(200, 255, 255);
    EXPECT_TRUE(shaded);
    const char* dir = std::getenv("MORV_SCREENSHOT_DIR");
    const fs::path out = fs::path(dir ? dir : ::testing::TempDir()) / "depth_view_sample.png";
    EXPECT_TRUE(frame.grab().save(QString::fromStdString(out.string())));
}

}  // namespace
}  // namespace morv::resultwin
