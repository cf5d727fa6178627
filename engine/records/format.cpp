// format.cpp - parser and control walk of FORMATs.
#include "records/format.h"

#include <cctype>
#include <climits>

namespace morv::rec {

namespace {

Node make(Op op) {
    Node n;
    n.op = op;
    return n;
}

class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    std::vector<Node> run() {
        skipBlanks();
        if (atEnd() || s_[i_] != '(') fail("a FORMAT must begin with '('");
        ++i_;
        std::vector<Node> out;
        parseList(out, 0);
        // Text after the closing parenthesis is not part of the FORMAT.
        return out;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw RecordError("invalid FORMAT \"" + std::string(trimmed()) + "\": " + what + " (at character " +
                          std::to_string(i_ + 1) + ")");
    }
    std::string_view trimmed() const {
        std::size_t a = 0, b = s_.size();
        while (a < b && s_[a] == ' ') ++a;
        while (b > a && s_[b - 1] == ' ') --b;
        return s_.substr(a, b - a);
    }
    bool atEnd() const { return i_ >= s_.size(); }
    void skipBlanks() {
        while (!atEnd() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    char peek() {
        skipBlanks();
        return atEnd() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_])));
    }
    bool isDigit() { return std::isdigit(static_cast<unsigned char>(peek())) != 0; }
    // An unsigned number (blanks between digits are ignored, as everywhere in a FORMAT).
    int number() {
        if (!isDigit()) fail("a number is expected");
        long v = 0;
        while (isDigit()) {
            v = v * 10 + (s_[i_] - '0');
            if (v > 100000) fail("number too large");
            ++i_;
        }
        return static_cast<int>(v);
    }

    // Parses items up to the ')' closing the list opened at `depth`, consuming it.
    void parseList(std::vector<Node>& out, int depth) {
        for (;;) {
            char c = peek();
            if (c == '\0') fail("missing ')'");
            if (c == ')') {
                ++i_;
                return;
            }
            if (c == ',') {
                ++i_;
                continue;
            }
            parseItem(out, depth);
        }
    }

    void parseItem(std::vector<Node>& out, int depth) {
        char c = peek();
        if (c == '\'' || c == '"') {
            out.push_back(literal(c));
            return;
        }
        if (c == '/') {
            ++i_;
            Node n = make(Op::Slash);
            out.push_back(n);
            return;
        }
        if (c == ':') {
            ++i_;
            out.push_back(make(Op::Colon));
            return;
        }
        bool negative = false;
        if (c == '-' || c == '+') {
            negative = c == '-';
            ++i_;
            if (!isDigit()) fail("a scale factor is expected after the sign");
        }
        int count = 0;
        bool hasCount = false;
        if (isDigit()) {
            count = number();
            hasCount = true;
        }
        c = peek();
        if (negative || c == 'P') {
            if (c != 'P') fail("'P' is expected after a signed number");
            if (!hasCount) fail("a scale factor needs a number");
            ++i_;
            Node n = make(Op::Scale);
            n.w = negative ? -count : count;
            out.push_back(n);
            return;  // a descriptor written straight after kP is parsed as the next item
        }
        if (hasCount && count == 0 && c != 'X') fail("a repeat count must be positive");
        if (c == '(') {
            ++i_;
            std::size_t begin = out.size();
            Node g = make(Op::GroupBegin);
            g.repeat = hasCount ? count : 1;
            out.push_back(g);
            parseList(out, depth + 1);
            Node e = make(Op::GroupEnd);
            e.w = static_cast<int>(begin);
            out[begin].w = static_cast<int>(out.size());
            out.push_back(e);
            return;
        }
        if (c == '/') {
            ++i_;
            Node n = make(Op::Slash);
            n.repeat = hasCount ? count : 1;
            out.push_back(n);
            return;
        }
        if (c == 'X') {
            ++i_;
            Node n = make(Op::Skip);
            n.w = hasCount ? count : 1;
            out.push_back(n);
            return;
        }
        if (c == 'H') fail("Hollerith descriptors are not supported; use a quoted literal");
        if (c == '\0') fail("missing ')'");
        if (!std::isalpha(static_cast<unsigned char>(c))) fail(std::string("unexpected character '") + s_[i_] + "'");
        ++i_;
        char c2 = peek();
        if (c == 'T') {
            if (hasCount) fail("T descriptors take no repeat count");
            Node n = make(Op::Tab);
            if (c2 == 'L' || c2 == 'R') {
                ++i_;
                n.op = c2 == 'L' ? Op::SkipLeft : Op::Skip;
                n.w = number();
            } else {
                n.w = number();
                if (n.w < 1) fail("tab column must be at least 1");
            }
            out.push_back(n);
            return;
        }
        if (c == 'B') {
            if (hasCount) fail("BN and BZ take no count");
            if (c2 != 'N' && c2 != 'Z') fail("BN or BZ expected");
            ++i_;
            out.push_back(make(c2 == 'N' ? Op::BlankNull : Op::BlankZero));
            return;
        }
        if (c == 'S') {
            if (hasCount) fail("S, SP and SS take no count");
            Node n = make(Op::SignDefault);
            if (c2 == 'P') {
                ++i_;
                n.op = Op::SignPlus;
            } else if (c2 == 'S') {
                ++i_;
                n.op = Op::SignNone;
            }
            out.push_back(n);
            return;
        }
        Node n;
        n.repeat = hasCount ? count : 1;
        switch (c) {
        case 'I': n.op = Op::I; break;
        case 'F': n.op = Op::F; break;
        case 'E': n.op = Op::E; break;
        case 'D': n.op = Op::D; break;
        case 'G': n.op = Op::G; break;
        case 'A': n.op = Op::A; break;
        case 'L': n.op = Op::L; break;
        default: fail(std::string("unknown edit descriptor '") + c + "'");
        }
        if (n.op == Op::A) {
            if (isDigit()) {
                n.w = number();
                n.hasW = true;
                if (n.w == 0) fail("a width must be positive");
            }
            out.push_back(n);
            return;
        }
        n.w = number();
        n.hasW = true;
        if (n.w == 0) fail("a width must be positive");
        if (n.op == Op::L) {
            out.push_back(n);
            return;
        }
        if (peek() == '.') {
            ++i_;
            n.d = number();
            n.hasD = true;
        } else if (n.op != Op::I) {
            fail("a '.' and the number of decimals are expected");
        }
        if ((n.op == Op::E || n.op == Op::G) && peek() == 'E') {
            ++i_;
            n.e = number();
            n.hasE = true;
            if (n.e == 0) fail("exponent digits must be positive");
        }
        out.push_back(n);
    }

    Node literal(char quote) {
        ++i_;
        Node n = make(Op::Literal);
        for (;;) {
            if (atEnd()) fail("unterminated character literal");
            char ch = s_[i_++];
            if (ch == quote) {
                if (!atEnd() && s_[i_] == quote) {
                    n.text.push_back(quote);
                    ++i_;
                    continue;
                }
                return n;
            }
            n.text.push_back(ch);
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

Format::Format(std::string_view text) : text_(text) {
    Parser p(text);
    nodes_ = p.run();
    // The reversion point is the last group that opens at the outermost level.
    reversion_ = 0;
    int depth = 0;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].op == Op::GroupBegin) {
            if (depth == 0) reversion_ = i;
            ++depth;
        } else if (nodes_[i].op == Op::GroupEnd) {
            --depth;
        }
    }
    for (std::size_t i = reversion_; i < nodes_.size(); ++i)
        if (isData(nodes_[i].op)) reversionHasData_ = true;
    // A group is empty when every node between its parentheses opens or closes a group: a
    // group that holds something makes the group around it hold something too.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node& n = nodes_[i];
        if (n.op == Op::GroupBegin) {
            n.empty = true;
            open.push_back(i);
        } else if (n.op == Op::GroupEnd) {
            const bool inner = nodes_[open.back()].empty;
            open.pop_back();
            if (!inner && !open.empty()) nodes_[open.back()].empty = false;
        } else if (!open.empty()) {
            nodes_[open.back()].empty = false;
        }
    }
}

