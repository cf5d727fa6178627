// deck_preview.h - the deck preview windows (frmMakeDat, frmMakeDat2) without their widgets: the
// input deck in the older card layout written into the data folder, its text for the text box,
// and the save of the (possibly edited) text.
//
// Conventions
//  * The deck goes to "FORT.5" in the case's data folder, never into the folder of the program,
//    which a real installation keeps read-only. The engine run writes its own deck there again.
//  * "FORT.5" is also the deck of a run, and the data folder is shared by every copy of the
//    program that one person starts: the preview writes and reads its deck holding the data
//    folder's run lock, so it never replaces or removes the deck of a run that goes, nor shows
//    the deck of another copy's run.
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

// Writes the deck of the preview windows (the older layout) to DataFolder / "FORT.5" and, when
// `text` is given, reads it back for the text box (ReadTextForBox), both under the data folder's
// run lock. While a run (of this copy of the program or another) holds the lock nothing is
// written or read and the failure says so (DataFolderBusyText). Where no lock can be had at all
// (a file system without locks) the deck is written as it would be without one.
text::FileResult WriteDeckPreview(const CaseData& c, std::string* text = nullptr);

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
