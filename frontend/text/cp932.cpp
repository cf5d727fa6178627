// cp932.cpp - code page 932 conversion through glibc iconv ("CP932").
//
// Conversion goes character by character so that one bad character costs one replacement
// and never the rest of the text.
#include "text/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace morv::text {
namespace {

// One iconv descriptor per direction, opened for the conversion and closed after it.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input [in, in+len); returns false when iconv stops at an invalid or
    // incomplete sequence or at a character the target cannot hold. out receives the bytes.
    bool convert(const char* in, std::size_t len, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        char buf[16];
        char* src = const_cast<char*>(in);
        std::size_t left = len;
        while (left > 0) {
            char* dst = buf;
            std::size_t room = sizeof buf;
            std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buf, static_cast<std::size_t>(dst - buf));
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
        }
        return true;
    }

private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence that begins with byte b (1 for a stray byte).
std::size_t utf8SeqLen(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

// Splits UTF-8 text into characters (a malformed tail is one character of its own bytes).
template <class F>
void forEachChar(std::string_view s, F f) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t n = utf8SeqLen(static_cast<unsigned char>(s[i]));
        if (i + n > s.size()) n = s.size() - i;
        f(s.substr(i, n));
        i += n;
    }
}

// True for a lead byte of a double-byte character of code page 932.
bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

std::string toCp932(std::string_view utf8) {
    Converter conv("CP932", "UTF-8");
    std::string out;
    out.reserve(utf8.size());
    forEachChar(utf8, [&](std::string_view ch) {
        if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80) {
            out += ch[0];
            return;
        }
        std::string one;
        if (conv.convert(ch.data(), ch.size(), one))
            out += one;
        else
            out += '?';
    });
    return out;
}

std::string fromCp932(std::string_view bytes) {
    Converter conv("UTF-8", "CP932");
    static const std::string kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    std::size_t i = 0;
    while (i < bytes.size()) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        std::size_t n = isLeadByte(b) ? 2 : 1;
        if (i + n > bytes.size()) {
            out += kReplacement;
            break;
        }
        std::string one;
        if (conv.convert(bytes.data() + i, n, one) && !one.empty())
            out += one;
        else
            out += kReplacement;
        i += n;
    }
    return out;
}

std::vector<std::string> legibleFromCp932(std::string_view bytes) {
    Converter conv("UTF-8", "CP932");
    std::vector<std::string> pieces;
    auto code = [](unsigned char b) {
        static const char* const kHex = "0123456789ABCDEF";
        return std::string("<0x") + kHex[b >> 4] + kHex[b & 0xF] + ">";
    };
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x20 || b == 0x7F) {
            pieces.push_back(code(b));
            ++i;
            continue;
        }
        if (b < 0x80) {
            pieces.emplace_back(1, static_cast<char>(b));
            ++i;
            continue;
        }
        const std::size_t n = isLeadByte(b) ? 2 : 1;
        std::string one;
        if (i + n <= bytes.size() && conv.convert(bytes.data() + i, n, one) && !one.empty()) {
            pieces.push_back(std::move(one));
            i += n;
        } else {
            // the byte alone; a trail byte that did not fit is read on its own next
            pieces.push_back(code(b));
            ++i;
        }
    }
    return pieces;
}

std::string legibleText(std::string_view bytes, std::size_t maxChars) {
    const std::vector<std::string> chars = legibleFromCp932(bytes);
    std::string shown;
    for (std::size_t k = 0; k < chars.size() && k < maxChars; ++k) shown += chars[k];
    return shown + (chars.size() > maxChars ? "…" : "");
}

int ansiLen(std::string_view utf8) {
    return static_cast<int>(toCp932(utf8).size());
}

std::string cutToBytes(std::string_view utf8, int maxBytes) {
    std::string out;
    int used = 0;
    bool full = false;
    forEachChar(utf8, [&](std::string_view ch) {
        if (full) return;
        int n = static_cast<int>(toCp932(ch).size());
        if (used + n > maxBytes) {
            full = true;
            return;
        }
        used += n;
        out += ch;
    });
    return out;
}

std::string padToBytes(std::string_view utf8, int width) {
    std::string out = cutToBytes(utf8, width);
    int n = ansiLen(out);
    if (n < width) out.append(static_cast<std::size_t>(width - n), ' ');
    return out;
}

