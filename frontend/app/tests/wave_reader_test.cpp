// Tests of the format-to-mask translation, the field table and the wave reading.
#include "app/wave_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace morv::app {
namespace {

using Fields = std::vector<std::pair<int, int>>;  // (first column, width)

Fields FieldsOf(const std::string& format, int* error) {
    const WaveMask m = FormatToMask(format);
    *error = m.error;
    if (m.error) return {};
    const WaveFieldTable t = FieldTable(m.mask);
    *error = t.error;
    Fields out;
    for (const WaveField& f : t.fields) out.emplace_back(f.first, f.width);
    return out;
}

Fields Even(int first, int width, int n) {
    Fields f;
    for (int i = 0; i < n; ++i) f.emplace_back(first + i * width, width);
    return f;
}

// Formats and the fields they give; the columns follow from adding up the widths by hand.
TEST(FormatToMask, FieldsOfFormats) {
    struct Case {
        const char* format;
        int error;
        Fields fields;
    };
    const std::vector<Case> cases = {
        {"(8F10.2)", 0, Even(1, 10, 8)},                 // 1, 11, ..., 71
        {"(2X,6E12.4)", 0, Even(3, 12, 6)},              // 3, 15, 27, 39, 51, 63
        {"(2(3X,F7.1))", 0, {{4, 7}, {14, 7}}},          // 000 + 7 columns, twice
        {"(5e15.6)", 0, Even(1, 15, 5)},                 // lower-case letters
        {"(5HHELLO,F5.1)", 0, {{6, 5}}},                 // 5H + five characters: five skipped columns
        {"(3X,2A4,F8.3)", 0, {{12, 8}}},                 // 3 + 2 x 4 skipped columns
        {"(I5,1X,F10.0)", 0, {{1, 5}, {7, 10}}},         // 1X is one skipped column
        {"(F,F1,F0)", 0, {{1, 1}, {2, 1}, {3, 1}}},      // no width or below 2: one column
        {"(2I3,/,4F5.2)", 0, {{1, 3}, {4, 3}, {7, 5}, {12, 5}, {17, 5}, {22, 5}}},  // "/" is ignored
        {"(2I3/4F5.2)", 0, {{1, 3}, {4, 3}}},  // the width text of I runs to the next "," or ")"
        {"(G12.4)", kWaveNoField, {}},                   // G is not a descriptor here
        {"(8F10.2", kWaveBadDescriptor, {}},             // no closing parenthesis after the last descriptor
        {"8F10.2", kWaveBadDescriptor, {}},              // no parentheses at all
        {"(F5))", kWaveNoField, {}},                     // ")" with none open empties the mask
        {"(F5)))", kWaveSubscript, {}},                  // and one more has no level to close
        {"(101F1)", kWaveSubscript, {}},                 // 101 fields
        {"(100F1)", 0, Even(1, 1, 100)},                 // 100 fields are allowed
        {"(32768X,F5)", kWaveOverflow, {}},              // repeat count beyond 16 bits
        {"(32767X,F5)", 0, {{32768, 5}}},                // the largest count
        {"(F40000)", kWaveOverflow, {}},                 // width beyond 16 bits
        {"(F1E400)", kWaveOverflow, {}},                 // a width beyond any number
        {"(F-1E10)", kWaveOverflow, {}},                 // and one far below
        {"(F-5,F3)", 0, {{1, 1}, {2, 3}}},               // a negative width is below 2: one column
        {"", kWaveNoField, {}},
    };
    for (const Case& c : cases) {
        int error = -1;
        const Fields f = FieldsOf(c.format, &error);
        EXPECT_EQ(error, c.error) << c.format;
        EXPECT_EQ(f, c.fields) << c.format;
    }
}

// "1P8E10.3": the digits 1 and 8 make one pending count of 18, so P (ignored) does not end it.
TEST(FormatToMask, DigitsAcrossIgnoredLettersFormOneCount) {
    int error = -1;
    EXPECT_EQ(FieldsOf("(1P8E10.3)", &error), Even(1, 10, 18));
    EXPECT_EQ(error, 0);
}

TEST(FormatToMask, MaskText) {
    EXPECT_EQ(FormatToMask("(2X,F3.0,I1)").mask, "00211" "2");
    EXPECT_EQ(FormatToMask("(2(1X,F2))").mask, "021021");
}

TEST(FormatToMask, NestingLimit) {
    // nine parentheses open at once (levels 2..10) are allowed, ten are not
    int error = -1;
    EXPECT_EQ(FieldsOf("(((((((((F5)))))))))", &error), Fields({{1, 5}}));
    EXPECT_EQ(error, 0);
    FieldsOf("((((((((((F5))))))))))", &error);
    EXPECT_EQ(error, kWaveSubscript);
}

// Repeats that multiply into an absurd mask are refused by length, before the mask is built:
// 32767^4 x 5 columns would be some 5 x 10^18 bytes.
TEST(FormatToMask, AbsurdRepeatsRefusedBeforeBuilding) {
    EXPECT_EQ(FormatToMask("(32767(32767(32767(32767(F5)))))").error, kWaveMaskTooLong);
    EXPECT_EQ(FormatToMask("(9(9(9(9(9(9(9(9(32767X,F5)))))))))").error, kWaveMaskTooLong);
    // a huge inner group that a later ")" would discard is refused all the same
    EXPECT_EQ(FormatToMask("(32767(32767(32767X)))").error, kWaveMaskTooLong);
    // just inside the limit: 32 x 32767 skipped columns and one field
    const WaveMask m = FormatToMask("(32(32767X),F5)");
    EXPECT_EQ(m.error, 0);
    EXPECT_EQ(m.mask.size(), 32u * 32767u + 5u);
}

// Fixed-column lines of eight fields of ten columns, values i for i = first..last.
std::string Lines(int first, int last, int perLine = 8) {
    std::string s;
    int onLine = 0;
    for (int i = first; i <= last; ++i) {
        std::string v = std::to_string(i) + ".0";
        s += std::string(10 - v.size(), ' ') + v;
        if (++onLine == perLine) {
            s += "\r\n";
            onLine = 0;
        }
    }
    if (onLine) s += "\r\n";
    return s;
}

struct ReadCase {
    const char* name;
    std::string text;
    std::string format;
    int nskp;
    int ndata;
    int error;
    int count;
    bool changed;
    bool message;
};

TEST(ReadWaveFile, Cases) {
    const std::string header = "header line 1\r\nheader line 2\r\n";
    const std::vector<ReadCase> cases = {
        // 8 + 1 values for 9 wanted: all read, nothing said
        {"nine values on two lines", header + Lines(1, 9), "(8F10.2)", 2, 9, 0, 9, false, false},
        // five full lines for 50 wanted: the file ends before line 6
        {"file ends before a line", header + Lines(1, 40), "(8F10.2)", 2, 50, 0, 40, true, true},
        // third line holds 3 values: the fourth field begins after the line end, 16 + 3 = 19
        {"line ends before a field", header + Lines(1, 19), "(8F10.2)", 2, 24, 0, 19, true, true},
        // exactly the lines needed
        {"exact", header + Lines(1, 16), "  (8F10.2)  ", 2, 16, 0, 16, false, false},
        {"no header", Lines(1, 16), "(8F10.2)", 0, 16, 0, 16, false, false},
        // list-directed: 100 values, 120 wanted, lowered silently
        {"list-directed short", header + Lines(1, 100), "", 2, 120, 0, 100, true, false},
        {"list-directed commas", "1,2, 3\n4\r5 ,6", "   ", 0, 6, 0, 6, false, false},
        // more header lines than the file has
        {"header past the end", "one\r\ntwo\r\n", "(8F10.2)", 3, 5, kWavePastEnd, 0, false, false},
        {"header past the end, list", "one\r\n", "", 2, 5, kWavePastEnd, 0, false, false},
        // a value too large for single precision
        {"value too large", header + "   1.0E+39", "(8F10.2)", 2, 1, kWaveOverflow, 0, false, false},
        {"value too large for double", "1.0E+400", "", 0, 1, kWaveOverflow, 0, false, false},
        // formats that give no fields or cannot be measured
        {"no field", header + Lines(1, 8), "(G12.4)", 2, 8, kWaveNoField, 0, false, false},
        {"unclosed", header + Lines(1, 8), "(8F10.2", 2, 8, kWaveBadDescriptor, 0, false, false},
        {"too many fields", header + Lines(1, 8), "(101F1)", 2, 8, kWaveSubscript, 0, false, false},
        {"absurd format", header + Lines(1, 8), "(32767(32767(32767X)),F5)", 2, 8, kWaveMaskTooLong, 0, false,
         false},
    };
    for (const ReadCase& c : cases) {
        std::istringstream in(c.text);
        WaveBuffer buffer;
        const WaveReadResult r = ReadWaveFile(in, {c.format, c.nskp, c.ndata}, buffer);
        EXPECT_EQ(r.error, c.error) << c.name;
        if (c.error) continue;
        EXPECT_EQ(r.count, c.count) << c.name;
        EXPECT_EQ(r.ndataChanged, c.changed) << c.name;
        EXPECT_EQ(r.shrinkMessage, c.message) << c.name;
        for (int i = 1; i <= r.count; ++i) EXPECT_EQ(buffer(i), static_cast<float>(i)) << c.name << " value " << i;
        EXPECT_EQ(buffer.maxAbs, static_cast<float>(r.count)) << c.name;
    }
}

TEST(ReadWaveFile, FieldContents) {
    // a field of ten blanks reads 0 and does not end the data; six blanks and 1234 read 1234
    // (the two decimals of F10.2 are not applied); a field cut short by the line end is read
    // as far as it goes; the largest magnitude may be negative
    const std::string text = "      1234          " "   -2500.5" "    7\n";
    std::istringstream in(text);
    WaveBuffer buffer;
    const WaveReadResult r = ReadWaveFile(in, {"(8F10.2)", 0, 4}, buffer);
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(r.count, 4);
    EXPECT_FALSE(r.shrinkMessage);
    EXPECT_EQ(buffer(1), 1234.0f);
    EXPECT_EQ(buffer(2), 0.0f);
    EXPECT_EQ(buffer(3), -2500.5f);
    EXPECT_EQ(buffer(4), 7.0f);
    EXPECT_EQ(buffer.maxAbs, 2500.5f);
}

TEST(ReadWaveFile, LineEnds) {
    // CR LF, LF and CR alone all end a line
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        const std::string text = std::string("h") + eol + "       1.0       2.0" + eol + "       3.0" + eol;
        std::istringstream in(text);
        WaveBuffer buffer;
        const WaveReadResult r = ReadWaveFile(in, {"(2F10.0)", 1, 3}, buffer);
        ASSERT_EQ(r.error, 0);
        EXPECT_EQ(r.count, 3);
        EXPECT_EQ(buffer(3), 3.0f);
    }
}

