// files.h - the files of one engine run, opened by their fixed names in the run folder.
//
//   unit  file            form           content
//   23    "MORVENTA.tmp"  unformatted    calculation wave (scratch)
//   24    "MORVENTA.tim"  unformatted    time histories
//   25    "MORVENTA.max"  formatted      soil constants and maxima
//    6    "F.6"           formatted      listing
//   20    "F.20"          formatted      time histories as text
//    5    "FORT.5"        formatted      input deck, read only
//
// The output files are created (or emptied) first, so that no result file of an earlier run
// survives a run that fails at once; the deck is opened last and must exist. Every unit is
// flushed and closed when the struct goes out of scope, also when an error unwinds the run.
#pragma once

#include <filesystem>

#include "records/units.h"

namespace morv {

struct EngineFiles {
    explicit EngineFiles(const std::filesystem::path& folder);

    std::filesystem::path folder;
    rec::SegmentedWriter tmp;     // unit 23
    rec::SegmentedWriter tim;     // unit 24
    rec::FormattedOutput max;     // unit 25
    rec::FormattedOutput listing; // unit 6
    rec::FormattedOutput f20;     // unit 20
    rec::FormattedInput deck;     // unit 5

    // Closes every output unit (end marks of the unformatted files included); errors of the
    // close are reported as RunError.
    void closeAll();
};

}  // namespace morv
