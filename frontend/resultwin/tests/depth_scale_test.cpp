// Tests of the depth scale dialog: the range by depth and by layer numbers on a column of ten
// 2 m layers, equal division, the corrections of the range boxes, the refusal of ranges and
// lengths that cannot be drawn, and the dialog window's close, cancel and "適用".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/program/menu_bar.h"
#include "app/tests/sample_case.h"
#include "app/tests/windows/modal_script.h"
#include "platform/preview_document.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/type_over_arrivals.h"
#include "report/report_builder.h"
#include "report/report_window.h"
#include "report/wave_page_plan.h"
#include "resultwin/depth_scale_dialog.h"
#include "resultwin/depth_view.h"
#include "resultwin/depth_view_window.h"
#include "resultwin/result_frame_window.h"
#include "resultwin/tests/depth_fixture.h"
#include "resultwin/tests/panel_pixels.h"
#include "resultwin/tests/typing.h"
#include "text/number_text.h"

namespace morv::resultwin {
namespace {

using testing::Column;


// Ten layers 2 m thick: bottoms 2, 4, ..., 20 m.
Column TenLayers() { return Column({2, 4, 6, 8, 10, 12, 14, 16, 18, 20}); }

TEST(DepthScaleEdit, RangeByDepthToLayerNumbersAndBack) {
    Column c = TenLayers();
    platform::ScriptedMessageBox msg;
    {
        DepthScaleEdit e(c.caseData, c.depth, msg);
        e.Load();
        e.Activate();
        EXPECT_EQ(e.minText, "0");
        EXPECT_EQ(e.maxText, "20");
        EXPECT_FALSE(e.equalDivisionEnabled());
        e.minText = "5";
        e.MinFinished();
        e.maxText = "13";
        e.MaxFinished();
        // 5 m lies in layer 3 (4..6 m); the first bottom at or below 13 m is layer 7's (14 m)
        e.SelectRangeMode(1);
        EXPECT_EQ(e.minText, "3");
        EXPECT_EQ(e.maxText, "7");
        EXPECT_TRUE(e.equalDivisionEnabled());
        // back in depths: from the top of layer 3 to the bottom of layer 7
        e.SelectRangeMode(0);
        EXPECT_EQ(e.minText, "4");
        EXPECT_EQ(e.maxText, "14");
        EXPECT_FALSE(e.equalDivisionEnabled());
        e.SelectRangeMode(1);
        EXPECT_EQ(e.minText, "3");
        EXPECT_EQ(e.maxText, "7");
        ASSERT_TRUE(e.Close());
    }
    EXPECT_FLOAT_EQ(c.depth.DepMin, 4);
    EXPECT_FLOAT_EQ(c.depth.DepMax, 14);
    EXPECT_EQ(c.depth.DepRangeMode, 1);
    EXPECT_EQ(c.depth.DepDivision, 0);
    EXPECT_FLOAT_EQ(c.depth.DepLength, 135);
    EXPECT_FLOAT_EQ(c.depth.DepBoundary[7], 14);
    EXPECT_FLOAT_EQ(c.depth.DepCenter[7], 13);
    // reopened: the layer numbers again
    DepthScaleEdit again(c.caseData, c.depth, msg);
    again.Load();
    again.Activate();
    EXPECT_EQ(again.rangeMode(), 1);
    EXPECT_EQ(again.minText, "3");
    EXPECT_EQ(again.maxText, "7");
    EXPECT_TRUE(msg.shown.empty());
}

TEST(DepthScaleEdit, EqualDivisionStoresLayerBoundaryNumbers) {
    Column c = TenLayers();
    c.depth.DepMin = 5;
    c.depth.DepMax = 13;
    platform::ScriptedMessageBox msg;
    {
        DepthScaleEdit e(c.caseData, c.depth, msg);
        e.Load();
        e.Activate();
        e.SelectDivision(1);  // offered only by layer numbers
        EXPECT_EQ(e.division(), 0);
        e.SelectRangeMode(1);
        e.SelectDivision(1);
        EXPECT_EQ(e.division(), 1);
        EXPECT_FALSE(e.depthRangeEnabled());
        e.SelectRangeMode(0);  // refused while every layer has the same height
        EXPECT_EQ(e.rangeMode(), 1);
        ASSERT_TRUE(e.Close());
    }
    // layers 3..7: from boundary 2 (the top of layer 3) to boundary 7
    EXPECT_FLOAT_EQ(c.depth.DepMin, 2);
    EXPECT_FLOAT_EQ(c.depth.DepMax, 7);
    EXPECT_EQ(c.depth.DepDivision, 1);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_FLOAT_EQ(c.depth.DepBoundary[std::size_t(i)], float(i));
        EXPECT_FLOAT_EQ(c.depth.DepCenter[std::size_t(i)], float(i) - 0.5f);
    }
    DepthScaleEdit again(c.caseData, c.depth, msg);
    again.Load();
    again.Activate();
    EXPECT_EQ(again.minText, "3");
    EXPECT_EQ(again.maxText, "7");
    EXPECT_EQ(again.division(), 1);
    EXPECT_FALSE(again.depthRangeEnabled());
    // depth division again frees the range by depth; choosing it converts back to metres
    again.SelectDivision(0);
    EXPECT_TRUE(again.depthRangeEnabled());
    again.SelectRangeMode(0);
    EXPECT_EQ(again.minText, "4");
    EXPECT_EQ(again.maxText, "14");
    ASSERT_TRUE(again.Close());
    EXPECT_EQ(c.depth.DepDivision, 0);
    EXPECT_FLOAT_EQ(c.depth.DepBoundary[7], 14);
    EXPECT_FLOAT_EQ(c.depth.DepMin, 4);
}

TEST(DepthScaleEdit, RangeBoxesAreCorrectedInPlace) {
    // The working range of each row is the top and bottom taken before the entry:
    // layer numbers 3..7 or depths 4..14 m of the ten-layer column (20 m deep).
    struct Case {
        int mode;
        bool top;  // the top box, else the bottom box
        const char* typed;
        const char* shown;
        float taken;
    };
    const Case cases[] = {
        {1, false, "12", "10", 10},   // beyond NL
        {1, true, "0", "1", 1},       // above the first layer
        {1, true, "8", "7", 7},       // below the bottom of the range
        {1, false, "2", "3", 3},      // above the top of the range
        {1, true, "4.6", "4.6", 4},   // a fractional number is read by its whole part
        {0, true, "-1", "0", 0},      // above the surface
        {0, true, "14", "0", 0},      // at the bottom of the range
        {0, true, "6.5", "6.5", 6.5f},
        {0, false, "25", "20", 20},   // deeper than the column
        {0, false, "3", "20", 20},    // shallower than the top of the range
        {0, false, "", "20", 20},     // no number: 0, shallower than the top
        // numbers that do not fit
        {0, true, "1e39", "0", 0},
        {0, true, "-1e39", "0", 0},
        {0, true, "nan", "nan", 0},   // no number: 0, the surface
        {0, false, "1e308", "20", 20},
        {0, false, "-1e39", "20", 20},
        {1, true, "1e39", "7", 7},    // the whole part of a number past any layer: the bottom
        {1, true, "-1e39", "1", 1},
        {1, false, "1e39", "10", 10},
        {1, false, "32768", "10", 10},
        {1, false, "nan", "3", 3},
    };
    for (const Case& k : cases) {
        Column c = TenLayers();
        c.depth.DepMin = 4;
        c.depth.DepMax = 14;
        c.depth.DepRangeMode = static_cast<std::int16_t>(k.mode);
        platform::ScriptedMessageBox msg;
        DepthScaleEdit e(c.caseData, c.depth, msg);
        e.Load();
        e.Activate();
        (k.top ? e.minText : e.maxText) = k.typed;
        k.top ? e.MinFinished() : e.MaxFinished();
        EXPECT_EQ(k.top ? e.minText : e.maxText, k.shown) << k.mode << " " << k.typed;
        EXPECT_FLOAT_EQ(k.top ? e.workMin() : e.workMax(), k.taken) << k.mode << " " << k.typed;
    }
}

TEST(DepthScaleEdit, ClosingChecksEveryBoxAndRefusesWhatCannotBeDrawn) {
    struct Case {
        int mode;
        const char* top;
        const char* bottom;
        const char* length;
        const char* message;  // nullptr: written
        float depMin, depMax;
    };
    const Case cases[] = {
        // boxes typed but never left: still checked, so layer 0 or 15 is never read
        {1, "0", "15", "150", nullptr, 0, 20},
        {1, "9", "4", "150", nullptr, 12, 14},  // the top first, against the old bottom 7: layers 7..7
        {0, "6", "6", "150", kDepthRangeRefused, 0, 0},
        // shorter than the labels' centimetre: the depth scale would run towards infinity
        {0, "0", "1e-38", "150", kDepthRangeShortRefused, 0, 0},
        {0, "6", "6.009", "150", kDepthRangeShortRefused, 0, 0},
        {0, "6", "6.01", "150", nullptr, 6, 6.01f},
        {0, "0", "0.01", "150", nullptr, 0, 0.01f},
        // 0 to 0 is stored as typed: the view draws a bottom of 0 as the bottom of the column
        {0, "0", "0", "150", nullptr, 0, 0},
        // a length of 0 is stored: the view draws it as 135 mm
        {0, "2", "12", "0", nullptr, 2, 12},
        {0, "0", "0", "0", nullptr, 0, 0},
        {0, "2", "12", "-5", kDepthLengthRefused, 0, 0},
        {0, "2", "12", "-0.001", kDepthLengthRefused, 0, 0},
        // the leading number of the text: none reads 0, drawn as 135 mm; a unit after it is
        // read past; the text of an infinity or of "not a number" is refused, never read as 0
        {0, "2", "12", "abc", nullptr, 2, 12},
        {0, "2", "12", "", nullptr, 2, 12},
        {0, "2", "12", ".", nullptr, 2, 12},
        {0, "2", "12", "150mm", nullptr, 2, 12},
        {0, "2", "12", "170 mm", nullptr, 2, 12},
        {0, "2", "12", "12abc", kDepthLengthRefused, 0, 0},
        {0, "2", "12", "75mm", kDepthLengthRefused, 0, 0},
        {0, "2", "12", "inf", kDepthLengthRefused, 0, 0},
        {0, "2", "12", "nan", kDepthLengthRefused, 0, 0},
        {0, "2", "12", "1e999", kDepthLengthRefused, 0, 0},
        // longer than a depth page holds: 340 mm on A3, whose 420 mm the page's header, base
        // row and title share with the axis
        {0, "2", "12", "340", nullptr, 2, 12},
        {0, "2", "12", "340.5", kDepthLengthRefused, 0, 0},
        {0, "2", "12", "420", kDepthLengthRefused, 0, 0},
        {0, "2", "12", "1e9", kDepthLengthRefused, 0, 0},
        {0, "2", "12", "1e99", kDepthLengthRefused, 0, 0},
        {0, "2", "12", "160", nullptr, 2, 12},
        // shorter than the panels draw legibly
        {0, "2", "12", "0.01", kDepthLengthRefused, 0, 0},
        {0, "2", "12", "1e-46", kDepthLengthRefused, 0, 0},
        {0, "2", "12", "99.99", kDepthLengthRefused, 0, 0},
        {0, "2", "12", "100", nullptr, 2, 12},
        {0, "2", "12", "75", kDepthLengthRefused, 0, 0},
        {0, "2", "12", "-0", nullptr, 2, 12},
    };
    for (const Case& k : cases) {
        Column c = TenLayers();
        c.depth.DepMin = 4;
        c.depth.DepMax = 14;
        c.depth.DepRangeMode = static_cast<std::int16_t>(k.mode);
        const report::DepthScale before = c.depth;
        platform::ScriptedMessageBox msg;
        DepthScaleEdit e(c.caseData, c.depth, msg);
        e.Load();
        e.Activate();
        e.minText = k.top;
        e.maxText = k.bottom;
        e.lengthText = k.length;
        const bool written = e.Close();
        if (k.message) {
            EXPECT_FALSE(written) << k.top << " " << k.bottom << " " << k.length;
            ASSERT_EQ(msg.shown.size(), 1u);
            EXPECT_EQ(msg.shown[0].text, k.message);
            EXPECT_EQ(e.refused(), k.message == kDepthRangeRefused        ? DepthScaleEdit::Box::Top
                                   : k.message == kDepthRangeShortRefused ? DepthScaleEdit::Box::Bottom
                                                                          : DepthScaleEdit::Box::Length);
            EXPECT_FLOAT_EQ(c.depth.DepMin, before.DepMin);
            EXPECT_FLOAT_EQ(c.depth.DepMax, before.DepMax);
            EXPECT_FLOAT_EQ(c.depth.DepLength, before.DepLength);
        } else {
            EXPECT_TRUE(written) << k.top << " " << k.bottom << " " << k.length;
            EXPECT_TRUE(msg.shown.empty());
            EXPECT_FLOAT_EQ(c.depth.DepMin, k.depMin) << k.top << " " << k.bottom;
            EXPECT_FLOAT_EQ(c.depth.DepMax, k.depMax) << k.top << " " << k.bottom;
            EXPECT_FLOAT_EQ(c.depth.DepLength, text::leadingNumber(k.length));
        }
    }
}

// A length of 0 and a range of 0 to 0, as the dialog stores them, are read by every figure
// that draws the depth axis as 135 mm of the whole column: the view and the result report.
TEST(DepthScaleEdit, StoredZerosAreDrawnAs135MillimetresOfTheWholeColumn) {
    Column c = TenLayers();
    platform::ScriptedMessageBox msg;
    DepthScaleEdit e(c.caseData, c.depth, msg);
    e.Load();
    e.Activate();
    e.minText = "0";
    e.maxText = "0";
    e.lengthText = "0";
    ASSERT_TRUE(e.Close());
    EXPECT_FLOAT_EQ(c.depth.DepLength, 0);
    EXPECT_FLOAT_EQ(c.depth.DepMax, 0);
    const report::DepthScale stored = c.depth;

    DepthView view(c.sources());
    view.Load();
    std::vector<std::unique_ptr<platform::RecordingSurface>> pictures;
    view.Activate([&](int, PanelSize) -> platform::DrawSurface& {
        pictures.push_back(std::make_unique<platform::RecordingSurface>());
        return *pictures.back();
    });
    EXPECT_FLOAT_EQ(c.depth.DepLength, 135);
    EXPECT_FLOAT_EQ(c.depth.DepMax, 20);
    EXPECT_DOUBLE_EQ(view.WindowHeightTwips(), 6000);
    // the depth panel: 1.1 x 135 mm below its header, labels from the surface to 20 m
    EXPECT_NEAR(view.Size(1).height, (18.5 + 1.1 * 135) / 0.037, 15);
    bool bottomLabel = false;
    for (const auto& op : testing::TextsOf(testing::OpsOf(pictures[0]->ops()))) bottomLabel |= op.text.find("20.00") != std::string::npos;
    EXPECT_TRUE(bottomLabel);

    c.depth = stored;
    report::WavePagePlan plan;
    report::ResultReport r({c.caseData, c.store, c.items, c.depth, plan});
    r.Load();
    EXPECT_FLOAT_EQ(c.depth.DepLength, 135);
    EXPECT_FLOAT_EQ(c.depth.DepMin, 0);
    EXPECT_FLOAT_EQ(c.depth.DepMax, 20);
}

// The dialog as a user opens it: the results frame active, its depth view chosen from the
// frame's menu, then the view's "ﾌｧｲﾙ" > "深度スケール"; the dialog the active window.
struct DialogOnFrame {
    Column c = TenLayers();
    MDIFrmResult* frame = nullptr;
    DialogOnFrame() {
        frame = new MDIFrmResult(c.sources());
        frame->resize(900, 600);
        frame->show();
        EXPECT_TRUE(testing::Activate(frame));
        app::testing::ChooseFromMenuBar(*frame, {"ﾌｧｲﾙ", "深度分布図"});
        if (frame->depthView()) open();
    }
    ~DialogOnFrame() { delete frame; }
    FrmDScl* dialog() { return frame->depthScaleDialog(); }
    // The view's "深度スケール", and the dialog waited for until it is the active window.
    void open() {
        app::testing::ChooseFromMenuBar(*frame->depthView(), {"ﾌｧｲﾙ", "深度スケール"});
        if (dialog()) {
            EXPECT_TRUE(testing::Activate(dialog()));
        }
    }
    // A control of the dialog clicked with the mouse; a dialog the click unloads is gone once it
    // has been handled, and the frame under it is the active window again, as the window system
    // makes it.
    void click(const char* name) {
        FrmDScl* d = dialog();
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->findChild<QAbstractButton*>(name), Qt::LeftButton, {}, QPoint(8, 8));
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        if (!dialog()) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == frame; }, 5000));
        }
    }
    QLineEdit* box(const char* name) { return dialog()->findChild<QLineEdit*>(name); }
};

