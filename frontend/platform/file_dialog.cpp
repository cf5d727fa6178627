// file_dialog.cpp - filter texts of the file dialogs.
#include "platform/file_dialog.h"

namespace morv::platform {

std::vector<FileDialog::FilterItem> FileDialog::filterItems(const std::string& filter) {
    std::vector<FilterItem> items;
    std::vector<std::string> parts;
    std::string part;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) items.push_back({parts[i], parts[i + 1]});
    return items;
}

}  // namespace morv::platform
