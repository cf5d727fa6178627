// report_plan.cpp - page groups, depth-page geometry, shading, tick rule and clipping of the
// result report.
#include "report/report_plan.h"

#include <algorithm>
#include <cmath>

#include "report/plot_scaling.h"
#include "text/cp932.h"
#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::report {

ReportRun ReportRunOf(const app::ResultStore& store) {
    ReportRun run;
    run.nl = std::clamp(store.layers(), 0, app::kMaxResultLayers);
    run.dt = store.runDT();
    run.steps = std::clamp(store.ResStepCount(), 0, store.slots());
    return run;
}

ReportPages ReportPagesFor(int nl) {
    ReportPages p;
    if (nl < 1) return p;
    p.loopPages = (nl - 1) / kLoopLayersPerPage + 1;
    p.wavePages = nl / kWavePanelsPerPage + 1;
    return p;
}

DepthPageGeometry DepthPageGeometryOf(const app::DepthScale& depth) {
    DepthPageGeometry g;
    g.a3Portrait = depth.DepLength > kDepthAxisA3Above;
    g.mmPerUnit = g.a3Portrait ? 297.0f / 6386.0f : 297.0f / 9000.0f;
    g.frameTop = 400.0f * g.mmPerUnit;
    g.plotTop = g.frameTop + 18.5f;
    g.depthRange = depth.DepMax - depth.DepMin;
    // An empty or reversed range (a range from the depth-scale dialog below a shallower column)
    // gets no scale, nor does one whose scale does not fit (135 mm over 1e-38 m): the page then
    // shows its frames and titles only.
    // (The range as the page keeps it, in single precision, measured from DepMin.)
    const platform::FigureScale scale = platform::FigureScaleOf(depth.DepLength, 0.0, g.depthRange);
    g.depthFit = scale.fit;
    if (scale.fits()) g.depthFactor = static_cast<float>(scale.factor);
    else g.depthRange = 0.0f;
    return g;
}

bool IsLiquefactionTarget(const app::CaseData& c, int layer) {
    if (layer < 1 || layer > app::CaseData::kMaxLayers) return false;
    const auto i = static_cast<std::size_t>(layer);
    return c.ISTP == 1 && c.LayBelowWater[i] == 1 && c.LayIFGEF[i] != 1;
}

std::vector<ShadeBand> ShadedBands(const app::CaseData& c, int nl, const app::DepthScale& depth) {
    std::vector<ShadeBand> bands;
    const int n = std::clamp(nl, 0, app::CaseData::kMaxLayers);
    for (int i = 1; i <= n; ++i) {
        const float top = depth.DepBoundary[static_cast<std::size_t>(i - 1)];
        const float bottom = depth.DepBoundary[static_cast<std::size_t>(i)];
        if (!(bottom > depth.DepMin)) continue;
        if (!IsLiquefactionTarget(c, i)) continue;
        if (top >= depth.DepMax) break;
        bands.push_back({i, std::max(top, depth.DepMin), std::min(bottom, depth.DepMax)});
        if (bottom >= depth.DepMax - 0.00001f) break;
    }
    return bands;
}

AutoAxis AutoAxisOf(const app::ResultStore& store, int kind, int nl, bool nodeRows, float factor, double width) {
    AutoAxis a;
    float P = store.ResMax(kind, 1);
    const int lastRow = nodeRows ? nl + 1 : nl;
    for (int row = 2; row <= lastRow; ++row) P = std::max(P, store.ResMax(kind, row));
    a.peak = P;
    const double shown = static_cast<double>(P) * factor;
    a.interval = static_cast<double>(NiceRoundUp(static_cast<float>(shown)) / 2);
    a.max = 1.3 * shown;
    a.min = -0.15 * 1.3 * shown;
    // The values drawn run from 0 to the peak, inside the axis.
    a.scale = platform::FigureScaleOf(width, a.min, a.max);
    return a;
}

void AutoAxis::storeInto(PlotItemSettings& items, int item) const {
    const auto i = static_cast<std::size_t>(item);
    const bool kept = !scale.tooLarge();
    items.ItemInterval[i] = kept ? static_cast<float>(interval) : 0.0f;
    items.ItemMax[i] = kept ? static_cast<float>(max) : 0.0f;
    items.ItemMin[i] = kept ? static_cast<float>(min) : 0.0f;
}

