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
#include <QLineEdit>
#include <QMessageBox>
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

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/program/program_windows.h"
#include "app/tests/program/menu_bar.h"
#include "app/tests/program/title_bar.h"
#include "app/session.h"
#include "app/tests/full_folder.h"
#include "histories/frm_view_str.h"
#include "histories/frm_view_wave.h"
#include "histories/frm_wformat.h"
#include "modal_script.h"
#include "picreport/frm_all_print.h"
#include "platform/draw_fonts.h"
#include "platform/tests/private_cups.h"
#include "platform/draw_recording.h"
#include "report/plot_scaling.h"
#include "histories/th_viewer.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/preview_view.h"
#include "platform/qt_dialogs.h"
#include "platform/tests/paste_routes.h"
#include "platform/tests/run_command.h"
#include "platform/tests/type_over_arrivals.h"
#include "report/report_window.h"
#include "resultwin/axis_settings_dialog.h"
#include "resultwin/depth_scale_dialog.h"
#include "resultwin/depth_view_window.h"
#include "resultwin/result_frame_window.h"
#include "resultwin/tests/typing.h"
#include "window_manager.h"

namespace morv::app::testing {
namespace {

using resultwin::testing::TypeOver;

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
        (void)QTest::qWaitForWindowActive(frame, 1000);
        return *frame;
    }
    // A button of a dialog of the frame (the axis settings, the depth scale) clicked as a person
    // does. When the click closes the dialog, the person waits for the frame to be in front
    // again: the window system hands it the activation in its own time (late under load on a
    // display without a window manager), and that activation redraws the depth view with what
    // the dialog stored.
    void clickDialogButton(QWidget* dialog, const char* button) {
        const QPointer<QWidget> open = dialog;
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (open && open->isVisible()) return;
        EXPECT_TRUE(InFrontAgain(frame)) << "the frame never had its activation back from the dialog";
    }
    // A plan of one page with the surface acceleration, in portrait (1) or landscape (2).
    void planOnePage(int orientation) {
        report::WavePagePlan& plan = session.wavePlan;
        plan.PageCount = 1;
        plan.PageWaves[1] = 1;
        plan.PageOrient[1] = static_cast<std::int16_t>(orientation);
        plan.PageChannel[1][1] = 11;
    }
    // The frame's menu entry of that name, chosen from its menu bar.
    void choose(const char* menuEntry) { ChooseNamedFromMenuBar(*frame, menuEntry); }
    // The frame opened, its depth view chosen, then the time-history viewer, which opens its page
    // plan editor in front: the editor.
    histories::FrmWFormat* openEditorBesideTheDepthView() {
        openFrame();
        choose("menResDep");
        choose("menViewWave");
        return viewer() ? viewer()->planEditor() : nullptr;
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
// the frame's menu bar grows while the buttons of a maximised child stand in it (it keeps its
// height as the menus of the current child come and go).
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
        if (text.startsWith("Minimize") || text.startsWith("Maximize")) { EXPECT_FALSE(entry->isVisible()) << text.toStdString(); }
    }
}

TEST_F(ResultFrameTest, TheEditorOpensInFrontWholeWithItsTextsOnOneLine) {
    histories::FrmWFormat* editor = openEditorBesideTheDepthView();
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
    if (dir) { EXPECT_TRUE(frame->grab().save(QString(dir) + "/frame_viewer_first_editor.png")); }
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

// While the axis settings dialog is open the depth view stays drawn wherever the dialog leaves
// it in sight: beside it and below it, the screen shows what the view draws, also with an axis
// long enough to reach below the dialog, the view maximised, the dialog moved aside, and a wider
// panel applied with "適用" and shown by the view's next activation (the frame's command of the
// view) while the dialog stays open. (At the design sizes the dialog, centred on the screen, lies over the
// whole row of panels of the view centred in the frame: only the view's white margins show
// around it.)
TEST_F(ResultFrameTest, TheDepthViewStaysDrawnAroundItsOpenAxisDialog) {
    const struct {
        float axis;      // mm
        bool maximise;   // the view maximised before the dialog opens
        bool moveAside;  // the dialog moved off the panels, as the window manager moves it
        bool apply;      // 40 mm typed for the panel and applied, then the view shown again
        bool panelsInSight;
    } cases[] = {
        {135, false, false, false, false}, {300, false, false, false, true}, {135, false, true, false, true},
        {300, true, false, false, true},   {135, true, true, false, true},   {300, false, false, true, true},
        {135, true, true, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.axis) + " mm" + (k.maximise ? ", maximised" : "") + (k.moveAside ? ", dialog aside" : "") +
                     (k.apply ? ", applied" : ""));
        session.depth.DepLength = k.axis;
        session.plotItems = {};
        openFrame();
        ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
        resultwin::FrmResDep* view = frame->depthView();
        ASSERT_TRUE(view);
        if (k.maximise) ClickTitleBarButton(*qobject_cast<QMdiSubWindow*>(view->parentWidget()), QStyle::SC_TitleBarMaxButton);
        QTest::mouseDClick(view->panel(4), Qt::LeftButton, {}, QPoint(10, 10));
        QWidget* dialog = frame->axisSettingsDialog();
        ASSERT_TRUE(dialog);
        if (k.moveAside) dialog->move(view->panel(4)->mapToGlobal(QPoint(0, view->panel(4)->height() / 2)));
        if (k.apply) {
            const int narrow = view->panel(4)->width();
            auto* box = dialog->findChild<QLineEdit*>("txtLength");
            TypeOver(box, "40");
            QTest::mouseClick(dialog->findChild<QPushButton*>("comView"), Qt::LeftButton);
            ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});  // the view shown again, and redrawn
            ASSERT_GT(view->panel(4)->width(), narrow) << "the view did not take the applied width";
            ASSERT_TRUE(dialog->isVisible());
        }
        QTest::qWait(50);
        QWidget* canvas = view->centralWidget();
        const QImage own = canvas->grab().toImage();
        const QImage screen = frame->screen()->grabWindow(0).toImage();
        const QPoint at = canvas->mapToGlobal(QPoint(0, 0));
        const QRect workspace(area()->viewport()->mapToGlobal(QPoint(0, 0)), area()->viewport()->size());
        int inSight = 0, same = 0, shaded = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x) {
                const QPoint p = at + QPoint(x, y);
                if (!workspace.contains(p) || dialog->frameGeometry().contains(p) || !screen.rect().contains(p)) continue;
                ++inSight;
                same += screen.pixel(p) == own.pixel(x, y);
                shaded += screen.pixelColor(p) == QColor(200, 255, 255);  // the saturated sand's band
            }
        }
        EXPECT_EQ(same, inSight) << "parts of the view in sight are not drawn";
        if (k.panelsInSight) {
            EXPECT_GT(shaded, 1000) << "no panel in sight beside or below the dialog";
        }
        clickDialogButton(dialog, "comCansel");
        closeFrame();
    }
}

// A dialog of the depth view closed as soon as it is open, before the window system has told
// the program of the focus it handed the dialog, gives the frame its activation back: once the
// window system has settled, the frame is the active window and the depth view its current
// child, drawn with what the dialog stored. So does one cancelled at once after its refusal was
// answered at once. (A display server shows it; the offscreen one hands every activation over
// as its events are delivered.)
TEST_F(ResultFrameTest, ADialogClosedAsSoonAsItOpensGivesTheFrameItsActivationBack) {
    openFrame();
    ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
    resultwin::FrmResDep* view = frame->depthView();
    ASSERT_TRUE(view);
    enum class Way { ScaleClosed, AxisClosed, ScaleRefusedThenCancelled };
    for (int round = 0; round < 2; ++round) {
        for (const Way way : {Way::ScaleClosed, Way::AxisClosed, Way::ScaleRefusedThenCancelled}) {
            const bool scale = way != Way::AxisClosed;
            SCOPED_TRACE(std::string(way == Way::ScaleClosed ? "the depth scale closed"
                                     : way == Way::AxisClosed ? "the axis settings closed"
                                                              : "the depth scale refused, then cancelled") +
                         ", round " + std::to_string(round));
            ASSERT_TRUE(resultwin::testing::Activate(frame));
            const int height = view->panel(1)->height();
            const float before = session.depth.DepLength;
            const QString length = way == Way::ScaleRefusedThenCancelled ? "50" : before > 150 ? "135" : "170";
            if (scale) ChooseFromMenuBar(*view, {"ﾌｧｲﾙ", "深度スケール"});
            else QTest::mouseDClick(view->panel(4), Qt::LeftButton, {}, QPoint(10, 10));
            QWidget* dialog = scale ? static_cast<QWidget*>(frame->depthScaleDialog()) : frame->axisSettingsDialog();
            ASSERT_TRUE(dialog);
            if (scale) {
                auto* box = dialog->findChild<QLineEdit*>("txtDScl");
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, length);
            }
            ModalScript script;
            if (way == Way::ScaleRefusedThenCancelled)
                script.then<QMessageBox>("the refusal", [](QMessageBox* m) { m->button(QMessageBox::Ok)->click(); });
            QTest::mouseClick(dialog->findChild<QPushButton*>("comClose"), Qt::LeftButton);
            EXPECT_EQ(script.missing(), "");
            if (way == Way::ScaleRefusedThenCancelled) QTest::mouseClick(dialog->findChild<QPushButton*>("comCansel"), Qt::LeftButton);
            QWidget* const active = ActiveOnceSettled();
            EXPECT_FALSE(scale ? static_cast<QWidget*>(frame->depthScaleDialog()) : frame->axisSettingsDialog()) << "the dialog is still open";
            EXPECT_EQ(active, frame.data()) << "the frame is not the active window";
            EXPECT_EQ(area()->activeSubWindow(), view->parentWidget()) << "the depth view is not the current child";
            if (way == Way::ScaleClosed) {
                EXPECT_EQ(session.depth.DepLength, length.toFloat());
                EXPECT_EQ(view->panel(1)->height() > height, length == "170") << "the view does not show the length stored";
            }
            if (way == Way::ScaleRefusedThenCancelled) {
                EXPECT_EQ(session.depth.DepLength, before) << "the refused length was stored";
            }
        }
    }
}

// The page plan editor opens centred every time, whatever the workspace held before: a child
// that reached past the workspace and has gone (closed or minimised) leaves no scroll bar that
// would narrow the room the editor is centred in.
TEST_F(ResultFrameTest, ThePagePlanEditorOpensCentredEveryTimeWhateverTheWorkspaceHeldBefore) {
    session.depth.DepLength = 170;  // a depth view taller than the workspace
    const struct {
        const char* name;
        std::vector<QStringList> before;  // entries chosen, from the frame's bar or the depth view's
        bool minimiseDepthView;
    } cases[] = {
        {"nothing else", {}, false},
        {"the tall depth view closed", {{"ﾌｧｲﾙ", "深度分布図"}, {"depth", "ﾌｧｲﾙ", "閉じる"}}, false},
        {"the tall depth view minimised", {{"ﾌｧｲﾙ", "深度分布図"}}, true},
        {"the tall depth view open", {{"ﾌｧｲﾙ", "深度分布図"}}, false},
        {"the stress-strain viewer open", {{"ﾌｧｲﾙ", "応力経路"}}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        session.wavePlan = {};
        windows = ProgramWindows("", nullptr);
        openFrame();
        ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "時刻歴波形"});
        ASSERT_TRUE(viewer() && viewer()->planEditor());
        ExpectCentredWhole(area(), viewer()->planEditor());
        QTest::mouseClick(viewer()->planEditor()->findChild<QPushButton*>("comA(0)"), Qt::LeftButton);
        QTest::mouseClick(viewer()->planEditor()->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
        QApplication::processEvents();
        for (QStringList path : k.before) {
            if (path.front() == "depth") {
                path.pop_front();
                ChooseFromMenuBar(*frame->depthView(), path);
            } else {
                ChooseFromMenuBar(*frame, path);
            }
        }
        if (k.minimiseDepthView) {
            ClickTitleBarButton(*qobject_cast<QMdiSubWindow*>(frame->depthView()->parentWidget()), QStyle::SC_TitleBarMinButton);
            QApplication::processEvents();
        }
        // opened again from the viewer's menu, and by a double click on its page
        ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "時刻歴波形"});
        ChooseFromMenuBar(*frame, {"ファイル", "波形形式"});
        ASSERT_TRUE(viewer()->planEditor());
        ExpectCentredWhole(area(), viewer()->planEditor());
        QTest::mouseClick(viewer()->planEditor()->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseDClick(viewer()->findChild<QWidget*>("picWave"), Qt::LeftButton, {}, QPoint(40, 40));
        QApplication::processEvents();
        ASSERT_TRUE(viewer()->planEditor());
        ExpectCentredWhole(area(), viewer()->planEditor());
        closeFrame();
    }
}

// The workspace's scroll bars follow its children as they are shown, hidden, minimised and
// restored: a depth view taller than the workspace is reached by scrolling while it is shown, and
// leaves no scroll bar when it goes.
TEST_F(ResultFrameTest, TheWorkspaceScrollsAsFarAsItsShownChildrenReach) {
    session.depth.DepLength = 170;
    openFrame();
    QScrollBar* bar = area()->verticalScrollBar();
    // The scroll bar's arrow at its bottom (down) or top (up) clicked until it goes no further.
    const auto scrollToTheEnd = [&](bool down) {
        const QPoint arrow(bar->width() / 2, down ? bar->height() - 4 : 4);
        for (int i = 0; i < 2000 && bar->value() != (down ? bar->maximum() : bar->minimum()); ++i)
            QTest::mouseClick(bar, Qt::LeftButton, {}, arrow);
        QApplication::processEvents();
    };
    const auto reached = [&] {
        QWidget* holder = frame->depthView()->parentWidget();
        scrollToTheEnd(true);
        EXPECT_EQ(bar->value(), bar->maximum()) << "the arrow does not scroll to the end";
        const bool whole = holder->geometry().bottom() <= area()->viewport()->rect().bottom();
        scrollToTheEnd(false);
        EXPECT_EQ(bar->value(), bar->minimum());
        return whole;
    };
    const struct {
        const char* name;
        QStringList path;  // from the frame's bar, or (first entry "depth") the depth view's
        bool scrolls;
    } steps[] = {
        {"shown", {"ﾌｧｲﾙ", "深度分布図"}, true},
        {"closed", {"depth", "ﾌｧｲﾙ", "閉じる"}, false},
        {"the time-history viewer and its editor", {"ﾌｧｲﾙ", "時刻歴波形"}, false},
        {"shown again", {"ﾌｧｲﾙ", "深度分布図"}, true},
        {"minimised", {}, false},
        {"shown from minimised", {"ﾌｧｲﾙ", "深度分布図"}, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.path.isEmpty()) {
            ClickTitleBarButton(*qobject_cast<QMdiSubWindow*>(frame->depthView()->parentWidget()), QStyle::SC_TitleBarMinButton);
        } else if (step.path.front() == "depth") {
            ChooseFromMenuBar(*frame->depthView(), step.path.mid(1));
        } else {
            ChooseFromMenuBar(*frame, step.path);
        }
        QApplication::processEvents();
        EXPECT_EQ(bar->isVisible(), step.scrolls);
        if (step.scrolls) {
            EXPECT_TRUE(reached()) << "the view's bottom is out of reach";
        }
    }
}

