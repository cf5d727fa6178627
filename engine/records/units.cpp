// units.cpp - file units of a run (conventions in units.h).
#include "records/units.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "records/run_end.h"

namespace morv::rec {

static_assert(std::endian::native == std::endian::little,
              "unformatted records hold little-endian memory images");

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr unsigned char kFileMark = 0x4B;
constexpr unsigned char kEndMark = 0x82;
constexpr unsigned char kContinued = 129;
constexpr std::size_t kSegment = 128;

std::string systemText(int err) { return std::strerror(err); }

// Reads a whole file opened for reading only; throws RunError naming the file.
std::string slurp(const std::filesystem::path& path, const std::string& name) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw RunError(name + ": cannot be opened for reading (" + systemText(errno) + ")");
    std::string text;
    char buf[1 << 15];
    for (;;) {
        std::size_t n = std::fread(buf, 1, sizeof buf, f);
        text.append(buf, n);
        if (n < sizeof buf) break;
    }
    bool bad = std::ferror(f) != 0;
    int err = errno;
    std::fclose(f);
    if (bad) throw RunError(name + ": cannot be read (" + systemText(err) + ")");
    return text;
}

}  // namespace

const Format& cachedFormat(std::string_view text) {
    thread_local std::map<std::string, std::unique_ptr<Format>, std::less<>> cache;
    auto it = cache.find(text);
    if (it != cache.end()) return *it->second;
    auto f = std::make_unique<Format>(text);
    return *cache.emplace(std::string(text), std::move(f)).first->second;
}

// ---- OutputFile ----

OutputFile::OutputFile(const std::filesystem::path& path, std::string name) : name_(std::move(name)) {
    f_ = std::fopen(path.c_str(), "wb");
    if (!f_) throw RunError(name_ + ": cannot be opened for writing (" + systemText(errno) + ")");
    buf_.reserve(kBufferSize);
}

OutputFile::OutputFile(std::FILE* stream, std::string name) : f_(stream), name_(std::move(name)) {
    if (!f_) throw RunError(name_ + ": cannot be opened for writing");
    buf_.reserve(kBufferSize);
}

OutputFile::~OutputFile() {
    if (!f_) return;
    if (!buf_.empty()) std::fwrite(buf_.data(), 1, buf_.size(), f_);
    std::fclose(f_);
}

void OutputFile::write(const void* data, std::size_t n) {
    if (!f_) throw RunError(name_ + ": written after it was closed");
    buf_.append(static_cast<const char*>(data), n);
    if (buf_.size() >= kBufferSize) flush();
}

void OutputFile::flush() {
    if (!f_) return;
    if (!buf_.empty()) {
        const std::size_t want = buf_.size();
        const std::size_t n = std::fwrite(buf_.data(), 1, want, f_);
        buf_.clear();
        if (n != want) throw RunError(name_ + ": write failed (" + systemText(errno) + ")");
    }
    if (std::fflush(f_) != 0) throw RunError(name_ + ": write failed (" + systemText(errno) + ")");
}

void OutputFile::close() {
    if (!f_) return;
    flush();
    std::FILE* f = f_;
    f_ = nullptr;
    if (std::fclose(f) != 0) throw RunError(name_ + ": close failed (" + systemText(errno) + ")");
}

// ---- FormattedOutput ----

void FormattedOutput::record(std::string_view text) {
    file_.write(text.data(), text.size());
    file_.write("\r\n", 2);
}

void FormattedOutput::fail(const RecordError& e, std::string_view format) const {
    throw RunError(file_.name() + ": " + e.what() + " (FORMAT " + std::string(format) + ")");
}

void FormattedOutput::print(std::string_view format, const std::vector<Value>& items) {
    const Format* f = nullptr;
    try {
        f = &cachedFormat(format);
    } catch (const RecordError& e) {
        throw RunError(file_.name() + ": " + e.what());
    }
    print(*f, items);
}

void FormattedOutput::print(const Format& format, std::span<const Value> items) {
    try {
        writer_.write(format, items, *this);
    } catch (const RecordError& e) {
        fail(e, format.text());
    }
}

void FormattedOutput::printList(const std::vector<Value>& items) {
    list_.clear();
    for (const Value& v : items) list_.add(v);
    record(list_.text());
}

// ---- FormattedInput ----

FormattedInput::FormattedInput(const std::filesystem::path& path, std::string name)
    : name_(std::move(name)), records_(slurp(path, name_)) {}

FormattedInput FormattedInput::fromText(std::string name, std::string text) {
    return FormattedInput(std::move(name), TextRecords(std::move(text)));
}

