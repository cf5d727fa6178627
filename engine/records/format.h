// format.h - FORMATs in edit-descriptor notation, parsed once, walked many times.
//
// Conventions
//  * A FORMAT is given with its parentheses, e.g. "(1X,I5,3E12.4E2)"; letters may be of either case,
//    blanks outside character literals are ignored, and text after the closing parenthesis is
//    ignored (the wave card keeps its FORMAT in a 16-character field padded with blanks).
//  * Supported: character literals in '...' or "..." (a doubled quote stands for one), nX, Tc, TLn,
//    TRn, [r]/, ':', kP (also written straight before a descriptor: 1PG14.5), BN, BZ, S, SP, SS,
//    groups r(...) nested to any depth, and the data descriptors Iw[.m], Fw.d, Ew.d[Ee], Dw.d,
//    Gw.d[Ee], A[w] and Lw, each with an optional repeat count.
//  * Format control follows the usual rules: a data descriptor with repeat count r is applied r
//    times; when the FORMAT is exhausted while items remain, the record ends and control reverts
//    to the last group at the outermost level (with its repeat count), or to the start when the
//    FORMAT has no inner group.
//  * A group that holds nothing but (possibly nested) groups does nothing however often it is
//    repeated: the walk steps over it, so "(99999(99999()),I2)" costs no 10^10 passes.
//  * Errors in a FORMAT throw RecordError (no file context); the file units add it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace morv::rec {

// A fault in a FORMAT, in an item list or in a field, without the file context; the units turn
// it into a RunError that names the file.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Op : std::uint8_t {
    Literal,     // character literal (text)
    Skip,        // nX and TRn: move n columns right
    SkipLeft,    // TLn: move n columns left
    Tab,         // Tc: move to column c
    Slash,       // end the record
    Colon,       // stop when no item is left
    Scale,       // kP
    BlankNull,   // BN: blanks in numeric input fields are ignored
    BlankZero,   // BZ: blanks in numeric input fields are zeros
    SignDefault, // S
    SignPlus,    // SP
    SignNone,    // SS
    GroupBegin,  // r( ... : w holds the index of the matching GroupEnd
    GroupEnd,    // ) : w holds the index of the matching GroupBegin
    I, F, E, D, G, A, L  // data descriptors
};

inline bool isData(Op op) { return op >= Op::I; }

struct Node {
    Op op = Op::Literal;
    int repeat = 1;   // repeat count of a data descriptor, a slash or a group
    int w = 0;        // width; column for Tab; count for Skip/SkipLeft; factor for Scale
    int d = 0;        // decimals (F, E, D, G); minimum digits for Iw.m
    int e = 0;        // exponent digits (Ew.dEe, Gw.dEe); 0 when not given
    bool hasW = false, hasD = false, hasE = false;
    bool empty = false; // GroupBegin: the group holds nothing but groups, so a pass through it does nothing
    std::string text; // literal text
};

class Format {
public:
    // Parses `text`; throws RecordError naming the fault and its position.
    explicit Format(std::string_view text);

    const std::vector<Node>& nodes() const { return nodes_; }
    const std::string& text() const { return text_; }
    // Index of the node where control resumes when the FORMAT is exhausted with items left.
    std::size_t reversion() const { return reversion_; }
    // Whether the nodes from the reversion point on hold a data descriptor (otherwise a list
    // longer than the FORMAT cannot be transferred).
    bool reversionHasData() const { return reversionHasData_; }

private:
    std::string text_;
    std::vector<Node> nodes_;
    std::size_t reversion_ = 0;
    bool reversionHasData_ = false;
};

// Walks the nodes of a FORMAT in control order. next() returns the next descriptor to apply; a
// data descriptor or slash with repeat count r is returned r times; groups are expanded. At the
// end of the FORMAT next() returns nullptr; the caller then stops or calls revert().
class FormatCursor {
public:
    explicit FormatCursor(const Format& f) : f_(&f) {}
    const Node* next();
    void revert();

private:
    struct Loop {
        std::size_t begin;  // index of the GroupBegin
        int left;           // passes still to make after the current one
    };
    const Format* f_;
    std::size_t pos_ = 0;
    int repLeft_ = 0;  // further repetitions of the node at pos_ - 1 still to return
    std::vector<Loop> loops_;
};

// The text of a data edit descriptor, as in a FORMAT ("F10.2", "E15.6E3"), for messages.
std::string descText(const Node& n);

}  // namespace morv::rec
