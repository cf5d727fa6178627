// Formatted input: fields of each descriptor family, then record control (slashes, reversion,
// positions, short lines, line ends). The expected numbers are the values the field text
// denotes, worked out by hand (implied decimals count from the right of the digits).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "records/format.h"
#include "records/record_reader.h"

using morv::rec::CharVar;
using morv::rec::EndOfRecords;
using morv::rec::Format;
using morv::rec::FormatReader;
using morv::rec::InItem;
using morv::rec::RecordError;
using morv::rec::TextRecords;

namespace {

void read(const std::string& fmt, const std::string& text, std::vector<InItem> items) {
    Format f(fmt);
    TextRecords src(text);
    FormatReader r;
    r.read(f, items, src);
}

double readOne(const std::string& fmt, const std::string& line) {
    double v = -999.0;
    read(fmt, line + "\n", {&v});
    return v;
}

int readInt(const std::string& fmt, const std::string& line) {
    int v = -999;
    read(fmt, line + "\n", {&v});
    return v;
}

}  // namespace

TEST(FormatInput, Integers) {
    struct C {
        const char* format;
        const char* line;
        int expected;
    };
    const std::vector<C> table = {
        {"(I5)", "   42", 42},
        {"(I5)", "42   ", 42},     // trailing blanks are ignored
        {"(I5)", "  4 2", 42},     // embedded blanks are ignored (BN)
        {"(BZ,I5)", "  4 2", 402}, // ... or zeros (BZ)
        {"(BZ,I5)", "42   ", 42000},
        {"(I5)", " -17", -17},
        {"(I5)", "+17", 17},
        {"(I5)", "", 0},           // a short line reads as blanks
        {"(I5)", "     ", 0},
        {"(1X,I5)", "9   12", 12},  // column 1 is passed over
        {"(I2)", "12345", 12},     // characters after the field are not read
        {"(G5.0)", "   12", 12},   // G reads an integer item as I
    };
    for (const C& c : table) EXPECT_EQ(readInt(c.format, c.line), c.expected) << c.format << " [" << c.line << "]";
}

TEST(FormatInput, Reals) {
    struct C {
        const char* format;
        const char* line;
        double expected;
    };
    const std::vector<C> table = {
        {"(F10.0)", "      9.81", 9.81},
        {"(F10.0)", "        40", 40.0},
        {"(F10.0)", "1.5E3", 1500.0},
        {"(F10.0)", "1.5D3", 1500.0},
        {"(F10.0)", "  2.5e-1", 0.25},
        {"(F10.0)", "1.5+3", 1500.0},        // exponent as a bare sign
        {"(F10.0)", "1.5E 3", 1500.0},       // blank in the exponent ignored
        {"(F10.0)", "", 0.0},
        {"(F10.0)", "  -.5", -0.5},
        {"(F10.2)", "      1234", 12.34},    // implied decimal point, two digits from the right
        {"(F10.2)", "    12.345", 12.345},   // a written point wins
        {"(F10.2)", "    1234E2", 1234.0},   // implied point, then the exponent: 12.34 * 100
        {"(F10.2)", "    1 234", 12.34},     // blanks ignored, then the implied point
        {"(E15.6)", "   0.233833E-06", 0.233833e-6},
        {"(E15.6)", "  -0.127271E-05", -0.127271e-5},
        {"(D10.2)", "1234", 12.34},
        {"(G10.3)", "1234", 1.234},
        {"(2P,F10.0)", "5.0", 0.05},          // kP divides a value without exponent by 10**k
        {"(2P,F10.0)", "5.0E0", 5.0},         // ... and leaves one with an exponent alone
        {"(-1P,F10.0)", "5.0", 50.0},
        {"(F7.0)", "1.E-400", 0.0},           // underflow reads as zero
    };
    for (const C& c : table) EXPECT_DOUBLE_EQ(readOne(c.format, c.line), c.expected) << c.format << " [" << c.line << "]";
}

TEST(FormatInput, RealsRoundCorrectly) {
    // The digits are converted as one decimal number, so the nearest double is obtained.
    EXPECT_EQ(readOne("(F10.0)", "0.1"), 0.1);
    EXPECT_EQ(readOne("(F10.2)", "981"), 9.81);
    EXPECT_EQ(readOne("(E15.6)", "   0.490847E-06"), 0.490847e-6);
    float f = 0;
    read("(F10.0)", "9.81", {&f});
    EXPECT_EQ(f, 9.81f);
}

