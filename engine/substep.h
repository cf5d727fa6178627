// substep.h - recomputing a step in sub-steps at strain reversals or large stress errors.
//
// Conventions
//  * Times within a step are measured from its start: TSUB(1) = 0, TSUB(NSUB + 1) = DT, at most
//    12 sub-steps on the candidate points j DT/12, j = 1..11.
//  * Layer i lies between nodes i and i + 1; the relative velocity across it is proportional to
//    its strain rate.
//  * The equation of motion, the hysteresis and the matrix renewal are reached through
//    SubStepServices; this file keeps the choice of the sub-steps, the interpolation of the base
//    motion, the sub-step commits and the save and restore of the step's clock.
//  * Newmark method with beta NBETA = 0.25 and gamma 1/2.
#pragma once

#include "base_motion.h"
#include "motion.h"
#include "state.h"

namespace morv {

// What the sub-steps call in the equation of motion and the hysteresis.
class SubStepServices {
public:
    virtual ~SubStepServices() = default;
    // One step of the equation of motion of length rs.ctl.DT with the constants nm, from DIS, VEL,
    // ACC and the pseudo forces in ACCN to the base motion (bdis, bvel, bacc) at the step's end:
    // sets DISN, VELN, ACCN and GAMN. Works in the scratch vectors of the sub-steps: effective
    // matrix and work vectors in sub.WSUB, pivot rows in sub.ICAND.
    virtual void EQMOTION(RunState& rs, const Newmark& nm, double bdis, double bvel, double bacc) = 0;
    // Stresses TAUN and trial reversal counts IREVN at the strains GAMN.
    virtual void HYSTALL(RunState& rs) = 0;
    // Commits the trial reversal counts and stores new reversal points (before GAM, TAU change).
    virtual void REVMEM(RunState& rs) = 0;
    // Layer renewal; the sub-steps call it with mode -1 only (tangent moduli GTAN, no fetch).
    virtual void LAYRENEW(RunState& rs, int mode) = 0;
    // Renews KMAT from GTAN, sets ACCN to the pseudo forces and ACC to the equilibrium
    // acceleration with the base velocity and acceleration given (uses ctl.IRNM).
    virtual void RENEWMAT(RunState& rs, double bvel, double bacc) = 0;
    // Pseudo forces of the current state into ACCN: r(i) = TAU(i) - GTAN(i) GAM(i),
    // ACCN(1) = r(1), ACCN(i) = r(i) - r(i - 1), and with an elastic base ACCN(NN) = -r(NL).
    virtual void pseudoForces(RunState& rs) = 0;
};

// Chooses the sub-step boundaries of a step of length DT at strain reversals. A layer reverses
// in the step when its strain measured from its last memorised reversal point (from 0 on the
// skeleton), g, and the mean relative velocity across it over the step, (d0 + d1) / 2, have
// opposite signs. When the strain already moves back at the start of the step the candidates 1
// and 4 are flagged; otherwise, with the relative velocity changing sign at the fraction
// f = d0 / (d0 - d1) of the step, candidate k = 1 + trunc(24.001 f) and, when k <= 8, k + 3;
// k >= 12 flags nothing. Candidates of all layers are merged into sub.TSUB(1..NSUB + 1)
// (TSUB(1) = 0, then j DT12 for each flagged j, then DT). Uses sub.ICAND(1..11) as flags.
// Returns NSUB, 0 when no layer reverses inside the step (TSUB is then not written).
int REVFIND(const LayerState& lay, const NodalState& nod, SubStepState& sub, double DT, double DT12, int NL);

// The largest relative stress error over the layers,
// |(GAMN(i) - GAM(i)) GTAN(i) - (TAUN(i) - TAU(i))| / TAUF(i): the difference between the stress
// increment on the hysteretic curve and that of the linearised stiffness, relative to the
// strength. The driver's ERRMAX of a full step is this value.
double relativeStressError(const LayerState& lay, int NL);

// Recomputes the current step from its start in sub-steps.
//  mode 1: at the boundaries REVFIND chooses; when no layer reverses, returns with IDONE = 0 and
//          nothing changed;
//  mode 2: four equal sub-steps.
// Entry: the full-step equation of motion has run; DIS, VEL, ACC, GAM, TAU and the reversal
// memory hold the start of the step; TIME is the end of the step; rs.ctl.DT is the step length
// and nm its constants; base holds the base motion at the start (BACC0, ...) and the end (BACC,
// ...) of the step. Each sub-step runs EQMOTION with the base motion interpolated linearly to its
// end, HYSTALL, records its relative stress error in XMAXI(3, NN) and the time in XMAXI(4, NN)
// when not below the recorded one, and REVMEM; every sub-step but the last is committed
// (GAM, TAU, DIS, VEL), followed by LAYRENEW(-1) and RENEWMAT with IRNM = 0.
// Exit with IDONE = 1: DISN, VELN, ACCN, GAMN, TAUN hold the end of the step; TAU holds the start
// of the step; GAM, DIS, VEL the start of the last sub-step; TIME, rs.ctl.DT, nm and rs.ctl.IRNM
// are exactly as on entry (TIME is restored, not summed back from the sub-step lengths).
// DT12 is the calculation step / 12.
void STEPSUB(int mode, RunState& rs, double& TIME, Newmark& nm, const BaseMotion& base, double DT12,
             SubStepServices& services, int& IDONE);

}  // namespace morv
