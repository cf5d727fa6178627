// card_fields.h - right-aligned fixed-width number fields of the input deck cards.
//
// Conventions
//  * A field is a text of exactly `width` columns (bytes), numbers right-aligned, blanks in
//    front. The engine reads these columns with I and F edit descriptors.
//  * Integer field: the decimal digits ("-" for a negative value); "*" in every column when the
//    digits do not fit.
//  * Real field (single precision): the plain decimal text with its point always written
//    ("2.17", "40.", "0."); when that is too wide, fewer decimals ("163.8", ".0025"), and for
//    magnitudes that cannot be shown that way the exponent form "0.0000E+00" (width 10,
//    "0.000E+00" for negative values) or "*****" (width 5). A zero in a width-10 field is
//    written "0.0000E+00".
//  * Safe form: a real field never spills over its width. When the rules above still give a
//    text longer than the field (a width-5 value that rounds up to 1000.0, a width-10 value of
//    nine or more whole digits, a width-5 value below 0.001), decimals are dropped while that
//    helps; a whole number is then written without its point ("12345" in width 5); then the
//    exponent form with as many mantissa digits as fit is used when it still
//    holds the value exactly ("1E-04" for 0.0001 in width 5); else "*" in every column, which
//    the engine refuses with a clear error instead of reading shifted columns.
#pragma once

#include <string>

namespace morv::text {

std::string intField(long long v, int width);
std::string realField(float v, int width);

}  // namespace morv::text
