// temp_folder.h - a fresh folder under the system's temporary folder for one test, removed
// with everything in it when the test ends; whole files read and written as bytes. A command
// under test that made the folder (or one inside it) the program's current folder leaves the
// process where it was before the folder goes, so the tests after it keep a current folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/tests/leave_folder.h"

namespace morv::app::testing {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morv-app-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
        std::error_code ec;
        before_ = std::filesystem::current_path(ec);
    }
    ~TempFolder() {
        LeaveFolder(path_, before_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    std::filesystem::path before_;  // the current folder when the folder was made
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The temporary files of writes (text::TemporaryFile: "." + a name + "." + six letters or digits +
// ".tmp") lying in `folder`: none once every write there has ended, however it ended.
inline std::vector<std::string> TemporaryFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string n = e.path().filename().string();
        if (n.size() > 12 && n.front() == '.' && n.ends_with(".tmp")) names.push_back(n);
    }
    return names;
}

// A folder as the case keeps it: its path ending in the separator.
inline std::string FolderText(const std::filesystem::path& p) { return (p / "").string(); }

// The byte content of a file of the tests' data folder.
inline std::string Fixture(const std::string& name) { return ReadAll(std::filesystem::path(MORV_TEST_DATA) / name); }

// A test fixture with its own fresh folder dir_.
class TempDirTest : public ::testing::Test {
protected:
    TempFolder folder_;
    const std::filesystem::path dir_ = folder_.path();
};

}  // namespace morv::app::testing
