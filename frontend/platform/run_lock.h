// run_lock.h - the sign that a run is going in a folder, seen by every copy of the program.
//
// The sign is a lock (flock) on a file in the folder, held by the process that runs: it dies with
// that process, so a copy of the program that was killed, or a machine that went down, leaves no
// sign that stops the next run. The file itself is there only while a run holds it.
#pragma once

#include <filesystem>
#include <system_error>

namespace morv::platform {

class RunLock {
public:
    enum class State {
        Held,         // this run holds the lock
        Busy,         // another run (another copy of the program, or this one) holds it
        Unavailable,  // the lock file cannot be made or the file system keeps no locks: error()
    };

    // Takes the lock of the file `lockFile` without waiting, creating the file when missing.
    explicit RunLock(std::filesystem::path lockFile);
    // A held lock goes with its file.
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    State state() const { return state_; }
    std::error_code error() const { return why_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::error_code why_;
};

}  // namespace morv::platform
