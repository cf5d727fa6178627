// report_plan.h - the plain logic of the result report: which run it draws, its page groups,
// the depth page's paper and geometry, the shaded layers, the tick rule of the stress-strain
// diagrams and the clipping of the acceleration curves. No drawing happens here.
//
// Conventions
//  * Page numbers count from 1: page 1 is the depth-distribution page, the stress-strain pages
//    follow (five layers a page), then the acceleration pages (six panels a page, the rows 1..NL
//    and the base NL + 1).
//  * Lengths are millimetres on the paper, x to the right and y downwards from the top-left
//    corner; depth quantities are ordinates of the depth axis (metres, or layer-boundary numbers
//    in equal division), as in DepthScale.
//  * Values are single precision where the report keeps them so (axis maxima, ticks, page
//    coordinates of plotted values).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/case_data.h"
#include "app/result_store.h"
#include "platform/figure_scale.h"
#include "report/depth_plot_settings.h"

namespace morv::report {

// What the report draws of the last run: its layer count, the time step of its histories and
// the number of stored steps, all kept with the results. A layer count or time step changed in
// the case after the run does not reach the report.
struct ReportRun {
    int nl = 0;       // layers of the run, 0..99 (0: no run imported)
    float dt = 0.0f;  // s between stored steps
    int steps = 0;    // stored steps 1..steps hold data
};
ReportRun ReportRunOf(const app::ResultStore& store);

inline constexpr int kLoopLayersPerPage = 5;
inline constexpr int kWavePanelsPerPage = 6;

// The page groups of one report document.
struct ReportPages {
    int loopPages = 0;  // stress-strain pages: (NL - 1) \ 5 + 1, none without layers
    int wavePages = 0;  // acceleration pages: NL \ 6 + 1 (the NL + 1 histories, six a page)
    int total() const { return 1 + loopPages + wavePages; }
    // The pages that the buttons "深度分布図", "応力－ひずみ図" and "加速度波形図" show.
    int depthButtonPage() const { return 1; }
    int loopButtonPage() const { return 2; }
    int waveButtonPage() const { return loopPages + 2; }
};
ReportPages ReportPagesFor(int nl);

// The depth page: A3 portrait when the depth axis is longer than 150 mm, else A4 landscape; the
// frame top, the plot top and the depth-to-paper factor follow from DepthScale as it is now.
struct DepthPageGeometry {
    bool a3Portrait = false;
    float mmPerUnit = 0.0f;     // millimetres per layout unit: 297 / 6386 on A3, 297 / 9000 on A4
    float frameTop = 0.0f;      // T: top of the panel frames, 400 layout units
    float plotTop = 0.0f;       // Y0 = T + 18.5: top of the depth axis
    float depthRange = 0.0f;    // DepMax - DepMin
    float depthFactor = 0.0f;   // mm per ordinate; 0 when the range is empty or does not fit
    platform::ScaleFit depthFit = platform::ScaleFit::Empty;  // the depth axis' scale
    bool hasRange() const { return depthRange > 0.0f; }
    // Page y of ordinate d: Y0 + (d - DepMin) x DepthFactor.
    float y(float d, float depMin) const { return plotTop + (d - depMin) * depthFactor; }
};
inline constexpr float kDepthAxisA3Above = 150.0f;  // mm of depth axis beyond which A3 is used
DepthPageGeometry DepthPageGeometryOf(const app::DepthScale& depth);

// A layer that can liquefy: at or below the water table, not clay, in an effective-stress
// analysis. Rows outside 1..99 are never targets.
bool IsLiquefactionTarget(const app::CaseData& c, int layer);

// One shaded band of a depth panel: from ordinate top down to ordinate bottom.
struct ShadeBand {
    int layer = 0;
    float top = 0.0f;
    float bottom = 0.0f;
};
// The bands of the liquefaction-target layers 1..nl within DepMin..DepMax: each cut to the
// range; the band of the layer that reaches DepMax (within 0.00001) is the last one.
std::vector<ShadeBand> ShadedBands(const app::CaseData& c, int nl, const app::DepthScale& depth);

// The stress-strain diagrams' tick rule for an axis with maximum M: H = 1.1 x M, e with
// 10^(e-1) <= H < 10^e, the leading digits m snapped by the axis's table to m' with a intervals,
// and ticks C x 10^(e-2) for C from -m' (symmetric axes) or 0 (sigma'v axis) to m' in steps of
// m' / a. The label pattern follows from e and m'.
enum class LoopAxis { Stress, Strain, SigV };
struct LoopTicks {
    int e = 0;
    int m = 0;      // snapped leading digits; 0 when the maximum finds no row of the table
    int step = 0;   // tick step in units of 10^(e-2)
    std::vector<float> values;
    std::string pattern;
    // Ticks of 10^7 and more (e of kLoopExponentFrom and more) would be written with eight
    // digits and more, wider than the space between them: they are labelled in the general
    // number form instead (-1.6E+37, -8E+36, 0).
    bool general = false;
    // The label of a tick value: in the pattern, or in the general number form.
    std::string label(float v) const;
    // How many steps tick i (of values) stands from 0, below it negative: the count by which
    // its label is kept or left out (platform::RegularLabels).
    std::int64_t fromZero(std::size_t i) const;
};
inline constexpr int kLoopExponentFrom = 8;
LoopTicks LoopTickRule(float M, LoopAxis axis);

// The smallest maximum the stress-strain scales divide by: the result import's floor. A maximum
// below it (a store without a run, or a value that is not a number) is taken as this floor.
inline constexpr float kResultFloor = 0.00001f;
float LoopAxisMax(float resMax);

// The automatic horizontal axis of a curve panel `width` mm wide on the depth page, from P, the
// largest ResMax(kind, row) over rows 1..NL + 1 (node quantities, the base included) or 1..NL
// (layer quantities), and the item's display factor f: maximum 1.3 P f, minimum
// -0.15 x 1.3 P f and grid interval NiceRoundUp(P f) / 2, all in display units, computed in
// double precision, and the scale of the panel over them (FigureScaleOf). An axis whose values
// are too large for its panel is not stored in PlotItemSettings: the item is left automatic (0).
struct AutoAxis {
    float peak = 0;
    double max = 0, min = 0, interval = 0;
    platform::FigureScale scale;
    // Writes the axis into the item's settings: the axis in single precision, or 0 for all three
    // (automatic) when its values are too large for the panel.
    void storeInto(PlotItemSettings& items, int item) const;
};
AutoAxis AutoAxisOf(const app::ResultStore& store, int kind, int nl, bool nodeRows, float factor, double width);

// A line piece of a figure, in mm on the page.
struct Segment {
    float x1, y1, x2, y2;
};

// A point of a figure, in mm on the page.
struct PagePoint {
    float x, y;
};

// The curve of one acceleration panel. values[k] is the history in display units at step k of
// the time axis (k = 0 is the start of the record); the pen starts on the zero line at the
// origin (plotX(0), plotY(0)) and joins the points k = 0..min(N, size - 1). With clip, values
// strictly beyond +-S are cut at the band edges plotY(+-S): the curve runs along the edge between
// exactly interpolated crossing points. Without clip every point is joined directly to the
// next. Pieces of length 0 are left out.
std::vector<Segment> WaveCurveSegments(std::span<const float> values, int N, float S, bool clip,
                                       const std::function<float(float)>& plotX,
                                       const std::function<float(float)>& plotY);
// The same curve as the pen's path: the origin, then the end of every piece in order (empty
// when no piece is drawn).
std::vector<PagePoint> WaveCurvePoints(std::span<const float> values, int N, float S, bool clip,
                                       const std::function<float(float)>& plotX,
                                       const std::function<float(float)>& plotY);

// Steps between the time ticks of a time axis: the whole part of 1 / DT + 0.3 (the steps in
// about one second), or `fallback` when that is 0 or DT is not a positive finite number. The
// result report falls back to 1 step, the time-history viewer and the picture-box report to 100.
std::int32_t TimeTickInterval(float dt, std::int32_t fallback);

// The time ticks of a time-history panel: one every TimeTickInterval(DT, fallback) steps of the
// time axis, from 0 up to N; every tenth is long and labelled with the whole second
// Int(step DT + 0.01). Ticks that would stand nearer than `leastSteps` steps are thinned to
// every tenth, hundredth, ... of them (platform::AxisMarks::Stride), and of those every tenth
// is long and labelled: an axis of a long page carries no more ticks than it has room for.
struct TimeTick {
    int step = 0;
    bool labelled = false;  // a long tick, whose second is labelled
    bool written = false;   // its label is written (every long tick's, until thinned)
    long long seconds = 0;  // a record of 65536 steps of a long time step passes 2^31 s
};
std::vector<TimeTick> WaveTimeTicks(float dt, int N, std::int32_t fallback = 1, double leastSteps = 0);

// Thins the labels of a time axis `mmPerStep` mm a step to every k-th long tick
// (platform::AxisMarks::LabelStride: k = 1, 2, 5, 10, 20, ...), the least k at which the widest
// label, with `gap` mm after it, fits between two labels kept: the seconds written stand at one
// regular step along the whole axis, on round multiples of the long ticks' seconds, wherever
// each label stands against its tick. `width` is the width in mm of the label of a second as
// the surface writes it. The ticks themselves stay.
void KeepTimeLabelsApart(std::vector<TimeTick>& ticks, double mmPerStep,
                         const std::function<double(long long seconds)>& width, double gap);

// The room of a tick on a time axis, in mm: ticks nearer than the width of their pen in the
// report run together on every sheet and screen, so a time axis keeps its ticks this far apart
// (WaveTimeTicks' leastSteps = kTimeTickRoomMm / the axis' mm per step).
inline constexpr double kTimeTickRoomMm = 0.1;

// A page's time length spans at most this many times the record, so that the ticks of a time
// axis stay as many as a long record has: the page plan editor refuses a longer one, and a page
// left longer from a longer record (or of 0) shows the whole record.
inline constexpr int kLongestPageRecords = 100;

// The steps a page's time length spans at the time step dt (the nearest whole number, halves to
// even; 0 or less for a length that rounds to none, which the pages draw as the whole record):
// nothing for a length that is not a number, or beyond kLongestPageRecords records of
// `recordSteps` steps, or for a time step that is not positive.
std::optional<std::int32_t> PageSteps(float pageLength, float dt, int recordSteps);

// Steps of the time axis of a page of the given time length; 0, or more than
// kLongestPageRecords records, = the whole record of `recordSteps` steps. Never less than 1.
int WaveStepsFor(float pageLength, float dt, int recordSteps);

// Steps of the whole record: the input wave's NDATA, or, for a case without a wave count, the
// stored - 1 steps of time that the stored steps span.
int RecordSteps(int ndata, int stored);

}  // namespace morv::report
