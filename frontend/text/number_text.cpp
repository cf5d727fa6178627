// number_text.cpp - leading-number reading, whole-number rounding, general and print texts.
//
// Everything here is independent of the desktop's locale: numbers are parsed and printed with
// std::from_chars / std::to_chars and words are compared in ASCII, so a front end running under
// a locale with a decimal comma, or with Turkish case rules, reads and writes as under C.
#include "text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace morv::text {
namespace {

bool isBlank(char c) { return c == ' '; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// A letter in ASCII lower case; other bytes as they are, whatever the locale's case rules.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The ASCII form of a full-width character of a number, or 0 for any other code point.
char asciiFormOf(char32_t cp) {
    if (cp >= U'\uFF10' && cp <= U'\uFF19') return static_cast<char>('0' + (cp - U'\uFF10'));
    switch (cp) {
    case U'\uFF0E': return '.';
    case U'\uFF0B': return '+';
    case U'\uFF0D': case U'\u2212': return '-';
    case U'\uFF25': return 'E';
    case U'\uFF45': return 'e';
    case U'\uFF24': return 'D';
    case U'\uFF44': return 'd';
    case U'\u3000': return ' ';
    default: return 0;
    }
}

// The text a number is read from: the part before the first tab or line end, in ASCII forms.
std::string numberCell(std::string_view text) {
    return asciiNumberForms(text.substr(0, std::min(text.find_first_of("\t\r\n"), text.size())));
}

}  // namespace

std::string asciiNumberForms(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        // Every character mapped is written in three bytes, 1110xxxx 10xxxxxx 10xxxxxx.
        if ((b0 & 0xF0) == 0xE0 && i + 2 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]), b2 = static_cast<unsigned char>(text[i + 2]);
            if (continuation(b1) && continuation(b2)) {
                const char32_t cp = static_cast<char32_t>((b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F));
                if (const char a = asciiFormOf(cp)) {
                    out += a;
                    i += 2;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

std::optional<double> wholeNumber(std::string_view whole) {
    const std::string ascii = asciiNumberForms(whole);
    std::string_view text(ascii);
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    auto digit = [&](std::size_t i) { return i < text.size() && isDigit(text[i]); };
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; digit(i); ++i) ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; digit(i); ++i) ++digits;
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t expDigits = 0;
        for (; digit(i); ++i) ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    return leadingNumber(text);
}

double leadingNumberOrNonFinite(std::string_view whole) {
    const std::string text = numberCell(whole);
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0.0;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') ++i;
    auto names = [&](std::string_view word) {
        if (text.size() - i < word.size()) return false;
        for (std::size_t k = 0; k < word.size(); ++k)
            if (asciiLower(text[i + k]) != word[k]) return false;
        return text.find_first_not_of(' ', i + word.size()) == std::string::npos;  // the word alone
    };
    if (names("inf")) return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (names("nan")) return std::numeric_limits<double>::quiet_NaN();
    return leadingNumber(text);
}

namespace {

// The leading number of a text, as leadingNumber reads it; nothing when the text does not begin
// with one (no digit before or after the point).
std::optional<double> ScanLeadingNumber(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : numberCell(text))
        if (!isBlank(c)) s += c;

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string intDigits, fracDigits;
    while (i < s.size() && isDigit(s[i])) intDigits += s[i++];
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) fracDigits += s[i++];
    }
    if (intDigits.empty() && fracDigits.empty()) return std::nullopt;

    // Exponent: E or D, an optional sign and at least one digit; otherwise the number ends here.
    std::string expText;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        std::string e;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) e += s[j++];
        std::size_t digitsStart = j;
        while (j < s.size() && isDigit(s[j])) e += s[j++];
        if (j > digitsStart) expText = e;
    }

    std::string clean =
        (intDigits.empty() ? "0" : intDigits) + "." + (fracDigits.empty() ? "0" : fracDigits);
    if (!expText.empty()) clean += "e" + expText;
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the double range: an infinity when the value is too large, a zero when it is
        // too small. Which one follows from the decimal position of the first significant
        // digit plus the exponent, not from the exponent's sign alone ("1" followed by 400
        // zeros and "E-10" is too large, "0." followed by 400 zeros and "1" too small).
        long long e10 = 0;
        if (!expText.empty()) {
            const bool neg = expText[0] == '-';
            std::string_view d(expText);
            if (expText[0] == '+' || neg) d.remove_prefix(1);
            while (d.size() > 1 && d.front() == '0') d.remove_prefix(1);
            long long mag = 0;  // beyond 18 digits the magnitude is out of range either way
            if (d.size() > 18)
                mag = std::numeric_limits<long long>::max() / 4;
            else
                std::from_chars(d.data(), d.data() + d.size(), mag);
            e10 = neg ? -mag : mag;
        }
        // Position of the first significant digit: 1 for 5.0, 0 for 0.5, -2 for 0.005.
        long long lead = 0;
        const std::size_t firstInt = intDigits.find_first_not_of('0');
        if (firstInt != std::string::npos)
            lead = static_cast<long long>(intDigits.size() - firstInt);
        else
            lead = -static_cast<long long>(fracDigits.find_first_not_of('0'));
        const bool huge = e10 + lead > 0;
        v = huge ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        return 0.0;
    }
    return negative ? -v : v;
}

}  // namespace

