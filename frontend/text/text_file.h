// text_file.h - text files of the front end: code page 932, CR LF, written whole or not at all.
//
// Conventions
//  * Writing: every line is encoded in code page 932 and ends with CR LF. The file is written
//    to a temporary file of its own beside the target (TemporaryFile) and renamed over it only
//    when every byte is on disk, so a failure never leaves a half-written file under the target
//    name, and two writers of one file, in two copies of the program, never write into one
//    temporary file: the target is then one writer's text, whole.
//  * Reading is tolerant: lines end with CR LF, LF or CR; a last line without an end counts;
//    nothing follows the last line end. Lines are handed back as raw bytes (code page 932) so
//    that fixed columns can be cut by bytes before decoding.
//  * Failures come back as a message naming the file (Japanese, for the message box).
#pragma once

#include <cstdio>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace morv::text {

struct FileResult {
    bool ok = true;
    std::string error;    // empty when ok
    std::error_code why{};  // what the system said, when a system call failed (a full disk: ENOSPC)
    explicit operator bool() const { return ok; }
};

// Reads the next line of the stream into `line`, without its end (CR LF, LF or CR). False, with
// `line` empty, when the stream is at its end before a line begins; a last line without an end
// counts.
bool readLine(std::istream& in, std::string& line);

// Splits raw bytes into lines at CR LF, LF or CR, as readLine reads them one by one.
std::vector<std::string> splitLines(std::string_view bytes);

// The file's raw bytes.
FileResult readFileBytes(const std::filesystem::path& path, std::string& bytes);

// The file's lines as raw code page 932 bytes.
FileResult readRawLines(const std::filesystem::path& path, std::vector<std::string>& lines);

// A temporary file of its own beside `target`, for a write that replaces the target whole. Its
// name is "." + the target's name + "." + six random letters or digits + ".tmp", the target's
// name cut (at a character's start) so that the whole stays within the folder's limit on name
// length, however long the target's name is: a name of 255 bytes can be written. It is created
// exclusively, so no other writer (another copy of the program) has it, and locked for as long as
// it lives; a temporary file of the target's pattern that no writer holds locked any more was
// left by a write that was killed (or a machine that went down), and is removed here before the
// new one is created. The lock dies with the writer's process; on a file system that keeps no
// locks, nothing is removed.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path target);
    // Removes the temporary file unless it replaced the target.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Whether the file is there for writing: created, and neither renamed nor removed yet; when it
    // could not be created, why not in error().
    bool ok() const { return fd_ >= 0; }
    std::error_code error() const { return why_; }
    // The open file, for writing, and its name; -1 and empty when it was not created.
    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    // Renames the file over the target; on failure (returned) the file is removed and the target
    // is as it was.
    std::error_code replaceTarget();
    // Removes the file now; the target is not touched.
    void remove();

    // The name of the target's temporary files up to their random part ("." + name cut + "."),
    // for a folder whose names may be `nameMax` bytes long.
    static std::string Stem(const std::string& targetName, std::size_t nameMax);
    // Whether `name` is the name of one of the temporary files of the stem.
    static bool IsOneOf(const std::string& name, const std::string& stem);

private:
    void close();

    std::filesystem::path target_, path_;
    int fd_ = -1;
    std::error_code why_;
};

// Writes a file whole or not at all, in pieces: the bytes go to a temporary file beside the
// target, which commit() renames over the target once every byte is on disk. Without a
// successful commit (a failed write, or the writer destroyed first) the temporary file is
// removed and the target keeps what it held. Files that belong together are finished first,
// all of them, and committed only when each one finished: a full disk then replaces none.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once the temporary file could not be created or a write failed; later writes are
    // then ignored.
    bool ok() const { return ok_; }
    void write(std::string_view bytes);
    // Flushes and closes the temporary file: every byte is on disk, the target not touched yet.
    // Fails too when a folder lies under the target's name, which no rename can replace.
    FileResult finish();
    // Finishes (when not done yet) and renames the temporary file over the target.
    FileResult commit();

private:
    std::filesystem::path path_;
    TemporaryFile tmp_;
    std::FILE* f_ = nullptr;
    bool ok_ = true;
    std::error_code why_;    // the first failure's system error
    bool opened_ = false;    // the temporary file was created
    bool finished_ = false;  // the temporary file is whole on disk, waiting for its rename
};

// Replaces the file by exactly these bytes (temporary file, then rename).
FileResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// What the system said of a failed file operation, for a message: a full disk, a refused write, a
// missing file or folder and a name taken by a folder or a file in words ("ディスクの空き容量が足り
// ません"), anything else in the system's own text; empty for no error.
std::string SystemReasonText(const std::error_code& why);

// The same in brackets, to follow the text of the failure ("（ディスクの空き容量が足りません）");
// empty for no error.
std::string BracketedReason(const std::error_code& why);

// What a file written whole or not at all holds after its write failed, for the message that
// tells the failure: the earlier file as it was ("以前の wave.out はそのまま残っています"), or no
// file ("wave.out は作成されていません").
std::string KeptFileNote(const std::filesystem::path& path);

// The message of a file written whole or not at all whose write failed: the failure's own text
// with what the system said of it in brackets ("ファイルに書き込めません: …/wave.out（ディスクの
// 空き容量が足りません）"), then on the next line what lies under the file's name now
// (KeptFileNote).
std::string FailedWriteText(const FileResult& failure, const std::filesystem::path& path);

// UTF-8 lines -> code page 932 bytes, each line followed by CR LF.
std::string encodeLines(const std::vector<std::string>& utf8Lines);

}  // namespace morv::text