// The viewer loads centred at the portrait page's size; a first page in landscape then makes it
// wider, and it moves left by what it would reach past the workspace, no further.
TEST_F(ResultFrameTest, AViewerTurnedToLandscapeStaysWholeInTheWorkspace) {
    planOnePage(2);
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

// A message of a window in the results frame stands over the frame, not over the main window
// whose message boxes the frame was given, and leaves the frame in front when it is closed: the
// time-history viewer's text export that cannot write "wave.out" (its two messages), the
// stress-path viewer's export question answered Cancel, and the depth view's failed print.
TEST_F(ResultFrameTest, AMessageOfTheFramesWindowsStandsOverTheFrameAndLeavesItInFront) {
    planOnePage(1);
    QWidget mainWindow;  // the main window, owner of the message boxes and of the frame
    mainWindow.setWindowTitle("main");
    mainWindow.resize(500, 560);
    mainWindow.show();
    platform::QtMessageBox mainMessages(&mainWindow);
    frame = qobject_cast<resultwin::MDIFrmResult*>(
        (*windows.find(MainButton::ViewResult))({session, mainMessages, {}, &mainWindow}));
    ASSERT_TRUE(frame);
    frame->setWindowTitle("frame");
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    std::error_code noFolder;
    const std::filesystem::path here = std::filesystem::current_path(noFolder);
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "frame_messages";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "wave.out");  // a folder: the text cannot be written
    std::filesystem::current_path(folder);

    struct Row {
        const char* what;
        std::function<void()> act;
        int messages;
    };
    const Row rows[] = {
        {"the time-history viewer's text export",
         [&] {
             ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "時刻歴波形"});
             ASSERT_TRUE(viewer() && viewer()->planEditor());
             QTest::mouseClick(viewer()->planEditor()->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
             QApplication::processEvents();
             ChooseFromMenuBar(*frame, {"ファイル", "表示波形データを保存"});
         },
         2},
        {"the stress-path viewer's export question",
         [&] {
             ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "応力経路"});
             ASSERT_TRUE(loopViewer());
             QTest::mouseClick(loopViewer()->findChild<QPushButton*>("comSave"), Qt::LeftButton);
         },
         1},
        {"the depth view's print on a sheet that cannot be written",
         [&] {
             ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
             ASSERT_TRUE(frame->depthView());
             // the printer chosen prints into a file where a folder lies
             frame->depthView()->printerFor = [&](const platform::PaperSetup&) {
                 return std::unique_ptr<QPagedPaintDevice>(new QPdfWriter(QString::fromStdString((folder / "wave.out").string())));
             };
             ChooseFromMenuBar(*frame->depthView(), {"ﾌｧｲﾙ", "印刷"});
         },
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QStringList over;
        ModalScript script;
        for (int k = 0; k < row.messages; ++k)
            script.then<QMessageBox>("a message", [&](QMessageBox* m) {
                const QWidget* parent = m->parentWidget();
                over << (parent ? parent->window()->windowTitle() : QString("nothing"));
                m->button(m->button(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok)->click();
            });
        row.act();
        EXPECT_EQ(script.missing(), "");
        EXPECT_EQ(over, QStringList(row.messages, "frame"));
        // (on a display server the activation comes back in the server's own time)
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == frame; }, 5000))
            << "in front after the message: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
    }
    if (!noFolder) std::filesystem::current_path(here);
    std::filesystem::remove_all(folder);
}

// Dark pixels of one panel of a drawn page (`pxX` and `pxY` pixels per mm across and down, the
// page's corner at the image's corner), within the millimetres x0..x1 of the time axis where the
// panel's curve alone is drawn: those beyond the zero line on the side of the values (the
// curve), and those outside the band and its time axis (a curve that left its panel, or a word
// in its margins).
struct PanelInk {
    int curve = 0, outside = 0;
};
PanelInk InkOfPanel(const QImage& page, double pxX, double pxY, double x0, double x1, double top, double h, double m) {
    PanelInk ink;
    const double zero = top + h / 2, tolerance = std::max(0.4, 1.5 / pxY);
    for (int y = int(std::ceil(top * pxY)); y < int(std::floor((top + h) * pxY)); ++y)
        for (int x = int(x0 * pxX); x <= int(x1 * pxX); ++x) {
            // (the pen of paper is a few hundredths of a millimetre: a light grey at this resolution)
            if (x >= page.width() || y >= page.height() || qGray(page.pixel(x, y)) >= 230) continue;
            const double at = (y + 0.5) / pxY;
            ink.curve += at < zero - std::max(0.8, 2.0 / pxY) ? 1 : 0;
            ink.outside += at < top + m - tolerance || at > top + h - m + tolerance ? 1 : 0;
        }
    return ink;
}

// A text of a recorded page as a box: its top-left corner, its width as `measure` makes it and
// the height of its font, in mm.
struct TextBox {
    std::string text;
    double left, top, right, bottom;
    bool meets(const TextBox& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};
std::vector<TextBox> TextBoxesOf(const platform::DrawList& ops, platform::DrawSurface& measure) {
    std::vector<TextBox> boxes;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const platform::DrawOp op = ops[i];
        if (op.kind != platform::DrawOp::Kind::Text || op.text.empty()) continue;
        measure.setState(op.state);
        boxes.push_back({op.text, op.x1, op.y1, op.x1 + measure.textWidth(op.text), op.y1 + op.state.fontSize * 25.4 / 72});
    }
    return boxes;
}

// Every page that the page plan allows, 1 to 20 histories on portrait or landscape paper,
// planned as a person plans it: the results frame's "時刻歴波形", in the page plan editor the
// paper's option, the count typed, every slot filled with the surface acceleration, "作図"; then
// printed into a PDF from the frame's menu. Each panel draws its curve, a pulse of 12 cm/s2 near
// the end of the record, inside itself on the window and on paper, and no panel says that its
// values are too large to draw: where a panel is lower than its margins, they give way. The
// seconds under the time axis run into no text of the panels, on screen and on paper. (A
// landscape page of 15 histories drew bare panels, one of 20 said its values were too large.)
// The amplitude labels of a low panel stand at a regular step that keeps the band's limits
// labelled and runs none into another.
TEST_F(ResultFrameTest, EveryPageThePlanAllowsDrawsEachHistoryInsideItsPanel) {
    // the pulse: stored steps 172..196, peak 0.12 m/s2 at 184; on the time axis of 199 steps it
    // lies right of every caption
    for (int m = 172; m <= 196; ++m)
        session.results.slotValues(m)[0] = 0.01f * static_cast<float>(12 - std::abs(m - 184));
    session.results.maxValues()[0] = 0.12f;
    const std::filesystem::path pdf = std::filesystem::path(::testing::TempDir()) / "every_page.pdf";
    const platform::FontTextMetrics fonts;
    for (const int orient : {1, 2}) {
        for (const int count : {1, 14, 15, 16, 20}) {
            SCOPED_TRACE(std::to_string(count) + (orient == 1 ? " histories in portrait" : " histories in landscape"));
            session.wavePlan = {};
            windows = ProgramWindows("", nullptr);
            openFrame();
            ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "時刻歴波形"});
            histories::FrmViewWave* view = viewer();
            ASSERT_TRUE(view && view->planEditor());
            histories::FrmWFormat* editor = view->planEditor();
            ASSERT_TRUE(resultwin::testing::Activate(frame));  // the frame in front, as the person works in it
            QTest::mouseClick(editor->findChild<QRadioButton*>(QString("optOrient(%1)").arg(orient)), Qt::LeftButton);
            auto* waves = editor->findChild<QLineEdit*>("txtNWP");
            TypeOver(waves, QString::number(count));
            QTest::keyClick(waves, Qt::Key_Return);
            QTest::mouseClick(editor->slotBox(1), Qt::LeftButton);
            for (int k = 0; k < count; ++k)
                QTest::mouseClick(editor->findChild<QPushButton*>("comA(0)"), Qt::LeftButton);
            QTest::mouseClick(editor->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(session.wavePlan.PageWaves[1], count);
            ASSERT_EQ(session.wavePlan.PageChannel[1][std::size_t(count)], 11);
            view->makePrinter = [&] { return std::unique_ptr<QPagedPaintDevice>(new QPdfWriter(QString::fromStdString(pdf.string()))); };
            std::filesystem::remove(pdf);
            ChooseFromMenuBar(*frame, {"ファイル", "印刷関係", "印刷"});
            const std::string png = pdf.string() + "-page";
            ASSERT_EQ(morv::testing::RunCommand("pdftoppm -r 200 -png -singlefile '" + pdf.string() + "' '" + png + "' 2>&1"), "");
            const QImage paper(QString::fromStdString(png + ".png"));
            ASSERT_FALSE(paper.isNull());
            EXPECT_EQ(morv::testing::RunCommand("pdftotext '" + pdf.string() + "' - | grep -c '値が大きすぎて'"), "0\n");

            // the curves' ink, panel by panel: on the window, its picture over the page; on paper,
            // the sheet from its corner
            const histories::PageLayout layout = histories::LayoutOf(std::int16_t(orient));
            const double h = layout.plotHeight / count, m = report::WavePanelMargin(float(h));
            // the top of the pulse, steps 178 to 190, right of the captions as the window writes
            // them (its fonts keep their points on the small picture of the page)
            const double pulseFrom = 35 + layout.plotWidth * 177 / 199.0, pulseTo = 35 + layout.plotWidth * 189 / 199.0;
            const QImage window = view->picture();
            const struct {
                const char* where;
                const QImage& page;
                double pxX, pxY;
            } pictures[] = {{"on the window", window, window.width() / layout.width, window.height() / layout.height},
                            {"on paper", paper, 200 / 25.4, 200 / 25.4}};
            for (const auto& p : pictures) {
                for (int slot = 1; slot <= count; ++slot) {
                    SCOPED_TRACE(std::string(p.where) + ", panel " + std::to_string(slot));
                    const PanelInk ink = InkOfPanel(p.page, p.pxX, p.pxY, pulseFrom, pulseTo, layout.plotTop + (slot - 1) * h, h, m);
                    EXPECT_GT(ink.curve, 0) << "no curve";
                    EXPECT_EQ(ink.outside, 0) << "ink outside the band";
                }
            }

            // the texts, recorded as the window and the printer draw them: no word, and the
            // seconds (the whole numbers on the line 3 mm under a time axis on the window, 2 mm
            // on paper) clear of every other text
            const int last = count;
            for (const auto target : {histories::WaveViewer::Window, histories::WaveViewer::Printer}) {
                const bool onPaper = target == histories::WaveViewer::Printer;
                SCOPED_TRACE(onPaper ? "the texts on paper" : "the texts on the window");
                platform::RecordingSurface page(onPaper ? 1440 / 25.4 : window.width() * double(platform::kTwipsPerPixel) / layout.width, &fonts);
                view->viewer().DrawPageOn(page, target);
                platform::RecordingSurface measure(onPaper ? 1440 / 25.4 : window.width() * double(platform::kTwipsPerPixel) / layout.width, &fonts);
                std::vector<TextBox> seconds, others;
                for (const TextBox& b : TextBoxesOf(page.ops(), measure)) {
                    EXPECT_NE(b.text, "値が大きすぎて描画できません");
                    bool second = b.text.find_first_not_of(" 0123456789") == std::string::npos;
                    bool onALabelLine = false;
                    for (int slot = onPaper ? 1 : last; slot <= last; ++slot)
                        onALabelLine |= std::fabs(b.top - (layout.plotTop + slot * h - m + (onPaper ? 2 : 3))) < 1e-3;
                    (second && onALabelLine ? seconds : others).push_back(b);
                }
                EXPECT_FALSE(seconds.empty());
                for (const TextBox& s : seconds)
                    for (const TextBox& o : others)
                        EXPECT_FALSE(s.meets(o)) << "\"" << s.text << "\" runs into \"" << o.text << "\"";
                // the amplitude labels of each panel (the numbers left of the amplitude axis, each
                // hung from its tick) run into no other, the limits of the band labelled
                std::map<int, std::vector<TextBox>> amplitudes;
                for (const TextBox& b : others)
                    if (b.right <= 35 && b.text.find_first_not_of(" -.0123456789") == std::string::npos)
                        amplitudes[int(std::floor((b.top + (onPaper ? 1.1 : 2) - layout.plotTop) / h))].push_back(b);
                ASSERT_EQ(amplitudes.size(), std::size_t(count));
                for (const auto& [slot, labels] : amplitudes) {
                    EXPECT_GE(labels.size(), 2u) << "panel " << slot + 1;
                    for (std::size_t i = 0; i < labels.size(); ++i)
                        for (std::size_t j = i + 1; j < labels.size(); ++j)
                            EXPECT_FALSE(labels[i].meets(labels[j]))
                                << "panel " << slot + 1 << ": \"" << labels[i].text << "\" runs into \"" << labels[j].text << "\"";
                }
            }
            closeFrame();
        }
    }
}

// ---- every child window of the frame in every window state, through every command that
// shows, resizes or places it

// The children of the frame and the states a person can put them in.
enum class Child { DepthView, LoopViewer, WaveViewer, PlanEditor };
enum class State { Normal, Minimised, Maximised, OtherMaximised };
enum class Command {
    FrameMenu,        // the frame's command that shows the child
    FrameMenuTwice,   // ... chosen a second time
    AxisClosed,       // the depth view's axis settings dialog opened before, closed unchanged now
    AxisChanged,      // ... a maximum typed, then closed
    AxisCancelled,    // ... a maximum typed, then cancelled
    ScaleClosed,      // the depth scale dialog opened before, closed unchanged now
    ScaleLonger,      // ... 170 mm typed, then closed: the view grows
    ScaleShorter,     // ... 135 mm typed over 170 mm, then closed: the view shrinks
    PagingNext,       // the viewer's next page: "次", or "進む" to a landscape page
    PagingBack,       // the time-history viewer back to its portrait page 1
    PlanEditor,       // the time-history viewer's "波形形式"
    Draw,             // the page plan editor's "作図"
    ViewerClosed,     // the time-history viewer's own "閉じる"
    FrameReopened,    // the frame closed and opened again, then the frame's command
    AxisApplied,      // the axis settings dialog opened before, a maximum typed and "適用" pressed now, then closed
    AxisRefused,      // ... a panel of 0.5 mm typed, "設定して閉じる" refused with a message, then cancelled
    ScaleRefused,     // the depth scale dialog opened before, an axis of 50 mm typed, refused, then cancelled
    ViewClosed,       // the depth view's own "閉じる", then the frame's command
    Printed,          // the depth view's "印刷" or the stress-strain viewer's "印刷", into a PDF file
    LayersChosen,     // the stress-strain viewer's layer choice opened, every layer chosen, closed
    ViewerDrawn,      // the frame's "時刻歴波形", a history ticked in its page plan editor, "作図"
    ViewerDrawnClosed,  // ... then the viewer's own "閉じる"
    ViewerDrawnShown,   // ... then the frame's command that shows the child
    // the stress-strain viewer shown by the frame's command, the time-history viewer drawn and
    // closed, then the stress-strain viewer's own "閉"
    LoopViewerOverClosed,
    // another child shown by the frame's command (the stress-strain viewer, or for it the depth
    // view), then minimised with its own button: in its title bar, or in the frame's bar when it
    // maximised in its turn
    OtherMinimised,
    // the frame's "時刻歴波形" (the page plan editor in front of its viewer), then the editor
    // minimised with its own button
    EditorMinimised,
};

const char* NameOf(Child c) {
    switch (c) {
        case Child::DepthView: return "depth view";
        case Child::LoopViewer: return "stress-strain viewer";
        case Child::WaveViewer: return "time-history viewer";
        case Child::PlanEditor: return "page plan editor";
    }
    return "";
}
const char* NameOf(Command c) {
    const char* const names[] = {"the frame's command", "the frame's command twice", "axis dialog closed",
                                 "axis dialog changed and closed", "axis dialog cancelled", "depth scale closed",
                                 "depth scale longer", "depth scale shorter", "next page", "next page and back",
                                 "波形形式", "作図", "the viewer's 閉じる", "the frame closed and opened again",
                                 "axis dialog applied", "axis dialog refused", "depth scale refused", "the view's 閉じる",
                                 "printed", "layers chosen", "the time-history viewer drawn",
                                 "the time-history viewer drawn and closed",
                                 "the time-history viewer drawn and the child shown",
                                 "the stress-strain viewer shown, the time-history viewer drawn and closed, "
                                 "the stress-strain viewer closed",
                                 "another child shown and minimised", "the page plan editor shown and minimised"};
    return names[static_cast<int>(c)];
}
const char* NameOf(State s) {
    switch (s) {
        case State::Normal: return "normal";
        case State::Minimised: return "minimised";
        case State::Maximised: return "maximised";
        case State::OtherMaximised: return "another child maximised";
    }
    return "";
}

// One case of the table: a child in a state, a command, and the state the child is expected in
// afterwards, or the window the command leaves current: the editor the viewer's "波形形式"
// opens, the viewer the editor's "作図" draws, the child the viewer's "閉じる" uncovers. The
// children beside it are opened before it, and left normal.
struct StateCase {
    Child child;
    State state;
    Command command;
    State after;
    std::vector<Child> beside = {};
};

