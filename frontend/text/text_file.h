// text_file.h - text files of the front end: code page 932, CR LF, written whole or not at all.
//
// Conventions
//  * Writing: every line is encoded in code page 932 and ends with CR LF. The file is written
//    to a temporary file beside the target and renamed over it only when every byte is on
//    disk, so a failure never leaves a half-written file under the target name.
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
    std::filesystem::path path_, tmp_;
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
