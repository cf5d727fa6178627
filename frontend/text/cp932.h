// cp932.h - code page 932 (Japanese ANSI) conversion and byte-measured text.
//
// Conventions
//  * Texts inside the program are UTF-8; files of the front end are code page 932. Widths of
//    card fields and title columns are counted in bytes of code page 932 (a full-width
//    character is 2 bytes, ASCII and half-width katakana are 1 byte).
//  * Encoding never fails: a character that code page 932 cannot hold becomes "?", as the
//    platform's ANSI conversion does. Decoding never fails either: a byte sequence that is not
//    code page 932 (for instance a lead byte cut off from its trail byte) becomes U+FFFD.
//  * Character counts are counts of Unicode code points.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morv::text {

// UTF-8 text -> code page 932 bytes; unrepresentable characters become "?".
std::string toCp932(std::string_view utf8);

// Code page 932 bytes -> UTF-8 text; invalid or incomplete sequences become U+FFFD.
std::string fromCp932(std::string_view bytes);

// Code page 932 bytes -> UTF-8 text for a person to read in a message, one piece per character:
// a control byte, and a byte that begins no character of code page 932 (a lead byte without its
// trail byte among them), is shown as its code, "<0x07>"; everything else is decoded.
std::vector<std::string> legibleFromCp932(std::string_view bytes);
// The same as one text, cut to its first maxChars characters (a code counts as one) followed by
// "…" when there are more.
std::string legibleText(std::string_view bytes, std::size_t maxChars);

// Number of bytes of the text in code page 932.
int ansiLen(std::string_view utf8);

// The longest leading part of whole characters whose code page 932 length is at most maxBytes.
std::string cutToBytes(std::string_view utf8, int maxBytes);

// The text cut to at most width bytes (whole characters), then blanks up to exactly width bytes.
std::string padToBytes(std::string_view utf8, int width);

// The first n characters of the text (all of it when it is shorter).
std::string leftChars(std::string_view utf8, int n);

// Number of characters of the text.
int charCount(std::string_view utf8);

// The text without its leading and trailing blanks (" " only; tabs and full-width blanks stay).
// Works on UTF-8 and on code page 932 bytes alike: no multi-byte character holds the byte 0x20.
std::string trimBlanks(std::string_view text);

}  // namespace morv::text
