// run_case.h - the analysis run of the case in memory: what the run takes of CaseData, and
// the deck it writes from it.
//
// Conventions
//  * The run works on a copy of the case taken when it starts (the snapshot): the deck, the
//    wave file, the import and "ResultW.out" all follow that copy, whatever the user changes
//    while the engine runs.
//  * Folders are CaseData's texts ending in the path separator; the engine program is
//    EngineFolder / "IO.Morv", the engine works in DataFolder and the case's results go to
//    DataFolder / CaseName.
//  * The wave card names the wave file by the short ASCII name the run chooses
//    (DeckWaveName in engine_run.h); the deck is otherwise the deck writer's deck of the
//    snapshot, byte for byte.
#pragma once

#include "app/case_data.h"
#include "report/depth_plot_settings.h"
#include "app/engine_run.h"
#include "app/result_store.h"

namespace morv::app {

// The engine program's file name in the engine folder.
inline constexpr const char* kEngineProgramName = "IO.Morv";

// The run's view of the case: data folder, case name, engine program, KIND, the wave file
// (WavePath; when that is empty, LDTTL in WaveFolder, or in DataFolder when WaveFolder is empty
// too), LDTTL, NL, IWDIV, NDATA, DT, LayDepth and LayMidDepth of rows 0..NL, and OutWaveSel.
// A layer count outside 1..99 is copied as it stands (the deck writer refuses it) while the
// depth rows are kept within the arrays.
EngineRunCase EngineRunCaseFrom(const CaseData& c);

// The deck writer of the run: writes the deck of `snapshot` to the given path with the given
// wave name in place of LDTTL; false when the deck writer refuses the case or the file cannot
// be written.
DeckWriter CaseDeckWriter(CaseData snapshot);

// Runs the analysis of `snapshot` (RunEngine with EngineRunCaseFrom and CaseDeckWriter): see
// RunEngine for the order of the steps, the messages and what is replaced on success.
EngineRunReport RunCase(CaseData snapshot, EngineRunSeams& seams, ResultStore& store, DepthScale& depth);

}  // namespace morv::app
