// run_end_test.cpp - how the end of a run becomes the exit code and the console messages.
#include <gtest/gtest.h>

#include <new>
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
    const char* err;  // standard error, exactly
};

void normalEnd() {}
void stopped() { throw morv::RunStop("the analysis stopped: too many warnings"); }
void failed() { throw morv::RunError("FORT.5: end of file"); }
void outOfMemory() { throw std::bad_alloc(); }
void otherException() { throw std::logic_error("unexpected state"); }
void notAnException() { throw 42; }

// A stop of the analysis writes its message on standard output and ends with exit code 1, so
// that a caller does not take its files for a finished run; every way a run ends early, the stop
// too, ends with 1 and writes its reason on standard error, for the front end to show.
TEST(RunEnd, ExitCodeAndConsole) {
    const EndCase cases[] = {
        {"normal end", normalEnd, 0, "", ""},
        {"stop", stopped, 1, "Stop - Program terminated.\n", "IO.Morv: the analysis stopped: too many warnings\n"},
        {"run-time error", failed, 1, "", "IO.Morv: FORT.5: end of file\n"},
        {"no memory", outOfMemory, 1, "", "IO.Morv: not enough memory for this case\n"},
        {"another exception", otherException, 1, "", "IO.Morv: unexpected state\n"},
        {"not an exception", notAnException, 1, "", "IO.Morv: the run ended on an unexpected error\n"},
    };
    for (const EndCase& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(morv::endOfRun(c.body, out, err), c.code) << c.name;
        EXPECT_EQ(out.str(), c.out) << c.name;
        EXPECT_EQ(err.str(), c.err) << c.name;
    }
}

}  // namespace
