// wave_reader.cpp - format-to-mask translation, field table and the preview's wave reading.
//
// The mask is built by one walk over the format that keeps a text per nesting level. The walk is
// run twice: first with lengths only, so that a format whose repeats multiply into an absurd mask
// is refused before any memory is taken, then with the texts themselves.
#include "app/wave_reader.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "text/cp932.h"
#include "text/number_text.h"
#include "text/text_file.h"

namespace morv::app {
namespace {

constexpr int kMaxLevel = 10;      // nesting levels 1..10: nine parentheses may be open at once
constexpr int kMaxCount = 32767;   // repeat counts and widths are 16-bit whole numbers

// Length-only stand-in for a level text in the first walk.
struct MaskLength {
    std::uint64_t n = 0;
    std::uint64_t size() const { return n; }
    void clear() { n = 0; }
    void appendRepeated(const MaskLength& piece, int times) { n += piece.n * static_cast<std::uint64_t>(times); }
    static MaskLength piece(bool value, int w) {
        (void)value;
        return {static_cast<std::uint64_t>(w < 2 ? 1 : w)};
    }
};

// The real level text in the second walk.
struct MaskText {
    std::string s;
    std::uint64_t size() const { return s.size(); }
    void clear() { s.clear(); }
    void appendRepeated(const MaskText& piece, int times) {
        for (int t = 0; t < times; ++t) s += piece.s;
    }
    static MaskText piece(bool value, int w) {
        if (w < 2) return {value ? "2" : "0"};
        if (!value) return {std::string(static_cast<std::size_t>(w), '0')};
        return {"2" + std::string(static_cast<std::size_t>(w - 1), '1')};
    }
};

bool IsSkipLetter(char c) { return c == 'X' || c == 'x' || c == 'H' || c == 'h' || c == 'A' || c == 'a'; }
bool IsValueLetter(char c) {
    return c == 'E' || c == 'e' || c == 'F' || c == 'f' || c == 'D' || c == 'd' || c == 'I' || c == 'i';
}

// One walk over the format with level texts of type T. Returns the error number; on success
// `result` holds the text of level 1. Level 0 (reached by a ")" with none open) keeps nothing:
// nothing reads it.
template <class T>
int WalkFormat(std::string_view format, T& result) {
    std::array<T, kMaxLevel + 1> text{};
    std::array<int, kMaxLevel + 1> count{};
    int level = 1;
    int pending = 0;
    auto append = [&](T& to, const T& piece, int times) {
        if (&to == &text[0]) return kWaveOk;
        if (to.size() + piece.size() * static_cast<std::uint64_t>(times) > kMaxMaskColumns) return kWaveMaskTooLong;
        to.appendRepeated(piece, times);
        return kWaveOk;
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '(') {
            if (level == kMaxLevel) return kWaveSubscript;
            ++level;
            count[static_cast<std::size_t>(level)] = pending == 0 ? 1 : pending;
            pending = 0;
        } else if (c == ')') {
            if (level == 0) return kWaveSubscript;
            auto& inner = text[static_cast<std::size_t>(level)];
            if (int e = append(text[static_cast<std::size_t>(level - 1)], inner, count[static_cast<std::size_t>(level)]))
                return e;
            inner.clear();
            count[static_cast<std::size_t>(level)] = 0;
            --level;
        } else if (IsSkipLetter(c) || IsValueLetter(c)) {
            const std::size_t delim = format.find_first_of(",)", i + 1);
            if (delim == std::string_view::npos) return kWaveBadDescriptor;
            const double w = std::trunc(morv::text::leadingNumber(format.substr(i + 1, delim - i - 1)));
            // a 16-bit whole number: beyond it (or an infinity) the width overflows
            if (!std::isfinite(w) || w > kMaxCount || w < -kMaxCount - 1) return kWaveOverflow;
            const T piece = T::piece(IsValueLetter(c), static_cast<int>(w));
            if (int e = append(text[static_cast<std::size_t>(level)], piece, pending == 0 ? 1 : pending)) return e;
            pending = 0;
            i = delim - 1;  // the delimiter is looked at next
        } else if (c >= '0' && c <= '9') {
            pending = pending * 10 + (c - '0');
            if (pending > kMaxCount) return kWaveOverflow;
        }
        // blanks, ",", ".", "/" and every other letter (G, P, T, L, ...) are ignored
    }
    result = std::move(text[1]);
    return kWaveOk;
}

bool AtEnd(std::istream& in) { return in.peek() == std::char_traits<char>::eof(); }

// Stores a value read from text as single precision; kWaveOverflow when it does not fit.
int StoreValue(std::string_view text, int index, WaveBuffer& buffer) {
    if (index > WaveBuffer::kCapacity) return kWaveSubscript;
    const float f = static_cast<float>(morv::text::leadingNumber(text));
    if (std::isinf(f)) return kWaveOverflow;
    buffer(index) = f;
    if (std::fabs(f) > buffer.maxAbs) buffer.maxAbs = std::fabs(f);
    return kWaveOk;
}

void ReadFixedColumns(std::istream& in, const std::vector<WaveField>& fields, int n, WaveBuffer& buffer,
                      WaveReadResult& r) {
    const int nf = static_cast<int>(fields.size());
    const int lines = (n - 1) / nf + 1;  // truncating division, as the line count is defined
    for (int j = 1; j <= lines; ++j) {
        if (AtEnd(in)) {
            r.count = (j - 1) * nf;
            r.shrinkMessage = true;
            return;
        }
        std::string line;
        morv::text::readLine(in, line);
        for (int k = 1; k <= nf; ++k) {
            const int index = (j - 1) * nf + k;
            const WaveField& f = fields[static_cast<std::size_t>(k - 1)];
            const std::size_t first = static_cast<std::size_t>(f.first - 1);
            if (first >= line.size()) {  // the line ends before the field: the data end here
                r.count = index - 1;
                r.shrinkMessage = r.count != n;
                return;
            }
            if ((r.error = StoreValue(std::string_view(line).substr(first, static_cast<std::size_t>(f.width)), index,
                                      buffer)))
                return;
            r.count = index;
            if (index == n) return;
        }
    }
}

void ReadListDirected(std::istream& in, int n, WaveBuffer& buffer, WaveReadResult& r) {
    auto separator = [](int c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    for (int i = 1; i <= n; ++i) {
        while (!AtEnd(in) && separator(in.peek())) in.get();
        if (AtEnd(in)) return;
        std::string token;
        while (!AtEnd(in) && !separator(in.peek())) token.push_back(static_cast<char>(in.get()));
        if ((r.error = StoreValue(token, i, buffer))) return;
        r.count = i;
    }
}

}  // namespace

WaveMask FormatToMask(std::string_view format) {
    WaveMask out;
    MaskLength length;
    if ((out.error = WalkFormat(format, length))) return out;
    MaskText text;
    out.error = WalkFormat(format, text);
    if (out.error == kWaveOk) out.mask = std::move(text.s);
    return out;
}

WaveFieldTable FieldTable(std::string_view mask) {
    WaveFieldTable t;
    std::size_t i = 0;
    while (i < mask.size()) {
        if (mask[i] != '2') {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < mask.size() && mask[end] == '1') ++end;
        if (static_cast<int>(t.fields.size()) == kMaxWaveFields) {
            t.fields.clear();
            t.error = kWaveSubscript;
            return t;
        }
        t.fields.push_back({static_cast<int>(i + 1), static_cast<int>(end - i)});
        i = end;
    }
    if (t.fields.empty()) t.error = kWaveNoField;
    return t;
}

WaveReadResult ReadWaveFile(std::istream& in, const WaveReadSettings& settings, WaveBuffer& buffer) {
    WaveReadResult r;
    for (int s = 0; s < settings.nskp; ++s) {
        if (AtEnd(in)) {
            r.error = kWavePastEnd;
            return r;
        }
        std::string header;
        morv::text::readLine(in, header);
    }
    buffer.maxAbs = 0.0f;
    const std::string format = morv::text::trimBlanks(settings.format);
    if (!format.empty()) {
        const WaveMask mask = FormatToMask(format);
        if ((r.error = mask.error)) return r;
        const WaveFieldTable table = FieldTable(mask.mask);
        if ((r.error = table.error)) return r;
        ReadFixedColumns(in, table.fields, settings.ndata, buffer, r);
    } else {
        ReadListDirected(in, settings.ndata, buffer, r);
    }
    if (r.error) return r;
    r.ndataChanged = r.count != settings.ndata;
    return r;
}

WaveReadResult ReadWaveFileAt(const std::string& path, const WaveReadSettings& settings, WaveBuffer& buffer) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        WaveReadResult r;
        r.error = kWaveFileNotFound;
        return r;
    }
    return ReadWaveFile(in, settings, buffer);
}

std::string ShrinkMessageText(int count) { return "波形データ数を" + std::to_string(count) + "に縮小します"; }

}  // namespace morv::app
