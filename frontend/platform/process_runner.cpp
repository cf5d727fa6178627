// process_runner.cpp - fork, exec and waitpid.
//
// Between fork and exec the child calls only async-signal-safe functions (prctl, getppid, chdir,
// open, dup2, execv, write, _exit); everything it needs is prepared before the fork.
#include "platform/process_runner.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morv::platform {
namespace {

class ForkedProcess : public RunningProcess {
public:
    explicit ForkedProcess(pid_t pid) : pid_(pid) {}
    ~ForkedProcess() override {
        // A process still running when its handle goes is left to run; reap it if it has ended.
        if (!end_) ::waitpid(pid_, nullptr, WNOHANG);
    }

    std::optional<ProcessEnd> poll() override {
        if (end_) return end_;
        int status = 0;
        pid_t r;
        do {
            r = ::waitpid(pid_, &status, WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) return std::nullopt;
        if (r < 0) {
            end_ = ProcessEnd{ProcessEnd::How::Lost, errno};
        } else if (WIFEXITED(status)) {
            end_ = ProcessEnd{ProcessEnd::How::Exited, WEXITSTATUS(status)};
        } else if (WIFSIGNALED(status)) {
            end_ = ProcessEnd{ProcessEnd::How::Signalled, WTERMSIG(status)};
        } else {
            return std::nullopt;  // stopped or continued: still there
        }
        return end_;
    }

private:
    pid_t pid_;
    std::optional<ProcessEnd> end_;
};

[[noreturn]] void ChildFails(int fd) {
    const int e = errno;
    ssize_t ignored = ::write(fd, &e, sizeof e);
    (void)ignored;
    ::_exit(127);
}

}  // namespace

void EndWithParent(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the parent went before the request was made
}

std::string SignalName(int signal) {
    if (const char* abbreviation = ::sigabbrev_np(signal)) return std::string("SIG") + abbreviation;
    return std::to_string(signal);
}

std::unique_ptr<RunningProcess> ProcessRunner::start(const std::filesystem::path& program,
                                                     const std::filesystem::path& workingFolder,
                                                     std::string* error) {
    const std::string prog = program.string();
    const std::string folder = workingFolder.string();
    char* const argv[] = {const_cast<char*>(prog.c_str()), nullptr};

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        if (error) *error = std::strerror(errno);
        return nullptr;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int e = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        if (error) *error = std::strerror(e);
        return nullptr;
    }
    if (pid == 0) {
        ::close(fds[0]);
        EndWithParent(parent);
        if (::chdir(folder.c_str()) != 0) ChildFails(fds[1]);
        const int null = ::open("/dev/null", O_RDONLY);
        if (null < 0 || ::dup2(null, 0) < 0) ChildFails(fds[1]);
        if (null != 0) ::close(null);
        ::execv(prog.c_str(), argv);
        ChildFails(fds[1]);
    }
    ::close(fds[1]);
    int childErrno = 0;
    ssize_t n;
    do {
        n = ::read(fds[0], &childErrno, sizeof childErrno);
    } while (n < 0 && errno == EINTR);
    ::close(fds[0]);
    if (n > 0) {  // the child reported why it could not run the program
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (error) *error = std::strerror(childErrno);
        return nullptr;
    }
    return std::make_unique<ForkedProcess>(pid);
}

}  // namespace morv::platform
