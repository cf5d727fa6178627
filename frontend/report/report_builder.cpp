// report_builder.cpp - the pages of the result report.
#include "report/report_builder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/figure_scale.h"
#include "report/dashed_polyline.h"
#include "report/depth_curves.h"
#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::report {

using app::ResAcc;
using app::ResExcessPwp;
using app::ResSigV;
using app::ResStress;

namespace {

constexpr const char* kReportFont = "ＭＳ ゴシック";
constexpr int kPaperA3 = 8, kPaperA4 = 9;
constexpr platform::Rgb kTargetShade = platform::MakeRgb(200, 255, 255);
constexpr float kDepthTolerance = 0.00001f;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// A quantity computed in double precision as single precision keeps it (infinite beyond it).
double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

// The depth label: the last 6 characters of three blanks and the depth in "##0.00".
std::string DepthLabel(float d) {
    const std::string s = "   " + text::formatSingle(d, "##0.00");
    return s.substr(s.size() - 6);
}

}  // namespace

void ResultReport::Load() {
    run_ = ReportRunOf(src_.store);
    src_.items.ResetReportLayout();
    src_.depth.ApplyDrawingDefaults(run_.nl);
}

double ResultReport::PageWidthMm() const { return doc_->pageWidth() / PrintDrawLib::MmToTwips(1); }
double ResultReport::PageHeightMm() const { return doc_->pageHeight() / PrintDrawLib::MmToTwips(1); }

ReportPages ResultReport::BuildReport(platform::PreviewDocument& doc) {
    doc_ = &doc;
    lib_.DrawTarget = &doc;
    PosX = PosY = 0;
    PenCurve = 0.15, PenTick = 0.1, PenFrame = 0.2, PenHeavy = 0.5;
    TextNormal = 3, TextSmall = 2.5, TextMedium = 2.8, TextLarge = 3.2;
    run_ = ReportRunOf(src_.store);
    pages_ = ReportPagesFor(run_.nl);

    doc.setPaperSize(kPaperA4);
    doc.setOrientation(1);
    doc.startDoc();
    doc.setFontName(kReportFont);
    DrawDepthPage();
    if (run_.nl >= 1) {
        doc.setOrientation(0);
        doc.newPage();
        DrawLoopPages();
        DrawWavePages();
    }
    doc.endDoc();
    ++builds_;
    KeepDrawn();
    return pages_;
}

void ResultReport::KeepDrawn() {
    if (!drawn_) drawn_ = std::make_unique<Drawn>();
    drawn_->storeRevision = src_.store.revision();
    drawn_->caseData = src_.caseData;
    drawn_->items = src_.items;
    drawn_->depth = src_.depth;
    drawn_->plan = src_.plan;
}

bool ResultReport::Stale() const {
    return !drawn_ || drawn_->storeRevision != src_.store.revision() || !(drawn_->caseData == src_.caseData) ||
           !(drawn_->items == src_.items) || !(drawn_->depth == src_.depth) || !(drawn_->plan == src_.plan);
}

// ---------------------------------------------------------------------------------------------
// Depth-distribution page

void ResultReport::DrawDepthPage() {
    // The range and the paper follow DepthScale as it is now, at every build. A length of 0 and
    // a bottom of 0 that the depth scale dialog stored since the load (closed while the depth
    // view was not the child activated after it) are what the load makes of them, as the view
    // draws them: 135 mm and the bottom of the column. Taken as they are, the depth axis would
    // have no length or the range no span, and every panel would show its header only.
    src_.depth.ApplyZeroDefaults(run_.nl);
    geo_ = DepthPageGeometryOf(src_.depth);
    doc_->setPaperSize(geo_.a3Portrait ? kPaperA3 : kPaperA4);
    doc_->setOrientation(geo_.a3Portrait ? 0 : 1);
    DepthFactor = geo_.depthFactor;
    PanelLeft = 10.0f;
    for (int p = 1; p <= 9; ++p) {
        const int item = src_.items.ItemOrder[U(p)];
        if (item < 1 || item > PlotItemSettings::kItems) continue;
        if (item != 5 && item != 8) {
            if (!geo_.hasRange() || run_.nl < 1) {
                DrawEmptyPanel(item, PanelLeft);
                if (geo_.depthFit == platform::ScaleFit::TooLarge && run_.nl >= 1) DrawTooLargeWord(item, PanelLeft);
            }
            else if (item == 1) DrawDepthAxis(PanelLeft);
            else if (item == 2) DrawVsPanel(PanelLeft);
            else if (item == 3) DrawUnitWeightPanel(PanelLeft);
            else if (item == 11) DrawPorePressurePanel(PanelLeft);
            else DrawCurvePanel(item, PanelLeft);
        }
        PanelLeft += src_.items.ItemWidth[U(item)];
    }
    lib_.DrawText(PageWidthMm() / 2, 0.93 * PageHeightMm(), 0, "最大応答値の深度分布図", 7, 1.5 * TextNormal);
}

