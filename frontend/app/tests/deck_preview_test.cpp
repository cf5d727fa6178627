// The deck preview windows without widgets: the older-layout deck goes into the data folder,
// its text reaches the text box and an edited text is saved as a code page 932 file.
#include "app/deck_preview.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "app/deck_writer.h"
#include "app/engine_run.h"
#include "platform/run_lock.h"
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

// A run that holds the data folder (another copy of the program started by the same person, or
// this copy's own run) keeps its deck "FORT.5": the preview, which writes a deck of that name, is
// refused with the message that another run goes, and writes and reads nothing; once the run has
// ended the preview writes its deck and shows it, and leaves no sign of a run behind.
TEST(DeckPreview, ARunGoingInTheDataFolderKeepsItsDeck) {
    // the run's lock, held until the returned holder goes
    struct OtherCopy {
        pid_t pid = -1;
        ~OtherCopy() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    };
    const struct {
        const char* name;
        std::shared_ptr<void> (*hold)(const fs::path& lockFile);
    } cases[] = {
        {"another copy's run",
         [](const fs::path& lockFile) -> std::shared_ptr<void> {
             int ready[2];
             if (::pipe(ready) != 0) return nullptr;
             auto copy = std::make_shared<OtherCopy>();
             copy->pid = ::fork();
             if (copy->pid == 0) {
                 const platform::RunLock lock(lockFile);
                 const char held = lock.state() == platform::RunLock::State::Held ? 'y' : 'n';
                 if (::write(ready[1], &held, 1) != 1) ::_exit(1);
                 for (;;) ::pause();
             }
             char held = 0;
             ::close(ready[1]);
             if (::read(ready[0], &held, 1) != 1) held = 0;
             ::close(ready[0]);
             return held == 'y' ? copy : nullptr;
         }},
        {"this copy's own run",
         [](const fs::path& lockFile) -> std::shared_ptr<void> {
             auto lock = std::make_shared<platform::RunLock>(lockFile);
             return lock->state() == platform::RunLock::State::Held ? lock : nullptr;
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TempFolder tmp;
        CaseData c = testing::sampleCase();
        c.DataFolder = FolderText(tmp.path());
        const fs::path deck = tmp.path() / "FORT.5";
        testing::WriteAll(deck, "the deck of the run\r\n");
        {
            const std::shared_ptr<void> run = k.hold(tmp.path() / kRunLockFile);
            ASSERT_TRUE(run) << "the run holds the data folder";
            for (const bool withText : {false, true}) {
                std::string text;
                const text::FileResult r = WriteDeckPreview(c, withText ? &text : nullptr);
                EXPECT_FALSE(r);
                EXPECT_EQ(r.error, DataFolderBusyText(c.DataFolder));
                EXPECT_TRUE(ReadAll(deck) == "the deck of the run\r\n") << "the run's deck is left alone";
                EXPECT_EQ(text, "");
            }
        }
        std::string text;
        ASSERT_TRUE(WriteDeckPreview(c, &text));
        EXPECT_EQ(ReadAll(deck), deckBytes(c, DeckLayout::Older));
        std::string shown;
        ASSERT_TRUE(ReadTextForBox(deck, shown));
        EXPECT_EQ(text, shown);
        EXPECT_FALSE(fs::exists(tmp.path() / kRunLockFile));
    }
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
