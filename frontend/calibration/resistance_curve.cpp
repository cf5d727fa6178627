// resistance_curve.cpp - reading "Simtest.out" and laying out the resistance curve.
#include "calibration/resistance_curve.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/figure_scale.h"
#include "text/cp932.h"
#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::calibration {

namespace {

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t'; }

// A whole token as a number: optional sign, digits with an optional point, optional exponent.
bool ParseNumber(std::string_view token, double& v) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, v);
    return ec == std::errc() && ptr == end;
}

SimResultRead Unreadable(const std::filesystem::path& path, const std::string& why) {
    SimResultRead r;
    r.status = {false, path.filename().string() + " を読み込めません: " + why};
    return r;
}

double Log10(double v) { return std::log10(v); }

}  // namespace

SimResultRead ReadSimResult(const std::filesystem::path& path) {
    SimResultRead result;
    std::vector<std::string> lines;
    result.status = text::readRawLines(path, lines);
    if (!result.status) return result;

    std::vector<double> values;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        std::size_t pos = 0;
        while (pos < l.size()) {
            while (pos < l.size() && IsSeparator(l[pos])) ++pos;
            const std::size_t start = pos;
            while (pos < l.size() && !IsSeparator(l[pos])) ++pos;
            if (pos == start) break;
            double v = 0.0;
            const std::string_view token(l.data() + start, pos - start);
            if (!ParseNumber(token, v) || !(std::fabs(v) <= FLT_MAX))
                return Unreadable(path, std::to_string(i + 1) + "行目に数値でない値 \"" +
                                            text::fromCp932(token) + "\" があります");
            values.push_back(v);
        }
    }
    if (values.size() % 2 != 0)
        return Unreadable(path, "最後の応力比に繰り返し回数がありません");
    for (std::size_t i = 0; i + 1 < values.size() && result.points.size() < kMaxResultPoints; i += 2)
        result.points.push_back({static_cast<float>(values[i]), static_cast<float>(values[i + 1])});
    return result;
}

std::vector<ResultPoint> ComputeResistance(SimulationInputs& in,
                                           const std::filesystem::path& folder,
                                           platform::MessageBox& messages, SimulationRun* runOut) {
    SimulationRun run = RunSimulation(in, folder, messages);
    std::vector<ResultPoint> points;
    if (!run.file) {
        messages.inform(text::FailedWriteText(run.file, folder / kSimResultFileName));
    } else {
        SimResultRead read = ReadSimResult(folder / kSimResultFileName);
        if (!read.status)
            messages.inform(read.status.error);
        else
            points = std::move(read.points);
    }
    if (runOut) *runOut = std::move(run);
    return points;
}

ResistanceCurveLayout LayoutResistanceCurve(const std::vector<ResultPoint>& points, float R05,
                                            float R20) {
    ResistanceCurveLayout out;

    // Ranges: the largest log of cycles and stress ratio, widened to hold both targets.
    float xTop = 0.0f, yTop = 0.0f;
    for (const ResultPoint& p : points) {
        if (p.cycles <= 0.0f) continue;
        const float x = single(Log10(p.cycles));
        if (x > xTop) xTop = x;
        if (p.ratio > yTop) yTop = p.ratio;
    }
    // A target that is not a finite number has no place on the ratio axis and is left out.
    xTop = std::max(xTop, single(Log10(5.0)));
    if (std::isfinite(R05)) yTop = std::max(yTop, R05);
    xTop = std::max(xTop, single(Log10(20.0)));
    if (std::isfinite(R20)) yTop = std::max(yTop, R20);
    out.decades = static_cast<int>(std::floor(static_cast<double>(xTop) + 0.999));
    out.yTop = single(std::floor(static_cast<double>(yTop) + 0.5));
    if (out.yTop < 1.0f) out.yTop = 1.0f;

    // The range labels as the figures write their numbers: ten million and more in the general
    // number form ("1E+07"), which the labels beside the plot hold (the cycles' limit, a power of
    // ten, may lie beyond single precision).
    out.xMin = "1";
    out.xMax = text::generalSingleDigits(std::pow(10.0, out.decades));
    out.yMin = "0";
    out.yMax = platform::FigureNumberText(out.yTop, "##.0");

    if (std::isfinite(R05)) out.targets.push_back({Log10(5.0), R05, kTargetRadius, true});
    if (std::isfinite(R20)) out.targets.push_back({Log10(20.0), R20, kTargetRadius, true});

    bool havePrevious = false;
    CurveCircle previous;
    for (const ResultPoint& p : points) {
        if (p.cycles <= 0.0f) {
            havePrevious = false;  // no join across a point that cannot be placed
            continue;
        }
        const CurveCircle c{Log10(p.cycles), p.ratio, kPointRadius, false};
        out.points.push_back(c);
        if (havePrevious) out.curve.push_back({previous.x, previous.y, c.x, c.y});
        previous = c;
        havePrevious = true;
    }

    // Grid: a vertical line at every 1..9 x 10^i cycles, a horizontal one every 0.1.
    for (int i = 0; i < out.decades; ++i)
        for (int j = 1; j <= 9; ++j) {
            const double x = Log10(j * std::pow(10.0, i));
            out.grid.push_back({x, 0.0, x, out.yTop});
        }
    // Horizontal lines every 0.1 of the ratio. A taller axis (a ratio beyond kFinestRatioAxis, as
    // a mistyped target or amplitude gives) takes them every 1, 10, 100, ..., the first step that
    // keeps at most kCoarseRatioSteps, so that any ratio single precision holds is laid out and
    // drawn in a bounded time with lines that can be told apart.
    double step = 0.1;
    if (out.yTop > kFinestRatioAxis)
        for (step = 1.0; out.yTop / step > kCoarseRatioSteps;) step *= 10.0;
    const double lastLine = out.yTop / step;
    for (int m = 0; m <= lastLine; ++m) out.grid.push_back({0.0, step * m, double(out.decades), step * m});

    // Where the targets and points land on the plot box.
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    for (const std::vector<CurveCircle>* circles : {&out.targets, &out.points})
        for (const CurveCircle& c : *circles) {
            xLow = std::min(xLow, c.x), xHigh = std::max(xHigh, c.x);
            yLow = std::min(yLow, c.y), yHigh = std::max(yHigh, c.y);
        }
    out.fits = platform::FigureScaleOf(kPlotWidthTwips, 0, out.decades, xLow, xHigh).fits() &&
               platform::FigureScaleOf(kPlotHeightTwips, 0, out.yTop, yLow, yHigh).fits();
    return out;
}

}  // namespace morv::calibration
