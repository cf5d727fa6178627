// newmark.h - the step constants of the Newmark method (gamma 1/2, beta NBETA), shared by the
// equation of motion, the sub-steps, the integration of the input wave and the pore-water flow.
#pragma once

namespace morv {

// Newmark step constants of one (sub-)step of length DT.
struct Newmark {
    double DT = 0.0;
    double NBETA = 0.25;
    double C1 = 0.0;  // DT / 2
    double C2 = 0.0;  // NBETA DT^2
    double C3 = 0.0;  // (0.5 - NBETA) DT^2

    static Newmark forStep(double dt, double beta = 0.25) {
        return Newmark{dt, beta, dt / 2.0, beta * dt * dt, (0.5 - beta) * dt * dt};
    }
};

}  // namespace morv
