// Tolerant line reading and atomic writing of text files.
#include "text/text_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

namespace morv::text {
namespace {

namespace fs = std::filesystem;

// The names in a folder.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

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
    EXPECT_EQ(Names(dir_), std::set<std::string>{"a.txt"});  // no temporary file stays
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
    EXPECT_EQ(Names(dir_), std::set<std::string>{"w.out"});

    AtomicFileWriter w(p);
    w.write("header\r\n");
    w.write("");
    w.write("line 1\r\n");
    ASSERT_TRUE(w.commit());
    ASSERT_TRUE(readFileBytes(p, bytes));
    EXPECT_EQ(bytes, "header\r\nline 1\r\n");
    EXPECT_EQ(Names(dir_), std::set<std::string>{"w.out"});
}


std::string Bytes(const fs::path& p) {
    std::string bytes;
    EXPECT_TRUE(readFileBytes(p, bytes)) << p;
    return bytes;
}

// A file written through its temporary file has the permissions of a file the program creates
// (read and write for all, less the user's mask), not those of a private temporary file.
TEST_F(TextFileTest, AWrittenFileHasTheUsersPermissions) {
    const ::mode_t mask = ::umask(022);
    const fs::path p = dir_ / "shared.dat";
    ASSERT_TRUE(writeFileAtomically(p, "x\r\n"));
    ::umask(mask);
    EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                               fs::perms::others_read);
}

// Two writers of one file, as two copies of the program saving the same case: each writes into a
// temporary file of its own, so that the file is always one writer's text, whole, in whichever
// order they finish.
TEST_F(TextFileTest, TwoWritersOfOneFileNeverShareATemporaryFile) {
    const fs::path p = dir_ / "caseA.dat";
    const std::string first(20000, 'A'), second = std::string(5000, 'B') + "\r\n";
    for (const bool firstCommitsFirst : {true, false}) {
        SCOPED_TRACE(firstCommitsFirst ? "the first writer commits first" : "the second writer commits first");
        ASSERT_TRUE(writeFileAtomically(p, "old\r\n"));
        AtomicFileWriter a(p), b(p);
        a.write(first);
        b.write(second);
        AtomicFileWriter& early = firstCommitsFirst ? a : b;
        AtomicFileWriter& late = firstCommitsFirst ? b : a;
        ASSERT_TRUE(early.commit());
        EXPECT_EQ(Bytes(p), firstCommitsFirst ? first : second);
        ASSERT_TRUE(late.commit());
        EXPECT_EQ(Bytes(p), firstCommitsFirst ? second : first);
        EXPECT_EQ(Names(dir_), std::set<std::string>{"caseA.dat"});
    }
}

// The same with two processes saving the file over and over side by side: whenever it is read,
// the file holds the old text or one writer's text, whole, and every save succeeds.
TEST_F(TextFileTest, TwoProcessesSavingOneFileLeaveOneWholeText) {
    const fs::path p = dir_ / "caseA.dat";
    const std::string old = "old\r\n";
    ASSERT_TRUE(writeFileAtomically(p, old));
    const std::string texts[] = {std::string(70000, 'A') + "\r\n", std::string(30000, 'B') + "\r\n"};
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            int failed = 0;
            for (int n = 0; n < 300; ++n) failed += writeFileAtomically(p, texts[i]) ? 0 : 1;
            ::_exit(failed == 0 ? 0 : 1);
        }
    }
    int reads = 0, mixed = 0;
    int status[2] = {};
    bool ended[2] = {};
    while (!(ended[0] && ended[1])) {
        std::string bytes;
        if (readFileBytes(p, bytes) && bytes != old && bytes != texts[0] && bytes != texts[1]) ++mixed;
        ++reads;
        for (int i = 0; i < 2; ++i)
            if (!ended[i] && ::waitpid(children[i], &status[i], WNOHANG) == children[i]) ended[i] = true;
    }
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(WIFEXITED(status[i]) && WEXITSTATUS(status[i]) == 0) << "a save of writer " << i << " failed";
    const std::string last = Bytes(p);
    EXPECT_TRUE(last == texts[0] || last == texts[1]);
    EXPECT_EQ(Names(dir_), std::set<std::string>{"caseA.dat"});
}


