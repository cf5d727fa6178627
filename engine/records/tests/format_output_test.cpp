// Formatted output: one table per descriptor family, then format control (early stop, slashes,
// reversion, positions). Expected fields are written out by hand from the edit rules: the digits
// of the rounded value, right-aligned, with the optional zero only when the field has room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/format.h"
#include "records/record_writer.h"

using morv::rec::Format;
using morv::rec::FormatWriter;
using morv::rec::RecordError;
using morv::rec::Value;

namespace {

struct Collect : morv::rec::RecordSink {
    std::vector<std::string> lines;
    void record(std::string_view t) override { lines.emplace_back(t); }
};

std::vector<std::string> write(const std::string& fmt, const std::vector<Value>& items) {
    Format f(fmt);
    FormatWriter w;
    Collect c;
    w.write(f, items, c);
    return c.lines;
}

std::string one(const std::string& fmt, const Value& v) {
    auto lines = write(fmt, {v});
    EXPECT_EQ(lines.size(), 1u) << fmt;
    return lines.empty() ? std::string() : lines[0];
}

struct Case {
    const char* format;
    Value value;
    const char* expected;
};

void runTable(const std::vector<Case>& table) {
    for (const Case& c : table) EXPECT_EQ(one(c.format, c.value), c.expected) << "FORMAT " << c.format;
}

}  // namespace

TEST(FormatOutput, Integers) {
    runTable({
        {"(I5)", 42, "   42"},
        {"(I5)", -42, "  -42"},
        {"(I10)", 0, "         0"},
        {"(I3)", 1234, "***"},   // does not fit: asterisks
        {"(I3)", -99, "-99"},
        {"(I2)", -99, "**"},     // the sign needs a column too
        {"(I5.3)", 7, "  007"},  // minimum digits
        {"(I8)", 1111, "    1111"},
    });
}

TEST(FormatOutput, Fixed) {
    runTable({
        {"(F8.3)", 3.14159, "   3.142"},
        {"(F8.3)", -3.14159, "  -3.142"},
        {"(F5.3)", 0.5, "0.500"},    // room for the zero before the point
        {"(F4.3)", 0.5, ".500"},     // no room: the zero is dropped
        {"(F3.3)", 0.5, "***"},
        {"(F5.2)", 0.125, " 0.13"},  // exactly halfway: away from zero
        {"(F5.2)", -0.125, "-0.13"},
        {"(F5.2)", 0.135, " 0.14"},  // 0.135 is stored a little above .135
        {"(F5.2)", 0.145, " 0.14"},  // 0.145 is stored a little below .145
        {"(F6.2)", -0.0001, "  0.00"},  // rounds to zero: no minus sign
        {"(F5.0)", 3.7, "   4."},
        {"(F5.0)", 0.0, "   0."},
        {"(F8.4)", 0.01, "  0.0100"},
        {"(F4.1)", 99.96, "****"},   // rounds up to 100.0, five columns
        {"(F7.3)", 1.0e10, "*******"},
        {"(F8.4)", 9.81f, "  9.8100"},  // single precision 9.8100004...
        {"(F11.5)", 0.5, "    0.50000"},
        {"(F9.3)", 123456.0, "*********"},
        {"(F10.3)", 123456.0, "123456.000"},
    });
}

TEST(FormatOutput, Exponent) {
    runTable({
        {"(E12.5)", 1.0, " 0.10000E+01"},
        {"(E12.5)", -1.0, "-0.10000E+01"},
        {"(E12.5)", 0.0, " 0.00000E+00"},
        {"(E12.5)", 123456.0, " 0.12346E+06"},
        {"(E11.5)", 1.0, "0.10000E+01"},
        {"(E10.5)", 1.0, ".10000E+01"},       // no room for the zero
        {"(E11.5)", -1.0, "-.10000E+01"},
        {"(E10.5)", -1.0, "**********"},
        {"(E12.4E2)", 0.0123, "  0.1230E-01"},
        {"(E11.4E2)", -0.034, "-0.3400E-01"},
        {"(E12.5)", 1e-100, " 0.10000E-99"},
        {"(E12.5)", 1e-101, " 0.10000-100"},  // three exponent digits drop the letter
        {"(E11.4E2)", 1e100, "***********"},  // exponent 101 does not fit two digits
        {"(E15.8)", 0.1, " 0.10000000E+00"},
        {"(E12.5)", 9.999996, " 0.10000E+02"},  // rounding carries into the exponent
        {"(D12.5)", 2.5, " 0.25000D+01"},
        {"(E12.4)", 0.5, "  0.5000E+00"},
    });
}