TEST(ReadWaveFile, BufferKeepsEntriesBeyondTheRead) {
    WaveBuffer buffer;
    buffer(3) = 99.0f;
    buffer.maxAbs = 50.0f;
    std::istringstream in("4 -5");
    const WaveReadResult r = ReadWaveFile(in, {"", 0, 2}, buffer);
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(buffer(1), 4.0f);
    EXPECT_EQ(buffer(2), -5.0f);
    EXPECT_EQ(buffer(3), 99.0f);
    EXPECT_EQ(buffer.maxAbs, 5.0f);  // set back to 0 before the read
}

TEST(ReadWaveFile, MoreValuesThanTheBufferHolds) {
    std::string text;
    for (int i = 0; i <= WaveBuffer::kCapacity; ++i) text += "1\n";
    std::istringstream in(text);
    WaveBuffer buffer;
    EXPECT_EQ(ReadWaveFile(in, {"", 0, WaveBuffer::kCapacity + 1}, buffer).error, kWaveSubscript);
}

// A recorded motion: 4 header lines, then 4096 values five to a line, 15 columns each (the last
// line holds one value). The largest magnitude, -0.502749 (value 710), was found by reading the
// file with awk.
TEST(ReadWaveFile, RecordedMotion) {
    const std::string path = std::string(MORV_TEST_DATA) + "/NIS090.AT2";
    WaveBuffer buffer;
    WaveReadResult r = ReadWaveFileAt(path, {"(5E15.6)", 4, 4096}, buffer);
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(r.count, 4096);
    EXPECT_FALSE(r.ndataChanged);
    EXPECT_EQ(buffer(1), 0.233833e-06f);
    EXPECT_EQ(buffer(6), -0.377832e-06f);
    EXPECT_EQ(buffer(4096), 0.496963e-04f);
    EXPECT_EQ(buffer(710), -0.502749f);
    EXPECT_EQ(buffer.maxAbs, 0.502749f);

    // asking for 4100: the last line ends before its second field, 819 x 5 + 1 = 4096
    r = ReadWaveFileAt(path, {"(5E15.6)", 4, 4100}, buffer);
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(r.count, 4096);
    EXPECT_TRUE(r.ndataChanged);
    EXPECT_TRUE(r.shrinkMessage);
    EXPECT_EQ(ShrinkMessageText(r.count), "波形データ数を4096に縮小します");

    // list-directed reading of the same values (the header holds no numbers to skip past)
    r = ReadWaveFileAt(path, {"", 4, 5000}, buffer);
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(r.count, 4096);
    EXPECT_FALSE(r.shrinkMessage);
    EXPECT_EQ(buffer(710), -0.502749f);

    EXPECT_EQ(ReadWaveFileAt(path + ".missing", {"(5E15.6)", 4, 10}, buffer).error, kWaveFileNotFound);
}

}  // namespace
}  // namespace morv::app
