// Tests of list-directed records: the text of single-precision values reads back to the same
// bits, is the shortest such text, and records have the blank-separated layout with CR LF.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "records/record_writer.h"
#include "records/run_end.h"
#include "result_files.h"

namespace {

using morv::rec::ListRecord;

// Longest text of one single-precision value with its separating blank.
constexpr std::size_t kListFloatWidth = 16;

std::string textOf(float v) {
    ListRecord r;
    r.clear();
    r.add(v);
    std::string s(r.finish());
    // " " + value + CR LF
    EXPECT_EQ(s.front(), ' ');
    EXPECT_EQ(s.substr(s.size() - 2), "\r\n");
    return s.substr(1, s.size() - 3);
}

float readBack(const std::string& s) {
    char* end = nullptr;
    const float f = std::strtof(s.c_str(), &end);
    EXPECT_EQ(*end, '\0') << s;
    return f;
}

// Awkward single-precision values: their text, and that it reads back bit for bit.
TEST(ListRecord, RealsReadBackToTheSameBits) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::bit_cast<float>(std::uint32_t{1}), "1E-45"},            // smallest denormal
        {std::bit_cast<float>(std::uint32_t{0x007fffff}), "1.1754942E-38"},  // largest denormal
        {FLT_MIN, "1.1754944E-38"},
        {1e-38f, "1E-38"},
        {3.4e38f, "3.4E+38"},
        {FLT_MAX, "3.4028235E+38"},
        {-FLT_MAX, "-3.4028235E+38"},
        {0.1f, "0.1"},
        {-0.3f, "-0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {std::nextafter(1.0f, 2.0f), "1.0000001"},
        // Needs all 9 significant digits: 10.000052 is a different float.
        {std::bit_cast<float>(std::uint32_t{0x41200036}), "10.0000515"},
        {1e-5f, "1E-05"},
        {1e7f, "1E+07"},
        {16777216.0f, "16777216"},
        {9.81f, "9.81"},
    };
    for (const Case& c : cases) {
        const std::string s = textOf(c.value);
        EXPECT_EQ(s, c.text);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(readBack(s)), std::bit_cast<std::uint32_t>(c.value)) << s;
    }
    EXPECT_NE(readBack("10.000052"), std::bit_cast<float>(std::uint32_t{0x41200036}));
}

// A sweep over random bit patterns of finite floats: every text reads back exactly and is at
// most 15 characters long ("-1.17549435E-38"), the width the record buffers are sized for.
TEST(ListRecord, RandomRealsReadBackExactly) {
    std::mt19937 gen(20030201);
    ListRecord r;
    int checked = 0;
    while (checked < 20000) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(gen()));
        if (!std::isfinite(f)) continue;
        ++checked;
        r.clear();
        r.add(f);
        std::string s(r.finish());
        s = s.substr(1, s.size() - 3);
        ASSERT_LE(s.size() + 1, kListFloatWidth) << s;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(readBack(s)), std::bit_cast<std::uint32_t>(f)) << s;
    }
}

// A double goes out with the digits a double needs.
TEST(ListRecord, DoublesReadBackExactly) {
    for (double d : {0.1, 1.0 / 3.0, 9.8100004196167, -1e-300, 1.7976931348623157e308}) {
        ListRecord r;
        r.clear();
        r.add(d);
        std::string s(r.finish());
        s = s.substr(1, s.size() - 3);
        EXPECT_EQ(std::strtod(s.c_str(), nullptr), d) << s;
    }
}

// Blank-separated values; character values stand side by side; one record, one line.
TEST(ListRecord, RecordLayout) {
    ListRecord r;
    r.clear();
    r.add(2);
    r.add(-1);
    r.add(0.01f);
    EXPECT_EQ(r.finish(), " 2 -1 0.01\r\n");

    r.clear();
    r.add(std::string_view(" == Internal friction angle at"));
    r.add(std::string_view(" low confining stress is not used ==="));
    EXPECT_EQ(r.finish(), "  == Internal friction angle at low confining stress is not used ===\r\n");

    r.clear();
    r.add(std::string_view(" Temporary value is used for "));
    r.add(3);
    r.add(std::string_view("-th layer"));
    EXPECT_EQ(r.finish(), "  Temporary value is used for  3 -th layer\r\n");

    r.clear();
    EXPECT_EQ(r.finish(), " \r\n");
}

// A record much longer than the first buffer stays one line with every value.
TEST(ListRecord, LongRecordGrowsAndStaysOneLine) {
    ListRecord r;
    r.clear();
    for (int k = 0; k < 2000; ++k) r.add(-1.17549435e-38f);
    const std::string s(r.finish());
    EXPECT_EQ(s.size(), 2000u * 15u + 2u);
    EXPECT_EQ(s.find('\n'), s.size() - 1);
}

// "F.20" through its Printer interface: the title with "(A60)" and list-directed records.
TEST(TimeHistoryText, PrinterInterfaceWritesTheSameForms) {
    morv::StringTextSink sink;
    morv::TimeHistoryText f20(sink);
    const std::string title = morv::rec::fixedChars("SAMPLE COLUMN", 64);
    f20.print("(A60)", {title});
    f20.printList({std::string("input through CARD  ")});
    f20.printList({2, 1, 3, 0.01f});
    f20.printList({1.5, 0.25f});
    EXPECT_EQ(sink.text, morv::rec::fixedChars("SAMPLE COLUMN", 60) + "\r\n" +
                             " input through CARD  \r\n"
                             " 2 1 3 0.01\r\n"
                             " 1.5 0.25\r\n");

    // The typed writers give the same bytes.
    morv::StringTextSink typed;
    morv::TimeHistoryText g20(typed);
    g20.writeTitle(title);
    g20.writeWaveName("input through CARD");
    g20.writeHeader(2, 1, 3, 0.01);
    EXPECT_EQ(typed.text, sink.text.substr(0, typed.text.size()));

    // A shorter item is right-aligned in an A field; other layouts are refused.
    morv::StringTextSink s2;
    morv::TimeHistoryText h20(s2);
    h20.print("(A5)", {std::string("AB")});
    EXPECT_EQ(s2.text, "   AB\r\n");
    EXPECT_THROW(h20.print("(I5)", {3}), morv::RunError);
    EXPECT_THROW(h20.print("(A60)", {3}), morv::RunError);
}


}  // namespace
