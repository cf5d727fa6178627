// The results frame of the program, opened as its result-view command opens it and used as a
// person uses it: the viewers chosen from the frame's menu in different orders, the frame closed
// and opened again, the page plan editor seen in front of the viewer. Every check reads what the
// windows show after the event loop has run.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/program/program_windows.h"
#include "app/session.h"
#include "histories/frm_view_str.h"
#include "histories/frm_view_wave.h"
#include "histories/frm_wformat.h"
#include "platform/message_box.h"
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

}  // namespace
}  // namespace morv::app::testing
