// run_end.h - the two ways a run ends early.
//
// RunError: a run-time error (input or output failure, refused input, a non-finite value).
//   The main program writes what() on standard error and ends with exit code 1.
// RunStop: the analysis stops itself (too many non-converged stress iterations).
//   The main program writes "Stop - Program terminated." on standard output and the reason of
//   the stop on standard error, and ends with exit code 1, so that a caller can tell a stopped
//   run, whose files lack the final maxima records, from a finished one and show why.
// Both are thrown, so every open output unit is flushed and closed on the way out and the
// records written before stay whole.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace morv {

class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RunStop : public std::runtime_error {
public:
    // `reason`: why the analysis cannot go on, for standard error.
    explicit RunStop(std::string reason) : std::runtime_error("Stop - Program terminated."), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

}  // namespace morv
