// base_motion.h - the base motion of the calculation wave for the current and the previous step.
//
// The driver takes one triple (acceleration, velocity, displacement) per step from the wave
// scratch file; the end of every step keeps it as the previous step's values, and the
// sub-stepping interpolates between the two.
#pragma once

namespace morv {

struct BaseMotion {
    double BACC = 0.0, BVEL = 0.0, BDIS = 0.0;     // end of the current step
    double BACC0 = 0.0, BVEL0 = 0.0, BDIS0 = 0.0;  // end of the previous step (start of this one)
};

}  // namespace morv
