// depth_figure.cpp - the panels of the depth-distribution view.
#include "resultwin/depth_figure.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "report/dashed_polyline.h"
#include "report/plot_scaling.h"
#include "report/report_plan.h"
#include "text/cp932.h"
#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::resultwin {

using platform::DrawSurface;
using platform::WidthUnit;
using report::DepthScale;

namespace {

constexpr float kDepthTolerance = 0.00001f;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// Saves the pen width and font size of a surface and restores them when it goes.
class KeepPenAndFont {
public:
    explicit KeepPenAndFont(DrawSurface& s) : s_(s), width_(s.state().penWidth), unit_(s.state().penUnit),
                                              size_(s.state().fontSize) {}
    ~KeepPenAndFont() {
        s_.setPenWidth(width_, unit_);
        s_.setFontSize(size_);
    }

private:
    DrawSurface& s_;
    double width_;
    WidthUnit unit_;
    double size_;
};

}  // namespace

PanelForm PanelForm::Screen(double pixelTwips) {
    PanelForm f;
    f.pixelTwips = pixelTwips;
    f.gridSeparation = pixelTwips;
    return f;
}

PanelForm PanelForm::Paper() {
    PanelForm f;
    f.paper = true;
    f.frameTop = kPanelTopTwips * kMmPerTwip;  // 14.8
    f.plotTop = f.frameTop + kHeaderMm;        // 33.3
    f.rightInset = 0;
    f.labelFont = 9;
    f.titleFont = 9;
    f.titleTop = f.frameTop + 5;  // 19.8
    f.perPointPerByte = 0.16;
    f.labelAbove = 3;
    f.gridOn = 1, f.gridOff = 0.5;
    f.refOn = 3, f.refOff = 0.75;
    f.curvePen = 6;
    f.baseTextBelow = 3.2;
    f.baseBoxBelow = 6.4;
    f.baseBoxPen = 6;
    f.baseBoxFromPlotTop = true;
    f.depthLabelsAtTicks = true;
    f.automaticInterval = false;
    f.skipEmptyFirstLayer = false;
    f.pixelTwips = 0;
    f.gridSeparation = 15 * kMmPerTwip;  // the paper shows the grid of the screen: a pixel
    return f;
}

// ---------------------------------------------------------------------------------------------
// Panel set-up

int DepthFigure::layers() const {
    return std::clamp(src_.store.layers(), 0, app::CaseData::kMaxLayers);
}

double DepthFigure::Y(double d) const { return form_.plotTop + (d - double(src_.depth.DepMin)) * DepthFactor; }

double DepthFigure::X(const Panel& p, float v) const {
    return p.left + (double(v) - double(src_.items.ItemMin[U(p.item)]) / p.factor) * ValueFactor;
}

double DepthFigure::CenteredLeft(double centre, std::string_view text, double points) const {
    return centre - form_.perPointPerByte * points * text::ansiLen(text) / 2.0;
}

DepthFigure::PanelSize DepthFigure::ScreenPanelSize(int item, double currentWidthMm) {
    float& width = src_.items.ItemWidth[U(item)];
    if (width == 0) width = static_cast<float>(currentWidthMm);
    auto whole = [&](double twips) {
        return form_.pixelTwips > 0 ? std::round(twips / form_.pixelTwips) * form_.pixelTwips : twips;
    };
    PanelSize size;
    size.width = whole(double(width) / kMmPerTwip);
    size.height = whole((double(kHeaderMm) + 1.1 * double(src_.depth.DepLength)) / kMmPerTwip);
    return size;
}

