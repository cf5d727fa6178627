// The workspace under the Documents folder: first start, later starts, and what is missing.
#include "app/workspace.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/run_case.h"
#include "platform/tests/process_checks.h"
#include "temp_folder.h"

namespace morv::app {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::TempFolder;
using testing::WriteAll;

// An installation: the engine and a data tree with a sample, a sub-folder and a hidden file.
struct Installation {
    TempFolder root;
    Installation() {
        WriteAll(root / kEngineProgramName, "#!/bin/sh\nexit 0\n");
        ::chmod((root / kEngineProgramName).c_str(), 0755);
        fs::create_directories(root.path() / "DataFolder" / "waves" / "kobe");
        WriteAll(root.path() / "DataFolder" / "morv2.dat", "sample case");
        WriteAll(root.path() / "DataFolder" / "waves" / "kobe" / "NIS090.AT2", "wave");
        WriteAll(root.path() / "DataFolder" / ".hidden", "not copied");
    }
};

TEST(Workspace, FirstStartCreatesAndSeedsLaterStartsKeepTheUsersFiles) {
    Installation inst;
    TempFolder docs;
    const fs::path work = docs.path() / "Vantorell" / "IO_Morventa";
    const fs::path data = work / "DataFolder";

    CaseData c = CaseData::startValues();
    WorkspaceReport r = PrepareWorkspace(docs.path(), inst.root.path(), c);
    EXPECT_TRUE(r.dataFolderReady);
    EXPECT_TRUE(r.engineReady);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(ReadAll(data / "morv2.dat"), "sample case");
    EXPECT_EQ(ReadAll(data / "waves" / "kobe" / "NIS090.AT2"), "wave");
    EXPECT_FALSE(fs::exists(data / ".hidden"));
    EXPECT_EQ(ReadAll(work / kEngineProgramName), "#!/bin/sh\nexit 0\n");
    EXPECT_NE(fs::status(work / kEngineProgramName).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(c.WorkFolder, work.string() + "/");
    EXPECT_EQ(c.DataFolder, data.string() + "/");
    EXPECT_EQ(c.WaveFolder, c.DataFolder);
    EXPECT_EQ(c.EngineFolder, c.WorkFolder);
    EXPECT_EQ(fs::current_path(), data);

    // The user changes the data folder; the installation gets a new engine.
    WriteAll(data / "morv2.dat", "my case");
    fs::remove(data / "waves" / "kobe" / "NIS090.AT2");
    WriteAll(inst.root / kEngineProgramName, "#!/bin/sh\nexit 1\n");
    CaseData again = CaseData::startValues();
    r = PrepareWorkspace(docs.path(), inst.root.path(), again);
    EXPECT_TRUE(r.engineReady);
    EXPECT_EQ(ReadAll(data / "morv2.dat"), "my case");
    EXPECT_FALSE(fs::exists(data / "waves" / "kobe" / "NIS090.AT2"));
    EXPECT_EQ(ReadAll(work / kEngineProgramName), "#!/bin/sh\nexit 1\n");
    // No temporary copy stays behind.
    int files = 0;
    for (const auto& e : fs::directory_iterator(work)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

// A second copy of the program started while the first copy's engine still runs from the
// workspace copy (one home folder, one workspace): the new engine copy takes the name of the old
// one without writing into the program that runs, which the system refuses ("Text file busy") and
// which would change the running engine under it. The running engine goes on; the copy is the
// installation's new engine; no temporary copy stays.
TEST(Workspace, AStartWhileAnEngineRunsFromTheCopyReplacesTheCopyBesideIt) {
    Installation inst;
    const fs::path sleeper = "/bin/sleep";
    if (!fs::is_regular_file(sleeper)) GTEST_SKIP() << "no program to stand in for a running engine";
    fs::copy_file(sleeper, inst.root / kEngineProgramName, fs::copy_options::overwrite_existing);
    TempFolder docs;
    const fs::path work = docs.path() / "Vantorell" / "IO_Morventa";
    CaseData first = CaseData::startValues();
    ASSERT_TRUE(PrepareWorkspace(docs.path(), inst.root.path(), first).engineReady);

    // the first copy's engine, running from the workspace copy
    const fs::path engine = work / kEngineProgramName;
    const pid_t running = ::fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        ::execl(engine.c_str(), engine.c_str(), "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } reaper{running};
    ASSERT_TRUE(platform::testing::WaitFor([&] {
        return fs::read_symlink("/proc/" + std::to_string(running) + "/exe").filename() == kEngineProgramName;
    })) << "the engine runs from the workspace copy";

    // the second copy starts, with a newer engine in the installation
    WriteAll(inst.root / kEngineProgramName, "#!/bin/sh\nexit 0\n");
    CaseData second = CaseData::startValues();
    const WorkspaceReport r = PrepareWorkspace(docs.path(), inst.root.path(), second);
    EXPECT_TRUE(r.engineReady);
    EXPECT_TRUE(r.messages.empty()) << (r.messages.empty() ? std::string() : r.messages[0]);
    EXPECT_TRUE(ReadAll(engine) == "#!/bin/sh\nexit 0\n") << "the copy is the installation's new engine";
    EXPECT_TRUE(platform::testing::Running(running)) << "the first copy's engine runs on";
    EXPECT_EQ(testing::TemporaryFilesIn(work), std::vector<std::string>{});
}

TEST(Workspace, WhatIsMissingIsReportedAndOnlyTheRunIsLost) {
    TempFolder docs, emptyInstallation;
    CaseData c = CaseData::startValues();
    // No engine and no data tree in the installation: an empty data folder, no run.
    WorkspaceReport r = PrepareWorkspace(docs.path(), emptyInstallation.path(), c);
    EXPECT_TRUE(r.dataFolderReady);
    EXPECT_FALSE(r.engineReady);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find(kEngineCopyFailedMessage), std::string::npos);
    EXPECT_TRUE(fs::is_empty(docs.path() / "Vantorell" / "IO_Morventa" / "DataFolder"));

    // No Documents folder at all: nothing is made, the case keeps no folders.
    CaseData none = CaseData::startValues();
    r = PrepareWorkspace({}, emptyInstallation.path(), none);
    EXPECT_FALSE(r.dataFolderReady);
    EXPECT_FALSE(r.engineReady);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], kNoDocumentsMessage);
    EXPECT_TRUE(none.DataFolder.empty());

    // A workspace that cannot be made (a file stands where the folder should be).
    TempFolder blocked;
    WriteAll(blocked / "Vantorell", "a file");
    CaseData c3 = CaseData::startValues();
    r = PrepareWorkspace(blocked.path(), emptyInstallation.path(), c3);
    EXPECT_FALSE(r.dataFolderReady);
    EXPECT_FALSE(r.engineReady);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find(kWorkspaceFailedMessage), std::string::npos);
}

}  // namespace
}  // namespace morv::app
