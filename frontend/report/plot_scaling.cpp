// plot_scaling.cpp - round axis limits and the time-history page layout.
#include "report/plot_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace morv::report {

namespace {

// Truncation toward zero to a 32-bit integer; quotients beyond the range are held at its ends
// (the value is outside the domain then, and the caller only needs an answer).
std::int32_t TruncInt32(double q) {
    if (!(q == q)) return 0;
    if (q >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (q <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(q);
}

}  // namespace

float NiceRoundUp(float x) {
    const double xd = x;
    if (std::isnan(xd) || xd == HUGE_VAL) return static_cast<float>(HUGE_VAL);
    if (xd / 1e10 >= 2147483648.0) {
        // Past the 32-bit quotient of 10^10: the same rule on the leading digits, with the
        // powers that single precision reaches.
        int n = 38;
        double a = 0;
        for (; n > 10; --n) {
            a = std::trunc(xd / std::pow(10.0, n));
            if (a > 1) break;
        }
        return static_cast<float>((a + 1.0) * std::pow(10.0, n));  // beyond single precision: infinite
    }
    std::int32_t a = 0;
    int n = 10;
    for (; n >= -10; --n) {
        a = TruncInt32(xd / std::pow(10.0, n));
        if (a > 1) break;
    }
    if (n < -10) n = -11;  // no power qualified: keep the a of 10^-10
    return static_cast<float>((static_cast<double>(a) + 1.0) * std::pow(10.0, n));
}

float WavePanelMargin(float panelHeight) {
    if (!(panelHeight > 0)) return 0;
    const float band = std::max(panelHeight - 2 * kWavePanelMargin, std::min(kLeastWaveBand, panelHeight / 2));
    return std::min(kWavePanelMargin, (panelHeight - band) / 2);
}

bool SetWavePageMargins(PlotGeometry& g, std::int16_t pageWaves) {
    if (pageWaves < 1) return false;
    g.PlotTop = 15;
    g.PlotLeft = 35;
    g.FrameLeft = 35;
    g.FrameRight = 35 + g.PlotWidth;
    g.FrameBottom = 15 + g.PlotHeight;
    g.FrameTop = 15;
    g.PlotHeight = g.PlotHeight / static_cast<float>(pageWaves);
    g.OriginX = 35;
    return true;
}

std::vector<float> GridValues(float interval, float max, int firstK) {
    std::vector<float> out;
    if (!(interval > 0)) return out;
    for (int k = firstK; k <= kLastGridLine; ++k) {
        const float g = static_cast<float>(double(k) * double(interval));
        if (!(g <= max)) break;  // also ends on a maximum that is not a number
        out.push_back(g);
    }
    return out;
}

}  // namespace morv::report
