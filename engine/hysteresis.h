// hysteresis.h - the hysteretic stress-strain models of the layers.
//
// Conventions
//  * Two skeleton curves: hyperbolic (IHYS = 1, "H.D.") and Ramberg-Osgood (IHYS = 2, "R.O.").
//    A branch after a reversal is the skeleton enlarged twice about the reversal point
//    (Masing's rule): the curve routines take a scale factor k, 1.0 on the skeleton and 0.5
//    on a branch, and the point (g0, t0) the curve starts from.
//  * Reversal memory per layer i: REVA(k,i), REVB(k,i) strain and stress of point k.
//    Point 1 is the mirror of the first reversal through the skeleton centre GAMORG; points
//    2..IREV are real reversals in the order they occurred; the current branch starts at point
//    IREV. IREV = 0 means the layer is on its skeleton.
//  * Trial and commit: HYSTALL forms the trial count IREVN and the stress TAUN at the strain
//    GAMN; REVMEM commits the count and stores the new reversal point, which is the committed
//    state (GAM, TAU) of the previous step. So REVMEM runs after HYSTALL and before GAM and TAU
//    receive the step's end values.
//  * Units are the engine's: strains dimensionless, stresses and moduli in tf/m2.
//
// Preconditions of the curves (checked where the layers are read, not here): TAUF > 0 and
// GREF > 0 (so G0 > 0); for Ramberg-Osgood ROBET >= 1 and ROALP >= 0. Inside these the curve
// routines return finite values for every finite strain. LAYRENEW refuses a renewed G0 or TAUF
// that is not positive and finite with a RunError naming the layer.
#pragma once

#include "base_motion.h"
#include "records/printer.h"
#include "state.h"

namespace morv {

// Scale factors of the curve routines.
inline constexpr double kSkeleton = 1.0;
inline constexpr double kBranch = 0.5;

// The run's count of non-converged Ramberg-Osgood stress iterations (NROWARN) and the listing
// that receives the warning lines.
struct RoWarnings {
    explicit RoWarnings(rec::Printer& listing) : listing(&listing) {}
    rec::Printer* listing;
    int NROWARN = 0;
    const double* TIME = nullptr;  // the time of the step, named in the reason of the stop when set

    // Writes the warning line and counts it; at the 50th warning of the run throws RunStop with
    // the reason (the count, and the time of the step when known).
    void warn();
};

// Stress on a curve at strain `gam`. The curve starts at (g0, t0) with scale factor k
// (kSkeleton with t0 = 0 and g0 = GAMORG; kBranch from a reversal point). `tau` is the starting
// guess of the Ramberg-Osgood iteration (the previous stress of the layer); the hyperbolic model
// ignores it. Any IHYS other than 2 is taken as hyperbolic. A Ramberg-Osgood iteration that has
// not converged in 50 Newton steps writes a warning through `warn` and returns its last iterate.
double CURVETAU(int ihys, double tau, double gam, double tauf, double gref, double t0, double g0, double k,
                double r, double alpha, RoWarnings& warn);

// Tangent shear modulus on the same curve. The hyperbolic model uses the strain `gam`; the
// Ramberg-Osgood model uses the stress `tau` of the current point. Any IHYS other than 2 is
// taken as hyperbolic.
double CURVEGT(int ihys, double tau, double gam, double tauf, double gref, double t0, double g0, double k,
               double r, double alpha);

// Trial stresses of every layer: IREVN := IREV, then the reversal rules set IREVN and TAUN
// from GAMN (with GAM, TAU, GAMORG and the reversal memory). Changes nothing else.
void HYSTALL(const Control& ctl, LayerState& lay, RoWarnings& warn);

// Commits the trial counts IREVN into IREV and stores a new reversal point (GAM, TAU) where a
// reversal was found (with its mirror point 1 at the first reversal from the skeleton).
void REVMEM(const Control& ctl, LayerState& lay);

// Renewal of the layers and fetch of the next base motion.
//  mode > 0: G0, TAUF and GREF of every layer from the current SIGV and POROS.
//  always:   GTAN of every layer on its current curve at the committed point (GAM, TAUN).
//  mode = -1 stops there; any other mode then fetches the next base-motion triple into `base`.
// Throws RunError when a renewed G0 or TAUF is not positive and finite.
void LAYRENEW(const Control& ctl, LayerState& lay, int mode, BaseMotionFetch& fetch, BaseMotion& base);

// Renews the memorised reversal stresses REVB(1..IREV, i) of layer i from the layer's current
// curves (after G0, TAUF and GREF changed), keeping the reversal strains REVA. Precondition:
// IREV(i) >= 2.
void renewReversalStresses(LayerState& lay, int i, RoWarnings& warn);

}  // namespace morv