struct WindowStatesTest : ResultFrameTest {
    // Seven layers: two pages of stress-strain loops. The plan: page 1 portrait, page 2
    // landscape, each with the surface acceleration; the viewer's editor has nothing to add.
    WindowStatesTest() {
        CaseData& c = session.caseData;
        c.NL = 7;
        std::vector<float> bottoms(8), middles(8);
        for (std::size_t i = 1; i <= 7; ++i) {
            bottoms[i] = static_cast<float>(i);
            middles[i] = static_cast<float>(i) - 0.5f;
            c.LayDepth[i] = bottoms[i];
            c.LayMidDepth[i] = middles[i];
            c.LayBelowWater[i] = 1;
        }
        session.depth.setLayerDepths(7, bottoms, middles);
        session.results = ResultStore(7, 200);
        for (int m = 40; m <= 60; ++m) {
            float* slot = session.results.slotValues(m);
            const float pulse = 0.01f * static_cast<float>(m <= 50 ? m - 40 : 60 - m);
            for (int v = 0; v < kResultKinds * 8; ++v) slot[v] = pulse;
        }
        for (int v = 0; v < kResultKinds * 8; ++v) session.results.maxValues()[v] = 0.1f;
        report::WavePagePlan& plan = session.wavePlan;
        plan.PageCount = 2;
        for (int p : {1, 2}) {
            plan.PageWaves[static_cast<std::size_t>(p)] = 1;
            plan.PageOrient[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(p);
            plan.PageChannel[static_cast<std::size_t>(p)][1] = 11;
        }
    }

    QWidget* windowOf(Child c) const {
        switch (c) {
            case Child::DepthView: return frame->depthView();
            case Child::LoopViewer: return loopViewer();
            case Child::WaveViewer: return viewer();
            case Child::PlanEditor: return viewer() ? viewer()->planEditor() : nullptr;
        }
        return nullptr;
    }
    static QMdiSubWindow* holderOf(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

    // The frame's command that shows a child; the editor comes with the time-history viewer's.
    void frameCommand(Child c) {
        const char* entry = c == Child::DepthView ? "深度分布図" : c == Child::LoopViewer ? "応力経路" : "時刻歴波形";
        ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", entry});
        settle();
    }
    // A child loaded as a person loads it: the stress-strain viewer with every layer chosen, the
    // time-history viewer drawn from its editor, the editor left open.
    void load(Child c) {
        frameCommand(c);
        if (c == Child::LoopViewer) {
            for (const char* button : {"comSelect", "comALL", "comCloseS"})
                QTest::mouseClick(loopViewer()->findChild<QPushButton*>(button), Qt::LeftButton);
        } else if (c == Child::WaveViewer) {
            ASSERT_TRUE(viewer() && viewer()->planEditor());
            QTest::mouseClick(viewer()->planEditor()->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
        }
        settle();
    }
    void clickTitleBar(Child c, QStyle::SubControl button) {
        QMdiSubWindow* holder = holderOf(windowOf(c));
        ASSERT_TRUE(holder);
        ClickTitleBarButton(*holder, button);
        settle();
    }
    // Runs one case in a frame of its own (the caller closes it); stops at its first failure.
    void run(const StateCase& k);
    // What the frame shows in front, as a person sees it: a maximised child is the current one,
    // and no other child stands in front of it; the frame's caption names the current child and
    // its bar bears the buttons of it while it is maximised, and neither while it is not, so
    // that the bar's buttons act on the window in front.
    void expectFront(const char* when) {
        SCOPED_TRACE(when);
        const QList<QMdiSubWindow*> stack = area()->subWindowList(QMdiArea::StackingOrder);
        QMdiSubWindow* const current = area()->activeSubWindow();
        const auto maximised = [](const QMdiSubWindow* h) {
            return h->isVisible() && (h->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) == Qt::WindowMaximized;
        };
        std::string order;  // the shown children from the back to the front
        for (const QMdiSubWindow* h : stack)
            if (h->isVisible()) order += " [" + h->windowTitle().toStdString() + (maximised(h) ? ", maximised]" : "]");
        for (qsizetype i = 0; i < stack.size(); ++i) {
            if (!maximised(stack[i])) continue;
            EXPECT_EQ(stack[i], current) << "a maximised child is not the current one:" << order;
            for (qsizetype j = i + 1; j < stack.size(); ++j) {
                EXPECT_FALSE(stack[j]->isVisible()) << stack[j]->windowTitle().toStdString()
                                                    << " stands in front of a maximised child:" << order;
            }
        }
        const bool currentMaximised = current && maximised(current);
        const QString own = "解析結果の表示";
        EXPECT_EQ(frame->windowTitle().toStdString(),
                  (currentMaximised ? own + " - [" + current->windowTitle() + "]" : own).toStdString())
            << order;
        QWidget* buttons = frame->menuBar()->cornerWidget(Qt::TopRightCorner);
        EXPECT_EQ(buttons && buttons->isVisible(), currentMaximised) << "the buttons in the frame's bar:" << order;
    }
    void settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

// The window's contents as the screen shows them: some ink of their own (a blank window has
// none), and what the visible part of the workspace shows of them is what they draw.
void ExpectShownDrawn(QWidget* window, const QMdiArea* area) {
    ASSERT_TRUE(window->isVisible());
    const QImage own = window->grab().toImage();
    int ink = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) ink += qGray(own.pixel(x, y)) < 100;
    EXPECT_GT(ink, 300) << "the window is blank";
    // on a display server the window manager, another program, takes down a closed dialog's
    // frame in its own time
    if (QGuiApplication::platformName() != "offscreen") QTest::qWait(200);
    const QImage screen = window->screen()->grabWindow(0).toImage();
    const QPoint at = window->mapToGlobal(QPoint(0, 0));
    const QRect shown = QRect(at, window->size()) & QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size()) &
                        screen.rect();
    ASSERT_FALSE(shown.isEmpty()) << "nothing of the window is in sight";
    int same = 0;
    for (int y = shown.top(); y <= shown.bottom(); ++y)
        for (int x = shown.left(); x <= shown.right(); ++x) same += screen.pixel(x, y) == own.pixel(x - at.x(), y - at.y());
    // a text cursor may blink in between
    EXPECT_GE(same, 0.99 * shown.width() * shown.height()) << "the screen does not show what the window draws";
}

// With MORV_SCREENSHOT_DIR set, the frame as the screen shows it, saved there under `name`.
void ShootFrame(const QWidget& frame, const QString& name) {
    const char* dir = std::getenv("MORV_SCREENSHOT_DIR");
    if (!dir) return;
    const QRect on = QRect(frame.mapToGlobal(QPoint(0, 0)), frame.size()) & frame.screen()->geometry();
    EXPECT_TRUE(frame.screen()->grabWindow(0, on.x(), on.y(), on.width(), on.height()).save(QString("%1/%2").arg(dir, name)));
}

// A holder in the state expected, where a person reaches it: a normal one with its title bar
// and left edge in the workspace, a maximised one filling it, a minimised one a title bar in it.
void ExpectInState(const QMdiSubWindow* holder, State expected, const QMdiArea* area) {
    const QRect room = area->viewport()->rect();
    const QRect at = holder->geometry();
    const std::string where = std::to_string(at.x()) + ", " + std::to_string(at.y()) + " " + std::to_string(at.width()) + " x " +
                              std::to_string(at.height()) + " in " + std::to_string(room.width()) + " x " + std::to_string(room.height());
    EXPECT_TRUE(holder->isVisible());
    switch (expected) {
        case State::Normal:
        case State::OtherMaximised:
            EXPECT_FALSE(holder->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) << "not normal";
            EXPECT_TRUE(at.left() >= 0 && at.top() >= 0 && at.left() < room.right() - 30 && at.top() < room.bottom() - 30) << where;
            break;
        case State::Minimised:
            EXPECT_TRUE(holder->isMinimized()) << "not minimised";
            EXPECT_TRUE(room.contains(at)) << where;
            EXPECT_LT(at.height(), 40) << where;
            break;
        case State::Maximised:
            EXPECT_TRUE(holder->isMaximized()) << "not maximised";
            EXPECT_EQ(at.topLeft(), QPoint(0, 0)) << where;
            EXPECT_EQ(at.width(), room.width()) << where;
            EXPECT_GE(at.height(), room.height()) << where;
            break;
    }
}

// Failures recorded so far in the running test: a case stops at its first one and the next
// case goes on.
int Failures() {
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;
    for (int i = 0; i < result->total_part_count(); ++i) n += result->GetTestPartResult(i).failed();
    return n;
}

void WindowStatesTest::run(const StateCase& k) {
    const int failed = Failures();
    session.depth.DepLength = k.command == Command::ScaleShorter ? 170 : 135;
    session.plotItems = {};
    windows = ProgramWindows("", nullptr);  // a program that has not shown the time-history viewer yet
    openFrame();
    QApplication::processEvents();
    // Another child maximised before this one is shown: the depth view, or for the depth
    // view the stress-strain viewer. The time-history viewer has been drawn and closed
    // before; the editor opens with the viewer's first showing.
    const Child other = k.child == Child::DepthView ? Child::LoopViewer : Child::DepthView;
    for (Child c : k.beside) load(c);
    if (k.state == State::OtherMaximised) {
        if (k.child == Child::WaveViewer) {
            load(Child::WaveViewer);
            ChooseFromMenuBar(*frame, {"ファイル", "閉じる"});
        }
        load(other);
        clickTitleBar(other, QStyle::SC_TitleBarMaxButton);
        ASSERT_TRUE(holderOf(windowOf(other))->isMaximized());
        if (k.command != Command::FrameMenu) frameCommand(k.child);
    } else {
        load(k.child == Child::PlanEditor ? Child::WaveViewer : k.child);
        if (k.child == Child::PlanEditor) ChooseFromMenuBar(*frame, {"ファイル", "波形形式"});
        settle();
    }
    if (Failures() > failed) return;
    // the dialogs are opened from the view while it is normal
    resultwin::FrmResDep* depth = frame->depthView();
    QWidget* dialog = nullptr;
    if (k.command == Command::AxisClosed || k.command == Command::AxisChanged || k.command == Command::AxisCancelled ||
        k.command == Command::AxisApplied || k.command == Command::AxisRefused) {
        ChooseFromMenuBar(*depth, {"編集", "表示項目の設定"});
        dialog = frame->axisSettingsDialog();
    } else if (k.command == Command::ScaleClosed || k.command == Command::ScaleLonger || k.command == Command::ScaleShorter ||
               k.command == Command::ScaleRefused) {
        ChooseFromMenuBar(*depth, {"ﾌｧｲﾙ", "深度スケール"});
        dialog = frame->depthScaleDialog();
    }
    if (k.state == State::Minimised) clickTitleBar(k.child, QStyle::SC_TitleBarMinButton);
    if (k.state == State::Maximised) clickTitleBar(k.child, QStyle::SC_TitleBarMaxButton);
    if (Failures() > failed) return;
    switch (k.command) {
        case Command::FrameMenu:
            frameCommand(k.child);
            break;
        case Command::FrameMenuTwice:
            frameCommand(k.child);
            frameCommand(k.child);
            break;
        case Command::AxisClosed:
        case Command::ScaleClosed:
            clickDialogButton(dialog, "comClose");
            break;
        case Command::AxisChanged:
        case Command::AxisCancelled: {
            auto* box = dialog->findChild<QLineEdit*>("txtMax");
            TypeOver(box, "800");
            clickDialogButton(dialog, k.command == Command::AxisChanged ? "comClose" : "comCansel");
            break;
        }
        case Command::ScaleLonger:
        case Command::ScaleShorter: {
            auto* box = dialog->findChild<QLineEdit*>("txtDScl");
            TypeOver(box, k.command == Command::ScaleLonger ? "170" : "135");
            clickDialogButton(dialog, "comClose");
            break;
        }
        case Command::PagingNext:
            if (k.child == Child::LoopViewer) QTest::mouseClick(loopViewer()->findChild<QPushButton*>("comTUGI"), Qt::LeftButton);
            else ChooseFromMenuBar(*frame, {"表示", "進む"});
            break;
        case Command::PagingBack:
            ChooseFromMenuBar(*frame, {"表示", "進む"});
            ChooseFromMenuBar(*frame, {"表示", "戻る"});
            break;
        case Command::PlanEditor:
            ChooseFromMenuBar(*frame, {"ファイル", "波形形式"});
            break;
        case Command::Draw:
            QTest::mouseClick(viewer()->planEditor()->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
            break;
        case Command::ViewerClosed:
            ChooseFromMenuBar(*frame, {"ファイル", "閉じる"});
            break;
        case Command::FrameReopened:
            closeFrame();
            openFrame();
            frameCommand(k.child == Child::PlanEditor ? Child::WaveViewer : k.child);
            break;
        case Command::AxisApplied:
        case Command::AxisRefused: {
            auto* box = dialog->findChild<QLineEdit*>(k.command == Command::AxisApplied ? "txtMax" : "txtLength");
            TypeOver(box, k.command == Command::AxisApplied ? "800" : "0.5");
            ModalScript script;
            if (k.command == Command::AxisRefused)
                script.then<QMessageBox>("the refusal", [](QMessageBox* m) { m->button(QMessageBox::Ok)->click(); });
            clickDialogButton(dialog, k.command == Command::AxisApplied ? "comView" : "comClose");
            settle();
            EXPECT_EQ(script.missing(), "");
            EXPECT_TRUE(dialog->isVisible());
            settle();
            if (Failures() > failed) return;
            clickDialogButton(dialog, k.command == Command::AxisApplied ? "comClose" : "comCansel");
            break;
        }
        case Command::ScaleRefused: {
            auto* box = dialog->findChild<QLineEdit*>("txtDScl");
            ModalScript script;
            script.then<QMessageBox>("the refusal", [](QMessageBox* m) { m->button(QMessageBox::Ok)->click(); });
            TypeOver(box, "50");
            clickDialogButton(dialog, "comClose");
            settle();
            EXPECT_EQ(script.missing(), "");
            if (Failures() > failed) return;
            if (dialog->isVisible()) clickDialogButton(dialog, "comCansel");
            break;
        }
        case Command::ViewClosed:
            // the view's own bar stands in the view, also while it is maximised
            ChooseFromMenuBar(*depth, {"ﾌｧｲﾙ", "閉じる"});
            settle();
            EXPECT_EQ(frame->windowTitle().toStdString().find("最大応答値深度分布"), std::string::npos)
                << "the frame's caption names a closed child";
            // the frame's bar bears the buttons of the child in front, if that is maximised
            expectFront("the view closed");
            // the child current before it takes over, maximised when the view was, as when a
            // child is closed by its own close box
            if (k.state == State::OtherMaximised) {
                QMdiSubWindow* const next = area()->activeSubWindow();
                ASSERT_TRUE(next) << "no child current after the view closed";
                EXPECT_EQ(next, holderOf(windowOf(other)));
                EXPECT_TRUE(next->isMaximized());
            }
            frameCommand(k.child);
            break;
        case Command::Printed: {
            const std::filesystem::path pdf = std::filesystem::path(::testing::TempDir()) / "state_print.pdf";
            std::filesystem::remove(pdf);
            if (k.child == Child::DepthView) {
                depth->printerFor = [&](const platform::PaperSetup&) {
                    return std::unique_ptr<QPagedPaintDevice>(new QPdfWriter(QString::fromStdString(pdf.string())));
                };
                ChooseFromMenuBar(*depth, {"ﾌｧｲﾙ", "印刷"});
            } else {
                loopViewer()->choosePrinter = [&](QPrinter& printer) {
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(QString::fromStdString(pdf.string()));
                    return true;
                };
                QTest::mouseClick(loopViewer()->findChild<QPushButton*>("comPrint"), Qt::LeftButton);
            }
            settle();
            EXPECT_TRUE(std::filesystem::exists(pdf)) << "nothing printed";
            break;
        }
        case Command::LayersChosen:
            for (const char* button : {"comSelect", "comALL", "comCloseS"})
                QTest::mouseClick(loopViewer()->findChild<QPushButton*>(button), Qt::LeftButton);
            break;
        case Command::ViewerDrawn:
        case Command::ViewerDrawnClosed:
        case Command::ViewerDrawnShown:
        case Command::LoopViewerOverClosed: {
            if (k.command == Command::LoopViewerOverClosed) {
                // shown in the place of the maximised child: maximised in its turn
                frameCommand(Child::LoopViewer);
                expectFront("the stress-strain viewer shown");
            }
            // the viewer comes with its page plan editor in front, the current child
            frameCommand(Child::WaveViewer);
            ASSERT_TRUE(viewer() && viewer()->planEditor());
            histories::FrmWFormat* editor = viewer()->planEditor();
            EXPECT_EQ(area()->activeSubWindow(), holderOf(editor)) << "the page plan editor is not the current child";
            expectFront("the page plan editor shown");
            // the acceleration of layer 1 ticked, then drawn: the viewer is the current child,
            // in front of every other
            QTest::mouseClick(editor->findChild<QPushButton*>("comA(0)"), Qt::LeftButton);
            QTest::mouseClick(editor->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
            settle();
            ASSERT_FALSE(viewer()->planEditor());
            EXPECT_EQ(area()->activeSubWindow(), holderOf(viewer())) << "the viewer drawn is not the current child";
            EXPECT_EQ(area()->subWindowList(QMdiArea::StackingOrder).back(), holderOf(viewer()))
                << "the viewer drawn is not in front";
            expectFront("the viewer drawn");
            if (k.command == Command::ViewerDrawnClosed || k.command == Command::LoopViewerOverClosed) {
                ChooseFromMenuBar(*frame, {"ファイル", "閉じる"});
                settle();
                expectFront("the viewer closed");
            }
            if (k.command == Command::LoopViewerOverClosed) {
                ASSERT_TRUE(loopViewer());
                QTest::mouseClick(loopViewer()->findChild<QPushButton*>("comEND"), Qt::LeftButton);
            }
            if (k.command == Command::ViewerDrawnShown) frameCommand(k.child);
            break;
        }
        case Command::OtherMinimised:
        case Command::EditorMinimised: {
            const Child minimised = k.command == Command::OtherMinimised ? other : Child::PlanEditor;
            frameCommand(minimised == Child::PlanEditor ? Child::WaveViewer : minimised);
            QMdiSubWindow* icon = holderOf(windowOf(minimised));
            ASSERT_TRUE(icon);
            if (icon->isMaximized()) ClickMaximisedButton(*frame->menuBar(), QStyle::SC_MdiMinButton);
            else clickTitleBar(minimised, QStyle::SC_TitleBarMinButton);
            settle();
            EXPECT_TRUE(icon->isMinimized()) << NameOf(minimised) << " is not an icon";
            break;
        }
    }
    settle();
    if (Failures() > failed) return;

    // the window the command leaves current: for most commands the child itself
    Child shown = k.child;
    if (k.command == Command::PlanEditor) shown = Child::PlanEditor;
    if (k.command == Command::Draw || (k.command == Command::FrameReopened && k.child == Child::PlanEditor))
        shown = Child::WaveViewer;
    if (k.command == Command::ViewerClosed) shown = other;
    if (k.command == Command::ViewerDrawn) shown = Child::WaveViewer;
    QWidget* window = windowOf(shown);
    ASSERT_TRUE(window) << NameOf(shown);
    QMdiSubWindow* holder = holderOf(window);
    ASSERT_TRUE(holder);
    const State expected = k.after;
    ExpectInState(holder, expected, area());
    if (k.command == Command::FrameMenu || k.command == Command::FrameMenuTwice || k.command == Command::PlanEditor ||
        k.command == Command::Draw || k.command == Command::FrameReopened || k.command == Command::ViewerDrawn ||
        k.command == Command::ViewerDrawnClosed || k.command == Command::ViewerDrawnShown ||
        k.command == Command::LoopViewerOverClosed || k.command == Command::OtherMinimised ||
        k.command == Command::EditorMinimised) {
        EXPECT_EQ(area()->activeSubWindow(), holder) << "the window shown is the current one";
    }
    if (k.state == State::OtherMaximised && k.command != Command::FrameReopened && shown != other) {
        // a window that maximised in its turn restored the other; one that cannot maximise
        // (the time-history viewer) stands in front of it restored, as does its page plan editor
        QMdiSubWindow* otherHolder = holderOf(windowOf(other));
        ASSERT_TRUE(otherHolder);
        EXPECT_FALSE(otherHolder->isMaximized()) << "maximised behind the window in front";
    }
    expectFront("after the command");
    // no window without a maximise button is ever left maximised
    for (QMdiSubWindow* h : area()->subWindowList()) {
        const bool maximisable = h->windowFlags() & Qt::WindowMaximizeButtonHint;
        EXPECT_FALSE(!maximisable && h->isMaximized()) << h->windowTitle().toStdString();
    }
    // the frame as the screen shows it after the command
    ShootFrame(*frame, QString("state_%1_%2_%3_%4.png")
                           .arg(static_cast<int>(k.child))
                           .arg(static_cast<int>(k.state))
                           .arg(static_cast<int>(k.command))
                           .arg(k.beside.size()));
    // its restore button brings it back drawn, at the size of its contents (the depth view's
    // longer axis too); a window that was loaded maximised comes back centred, as it loaded
    if (expected == State::Minimised) ClickTitleBarButton(*holder, QStyle::SC_TitleBarNormalButton);
    if (expected == State::Maximised) ClickMaximisedButton(*frame->menuBar(), QStyle::SC_MdiNormalButton);
    if (expected == State::Minimised || expected == State::Maximised) {
        settle();
        ExpectInState(holder, State::Normal, area());
        expectFront("restored");
        EXPECT_EQ(holder->size(), holder->sizeHint());
        if (k.state == State::OtherMaximised) ExpectCentredWhole(area(), window);
    }
    if (shown == Child::DepthView && !holder->isMaximized()) {
        EXPECT_EQ(window->height() > 600, session.depth.DepLength > 150) << "the view has the height of its axis";
    }
    ExpectShownDrawn(window, area());
}

TEST_F(WindowStatesTest, EveryChildInEveryStateSurvivesEveryCommandWholeAndDrawn) {
    using C = Child;
    using S = State;
    using K = Command;
    const StateCase cases[] = {
        // the frame's command shows a child: a minimised one restored, a maximised one as it is
        {C::DepthView, S::Normal, K::FrameMenu, S::Normal},
        {C::DepthView, S::Minimised, K::FrameMenu, S::Normal},
        {C::DepthView, S::Maximised, K::FrameMenu, S::Maximised},
        {C::LoopViewer, S::Normal, K::FrameMenu, S::Normal},
        {C::LoopViewer, S::Minimised, K::FrameMenu, S::Normal},
        {C::LoopViewer, S::Maximised, K::FrameMenu, S::Maximised},
        {C::WaveViewer, S::Normal, K::FrameMenu, S::Normal},
        {C::PlanEditor, S::Normal, K::FrameMenu, S::Normal},
        {C::PlanEditor, S::Minimised, K::FrameMenu, S::Normal},
        {C::PlanEditor, S::Maximised, K::FrameMenu, S::Maximised},
        // the command chosen a second time changes nothing more
        {C::DepthView, S::Minimised, K::FrameMenuTwice, S::Normal},
        {C::DepthView, S::Maximised, K::FrameMenuTwice, S::Maximised},
        {C::PlanEditor, S::Minimised, K::FrameMenuTwice, S::Normal},
        // opened while another child is maximised: maximised in its turn, but a window without a
        // maximise button opens normal in front (the other one stays maximised)
        {C::DepthView, S::OtherMaximised, K::FrameMenu, S::Maximised},
        {C::LoopViewer, S::OtherMaximised, K::FrameMenu, S::Maximised},
        {C::WaveViewer, S::OtherMaximised, K::FrameMenu, S::Normal},
        {C::PlanEditor, S::OtherMaximised, K::FrameMenu, S::Normal},
        // the depth view's dialogs closing, with and without changes, leave its state as it is
        {C::DepthView, S::Normal, K::AxisClosed, S::Normal},
        {C::DepthView, S::Normal, K::AxisChanged, S::Normal},
        {C::DepthView, S::Normal, K::AxisCancelled, S::Normal},
        {C::DepthView, S::Normal, K::ScaleClosed, S::Normal},
        {C::DepthView, S::Normal, K::ScaleLonger, S::Normal},
        {C::DepthView, S::Normal, K::ScaleShorter, S::Normal},
        {C::DepthView, S::Minimised, K::AxisClosed, S::Minimised},
        {C::DepthView, S::Minimised, K::AxisChanged, S::Minimised},
        {C::DepthView, S::Minimised, K::AxisCancelled, S::Minimised},
        {C::DepthView, S::Minimised, K::ScaleClosed, S::Minimised},
        {C::DepthView, S::Minimised, K::ScaleLonger, S::Minimised},
        {C::DepthView, S::Minimised, K::ScaleShorter, S::Minimised},
        {C::DepthView, S::Maximised, K::AxisClosed, S::Maximised},
        {C::DepthView, S::Maximised, K::AxisChanged, S::Maximised},
        {C::DepthView, S::Maximised, K::AxisCancelled, S::Maximised},
        {C::DepthView, S::Maximised, K::ScaleClosed, S::Maximised},
        {C::DepthView, S::Maximised, K::ScaleLonger, S::Maximised},
        {C::DepthView, S::Maximised, K::ScaleShorter, S::Maximised},
        // paging, and the time-history viewer turned to a landscape page and back
        {C::LoopViewer, S::Maximised, K::PagingNext, S::Maximised},
        {C::WaveViewer, S::Normal, K::PagingNext, S::Normal},
        {C::WaveViewer, S::Normal, K::PagingBack, S::Normal},
        {C::WaveViewer, S::OtherMaximised, K::PagingNext, S::Normal},
        {C::WaveViewer, S::OtherMaximised, K::PagingBack, S::Normal},
        // the viewer's editor and its "作図"; the viewer closed gives the workspace back as it was
        {C::WaveViewer, S::Normal, K::PlanEditor, S::Normal},
        {C::WaveViewer, S::OtherMaximised, K::PlanEditor, S::Normal},
        {C::PlanEditor, S::Normal, K::Draw, S::Normal},
        {C::PlanEditor, S::Maximised, K::Draw, S::Normal},
        {C::PlanEditor, S::OtherMaximised, K::Draw, S::Normal},
        {C::WaveViewer, S::OtherMaximised, K::ViewerClosed, S::Maximised},  // the depth view behind
        // the frame closed and opened again: the child loads anew, normal
        {C::DepthView, S::Minimised, K::FrameReopened, S::Normal},
        {C::DepthView, S::Maximised, K::FrameReopened, S::Normal},
        {C::LoopViewer, S::Maximised, K::FrameReopened, S::Normal},
        {C::WaveViewer, S::OtherMaximised, K::FrameReopened, S::Normal},
        {C::PlanEditor, S::Minimised, K::FrameReopened, S::Normal},
        // the depth view's dialogs applying and refusing with a message, its own 閉じる (a
        // maximised view comes back maximised), printing, the stress-strain viewer's layer choice
        {C::DepthView, S::Normal, K::AxisApplied, S::Normal},
        {C::DepthView, S::Minimised, K::AxisApplied, S::Minimised},
        {C::DepthView, S::Maximised, K::AxisApplied, S::Maximised},
        {C::DepthView, S::Normal, K::AxisRefused, S::Normal},
        {C::DepthView, S::Minimised, K::AxisRefused, S::Minimised},
        {C::DepthView, S::Maximised, K::AxisRefused, S::Maximised},
        {C::DepthView, S::Normal, K::ScaleRefused, S::Normal},
        {C::DepthView, S::Minimised, K::ScaleRefused, S::Minimised},
        {C::DepthView, S::Maximised, K::ScaleRefused, S::Maximised},
        {C::DepthView, S::Normal, K::ViewClosed, S::Normal},
        {C::DepthView, S::Maximised, K::ViewClosed, S::Maximised},
        {C::DepthView, S::OtherMaximised, K::ViewClosed, S::Maximised},
        {C::DepthView, S::Normal, K::Printed, S::Normal},
        {C::DepthView, S::Maximised, K::Printed, S::Maximised},
        {C::LoopViewer, S::Normal, K::Printed, S::Normal},
        {C::LoopViewer, S::Maximised, K::Printed, S::Maximised},
        {C::LoopViewer, S::Maximised, K::LayersChosen, S::Maximised},
        {C::LoopViewer, S::OtherMaximised, K::LayersChosen, S::Maximised},
        // a child maximised, the other children open beside it or not, and the time-history
        // viewer opened from the frame's menu for the first time and drawn from its page plan
        // editor: the viewer stands in front of every other child, and none of them maximised
        // behind it; closed, it leaves the child that was maximised maximised and current again,
        // as does that child shown by the frame's command while the viewer is in front
        {C::DepthView, S::Maximised, K::ViewerDrawn, S::Normal},
        {C::DepthView, S::Maximised, K::ViewerDrawn, S::Normal, {C::LoopViewer}},
        {C::DepthView, S::Maximised, K::ViewerDrawnClosed, S::Maximised},
        {C::DepthView, S::Maximised, K::ViewerDrawnClosed, S::Maximised, {C::LoopViewer}},
        {C::LoopViewer, S::Maximised, K::ViewerDrawn, S::Normal},
        {C::LoopViewer, S::Maximised, K::ViewerDrawn, S::Normal, {C::DepthView}},
        {C::LoopViewer, S::Maximised, K::ViewerDrawnClosed, S::Maximised},
        {C::LoopViewer, S::Maximised, K::ViewerDrawnClosed, S::Maximised, {C::DepthView}},
        {C::DepthView, S::Maximised, K::ViewerDrawnShown, S::Maximised, {C::LoopViewer}},
        {C::LoopViewer, S::Maximised, K::ViewerDrawnShown, S::Maximised},
        {C::LoopViewer, S::Maximised, K::ViewerDrawnShown, S::Maximised, {C::DepthView}},
        // ... and with the stress-strain viewer maximised in its place between: closed, it
        // leaves the child maximised before it maximised and current again
        {C::DepthView, S::Maximised, K::LoopViewerOverClosed, S::Maximised},
        {C::DepthView, S::Normal, K::LoopViewerOverClosed, S::Normal},
        {C::PlanEditor, S::Maximised, K::ViewerDrawn, S::Normal},
        {C::PlanEditor, S::Maximised, K::ViewerDrawn, S::Normal, {C::DepthView, C::LoopViewer}},
        // ... and shown while another child is maximised, the stress-strain viewer beside: for
        // the first time (its page drawn from the editor), or after it was drawn and closed
        {C::PlanEditor, S::OtherMaximised, K::Draw, S::Normal, {C::LoopViewer}},
        {C::WaveViewer, S::OtherMaximised, K::ViewerClosed, S::Maximised, {C::LoopViewer}},
        // another child shown in front and minimised: the child current before it is the
        // current one again, in front, in the state the workspace had (a child maximised in
        // its turn and minimised leaves the one before it maximised); the page plan editor
        // minimised passes over its viewer, which waits for it and would bring it back, and
        // leaves the child before them in the editor's state: the maximised state the viewer
        // took from that child is dropped as the person minimises the editor
        {C::DepthView, S::Normal, K::OtherMinimised, S::Normal},
        {C::DepthView, S::Maximised, K::OtherMinimised, S::Maximised},
        {C::LoopViewer, S::Normal, K::OtherMinimised, S::Normal},
        {C::LoopViewer, S::Maximised, K::OtherMinimised, S::Maximised},
        {C::WaveViewer, S::Normal, K::OtherMinimised, S::Normal},
        {C::PlanEditor, S::Normal, K::OtherMinimised, S::Normal},
        {C::DepthView, S::Normal, K::EditorMinimised, S::Normal},
        {C::DepthView, S::Maximised, K::EditorMinimised, S::Normal},
        {C::LoopViewer, S::Normal, K::EditorMinimised, S::Normal, {C::DepthView}},
    };
    for (const StateCase& k : cases) {
        std::string beside;
        for (Child c : k.beside) beside += std::string(beside.empty() ? ", beside the " : " and the ") + NameOf(c);
        SCOPED_TRACE(std::string(NameOf(k.child)) + ", " + NameOf(k.state) + ", " + NameOf(k.command) + beside);
        run(k);
        if (frame) closeFrame();
    }
}

// ---- a child window minimised with its own button, from its normal or its maximised state: an
// icon in the workspace until it is shown or restored, and then in the state it had before

// What brings the icon back, or what happens while the child is an icon.
enum class Back {
    FrameMenu,         // the frame's command that shows the child
    IconRestore,       // the restore button of the icon
    IconDoubleClick,   // a double click on the icon's title
    DialogsMeanwhile,  // the depth view's dialogs closed while the child is an icon, then the icon's restore
    OtherOpened,       // another child opened from the frame's menu meanwhile, then the icon's restore
    ElsewhereAndBack,  // the person in another window and back in the frame, then the icon's restore
    OtherMaximised,    // another child opened and maximised meanwhile, then the frame's command
    FrameReopened,     // the frame closed and opened again, then the frame's command
};

const char* NameOf(Back b) {
    const char* const names[] = {"the frame's command", "the icon's restore button", "the icon double-clicked",
                                 "the depth view's dialogs closed meanwhile", "another child opened meanwhile",
                                 "another window used meanwhile", "another child maximised meanwhile",
                                 "the frame closed and opened again"};
    return names[static_cast<int>(b)];
}

struct MinimiseCase {
    Child child;
    State from;  // normal or maximised when its minimise button is pressed
    Back back;
};

struct MinimisedChildTest : WindowStatesTest {
    void run(const MinimiseCase& k);
    // The frame's caption: with the child's caption in brackets while a child is maximised.
    void expectFrameTitle(const QMdiSubWindow* maximised) {
        const QString own = "解析結果の表示";
        EXPECT_EQ(frame->windowTitle().toStdString(), (maximised ? own + " - [" + maximised->windowTitle() + "]" : own).toStdString());
    }
    // The icon of a minimised child: a title bar in the workspace with its restore button. With
    // no child beside it, nothing is maximised in the frame: the frame's own caption and no
    // child's buttons in its bar; otherwise the caption and the bar are the child's in front.
    void expectIcon(QMdiSubWindow* holder, const char* when) {
        SCOPED_TRACE(when);
        ExpectInState(holder, State::Minimised, area());
        EXPECT_FALSE(TitleBarButton(*holder, QStyle::SC_TitleBarNormalButton).isEmpty()) << "the icon has no restore button";
        expectFront(when);
        bool beside = false;
        for (const QMdiSubWindow* h : area()->subWindowList()) beside = beside || (h != holder && h->isVisible() && !h->isMinimized());
        if (beside) return;
        QWidget* buttons = frame->menuBar()->cornerWidget(Qt::TopRightCorner);
        EXPECT_FALSE(buttons && buttons->isVisible()) << "buttons of a maximised child in the frame's bar";
        expectFrameTitle(nullptr);
    }
};

void MinimisedChildTest::run(const MinimiseCase& k) {
    const int failed = Failures();
    session.depth.DepLength = 135;
    session.plotItems = {};
    windows = ProgramWindows("", nullptr);
    openFrame();
    QApplication::processEvents();
    // the depth view beside the viewers, whose dialogs are opened meanwhile
    const bool depthBeside = k.child != Child::DepthView && k.back == Back::DialogsMeanwhile;
    if (depthBeside) load(Child::DepthView);
    load(k.child == Child::PlanEditor ? Child::WaveViewer : k.child);
    if (k.child == Child::PlanEditor) ChooseFromMenuBar(*frame, {"ファイル", "波形形式"});
    settle();
    if (Failures() > failed) return;
    QWidget* window = windowOf(k.child);
    ASSERT_TRUE(window);
    QMdiSubWindow* holder = holderOf(window);
    ASSERT_TRUE(holder);
    if (k.from == State::Maximised) {
        clickTitleBar(k.child, QStyle::SC_TitleBarMaxButton);
        ASSERT_TRUE(holder->isMaximized());
    }
    // the depth view's two dialogs open while it is as it was: the axis settings with a maximum
    // typed, the depth scale with a longer axis typed
    resultwin::FrmResDep* depth = frame->depthView();
    QWidget* axis = nullptr;
    QWidget* scale = nullptr;
    if (k.child == Child::DepthView && k.back == Back::DialogsMeanwhile) {
        ChooseFromMenuBar(*depth, {"編集", "表示項目の設定"});
        axis = frame->axisSettingsDialog();
        ChooseFromMenuBar(*depth, {"ﾌｧｲﾙ", "深度スケール"});
        scale = frame->depthScaleDialog();
        ASSERT_TRUE(axis && scale);
        for (const auto& [dialog, box, text] : {std::tuple{axis, "txtMax", "800"}, std::tuple{scale, "txtDScl", "170"}}) {
            auto* edit = dialog->findChild<QLineEdit*>(box);
            TypeOver(edit, text);
        }
    }
    // its minimise button: in its title bar, or in the frame's bar while it is maximised
    if (k.from == State::Maximised) ClickMaximisedButton(*frame->menuBar(), QStyle::SC_MdiMinButton);
    else clickTitleBar(k.child, QStyle::SC_TitleBarMinButton);
    settle();
    expectIcon(holder, "minimised");
    // the depth view beside, current before it, takes its place in the state it had
    if (depthBeside) {
        QMdiSubWindow* const beside = holderOf(depth);
        EXPECT_EQ(area()->activeSubWindow(), beside) << "the depth view beside is not the current child";
        EXPECT_EQ(beside->isMaximized(), k.from == State::Maximised) << "the depth view beside is not in the state the workspace had";
    }
    if (Failures() > failed) return;

    switch (k.back) {
        case Back::FrameMenu:
        case Back::IconRestore:
        case Back::IconDoubleClick:
            break;
        case Back::DialogsMeanwhile:
            if (k.child == Child::DepthView) {
                clickDialogButton(axis, "comClose");
                settle();
                expectIcon(holder, "the axis settings closed");
                clickDialogButton(scale, "comClose");
                settle();
                expectIcon(holder, "the depth scale closed");
            } else {
                // a double click on a panel of the view beside opens the axis settings
                QTest::mouseDClick(depth->panel(4), Qt::LeftButton, {}, QPoint(10, 10));
                settle();
                axis = frame->axisSettingsDialog();
                ASSERT_TRUE(axis);
                expectIcon(holder, "the axis settings opened");
                clickDialogButton(axis, "comClose");
                settle();
                expectIcon(holder, "the axis settings closed");
                // the view maximised in the icon's place covers it: restored, it leaves it in reach
                if (holderOf(depth)->isMaximized()) {
                    ClickMaximisedButton(*frame->menuBar(), QStyle::SC_MdiNormalButton);
                    settle();
                    expectIcon(holder, "the depth view restored");
                }
            }
            break;
        case Back::OtherMaximised: {
            // the icon stays one behind the other child, whose buttons stand in the frame's bar
            const Child other = k.child == Child::LoopViewer ? Child::DepthView : Child::LoopViewer;
            load(other);
            clickTitleBar(other, QStyle::SC_TitleBarMaxButton);
            ASSERT_TRUE(holderOf(windowOf(other))->isMaximized());
            EXPECT_TRUE(holder->isMinimized()) << "the icon is an icon no more";
            expectFrameTitle(holderOf(windowOf(other)));
            break;
        }
        case Back::OtherOpened: {
            // no child is maximised: the one opened comes normal, and the icon stays one
            const Child other = k.child == Child::DepthView ? Child::WaveViewer : Child::DepthView;
            frameCommand(other);
            QWidget* opened = windowOf(other == Child::WaveViewer ? Child::PlanEditor : other);
            ASSERT_TRUE(opened);
            ExpectInState(holderOf(opened), State::Normal, area());
            expectIcon(holder, "another child opened");
            if (other == Child::WaveViewer) {
                QTest::mouseClick(viewer()->planEditor()->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
                settle();
                ExpectInState(holderOf(viewer()), State::Normal, area());
                expectIcon(holder, "the page plan drawn");
            }
            break;
        }
        case Back::ElsewhereAndBack: {
            QWidget elsewhere;
            elsewhere.setWindowTitle("elsewhere");
            elsewhere.resize(200, 100);
            elsewhere.show();
            elsewhere.activateWindow();
            (void)QTest::qWaitForWindowActive(&elsewhere, 1000);
            frame->activateWindow();
            (void)QTest::qWaitForWindowActive(frame, 1000);
            settle();
            expectIcon(holder, "back in the frame");
            break;
        }
        case Back::FrameReopened:
            closeFrame();
            openFrame();
            break;
    }
    if (Failures() > failed) return;

    // brought back
    State expected = k.from;
    switch (k.back) {
        case Back::FrameMenu:
            frameCommand(k.child);
            break;
        case Back::OtherMaximised:
            // maximised in its turn, as a child shown while the current one is maximised; the
            // page plan editor comes up in front of its viewer, which opens normal (it has no
            // maximise button), and so comes back as it was
            frameCommand(k.child);
            if (k.child != Child::PlanEditor) expected = State::Maximised;
            break;
        case Back::IconDoubleClick: {
            const QRect label = TitleBarButton(*holder, QStyle::SC_TitleBarLabel);
            ASSERT_FALSE(label.isEmpty());
            // the pointer comes onto the title from beside it, and the title takes it for a move
            QTest::mouseMove(holder, label.center() - QPoint(label.width() / 4, 0));
            QTest::qWait(20);
            QTest::mouseMove(holder, label.center());
            QTest::qWait(20);
            QTest::mouseDClick(holder, Qt::LeftButton, {}, label.center());
            settle();
            break;
        }
        case Back::FrameReopened:
            // the child loads anew, normal; the time-history viewer draws its page (from its
            // editor, when it opens with one)
            frameCommand(k.child);
            expected = State::Normal;
            if (k.child == Child::PlanEditor) {
                ASSERT_TRUE(viewer());
                if (viewer()->planEditor())
                    QTest::mouseClick(viewer()->planEditor()->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
            }
            settle();
            window = windowOf(k.child == Child::PlanEditor ? Child::WaveViewer : k.child);
            ASSERT_TRUE(window);
            holder = holderOf(window);
            ASSERT_TRUE(holder);
            break;
        default:
            clickTitleBar(k.child, QStyle::SC_TitleBarNormalButton);
            break;
    }
    settle();
    if (Failures() > failed) return;
    ExpectInState(holder, expected, area());
    if (k.back == Back::FrameMenu || k.back == Back::OtherMaximised || k.back == Back::FrameReopened) {
        EXPECT_EQ(area()->activeSubWindow(), holder) << "the window shown is the current one";
    }
    // its buttons, and the frame's caption
    if (expected == State::Maximised) {
        QWidget* buttons = frame->menuBar()->cornerWidget(Qt::TopRightCorner);
        EXPECT_TRUE(buttons && buttons->isVisible()) << "no minimise, restore and close buttons in the frame's bar";
        expectFrameTitle(holder);
        for (QMdiSubWindow* h : area()->subWindowList()) {
            EXPECT_FALSE(h != holder && h->isMaximized()) << "maximised behind it: " << h->windowTitle().toStdString();
        }
    } else {
        // (the time-history viewer, shown in place of its editor, has only its close button)
        for (QStyle::SubControl button : {QStyle::SC_TitleBarMinButton, QStyle::SC_TitleBarMaxButton, QStyle::SC_TitleBarCloseButton}) {
            if (button == QStyle::SC_TitleBarCloseButton || holder->windowFlags() & Qt::WindowMinMaxButtonsHint) {
                EXPECT_FALSE(TitleBarButton(*holder, button).isEmpty()) << "a button missing in the title bar";
            }
        }
        // (no child stays maximised behind the one shown, which came back normal in front: the
        // frame's caption and buttons would name and act on a covered window)
        expectFrameTitle(nullptr);
    }
    expectFront("brought back");
    ShootFrame(*frame, QString("minimised_%1_%2_%3.png").arg(static_cast<int>(k.child)).arg(static_cast<int>(k.from)).arg(static_cast<int>(k.back)));
    ExpectShownDrawn(window, area());
    // the depth view has the height its axis has now
    if (window == frame->depthView() && expected == State::Normal) {
        EXPECT_EQ(window->height() > 600, session.depth.DepLength > 150) << "the view has the height of its axis";
    }
    // a maximised one restored with the frame's bar comes back normal, whole and drawn
    if (expected == State::Maximised) {
        ClickMaximisedButton(*frame->menuBar(), QStyle::SC_MdiNormalButton);
        settle();
        ExpectInState(holder, State::Normal, area());
        EXPECT_EQ(holder->size(), holder->sizeHint());
        if (window == frame->depthView()) {
            EXPECT_EQ(window->height() > 600, session.depth.DepLength > 150) << "the view has the height of its axis";
        }
        expectFrameTitle(nullptr);
        ExpectShownDrawn(window, area());
    }
}

TEST_F(MinimisedChildTest, AChildMinimisedByItsButtonIsAnIconUntilBroughtBackAsItWas) {
    using C = Child;
    using S = State;
    using B = Back;
    // The time-history viewer has neither a minimise nor a maximise button: it is the child
    // opened meanwhile, and its page plan editor is minimised in its place.
    std::vector<MinimiseCase> cases;
    for (C child : {C::DepthView, C::LoopViewer, C::PlanEditor})
        for (S from : {S::Normal, S::Maximised})
            for (B back : {B::FrameMenu, B::IconRestore, B::IconDoubleClick, B::DialogsMeanwhile, B::OtherOpened,
                           B::ElsewhereAndBack, B::OtherMaximised, B::FrameReopened})
                cases.push_back({child, from, back});
    for (const MinimiseCase& k : cases) {
        SCOPED_TRACE(std::string(NameOf(k.child)) + ", minimised " + NameOf(k.from) + ", " + NameOf(k.back));
        run(k);
        if (frame) closeFrame();
    }
}

// A child brought back from its icon asks with a message as before: the message stands over the
// frame, and the child is in its state, drawn, in the frame in front afterwards. The depth view's
// print on a sheet that cannot be written, the stress-strain viewer's export question (Cancel).
TEST_F(MinimisedChildTest, AMessageOfAChildBroughtBackFromItsIconStandsOverTheFrame) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "minimised_messages";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sheet.pdf");  // a folder: the sheet cannot be written
    QWidget mainWindow;  // the main window, owner of the message boxes and of the frame
    mainWindow.resize(300, 200);
    mainWindow.show();
    platform::QtMessageBox mainMessages(&mainWindow);
    for (Child child : {Child::DepthView, Child::LoopViewer}) {
        for (State from : {State::Normal, State::Maximised}) {
            SCOPED_TRACE(std::string(NameOf(child)) + ", minimised " + NameOf(from));
            session.plotItems = {};
            windows = ProgramWindows("", nullptr);
            frame = qobject_cast<resultwin::MDIFrmResult*>(
                (*windows.find(MainButton::ViewResult))({session, mainMessages, {}, &mainWindow}));
            ASSERT_TRUE(frame);
            frame->show();
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
            load(child);
            QWidget* window = windowOf(child);
            ASSERT_TRUE(window);
            QMdiSubWindow* holder = holderOf(window);
            if (from == State::Maximised) {
                clickTitleBar(child, QStyle::SC_TitleBarMaxButton);
                ClickMaximisedButton(*frame->menuBar(), QStyle::SC_MdiMinButton);
            } else {
                clickTitleBar(child, QStyle::SC_TitleBarMinButton);
            }
            settle();
            expectIcon(holder, "minimised");
            clickTitleBar(child, QStyle::SC_TitleBarNormalButton);
            ExpectInState(holder, from, area());

            QWidget* over = nullptr;
            ModalScript script;
            script.then<QMessageBox>("a message", [&](QMessageBox* m) {
                over = m->parentWidget() ? m->parentWidget()->window() : nullptr;
                m->button(m->button(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok)->click();
            });
            if (child == Child::DepthView) {
                frame->depthView()->printerFor = [&](const platform::PaperSetup&) {
                    return std::unique_ptr<QPagedPaintDevice>(new QPdfWriter(QString::fromStdString((folder / "sheet.pdf").string())));
                };
                ChooseFromMenuBar(*frame->depthView(), {"ﾌｧｲﾙ", "印刷"});
            } else {
                QTest::mouseClick(loopViewer()->findChild<QPushButton*>("comSave"), Qt::LeftButton);
            }
            EXPECT_EQ(script.missing(), "");
            EXPECT_EQ(over, frame.data()) << "the message does not stand over the frame";
            settle();
            ExpectInState(holder, from, area());
            if (from == State::Maximised) expectFrameTitle(holder);
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == frame; }, 1000)) << "the frame is not in front";
            ExpectShownDrawn(window, area());
            closeFrame();
        }
    }
    std::filesystem::remove_all(folder);
}

// ---- sequences of what a person does in the frame, checked after every step: the frame's
// commands, the children's own closing commands, the editor's "作図", a title clicked, the
// title-bar buttons of any child in reach (the active one or not, an icon or not), the buttons
// a maximised child shows in the frame's bar, and the depth view's axis made longer or shorter

// What a person does to a child.
enum class Act {
    Show,      // the frame's command that shows it (the time-history viewer's brings its editor)
    Draw,      // the page plan editor's "作図"
    CloseOwn,  // its own closing command: the depth view's and the time-history viewer's 閉じる, the stress-strain viewer's 閉
    Min,       // its minimise button: in its title bar, or in the frame's bar while it is maximised
    Max,       // its maximise button
    Restore,   // its restore button: an icon's, or in the frame's bar while it is maximised
    CloseBox,  // its close box, which every child refuses
    Choose,    // a click on its title
    Longer,    // the depth view's depth scale: an axis of 170 mm typed and closed
    Shorter,   // ... 135 mm
};

struct Step {
    Act act;
    Child child;
};

std::string TextOf(const Step& s) {
    const char* const acts[] = {"Show", "Draw", "CloseOwn", "Min", "Max", "Restore", "CloseBox", "Choose", "Longer", "Shorter"};
    const char* const children[] = {"DepthView", "LoopViewer", "WaveViewer", "PlanEditor"};
    return std::string("{A::") + acts[static_cast<int>(s.act)] + ", C::" + children[static_cast<int>(s.child)] + "}";
}
std::string TextOf(const std::vector<Step>& steps) {
    std::string text = "{";
    for (const Step& s : steps) text += (text.size() > 1 ? ", " : "") + TextOf(s);
    return text + "}";
}

// How a child stands in the workspace.
struct Look {
    bool open = false;     // loaded (a child closed is gone; one hidden stays loaded)
    bool shown = false;
    bool icon = false;
    bool max = false;      // shown maximised, or hidden from maximised
    bool enabled = true;   // the time-history viewer takes no input while its editor is open
};

// The children as the workspace should hold them after each step, by the rule every child
// follows: a child that goes (closed, hidden, minimised) while it is the current one leaves the
// workspace to the child current before it (shown, not an icon, taking input), in the state the
// workspace had: maximised when the child that went was maximised, or, when that child cannot
// maximise, when it came in front of a maximised child. That remembered state is dropped as
// soon as it is used or a person changes a child's state (a title-bar button, the frame's
// buttons, a child brought back from its icon).
struct WorkspaceModel {
    static constexpr Child kChildren[] = {Child::DepthView, Child::LoopViewer, Child::WaveViewer, Child::PlanEditor};
    std::map<Child, Look> look;
    std::optional<Child> current;
    std::vector<Child> history;      // the children in the order they were current, the last one last
    bool remembered = false;         // the workspace was maximised under a child that cannot maximise
    std::optional<Child> displaced;  // the child restored for it, maximised again when chosen
    std::map<Child, bool> iconMax;   // an icon comes back maximised

    static bool CanMax(Child c) { return c != Child::WaveViewer; }
    bool shownMax(Child c) const {
        const Look& l = look.at(c);
        return l.open && l.shown && !l.icon && l.max;
    }
    void personChangesAState() {
        remembered = false;
        displaced.reset();
    }
    void restoreOthers(Child keep) {
        for (Child o : kChildren)
            if (o != keep && shownMax(o)) look[o].max = false;
    }
    void makeCurrent(Child c) {
        current = c;
        std::erase(history, c);
        history.push_back(c);
    }
    // A child becomes the current one: maximised when the current one is maximised, or when it
    // is the child a window in front restored; one that cannot maximise restores the maximised one.
    void activate(Child c) {
        if (current == c) return;
        const bool currentMax = current && shownMax(*current);
        if (CanMax(c)) {
            if (displaced == c) {
                if (remembered) look[c].max = true;
                personChangesAState();
            }
            if (currentMax) look[c].max = true;
            if (look[c].max) restoreOthers(c);
        } else if (currentMax) {
            look[*current].max = false;
            remembered = true;
            displaced = current;
        }
        makeCurrent(c);
        // the time-history viewer waiting for its editor brings the editor in front in its place
        if (c == Child::WaveViewer && look[Child::PlanEditor].open) show(Child::PlanEditor);
    }
    // The child c has gone; it was maximised before it went when wasMax.
    void gone(Child c, bool wasMax) {
        if (current != c) return;
        const bool maximised = CanMax(c) ? wasMax : remembered;
        current.reset();
        for (auto it = history.rbegin(); it != history.rend(); ++it) {
            const Look& l = look[*it];
            if (*it == c || !l.open || !l.shown || l.icon || !l.enabled) continue;
            const Child next = *it;
            if (displaced == next) personChangesAState();
            if (CanMax(next)) {
                look[next].max = maximised;
                if (maximised) {
                    restoreOthers(next);
                    personChangesAState();
                }
            } else if (maximised) {
                remembered = true;  // kept for when the child that cannot maximise goes
            }
            makeCurrent(next);
            return;
        }
        personChangesAState();
    }
    // An icon brought back in the state it had, or by the frame's command maximised in its turn
    // when the current child is maximised.
    void restoreIcon(Child c, bool byCommand) {
        personChangesAState();
        const bool currentMax = current && *current != c && shownMax(*current);
        look[c].icon = false;
        look[c].max = iconMax[c] || (byCommand && currentMax && CanMax(c));
        restoreOthers(c);
        makeCurrent(c);
    }
    void minimise(Child c) {
        personChangesAState();
        activate(c);
        const bool wasMax = look[c].max;
        look[c].icon = true;
        iconMax[c] = wasMax;
        gone(c, wasMax);
    }
    void show(Child c) {
        Look& l = look[c];
        if (l.open && l.icon) return restoreIcon(c, true);
        const bool fresh = !l.open;
        l.open = l.shown = true;
        if (fresh) l.max = false;
        activate(c);
        if (c == Child::WaveViewer && fresh) {
            l.enabled = false;  // its first activation opens its editor
            show(Child::PlanEditor);
        }
    }
    void close(Child c) {
        activate(c);  // chosen by the press on its button, or its menu bar
        const bool wasMax = look[c].max;
        if (c == Child::LoopViewer || c == Child::PlanEditor) look[c] = Look{};
        else look[c].shown = false;
        if (c == Child::PlanEditor) look[Child::WaveViewer].enabled = true;
        gone(c, wasMax);
    }
    void apply(const Step& s) {
        switch (s.act) {
            case Act::Show: return show(s.child);
            case Act::Draw:
            case Act::CloseOwn: return close(s.child);
            case Act::Min: return minimise(s.child);
            case Act::Max:
                personChangesAState();
                look[s.child].icon = false;
                look[s.child].max = true;
                restoreOthers(s.child);
                return makeCurrent(s.child);
            case Act::Restore:
                if (look[s.child].icon) return restoreIcon(s.child, false);
                personChangesAState();
                look[s.child].max = false;
                return makeCurrent(s.child);
            case Act::CloseBox:
                personChangesAState();
                return activate(s.child);
            case Act::Choose:
            case Act::Longer:
            case Act::Shorter: return activate(s.child);  // a click on its title, or its menu bar
        }
    }
};

struct WorkspaceTrialTest : WindowStatesTest {
    // The widget a click at `at` (in w's coordinates) reaches in the frame: w or a part of it
    // when w is in front there and inside the workspace's visible part.
    bool inReach(QWidget* w, QPoint at) const {
        if (!w || !w->isVisible()) return false;
        const QPoint inArea = w->mapTo(area()->viewport(), at);
        if (!area()->viewport()->rect().contains(inArea)) return false;
        const QWidget* hit = frame->childAt(w->mapTo(frame.data(), at));
        return hit && (hit == w || w->isAncestorOf(hit));
    }
    QMdiSubWindow* holder(Child c) const { return holderOf(windowOf(c)); }
    // The title-bar button a step presses, where the holder's title bar shows it.
    static QStyle::SubControl ButtonOf(Act a) {
        switch (a) {
            case Act::Min: return QStyle::SC_TitleBarMinButton;
            case Act::Max: return QStyle::SC_TitleBarMaxButton;
            case Act::Restore: return QStyle::SC_TitleBarNormalButton;
            case Act::CloseBox: return QStyle::SC_TitleBarCloseButton;
            default: return QStyle::SC_TitleBarLabel;
        }
    }
    // Whether a person can take the step now.
    bool canTake(const Step& s) const {
        QMdiSubWindow* h = holder(s.child);
        switch (s.act) {
            case Act::Show: return s.child != Child::PlanEditor;
            case Act::Draw: {
                auto* button = h ? h->findChild<QPushButton*>("comDraw") : nullptr;
                return s.child == Child::PlanEditor && button && !h->isMinimized() && inReach(button, button->rect().center());
            }
            case Act::CloseOwn:
                if (!h || !h->isVisible() || h->isMinimized()) return false;
                if (s.child == Child::DepthView) {
                    QMenuBar* bar = frame->depthView()->menuBar();
                    QAction* file = EntryOf(bar, "ﾌｧｲﾙ");
                    return file && inReach(bar, bar->actionGeometry(file).center());
                }
                if (s.child == Child::LoopViewer) {
                    auto* button = loopViewer()->findChild<QPushButton*>("comEND");
                    return inReach(button, button->rect().center());
                }
                // the viewer's menus stand in the frame's bar while it is the current child
                return s.child == Child::WaveViewer && area()->activeSubWindow() == h && !PathTo(frame->menuBar(), "menClose").isEmpty() &&
                       EntryOf(frame->menuBar(), "ファイル");
            case Act::Min:
            case Act::Max:
            case Act::Restore:
            case Act::CloseBox:
            case Act::Choose: {
                if (!h || !h->isVisible()) return false;
                if (h->isMaximized() && !h->isMinimized()) {
                    // its buttons stand in the frame's bar
                    return s.act == Act::Min || s.act == Act::Restore || s.act == Act::CloseBox;
                }
                // a button the title bar shows (an icon's has a rectangle for a maximise button
                // it does not draw), in reach
                const QRect at = TitleBarButton(*h, ButtonOf(s.act));
                const QStyleOptionTitleBar bar = platform::TitleBarOf(*h);
                return !at.isEmpty() && h->style()->hitTestComplexControl(QStyle::CC_TitleBar, &bar, at.center(), h) == ButtonOf(s.act) &&
                       inReach(h, at.center());
            }
            case Act::Longer:
            case Act::Shorter: {
                if (s.child != Child::DepthView || !h || !h->isVisible() || h->isMinimized()) return false;
                if ((session.depth.DepLength > 150) == (s.act == Act::Longer)) return false;
                QMenuBar* bar = frame->depthView()->menuBar();
                QAction* file = EntryOf(bar, "ﾌｧｲﾙ");
                return file && inReach(bar, bar->actionGeometry(file).center());
            }
        }
        return false;
    }
    void take(const Step& s) {
        // The frame is the active window as the person clicks into it (the offscreen display
        // leaves a closed menu the active window, where a window manager gives the activation back).
        if (QApplication::activeWindow() != frame) {
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 1000));
            settle();
        }
        QMdiSubWindow* h = holder(s.child);
        switch (s.act) {
            case Act::Show:
                frameCommand(s.child);
                break;
            case Act::Draw:
                QTest::mouseClick(h->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
                break;
            case Act::CloseOwn:
                if (s.child == Child::DepthView) ChooseFromMenuBar(*frame->depthView(), {"ﾌｧｲﾙ", "閉じる"});
                else if (s.child == Child::LoopViewer) QTest::mouseClick(loopViewer()->findChild<QPushButton*>("comEND"), Qt::LeftButton);
                else ChooseFromMenuBar(*frame, {"ファイル", "閉じる"});
                break;
            case Act::Min:
            case Act::Max:
            case Act::Restore:
            case Act::CloseBox:
            case Act::Choose:
                if (h->isMaximized() && !h->isMinimized()) {
                    const QStyle::SubControl button = s.act == Act::Min       ? QStyle::SC_MdiMinButton
                                                      : s.act == Act::Restore ? QStyle::SC_MdiNormalButton
                                                                              : QStyle::SC_MdiCloseButton;
                    ClickMaximisedButton(*frame->menuBar(), button);
                } else if (s.act == Act::Choose) {
                    const QRect label = TitleBarButton(*h, QStyle::SC_TitleBarLabel);
                    QTest::mouseClick(h, Qt::LeftButton, {}, label.center());
                } else {
                    ClickTitleBarButton(*h, ButtonOf(s.act));
                }
                break;
            case Act::Longer:
            case Act::Shorter: {
                ChooseFromMenuBar(*frame->depthView(), {"ﾌｧｲﾙ", "深度スケール"});
                QWidget* dialog = frame->depthScaleDialog();
                ASSERT_TRUE(dialog);
                auto* box = dialog->findChild<QLineEdit*>("txtDScl");
                TypeOver(box, s.act == Act::Longer ? "170" : "135");
                clickDialogButton(dialog, "comClose");
                break;
            }
        }
        settle();
    }
    Look lookOf(Child c) const {
        Look l;
        QMdiSubWindow* h = holder(c);
        if (!h) return l;
        l.open = true;
        l.shown = h->isVisible();
        l.icon = h->isMinimized();
        l.max = !l.icon && h->isMaximized();
        l.enabled = windowOf(c)->isEnabled();
        return l;
    }
    // The workspace as the model has it, and what a person needs of it: every child shown
    // normal is reached at its title bar and lies whole in the workspace where it has the room.
    void expectAsModelled(const WorkspaceModel& m) {
        for (Child c : WorkspaceModel::kChildren) {
            SCOPED_TRACE(NameOf(c));
            const Look want = m.look.at(c);
            const Look have = lookOf(c);
            ASSERT_EQ(have.open, want.open) << "loaded";
            if (!want.open) continue;
            EXPECT_EQ(have.shown, want.shown) << "shown";
            if (!want.shown) continue;
            EXPECT_EQ(have.icon, want.icon) << "an icon";
            if (!want.icon) {
                EXPECT_EQ(have.max, want.max) << "maximised";
            }
            if (have.shown && !have.icon && !have.max) {
                const QRect room = area()->viewport()->rect();
                const QRect at = holder(c)->geometry();
                const std::string where = std::to_string(at.x()) + ", " + std::to_string(at.y()) + " " + std::to_string(at.width()) +
                                          " x " + std::to_string(at.height()) + " in " + std::to_string(room.width()) + " x " +
                                          std::to_string(room.height());
                // never above or left of the workspace, and whole in it where it has the room
                EXPECT_TRUE(at.left() >= 0 && at.top() >= 0) << "above or left of the workspace: " << where;
                EXPECT_LE(at.top(), std::max(0, room.height() - at.height())) << "its lower part beyond the workspace: " << where;
                EXPECT_LE(at.left(), std::max(0, room.width() - at.width())) << "its right part beyond the workspace: " << where;
            }
        }
        QMdiSubWindow* const current = area()->activeSubWindow();
        if (m.current) {
            EXPECT_EQ(current, holder(*m.current)) << "the current child is not the " << NameOf(*m.current);
        }
        expectFront("after the step");
        for (QMdiSubWindow* h : area()->subWindowList()) {
            EXPECT_FALSE(!(h->windowFlags() & Qt::WindowMaximizeButtonHint) && h->isMaximized()) << h->windowTitle().toStdString();
        }
    }
    std::map<std::pair<Act, bool>, int> iconSteps;  // the steps taken on an icon, by act and whether it was the active child
    // Runs the steps in a frame of its own, from its first opening, checking after each; stops
    // at the first failure. With `rng`, the steps are chosen at random among those a person can
    // take, up to `count` of them, and appended to `steps`.
    void run(std::vector<Step>& steps, std::mt19937* rng = nullptr, int count = 0) {
        const int failed = Failures();
        session.depth.DepLength = 135;
        session.plotItems = {};
        windows = ProgramWindows("", nullptr);
        openFrame();
        settle();
        WorkspaceModel m;
        for (Child c : WorkspaceModel::kChildren) m.look[c] = Look{};
        const std::size_t fixed = steps.size();
        for (std::size_t i = 0; rng ? i < static_cast<std::size_t>(count) : i < fixed; ++i) {
            if (rng) {
                std::vector<Step> open;
                for (Act a : {Act::Show, Act::Draw, Act::CloseOwn, Act::Min, Act::Max, Act::Restore, Act::CloseBox, Act::Choose,
                              Act::Longer, Act::Shorter})
                    for (Child c : WorkspaceModel::kChildren)
                        if (canTake({a, c})) open.push_back({a, c});
                if (open.empty()) break;
                steps.push_back(open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(*rng)]);
            }
            const Step s = steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1) + " " + TextOf(s) + " of " + TextOf(steps));
            ASSERT_TRUE(canTake(s)) << "a person cannot take this step";
            if (QMdiSubWindow* h = holder(s.child); h && h->isVisible() && h->isMinimized())
                ++iconSteps[{s.act, area()->activeSubWindow() == h}];
            take(s);
            if (s.act == Act::Longer || s.act == Act::Shorter) session.depth.DepLength = s.act == Act::Longer ? 170 : 135;
            m.apply(s);
            expectAsModelled(m);
            if (Failures() > failed) return;
        }
    }
};

