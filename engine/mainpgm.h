// mainpgm.h - the main program of the engine: files, control cards, echo, work area, title
// records, then the wave input and the analysis.
//
// A run works in one folder, which holds "FORT.5" (and the wave file named on the wave card);
// all files are opened there by their fixed names. The run ends in one of three ways:
//   normal end                      exit code 0, nothing on the console;
//   run-time error (RunError)       message on standard error, exit code 1;
//   stop of the analysis (RunStop)  "Stop - Program terminated." on standard output and the
//                                   reason of the stop on standard error, exit code 1: a
//                                   stopped run lacks its final tables.
// On every way out the files are flushed and closed first, so records written stay whole.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>

#include "analysis.h"
#include "files.h"
#include "records/printer.h"
#include "state.h"

namespace morv {

// Switch texts of the echo, 24 characters each (blank-padded).
std::string analysisText(int ISTP);
std::string dampingText(int IDAMP);
std::string drainageText(int KUBC);
std::string equilibriumText(int IRCAL);

// Prints the echo of the control cards: ctl as left by takeControlCards (NREV as read,
// IRCAL, IRNM, IRVMAX after their defaults).
void echoControlCards(rec::Printer& listing, const Control& ctl);

// Writes the title record of "MORVENTA.tim" (the 64 characters of TITLE, unformatted),
// "MORVENTA.max" and "F.20" (both "(A60)").
void writeTitleRecords(EngineFiles& files, const Control& ctl);

// The reading of a run: control cards 1 and 2 with their echo, defaults and checks, the
// work-area figures, the title records, the wave input (WAVEIN) and the layer and base cards.
// Leaves run.ctl set and the arrays sized; returns the layer and base cards as read.
AnalysisInput readDeck(EngineFiles& files, RunState& run);

// The steps of one run in `folder`; throws RunError or RunStop to end early.
void MAINPGM(const std::filesystem::path& folder);

// Runs `run` and turns its end into the exit code, writing the console messages to out/err:
// 0 after a normal end; 1 after a stop (RunStop: its message on out, its reason on err) and
// after any other exception (its message on err). Every way out but the normal end writes a
// reason on err.
int endOfRun(const std::function<void()>& run, std::ostream& out, std::ostream& err);

// Runs MAINPGM in `folder` through endOfRun.
int runEngine(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);

}  // namespace morv