// File names up to the 255 bytes a folder takes save, whatever their last characters: the
// temporary file's name is cut to fit, never past the limit, and never inside a character.
TEST_F(TextFileTest, NamesOfUpTo255BytesSave) {
    const std::string a = "\xE3\x81\x82";  // あ, three bytes
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"250 bytes", std::string(246, 'c') + ".dat"},
        {"251 bytes", std::string(247, 'c') + ".dat"},
        {"252 bytes", std::string(248, 'c') + ".dat"},
        {"253 bytes", std::string(249, 'c') + ".dat"},
        {"254 bytes", std::string(250, 'c') + ".dat"},
        {"255 bytes", std::string(251, 'c') + ".dat"},
        {"255 bytes of あ", [&] { std::string n; for (int i = 0; i < 85; ++i) n += a; return n; }()},
        {"254 bytes, あ across the cut", std::string(242, 'c') + a + a + ".dat"},
        {"a leading dot, 255 bytes", "." + std::string(250, 'c') + ".dat"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_LE(k.name.size(), 255u);
        const fs::path p = dir_ / k.name;
        FileResult r = writeFileAtomically(p, "first\r\n");
        ASSERT_TRUE(r) << r.error << BracketedReason(r.why);
        r = writeFileAtomically(p, "second\r\n");  // a file of that name replaced
        ASSERT_TRUE(r) << r.error << BracketedReason(r.why);
        EXPECT_EQ(Bytes(p), "second\r\n");
        {
            AtomicFileWriter given(p);  // given up before its commit
            EXPECT_TRUE(given.ok());
            given.write("third");
        }
        EXPECT_EQ(Bytes(p), "second\r\n");
        EXPECT_EQ(Names(dir_), std::set<std::string>{k.name});
        fs::remove(p);
    }
}

// A write that was killed half-way leaves its temporary file; the next write of that file removes
// it, while a temporary file another writer is still filling, and the leftovers of other files,
// stay. A killed writer is a process killed (kill -9) holding its writer.
TEST_F(TextFileTest, TheNextWriteRemovesWhatAKilledWriteLeft) {
    const fs::path p = dir_ / "caseA.dat", other = dir_ / "caseB.dat";
    ASSERT_TRUE(writeFileAtomically(p, "old\r\n"));
    // Writes half of `target` in a child, which is killed while its writer is open.
    auto killedWriter = [](const fs::path& target) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFileWriter w(target);
            w.write(std::string(10000, 'k'));
            w.finish();  // whole on disk, waiting for a rename that never comes
            const char c = w.ok() ? 'y' : 'n';
            ssize_t ignored = ::write(ready[1], &c, 1);
            (void)ignored;
            ::pause();
            ::_exit(0);
        }
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        EXPECT_EQ(c, 'y');
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
    };
    killedWriter(p);
    killedWriter(other);
    const std::set<std::string> leftovers = Names(dir_);
    ASSERT_EQ(leftovers.size(), 3u) << "the file and one temporary file of each killed writer";

    AtomicFileWriter live(p);  // another copy's save, under way
    live.write("live\r\n");
    ASSERT_TRUE(live.ok());
    std::set<std::string> liveTemp = Names(dir_);
    for (const std::string& n : leftovers) liveTemp.erase(n);
    ASSERT_EQ(liveTemp.size(), 1u);

    ASSERT_TRUE(writeFileAtomically(p, "next\r\n"));
    EXPECT_EQ(Bytes(p), "next\r\n");
    std::set<std::string> expected = {"caseA.dat", *liveTemp.begin()};
    for (const std::string& n : leftovers)
        if (n.find("caseB.dat") != std::string::npos) expected.insert(n);
    EXPECT_EQ(Names(dir_), expected) << "the killed write's leftover of caseA.dat is gone, the rest stay";

    ASSERT_TRUE(live.commit());
    EXPECT_EQ(Bytes(p), "live\r\n");
    ASSERT_TRUE(writeFileAtomically(other, "b\r\n"));
    EXPECT_EQ(Names(dir_), (std::set<std::string>{"caseA.dat", "caseB.dat"}));
}

}  // namespace
}  // namespace morv::text
