// run_command.h - the standard output of a shell command, for tests that read a file back
// with a command-line tool (pdfinfo, pdftotext, pdffonts).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// The pages of a PDF file as pdfinfo counts them: 0 when it cannot read the file (a file cut
// short, or none).
inline int PdfPages(const std::filesystem::path& pdf) {
    const std::string info = RunCommand("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

}  // namespace morv::testing