// A panel of a range that shows nothing (DepMax not below DepMin): frame and header only.
void ResultReport::DrawEmptyPanel(int item, float x0) {
    const float W = src_.items.ItemWidth[U(item)];
    const float T = geo_.frameTop, bottom = geo_.plotTop + src_.depth.DepLength;
    lib_.DrawLine(x0, bottom, x0, T, 0.15);
    lib_.DrawLine(x0, T, x0 + W, T, 0.15);
    lib_.DrawLine(x0 + W, T, x0 + W, bottom, 0.15);
    lib_.DrawLine(x0, bottom, x0 + W, bottom, 0.15);
    const PlotItem& it = PlotItemOf(item);
    if (item == 1) {
        lib_.DrawText(x0 + W / 2, T + 5, 0, "深　度", 7, TextLarge);
        lib_.DrawText(x0 + W / 2, T + 8.2, 0, "(m)", 7, TextLarge);
    } else {
        DrawPanelTitle(item, std::string(it.reportTitle), std::string(it.reportUnit), x0);
    }
}

// The word of a panel whose values cannot be drawn, across or up the middle of its plot area
// (mm on the page), in the small text.
void ResultReport::DrawTooLargeWord(double left, double top, double right, double bottom) {
    lib_.DrawTarget->setFontSize(PrintDrawLib::MmToPoints(TextSmall));
    platform::DrawValuesTooLarge(*lib_.DrawTarget, PrintDrawLib::MmToTwips(left), PrintDrawLib::MmToTwips(top),
                                 PrintDrawLib::MmToTwips(right), PrintDrawLib::MmToTwips(bottom));
}

// The word of a depth-page panel, over its depth axis.
void ResultReport::DrawTooLargeWord(int item, float x0) {
    DrawTooLargeWord(x0, geo_.plotTop, x0 + src_.items.ItemWidth[U(item)], geo_.plotTop + src_.depth.DepLength);
}

void ResultReport::DrawPanelFrame(float Y0, float& xr, float& y, float W, bool depthAxis) {
    const float T = geo_.frameTop;
    for (const ShadeBand& b : ShadedBands(src_.caseData, run_.nl, src_.depth)) {
        lib_.SetPenColor(kTargetShade);
        lib_.SetBrushColor(kTargetShade);
        lib_.DrawTarget->setPenWidth(PrintDrawLib::MmToTwips(0.1));
        lib_.FillRect(PanelLeft, Y(b.bottom), xr, Y(b.top), 0);
        lib_.SetPenColor(0);
    }
    const float bottom = Y0 + src_.depth.DepLength;
    lib_.DrawLine(PanelLeft, bottom, PanelLeft, T, 0.15);
    lib_.DrawLine(PanelLeft, T, PanelLeft + W, T, 0.15);
    lib_.DrawLine(PanelLeft + W, T, PanelLeft + W, bottom, 0.15);
    xr = depthAxis ? PanelLeft + 0.2f * W : PanelLeft + W;
    y = Y0;
    lib_.DrawLine(PanelLeft, Y0, xr, Y0, 0.15);
}

void ResultReport::DrawPanelTitle(int item, const std::string& title, const std::string& unit, float x0) {
    const float W = src_.items.ItemWidth[U(item)];
    const float T = geo_.frameTop;
    lib_.DrawText(x0 + W / 2, T + 5, W, title, 7, TextNormal);
    lib_.DrawText(x0 + W / 2, T + 8, W, unit, 7, TextNormal);
}

// Lines at the layer boundaries between DepMin and DepMax, closed by a line at DepMax when the
// range ends inside a layer. Returns f, the first layer whose bottom lies below DepMin (0: none).
int ResultReport::DrawBoundaryLines(float x0, float W, double pen) {
    const BoundaryLines lines = BoundaryLinesOf(src_.depth, run_.nl);
    for (const float b : lines.ordinates) lib_.DrawLine(x0 + W, Y(b), x0, Y(b), pen);
    return lines.first;
}

void ResultReport::DrawDepthAxis(float x0) {
    const DepthScale& d = src_.depth;
    const float W = src_.items.ItemWidth[1];
    const float Y0 = geo_.plotTop, T = geo_.frameTop;
    DepthFactor = geo_.depthFactor;
    float xr = x0 + W, y = Y0;
    DrawPanelFrame(Y0, xr, y, W, true);
    const float xt = x0 + 0.2f * W;
    const int f = DrawBoundaryLines(x0, 0.2f * W, 0.15);
    firstShown_ = f;
    if (f != 0) {
        auto shown = [&](float t) {
            return d.DepDivision == 1 ? src_.caseData.LayDepth[U(std::clamp(static_cast<int>(std::floor(t + 0.1)), 0, 100))] : t;
        };
        auto label = [&](float ordinate, float depth) {
            lib_.DrawText(xt, Y(ordinate) - 0.5 * TextLarge, 0, DepthLabel(depth), 6, TextLarge);
        };
        const float t = std::max(d.DepBoundary[U(f - 1)], d.DepMin);
        label(t, shown(t));
        for (int i = f; i <= run_.nl; ++i) {
            if (d.DepBoundary[U(i)] >= d.DepMax) {
                label(d.DepMax, shown(d.DepMax));
                break;
            }
            label(d.DepBoundary[U(i)], src_.caseData.LayDepth[U(i)]);
        }
    }
    lib_.DrawText(x0 + W / 2, T + 5, 0, "深　度", 7, TextLarge);
    lib_.DrawText(x0 + W / 2, T + 8.2, 0, "(m)", 7, TextLarge);
}

