// record_writer.cpp - formatted and list-directed output (conventions in record_writer.h).
#include "records/record_writer.h"

#include <charconv>

#include "records/edit.h"

namespace morv::rec {

namespace {

const char* kindName(const Value& v) {
    switch (v.index()) {
    case 0: return "an integer";
    case 1: return "a double precision real";
    case 2: return "a real";
    default: return "character data";
    }
}

[[noreturn]] void mismatch(const Node& n, const Value& v, std::size_t index) {
    throw RecordError("item " + std::to_string(index + 1) + " (" + kindName(v) + ") cannot be written with " +
                      descText(n));
}

}  // namespace

void FormatWriter::place(std::string_view text) {
    if (pos_ > rec_.size()) rec_.append(pos_ - rec_.size(), ' ');
    std::size_t over = std::min(text.size(), rec_.size() - pos_);
    rec_.replace(pos_, over, text.substr(0, over));
    rec_.append(text.substr(over));
    pos_ += text.size();
}

void FormatWriter::edit(const Node& n, const Value& v, std::size_t index) {
    const bool isInt = v.index() == 0;
    const bool isChars = v.index() == 3;
    double x = 0.0;
    if (v.index() == 1) x = std::get<double>(v);
    if (v.index() == 2) x = static_cast<double>(std::get<float>(v));
    switch (n.op) {
    case Op::I:
        if (!isInt) mismatch(n, v, index);
        editInteger(field_, std::get<int>(v), n.w, n.d, n.hasD, plus_);
        break;
    case Op::F:
        if (isInt || isChars) mismatch(n, v, index);
        editFixed(field_, x, n.w, n.d, scale_, plus_);
        break;
    case Op::E:
    case Op::D:
        if (isInt || isChars) mismatch(n, v, index);
        editExponent(field_, x, n.w, n.d, n.e, scale_, n.op == Op::E ? 'E' : 'D', plus_);
        break;
    case Op::G:
        if (isInt)
            editInteger(field_, std::get<int>(v), n.w, 0, false, plus_);
        else if (isChars)
            editChars(field_, std::get<std::string>(v), n.w);
        else
            editGeneral(field_, x, n.w, n.d, n.e, scale_, plus_);
        break;
    case Op::A: {
        if (!isChars) mismatch(n, v, index);
        const std::string& s = std::get<std::string>(v);
        if (n.hasW)
            editChars(field_, s, n.w);
        else
            field_ = s;
        break;
    }
    case Op::L:
        if (!isInt) mismatch(n, v, index);
        editLogical(field_, std::get<int>(v) != 0, n.w);
        break;
    default:
        break;
    }
    place(field_);
}

void FormatWriter::write(const Format& f, std::span<const Value> items, RecordSink& sink) {
    rec_.clear();
    pos_ = 0;
    scale_ = 0;
    plus_ = false;
    FormatCursor cur(f);
    std::size_t next = 0;
    for (;;) {
        const Node* n = cur.next();
        if (!n) {
            if (next == items.size()) break;
            if (!f.reversionHasData())
                throw RecordError("the FORMAT " + f.text() + " has no data descriptor for item " +
                                  std::to_string(next + 1));
            sink.record(rec_);
            rec_.clear();
            pos_ = 0;
            cur.revert();
            continue;
        }
        if (isData(n->op)) {
            if (next == items.size()) break;
            edit(*n, items[next], next);
            ++next;
            continue;
        }
        switch (n->op) {
        case Op::Literal: place(n->text); break;
        case Op::Skip: pos_ += static_cast<std::size_t>(n->w); break;
        case Op::SkipLeft: pos_ = pos_ > static_cast<std::size_t>(n->w) ? pos_ - static_cast<std::size_t>(n->w) : 0; break;
        case Op::Tab: pos_ = static_cast<std::size_t>(n->w - 1); break;
        case Op::Slash:
            sink.record(rec_);
            rec_.clear();
            pos_ = 0;
            break;
        case Op::Colon:
            if (next == items.size()) goto done;
            break;
        case Op::Scale: scale_ = n->w; break;
        case Op::SignPlus: plus_ = true; break;
        case Op::SignNone:
        case Op::SignDefault: plus_ = false; break;
        default: break;  // BN, BZ: input only
        }
    }
done:
    sink.record(rec_);
}

ListRecord& ListRecord::add(int v) {
    separate();
    char b[16];
    auto r = std::to_chars(b, b + sizeof b, v);
    buf_.append(b, static_cast<std::size_t>(r.ptr - b));
    return *this;
}

ListRecord& ListRecord::add(float v) {
    separate();
    appendShortest(buf_, v);
    return *this;
}

ListRecord& ListRecord::add(double v) {
    separate();
    appendShortest(buf_, v);
    return *this;
}

ListRecord& ListRecord::add(std::string_view chars) {
    if (!lastChars_) separate();
    lastChars_ = true;
    buf_.append(chars);
    return *this;
}

ListRecord& ListRecord::add(const Value& v) {
    switch (v.index()) {
    case 0: return add(std::get<int>(v));
    case 1: return add(std::get<double>(v));
    case 2: return add(std::get<float>(v));
    default: return add(std::string_view(std::get<std::string>(v)));
    }
}

ListRecord& ListRecord::add(std::span<const float> v) {
    for (float x : v) add(x);
    return *this;
}

ListRecord& ListRecord::add(std::span<const double> v) {
    for (double x : v) add(x);
    return *this;
}

std::string fixedChars(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, n));
    out.resize(n, ' ');
    return out;
}

}  // namespace morv::rec
