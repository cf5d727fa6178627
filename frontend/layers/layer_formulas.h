// layer_formulas.h - the soil editor's derived parameters and empirical formulas.
//
// Conventions
//  * Every function reads and writes one row r of the working copy; row r-1 is the row above
//    (row 0, the ground surface, holds zeros). Arithmetic is double precision on the stored
//    single-precision values; results are stored as single precision.
//  * Constants are the editor's own, not the case settings: water of unit weight 1.0, gravity
//    9.8 m/s2, K0 = 0.5, e = exp(1), pi as its single-precision value, theta_s factor 0.875,
//    R5/R20 = 1.27.
//  * The scaled forms are app::scaledWhole, floor(x s + 0.5) kept in double precision, so that
//    they never overflow (the results equal the 32-bit integer forms wherever those fit).
//  * No value is range-checked. A result that is not a finite number (the root of a negative
//    N-value) is never stored into phi or tau_f, nor is an angle of 90 degrees or more stored
//    into phi; the modulus from the confining pressure of a negative stress is 0.
#pragma once

#include "app/layer_formulas.h"
#include "layers/layer_table.h"

namespace morv::layers {

inline constexpr double kPi = 3.1415927410125732;  // single-precision pi
inline constexpr double kThetaSFactor = 0.875;
inline constexpr double kR5PerR20 = 1.27;
using app::kRightAngle;


// Thickness of layer r from its bottom depth and the one above, unrounded (the commit of a
// depth). Here and below, a thickness is stored only when it comes out a finite number: a depth
// beyond any number (under a thickness too large to hold) tells nothing of the layer, so its
// thickness stays and gives the depths back once the value above is mended.
void thicknessFromDepths(LayerTable& t, int r);
// Bottom depth and mid depth of layer r from its thickness under the bottom depth above, in
// single precision (the commit of a thickness).
void depthFromThickness(LayerTable& t, int r);
// Thickness and mid depth from the bottom depths, in steps of 0.00001 m (bulk recalculation).
void computeThickAndMidDepth(LayerTable& t, int r);
// 1. Effective overburden at the layer middle, bulk form (unit weight to 0.001).
void computeSigVBulk(LayerTable& t, int r);
// 2. The same, Enter form (unit weight to 0.0001).
void computeSigVEnter(LayerTable& t, int r);
// 3. sigma_m' = 2/3 sigma_v'.
void computeSigM(LayerTable& t, int r);
// 4. Volume compressibility 0.1 x 0.00297 x (sigma_v' / 10)^-0.38; only when sigma_v' > 0,
//    otherwise mv keeps its value and false is returned.
bool computeMv(LayerTable& t, int r);
// 5. Modulus from the confining pressure (app::g0FromConfiningPressure).
void computeG0Conf(LayerTable& t, int r);
// 6. Modulus from Vs, bulk form: Vs^2 gamma / 9.8, Vs to 0.0001 m/s, gamma to 0.001
// (app::g0FromVs, which the checks of the case share).
double g0FromVsBulk(const LayerTable& t, int r);
void computeG0FromVsBulk(LayerTable& t, int r);
// 7. The same, Enter form (gamma to 0.0001).
void computeG0FromVsEnter(LayerTable& t, int r);
// 8. Phase-transformation angle atan(0.875 tan phi).
void computeThetaS(LayerTable& t, int r);
// 9. Friction angle by Ohsaki: sqrt(20 N) + 15. 10. By Hatanaka: sqrt(20 q) + 20 with
// q = N / sqrt(sigma_v' / 10) held in single precision. 11. From tau_f: atan(tau_f / sigma_v').
// The angle in degrees as computed: NaN where the formula has none (the root of a negative N).
double phiOhsaki(const LayerTable& t, int r);
double phiHatanaka(const LayerTable& t, int r);
double phiFromTauF(const LayerTable& t, int r);
// Stores phi into row r when it is a friction angle: a number below 90 degrees as stored, and,
// where the row's strength is its friction angle, as the input card's one decimal carries it.
// Otherwise phi stays as it was and false is returned.
bool storePhi(LayerTable& t, int r, double phi);
// 12. tau_f from the reference strain: gamma_0.5 (%) x G0 x 0.01, G0 from the confining
// pressure when the row's modulus switch is 1, else from Vs.
double tauFFromRefStrain(const LayerTable& t, int r);
// The modulus formula 12 takes.
float refStrainModulus(const LayerTable& t, int r);
// 13. tau_f from the friction angle: sigma_v' tan phi.
double tauFFromPhi(const LayerTable& t, int r);
// Stores tau_f into row r when it holds in single precision; otherwise it stays and false is
// returned.
bool storeTauF(LayerTable& t, int r, double tauF);
bool computeTauFFromRefStrain(LayerTable& t, int r);
bool computeTauFFromPhi(LayerTable& t, int r);
// 14. R5 = 1.27 R20, only when R20 is not 0.
void computeR5(LayerTable& t, int r);

}  // namespace morv::layers
