// format_pattern.cpp - picture-pattern formatting on the decimal text of a value.
#include "text/format_pattern.h"

#include <algorithm>
#include <charconv>

namespace morv::text {
namespace {

bool isPlace(char c) {
    return c == '0' || c == '#';
}

// Adds one unit in the last place of a digit string; returns true when it carried out of the
// first digit (the string then is "1" followed by zeros, one digit longer).
bool increment(std::string& digits) {
    for (std::size_t k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return false;
        }
        digits[k] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// Rounds 0.D x 10^P to keep digits, halves away from zero. keep may be 0 or negative.
void roundDigits(std::string& D, int& P, int keep) {
    if (keep < 0) {
        D.clear();
        return;
    }
    if (keep >= static_cast<int>(D.size())) return;
    const bool up = D[static_cast<std::size_t>(keep)] >= '5';
    D.resize(static_cast<std::size_t>(keep));
    if (up && increment(D)) ++P;
}

bool allZero(const std::string& D) {
    return std::all_of(D.begin(), D.end(), [](char c) { return c == '0'; });
}

// Digit at index idx of D, '0' outside.
char digitAt(const std::string& D, int idx) {
    return idx >= 0 && idx < static_cast<int>(D.size()) ? D[static_cast<std::size_t>(idx)] : '0';
}

// Appends the digits idx0, idx0 + 1, ... of D for the places after the decimal point, without
// the zeros of trailing '#' places.
void appendFraction(std::string& out, const std::string& D, int idx0, const std::string& places) {
    int n = static_cast<int>(places.size());
    while (n > 0 && places[static_cast<std::size_t>(n - 1)] == '#' && digitAt(D, idx0 + n - 1) == '0') --n;
    for (int k = 0; k < n; ++k) out += digitAt(D, idx0 + k);
}

}  // namespace

FormatPattern::FormatPattern(std::string_view p) : text_(p) {
    std::size_t i = 0;
    while (i < p.size() && !isPlace(p[i]) && p[i] != '.') prefix_ += p[i++];
    if (i == p.size()) return;
    hasNumber_ = true;
    while (i < p.size() && isPlace(p[i])) intPlaces_ += p[i++];
    if (i < p.size() && p[i] == '.') {
        hasPoint_ = true;
        ++i;
        while (i < p.size() && isPlace(p[i])) fracPlaces_ += p[i++];
    }
    if (i + 2 < p.size() && (p[i] == 'E' || p[i] == 'e') && (p[i + 1] == '+' || p[i + 1] == '-') &&
        p[i + 2] == '0') {
        hasExponent_ = true;
        expLetter_ = p[i];
        expAlwaysSign_ = p[i + 1] == '+';
        i += 2;
        while (i < p.size() && p[i] == '0') {
            ++expDigits_;
            ++i;
        }
    }
    suffix_ = std::string(p.substr(i));
    const std::size_t firstZero = intPlaces_.find('0');
    minIntDigits_ = firstZero == std::string::npos ? 0 : static_cast<int>(intPlaces_.size() - firstZero);
}

std::string FormatPattern::format(const DecimalText& d) const {
    std::string out;
    appendTo(out, d);
    return out;
}

void FormatPattern::appendTo(std::string& out, const DecimalText& d) const {
    if (!hasNumber_) {
        out += text_;
        return;
    }
    if (!d.finite) {
        if (d.negative) out += '-';
        out += prefix_;
        out += d.digits;
        out += suffix_;
        return;
    }

    // The value 0.D x 10^P rounded to the shown digits; the text is written straight after.
    std::string D = d.digits;
    int P = d.pointPos;
    const int nDec = static_cast<int>(fracPlaces_.size());
    const int nInt = std::max<int>(1, static_cast<int>(intPlaces_.size()));
    int exponent = 0;
    if (!hasExponent_) {
        roundDigits(D, P, P + nDec);
    } else if (!D.empty()) {
        roundDigits(D, P, nInt + nDec);
        exponent = P - nInt;
    }
    const bool zero = allZero(D);

    if (d.negative && !zero) out += '-';
    out += prefix_;
    if (!hasExponent_) {
        // Every whole digit of the value, at least as many as the '0' places ask for.
        const int whole = std::max(P, 0);
        if (whole < minIntDigits_) out.append(static_cast<std::size_t>(minIntDigits_ - whole), '0');
        for (int k = 0; k < whole; ++k) out += digitAt(D, k);
        if (hasPoint_) out += '.';
        appendFraction(out, D, P, fracPlaces_);
    } else {
        // A mantissa of nInt whole digits; its leading digit is 0 only for a zero value, which
        // shows one digit (none when the places are all '#').
        if (!zero)
            for (int k = 0; k < nInt; ++k) out += digitAt(D, k);
        else if (intPlaces_.find('0') != std::string::npos)
            out += '0';
        if (hasPoint_) out += '.';
        appendFraction(out, D, nInt, fracPlaces_);
        out += expLetter_;
        if (exponent < 0)
            out += '-';
        else if (expAlwaysSign_)
            out += '+';
        char buf[16];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
        (void)ec;
        const int n = static_cast<int>(end - buf);
        if (n < expDigits_) out.append(static_cast<std::size_t>(expDigits_ - n), '0');
        out.append(buf, end);
    }
    out += suffix_;
}

std::string formatDecimal(const DecimalText& d, std::string_view pattern) {
    return FormatPattern(pattern).format(d);
}

std::string formatSingle(float v, std::string_view pattern) {
    return formatDecimal(decimalOf(v), pattern);
}
std::string formatDouble(double v, std::string_view pattern) {
    return formatDecimal(decimalOf(v), pattern);
}
std::string formatWhole(long long v, std::string_view pattern) {
    return formatDecimal(decimalOfWhole(v), pattern);
}

std::string FormatFit(double x, std::string_view pattern) {
    std::string q = formatDouble(x, pattern);
    q.erase(std::remove(q.begin(), q.end(), ' '), q.end());
    const std::size_t w = pattern.size();
    if (q.size() > w) return q;
    return std::string(w - q.size(), ' ') + q;
}

}  // namespace morv::text
