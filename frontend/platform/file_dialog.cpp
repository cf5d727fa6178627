// file_dialog.cpp - filter texts and name completion of the file dialogs.
#include "platform/file_dialog.h"

#include <filesystem>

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

std::string WithExtension(const std::string& chosen, const std::string& extension) {
    const std::string name = std::filesystem::path(chosen).filename().string();
    const bool ends = name.size() >= extension.size() &&
                      name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
    return ends ? chosen : chosen + extension;
}

FileDialog::Completion CompletingExtension(std::string extension) {
    return [extension = std::move(extension)](const std::string& chosen) { return WithExtension(chosen, extension); };
}

}  // namespace morv::platform
