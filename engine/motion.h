// motion.h - the equation of motion of the lumped-mass shear column and its matrices.
//
// Conventions
//  * Node i is the top of layer i, node NN = NL + 1 the base; layer i lies between nodes i and
//    i + 1. Nodal motion is absolute (a fixed frame, the base node included).
//  * Unknowns: on an elastic base (INDELA = 1) all NN nodes, the base node held by a dashpot of
//    the base impedance; on a rigid base the NL soil nodes, the base node following the input.
//  * Matrices MMAT (lumped mass), KMAT (stiffness), CMAT (damping), MFAC (factored mass) and KEFF
//    (effective matrix of a step) are tridiagonal in the band storage of band.h.
//  * Time integration: Newmark with beta = NBETA (0.25) and gamma = 1/2. The step constants are
//    passed in a Newmark value, so that a sub-step simply passes its own.
//  * A rigid base drives the column only through the stiffness and damping of the bottom layer:
//    the base node's own mass does not load node NL.
//  * Units are the engine's: THICK in m, moduli and stresses in tf/m2, RHO and MS as masses
//    (unit weight / ACG), time in s.
//
// Preconditions: THICK > 0 and RHO > 0 for every layer (every mass row is then non-zero and the
// matrices non-singular); a singular matrix is refused by the band solver with a RunError.
#pragma once

#include "band.h"
#include "newmark.h"
#include "state.h"

namespace morv {

// The elastic base as the equation of motion sees it (after the layer set-up): WBASE the base
// impedance sqrt(GBASE_card x WBASE_card) (the dashpot), GBASE twice that (the factor of the
// incident base velocity in the load of the base node). Unused on a rigid base.
struct BaseRock {
    double WBASE = 0.0;
    double GBASE = 0.0;
};

// Lumped masses into MMAT: half of each layer's mass to each of its nodes, the surcharge MS on
// node 1. Only diagonal slots are written.
void MASSMAT(const Control& ctl, const LayerState& lay, Mat1<double>& MMAT);

// Tridiagonal stiffness of the layer moduli G (G(i) / THICK(i) per layer) into K, rows 1..NL,
// without the base row. Slot 3 of row NL (and slot 2 of row 1 when NL = 1) is not touched.
void STIFMAT(const Control& ctl, const Vec1<double>& G, const LayerState& lay, Mat1<double>& K);

// STIFMAT followed, on an elastic base, by the coupling of node NL with the base node and the
// base row NN.
void stiffnessWithBase(const Control& ctl, const Vec1<double>& G, const LayerState& lay, Mat1<double>& K);

// Rayleigh damping CMAT = ALPHA MMAT + BETA KMAT over rows 1..N, all three slots.
void DAMPMAT(const Control& ctl, const Mat1<double>& MMAT, Mat1<double>& CMAT, const Mat1<double>& KMAT, int N);

// Builds MMAT, its factors (MFAC, MSCL, MMUL, MPIV), KMAT from G0 and CMAT by IDAMP (1 none,
// 3 from DAMPC, any other value Rayleigh), with the base dashpot on an elastic base.
// Uses nod.WK1 as scratch.
void INITMAT(const Control& ctl, const BaseRock& rock, LayerState& lay, NodalState& nod);

// One Newmark step from (DIS, VEL, ACC) with the load ACCN of the step (pseudo forces or zero)
// and the base motion (ub, vb, ab) at the end of the step. On exit DISN, VELN, ACCN hold the
// motion at the end of the step (on a rigid base node NN equals the base motion) and GAMN the
// layer strains. KEFF, WK1, WK2 and KPIV are scratch.
void EQMOTION(const Control& ctl, const BaseRock& rock, const Newmark& nm, LayerState& lay, NodalState& nod,
              double ub, double vb, double ab);

// Pseudo forces of the current state (TAU, GAM, GTAN) into ACCN: with r(i) = TAU(i) - GTAN(i) GAM(i),
// the part of each layer stress that the tangent stiffness does not carry, ACCN(1) = r(1),
// ACCN(i) = r(i) - r(i-1), and on an elastic base ACCN(NN) = -r(NL).
void pseudoForces(const Control& ctl, const LayerState& lay, NodalState& nod);

// Renewal of the matrices and dynamic equilibrium at a state (TAU, GAM, VEL) with base velocity
// vb and acceleration ab at that time: mass (by IRNM and the base), Rayleigh damping from G0
// (IDAMP = 2 with saturated layers or IRNM != 0), KMAT from GTAN, the pseudo forces of the next
// step into ACCN and the accelerations that balance the stresses into ACC. IRNM is the driver's
// mass renewal switch (0 during sub-steps). Uses nod.WK1 as scratch.
void RENEWMAT(const Control& ctl, const BaseRock& rock, int IRNM, LayerState& lay, NodalState& nod, double vb,
              double ab);

}  // namespace morv
