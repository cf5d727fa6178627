// liquefaction.h - excess pore-pressure generation of the saturated sand layers.
//
// Conventions
//  * Saturated layers are numbered J = 1..NLW; J belongs to layer i = IWLAY(J) = NDRY + J.
//    Arrays of SaturatedState are indexed by J, arrays of LayerState by i.
//  * The model works in the plane of shear stress tau and effective vertical stress sigma'
//    of a layer. Before phase transformation (|IPHASE| < 2) BP is the card's Bp and PHIPT is
//    tan(theta_p); from phase transformation on, BP is the slope d(sigma')/d(tau) of the
//    current straight unloading path and PHIPT is 1 / tan^2(phi).
//  * IPHASE: 0 inside the reached ratios, 1 / -1 virgin loading on the positive / negative
//    side, 2 hyperbolic path after phase transformation, -2 straight unloading path,
//    3 complete liquefaction.
//  * The routines never change SIGV; they return DPWP, the decrease of sigma' in the step,
//    limited so that SIGV - DPWP >= SIGMIN.
//  * IPHI = 0: the friction angle is raised to PHIFAC x theta_p at phase transformation and
//    the skeleton curve is re-centred on the current point; any other IPHI keeps both.
#pragma once

#include "records/printer.h"
#include "state.h"

namespace morv {

// Finds where the exponential path through the current point meets the line
// tau = ratio x sigma'. On entry c is the path constant ln(sigma' - kappa) + bu (tau - taurev)^2
// of the path; on return c holds the sigma' of the meeting point. Newton iteration from
// sigma' = sigv with the tolerance 1e-4 sigv and at most 10 iterations; when it has not
// converged the listing gets the line
// "(' ### Insufficient convergence in finding yield point','   (',1P,D11.4,')  -Subroutine CROSS-  ###',/)"
// with the last relative change, and the last iterate is used. A Newton step whose derivative
// is 0 cannot be taken: the iteration then ends at once with the current iterate and the same
// line (relative residual |f| / sigv).
void CROSS(double& c, double ratio, double bu, double sigv, double taurev, double kappa,
           rec::Printer& listing);

// The liquefaction model for one step: for every saturated layer J it takes TAU (start of the
// step), TAUN (end of the step) and SIGV and sets DPWP(J) and the model state (IPHASE, RATLIM,
// TAUREV, TAUDIR, BU, BP, PHIPT). At phase transformation it records TLIQ(1,i) = TIME and
// converts the layer (PHI, PHIPT, and with IPHI = 0 the skeleton centre GAMORG and IREV = 0).
// At complete liquefaction it records TLIQ(2,i) = TIME, sets LIQFLG(i) = 1 and counts the layer
// in NLIQ, once per layer. A clay layer (IFGEF <> 0) gets DPWP = 0 and nothing else.
// Reads ctl.NL, ctl.NLW, ctl.IPHI; PHIFAC is the factor on tan(theta_p) (1.6).
// Input outside the model's range (Bp = 0 or theta_p = 0 at phase transformation, a friction
// angle of 0 with IPHI = 1) gives no finite effective stress: RunError naming the layer.
void LIQMODEL(SaturatedState& sat, LayerState& lay, const Control& ctl, double TIME, double PHIFAC,
              int& NLIQ, rec::Printer& listing);

// Moves the skeleton centre of layer i so that the skeleton of strength tf passes through the
// current point (GAMN(i), tn), with the layer's own model (IHYS = 2 Ramberg-Osgood, otherwise
// hyperbolic), and clears the reversal memory (IREV(i) = 0).
// Needs tf > |tn| for the hyperbolic model.
void recentreSkeleton(LayerState& lay, int i, double tn, double tf);

// Phase transformation of saturated layer J found outside the model's own paths (by the
// effective stress after the step): IPHASE(J) = 2, TLIQ(1,i) = TIME; with IPHI = 0 the friction
// slope is raised to PHIPT x PHIFAC and the skeleton is re-centred on (GAMN(i), TAUN(i)) for the
// strength SIGV(i) x PHI(i); in every case PHIPT(J) becomes 1 / PHI(i)^2.
// Precondition: |IPHASE(J)| < 2 (PHIPT still holds tan(theta_p)). A friction slope of 0 (or a
// strength not above |TAUN|) gives no finite result: RunError naming the layer.
void convertAtPhaseTransformation(SaturatedState& sat, LayerState& lay, int J, int IPHI, double TIME,
                                  double PHIFAC);

}  // namespace morv
