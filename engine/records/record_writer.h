// record_writer.h - formatted and list-directed output of records, independent of any file.
//
// Conventions
//  * FormatWriter performs one formatted WRITE: it walks the FORMAT with the items and hands each
//    finished record (without line end) to a RecordSink. A WRITE always ends at least one record.
//  * Output stops at the first data descriptor (or ':') for which no item is left, so literal
//    text after it is not written; a '/' ends the record; at the end of the FORMAT with items
//    left, the record ends and control reverts (format.h).
//  * Positions: nX, TRn, TLn and Tc move the column; columns skipped are blanks if something is
//    written after them, and a move alone does not lengthen the record.
//  * Items and descriptors must agree: I takes an integer; F, E, D take a real; G takes any item
//    (integers by I, characters by A editing); A takes characters. A mismatch is a RecordError.
//  * The scale factor starts at 0 in each WRITE and holds until changed; SP/SS/S likewise.
//  * Buffers are members and reused, so a warm writer does not allocate per value.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "records/format.h"
#include "records/printer.h"

namespace morv::rec {

class RecordSink {
public:
    virtual ~RecordSink() = default;
    virtual void record(std::string_view text) = 0;
};

class FormatWriter {
public:
    void write(const Format& f, std::span<const Value> items, RecordSink& sink);

private:
    void place(std::string_view text);
    void edit(const Node& n, const Value& v, std::size_t index);

    std::string rec_;
    std::string field_;
    std::size_t pos_ = 0;
    int scale_ = 0;
    bool plus_ = false;
};

// One list-directed record: a leading blank, then the items; a number is preceded by one blank
// (the separator) unless it is the first item; character values are written as they stand,
// without quotes and without a separator between two of them (a text after a number is
// separated by one blank). Reals are written in their shortest form that reads
// back to the same value. The whole record is one line.
class ListRecord {
public:
    ListRecord() { clear(); }
    // Starts a new record: the leading blank. The buffer keeps its capacity, so once it has held
    // the largest record of the run, building a record allocates nothing.
    void clear() {
        buf_.assign(1, ' ');
        first_ = true;
        lastChars_ = false;
    }
    // Makes room for records of this many bytes (CR LF included).
    void reserve(std::size_t bytes) { buf_.reserve(bytes); }
    ListRecord& add(int v);
    ListRecord& add(float v);
    ListRecord& add(double v);
    // Character data as it stands: no separator between two character values, one blank
    // between a number and the text that follows it.
    ListRecord& add(std::string_view chars);
    ListRecord& add(const Value& v);
    // Many reals at once (the time-history records).
    ListRecord& add(std::span<const float> v);
    ListRecord& add(std::span<const double> v);
    // The record without its line end.
    const std::string& text() const { return buf_; }
    // Ends the record with CR LF and returns the whole line (valid until the next clear()).
    std::string_view finish() {
        buf_ += "\r\n";
        return buf_;
    }

private:
    void separate() {
        if (!first_) buf_ += ' ';
        first_ = false;
        lastChars_ = false;
    }
    std::string buf_;
    bool first_ = true;
    bool lastChars_ = false;
};

// Character data of a fixed length, as a CHARACTER*n variable holds it: the first n characters
// of s, blank-padded to n.
std::string fixedChars(std::string_view s, std::size_t n);

}  // namespace morv::rec
