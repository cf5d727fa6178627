// layer_formulas.h - layer constants derived alike by the soil editor and the deck import.
// (The editor's other formulas are in layers/layer_formulas.h.)
//
// Conventions
//  * Inputs are the stored single-precision values; the arithmetic is double precision and the
//    caller stores the result into its single-precision array.
//  * Stresses in tf/m2, moduli in tf/m2.
#pragma once

#include <algorithm>
#include <cmath>

namespace morv::app {

// Friction and phase-transformation angles lie below a right angle: their tangents, which the
// strength, the phase-transformation angle and the analysis take, are positive there only.
inline constexpr double kRightAngle = 90.0;

// Initial shear modulus from the confining pressure:
//   G0 = CA (CB - e)^2 / (1 + e) sigma_m^CC,
// with e = exp(1) (the constant of natural logarithms, not a void ratio) and the mean effective
// stress sigma_m = (1 + 2 K0) / 3 sigma_v' = 2/3 sigma_v' for K0 = 0.5. The stored mean stress
// of a layer is not used: every caller derives the same value from sigma_v'. A negative stress
// with a fractional CC has no real power: the modulus is then 0 (no modulus), never a value
// that is not a number.
inline double g0FromConfiningPressure(float ca, float cb, float cc, float sigV) {
    const double e = std::exp(1.0);
    const double k0 = 0.5;
    const double sigM = (1.0 + 2.0 * k0) / 3.0 * static_cast<double>(sigV);
    const double d = static_cast<double>(cb) - e;
    const double g0 =
        static_cast<double>(ca) * d * d / (1.0 + e) * std::pow(sigM, static_cast<double>(cc));
    return std::isfinite(g0) ? g0 : 0.0;
}

// x in whole steps of 1/s, floor(x s + 0.5), kept in double precision so that it never overflows
// (it equals the editor's 32-bit integer forms wherever those fit).
inline double scaledWhole(float x, double s) { return std::floor(static_cast<double>(x) * s + 0.5); }

// Go from Vs as the soil editor forms it, Vs^2 gamma / 9.8, with Vs to 0.0001 m/s and gamma to
// 1 / gammaSteps: 1000 in its bulk recalculation, 10000 for Enter in the Vs column.
// The editor's gravity in Go from Vs is 9.8 m/s2, not the case's gravity.
inline constexpr double kG0Gravity = 9.8;
inline double g0FromVs(float vs, float gamma, double gammaSteps) {
    const double v = scaledWhole(vs, 10000.0);
    return v * v * scaledWhole(gamma, gammaSteps) / kG0Gravity / (1e8 * gammaSteps);
}

// Whether a layer's stored Gmax is its Vs's: Vs gives it, or more, in either of the editor's
// forms. A modulus that does not fit then names Vs, which was typed, rather than Gmax.
inline bool g0IsFromVs(float g0, float vs, float gamma) {
    return vs > 0 && g0 <= static_cast<float>(std::max(g0FromVs(vs, gamma, 1000.0), g0FromVs(vs, gamma, 10000.0)));
}

}  // namespace morv::app