TEST(DepthScaleDialog, CloseWritesWhatIsTypedCancelAndApplyWriteNothing) {
    DialogOnFrame f;
    FrmDScl* d = f.dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("深度スケール設定"));
    EXPECT_EQ(d->findChild<QLineEdit*>("txtDmax")->text(), QStringLiteral("20"));
    EXPECT_EQ(d->findChild<QLineEdit*>("txtDScl")->text(), QStringLiteral("135"));
    EXPECT_FALSE(d->close());  // the close box is refused
    testing::SaveScreenshot(*d, "frmDScl.png");
    // "深度スケール" chosen again only activates the loaded dialog
    f.open();
    EXPECT_EQ(f.dialog(), d);

    // the top typed and left with Enter, the length typed, "適用", "キャンセル": nothing written
    testing::TypeOver(f.box("txtDmin"), "5");
    QTest::keyClick(f.box("txtDmin"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.box("txtDmax"));  // Enter moves on to the next box
    testing::TypeOver(f.box("txtDScl"), "170");
    f.click("comView");
    f.click("comCansel");
    EXPECT_EQ(f.dialog(), nullptr);
    EXPECT_FLOAT_EQ(f.c.depth.DepMin, 0);
    EXPECT_FLOAT_EQ(f.c.depth.DepLength, 135);

    // a fresh working copy; the range by layer numbers, equal division and the length typed,
    // "閉じる" writes them
    f.open();
    d = f.dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<QLineEdit*>("txtDmin")->text(), QStringLiteral("0"));
    f.click("optDsc_1");
    EXPECT_TRUE(d->findChild<QAbstractButton*>("optDfmt_1")->isEnabled());
    testing::TypeOver(f.box("txtDmin"), "3");
    testing::TypeOver(f.box("txtDmax"), "7");
    f.click("optDfmt_1");
    EXPECT_FALSE(d->findChild<QAbstractButton*>("optDsc_0")->isEnabled());
    testing::TypeOver(f.box("txtDScl"), "170");
    f.click("comClose");
    EXPECT_EQ(f.dialog(), nullptr);
    EXPECT_FLOAT_EQ(f.c.depth.DepMin, 2);
    EXPECT_FLOAT_EQ(f.c.depth.DepMax, 7);
    EXPECT_EQ(f.c.depth.DepDivision, 1);
    EXPECT_FLOAT_EQ(f.c.depth.DepLength, 170);

    // the view takes the new scale at its next activation (the frame's, once the dialog is
    // gone), and keeps it when chosen from the frame's menu again: tall past 150 mm
    EXPECT_DOUBLE_EQ(f.frame->depthView()->view().WindowHeightTwips(), 11500);
    app::testing::ChooseFromMenuBar(*f.frame, {"ﾌｧｲﾙ", "深度分布図"});
    EXPECT_DOUBLE_EQ(f.frame->depthView()->view().WindowHeightTwips(), 11500);
    // ... and so does the result report at its next build: A3 portrait past 150 mm, the range kept
    report::WavePagePlan plan;
    report::ResultReport r({f.c.caseData, f.c.store, f.c.items, f.c.depth, plan});
    r.Load();
    platform::PreviewDocument doc;
    r.BuildReport(doc);
    EXPECT_EQ(doc.page(1).paper.paperCode, 8);
    EXPECT_FALSE(doc.page(1).paper.landscape);
    EXPECT_FLOAT_EQ(f.c.depth.DepMin, 2);
    EXPECT_FLOAT_EQ(f.c.depth.DepMax, 7);
}