void ResultReport::DrawVsPanel(float x0) {
    DrawLayerValues(2, 1.0f, src_.caseData.LayVs, "0", x0);
    DrawPanelTitle(2, "せん断波速度", "(m/s)", x0);
}

void ResultReport::DrawUnitWeightPanel(float x0) {
    DrawLayerValues(3, 1.0f, src_.caseData.LayGamma, "#0.00", x0);
    DrawPanelTitle(3, "単位体積重量", "(g/cm3)", x0);
}

void ResultReport::DrawPorePressureLegend(int item, const std::string& title, const std::string& unit, float x0) {
    const float W = src_.items.ItemWidth[U(item)];
    const float T = geo_.frameTop;
    lib_.DrawText(x0 + W / 2, T + 1.5, 0, title, 7, TextLarge);
    lib_.DrawText(x0 + W / 2, T + 4.7, 0, unit, 7, TextLarge);
    lib_.DrawText(x0 + W / 2, T + 9.65, 0, "有効上載圧", 3, TextSmall);
    lib_.DrawText(x0 + W / 2, T + 13.15, 0, "解析結果", 3, TextSmall);
    DrawDashedLine(2, 1, {x0 + 5, x0 + 15}, {T + 10, T + 10}, 0, 1);
    DrawDashedLine(100000, 0, {x0 + 5, x0 + 15}, {T + 13, T + 13}, 0, 1);
}

void ResultReport::DrawDashedLine(double on, double off, const std::vector<float>& xs, const std::vector<float>& ys,
                                  int first, int last) {
    DashedPolyline(static_cast<float>(on), static_cast<float>(off), xs, ys, first, last,
                   [this](float x1, float y1, float x2, float y2) { lib_.DrawLine(x1, y1, x2, y2, PenTick); });
    if (last >= 0 && static_cast<std::size_t>(last) < xs.size() && static_cast<std::size_t>(last) < ys.size()) {
        PosX = xs[U(last)];
        PosY = ys[U(last)];
    }
}

// (in double: a value's distance from a minimum near -0.2 times a peak of 2.6e38 is beyond single
// precision)
float ResultReport::XOf(float v, int item, float factor, float x0) const {
    return static_cast<float>(x0 + (double(v) - double(src_.items.ItemMin[U(item)]) / factor) * ValueFactor);
}

// Autoscale, frame, boundary lines and grid of a curve panel. Returns false when no layer bottom
// lies below DepMin (then no curve is drawn).
bool ResultReport::SetUpCurvePanel(int kind, int item, float factor, float x0, bool nodeRows, double boundaryPen,
                                   float rangeFloor, double labelHeight) {
    PlotItemSettings& s = src_.items;
    const float W = s.ItemWidth[U(item)];
    const AutoAxis axis = AutoAxisOf(src_.store, kind, run_.nl, nodeRows, factor, W);
    axis.storeInto(s, item);
    if (axis.scale.tooLarge()) {
        // Values the panel cannot hold: its frame, the layer boundaries and the word, no grid
        // and no curve.
        ValueFactor = 0;
        DepthFactor = geo_.depthFactor;
        const float Y0 = geo_.plotTop;
        float xr = x0 + W, y = Y0;
        DrawPanelFrame(Y0, xr, y, W, false);
        firstShown_ = DrawBoundaryLines(x0, W, boundaryPen);
        DrawTooLargeWord(item, x0);
        return false;
    }
    // The scale the axis was judged by; the node and layer-centre panels replace a span below
    // their floor by 1, and every panel does so for an empty span, which a store without maxima
    // would give.
    const double range = (axis.max - axis.min) / factor;
    ValueFactor = static_cast<float>(range < rangeFloor || !axis.scale.fits() ? W : axis.scale.factor * factor);
    DepthFactor = geo_.depthFactor;
    const float Y0 = geo_.plotTop;
    float xr = x0 + W, y = Y0;
    DrawPanelFrame(Y0, xr, y, W, false);
    firstShown_ = DrawBoundaryLines(x0, W, boundaryPen);
    const std::vector<float> grid = GridValues(s.ItemInterval[U(item)], s.ItemMax[U(item)]);
    std::vector<GridLine> lines;
    for (std::size_t n = 0; n < grid.size(); ++n) {
        const auto x = static_cast<float>(x0 + (double(grid[n]) - double(s.ItemMin[U(item)])) / factor * ValueFactor);
        DrawDashedLine(1, 0.5, {x, x}, {Y0, Y(src_.depth.DepMax)}, 0, 1);
        lines.push_back({std::int64_t(n), grid[n], x});
    }
    DrawGridLabels(lines, x0, W, Y0 - 3, labelHeight);
    return firstShown_ != 0;
}

