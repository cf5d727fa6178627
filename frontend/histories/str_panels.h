// str_panels.h - the pages of the stress-strain and stress-path viewer: for every layer of a
// page the shear stress against the shear strain (left) and against the effective vertical
// stress (right), with frames, round-number ticks, labels, titles and the layer caption.
//
// Conventions
//  * The page is laid out in layout units, millimetres of the paper page from its top-left
//    corner, multiplied by the layout factor a: 1 on paper (drawn in millimetres), 0.75 on a
//    page picture, which draws in its own unit of about 1/35.8 inch (see kPictureUnit*).
//    Tick lengths (1, 2) and label offsets (1.5, 2) are drawing units and are not scaled.
//  * Text widths are estimated: F x code page 932 bytes x font size in points, F the label
//    factor (0.16 on paper; on a picture 0.27 for stress labels, 0.25 for every other text).
//    A text is printed with its top-left corner at the current position and ends its line.
//  * Scales divide by the layer's largest values taken at least at the result import's floor,
//    so a store without a run draws frames and axes and never divides by zero.
#pragma once

#include <string_view>

#include "app/case_data.h"
#include "app/result_store.h"
#include "histories/str_loops.h"
#include "platform/draw_surface.h"
#include "report/plot_scaling.h"

namespace morv::histories {

// A page picture: 6386 x 9000 twips, its own unit 40.28563 twips across and 40.33786 down.
inline constexpr int kPictureWidthTwips = 6386;
inline constexpr int kPictureHeightTwips = 9000;
inline constexpr double kPictureUnitX = 40.28563;
inline constexpr double kPictureUnitY = 40.33786;
inline constexpr const char* kLoopFace = "ＭＳ ゴシック";

// Draws text turned by `escapement` tenths of a degree (900 reads upwards) at (x, y) in the
// surface's own units, in the given face and size; the surface's font and angle are kept.
void DrawRotatedText(platform::DrawSurface& s, double points, std::string_view face, int escapement, double x,
                     double y, std::string_view text);

class LoopPanels {
public:
    LoopPanels(const app::CaseData& c, const app::ResultStore& store) : case_(c), store_(store) {}

    // Output target: 1 paper (millimetres), 0 a page picture.
    int OutTarget = 0;
    double layoutFactor() const { return OutTarget == 1 ? 1.0 : double(kPictureHeightTwips) / 12000.0; }

    // The picture-box report's look of the same panels: the unit in the stress-path title, the
    // stress title turned upright also on page pictures, with its unit, the depth range under
    // the layer caption on two lines on page pictures, and one label factor 0.32 there.
    bool ReportLook = false;

    // The layer and row drawn by the panel calls.
    int Layer = 1;
    int LoopRow = 1;
    report::PlotGeometry plot;  // frame, origins and scales of the panel being drawn

    // kind 5: stress-strain panel, kind 6: stress-path panel.
    void DrawLoopFrame(platform::DrawSurface& s, int kind);
    void DrawLoopCurve(platform::DrawSurface& s, int kind);
    void DrawLoopAxes(platform::DrawSurface& s, int kind);
    // Both panels of one layer in one row: frame, curve and axes of kind 5, then of kind 6.
    void DrawLayer(platform::DrawSurface& s, int row, int layer);

    // Page `page` of the list: its rows (font 8 each) and the page title (size 11) at
    // (titleX, titleY) in the surface's units.
    void DrawPage(platform::DrawSurface& s, const LoopViewState& state, int page, double titleX, double titleY);

private:
    float maxOf(int kind) const { return report::LoopAxisMax(store_.ResMax(kind, Layer)); }
    double labelFactor(bool stressLabel) const {
        if (OutTarget == 1) return 0.16;
        if (ReportLook) return 0.32;
        return stressLabel ? 0.27 : 0.25;
    }
    // Where a text centred at x starts: half its estimated width to the left.
    double centredLeft(const platform::DrawSurface& s, double x, std::string_view text) const;
    // Prints a text centred at x on the line at y, in the current font size.
    void printCentred(platform::DrawSurface& s, double x, double y, std::string_view text) const;

    const app::CaseData& case_;
    const app::ResultStore& store_;
    bool fits_ = true;  // the scales of the panel being drawn fit (platform/figure_scale.h)
};

}  // namespace morv::histories
