// The engine's process through QProcess: the wait reacts to the end while events go on.
#include "platform/qt_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/tests/process_checks.h"

namespace morv::platform {
namespace {

namespace fs = std::filesystem;

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// A program that sleeps `seconds` and ends with exit code 3, in a fresh folder.
fs::path SleepingProgram(const char* seconds) {
    std::string pattern = (fs::temp_directory_path() / "morv-qtprocess-XXXXXX").string();
    EXPECT_TRUE(::mkdtemp(pattern.data()));
    const fs::path program = fs::path(pattern) / "sleeper";
    std::ofstream(program) << "#!/bin/sh\nsleep " << seconds << "\nexit 3\n";
    ::chmod(program.c_str(), 0755);
    return program;
}

TEST(QtProcessStarter, TheWaitEndsWithTheProgramAndEventsGoOnMeanwhile) {
    App();
    const fs::path program = SleepingProgram("0.3");
    QtProcessStarter starter;
    auto p = starter.start(program, program.parent_path());
    ASSERT_TRUE(p);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    QElapsedTimer t;
    t.start();
    std::optional<ProcessEnd> end;
    while (!(end = p->poll())) starter.waitForEndOrEvents(std::chrono::seconds(30));
    EXPECT_LT(t.elapsed(), 20000);  // the end was noticed, not the 30 s
    EXPECT_GT(ticks, 3);            // the caller's timers ran while it waited
    EXPECT_EQ(end->how, ProcessEnd::How::Exited);
    EXPECT_EQ(end->code, 3);
    EXPECT_FALSE(starter.running());
    fs::remove_all(program.parent_path());
}

// What the program writes to its standard error is kept for the caller, its last part when it
// writes much.
TEST(QtProcessStarter, TheProgramsStandardErrorIsKept) {
    App();
    const fs::path program = SleepingProgram("0");
    std::ofstream(program) << "#!/bin/sh\n"
                              "i=0; while [ $i -lt 300 ]; do echo 'line of output that goes on and on' >&2; i=$((i+1)); done\n"
                              "echo 'IO.Morv: Bad soil layer input: layer 1, unit weight: not given' >&2\n"
                              "exit 1\n";
    QtProcessStarter starter;
    auto p = starter.start(program, program.parent_path());
    ASSERT_TRUE(p);
    std::optional<ProcessEnd> end;
    while (!(end = p->poll())) starter.waitForEndOrEvents(std::chrono::seconds(30));
    EXPECT_EQ(end->code, 1);
    const std::string errors = p->errorOutput();
    EXPECT_LE(errors.size(), static_cast<std::size_t>(QtProcessStarter::kKeptErrorBytes));
    EXPECT_TRUE(errors.ends_with("IO.Morv: Bad soil layer input: layer 1, unit weight: not given\n")) << errors;
    fs::remove_all(program.parent_path());
}

TEST(QtProcessStarter, StopEndsTheProgramAndAMissingProgramDoesNotStart) {
    App();
    const fs::path program = SleepingProgram("30");
    QtProcessStarter starter;
    auto p = starter.start(program, program.parent_path());
    ASSERT_TRUE(p);
    EXPECT_TRUE(starter.running());
    starter.stop();
    std::optional<ProcessEnd> end;
    while (!(end = p->poll())) starter.waitForEndOrEvents(std::chrono::seconds(30));
    EXPECT_FALSE(end->succeeded());

    std::string error;
    EXPECT_FALSE(starter.start(program.parent_path() / "none", program.parent_path(), &error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(program.parent_path());
}


// A program started here goes with the program that started it, however that one ends: a front
// end killed (kill -9) during a run leaves no engine behind that writes on into its data folder.
// The front end is a child process here, which starts a program that tells its process id and
// sleeps.
TEST(QtProcessStarter, TheProgramEndsWithTheProgramThatStartedIt) {
    App();
    std::string pattern = (fs::temp_directory_path() / "morv-qtprocess-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path folder = pattern, program = folder / "engine", pidFile = folder / "pid";
    std::ofstream(program) << "#!/bin/sh\necho $$ > pid.new && mv pid.new pid\nexec sleep 60\n";
    ::chmod(program.c_str(), 0755);
    const pid_t frontEnd = ::fork();
    ASSERT_GE(frontEnd, 0);
    if (frontEnd == 0) {
        QtProcessStarter starter;
        auto p = starter.start(program, folder);
        if (!p) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ASSERT_TRUE(testing::WaitFor([&] { return fs::exists(pidFile); }));
    const pid_t engine = std::stoi(std::string(std::istreambuf_iterator<char>(std::ifstream(pidFile).rdbuf()), {}));
    EXPECT_TRUE(testing::Running(engine));
    ::kill(frontEnd, SIGKILL);
    ::waitpid(frontEnd, nullptr, 0);
    EXPECT_TRUE(testing::WaitFor([&] { return !testing::Running(engine); }, std::chrono::seconds(5)));
    if (testing::Running(engine)) ::kill(engine, SIGKILL);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace morv::platform