void DepthFigure::SetUpDepth(Panel& p) {
    const DepthScale& d = src_.depth;
    DepthRange = d.DepMax - d.DepMin;
    // The range as the figure keeps it, from DepMin: DepLength on paper, on screen the plot's
    // height for 1.1 times the range. A range that is empty, or whose scale does not fit (a
    // range of 1e-38 m), gives no scale: the panel then shows its frame and title only.
    const platform::FigureScale scale =
        form_.paper ? platform::FigureScaleOf(d.DepLength, 0, DepthRange)
                    : platform::FigureScaleOf(p.height - form_.plotTop, 0, 1.1 * double(DepthRange), 0, DepthRange);
    DepthFactor = static_cast<float>(scale.factor);
    p.right = p.left + p.width - form_.rightInset;
    p.tooLarge = scale.tooLarge();
}

bool DepthFigure::HasDepthScale() const { return DepthRange > 0 && DepthFactor > 0; }

// The largest ResMax(kind, 1..lastRow).
float DepthFigure::PeakOf(int kind, int lastRow) const {
    float peak = src_.store.ResMax(kind, 1);
    for (int r = 2; r <= lastRow; ++r) peak = std::max(peak, src_.store.ResMax(kind, r));
    return peak;
}

// The automatic axis of an item whose maximum is 0: 1.3 times the peak as the maximum, and on
// screen half the rounded-up peak as the interval when that is 0; computed in double precision
// and stored only when the panel's scale over it fits. False when it does not: the values are
// too large for the panel, and the item stays automatic.
bool DepthFigure::AutomaticAxis(const Panel& p, float peak) {
    report::PlotItemSettings& s = src_.items;
    const auto i = U(p.item);
    if (s.ItemMax[i] != 0) return true;
    const double shown = double(peak) * p.factor;
    const double max = double(static_cast<float>(1.3 * double(peak))) * p.factor;
    if (platform::FigureScaleOf(p.width, s.ItemMin[i], max).tooLarge()) return false;
    if (form_.automaticInterval && s.ItemInterval[i] == 0)
        s.ItemInterval[i] = report::NiceRoundUp(static_cast<float>(shown)) / 2;
    s.ItemMax[i] = static_cast<float>(max);
    return true;
}

// The value scale of a curve panel over its axis ItemMin..ItemMax (display units), the values
// drawn lying between low and high (stored units). Without a scale that fits the panel draws no
// grid and no curve, never labels piled at its edge.
void DepthFigure::SetUpValues(Panel& p, double low, double high) {
    const report::PlotItemSettings& s = src_.items;
    const platform::FigureScale scale =
        platform::FigureScaleOf(p.width, s.ItemMin[U(p.item)], s.ItemMax[U(p.item)], low * p.factor, high * p.factor);
    p.hasValues = scale.fits() && HasDepthScale();
    p.tooLarge = p.tooLarge || scale.tooLarge();
    ValueFactor = p.hasValues ? static_cast<float>(scale.factor * p.factor) : 0.0f;
}

// The scales of a curve panel: its depth, the automatic axis from `axisPeak` where the maximum
// is automatic, and the value scale over the values drawn, from 0 up to `drawnPeak`.
void DepthFigure::SetUpCurves(Panel& p, float axisPeak, float drawnPeak) {
    SetUpDepth(p);
    const bool automatic = AutomaticAxis(p, axisPeak);
    SetUpValues(p, 0, drawnPeak);
    p.tooLarge = p.tooLarge || !automatic;
    p.hasValues = p.hasValues && automatic;
}

// The bottom of the plot: DepMax, or where DepMax would stand on a depth axis of the figure's
// length when the depth scale does not fit.
double DepthFigure::PlotBottom(const Panel& p) const {
    if (HasDepthScale() || !p.tooLarge) return form_.plotTop + double(DepthRange) * DepthFactor;
    return form_.paper ? form_.plotTop + double(src_.depth.DepLength) : form_.plotTop + (p.height - form_.plotTop) / 1.1;
}

// The word of a panel whose values cannot be drawn, in the middle of its plot area.
void DepthFigure::DrawTooLarge(DrawSurface& s, const Panel& p) {
    if (!p.tooLarge) return;
    KeepPenAndFont keep(s);
    s.setFontSize(form_.labelFont);
    platform::DrawValuesTooLarge(s, p.left, form_.plotTop, p.right, PlotBottom(p));
}

