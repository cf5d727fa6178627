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
//
// A run can also be held in memory (MemoryFolder): the deck and the wave file come from texts,
// the output units write to streams the caller opens, and no file is touched.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "records/units.h"

namespace morv {

// The folder of a run held in memory.
struct MemoryFolder {
    std::string deck;  // the text of "FORT.5"
    // The text of any other file the run reads (the wave file), by name; nothing when absent.
    std::function<std::optional<std::string>(const std::string& name)> input;
    // A stream for each output file, by name (a null stream is refused like a file that cannot
    // be created).
    std::function<std::FILE*(const std::string& name)> output;
};

struct EngineFiles {
    explicit EngineFiles(const std::filesystem::path& folder);
    explicit EngineFiles(const MemoryFolder& memory);

    // Opens a further input file of the run (the wave file) by its name.
    rec::FormattedInput openInput(const std::string& name) const;

    std::filesystem::path folder;  // empty for a run held in memory
    rec::SegmentedWriter tmp;     // unit 23
    rec::SegmentedWriter tim;     // unit 24
    rec::FormattedOutput max;     // unit 25
    rec::FormattedOutput listing; // unit 6
    rec::FormattedOutput f20;     // unit 20
    rec::FormattedInput deck;     // unit 5

    // Closes every output unit (end marks of the unformatted files included); errors of the
    // close are reported as RunError.
    void closeAll();

private:
    std::function<std::optional<std::string>(const std::string& name)> memoryInput_;
};

}  // namespace morv
