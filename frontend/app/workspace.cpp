// workspace.cpp - the workspace folders, the seeding of the data folder and the engine copy.
#include "app/workspace.h"

#include <system_error>

#include "app/run_case.h"
#include "platform/documents_folder.h"
#include "text/text_file.h"

namespace morv::app {

namespace fs = std::filesystem;

// Returns the folder with exactly one separator at its end: "a/b" becomes "a/b/", "a/b/" stays as
// it is, and an empty path gives the separator alone.
std::string FolderText(const fs::path& folder) {
    std::string s = folder.string();
    if (s.empty() || s.back() != fs::path::preferred_separator) s += fs::path::preferred_separator;
    return s;
}

namespace {

bool EnsureFolder(const fs::path& p) {
    std::error_code ec;
    if (fs::is_directory(p, ec)) return true;
    fs::create_directories(p, ec);
    // Checked again rather than trusting create_directories, which also returns false when the
    // folder already exists; errors land in ec and are never thrown.
    return fs::is_directory(p, ec);
}

}  // namespace

WorkspaceReport PrepareWorkspace(const fs::path& documents, const fs::path& installation, CaseData& c) {
    WorkspaceReport report;
    if (documents.empty()) {
        report.messages.push_back(kNoDocumentsMessage);
        return report;
    }
    const fs::path work = documents / kVendorFolder / kProductFolder;
    const fs::path data = work / kDataFolderName;
    auto failed = [&](const char* what, const std::string& detail) {
        report.messages.push_back(std::string(what) + "\r\n" + detail + "\r\n" + kRunDisabledNote);
    };
    if (!EnsureFolder(work)) {
        failed(kWorkspaceFailedMessage, work.string());
        return report;
    }
    std::error_code ec;
    // Seeding happens only when the data folder is missing; an existing one, even if empty, is
    // left untouched, and an installation without a sample tree leaves the new folder empty.
    if (!fs::is_directory(data, ec)) {
        if (!EnsureFolder(data)) {
            failed(kWorkspaceFailedMessage, data.string());
            return report;
        }
        const fs::path seed = installation / kDataFolderName;
        std::string error;
        // A failed seed is only reported: the folders are still set and the engine still copied.
        if (fs::is_directory(seed, ec) && !platform::CopyFolderTree(seed, data, &error))
            report.messages.push_back(std::string(kSeedFailedMessage) + "\r\n" + error);
    }
    // Reached only once both folders exist, so the earlier returns leave the case's folders
    // unchanged.
    c.WorkFolder = FolderText(work);
    c.DataFolder = FolderText(data);
    c.WaveFolder = c.DataFolder;
    c.EngineFolder = c.WorkFolder;
    report.dataFolderReady = platform::MakeCurrentFolder(data);
    // the old copy stays as it was when the new one cannot be made
    std::error_code why;
    report.engineReady = platform::CopyFileReplacing(installation / kEngineProgramName, work / kEngineProgramName,
                                                     fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec,
                                                     &why);
    // Unlike a failed seed, this message carries the run-disabled note, matching engineReady being
    // false.
    if (!report.engineReady)
        failed(kEngineCopyFailedMessage, (installation / kEngineProgramName).string() + text::BracketedReason(why));
    return report;
}

}  // namespace morv::app
