// text_file.cpp - reading and atomic writing of the front end's text files.
#include "text/text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "text/cp932.h"

namespace morv::text {

namespace {

// The system error of the call that just failed.
std::error_code SystemError() { return std::error_code(errno, std::generic_category()); }

}  // namespace

// Ends a line at LF, CR or CRLF and returns false only when nothing is left, so a last line
// without an end still counts while a final end adds no empty line; "x\n\r\ny" gives "x", "" and
// "y".
bool readLine(std::istream& in, std::string& line) {
    line.clear();
    using Traits = std::char_traits<char>;
    // Checking for the end before reading is what makes empty input yield no line at all, and
    // "\r\n" alone yield exactly one empty line.
    if (in.peek() == Traits::eof()) return false;
    for (;;) {
        const Traits::int_type c = in.get();
        if (c == Traits::eof() || c == '\n') break;
        // A CR swallows a directly following LF as one end; "\n\r" stays two ends, since LF is
        // tested first and ends its line on its own.
        if (c == '\r') {
            if (in.peek() == '\n') in.get();
            break;
        }
        line.push_back(Traits::to_char_type(c));
    }
    return true;
}

// Only CR and LF are tested, so any other byte, high ones included, passes through into the lines
// unchanged.
std::vector<std::string> splitLines(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    std::vector<std::string> lines;
    std::string line;
    while (readLine(in, line)) lines.push_back(line);
    return lines;
}

// Binary mode keeps CR bytes for splitLines to see; a default FileResult is the success value that
// readRawLines tests.
FileResult readFileBytes(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {false, "ファイルを開けません: " + path.string()};
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return {false, "ファイルを読み込めません: " + path.string()};
    return {};
}

// On failure the caller's lines are left as they were.
FileResult readRawLines(const std::filesystem::path& path, std::vector<std::string>& lines) {
    std::string bytes;
    FileResult r = readFileBytes(path, bytes);
    if (r) lines = splitLines(bytes);
    return r;
}

namespace {

// A temporary name is "." + a cut of the target's name + "." + kRandomChars letters or digits +
// kTempEnd, which is 12 bytes beyond the cut.
constexpr char kTempEnd[] = ".tmp";
constexpr std::size_t kRandomChars = 6;

// The longest name the folder takes, in bytes (255 on the usual file systems, less on some).
std::size_t NameMax(const std::filesystem::path& folder) {
    // pathconf gives -1 when it fails or sets no limit; NAME_MAX is used then.
    const long n = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return n > 0 ? static_cast<std::size_t>(n) : NAME_MAX;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `fd` is still the file named `path` (a writer that removed a leftover may have taken
// the name away between its open and its lock).
bool StillNamed(int fd, const std::filesystem::path& path) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named);
}

// Removes the temporary files of `stem` in `folder` that no writer holds any more.
void RemoveLeftovers(const std::filesystem::path& folder, const std::string& stem) {
    // A live writer holds its lock until it renames or removes, so LOCK_NB fails and its file
    // stays; a killed writer's lock went with its process, so its leftover is unlinked. Files that
    // cannot be opened or a folder that cannot be listed are skipped.
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, ec);
    if (ec) return;
    for (const std::filesystem::directory_entry& e : it) {
        if (!TemporaryFile::IsOneOf(e.path().filename().string(), stem)) continue;
        const int fd = ::open(e.path().c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // StillNamed keeps a file that another remover unlinked and a new writer recreated under
        // the same name from being unlinked through this older descriptor.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, e.path())) ::unlink(e.path().c_str());
        ::close(fd);
    }
}

}  // namespace

// Example with nameMax 255 and a 251-byte target: keep = min(251, 243) = 243, the stem is 245
// bytes and the full name 245 + 6 + 4 = 255. With 242 "c" then "あ", keep 243 lands on a
// continuation byte and backs off to 242. A nameMax of 12 or less keeps nothing, giving "..".
std::string TemporaryFile::Stem(const std::string& targetName, std::size_t nameMax) {
    const std::size_t fixed = 2 + kRandomChars + sizeof kTempEnd - 1;
    std::size_t keep = nameMax > fixed ? std::min(targetName.size(), nameMax - fixed) : 0;
    // a UTF-8 character is kept whole or not at all
    while (keep > 0 && keep < targetName.size() && (static_cast<unsigned char>(targetName[keep]) & 0xC0) == 0x80) --keep;
    return "." + targetName.substr(0, keep) + ".";
}

// Exact length, stem prefix, kTempEnd suffix and six letters or digits must all match, so
// ".caseA.dat.Ab12xZ.tmp" belongs to caseA.dat while caseB.dat's leftovers differ in their prefix.
bool TemporaryFile::IsOneOf(const std::string& name, const std::string& stem) {
    const std::size_t end = sizeof kTempEnd - 1;
    if (name.size() != stem.size() + kRandomChars + end || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(name.size() - end, end, kTempEnd) != 0)
        return false;
    for (std::size_t i = stem.size(); i < stem.size() + kRandomChars; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

// Leftovers are cleared before the new file exists, so this writer never removes its own file.
TemporaryFile::TemporaryFile(std::filesystem::path target) : target_(std::move(target)) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::filesystem::path folder = target_.parent_path();
    const std::string stem = Stem(target_.filename().string(), NameMax(folder));
    RemoveLeftovers(folder, stem);
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kRandomChars];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            why_ = SystemError();
            return;
        }
        std::string name = stem;
        for (unsigned char r : random) name += kChars[r % (sizeof kChars - 1)];
        name += kTempEnd;
        const std::filesystem::path candidate = folder / name;
        // O_EXCL gives each writer a file of its own; mode 0666 lets the umask decide the
        // permissions, as for a file the program creates directly.
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            why_ = SystemError();
            return;
        }
        // Locked, and still under its name: a writer clearing leftovers may have opened it
        // before the lock and taken it away.
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // EWOULDBLOCK means a remover holds this file's lock and is about to unlink it, so another
        // name is tried.
        if (!locked && errno == EWOULDBLOCK) {
            ::close(fd);
            continue;
        }
        if (!StillNamed(fd, candidate)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        path_ = candidate;
        why_.clear();
        return;
    }
    // Reached only after 100 attempts that each collided or lost the file to a remover.
    why_ = std::make_error_code(std::errc::file_exists);
}

