// str_panels.cpp - frames, curves, axes and captions of the stress-strain and stress-path pages.
#include "histories/str_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/figure_scale.h"
#include "text/cp932.h"

namespace morv::histories {

namespace {
// Layout of a row in layout units: panels 50 x 35 from the top 20 + 48 (r - 1), the
// stress-strain panel from 40, the stress-path panel from 130.
constexpr double kRowTop = 20, kRowPitch = 48, kPanelLeft = 40, kPanelPitch = 90;
constexpr double kPanelWidth = 50, kPanelHeight = 35;
// Keeps the largest value 10% short of the frame edge on both sides of zero.
constexpr double kAxisRoom = 1.1;  // axes span 1.1 times the largest value
}  // namespace

void DrawRotatedText(platform::DrawSurface& s, double points, std::string_view face, int escapement, double x,
                     double y, std::string_view text) {
    // The whole draw state is restored at the end, so the font name, size and angle revert
    // together.
    const platform::DrawState kept = s.state();
    s.setFontName(face);
    s.setFontSize(points);
    // Escapement is in tenths of a degree: 900 becomes 90.
    s.setTextAngle(escapement / 10.0);
    s.text(x, y, text);
    s.setState(kept);
}

void LoopPanels::DrawLoopFrame(platform::DrawSurface& s, int kind) {
    const double a = layoutFactor();
    // The top of row r is (20 + 48 (r − 1)) a. On paper, row 2 starts at 68; on a page picture (a
    // = 0.75) it starts at 51.
    const double top = (kRowTop + kRowPitch * (LoopRow - 1)) * a;
    // Kind 5 starts at 40 a and kind 6 at 130 a.
    const double left = (kPanelLeft + kPanelPitch * (kind - 5)) * a;
    const double w = kPanelWidth * a, h = kPanelHeight * a;
    report::PlotGeometry& g = plot;
    g.FrameLeft = static_cast<float>(left);
    g.FrameRight = static_cast<float>(left + w);
    g.FrameTop = static_cast<float>(top);
    g.FrameBottom = static_cast<float>(top + h);
    const double mx = maxOf(kind), mt = maxOf(app::ResStress);
    // The strain axis runs from −1.1 mx to 1.1 mx, while the stress-path axis starts at 0. The
    // stress axis is symmetric in both panels, since mt is the largest shear stress.
    const platform::FigureScale sx = platform::FigureScaleOf(w, kind == 5 ? -kAxisRoom * mx : 0.0, kAxisRoom * mx);
    const platform::FigureScale sy = platform::FigureScaleOf(h, -kAxisRoom * mt, kAxisRoom * mt);
    // fits_ is kept for DrawLoopCurve and DrawLoopAxes, so the frame of each kind must be drawn
    // before its curve and axes.
    fits_ = sx.fits() && sy.fits();
    g.ScaleX = static_cast<float>(sx.factor);
    g.ScaleY = static_cast<float>(sy.factor);
    // A fitting stress-strain panel has its zero ScaleX × 1.1 mx right of its left edge. A fitting
    // stress-path panel has it on the edge. A panel that does not fit has it at mid-width, so the
    // axis lines still sit inside the frame.
    g.OriginX = static_cast<float>(!fits_ || kind == 5 ? left + (fits_ ? g.ScaleX * kAxisRoom * mx : w / 2) : left);
    // Zero stress sits ScaleY × 1.1 mt below the top, or at mid-height when the scales do not fit.
    g.OriginY = static_cast<float>(top + (fits_ ? g.ScaleY * kAxisRoom * mt : h / 2));
    s.rect(g.FrameLeft, g.FrameTop, g.FrameRight, g.FrameBottom);
    // A box whose values cannot be drawn says so; it keeps its titles, without axes or curve.
    if (!fits_) {
        const double kept = s.state().fontSize;
        // The message is written at 7 points on paper and 5 on a picture; the caller's size comes
        // back afterwards.
        s.setFontSize(OutTarget == 1 ? 7 : 5);
        platform::DrawValuesTooLarge(s, g.FrameLeft, g.FrameTop, g.FrameRight, g.FrameBottom);
        s.setFontSize(kept);
    }
}

void LoopPanels::DrawLoopCurve(platform::DrawSurface& s, int kind) {
    if (!fits_) return;
    // Clamping to the store's slots keeps the loop within the stored steps. With fewer than 2
    // steps, no segment is drawn.
    const int steps = std::clamp(store_.ResStepCount(), 0, store_.slots());
    const report::PlotGeometry& g = plot;
    float x0 = g.PlotX(store_.ResHistory(kind, Layer, 1)), y0 = g.PlotY(store_.ResHistory(app::ResStress, Layer, 1));
    for (int i = 2; i <= steps; ++i) {
        const float x1 = g.PlotX(store_.ResHistory(kind, Layer, i));
        const float y1 = g.PlotY(store_.ResHistory(app::ResStress, Layer, i));
        s.line(x0, y0, x1, y1);
        x0 = x1;
        y0 = y1;
    }
}

double LoopPanels::centredLeft(const platform::DrawSurface& s, double x, std::string_view text) const {
    // For example, "10" at 6 points on paper starts 0.16 × 2 × 6 / 2 = 0.96 left of x.
    return x - labelFactor(false) * text::ansiLen(text) * s.state().fontSize / 2;
}

void LoopPanels::printCentred(platform::DrawSurface& s, double x, double y, std::string_view text) const {
    s.moveTo(centredLeft(s, x, text), y);
    s.print(text, true);
}

void LoopPanels::DrawLoopAxes(platform::DrawSurface& s, int kind) {
    const double a = layoutFactor();
    const bool paper = OutTarget == 1;
    const report::PlotGeometry& g = plot;
    // S0 is restored after the axis title and again at the end, so the caption is printed in the
    // caller's size.
    const double S0 = s.state().fontSize;
    const double labelSize = paper ? 6 : 5;
    s.setFontSize(labelSize);

    // A panel that does not fit uses this empty tick set: no ticks or labels, but the titles are
    // still drawn.
    const report::LoopTicks none;
    if (fits_) {
        s.line(g.PlotX(0), g.FrameBottom, g.PlotX(0), g.FrameTop);
        s.line(g.FrameLeft, g.PlotY(0), g.FrameRight, g.PlotY(0));
    }

    const report::LoopTicks tau =
        fits_ ? LoopTicksOf(store_.ResMax(app::ResStress, Layer), report::LoopAxis::Stress) : none;
    for (float t : tau.values) {
        const double y = g.PlotY(t);
        s.line(g.FrameLeft, y, g.FrameLeft + 1, y);
        const std::string label = LoopTickLabel(t, tau);
        // Each stress label ends 1.5 left of the frame. For "20" on paper, it starts 1.5 + 0.16 ×
        // 2 × 6 = 3.42 left of the frame.
        s.moveTo(g.FrameLeft - 1.5 - labelFactor(true) * text::ansiLen(label) * labelSize, y - 1.5);
        s.print(label, true);
    }
    // A page picture without the report look gets no stress title. On paper, the title without the
    // unit is placed 8 above the bottom, and the longer one with the unit 3 above it.
    if (paper && !ReportLook)
        DrawRotatedText(s, 7, kLoopFace, 900, std::floor(g.FrameLeft - 13.0), std::floor(g.FrameBottom - 8.0),
                        "せん断応力 τ");
    else if (paper)
        DrawRotatedText(s, 7, kLoopFace, 900, std::floor(g.FrameLeft - 13.0), std::floor(g.FrameBottom - 3.0),
                        "せん断応力 τ(kN/m2)");
    else if (ReportLook)
        DrawRotatedText(s, 5, kLoopFace, 900, g.FrameLeft - 10.0, g.FrameBottom - 2.0, "せん断応力τ(kN/m2)");

    const report::LoopTicks hor =
        fits_ ? LoopTicksOf(store_.ResMax(kind, Layer), kind == 5 ? report::LoopAxis::Strain : report::LoopAxis::SigV)
              : none;
    // Where the labels would run into each other as they are written, centred by the label
    // factor and as wide as the surface's font writes them, or follow each other without a
    // digit's space (the long labels of an axis of 10^7 and more), every 2nd, 5th, ... tick
    // counted from 0 keeps its label, so that those written keep one step; every tick stays.
    platform::RegularLabels labels(0, s.textWidth("0"));
    // All labels are placed before any is drawn, so the thinning can judge the whole row before
    // the second pass asks which labels are written.
    for (std::size_t i = 0; i < hor.values.size(); ++i) {
        const std::string label = LoopTickLabel(hor.values[i], hor);
        const double left = centredLeft(s, g.PlotX(hor.values[i]), label);
        labels.place(hor.fromZero(i), left, left + s.textWidth(label));
    }
    for (std::size_t i = 0; i < hor.values.size(); ++i) {
        const double x = g.PlotX(hor.values[i]);
        s.line(x, g.FrameBottom, x, g.FrameBottom - 2);
        if (labels.written(hor.fromZero(i))) printCentred(s, x, g.FrameBottom + 2, LoopTickLabel(hor.values[i], hor));
    }

    s.setFontSize(paper ? 8.5 : 7);
    // The horizontal axis title is centred under the frame, 6 a below it.
    printCentred(s, (double(g.FrameLeft) + g.FrameRight) / 2, g.FrameBottom + 6 * a,
                 kind == 5 ? "せん断ひずみ γ(%)" : (ReportLook ? "有効上載圧 σ'v(kN/m2)" : "有効上載圧 σ'v"));
    s.setFontSize(S0);

    // The layer caption is drawn once per row. It is centred at 104 a, in the gap between the
    // stress-strain panel (ending at 90 a) and this frame.
    if (kind == 6) {
        const double x = g.FrameLeft - 26 * a;
        printCentred(s, x, g.FrameTop + 16 * a, std::to_string(Layer) + "層目");
        s.setFontSize(paper ? 7.5 : 6);
        if (ReportLook && !paper) {
            // "(0.00～" over "     1.00m)", both centred 28 layout units left of the frame.
            const std::string range = DepthRangeText(case_, Layer);
            // The range is cut just after the wave dash, so the first line keeps it.
            const std::size_t cut = range.find("～") + std::string("～").size();
            const double x2 = g.FrameLeft - 28 * a;
            // Each print ends its line, so currentY() puts the next text on the line below.
            printCentred(s, x2, s.currentY(), range.substr(0, cut));
            printCentred(s, x2, s.currentY(), "     " + range.substr(cut));
        } else {
            printCentred(s, x, s.currentY(), DepthRangeText(case_, Layer));
        }
    }
    s.setFontSize(S0);
}

void LoopPanels::DrawLayer(platform::DrawSurface& s, int row, int layer) {
    LoopRow = row;
    Layer = layer;
    // Frame first, because it sets plot and fits_ for the curve and axes of the same kind.
    for (int kind = 5; kind <= 6; ++kind) {
        DrawLoopFrame(s, kind);
        DrawLoopCurve(s, kind);
        DrawLoopAxes(s, kind);
    }
}

void LoopPanels::DrawPage(platform::DrawSurface& s, const LoopViewState& state, int page, double titleX,
                          double titleY) {
    for (int row = 1; row <= state.rowsOn(page); ++row) {
        const int layer = state.layerAt(page, row);
        if (OutTarget == 1) {
            // On paper the curves of a selected layer are drawn 3 printer dots wide.
            const platform::DrawState kept = s.state();
            // Only layers not deselected get the 3-dot pen. The caller's pen is restored after
            // each row.
            if (state.LoopDeselected[static_cast<std::size_t>(layer)] == 0) s.setPenWidth(3, platform::WidthUnit::Device);
            DrawLayer(s, row, layer);
            s.setPenWidth(kept.penWidth, kept.penUnit);
        } else {
            // On a picture each row starts at 8 points, and this size is not restored after the
            // rows.
            s.setFontSize(8);
            DrawLayer(s, row, layer);
        }
    }
    const double kept = s.state().fontSize;
    // The title is printed at 11 points and the previous size is then restored.
    s.setFontSize(11);
    s.moveTo(titleX, titleY);
    s.print(PageTitle(page), true);
    s.setFontSize(kept);
}

}  // namespace morv::histories