// Sequences that went wrong once, and the faults they found.
TEST_F(WorkspaceTrialTest, SequencesThatWentWrong) {
    using A = Act;
    using C = Child;
    const std::vector<std::vector<Step>> rows = {
        // the stress-strain viewer opened over a maximised depth view, then minimised or closed
        // with its 閉 (closed, it gave the view back maximised already): the depth view takes the
        // workspace back maximised
        {{A::Show, C::DepthView}, {A::Max, C::DepthView}, {A::Show, C::LoopViewer}, {A::Min, C::LoopViewer}},
        {{A::Show, C::DepthView}, {A::Max, C::DepthView}, {A::Show, C::LoopViewer}, {A::CloseOwn, C::LoopViewer}},
        {{A::Show, C::LoopViewer}, {A::Show, C::DepthView}, {A::Max, C::DepthView}, {A::Show, C::LoopViewer}, {A::CloseOwn, C::LoopViewer}},
        {{A::Show, C::LoopViewer}, {A::Show, C::DepthView}, {A::Max, C::DepthView}, {A::Show, C::LoopViewer}, {A::Min, C::LoopViewer}},
        // the depth view restored for the time-history viewer, its buttons pressed while it is
        // not the active child: it does as the button says, and is not maximised on the way
        {{A::Show, C::DepthView}, {A::Max, C::DepthView}, {A::Show, C::WaveViewer}, {A::Draw, C::PlanEditor}, {A::Min, C::DepthView}},
        {{A::Show, C::DepthView}, {A::Max, C::DepthView}, {A::Show, C::WaveViewer}, {A::Draw, C::PlanEditor}, {A::CloseBox, C::DepthView}},
        // the page plan editor minimised in front of its viewer, which restored a maximised depth
        // view: the depth view takes the workspace as the editor left it, normal
        {{A::Show, C::DepthView}, {A::Max, C::DepthView}, {A::Show, C::WaveViewer}, {A::Min, C::PlanEditor}},
        // the depth view made longer while maximised, then restored: whole where it has the room
        {{A::Show, C::DepthView}, {A::Max, C::DepthView}, {A::Longer, C::DepthView}, {A::Restore, C::DepthView}},
        {{A::Show, C::DepthView}, {A::Max, C::DepthView}, {A::Longer, C::DepthView}, {A::Min, C::DepthView}, {A::Restore, C::DepthView}},
        // the close box of the time-history viewer (refused) brings its page plan editor in
        // front; the editor minimised leaves the workspace to the child before them
        {{A::Show, C::DepthView}, {A::Max, C::DepthView}, {A::Show, C::WaveViewer}, {A::CloseBox, C::PlanEditor}, {A::Min, C::PlanEditor},
         {A::CloseBox, C::DepthView}, {A::Restore, C::PlanEditor}, {A::Min, C::PlanEditor}, {A::Min, C::DepthView}, {A::Restore, C::DepthView},
         {A::Choose, C::DepthView}, {A::CloseBox, C::WaveViewer}, {A::Min, C::PlanEditor}},
        // a maximised depth view closed, and the stress-strain viewer maximised in its place: the
        // closed view stays closed
        {{A::Show, C::DepthView}, {A::Show, C::LoopViewer}, {A::Max, C::LoopViewer}, {A::Show, C::DepthView}, {A::CloseOwn, C::DepthView}},
        // an icon's maximise button, on the active icon (no child to take its place) and on one
        // that is not (another child minimised after it is): the child came back normal
        {{A::Show, C::LoopViewer}, {A::CloseBox, C::LoopViewer}, {A::Min, C::LoopViewer}, {A::Max, C::LoopViewer}},
        {{A::Show, C::DepthView}, {A::Min, C::DepthView}, {A::Show, C::LoopViewer}, {A::Min, C::LoopViewer}, {A::Max, C::DepthView}},
    };
    for (std::size_t row = 0; row < rows.size(); ++row) {
        std::vector<Step> steps = rows[row];
        run(steps);
        if (frame) ShootFrame(*frame, QString("sequence_%1.png").arg(row + 1));
        if (frame) closeFrame();
    }
}

