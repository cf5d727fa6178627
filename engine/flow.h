// flow.h - pore-water flow through the saturated part of the column.
//
// Conventions
//  * Every saturated layer J = 1..NLW (layer I = IWLAY(J) = NDRY + J) is cut into four flow
//    elements of equal length THICK(I)/4; flow node 1 is the water table, node 4J-3 the top of
//    saturated layer J, node 4J-1 its middle, node NFE+1 the impervious top of the base.
//  * The unknown QF is the pore-water flow velocity at flow nodes 1..NFE, positive upwards;
//    node NFE+1 has zero flow. QF1 and QF2 are its first and second time rates.
//  * QF obeys FLM*QF2 + FLC*QF1 + FLK*QF = load, integrated by the same Newmark scheme as the
//    equation of motion (beta NBETA, gamma 1/2); the load is the pore pressure generated in the
//    step (DPWP, the decrease of effective vertical stress of each saturated layer).
//  * Band matrices are Mat1(3, NFE): FLK(s, i) is slot s of equation i, left-justified
//    (row 1: diagonal in slot 1; rows 2..NFE: sub-diagonal, diagonal, super-diagonal).
//  * Stresses in tf/m2, RHO and RHOW are unit weights divided by ACG, so ACG*RHOW is the unit
//    weight of water; SVWT is the effective vertical stress at the water table divided by ACG.
//
// Order within a run: checkFlowPermeability (at layer input) -> FLOWSET (once, after the
// initial system matrices) -> per full time step FLOWSTEP (after the liquefaction model) and
// FLOWELM (first thing of the pore-pressure update). None of them allocates.
#pragma once

#include <string>

#include "newmark.h"
#include "state.h"

namespace morv {

// Step constants of a full calculation step DT, for the flow routines: the Newmark constants
// of the run (C1, C2, C3) and the integrals of the velocity over the step DTSQH = DT^2/2,
// DTCBA = (0.5-NBETA)*DT^3/3, DTCBB = NBETA*DT^3/3.
struct FlowStepConstants : Newmark {
    double DTSQH = 0.0, DTCBA = 0.0, DTCBB = 0.0;
    static FlowStepConstants of(double DT, double NBETA);
};

// Returns the refusal message for the first saturated layer whose permeability is not greater
// than 0 in an effective-stress analysis with drainage (ISTP = 1, NLW > 0, KUBC != 0), or an
// empty text when the layers allow the flow. Reads ctl.ISTP, KUBC, NL, NLW and lay.PERM of the
// bottom NLW layers (the layer number in the message is the column's layer number).
std::string flowPermeabilityProblem(const Control& ctl, const LayerState& lay);

// Throws RunError with the message above when there is one. Call it once the layer cards are
// read (before the analysis); FLOWSET calls it as well.
void checkFlowPermeability(const Control& ctl, const LayerState& lay);

// The first part of FLOWSET: builds FLK, FLC, FLM, FLE, FLDN and FLDJ (unfactorised), with the
// precondition, reads and refusals of FLOWSET. FLMS and FLMU are left holding the per-element
// load coefficients VCOMP^2*PERM/gw and the submerged unit weight; SIGVF is not changed.
void flowMatrices(const Control& ctl, const LayerState& lay, const SaturatedState& sat, FlowState& flow,
                  double SVWT);

// FLOWSET: builds the flow matrices FLK, FLC, FLM, the effective matrix FLE = FLM + C1*FLC +
// C2*FLK and the load coefficients FLDN (per flow node) and FLDJ (J >= 2: load of the top node
// of saturated layer J by the pore pressure of layer J-1), and factorises FLM (FLMS, FLMU, FLMP)
// and FLE (FLES, FLEU, FLEP).
//  Precondition: NLW >= 1, KUBC >= 1, arrays sized (RunState::sizeAll); the layer set-up has
//  filled RHO, THICK, POROS, PERM, SIGV0, VCOMP, IWLAY and SIGVF (initial effective vertical
//  stress at the flow nodes, SIGVF(1) the stress at the water table); SVWT as above.
//  Reads ctl.NLW, NFE, KUBC, DT, RHOW, ACG. Overwrites SIGVF(1..NFE) (used as a scratch
//  right-hand side of the factorisation; the flow state is otherwise untouched).
//  Throws RunError, naming the layer, for a saturated layer with permeability <= 0 or with an
//  initial effective stress SIGV0 <= 0 (the load is taken relative to it), and for a singular
//  flow matrix.
void FLOWSET(const Control& ctl, const LayerState& lay, const SaturatedState& sat, FlowState& flow,
             double SVWT);

// FLOWSTEP: the flow step of one full calculation step DT.
//  In: QF, QF1 (state at the start of the step), sat.DPWP (generated this step), the factors
//  of FLOWSET. Out: QF2 = second rate at the start of the step (balancing the load),
//  SIGVF(1..NFE) = second rate at the end of the step. Uses FW1, FW2 as work vectors.
//  QF and QF1 are advanced afterwards by FLOWELM.
void FLOWSTEP(const Control& ctl, const SaturatedState& sat, FlowState& flow);

// FLOWELM: the flow-element update that opens the pore-pressure update of every full step
// (after FLOWSTEP). Integrates the velocity over the step into the pore-water displacement FDW
// (1..NFE+1), then
//  - with a free water table under dry layers (KUBC != 1, NDRY > 0): raises WTRSF by
//    FDW(1)*(1/POROS(NDRY) - 1), sets IWL to the layer holding the water table and scales the
//    effective stress SIGV of the dry layers by the change of (ACG - water-table acceleration);
//    otherwise IWL = IWLAY(1);
//  - updates POROF of every flow element, POROS and RHO of every saturated layer;
//  - advances QF, QF1 to the end of the step (QF2 stays the start-of-step rate);
//  - sets SIGV of every saturated layer: the generated DPWP is applied and the volume change of
//    the layer's middle half (between its quarter points) is turned into effective stress.
//  Reads ctl.NL, NLW, NFE, KUBC, DT, RHOW, ACG, lay.THICK, RHOS, sat.VCOMP, DPWP, IWLAY.
void FLOWELM(const Control& ctl, LayerState& lay, const SaturatedState& sat, FlowState& flow,
             double& WTRSF, int& IWL);

}  // namespace morv