std::string leftChars(std::string_view utf8, int n) {
    std::string out;
    int count = 0;
    forEachChar(utf8, [&](std::string_view ch) {
        if (count++ < n) out += ch;
    });
    return out;
}

int charCount(std::string_view utf8) {
    int count = 0;
    forEachChar(utf8, [&](std::string_view) { ++count; });
    return count;
}

std::string trimBlanks(std::string_view text) {
    const std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(text.substr(b, text.find_last_not_of(' ') - b + 1));
}

namespace {

// A control character of ASCII: below the blank, or DEL.
bool IsControl(std::string_view ch) {
    return ch.size() == 1 && (static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == 0x7F);
}

// A control character of the range U+0080 to U+009F, as UTF-8.
bool IsC1Control(std::string_view ch) {
    return ch.size() == 2 && static_cast<unsigned char>(ch[0]) == 0xC2 && static_cast<unsigned char>(ch[1]) < 0xA0;
}

// A line end of one character, as UTF-8: CR, LF, VT, FF, NEL, LINE and PARAGRAPH SEPARATOR.
bool IsLineEnd(std::string_view ch) {
    return ch == "\r" || ch == "\n" || ch == "\v" || ch == "\f" || ch == "\u0085" || ch == "\u2028" || ch == "\u2029";
}

}  // namespace

std::string OneLineText(std::string_view utf8, TabInLine tab) {
    std::string kept;
    bool ended = false;
    forEachChar(utf8, [&](std::string_view ch) {
        if (ended) return;
        if (IsLineEnd(ch) || (ch == "\t" && tab == TabInLine::Ends))
            ended = true;
        else if (ch == "\t")
            kept += ' ';
        else if (!IsControl(ch) && !IsC1Control(ch))
            kept += ch;
    });
    return kept;
}

std::optional<std::string> FirstCharNotInCp932(std::string_view utf8) {
    Converter to("CP932", "UTF-8"), back("UTF-8", "CP932");
    std::optional<std::string> found;
    forEachChar(utf8, [&](std::string_view ch) {
        if (found) return;
        if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80) {
            if (IsControl(ch)) found = std::string(ch);
            return;
        }
        std::string bytes, again;
        if (!to.convert(ch.data(), ch.size(), bytes) || bytes.empty() ||
            !back.convert(bytes.data(), bytes.size(), again) || again != ch)
            found = std::string(ch);
    });
    return found;
}

std::string NamedChar(std::string_view ch) {
    const auto byte = [](std::size_t k, std::string_view s) { return static_cast<unsigned char>(s[k]); };
    const std::size_t n = ch.empty() ? 0 : utf8SeqLen(byte(0, ch));
    bool utf8 = n > 1 && n == ch.size();
    for (std::size_t k = 1; utf8 && k < n; ++k) utf8 = (byte(k, ch) & 0xC0) == 0x80;
    char code[16];
    if (!utf8) {
        std::string shown;
        for (std::size_t k = 0; k < ch.size(); ++k) {
            std::snprintf(code, sizeof code, "<0x%02X>", byte(k, ch));
            shown += code;
        }
        return shown;
    }
    unsigned long cp = byte(0, ch) & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (byte(k, ch) & 0x3F);
    std::snprintf(code, sizeof code, "U+%04lX", cp);
    return "「" + std::string(ch) + "」（" + code + "）";
}

const std::string& Cp932Texts::operator()(const std::string& utf8, std::string_view what) {
    if (!refusal_)
        if (const auto ch = FirstCharNotInCp932(utf8)) refusal_ = Refusal(what, *ch);
    return utf8;
}

void Cp932Texts::refuse(std::string why) {
    if (!refusal_) refusal_ = std::move(why);
}

std::string Cp932Texts::Refusal(std::string_view what, std::string_view ch) {
    if (IsControl(ch)) {
        const char* name = ch[0] == '\t' ? "タブ" : ch[0] == '\n' || ch[0] == '\r' ? "改行" : "";
        return std::string(what) + "の" + name + NamedChar(ch) + "はファイルの１行に書けない制御文字です";
    }
    return std::string(what) + "の" + NamedChar(ch) + "はシフトJISのファイルに書けない文字です";
}

}  // namespace morv::text