// An icon's maximise and restore buttons, and a click on its title, on the active icon (no child
// took its place) and on one that is not (another child minimised after it), for each child that
// has the buttons, minimised from normal and from maximised: maximised, as it was, or still an
// icon and the current child.
TEST_F(WorkspaceTrialTest, AnIconsButtonsDoAsTheySayActiveOrNot) {
    using A = Act;
    using C = Child;
    for (C child : {C::DepthView, C::LoopViewer, C::PlanEditor})
        for (bool active : {true, false})
            for (bool fromMax : {false, true})
                for (A act : {A::Max, A::Restore, A::Choose}) {
                    const C other = child == C::DepthView ? C::LoopViewer : C::DepthView;
                    std::vector<Step> steps = {{A::Show, child == C::PlanEditor ? C::WaveViewer : child}};
                    if (fromMax) steps.push_back({A::Max, child});
                    steps.push_back({A::Min, child});
                    if (!active) steps.insert(steps.end(), {{A::Show, other}, {A::Min, other}});
                    steps.push_back({act, child});
                    SCOPED_TRACE(TextOf(steps));
                    const std::pair<Act, bool> onIcon(act, active);
                    const int taken = iconSteps[onIcon];
                    run(steps);
                    EXPECT_EQ(iconSteps[onIcon], taken + 1) << "the last step was not taken on an icon "
                                                                   << (active ? "that was" : "that was not") << " the active child";
                    if (frame) closeFrame();
                }
}