// ---------------------------------------------------------------------------------------------
// Shared pieces

double DepthFigure::DrawPanelFrame(DrawSurface& s, const Panel& p, bool depthPanel) {
    const DepthScale& d = src_.depth;
    s.setPenWidth(1, WidthUnit::Device);
    s.setPenColor(kTargetShade);
    s.setBrushColor(kTargetShade);
    for (report::ShadeBand band : report::ShadedBands(src_.caseData, layers(), d)) {
        if (d.DepMax - band.bottom < kDepthTolerance) band.bottom = d.DepMax;
        s.fillRect(p.left, Y(band.top), p.right, Y(band.bottom));
    }
    s.setPenColor(0);
    const double bottom = PlotBottom(p);
    s.line(p.left, bottom, p.left, form_.frameTop);
    s.line(p.left, form_.frameTop, p.right, form_.frameTop);
    s.line(p.right, form_.frameTop, p.right, bottom);
    const double end = depthPanel ? p.left + 0.2 * p.width : p.right;
    s.line(p.left, form_.plotTop, end, form_.plotTop);
    return end;
}

// Lines at the layer bottoms in (DepMin, DepMax], and at DepMax when the range ends inside a
// layer. Returns the first layer whose bottom lies below DepMin (0: none).
int DepthFigure::DrawBoundaryLines(DrawSurface& s, double xFrom, double xTo) {
    if (!HasDepthScale()) return 0;
    const report::BoundaryLines lines = BoundaryLinesOf(src_.depth, layers());
    for (const float b : lines.ordinates) s.line(xFrom, Y(b), xTo, Y(b));
    return lines.first;
}

void DepthFigure::DrawDashedLine(DrawSurface& s, double on, double off, const std::vector<float>& xs,
                                 const std::vector<float>& ys) {
    if (xs.empty()) return;
    s.moveTo(xs.front(), ys.front());
    report::DashedPolyline(static_cast<float>(on), static_cast<float>(off), xs, ys, 0,
                           static_cast<std::int32_t>(xs.size()) - 1,
                           [&s](float x1, float y1, float x2, float y2) { s.line(x1, y1, x2, y2); });
    s.moveTo(xs.back(), ys.back());
}

void DepthFigure::DrawGrid(DrawSurface& s, const Panel& p) {
    const report::PlotItemSettings& set = src_.items;
    const float interval = set.ItemInterval[U(p.item)];
    if (!p.hasValues || !(interval > 0)) return;
    s.setPenWidth(1, WidthUnit::Device);
    s.setFontSize(form_.labelFont);
    const double bottom = Y(src_.depth.DepMax);
    const bool pore = report::PlotItemOf(p.item).drawing == report::PlotItem::Drawing::PorePressure;
    // A line nearer than a pixel of the view to the last one drawn would cover the same pixel:
    // it is not drawn again, so that a tiny interval costs no more lines than the panel is
    // pixels wide.
    platform::AxisMarks marks(form_.gridSeparation, 0);
    // Labels: line k stands for k x interval. Each is centred over its line, or, where that
    // would cut it at the panel's edge (on screen) or bring it nearer than a digit to a frame
    // line, where the neighbour's labels begin, moved a digit inside the frame
    // (platform::LabelInsideFrame); a panel too narrow for a label so writes none. Where they
    // would run into each other as written, measured in the surface's font, every 2nd, 5th,
    // 10th ... line's (k a multiple of that, counted from 0) keeps its label, the least step at
    // which those kept stand a digit apart where they are written, the last line's included:
    // the row stays regular and keeps its end, the greatest value up to the axis maximum.
    const int firstK = form_.gridFromZero && !pore ? 0 : 1;
    const std::vector<float> grid = report::GridValues(interval, set.ItemMax[U(p.item)], firstK);
    const double digit = s.textWidth("0");
    platform::RegularLabels regular(0, digit, platform::RowEnd::Kept);
    struct Label {
        std::int64_t k;
        double left;
        std::string text;
    };
    std::vector<Label> labels;
    auto xOf = [&](float g) { return p.left + (double(g) - set.ItemMin[U(p.item)]) / p.factor * ValueFactor; };
    // A line below the axis minimum lies left of the panel (off the screen panel, and on paper
    // over the panels to its left): neither it nor its label is drawn.
    for (std::size_t i = 0; i < grid.size(); ++i) {
        if (grid[i] < set.ItemMin[U(p.item)]) continue;
        std::string t = text::trimBlanks(text::generalSingle(grid[i]));
        const double width = s.textWidth(t);
        const std::optional<double> left =
            platform::LabelInsideFrame(CenteredLeft(xOf(grid[i]), t, form_.labelFont), width, p.left, p.right, digit);
        if (!left) continue;
        const std::int64_t k = firstK + std::int64_t(i);
        regular.place(k, *left, *left + width);
        labels.push_back({k, *left, std::move(t)});
    }
    for (const float g : grid) {
        if (g < set.ItemMin[U(p.item)]) continue;
        const double xg = xOf(g);
        if (marks.mark(xg))
            DrawDashedLine(s, form_.gridOn, form_.gridOff, {float(xg), float(xg)}, {float(form_.plotTop), float(bottom)});
    }
    for (const Label& l : labels)
        if (regular.written(l.k)) s.text(l.left, form_.plotTop - form_.labelAbove, l.text);
}

