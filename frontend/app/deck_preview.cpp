// deck_preview.cpp - the deck of the preview windows and its text.
#include "app/deck_preview.h"

#include "app/deck_writer.h"
#include "app/engine_run.h"
#include "platform/run_lock.h"
#include "text/cp932.h"

namespace morv::app {

// Only whether LDTTL is empty is checked; the wave file itself is not looked for.
bool CanWriteDeckPreview(const CaseData& c, platform::MessageBox& messages) {
    if (!c.LDTTL.empty()) return true;
    messages.inform("入力波形ファイルが設定されていません", "Error");
    return false;
}

std::filesystem::path DeckPreviewPath(const CaseData& c) { return std::filesystem::path(c.DataFolder) / kDeckFileName; }

// The lock lives until the function returns, so the write and the read-back both happen under it;
// only the Busy state stops the write, and any other state goes on.
text::FileResult WriteDeckPreview(const CaseData& c, std::string* text) {
    const std::filesystem::path data(c.DataFolder);
    const platform::RunLock lock(data / kRunLockFile);
    if (lock.state() == platform::RunLock::State::Busy) return {false, DataFolderBusyText(data)};
    text::FileResult r = writeDeckFile(DeckPreviewPath(c), c, DeckLayout::Older);
    // The text comes from the file just written, not from the case, so the box shows the bytes as
    // they are on disk; a failed read replaces the write's success.
    if (r && text) r = ReadTextForBox(DeckPreviewPath(c), *text);
    return r;
}

text::FileResult ReadTextForBox(const std::filesystem::path& path, std::string& utf8) {
    std::string bytes;
    text::FileResult r = text::readFileBytes(path, bytes);
    if (!r) return r;
    // Cleared only after the read succeeded, so a failed read leaves the caller's text as it was.
    utf8.clear();
    const std::vector<std::string> lines = text::splitLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) utf8 += '\n';
        utf8 += text::fromCp932(lines[i]);
    }
    return r;
}

text::FileResult SaveTextOfBox(const std::filesystem::path& path, const std::string& utf8) {
    std::vector<std::string> lines = text::splitLines(utf8);
    // A character that code page 932 does not hold would be saved as "?": nothing is saved.
    text::Cp932Texts texts;
    // Checking stops at the first refused line; lines are labelled from 1, so the third line is
    // named 3行目.
    for (std::size_t i = 0; i < lines.size() && !texts.refusal(); ++i) texts(lines[i], std::to_string(i + 1) + "行目");
    if (texts.refusal()) return {false, "ファイルを保存できません: " + path.string() + "\r\n" + *texts.refusal()};
    return text::writeFileAtomically(path, text::encodeLines(lines));
}

std::string DeckPreviewFailureText(const text::FileResult& r) {
    return "入力データファイルを作成できませんでした．\n" + r.error;
}

}  // namespace morv::app
