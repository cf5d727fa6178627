// File units: the byte layout of segmented unformatted records, formatted records with CR LF,
// input opened read-only, and error messages that name the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

#include "records/run_end.h"
#include "records/units.h"

namespace fs = std::filesystem;
using morv::RunError;
using morv::rec::FormattedInput;
using morv::rec::FormattedOutput;
using morv::rec::SegmentedReader;
using morv::rec::SegmentedWriter;
using Bytes = std::vector<unsigned char>;

namespace {

class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("morv_units_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path path(const char* name) const { return dir_ / name; }
    Bytes bytes(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::string text(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void put(const char* name, const std::string& content) const {
        std::ofstream out(path(name), std::ios::binary);
        out << content;
    }
    fs::path dir_;
};

Bytes filled(std::size_t n) {
    Bytes b(n);
    std::iota(b.begin(), b.end(), static_cast<unsigned char>(1));
    return b;
}

// Expected file image of records of the given lengths, built from the layout rule:
// 0x4B, then per record segments of at most 128 bytes framed by their length byte (129 when
// more of the record follows), then 0x82.
Bytes layout(const std::vector<Bytes>& records) {
    Bytes out = {0x4B};
    for (const Bytes& r : records) {
        std::size_t pos = 0;
        do {
            std::size_t n = std::min<std::size_t>(128, r.size() - pos);
            bool more = r.size() - pos > 128;
            unsigned char len = more ? 129 : static_cast<unsigned char>(n);
            out.push_back(len);
            out.insert(out.end(), r.begin() + static_cast<long>(pos), r.begin() + static_cast<long>(pos + n));
            out.push_back(len);
            pos += n;
        } while (pos < r.size());
    }
    out.push_back(0x82);
    return out;
}

}  // namespace

TEST_F(UnitsTest, SegmentLayout) {
    struct C {
        std::size_t length;
        std::size_t fileSize;  // 1 + segments * 2 + data + 1
    };
    // 0: two bytes 00 00; 64: one segment; 128: one full final segment; 129: 128 + 1;
    // 256: 128 + 128 (the last segment of exactly 128 ends the record); 2040: 255 doubles,
    // fifteen continued segments and one of 120.
    const std::vector<C> table = {{0, 4}, {64, 68}, {128, 132}, {129, 135}, {256, 262}, {2040, 2074}};
    for (const C& c : table) {
        Bytes data = filled(c.length);
        {
            SegmentedWriter w(path("seg.bin"), "seg.bin");
            w.writeRecord(data);
            w.close();
        }
        Bytes got = bytes("seg.bin");
        EXPECT_EQ(got.size(), c.fileSize) << c.length;
        EXPECT_EQ(got, layout({data})) << c.length;
        SegmentedReader r(path("seg.bin"), "seg.bin");
        Bytes back;
        ASSERT_TRUE(r.readRecord(back));
        EXPECT_EQ(back, data);
        EXPECT_FALSE(r.readRecord(back));
    }
}

TEST_F(UnitsTest, SegmentsOfA2040ByteRecord) {
    std::vector<double> wbuf(255, 0.5);
    {
        SegmentedWriter w(path("MORVENTA.tmp"), "MORVENTA.tmp");
        w.writeDoubles(wbuf);
        w.close();
    }
    Bytes b = bytes("MORVENTA.tmp");
    ASSERT_EQ(b.size(), 2074u);
    EXPECT_EQ(b[0], 0x4B);
    for (int s = 0; s < 15; ++s) {
        EXPECT_EQ(b[1 + 130 * s], 0x81);
        EXPECT_EQ(b[1 + 130 * s + 129], 0x81);
    }
    EXPECT_EQ(b[1 + 130 * 15], 120);
    EXPECT_EQ(b[1 + 130 * 15 + 121], 120);
    EXPECT_EQ(b.back(), 0x82);
}

TEST_F(UnitsTest, TitleRecordAndItemImages) {
    {
        SegmentedWriter w(path("MORVENTA.tim"), "MORVENTA.tim");
        w.writeChars(std::string(60, 'T') + "    ");
        w.beginRecord();
        w.add(2);
        w.add(1);
        w.add(0.01f);
        w.endRecord();
    }  // closed by its destructor: the end mark is still written
    Bytes b = bytes("MORVENTA.tim");
    Bytes title(64, 'T');
    std::fill(title.begin() + 60, title.end(), ' ');
    float dt = 0.01f;
    Bytes rec = {2, 0, 0, 0, 1, 0, 0, 0};
    const auto* p = reinterpret_cast<const unsigned char*>(&dt);
    rec.insert(rec.end(), p, p + 4);
    EXPECT_EQ(b, layout({title, rec}));
}

TEST_F(UnitsTest, UnwrittenFileHasNoEndMark) {
    { SegmentedWriter w(path("MORVENTA.tmp"), "MORVENTA.tmp"); }
    EXPECT_EQ(bytes("MORVENTA.tmp"), Bytes{0x4B});
    SegmentedReader r(path("MORVENTA.tmp"), "MORVENTA.tmp");
    Bytes back;
    EXPECT_FALSE(r.readRecord(back));
}

TEST_F(UnitsTest, ReaderRefusesDamagedFiles) {
    struct C {
        std::string content;
        const char* what;
    };
    const std::vector<C> table = {
        {"", "not an unformatted"},
        {"X\x02\x01\x02\x02\x82", "not an unformatted"},
        {std::string("K\x04\x01\x02", 4), "cut short"},
        {std::string("K\x02\x01\x02\x03\x82", 6), "mismatched"},
        {std::string("K\x90\x00", 3), "bad segment length"},
    };
    for (const C& c : table) {
        put("bad.bin", c.content);
        try {
            SegmentedReader r(path("bad.bin"), "bad.bin");
            Bytes back;
            while (r.readRecord(back)) {
            }
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const RunError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.bin"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
}

TEST_F(UnitsTest, FormattedRecordsEndWithCrLf) {
    {
        FormattedOutput out(path("F.6"), "F.6");
        out.print("(/,' a',I3)", {5});
        out.printList({1, 2.5f});
        out.writeText(" 0.5 1\r\n");
    }
    EXPECT_EQ(text("F.6"), "\r\n a  5\r\n 1 2.5\r\n 0.5 1\r\n");
}

// A file that cannot take the records is a run-time error naming the file.
TEST_F(UnitsTest, WriteFailureNamesTheFile) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    try {
        FormattedOutput out("/dev/full", "F.20");
        out.printList({1});
        out.close();
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find("F.20"), std::string::npos) << e.what();
    }
}

TEST_F(UnitsTest, RecordsWrittenBeforeAnErrorStayWhole) {
    try {
        FormattedOutput out(path("F.6"), "F.6");
        out.print("(' first')");
        out.print("(I5)", {1.5});  // mismatch: the run ends here
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find("F.6"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("(I5)"), std::string::npos) << e.what();
    }
    EXPECT_EQ(text("F.6"), " first\r\n");
}

TEST_F(UnitsTest, InvalidFormatNamesTheFile) {
    FormattedOutput out(path("F.6"), "F.6");
    try {
        out.print("(I5", {1});
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find("F.6"), std::string::npos) << e.what();
    }
}

TEST_F(UnitsTest, MissingInputIsAnErrorAndNotCreated) {
    try {
        FormattedInput in(path("FORT.5"), "FORT.5");
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find("FORT.5"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(path("FORT.5")));
}

TEST_F(UnitsTest, InputErrorsNameFileLineAndColumns) {
    put("FORT.5", "title\r\n0001     2   1x\r\n");
    FormattedInput in(path("FORT.5"), "FORT.5");
    std::string title;
    in.read("(A60)", {morv::rec::CharVar{&title, 60}});
    int a, b, c, d, nl, nlw;
    try {
        in.read("(4I1,1X,3I5)", {&a, &b, &c, &d, &nl, &nlw});
        FAIL() << "no error";
    } catch (const RunError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("FORT.5, line 2, columns 11-15"), std::string::npos) << m;
        EXPECT_NE(m.find("1x"), std::string::npos) << m;
    }
}

TEST_F(UnitsTest, EndOfFileNamesTheFile) {
    put("wave.txt", "header\nheader\n");
    FormattedInput in(path("wave.txt"), "wave.txt");
    in.skipRecord();
    in.skipRecord();
    EXPECT_EQ(in.lineNumber(), 2);
    try {
        in.skipRecord();
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find("wave.txt: end of file after line 2"), std::string::npos) << e.what();
    }
    FormattedInput again(path("wave.txt"), "wave.txt");
    std::vector<double> w(3);
    again.skipRecord();
    again.skipRecord();
    try {
        again.read("(5E15.6)", {std::span<double>(w)});
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find("wave.txt: end of file"), std::string::npos) << e.what();
    }
}
