// run_end_test.cpp - how the end of a run becomes the exit code and the console messages.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "mainpgm.h"
#include "records/run_end.h"

namespace {

struct EndCase {
    const char* name;
    void (*body)();
    int code;
    const char* out;  // standard output, exactly
    bool errEmpty;    // nothing on standard error
};

void normalEnd() {}
void stopped() { throw morv::RunStop(); }
void failed() { throw morv::RunError("FORT.5: end of file"); }

// A stop of the analysis writes its message on standard output and ends with exit code 1, so
// that a caller does not take its files for a finished run; a run-time error ends with 1 and a
// message on standard error.
TEST(RunEnd, ExitCodeAndConsole) {
    const EndCase cases[] = {
        {"normal end", normalEnd, 0, "", true},
        {"stop", stopped, 1, "Stop - Program terminated.\n", true},
        {"run-time error", failed, 1, "", false},
    };
    for (const EndCase& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(morv::endOfRun(c.body, out, err), c.code) << c.name;
        EXPECT_EQ(out.str(), c.out) << c.name;
        EXPECT_EQ(err.str().empty(), c.errEmpty) << c.name;
    }
}

}  // namespace