void ResultReport::DrawCurvePanel(int item, float x0) {
    const PlotItem& it = PlotItemOf(item);
    switch (item) {
    case 4:
    case 6:
    case 7: DrawNodeCurve(it.kind, item, it.factor, x0); break;
    case 9:
    case 10:
        if (src_.items.ItemLayerStyle == 1) DrawLayerSteps(it.kind, item, it.factor, x0);
        else DrawLayerCentres(it.kind, item, it.factor, x0);
        break;
    default: return;
    }
    DrawPanelTitle(item, std::string(it.reportTitle), std::string(it.reportUnit), x0);
}

void ResultReport::DrawNodeCurve(int kind, int item, float factor, float x0) {
    if (!SetUpCurvePanel(kind, item, factor, x0, true, PenFrame, 0.00001f, TextNormal)) return;
    DrawDepthCurve(NodeCurve(src_.store, kind, run_.nl, src_.depth), item, factor, x0);
}

// The points of a layer quantity through the layer middles shown (LayerCentreCurve) on the
// page, at indexes 1..n of arrays of 0..NL + 1; n is 0 when no layer middle lies within the
// range.
int ResultReport::LayerCentrePoints(int kind, int item, float factor, float x0, std::vector<float>& xs,
                                    std::vector<float>& ys) const {
    xs.assign(U(run_.nl + 2), 0.0f);
    ys.assign(U(run_.nl + 2), 0.0f);
    int n = 0;
    for (const DepthVertex& v : LayerCentreCurve(src_.store, kind, run_.nl, src_.depth)) {
        if (U(n + 1) >= xs.size()) break;
        ++n;
        xs[U(n)] = XOf(v.value, item, factor, x0);
        ys[U(n)] = Y(v.depth);
    }
    return n;
}

void ResultReport::DrawLayerCentres(int kind, int item, float factor, float x0) {
    if (!SetUpCurvePanel(kind, item, factor, x0, false, PenCurve, 0.000001f, TextMedium)) return;
    DrawDepthCurve(LayerCentreCurve(src_.store, kind, run_.nl, src_.depth), item, factor, x0);
}

void ResultReport::DrawLayerSteps(int kind, int item, float factor, float x0) {
    if (!SetUpCurvePanel(kind, item, factor, x0, false, PenCurve, 0.0f, TextNormal)) return;
    DrawDepthCurve(LayerStepCurve(src_.store, kind, run_.nl, src_.depth), item, factor, x0);
}

// The labels of a panel's grid lines over the panel from x0, W mm wide, standing on `bottom`:
// each centred on its line, or moved a digit inside the frame where it would come nearer than
// that to a frame line, where the labels of the neighbouring panel begin
// (platform::LabelInsideFrame); a panel too narrow for a label so writes none. Where they would
// run into each other, every 2nd, 5th, 10th ... line's (n a multiple of that) keeps its label,
// the least step at which those kept stand a digit apart, a step on which the last line lies,
// so that the greatest value up to the maximum keeps its label; every line stays.
void ResultReport::DrawGridLabels(const std::vector<GridLine>& lines, float x0, float W, float bottom, double height) {
    const double digit = lib_.TextWidthMm("0", height);
    platform::RegularLabels regular(0, digit, platform::RowEnd::Kept);
    std::vector<std::pair<const GridLine*, double>> centres;
    for (const GridLine& l : lines) {
        const double width = lib_.TextWidthMm(text::generalSingle(l.value), height);
        const std::optional<double> left = platform::LabelInsideFrame(l.x - width / 2, width, x0, x0 + W, digit);
        if (!left) continue;
        regular.place(l.n, *left, *left + width);
        centres.emplace_back(&l, *left + width / 2);
    }
    for (const auto& [l, centre] : centres)
        if (regular.written(l->n)) lib_.DrawText(centre, bottom, 0, text::generalSingle(l->value), 7, height);
}

// A depth curve in the heavy pen, one polyline through its vertices.
void ResultReport::DrawDepthCurve(const std::vector<DepthVertex>& curve, int item, float factor, float x0) {
    curve_.clear();
    for (const DepthVertex& v : curve) curve_.push_back({XOf(v.value, item, factor, x0), Y(v.depth)});
    lib_.DrawPolyline(curve_, PenHeavy);
}

void ResultReport::DrawPorePressurePanel(float x0) {
    constexpr int item = 11;
    // Both curves on the axis of the effective overburden: the overburden dashed, the excess
    // pore-water pressure solid.
    if (SetUpCurvePanel(ResSigV, item, 1.0f, x0, false, PenCurve, 0.0f, TextNormal)) {
        std::vector<float> xs, ys;
        const int n = LayerCentrePoints(ResSigV, item, 1.0f, x0, xs, ys);
        if (n > 0) DrawDashedLine(3, 0.75, xs, ys, 1, n);
        DrawDepthCurve(LayerCentreCurve(src_.store, ResExcessPwp, run_.nl, src_.depth), item, 1.0f, x0);
    }
    DrawPorePressureLegend(item, "間隙水圧", "(kN/m2)", x0);
}

