// The report window: its controls, the rebuild at every activation, the page buttons, the
// refused close box and the smallest size.
#include "report/report_window.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/preview_view.h"
#include "platform/tests/qt_app_env.h"
#include "platform/windows.h"
#include "report_fixture.h"

namespace morv::report {
namespace {

using testing::FixtureRun;

QPushButton* Button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(name); }

TEST(ReportWindow, ControlsOfTheDesign) {
    FixtureRun run(7);
    ReportWindow w(run.sources());
    EXPECT_EQ(w.objectName(), "frmAllvsPrint");
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("IO_Morventa　　解析結果"));
    const std::pair<const char*, const char*> buttons[] = {
        {"comDep", "深度分布図"}, {"comSTR", "応力－ひずみ図"}, {"comWave", "加速度波形図"}, {"comClose", "閉じる"}};
    for (const auto& [name, caption] : buttons) {
        QPushButton* b = Button(w, name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption));
    }
    EXPECT_NE(w.findChild<platform::PreviewView*>("VSPrinter1"), nullptr);
    // the load's defaults: panel order and widths, the depth axis of 135 mm to the bottom
    EXPECT_EQ(run.items.ItemOrder[10], 5);
    EXPECT_EQ(run.items.ItemWidth[3], 20.0f);
    EXPECT_EQ(run.items.ItemWidth[4], 35.0f);
    EXPECT_EQ(run.depth.DepLength, 135.0f);
    EXPECT_EQ(run.depth.DepMax, 14.0f);
}

// Every activation builds the whole document from the data as it is then; the buttons show the
// first page of each group.
TEST(ReportWindow, ActivationBuildsAndButtonsJump) {
    FixtureRun run(7);
    ReportWindow w(run.sources());
    w.show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
    EXPECT_EQ(w.document().pageCount(), 5);
    EXPECT_EQ(run.plan.PageCount, 2);
    QTest::mouseClick(Button(w, "comWave"), Qt::LeftButton);
    EXPECT_EQ(w.preview()->shownPage(), 4);
    QTest::mouseClick(Button(w, "comSTR"), Qt::LeftButton);
    EXPECT_EQ(w.preview()->shownPage(), 2);
    QTest::mouseClick(Button(w, "comDep"), Qt::LeftButton);
    EXPECT_EQ(w.preview()->shownPage(), 1);
    // the time-history viewer changed the plan meanwhile: the next activation writes it again
    run.plan.PageCount = 9;
    run.depth.DepLength = 160.0f;  // and the depth-scale dialog asked for a longer axis
    QCoreApplication::sendEvent(&w, &activate);
    EXPECT_EQ(run.plan.PageCount, 2);
    EXPECT_EQ(w.document().page(1).paper.paperCode, 8);  // A3 for the depth page
    EXPECT_EQ(w.document().pageCount(), 5);
}

// An activation with nothing changed since the last build keeps the document and the page the
// user chose; a change of anything the report draws from (a new run's results, the case, a plot
// setting, the depth scale, the page plan) rebuilds it at the next activation, and only once.
TEST(ReportWindow, RebuildsOnlyWhenWhatItDrawsChanged) {
    struct Change {
        const char* what;
        std::function<void(FixtureRun&)> apply;
    };
    const std::vector<Change> changes{
        {"a new run imported", [](FixtureRun& r) { r.store = FixtureRun(7, 40).store; }},
        {"fewer stored steps", [](FixtureRun& r) { r.store.setResStepCount(30); }},
        {"the case", [](FixtureRun& r) { r.c.LayVs[3] = 250.0f; }},
        {"a plot setting", [](FixtureRun& r) { r.items.ItemLayerStyle = 1; }},
        {"the panel order", [](FixtureRun& r) { std::swap(r.items.ItemOrder[4], r.items.ItemOrder[5]); }},
        {"the depth scale", [](FixtureRun& r) { r.depth.DepLength = 100.0f; }},
        {"the page plan", [](FixtureRun& r) { r.plan.PageClip = 1; }},
        {"a page's fixed scale", [](FixtureRun& r) { r.plan.PageScale[1][2] = 500.0f; }},
    };
    for (const Change& change : changes) {
        FixtureRun run(7);
        ReportWindow w(run.sources());
        w.show();
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &activate);
        ASSERT_EQ(w.report().builds(), 1) << change.what;
        QTest::mouseClick(Button(w, "comWave"), Qt::LeftButton);
        // back from another window with nothing changed: no build, the chosen page stays
        QCoreApplication::sendEvent(&w, &activate);
        EXPECT_EQ(w.report().builds(), 1) << change.what;
        EXPECT_EQ(w.preview()->shownPage(), 4) << change.what;
        change.apply(run);
        QCoreApplication::sendEvent(&w, &activate);
        EXPECT_EQ(w.report().builds(), 2) << change.what;
        EXPECT_EQ(w.preview()->shownPage(), 1) << change.what;
        QCoreApplication::sendEvent(&w, &activate);
        EXPECT_EQ(w.report().builds(), 2) << change.what;
    }
}

// A window loaded again after its panels were changed starts from the default order and widths.
TEST(ReportWindow, ReopenedWindowHasTheDefaultPanels) {
    FixtureRun run(3);
    { ReportWindow first(run.sources()); }
    run.items.ItemOrder[1] = 4;
    run.items.ItemOrder[4] = 1;
    run.items.ItemWidth[4] = 50.0f;
    ReportWindow again(run.sources());
    EXPECT_EQ(run.items.ItemOrder[1], 1);
    EXPECT_EQ(run.items.ItemOrder[4], 4);
    EXPECT_EQ(run.items.ItemWidth[4], 35.0f);
}

TEST(ReportWindow, CloseBoxRefusedCloseButtonCloses) {
    FixtureRun run(3);
    ReportWindow w(run.sources());
    w.show();
    w.close();
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(Button(w, "comClose"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

// Shrunk to 5000 x 4000 twips the window keeps 7000 x 6000, the preview below the buttons.
TEST(ReportWindow, SmallestSize) {
    FixtureRun run(3);
    ReportWindow w(run.sources());
    w.show();
    w.resize(platform::TwipsToPixels(5000), platform::TwipsToPixels(4000));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.width(), platform::TwipsToPixels(7000));
    EXPECT_EQ(w.height(), platform::TwipsToPixels(6000));
    const QRect preview = w.preview()->geometry();
    EXPECT_EQ(preview.top(), platform::TwipsToPixels(600));
    EXPECT_EQ(preview.bottom() + 1, w.height() - platform::TwipsToPixels(150));
    QPushButton* close = Button(w, "comClose");
    EXPECT_EQ(close->geometry().right() + 1, w.width() - platform::TwipsToPixels(150));
}

}  // namespace
}  // namespace morv::report

namespace morv::report {
namespace {

// The main window's result button opens the report on the session, without an owner.
TEST(ReportWindow, OpenerOfTheResultButton) {
    app::Session session;
    platform::ScriptedMessageBox messages;
    QWidget main;
    const app::StepWindowContext ctx{session, messages, {}, &main};
    std::unique_ptr<QWidget> w(ReportWindow::opener()(ctx));
    ASSERT_NE(dynamic_cast<ReportWindow*>(w.get()), nullptr);
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->isWindow());
}

}  // namespace
}  // namespace morv::report
