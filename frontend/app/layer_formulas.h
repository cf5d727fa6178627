// layer_formulas.h - layer constants derived alike by the soil editor and the deck import.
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
// with a fractional CC has no real power; the result is then not finite and the caller shows it
// as it is.
inline double g0FromConfiningPressure(float ca, float cb, float cc, float sigV) {
    const double e = std::exp(1.0);
    const double k0 = 0.5;
    const double sigM = (1.0 + 2.0 * k0) / 3.0 * static_cast<double>(sigV);
    const double d = static_cast<double>(cb) - e;
    return static_cast<double>(ca) * d * d / (1.0 + e) * std::pow(sigM, static_cast<double>(cc));
}

}  // namespace morv::app
