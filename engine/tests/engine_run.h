// engine_run.h - a fixture that runs the built IO.Morv in a fresh folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace morv::test {

struct RunResult {
    int code = -1;
    std::string out, err;
};

class EngineRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("morv_run_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir_);
    }

    std::filesystem::path path(const std::string& name) const { return dir_ / name; }

    // Writes a file of the run folder; lines are joined with CR LF (as the front end writes).
    void writeLines(const std::string& name, const std::vector<std::string>& lines) const {
        std::string s;
        for (const auto& l : lines) s += l + "\r\n";
        writeText(name, s);
    }
    void writeText(const std::string& name, const std::string& text) const {
        std::ofstream out(path(name), std::ios::binary);
        out << text;
    }
    void copyIn(const std::filesystem::path& from, const std::string& name) const {
        std::filesystem::copy_file(from, path(name), std::filesystem::copy_options::overwrite_existing);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The records of a formatted file: lines without their CR LF.
    std::vector<std::string> records(const std::string& name) const {
        std::string t = read(name);
        std::vector<std::string> lines;
        std::size_t pos = 0;
        while (pos < t.size()) {
            std::size_t e = t.find("\r\n", pos);
            if (e == std::string::npos) {
                lines.push_back(t.substr(pos));
                lines.back() += "<no CR LF>";
                break;
            }
            lines.push_back(t.substr(pos, e - pos));
            pos = e + 2;
        }
        return lines;
    }

    // Runs the engine in the folder, without arguments.
    RunResult run() const {
        std::string cmd = "cd '" + dir_.string() + "' && '" + std::string(MORV_ENGINE_EXE) +
                          "' </dev/null >.stdout 2>.stderr";
        int rc = std::system(cmd.c_str());
        RunResult r;
        r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = read(".stdout");
        r.err = read(".stderr");
        return r;
    }

    std::filesystem::path dir_;
};

}  // namespace morv::test
