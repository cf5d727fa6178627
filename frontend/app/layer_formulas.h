// layer_formulas.h - layer constants derived alike by the soil editor and the deck import.
// (The editor's other formulas are in layers/layer_formulas.h.)
//
// Conventions
//  * Inputs are the stored single-precision values; the arithmetic is double precision and the
//    caller stores the result into its single-precision array.
//  * Stresses in tf/m2, moduli in tf/m2.
#pragma once

#include <cmath>

namespace morv::app {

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

}  // namespace morv::app
