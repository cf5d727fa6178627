// Tolerant line reading and atomic writing of text files.
#include "text/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace morv::text {
namespace {

namespace fs = std::filesystem;

TEST(SplitLines, AcceptsCrLfLfAndCr) {
    using L = std::vector<std::string>;
    struct Case { std::string bytes; L lines; };
    const Case cases[] = {
        {"a\r\nb\r\n", L{"a", "b"}},
        {"a\nb", L{"a", "b"}},
        {"a\rb\r", L{"a", "b"}},
        {"a\r\n\r\nb", L{"a", "", "b"}},
        {"", L{}},
        {"\r\n", L{""}},
        {"x\n\r\ny", L{"x", "", "y"}},
        {"\n\r", L{"", ""}},
        {"\x82\xA0\r\n\xFF", L{"\x82\xA0", "\xFF"}},  // high bytes are text, not the end
    };
    for (const Case& c : cases) EXPECT_EQ(splitLines(c.bytes), c.lines);
}

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("morv_text_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(TextFileTest, WritesCp932WithCrLfAndReplacesAWholeFile) {
    const fs::path p = dir_ / "a.txt";
    ASSERT_TRUE(writeFileAtomically(p, "old contents that are longer\r\n"));
    const std::vector<std::string> lines = {"ab", "\xEF\xBD\x9E"};
    ASSERT_TRUE(writeFileAtomically(p, encodeLines(lines)));
    std::string bytes;
    ASSERT_TRUE(readFileBytes(p, bytes));
    EXPECT_EQ(bytes, "ab\r\n\x81\x60\r\n");
    std::vector<std::string> raw;
    ASSERT_TRUE(readRawLines(p, raw));
    EXPECT_EQ(raw, (std::vector<std::string>{"ab", "\x81\x60"}));
    EXPECT_FALSE(fs::exists(dir_ / "a.txt.tmp~"));
}

TEST_F(TextFileTest, FailuresAreReportedAndLeaveNoFile) {
    const fs::path p = dir_ / "missing" / "b.txt";
    const FileResult w = writeFileAtomically(p, "x\r\n");
    EXPECT_FALSE(w);
    EXPECT_NE(w.error.find("b.txt"), std::string::npos);
    EXPECT_FALSE(fs::exists(p));
    std::string bytes;
    EXPECT_FALSE(readFileBytes(dir_ / "nothing.txt", bytes));
}

// Pieces written one by one replace the target only on commit; a writer given up before its
// commit leaves the older file as it was and no temporary file.
TEST_F(TextFileTest, AtomicWriterReplacesTheTargetOnlyOnCommit) {
    const fs::path p = dir_ / "w.out";
    ASSERT_TRUE(writeFileAtomically(p, "older\r\n"));
    {
        AtomicFileWriter w(p);
        w.write("half of a ");
        EXPECT_TRUE(w.ok());
    }
    std::string bytes;
    ASSERT_TRUE(readFileBytes(p, bytes));
    EXPECT_EQ(bytes, "older\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "w.out.tmp~"));

    AtomicFileWriter w(p);
    w.write("header\r\n");
    w.write("");
    w.write("line 1\r\n");
    ASSERT_TRUE(w.commit());
    ASSERT_TRUE(readFileBytes(p, bytes));
    EXPECT_EQ(bytes, "header\r\nline 1\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "w.out.tmp~"));
}

}  // namespace
}  // namespace morv::text