// Random sequences, the same ones every time (MORV_WORKSPACE_TRIALS sequences when set, for a
// longer hunt): a sequence that fails is printed as a row for the table above.
TEST_F(WorkspaceTrialTest, RandomSequencesKeepTheRule) {
    const char* more = std::getenv("MORV_WORKSPACE_TRIALS");
    const int trials = more ? std::atoi(more) : 16;
    for (int t = 0; t < trials; ++t) {
        std::mt19937 rng(static_cast<unsigned>(t + 1));
        std::vector<Step> steps;
        const int failed = Failures();
        run(steps, &rng, 14);
        if (Failures() > failed) ADD_FAILURE() << "sequence " << t + 1 << ": " << TextOf(steps);
        if (frame) closeFrame();
    }
}

// Every command that prints, with the printer set to print into a PDF file (the print dialog's
// "print to file") or writing a PDF, into a folder that fills while the document is written (no
// room, a few KiB, half the document, all but its last KiB), and with no printer at all (Qt's
// printer with neither a printer nor a file): no part of a document is left, an earlier file of
// the name stays byte for byte, and every command says what failed (the file, that the disk is
// full and what lies under its name, or that there is no printer) and claims no success: the
// stress-strain viewer's status says that the print failed, not that a page is still being
// printed. Then the same command into a folder with room prints the whole document.
TEST_F(ResultFrameTest, PrintingThatFailsLeavesNoPartOfADocumentAndSaysWhy) {
    namespace fs = std::filesystem;
    // the folder that fills, and one with room, both in one of the test's own
    const fs::path own = fs::temp_directory_path() / ("morv-print-" + std::to_string(::getpid()));
    const fs::path roomy = own / "room";
    fs::create_directories(roomy);
    std::optional<FullFolder> mount(std::in_place, own / "full");
    FullFolder& full = *mount;
    if (!full.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string earlier = "an earlier document of one's own";
    auto listing = [](const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    };
    platform::ScriptedFileDialog files;
    std::string target;  // the file the command prints into; empty: no printer at all
    auto intoFile = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(target));
        return true;
    };
    auto printerIntoFile = [&]() -> std::unique_ptr<QPagedPaintDevice> {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        intoFile(*printer);
        return printer;
    };
    std::vector<std::string> told;  // what the command told
    std::optional<bool> claimed;     // the success a command records (status, result)
    std::string status;              // the stress-strain viewer's status afterwards
    std::unique_ptr<QWidget> report;
    auto reportPreview = [&] {
        if (!report) {
            const StepWindowOpener* open = windows.find(MainButton::AllPrint);
            report.reset((*open)({session, messages, {}, nullptr}));
            report->show();
            // the report builds when its window is activated, which a real display tells later
            report->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(report.get()));
            QApplication::processEvents();
        }
        auto* preview = report->findChild<platform::PreviewView*>("VSPrinter1");
        preview->setDialogs(&files, &messages);
        preview->choosePrinter = intoFile;
        return preview;
    };
    const struct {
        const char* command;
        bool printer;  // prints on a printer (else writes a PDF file)
        std::function<void()> run;
    } commands[] = {
        {"結果表示: 印刷", true,
         [&] { QTest::mouseClick(reportPreview()->findChild<QToolButton*>("comPrint"), Qt::LeftButton); }},
        {"結果表示: PDF保存", false,
         [&] {
             auto* preview = reportPreview();
             files.setNextFile(target);
             QTest::mouseClick(preview->findChild<QToolButton*>("comSavePdf"), Qt::LeftButton);
         }},
        {"深度分布図: 印刷", true,
         [&] {
             openFrame();
             ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
             auto* view = frame->findChild<resultwin::FrmResDep*>();
             ASSERT_TRUE(view);
             view->printerFor = [&](const platform::PaperSetup&) { return printerIntoFile(); };
             view->reportFailure = [&](const std::string& text) { told.push_back(text); };
             ChooseFromMenuBar(*view, {"ﾌｧｲﾙ", "印刷"});
             closeFrame();
         }},
        {"応力経路: 印刷", true,
         [&] {
             openFrame();
             ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "応力経路"});
             histories::frmViewSTR* view = loopViewer();
             ASSERT_TRUE(view);
             view->setMessageBox(&messages);
             for (const char* button : {"comSelect", "comALL", "comCloseS"})  // every layer
                 QTest::mouseClick(view->findChild<QPushButton*>(button), Qt::LeftButton);
             view->choosePrinter = intoFile;
             QTest::mouseClick(view->findChild<QPushButton*>("comPrint"), Qt::LeftButton);
             status = view->status().toStdString();
             claimed = status == histories::kStatusPrinted;
             closeFrame();
         }},
        {"時刻歴波形: 印刷", true,
         [&] {
             openFrame();
             ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "時刻歴波形"});
             ASSERT_TRUE(viewer());
             if (histories::FrmWFormat* editor = viewer()->planEditor()) {  // the first time
                 QTest::mouseClick(editor->findChild<QPushButton*>("comA(0)"), Qt::LeftButton);
                 QTest::mouseClick(editor->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
                 QApplication::processEvents();
             }
             viewer()->makePrinter = printerIntoFile;
             ChooseFromMenuBar(*frame, {"ファイル", "印刷関係", "印刷"});
             closeFrame();
         }},
        {"解析結果（ピクチャ）: 印刷", true,
         [&] {
             picreport::frmAllPrint w(session);
             w.setMessageBox(&messages);
             w.choosePrinter = intoFile;
             w.show();
             QTest::mouseClick(w.findChild<QPushButton*>("comPrintOut"), Qt::LeftButton);
             claimed = w.lastPrintOk();
         }},
    };
    // Runs the command into `file`; what it told afterwards is in `told`.
    auto runInto = [&](const auto& c, const std::string& file) {
        target = file;
        messages.shown.clear();
        told.clear();
        claimed.reset();
        status.clear();
        c.run();
        for (const auto& m : messages.shown) told.push_back(m.text);
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        // the whole document, into a folder with room: its size
        const fs::path whole = roomy / "whole.pdf";
        runInto(c, whole.string());
        EXPECT_TRUE(told.empty()) << told[0];
        EXPECT_NE(claimed, false);
        const std::size_t size = fs::exists(whole) ? fs::file_size(whole) : 0;
        EXPECT_GE(morv::testing::PdfPages(whole), 1) << size;
        fs::remove(whole);

        for (const char* name : {"old.pdf", "fresh.pdf"}) {
            for (const std::size_t room : FullFolder::RoomsShortOf(size)) {
                SCOPED_TRACE(std::string(name) + ", room " + std::to_string(room) + " of " + std::to_string(size));
                std::ofstream(full.path() / "old.pdf", std::ios::binary | std::ios::trunc) << earlier;
                full.fill(room);
                const std::set<std::string> before = listing(full.path());
                const std::string file = (full.path() / name).string();
                runInto(c, file);
                std::ifstream in(full.path() / "old.pdf", std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), earlier);
                EXPECT_EQ(listing(full.path()), before);
                const std::string note = name == std::string("old.pdf") ? "以前の old.pdf はそのまま残っています"
                                                                        : "fresh.pdf は作成されていません";
                ASSERT_EQ(told.size(), 1u);
                EXPECT_EQ(told[0], "ファイルに書き込めません: " + file + "（ディスクの空き容量が足りません）\r\n" + note);
                EXPECT_NE(claimed, true);
                if (!status.empty()) { EXPECT_EQ(status, histories::kStatusPrintFailed); }
            }
        }
        if (c.printer) {  // no printer at all
            SCOPED_TRACE("no printer");
            const std::set<std::string> before = listing(roomy);
            runInto(c, "");
            EXPECT_EQ(listing(roomy), before);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0], "印刷できません: 使用できるプリンタがありません");
            EXPECT_NE(claimed, true);
            if (!status.empty()) { EXPECT_EQ(status, histories::kStatusPrintFailed); }
        }
        // the second try, into a folder with room: the whole document
        SCOPED_TRACE("into a folder with room again");
        runInto(c, (roomy / "second.pdf").string());
        EXPECT_TRUE(told.empty()) << told[0];
        EXPECT_NE(claimed, false);
        EXPECT_GE(morv::testing::PdfPages(roomy / "second.pdf"), 1);
        fs::remove(roomy / "second.pdf");
    }
    mount.reset();
    fs::remove_all(own);
}

