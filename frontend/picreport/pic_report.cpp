// pic_report.cpp - the picture-box report's pages, paging and printing.
#include "picreport/pic_report.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "histories/str_loops.h"
#include "histories/str_panels.h"
#include "histories/th_viewer.h"
#include "report/dashed_polyline.h"
#include "report/depth_plot_settings.h"
#include "report/report_plan.h"
#include "resultwin/depth_figure.h"
#include "resultwin/depth_view.h"

namespace morv::picreport {

namespace {

using platform::DrawSurface;
using platform::FigureUnits;
using platform::PaperSetup;

constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr int kDepthPositions = 9;                      // ItemOrder positions drawn on the page

std::size_t U(int i) { return static_cast<std::size_t>(i); }

}  // namespace

PicPages PicPagesFor(int nl) {
    PicPages p;
    p.nl = std::clamp(nl, 0, app::CaseData::kMaxLayers);
    p.WavePicBase = p.nl >= 1 ? (p.nl - 1) / kLoopRows + 1 : 0;
    p.wavePages = p.nl / kWaveSlots + 1;
    p.LastPicPage = p.WavePicBase + p.wavePages;
    return p;
}

std::string PageLabel(int shown, int lastPicPage) {
    return "Page " + std::to_string(shown + 1) + "/" + std::to_string(lastPicPage + 1);
}

std::optional<int> PicNavigator::Before() const {
    if (ShownPicPage <= 0) return std::nullopt;
    return ShownPicPage - 1;
}

std::optional<int> PicNavigator::Next() const {
    if (ShownPicPage >= pages_.LastPicPage) return std::nullopt;
    return ShownPicPage + 1;
}

// ---------------------------------------------------------------------------------------------
// Loading

void PicReport::Load() {
    const int nl = std::clamp(std::min<int>(s_.caseData.NL, s_.results.layers()), 0, app::CaseData::kMaxLayers);
    pages_ = PicPagesFor(nl);

    // The depth range: a length of 0 becomes 135 mm, a bottom of 0 or below the column the
    // column's bottom, and a top left at or below that bottom (from a deeper case) the surface,
    // so that every ordinate of the page names a layer of this column.
    report::DepthScale& d = s_.depth;
    d.ApplyDrawingDefaults(nl);
    if (!(d.DepMin >= 0.0f) || d.DepMin >= d.DepMax) d.DepMin = 0.0f;

    report::PlotItemSettings& items = s_.plotItems;
    items.ResetReportLayout();
    // The curve panels take their automatic axes: 1.3 x the peak, -0.15 x that, and half the
    // rounded-up peak as the grid interval; an axis whose values are too large for its panel
    // leaves the item automatic, and its panel says so.
    for (int item = 4; item <= report::PlotItemSettings::kItems; ++item) {
        const report::PlotItem& it = report::PlotItemOf(item);
        const bool nodes = it.drawing == report::PlotItem::Drawing::NodeCurve;
        const int kind = it.dashedKind != 0 ? it.dashedKind : it.kind;
        report::AutoAxisOf(s_.results, kind, nl, nodes, it.factor, items.ItemWidth[U(item)]).storeInto(items, item);
    }

    s_.wavePlan.SetAccelerationPages(nl);
}

// A long depth axis puts the depth page on A3 portrait, a short one on A4 landscape.
bool PicReport::a3Depth() const { return !resultwin::DepthFigurePaper(s_.depth).landscape; }

double PicReport::mmPerTwip() const { return a3Depth() ? 297.0 / 6386.0 : 297.0 / 9000.0; }

PictureSetup PicReport::PictureOf(int k) const {
    PictureSetup p;
    switch (pages_.kindOf(k)) {
        case PicPages::Kind::Depth:
            if (a3Depth()) {
                p.units = FigureUnits::user(0, 0, 297, 420);
            } else {
                p.widthTwips = 9000;
                p.heightTwips = 6386;
                p.units = FigureUnits::user(0, 0, 297, 210);
            }
            break;
        case PicPages::Kind::Loop:
            p.units = FigureUnits::user(0, 0, histories::kPictureWidthTwips / histories::kPictureUnitX,
                                        histories::kPictureHeightTwips / histories::kPictureUnitY);
            break;
        case PicPages::Kind::Wave: p.units = FigureUnits::user(0, 0, 210, 296); break;
    }
    return p;
}

PaperSetup PicReport::PaperOf(int k) const {
    // The depth page on the depth view's sheet; the sheets after it keep its paper, turned to
    // portrait: A4, or A3 after a long depth axis.
    const PaperSetup depthPaper = resultwin::DepthFigurePaper(s_.depth);
    if (k == 0) return depthPaper;
    return PaperSetup{depthPaper.paperCode, false};
}

// ---------------------------------------------------------------------------------------------
// Pages

void PicReport::DrawPicture(int k, DrawSurface& s) {
    const PictureSetup p = PictureOf(k);
    DrawPage(k, s, false, p.units.width, p.units.height);
}

void PicReport::DrawPage(int k, DrawSurface& s, bool paper, double widthUnits, double heightUnits) {
    s.setFontName(kReportFace);
    s.setFontSize(9);
    s.setPenColor(0);
    s.setTextColor(0);
    s.setPenWidth(0);
    switch (pages_.kindOf(k)) {
        case PicPages::Kind::Depth: DrawDepthPage(s, paper, heightUnits); break;
        case PicPages::Kind::Loop: DrawLoopPage(k, s, paper, widthUnits, heightUnits); break;
        case PicPages::Kind::Wave: DrawWavePage(k - pages_.WavePicBase, s, paper); break;
    }
}

void PicReport::DrawDepthPage(DrawSurface& s, bool paper, double sheetHeightMm) {
    // The depth view's panels in the report's form: frames 400 twips of the picture below its
    // top, the header band 18.5 mm, labels 6 pt on the picture and 9 pt on paper.
    resultwin::PanelForm f = resultwin::PanelForm::Paper();
    f.frameTop = kDepthPageTop * mmPerTwip();
    f.plotTop = f.frameTop + kHeaderHeight;
    f.titleTop = f.frameTop + 5;
    f.labelAbove = 3;
    f.reportTitles = true;
    f.gridFromZero = true;
    f.poreTitleTop = f.frameTop + 1.5;  // the legend goes under the title
    f.valueTitleFont = 8;
    if (!paper) {
        // Font sizes are points on every picture: an A3 picture lays the longer page over a box
        // of the A4 picture's width, and its texts keep their sizes all the same.
        f.labelFont = 6;
        f.titleFont = 6;
        f.valueTitleFont = 4.5;
        f.perPointPerByte = 0.32;
        f.curvePen = 3;
        f.baseBoxPen = 1;
    }
    resultwin::DepthFigure figure({s_.caseData, s_.results, s_.plotItems, s_.depth}, f);
    double left = 10;
    for (int pos = 1; pos <= kDepthPositions; ++pos) {
        const int item = s_.plotItems.ItemOrder[U(pos)];
        if (item < 1 || item > report::PlotItemSettings::kItems) continue;
        if (item != 5 && item != 8) figure.DrawPanel(item, s, left);
        if (item == 11) DrawPorePressureLegend(s, left, f, paper);
        left += s_.plotItems.ItemWidth[U(item)];
    }
    if (paper) return;
    // The page title below the plot and its base row: 190 mm down on A4, lower on a long axis.
    const double below = f.plotTop + s_.depth.DepLength + 6.4 + 4;
    s.setFontName(kReportFace);
    s.setFontSize(9);
    s.moveTo(115, std::min(std::max(190.0, below), sheetHeightMm - 8));
    s.print("最大応答値の深度分布図", true);
}

// The legend of the pore-pressure panel, under its title and unit: the names of the two curves,
// each on its own text line after the unit line, a point smaller than the title and indented
// by blanks from the panel's left edge (on paper a millimetre lower), and a line sample for
// each at fixed heights in the header band - dashed for the effective overburden, solid for the
// analysed excess pore-water pressure - drawn with the pen of the panel's curves.
void PicReport::DrawPorePressureLegend(DrawSurface& s, double left, const resultwin::PanelForm& f, bool paper) {
    struct Legend {
        const char* overburden;
        const char* result;
        double drop;            // mm between the unit line and the first name
        double from, to;        // the samples' ends, mm right of the panel's left edge
        double dashed, solid;   // their heights, mm below the top of the frames
    };
    static constexpr Legend kPaper{"            有効上載圧", "            解析結果", 1, 5, 15, 10, 13};
    static constexpr Legend kPicture{"       有効上載圧", "       解析結果", 0, 3, 10, 11, 14};
    const Legend& g = paper ? kPaper : kPicture;
    const platform::DrawState kept = s.state();
    s.setFontSize(f.titleFont - 1);
    // The panel has just written its unit: the position is the start of the next text line.
    s.moveTo(left, s.currentY() + g.drop);
    s.print(g.overburden, true, left);
    s.print(g.result, true, left);
    s.setPenWidth(f.curvePen, platform::WidthUnit::Device);
    auto sample = [&](float on, float off, double at) {
        const float y = float(f.frameTop + at);
        const std::vector<float> xs{float(left + g.from), float(left + g.to)}, ys{y, y};
        report::DashedPolyline(on, off, xs, ys, 0, 1,
                               [&s](float ax, float ay, float bx, float by) { s.line(ax, ay, bx, by); });
    };
    sample(2, 1, g.dashed);
    sample(100000, 0, g.solid);
    s.setState(kept);
}

void PicReport::DrawLoopPage(int page, DrawSurface& s, bool paper, double widthUnits, double heightUnits) {
    histories::LoopViewState list;
    list.selectAll(pages_.nl);
    list.rebuildList(pages_.nl);
    histories::LoopPanels panels(s_.caseData, s_.results);
    panels.OutTarget = paper ? 1 : 0;
    panels.ReportLook = true;
    s.setFontName(histories::kLoopFace);
    panels.DrawPage(s, list, page, (paper ? 0.35 : 0.3) * widthUnits, 0.93 * heightUnits);
}

void PicReport::DrawWavePage(int page, DrawSurface& s, bool paper) {
    histories::WaveViewer viewer(s_.caseData, s_.results, s_.wavePlan);
    viewer.AlwaysPortrait = true;
    viewer.CurPage = static_cast<std::int16_t>(page);
    s.setFontName(kReportFace);
    s.setFontSize(9);
    if (paper) {
        s.setPenWidth(2, platform::WidthUnit::Device);
    } else {
        s.setPenWidth(0);
        s.rect(0, 0, 209.5, 295.5);
    }
    viewer.DrawPageOn(s, paper ? histories::WaveViewer::Printer : histories::WaveViewer::Window);
}

// ---------------------------------------------------------------------------------------------
// Printing

bool PicReport::Print(PicPaper& paper, const std::vector<int>& pages) {
    // The sheets follow the depth scale as it is now. A length of 0 and a bottom of 0 that the
    // depth scale dialog stored since the load are what the load makes of them, 135 mm and the
    // bottom of the column: taken as they are, the depth axis would have no length or the range
    // no span, and the depth sheet would show its panel headers only.
    s_.depth.ApplyZeroDefaults(pages_.nl);
    std::vector<int> ks;  // the picture pages printed
    for (int k = 0; k <= pages_.LastPicPage; ++k)
        if (pages.empty() || std::find(pages.begin(), pages.end(), k + 1) != pages.end()) ks.push_back(k);
    if (ks.empty()) return true;
    bool ok = paper.begin(PaperOf(ks.front()));
    for (const int k : ks) {
        if (k != ks.front()) ok = paper.newPage(PaperOf(k));
        if (!ok) break;
        double w = 0, h = 0;
        platform::PaperSizeTwips(PaperOf(k), w, h);
        DrawPage(k, paper.surface(), true, w / kTwipsPerMm, h / kTwipsPerMm);
    }
    const bool ended = paper.end();
    return ok && ended;
}

}  // namespace morv::picreport