void ResultReport::DrawLayerValues(int item, float factor, const app::CaseData::RealRows& values, const char* format,
                                   float x0) {
    const DepthScale& d = src_.depth;
    const PlotItemSettings& s = src_.items;
    const float W = s.ItemWidth[U(item)];
    const float Y0 = geo_.plotTop;
    DepthFactor = geo_.depthFactor;
    float xr = x0 + W, y = Y0;
    DrawPanelFrame(Y0, xr, y, W, false);
    const int f = DrawBoundaryLines(x0, W, PenFrame);
    firstShown_ = f;
    // A grid only where the axis settings gave the item an interval: the value span of these
    // panels is 100, so line k lies (k x interval - min) / factor mm from the left edge; none
    // when its lines, from 0 up to the maximum, would land too far beyond the panel. A line
    // outside the panel's frame, which would cross the neighbouring panels, is not drawn.
    const double from = double(s.ItemMin[U(item)]) / factor;
    const bool gridFits = platform::FigureScaleOf(W, from, from + 100, 0, double(s.ItemMax[U(item)]) / factor).fits();
    const std::vector<float> grid = gridFits ? GridValues(s.ItemInterval[U(item)], s.ItemMax[U(item)]) : std::vector<float>{};
    std::vector<GridLine> lines;
    for (std::size_t n = 0; n < grid.size(); ++n) {
        const float x = x0 + (grid[n] - s.ItemMin[U(item)]) / factor * (W / 100.0f);
        if (!(x >= x0 && x <= x0 + W)) continue;
        DrawDashedLine(20, 20, {x, x}, {Y0, Y(d.DepMax)}, 0, 1);
        lines.push_back({std::int64_t(n), grid[n], x});
    }
    DrawGridLabels(lines, x0, W, Y0 - 2, TextNormal);
    if (f == 0) return;
    auto label = [&](int row, float ordinate) {
        lib_.DrawText(x0 + W / 2, Y(ordinate) - TextNormal / 2, 0, platform::FigureNumberText(values[U(row)], format), 7,
                      TextNormal);
    };
    const float bf = d.DepBoundary[U(f)];
    label(f, (d.DepMin + std::min(bf, d.DepMax)) / 2);
    bool cut = bf > d.DepMax + kDepthTolerance;
    for (int i = f + 1; i <= run_.nl && !cut; ++i) {
        const float top = d.DepBoundary[U(i - 1)], bottom = d.DepBoundary[U(i)];
        if (bottom <= d.DepMax + kDepthTolerance) {
            label(i, d.DepCenter[U(i)]);
        } else {
            if (top != d.DepMax) label(i, (top + d.DepMax) / 2);
            cut = true;
        }
    }
    if (!cut && std::fabs(d.DepMax - d.DepBoundary[U(run_.nl)]) <= kDepthTolerance) {
        lib_.DrawText(x0 + W / 2, Y0 + d.DepLength + 3.2 - TextNormal / 2, 0,
                      platform::FigureNumberText(values[U(run_.nl + 1)], format), 7, TextNormal);
        lib_.DrawRect(x0, Y0, x0 + W, Y0 + d.DepLength + 6.4, PenFrame);
    }
}

// ---------------------------------------------------------------------------------------------
// Stress-strain and stress-path pages

int ResultReport::LoopLayer() const { return LoopLayers[U((LoopPage - 1) * kLoopLayersPerPage + LoopRow)]; }

void ResultReport::DrawLoopPages() {
    LoopLayerCount = run_.nl;
    LoopLayers.assign(101, 0);
    for (int n = 1; n <= run_.nl; ++n) LoopLayers[U(n)] = n;
    if (run_.nl < 1) return;
    LoopPageCount = (run_.nl - 1) / kLoopLayersPerPage + 1;
    for (LoopPage = 1; LoopPage <= LoopPageCount; ++LoopPage) {
        for (LoopRow = 1; LoopRow <= kLoopLayersPerPage && (LoopPage - 1) * kLoopLayersPerPage + LoopRow <= LoopLayerCount;
             ++LoopRow) {
            for (int kind : {5, 6}) {
                DrawLoopFrame(kind);
                DrawLoopCurve(kind);
                DrawLoopAxes(kind);
            }
        }
        lib_.DrawText(PageWidthMm() / 2, 0.93 * PageHeightMm(), 0,
                      "応力ひずみ関係と応力経路 #" + std::to_string(LoopPage), 7, 1.5 * TextNormal);
        doc_->newPage();
    }
}

