// layer_formulas.cpp - the formulas of the soil editor, row by row.
#include "layers/layer_formulas.h"

#include <cmath>

#include "app/analysis_column.h"
#include "app/layer_formulas.h"

namespace morv::layers {
namespace {

// d widens a stored single-precision value to double so that every formula below computes in
// double, and f narrows a double result back to float for storage.
double d(float x) { return static_cast<double>(x); }
float f(double x) { return static_cast<float>(x); }

// A non-finite difference, such as an infinite depth minus a finite one or Inf minus Inf, leaves
// EditThick[r] as it was, so the old thickness can rebuild the depths later.
void storeThickness(LayerTable& t, int r, float thick) {
    if (std::isfinite(thick)) t.EditThick[r] = thick;
}
}  // namespace

// Needs r >= 1, since it reads the bottom depth of row r-1. Bottoms 2 and 6 give thickness 4. The
// mid depth is not touched here.
void thicknessFromDepths(LayerTable& t, int r) { storeThickness(t, r, t.EditDepth[r] - t.EditDepth[r - 1]); }

// Each row reads the bottom depth that row r-1 already holds, so a chain of rows must be updated
// from the top down. Example: above 2, thickness 4 gives bottom 6 and middle 6 - 2 = 4.
void depthFromThickness(LayerTable& t, int r) {
    t.EditDepth[r] = t.EditDepth[r - 1] + t.EditThick[r];
    t.EditMidDepth[r] = t.EditDepth[r] - t.EditThick[r] / 2;
}

// Both bottoms are rounded to whole 0.00001 m counts before subtracting, so the thickness and the
// middle come from the same rounded values. Bottoms 6 and 9 give 600000 and 900000, so the
// thickness is 3 and the middle is 7.5. The middle is stored even when the thickness is refused.
void computeThickAndMidDepth(LayerTable& t, int r) {
    const double above = app::scaledWhole(t.EditDepth[r - 1], 100000.0);
    const double here = app::scaledWhole(t.EditDepth[r], 100000.0);
    storeThickness(t, r, f((here - above) / 100000.0));
    t.EditMidDepth[r] = f((above + here) / 2.0 / 100000.0);
}

// Adds half of the layer above and half of this layer to the stress of the row above. Gamma and
// thickness are both scaled by 1000, so each part is scaled by 1e6. Example: row 2 with 9, gamma
// 1.8, h 3 and below water gives 800 x 3000 = 2.4e6. Row 3 with gamma 1.9, h 4 and below water
// gives 900 x 4000 = 3.6e6. The result is 9 + 6e6 / 2 / 1e6 = 12. Rows must be computed top down.
void computeSigVBulk(LayerTable& t, int r) {
    auto part = [&t](int k) {
        const double g = app::scaledWhole(t.EditGamma[k], 1000.0);
        const double h = app::scaledWhole(t.EditThick[k], 1000.0);
        const double w = 1000.0 * t.EditBelowWater[k];
        return (g - w) * h;
    };
    t.EditSigV[r] = f(d(t.EditSigV[r - 1]) + (part(r - 1) + part(r)) / 2.0 / 1000000.0);
}

// Each half layer is scaled back on its own, h / 2 / 1e7 x (g - w), before the two halves are
// added. The scales are 1e4 for gamma and 1e3 for the thickness.
void computeSigVEnter(LayerTable& t, int r) {
    auto part = [&t](int k) {
        const double g = app::scaledWhole(t.EditGamma[k], 10000.0);
        const double h = app::scaledWhole(t.EditThick[k], 1000.0);
        const double w = 10000.0 * t.EditBelowWater[k];
        return h / 2.0 / 10000000.0 * (g - w);
    };
    t.EditSigV[r] = f(d(t.EditSigV[r - 1]) + part(r - 1) + part(r));
}

// Reads the stored sigma_v', so it must run after that value is renewed. Example: 12 gives 8.
void computeSigM(LayerTable& t, int r) { t.EditSigM[r] = f(d(t.EditSigV[r]) * 2.0 / 3.0); }

bool computeMv(LayerTable& t, int r) {
    // The negated test also refuses NaN, so pow never gets a zero, negative or NaN base. Example:
    // 12 gives 0.1 x 0.00297 x 1.2^-0.38, about 0.000277.
    if (!(t.EditSigV[r] > 0)) return false;
    t.EditMv[r] = f(0.1 * 0.00297 * std::pow(d(t.EditSigV[r]) / 10.0, -0.38));
    return true;
}

// Must be called again after CA, CB, CC or sigma_v' changes.
void computeG0Conf(LayerTable& t, int r) {
    t.EditG0Conf[r] =
        f(app::g0FromConfiningPressure(t.EditCA[r], t.EditCB[r], t.EditCC[r], t.EditSigV[r]));
}

// Passes 1000 where the Enter form passes 10000. Example: Vs 150 and gamma 1.8 give 4132.65.
double g0FromVsBulk(const LayerTable& t, int r) { return app::g0FromVs(t.EditVs[r], t.EditGamma[r], 1000.0); }

void computeG0FromVsBulk(LayerTable& t, int r) { t.EditG0[r] = f(g0FromVsBulk(t, r)); }

void computeG0FromVsEnter(LayerTable& t, int r) { t.EditG0[r] = f(app::g0FromVs(t.EditVs[r], t.EditGamma[r], 10000.0)); }

// Uses single-precision pi for both conversions. Example: phi 30 gives atan(0.875 x 0.577), about
// 26.8.
void computeThetaS(LayerTable& t, int r) {
    t.EditThetaS[r] =
        f(std::atan(kThetaSFactor * std::tan(d(t.EditPhi[r]) * kPi / 180.0)) * 180.0 / kPi);
}

bool storePhi(LayerTable& t, int r, double phi) {
    const float stored = f(phi);
    // Both checks apply to the narrowed value that would actually be stored. The negated
    // comparison also refuses NaN.
    if (!std::isfinite(stored) || !(stored < kRightAngle)) return false;
    // where the angle is the layer's strength, also as the analysis reads it off the card
    if (t.EditIFGST[r] != 0 && !app::PhiBelowRightAngle(stored)) return false;
    t.EditPhi[r] = stored;
    return true;
}

// Example: N 8 gives sqrt(160) + 15, about 27.6. A negative N gives NaN, which storePhi refuses.
double phiOhsaki(const LayerTable& t, int r) { return std::sqrt(20.0 * d(t.EditN[r])) + 15.0; }

double phiHatanaka(const LayerTable& t, int r) {
    // A sigma_v' of 0 makes q infinite or NaN, and a negative one makes the root NaN. storePhi
    // refuses both.
    const float q = f(d(t.EditN[r]) / std::sqrt(d(t.EditSigV[r]) / 10.0));
    return std::sqrt(20.0 * d(q)) + 20.0;
}

// Example: tau_f 3 over sigma_v' 3 gives about 45 degrees.
double phiFromTauF(const LayerTable& t, int r) { return std::atan(d(t.EditTauF[r]) / d(t.EditSigV[r])) * 180.0 / kPi; }


// Only the value 1 selects the confining-pressure modulus. Every other switch value takes the
// modulus from Vs.
float refStrainModulus(const LayerTable& t, int r) { return t.EditG0Mode[r] == 1 ? t.EditG0Conf[r] : t.EditG0[r]; }

// The strain is in percent, hence the 0.01. Example: 0.10521 x 3300 x 0.01 gives 3.472.
double tauFFromRefStrain(const LayerTable& t, int r) { return d(t.EditRefStrain[r]) * d(refStrainModulus(t, r)) * 0.01; }

double tauFFromPhi(const LayerTable& t, int r) { return d(t.EditSigV[r]) * std::tan(d(t.EditPhi[r]) * kPi / 180.0); }

bool storeTauF(LayerTable& t, int r, double tauF) {
    const float stored = f(tauF);
    // A finite double can overflow float, so the check is made after narrowing.
    if (!std::isfinite(stored)) return false;
    t.EditTauF[r] = stored;
    return true;
}

bool computeTauFFromRefStrain(LayerTable& t, int r) { return storeTauF(t, r, tauFFromRefStrain(t, r)); }
bool computeTauFFromPhi(LayerTable& t, int r) { return storeTauF(t, r, tauFFromPhi(t, r)); }

void computeR5(LayerTable& t, int r) {
    // Example: R20 0.2 gives 0.254.
    if (t.EditR20[r] != 0) t.EditR5[r] = f(kR5PerR20 * d(t.EditR20[r]));
}

}  // namespace morv::layers
