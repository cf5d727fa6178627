// pic_report_test.cpp - the picture-box report without a window: which picture page holds what,
// the page label and the jump targets, the page plan it writes, the defaults of its load, its
// pages drawn and printed.
#include "picreport/pic_report.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPdfWriter>

#include <array>
#include <filesystem>
#include <utility>

#include "picreport/tests/pic_fixture.h"
#include "platform/draw_fonts.h"
#include "platform/draw_painter.h"
#include "platform/tests/figure_checks.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/run_command.h"
#include "report/wave_page_plan.h"

namespace morv::picreport {
namespace {

namespace fs = std::filesystem;
using testing::OpsOf;
using testing::HasText;
using testing::RecordingSheets;
using testing::SameOps;
using testing::SmallRun;

// Five layers a stress-strain page, six nodes (the layer tops and the base) a time-history
// page, the depth page first.
TEST(PicPages, CountsLabelsAndJumpTargetsByLayerCount) {
    struct Case {
        int nl, loopPages, wavePages, last, waveJump;
        const char* loaded;     // label after loading
        const char* atWave;     // label on the first time-history page
    };
    const Case cases[] = {
        // 1 layer: 1 loop page, nodes 1 and 2 (the base) on one page: pictures 0, 1, 2.
        {1, 1, 1, 2, 2, "Page 1/3", "Page 3/3"},
        // 10 layers: loops 1-5, 6-10; nodes 1-6, 7-11 (11 the base).
        {10, 2, 2, 4, 3, "Page 1/5", "Page 4/5"},
        // 12 layers: loops on 3 pages; nodes 1-6, 7-12 and the base 13 alone on a third page.
        {12, 3, 3, 6, 4, "Page 1/7", "Page 5/7"},
        // 99 layers: 20 loop pages, nodes 1-100 on 17 pages: all 38 pictures.
        {99, 20, 17, 37, 21, "Page 1/38", "Page 22/38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nl);
        const PicPages p = PicPagesFor(c.nl);
        EXPECT_EQ(p.WavePicBase, c.loopPages);
        EXPECT_EQ(p.wavePages, c.wavePages);
        EXPECT_EQ(p.LastPicPage, c.last);
        EXPECT_LT(p.LastPicPage, kPicPages);
        PicNavigator nav(p);
        EXPECT_EQ(nav.label(), c.loaded);
        EXPECT_EQ(nav.Dep(), 0);
        EXPECT_EQ(nav.Str(), 1);
        EXPECT_EQ(nav.Wave(), c.waveJump);
        EXPECT_EQ(p.kindOf(nav.Str()), PicPages::Kind::Loop);
        EXPECT_EQ(p.kindOf(nav.Wave()), PicPages::Kind::Wave);
        EXPECT_EQ(p.kindOf(nav.Wave() - 1), c.loopPages == 0 ? PicPages::Kind::Depth : PicPages::Kind::Loop);
        nav.ShownPicPage = nav.Wave();
        EXPECT_EQ(nav.label(), c.atWave);
    }
}

TEST(PicPages, PreviousAndNextStopAtTheEnds) {
    PicNavigator nav(PicPagesFor(10));
    EXPECT_FALSE(nav.Before().has_value());
    ASSERT_EQ(nav.Next(), 1);
    nav.ShownPicPage = 4;
    EXPECT_FALSE(nav.Next().has_value());
    EXPECT_EQ(nav.Before(), 3);
    EXPECT_EQ(nav.label(), "Page 5/5");
}

// The report's plan: six acceleration slots a page, rows in order, the base row included, empty
// slots after it.
TEST(PicReport, LoadWritesTheAccelerationPagesWithTheBase) {
    struct Case {
        int nl, pages, lastPageRows;
    };
    for (const Case c : {Case{1, 1, 2}, Case{6, 2, 1}, Case{12, 3, 1}, Case{99, 17, 4}}) {
        SCOPED_TRACE(c.nl);
        SmallRun run(c.nl, 10);
        PicReport report(run.s);
        report.Load();
        const report::WavePagePlan& plan = run.s.wavePlan;
        ASSERT_EQ(plan.PageCount, c.pages);
        EXPECT_EQ(report.pages().wavePages, c.pages);
        EXPECT_EQ(plan.PageTitle[static_cast<std::size_t>(c.pages)], "加速度時刻歴波形　#" + std::to_string(c.pages));
        const auto& last = plan.PageChannel[static_cast<std::size_t>(c.pages)];
        // the base row nl + 1 stands in the last filled slot of the last page
        EXPECT_EQ(last[static_cast<std::size_t>(c.lastPageRows)], (c.nl + 1) * 10 + 1);
        for (int s = c.lastPageRows + 1; s <= 6; ++s) EXPECT_EQ(last[static_cast<std::size_t>(s)], 0) << s;
    }
}

// Panels moved and resized in the depth view before: the report lays them out afresh, in the
// default order, the three column panels 20 mm wide and the curve panels 35 mm.
TEST(PicReport, LoadLaysThePanelsOutAfresh) {
    SmallRun run(3, 10);
    report::PlotItemSettings& items = run.s.plotItems;
    items.ResetOrder();
    std::swap(items.ItemOrder[4], items.ItemOrder[5]);
    items.ItemWidth.fill(50.0f);
    PicReport(run.s).Load();
    for (int pos = 1; pos <= report::PlotItemSettings::kItems; ++pos)
        EXPECT_EQ(items.ItemOrder[static_cast<std::size_t>(pos)], report::PlotItemSettings::kDefaultOrder[static_cast<std::size_t>(pos - 1)]) << pos;
    for (int item = 1; item <= report::PlotItemSettings::kItems; ++item)
        EXPECT_EQ(items.ItemWidth[static_cast<std::size_t>(item)], item <= 3 ? 20.0f : 35.0f) << item;
}

// A range left from a deeper case: the bottom becomes the column's bottom and a top at or below
// it the surface, in metres and in equal division alike; the depth labels then name layers of
// this column only.
TEST(PicReport, DepthRangeFromADeeperCaseIsClampedIntoTheColumn) {
    for (int division : {0, 1}) {
        SCOPED_TRACE(division);
        SmallRun run(10);
        // Layers of the deeper case beyond this column's base row, still in the arrays.
        for (std::size_t i = 12; i <= 20; ++i) run.s.caseData.LayDepth[i] = 99.0f;
        report::DepthScale& d = run.s.depth;
        if (division == 1) {
            d.DepDivision = 1;
            for (std::size_t i = 0; i <= 20; ++i) {
                d.DepBoundary[i] = static_cast<float>(i);
                d.DepCenter[i] = static_cast<float>(i) - 0.5f;
            }
        }
        d.DepMin = 15;
        d.DepMax = 20;
        PicReport report(run.s);
        report.Load();
        EXPECT_EQ(d.DepMin, 0.0f);
        EXPECT_EQ(d.DepMax, 10.0f);  // bottom of layer 10, 10 m or boundary 10
        EXPECT_EQ(d.DepLength, 135.0f);
        platform::RecordingSurface page(1.0);
        report.DrawPicture(0, page);
        EXPECT_TRUE(HasText(page.ops(), "10.00"));
        EXPECT_FALSE(HasText(page.ops(), "99.00"));
    }
}

// The time of an acceleration maximum follows (j - 1) DT: stored step 26 of a 1 s sine at
// 0.01 s is its crest, at 0.25 s.
TEST(PicReport, TimeOfTheMaximumCountsFromTheFirstStoredStep) {
    SmallRun run(1, 200, 0.01f);
    PicReport report(run.s);
    report.Load();
    platform::RecordingSurface page(1.0);
    const int k = report.pages().WavePicBase + 1;
    report.DrawPicture(k, page);
    EXPECT_TRUE(HasText(page.ops(), "0.25s)"));
    EXPECT_FALSE(HasText(page.ops(), "0.26s)"));
    // Slot 2 holds the base node, row 2: amplitude 2 cm/s2.
    EXPECT_TRUE(HasText(page.ops(), "Layer No.2"));
    EXPECT_TRUE(HasText(page.ops(), "max=2.00 cm/s"));
}

// Font sizes are points on both depth pictures, the A3 one laid over a box of the A4 one's
// width included: depth labels, layer values, grid labels and panel titles 6 pt, the titles of
// the two layer-value panels 4.5 pt, the pore-pressure legend 5 pt, the page title 9 pt.
TEST(PicReport, DepthPictureTextsKeepTheirPointSizesOnBothPapers) {
    const struct {
        const char* text;
        double points;
    } texts[] = {
        {"深　度", 6}, {"(m)", 6}, {"   1.00", 6},        // depth panel: title, unit, a label
        {"120", 6}, {"1.80", 6},                         // layer values of Vs and density
        {"絶対加速度", 6}, {"(cm/s2)", 6}, {"間隙水圧", 6},  // curve panel titles
        {"せん断波速度", 4.5}, {"単位体積重量", 4.5},         // layer-value panel titles
        {"       有効上載圧", 5}, {"       解析結果", 5},     // pore-pressure legend, a point below its title
        {"最大応答値の深度分布図", 9},                          // page title
    };
    for (float length : {135.0f, 250.0f}) {
        SCOPED_TRACE(length);
        SmallRun run(10);
        run.s.depth.DepLength = length;
        PicReport report(run.s);
        report.Load();
        EXPECT_EQ(report.PictureOf(0).widthTwips, length > 150 ? 6386 : 9000);
        platform::RecordingSurface page(1.0);
        report.DrawPicture(0, page);
        const std::vector<platform::DrawOp> ops = OpsOf(page.ops());
        for (const auto& t : texts) {
            SCOPED_TRACE(t.text);
            int found = 0;
            for (const auto& op : ops)
                if (op.kind == platform::DrawOp::Kind::Text && op.text == t.text) {
                    ++found;
                    EXPECT_DOUBLE_EQ(op.state.fontSize, t.points);
                }
            EXPECT_GT(found, 0);
        }
        // every grid label of the curve panels 6 pt as well
        for (const auto& op : ops) {
            const bool number = !op.text.empty() && op.text.find_first_not_of("0123456789.") == std::string::npos;
            if (op.kind == platform::DrawOp::Kind::Text && number) {
                EXPECT_DOUBLE_EQ(op.state.fontSize, 6.0) << op.text;
            }
        }
    }
}

// The pore-pressure panel's legend on both depth pictures and both depth sheets, measured with
// the installed fonts. Each name stands on its own text line after the unit line, at the
// panel's left edge behind its blanks (7 on the picture, 12 on paper), a point smaller than the
// title (6 and 9 pt), on paper 1 mm lower. The line samples lie at fixed heights below the top
// of the frames (HT, 400 twips of the picture: 13.2 mm on A4, 18.6 mm on A3), with the pen of
// the panel's curves; the dashed one runs 2 mm on, 1 mm off from its start.
TEST(PicReport, PorePressureLegendStandsOnTheTextLinesAfterTheUnit) {
    using Pieces = std::vector<std::pair<double, double>>;  // mm from the panel's left edge
    const struct Case {
        const char* what;
        float length;  // of the depth axis: past 150 mm the page is A3 portrait
        bool paper;
        double frameTop;
        const char *overburden, *result;
        double points, drop, pen;
        double dashedAt, solidAt;
        Pieces dashed, solid;
    } cases[] = {
        {"A4 picture", 135, false, 400 * 297 / 9000.0, "       有効上載圧", "       解析結果", 5, 0, 3, 11, 14,
         {{3, 5}, {6, 8}, {9, 10}}, {{3, 10}}},
        {"A3 picture", 250, false, 400 * 297 / 6386.0, "       有効上載圧", "       解析結果", 5, 0, 3, 11, 14,
         {{3, 5}, {6, 8}, {9, 10}}, {{3, 10}}},
        {"A4 paper", 135, true, 400 * 297 / 9000.0, "            有効上載圧", "            解析結果", 8, 1, 6, 10, 13,
         {{5, 7}, {8, 10}, {11, 13}, {14, 15}}, {{5, 15}}},
        {"A3 paper", 250, true, 400 * 297 / 6386.0, "            有効上載圧", "            解析結果", 8, 1, 6, 10, 13,
         {{5, 7}, {8, 10}, {11, 13}, {14, 15}}, {{5, 15}}},
    };
    constexpr double kLeft = 245;  // the ninth panel: 10 + 3 x 20 + 5 x 35 mm
    constexpr double kSame = 1e-4;  // mm; the samples are cut in single precision
    const platform::FontTextMetrics fonts;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SmallRun run(10);
        run.s.depth.DepLength = k.length;
        PicReport report(run.s);
        report.Load();
        // The page and a surface of its units that measures its texts.
        const PictureSetup picture = report.PictureOf(0);
        platform::RecordingSurface measure(k.paper ? testing::kTwipsPerMm : picture.widthTwips / 297.0, &fonts);
        std::vector<platform::DrawOp> ops;
        if (k.paper) {
            RecordingSheets sheets(&fonts);
            ASSERT_TRUE(report.Print(sheets));
            ops = OpsOf(sheets.sheets.at(0).ops);
        } else {
            platform::RecordingSurface page(measure.twipsPerUnit(), &fonts);
            report.DrawPicture(0, page);
            ops = OpsOf(page.ops());
        }
        auto inPanel = [&](const platform::DrawOp& op) { return op.x1 >= kLeft - kSame && op.x1 < kLeft + 35; };
        auto textOp = [&](const std::string& t) {
            for (const auto& op : ops)
                if (op.kind == platform::DrawOp::Kind::Text && op.text == t && inPanel(op)) return op;
            ADD_FAILURE() << "no text \"" << t << "\" in the panel";
            return platform::DrawOp{};
        };
        auto lineHeight = [&](const platform::DrawOp& op) {
            measure.setState(op.state);
            return measure.textHeight(op.text);
        };
        const platform::DrawOp unit = textOp("(kN/m2)");
        const platform::DrawOp first = textOp(k.overburden), second = textOp(k.result);
        EXPECT_NEAR(first.x1, kLeft, kSame);
        EXPECT_NEAR(second.x1, kLeft, kSame);
        EXPECT_NEAR(first.y1, unit.y1 + lineHeight(unit) + k.drop, kSame);
        EXPECT_NEAR(second.y1, first.y1 + lineHeight(first), kSame);
        EXPECT_DOUBLE_EQ(first.state.fontSize, k.points);
        EXPECT_DOUBLE_EQ(second.state.fontSize, k.points);

        // The samples: the pieces drawn along their heights in the panel.
        auto piecesAt = [&](double at) {
            Pieces out;
            for (const auto& op : ops)
                if (op.kind == platform::DrawOp::Kind::Line && inPanel(op) && std::abs(op.y1 - (k.frameTop + at)) < kSame &&
                    std::abs(op.y2 - op.y1) < kSame) {
                    out.emplace_back(op.x1 - kLeft, op.x2 - kLeft);
                    EXPECT_EQ(op.state.penWidth, k.pen);
                    EXPECT_EQ(op.state.penUnit, platform::WidthUnit::Device);
                }
            return out;
        };
        for (const auto& [at, want] : {std::pair{k.dashedAt, k.dashed}, std::pair{k.solidAt, k.solid}}) {
            SCOPED_TRACE(at);
            const Pieces got = piecesAt(at);
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_NEAR(got[i].first, want[i].first, kSame) << i;
                EXPECT_NEAR(got[i].second, want[i].second, kSame) << i;
            }
        }

        // The text boxes of the names' glyphs (after their blanks) and of the page's other
        // texts: on paper they meet nothing; on a picture, whose points are larger against the
        // page, the lines after the unit reach down to the grid labels over the plot, and they
        // meet those only.
        auto box = [&](const platform::DrawOp& op) {
            measure.setState(op.state);
            const std::size_t ink = op.text.find_first_not_of(' ');
            const double from = op.x1 + measure.textWidth(op.text.substr(0, ink));
            return std::array<double, 4>{from, op.y1, op.x1 + measure.textWidth(op.text), op.y1 + measure.textHeight(op.text)};
        };
        for (const platform::DrawOp& name : {first, second}) {
            const auto a = box(name);
            for (const auto& op : ops) {
                if (op.kind != platform::DrawOp::Kind::Text || op.text == first.text || op.text == second.text) continue;
                const auto b = box(op);
                const bool meet = a[0] < b[2] - kSame && b[0] < a[2] - kSame && a[1] < b[3] - kSame && b[1] < a[3] - kSame;
                const bool gridLabel = op.text.find_first_not_of("0123456789.") == std::string::npos &&
                                       std::abs(op.y1 - (k.frameTop + kHeaderHeight - 3)) < kSame;
                EXPECT_FALSE(meet && (k.paper || !gridLabel)) << "\"" << name.text << "\" meets \"" << op.text << "\"";
            }
        }
    }
}

// The depth page on A3 portrait after a long depth axis, and every later sheet A3 portrait
// too. A short axis: the depth page on A4 landscape, every later sheet A4 portrait.
TEST(PicReport, PrintedSheetsAfterTheDepthPageKeepItsPaperInPortrait) {
    for (float length : {200.0f, 0.0f}) {
        SCOPED_TRACE(length);
        SmallRun run(10);
        run.s.depth.DepLength = length;
        PicReport report(run.s);
        report.Load();
        RecordingSheets sheets;
        ASSERT_TRUE(report.Print(sheets));
        ASSERT_EQ(sheets.sheets.size(), 5u);
        EXPECT_TRUE(sheets.ended);
        const platform::PaperSetup depth = sheets.sheets[0].paper;
        if (length > 150) EXPECT_EQ(depth, (platform::PaperSetup{8, false}));
        else EXPECT_EQ(depth, (platform::PaperSetup{9, true}));
        const int later = length > 150 ? 8 : 9;
        for (std::size_t i = 1; i < sheets.sheets.size(); ++i)
            EXPECT_EQ(sheets.sheets[i].paper, (platform::PaperSetup{later, false})) << i;
        for (const auto& sheet : sheets.sheets) EXPECT_FALSE(sheet.ops.empty());
    }
}

// The picture pages are drawn from the state of the load only: printing leaves every one of
// them exactly as it was.
TEST(PicReport, PicturesAreTheSameAfterPrinting) {
    SmallRun run(12);
    PicReport report(run.s);
    report.Load();
    auto recordAll = [&] {
        std::vector<std::unique_ptr<platform::RecordingSurface>> pages;
        for (int k = 0; k <= report.pages().LastPicPage; ++k) {
            pages.push_back(std::make_unique<platform::RecordingSurface>(1.0));
            report.DrawPicture(k, *pages.back());
        }
        return pages;
    };
    const auto before = recordAll();
    RecordingSheets sheets;
    ASSERT_TRUE(report.Print(sheets));
    const auto after = recordAll();
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        EXPECT_FALSE(before[k]->ops().empty()) << k;
        EXPECT_TRUE(SameOps(before[k]->ops(), after[k]->ops())) << "picture " << k;
    }
}

