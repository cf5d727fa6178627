// report_builder.h - the result report's document: the depth-distribution page, the
// stress-strain and stress-path pages and the acceleration time-history pages of the last run,
// composed in millimetres on the print-preview document.
//
// Conventions
//  * Pages are composed in millimetres from the top-left corner of the paper (margins 0) through
//    PrintDrawLib onto the preview document, which works in twips.
//  * The report draws the run kept in the result store: its layer count, time step and stored
//    steps (ReportRun). The case gives the layer flags, depths and properties of rows 1..NL.
//  * Stored step j of a history lies at time (j - 1) DT: the time axes of the acceleration pages
//    start at the first stored step.
//  * Every build overwrites ItemMin, ItemMax and ItemInterval of the curve items it draws, and
//    the page count, panels, titles and channels of the time-history page plan.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/case_data.h"
#include "app/result_store.h"
#include "platform/preview_document.h"
#include "report/depth_curves.h"
#include "report/depth_plot_settings.h"
#include "report/plot_scaling.h"
#include "report/print_draw_lib.h"
#include "report/report_plan.h"
#include "report/wave_page_plan.h"

namespace morv::report {

// The program-wide state the report reads and writes.
struct ReportSources {
    const app::CaseData& caseData;
    const app::ResultStore& store;
    PlotItemSettings& items;
    DepthScale& depth;
    WavePagePlan& plan;
};

class ResultReport {
public:
    explicit ResultReport(ReportSources sources) : src_(sources) {}

    // The window's load: the default panel order, the widths 20 mm (items 1..3) and 35 mm
    // (4..11), the depth-axis length 135 mm when 0, and the bottom of the column as DepMax
    // when 0 or deeper than the column.
    void Load();

    // Builds the whole document on `doc` (every previous page is dropped) and returns its page
    // groups. Pens, text heights and the current point are reset first.
    ReportPages BuildReport(platform::PreviewDocument& doc);

    // The page groups of the last build.
    const ReportPages& pages() const { return pages_; }

    // True when no document was built yet, or when something the document is drawn from (the
    // results, the case, the plot settings, the depth scale, the page plan) differs from what
    // the last build drew; a document that is not stale is the one a build would give now.
    bool Stale() const;
    // Documents built so far.
    int builds() const { return builds_; }

    // Drawing state of the report (mm).
    double PenCurve = 0.15, PenTick = 0.1, PenFrame = 0.2, PenHeavy = 0.5;
    double TextNormal = 3, TextSmall = 2.5, TextMedium = 2.8, TextLarge = 3.2;
    double PosX = 0, PosY = 0;

private:
    // depth page
    void DrawDepthPage();
    void DrawPanelFrame(float Y0, float& xr, float& y, float W, bool depthAxis);
    void DrawPanelTitle(int item, const std::string& title, const std::string& unit, float x0);
    void DrawDepthAxis(float x0);
    void DrawVsPanel(float x0);
    void DrawUnitWeightPanel(float x0);
    void DrawPorePressureLegend(int item, const std::string& title, const std::string& unit, float x0);
    void DrawEmptyPanel(int item, float x0);
    void DrawTooLargeWord(int item, float x0);
    void DrawTooLargeWord(double left, double top, double right, double bottom);
    // curve panels
    void DrawCurvePanel(int item, float x0);
    bool SetUpCurvePanel(int kind, int item, float factor, float x0, bool nodeRows, double boundaryPen,
                         float rangeFloor, double labelHeight);
    void DrawNodeCurve(int kind, int item, float factor, float x0);
    int LayerCentrePoints(int kind, int item, float factor, float x0, std::vector<float>& xs,
                          std::vector<float>& ys) const;
    void DrawLayerCentres(int kind, int item, float factor, float x0);
    void DrawLayerSteps(int kind, int item, float factor, float x0);
    void DrawDepthCurve(const std::vector<DepthVertex>& curve, int item, float factor, float x0);
    void DrawPorePressurePanel(float x0);
    void DrawLayerValues(int item, float factor, const app::CaseData::RealRows& values, const char* format,
                         float x0);
    int DrawBoundaryLines(float x0, float W, double pen);
    // A grid line of a panel: line n of the grid (n x interval, n counted from 0), its value
    // and where it stands on the page.
    struct GridLine {
        std::int64_t n;
        float value, x;
    };
    void DrawGridLabels(const std::vector<GridLine>& lines, float x0, float W, float bottom, double height);
    void DrawDashedLine(double on, double off, const std::vector<float>& xs, const std::vector<float>& ys,
                        int first, int last);
    float Y(float d) const { return geo_.y(d, src_.depth.DepMin); }
    float XOf(float v, int item, float factor, float x0) const;
    // stress-strain pages
    void DrawLoopPages();
    void DrawLoopFrame(int kind);
    void DrawLoopCurve(int kind);
    void DrawLoopAxes(int kind);
    int LoopLayer() const;
    // time-history pages
    void DrawWavePages();
    void SetWavePageScale();
    void LoadHistory();
    void SetWavePanelScale();
    void DrawWavePanelAxes(platform::ScaleFit fit);
    void DrawWaveTitles(float slotTop);
    void DrawClippedCurve();
    void DrawWavePageCaptions();

    double PageWidthMm() const;
    double PageHeightMm() const;
    float Res(int kind, int row) const { return src_.store.ResMax(kind, row); }

    ReportSources src_;
    // What the last build drew from, as it stood when the build ended (the build itself writes
    // the axes of the plot settings and the page plan).
    struct Drawn {
        std::uint64_t storeRevision = 0;
        app::CaseData caseData;
        PlotItemSettings items;
        DepthScale depth;
        WavePagePlan plan;
    };
    void KeepDrawn();
    std::unique_ptr<Drawn> drawn_;
    int builds_ = 0;
    platform::PreviewDocument* doc_ = nullptr;
    PrintDrawLib lib_;
    ReportRun run_;
    ReportPages pages_;
    std::vector<PagePoint> curve_;  // the points of the curve being drawn

    // depth page
    DepthPageGeometry geo_;
    float PanelLeft = 10.0f;
    float DepthFactor = 0, ValueFactor = 0;
    int firstShown_ = 0;  // f: the first layer whose bottom lies below DepMin (0: none)

    // stress-strain pages
    PlotGeometry plot_;
    bool loopFits_ = true;  // the scales of the stress-strain box being drawn fit
    std::vector<int> LoopLayers;
    int LoopLayerCount = 0, LoopPageCount = 0, LoopPage = 0, LoopRow = 0;

    // time-history pages
    int WavePage = 0, WaveSlot = 0, WaveCount = 0;
    std::vector<float> WaveBuf;  // display units, index k = time step k of the record
    float WavePeak = 0;
    int WavePeakStep = 0;  // index into WaveBuf
    int WaveSteps = 1;
    float WaveDT = 0;
    float AmpScale = 0;
    double wavePeakShown_ = 0;  // the largest value of the panel in cm/s2, in double precision
    int waveRow_ = 0;
};

}  // namespace morv::report
