// run_command.h - the standard output of a shell command, for tests that read a file back
// with a command-line tool (pdfinfo, pdftotext, pdffonts).
#pragma once

#include <cstdio>
#include <string>

namespace morv::testing {

inline std::string RunCommand(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

}  // namespace morv::testing
