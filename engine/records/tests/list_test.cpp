// List-directed output: a leading blank, blanks between numbers, character values as they stand,
// and reals in the shortest text that reads back to the same value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "records/record_writer.h"

using morv::rec::ListRecord;
using morv::rec::Value;

namespace {

std::string list(const std::vector<Value>& items) {
    ListRecord r;
    for (const Value& v : items) r.add(v);
    return r.text();
}

}  // namespace

TEST(ListOutput, RecordLayout) {
    struct C {
        std::vector<Value> items;
        const char* expected;
    };
    const std::vector<C> table = {
        {{1, 2, 2001, 0.01f}, " 1 2 2001 0.01"},
        {{-3}, " -3"},
        {{1e-5f, -2.5f, 0.0f}, " 1E-05 -2.5 0"},
        {{1.0e20f}, " 1E+20"},
        {{0.1}, " 0.1"},  // double precision: its own shortest form
        {{std::string(" == Internal friction angle at"), std::string(" low confining stress is not used ===")},
         "  == Internal friction angle at low confining stress is not used ==="},
        {{std::string(" Temporary value is used for "), 3, std::string("-th layer")},
         "  Temporary value is used for  3 -th layer"},
        {{std::string(20, ' ')}, "                     "},  // a blank wave name: 21 blanks
        {{}, " "},
    };
    for (const C& c : table) EXPECT_EQ(list(c.items), c.expected);
}

TEST(ListOutput, RealsReadBackExactly) {
    // Shortest text must still identify the float: read it back and compare bit for bit.
    std::mt19937 gen(12345);
    std::uniform_int_distribution<std::uint32_t> bits;
    ListRecord r;
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t b = bits(gen);
        float v;
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v)) continue;
        r.clear();
        r.add(v);
        float back = std::strtof(r.text().c_str(), nullptr);
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << r.text();
    }
    for (float v : {9.81f, 0.3f, 1.0f / 3.0f, std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::denorm_min()}) {
        r.clear();
        r.add(v);
        EXPECT_EQ(std::strtof(r.text().c_str(), nullptr), v) << r.text();
    }
}

TEST(ListOutput, ManyRealsInOneRecord) {
    // The time-history record: TIME, then the buffers, 7 NL + 4 values on one line.
    const int NL = 2;
    std::vector<float> a = {0.5f, -0.25f, 1.0f}, t = {1.5f, 2.5f};
    float time = 0.02f;
    ListRecord r;
    r.add(time).add(std::span<const float>(a)).add(std::span<const float>(a)).add(std::span<const float>(a));
    for (int k = 0; k < 4; ++k) r.add(std::span<const float>(t));
    const std::string& s = r.text();
    EXPECT_EQ(s.substr(0, 22), " 0.02 0.5 -0.25 1 0.5 ");
    EXPECT_EQ(std::count(s.begin(), s.end(), ' '), 7 * NL + 4);
    EXPECT_EQ(s.find('\n'), std::string::npos);
}
