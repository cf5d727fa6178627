// edit.cpp - field editing of formatted records (conventions in edit.h).
//
// Decimal digits come from std::to_chars, which rounds correctly (ties to even). A value that is
// exactly halfway is detected by asking for the digits one place further (a '5' followed by
// zeros far enough to exclude any binary value near the tie) and then rounded away from zero.
#include "records/edit.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "records/format.h"

namespace morv::rec {

namespace {

// Digits beyond the rounding place that prove a value is exactly halfway. A binary value that is
// not a tie differs from it by at least |value| * 2**-53, which shows within 17 digits of the
// place where a tie can occur; 25 leave a margin.
constexpr int kTieDigits = 25;

void stars(std::string& out, int w) { out.assign(static_cast<std::size_t>(w), '*'); }

// Adds one unit in the last place of the digit string dig[0..n); returns true on carry out of
// the first digit (the string then holds zeros).
bool incrementDigits(char* dig, int n) {
    for (int i = n - 1; i >= 0; --i) {
        if (dig[i] == '9') {
            dig[i] = '0';
        } else {
            ++dig[i];
            return false;
        }
    }
    return true;
}

// Copies the digits of to_chars output [p, q) into dig, skipping the decimal point; returns count.
int copyDigits(const char* p, const char* q, char* dig) {
    int n = 0;
    for (; p < q; ++p)
        if (*p != '.') dig[n++] = *p;
    return n;
}

// Whether the to_chars output [p, q) (digits of one value) ends in kTieDigits zeros.
bool endsInZeros(const char* p, const char* q) {
    if (q - p < kTieDigits) return false;
    for (const char* r = q - kTieDigits; r < q; ++r)
        if (*r != '0') return false;
    return true;
}

// Rounds a >= 0 to d decimals, ties away from zero. Writes the digits without the point into dig
// (the last d are the decimals, at least one before them) and returns their count; -1 when the
// value is too large for any field.
int fixedDigits(double a, int d, char* dig) {
    if (a >= 1e100 || d > 120) return -1;
    char t[400];
    auto r0 = std::to_chars(t, t + sizeof t, a, std::chars_format::fixed, d);
    int n = copyDigits(t, r0.ptr, dig);
    char t1[400];
    auto r1 = std::to_chars(t1, t1 + sizeof t1, a, std::chars_format::fixed, d + 1);
    if (r1.ptr[-1] == '5') {
        char t2[400];
        auto r2 = std::to_chars(t2, t2 + sizeof t2, a, std::chars_format::fixed, d + 1 + kTieDigits);
        if (endsInZeros(t2, r2.ptr)) {
            n = copyDigits(t1, r1.ptr, dig) - 1;  // exact: drop the '5', then one unit up
            if (incrementDigits(dig, n)) {  // all nines: one digit more
                for (int i = n; i > 0; --i) dig[i] = dig[i - 1];
                dig[0] = '1';
                ++n;
            }
        }
    }
    return n;
}

// Splits to_chars scientific output "d.ddde+XX" into digits and the exponent of the first digit.
int sciSplit(const char* p, const char* q, char* dig, int& exp10) {
    const char* e = p;
    while (e < q && *e != 'e') ++e;
    int n = copyDigits(p, e, dig);
    std::from_chars(e + (e[1] == '+' ? 2 : 1), q, exp10);
    return n;
}

// Rounds a > 0 to sig significant digits, ties away from zero: a ~ 0.dig[0..sig) * 10**X.
void sigDigits(double a, int sig, char* dig, int& X) {
    char t[96];
    auto r0 = std::to_chars(t, t + sizeof t, a, std::chars_format::scientific, sig - 1);
    int e0 = 0;
    sciSplit(t, r0.ptr, dig, e0);
    X = e0 + 1;
    char t1[96];
    auto r1 = std::to_chars(t1, t1 + sizeof t1, a, std::chars_format::scientific, sig);
    const char* m1 = t1;
    while (m1 < r1.ptr && *m1 != 'e') ++m1;
    if (m1[-1] != '5') return;
    char t2[128];
    auto r2 = std::to_chars(t2, t2 + sizeof t2, a, std::chars_format::scientific, sig + kTieDigits);
    const char* m2 = t2;
    while (m2 < r2.ptr && *m2 != 'e') ++m2;
    if (!endsInZeros(t2, m2)) return;
    int e1 = 0;
    sciSplit(t1, r1.ptr, dig, e1);  // sig + 1 digits, exact
    X = e1 + 1;
    if (incrementDigits(dig, sig)) {
        dig[0] = '1';
        ++X;
    }
}

void nonFinite(std::string& out, double x, int w, bool plus) {
    out.clear();
    std::string_view body;
    char sign = 0;
    if (std::isnan(x)) {
        body = "NaN";
    } else {
        sign = std::signbit(x) ? '-' : (plus ? '+' : 0);
        body = (w >= 8 + (sign ? 1 : 0)) ? "Infinity" : "Inf";
    }
    int len = static_cast<int>(body.size()) + (sign ? 1 : 0);
    if (len > w) return stars(out, w);
    out.append(static_cast<std::size_t>(w - len), ' ');
    if (sign) out += sign;
    out += body;
}

double pow10(int k) { return std::pow(10.0, static_cast<double>(k)); }

bool allZeros(const char* dig, int n) {
    for (int i = 0; i < n; ++i)
        if (dig[i] != '0') return false;
    return true;
}

}  // namespace

void editInteger(std::string& out, long long v, int w, int m, bool hasM, bool plus) {
    out.clear();
    if (hasM && m == 0 && v == 0) {
        out.assign(static_cast<std::size_t>(w), ' ');
        return;
    }
    unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    char dig[24];
    auto r = std::to_chars(dig, dig + sizeof dig, u);
    int n = static_cast<int>(r.ptr - dig);
    int digits = hasM && m > n ? m : n;
    char sign = v < 0 ? '-' : (plus ? '+' : 0);
    int len = digits + (sign ? 1 : 0);
    if (len > w) return stars(out, w);
    out.append(static_cast<std::size_t>(w - len), ' ');
    if (sign) out += sign;
    out.append(static_cast<std::size_t>(digits - n), '0');
    out.append(dig, static_cast<std::size_t>(n));
}

void editFixed(std::string& out, double x, int w, int d, int scale, bool plus) {
    out.clear();
    if (!std::isfinite(x)) return nonFinite(out, x, w, plus);
    double a = std::fabs(x);
    // Zero stays zero under any scale factor; 10^k alone can overflow (421P) and 0 x inf would
    // write "nan" digits.
    if (scale != 0 && a != 0.0) a *= pow10(scale);
    char dig[400];
    int n = fixedDigits(a, d, dig);
    if (n < 0) return stars(out, w);
    int intLen = n - d;
    bool zero = allZeros(dig, n);
    char sign = (std::signbit(x) && !zero) ? '-' : (plus ? '+' : 0);
    bool optionalZero = d > 0 && intLen == 1 && dig[0] == '0';
    int len = (sign ? 1 : 0) + intLen + 1 + d;
    int skip = 0;
    if (len > w && optionalZero) {
        skip = 1;
        --len;
    }
    if (len > w) return stars(out, w);
    out.append(static_cast<std::size_t>(w - len), ' ');
    if (sign) out += sign;
    out.append(dig + skip, static_cast<std::size_t>(intLen - skip));
    out += '.';
    out.append(dig + intLen, static_cast<std::size_t>(d));
}

void editExponent(std::string& out, double x, int w, int d, int e, int scale, char letter, bool plus) {
    out.clear();
    if (!std::isfinite(x)) return nonFinite(out, x, w, plus);
    const int k = scale;
    if (k <= -d || k >= d + 2) return stars(out, w);  // outside the range a scale factor may take
    const int sig = k <= 0 ? d + k : d + 1;
    if (sig > 60) return stars(out, w);
    const double a = std::fabs(x);
    const bool zero = a == 0.0;
    char dig[96];
    int X = 0;
    if (zero)
        std::memset(dig, '0', static_cast<std::size_t>(sig));
    else
        sigDigits(a, sig, dig, X);
    const int expo = zero ? 0 : X - k;

    char ex[16];
    int exLen = 0;
    const int ae = std::abs(expo);
    const char esign = expo < 0 ? '-' : '+';
    if (e > 0) {
        if (e < 10 && ae >= static_cast<int>(pow10(e))) return stars(out, w);
        ex[exLen++] = letter;
        ex[exLen++] = esign;
        char t[16];
        auto r = std::to_chars(t, t + sizeof t, ae);
        int nd = static_cast<int>(r.ptr - t);
        if (e > 12) return stars(out, w);
        for (int i = nd; i < e; ++i) ex[exLen++] = '0';
        for (int i = 0; i < nd; ++i) ex[exLen++] = t[i];
    } else if (ae <= 99) {
        ex[exLen++] = letter;
        ex[exLen++] = esign;
        ex[exLen++] = static_cast<char>('0' + ae / 10);
        ex[exLen++] = static_cast<char>('0' + ae % 10);
    } else if (ae <= 999) {
        ex[exLen++] = esign;
        ex[exLen++] = static_cast<char>('0' + ae / 100);
        ex[exLen++] = static_cast<char>('0' + ae / 10 % 10);
        ex[exLen++] = static_cast<char>('0' + ae % 10);
    } else {
        return stars(out, w);
    }

    const char sign = (std::signbit(x) && !zero) ? '-' : (plus ? '+' : 0);
    // Mantissa length: k <= 0: [0].{-k zeros}{sig digits}; k > 0: {k digits}.{sig-k digits}.
    int mant = k <= 0 ? 1 + 1 + (-k) + sig : sig + 1;
    int len = (sign ? 1 : 0) + mant + exLen;
    bool leadZero = k <= 0;
    if (len > w && leadZero) {
        leadZero = false;
        --len;
    }
    if (len > w) return stars(out, w);
    out.append(static_cast<std::size_t>(w - len), ' ');
    if (sign) out += sign;
    if (k <= 0) {
        if (leadZero) out += '0';
        out += '.';
        out.append(static_cast<std::size_t>(-k), '0');
        out.append(dig, static_cast<std::size_t>(sig));
    } else {
        out.append(dig, static_cast<std::size_t>(k));
        out += '.';
        out.append(dig + k, static_cast<std::size_t>(sig - k));
    }
    out.append(ex, static_cast<std::size_t>(exLen));
}

void editGeneral(std::string& out, double x, int w, int d, int e, int scale, bool plus) {
    out.clear();
    if (!std::isfinite(x)) return nonFinite(out, x, w, plus);
    const int n = e > 0 ? e + 2 : 4;
    const double a = std::fabs(x);
    int decimals = -1;
    if (a == 0.0) {
        if (d > 0) decimals = d - 1;
    } else if (d > 0 && d <= 60) {
        char dig[96];
        int X = 0;
        sigDigits(a, d, dig, X);
        if (X >= 0 && X <= d) decimals = d - X;
    }
    if (decimals < 0) return editExponent(out, x, w, d, e, scale, 'E', plus);
    if (w - n < 1) return stars(out, w);
    editFixed(out, x, w - n, decimals, 0, plus);
    if (out[0] == '*') return stars(out, w);
    out.append(static_cast<std::size_t>(n), ' ');
}

void editChars(std::string& out, std::string_view s, int w) {
    out.clear();
    if (static_cast<std::size_t>(w) > s.size()) {
        out.append(static_cast<std::size_t>(w) - s.size(), ' ');
        out.append(s);
    } else {
        out.append(s.substr(0, static_cast<std::size_t>(w)));
    }
}

void editLogical(std::string& out, bool v, int w) {
    out.assign(static_cast<std::size_t>(w - 1), ' ');
    out += v ? 'T' : 'F';
}

namespace {

[[noreturn]] void badField(std::string_view field, std::string_view what, std::string_view desc) {
    std::string m = "\"";
    m.append(field);
    m += "\" is not ";
    m.append(what);
    m += " (";
    m.append(desc);
    m += ")";
    throw RecordError(m);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

long long readInteger(std::string_view field, bool blankZero, std::string_view desc) {
    std::size_t i = 0, n = field.size();
    while (i < n && isBlank(field[i])) ++i;
    if (i == n) return 0;
    bool neg = false;
    if (field[i] == '+' || field[i] == '-') {
        neg = field[i] == '-';
        ++i;
    }
    // Trailing blanks count as zeros only under BZ; find where the digits end.
    std::size_t end = n;
    if (!blankZero)
        while (end > i && isBlank(field[end - 1])) --end;
    unsigned long long v = 0;
    bool any = false;
    for (; i < end; ++i) {
        char c = field[i];
        if (isBlank(c)) {
            if (!blankZero) continue;
            c = '0';
        }
        if (c < '0' || c > '9') badField(field, "an integer", desc);
        int digit = c - '0';
        any = true;
        v = v * 10 + static_cast<unsigned>(digit);
        if (v > 9223372036854775807ULL) badField(field, "an integer in range", desc);
    }
    if (!any) badField(field, "an integer", desc);
    return neg ? -static_cast<long long>(v) : static_cast<long long>(v);
}

double readReal(std::string_view field, int d, int scale, bool blankZero, std::string_view desc) {
    std::size_t i = 0, n = field.size();
    while (i < n && isBlank(field[i])) ++i;
    if (i == n) return 0.0;
    std::size_t end = n;
    if (!blankZero)
        while (end > i && isBlank(field[end - 1])) --end;

    bool neg = false;
    if (field[i] == '+' || field[i] == '-') {
        neg = field[i] == '-';
        ++i;
    }
    // Mantissa digits (leading zeros dropped) and the count of digits after the point.
    char mant[128];
    int nm = 0, afterPoint = 0, dropped = 0;
    bool point = false, anyDigit = false;
    for (; i < end; ++i) {
        char c = field[i];
        if (isBlank(c)) {
            if (!blankZero) continue;
            c = '0';
        }
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (point) ++afterPoint;
            if (nm == 0 && c == '0') continue;
            if (nm < 100)
                mant[nm++] = c;
            else
                ++dropped;  // digits beyond 100 only shift the value (for a field this wide)
            continue;
        }
        if (c == '.') {
            if (point) badField(field, "a number", desc);
            point = true;
            continue;
        }
        break;
    }
    if (!anyDigit) badField(field, "a number", desc);

    long expVal = 0;
    bool hasExp = false;
    if (i < end) {
        char c = field[i];
        char u = static_cast<char>(c & ~0x20);
        if (u == 'E' || u == 'D' || u == 'Q') {
            ++i;
            while (i < end && isBlank(field[i]) && !blankZero) ++i;
        } else if (c != '+' && c != '-') {
            badField(field, "a number", desc);
        }
        bool eneg = false;
        if (i < end && (field[i] == '+' || field[i] == '-')) {
            eneg = field[i] == '-';
            ++i;
        }
        bool anyExp = false;
        for (; i < end; ++i) {
            char ch = field[i];
            if (isBlank(ch)) {
                if (!blankZero) continue;
                ch = '0';
            }
            if (ch < '0' || ch > '9') badField(field, "a number", desc);
            anyExp = true;
            if (expVal < 100000) expVal = expVal * 10 + (ch - '0');
        }
        if (!anyExp) badField(field, "a number", desc);
        hasExp = true;
        if (eneg) expVal = -expVal;
    }
    if (nm == 0) return neg ? -0.0 : 0.0;

    long e10 = expVal + dropped - (point ? afterPoint : d);
    if (!hasExp) e10 -= scale;
    char text[160];
    std::memcpy(text, mant, static_cast<std::size_t>(nm));
    int len = nm;
    text[len++] = 'e';
    auto r = std::to_chars(text + len, text + sizeof text, e10);
    double v = 0.0;
    auto res = std::from_chars(text, r.ptr, v);
    if (res.ec == std::errc::result_out_of_range) {
        if (e10 + nm > 0) badField(field, "a number in range", desc);
        v = 0.0;  // underflow reads as zero
    } else if (res.ec != std::errc()) {
        badField(field, "a number", desc);
    }
    return neg ? -v : v;
}

bool readLogical(std::string_view field, std::string_view desc) {
    std::size_t i = 0;
    while (i < field.size() && isBlank(field[i])) ++i;
    if (i < field.size() && field[i] == '.') ++i;
    if (i < field.size()) {
        char u = static_cast<char>(field[i] & ~0x20);
        if (u == 'T') return true;
        if (u == 'F') return false;
    }
    badField(field, "a logical value", desc);
}

namespace {

template <class T>
void appendShortestT(std::string& out, T v) {
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-Infinity" : "Infinity";
        return;
    }
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    for (char* p = buf; p < r.ptr; ++p)
        if (*p == 'e') *p = 'E';
    out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

}  // namespace

void appendShortest(std::string& out, float v) { appendShortestT(out, v); }
void appendShortest(std::string& out, double v) { appendShortestT(out, v); }

}  // namespace morv::rec
