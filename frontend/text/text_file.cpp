// text_file.cpp - reading and atomic writing of the front end's text files.
#include "text/text_file.h"

#include <cerrno>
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

bool readLine(std::istream& in, std::string& line) {
    line.clear();
    using Traits = std::char_traits<char>;
    if (in.peek() == Traits::eof()) return false;
    for (;;) {
        const Traits::int_type c = in.get();
        if (c == Traits::eof() || c == '\n') break;
        if (c == '\r') {
            if (in.peek() == '\n') in.get();
            break;
        }
        line.push_back(Traits::to_char_type(c));
    }
    return true;
}

std::vector<std::string> splitLines(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    std::vector<std::string> lines;
    std::string line;
    while (readLine(in, line)) lines.push_back(line);
    return lines;
}

FileResult readFileBytes(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {false, "ファイルを開けません: " + path.string()};
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return {false, "ファイルを読み込めません: " + path.string()};
    return {};
}

FileResult readRawLines(const std::filesystem::path& path, std::vector<std::string>& lines) {
    std::string bytes;
    FileResult r = readFileBytes(path, bytes);
    if (r) lines = splitLines(bytes);
    return r;
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path path) : path_(std::move(path)) {
    tmp_ = path_;
    tmp_ += ".tmp~";
    f_ = std::fopen(tmp_.c_str(), "wb");
    ok_ = opened_ = f_ != nullptr;
    if (!f_) why_ = SystemError();
}

AtomicFileWriter::~AtomicFileWriter() {
    if (f_) std::fclose(f_);
    if (f_ || finished_) {  // not committed
        std::error_code ec;
        std::filesystem::remove(tmp_, ec);
    }
}

void AtomicFileWriter::write(std::string_view bytes) {
    if (ok_ && f_ && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size()) {
        ok_ = false;
        why_ = SystemError();
    }
}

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
        std::error_code ec;
        std::filesystem::remove(tmp_, ec);
        return {false, why + path_.string(), why_};
    };
    if (!written || !closed) return fail("ファイルに書き込めません: ");
    // A folder of the name cannot be replaced: known now, before any file of a group is renamed.
    std::error_code ec;
    if (std::filesystem::is_directory(path_, ec)) {
        why_ = std::make_error_code(std::errc::is_a_directory);
        return fail("ファイルを置き換えられません: ");
    }
    finished_ = true;
    return {};
}

FileResult AtomicFileWriter::commit() {
    if (FileResult r = finish(); !r) return r;
    finished_ = false;
    std::error_code ec;
    std::filesystem::rename(tmp_, path_, ec);
    if (ec) {
        ok_ = false;
        std::error_code ignored;
        std::filesystem::remove(tmp_, ignored);
        why_ = ec;
        return {false, "ファイルを置き換えられません: " + path_.string(), why_};
    }
    return {};
}

FileResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    AtomicFileWriter w(path);
    w.write(bytes);
    return w.commit();
}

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
    return reason.empty() ? reason : "（" + reason + "）";
}

std::string KeptFileNote(const std::filesystem::path& path) {
    std::error_code ec;
    const std::string name = path.filename().string();
    return std::filesystem::is_regular_file(path, ec) ? "以前の " + name + " はそのまま残っています" : name + " は作成されていません";
}

std::string FailedWriteText(const FileResult& failure, const std::filesystem::path& path) {
    return failure.error + BracketedReason(failure.why) + "\r\n" + KeptFileNote(path);
}

std::string encodeLines(const std::vector<std::string>& utf8Lines) {
    std::string out;
    for (const std::string& line : utf8Lines) {
        out += toCp932(line);
        out += "\r\n";
    }
    return out;
}

}  // namespace morv::text