// After a rename or a removal fd_ is -1, so nothing is unlinked here.
TemporaryFile::~TemporaryFile() { remove(); }

void TemporaryFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

void TemporaryFile::remove() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());  // before the lock goes with the close
    close();
}

// The rename replaces the target as a whole within its folder; on success close() keeps the file,
// now under the target's name, and on failure remove() deletes the temporary file.
std::error_code TemporaryFile::replaceTarget() {
    if (fd_ < 0) return why_ ? why_ : std::make_error_code(std::errc::bad_file_descriptor);
    std::error_code ec;
    std::filesystem::rename(path_, target_, ec);
    if (ec)
        remove();
    else
        close();
    return ec;
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path path) : path_(std::move(path)), tmp_(path_) {
    if (tmp_.ok()) {
        // The stream writes through a second descriptor of the file, so that its close reports
        // what the system could not write while the lock stays until the rename.
        const int fd = ::fcntl(tmp_.fd(), F_DUPFD_CLOEXEC, 0);
        f_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (!f_) {
            why_ = SystemError();
            if (fd >= 0) ::close(fd);
            tmp_.remove();
        }
    } else {
        why_ = tmp_.error();
    }
    // ok_ and opened_ are true only when the stream exists; finish() uses opened_ to tell a failed
    // creation from a later write error.
    ok_ = opened_ = f_ != nullptr;
}

AtomicFileWriter::~AtomicFileWriter() {
    if (f_) std::fclose(f_);
    // the temporary file goes with tmp_ when it was not committed
}