// The results frame with the depth view opened and active, as a user opens it.
struct ActiveFrame {
    Column c;
    MDIFrmResult frame{c.sources()};
    FrmResDep* view = nullptr;
    explicit ActiveFrame(Column column = TenLayers()) : c(std::move(column)) {
        frame.show();
        EXPECT_TRUE(testing::Activate(&frame));
        app::testing::ChooseFromMenuBar(frame, {"ﾌｧｲﾙ", "深度分布図"});
        view = frame.depthView();
    }
    // "深度スケール" chosen from the view's menu bar, the dialog worked by `typing`, "閉じる".
    // True when the dialog is gone; a message it shows is answered and kept in `message`.
    std::string message;
    bool closeScale(const std::function<void(FrmDScl*)>& typing) {
        app::testing::ChooseFromMenuBar(*view, {"ﾌｧｲﾙ", "深度スケール"});
        FrmDScl* d = frame.depthScaleDialog();
        EXPECT_NE(d, nullptr);
        if (!d) return false;
        EXPECT_TRUE(testing::Activate(d));
        typing(d);
        return pressClose(d);
    }
    // "閉じる" of the open dialog; a message it shows is answered and kept in `message`. True when
    // the dialog is gone.
    bool pressClose(FrmDScl* d) {
        message.clear();
        app::testing::ModalScript script;
        script.then<QMessageBox>("a message", [this](QMessageBox* m) {
            message = m->text().toStdString();
            m->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(d->findChild<QPushButton*>("comClose"), Qt::LeftButton);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return frame.depthScaleDialog() == nullptr;
    }
    // The same with the boxes typed over, each given as box name and text.
    bool setScale(std::initializer_list<std::pair<const char*, const char*>> typed) {
        return closeScale([typed](FrmDScl* d) {
            for (const auto& [name, text] : typed)
                testing::TypeOver(d->findChild<QLineEdit*>(name), QString::fromUtf8(text));
        });
    }
    int height() const { return view->parentWidget()->height(); }
};

// The window takes the height of its depth axis in the activation that follows the closing of
// the depth scale dialog: tall past 150 mm, and short again at once when the axis is shortened.
TEST(DepthScaleDialog, TheViewTakesTheHeightOfTheAxisInTheActivationAfterClosing) {
    ActiveFrame f;
    ASSERT_NE(f.view, nullptr);
    const int shortHeight = f.height();
    const int shortPanel = f.view->panel(4)->height();
    ASSERT_TRUE(f.setScale({{"txtDScl", "170"}}));
    EXPECT_FLOAT_EQ(f.c.depth.DepLength, 170);
    EXPECT_GT(f.height(), shortHeight);
    EXPECT_GT(f.view->panel(4)->height(), shortPanel);
    testing::SaveScreenshot(f.frame, "depth_170.png");
    ASSERT_TRUE(f.setScale({{"txtDScl", "135"}}));
    EXPECT_FLOAT_EQ(f.c.depth.DepLength, 135);
    EXPECT_EQ(f.view->panel(4)->height(), shortPanel);
    EXPECT_EQ(f.height(), shortHeight);
    testing::SaveScreenshot(f.frame, "depth_170_then_135.png");
}

// A view low in the workspace (where its load centred it, or the user moved it) that a longer
// axis makes taller moves up by what it would reach past the workspace, and no further: it stays
// whole where the workspace has the room, and never above the workspace's top.
TEST(DepthScaleDialog, AViewTheAxisMakesTallerStaysWholeInTheWorkspace) {
    ActiveFrame f;
    ASSERT_NE(f.view, nullptr);
    f.frame.resize(1000, 1000);
    QApplication::processEvents();
    auto* holder = f.view->parentWidget();
    auto* area = f.frame.findChild<QMdiArea*>("mdiArea");
    ASSERT_NE(area, nullptr);
    const QRect room = area->viewport()->rect();
    holder->move(40, room.height() - holder->height() - 10);  // low, but whole
    ASSERT_TRUE(f.setScale({{"txtDScl", "170"}}));
    ASSERT_LE(holder->height(), room.height());
    EXPECT_TRUE(room.contains(holder->geometry())) << holder->y() << " + " << holder->height() << " in " << room.height();
    EXPECT_EQ(holder->x(), 40);
    EXPECT_EQ(holder->geometry().bottom(), room.bottom());  // moved up no further than needed
    // back to the short axis: it stays where it now is
    const QPoint tallAt = holder->pos();
    ASSERT_TRUE(f.setScale({{"txtDScl", "135"}}));
    EXPECT_EQ(holder->pos(), tallAt);
}

// Every box of the dialog across the numbers that do not fit, typed and closed with "閉じる".
// The range boxes are corrected in place, so the dialog closes and stores a range of the column.
// The length box reads the leading number of its text (none reads 0, drawn as 135 mm) and
// refuses with a message an infinity or "not a number", a negative length, one too short to
// draw legibly (0.01 mm) or one no sheet holds: the dialog stays, the box holds
// the focus with the text as typed, selected, and nothing is stored. The second try: the
// dialog brought up again by the view's menu still shows the refused text, and "閉じる" on it
// refuses again (it is never taken for the 0 or the number read from it); text typed over it
// and Esc put the refused text back; a length that fits is stored.
TEST(DepthScaleDialog, EveryBoxAcrossTheNumbersThatDoNotFit) {
    constexpr float kRefused = -1;
    struct Row {
        const char* typed;
        float depMin;  // typed as the top of the range: what is stored (the bottom stays 20)
        float depMax;  // typed as the bottom: what the view then draws to (the top stays 0)
        float length;  // typed as the length: what the view then draws, or kRefused
    };
    const Row rows[] = {
        {"0", 0, 20, 135},  // a bottom of 0 is the column's bottom, a length of 0 is 135 mm
        {"-0", 0, 20, 135},
        {"-1", 0, 20, kRefused},
        {"-5", 0, 20, kRefused},
        {"1e39", 0, 20, kRefused},
        {"-1e39", 0, 20, kRefused},
        {"3.5e38", 0, 20, kRefused},
        {"1e308", 0, 20, kRefused},
        {"inf", 0, 20, kRefused},
        {"nan", 0, 20, kRefused},
        {"1e-46", 0, 20, kRefused},  // above 0, far too short
        {"0.01", 0.01f, 0.01f, kRefused},
        {"75", 0, 20, kRefused},  // the sample's metre-thick layers struck through
        {"99.9", 0, 20, kRefused},
        {"100", 0, 20, 100},
        {"340", 0, 20, 340},
        {"420", 0, 20, kRefused},
        {"1e9", 0, 20, kRefused},
        {"32768", 0, 20, kRefused},
        {"1e", 1, 1, kRefused},
        {".", 0, 20, 135},  // no leading number: a length of 0
        {"-", 0, 20, 135},
        {"+", 0, 20, 135},
        {" 12 ", 12, 12, kRefused},
        {" 100 ", 0, 20, 100},
        {"１２", 12, 12, kRefused},  // full-width digits as an input method types them
        {"1,5", 1, 1, kRefused},
        {"150mm", 0, 20, 150},  // the leading number, 150 mm
        {"75mm", 0, 20, kRefused},
    };
    for (const char* boxName : {"txtDmin", "txtDmax", "txtDScl"}) {
        SCOPED_TRACE(boxName);
        const std::string box = boxName;
        ActiveFrame f;
        ASSERT_NE(f.view, nullptr);
        const report::DepthScale baseline = f.c.depth;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.typed);
            f.c.depth = baseline;  // 0 to 20 m, 135 mm
            const bool closed = f.setScale({{boxName, r.typed}});
            if (box != "txtDScl" || r.length != kRefused) {
                ASSERT_TRUE(closed) << f.message;
                EXPECT_EQ(f.message, "");
                EXPECT_FLOAT_EQ(f.c.depth.DepMin, box == "txtDmin" ? r.depMin : 0.0f);
                EXPECT_FLOAT_EQ(f.c.depth.DepMax, box == "txtDmax" ? r.depMax : 20.0f);
                EXPECT_FLOAT_EQ(f.c.depth.DepLength, box == "txtDScl" ? r.length : 135.0f);
                continue;
            }
            ASSERT_FALSE(closed);
            EXPECT_EQ(f.message, kDepthLengthRefused);
            EXPECT_TRUE(f.c.depth == baseline);
            FrmDScl* d = f.frame.depthScaleDialog();
            ASSERT_NE(d, nullptr);
            auto* length = d->findChild<QLineEdit*>("txtDScl");
            // the window system gives the activation back to the dialog once the message is gone
            EXPECT_EQ(d->focusWidget(), length);
            ASSERT_TRUE(testing::Activate(d));
            EXPECT_EQ(QApplication::focusWidget(), length);
            // the box shows the text as typed, selected
            const QString shown = QString::fromUtf8(r.typed);
            EXPECT_EQ(length->text(), shown);
            EXPECT_EQ(length->selectedText(), length->text());
            // the view's menu activates the dialog again, "閉じる": refused again
            ASSERT_FALSE(f.setScale({}));
            EXPECT_EQ(f.message, kDepthLengthRefused);
            EXPECT_TRUE(f.c.depth == baseline);
            EXPECT_EQ(length->text(), shown);
            EXPECT_EQ(QApplication::focusWidget(), length);
            QTest::keyClicks(length, "77");
            QTest::keyClick(length, Qt::Key_Escape);
            EXPECT_EQ(length->text(), shown);
            EXPECT_EQ(length->selectedText(), length->text());
            ASSERT_TRUE(f.setScale({{"txtDScl", "100"}})) << f.message;
            EXPECT_FLOAT_EQ(f.c.depth.DepLength, 100);
        }
    }
}