// Every window's print on an office printer (a print queue of the test's own CUPS server whose
// driver has margins and no A3), beside the same command into a PDF file, which writes the pages
// PDF保存 writes: each page on its own paper and orientation, word for word at its place on the
// sheet, nothing cut; the job named after the case and the window. The depth view's A3 page is
// told and nothing reaches the queue; a queue that rejects jobs is told, and the stress-strain
// viewer does not say "印刷終了".
TEST_F(ResultFrameTest, EveryWindowPrintsItsPagesOnAnOfficePrinter) {
    namespace fs = std::filesystem;
    platform::testing::PrivateCups cups;
    if (!cups.running()) GTEST_SKIP() << "no print server of the test's own: " << cups.whyNot();
    ASSERT_TRUE(cups.addQueue("OFFICE", true, true) && cups.addQueue("SHUT", false)) << cups.log();
    session.caseData.CaseName = "morv2";
    std::string target;  // a queue's name, or a PDF file
    auto setUp = [&](QPrinter& printer) {
        if (target.find('/') == std::string::npos) {
            printer.setPrinterName(QString::fromStdString(target));
        } else {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(target));
        }
        return true;
    };
    auto printer = [&]() -> std::unique_ptr<QPagedPaintDevice> {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        setUp(*p);
        return p;
    };
    platform::ScriptedFileDialog files;
    std::vector<std::string> told;
    std::optional<bool> claimed;
    std::string status;
    auto depthView = [&] {
        openFrame();
        ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
        auto* view = frame->findChild<resultwin::FrmResDep*>();
        ASSERT_TRUE(view);
        view->printerFor = [&](const platform::PaperSetup&) { return printer(); };
        view->reportFailure = [&](const std::string& text) { told.push_back(text); };
        ChooseFromMenuBar(*view, {"ﾌｧｲﾙ", "印刷"});
        closeFrame();
    };
    auto waveViewer = [&](int orientation) {
        openFrame();
        ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "時刻歴波形"});
        ASSERT_TRUE(viewer());
        if (histories::FrmWFormat* editor = viewer()->planEditor()) {
            QTest::mouseClick(editor->findChild<QPushButton*>("comA(0)"), Qt::LeftButton);
            QTest::mouseClick(editor->findChild<QPushButton*>("comDraw"), Qt::LeftButton);
            QApplication::processEvents();
        }
        planOnePage(orientation);
        viewer()->makePrinter = printer;
        ChooseFromMenuBar(*frame, {"ファイル", "印刷関係", "印刷"});
        closeFrame();
    };
    const struct {
        const char* command;
        const char* window;  // the window's part of the job's name
        bool depthPage;      // its document holds the depth page, on A3 after a long depth axis
        std::function<void()> run;
    } commands[] = {
        {"結果表示: 印刷", "解析結果", true,
         [&] {
             const StepWindowOpener* open = windows.find(MainButton::AllPrint);
             std::unique_ptr<QWidget> report((*open)({session, messages, {}, nullptr}));
             report->show();
             report->activateWindow();
             (void)QTest::qWaitForWindowActive(report.get());
             QApplication::processEvents();
             auto* preview = report->findChild<platform::PreviewView*>("VSPrinter1");
             preview->setDialogs(&files, &messages);
             preview->choosePrinter = setUp;
             QTest::mouseClick(preview->findChild<QToolButton*>("comPrint"), Qt::LeftButton);
         }},
        {"深度分布図: 印刷", "最大応答値深度分布", true, depthView},
        {"時刻歴波形 横: 印刷", "時刻歴波形", false, [&] { waveViewer(2); }},
        {"時刻歴波形 縦: 印刷", "時刻歴波形", false, [&] { waveViewer(1); }},
        {"応力経路: 印刷", "応力ひずみ関係と応力経路の表示", false,
         [&] {
             openFrame();
             ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "応力経路"});
             histories::frmViewSTR* view = loopViewer();
             ASSERT_TRUE(view);
             view->setMessageBox(&messages);
             for (const char* button : {"comSelect", "comALL", "comCloseS"})
                 QTest::mouseClick(view->findChild<QPushButton*>(button), Qt::LeftButton);
             view->choosePrinter = setUp;
             QTest::mouseClick(view->findChild<QPushButton*>("comPrint"), Qt::LeftButton);
             status = view->status().toStdString();
             claimed = status == histories::kStatusPrinted;
             closeFrame();
         }},
        {"解析結果（ピクチャ）: 印刷", "I・O Morventa", true,
         [&] {
             picreport::frmAllPrint w(session);
             w.setMessageBox(&messages);
             w.choosePrinter = setUp;
             w.show();
             QTest::mouseClick(w.findChild<QPushButton*>("comPrintOut"), Qt::LeftButton);
             claimed = w.lastPrintOk();
         }},
    };
    const fs::path saved = fs::temp_directory_path() / ("morv-saved-" + std::to_string(::getpid()) + ".pdf");
    auto runOn = [&](const auto& c, const std::string& on) {
        target = on;
        messages.shown.clear();
        told.clear();
        claimed.reset();
        status.clear();
        c.run();
        for (const auto& m : messages.shown) told.push_back(m.text);
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        runOn(c, saved.string());
        ASSERT_TRUE(told.empty()) << told[0];
        fs::remove(cups.output("OFFICE"));
        runOn(c, "OFFICE");
        EXPECT_TRUE(told.empty()) << told[0];
        EXPECT_NE(claimed, false);
        ASSERT_TRUE(cups.printed("OFFICE")) << cups.log();
        const auto want = platform::testing::ReadPdf(saved), got = platform::testing::ReadPdf(cups.output("OFFICE"));
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < want.size(); ++k)
            EXPECT_EQ(platform::testing::SamePage(want[k], got[k]), "") << "page " << k + 1;
        const std::string title = platform::testing::PdfTitle(cups.output("OFFICE"));
        EXPECT_EQ(title.rfind("morv2 - ", 0), 0u) << title;
        EXPECT_NE(title.find(c.window), std::string::npos) << title;

        runOn(c, "SHUT");
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], "プリンタ SHUT は印刷を受け付けていません");
        EXPECT_NE(claimed, true);
        if (!status.empty()) { EXPECT_EQ(status, histories::kStatusPrintFailed); }
    }
    // a depth axis longer than 150 mm: the depth page on A3, which the office printer has not
    session.depth.DepLength = 160;
    for (const auto& c : commands) {
        if (!c.depthPage) continue;
        SCOPED_TRACE(std::string(c.command) + " A3");
        const int before = cups.jobsTaken("OFFICE");
        runOn(c, "OFFICE");
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], "プリンタ OFFICE は A3 の用紙に印刷できません");
        EXPECT_NE(claimed, true);
        EXPECT_EQ(cups.jobsTaken("OFFICE"), before);
    }
    fs::remove(saved);
}