void FormattedInput::fail(const RecordError& e, std::string_view format) const {
    if (dynamic_cast<const EndOfRecords*>(&e))
        throw RunError(name_ + ": end of file after line " + std::to_string(records_.lineNumber()) +
                       (format.empty() ? std::string() : " (reading with " + std::string(format) + ")"));
    std::string m = name_ + ", line " + std::to_string(records_.lineNumber());
    if (reader_.faultFirstColumn() > 0) {
        m += ", columns " + std::to_string(reader_.faultFirstColumn()) + "-" + std::to_string(reader_.faultLastColumn());
    }
    m += ": ";
    m += e.what();
    throw RunError(m);
}

void FormattedInput::read(std::string_view format, std::span<const InItem> items) {
    const Format* f = nullptr;
    try {
        f = &cachedFormat(format);
    } catch (const RecordError& e) {
        throw RunError(name_ + ": " + e.what());
    }
    read(*f, items);
}

void FormattedInput::read(const Format& format, std::span<const InItem> items) {
    try {
        reader_.read(format, items, records_);
    } catch (const RecordError& e) {
        fail(e, format.text());
    }
}

void FormattedInput::skipRecord() {
    std::string_view line;
    if (!records_.next(line))
        throw RunError(name_ + ": end of file after line " + std::to_string(records_.lineNumber()));
}

// ---- SegmentedWriter ----

SegmentedWriter::SegmentedWriter(const std::filesystem::path& path, std::string name) : file_(path, std::move(name)) {
    file_.put(kFileMark);
}

SegmentedWriter::SegmentedWriter(std::FILE* stream, std::string name) : file_(stream, std::move(name)) {
    file_.put(kFileMark);
}

SegmentedWriter::~SegmentedWriter() {
    try {
        if (file_.isOpen() && written_ && !ended_) file_.put(kEndMark);
    } catch (...) {
    }
}

void SegmentedWriter::writeRecord(std::span<const unsigned char> data) {
    if (ended_) throw RunError(file_.name() + ": written after the end of its data");
    std::size_t n = data.size();
    const unsigned char* p = data.data();
    while (n > kSegment) {
        file_.put(kContinued);
        file_.write(p, kSegment);
        file_.put(kContinued);
        p += kSegment;
        n -= kSegment;
    }
    auto last = static_cast<unsigned char>(n);
    file_.put(last);
    file_.write(p, n);
    file_.put(last);
    written_ = true;
}

void SegmentedWriter::endRecord() { writeRecord(data_); }

void SegmentedWriter::writeChars(std::string_view chars) {
    writeRecord({reinterpret_cast<const unsigned char*>(chars.data()), chars.size()});
}

void SegmentedWriter::writeDoubles(std::span<const double> v) {
    writeRecord({reinterpret_cast<const unsigned char*>(v.data()), v.size_bytes()});
}

void SegmentedWriter::endData() {
    if (ended_) return;
    if (written_) file_.put(kEndMark);
    ended_ = true;
    file_.flush();
}

void SegmentedWriter::close() {
    endData();
    file_.close();
}

// ---- SegmentedReader ----

SegmentedReader::SegmentedReader(const std::filesystem::path& path, std::string name) : name_(std::move(name)) {
    f_ = std::fopen(path.c_str(), "rb");
    if (!f_) throw RunError(name_ + ": cannot be opened for reading (" + systemText(errno) + ")");
    if (getByte() != kFileMark) {
        std::fclose(f_);
        f_ = nullptr;
        throw RunError(name_ + ": not an unformatted sequential file");
    }
}

SegmentedReader::~SegmentedReader() {
    if (f_) std::fclose(f_);
}

int SegmentedReader::getByte() { return std::getc(f_); }

void SegmentedReader::damaged(const char* what) const {
    throw RunError(name_ + ": record " + std::to_string(record_) + " " + what);
}

bool SegmentedReader::readRecord(std::vector<unsigned char>& data) {
    data.clear();
    int len = getByte();
    if (len < 0 || len == kEndMark) return false;
    ++record_;
    for (;;) {
        if (len < 0) damaged("is cut short");
        if (len > kContinued) damaged("has a bad segment length");
        const std::size_t n = len == kContinued ? kSegment : static_cast<std::size_t>(len);
        const std::size_t at = data.size();
        data.resize(at + n);
        if (std::fread(data.data() + at, 1, n, f_) != n) damaged("is cut short");
        int trail = getByte();
        if (trail < 0) damaged("is cut short");
        if (trail != len) damaged("has mismatched segment lengths");
        if (len != kContinued) return true;
        len = getByte();
    }
}

void SegmentedReader::readDoubles(std::span<double> out) {
    if (!readRecord(scratch_))
        throw RunError(name_ + ": end of file after record " + std::to_string(record_));
    if (scratch_.size() < out.size_bytes())
        throw RunError(name_ + ": record " + std::to_string(record_) + " holds fewer values than are read");
    std::memcpy(out.data(), scratch_.data(), out.size_bytes());
}

}  // namespace morv::rec