// The length box read as a person types it: the box clicked, its text selected and deleted,
// the length typed with its unit (or nothing), "閉じる". The length is the leading number of
// the text, checked against what a sheet holds: "150mm" is 150 mm, an emptied box or a text
// without a number is 0, which the view draws as 135 mm; a number out of range, or the text of
// an infinity, is refused with the length's message and nothing is stored.
TEST(DepthScaleDialog, TheLengthIsTheLeadingNumberOfItsBox) {
    constexpr float kRefused = -1;
    struct Row {
        const char* typed;
        float stored;  // what "閉じる" stores, or kRefused
        float drawn;   // the length the view then draws its depth axis at
    };
    const Row rows[] = {
        {"150mm", 150, 150},
        {"", 0, 135},
        {"170 mm", 170, 170},
        {"120.5mm", 120.5f, 120.5f},
        {"abc", 0, 135},
        {"mm", 0, 135},
        {"75mm", kRefused, 160},
        {"400mm", kRefused, 160},
        {"-150mm", kRefused, 160},
        {"inf", kRefused, 160},
    };
    ActiveFrame f;
    ASSERT_NE(f.view, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("typed \"") + r.typed + "\"");
        ASSERT_TRUE(f.setScale({{"txtDScl", "160"}})) << f.message;
        const bool closed = f.closeScale([&r](FrmDScl* d) {
            auto* box = d->findChild<QLineEdit*>("txtDScl");
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Backspace);
            EXPECT_EQ(box->text(), QString());
            QTest::keyClicks(box, QString::fromUtf8(r.typed));
        });
        if (r.stored == kRefused) {
            EXPECT_FALSE(closed);
            EXPECT_EQ(f.message, kDepthLengthRefused);
            EXPECT_FLOAT_EQ(f.c.depth.DepLength, 160);
            ASSERT_TRUE(f.closeScale([](FrmDScl* d) { testing::TypeOver(d->findChild<QLineEdit*>("txtDScl"), "160"); }))
                << f.message;
        } else {
            EXPECT_TRUE(closed) << f.message;
            EXPECT_EQ(f.message, "");
        }
        // the view, active again after the dialog, draws the axis at the length stored
        EXPECT_FLOAT_EQ(f.c.depth.DepLength, r.drawn);
        EXPECT_NEAR(f.view->view().Size(1).height, (18.5 + 1.1 * r.drawn) / 0.037, 15);
    }
}

