// fuzz_format.cpp - the FORMAT parser and the formatted record reader (engine/records).
//
// Input: a FORMAT on the first line, then the records to read. The items are those the FORMAT
// asks for, up to kMaxItems, in the order its data descriptors come (reversion included): an
// integer for I and L, a real for F, E, D and G, characters as wide as the field for A.
//
// What must hold besides not crashing:
//  * a FORMAT or a record is refused with RecordError and nothing else;
//  * round trip: when the records are read, writing the values with the same FORMAT and reading
//    what was written gives values that write to the same records again (the first writing may
//    round; after it nothing changes). Skipped where the FORMAT moves left (TL, T) so that fields
//    can overlap, where a value did not fit its field (asterisks), and where a scale factor
//    other than 0 stands with a G descriptor: G written in its fixed form ignores the scale
//    factor, G read from a field without exponent applies it (10^-k), so by the rules of
//    formatted records each reading moves such a value.
#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "records/format.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "fuzz_support.h"

namespace {

using namespace morv::rec;
using morv::fuzz::broken;

constexpr std::size_t kMaxItems = 16;
constexpr int kMaxWalk = 4096;  // descriptors visited while choosing the items

// Storage for the items of one READ and the values they received.
struct Items {
    std::deque<int> ints;
    std::deque<double> reals;
    std::deque<std::string> chars;
    std::vector<InItem> list;
    std::vector<const Node*> descs;

    explicit Items(const std::vector<const Node*>& descriptors) : descs(descriptors) {
        for (const Node* n : descs) {
            switch (n->op) {
            case Op::I:
            case Op::L: list.emplace_back(&ints.emplace_back(0)); break;
            case Op::A: {
                std::string& s = chars.emplace_back();
                list.emplace_back(CharVar{&s, static_cast<std::size_t>(n->hasW ? n->w : 8)});
                break;
            }
            default: list.emplace_back(&reals.emplace_back(0.0)); break;
            }
        }
    }
    std::vector<Value> values() const {
        std::vector<Value> v;
        std::size_t i = 0, r = 0, c = 0;
        for (const Node* n : descs) {
            switch (n->op) {
            case Op::I:
            case Op::L: v.emplace_back(ints[i++]); break;
            case Op::A: v.emplace_back(chars[c++]); break;
            default: v.emplace_back(reals[r++]); break;
            }
        }
        return v;
    }
};

// The data descriptors a READ of kMaxItems items meets, in order.
std::vector<const Node*> descriptorsOf(const Format& f) {
    std::vector<const Node*> out;
    FormatCursor cur(f);
    for (int step = 0; step < kMaxWalk && out.size() < kMaxItems; ++step) {
        const Node* n = cur.next();
        if (!n) {
            if (!f.reversionHasData()) break;
            cur.revert();
            continue;
        }
        if (isData(n->op)) out.push_back(n);
    }
    return out;
}

struct Collect final : RecordSink {
    std::string text;
    void record(std::string_view r) override {
        text.append(r);
        text.append("\r\n");
    }
};

bool movesLeft(const Format& f) {
    return std::any_of(f.nodes().begin(), f.nodes().end(),
                       [](const Node& n) { return n.op == Op::SkipLeft || n.op == Op::Tab; });
}

bool scalesG(const Format& f) {
    const auto has = [&f](auto pred) { return std::any_of(f.nodes().begin(), f.nodes().end(), pred); };
    return has([](const Node& n) { return n.op == Op::Scale && n.w != 0; }) &&
           has([](const Node& n) { return n.op == Op::G; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const auto [formatText, records] = morv::fuzz::splitAt(in, '\n');

    std::optional<Format> format;
    try {
        format.emplace(formatText);
    } catch (const RecordError&) {
        return 0;  // a refused FORMAT
    }

    const std::vector<const Node*> descs = descriptorsOf(*format);
    Items first(descs);
    try {
        TextRecords src{std::string(records)};
        FormatReader().read(*format, first.list, src);
    } catch (const RecordError&) {
        return 0;  // a refused record
    }

    if (movesLeft(*format) || scalesG(*format)) return 0;
    Collect written;
    try {
        FormatWriter().write(*format, first.values(), written);
    } catch (const RecordError& e) {
        broken("values read with a FORMAT can be written with it", e.what());
    }
    if (written.text.find('*') != std::string::npos) return 0;

    Items second(descs);
    try {
        TextRecords src{written.text};
        FormatReader().read(*format, second.list, src);
    } catch (const RecordError& e) {
        broken("records written with a FORMAT can be read with it", std::string(e.what()) + "\n" + written.text);
    }
    Collect again;
    FormatWriter().write(*format, second.values(), again);
    if (again.text != written.text)
        broken("writing what was read back gives the same records",
               "first:  [" + written.text + "]\nsecond: [" + again.text + "]");
    return 0;
}
