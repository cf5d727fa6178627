// analysis.h - the analysis driver: set-up of the column, the time loop and the final tables.
//
// One pass of the time loop advances the column by one calculation step, in this order:
// equation of motion; smallest tangent moduli; sub-steps at strain reversals (dynamic
// equilibrium performed); hysteretic stresses, relative stress error, four sub-steps when it
// exceeds 0.05, reversal memory; pore-pressure generation and either the undrained update or
// the pore-water flow; end-of-step update (which fetches the base motion of the next pass);
// matrix renewal; one time-history record; the periodic prints. The loop makes exactly NSTEP
// passes, pass k at TIME = (k - 1) DT formed by repeated addition.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base_motion.h"
#include "motion.h"
#include "records/binary_unit.h"
#include "records/printer.h"
#include "result_files.h"
#include "soilin.h"
#include "state.h"

namespace morv {

// The units the analysis writes to and the calculation wave it reads.
struct AnalysisUnits {
    rec::Printer& listing;        // "F.6"
    TimeHistoryText& f20;         // "F.20"
    TimeHistoryBinary& tim;       // "MORVENTA.tim" records through the writer ...
    rec::BinaryUnit& timUnit;     // ... and the same unit for the soil records
    rec::Printer& max;            // "MORVENTA.max"
    WaveRecordSource& wave;       // "MORVENTA.tmp", positioned at its first record
};

// What the analysis needs to know besides the run state.
struct AnalysisInput {
    std::vector<LayerCardValues> layers;  // NL layer cards in order
    BaseCardValues base;                  // used when INDELA = 1
};

// The state the time loop starts from.
struct ColumnStart {
    SoilSetup setup;                      // scalars of the soil set-up
    BaseMotion base;                      // base motion of time 0
    std::optional<BaseMotionFetch> fetch; // the calculation wave, positioned after time 0
    BaseRock rock;                        // base impedances
};

// The set-up of ANALYSIS, everything before the time loop: SOILIN with the first layer renewal,
// the initial system matrices and, in a drained effective-stress analysis, the flow matrices.
// Same preconditions as ANALYSIS; a refused deck throws RunError.
void setUpColumn(RunState& rs, const AnalysisInput& in, AnalysisUnits& units, ColumnStart& start);

// ANALYSIS. Precondition: rs.ctl holds the settings of cards 1 and 2 after their defaults and
// the wave input's DT, NSTEP and PMAX; the arrays are sized by rs.sizeAll() with the card's NLW
// and zero. Writes the soil records, every step record and the final tables. A refused deck or
// a run-time fault throws RunError; the stop after repeated non-convergence throws RunStop.
void ANALYSIS(RunState& rs, const AnalysisInput& in, AnalysisUnits& units);

}  // namespace morv
