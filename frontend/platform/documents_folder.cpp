// documents_folder.cpp - the Documents folder, folder-tree copies and file copies.
#include "platform/documents_folder.h"

#include <QDir>
#include <QStandardPaths>

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "text/text_file.h"

namespace morv::platform {

namespace fs = std::filesystem;

fs::path DocumentsFolder() {
    QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (d.isEmpty()) d = QDir::homePath();
    if (d.isEmpty()) return {};
    return fs::path(d.toStdString());
}

fs::path CurrentFolder() {
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    if (!ec) return here;
    // A current folder that was removed has no path the library can tell; the system still keeps
    // its name, marked as deleted.
    const fs::path kept = fs::read_symlink("/proc/self/cwd", ec);
    if (ec) return {};
    std::string name = kept.string();
    constexpr std::string_view kDeleted = " (deleted)";
    if (name.ends_with(kDeleted)) name.erase(name.size() - kDeleted.size());
    return fs::path(name).is_absolute() ? fs::path(name) : fs::path();
}

bool MakeCurrentFolder(const fs::path& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    fs::current_path(folder, ec);
    return !ec;
}

namespace {

bool Hidden(const fs::path& p) {
    const std::string name = p.filename().string();
    return !name.empty() && name.front() == '.';
}

bool Fail(std::string* error, const fs::path& p, const std::error_code& ec) {
    if (error) *error = p.string() + text::BracketedReason(ec);
    return false;
}

}  // namespace

bool CopyFolderTree(const fs::path& source, const fs::path& target, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) return Fail(error, source, ec);
    // Folders still to copy, as paths relative to source; each one's sub-folders are found when
    // it is copied, so a folder is always made before the folders inside it.
    std::vector<fs::path> pending{fs::path()};
    while (!pending.empty()) {
        const fs::path relative = pending.back();
        pending.pop_back();
        const fs::path from = relative.empty() ? source : source / relative;
        const fs::path to = relative.empty() ? target : target / relative;
        if (!fs::is_directory(to, ec) && !fs::create_directories(to, ec)) return Fail(error, to, ec);
        fs::directory_iterator it(from, ec);
        if (ec) return Fail(error, from, ec);
        for (const fs::directory_entry& e : it) {
            if (Hidden(e.path()) || e.is_symlink(ec)) continue;
            if (e.is_directory(ec)) {
                pending.push_back(relative / e.path().filename());
            } else if (e.is_regular_file(ec)) {
                const fs::path dest = to / e.path().filename();
                if (!CopyFileReplacing(e.path(), dest, fs::perms::none, &ec)) return Fail(error, dest, ec);
            }
        }
    }
    return true;
}

bool CopyFileReplacing(const fs::path& from, const fs::path& to, fs::perms addPermissions, std::error_code* why) {
    std::error_code ec;
    if (why) why->clear();
    if (!fs::is_regular_file(from, ec)) return false;
    text::TemporaryFile temp(to);
    bool ok = temp.ok();
    if (!ok) ec = temp.error();
    // the copy goes into the file reserved for it, which takes the source's permissions
    if (ok) ok = fs::copy_file(from, temp.path(), fs::copy_options::overwrite_existing, ec) && !ec;
    if (ok && addPermissions != fs::perms::none) {
        fs::permissions(temp.path(), addPermissions, fs::perm_options::add, ec);
        ok = !ec;
    }
    if (ok) {
        ec = temp.replaceTarget();
        ok = !ec;
    }
    if (!ok) {
        // The library reports a copy cut short as an input/output error: with the partial copy
        // still there, a file system that has less room left than the file is a full disk.
        if (ec == std::errc::io_error) {
            std::error_code sizeError, spaceError;
            const std::uintmax_t size = fs::file_size(from, sizeError);
            const fs::space_info room = fs::space(to.parent_path().empty() ? fs::path(".") : to.parent_path(), spaceError);
            if (!sizeError && !spaceError && room.available < size) ec = std::make_error_code(std::errc::no_space_on_device);
        }
        if (why) *why = ec;
        temp.remove();
    }
    return ok;
}

}  // namespace morv::platform