TEST(FormatOutput, ScaleFactor) {
    runTable({
        {"(1PE12.4)", 12345.678, "  1.2346E+04"},  // one digit before the point, d after
        {"(1P,D12.3)", 0.00123, "   1.230D-03"},
        {"(1PD11.4)", 5.0e-7, " 5.0000D-07"},
        {"(1P,D12.3)", 0.0, "   0.000D+00"},
        {"(-1PE12.4)", 1234.5, "  0.0123E+05"},   // one zero after the point, d-1 digits
        {"(2PE12.4)", 1234.5, "  12.345E+02"},
        // F writes the value times 10^k. Zero stays zero for any k, even where 10^k itself is
        // beyond double range (10^421); a non-zero value that far up fits no field.
        {"(2PF8.2)", 1.25, "  125.00"},
        {"(421PF10.0)", 0.0, "        0."},
        {"(421PF10.0)", -0.0, "        0."},
        {"(421PF10.0)", 1.0, "**********"},
        {"(-400PF10.3)", 5.0, "     0.000"},
    });
}

TEST(FormatOutput, General) {
    runTable({
        {"(G13.5)", 0.0, "   0.0000    "},      // zero: F9.4 and four blanks
        {"(G13.5)", 1.5, "   1.5000    "},      // F9.4: four significant digits after one
        {"(G13.5)", 0.5, "  0.50000    "},      // [0.1, 1): F9.5
        {"(G13.5)", 12345.0, "   12345.    "},  // [10**4, 10**5): F9.0
        {"(G13.5)", 0.05, "  0.50000E-01"},     // below 0.1: E editing
        {"(G13.5)", 123456.0, "  0.12346E+06"}, // 10**5 and above: E editing
        {"(G13.5)", 99999.5, "  0.10000E+06"},  // rounds to 10**5: E editing
        {"(G13.5)", 0.099999996, "  0.10000    "},  // rounds up to 0.1: F editing
        {"(G13.5)", -2.0, "  -2.0000    "},
        {"(1PG14.5)", 0.001, "   1.00000E-03"},  // E range: the scale factor applies
        {"(1PG14.5)", 2.5, "    2.5000    "},    // F range: the scale factor has no effect
        {"(1PG14.5)", 14000.0, "    14000.    "},
        {"(G5.2)", 7, "    7"},                  // an integer item: I editing
        {"(G5.2)", std::string("ab"), "   ab"},   // character item: A editing
    });
}

TEST(FormatOutput, Characters) {
    runTable({
        {"(A5)", std::string("ab"), "   ab"},
        {"(A2)", std::string("abcdef"), "ab"},
        {"(A)", std::string("abc"), "abc"},
        {"(A24)", std::string("Perform"), "                 Perform"},
    });
    std::string title64 = std::string(60, 'T') + "    ";
    EXPECT_EQ(one("(A60)", title64), std::string(60, 'T'));
}

TEST(FormatOutput, NonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    runTable({
        {"(F10.3)", inf, "  Infinity"},
        {"(F6.3)", -inf, "  -Inf"},
        {"(E12.4)", std::numeric_limits<double>::quiet_NaN(), "         NaN"},
        {"(F2.0)", inf, "**"},
    });
}

TEST(FormatOutput, LiteralsAndPositions) {
    struct C {
        const char* format;
        std::vector<Value> items;
        std::vector<std::string> expected;
    };
    const std::vector<C> table = {
        {"('It''s')", {}, {"It's"}},
        {"(\"say \"\"hi\"\"\")", {}, {"say \"hi\""}},
        {"(1X,'a',3X,'b')", {}, {" a   b"}},
        {"('a',3X)", {}, {"a"}},  // a move alone does not lengthen the record
        {"('abc',T2,'X')", {}, {"aXc"}},
        {"('abc',TL1,'X')", {}, {"abX"}},
        {"('a',TR2,'b')", {}, {"a  b"}},
        {"(' Rigid baserock ')", {}, {" Rigid baserock "}},
        {"(1x, f14.3)", {2.5}, {"          2.500"}},  // lower case and blanks
        {"('+',80X,'IWL=',I2,'  WTRSF =',1P,D12.3)", {3, 0.0},
         {"+" + std::string(80, ' ') + "IWL= 3  WTRSF =   0.000D+00"}},
        {"(1X,40('*'),' M')", {}, {" " + std::string(40, '*') + " M"}},
    };
    for (const C& c : table) EXPECT_EQ(write(c.format, c.items), c.expected) << c.format;
}

TEST(FormatOutput, SlashesEndRecords) {
    struct C {
        const char* format;
        std::vector<Value> items;
        std::vector<std::string> expected;
    };
    const std::vector<C> table = {
        // Five slashes end five records; the sixth is ended by the WRITE itself.
        {"(/,/,/,/,/)", {}, {"", "", "", "", "", ""}},
        {"('a',/,'b')", {}, {"a", "b"}},
        {"(3/'x')", {}, {"", "", "", "x"}},
        {"(/,/,' Max area used for calculation =',I8)", {1111}, {"", "", " Max area used for calculation =    1111"}},
        {"(/,'    NP',2X,'x')", {}, {"", "    NP  x"}},
    };
    for (const C& c : table) EXPECT_EQ(write(c.format, c.items), c.expected) << c.format;
}

