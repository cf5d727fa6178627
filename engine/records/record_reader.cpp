// record_reader.cpp - formatted input (conventions in record_reader.h).
#include "records/record_reader.h"

#include <climits>

#include "records/edit.h"

namespace morv::rec {

bool TextRecords::next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    std::size_t stop = end == std::string::npos ? text_.size() : end;
    std::size_t len = stop - pos_;
    if (len > 0 && text_[stop - 1] == '\r') --len;
    line = std::string_view(text_).substr(pos_, len);
    pos_ = end == std::string::npos ? text_.size() : end + 1;
    ++line_;
    return true;
}

namespace {

// Walks the items element by element.
class ItemCursor {
public:
    explicit ItemCursor(std::span<const InItem> items) : items_(items) { skipEmpty(); }
    bool done() const { return i_ >= items_.size(); }
    const InItem& item() const { return items_[i_]; }
    std::size_t element() const { return e_; }
    std::size_t ordinal() const { return count_ + 1; }
    void advance() {
        ++count_;
        if (isSpan(items_[i_]) && e_ + 1 < spanSize(items_[i_])) {
            ++e_;
            return;
        }
        ++i_;
        e_ = 0;
        skipEmpty();
    }

private:
    static bool isSpan(const InItem& it) { return it.index() >= 4; }
    static std::size_t spanSize(const InItem& it) {
        switch (it.index()) {
        case 4: return std::get<4>(it).size();
        case 5: return std::get<5>(it).size();
        case 6: return std::get<6>(it).size();
        default: return 1;
        }
    }
    void skipEmpty() {
        while (i_ < items_.size() && isSpan(items_[i_]) && spanSize(items_[i_]) == 0) ++i_;
    }
    std::span<const InItem> items_;
    std::size_t i_ = 0, e_ = 0, count_ = 0;
};

[[noreturn]] void mismatch(const Node& n, std::size_t ordinal, const char* kind) {
    throw RecordError("item " + std::to_string(ordinal) + " (" + kind + ") cannot be read with " + descText(n));
}

}  // namespace

void FormatReader::nextRecord(TextRecords& src) {
    if (!src.next(line_)) throw EndOfRecords();
    pos_ = 0;
}

std::string_view FormatReader::field(std::size_t w) {
    std::size_t a = pos_;
    pos_ += w;
    if (a + w <= line_.size()) return line_.substr(a, w);
    pad_.assign(w, ' ');
    if (a < line_.size()) pad_.replace(0, line_.size() - a, line_.substr(a));
    return pad_;
}

void FormatReader::read(const Format& f, std::span<const InItem> items, TextRecords& src) {
    faultFirst_ = faultLast_ = 0;
    nextRecord(src);
    int scale = 0;
    bool blankZero = false;
    long idle = 0;  // descriptors walked since the last item was read
    FormatCursor cur(f);
    ItemCursor it(items);
    for (;;) {
        const Node* n = cur.next();
        if (!n) {
            if (it.done()) return;
            if (!f.reversionHasData())
                throw RecordError("the FORMAT " + f.text() + " has no data descriptor for item " +
                                  std::to_string(it.ordinal()));
            nextRecord(src);
            cur.revert();
            continue;
        }
        if (!isData(n->op) && ++idle > kMaxIdleDescriptors)
            throw RecordError("the FORMAT " + f.text() + " repeats more than " + std::to_string(kMaxIdleDescriptors) +
                              " descriptors without reading an item");
        if (isData(n->op)) {
            idle = 0;
            if (it.done()) return;
            const InItem& item = it.item();
            const std::size_t k = it.element();
            const std::size_t ordinal = it.ordinal();
            // A without a width reads as many columns as the variable holds.
            std::size_t w = static_cast<std::size_t>(n->w);
            if (n->op == Op::A && !n->hasW) {
                if (item.index() != 3) mismatch(*n, ordinal, "a number");
                w = std::get<CharVar>(item).len;
            }
            faultFirst_ = static_cast<int>(pos_ + 1);
            faultLast_ = static_cast<int>(pos_ + w);
            std::string_view text = field(w);
            const std::string desc = descText(*n);
            switch (n->op) {
            case Op::A: {
                if (item.index() != 3) mismatch(*n, ordinal, "a number");
                const CharVar& cv = std::get<CharVar>(item);
                if (w >= cv.len)
                    cv.s->assign(text.substr(w - cv.len));
                else {
                    cv.s->assign(text);
                    cv.s->append(cv.len - w, ' ');
                }
                break;
            }
            case Op::I:
            case Op::L: {
                long long v = 0;
                if (n->op == Op::I)
                    v = readInteger(text, blankZero, desc);
                else
                    v = readLogical(text, desc) ? 1 : 0;
                if (v < INT_MIN || v > INT_MAX) throw RecordError("\"" + std::string(text) + "\" is out of range (" + desc + ")");
                if (item.index() == 0)
                    *std::get<int*>(item) = static_cast<int>(v);
                else if (item.index() == 4)
                    std::get<4>(item)[k] = static_cast<int>(v);
                else
                    mismatch(*n, ordinal, item.index() == 3 ? "character data" : "a real");
                break;
            }
            default: {  // F, E, D, G
                if (item.index() == 0 || item.index() == 4) {
                    if (n->op != Op::G) mismatch(*n, ordinal, "an integer");
                    long long v = readInteger(text, blankZero, desc);
                    if (v < INT_MIN || v > INT_MAX) throw RecordError("\"" + std::string(text) + "\" is out of range (" + desc + ")");
                    if (item.index() == 0)
                        *std::get<int*>(item) = static_cast<int>(v);
                    else
                        std::get<4>(item)[k] = static_cast<int>(v);
                    break;
                }
                if (item.index() == 3) mismatch(*n, ordinal, "character data");
                double v = readReal(text, n->d, scale, blankZero, desc);
                switch (item.index()) {
                case 1: *std::get<double*>(item) = v; break;
                case 2: *std::get<float*>(item) = static_cast<float>(v); break;
                case 5: std::get<5>(item)[k] = v; break;
                case 6: std::get<6>(item)[k] = static_cast<float>(v); break;
                default: break;
                }
                break;
            }
            }
            faultFirst_ = faultLast_ = 0;
            it.advance();
            continue;
        }
        switch (n->op) {
        case Op::Literal:
            throw RecordError("a character literal cannot be read (FORMAT " + f.text() + ")");
        case Op::Skip: pos_ += static_cast<std::size_t>(n->w); break;
        case Op::SkipLeft: pos_ = pos_ > static_cast<std::size_t>(n->w) ? pos_ - static_cast<std::size_t>(n->w) : 0; break;
        case Op::Tab: pos_ = static_cast<std::size_t>(n->w - 1); break;
        case Op::Slash: nextRecord(src); break;
        case Op::Colon:
            if (it.done()) return;
            break;
        case Op::Scale: scale = n->w; break;
        case Op::BlankNull: blankZero = false; break;
        case Op::BlankZero: blankZero = true; break;
        default: break;  // S, SP, SS: output only
        }
    }
}

}  // namespace morv::rec
