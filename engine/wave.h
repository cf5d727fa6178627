// wave.h - WAVEIN: the wave card and the input motion become the calculation wave.
//
// The input motion is read from the deck (wave name blank) or from the wave file named on the
// wave card (after NSKP header lines), with the card's run-time FORMAT, or generated as a
// harmonic wave (KIND = 4). It is scaled, cut to the duration or padded with zeros, subdivided
// by IWDIV, integrated or differentiated by the Newmark rule (beta 1/4, gamma 1/2) into
// acceleration, velocity and displacement, and written to "MORVENTA.tmp" (wave_scratch.h).
// The "Baserock excitation" block goes to the listing; the wave name to "MORVENTA.tim" and
// "F.20". Time k DT belongs to pass k + 1; pass 1 is time 0 with the triple (0, 0, 0).
//
// Refused (message on the listing and standard error, exit code 1): a time step or harmonic
// period that is zero or negative, a negative number of wave values, a wave whose values are
// all zero when it is to be scaled to a wanted maximum, more calculation steps than
// kMaxWaveSteps, and a calculation wave that is not finite or whose acceleration, velocity or
// displacement lies beyond the single-precision range of the result files.
#pragma once

#include <span>
#include <vector>

#include "files.h"
#include "state.h"
#include "wave_scratch.h"

namespace morv {

// Largest number of calculation steps (after subdivision) a run may have.
constexpr long kMaxWaveSteps = 50'000'000;

// NSTEP for a duration and step: the integer part of TEND / DT + 1.0E-6, the constant being
// the single-precision value 9.999999974752427E-7; 0 for a negative duration; above
// kMaxWaveSteps for a count too large to hold.
int stepCount(double TEND, double DT);

// Largest magnitude of w and the first (1-based) index where it occurs; a later value
// replaces it only when strictly larger; (0, 0) when w is empty or all zero.
struct WavePeak {
    double value = 0.0;
    int index = 0;
};
WavePeak largestMagnitude(std::span<const double> w);

// Subdivides W(1..NSTEP) in place into NSTEP * IWDIV values: interval i becomes
// P + k (W(i) - P) / IWDIV, k = 1..IWDIV, with P = W(i - 1) and 0 before the first value.
// w must hold at least NSTEP * IWDIV values.
void subdivideWave(std::span<double> w, int NSTEP, int IWDIV);

// The calculation wave of a recorded motion W(1..NSTEP) of the given KIND: 2 velocity,
// 3 displacement, anything else acceleration; one triple per step to `out`.
void integrateWave(int KIND, std::span<const double> w, double DT, double NBETA, TripleSink& out);

// The harmonic wave of amplitude A and period T: NSTEP triples with theta growing by
// omega DT from 0: (A cos theta, (A / omega) sin theta, (A / omega**2)(1 - cos theta)).
void harmonicWave(double A, double T, double DT, int NSTEP, TripleSink& out);

// The whole wave input of a run: reads the wave card and the values from files.deck (or the
// wave file of the run's folder), writes "MORVENTA.tmp" and its listing lines, and sets in ctl
// KIND, IFGPRT, IWDIV, NDATA, NSKP, TEND, PMUL, PMAX, FORMT, LDTTL, DT, NSTEP (passes,
// including time 0), NBETA, C1, C2, C3.
void WAVEIN(EngineFiles& files, Control& ctl);

}  // namespace morv
