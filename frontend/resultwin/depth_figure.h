// depth_figure.h - the panels of the depth-distribution view: the maxima of the last run
// against depth, one panel per plot item, drawn on screen and on paper.
//
// Every panel is drawn once, against the drawing surface; what differs between the screen
// panel (a picture in twips, its own coordinates) and the printed one (the page in
// millimetres, at a left edge) is held in PanelForm and passed in. The screen figure is the
// paper figure at 0.037 mm per twip, so every length given in millimetres on paper is the
// same length on screen.
//
// Conventions
//  * Depth quantities are ordinates of the depth axis (DepthScale): y(d) = plot top +
//    (d - DepMin) x DepthFactor. Values are stored values of ResultStore (or of the case for
//    Vs and density); x(v) = left + (v - ItemMin / factor) x ValueFactor, so ItemMin lies on
//    the panel's left edge and ItemMax at its full width.
//  * Node quantities (items 4..8) sit at the layer tops: node j at DepBoundary(j - 1), the base
//    node NL + 1 at DepBoundary(NL). Layer quantities (9..11) sit at the layer middles
//    DepCenter(i); row 0 stands for the surface, value 0 at ordinate 0.
//  * Texts are placed by their top-left corner and centred by the byte length of their code
//    page 932 form: PanelForm::perPointPerByte figure units per point of font size per byte.
//  * Pen widths are device units (screen pixels, printer dots): 1 for frames, boundary lines
//    and grids, PanelForm::curvePen for the data curves. Everything is drawn in black but the
//    shading of the liquefaction-target layers.
//  * An axis maximum or interval of 0 in PlotItemSettings means automatic; the panels store
//    what they compute (the paper form computes the maximum only).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/case_data.h"
#include "app/result_store.h"
#include "platform/draw_surface.h"
#include "platform/figure_scale.h"
#include "report/depth_curves.h"
#include "report/depth_plot_settings.h"

namespace morv::resultwin {

// The program-wide state the depth figures read, and the settings they write back.
struct DepthSources {
    const app::CaseData& caseData;
    const app::ResultStore& store;
    report::PlotItemSettings& items;
    report::DepthScale& depth;
};

// What differs between the screen panel and the printed panel.
struct PanelForm {
    bool paper = false;
    double frameTop = 0;          // top edge of the frame: 0 twips / 14.8 mm
    double plotTop = 500;         // header line, the plot's top: 500 twips / 33.3 mm
    double rightInset = 15;       // the right frame line stands this far inside the panel width
    double labelFont = 6;         // grid labels, depth labels and layer values, points
    double titleFont = 7;         // title and unit, points
    double valueTitleFont = 0;    // title and unit of the Vs and density panels; 0: titleFont
    double poreTitleTop = 0;      // top of the pore-pressure panel's title (over a legend); 0: titleTop
    bool gridFromZero = false;    // the curve panels' grid starts with a line at 0 (the pore panel's never)
    double titleTop = 50;         // top of the title line
    double perPointPerByte = 10;  // centring: 10 twips / 0.16 mm per point per byte
    double labelAbove = 130;      // grid labels stand this far above the plot top
    double gridOn = 20, gridOff = 20;  // dashes of the grid lines
    double refOn = 60, refOff = 30;    // dashes of the effective-overburden curve
    double curvePen = 2;               // pen of the data curves, device units
    double baseTextBelow = 100;   // the base value's line is centred this far below the plot bottom
    double baseBoxBelow = 200;    // the closing box of a value panel ends this far below it
    double baseBoxPen = 1;
    bool baseBoxFromPlotTop = false;  // the box starts at the frame top (screen) or plot top (paper)
    bool depthLabelsAtTicks = false;  // depth labels start after the ticks (paper) or at the edge
    bool automaticInterval = true;    // the screen derives a grid interval, the paper does not
    bool skipEmptyFirstLayer = true;  // the screen writes no value for a first layer of no height
    double pixelTwips = 0;  // screen: panels are sized in whole pixels of this many twips
    // Grid lines nearer than this to the last one drawn would cover the same pixel of the
    // screen panel: they are not drawn again, on screen nor on paper (where a pixel of the view
    // is 0.555 mm), so that a tiny grid interval costs no more lines than the panel has pixels.
    // 0: every line is drawn.
    double gridSeparation = 0;
    bool reportTitles = false;    // the report's panel titles ("せん断波速度") or the view's ("Vs")

