// format_pattern.cpp - picture-pattern formatting on the decimal text of a value.
#include "text/format_pattern.h"

#include <algorithm>

namespace morv::text {
namespace {

struct Pattern {
    std::string prefix, suffix;
    std::string intPlaces;  // '0' / '#' before the point
    bool hasPoint = false;
    std::string fracPlaces;  // '0' / '#' after the point
    bool hasExponent = false;
    char expLetter = 'E';
    bool expAlwaysSign = false;  // "E+" rather than "E-"
    int expDigits = 0;
    bool hasNumber = false;
};

bool isPlace(char c) {
    return c == '0' || c == '#';
}

Pattern parse(std::string_view p) {
    Pattern r;
    std::size_t i = 0;
    while (i < p.size() && !isPlace(p[i]) && p[i] != '.') r.prefix += p[i++];
    if (i == p.size()) return r;
    r.hasNumber = true;
    while (i < p.size() && isPlace(p[i])) r.intPlaces += p[i++];
    if (i < p.size() && p[i] == '.') {
        r.hasPoint = true;
        ++i;
        while (i < p.size() && isPlace(p[i])) r.fracPlaces += p[i++];
    }
    if (i + 2 < p.size() && (p[i] == 'E' || p[i] == 'e') && (p[i + 1] == '+' || p[i + 1] == '-') &&
        p[i + 2] == '0') {
        r.hasExponent = true;
        r.expLetter = p[i];
        r.expAlwaysSign = p[i + 1] == '+';
        i += 2;
        while (i < p.size() && p[i] == '0') {
            ++r.expDigits;
            ++i;
        }
    }
    r.suffix = std::string(p.substr(i));
    return r;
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

// Fraction text from the digit places: trailing '#' places drop their zeros.
std::string fractionText(std::string frac, const std::string& places) {
    std::size_t n = frac.size();
    while (n > 0 && places[n - 1] == '#' && frac[n - 1] == '0') --n;
    frac.resize(n);
    return frac;
}

std::string minIntDigits(std::string intDigits, const std::string& places) {
    const std::size_t firstZero = places.find('0');
    const std::size_t minDigits = firstZero == std::string::npos ? 0 : places.size() - firstZero;
    if (intDigits.size() < minDigits) intDigits.insert(0, minDigits - intDigits.size(), '0');
    return intDigits;
}

}  // namespace

std::string formatDecimal(const DecimalText& d, std::string_view pattern) {
    const Pattern p = parse(pattern);
    if (!p.hasNumber) return std::string(pattern);
    if (!d.finite) return (d.negative ? "-" : "") + p.prefix + d.digits + p.suffix;

    std::string D = d.digits;
    int P = d.pointPos;
    const int nDec = static_cast<int>(p.fracPlaces.size());
    std::string intText, fracText, expText;

    if (!p.hasExponent) {
        roundDigits(D, P, P + nDec);
        std::string intDigits;
        for (int k = 0; k < P; ++k) intDigits += digitAt(D, k);
        std::string frac;
        for (int k = 0; k < nDec; ++k) frac += digitAt(D, P + k);
        intText = minIntDigits(intDigits, p.intPlaces);
        fracText = fractionText(frac, p.fracPlaces);
    } else {
        const int nInt = std::max<int>(1, static_cast<int>(p.intPlaces.size()));
        int exponent = 0;
        if (!D.empty()) {
            roundDigits(D, P, nInt + nDec);
            exponent = P - nInt;
        }
        std::string intDigits, frac;
        for (int k = 0; k < nInt; ++k) intDigits += digitAt(D, k);
        for (int k = 0; k < nDec; ++k) frac += digitAt(D, nInt + k);
        // Leading zeros of the mantissa only come from a zero value: show one digit for it.
        if (allZero(intDigits))
            intDigits = std::string(p.intPlaces.find('0') == std::string::npos ? 0 : 1, '0');
        intText = intDigits;
        fracText = fractionText(frac, p.fracPlaces);
        std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
        if (static_cast<int>(e.size()) < p.expDigits)
            e.insert(0, static_cast<std::size_t>(p.expDigits) - e.size(), '0');
        expText =
            std::string(1, p.expLetter) + (exponent < 0 ? "-" : (p.expAlwaysSign ? "+" : "")) + e;
    }

    const bool zero = allZero(D);
    const std::string sign = d.negative && !zero ? "-" : "";
    return sign + p.prefix + intText + (p.hasPoint ? "." : "") + fracText + expText + p.suffix;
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
