// pore_pressure.h - the effective-stress path of the simulated element in undrained cyclic
// shear: for every increment of shear stress the new effective vertical stress sigma'.
//
// Conventions
//  * Units and single precision as in hysteretic_element.h.
//  * Below the phase transformation line the path is exponential between two bounding
//    stress-ratio lines Ml <= tau/sigma' <= Mu and follows the virgin parabola
//    sigma' = g - (Bp/g) tau^2 outside them, pushing the bound out. Where the parabola meets
//    tau = +-tan(theta_p) sigma' the element transforms: from then on the path is a hyperbola
//    sigma'^2 = Q tau^2 + C (Q = 1/tan^2 phi) when loading, the tangent of the hyperbola when
//    unloading towards tau = 0, and a floor of 1 % of the preceding sigma' that marks complete
//    liquefaction.
//  * PorePathState keeps the working state that the model's tables number as slots 1 to 11 and
//    the inputs of slots 12 to 16; the slot of each field is noted beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calibration/hysteretic_element.h"

namespace morv::calibration {

// The fitted parameters and angles of the path model (slots 12 to 16).
struct PoreInputs {
    float Bp = 0.0f;      // virgin-curve parameter
    float Bu = 0.0f;      // exponential-path parameter
    float kappa = 0.0f;   // lower limit of the exponential path, as a fraction of sigma0'
    float thetaS = 0.0f;  // phase transformation angle (degrees)
    float phi = 0.0f;     // friction angle (degrees)
};

// Kind of path the state is on.
enum PathKind : std::int16_t {
    kInsideBounds = 0,
    kUpperVirgin = 1,
    kLowerVirgin = -1,
    kTransformedLoading = 2,     // after phase transformation, loading or past tau = 0
    kTransformedUnloading = -2,  // after phase transformation, unloading towards tau = 0
    kCompleteLiquefaction = 3,
};

struct PorePathState {
    float Bp = 0.0f;           // slot 1 before phase transformation
    float slope = 0.0f;        // slot 1 after it: unloading slope s of sigma' against tau
    float buPrime = 0.0f;      // slot 2: Bu/(2 sigma0'^2); -1 once the path has reached K
    float K = 0.0f;            // slot 3: kappa sigma0', the floor of the exponential path
    float t = 0.0f;            // slot 4 before phase transformation: tan(theta_p)
    float Q = 0.0f;            // slot 4 after it: 1/tan^2(phi)
    float tanPhiAfter = 0.0f;  // slot 5: friction slope after phase transformation
    std::int16_t kind = kInsideBounds;  // slot 7
    float tauR = 0.0f;         // slot 8: reference stress of the exponential path
    float d = 0.0f;            // slot 9: increment that fixed the present loading direction
    float Mu = 0.0f;           // slot 10: upper bounding stress ratio (>= 0)
    float Ml = 0.0f;           // slot 11: lower bounding stress ratio (<= 0)
    PoreInputs inputs;         // slots 12 to 16
};

// The state at the start of a run from the inputs and the initial effective stress sigma0'.
PorePathState InitialPorePath(const PoreInputs& in, float sigma0);

// What a pore step hands on besides sigma'; owned by the run.
struct PoreStepFlags {
    std::int16_t liquefied = 0;  // complete liquefaction: set once, kept for the run
    std::int16_t renew = 0;      // raised at the phase transformation, cleared by RenewModuli
    float cPT = 0.0f;            // shear stress of the transformation point (signed)
    float dPT = 0.0f;            // effective stress at which the moduli are renewed
};

// The effective stress after the shear stress moves from tauOld to tau, starting from sigOld.
// IPHI = 0 replaces the friction slope by 1.6 tan(theta_p) at the transformation. Lines that
// the model prints (non-convergence of Cross) are appended to surfaceLines when it is given.
float PorePressureStep(float tau, float tauOld, float sigOld, std::int16_t IPHI,
                       PorePathState& st, PoreStepFlags& flags,
                       std::vector<std::string>* surfaceLines = nullptr);

// The effective stress x where the exponential path sigma' = K + exp(A - Bu'(M sigma' - tauR)^2)
// meets the line tau = M sigma', by Newton's method from x0 (ten iterations at most, tolerance
// 1e-4 x0). Without convergence it prints one line to surfaceLines and returns the last iterate.
float Cross(float A, float M, float buPrime, float x0, float tauR, float K,
            std::vector<std::string>* surfaceLines = nullptr);

// The element side of the phase transformation, once, when flags.renew is 1: the strain at the
// transformation point on the moduli at dPT, the friction slope of the transformed element and,
// with IPHI = 0, an emptied reversal memory with the strain carried on as strainOffset.
// tauP and gamPrev are the previous stress and strain of the step as the stress-strain law
// sees them.
void RenewModuli(PoreStepFlags& flags, const PorePathState& st, std::int16_t IPHI,
                 ElementConstants& k, ReversalMemory& mem, float& gamPrev, float& tauP,
                 float& strainOffset);

}  // namespace morv::calibration
