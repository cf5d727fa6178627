// hysteretic_element.cpp - hyperbolic skeleton, Masing branch of point 1, moduli from sigma'.
#include "calibration/hysteretic_element.h"

#include <cmath>

namespace morv::calibration {

float TanOfDegrees(float degrees) {
    return single(std::tan(degrees * (std::atan(1.0) / 45.0)));
}

float ShearModulus(const ElementConstants& k, float sigma) {
    return single(static_cast<double>(k.G0) *
                  std::pow(static_cast<double>(sigma) / k.sigma0, static_cast<double>(k.Sm)));
}

float ShearStrength(const ElementConstants& k, float sigma) {
    return single(static_cast<double>(k.c) + static_cast<double>(sigma) * k.tanPhi);
}

float SkeletonStress(float gamma, float G, float taumax) {
    const double g = std::fabs(static_cast<double>(gamma)) * G;
    const double t = g / (1.0 + g / taumax);
    return single(gamma < 0.0f ? -t : t);
}

float SkeletonStrain(float tau, float G, float taumax) {
    const double a = std::fabs(static_cast<double>(tau));
    const double g = (a / G) / (1.0 - a / taumax);
    return single(tau < 0.0f ? -g : g);
}

namespace {

// Strictly between -bound and +bound, whatever the sign of bound.
bool StrictlyInside(float tau, float bound) {
    return bound >= 0.0f ? (-bound < tau && tau < bound) : (bound < tau && tau < -bound);
}

}  // namespace

std::int16_t StressStep(float tau, float tauPrev, float gamPrev, float G, float taumax,
                        ReversalMemory& mem, float& gamma) {
    if (std::fabs(tau) >= taumax) return 1;

    bool onBranch = false;
    if (mem.N == 0) {
        // A reversal: the stress turns back from the skeleton towards the other side. With
        // tauPrev = 0 the interval is empty, so no reversal can be seen at the origin.
        if (StrictlyInside(tau, tauPrev)) {
            mem.N = 1;
            mem.gam[1] = gamPrev;
            mem.tau[1] = tauPrev;
            onBranch = true;
        }
    } else {
        // Still within the bounds of point 1: on its branch, whichever way the load moves.
        onBranch = StrictlyInside(tau, mem.tau[1]);
    }

    if (onBranch) {
        const int n = mem.N;
        const float half = single((static_cast<double>(tau) - mem.tau[n]) / 2.0);
        gamma = single(static_cast<double>(mem.gam[n]) + 2.0 * SkeletonStrain(half, G, taumax));
    } else {
        mem.N = 0;
        gamma = SkeletonStrain(tau, G, taumax);
    }
    return 0;
}

void RebuildReversals(float G, float taumax, ReversalMemory& mem, float gamPrev, float& tauPrev) {
    if (mem.N == 0) {
        tauPrev = SkeletonStress(gamPrev, G, taumax);
        return;
    }
    // Branch stress from a point: tau_i + 2 S((gamma - gamma_i)/2).
    auto branch = [&](int i, float gamma) {
        const float half = single((static_cast<double>(gamma) - mem.gam[i]) / 2.0);
        return single(static_cast<double>(mem.tau[i]) + 2.0 * SkeletonStress(half, G, taumax));
    };
    mem.tau[1] = SkeletonStress(mem.gam[1], G, taumax);
    for (int i = 2; i <= mem.N; ++i) mem.tau[i] = branch(i - 1, mem.gam[i]);
    tauPrev = branch(mem.N, gamPrev);
}

}  // namespace morv::calibration