void ResultReport::DrawLoopFrame(int kind) {
    const int L = LoopLayer();
    const int c = kind - 5;
    PlotGeometry& g = plot_;
    g.PlotTop = 48.0f * (LoopRow - 1) + 20;
    g.PlotLeft = 90.0f * c + 40;
    g.PlotWidth = 50;
    g.PlotHeight = 35;
    g.FrameLeft = g.PlotLeft;
    g.FrameRight = g.PlotLeft + g.PlotWidth;
    g.FrameBottom = g.PlotTop + g.PlotHeight;
    g.FrameTop = g.PlotTop;
    // The axes span 1.1 times the layer's largest values, symmetric but for sigma'v from 0.
    const float mx = LoopAxisMax(Res(kind, L));
    const float mt = LoopAxisMax(Res(ResStress, L));
    // (computed in double, kept in single precision as the page keeps them)
    const double hx = Single(double(mx) * double(1.1f)), ht = Single(double(mt) * double(1.1f));
    const platform::FigureScale sx = platform::FigureScaleOf(g.PlotWidth, kind == 5 ? -hx : 0.0, hx);
    const platform::FigureScale sy = platform::FigureScaleOf(g.PlotHeight, -ht, ht);
    loopFits_ = sx.fits() && sy.fits();
    lib_.DrawRect(g.FrameLeft, g.FrameTop, g.FrameRight, g.FrameBottom, PenFrame);
    if (!loopFits_) {
        g.ScaleX = g.ScaleY = 0;
        g.OriginX = g.PlotLeft + g.PlotWidth / 2;
        g.OriginY = g.PlotTop + g.PlotHeight / 2;
        DrawTooLargeWord(g.FrameLeft, g.FrameTop, g.FrameRight, g.FrameBottom);
        return;
    }
    g.ScaleX = static_cast<float>(sx.factor);
    g.OriginX = kind == 5 ? g.PlotLeft + g.ScaleX * mx * 1.1f : g.PlotLeft;
    g.ScaleY = static_cast<float>(sy.factor);
    g.OriginY = g.PlotTop + g.ScaleY * mt * 1.1f;
}

void ResultReport::DrawLoopCurve(int kind) {
    const int L = LoopLayer();
    const PlotGeometry& g = plot_;
    const app::ResultStore& r = src_.store;
    if (!loopFits_) return;
    curve_.resize(U(std::max(run_.steps, 0)));
    for (int j = 1; j <= run_.steps; ++j)
        curve_[U(j - 1)] = {g.PlotX(r.ResHistory(kind, L, j)), g.PlotY(r.ResHistory(ResStress, L, j))};
    lib_.DrawPolyline(curve_, PenCurve);
}

void ResultReport::DrawLoopAxes(int kind) {
    const int L = LoopLayer();
    const PlotGeometry& g = plot_;
    // A box whose values cannot be drawn keeps its titles and caption, without axes and ticks.
    const LoopTicks none;
    if (loopFits_) {
        lib_.DrawLine(g.PlotX(0), g.FrameBottom, g.PlotX(0), g.FrameTop, PenTick);
        lib_.DrawLine(g.FrameLeft, g.PlotY(0), g.FrameRight, g.PlotY(0), PenTick);
    }

    const LoopTicks tau = loopFits_ ? LoopTickRule(LoopAxisMax(Res(ResStress, L)), LoopAxis::Stress) : none;
    for (float v : tau.values) {
        lib_.DrawLine(g.FrameLeft, g.PlotY(v), g.FrameLeft + 1, g.PlotY(v), PenTick);
        lib_.DrawText(g.FrameLeft - 1.5, g.PlotY(v), 0, tau.label(v), 5, TextSmall);
    }
    lib_.SetTextAngle(90);
    lib_.DrawText(g.FrameLeft - 10, g.PlotY(0), 0, "せん断応力 τ(kN/m2)", 5, TextNormal);
    lib_.SetTextAngle(0);

    const LoopTicks h =
        loopFits_ ? LoopTickRule(LoopAxisMax(Res(kind, L)), kind == 5 ? LoopAxis::Strain : LoopAxis::SigV) : none;
    // The labels, centred on their ticks, stand a digit apart: where they would run into each
    // other (the long labels of an axis of 10^7 and more), every 2nd, 5th, ... tick counted
    // from 0 keeps its label, so that those written keep one step; every tick stays.
    platform::RegularLabels labels(h.values.size() >= 2 ? g.PlotX(h.values[1]) - g.PlotX(h.values[0]) : 0,
                                   lib_.TextWidthMm("0", TextSmall));
    for (std::size_t i = 0; i < h.values.size(); ++i)
        labels.measure(h.fromZero(i), lib_.TextWidthMm(h.label(h.values[i]), TextSmall));
    for (std::size_t i = 0; i < h.values.size(); ++i) {
        const float v = h.values[i];
        lib_.DrawLine(g.PlotX(v), g.FrameBottom, g.PlotX(v), g.FrameBottom - 2, PenTick);
        if (labels.written(h.fromZero(i))) lib_.DrawText(g.PlotX(v), g.FrameBottom + 1, 0, h.label(v), 7, TextSmall);
    }
    lib_.DrawText((g.FrameLeft + g.FrameRight) / 2, g.FrameBottom + 6, 0,
                  kind == 5 ? "せん断ひずみ γ(%)" : "有効上載圧 σ'v(kN/m2)", 7, TextNormal);
    if (kind == 6) {
        const float mid = (g.FrameBottom + g.FrameTop) / 2;
        lib_.DrawText(g.FrameLeft - 18, mid, 0, std::to_string(L) + "層目", 5, TextNormal);
        const std::string range = "(" + text::formatSingle(src_.caseData.LayDepth[U(L - 1)], "0.00") + "～" +
                                  text::formatSingle(src_.caseData.LayDepth[U(L)], ".00") + "m)";
        lib_.DrawText(g.FrameLeft - 15, mid + 3, 0, range, 5, TextSmall);
    }
}

