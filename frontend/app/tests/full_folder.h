// full_folder.h - a folder with no room left, for the tests of writes that fail half-way.
#pragma once

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/leave_folder.h"

namespace morv::app::testing {

// A folder on a file system with no room left: a small tmpfs of `bytes` mounted on `folder`
// (created when missing; what it held is hidden while the tmpfs is mounted). The test puts its
// files in first, then fill() takes the rest of the room, so that any file written or replaced
// there afterwards fails while the files put in first stay readable. Mounting takes the right to mount: without
// it, a user other than root gets a folder made read-only instead (the same failures for the
// program's writes), and root gets usable() false, for the test to skip.
class FullFolder {
public:
    explicit FullFolder(std::filesystem::path folder, std::size_t bytes = 256 * 1024) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        const std::string size = "size=" + std::to_string(bytes);
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, size.c_str()) == 0;
        readOnly_ = !mounted_ && ::geteuid() != 0;
        std::error_code ec;
        before_ = std::filesystem::current_path(ec);
    }
    ~FullFolder() {
        LeaveFolder(folder_, before_);  // a command under test may have made it the current folder
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        if (readOnly_) std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    // Whether the folder can be made full here: writes fail there once it is filled.
    bool usable() const { return mounted_ || readOnly_; }
    // Whether it is the full tmpfs, where files can still be removed (not in the read-only folder).
    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return folder_; }

    // Takes the room that is left but `leaveBytes`, a multiple of 4096 (or, without the tmpfs, the
    // right to write).
    void fill(std::size_t leaveBytes = 0) {
        if (readOnly_) {
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            return;
        }
        if (!mounted_) return;
        std::FILE* f = std::fopen((folder_ / "filler").c_str(), "wb");
        if (!f) return;
        static const char block[4096] = {};
        while ((leaveBytes == 0 || room() > leaveBytes) && std::fwrite(block, 1, sizeof block, f) == sizeof block &&
               std::fflush(f) == 0) {
        }
        std::fclose(f);
    }

    // The bytes that can still be written there.
    std::size_t room() const {
        struct statvfs v {};
        return ::statvfs(folder_.c_str(), &v) == 0 ? static_cast<std::size_t>(v.f_bavail) * v.f_frsize : 0;
    }

    // The rooms, in whole pages of the tmpfs (4096 bytes), that a file of `bytes` meets on a disk
    // that fills while it is written: none, a few KiB, half the file, all but its last KiB. A
    // write then fails at its first bytes, in the middle of the stream or at the last flush.
    static std::vector<std::size_t> RoomsShortOf(std::size_t bytes) {
        constexpr std::size_t kPage = 4096;
        const std::size_t wanted[] = {0, 2 * kPage, bytes / 2, bytes > 1024 ? bytes - 1024 : 0};
        std::vector<std::size_t> rooms;
        for (std::size_t w : wanted) {
            const std::size_t room = w / kPage * kPage;
            if (room < bytes && std::find(rooms.begin(), rooms.end(), room) == rooms.end()) rooms.push_back(room);
        }
        return rooms;
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    bool readOnly_ = false;
    std::filesystem::path before_;  // the current folder when the folder was made
};

}  // namespace morv::app::testing
