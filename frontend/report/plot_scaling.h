// plot_scaling.h - page geometry of a report plot, round axis limits, and the time of a
// stored step.
//
// Conventions
//  * Page geometry is in millimetres on the paper, x to the right and y downward from the
//    page's top-left corner; values are single precision, as the report keeps them.
//  * A plot maps a value v to the page through its origin and scale:
//    x = OriginX + ScaleX v, y = OriginY - ScaleY v (a positive ScaleY puts larger values
//    higher on the page). Both compute in double precision and round once to single.
//  * Stored step j (j >= 1) of a result history lies at time (j - 1) DT: the first stored step
//    is the start of the record. Every time-history figure places and labels steps through
//    StoredStepTime.
#pragma once

#include <cstdint>
#include <vector>

namespace morv::report {

// Rounds an axis maximum up to a round number: a leading digit 2..9 rises to the next whole
// leading digit, a leading 1 to the next whole pair of leading digits (2 -> 3, 15 -> 16,
// 100 -> 110, 1234 -> 1300). A value already round still rises. The search looks at powers
// 10^10 down to 10^-10; below 2e-10 (0 included) the result is (truncated x 1e10 + 1) 1e-11.
// x is taken as stored in single precision (0.7f lies just below 0.7 and gives 0.7).
// Domain: 0 <= x < 2.1e19. Beyond it, where the search's quotient of 10^10 leaves 32 bits, the
// same rule is taken on the leading digits (3e30 -> 4e30, 1.5e25 -> 1.6e25); a result beyond
// single precision, and the result of an infinity or of what is not a number, is infinite, so
// that an automatic axis from it is seen not to fit (platform/figure_scale.h). Below 0 the
// result is meaningless but the call ends.
float NiceRoundUp(float x);

// The page geometry of one report plot; every field starts at 0.
struct PlotGeometry {
    float PlotWidth = 0;
    float PlotHeight = 0;
    float PlotLeft = 0;
    float PlotTop = 0;
    float FrameLeft = 0, FrameTop = 0, FrameRight = 0, FrameBottom = 0;
    float OriginX = 0;
    float OriginY = 0;
    float ScaleX = 0;
    float ScaleY = 0;

    float PlotX(float v) const { return static_cast<float>(double(OriginX) + double(ScaleX) * double(v)); }
    float PlotY(float v) const { return static_cast<float>(double(OriginY) - double(ScaleY) * double(v)); }
};

// Lays out the plot area of a time-history page holding `pageWaves` panels: top 15 mm, left
// 35 mm, the frame around the full plot area (PlotWidth x PlotHeight as set by the caller),
// PlotHeight then the height of one panel, OriginX on the left edge (time 0). The caller sets
// PlotWidth and PlotHeight to the full area before each call. A page of fewer than one panel
// cannot be laid out: the call then changes nothing and returns false, for the caller to report.
bool SetWavePageMargins(PlotGeometry& g, std::int16_t pageWaves);

// The margin of a time-history panel `panelHeight` mm high: its amplitude band (+-AmpScale, or
// 0..AmpScale for the pore-pressure ratio) lies this far inside the panel's top and bottom, and
// its time axis this far above the panel's bottom. 5 mm (kWavePanelMargin) while the band keeps
// at least kLeastWaveBand; a lower panel - the most histories a page holds - lets its margins
// give way so that its band keeps that height, or half the panel where the panel is lower than
// twice it. So every panel draws its values inside itself, and a panel with room is drawn with
// the page's usual margins. 0 for a panel of no height.
inline constexpr float kWavePanelMargin = 5;
inline constexpr float kLeastWaveBand = 5;
float WavePanelMargin(float panelHeight);

// Values of the vertical grid lines of a value axis: g = k x interval in single precision for
// k = firstK, firstK + 1, ... while g is not above max. An interval of 0 or less gives no line.
// The line counter is a 16-bit integer: the last line is k = kLastGridLine, so a tiny
// interval, or a maximum that is infinite or not a number, cannot keep the caller drawing
// without end.
inline constexpr int kLastGridLine = 32767;
std::vector<float> GridValues(float interval, float max, int firstK = 0);

// Time in seconds of stored step j of a history recorded at interval dt: (j - 1) dt.
// On a time axis measured in steps, stored step j stands at StoredStepTime(j, 1) = j - 1.
inline double StoredStepTime(std::int64_t j, double dt) { return static_cast<double>(j - 1) * dt; }

}  // namespace morv::report
