// documents_folder.h - the user's Documents folder, the program's current folder, copies of
// folder trees and of single files.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace morv::platform {

// The current user's Documents folder as the desktop reports it (QStandardPaths), else the
// home folder; empty when neither is known. The folder need not exist yet.
std::filesystem::path DocumentsFolder();

// The program's current folder (the process's): where files named without a folder go, among
// them the viewers' exports. The start-up, a new analysis and a run make the data folder the
// current folder. A folder removed meanwhile is still told by its path, so that a file written
// there fails with a message that names the folder, never a file of a bare name ("/wave.out");
// empty only when the system cannot tell the folder.
std::filesystem::path CurrentFolder();

// Makes `folder` the program's current folder; false, with the current folder as it was, when
// `folder` is empty or cannot be entered.
bool MakeCurrentFolder(const std::filesystem::path& folder);

// Copies the tree under `source` into `target`: every ordinary folder and file, keeping their
// places relative to `source`, creating the folders that are missing and replacing files of the
// same name, each file whole or not at all (CopyFileReplacing). Hidden entries (names beginning
// with ".") are not copied, nor what lies in them; links are not followed. A folder is always
// created before what lies in it. Returns false, with the path that failed and why in *error when
// given ("…/big.AT2（ディスクの空き容量が足りません）"), at the first folder or file that cannot be
// copied.
bool CopyFolderTree(const std::filesystem::path& source, const std::filesystem::path& target,
                    std::string* error = nullptr);

// Copies the file `from` to `to`, replacing a file of that name: the copy is made in a
// temporary file of its own beside `to` (text::TemporaryFile: no other copy writes into it, and
// a long name of `to` still leaves room for its name), given the permissions `addPermissions` besides its own, and then
// renamed over `to`. Whatever fails (`from` missing, unreadable or not a file, no room, no
// rename) removes only the temporary file: `to` stays exactly as it was. True when `to` now
// holds the copy; else why not in *why when given (empty when `from` is no file; a copy cut short
// for lack of room is no_space_on_device).
bool CopyFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::filesystem::perms addPermissions = std::filesystem::perms::none,
                       std::error_code* why = nullptr);

}  // namespace morv::platform