// ---------------------------------------------------------------------------------------------
// Acceleration time-history pages

void ResultReport::DrawWavePages() {
    WavePagePlan& plan = src_.plan;
    plan.SetAccelerationPages(run_.nl);
    WaveCount = 0;
    for (WavePage = 1; WavePage <= plan.PageCount; ++WavePage) {
        SetWavePageScale();
        for (WaveSlot = 1; WaveSlot <= kWavePanelsPerPage; ++WaveSlot) {
            ++WaveCount;
            LoadHistory();
            SetWavePanelScale();
        }
        DrawWavePageCaptions();
        if (WavePage < plan.PageCount) doc_->newPage();
    }
}

void ResultReport::SetWavePageScale() {
    plot_.PlotWidth = 160;
    plot_.PlotHeight = 240;
    SetWavePageMargins(plot_, src_.plan.PageWaves[U(WavePage)]);
}

void ResultReport::LoadHistory() {
    WavePeak = 0;
    waveRow_ = WavePagePlan::ChannelRow(src_.plan.PageChannel[U(WavePage)][U(WaveSlot)]);
    if (waveRow_ == 0 || waveRow_ > run_.nl + 1) return;
    WaveDT = run_.dt;
    // A page of the whole record spans the input wave's NDATA steps, so a run that ended before
    // the end of its record still shows the record's whole time axis; the steps after the end
    // of the run hold 0 and the curve ends on the zero line.
    const int record = RecordSteps(src_.caseData.NDATA, run_.steps);
    WaveSteps = WaveStepsFor(src_.plan.PageLength[U(WavePage)], WaveDT, record);
    // stored steps 1..steps, at times 0, DT, 2 DT, ...: index k is stored step k + 1
    // The values in cm/s2 are computed in double precision and kept in single, where a value
    // single precision does not hold is infinite; its size is kept for the panel's scale.
    WaveBuf.assign(U(std::max(run_.steps, record)), 0.0f);
    wavePeakShown_ = 0;
    for (int k = 0; k < run_.steps; ++k) {
        const double v = static_cast<double>(src_.store.ResHistory(ResAcc, waveRow_, k + 1)) * 100.0;
        wavePeakShown_ = std::max(wavePeakShown_, std::fabs(v));
        WaveBuf[U(k)] = static_cast<float>(v);
        if (std::fabs(WaveBuf[U(k)]) > WavePeak) {
            WavePeak = std::fabs(WaveBuf[U(k)]);
            WavePeakStep = k;
        }
    }
    const float fixed = src_.plan.PageScale[U(WavePage)][U(WaveSlot)];
    AmpScale = WavePagePlan::DrawableScale(fixed) ? fixed : NiceRoundUp(WavePeak);
}

void ResultReport::SetWavePanelScale() {
    if (WavePeak == 0.0f) return;
    const float h = plot_.PlotHeight;
    // The band +-AmpScale over the panel less its margins at top and bottom; the values drawn
    // reach the peak, or the band's edges where the curve is cut at them.
    const bool clip = src_.plan.PageClip == 1;
    const double S = AmpScale;
    const platform::FigureScale time = platform::FigureScaleOf(plot_.PlotWidth, 0, WaveSteps);
    const platform::FigureScale amp = platform::FigureScaleOf(h - 2 * WavePanelMargin(h), -S, S,
                                                              clip ? -S : -wavePeakShown_, clip ? S : wavePeakShown_);
    plot_.ScaleX = static_cast<float>(time.factor);
    plot_.OriginY = plot_.PlotTop + h * (WaveSlot - 0.5f);
    if (!time.fits() || !amp.fits()) {
        plot_.ScaleY = 0;
        DrawWavePanelAxes(time.tooLarge() || amp.tooLarge() ? platform::ScaleFit::TooLarge : platform::ScaleFit::Empty);
        return;
    }
    plot_.ScaleY = static_cast<float>(amp.factor);
    DrawWavePanelAxes(platform::ScaleFit::Fits);
    DrawClippedCurve();
}

