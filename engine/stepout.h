// stepout.h - STEPOUT: the output of one pass of the time loop.
//
// Conventions
//  * Node i is the top of layer i, node NN = NL + 1 the base; layer values belong to the middle
//    of the layer. Nodal motion is absolute; velocities and displacements of nodes 1..NL are
//    written relative to the base, those of the base node as absolute values.
//  * XMAXI (14, NN) keeps (value, time) pairs of the current interval: a value is replaced only
//    by one of strictly larger magnitude, so a repeated peak keeps the time it first occurred.
//    Rows: 1 acceleration, 3 shear stress, 5 shear strain, 7 excess pore pressure, 9 relative
//    velocity, 11 relative displacement (base column: 3 is the largest relative stress error,
//    9 and 11 the absolute base velocity and displacement, 5 and 6 the interval's start and end
//    times, which STEPOUT leaves alone).
//  * The maxima of layers and of the base acceleration compare the double values; those of the
//    base velocity and displacement compare their single-precision output values.
#pragma once

#include "result_files.h"
#include "state.h"

namespace morv {

// Writes the response of a pass whose state is final (after the pore-pressure update and the
// matrix renewal):
//  reads   lay.TAU, lay.GAM, lay.SIGV, lay.SIGV0, nod.DIS, nod.VEL, nod.ACC, ctl.NL, ctl.NN;
//  writes  lay.OUTT, lay.OUTG, lay.OUTS, lay.OUTU, nod.OUTA, nod.OUTV, nod.OUTD (rounded to
//          single precision), nod.XMAXI rows 1-4 and 7-12 (row 3 of the base column takes
//          ERRMAX when ERRMAX is larger, signed), and one step record to each of "F.20" and
//          "MORVENTA.tim" (TIME and the seven buffers, 7 NL + 4 reals).
// A value that is not finite in single precision (NaN, or beyond the single-precision range)
// ends the run with a RunError naming the quantity, the node or layer and the time; no record
// of that pass is written then.
void STEPOUT(LayerState& lay, NodalState& nod, const Control& ctl, double TIME, double ERRMAX,
             TimeHistoryText& f20, TimeHistoryBinary& tim);
// The same, with the step records queued to the writer thread of the two files.
void STEPOUT(LayerState& lay, NodalState& nod, const Control& ctl, double TIME, double ERRMAX,
             TimeHistoryWriter& records);

// Starting value of the smallest tangent modulus of every layer, larger than any modulus.
inline constexpr double kNoModulusYet = 9.0e50;

// Before the time loop: XMAXT(13, i) := kNoModulusYet for i = 1..NL (the smallest modulus of
// the run is still to be found). Writes nod.XMAXT row 13; reads ctl.NL.
void startSmallestModulus(NodalState& nod, const Control& ctl);

// In every pass, after the equation of motion: XMAXT(13, i), XMAXT(14, i) := GTAN(i), TIME for
// every layer whose GTAN(i) is strictly below the stored value (an equal modulus keeps the
// earlier time). Reads lay.GTAN, ctl.NL; writes nod.XMAXT rows 13, 14.
void keepSmallestModulus(NodalState& nod, const LayerState& lay, const Control& ctl, double TIME);

}  // namespace morv