// A printer that fails after two sheets: the command stops there and ends the document.
TEST(PicReport, APrinterFaultStopsThePrintAndEndsTheDocument) {
    SmallRun run(10);
    PicReport report(run.s);
    report.Load();
    RecordingSheets sheets;
    sheets.failAtPage = true;
    sheets.failAfter = 2;
    EXPECT_FALSE(report.Print(sheets));
    EXPECT_TRUE(sheets.ended);
    EXPECT_EQ(sheets.sheets.size(), 2u);
}

// Every picture page rendered to PNG and the whole report printed to PDF, in
// build/picreport-output for a person to look at.
TEST(PicReport, EveryPageRendersToPngAndTheReportToPdf) {
    const fs::path out = MORV_PICREPORT_OUTPUT;
    fs::create_directories(out);
    SmallRun run(12);
    PicReport report(run.s);
    report.Load();
    for (int k = 0; k <= report.pages().LastPicPage; ++k) {
        const PictureSetup p = report.PictureOf(k);
        constexpr double kDpi = 192;  // twice the screen's pixels, fonts alike
        platform::ImageSurface img(static_cast<int>(p.widthTwips / 1440.0 * kDpi),
                                   static_cast<int>(p.heightTwips / 1440.0 * kDpi), p.units,
                                   platform::MakeRgb(255, 255, 255), kDpi);
        img.clear();
        report.DrawPicture(k, img);
        const QImage& image = img.image();
        int ink = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) ink += image.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_GT(ink, 200) << "picture " << k;
        const fs::path png = out / ("picreport_p" + std::to_string(k) + ".png");
        EXPECT_TRUE(image.save(QString::fromStdString(png.string()))) << png;
    }
    // A long depth axis: the depth page on an A3 picture.
    {
        SmallRun deep(12);
        deep.s.depth.DepLength = 250;
        PicReport a3(deep.s);
        a3.Load();
        const PictureSetup p = a3.PictureOf(0);
        EXPECT_EQ(p.heightTwips, 9000);
        platform::ImageSurface img(p.widthTwips * 192 / 1440, p.heightTwips * 192 / 1440, p.units,
                                   platform::MakeRgb(255, 255, 255), 192);
        img.clear();
        a3.DrawPicture(0, img);
        EXPECT_TRUE(img.image().save(QString::fromStdString((out / "picreport_a3_p0.png").string())));
    }
    const fs::path pdf = out / "picreport.pdf";
    fs::remove(pdf);
    {
        QPdfWriter writer(QString::fromStdString(pdf.string()));
        platform::PaperSurface paper(writer, platform::FigureUnits::millimetres());
        PaperSheets sheets(paper);
        ASSERT_TRUE(report.Print(sheets));
    }
    const std::string info = morv::testing::RunCommand("pdfinfo -f 1 -l 7 '" + pdf.string() + "' 2>/dev/null");
    EXPECT_NE(info.find("Pages:           7"), std::string::npos) << info;
    // the depth page on A4 landscape, the rest A4 portrait
    EXPECT_NE(info.find("Page    1 size:  842 x 595 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    7 size:  595 x 842 pts"), std::string::npos) << info;
    const std::string text = morv::testing::RunCommand("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    EXPECT_NE(text.find("応力ひずみ関係と応力経路 #3"), std::string::npos);
    // three acceleration pages, their titles in order (the layout writes the ideographic space
    // as blanks)
    std::size_t at = 0;
    for (const char* page : {"#1", "#2", "#3"}) {
        at = text.find("加速度時刻歴波形", at);
        ASSERT_NE(at, std::string::npos) << page;
        at = text.find(page, at);
        ASSERT_NE(at, std::string::npos) << page;
    }
}


