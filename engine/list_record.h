// list_record.h - list-directed text records built in a reusable buffer, and where they go.
//
// Conventions
//  * A record begins with one blank; values follow separated by one blank; two character values
//    in a row stand side by side without a separator; the record ends with CR LF. A record is one
//    line however long: readers take blanks and line ends alike as separators.
//  * A real is written as the shortest decimal text that reads back to the same value (single
//    precision for float, double precision for double), with an upper-case exponent letter:
//    0.1f gives "0.1", 1e-38f gives "1E-38", -0.0f gives "-0".
//  * Numbers are formatted with std::to_chars straight into the buffer. Once the buffer holds
//    the largest record of the run (reserve), building a record allocates nothing.
//  * Output goes to a TextSink, one whole record per write, so that records written before an
//    early end of the run stay whole.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace morv {

// Where finished records go.
class TextSink {
public:
    virtual ~TextSink() = default;
    // Writes the bytes of whole records. Throws RunError when they cannot be written.
    virtual void write(std::string_view bytes) = 0;
};

// A sink over an open C stream; the stream's own buffer does the buffering. The file name is
// only used in the message of a write failure.
class FileTextSink final : public TextSink {
public:
    FileTextSink(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
    void write(std::string_view bytes) override;

private:
    std::FILE* file_;
    std::string name_;
};

// A sink that keeps everything in memory, for tests.
class StringTextSink final : public TextSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// Longest text of one value including its separating blank: a blank, a sign, 9 significant
// digits, a point and "E-38" for float; 17 digits and "E-308" for double; 11 characters for
// a 32-bit integer.
inline constexpr std::size_t kListFloatWidth = 16;
inline constexpr std::size_t kListDoubleWidth = 25;
inline constexpr std::size_t kListIntWidth = 12;

// One list-directed record under construction.
class ListRecord {
public:
    ListRecord() { buf_.resize(256); }
    // Makes room for a record of this many bytes (CR LF included) so that later records of that
    // size are built without allocating.
    void reserve(std::size_t bytes) {
        if (buf_.size() < bytes) buf_.resize(bytes);
    }
    // Starts a new record: the leading blank.
    void begin() {
        buf_[0] = ' ';
        len_ = 1;
        first_ = true;
        lastChars_ = false;
    }
    void real(float v);
    void real(double v);
    void integer(long long v);
    // Character data as it stands.
    void chars(std::string_view s);
    // Ends the record with CR LF and returns its text (valid until the next begin()).
    std::string_view finish();

private:
    void room(std::size_t n) {
        if (len_ + n > buf_.size()) buf_.resize(2 * (len_ + n));
    }
    void separate() {
        if (!first_) buf_[len_++] = ' ';
        first_ = false;
    }
    void upperExponent(std::size_t from);

    std::vector<char> buf_;
    std::size_t len_ = 0;
    bool first_ = true;
    bool lastChars_ = false;
};

}  // namespace morv