    // The screen form, panels in twips sized in pixels of pixelTwips (0: not rounded).
    static PanelForm Screen(double pixelTwips = 15);
    // The paper form, the page in millimetres.
    static PanelForm Paper();
};

// The view's constants: 8000 twips stand for 296 mm.
inline constexpr float kMmPerTwip = 296.0f / 8000.0f;
inline constexpr float kPanelTopTwips = 400.0f;  // top of every panel in the window
inline constexpr float kHeaderMm = 18.5f;        // the header band above the plot
inline constexpr float kPrintLeftMm = 10.0f;     // left edge of the first printed panel
inline constexpr const char* kViewFont = "ＭＳ ゴシック";
inline constexpr platform::Rgb kTargetShade = platform::MakeRgb(200, 255, 255);

// The depth curves are the figure kit's (report/depth_curves.h).
using report::BoundaryLinesOf;
using report::DepthVertex;
using report::FirstLayerBelow;
using report::LayerCentreCurve;
using report::LayerStepCurve;
using report::NodeCurve;

// Width and height of a screen panel in twips.
struct PanelSize {
    double width = 0, height = 0;
};

// The panels of the depth-distribution figure in one form. Holds the window state the panel
// procedures share (PanelLeft, DepthRange, DepthFactor, ValueFactor).
class DepthFigure {
public:
    DepthFigure(DepthSources sources, PanelForm form) : src_(sources), form_(form) {}

    using PanelSize = resultwin::PanelSize;
    // Size of an item's screen panel in twips: the width from ItemWidth, read back in whole
    // pixels, and the height of the header and 1.1 times the depth axis. An ItemWidth of 0 is
    // filled in with the panel's current width, `currentWidthMm`: the width in millimetres the
    // panel was given (its design width until then), never that width read back from its whole
    // pixels, so that an untouched curve panel stores 35 mm, not 35.002 or 34.965.
    PanelSize ScreenPanelSize(int item, double currentWidthMm);

    // Draws the whole panel of an item (1..11) on the surface: on screen into a cleared picture
    // of ScreenPanelSize (left 0), on paper at the left edge in mm.
    void DrawPanel(int item, platform::DrawSurface& s, double left, PanelSize size = {});

    // The selection box of a dragged screen panel, from its corner to the bottom of its plot.
    static void DrawSelectionBox(platform::DrawSurface& s, PanelSize size, platform::Rgb color);

    // The window state as the last panel left it.
    float DepthRange = 0;
    float DepthFactor = 0;
    float ValueFactor = 0;
    float PanelLeft = 0;

    int layers() const;
    const PanelForm& form() const { return form_; }
    // Whether the last panel set up has a depth scale: a range above 0 whose scale fits
    // (platform/figure_scale.h). Without one a panel draws its frame and title only, and the
    // word of values too large to draw when the scale does not fit.
    bool HasDepthScale() const;

private:
    struct Panel {
        int item = 0;
        double left = 0, width = 0;  // width: screen panel width read back / ItemWidth on paper
        double height = 0;           // screen only
        double right = 0;            // the right frame line
        float factor = 1;
        bool hasValues = false;      // a positive value range: grid and curves can be drawn
        bool tooLarge = false;       // the values cannot be drawn at the panel's scales
    };

    void DrawDepthAxis(platform::DrawSurface& s, Panel& p);
    void DrawLayerValues(platform::DrawSurface& s, Panel& p, const app::CaseData::RealRows& values,
                         std::string_view format);
    void DrawCurvePanel(platform::DrawSurface& s, Panel& p);
    void DrawPorePressurePanel(platform::DrawSurface& s, Panel& p);

    void SetUpDepth(Panel& p);
    float PeakOf(int kind, int lastRow) const;
    bool AutomaticAxis(const Panel& p, float peak);
    void SetUpValues(Panel& p, double low, double high);
    void SetUpCurves(Panel& p, float axisPeak, float drawnPeak);
    double PlotBottom(const Panel& p) const;
    void DrawTooLarge(platform::DrawSurface& s, const Panel& p);
    double DrawPanelFrame(platform::DrawSurface& s, const Panel& p, bool depthPanel);
    int DrawBoundaryLines(platform::DrawSurface& s, double xFrom, double xTo);
    void DrawGrid(platform::DrawSurface& s, const Panel& p);
    void DrawCurve(platform::DrawSurface& s, const Panel& p, const std::vector<DepthVertex>& curve);
    void DrawDashedCurve(platform::DrawSurface& s, const Panel& p, const std::vector<DepthVertex>& curve);
    void DrawPanelTitle(platform::DrawSurface& s, const Panel& p, std::string_view title, std::string_view unit);
    void DrawDashedLine(platform::DrawSurface& s, double on, double off, const std::vector<float>& xs,
                        const std::vector<float>& ys);

    double Y(double d) const;
    double X(const Panel& p, float v) const;
    double CenteredLeft(double centre, std::string_view text, double points) const;

    DepthSources src_;
    PanelForm form_;
};

}  // namespace morv::resultwin
