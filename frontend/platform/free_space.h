// free_space.h - free space of the drive (file system) that holds a folder.
#pragma once

#include <filesystem>
#include <optional>

namespace morv::platform {

class FreeSpaceSource {
public:
    virtual ~FreeSpaceSource() = default;
    // Free space in KB (bytes / 1024) available to the user on the file system that holds
    // `path`; empty when it cannot be found out.
    virtual std::optional<double> freeKilobytes(const std::filesystem::path& path) = 0;
};

// The free space as the operating system reports it.
class FreeSpace : public FreeSpaceSource {
public:
    std::optional<double> freeKilobytes(const std::filesystem::path& path) override;
};

// A stand-in that reports a set free space, or none; for tests and scripted runs.
class FixedFreeSpace : public FreeSpaceSource {
public:
    explicit FixedFreeSpace(std::optional<double> kilobytes = 1.0e9) : kb(kilobytes) {}
    std::optional<double> freeKilobytes(const std::filesystem::path&) override { return kb; }
    std::optional<double> kb;
};

}  // namespace morv::platform
