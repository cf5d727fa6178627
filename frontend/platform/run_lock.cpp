// run_lock.cpp - a run's lock file in its folder.
#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace morv::platform {

RunLock::RunLock(std::filesystem::path lockFile) : file_(std::move(lockFile)) {
    // A run that ends removes the file while it holds the lock; a run that opened that file just
    // before then gets a lock on a file of no name, and tries again on the file of the name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            why_ = std::error_code(errno, std::generic_category());
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            if (e == EWOULDBLOCK) {
                state_ = State::Busy;
            } else {
                why_ = std::error_code(e, std::generic_category());
            }
            return;
        }
        struct stat locked {}, named {};
        if (::fstat(fd, &locked) == 0 && ::lstat(file_.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
            locked.st_ino == named.st_ino) {
            fd_ = fd;
            state_ = State::Held;
            return;
        }
        ::close(fd);
    }
    state_ = State::Busy;
}

RunLock::~RunLock() {
    if (fd_ < 0) return;
    ::unlink(file_.c_str());  // before the lock goes with the close
    ::close(fd_);
}

}  // namespace morv::platform
