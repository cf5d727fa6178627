// leave_folder.h - the process's current folder taken out of a test's folder before it goes.
#pragma once

#include <algorithm>
#include <filesystem>

namespace morv::app::testing {

// Makes `before` the current folder again when the current folder is `folder` or lies inside it,
// before `folder` goes away, or when the current folder has gone already.
inline void LeaveFolder(const std::filesystem::path& folder, const std::filesystem::path& before) {
    if (before.empty()) return;
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    if (ec || std::mismatch(folder.begin(), folder.end(), current.begin(), current.end()).first == folder.end())
        std::filesystem::current_path(before, ec);
}

}  // namespace morv::app::testing