double leadingNumber(std::string_view text) { return ScanLeadingNumber(text).value_or(0.0); }

bool beginsWithNumber(std::string_view text) { return ScanLeadingNumber(text).has_value(); }

namespace {

template <class Int>
std::optional<Int> roundToInt(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = std::nearbyint(v);  // the default rounding mode sends halves to even
    if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
        r > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}

DecimalText fromScientific(double v, int significant) {
    DecimalText d;
    if (std::isnan(v)) {
        d.finite = false;
        d.digits = "NaN";
        return d;
    }
    if (std::isinf(v)) {
        d.finite = false;
        d.negative = v < 0;
        d.digits = "Inf";
        return d;
    }
    if (v == 0.0) return d;
    d.negative = v < 0;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                             significant - 1);
    std::string_view t(buf, static_cast<std::size_t>(res.ptr - buf));  // "d.ddddde+XX"
    const std::size_t ePos = t.find('e');
    std::string digits;
    for (char c : t.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view et = t.substr(ePos + 1);
    if (!et.empty() && et[0] == '+') et.remove_prefix(1);
    std::from_chars(et.data(), et.data() + et.size(), exponent);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    d.digits = digits;
    d.pointPos = exponent + 1;
    return d;
}

}  // namespace

std::optional<std::int16_t> roundToInt16(double v) {
    return roundToInt<std::int16_t>(v);
}
std::optional<std::int32_t> roundToInt32(double v) {
    return roundToInt<std::int32_t>(v);
}

DecimalText decimalOf(float v) {
    return fromScientific(static_cast<double>(v), 7);
}
DecimalText decimalOf(double v) {
    return fromScientific(v, 15);
}

DecimalText decimalOfWhole(long long v) {
    DecimalText d;
    if (v == 0) return d;
    d.negative = v < 0;
    unsigned long long m =
        d.negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    std::string digits = std::to_string(m);
    d.pointPos = static_cast<int>(digits.size());
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    d.digits = digits;
    return d;
}

std::string generalText(const DecimalText& d, int maxDigits) {
    if (!d.finite) return (d.negative ? "-" : "") + d.digits;
    if (d.digits.empty()) return "0";
    const std::string sign = d.negative ? "-" : "";
    const int len = static_cast<int>(d.digits.size());
    const int e = d.pointPos - 1;
    if (e < -4 || e >= maxDigits) {
        std::string s = sign + d.digits.substr(0, 1);
        if (len > 1) s += "." + d.digits.substr(1);
        const int ae = e < 0 ? -e : e;
        s += e < 0 ? "E-" : "E+";
        if (ae < 10) s += "0";
        s += std::to_string(ae);
        return s;
    }
    if (d.pointPos <= 0)
        return sign + "0." + std::string(static_cast<std::size_t>(-d.pointPos), '0') + d.digits;
    if (d.pointPos >= len)
        return sign + d.digits + std::string(static_cast<std::size_t>(d.pointPos - len), '0');
    return sign + d.digits.substr(0, static_cast<std::size_t>(d.pointPos)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.pointPos));
}

std::string generalSingle(float v) {
    return generalText(decimalOf(v), 7);
}
std::string generalDouble(double v) {
    return generalText(decimalOf(v), 15);
}
std::string generalSingleDigits(double v) {
    return generalText(fromScientific(v, 7), 7);
}
std::string generalWhole(long long v) {
    return std::to_string(v);
}

namespace {

std::string printForm(std::string g) {
    const bool negative = !g.empty() && g[0] == '-';
    if (negative) g.erase(0, 1);
    if (g.size() > 1 && g[0] == '0' && g[1] == '.') g.erase(0, 1);
    return (negative ? "-" : " ") + g + " ";
}

}  // namespace

std::string printSingle(float v) {
    return printForm(generalSingle(v));
}
std::string printWhole(long long v) {
    return printForm(generalWhole(v));
}

PrintLine& PrintLine::add(std::string_view s) {
    line_ += s;
    return *this;
}

PrintLine& PrintLine::nextZone() {
    const std::size_t n = line_.size();
    const std::size_t w = kZoneWidth;
    const std::size_t target = n == 0 ? w : (n + w - 1) / w * w;
    line_.append(target - n, ' ');
    return *this;
}

}  // namespace morv::text
