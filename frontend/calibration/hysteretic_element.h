// hysteretic_element.h - the stress-strain law of the simulated soil element: a hyperbolic
// skeleton, Masing branches from one memorised reversal point, and a shear modulus and strength
// that follow the current effective vertical stress.
//
// Conventions
//  * Stresses (tau, sigma', G, taumax) in tf/m2; strains as ratios (a percentage / 100).
//  * Single precision: every stored value is a float. Each expression is evaluated in double
//    and rounded to float when it is stored; a comparison "in single precision" compares two
//    floats. This is the element simulation's own arithmetic; it shares nothing with the
//    engine's double-precision model.
//  * The law is stress-driven: the caller prescribes tau and receives gamma.
//  * Calling order within one load increment of an undrained run: the pore-pressure step gives
//    sigma'; ShearModulus and ShearStrength at it; RebuildReversals; StressStep. A drained run
//    calls StressStep alone with fixed G and taumax.
#pragma once

#include <array>
#include <cstdint>

namespace morv::calibration {

// Rounds a value evaluated in double to the stored single precision.
inline float single(double v) { return static_cast<float>(v); }

// tan of an angle in degrees (pi/180 taken as atan(1)/45), rounded to single precision.
float TanOfDegrees(float degrees);

// Material constants of one run.
struct ElementConstants {
    float G0 = 0.0f;      // reference shear modulus (tf/m2)
    float sigma0 = 0.0f;  // reference (and initial) effective vertical stress (tf/m2)
    float Sm = 0.5f;      // modulus exponent
    float c = 0.0f;       // cohesion, always 0
    float tanPhi = 0.0f;  // strength slope; replaced at phase transformation
};

// The memory of strain-reversal points. Only point 1 is used by StressStep, so N is 0 (on the
// skeleton) or 1 (on the branch of point 1).
struct ReversalMemory {
    static constexpr int kCapacity = 100;  // room for the 40 points a run is sized for
    std::int16_t N = 0;
    std::array<float, kCapacity + 1> gam{};  // 1-based strains of the points
    std::array<float, kCapacity + 1> tau{};  // 1-based stresses of the points
};

// G = G0 (sigma'/sigma0')^Sm.
float ShearModulus(const ElementConstants& k, float sigma);
// taumax = c + sigma' tan(phi).
float ShearStrength(const ElementConstants& k, float sigma);

// tau on the skeleton: G|gamma| / (1 + G|gamma|/taumax), with the sign of gamma.
float SkeletonStress(float gamma, float G, float taumax);
// gamma on the skeleton: (|tau|/G) / (1 - |tau|/taumax), with the sign of tau; |tau| < taumax.
float SkeletonStrain(float tau, float G, float taumax);

// Strain for the new applied stress tau, from the previous stress tauPrev (already brought onto
// the current curves by RebuildReversals) and strain gamPrev. Returns the failure flag: 1 when
// |tau| >= taumax, and then gamma and the memory are left as they were. Records point 1 at a
// reversal from the skeleton and returns to the skeleton once tau leaves the bounds of point 1.
std::int16_t StressStep(float tau, float tauPrev, float gamPrev, float G, float taumax,
                        ReversalMemory& mem, float& gamma);

// After G and taumax have changed: the stresses of the stored points and the previous stress
// tauPrev move onto the new curves at their fixed strains.
void RebuildReversals(float G, float taumax, ReversalMemory& mem, float gamPrev, float& tauPrev);

}  // namespace morv::calibration
