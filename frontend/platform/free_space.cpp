// free_space.cpp - free space through statvfs.
#include "platform/free_space.h"

#include <sys/statvfs.h>

namespace morv::platform {

std::optional<double> FreeSpace::freeKilobytes(const std::filesystem::path& path) {
    struct statvfs st {};
    if (::statvfs(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<double>(st.f_bavail) * static_cast<double>(st.f_frsize) / 1024.0;
}

}  // namespace morv::platform
