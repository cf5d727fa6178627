// wave_preview.cpp - the lines and texts of the wave preview.
#include "app/wave_preview.h"

#include <algorithm>
#include <vector>

#include "platform/figure_scale.h"

namespace morv::app {

platform::FigureUnits WavePreviewUnits(const WavePreviewPlan& plan) {
    return platform::FigureUnits::user(0, 1.5, plan.width, -3.0);
}

void DrawWavePreview(platform::DrawSurface& s, const WavePreviewPlan& plan, const WaveBuffer& buffer) {
    using platform::MakeRgb;
    auto colour = [&](platform::Rgb c) {
        s.setPenColor(c);
        s.setTextColor(c);
    };
    const double w = plan.width;
    s.setFontName("ＭＳ ゴシック");
    s.setFontSize(9);
    s.setPenWidth(0);
    colour(MakeRgb(0, 0, 0));

    // the trace, one segment per value, over the box of +-1.5 when its scale places every value
    std::vector<double> trace(static_cast<std::size_t>(std::max(plan.count, 0)) + 1, 0.0);
    double low = 0, high = 0;
    for (int i = 1; i <= plan.count; ++i) {
        trace[static_cast<std::size_t>(i)] = static_cast<double>(buffer(i) / plan.maxAbs);
        low = std::min(low, trace[static_cast<std::size_t>(i)]);
        high = std::max(high, trace[static_cast<std::size_t>(i)]);
    }
    const bool fits = platform::FigureScaleOf(w, 0, w, 0, plan.count).fits() &&
                      platform::FigureScaleOf(3.0, -1.5, 1.5, low, high).fits();
    for (int i = 1; fits && i <= plan.count; ++i)
        s.line(i - 1, trace[static_cast<std::size_t>(i - 1)], i, trace[static_cast<std::size_t>(i)]);
    if (!fits) platform::DrawValuesTooLarge(s, 0, 1.5, w, -1.5);
    s.line(0, 0, w, 0);
    s.line(0, -1, w, -1);
    for (const WaveTick& t : WavePreviewTicks(plan.dt, w)) s.line(t.x, -1, t.x, t.longTick ? -1.2 : -1.1);

    colour(MakeRgb(0, 0, 255));
    s.line(plan.count, -1, plan.count, 1);
    s.text(plan.count - w / 8, s.currentY(), "波形データ→");
    colour(MakeRgb(255, 0, 0));
    const double a = static_cast<double>(plan.steps);
    s.line(a, -1, a, 1);
    s.text(a - w / 9.5, 0.65, "計算時間→");
    colour(MakeRgb(0, 0, 0));
    s.text(w / 4, 1.5, plan.label);
}

}  // namespace morv::app