const Node* FormatCursor::next() {
    const auto& nodes = f_->nodes();
    if (repLeft_ > 0) {
        --repLeft_;
        return &nodes[pos_ - 1];
    }
    for (;;) {
        if (pos_ >= nodes.size()) return nullptr;
        const Node& n = nodes[pos_];
        if (n.op == Op::GroupBegin) {
            if (n.empty) {  // nothing to apply, however often: straight past its GroupEnd
                pos_ = static_cast<std::size_t>(n.w) + 1;
                continue;
            }
            loops_.push_back({pos_, n.repeat - 1});
            ++pos_;
            continue;
        }
        if (n.op == Op::GroupEnd) {
            Loop& top = loops_.back();
            if (top.left > 0) {
                --top.left;
                pos_ = top.begin + 1;
            } else {
                loops_.pop_back();
                ++pos_;
            }
            continue;
        }
        ++pos_;
        repLeft_ = (isData(n.op) || n.op == Op::Slash) ? n.repeat - 1 : 0;
        return &n;
    }
}

void FormatCursor::revert() {
    loops_.clear();
    repLeft_ = 0;
    pos_ = f_->reversion();
}

std::string descText(const Node& n) {
    std::string s;
    switch (n.op) {
    case Op::I: s = "I"; break;
    case Op::F: s = "F"; break;
    case Op::E: s = "E"; break;
    case Op::D: s = "D"; break;
    case Op::G: s = "G"; break;
    case Op::A: s = "A"; break;
    case Op::L: s = "L"; break;
    default: s = "?"; break;
    }
    if (n.hasW) s += std::to_string(n.w);
    if (n.hasD) s += "." + std::to_string(n.d);
    if (n.hasE) s += "E" + std::to_string(n.e);
    return s;
}

}  // namespace morv::rec
