// Tests of the folder-tree copy, the file copy that replaces a file, the file dialog's settings and filters, the design's fonts and
// the twips of the designs.
#include "platform/documents_folder.h"
#include "platform/file_dialog.h"
#include "platform/windows.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace morv::platform {
namespace {

namespace fs = std::filesystem;

fs::path FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "morv-platform-XXXXXX").string();
    EXPECT_TRUE(::mkdtemp(pattern.data()));
    return pattern;
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CopyFolderTree, CopiesOrdinaryFoldersAndFilesReplacingOlderOnes) {
    const fs::path from = FreshFolder(), to = FreshFolder();
    fs::create_directories(from / "a" / "b" / "c");
    fs::create_directories(from / ".git" / "x");
    fs::create_directories(from / "empty");
    Write(from / "top.txt", "top");
    Write(from / "a" / "b" / "c" / "deep.txt", "deep");
    Write(from / ".hidden", "no");
    Write(from / ".git" / "x" / "f", "no");
    Write(to / "top.txt", "old");
    Write(to / "mine.txt", "kept");
    std::string error;
    ASSERT_TRUE(CopyFolderTree(from, to, &error)) << error;
    EXPECT_EQ(Read(to / "top.txt"), "top");
    EXPECT_EQ(Read(to / "a" / "b" / "c" / "deep.txt"), "deep");
    EXPECT_EQ(Read(to / "mine.txt"), "kept");
    EXPECT_TRUE(fs::is_directory(to / "empty"));
    EXPECT_FALSE(fs::exists(to / ".hidden"));
    EXPECT_FALSE(fs::exists(to / ".git"));
    EXPECT_FALSE(CopyFolderTree(from / "none", to, &error));
    EXPECT_NE(error.find("none"), std::string::npos);
    fs::remove_all(from);
    fs::remove_all(to);
}

// A copy that fails leaves the file it was to replace exactly as it was, and no temporary file
// beside it; a copy that succeeds replaces it, with the permissions asked for.
TEST(CopyFileReplacing, AFailedCopyLeavesTheTargetAsItWas) {
    const fs::path folder = FreshFolder();
    const std::string own = "the user's own wave\r\n1.0 2.0\r\n";
    Write(folder / "source.acc", "a new wave\r\n");
    fs::create_directories(folder / "a folder");
    Write(folder / "unreadable.acc", "locked");
    fs::permissions(folder / "unreadable.acc", fs::perms::none);
    struct Case {
        const char* name;
        fs::path from;
        bool applies;
    };
    const std::vector<Case> cases = {
        {"source missing", folder / "moved away.acc", true},
        {"source is a folder", folder / "a folder", true},
        // a superuser reads every file, so the case says nothing then
        {"source unreadable", folder / "unreadable.acc", ::geteuid() != 0},
        {"source is the target's folder", folder, true},
    };
    for (const Case& c : cases) {
        if (!c.applies) continue;
        SCOPED_TRACE(c.name);
        Write(folder / "quake.acc", own);
        EXPECT_FALSE(CopyFileReplacing(c.from, folder / "quake.acc"));
        EXPECT_EQ(Read(folder / "quake.acc"), own);
    }
    // a folder in the target's place is not replaced by a file, nor removed
    fs::create_directories(folder / "target folder");
    EXPECT_FALSE(CopyFileReplacing(folder / "source.acc", folder / "target folder"));
    EXPECT_TRUE(fs::is_directory(folder / "target folder"));
    // a target folder that does not exist
    EXPECT_FALSE(CopyFileReplacing(folder / "source.acc", folder / "none" / "quake.acc"));

    Write(folder / "quake.acc", own);
    ASSERT_TRUE(CopyFileReplacing(folder / "source.acc", folder / "quake.acc", fs::perms::owner_exec));
    EXPECT_EQ(Read(folder / "quake.acc"), "a new wave\r\n");
    EXPECT_NE(fs::status(folder / "quake.acc").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(Read(folder / "source.acc"), "a new wave\r\n");
    ASSERT_TRUE(CopyFileReplacing(folder / "source.acc", folder / "fresh.acc"));  // no file to replace
    EXPECT_EQ(Read(folder / "fresh.acc"), "a new wave\r\n");

    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a folder", "fresh.acc", "quake.acc", "source.acc", "target folder",
                                               "unreadable.acc"}));
    fs::permissions(folder / "unreadable.acc", fs::perms::owner_all);
    fs::remove_all(folder);
}

TEST(FileDialog, FilterPairsAndScriptedAnswersKeepTheSettings) {
    const auto items = FileDialog::filterItems("コントロールファイル (*.dat)|*.dat|すべてのファイル (*.*)|*.*|");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].description, "コントロールファイル (*.dat)");
    EXPECT_EQ(items[1].pattern, "*.*");

    ScriptedFileDialog d;
    d.fileName = "morv2.dat";
    d.overwritePrompt = true;
    d.setNextFile("/data/a.dat");
    d.setNextCancel();
    EXPECT_TRUE(d.showSave());
    EXPECT_EQ(d.fileName, "/data/a.dat");
    EXPECT_FALSE(d.showOpen());
    EXPECT_EQ(d.fileName, "/data/a.dat");  // a cancel keeps the last name
    EXPECT_FALSE(d.showOpen());            // beyond the script: cancelled
    ASSERT_EQ(d.shown.size(), 3u);
    EXPECT_EQ(d.shown[0].fileName, "morv2.dat");
    EXPECT_TRUE(d.shown[0].overwritePrompt);
    EXPECT_EQ(d.shown[1].mode, FileDialog::Mode::Open);
}

TEST(DesignMeasures, FacesAndTwips) {
    EXPECT_EQ(FontFamilyFor("ＭＳ Ｐゴシック"), "IPAPGothic");
    EXPECT_EQ(FontFamilyFor("ＭＳ ゴシック"), "IPAGothic");
    EXPECT_EQ(FontFamilyFor("ＭＳ 明朝"), "IPAMincho");
    EXPECT_EQ(FontFamilyFor("ＭＳ Ｐ明朝"), "IPAPMincho");
    EXPECT_EQ(FontFamilyFor("Arial"), "Arial");
    // 15 twips a pixel: the main window's 7155 x 7935 twips are 477 x 529 pixels; 7 twips round
    // down, 8 up.
    EXPECT_EQ(TwipsToPixels(7155), 477);
    EXPECT_EQ(TwipsToPixels(7935), 529);
    EXPECT_EQ(TwipsToPixels(7), 0);
    EXPECT_EQ(TwipsToPixels(8), 1);
    EXPECT_EQ(TwipsRect(615, 150, 2500, 585), QRect(41, 10, 167, 39));
}

}  // namespace
}  // namespace morv::platform
