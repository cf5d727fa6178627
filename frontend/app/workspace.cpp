// workspace.cpp - the workspace folders, the seeding of the data folder and the engine copy.
#include "app/workspace.h"

#include <unistd.h>

#include <system_error>

#include "app/run_case.h"
#include "platform/documents_folder.h"

namespace morv::app {

namespace fs = std::filesystem;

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
    return fs::is_directory(p, ec);
}

// Copies the engine to a temporary name beside its place, makes it executable, and renames it
// over the old copy; on failure removes the temporary file and leaves the old copy as it was.
bool RenewEngineCopy(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return false;
    const fs::path temp = to.parent_path() / ("." + to.filename().string() + "." + std::to_string(::getpid()) + ".new");
    bool ok = fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec) && !ec;
    if (ok) {
        fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec,
                        fs::perm_options::add, ec);
        ok = !ec;
    }
    if (ok) {
        fs::rename(temp, to, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temp, ec);
    return ok;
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
    if (!fs::is_directory(data, ec)) {
        if (!EnsureFolder(data)) {
            failed(kWorkspaceFailedMessage, data.string());
            return report;
        }
        const fs::path seed = installation / kDataFolderName;
        std::string error;
        if (fs::is_directory(seed, ec) && !platform::CopyFolderTree(seed, data, &error))
            report.messages.push_back(std::string(kSeedFailedMessage) + "\r\n" + error);
    }
    c.WorkFolder = FolderText(work);
    c.DataFolder = FolderText(data);
    c.WaveFolder = c.DataFolder;
    c.EngineFolder = c.WorkFolder;
    fs::current_path(data, ec);
    report.dataFolderReady = !ec;
    report.engineReady = RenewEngineCopy(installation / kEngineProgramName, work / kEngineProgramName);
    if (!report.engineReady) failed(kEngineCopyFailedMessage, (installation / kEngineProgramName).string());
    return report;
}

}  // namespace morv::app