void DepthFigure::DrawCurve(DrawSurface& s, const Panel& p, const std::vector<DepthVertex>& curve) {
    if (!p.hasValues || curve.size() < 2) return;
    s.setPenWidth(form_.curvePen, WidthUnit::Device);
    for (std::size_t i = 1; i < curve.size(); ++i)
        s.line(X(p, curve[i - 1].value), Y(curve[i - 1].depth), X(p, curve[i].value), Y(curve[i].depth));
}

void DepthFigure::DrawDashedCurve(DrawSurface& s, const Panel& p, const std::vector<DepthVertex>& curve) {
    if (!p.hasValues || curve.size() < 2) return;
    s.setPenWidth(1, WidthUnit::Device);
    std::vector<float> xs, ys;
    xs.reserve(curve.size());
    ys.reserve(curve.size());
    for (const DepthVertex& v : curve) {
        xs.push_back(static_cast<float>(X(p, v.value)));
        ys.push_back(static_cast<float>(Y(v.depth)));
    }
    DrawDashedLine(s, form_.refOn, form_.refOff, xs, ys);
}

void DepthFigure::DrawPanelTitle(DrawSurface& s, const Panel& p, std::string_view title, std::string_view unit) {
    KeepPenAndFont keep(s);
    const bool values = report::PlotItemOf(p.item).drawing == report::PlotItem::Drawing::LayerText;
    const double points = values && form_.valueTitleFont > 0 ? form_.valueTitleFont : form_.titleFont;
    s.setFontSize(points);
    const double centre = p.left + p.width / 2;
    const bool pore = report::PlotItemOf(p.item).drawing == report::PlotItem::Drawing::PorePressure;
    s.moveTo(CenteredLeft(centre, title, points), pore && form_.poreTitleTop > 0 ? form_.poreTitleTop : form_.titleTop);
    s.print(title, true);
    s.moveTo(CenteredLeft(centre, unit, points), s.currentY());
    s.print(unit, true);
}

// ---------------------------------------------------------------------------------------------
// The panels