TEST(FormatInput, BadFieldsAreErrors) {
    struct C {
        const char* format;
        const char* line;
    };
    const std::vector<C> table = {
        {"(I5)", "12a45"}, {"(I1)", "x"}, {"(I5)", "1.5"}, {"(I5)", "  -  "},
        {"(F10.0)", "1.2.3"}, {"(F10.0)", "abc"}, {"(F10.0)", "1.5E"}, {"(F10.0)", "1.5E+"},
        {"(F10.0)", "."},     {"(F10.0)", "1,5"}, {"(F5.0)", "1E999"}, {"(I12)", "99999999999"},
    };
    for (const C& c : table) {
        double d = 0;
        int i = 0;
        Format f(c.format);
        bool isInt = f.nodes()[0].op == morv::rec::Op::I;
        EXPECT_THROW(read(c.format, c.line, {isInt ? InItem(&i) : InItem(&d)}), RecordError)
            << c.format << " [" << c.line << "]";
    }
}

TEST(FormatInput, FaultColumnsNameTheField) {
    Format f("(4I1,1X,3I5,5F10.0)");
    TextRecords src(std::string("0001") + " " + "    2" + "   1x" + "   40" + "      9.81");
    FormatReader r;
    int a, b, c, d, nl, nlw, nrev;
    double x[5];
    std::vector<InItem> items = {&a, &b, &c, &d, &nl, &nlw, &nrev, std::span<double>(x, 5)};
    EXPECT_THROW(r.read(f, items, src), RecordError);
    EXPECT_EQ(r.faultFirstColumn(), 11);
    EXPECT_EQ(r.faultLastColumn(), 15);
}

TEST(FormatInput, Characters) {
    std::string s;
    read("(A5)", "abcde", {CharVar{&s, 3}});
    EXPECT_EQ(s, "cde");  // a field wider than the variable: its rightmost characters
    read("(A5)", "abcde", {CharVar{&s, 8}});
    EXPECT_EQ(s, "abcde   ");  // narrower: padded with blanks
    read("(A)", "abcdefgh", {CharVar{&s, 4}});
    EXPECT_EQ(s, "abcd");  // no width: as wide as the variable
    read("(A60)", "  Title", {CharVar{&s, 60}});
    EXPECT_EQ(s, "  Title" + std::string(53, ' '));
}

TEST(FormatInput, CardOneAndTwo) {
    // Card 1: title in 1-60, then 2I1, I3, 3I5.
    std::string title;
    int ircal = -1, iphi = -1, irnm = -1, irvmax = -1, nprc = -1, nprm = -1;
    std::string card1 = std::string("Sample") + std::string(54, ' ') + "01  2    5";
    read("(A60,2I1,I3,3I5)", card1,
         {CharVar{&title, 60}, &ircal, &iphi, &irnm, &irvmax, &nprc, &nprm});
    EXPECT_EQ(title, "Sample" + std::string(54, ' '));
    EXPECT_EQ(ircal, 0);
    EXPECT_EQ(iphi, 1);
    EXPECT_EQ(irnm, 2);
    EXPECT_EQ(irvmax, 5);
    EXPECT_EQ(nprc, 0);  // columns 71-80 absent
    EXPECT_EQ(nprm, 0);
    // Card 2: a digit in column 5 is not read; NL comes from columns 6-10 only.
    int istp, kubc, indela, idamp, nl, nlw, nrev;
    double v[5];
    read("(4I1,1X,3I5,5F10.0)", std::string("1011") + "9" + "    7" + "    1" + "   40" + "      9.81" + "       1.0",
         {&istp, &kubc, &indela, &idamp, &nl, &nlw, &nrev, std::span<double>(v, 5)});
    EXPECT_EQ(istp, 1);
    EXPECT_EQ(idamp, 1);
    EXPECT_EQ(nl, 7);
    EXPECT_EQ(nlw, 1);
    EXPECT_EQ(nrev, 40);
    EXPECT_DOUBLE_EQ(v[0], 9.81);
    EXPECT_DOUBLE_EQ(v[1], 1.0);
    EXPECT_DOUBLE_EQ(v[4], 0.0);
}

TEST(FormatInput, PositionsAndGroups) {
    int a = 0, b = 0, c = 0;
    read("(3X,I2)", "abc12", {&a});
    EXPECT_EQ(a, 12);
    read("(T4,I2)", "abc12", {&a});
    EXPECT_EQ(a, 12);
    read("(T6,TL3,I3)", "ab123", {&a});
    EXPECT_EQ(a, 123);
    read("(TR1,I2)", "x12", {&a});
    EXPECT_EQ(a, 12);
    read("(2(I1,1X),I2)", "1 2 34", {&a, &b, &c});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 34);
}

