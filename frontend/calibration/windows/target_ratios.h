// target_ratios.h - the target liquefaction strength ratios R05 (5 cycles) and R20 (20 cycles)
// that the two calibration aids share for as long as the program runs: set by each calculation
// of the calculator (R20) and by each computation, redraw or range update of the simulation
// dialog. Both start at 0 and are never saved.
#pragma once

namespace morv::calibration {

struct TargetRatios {
    float R05 = 0.0f;
    float R20 = 0.0f;
};

}  // namespace morv::calibration
