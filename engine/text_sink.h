// text_sink.h - where the list-directed records of the time-history text go.
//
// The records are built by rec::ListRecord (records/record_writer.h); a TextSink takes one whole
// record per write, so that records written before an early end of the run stay whole.
#pragma once

#include <string>
#include <string_view>

namespace morv {

// Where finished records go.
class TextSink {
public:
    virtual ~TextSink() = default;
    // Writes the bytes of whole records. Throws RunError when they cannot be written.
    virtual void write(std::string_view bytes) = 0;
};

// A sink that keeps everything in memory, for tests.
class StringTextSink final : public TextSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

}  // namespace morv