namespace {

struct SnapRow {
    int lo, hi;  // leading digits before the snap
    int snapped;
    int intervals;
};

constexpr SnapRow kStressSnap[] = {
    {10, 11, 10, 2}, {12, 14, 12, 3}, {15, 17, 15, 3}, {18, 19, 18, 3}, {20, 23, 20, 2},
    {24, 29, 24, 3}, {30, 30, 30, 3}, {40, 40, 40, 2}, {50, 50, 50, 2}, {60, 60, 60, 3},
    {70, 70, 70, 2}, {80, 80, 80, 2}, {90, 90, 90, 3},
};
constexpr SnapRow kStrainSnap[] = {
    {10, 11, 10, 2}, {12, 13, 12, 2}, {14, 15, 14, 2}, {16, 17, 16, 2}, {18, 19, 18, 2},
    {20, 21, 20, 2}, {22, 23, 22, 2}, {24, 25, 24, 2}, {26, 27, 26, 2}, {28, 29, 28, 2},
    {30, 30, 30, 2}, {40, 50, 40, 2}, {60, 70, 60, 2}, {80, 90, 80, 2},
};
constexpr SnapRow kSigVSnap[] = {
    {10, 11, 10, 5}, {12, 14, 12, 4}, {15, 17, 15, 5}, {18, 19, 16, 4}, {20, 23, 20, 4},
    {24, 27, 24, 4}, {28, 29, 28, 4}, {30, 30, 30, 6}, {40, 40, 40, 4}, {50, 50, 50, 5},
    {60, 70, 60, 6}, {80, 90, 80, 4},
};

std::span<const SnapRow> SnapTable(LoopAxis axis) {
    switch (axis) {
    case LoopAxis::Stress: return kStressSnap;
    case LoopAxis::Strain: return kStrainSnap;
    case LoopAxis::SigV: return kSigVSnap;
    }
    return {};
}

std::string LoopPattern(LoopAxis axis, int e, int m) {
    if (e >= 2) return "0";
    const bool stress = axis == LoopAxis::Stress;
    const bool oneMore = m < 20 || (stress ? (m >= 24 && m <= 29) : (m >= 21 && m <= 30));
    if (e == 1) return (m == 50 || m == 70 || oneMore) ? "0.0" : "0";
    if (!stress && e <= -3) return "0E-0";
    std::string p = "0." + std::string(static_cast<std::size_t>(1 - e), '0');
    // the shear stress takes the extra decimal on the same digits as at e = 1, the others
    // not for 50 and 70
    if (oneMore || (stress && (m == 50 || m == 70))) p += '0';
    return p;
}

}  // namespace

std::string LoopTicks::label(float v) const {
    return general ? text::trimBlanks(text::generalSingle(v)) : text::formatSingle(v, pattern);
}

std::int64_t LoopTicks::fromZero(std::size_t i) const {
    // the ticks run from -m (a symmetric axis) or 0 in steps of `step`
    const bool symmetric = !values.empty() && values.front() < 0.0f;
    return static_cast<std::int64_t>(i) - (symmetric ? m / step : 0);
}

float LoopAxisMax(float resMax) {
    return (std::isfinite(resMax) && resMax >= kResultFloor) ? resMax : kResultFloor;
}

LoopTicks LoopTickRule(float M, LoopAxis axis) {
    LoopTicks t;
    const float H = static_cast<float>(1.1 * static_cast<double>(M));
    if (!std::isfinite(H) || !(H > 0.0f)) return t;  // no axis for a maximum of 0 or below
    // 10^(e-1) <= H < 10^e, from e = -9 upward; single precision ends the search below 10^39.
    int e = -9;
    while (e < 39 && std::pow(10.0, e) <= H) ++e;
    t.e = e;
    int m = 10 * static_cast<int>(std::floor(H / std::pow(10.0, e - 1)));
    if (m < 30) m = static_cast<int>(std::floor(H / std::pow(10.0, e - 2)));
    for (const SnapRow& r : SnapTable(axis)) {
        if (m < r.lo || m > r.hi) continue;
        t.m = r.snapped;
        t.step = r.snapped / r.intervals;
        break;
    }
    // A maximum below 10^-9 leaves fewer than ten units in the leading digits: no row of the
    // table, no ticks.
    if (t.m == 0) return t;
    const double unit = std::pow(10.0, e - 2);
    const int c0 = axis == LoopAxis::SigV ? 0 : -t.m;
    for (int c = c0; c <= t.m; c += t.step) t.values.push_back(static_cast<float>(c * unit));
    t.pattern = LoopPattern(axis, e, t.m);
    t.general = e >= kLoopExponentFrom;
    return t;
}

