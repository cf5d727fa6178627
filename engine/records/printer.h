// printer.h - how the analysis routines hand records to a formatted output unit.
//
// A routine names the FORMAT (in edit-descriptor notation, with its parentheses, exactly as the
// listing layout gives it) and the items in order; the unit turns them into records that end in
// CR LF. Routines never format numbers themselves, so one formatter serves every listing line.
// Tests of a routine pass a recording Printer and check the format and the items it was given.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morv::rec {

// One output item: an integer, a double or single precision real, or character data.
using Value = std::variant<int, double, float, std::string>;

class Printer {
public:
    virtual ~Printer() = default;
    // Formatted output: one WRITE with the given FORMAT and items.
    virtual void print(std::string_view format, const std::vector<Value>& items) = 0;
    void print(std::string_view format, std::initializer_list<Value> items) {
        print(format, std::vector<Value>(items));
    }
    void print(std::string_view format) { print(format, std::vector<Value>{}); }
    // List-directed output: a record that begins with one blank, values separated by blanks.
    virtual void printList(const std::vector<Value>& items) = 0;
};

// A printer that keeps what it was given, for tests of the routines.
class RecordingPrinter : public Printer {
public:
    struct Call {
        std::string format;  // empty for list-directed output
        std::vector<Value> items;
    };
    void print(std::string_view format, const std::vector<Value>& items) override {
        calls.push_back({std::string(format), items});
    }
    void printList(const std::vector<Value>& items) override { calls.push_back({std::string(), items}); }
    using Printer::print;
    std::vector<Call> calls;
};

}  // namespace morv::rec
