// The workspace under the Documents folder: first start, later starts, and what is missing.
#include "app/workspace.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/run_case.h"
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
