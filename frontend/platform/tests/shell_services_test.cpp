// Tests of the folder-tree copy, the file dialog's settings and filters, the design's fonts and
// the twips of the designs.
#include "platform/documents_folder.h"
#include "platform/file_dialog.h"
#include "platform/windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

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
