// qt_process.h - starting the engine with QProcess, and waiting for it while the window's
// events go on being processed.
//
// The wait reacts to the process's end: between two looks at the process the caller runs
// waitForEndOrEvents, which processes window events until the process ends or a short time has
// passed, so the end is noticed at once and the window never freezes.
#pragma once

#include <QPointer>
#include <QProcess>

#include <chrono>

#include "platform/process_runner.h"

namespace morv::platform {

class QtProcessStarter : public ProcessStarter {
public:
    static constexpr int kKeptErrorBytes = 4096;

    // Starts `program` without arguments in `workingFolder`, standard input from the null
    // device, its output passed through to the front end's own. Its standard error is passed
    // through too and kept (the last kKeptErrorBytes bytes), so that the reason of a refused run
    // can be shown. The program ends with the thread that started it (EndWithParent): a front
    // end killed during a run takes its engine with it. Null when it could not start.
    std::unique_ptr<RunningProcess> start(const std::filesystem::path& program,
                                          const std::filesystem::path& workingFolder,
                                          std::string* error = nullptr) override;

    // Processes window events until the process started last ends, or `upTo` has passed.
    void waitForEndOrEvents(std::chrono::milliseconds upTo);

    // Whether the process started last is still running.
    bool running() const;

    // Ends the process started last (when the person leaves the program during a run).
    void stop();

private:
    QPointer<QProcess> current_;
};

}  // namespace morv::platform
