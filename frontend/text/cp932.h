// cp932.h - code page 932 (Japanese ANSI) conversion and byte-measured text.
//
// Conventions
//  * Texts inside the program are UTF-8; files of the front end are code page 932. Widths of
//    card fields and title columns are counted in bytes of code page 932 (a full-width
//    character is 2 bytes, ASCII and half-width katakana are 1 byte).
//  * Encoding never fails: a character that code page 932 cannot hold becomes "?", as the
//    platform's ANSI conversion does. Decoding never fails either: a byte sequence that is not
//    code page 932 (for instance a lead byte cut off from its trail byte) becomes U+FFFD.
//  * A file that must read back never takes that "?": its writer passes each text through
//    Cp932Texts and writes nothing when one holds a character that does not come back as itself.
//    Nor does it take a control character (a tab, a line break, below U+0020 or U+007F): each
//    text of such a file is one line, read back as a line or as the fields of a card.
//  * Character counts are counts of Unicode code points.
#pragma once

#include <optional>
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

// The first character of the text that a line of a code page 932 file does not hold as itself:
// one code page 932 has no code for ("é", an emoji), one that reads back as another ("〜" U+301C
// comes back as "～" U+FF5E, "¥" as a backslash), a byte that begins no UTF-8 character, or a
// control character (a tab, a line feed, a carriage return, U+0000 to U+001F and U+007F), which
// would split the line or shift the fields after it. Nothing when the whole text reads back as
// it is.
std::optional<std::string> FirstCharNotInCp932(std::string_view utf8);

// What a one-line text keeps of a text that may hold line ends and tabs (a spreadsheet's cells, a
// line copied with its line end, a line another program wrote): its first line, up to the first
// line end (CR, LF, VT, FF, U+0085, U+2028, U+2029); of that, up to its first tab where a tab
// ends the text (a number's cell), else with each tab made a blank; any other control character
// dropped. Blanks stay. A text without a control character comes back as it is.
enum class TabInLine { Blank, Ends };
std::string OneLineText(std::string_view utf8, TabInLine tab = TabInLine::Blank);

// A character as a message names it: "「é」（U+00E9）"; a byte that is no UTF-8, and a control
// character, as its code: "<0xE9>", "<0x09>".
std::string NamedChar(std::string_view ch);

// What a writer of a code page 932 file that must read back does with its texts: each passes
// through unchanged, and the first one holding a character that code page 932 does not hold as
// itself is remembered with the name of what it is, so that the writer writes nothing and says
// why instead of writing "?" in its place.
class Cp932Texts {
public:
    // Passes the text through; remembers the first that cannot be written.
    const std::string& operator()(const std::string& utf8, std::string_view what);
    // Remembers a refusal of the writer's own (the first one counts).
    void refuse(std::string why);
    // Why the file cannot be written ("タイトルの「é」（U+00E9）はシフトJISのファイルに書けない
    // 文字です", "タイトルのタブ<0x09>はファイルの１行に書けない制御文字です"); nothing when
    // every text can be.
    const std::optional<std::string>& refusal() const { return refusal_; }

    // The refusal's text for the character ch of what (one that FirstCharNotInCp932 found).
    static std::string Refusal(std::string_view what, std::string_view ch);

private:
    std::optional<std::string> refusal_;
};

}  // namespace morv::text
