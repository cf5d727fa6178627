// card_fields.cpp - integer and real fields of the deck cards.
#include "text/card_fields.h"

#include <cmath>

#include "text/cp932.h"
#include "text/format_pattern.h"

namespace morv::text {
namespace {

std::string padLeft(const std::string& s, int width) {
    const int n = static_cast<int>(s.size());
    return n < width ? std::string(static_cast<std::size_t>(width - n), ' ') + s : s;
}

std::string exponentForm(float v) {
    return formatSingle(v, v >= 0 ? "0.0000E+00" : "0.000E+00");
}

// The fixed pattern "##########." followed by `decimals` zeros.
std::string fixedForm(float v, int decimals) {
    return formatSingle(v, "##########." + std::string(static_cast<std::size_t>(decimals), '0'));
}

// The exponent form with as many mantissa digits as fit in the width, used only when it
// still holds the value exactly (0.0001 in width 5 gives 1E-04); else "*" in every column.
std::string compactExponentForm(float v, int width) {
    for (const char* p : {"0.0000E+00", "0.000E+00", "0.00E+00", "0.0E+00", "0E+00"}) {
        const std::string e = formatSingle(v, p);
        if (static_cast<int>(e.size()) > width) continue;
        if (static_cast<float>(leadingNumber(e)) == v) return e;
        break;
    }
    return std::string(static_cast<std::size_t>(width), '*');
}

}  // namespace

std::string intField(long long v, int width) {
    const std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) > width)
        return std::string(static_cast<std::size_t>(width), '*');
    return padLeft(s, width);
}

std::string realField(float v, int width) {
    const float av = std::fabs(v);
    const int w = width;
    if (av < 1e-13f && w == 10) return exponentForm(v);

    std::string s = trimBlanks(formatSingle(v, "################0.#################"));
    const int len = static_cast<int>(s.size());
    if (len < w) return padLeft(s, w);
    if (len == w) return s;

    const double a = static_cast<double>(av);
    int decimals = -1;  // decimals of the fixed form chosen below, -1 when none
    if (std::pow(10.0, w) > a) {
        int i = 1;
        while (i <= w - 1 && std::pow(10.0, w - 2) >= std::pow(10.0, i) * (a + 0.1)) ++i;
        if (1000.0 * a + 0.500001 >= 1.0) {
            decimals = v < 0 ? i - 1 : i;
            s = fixedForm(v, decimals);
        } else {
            s = exponentForm(v);
        }
    } else if (w == 10) {
        s = exponentForm(v);
    } else if (w == 5) {
        s = "*****";
    }

    // Safe form: never spill over the field.
    while (static_cast<int>(s.size()) > w && decimals > 0) s = fixedForm(v, --decimals);
    if (static_cast<int>(s.size()) > w && v == std::trunc(v)) {
        // A whole number without its point: an F field with no decimals reads it unchanged.
        const std::string digits = formatSingle(v, "0");
        if (static_cast<int>(digits.size()) <= w) s = padLeft(digits, w);
    }
    if (static_cast<int>(s.size()) > w) s = compactExponentForm(v, w);
    return s;
}

}  // namespace morv::text
