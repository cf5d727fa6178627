// Every figure of the results, fed stored results whose largest value runs from an ordinary one
// up to the largest float: the result report, the depth view on screen and printed, the
// time-history viewer and the stress-strain viewer on the window and on paper, the picture-box
// report's pictures and printed sheets, and the input-motion dialog's wave preview. Each is
// built with a bounded recording whose every coordinate is finite, shows the same on screen and
// in a PDF that pdftoppm opens without a word, keeps its titles, and says in each panel whose
// values it cannot place that they are too large to draw - in exactly the panels whose scale
// single precision cannot hold.
#include <gtest/gtest.h>

#include <QPdfWriter>

#include <unistd.h>

#include <cmath>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/wave_preview.h"
#include "histories/str_loops.h"
#include "histories/str_panels.h"
#include "histories/th_viewer.h"
#include "picreport/pic_report.h"
#include "picreport/tests/pic_fixture.h"
#include "platform/draw_recording.h"
#include "platform/preview_document.h"
#include "platform/tests/figure_checks.h"
#include "report/report_builder.h"
#include "resultwin/depth_view.h"

namespace morv::picreport {
namespace {

using morv::testing::kFigurePeaks;
using morv::testing::RecordedFigure;
using platform::DrawList;
using platform::FigureUnits;
using platform::RecordingSurface;

namespace fs = std::filesystem;

constexpr int kLayers = 2;  // two layers over the base: three nodes, two loops
constexpr double kTwipsPerMm = 1440 / 25.4;

// The small run of the picture-box report's tests with every history of every kind and row
// scaled so that its largest value is `peak` (stored units), reached at the quarter period, and
// every maximum |peak|.
testing::SmallRun RunWithPeak(float peak) {
    testing::SmallRun r(kLayers);
    const int steps = r.s.results.ResStepCount();
    for (int slot = 1; slot <= steps; ++slot) {
        const double w = slot == 26 ? 1.0 : std::sin(2 * M_PI * (slot - 1) * 0.01);
        for (int kind = 1; kind <= 9; ++kind)
            for (int row = 1; row <= kLayers + 1; ++row) r.set(kind, row, slot, static_cast<float>(peak * w));
    }
    for (int kind = 1; kind <= 9; ++kind)
        for (int row = 1; row <= kLayers + 1; ++row) r.setMax(kind, row, std::fabs(peak));
    r.s.results.setRunDT(0.01f);
    return r;
}

fs::path PdfPath(const char* name) {
    return fs::temp_directory_path() / (std::string("morv_peaks_") + name + "_" + std::to_string(::getpid()) + ".pdf");
}

// A text of a figure as drawn: its top-left corner and its width (by the recording's metrics),
// in the figure's units.
struct PlacedText {
    std::string text;
    double x = 0, y = 0, width = 0;
};

// What a figure gave for one peak: its recording, its texts, and every figure other than a
// text (lines, rectangles, fills and polylines) with its coordinates in twips, figure after
// figure and picture after picture.
struct Drawn {
    RecordedFigure recorded;
    std::vector<std::string> texts;  // every text drawn
    std::vector<std::vector<PlacedText>> placed;  // the texts of each picture or page
    std::vector<platform::DrawOp> shapes;
    bool has(const std::string& t) const {
        for (const std::string& s : texts)
            if (s == t) return true;
        return false;
    }
};

// One picture or page of a figure drawn in units of `twipsPerUnit` twips.
void Collect(const DrawList& list, Drawn& d, double twipsPerUnit) {
    static const platform::FixedTextMetrics metrics;
    d.recorded.add(list);
    d.placed.emplace_back();
    for (std::size_t i = 0; i < list.size(); ++i) {
        platform::DrawOp op = list[i];
        if (op.kind == platform::DrawOp::Kind::Text) {
            d.texts.push_back(op.text);
            const double width = metrics.widthTwips(op.text, op.state.fontName, op.state.fontSize) / twipsPerUnit;
            d.placed.back().push_back({op.text, op.x1, op.y1, width});
        } else {
            // in twips, so that one tolerance serves every figure
            op.state = {};
            for (double* c : {&op.x1, &op.y1, &op.x2, &op.y2}) *c *= twipsPerUnit;
            for (platform::FigurePoint& q : op.points) q = {q.x * twipsPerUnit, q.y * twipsPerUnit};
            d.shapes.push_back(std::move(op));
        }
    }
}

// The figures. Each draws itself for a run, checks itself on screen and in a PDF, and gives
// what it recorded.
struct Figure {
    const char* name;
    std::function<Drawn(testing::SmallRun&)> draw;
    std::vector<std::size_t> words;   // panels saying their values are too large, per peak
    std::vector<std::string> titles;  // texts drawn whatever the peak
};

// The result report's document built for a run, its pages recorded.
Drawn RecordedReport(testing::SmallRun& r, platform::PreviewDocument& doc) {
    Drawn d;
    app::Session& s = r.s;
    report::ResultReport report({s.caseData, s.results, s.plotItems, s.depth, s.wavePlan});
    report.Load();
    report.BuildReport(doc);
    for (int page = 1; page <= doc.pageCount(); ++page) Collect(doc.page(page).ops, d, 1);
    return d;
}

Drawn TheReport(testing::SmallRun& r) {
    platform::PreviewDocument doc;
    Drawn d = RecordedReport(r, doc);
    for (int page = 1; page <= doc.pageCount(); ++page) {
        const QImage shown = doc.renderPage(page, 30);
        EXPECT_FALSE(shown.isNull());
    }
    const fs::path pdf = PdfPath("report");
    std::string error;
    EXPECT_TRUE(doc.exportPdf(pdf, &error)) << error;
    morv::testing::ExpectAPdfThatOpens(pdf);
    // every page of it
    const fs::path pages = pdf.string() + "-pages";
    fs::create_directories(pages);
    EXPECT_EQ(morv::testing::RunCommand("pdftoppm -r 20 -png '" + pdf.string() + "' '" + (pages / "p").string() + "' 2>&1"),
              "");
    EXPECT_EQ(std::distance(fs::directory_iterator(pages), fs::directory_iterator()), doc.pageCount());
    fs::remove_all(pages);
    fs::remove(pdf);
    return d;
}

// The depth view loaded and activated as the window does, each panel drawn on a recording.
struct ActiveView {
    explicit ActiveView(app::Session& s) : view({s.caseData, s.results, s.plotItems, s.depth}) {
        view.Load();
        view.Activate([this](int item, resultwin::PanelSize) -> platform::DrawSurface& {
            auto& p = panels[item];
            p = std::make_unique<RecordingSurface>();
            return *p;
        });
    }
    resultwin::DepthView view;
    std::map<int, std::unique_ptr<RecordingSurface>> panels;
};

Drawn TheDepthViewOnScreen(testing::SmallRun& r) {
    Drawn d;
    ActiveView v(r.s);
    for (const auto& [item, panel] : v.panels) {
        Collect(panel->ops(), d, 1);
        const resultwin::PanelSize size = v.view.Size(item);
        morv::testing::ExpectSoundOnScreenAndPaper(panel->ops(), FigureUnits::user(0, 0, size.width, size.height),
                                                   int(size.width / 15), int(size.height / 15), {9, false});
    }
    return d;
}

Drawn TheDepthViewPrinted(testing::SmallRun& r) {
    Drawn d;
    ActiveView v(r.s);
    resultwin::DepthView& view = v.view;
    RecordingSurface sheet(kTwipsPerMm);
    view.PrintFigure(sheet);
    Collect(sheet.ops(), d, kTwipsPerMm);
    morv::testing::ExpectSoundOnScreenAndPaper(sheet.ops(), FigureUnits::millimetres(), 1123, 794, view.PrintPaper());
    const fs::path pdf = PdfPath("depth");
    {
        QPdfWriter writer(QString::fromStdString(pdf.string()));
        std::string error;
        EXPECT_TRUE(resultwin::PrintFigureOn(view, writer, &error)) << error;
    }
    morv::testing::ExpectAPdfThatOpens(pdf);
    fs::remove(pdf);
    return d;
}

// The viewer's page of the surface row's acceleration, displacement, stress, strain,
// pore-pressure ratio and velocity, on the window (page millimetres) or on paper.
Drawn TheViewer(testing::SmallRun& r, histories::WaveViewer::Target target) {
    Drawn d;
    app::Session& s = r.s;
    report::WavePagePlan& plan = s.wavePlan;
    plan.PageCount = 1;
    plan.PageWaves[1] = 6;
    plan.PageOrient[1] = 1;
    const int codes[] = {11, 13, 14, 15, 17, 18};
    for (int slot = 1; slot <= 6; ++slot) plan.PageChannel[1][std::size_t(slot)] = std::int16_t(codes[slot - 1]);
    histories::WaveViewer viewer(s.caseData, s.results, plan);
    // the window's page and the sheet, both in millimetres
    RecordingSurface page(kTwipsPerMm);
    viewer.DrawPageOn(page, target);
    Collect(page.ops(), d, kTwipsPerMm);
    morv::testing::ExpectSoundOnScreenAndPaper(page.ops(), FigureUnits::user(0, 0, 210, 296), 794, 1123, {9, false});
    return d;
}

// Both loops of each layer, on paper (millimetres) or on a page picture.
Drawn TheLoopViewer(testing::SmallRun& r, int outTarget) {
    Drawn d;
    histories::LoopViewState list;
    list.selectAll(kLayers);
    list.rebuildList(kLayers);
    histories::LoopPanels panels(r.s.caseData, r.s.results);
    panels.OutTarget = outTarget;
    // millimetres on paper, the picture's own unit on a page picture
    const double unit = outTarget == 1 ? kTwipsPerMm : histories::kPictureUnitX;
    RecordingSurface page(unit);
    page.setFontName(histories::kLoopFace);
    panels.DrawPage(page, list, 1, 70, 270);
    Collect(page.ops(), d, unit);
    const FigureUnits units =
        outTarget == 1 ? FigureUnits::user(0, 0, 210, 297)
                       : FigureUnits::user(0, 0, histories::kPictureWidthTwips / histories::kPictureUnitX,
                                           histories::kPictureHeightTwips / histories::kPictureUnitY);
    morv::testing::ExpectSoundOnScreenAndPaper(page.ops(), units, 426, 600, {9, false});
    return d;
}

Drawn ThePictures(testing::SmallRun& r) {
    Drawn d;
    PicReport report(r.s);
    report.Load();
    for (int k = 0; k < report.pages().total(); ++k) {
        const PictureSetup p = report.PictureOf(k);
        const double unit = p.widthTwips / p.units.width;
        RecordingSurface picture(unit);
        report.DrawPicture(k, picture);
        Collect(picture.ops(), d, unit);
        morv::testing::ExpectSoundOnScreenAndPaper(picture.ops(), p.units, p.widthTwips / 15, p.heightTwips / 15,
                                                   report.PaperOf(k));
    }
    return d;
}

// The picture-box report loaded for a run and printed on recorded sheets.
Drawn RecordedSheets(PicReport& report) {
    Drawn d;
    report.Load();
    testing::RecordingSheets sheets;
    EXPECT_TRUE(report.Print(sheets));
    for (const auto& sheet : sheets.sheets) Collect(sheet.ops, d, kTwipsPerMm);
    return d;
}

Drawn TheSheets(testing::SmallRun& r) {
    PicReport report(r.s);
    Drawn d = RecordedSheets(report);
    const fs::path pdf = PdfPath("sheets");
    {
        QPdfWriter writer(QString::fromStdString(pdf.string()));
        platform::PaperSurface paper(writer, FigureUnits::millimetres());
        PaperSheets printed(paper);
        EXPECT_TRUE(report.Print(printed));
    }
    morv::testing::ExpectAPdfThatOpens(pdf);
    fs::remove(pdf);
    return d;
}

// The wave of the run's surface acceleration, as read from a wave file, in the preview.
Drawn ThePreview(testing::SmallRun& r) {
    Drawn d;
    app::WavePreviewPlan plan;
    plan.count = r.s.results.ResStepCount();
    plan.dt = 0.01f;
    plan.tend = 2;
    plan.steps = 200;
    plan.width = 200;
    app::WaveBuffer buffer;
    for (int i = 1; i <= plan.count; ++i) {
        buffer(i) = r.s.results.ResHistory(app::ResAcc, 1, i);
        plan.maxAbs = std::max(plan.maxAbs, std::fabs(buffer(i)));
    }
    buffer.maxAbs = plan.maxAbs;
    plan.label = "max= ...";
    RecordingSurface picture;
    app::DrawWavePreview(picture, plan, buffer);
    Collect(picture.ops(), d, 1);
    morv::testing::ExpectSoundOnScreenAndPaper(picture.ops(), app::WavePreviewUnits(plan), 600, 200, {9, true});
    return d;
}

// The figures, with the panels of each that say their values are too large to draw, per peak
// of kFigurePeaks:
//  * the depth panels' automatic axis 1.3 x the peak x the factor (100 for accelerations,
//    velocities and displacements to cm, 1 for stress, strain and pore pressure) holds up
//    to 1.3 x 2.6e38 = 3.38e38; 1.3 x 3e38 is beyond the largest float (3.4028e38);
//  * the amplitude of a history panel rounds the peak up (x 100 where the unit is cm): 3e38
//    for 2.6e38, but 4e38 for 3e38 of a stress, and nothing for 3e40;
//  * the loops' axes 1.1 x the peak: 3.3e38 for 3e38, beyond single precision for the
//    largest float.
// Report: six depth panels, two layers of two loops, three acceleration panels.
std::vector<Figure> Figures() {
    const std::vector<std::size_t> report{0, 0, 0, 6 + 0 + 3, 6 + 4 + 3, 6 + 4 + 3};
    return {
        {"the result report", TheReport, report, {"絶対加速度", "せん断ひずみ γ(%)", "Layer No. 3", "加"}},
        // every panel of the view is drawn on screen, the hidden ones too: five node panels
        {"the depth view on screen", TheDepthViewOnScreen, {0, 0, 0, 8, 8, 8}, {"最大加速度", "最大ひずみ"}},
        {"the depth view printed", TheDepthViewPrinted, {0, 0, 0, 6, 6, 6}, {"最大加速度", "最大ひずみ"}},
        // acceleration, displacement, velocity (x 100), stress, strain; the pore-pressure ratio
        // is the history over its own largest value
        {"the time-history viewer's window", [](testing::SmallRun& r) { return TheViewer(r, histories::WaveViewer::Window); },
         {0, 0, 0, 5, 5, 5}, {"Layer No.1", "速"}},
        {"the time-history viewer on paper", [](testing::SmallRun& r) { return TheViewer(r, histories::WaveViewer::Printer); },
         {0, 0, 0, 5, 5, 5}, {"Layer No. 1", "速"}},
        {"the stress-strain viewer on paper", [](testing::SmallRun& r) { return TheLoopViewer(r, 1); },
         {0, 0, 0, 0, 4, 4}, {"1層目", "せん断ひずみ γ(%)"}},
        {"the stress-strain viewer's pictures", [](testing::SmallRun& r) { return TheLoopViewer(r, 0); },
         {0, 0, 0, 0, 4, 4}, {"2層目", "せん断ひずみ γ(%)"}},
        {"the picture-box report's pictures", ThePictures, report, {"絶対加速度", "Layer No.3"}},
        {"the picture-box report's sheets", TheSheets, report, {"絶対加速度", "Layer No. 3"}},
        {"the wave preview", ThePreview, {0, 0, 0, 0, 0, 0}, {"波形データ→"}},
    };
}

TEST(FigurePeaks, EveryFigureOfTheResultsIsBoundedAndSaysWhichPanelsItCannotDraw) {
    for (const Figure& f : Figures())
        for (std::size_t k = 0; k < std::size(kFigurePeaks); ++k) {
            SCOPED_TRACE(std::string(f.name) + ", " + kFigurePeaks[k].name);
            testing::SmallRun r = RunWithPeak(kFigurePeaks[k].value);
            const Drawn d = f.draw(r);
            morv::testing::ExpectBoundedAndFinite(d.recorded);
            EXPECT_EQ(d.recorded.words, f.words[k]);
            for (const std::string& t : f.titles) EXPECT_TRUE(d.has(t)) << t;
            // the settings keep no axis that is not a number of single precision
            for (int item = 1; item <= report::PlotItemSettings::kItems; ++item) {
                const auto i = std::size_t(item);
                EXPECT_TRUE(std::isfinite(r.s.plotItems.ItemMax[i]) && std::isfinite(r.s.plotItems.ItemMin[i]) &&
                            std::isfinite(r.s.plotItems.ItemInterval[i]))
                    << item;
            }
        }
}

// Whether two figures other than texts are the same to within two twips and a hundred-thousandth
// of their coordinates.
::testing::AssertionResult SameShapes(const std::vector<platform::DrawOp>& a, const std::vector<platform::DrawOp>& b) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " figures against " << b.size();
    const auto near = [](double u, double v) { return std::fabs(u - v) <= 2 + 1e-5 * std::max(std::fabs(u), std::fabs(v)); };
    for (std::size_t i = 0; i < a.size(); ++i) {
        const platform::DrawOp &p = a[i], &q = b[i];
        bool same = p.kind == q.kind && p.points.size() == q.points.size() && near(p.x1, q.x1) && near(p.y1, q.y1) &&
                    near(p.x2, q.x2) && near(p.y2, q.y2);
        for (std::size_t k = 0; same && k < p.points.size(); ++k)
            same = near(p.points[k].x, q.points[k].x) && near(p.points[k].y, q.points[k].y);
        if (!same)
            return ::testing::AssertionFailure() << "figure " << i << ": (" << p.x1 << ", " << p.y1 << ")-(" << p.x2 << ", "
                                                 << p.y2 << ") against (" << q.x1 << ", " << q.y1 << ")-(" << q.x2 << ", "
                                                 << q.y2 << ")";
    }
    return ::testing::AssertionSuccess();
}

// A figure is drawn to scale: values 1e36 times as large - a peak of 2.6e36, 2.6e38 in cm and
// so within single precision, against one of 2.6 - give the same lines, frames, ticks and
// curves; only the numbers written on them differ (and so may how many of them have room). So
// it is whatever the peak, as long as the figure's scales fit: the span of an axis from -0.195
// to 1.3 times the peak, 4e38 in cm, is beyond single precision although its limits are not,
// and the band of a history reaches 3e38, whose ticks stand at twice and half of 1.5e38.
TEST(FigurePeaks, ValuesAsLargeAsTheScalesHoldDrawTheFigureOfOrdinaryValues) {
    for (const Figure& f : Figures()) {
        SCOPED_TRACE(f.name);
        testing::SmallRun ordinary = RunWithPeak(2.6f), large = RunWithPeak(2.6e36f);
        const Drawn a = f.draw(ordinary), b = f.draw(large);
        EXPECT_EQ(b.recorded.words, 0u);
        EXPECT_TRUE(SameShapes(a.shapes, b.shapes));
    }
}

// Whether a text is a number as the figures write them: digits with a sign, a point, an
// exponent, blanks around.
bool IsNumber(const std::string& t) {
    return !t.empty() && t.find_first_of("0123456789") != std::string::npos &&
           t.find_first_not_of("0123456789+-.E ") == std::string::npos;
}

// The numbers of a figure stand apart: on one line of a picture no number runs into the next
// one (by the recording's metrics), and none is written with more digits than single
// precision holds.
void ExpectNumbersApart(const Drawn& d) {
    for (std::size_t k = 0; k < d.placed.size(); ++k) {
        std::vector<PlacedText> numbers;
        for (const PlacedText& t : d.placed[k])
            if (IsNumber(t.text)) numbers.push_back(t);
        std::sort(numbers.begin(), numbers.end(),
                  [](const PlacedText& a, const PlacedText& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
        int overlaps = 0;
        for (std::size_t i = 1; i < numbers.size(); ++i) {
            const PlacedText &a = numbers[i - 1], &b = numbers[i];
            if (a.y == b.y && b.x < a.x + a.width - 1e-6) {
                if (++overlaps <= 3)
                    ADD_FAILURE() << "picture " << k + 1 << ": \"" << a.text << "\" at " << a.x << " runs into \"" << b.text
                                  << "\" at " << b.x;
            }
        }
        EXPECT_EQ(overlaps, 0) << "picture " << k + 1;
    }
    for (const std::string& t : d.texts) {
        std::size_t run = 0, longest = 0;
        for (const char c : t) longest = std::max(longest, run = std::isdigit(static_cast<unsigned char>(c)) ? run + 1 : 0);
        EXPECT_LE(longest, 8u) << t;
    }
}

TEST(FigurePeaks, NumbersWrittenOnEveryFigureStandApartWhateverThePeak) {
    for (const Figure& f : Figures()) {
        for (const auto& peak : kFigurePeaks) {
            SCOPED_TRACE(std::string(f.name) + ", " + peak.name);
            testing::SmallRun r = RunWithPeak(peak.value);
            ExpectNumbersApart(f.draw(r));
        }
        // and the values of the column written in its panels: a Vs of 2.31e10 m/s, a unit
        // weight of 3e7 g/cm3
        SCOPED_TRACE(std::string(f.name) + ", a column of huge values");
        testing::SmallRun r = RunWithPeak(1.0f);
        r.s.caseData.LayVs[1] = 2.31e10f;
        r.s.caseData.LayGamma[std::size_t(kLayers + 1)] = 3e7f;
        ExpectNumbersApart(f.draw(r));
    }
}

// The time axes at their longest: a record of n steps of dt, every page as long as the page
// plan editor lets it be (99 records). Each axis carries no more ticks than its 160 mm have
// room for, a tick every 0.1 mm, and its labels stand apart: the report's ticks fall every step
// where a second is less than a step, the viewer's every 100 steps.
TEST(FigureAxes, TimeAxesAtTheirLongestCarryTheTicksTheyHaveRoomFor) {
    struct Record {
        const char* name;
        int steps;
        float dt;
    };
    const Record records[] = {
        {"a record of 65536 steps of 0.01 s", 65536, 0.01f},
        {"a record of 5000 steps of 2 s", 5000, 2.0f},
    };
    struct Axes {
        const char* name;
        std::function<Drawn(testing::SmallRun&)> draw;
        int axes;  // time axes drawn
    };
    const Axes figures[] = {
        {"the result report", TheReport, 3},
        {"the time-history viewer's window", [](testing::SmallRun& r) { return TheViewer(r, histories::WaveViewer::Window); }, 6},
        {"the time-history viewer on paper", [](testing::SmallRun& r) { return TheViewer(r, histories::WaveViewer::Printer); }, 6},
        {"the picture-box report's sheets", TheSheets, 3},
    };
    constexpr double kTickRoom = 0.1 * kTwipsPerMm;
    for (const Record& rec : records)
        for (const Axes& f : figures) {
            SCOPED_TRACE(std::string(f.name) + ", " + rec.name);
            testing::SmallRun r(kLayers, rec.steps, rec.dt);
            r.s.results.setRunDT(rec.dt);
            for (int page = 1; page <= report::WavePagePlan::kMaxIndex; ++page)
                r.s.wavePlan.PageLength[std::size_t(page)] = 99.0f * float(rec.steps) * rec.dt;
            const Drawn d = f.draw(r);
            // ticks: vertical lines of 2 mm or less
            std::size_t ticks = 0;
            for (const platform::DrawOp& op : d.shapes)
                ticks += op.kind == platform::DrawOp::Kind::Line && op.x1 == op.x2 && op.y1 != op.y2 &&
                         std::fabs(op.y2 - op.y1) <= 2 * kTwipsPerMm + 1;
            EXPECT_LE(ticks, std::size_t(f.axes * (160 * kTwipsPerMm / kTickRoom + 1)));
            ExpectNumbersApart(d);
        }
}

// The seconds written under a time axis, read from a recorded page: the rows of two or more
// whole numbers that stand on one line of a page that has a time axis ("時間 (s)"), each row in
// the order it runs along the axis.
std::vector<std::vector<long long>> SecondsRows(const Drawn& d) {
    std::vector<std::vector<long long>> rows;
    for (const std::vector<PlacedText>& page : d.placed) {
        if (std::none_of(page.begin(), page.end(), [](const PlacedText& t) { return t.text == "時間 (s)"; })) continue;
        std::map<double, std::vector<const PlacedText*>> byLine;
        for (const PlacedText& t : page)
            if (IsNumber(t.text) && t.text.find_first_of(".E") == std::string::npos) byLine[t.y].push_back(&t);
        for (auto& [y, line] : byLine) {
            if (line.size() < 2) continue;
            std::sort(line.begin(), line.end(), [](const PlacedText* a, const PlacedText* b) { return a->x < b->x; });
            rows.emplace_back();
            for (const PlacedText* t : line) rows.back().push_back(std::stoll(t->text));
        }
    }
    return rows;
}

// The time labels of a long record stand at one regular step along the whole axis, on round
// multiples: where labels every ten seconds would run into each other, every second, fifth,
// tenth ... of them is written, never some left out one by one (which read "0 20 40 60 80 100
// 130 160 ..."). Pages from 40 s to 700 s long (of a record of 65.54 s: the axis is the page's),
// across the widths where the labels begin to be thinned, in the result report, the viewer on
// the window and on paper, and the picture-box report's sheets.
TEST(FigureAxes, TimeLabelsStandAtOneRegularStepOnRoundMultiples) {
    const auto viewerPage = [](testing::SmallRun& r, histories::WaveViewer::Target target) {
        Drawn d;
        report::WavePagePlan& plan = r.s.wavePlan;
        plan.PageCount = 1;
        plan.PageWaves[1] = 2;
        plan.PageChannel[1][1] = 11;
        plan.PageChannel[1][2] = 21;
        histories::WaveViewer viewer(r.s.caseData, r.s.results, plan);
        for (const std::int16_t orient : {1, 2}) {
            plan.PageOrient[1] = orient;
            RecordingSurface page(kTwipsPerMm);
            viewer.DrawPageOn(page, target);
            Collect(page.ops(), d, kTwipsPerMm);
        }
        return d;
    };
    const struct {
        const char* name;
        std::function<Drawn(testing::SmallRun&)> draw;
    } figures[] = {
        {"the result report",
         [](testing::SmallRun& r) {
             platform::PreviewDocument doc;
             return RecordedReport(r, doc);
         }},
        {"the time-history viewer's window", [&](testing::SmallRun& r) { return viewerPage(r, histories::WaveViewer::Window); }},
        {"the time-history viewer on paper", [&](testing::SmallRun& r) { return viewerPage(r, histories::WaveViewer::Printer); }},
        {"the picture-box report's sheets",
         [](testing::SmallRun& r) {
             PicReport report(r.s);
             return RecordedSheets(report);
         }},
    };
    testing::SmallRun r(kLayers, 6554, 0.01f);
    r.s.results.setRunDT(0.01f);
    for (const auto& f : figures) {
        std::set<long long> steps;  // the steps written, over the lengths
        for (const int length : {40, 60, 80, 100, 120, 150, 180, 220, 260, 300, 350, 400, 450, 500, 560, 620, 655, 700}) {
            SCOPED_TRACE(std::string(f.name) + ", a page of " + std::to_string(length) + " s");
            for (int page = 1; page <= report::WavePagePlan::kMaxIndex; ++page)
                r.s.wavePlan.PageLength[std::size_t(page)] = float(length);
            const std::vector<std::vector<long long>> rows = SecondsRows(f.draw(r));
            ASSERT_FALSE(rows.empty());
            for (const std::vector<long long>& row : rows) {
                EXPECT_EQ(row.front(), 0);
                const long long step = row[1] - row[0];
                for (std::size_t k = 1; k < row.size(); ++k)
                    EXPECT_EQ(row[k] - row[k - 1], step) << "after " << row[k - 1] << " s";
                // every first, second, fifth, tenth ... label of one every ten seconds
                long long k = step / 10;
                while (k % 10 == 0 && k > 1) k /= 10;
                EXPECT_TRUE(step % 10 == 0 && (k == 1 || k == 2 || k == 5)) << "a step of " << step << " s";
                steps.insert(step);
            }
        }
        SCOPED_TRACE(f.name);
        EXPECT_GE(steps.size(), 2u) << "the lengths do not reach the widths where the labels are thinned";
    }
}

}  // namespace
}  // namespace morv::picreport
