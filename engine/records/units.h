// units.h - the files of a run: formatted output and input units, unformatted sequential units.
//
// Conventions
//  * Every unit knows its file name and puts it in front of every error message; faults throw
//    morv::RunError, which ends the run with exit code 1.
//  * Output units write through a buffer of their own; the buffer is flushed when it fills, on
//    close() and in the destructor, so records written before an error stay whole on every way
//    out of the program. A file is created or emptied when its unit opens.
//  * Formatted records end with CR LF and keep their first character (no carriage control).
//  * Input units open their file for reading only; a missing file is an error naming it.
//  * Unformatted sequential files use the segmented layout: the byte 0x4B first; a record is one
//    or more segments, each a length byte L, the data, and L again; L = 129 marks a full segment
//    of 128 bytes followed by more of the same record, L = 0..128 the last segment; after the
//    last record of a file that was written, the byte 0x82 marks the end of the data. Items are
//    stored as their little-endian memory images with nothing between them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/format.h"
#include "records/printer.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

namespace morv::rec {

// The parsed FORMAT for a text, parsed on first use and kept for the life of the thread, so
// that routines can pass their FORMATs as literals. Throws RecordError for an invalid FORMAT.
const Format& cachedFormat(std::string_view text);

// A file written through a buffer.
class OutputFile {
public:
    // Creates or empties `path`; `name` is the file name used in messages.
    OutputFile(const std::filesystem::path& path, std::string name);
    // Writes to a stream the caller opened (a run held in memory); the file takes it over and
    // closes it like one it opened.
    OutputFile(std::FILE* stream, std::string name);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const void* data, std::size_t n);
    void put(unsigned char byte) { write(&byte, 1); }
    void flush();
    void close();
    bool isOpen() const { return f_ != nullptr; }
    const std::string& name() const { return name_; }

private:
    std::FILE* f_ = nullptr;
    std::string name_;
    std::string buf_;
};

// A formatted output unit (the listing, the time-history text, the maxima file).
class FormattedOutput final : public Printer, private RecordSink {
public:
    FormattedOutput(const std::filesystem::path& path, std::string name) : file_(path, std::move(name)) {}
    FormattedOutput(std::FILE* stream, std::string name) : file_(stream, std::move(name)) {}

    using Printer::print;
    void print(std::string_view format, const std::vector<Value>& items) override;
    void print(const Format& format, std::span<const Value> items);
    void printList(const std::vector<Value>& items) override;


    // Records formatted elsewhere, line ends included, written as they stand.
    void writeText(std::string_view bytes) { file_.write(bytes.data(), bytes.size()); }

    void flush() { file_.flush(); }
    void close() { file_.close(); }
    const std::string& name() const { return file_.name(); }

private:
    void record(std::string_view text) override;
    [[noreturn]] void fail(const RecordError& e, std::string_view format) const;

    OutputFile file_;
    FormatWriter writer_;
    ListRecord list_;
};

// A formatted input unit: the whole file is read when the unit opens.
class FormattedInput {
public:
    // Opens `path` for reading only; `name` is the file name used in messages.
    FormattedInput(const std::filesystem::path& path, std::string name);
    // A unit that reads `text` as the content of the file `name` (a run held in memory).
    static FormattedInput fromText(std::string name, std::string text);

    // One formatted READ.
    void read(std::string_view format, std::initializer_list<InItem> items) {
        read(format, std::span<const InItem>(items.begin(), items.size()));
    }
    void read(std::string_view format, std::span<const InItem> items);
    void read(const Format& format, std::span<const InItem> items);
    // A READ without items: passes over one record.
    void skipRecord();
    // Line number of the last record taken (0 before the first).
    int lineNumber() const { return records_.lineNumber(); }
    const std::string& name() const { return name_; }

private:
    FormattedInput(std::string name, TextRecords records) : name_(std::move(name)), records_(std::move(records)) {}
    [[noreturn]] void fail(const RecordError& e, std::string_view format) const;

    std::string name_;
    TextRecords records_;
    FormatReader reader_;
};

// An unformatted sequential output unit.
class SegmentedWriter {
public:
    // Creates or empties `path` and writes the leading byte 0x4B.
    SegmentedWriter(const std::filesystem::path& path, std::string name);
    // The same on a stream the caller opened (OutputFile).
    SegmentedWriter(std::FILE* stream, std::string name);
    ~SegmentedWriter();
    SegmentedWriter(const SegmentedWriter&) = delete;
    SegmentedWriter& operator=(const SegmentedWriter&) = delete;

    // Record built item by item: begin, add the memory images, end.
    void beginRecord() { data_.clear(); }
    void add(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        data_.insert(data_.end(), b, b + n);
    }
    void add(int v) { add(&v, sizeof v); }
    void add(float v) { add(&v, sizeof v); }
    void add(double v) { add(&v, sizeof v); }
    void add(std::string_view chars) { add(chars.data(), chars.size()); }
    void add(std::span<const float> v) { add(v.data(), v.size_bytes()); }
    void add(std::span<const double> v) { add(v.data(), v.size_bytes()); }
    void endRecord();

    // Whole records in one call.
    void writeRecord(std::span<const unsigned char> data);
    void writeChars(std::string_view chars);
    void writeDoubles(std::span<const double> v);

    // Marks the end of the data (0x82 after the last record written) and flushes; what follows
    // is read from the start by a SegmentedReader. Further records may not be written.
    void endData();
    // endData(), then closes the file.
    void close();
    const std::string& name() const { return file_.name(); }

private:
    OutputFile file_;
    std::vector<unsigned char> data_;
    bool written_ = false;  // records written since the last end mark
    bool ended_ = false;
};

// An unformatted sequential input unit, read segment by segment from the file.
class SegmentedReader {
public:
    // Opens `path` for reading only and checks the leading byte 0x4B.
    SegmentedReader(const std::filesystem::path& path, std::string name);
    ~SegmentedReader();
    SegmentedReader(const SegmentedReader&) = delete;
    SegmentedReader& operator=(const SegmentedReader&) = delete;

    // Reads the next record into `data` (replacing its content, reusing its capacity); false
    // at the end of the data.
    bool readRecord(std::vector<unsigned char>& data);
    // Reads the next record and copies its first values into `out` (a record may hold more);
    // throws when there is no further record or it holds fewer than out.size() values.
    void readDoubles(std::span<double> out);
    const std::string& name() const { return name_; }

private:
    int getByte();  // next byte, or -1 at the end of the file
    [[noreturn]] void damaged(const char* what) const;

    std::string name_;
    std::FILE* f_ = nullptr;
    int record_ = 0;
    std::vector<unsigned char> scratch_;
};

}  // namespace morv::rec