void DepthFigure::DrawPanel(int item, DrawSurface& s, double left, PanelSize size) {
    if (item < 1 || item > report::PlotItemSettings::kItems) return;
    KeepPenAndFont keep(s);
    s.setFontName(kViewFont);
    s.setPenColor(0);
    s.setTextColor(0);
    Panel p;
    p.item = item;
    p.factor = report::PlotItemOf(item).factor;
    if (form_.paper) {
        p.left = left;
        p.width = src_.items.ItemWidth[U(item)];
    } else {
        p.left = 0;
        p.width = size.width;
        p.height = size.height;
    }
    PanelLeft = static_cast<float>(p.left);
    const report::PlotItem& it = report::PlotItemOf(item);
    switch (it.drawing) {
    case report::PlotItem::Drawing::DepthAxis: DrawDepthAxis(s, p); break;
    case report::PlotItem::Drawing::LayerText:
        DrawLayerValues(s, p, item == 2 ? src_.caseData.LayVs : src_.caseData.LayGamma,
                        form_.paper ? it.paperFormat : it.screenFormat);
        break;
    case report::PlotItem::Drawing::NodeCurve:
    case report::PlotItem::Drawing::LayerCurve: DrawCurvePanel(s, p); break;
    case report::PlotItem::Drawing::PorePressure: DrawPorePressurePanel(s, p); break;
    }
    if (form_.reportTitles) DrawPanelTitle(s, p, it.reportTitle, it.reportUnit);
    else DrawPanelTitle(s, p, it.viewTitle, it.viewUnit);
}

// The depth axis: ticks at the layer bottoms over the left fifth, and a label at the top of the
// range, at every boundary inside it and at its bottom.
void DepthFigure::DrawDepthAxis(DrawSurface& s, Panel& p) {
    const DepthScale& d = src_.depth;
    const app::CaseData& c = src_.caseData;
    SetUpDepth(p);
    const double xt = DrawPanelFrame(s, p, true);
    DrawTooLarge(s, p);
    const int k = DrawBoundaryLines(s, xt, p.left);
    if (k == 0) return;
    s.setFontSize(form_.labelFont);
    const double x = form_.depthLabelsAtTicks ? xt : p.left;
    // In equal division the top and bottom labels show the real depth of the boundary.
    auto shown = [&](float v) {
        if (d.DepDivision != 1) return v;
        return c.LayDepth[U(std::clamp(static_cast<int>(std::floor(v + 0.1f)), 0, app::CaseData::kMaxLayers))];
    };
    auto label = [&](float at, float value, bool blankBelowTen) {
        std::string t = blankBelowTen && value < 10 ? " " : "";
        t += text::formatSingle(value, "  0.00");
        s.text(x, Y(at) - form_.perPointPerByte * form_.labelFont, t);
    };
    const float top = std::max(d.DepBoundary[U(k - 1)], d.DepMin);
    label(top, shown(top), true);
    for (int i = k; i <= layers(); ++i) {
        if (d.DepBoundary[U(i)] >= d.DepMax) {
            label(d.DepMax, shown(d.DepMax), false);
            break;
        }
        label(d.DepBoundary[U(i)], c.LayDepth[U(i)], true);
    }
}

