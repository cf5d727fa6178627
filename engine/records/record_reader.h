// record_reader.h - formatted input of records, independent of any file.
//
// Conventions
//  * A record is one line of text; a line ends at LF, and one CR before the LF is dropped, so
//    CR LF and LF files read alike. A last line without a line end is still a record.
//  * Columns are counted in bytes from 1. A line shorter than the columns a FORMAT reads is read
//    as if filled up with blanks; characters after the last field are not read.
//  * FormatReader performs one formatted READ: it takes a new record, walks the FORMAT and fills
//    the items in order; '/' and reversion take the next record; the READ stops at the first
//    data descriptor for which no item is left, and the rest of its last record is skipped.
//  * Items: pointers to int, double or float, character variables of a fixed length, and spans
//    of numbers (one item per element), so that a wave of thousands of values is one item.
//  * I takes an integer item; F, E, D, G take a real (G also an integer); A takes characters.
//  * Faults throw RecordError (EndOfRecords at the end of the text); the file unit adds the file
//    name and line number.
//  * Nested repeat counts can make a short FORMAT walk billions of descriptors that read nothing
//    ("(9999(9999(9999(BN))),I2)"): a READ that walks more than kMaxIdleDescriptors of them in a
//    row is refused instead of running for hours.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "records/format.h"

namespace morv::rec {

// The end of the text was reached where a further record is needed.
class EndOfRecords : public RecordError {
public:
    EndOfRecords() : RecordError("end of file") {}
};

// A character variable of `len` characters (A input pads or cuts to this length).
struct CharVar {
    std::string* s;
    std::size_t len;
};

// Most descriptors other than data descriptors a READ walks between two items (or before the
// first): far more than any FORMAT written by hand needs.
inline constexpr long kMaxIdleDescriptors = 100'000;

using InItem = std::variant<int*, double*, float*, CharVar, std::span<int>, std::span<double>, std::span<float>>;

// The lines of a text held in memory, handed out one by one.
class TextRecords {
public:
    TextRecords() = default;
    explicit TextRecords(std::string text) : text_(std::move(text)) {}
    // Takes the next line; false at the end of the text.
    bool next(std::string_view& line);
    // Number of lines handed out so far (the line number of the current record).
    int lineNumber() const { return line_; }
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    std::string text_;
    std::size_t pos_ = 0;
    int line_ = 0;
};

class FormatReader {
public:
    void read(const Format& f, std::span<const InItem> items, TextRecords& src);
    // Columns (1-based, inclusive) of the field being read when a RecordError was thrown; 0 when
    // the fault was not in a field.
    int faultFirstColumn() const { return faultFirst_; }
    int faultLastColumn() const { return faultLast_; }

private:
    void nextRecord(TextRecords& src);
    std::string_view field(std::size_t w);

    std::string_view line_;
    std::size_t pos_ = 0;
    std::string pad_;
    int faultFirst_ = 0, faultLast_ = 0;
};

}  // namespace morv::rec
