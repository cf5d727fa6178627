// number_text.h - how the front end reads numbers from texts and writes them as texts.
//
// Conventions
//  * Reading: the leading number of a text. Blanks (spaces) anywhere are ignored, "." is always
//    the decimal point whatever the desktop's locale, a sign and an exponent written with E or D
//    are understood, the number ends at the first character that cannot belong to it, and a
//    text that does not begin with a number reads as 0. A tab, a carriage return or a line feed
//    is no blank: it ends the number, so the cells of a spreadsheet row or the lines of a column
//    never run together into one ("2.5<Tab>2.0" reads 2.5, "12.5<CR><LF>" 12.5, "<Tab>2.0" 0).
//  * The full-width forms an input method types in its wide mode read as their ASCII forms: the
//    digits ０ to ９, the point ．, the signs ＋, － and −, the exponent letters Ｅ ｅ Ｄ ｄ, and the
//    ideographic space as a blank ("１２．５" reads 12.5). Texts are UTF-8.
//  * Words ("inf", "nan") are told apart in ASCII, never by the locale's case rules.
//  * Whole numbers of 16 and 32 bits are rounded to the nearest whole number with halves going
//    to the even neighbour (2.5 -> 2, 3.5 -> 4); a value outside the type is reported.
//  * Decimal text of a value: single-precision values carry 7 significant digits, double
//    values 15; the value is rounded to that many digits and trailing zeros are dropped.
//  * General text (boxes and grid cells): no blanks, a zero before a leading decimal point
//    (0.5), exponent form E+dd / E-dd when the decimal exponent is below -4 or reaches the
//    digit count (1E-05, 1.234568E+07).
//  * Print form (files written by print statements): a blank or "-", the general text without
//    the zero before the decimal point (.5, -.25), then one blank.
//  * Print zones: 14 columns, zones begin at columns 1, 15, 29, ...; a move to the next zone
//    pads with blanks to the start of the first zone that begins after the text written so far
//    (a text that fills its zone exactly is followed directly by the next zone; on an empty
//    line the move goes to column 15).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morv::text {

// The leading number of the text, as described above. A number beyond the double range reads
// as an infinity of its sign when it is too large and as 0 when it is too small, so a caller
// that needs a finite value checks std::isfinite.
double leadingNumber(std::string_view text);

// Whether the text begins with a number that leadingNumber reads (after blanks, a sign, then a
// digit or a decimal point followed by a digit); a text that reads 0 for want of a number
// ("", ".", "-", "inf", "nan") does not.
bool beginsWithNumber(std::string_view text);

// leadingNumber, except that a text naming an infinity or "not a number" ("inf", "-Inf", "nan"
// in any ASCII case, with blanks around and a sign, and nothing else before a tab or a line end)
// reads as that value: the texts the program shows for such values read back as themselves,
// never as 0.
double leadingNumberOrNonFinite(std::string_view text);

// The number when the whole text is one (blanks around it allowed): a sign, digits with an
// optional decimal point ".", an optional exponent with E or D and at least one digit; its
// value as leadingNumber reads it. Nothing for an empty text or any other character (a tab or
// a line end among them).
std::optional<double> wholeNumber(std::string_view text);

// The text with the full-width forms of a number's characters replaced by their ASCII forms, as
// the readers above take them; every other character stays. A window that keeps a typed text
// where it shows a value shows it so.
std::string asciiNumberForms(std::string_view text);

// Nearest whole number, halves to even; nothing when the result does not fit the type
// (or the value is not finite).
std::optional<std::int16_t> roundToInt16(double v);
std::optional<std::int32_t> roundToInt32(double v);

// The decimal digits of a value: value = 0.D x 10^pointPos with D the digit string without
// leading or trailing zeros ("" for zero), i.e. the decimal point lies after pointPos digits.
struct DecimalText {
    bool negative = false;
    bool finite = true;
    std::string digits;
    int pointPos = 0;
};

// The value rounded to 7 (single) or 15 (double) significant digits, or the exact digits of a
// whole number.
DecimalText decimalOf(float v);
DecimalText decimalOf(double v);
DecimalText decimalOfWhole(long long v);

// General text of boxes and grid cells.
std::string generalText(const DecimalText& d, int maxDigits);
std::string generalSingle(float v);
std::string generalDouble(double v);
// General text with the 7 significant digits of single precision, of a value computed in double
// from single-precision values that may lie beyond the single range ("3.412345E+38").
std::string generalSingleDigits(double v);
std::string generalWhole(long long v);

// Print form: sign position, text, trailing blank (" .5 ", "-2.17 ", " 40 ").
std::string printSingle(float v);
std::string printWhole(long long v);

// One line of print-zone output.
class PrintLine {
public:
    static constexpr int kZoneWidth = 14;

    // Appends the text as it stands (ASCII; one character per column).
    PrintLine& add(std::string_view s);
    // Moves to the start of the next print zone (the comma of a print statement).
    PrintLine& nextZone();
    const std::string& str() const { return line_; }

private:
    std::string line_;
};

}  // namespace morv::text