// Depth ranges from far too short to the whole column, by depth and by layer numbers, typed into
// the dialog opened from the view's "深度スケール" and closed with "閉じる". A range shorter
// than 0.01 m - 0 to 1e-38 m, whose depth scale would be infinite, 0 to 0.005, 5 to 5.005, or
// the layers 2..2 of a column whose second layer is 5 mm thick - is refused with its message, the
// bottom box in focus with its text as typed, and nothing stored; the menu's "深度スケール" and
// "閉じる" again refuse it again, and a bottom that fits then closes the dialog. An accepted
// range is drawn by the view: the depth labels at the top and the bottom of the range stand
// apart, the acceleration curve runs down the panel where its values lie, and "印刷" writes a
// sheet that pdftoppm opens without a word. In equal division the thin layer is as tall as the
// others, and its range is taken.
TEST(DepthScaleDialog, RangesFromFarTooShortToTheWholeColumnInBothRangeModes) {
    // Ten layers 2 m thick; a column whose second layer is 5 mm thick.
    auto tenLayers = [] {
        Column c = TenLayers();
        c.setMax(app::ResAcc, {0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 5.5f});  // 0.25 m/s2 a metre
        return c;
    };
    auto thinLayer = [] {
        Column c({2, 2.005f, 4, 6});
        c.setMax(app::ResAcc, {1, 2, 3, 4, 5});
        return c;
    };
    struct Row {
        const char* name;
        std::function<Column()> column;
        int mode;           // 0: by depth, 1: by layer numbers
        bool equal;         // equal division
        const char* top;
        const char* bottom;
        bool refused;
        float depMin, depMax;  // stored
    };
    const Row rows[] = {
        {"0 to 1e-38 m", tenLayers, 0, false, "0", "1e-38", true, 0, 0},
        {"0 to 0.005 m", tenLayers, 0, false, "0", "0.005", true, 0, 0},
        {"5 to 5.005 m", tenLayers, 0, false, "5", "5.005", true, 0, 0},
        {"0 to 0.01 m", tenLayers, 0, false, "0", "0.01", false, 0, 0.01f},
        {"4 to 14 m", tenLayers, 0, false, "4", "14", false, 4, 14},
        {"the whole column", tenLayers, 0, false, "0", "20", false, 0, 20},
        {"layers 3 to 7", tenLayers, 1, false, "3", "7", false, 4, 14},
        {"the 5 mm layer alone", thinLayer, 1, false, "2", "2", true, 0, 0},
        {"the 5 mm layer and the next", thinLayer, 1, false, "2", "3", false, 2, 4},
        {"the 5 mm layer in equal division", thinLayer, 1, true, "2", "2", false, 1, 2},
    };
    const std::filesystem::path pdf = std::filesystem::path(::testing::TempDir()) / "depth_range_sheet.pdf";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ActiveFrame f(r.column());
        ASSERT_NE(f.view, nullptr);
        const report::DepthScale before = f.c.depth;
        // the dialog from the view's menu, the range mode chosen, the boxes typed, "閉じる"
        const std::string& message = f.message;
        const bool closed = f.closeScale([&](FrmDScl* d) {
            if (r.mode == 1) QTest::mouseClick(d->findChild<QAbstractButton*>("optDsc_1"), Qt::LeftButton, {}, QPoint(8, 8));
            testing::TypeOver(d->findChild<QLineEdit*>("txtDmin"), QString::fromUtf8(r.top));
            testing::TypeOver(d->findChild<QLineEdit*>("txtDmax"), QString::fromUtf8(r.bottom));
            if (r.equal) QTest::mouseClick(d->findChild<QAbstractButton*>("optDfmt_1"), Qt::LeftButton, {}, QPoint(8, 8));
        });
        if (r.refused) {
            ASSERT_FALSE(closed);
            EXPECT_EQ(message, kDepthRangeShortRefused);
            EXPECT_TRUE(f.c.depth == before);
            FrmDScl* d = f.frame.depthScaleDialog();
            ASSERT_NE(d, nullptr);
            auto* bottom = d->findChild<QLineEdit*>("txtDmax");
            EXPECT_EQ(d->focusWidget(), bottom);
            ASSERT_TRUE(testing::Activate(d));
            EXPECT_EQ(QApplication::focusWidget(), bottom);
            EXPECT_EQ(bottom->text(), QString::fromUtf8(r.bottom));
            EXPECT_EQ(bottom->selectedText(), bottom->text());
            // the second try: the dialog brought up by the view's menu, "閉じる" again
            ASSERT_FALSE(f.closeScale([](FrmDScl*) {}));
            EXPECT_EQ(message, kDepthRangeShortRefused);
            EXPECT_TRUE(f.c.depth == before);
            EXPECT_EQ(bottom->text(), QString::fromUtf8(r.bottom));
            // a bottom that fits: the bottom of the column (layer numbers: the last layer)
            ASSERT_TRUE(f.closeScale([&](FrmDScl* dialog) {
                testing::TypeOver(dialog->findChild<QLineEdit*>("txtDmax"), r.mode == 1 ? "4" : "20");
            })) << message;
            EXPECT_EQ(message, "");
            continue;
        }
        ASSERT_TRUE(closed) << message;
        EXPECT_EQ(message, "");
        EXPECT_FLOAT_EQ(f.c.depth.DepMin, r.depMin);
        EXPECT_FLOAT_EQ(f.c.depth.DepMax, r.depMax);

        // the view chosen again from the frame's menu: its panels as the screen shows them
        app::testing::ChooseFromMenuBar(f.frame, {"ﾌｧｲﾙ", "深度分布図"});
        const double depthFactor = (f.view->view().Size(1).height - 500) / (1.1 * (r.depMax - r.depMin));
        auto y = [&](double ordinate) { return (500 + (ordinate - r.depMin) * depthFactor) / 15; };
        // the depth labels at the top and the bottom of the range: their text stands in the rows
        // of each, centred on its ordinate, and the two stand apart
        const QImage& axis = f.view->panel(1)->image();
        const auto topLabel = testing::InkSpan(axis.copy(0, int(y(r.depMin)) - 4, axis.width(), 8), 0, 7);
        const auto bottomLabel = testing::InkSpan(axis.copy(0, int(y(r.depMax)) - 4, axis.width(), 8), 0, 7);
        EXPECT_GE(topLabel.first, 0) << "no label at the top";
        EXPECT_GE(bottomLabel.first, 0) << "no label at the bottom";
        EXPECT_GT(y(r.depMax) - y(r.depMin), 100);
        // the acceleration curve halfway down the range, at its value there on the automatic axis
        const QImage& acc = f.view->panel(4)->image();
        const float peak = *std::max_element(f.c.store.maxValues(), f.c.store.maxValues() + f.c.nl() + 1);
        const double axisMax = double(float(1.3 * double(peak)) * 100.0f);
        const double mid = r.equal ? 1.5 : (double(r.depMin) + r.depMax) / 2;
        // value at the middle: between the nodes on either side (node j at DepBoundary(j - 1))
        double value = 0;
        for (int j = 1; j <= f.c.nl(); ++j) {
            const double a = f.c.depth.DepBoundary[std::size_t(j - 1)], b = f.c.depth.DepBoundary[std::size_t(j)];
            if (mid >= a && mid <= b) {
                const double va = f.c.store.ResMax(app::ResAcc, j), vb = f.c.store.ResMax(app::ResAcc, j + 1);
                value = va + (vb - va) * (mid - a) / (b - a);
                break;
            }
        }
        EXPECT_TRUE(testing::InkNear(acc, value * 100 / axisMax * acc.width(), y(mid)))
            << value << " at " << mid;
        testing::SaveScreenshot(f.frame, QStringLiteral("depth_range_%1.png").arg(&r - rows));
        testing::ExpectPrintsASoundSheet(*f.view, pdf);
    }
}

