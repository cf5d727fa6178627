// The run lock of a folder: one holder at a time, no file left once it is let go, and a file
// left by a holder that was killed stops nobody.
#include "platform/run_lock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace morv::platform {
namespace {

namespace fs = std::filesystem;

TEST(RunLock, OneHolderAtATimeAndNoFileLeftBehind) {
    const fs::path tmp = fs::temp_directory_path() / ("morv-run-lock-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    const fs::path file = tmp / ".run";
    std::ofstream(file) << "";  // left by a holder that was killed: a file nobody locks
    {
        const RunLock first(file);
        EXPECT_EQ(first.state(), RunLock::State::Held);
        {
            const RunLock second(file);
            EXPECT_EQ(second.state(), RunLock::State::Busy);
        }
        EXPECT_TRUE(fs::exists(file)) << "a lock that was not had takes nothing away";
        const RunLock third(file);
        EXPECT_EQ(third.state(), RunLock::State::Busy);
    }
    EXPECT_FALSE(fs::exists(file));
    {
        const RunLock again(file);
        EXPECT_EQ(again.state(), RunLock::State::Held);
    }
    EXPECT_FALSE(fs::exists(file));

    const RunLock nowhere(tmp / "missing" / ".run");
    EXPECT_EQ(nowhere.state(), RunLock::State::Unavailable);
    EXPECT_EQ(nowhere.error(), std::errc::no_such_file_or_directory);
    fs::remove_all(tmp);
}

}  // namespace
}  // namespace morv::platform