TEST(FormatInput, SlashAndReversionTakeNewLines) {
    {
        int a = 0, b = 0;
        read("(I2,/,I2)", "1 \n 2\n", {&a, &b});
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 2);
    }
    {
        // No inner group: the whole FORMAT again on the next line.
        double w[5];
        read("(2F5.0)", "1.   2.\n3.   4.\n5.", {std::span<double>(w, 5)});
        EXPECT_EQ(std::vector<double>(w, w + 5), (std::vector<double>{1, 2, 3, 4, 5}));
    }
    {
        // The last inner group: the layer cards read 11 values, then 8 per line.
        int v[5];
        read("(I2,(2I2))", "1 2 3\n 4 5", {std::span<int>(v, 5)});
        EXPECT_EQ(std::vector<int>(v, v + 5), (std::vector<int>{1, 2, 3, 4, 5}));
    }
    {
        // NDATA = 20 with (8F10.2): three lines of 8, 8 and 4 values; the READ takes no fourth.
        std::string text;
        for (int line = 0; line < 3; ++line) {
            for (int k = 0; k < 8; ++k) text += "       " + std::to_string(100 + line * 8 + k);
            text += "\r\n";
        }
        text += "next card\r\n";
        TextRecords src(text);
        std::vector<double> w(20);
        FormatReader r;
        std::vector<InItem> items = {std::span<double>(w)};
        r.read(Format("(8F10.2)"), items, src);
        for (int i = 0; i < 20; ++i) EXPECT_DOUBLE_EQ(w[static_cast<std::size_t>(i)], 1.0 + 0.01 * i);
        std::string_view rest;
        ASSERT_TRUE(src.next(rest));
        EXPECT_EQ(rest, "next card");
    }
}

TEST(FormatInput, LineEnds) {
    struct C {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<C> table = {
        {"a\r\nb\nc", {"a", "b", "c"}},  // CR LF, LF, and a last line without line end
        {"a\n", {"a"}},
        {"", {}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"x\r", {"x"}},
    };
    for (const C& c : table) {
        TextRecords t(c.text);
        std::vector<std::string> got;
        std::string_view line;
        while (t.next(line)) got.emplace_back(line);
        EXPECT_EQ(got, c.lines);
    }
}

TEST(FormatInput, EndOfFile) {
    int a = 0, b = 0;
    EXPECT_THROW(read("(I2)", "", {&a}), EndOfRecords);
    EXPECT_THROW(read("(I2,/,I2)", "1", {&a, &b}), EndOfRecords);
    std::vector<double> w(9);
    EXPECT_THROW(read("(8F10.2)", "1\n", {std::span<double>(w)}), EndOfRecords);
    // A READ whose items are filled before the text ends is no error.
    EXPECT_NO_THROW(read("(I2)", "7", {&a}));
}

TEST(FormatInput, ItemsMustMatchDescriptors) {
    double d = 0;
    int i = 0;
    std::string s;
    EXPECT_THROW(read("(I5)", "1", {&d}), RecordError);
    EXPECT_THROW(read("(F5.0)", "1", {CharVar{&s, 3}}), RecordError);
    EXPECT_THROW(read("(A3)", "abc", {&i}), RecordError);
    EXPECT_THROW(read("('x',I2)", " 1", {&i}), RecordError);  // literals cannot be read
}

// Repeat counts that multiply into 10^15 descriptors reading nothing before the I2: refused at
// the hundred-thousandth, not walked to the end. A FORMAT that only needs a few repeats still reads.
TEST(FormatInput, EndlessRepeatsWithoutItemsAreRefused) {
    int i = 0;
    EXPECT_THROW(read("(99999(99999(99999(BN))),I2)", "12\n", {&i}), RecordError);
    EXPECT_THROW(read("(9999(9999(9999X)),I2)", "12\n", {&i}), RecordError);
    EXPECT_EQ(readInt("(2(3(BN)),I2)", "12"), 12);
    EXPECT_EQ(readInt("(999(99(1X)),I2)", "12"), 0);  // 98,901 columns skipped: the field is blank
}


// Groups that hold nothing but groups do nothing however often they repeat. The first FORMAT
// (a fuzzer's find) nests them to 9*9*99*9*19*99999*99, about 1.3*10^13 passes, and has no data
// descriptor at all; the second has 99999^2, about 10^10, before its I2. Both are over at once:
// the first refused for want of a descriptor, the second reads its field.
TEST(FormatInput, EmptyGroupsAreSteppedOver) {
    int i = 0, j = 0, k = 0;
    EXPECT_THROW(read("(9(9(99(9(19(99999(99())))))))))))))))))))))))BN)934X,2I5", "12\n", {&i}), RecordError);
    EXPECT_EQ(readInt("(99999(99999()),I2)", "12"), 12);
    EXPECT_EQ(readInt("(2X,3(2()),I2)", "..12"), 12);
    // Reversion still goes to the last outer group, empty or not: "(I2,())" has nothing there
    // for a second item, "(I2,(()I2))" takes the third item's line from the group holding I2.
    EXPECT_THROW(read("(I2,())", "12\n34\n", {&i, &j}), RecordError);
    read("(I2,(()I2))", "1234\n56\n", {&i, &j, &k});
    EXPECT_EQ(i, 12);
    EXPECT_EQ(j, 34);
    EXPECT_EQ(k, 56);
}
