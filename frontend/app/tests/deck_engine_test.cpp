// The engine reads a deck written by the front end: the 16-layer sample deck and its wave file
// in a fresh folder, the engine started there without arguments, exit code 0 expected.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "app/deck_writer.h"
#include "sample_case.h"
#include "temp_folder.h"

namespace morv::app {
namespace {

using testing::sampleCase;
using testing::ReadAll;
using testing::TempDirTest;

class DeckEngineTest : public TempDirTest {};

TEST_F(DeckEngineTest, EngineReadsTheSampleDeckToItsEnd) {
    CaseData c = sampleCase();
    c.DataFolder = (dir_ / "").string();
    ASSERT_TRUE(writeInputDeck(c));
    std::filesystem::copy_file(std::filesystem::path(MORV_TEST_DATA) / "NIS090.AT2", dir_ / "NIS090.AT2");
    const std::string command = "cd '" + dir_.string() + "' && '" + MORV_ENGINE_EXE +
                                "' > stdout.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(dir_ / "stderr.txt");
}

}  // namespace
}  // namespace morv::app
