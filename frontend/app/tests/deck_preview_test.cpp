// The deck preview windows without widgets: the older-layout deck goes into the data folder,
// its text reaches the text box and an edited text is saved as a code page 932 file.
#include "app/deck_preview.h"

#include <gtest/gtest.h>

#include "app/deck_writer.h"
#include "sample_case.h"
#include "temp_folder.h"

namespace morv::app {
namespace {

namespace fs = std::filesystem;
using testing::FolderText;
using testing::ReadAll;
using testing::TempFolder;

TEST(DeckPreview, WritesTheOlderDeckIntoTheDataFolder) {
    TempFolder tmp;
    CaseData c = testing::sampleCase();
    c.DataFolder = FolderText(tmp.path());
    c.TITLE = "試験ケース";
    ASSERT_TRUE(WriteDeckPreview(c));
    EXPECT_EQ(DeckPreviewPath(c), tmp.path() / "FORT.5");
    EXPECT_EQ(ReadAll(tmp.path() / "FORT.5"), deckBytes(c, DeckLayout::Older));

    // the text box gets the deck as UTF-8 lines; saving it unchanged gives the same bytes
    std::string text;
    ASSERT_TRUE(ReadTextForBox(tmp.path() / "FORT.5", text));
    EXPECT_EQ(text.substr(0, 15), "試験ケース");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    ASSERT_TRUE(SaveTextOfBox(tmp.path() / "copy.dat", text));
    EXPECT_EQ(ReadAll(tmp.path() / "copy.dat"), ReadAll(tmp.path() / "FORT.5"));
    // an edited text is saved as it stands, CR LF, code page 932
    ASSERT_TRUE(SaveTextOfBox(tmp.path() / "edited.dat", "一行目\n2"));
    EXPECT_EQ(ReadAll(tmp.path() / "edited.dat"), "\x88\xea\x8d\x73\x96\xda\r\n2\r\n");
}

// An edited text holding a character that code page 932 does not hold is not saved as "?": the
// save is refused, naming the line and the character, and the file saved before stays as it was.
TEST(DeckPreview, AnEditedTextCodePage932CannotHoldIsRefused) {
    TempFolder tmp;
    ASSERT_TRUE(SaveTextOfBox(tmp.path() / "edited.dat", "一行目\n2"));
    const std::string before = ReadAll(tmp.path() / "edited.dat");
    const text::FileResult r = SaveTextOfBox(tmp.path() / "edited.dat", "一行目\ncafé 😀");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "ファイルを保存できません: " + (tmp.path() / "edited.dat").string() +
                           "\r\n2行目の「é」（U+00E9）はシフトJISのファイルに書けない文字です");
    EXPECT_EQ(ReadAll(tmp.path() / "edited.dat"), before);
}

// A data folder that cannot take the deck gives a failure with a message, and nothing else.
TEST(DeckPreview, UnwritableFolderFails) {
    TempFolder tmp;
    CaseData c = testing::sampleCase();
    c.DataFolder = FolderText(tmp.path() / "missing");
    const text::FileResult r = WriteDeckPreview(c);
    EXPECT_FALSE(r);
    EXPECT_FALSE(fs::exists(tmp.path() / "missing"));
    EXPECT_EQ(DeckPreviewFailureText(r).substr(0, 3 * 5), "入力データ");
}

TEST(DeckPreview, NeedsAWaveFile) {
    platform::ScriptedMessageBox messages;
    CaseData c = CaseData::startValues();
    c.LDTTL = "";
    EXPECT_FALSE(CanWriteDeckPreview(c, messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "入力波形ファイルが設定されていません");
    EXPECT_EQ(messages.shown[0].title, "Error");
    c.LDTTL = "wave.acc";
    EXPECT_TRUE(CanWriteDeckPreview(c, messages));
    EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace
}  // namespace morv::app
