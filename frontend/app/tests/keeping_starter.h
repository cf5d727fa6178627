// keeping_starter.h - starts programs as ProcessRunner does and keeps copies of two engine files
// that a run deletes: the deck "FORT.5" as the program starts and the time-history file "F.20"
// as it ends, so that a test can read what the engine was given and what it wrote.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/process_runner.h"

namespace morv::app::testing {

class KeepingStarter : public platform::ProcessStarter {
public:
    // Copies go to keep / "FORT.5" and keep / "F.20"; a file that is missing is not copied.
    explicit KeepingStarter(std::filesystem::path keep) : keep_(std::move(keep)) {}

    std::unique_ptr<platform::RunningProcess> start(const std::filesystem::path& program,
                                                    const std::filesystem::path& folder,
                                                    std::string* error = nullptr) override {
        copy(folder / "FORT.5", keep_ / "FORT.5");
        ++started;
        auto p = runner_.start(program, folder, error);
        if (!p) return p;
        return std::make_unique<Keeping>(std::move(p), folder / "F.20", keep_ / "F.20");
    }

    int started = 0;  // programs this starter was asked to start

private:
    static void copy(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::error_code ec;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    }

    class Keeping : public platform::RunningProcess {
    public:
        Keeping(std::unique_ptr<platform::RunningProcess> p, std::filesystem::path from, std::filesystem::path to)
            : p_(std::move(p)), from_(std::move(from)), to_(std::move(to)) {}
        std::optional<platform::ProcessEnd> poll() override {
            auto end = p_->poll();
            if (end) copy(from_, to_);
            return end;
        }

    private:
        std::unique_ptr<platform::RunningProcess> p_;
        std::filesystem::path from_, to_;
    };

    platform::ProcessRunner runner_;
    std::filesystem::path keep_;
};

}  // namespace morv::app::testing