// After the first failed write, later ones are skipped, so why_ keeps the first cause.
void AtomicFileWriter::write(std::string_view bytes) {
    if (ok_ && f_ && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size()) {
        ok_ = false;
        why_ = SystemError();
    }
}

// Flushing and closing here brings errors such as a full disk to light before any rename.
// finished_ makes a repeat call a no-op, which lets a caller finish several writers first and
// commit them afterwards.
FileResult AtomicFileWriter::finish() {
    if (finished_) return {};
    if (!f_) return {false, (opened_ ? "ファイルに書き込めません: " : "ファイルを作成できません: ") + path_.string(), why_};
    const bool written = ok_ && std::fflush(f_) == 0;
    if (!written && !why_) why_ = SystemError();
    const bool closed = std::fclose(f_) == 0;
    if (!closed && !why_) why_ = SystemError();
    f_ = nullptr;
    auto fail = [this](const char* why) -> FileResult {
        ok_ = false;
        tmp_.remove();
        return {false, why + path_.string(), why_};
    };
    if (!written || !closed) return fail("ファイルに書き込めません: ");
    // A folder of the name cannot be replaced: known now, before any file of a group is renamed.
    std::error_code ec;
    // With a folder of the target's name the rename would fail; the temporary file is removed now
    // instead.
    if (std::filesystem::is_directory(path_, ec)) {
        why_ = std::make_error_code(std::errc::is_a_directory);
        return fail("ファイルを置き換えられません: ");
    }
    finished_ = true;
    return {};
}

FileResult AtomicFileWriter::commit() {
    if (FileResult r = finish(); !r) return r;
    // Cleared because f_ is now null: a second commit goes back through finish() and reports a
    // failure instead of succeeding again.
    finished_ = false;
    if (const std::error_code ec = tmp_.replaceTarget()) {
        ok_ = false;
        why_ = ec;
        return {false, "ファイルを置き換えられません: " + path_.string(), why_};
    }
    return {};
}

// Any failure, whether creating, writing or renaming, comes back through commit(), and the target
// is never left half-written.
FileResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    AtomicFileWriter w(path);
    w.write(bytes);
    return w.commit();
}

// Common causes get fixed Japanese texts and any other cause gets the system's message; no error
// gives an empty text.
std::string SystemReasonText(const std::error_code& why) {
    if (!why) return {};
    if (why == std::errc::no_space_on_device) return "ディスクの空き容量が足りません";
    if (why == std::errc::permission_denied || why == std::errc::operation_not_permitted ||
        why == std::errc::read_only_file_system)
        return "書き込みが許可されていません";
    if (why == std::errc::no_such_file_or_directory) return "ファイルまたはフォルダがありません";
    if (why == std::errc::is_a_directory) return "同じ名前のフォルダがあります";
    if (why == std::errc::file_exists) return "同じ名前のファイルがあります";
    if (why == std::errc::not_a_directory) return "フォルダの名前にファイルがあります";
    return why.message();
}

std::string BracketedReason(const std::error_code& why) {
    const std::string reason = SystemReasonText(why);
    // An empty reason stays empty instead of becoming empty brackets.
    return reason.empty() ? reason : "（" + reason + "）";
}

std::string KeptFileNote(const std::filesystem::path& path) {
    std::error_code ec;
    const std::string name = path.filename().string();
    // A failed atomic write leaves the target untouched, so an existing regular file is the
    // previous version, and its absence means nothing was created.
    return std::filesystem::is_regular_file(path, ec) ? "以前の " + name + " はそのまま残っています" : name + " は作成されていません";
}

std::string FailedWriteText(const FileResult& failure, const std::filesystem::path& path) {
    return failure.error + BracketedReason(failure.why) + "\r\n" + KeptFileNote(path);
}

// Each line is converted to CP932 and ended with CRLF, the last one included; no lines give an
// empty text.
std::string encodeLines(const std::vector<std::string>& utf8Lines) {
    std::string out;
    for (const std::string& line : utf8Lines) {
        out += toCp932(line);
        out += "\r\n";
    }
    return out;
}

}  // namespace morv::text