TEST(FormatOutput, StopsAtFirstDataDescriptorWithoutItem) {
    struct C {
        const char* format;
        std::vector<Value> items;
        std::vector<std::string> expected;
    };
    const std::vector<C> table = {
        // Literal text before the descriptor is written, text after it is not.
        {"(' x=',I3,' y=',I3,' end')", {1}, {" x=  1 y="}},
        {"(I3,' end')", {1}, {"  1 end"}},
        {"(' Strain ',A1,'  Excess PP ')", {}, {" Strain "}},
        {"(' Strain ',A1,'  Excess PP ')", {std::string(" ")}, {" Strain    Excess PP "}},
        {"(3('  (',F7.3,') '))", {1.0, 2.0}, {"  (  1.000)   (  2.000)   ("}},
        {"(I3,:,' more')", {1}, {"  1"}},
        {"(10F4.1)", {1.0, 2.0}, {" 1.0 2.0"}},
        {"(I3,/,I3)", {1}, {"  1", ""}},  // the slash is reached before the second I3
        {"(99999(99999()),I3)", {1}, {"  1"}},  // 10^10 passes of an empty group write nothing
    };
    for (const C& c : table) EXPECT_EQ(write(c.format, c.items), c.expected) << c.format;
}

TEST(FormatOutput, Reversion) {
    struct C {
        const char* format;
        std::vector<Value> items;
        std::vector<std::string> expected;
    };
    const std::vector<C> table = {
        // No inner group: back to the start on a new record.
        {"(2I3)", {1, 2, 3, 4, 5}, {"  1  2", "  3  4", "  5"}},
        // Back to the last group at the outer level.
        {"(I2,(I3))", {1, 2, 3, 4}, {" 1  2", "  3", "  4"}},
        // ... with its repeat count.
        {"(I2,2(I3))", {1, 2, 3, 4, 5, 6}, {" 1  2  3", "  4  5", "  6"}},
        // The last outer group, not the last group: 2(I1,(I2)) is the reversion point.
        {"(I1,2(I1,(I2)))", {1, 2, 3, 4, 5, 6, 7, 8}, {"12 34 5", "6 78"}},
        {"((5E10.3))", {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0},
         {" 0.100E+01 0.200E+01 0.300E+01 0.400E+01 0.500E+01", " 0.600E+01 0.700E+01"}},
        // The layer record of the maxima file: 5, then 2 + 1 + 3, then 5 values on a line.
        {"(5F3.0,/,2F3.0,I2,3F3.0,/,(5F3.0))",
         {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0},
         {" 1. 2. 3. 4. 5.", " 6. 7. 8 9.10.11.", "12.13.14.15.16."}},
    };
    for (const C& c : table) EXPECT_EQ(write(c.format, c.items), c.expected) << c.format;
}

TEST(FormatOutput, ListingLines) {
    // Lines of the listing with hand-counted columns.
    EXPECT_EQ(write("(1X,I5,3E11.4E2,2X,'(Absolute value)')", {3, 0.12, -0.034, 0.0}),
              std::vector<std::string>{"     3 0.1200E+00-0.3400E-01 0.0000E+00  (Absolute value)"});
    EXPECT_EQ(write("(31X,'(C) =',G13.5,' * (M) +',G13.5,' * (K)')", {0.5, 0.002}),
              std::vector<std::string>{std::string(31, ' ') + "(C) =  0.50000     * (M) +  0.20000E-02 * (K)"});
    EXPECT_EQ(write("(1X,I6,10F12.5)", {0, 1.0, -0.5}),
              std::vector<std::string>{"      0     1.00000    -0.50000"});
}

TEST(FormatOutput, Faults) {
    // Invalid FORMATs.
    for (const char* bad : {"(I5", "I5)", "(F10)", "(Q5)", "('abc)", "(0I5)", "(E12.4E0)", "(I0)", "(2'x')"}) {
        EXPECT_THROW(Format{bad}, RecordError) << bad;
    }
    // Items that do not agree with their descriptor.
    EXPECT_THROW(write("(I5)", {1.0}), RecordError);
    EXPECT_THROW(write("(F5.1)", {1}), RecordError);
    EXPECT_THROW(write("(A5)", {1}), RecordError);
    // Items left over with no data descriptor to take them.
    EXPECT_THROW(write("('abc')", {1}), RecordError);
    // Text after the closing parenthesis is ignored (16-column FORMAT field).
    EXPECT_EQ(write("(2I3)     ", {1, 2}), std::vector<std::string>{"  1  2"});
}
