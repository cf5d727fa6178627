// wave_page_plan.cpp - the reports' acceleration pages and stale channels of the page plan.
#include "report/wave_page_plan.h"

#include <algorithm>
#include <cmath>

namespace morv::report {

bool WavePagePlan::DrawableScale(float v) {
    // Example: v = 1e38 passes the first test, but 5 × 1e38 overflows single precision to
    // infinity, so the scale is refused.
    return v > 0.0f && std::isfinite(5.0f * v) && std::isfinite(1000.0f / v);
}

void WavePagePlan::SetAccelerationPages(int nl) {
    nl = std::clamp(nl, 1, 99);
    // Example: nl = 6 gives 6 / 6 + 1 = 2 pages and 12 slots, holding rows 1..7 (codes 11..71).
    // Slots 8..12 are set to 0.
    PageCount = static_cast<std::int16_t>(nl / kReportSlots + 1);
    int row = 0;
    for (int page = 1; page <= PageCount; ++page) {
        PageWaves[page] = kReportSlots;
        PageTitle[page] = "加速度時刻歴波形　#" + std::to_string(page);
        for (int slot = 1; slot <= kReportSlots; ++slot) {
            ++row;
            PageChannel[page][slot] = static_cast<std::int16_t>(row <= nl + 1 ? row * 10 + 1 : 0);
        }
    }
}

int WavePagePlan::ClearStaleChannels(int page, int nl) {
    // A page outside the arrays' range is never touched and counts as none cleared.
    if (page < 1 || page > kMaxIndex) return 0;
    int cleared = 0;
    for (int slot = 1; slot <= kMaxIndex; ++slot) {
        std::int16_t& code = PageChannel[page][slot];
        // Example: nl = 3 keeps rows up to 4, so code 51 (row 5) is emptied.
        if (code != 0 && ChannelRow(code) > nl + 1) {
            code = 0;
            ++cleared;
        }
    }
    return cleared;
}

}  // namespace morv::report
