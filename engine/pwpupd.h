// pwpupd.h - the end of a calculation step: effective stresses, commit of the step, renewals.
//
// Conventions
//  * Layers i = 1..NL, saturated layers J = 1..NLW with i = IWLAY(J) = NDRY + J, nodes 1..NN.
//  * The excess pore-water pressure is not stored: it is SIGV0 - SIGV.
//  * The pore-water flow and the hysteresis are reached through PwpServices, so that this
//    routine keeps only the order of the end of a step and the effective-stress rules.
#pragma once

#include "base_motion.h"
#include "records/printer.h"
#include "state.h"

namespace morv {

// What the end of a step calls in the pore-water flow and the hysteresis.
class PwpServices {
public:
    virtual ~PwpServices() = default;
    // Flow-element update of a drained analysis (KUBC <> 0): sets SIGV (and POROS, RHO) of the
    // saturated layers from the step's flow solution (FDW in the scratch vectors).
    virtual void FLOWELM(RunState& rs) = 0;
    // Layer renewal: with mode > 0 renews G0, TAUF, GREF from SIGV and POROS; sets GTAN of every
    // layer; with mode <> -1 fetches the next base motion into base.BACC, BVEL, BDIS.
    virtual void LAYRENEW(RunState& rs, int mode, BaseMotion& base) = 0;
    // Renews the memorised reversal stresses REVB of layer i (IREV(i) <> 0) on the layer's
    // current curves.
    virtual void renewReversalStresses(RunState& rs, int i) = 0;
};

// Closes a calculation step (after the liquefaction model and after the undrained subtraction
// of DPWP from SIGV, or the flow step):
//  1. with saturated layers: FLOWELM when KUBC <> 0; every layer's SIGV is kept at or above
//     SIGMIN, and a layer that reaches it for the first time gets the listing line
//     "(/,' ### Effective vertical stress = 0.0 in layer',I2,' at ',F6.3,' seconds')",
//     TLIQ(2,i) = TIME, LIQFLG(i) = 1 and, when saturated, IPHASE = 3 and a count in NLIQ;
//     a saturated sand layer that reaches it before phase transformation is first converted as
//     at phase transformation (convertAtPhaseTransformation), so that the completely liquefied
//     state works with 1 / tan^2(phi); then the stress ratios of the sand layers before phase
//     transformation are re-checked against the new SIGV (RATLIM, IPHASE, phase
//     transformation);
//  2. always: TAU = TAUN, GAM = GAMN, DIS = DISN, VEL = VELN, the base motion of the step
//     becomes the previous one, then LAYRENEW with mode NLW;
//  3. with saturated layers: IRVCNT counts the steps, and when it reaches IRVMAX it restarts at
//     0 and the reversal stresses of every saturated layer with IREV <> 0 are renewed.
void PWPUPD(RunState& rs, double TIME, double PHIFAC, int& NLIQ, int& IRVCNT, BaseMotion& base,
            PwpServices& services, rec::Printer& listing);

}  // namespace morv