// The grid labels over the depth page's panels, on the picture and on the printed sheet: each
// panel's labels stand a digit of their font apart from one another and from every label of
// the neighbouring panels, whatever width the axis settings gave the curve panels since the
// load (their automatic axes put 0 an eighth of the panel in, and the last line near its right
// frame: narrowed to 8 mm, the last label of a panel, kept inside its frame, ended a quarter of
// a millimetre before the next panel's "0"); a panel too narrow to hold a label a digit inside
// its frame writes none.
TEST(PicReport, GridLabelsOfNeighbouringPanelsStandADigitApartOnThePictureAndTheSheet) {
    for (const float width : {35.0f, 12.0f, 8.0f, 1.0f}) {
        SCOPED_TRACE(std::to_string(int(width)) + " mm curve panels");
        SmallRun run(5);
        PicReport report(run.s);
        report.Load();
        for (int item = 4; item <= 11; ++item) run.s.plotItems.ItemWidth[std::size_t(item)] = width;
        // the panels' left edges from 10 mm, then the right edge of the last
        std::vector<double> edges{10};
        for (int p = 1; p <= 9; ++p)
            edges.push_back(edges.back() + run.s.plotItems.ItemWidth[std::size_t(run.s.plotItems.ItemOrder[std::size_t(p)])]);
        constexpr double kPlotTop = 400 * 297.0 / 9000 + 18.5;  // A4: the frames 13.2 mm down, the header band
        // the picture: 9000 twips for its 297 units
        platform::RecordingSurface picture(9000.0 / 297);
        report.DrawPicture(0, picture);
        {
            SCOPED_TRACE("picture");
            morv::testing::ExpectLabelsADigitApart(
                morv::testing::PanelLabelsOf(OpsOf(picture.ops()), picture, kPlotTop, edges), 1e-6);
        }
        RecordingSheets sheets;
        ASSERT_TRUE(report.Print(sheets, {1}));
        ASSERT_EQ(sheets.sheets.size(), 1u);
        platform::RecordingSurface measure(testing::kTwipsPerMm);
        {
            SCOPED_TRACE("sheet");
            morv::testing::ExpectLabelsADigitApart(
                morv::testing::PanelLabelsOf(OpsOf(sheets.sheets[0].ops), measure, kPlotTop, edges), 1e-6);
        }
    }
}

}  // namespace
}  // namespace morv::picreport