// Vs or density written in the middle of each layer's visible part, the base below the plot
// when the range reaches the bottom of the column, closed by a box. No axis and no grid.
void DepthFigure::DrawLayerValues(DrawSurface& s, Panel& p, const app::CaseData::RealRows& values,
                                  std::string_view format) {
    const DepthScale& d = src_.depth;
    SetUpDepth(p);
    // No value axis: the value span of these panels is 100.
    const platform::FigureScale span = platform::FigureScaleOf(p.width, 0, 100);
    p.hasValues = span.fits() && HasDepthScale();
    ValueFactor = p.hasValues ? static_cast<float>(span.factor) : 0.0f;
    DrawPanelFrame(s, p, false);
    DrawTooLarge(s, p);
    const int first = DrawBoundaryLines(s, p.right, p.left);
    if (first == 0) return;
    const int nl = layers();
    s.setFontSize(form_.labelFont);
    if (form_.paper) s.setPenWidth(form_.baseBoxPen, WidthUnit::Device);
    const double lineAbove = form_.perPointPerByte * form_.labelFont;
    auto write = [&](int row, double top) {
        const std::string t = platform::FigureNumberText(values[U(row)], format);
        s.text(CenteredLeft(p.left + p.width / 2, t, form_.labelFont), top, t);
    };
    if (!form_.skipEmptyFirstLayer || d.DepBoundary[U(first)] - d.DepMin > kDepthTolerance)
        write(first, Y((double(d.DepMin) + std::min(d.DepBoundary[U(first)], d.DepMax)) / 2) - lineAbove);
    if (d.DepBoundary[U(first)] - d.DepMax > kDepthTolerance) return;
    for (int i = first + 1;; ++i) {
        if (i > nl) {
            if (std::fabs(d.DepMax - d.DepBoundary[U(nl)]) < kDepthTolerance) {
                const double bottom = Y(d.DepMax);
                write(nl + 1, bottom + form_.baseTextBelow - lineAbove);
                s.setPenWidth(form_.baseBoxPen, WidthUnit::Device);
                s.rect(p.left, form_.baseBoxFromPlotTop ? form_.plotTop : form_.frameTop, p.right,
                       bottom + form_.baseBoxBelow);
            }
            return;
        }
        if (d.DepBoundary[U(i)] - d.DepMax > kDepthTolerance) {
            const float m = static_cast<float>((double(d.DepMax) + d.DepBoundary[U(i - 1)]) / 2);
            if (m != d.DepMax) write(i, Y(m) - lineAbove);
            return;
        }
        write(i, Y(d.DepCenter[U(i)]) - lineAbove);
    }
}

// Node curves (items 4..8) and layer curves (9, 10) by ItemLayerStyle.
void DepthFigure::DrawCurvePanel(DrawSurface& s, Panel& p) {
    const report::PlotItem& it = report::PlotItemOf(p.item);
    const bool nodes = it.drawing == report::PlotItem::Drawing::NodeCurve;
    const int nl = layers();
    const float peak = PeakOf(it.kind, nodes ? nl + 1 : nl);
    SetUpCurves(p, peak, peak);
    DrawPanelFrame(s, p, false);
    DrawBoundaryLines(s, p.right, p.left);
    DrawTooLarge(s, p);
    DrawGrid(s, p);
    const DepthScale& d = src_.depth;
    if (nodes) DrawCurve(s, p, NodeCurve(src_.store, it.kind, nl, d));
    else if (src_.items.ItemLayerStyle == 1) DrawCurve(s, p, LayerStepCurve(src_.store, it.kind, nl, d));
    else DrawCurve(s, p, LayerCentreCurve(src_.store, it.kind, nl, d));
}

// The effective overburden (dashed) and the excess pore-water pressure (solid) through the layer
// middles, on one axis scaled by the effective overburden.
void DepthFigure::DrawPorePressurePanel(DrawSurface& s, Panel& p) {
    const report::PlotItem& it = report::PlotItemOf(p.item);
    const int nl = layers();
    // the axis comes from the effective overburden; the excess pore pressure is drawn on it
    const float peak = PeakOf(it.dashedKind, nl);
    SetUpCurves(p, peak, std::max(peak, PeakOf(it.kind, nl)));
    DrawPanelFrame(s, p, false);
    DrawBoundaryLines(s, p.right, p.left);
    DrawTooLarge(s, p);
    DrawGrid(s, p);
    DrawDashedCurve(s, p, LayerCentreCurve(src_.store, it.dashedKind, nl, src_.depth));
    DrawCurve(s, p, LayerCentreCurve(src_.store, it.kind, nl, src_.depth));
}

void DepthFigure::DrawSelectionBox(DrawSurface& s, PanelSize size, platform::Rgb color) {
    KeepPenAndFont keep(s);
    s.setPenColor(color);
    s.setPenWidth(1, WidthUnit::Device);
    s.rect(0, 0, 0.9875 * size.width, 500 + (size.height - 500) / 1.1);
    s.setPenColor(0);
}

}  // namespace morv::resultwin
