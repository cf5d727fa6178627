// workspace.h - the per-user workspace the main window prepares when it loads.
//
// Conventions
//  * The workspace folder is <Documents>/Vantorell/IO_Morventa/. It holds the engine copy
//    "IO.Morv" (the engine folder) and the data folder "DataFolder/", where decks are written,
//    the engine runs and each case keeps its results.
//  * The installation folder is the folder of the running front end; it holds "IO.Morv" and may
//    hold a "DataFolder" tree of sample files. The data folder is seeded from that tree once, when
//    it does not exist yet; afterwards it belongs to the user and is never touched.
//  * The engine copy is renewed at every start: the installation's engine is copied to a
//    temporary name in the workspace and then renamed over the old copy, so an engine that still
//    runs from the old copy is not disturbed and a failed copy never leaves half a program.
//  * Folders in CaseData end with the path separator.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/case_data.h"

namespace morv::app {

inline constexpr const char* kVendorFolder = "Vantorell";
inline constexpr const char* kProductFolder = "IO_Morventa";
inline constexpr const char* kDataFolderName = "DataFolder";

inline constexpr const char* kNoDocumentsMessage =
    "ドキュメントフォルダが見つかりません．\r\n作業フォルダを作成できないため，解析の実行はできません．";
inline constexpr const char* kWorkspaceFailedMessage = "作業フォルダを作成できませんでした．";
inline constexpr const char* kSeedFailedMessage = "データフォルダに初期ファイルをコピーできませんでした．";
inline constexpr const char* kEngineCopyFailedMessage = "解析プログラムを作業フォルダにコピーできませんでした．";
inline constexpr const char* kRunDisabledNote = "解析の実行はできません．";

struct WorkspaceReport {
    bool dataFolderReady = false;       // the data folder exists and is the current folder
    bool engineReady = false;           // the engine copy was made: the run can be offered
    std::vector<std::string> messages;  // what went wrong, one message each, for the person
};

// Prepares the workspace under `documents` from `installation` and sets WorkFolder,
// DataFolder, WaveFolder and EngineFolder of the case; makes the data folder the current
// folder. An empty `documents` means the Documents folder is unknown: nothing is created and the
// folders of the case stay as they were.
WorkspaceReport PrepareWorkspace(const std::filesystem::path& documents,
                                 const std::filesystem::path& installation, CaseData& c);

// A folder as the case keeps it: the path with the separator at its end.
std::string FolderText(const std::filesystem::path& folder);

}  // namespace morv::app
