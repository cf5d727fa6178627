// edit.h - one field of a formatted record: numbers to text (output) and text to numbers (input).
//
// Output conventions
//  * Every output edit writes exactly w characters into `out` (cleared first), right-aligned.
//  * A value that does not fit fills its field with w asterisks.
//  * Rounding is to nearest; a value exactly halfway between two results rounds away from zero
//    (0.125 with F5.2 gives " 0.13").
//  * A value that rounds to zero is written without a minus sign ("-0.0001" with F6.2 gives "  0.00").
//  * The zero before the decimal point of a magnitude below 1 is written only when the field has
//    room for it (F4.3 of 0.5 gives ".500", F5.3 gives "0.500").
//  * E editing: 0.ddddE+xx; an exponent of three digits drops the letter (0.1000+100); with Ee the
//    exponent has e digits after its sign. kP scales as usual (1PE12.4 gives 1.2345E+00 forms).
//  * G editing uses F editing (followed by 4 blanks, or e+2 with Ee) when the value rounded to d
//    significant digits lies in [0.1, 10**d), or is zero, and E editing otherwise.
//  * Non-finite values are written "NaN", "Inf" or "Infinity" with their sign, when they fit.
// Input conventions
//  * Fields are the columns as they stand (the caller pads a short line with blanks).
//  * Numeric fields: leading and trailing blanks are ignored; embedded blanks are ignored (BN) or
//    taken as zeros (BZ); an all-blank field is 0; a sign is allowed.
//  * Real fields: a decimal point where written, otherwise d implied decimals; an exponent written
//    as E, D or Q with an optional sign, or as a bare sign (1.5+3); kP divides by 10**k when the
//    field has no exponent.
//  * Anything else throws RecordError describing the field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morv::rec {

void editInteger(std::string& out, long long v, int w, int m, bool hasM, bool plus);
void editFixed(std::string& out, double x, int w, int d, int scale, bool plus);
// letter is 'E' or 'D'; e = 0 means no exponent width given.
void editExponent(std::string& out, double x, int w, int d, int e, int scale, char letter, bool plus);
void editGeneral(std::string& out, double x, int w, int d, int e, int scale, bool plus);
// A editing: right-aligned in w when shorter, the leftmost w characters when longer.
void editChars(std::string& out, std::string_view s, int w);
void editLogical(std::string& out, bool v, int w);

// Input. `field` is the text of the w columns; `desc` names the descriptor for messages ("I5").
long long readInteger(std::string_view field, bool blankZero, std::string_view desc);
double readReal(std::string_view field, int d, int scale, bool blankZero, std::string_view desc);
bool readLogical(std::string_view field, std::string_view desc);

// Shortest text that reads back to the same value ("0.1", "1E-05", "123456790"), with an
// upper-case exponent letter; "NaN", "Infinity", "-Infinity" for non-finite values.
// Appends to `out`.
void appendShortest(std::string& out, float v);
void appendShortest(std::string& out, double v);

}  // namespace morv::rec
