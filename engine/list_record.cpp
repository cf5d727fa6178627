// list_record.cpp - list-directed records: shortest round-trip reals via std::to_chars.
#include "list_record.h"

#include <charconv>
#include <cstring>

#include "records/run_end.h"

namespace morv {

void FileTextSink::write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        throw RunError("Error writing file " + name_);
}

// to_chars writes "1e-05"; the exponent letter is made upper case as in the rest of the output.
void ListRecord::upperExponent(std::size_t from) {
    for (std::size_t k = from; k < len_; ++k)
        if (buf_[k] == 'e') {
            buf_[k] = 'E';
            break;
        }
}

void ListRecord::real(float v) {
    room(kListFloatWidth);
    separate();
    const std::size_t from = len_;
    const auto r = std::to_chars(buf_.data() + len_, buf_.data() + buf_.size(), v);
    len_ = static_cast<std::size_t>(r.ptr - buf_.data());
    upperExponent(from);
    lastChars_ = false;
}

void ListRecord::real(double v) {
    room(kListDoubleWidth);
    separate();
    const std::size_t from = len_;
    const auto r = std::to_chars(buf_.data() + len_, buf_.data() + buf_.size(), v);
    len_ = static_cast<std::size_t>(r.ptr - buf_.data());
    upperExponent(from);
    lastChars_ = false;
}

void ListRecord::integer(long long v) {
    room(kListDoubleWidth);
    separate();
    const auto r = std::to_chars(buf_.data() + len_, buf_.data() + buf_.size(), v);
    len_ = static_cast<std::size_t>(r.ptr - buf_.data());
    lastChars_ = false;
}

void ListRecord::chars(std::string_view s) {
    room(s.size() + 1);
    if (!lastChars_) separate();
    first_ = false;
    std::memcpy(buf_.data() + len_, s.data(), s.size());
    len_ += s.size();
    lastChars_ = true;
}

std::string_view ListRecord::finish() {
    room(2);
    buf_[len_++] = '\r';
    buf_[len_++] = '\n';
    return {buf_.data(), len_};
}

}  // namespace morv
