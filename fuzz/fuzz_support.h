// fuzz_support.h - what the fuzz targets share: stating a property, handing a reader its input
// as a file that lives in memory, splitting an input into parts, and comparing two writings of
// a text file whose numbers keep seven significant digits.
//
// A property that does not hold aborts with a message on standard error, which libFuzzer reports
// as a crash and keeps the input that caused it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace morv::fuzz {

// Ends the run: the input broke a property of the reader. `detail` shows what was found.
[[noreturn]] inline void broken(const char* property, const std::string& detail = {}) {
    std::fprintf(stderr, "\n*** property broken: %s\n%s\n", property, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// Ends the run when `holds` is false. (Where a detail is worth showing, the targets write
// `if (!holds) broken(property, detail)`, so that the detail is only made when it is shown.)
inline void require(bool holds, const char* property) {
    if (!holds) broken(property);
}

// One file held in memory (memfd), reused for every input: readers that take a path open it by
// its /proc/self/fd name, so no file on disk is made or left behind.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("morv-fuzz", 0)) {
        require(fd_ >= 0, "a memory file can be made");
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the content of the file.
    void assign(std::string_view bytes) {
        require(::ftruncate(fd_, 0) == 0, "the memory file can be emptied");
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            require(n > 0, "the memory file can be written");
            done += static_cast<std::size_t>(n);
        }
    }
    const std::string& path() const { return path_; }

private:
    int fd_;
    std::string path_;
};

// Splits an input at its first byte `sep`: the part before it and the part after it (empty
// when the input has no such byte).
inline std::pair<std::string_view, std::string_view> splitAt(std::string_view in, char sep) {
    const std::size_t k = in.find(sep);
    if (k == std::string_view::npos) return {in, {}};
    return {in.substr(0, k), in.substr(k + 1)};
}

// The next byte of a parameter prefix, 0 once the prefix is used up.
inline unsigned char takeByte(std::string_view& in) {
    if (in.empty()) return 0;
    const unsigned char b = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    return b;
}

// The words of a text, split at blanks and line ends.
inline std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// Two numbers that differ at most in their seventh significant digit.
inline bool nearlySame(const std::string& a, const std::string& b) {
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
    if (*endA != '\0' || *endB != '\0' || endA == a.c_str() || endB == b.c_str()) return false;
    return std::fabs(x - y) <= 2e-6 * std::max(std::fabs(x), std::fabs(y));
}

// Same lines with the same words, numbers compared to their seventh digit: a file that keeps
// seven significant digits of a single-precision value may round once more when what was read
// back is written again.
inline bool sameToSeventhDigit(const std::string& a, const std::string& b) {
    if (a == b) return true;
    const std::vector<std::string> ta = words(a), tb = words(b);
    if (ta.size() != tb.size()) return false;
    for (std::size_t i = 0; i < ta.size(); ++i)
        if (ta[i] != tb[i] && !nearlySame(ta[i], tb[i])) return false;
    return std::count(a.begin(), a.end(), '\n') == std::count(b.begin(), b.end(), '\n');
}

}  // namespace morv::fuzz