// The axes, ticks, titles and captions of the current panel; of a panel whose values cannot be
// drawn the two axes at the edges of its band, its titles and the row, and, where its values
// are too large, the word.
void ResultReport::DrawWavePanelAxes(platform::ScaleFit fit) {
    const PlotGeometry& g = plot_;
    const float x0 = g.OriginX, S = AmpScale, h = g.PlotHeight;
    const float band = h - 2 * WavePanelMargin(h);
    const int N = WaveSteps;
    const float t = g.PlotTop + h * (WaveSlot - 1);
    const bool fits = fit == platform::ScaleFit::Fits;
    const float yb = fits ? g.PlotY(-S) : g.OriginY + band / 2;
    const float xEnd = fits ? g.PlotX(static_cast<float>(N)) : x0 + g.PlotWidth;
    lib_.DrawLine(x0, yb, xEnd, yb, PenCurve);
    if (!fits) {
        const float top = g.OriginY - band / 2;
        lib_.DrawLine(x0, yb, x0, top, PenCurve);
        DrawWaveTitles(t);
        if (fit == platform::ScaleFit::TooLarge) DrawTooLargeWord(x0, top, xEnd, yb);
        return;
    }
    // The labels of the seconds, centred on their ticks, stand a digit apart at one regular step.
    std::vector<TimeTick> ticks = WaveTimeTicks(WaveDT, N, 1, kTimeTickRoomMm / g.ScaleX);
    KeepTimeLabelsApart(
        ticks, g.ScaleX, [this](long long seconds) { return lib_.TextWidthMm(std::to_string(seconds), TextSmall); },
        lib_.TextWidthMm("0", TextSmall));
    for (const TimeTick& tick : ticks) {
        const float x = g.PlotX(static_cast<float>(tick.step));
        if (tick.labelled) {
            lib_.DrawLine(x, yb, x, yb + 2, PenTick);
            if (tick.written) lib_.DrawText(x, yb + 2, 0, std::to_string(tick.seconds), 7, TextSmall);
        } else {
            lib_.DrawLine(x, yb, x, yb + 1, PenTick);
        }
    }
    lib_.DrawLine(x0, yb, x0, g.PlotY(S), PenCurve);
    for (int k = -2; k <= 2; ++k) {
        // (in double: twice a band of 3e38 is beyond single precision, the label is not)
        const auto v = static_cast<float>(double(S) * k * 0.5);
        const float y = g.PlotY(v);
        lib_.DrawLine(x0, y, x0 - 1, y, PenTick);
        std::string label;
        if (v == 0.0f) label = "  0";
        else if (std::fabs(v) >= 1.0f) label = (v >= 0 ? " " : "") + text::generalSingle(v);
        else label = text::formatSingle(v, "0.#####");
        lib_.DrawText(x0 - 2, y, 0, label, 5, TextSmall);
    }
    DrawWaveTitles(t);
    const double peakTime = StoredStepTime(WavePeakStep + 1, WaveDT);
    const std::string caption = "max=" + platform::FigureNumberText(WaveBuf[U(WavePeakStep)], "###0.00 ") + "cm/s2" +
                                " (t=" +
                                text::formatSingle(static_cast<float>(peakTime), WaveDT < 0.01f ? "##0.000" : "##0.00") +
                                "s)";
    lib_.DrawUnitText(x0 + 85, t + 5, caption, 3, TextNormal);
}

// The vertical title, the unit and the row of the panel whose slot starts at t.
void ResultReport::DrawWaveTitles(float t) {
    const float x0 = plot_.OriginX, h = plot_.PlotHeight;
    lib_.DrawText(x0 - 12, t + h * 5 / 16 - 2, 0, "加", 6, TextLarge);
    lib_.DrawText(x0 - 12, t + h / 2 - 2, 0, "速", 6, TextLarge);
    lib_.DrawText(x0 - 12, t + h * 11 / 16 - 2, 0, "度", 6, TextLarge);
    lib_.DrawUnitText(x0, t + 2, "(cm/s2)", 5, TextSmall);
    lib_.DrawText(x0 + 20, t + 5, 0, "Layer No. " + std::to_string(waveRow_), 3, TextNormal);
}

void ResultReport::DrawClippedCurve() {
    const PlotGeometry& g = plot_;
    lib_.DrawLine(g.OriginX, g.OriginY, g.PlotX(static_cast<float>(WaveSteps)), g.OriginY, PenCurve);
    const auto px = [&g](float v) { return g.PlotX(v); };
    const auto py = [&g](float v) { return g.PlotY(v); };
    lib_.DrawPolyline(WaveCurvePoints(WaveBuf, WaveSteps, AmpScale, src_.plan.PageClip == 1, px, py), PenCurve);
}

void ResultReport::DrawWavePageCaptions() {
    const WavePagePlan& plan = src_.plan;
    const PlotGeometry& g = plot_;
    int i = plan.PageWaves[U(WavePage)];
    while (i >= 1 && plan.PageChannel[U(WavePage)][U(i)] == 0) --i;
    if (i < 0) i = 0;
    const float h = g.PlotHeight;
    lib_.DrawText(g.PlotWidth / 2 + g.PlotLeft, i * h + g.PlotTop + 5, 0, "時間 (s)", 7, TextSmall);
    lib_.DrawText(g.PlotWidth / 2 + g.PlotLeft, plan.PageWaves[U(WavePage)] * h + g.PlotTop + 13, 0,
                  plan.PageTitle[U(WavePage)], 7, TextLarge);
}

}  // namespace morv::report
