// format_pattern.h - numbers in picture patterns ("0.000", "00", "####.0", "0.00E+00", ...).
//
// Conventions
//  * A pattern is: literal characters, the number part, literal characters (a literal before
//    the number part cannot contain "0", "#" or "."; thousands separators are not supported).
//    A pattern without digit places is returned as it stands. The number part
//    holds digit places before the decimal point, an optional ".", digit places after it, and
//    an optional exponent "E+" / "E-" (or "e+" / "e-") followed by zeros.
//  * "0" is a digit place that is always shown, "#" one shown only when significant. Before the
//    point all digits of the value are shown even when there are fewer places; "#" places
//    after the point drop trailing zeros. The "." is always written when the pattern has it
//    (40 in "#0.##" gives "40."). With "E+" the exponent always carries its sign, with "E-" only
//    when negative; it has at least as many digits as zeros follow the sign.
//  * The value is rounded to the shown digits with halves away from zero, on its decimal text
//    (7 significant digits for single precision, 15 for double), so 2.675f in "0.00" gives 2.68.
//  * A negative value gets "-" in front of the whole result, unless it rounds to zero.
//  * Literal characters outside the number part are written as they stand.
#pragma once

#include <string>
#include <string_view>

#include "text/number_text.h"

namespace morv::text {

// A pattern parsed once, for formatting many values with it (the columns of a result table).
// Its texts are those of formatDecimal with the pattern it was made from.
class FormatPattern {
public:
    explicit FormatPattern(std::string_view pattern);
    std::string format(const DecimalText& d) const;
    // Appends the text of the value to `out`.
    void appendTo(std::string& out, const DecimalText& d) const;
    void appendSingle(std::string& out, float v) const { appendTo(out, decimalOf(v)); }
    void appendDouble(std::string& out, double v) const { appendTo(out, decimalOf(v)); }

private:
    std::string text_;  // the pattern as given: the result when it has no digit places
    std::string prefix_, suffix_;
    std::string intPlaces_;   // '0' / '#' before the point
    int minIntDigits_ = 0;    // whole digits always shown: the places from the first '0' on
    std::string fracPlaces_;  // '0' / '#' after the point
    bool hasNumber_ = false;
    bool hasPoint_ = false;
    bool hasExponent_ = false;
    char expLetter_ = 'E';
    bool expAlwaysSign_ = false;  // "E+" rather than "E-"
    int expDigits_ = 0;
};

std::string formatDecimal(const DecimalText& d, std::string_view pattern);
std::string formatSingle(float v, std::string_view pattern);
std::string formatDouble(double v, std::string_view pattern);
std::string formatWhole(long long v, std::string_view pattern);

// Fixed-width label of a whole number: x formatted with the pattern, blanks removed; when that
// is longer than the pattern it is returned whole, otherwise right-aligned in the pattern's
// width. FormatFit(3, "00") = "03", (123, "00") = "123".
std::string FormatFit(double x, std::string_view pattern);

}  // namespace morv::text