// The shortest depth axis the dialog takes, typed into it for the soil editor's 16-layer sample
// profile (18.1 m, ten layers 1 m thick): on screen every Vs and density value stands clear of
// the boundary lines above and below it by a pixel or more, and the depth labels of the
// boundaries do not run into each other - as they do at 75 mm, where the lines strike through
// the values of the 1 m layers. One length shorter is refused.
TEST(DepthScaleDialog, AtTheShortestAxisTheSampleProfilesValuesAndLabelsStandApart) {
    const app::CaseData sample = app::testing::sampleCase();
    const int nl = sample.NL;
    ASSERT_EQ(nl, 16);
    std::vector<float> bottoms(1, 0.0f), middles(1, 0.0f);
    for (int i = 1; i <= nl; ++i) {
        bottoms.push_back(sample.LayDepth[std::size_t(i)]);
        middles.push_back(sample.LayMidDepth[std::size_t(i)]);
    }
    Column c(std::vector<float>(bottoms.begin() + 1, bottoms.end()));
    c.caseData = sample;
    c.depth.setLayerDepths(nl, bottoms, middles);
    ActiveFrame f(std::move(c));
    ASSERT_NE(f.view, nullptr);
    const std::string shortest = text::generalSingle(kShortestDepthAxisMm);
    ASSERT_FALSE(f.setScale({{"txtDScl", text::generalSingle(kShortestDepthAxisMm - 1).c_str()}}));
    EXPECT_EQ(f.message, kDepthLengthRefused);
    ASSERT_TRUE(f.setScale({{"txtDScl", shortest.c_str()}})) << f.message;
    EXPECT_FLOAT_EQ(f.c.depth.DepLength, kShortestDepthAxisMm);
    app::testing::ChooseFromMenuBar(f.frame, {"ﾌｧｲﾙ", "深度分布図"});
    testing::SaveScreenshot(f.frame, "depth_sample_at_the_shortest_axis.png");

    // Vs and density: the rows of a panel that a line crosses (inked across most of its width:
    // the frame's top, the header line, the boundaries, the base's box), and the ink of the
    // texts between them
    for (const int item : {2, 3}) {
        SCOPED_TRACE("item " + std::to_string(item));
        const QImage& im = f.view->panel(item)->image();
        const int w = im.width();
        std::vector<int> lines;
        std::vector<bool> ink(std::size_t(im.height()), false);
        for (int y = 0; y < im.height(); ++y) {
            int grey = 0, dark = 0;
            for (int x = 3; x < w - 4; ++x) {
                grey += qGray(im.pixel(x, y)) < 230 ? 1 : 0;
                dark += testing::Dark(im, x, y) ? 1 : 0;
            }
            if (grey >= (w - 7) * 8 / 10) lines.push_back(y);
            else ink[std::size_t(y)] = dark > 0;
        }
        int values = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            int first = -1, last = -1;
            for (int y = lines[i - 1] + 1; y < lines[i]; ++y)
                if (ink[std::size_t(y)]) {
                    if (first < 0) first = y;
                    last = y;
                }
            if (first < 0) continue;
            ++values;
            EXPECT_GE(first - lines[i - 1] - 1, 1) << "a value touches the line above it at y " << first;
            EXPECT_GE(lines[i] - last - 1, 1) << "a value touches the line below it at y " << last;
        }
        EXPECT_EQ(values, 1 + nl + 1);  // the title and unit in the header, every layer's, the base's
    }
    // depth labels, read right of the ticks: one run of ink per label, a clear row between two
    const QImage& axis = f.view->panel(1)->image();
    std::vector<bool> labelInk(std::size_t(axis.height()), false);
    for (int y = 0; y < axis.height(); ++y)
        for (int x = int(axis.width() * 0.45); x < axis.width() - 3; ++x)
            labelInk[std::size_t(y)] = labelInk[std::size_t(y)] || testing::Dark(axis, x, y);
    int runs = 0;
    for (int y = 1; y < axis.height(); ++y) runs += labelInk[std::size_t(y)] && !labelInk[std::size_t(y - 1)] ? 1 : 0;
    EXPECT_EQ(runs, nl + 1 + 2);  // the surface and the 16 bottoms, and the title and unit above
}