std::vector<PagePoint> WaveCurvePoints(std::span<const float> values, int N, float S, bool clip,
                                       const std::function<float(float)>& plotX,
                                       const std::function<float(float)>& plotY) {
    std::vector<PagePoint> out;
    const long long last = std::min<long long>(N, static_cast<long long>(values.size()) - 1);
    float Px = plotX(0.0f), Py = plotY(0.0f);
    out.push_back({Px, Py});
    float Qx = Px, Qy = Py;
    int side = 0;  // 0 inside the band, +1 beyond +S, -1 beyond -S
    float X = 0, Y = 0;
    // Where the line from the previous point Q to (X, Y) crosses the page height yc. An end
    // infinitely far (a value times a tiny scale beyond single precision) makes the line
    // vertical at the other end.
    auto crossing = [&](float yc) {
        if (Y == Qy) return X;
        if (!std::isfinite(Y)) return Qx;
        if (!std::isfinite(Qy)) return X;
        return static_cast<float>(((static_cast<double>(yc) - Qy) * X + (static_cast<double>(Y) - yc) * Qx) /
                                  (static_cast<double>(Y) - Qy));
    };
    auto lineTo = [&](float x, float y) {
        if (x != Px || y != Py) out.push_back({x, y});
        Px = x;
        Py = y;
    };
    for (long long k = 0; k <= last; ++k) {
        const float v = values[static_cast<std::size_t>(k)];
        X = plotX(static_cast<float>(k));
        Y = plotY(v);
        if (clip && std::fabs(v) > S) {
            const int newSide = v > 0 ? 1 : -1;
            if (side == 0) {
                const float yc = plotY(newSide * S);
                lineTo(crossing(yc), yc);
                side = newSide;
            } else if (newSide != side) {
                const float yOld = plotY(side * S);
                lineTo(crossing(yOld), yOld);
                const float yNew = plotY(newSide * S);
                lineTo(crossing(yNew), yNew);
                side = newSide;
            }
        } else {
            if (side != 0) {
                const float yc = plotY(side * S);
                lineTo(crossing(yc), yc);
            }
            lineTo(X, Y);
            side = 0;
        }
        Qx = X;
        Qy = Y;
    }
    if (out.size() < 2) out.clear();
    return out;
}

std::vector<Segment> WaveCurveSegments(std::span<const float> values, int N, float S, bool clip,
                                       const std::function<float(float)>& plotX,
                                       const std::function<float(float)>& plotY) {
    const std::vector<PagePoint> points = WaveCurvePoints(values, N, S, clip, plotX, plotY);
    std::vector<Segment> out;
    for (std::size_t k = 1; k < points.size(); ++k)
        out.push_back({points[k - 1].x, points[k - 1].y, points[k].x, points[k].y});
    return out;
}

std::int32_t TimeTickInterval(float dt, std::int32_t fallback) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return fallback;
    const double n = std::floor(1.0 / static_cast<double>(dt) + 0.3);
    if (n < 1.0) return fallback;
    return static_cast<std::int32_t>(std::min(n, 1.0e9));
}

std::vector<TimeTick> WaveTimeTicks(float dt, int N, std::int32_t fallback, double leastSteps) {
    std::vector<TimeTick> ticks;
    const std::int32_t interval = std::max<std::int32_t>(TimeTickInterval(dt, fallback), 1);
    // every stride-th tick of the interval, as a row of marks that room allows
    const long long T = static_cast<long long>(
        std::min<double>(double(interval) * double(platform::AxisMarks::Stride(interval, leastSteps)), 4.0e18));
    int c = 0;
    for (long long i = 0; i <= N; i += T, ++c) {
        TimeTick t;
        t.step = static_cast<int>(i);
        t.labelled = c % 10 == 0;
        t.written = t.labelled;
        if (t.labelled) {
            // held inside the whole-number range for a time step beyond any record's
            const double s = std::floor(static_cast<double>(i) * dt + 0.01);
            t.seconds = static_cast<long long>(std::clamp(s, -9.0e18, 9.0e18));
        }
        ticks.push_back(t);
    }
    return ticks;
}

void KeepTimeLabelsApart(std::vector<TimeTick>& ticks, double mmPerStep,
                         const std::function<double(long long seconds)>& width, double gap) {
    int first = -1, second = -1;  // the steps of the first two long ticks: their spacing
    for (const TimeTick& t : ticks) {
        if (!t.labelled) continue;
        if (first < 0) first = t.step;
        else if (second < 0) second = t.step;
    }
    if (second < 0) return;  // one label or none: nothing to run into
    // the long ticks stand for 0, 1, 2, ... times their spacing, the first at 0 s
    platform::RegularLabels labels(double(second - first) * mmPerStep, gap);
    std::int64_t n = 0;
    for (const TimeTick& t : ticks)
        if (t.labelled) labels.measure(n++, width(t.seconds));
    n = 0;
    for (TimeTick& t : ticks)
        if (t.labelled) t.written = labels.written(n++);
}

std::optional<std::int32_t> PageSteps(float pageLength, float dt, int recordSteps) {
    if (!(dt > 0.0f) || !std::isfinite(pageLength)) return std::nullopt;
    const double q = std::nearbyint(static_cast<double>(pageLength) / dt);  // ties to even
    if (q > static_cast<double>(kLongestPageRecords) * std::max(recordSteps, 1)) return std::nullopt;
    return q > 0 ? static_cast<std::int32_t>(q) : 0;
}

int WaveStepsFor(float pageLength, float dt, int recordSteps) {
    const std::optional<std::int32_t> steps = PageSteps(pageLength, dt, recordSteps);
    return std::max(steps && *steps > 0 ? *steps : recordSteps, 1);
}

int RecordSteps(int ndata, int stored) {
    if (ndata > 0) return std::min(ndata, app::kMaxResultSlots);
    return stored - 1;
}

}  // namespace morv::report
