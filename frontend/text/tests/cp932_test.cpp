// Code page 932 conversion and byte-measured text.
#include "text/cp932.h"

#include <gtest/gtest.h>

#include <optional>

namespace morv::text {
namespace {

// "波形～ｱｲｳ": 波 and 形 are double-byte, the full-width tilde U+FF5E is 0x81 0x60 in code page
// 932, and half-width katakana are single bytes 0xB1 0xB2 0xB3.
const std::string kMixed = "\xE6\xB3\xA2\xE5\xBD\xA2\xEF\xBD\x9E\xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBD\xB3";

TEST(Cp932, RoundTripWithFullWidthTildeAndHalfWidthKatakana) {
    const std::string bytes = toCp932(kMixed);
    EXPECT_EQ(bytes, "\x94\x67\x8C\x60\x81\x60\xB1\xB2\xB3");
    EXPECT_EQ(fromCp932(bytes), kMixed);
    EXPECT_EQ(ansiLen(kMixed), 9);
    EXPECT_EQ(charCount(kMixed), 6);
    EXPECT_EQ(ansiLen("MORVENTA analysis data"), 22);
}

TEST(Cp932, UnrepresentableAndBrokenSequencesAreReplacedNotFatal) {
    EXPECT_EQ(toCp932("a\xF0\x9F\x98\x80" "b"), "a?b");  // an emoji has no code page 932 form
    EXPECT_EQ(toCp932("\xE2\x82\xAC"), "?");              // nor has the euro sign
    EXPECT_EQ(fromCp932("ab\x82"), "ab\xEF\xBF\xBD");     // a lead byte cut from its trail byte
    EXPECT_EQ(fromCp932("\xA0"), "\xEF\xBF\xBD");
}

// What code page 932 holds as itself: ASCII, Japanese, the full-width tilde and half-width
// katakana, and a "?" typed as such; not é, an emoji or the euro sign, which it has no code for,
// nor the wave dash U+301C and the yen sign, which it writes but reads back as the full-width
// tilde and a backslash, nor a byte that is no UTF-8. A message names the character and its code.
TEST(Cp932, TheFirstCharacterThatDoesNotReadBackIsFoundAndNamed) {
    const struct {
        const char* name;
        std::string text;
        std::optional<std::string> found;
        std::string named;
    } cases[] = {
        {"ascii", "/home/user/case 1?.dat", std::nullopt, ""},
        {"japanese", kMixed + "データ／１", std::nullopt, ""},
        {"e acute", "café ü", "é", "「é」（U+00E9）"},
        {"emoji", "a😀", "😀", "「😀」（U+1F600）"},
        {"euro", "€", "€", "「€」（U+20AC）"},
        {"wave dash", "地震〜", "〜", "「〜」（U+301C）"},
        {"yen sign", "C:¥", "¥", "「¥」（U+00A5）"},
        {"a byte that is no utf-8", "caf\xE9", "\xE9", "<0xE9>"},
        // a control character splits a line of the file or shifts the fields of a card after it
        {"tab", "2.5\t2.0", "\t", "<0x09>"},
        {"line feed", "(5E15.6)\n", "\n", "<0x0A>"},
        {"carriage return", "title\r\n", "\r", "<0x0D>"},
        {"escape", "\x1B[0m", "\x1B", "<0x1B>"},
        {"delete", "a\x7F", "\x7F", "<0x7F>"},
        {"the first of two", "é\t", "é", "「é」（U+00E9）"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(FirstCharNotInCp932(k.text), k.found) << k.name;
        if (k.found) {
            EXPECT_EQ(NamedChar(*k.found), k.named) << k.name;
        }
    }
}

// A writer's texts pass through; the first one that cannot be written is remembered with what
// it is, and later ones do not replace it.
TEST(Cp932, AWritersTextsRememberTheFirstThatCannotBeWritten) {
    Cp932Texts texts;
    EXPECT_EQ(texts("plain", "A"), "plain");
    EXPECT_FALSE(texts.refusal());
    EXPECT_EQ(texts("café", "タイトル"), "café");
    texts("😀", "C");
    texts.refuse("D");
    ASSERT_TRUE(texts.refusal());
    EXPECT_EQ(*texts.refusal(), "タイトルの「é」（U+00E9）はシフトJISのファイルに書けない文字です");
}

// A control character is refused as no line of a file can hold it, named by what it does and
// its code; blanks and full-width blanks are text.
TEST(Cp932, AWritersTextsRefuseAControlCharacterNamingIt) {
    const struct {
        std::string text;
        std::optional<std::string> refusal;
    } cases[] = {
        {"  Title　with blanks ", std::nullopt},
        {"Title\twith a tab", "タイトルのタブ<0x09>はファイルの１行に書けない制御文字です"},
        {"Title\n", "タイトルの改行<0x0A>はファイルの１行に書けない制御文字です"},
        {"Title\r\n", "タイトルの改行<0x0D>はファイルの１行に書けない制御文字です"},
        {"Title\x07", "タイトルの<0x07>はファイルの１行に書けない制御文字です"},
    };
    for (const auto& k : cases) {
        Cp932Texts texts;
        EXPECT_EQ(texts(k.text, "タイトル"), k.text);
        EXPECT_EQ(texts.refusal(), k.refusal) << k.text;
    }
}

// A one-line text keeps its first line, a number's cell its first cell; tabs of a text become
// blanks, other control characters go, blanks stay.
TEST(Cp932, AOneLineTextKeepsTheFirstLineAndANumberItsFirstCell) {
    const struct {
        std::string text;
        TabInLine tab;
        std::string kept;
    } cases[] = {
        {"2.5\t2.0\t3.0", TabInLine::Ends, "2.5"},
        {"1.5\n2.0\n3.0", TabInLine::Ends, "1.5"},
        {"12.5\r\n", TabInLine::Ends, "12.5"},
        {" 12.5 ", TabInLine::Ends, " 12.5 "},
        {"SITE\tA\r\nsecond", TabInLine::Blank, "SITE A"},
        {"(5E15.6)\n", TabInLine::Blank, "(5E15.6)"},
        {"a\x07" "b\x7F" "c\u0085d", TabInLine::Blank, "abc"},
        {"a\u2028b", TabInLine::Blank, "a"},
        {"地震\u0090波", TabInLine::Blank, "地震波"},
        {"液状化　解析", TabInLine::Blank, "液状化　解析"},
    };
    for (const auto& k : cases) EXPECT_EQ(OneLineText(k.text, k.tab), k.kept) << k.text;
}

// Legible text for a message: control bytes and bytes that begin no character of code page 932
// become their codes, one piece each; a lead byte whose trail byte is not one is shown alone and
// the byte after it read on its own.
TEST(Cp932, LegibleTextShowsControlAndForeignBytesAsTheirCodes) {
    using Pieces = std::vector<std::string>;
    const struct {
        const char* name;
        std::string bytes;
        Pieces pieces;
    } cases[] = {
        {"ascii and double-byte", "1.5\x82\xA0", {"1", ".", "5", "\xE3\x81\x82"}},
        {"control bytes", std::string("\x07\x00\x1A\x7F", 4), {"<0x07>", "<0x00>", "<0x1A>", "<0x7F>"}},
        {"half-width katakana", "\xB1", {"\xEF\xBD\xB1"}},
        {"bytes of no character", "\x80\xA0\xFD\xFF", {"<0x80>", "<0xA0>", "<0xFD>", "<0xFF>"}},
        {"lead byte at the end", "a\x82", {"a", "<0x82>"}},
        {"lead byte before a byte that is no trail", "\x82" "1", {"<0x82>", "1"}},
        {"lead byte before a control byte", "\x82\x09", {"<0x82>", "<0x09>"}},
    };
    for (const auto& k : cases) EXPECT_EQ(legibleFromCp932(k.bytes), k.pieces) << k.name;
}

TEST(Cp932, CuttingAndPaddingNeverSplitADoubleByteCharacter) {
    const std::string aiu = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86";  // あいう, 2 bytes each
    EXPECT_EQ(cutToBytes(aiu, 5), "\xE3\x81\x82\xE3\x81\x84");
    EXPECT_EQ(cutToBytes(aiu, 6), aiu);
    EXPECT_EQ(cutToBytes(aiu, 1), "");
    EXPECT_EQ(padToBytes(aiu, 5), "\xE3\x81\x82\xE3\x81\x84 ");
    EXPECT_EQ(ansiLen(padToBytes(aiu, 5)), 5);
    EXPECT_EQ(padToBytes("ab", 4), "ab  ");
    EXPECT_EQ(leftChars(aiu, 2), "\xE3\x81\x82\xE3\x81\x84");
    EXPECT_EQ(leftChars("abc", 5), "abc");
}

TEST(Cp932, TrimBlanksRemovesOnlyOrdinaryBlanksAtTheEnds) {
    struct Case { std::string text, trimmed; };
    const Case cases[] = {
        {"  (8F10.2)  ", "(8F10.2)"},
        {"a b", "a b"},                                        // inner blanks stay
        {"    ", ""},
        {"", ""},
        {"\tx\t", "\tx\t"},                                 // tabs are not blanks here
        {"\xE3\x80\x80波形\xE3\x80\x80 ", "\xE3\x80\x80波形\xE3\x80\x80"},  // full-width blanks stay
        {toCp932(" 波形 "), toCp932("波形")},                // code page 932 bytes alike
    };
    for (const Case& c : cases) EXPECT_EQ(trimBlanks(c.text), c.trimmed) << c.text;
}

}  // namespace
}  // namespace morv::text
