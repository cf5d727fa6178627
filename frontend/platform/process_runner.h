// process_runner.h - starting a program and polling for its end, behind an interface.
//
// The front end starts the engine without arguments, in a given working folder, with standard
// input from the null device, and polls for its end between rounds of its own event loop, so
// the user interface stays alive while the engine runs. Nothing here stops or limits the
// program in time; but a program started here ends with the thread that started it (the
// front end's): a front end that is killed takes its engine with it, so that no engine nobody
// waits for writes on in a data folder where the next run starts.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace morv::platform {

// How a program ended.
struct ProcessEnd {
    enum class How {
        Exited,     // it returned; `code` is its exit code
        Signalled,  // it was ended by a signal (a crash); `code` is the signal number
        Lost,       // its end could not be observed; `code` is the system error number
    };
    How how = How::Exited;
    int code = 0;
    bool succeeded() const { return how == How::Exited && code == 0; }
};

// The name of a signal that ends a program, "SIGKILL" for 9; the number in digits for a signal
// that has no name.
std::string SignalName(int signal);

class RunningProcess {
public:
    virtual ~RunningProcess() = default;
    // The end of the program once it has ended, else empty. Does not wait.
    virtual std::optional<ProcessEnd> poll() = 0;
    // What the program has written to its standard error so far (its last part, as written),
    // where the starter keeps it; empty otherwise.
    virtual std::string errorOutput() const { return {}; }
};

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Starts `program` without arguments in `workingFolder`, standard input from the null
    // device. Returns null when it could not be started (no such program, not executable, no such
    // folder), with the reason in *error when given.
    virtual std::unique_ptr<RunningProcess> start(const std::filesystem::path& program,
                                                  const std::filesystem::path& workingFolder,
                                                  std::string* error = nullptr) = 0;
};

// For a child between fork and exec (async-signal-safe): the system kills it when the thread
// that forked it ends, whatever ends it (kill -9 included); when `parent` is gone already it
// ends at once.
void EndWithParent(pid_t parent);

// Starts programs with fork and exec. A failure of exec in the child is reported back through a
// close-on-exec pipe, so a program that could not be started is never mistaken for one that ran.
class ProcessRunner : public ProcessStarter {
public:
    std::unique_ptr<RunningProcess> start(const std::filesystem::path& program,
                                          const std::filesystem::path& workingFolder,
                                          std::string* error = nullptr) override;
};

}  // namespace morv::platform