// A length of 0 and a range of 0 to 0 typed into the dialog are stored so; the view draws them
// as 135 mm and the whole column, panel for panel as a view opened on those values.
TEST(DepthScaleDialog, ZeroLengthAndZeroRangeAreDrawnAs135MillimetresOfTheWholeColumn) {
    for (const testing::ZeroScale& k : testing::kZeroScales) {
        SCOPED_TRACE(k.name);
        ActiveFrame f;
        ASSERT_NE(f.view, nullptr);
        ASSERT_TRUE(f.setScale({{"txtDmin", k.top}, {"txtDmax", k.bottom}, {"txtDScl", k.length}})) << f.message;
        EXPECT_EQ(f.message, "");
        // the view has been activated: its defaults stand in for the zeros
        const float length = text::leadingNumber(k.length) == 0 ? 135.0f : float(text::leadingNumber(k.length));
        EXPECT_FLOAT_EQ(f.c.depth.DepLength, length);
        EXPECT_FLOAT_EQ(f.c.depth.DepMin, float(text::leadingNumber(k.top)));
        EXPECT_FLOAT_EQ(f.c.depth.DepMax, text::leadingNumber(k.bottom) == 0 ? 20.0f : float(text::leadingNumber(k.bottom)));

        // the same column opened on the values the view put in their place
        Column fresh = TenLayers();
        fresh.depth.DepMin = f.c.depth.DepMin;
        fresh.depth.DepMax = f.c.depth.DepMax;
        fresh.depth.DepLength = length;
        FrmResDep other(fresh.sources());
        other.activateView();
        for (int item = 1; item <= 11; ++item)
            EXPECT_TRUE(f.view->panel(item)->image() == other.panel(item)->image()) << item;
    }
}