// One page of three acceleration histories (layers 1 to 3, channels 11, 21 and 31) with the
// vertical scales of its three slots.
void PlanOnePageOfThreeAccelerations(report::WavePagePlan& plan, const std::array<float, 3>& scales) {
    plan = {};
    plan.PageCount = 1;
    plan.PageWaves[1] = 3;
    for (std::size_t s = 1; s <= 3; ++s) {
        plan.PageChannel[1][s] = static_cast<std::int16_t>(10 * s + 1);
        plan.PageScale[1][s] = scales[s - 1];
    }
}

// A box of the page plan editor typed into for slot 3 and not left; the person goes to another
// child of the frame or to another window of the program, and comes back to the editor by its
// title bar or by a click on the box. The activation selects slot 1 again and the box shows what
// the plan holds for it; Esc there puts back that text, never the text typed for slot 3, and
// leaving the box then stores nothing into another slot.
TEST_F(ResultFrameTest, EscInThePagePlanEditorBackFromElsewherePutsBackTheBoxsOwnValue) {
    const struct {
        const char* box;
        const char* typed;
    } boxes[] = {{"txtNP", "2"}, {"txtNWP", "3"}, {"txtXscl", "12"}, {"txtYscl", "55"}, {"txtPTitl", "abc"}};
    for (const auto& b : boxes)
        for (const bool viaMainWindow : {false, true})
            for (const bool byTheBox : {false, true}) {
                SCOPED_TRACE(std::string(b.box) + (viaMainWindow ? ", the main window" : ", the depth view") +
                             (byTheBox ? ", a click on the box" : ", the editor's title bar"));
                report::WavePagePlan& plan = session.wavePlan;
                PlanOnePageOfThreeAccelerations(plan, {0, 20, 30});
                windows = ProgramWindows("", nullptr);
                histories::FrmWFormat* editor = openEditorBesideTheDepthView();
                ASSERT_TRUE(editor);
                QMdiSubWindow* editorHolder = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
                QMdiSubWindow* depthHolder = qobject_cast<QMdiSubWindow*>(frame->depthView()->parentWidget());
                ASSERT_TRUE(editorHolder && depthHolder);
                ASSERT_TRUE(platform::testing::ActivateWindowOf(frame));
                QTest::mouseClick(editor->slotBox(3), Qt::LeftButton);
                ASSERT_EQ(editor->editor().PlanSlot, 3);
                QLineEdit* box = editor->findChild<QLineEdit*>(b.box);
                TypeOver(box, QString::fromUtf8(b.typed));

                QWidget mainWindow;  // another window of the program
                if (viaMainWindow) {
                    mainWindow.resize(300, 200);
                    mainWindow.show();
                    ASSERT_TRUE(platform::testing::ActivateWindowOf(&mainWindow));
                    ASSERT_TRUE(platform::testing::ActivateWindowOf(frame));
                } else {
                    ClickTitleBarButton(*depthHolder, QStyle::SC_TitleBarLabel);
                    QApplication::processEvents();
                    ASSERT_EQ(area()->activeSubWindow(), depthHolder);
                }
                if (byTheBox) QTest::mouseClick(box, Qt::LeftButton);
                else ClickTitleBarButton(*editorHolder, QStyle::SC_TitleBarLabel);
                QApplication::processEvents();
                ASSERT_EQ(area()->activeSubWindow(), editorHolder);
                // the keys back in the box once the window system has settled the activation
                ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 2000));
                // the editor's activation among the frame's children selects slot 1 again
                if (!viaMainWindow) { EXPECT_EQ(editor->editor().PlanSlot, 1); }
                const float slot3 = plan.PageScale[1][3];  // 55 where leaving the box stored it

                QTest::keyClick(box, Qt::Key_Escape);
                const histories::WFormatEditor& e = editor->editor();
                const std::string own = b.box == std::string("txtNP")     ? e.PagesText()
                                        : b.box == std::string("txtNWP")  ? e.WavesText()
                                        : b.box == std::string("txtXscl") ? e.LengthText()
                                        : b.box == std::string("txtYscl") ? e.ScaleText()
                                                                          : e.TitleText();
                EXPECT_EQ(box->text().toStdString(), own);
                const char* dir = std::getenv("MORV_SCREENSHOT_DIR");
                if (dir && b.box == std::string("txtYscl") && !viaMainWindow && !byTheBox) {
                    EXPECT_TRUE(frame->grab().save(QString(dir) + "/frame_editor_esc_back_from_the_depth_view.png"));
                }
                QTest::keyClick(box, Qt::Key_Tab);  // left: stored
                QApplication::processEvents();
                EXPECT_EQ(plan.PageScale[1][1], 0.0f) << "slot 1 took another slot's scale";
                EXPECT_EQ(plan.PageScale[1][2], 20.0f);
                EXPECT_EQ(plan.PageScale[1][3], slot3);
                EXPECT_EQ(plan.PageChannel[1][1], 11);
                delete frame.data();
            }
}

// Slot 2's scale reached by Enter, 99 typed and not left, another child of the frame clicked, then
// the editor clicked again (its title bar, or the box itself): the activation selects slot 1
// again, and the box shows slot 1's 200 wholly selected, so 5 typed replaces it and is stored for
// slot 1 (it read 2005); Esc there brings back 200. Slot 2 keeps the 99 stored when it was left.
TEST_F(ResultFrameTest, ThePagePlanEditorsBoxRefilledByItsActivationIsTypedOver) {
    for (const bool byTheBox : {false, true})
        for (const bool esc : {false, true}) {
            SCOPED_TRACE(std::string(byTheBox ? "a click on the box" : "the editor's title bar") + (esc ? ", Esc" : ", 5 typed"));
            report::WavePagePlan& plan = session.wavePlan;
            PlanOnePageOfThreeAccelerations(plan, {200, 300, 400});
            windows = ProgramWindows("", nullptr);
            histories::FrmWFormat* editor = openEditorBesideTheDepthView();
            ASSERT_TRUE(editor);
            QMdiSubWindow* editorHolder = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
            QMdiSubWindow* depthHolder = qobject_cast<QMdiSubWindow*>(frame->depthView()->parentWidget());
            ASSERT_TRUE(editorHolder && depthHolder);
            ASSERT_TRUE(platform::testing::ActivateWindowOf(frame));
            QTest::mouseClick(editor->slotBox(2), Qt::LeftButton);
            ASSERT_EQ(editor->editor().PlanSlot, 2);
            QLineEdit* length = editor->findChild<QLineEdit*>("txtXscl");
            QLineEdit* box = editor->findChild<QLineEdit*>("txtYscl");
            QTest::mouseClick(length, Qt::LeftButton);
            QTest::keyClick(length, Qt::Key_Return);
            ASSERT_TRUE(box->hasFocus());
            ASSERT_EQ(box->selectedText(), QStringLiteral("300"));
            QTest::keyClicks(box, "99");

            ClickTitleBarButton(*depthHolder, QStyle::SC_TitleBarLabel);
            QApplication::processEvents();
            ASSERT_EQ(area()->activeSubWindow(), depthHolder);
            if (byTheBox) QTest::mouseClick(box, Qt::LeftButton);
            else ClickTitleBarButton(*editorHolder, QStyle::SC_TitleBarLabel);
            QApplication::processEvents();
            ASSERT_EQ(area()->activeSubWindow(), editorHolder);
            ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 2000));
            EXPECT_EQ(editor->editor().PlanSlot, 1);
            EXPECT_EQ(box->text(), QStringLiteral("200"));
            EXPECT_EQ(box->selectedText(), QStringLiteral("200"));
            if (esc) {
                QTest::keyClicks(box, "7");
                QTest::keyClick(box, Qt::Key_Escape);
                EXPECT_EQ(box->text(), QStringLiteral("200"));
            } else {
                QTest::keyClicks(box, "5");
                EXPECT_EQ(box->text(), QStringLiteral("5"));
            }
            QTest::keyClick(box, Qt::Key_Tab);  // left: stored
            QApplication::processEvents();
            EXPECT_EQ(plan.PageScale[1][1], esc ? 200.0f : 5.0f);
            EXPECT_EQ(plan.PageScale[1][2], 99.0f);
            EXPECT_EQ(plan.PageScale[1][3], 400.0f);
            delete frame.data();
        }
}

// The number boxes of the results frame's dialogs (the axis settings, the depth scale) and of the
// page plan editor, given a spreadsheet's row and column, a line with its line end and a value
// with blanks around, by every route: the stored settings hold the first cell, which the box
// showed; the page title keeps its first line, a tab as a blank.
TEST_F(ResultFrameTest, EveryNumberBoxOfTheResultWindowsKeepsThePastedFirstCell) {
    using platform::testing::PasteRoutes;
    struct Box {
        const char* name;
        QString value;
        std::function<float()> stored;
    };
    const report::PlotItemSettings& items = session.plotItems;
    const report::DepthScale& depth = session.depth;
    const report::WavePagePlan& plan = session.wavePlan;
    const std::vector<Box> axis = {{"txtLength", "40", [&] { return items.ItemWidth[4]; }},
                                   {"txtMin", "-0.5", [&] { return items.ItemMin[4]; }},
                                   {"txtMax", "0.5", [&] { return items.ItemMax[4]; }},
                                   {"txtInterval", "0.25", [&] { return items.ItemInterval[4]; }}};
    const std::vector<Box> scale = {{"txtDmin", "1", [&] { return depth.DepMin; }},
                                    {"txtDmax", "4", [&] { return depth.DepMax; }},
                                    {"txtDScl", "170", [&] { return depth.DepLength; }}};
    // (the scale is that of slot 1, which the editor selects as it is activated)
    const std::vector<Box> pages = {{"txtYscl", "55", [&] { return plan.PageScale[1][1]; }},
                                    {"txtXscl", "12", [&] { return plan.PageLength[1]; }},
                                    {"txtNP", "2", [&] { return float(plan.PageCount); }},
                                    {"txtNWP", "4", [&] { return float(plan.PageWaves[1]); }}};
    // the box given the text by the route, then left as a person leaves it
    auto put = [](const platform::testing::PasteRoute& route, QLineEdit* box, const QString& text) {
        const bool done = route.put(box, text);
        if (done) QTest::keyClick(box, Qt::Key_Tab);
        return done;
    };
    for (const platform::testing::PasteRoute& route : PasteRoutes()) {
        // The context menu is left out here: the offscreen display hands the activation to the
        // menu and not back, which a desktop's menu never takes, and the plan editor, activated
        // again, selects its first slot anew. (The box's own tests and the case's windows take
        // that route.)
        if (route.name == std::string("the context menu")) continue;
        for (const auto& pasted : platform::testing::PastedNumberTexts()) {
            SCOPED_TRACE(std::string(route.name) + ", " + pasted.name);
            session.plotItems = {};
            session.depth.DepMin = session.depth.DepMax = 0;
            session.depth.DepLength = 135;
            session.wavePlan = {};
            session.wavePlan.PageCount = 1;
            session.wavePlan.PageWaves[1] = 3;
            for (std::size_t s = 1; s <= 3; ++s) session.wavePlan.PageChannel[1][s] = static_cast<std::int16_t>(10 * s + 1);
            windows = ProgramWindows("", nullptr);
            histories::FrmWFormat* editor = openEditorBesideTheDepthView();
            ASSERT_TRUE(editor);
            resultwin::FrmResDep* view = frame->depthView();
            ASSERT_TRUE(view);

            ASSERT_TRUE(resultwin::testing::Activate(frame));
            QTest::mouseDClick(view->panel(4), Qt::LeftButton, {}, QPoint(10, 10));
            QWidget* dialog = frame->axisSettingsDialog();
            ASSERT_TRUE(dialog);
            bool routeExists = true;
            for (const Box& b : axis) {
                auto* box = dialog->findChild<QLineEdit*>(b.name);
                ASSERT_TRUE(box && box->isEnabled()) << b.name;
                routeExists = put(route, box, pasted.text.arg(b.value));
                if (!routeExists) break;
                EXPECT_EQ(box->text().trimmed(), b.value) << b.name;
            }
            clickDialogButton(dialog, routeExists ? "comClose" : "comCansel");
            if (!routeExists) {
                closeFrame();
                break;  // no such route on this desktop
            }
            ASSERT_FALSE(frame->axisSettingsDialog()) << "the axis settings were refused";

            ASSERT_TRUE(resultwin::testing::Activate(frame));
            ChooseFromMenuBar(*view, {"ﾌｧｲﾙ", "深度スケール"});
            dialog = frame->depthScaleDialog();
            ASSERT_TRUE(dialog);
            for (const Box& b : scale) {
                auto* box = dialog->findChild<QLineEdit*>(b.name);
                put(route, box, pasted.text.arg(b.value));
                EXPECT_EQ(box->text().trimmed(), b.value) << b.name;
            }
            clickDialogButton(dialog, "comClose");
            ASSERT_FALSE(frame->depthScaleDialog()) << "the depth scale was refused";

            ASSERT_TRUE(platform::testing::ActivateWindowOf(frame));
            for (const Box& b : pages) {
                auto* box = editor->findChild<QLineEdit*>(b.name);
                put(route, box, pasted.text.arg(b.value));
                EXPECT_EQ(box->text().trimmed(), b.value) << b.name;
            }
            auto* title = editor->findChild<QLineEdit*>("txtPTitl");
            put(route, title, "SITE\tA\r\nsecond line");
            EXPECT_EQ(title->text(), "SITE A");
            QApplication::processEvents();
            EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;

            for (const std::vector<Box>* boxes : {&axis, &scale, &pages})
                for (const Box& b : *boxes) EXPECT_FLOAT_EQ(b.stored(), b.value.toFloat()) << b.name;
            EXPECT_EQ(plan.PageTitle[1], "SITE A");
            closeFrame();
        }
    }
}

}  // namespace
}  // namespace morv::app::testing
