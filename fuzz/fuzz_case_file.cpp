// fuzz_case_file.cpp - the case file reader (frontend/app/case_file), every version: files
// with the header "IO_Morventa 2.1.0" or another version's, and the oldest files without one.
//
// Input: the bytes of a case file "*.dat".
//
// What must hold besides not crashing:
//  * a refused file leaves the current case and the stored step count exactly as they were,
//    and says why;
//  * round trip: a file that is read can be written again; reading what was written succeeds,
//    and writing that gives the same lines, but for the last digit of a number (the file keeps
//    seven significant digits of a single-precision value, so the first writing may round).
#include <string>

#include "app/case_data.h"
#include "app/case_file.h"
#include "fuzz_support.h"

using namespace morv::app;
using morv::fuzz::broken;
using morv::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static morv::fuzz::MemoryFile file;
    static const CaseData start = [] {
        CaseData c = CaseData::startValues();
        c.WaveFolder = "/data/waves/";
        c.DataFolder = "/data/";
        return c;
    }();
    file.assign({reinterpret_cast<const char*>(data), size});

    CaseData current = start;
    std::int32_t steps = 123;
    const CaseFileRead r = loadCaseFile(file.path(), current, steps);
    if (!r.ok) {
        require(!r.error.empty(), "a refused case file says why");
        if (!(current == start && steps == 123)) broken("a refused case file leaves the current case untouched", r.error);
        return 0;
    }

    const std::string written = caseFileBytes(current, steps);
    file.assign(written);
    CaseData second = start;
    std::int32_t secondSteps = 0;
    const CaseFileRead again = loadCaseFile(file.path(), second, secondSteps);
    if (!again.ok) broken("a case file that was written can be read", again.error);
    require(secondSteps == steps, "the step count survives writing and reading");
    const std::string rewritten = caseFileBytes(second, secondSteps);
    if (!morv::fuzz::sameToSeventhDigit(written, rewritten))
        broken("writing what was read back gives the same file", "first:\n" + written + "\nsecond:\n" + rewritten);
    return 0;
}
