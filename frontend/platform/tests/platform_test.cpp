// Tests of the process runner, the free-space probe and the scripted message box.
#include "platform/free_space.h"
#include "platform/message_box.h"
#include "platform/process_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace morv::platform {
namespace {

ProcessEnd WaitFor(RunningProcess& p) {
    for (;;) {
        if (auto end = p.poll()) return *end;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(ProcessRunner, ExitCodes) {
    ProcessRunner runner;
    struct Case {
        const char* program;
        int code;
    };
    for (const Case& c : {Case{"/bin/true", 0}, Case{"/bin/false", 1}}) {
        auto p = runner.start(c.program, std::filesystem::temp_directory_path());
        ASSERT_TRUE(p) << c.program;
        const ProcessEnd end = WaitFor(*p);
        EXPECT_EQ(end.how, ProcessEnd::How::Exited) << c.program;
        EXPECT_EQ(end.code, c.code) << c.program;
        EXPECT_EQ(end.succeeded(), c.code == 0);
        EXPECT_EQ(p->poll()->code, c.code);  // the end stays known
    }
}

// A program that cannot be started is reported at once, never as a run that ended.
TEST(ProcessRunner, CannotStart) {
    ProcessRunner runner;
    std::string error;
    EXPECT_FALSE(runner.start("/no/such/program", std::filesystem::temp_directory_path(), &error));
    EXPECT_FALSE(error.empty());
    const auto plain = std::filesystem::temp_directory_path() / "morv-platform-not-a-program.txt";
    std::ofstream(plain) << "text\n";
    EXPECT_FALSE(runner.start(plain, std::filesystem::temp_directory_path()));  // not executable
    std::filesystem::remove(plain);
    EXPECT_FALSE(runner.start("/bin/true", "/no/such/folder"));
}

TEST(FreeSpace, ReportsKilobytes) {
    FreeSpace fs;
    const auto kb = fs.freeKilobytes(std::filesystem::temp_directory_path());
    ASSERT_TRUE(kb);
    EXPECT_GT(*kb, 0.0);
    EXPECT_FALSE(fs.freeKilobytes("/no/such/folder"));
}

TEST(ScriptedMessageBox, AnswersFromTheScriptThenNo) {
    ScriptedMessageBox box;
    box.setNextAnswer(true);
    box.inform("a", "t");
    EXPECT_TRUE(box.askYesNo("q1"));
    EXPECT_FALSE(box.askYesNo("q2"));
    ASSERT_EQ(box.shown.size(), 3u);
    EXPECT_EQ(box.shown[0].title, "t");
    EXPECT_FALSE(box.shown[0].question);
    EXPECT_TRUE(box.shown[2].question);
    // the buttons of each, and OK and Cancel answered from the same script
    box.setNextAnswer(true);
    EXPECT_TRUE(box.askOkCancel("q3"));
    EXPECT_FALSE(box.askOkCancel("q4"));
    using B = ScriptedMessageBox::Buttons;
    const B buttons[] = {B::Ok, B::YesNo, B::YesNo, B::OkCancel, B::OkCancel};
    ASSERT_EQ(box.shown.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(box.shown[i].buttons, buttons[i]) << i;
    EXPECT_TRUE(box.shown[3].question);
}

}  // namespace
}  // namespace morv::platform
