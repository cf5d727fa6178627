// file_dialog.h - the open and save file dialogs of a window, behind an interface.
//
// One FileDialog belongs to a window and keeps its settings from one command to the next: the
// file name (the last one chosen, or the one a command proposes), the starting folder, the
// filter, the selected filter and whether saving over an existing file asks first. A command
// sets what it needs and shows the dialog; a cancel ends the command.
//
// A command whose files always carry their extension gives its save showing a completion of
// the name typed ("keepme" -> "keepme.dat"): the overwrite question is then asked about the
// completed name, the file that will really be written, and fileName holds the completed name
// afterwards, so that the next showing proposes it whole.
//
// WithExtension is that completion for a file kind known by its extension: case files ".dat",
// the report's PDF ".pdf".
//
// Filters are written as pairs of description and pattern, each followed by "|":
// "コントロールファイル (*.dat)|*.dat|すべてのファイル (*.*)|*.*|". Texts are UTF-8.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morv::platform {

class FileDialog {
public:
    enum class Mode { Open, Save };

    virtual ~FileDialog() = default;

    std::string fileName;       // full path, or a bare name to propose
    std::string initialFolder;  // where the dialog starts
    std::string filter;         // description|pattern| pairs
    int filterIndex = 1;        // 1-based
    bool overwritePrompt = false;

    // The full path a chosen full path stands for (a completion must give its own result back
    // unchanged). It belongs to one showing only, as other commands share the dialog.
    using Completion = std::function<std::string(const std::string&)>;

    // Shows the dialog; true with fileName set to the chosen full path (completed), false when
    // cancelled (the settings stay as they were).
    bool showOpen() { return show(Mode::Open, {}); }
    bool showSave(Completion complete = {}) { return show(Mode::Save, std::move(complete)); }

    // One command's try on the dialog. What the command sets on the dialog and what the person
    // chooses in it stay only when the command goes on to use the choice (keep()). A try that
    // ends without it (a cancel, No to a later question, a file that cannot be read, a refusal, a
    // write that fails) puts the settings back as they were before it: the next command proposes
    // the name in use and starts where it did, never the file of a try that came to nothing.
    class Try {
    public:
        explicit Try(FileDialog& dialog)
            : dialog_(dialog), fileName_(dialog.fileName), initialFolder_(dialog.initialFolder),
              filter_(dialog.filter), filterIndex_(dialog.filterIndex), overwritePrompt_(dialog.overwritePrompt) {}
        ~Try() {
            if (kept_) return;
            dialog_.fileName = std::move(fileName_);
            dialog_.initialFolder = std::move(initialFolder_);
            dialog_.filter = std::move(filter_);
            dialog_.filterIndex = filterIndex_;
            dialog_.overwritePrompt = overwritePrompt_;
        }
        Try(const Try&) = delete;
        Try& operator=(const Try&) = delete;

        // The command used the choice: the dialog keeps it for the next command.
        void keep() { kept_ = true; }

    private:
        FileDialog& dialog_;
        std::string fileName_, initialFolder_, filter_;
        int filterIndex_;
        bool overwritePrompt_;
        bool kept_ = false;
    };

    // The pairs of a filter text, in order.
    struct FilterItem {
        std::string description;
        std::string pattern;
    };
    static std::vector<FilterItem> filterItems(const std::string& filter);

protected:
    // Asks the person; the chosen full path, or nothing when cancelled.
    virtual std::optional<std::string> choose(Mode mode) = 0;
    // The completion of the showing in progress; empty when it has none.
    const Completion& completion() const { return completion_; }

private:
    bool show(Mode mode, Completion complete) {
        completion_ = std::move(complete);
        const auto chosen = choose(mode);
        const Completion used = std::exchange(completion_, nullptr);
        if (!chosen) return false;
        fileName = used ? used(*chosen) : *chosen;
        return true;
    }

    Completion completion_;
};

// `chosen` with `extension` appended when its file name does not already end in it; the test is
// case-sensitive, so "KEEP.DAT" becomes "KEEP.DAT.dat". A name that ends in it is returned as it is.
std::string WithExtension(const std::string& chosen, const std::string& extension);

// The completion of a save dialog by WithExtension.
FileDialog::Completion CompletingExtension(std::string extension);

// A dialog that answers from a script: each showing takes the next answer (a path, or a
// cancel); showings beyond the script are cancelled. Every showing is recorded with the
// settings it was shown with.
class ScriptedFileDialog : public FileDialog {
public:
    struct Shown {
        Mode mode;
        std::string fileName;
        std::string initialFolder;
        std::string filter;
        int filterIndex;
        bool overwritePrompt;
    };

    void setNextFile(std::string path) { answers_.emplace_back(std::move(path)); }
    void setNextCancel() { answers_.emplace_back(std::nullopt); }

    std::vector<Shown> shown;

protected:
    std::optional<std::string> choose(Mode mode) override {
        shown.push_back({mode, fileName, initialFolder, filter, filterIndex, overwritePrompt});
        if (answers_.empty()) return std::nullopt;
        auto a = answers_.front();
        answers_.pop_front();
        return a;
    }

private:
    std::deque<std::optional<std::string>> answers_;
};

}  // namespace morv::platform
