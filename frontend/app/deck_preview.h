// deck_preview.h - the deck preview windows (frmMakeDat, frmMakeDat2) without their widgets: the
// input deck in the older card layout written into the data folder, its text for the text box,
// and the save of the (possibly edited) text.
//
// Conventions
//  * The deck goes to "FORT.5" in the case's data folder, never into the folder of the program,
//    which a real installation keeps read-only. The engine run writes its own deck there again.
//  * Texts handed to the window are UTF-8 with "\n" between lines; files are code page 932 with
//    CR LF (text/text_file.h), written whole or not at all.
#pragma once

#include <filesystem>
#include <string>

#include "app/case_data.h"
#include "platform/message_box.h"
#include "text/text_file.h"

namespace morv::app {

// The hidden "解析ファイルの作成・保存" command of the main window: true when the case names a wave
// file; otherwise shows "入力波形ファイルが設定されていません" (title "Error") and returns false.
bool CanWriteDeckPreview(const CaseData& c, platform::MessageBox& messages);

// Writes the deck of the preview windows (the older layout) to DataFolder / "FORT.5".
text::FileResult WriteDeckPreview(const CaseData& c);

// The path that WriteDeckPreview writes.
std::filesystem::path DeckPreviewPath(const CaseData& c);

// The text of a code page 932 text file for the text box; false with the message when unreadable.
text::FileResult ReadTextForBox(const std::filesystem::path& path, std::string& utf8);

// Saves the text box's text as a code page 932 file with CR LF line ends; a text holding a
// character that code page 932 does not hold is refused, naming the line and the character, and
// nothing is written.
text::FileResult SaveTextOfBox(const std::filesystem::path& path, const std::string& utf8);

// The message shown when the deck could not be written; the window closes after it.
std::string DeckPreviewFailureText(const text::FileResult& r);

}  // namespace morv::app
