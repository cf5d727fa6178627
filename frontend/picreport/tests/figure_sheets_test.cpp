// The depth pages on their sheets: every depth axis the depth scale dialog takes, from the
// shortest to the longest, gives a report page, a printed depth view and a picture-box report
// page whose figure stands whole on its sheet, above the page's title where it has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "picreport/pic_report.h"
#include "picreport/tests/pic_fixture.h"
#include "platform/draw_recording.h"
#include "platform/message_box.h"
#include "platform/preview_document.h"
#include "report/report_builder.h"
#include "resultwin/depth_scale_edit.h"
#include "resultwin/depth_view.h"
#include "resultwin/tests/depth_fixture.h"
#include "text/format_pattern.h"

namespace morv::picreport {
namespace {

using platform::DrawList;
using platform::DrawOp;
using platform::RecordingSurface;

constexpr const char* kDepthTitle = "最大応答値の深度分布図";

// How far down a page's figure reaches, in its units: the lowest point of its lines, frames,
// fills and curves and the foot of its texts (one em below their top, the test metrics' line),
// the page title aside; and the top of the title, or none.
struct Reach {
    double lowest = 0;
    double title = HUGE_VAL;
};
Reach ReachOf(const DrawList& list, double twipsPerUnit) {
    Reach r;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DrawOp op = list[i];
        if (op.kind == DrawOp::Kind::Text) {
            if (op.text == kDepthTitle) r.title = std::min(r.title, op.y1);
            else r.lowest = std::max(r.lowest, op.y1 + 20 * op.state.fontSize / twipsPerUnit);
            continue;
        }
        r.lowest = std::max({r.lowest, op.y1, op.y2});
        for (const platform::FigurePoint& p : op.points) r.lowest = std::max(r.lowest, p.y);
    }
    return r;
}

// A depth page of a figure: its reach and the height of its sheet, in the page's units.
struct Page {
    Reach reach;
    double sheet = 0;
};

Page TheReportPage(testing::SmallRun& r) {
    report::ResultReport report({r.s.caseData, r.s.results, r.s.plotItems, r.s.depth, r.s.wavePlan});
    report.Load();
    platform::PreviewDocument doc;
    report.BuildReport(doc);
    double w = 0, h = 0;
    platform::PaperSizeTwips(doc.page(1).paper, w, h);
    return {ReachOf(doc.page(1).ops, 1), h};
}

Page TheDepthViewPrinted(testing::SmallRun& r) {
    resultwin::DepthView view({r.s.caseData, r.s.results, r.s.plotItems, r.s.depth});
    view.Load();
    std::map<int, std::unique_ptr<RecordingSurface>> panels;
    view.Activate([&](int item, resultwin::PanelSize) -> platform::DrawSurface& {
        return *(panels[item] = std::make_unique<RecordingSurface>());
    });
    RecordingSurface sheet(testing::kTwipsPerMm);
    view.PrintFigure(sheet);
    double w = 0, h = 0;
    platform::PaperSizeTwips(view.PrintPaper(), w, h);
    return {ReachOf(sheet.ops(), testing::kTwipsPerMm), h / testing::kTwipsPerMm};
}

Page ThePictureBoxSheet(testing::SmallRun& r) {
    PicReport report(r.s);
    report.Load();
    testing::RecordingSheets sheets;
    EXPECT_TRUE(report.Print(sheets, {1}));
    double w = 0, h = 0;
    platform::PaperSizeTwips(sheets.sheets.at(0).paper, w, h);
    return {ReachOf(sheets.sheets.at(0).ops, testing::kTwipsPerMm), h / testing::kTwipsPerMm};
}

Page ThePictureBoxPicture(testing::SmallRun& r) {
    PicReport report(r.s);
    report.Load();
    const PictureSetup p = report.PictureOf(0);
    const double unit = p.widthTwips / p.units.width;
    RecordingSurface picture(unit);
    report.DrawPicture(0, picture);
    return {ReachOf(picture.ops(), unit), p.units.height};
}

TEST(FigureSheets, EveryDepthAxisTheDialogTakesStandsWholeOnItsSheetAboveItsTitle) {
    const std::pair<const char*, std::function<Page(testing::SmallRun&)>> figures[] = {
        {"the report's depth page", TheReportPage},
        {"the depth view printed", TheDepthViewPrinted},
        {"the picture-box report's depth sheet", ThePictureBoxSheet},
        {"the picture-box report's depth picture", ThePictureBoxPicture},
    };
    int taken = 0;
    for (const char* length : {"100", "150", "151", "250", "340", "341", "347", "350", "380", "400", "420"}) {
        testing::SmallRun r(16);
        platform::ScriptedMessageBox messages;
        resultwin::DepthScaleEdit dialog(r.s.caseData, r.s.depth, messages);
        dialog.Load();
        dialog.Activate();
        dialog.lengthText = length;
        dialog.LengthFinished();
        if (!dialog.Close()) continue;  // refused: no page is drawn of it
        ++taken;
        for (const auto& [name, draw] : figures) {
            SCOPED_TRACE(std::string(name) + ", an axis of " + length + " mm");
            const Page page = draw(r);
            EXPECT_LE(page.reach.lowest, page.sheet);
            EXPECT_LT(page.reach.lowest, page.reach.title);
        }
    }
    EXPECT_GE(taken, 5);  // up to 340 mm at least
}

// The zeros the depth scale dialog stores for what the figures draw by default, stored after the
// report's load, while the report stands open: its print draws them as 135 mm and the whole column, its depth sheet op
// for op as a report loaded on those values prints it - never a sheet of panel headers without
// a depth axis, layer values or curves.
TEST(FigureSheets, ZerosTheDialogStoresAfterTheLoadPrintAs135MillimetresOfTheWholeColumn) {
    for (const resultwin::testing::ZeroScale& k : resultwin::testing::kZeroScales) {
        SCOPED_TRACE(k.name);
        testing::SmallRun r(16);
        PicReport open(r.s);
        open.Load();
        platform::ScriptedMessageBox messages;
        resultwin::DepthScaleEdit dialog(r.s.caseData, r.s.depth, messages);
        dialog.Load();
        dialog.Activate();
        dialog.minText = k.top;
        dialog.maxText = k.bottom;
        dialog.lengthText = k.length;
        ASSERT_TRUE(dialog.Close());
        testing::RecordingSheets got;
        ASSERT_TRUE(open.Print(got, {1}));

        testing::SmallRun fresh(16);
        fresh.s.depth = r.s.depth;
        if (fresh.s.depth.DepLength == 0) fresh.s.depth.DepLength = 135;
        if (fresh.s.depth.DepMax == 0) fresh.s.depth.DepMax = 16;
        PicReport loaded(fresh.s);
        loaded.Load();
        testing::RecordingSheets want;
        ASSERT_TRUE(loaded.Print(want, {1}));

        const DrawList& sheet = got.sheets.at(0).ops;
        const std::string bottom = text::formatSingle(fresh.s.depth.DepMax, "0.00");
        EXPECT_TRUE(testing::HasText(sheet, bottom)) << "the depth label of the range's bottom, " << bottom;
        EXPECT_TRUE(testing::SameOps(sheet, want.sheets.at(0).ops));
        EXPECT_TRUE(got.sheets.at(0).paper == want.sheets.at(0).paper);
    }
}

}  // namespace
}  // namespace morv::picreport