// The same zeros closed in the dialog while another child of the frame is the active one (the
// frame's "応力経路" chosen with the dialog open): the view, not activated, has not put its
// defaults in their place. The result report open beside the frame draws them at its next
// activation as 135 mm and the whole column, its depth page op for op as a report opened on
// those values - never a page of panel headers without a depth axis, values or curves.
TEST(DepthScaleDialog, ZeroLengthAndZeroRangeReachTheOpenReportAs135MillimetresOfTheWholeColumn) {
    const auto withMaxima = [] {
        Column c = TenLayers();
        c.setMax(app::ResAcc, {1, 2, 3, 2, 2, 2, 2, 2, 2, 2, 1});
        c.setMax(app::ResStress, {10, 20, 30, 30, 30, 30, 30, 30, 30, 30});
        c.setMax(app::ResSigV, {10, 30, 50, 70, 90, 110, 130, 150, 170, 190});
        return c;
    };
    for (const testing::ZeroScale& k : testing::kZeroScales) {
        SCOPED_TRACE(k.name);
        ActiveFrame f(withMaxima());
        ASSERT_NE(f.view, nullptr);
        f.frame.makeStressPathView = [] { return new QWidget; };
        report::WavePagePlan plan;
        report::ReportWindow shown({f.c.caseData, f.c.store, f.c.items, f.c.depth, plan});
        shown.show();
        ASSERT_TRUE(testing::Activate(&shown));
        ASSERT_TRUE(f.closeScale([&](FrmDScl* d) {
            testing::TypeOver(d->findChild<QLineEdit*>("txtDmin"), k.top);
            testing::TypeOver(d->findChild<QLineEdit*>("txtDmax"), k.bottom);
            testing::TypeOver(d->findChild<QLineEdit*>("txtDScl"), k.length);
            app::testing::ChooseFromMenuBar(f.frame, {"ﾌｧｲﾙ", "応力経路"});
            EXPECT_TRUE(testing::Activate(d));
        })) << f.message;
        EXPECT_EQ(f.message, "");
        ASSERT_TRUE(testing::Activate(&shown));
        testing::SaveScreenshot(shown, QString::fromUtf8("report_after_%1.png").arg(k.name));

        // the report opened on the values the zeros stand for
        const float length = text::leadingNumber(k.length) == 0 ? 135.0f : float(text::leadingNumber(k.length));
        Column fresh = withMaxima();
        fresh.depth.DepMin = float(text::leadingNumber(k.top));
        fresh.depth.DepMax = text::leadingNumber(k.bottom) == 0 ? 20.0f : float(text::leadingNumber(k.bottom));
        fresh.depth.DepLength = length;
        report::WavePagePlan freshPlan;
        report::ResultReport opened({fresh.caseData, fresh.store, fresh.items, fresh.depth, freshPlan});
        opened.Load();
        platform::PreviewDocument want;
        opened.BuildReport(want);

        const platform::DrawList& got = shown.document().page(1).ops;
        const platform::DrawList& expected = want.page(1).ops;
        std::size_t curves = 0;
        for (std::size_t i = 0; i < got.size(); ++i) curves += got[i].kind == platform::DrawOp::Kind::Polyline;
        EXPECT_GE(curves, 6u);  // the five curve panels and the pore-pressure panel
        EXPECT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < std::min(got.size(), expected.size()); ++i) {
            const platform::DrawOp a = got[i], b = expected[i];
            EXPECT_TRUE(a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
                        a.text == b.text)
                << "op " << i;
        }
        EXPECT_EQ(shown.document().page(1).paper.paperCode, want.page(1).paper.paperCode);
    }
}

// The length box a refusal returns to, its text selected for the person, reached again by a click
// or a key: the length typed there after a first click is the length stored; after a second click
// the typed text goes in where the click placed the caret (1 before the refused 50 stores 150).
TEST(DepthScaleDialog, TheBoxARefusalSelectsTakesTheValueTypedAfterAnyArrival) {
    const struct {
        int clicks;
        const char* refused;
        const char* typed;
        float stored;
    } rows[] = {{1, "-5", "170", 170}, {2, "50", "1", 150}};
    for (const auto& r : rows)
        for (const platform::testing::TypeOverArrival& a : platform::testing::TypeOverArrivals()) {
            SCOPED_TRACE(std::string(a.name) + ", " + std::to_string(r.clicks) + " click(s)");
            ActiveFrame f;
            ASSERT_NE(f.view, nullptr);
            bool first = true;
            const bool closed = f.closeScale([&](FrmDScl* d) {
                if (!first) return;
                first = false;
                testing::TypeOver(d->findChild<QLineEdit*>("txtDScl"), r.refused);
            });
            ASSERT_FALSE(closed);
            ASSERT_EQ(f.message, kDepthLengthRefused);
            FrmDScl* d = f.frame.depthScaleDialog();
            ASSERT_TRUE(testing::Activate(d));
            QLineEdit* length = d->findChild<QLineEdit*>("txtDScl");
            ASSERT_TRUE(length->hasFocus());
            a.go(length, d->findChild<QLineEdit*>("txtDmax"));
            const QString typed = platform::testing::TypeAfterClicks(a, length, r.clicks, 0, r.typed);
            EXPECT_EQ(length->text(), typed);
            EXPECT_TRUE(f.pressClose(d));
            EXPECT_EQ(f.message, "");
            EXPECT_FLOAT_EQ(f.c.depth.DepLength, r.stored);
        }
}

}  // namespace
}  // namespace morv::resultwin
