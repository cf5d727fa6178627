// case_commands.cpp - new, load, choose the save file, save and run.
#include "app/case_commands.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "app/case_file.h"
#include "app/deck_import.h"
#include "app/run_case.h"
#include "app/workspace.h"
#include "platform/documents_folder.h"

namespace morv::app {

namespace fs = std::filesystem;

std::string WaveNotFoundMessage(const CaseData& c) {
    return c.WaveFolder + "\r\n内に波形ファイル\r\n" + c.LDTTL + "\r\nが見つかりませんでした\r\n入力波形の設定を行って下さい";
}

// A case file is written under the completed name ("keepme" -> "keepme.dat"), so the question
// about an existing file is asked about that name, and the next save proposes it whole: a bare
// case name could otherwise open the case's result folder of the same name.
std::string CompleteCaseFileName(const std::string& chosen) { return caseFileNameFor(chosen).path.string(); }

// One command's try on the shared dialog, open while the command runs: what the command and the
// person leave in the dialog is put back when the command ends, unless a step it shares with the
// other commands used the name chosen (keepDialogChoice).
class CaseCommands::DialogTry {
public:
    explicit DialogTry(CaseCommands& commands)
        : commands_(commands), try_(commands.dialog_), outer_(std::exchange(commands.dialogTry_, &try_)) {}
    ~DialogTry() { commands_.dialogTry_ = outer_; }
    DialogTry(const DialogTry&) = delete;
    DialogTry& operator=(const DialogTry&) = delete;

private:
    CaseCommands& commands_;
    platform::FileDialog::Try try_;
    platform::FileDialog::Try* outer_;
};

CaseCommands::CaseCommands(Session& session, StepMachine& machine, platform::FileDialog& dialog,
                           platform::MessageBox& messages, fs::path installationFolder)
    : session_(session), machine_(machine), dialog_(dialog), messages_(messages),
      installation_(std::move(installationFolder)) {}

std::string CaseWriteFailedMessage(const fs::path& path, const text::FileResult& failure) {
    return std::string(kCaseWriteFailedMessage) + "\r\n" + path.string() + "\r\n" + text::FailedWriteText(failure, path);
}

bool CaseCommands::writeCase(const fs::path& path, CaseData& next, std::int32_t resStepCount) {
    const text::FileResult r = writeCaseFile(path, next, resStepCount);
    if (!r) {
        messages_.inform(CaseWriteFailedMessage(path, r));
        return false;
    }
    keepDialogChoice();
    return true;
}

void CaseCommands::keepDialogChoice() {
    if (dialogTry_) dialogTry_->keep();
}

bool CaseCommands::mayReplaceCase() {
    return !windows_ || !windows_->holdUnstoredInput() || messages_.askYesNo(kDiscardInputQuestion);
}

void CaseCommands::caseReplaced() {
    keepDialogChoice();
    if (windows_) windows_->closeAll();
}

bool CaseCommands::newAnalysis() {
    const DialogTry attempt(*this);
    dialog_.filter = kCaseFilter;
    dialog_.filterIndex = 1;
    dialog_.initialFolder = session_.caseData.DataFolder;
    dialog_.overwritePrompt = true;
    if (dialog_.fileName.empty()) dialog_.fileName = kDefaultCaseFile;
    if (!dialog_.showSave(CompleteCaseFileName)) return false;
    if (!mayReplaceCase()) return false;
    // The new case replaces the current one only once its file is written.
    CaseData next = session_.caseData;
    next.resetForNewAnalysis();
    const CaseFileName name = caseFileNameFor(dialog_.fileName);
    next.CaseName = name.CaseName;
    next.CasePath = name.path.string();
    if (!writeCase(name.path, next, 0)) return false;
    session_.caseData = std::move(next);
    session_.results.setResStepCount(0);
    caseReplaced();
    CaseData& c = session_.caseData;
    platform::MakeCurrentFolder(c.DataFolder);
    machine_.apply(MainEvent::NewAccepted, c.StepState);
    return true;
}

bool CaseCommands::loadCase() {
    const DialogTry attempt(*this);
    CaseData& c = session_.caseData;
    const std::string before = c.DataFolder;
    dialog_.filter = std::string(kCaseFilter) + kAllFilesFilter;
    dialog_.filterIndex = 1;
    dialog_.initialFolder = before;
    if (!dialog_.showOpen()) return false;
    const CaseFileRead read = readCaseFile(dialog_.fileName, c);
    if (!read.notice.empty()) messages_.inform(read.notice);
    if (!read.ok) {
        messages_.inform(std::string(kCaseReadFailedMessage) + "\r\n" + read.error);
        return false;
    }
    if (!mayReplaceCase()) return false;
    c = read.caseData;
    session_.results.setResStepCount(read.ResStepCount);
    caseReplaced();
    if (c.WaveFolder.empty()) c.WaveFolder = c.DataFolder;
    c.CasePath = dialog_.fileName;
    c.WavePath = FolderText(c.WaveFolder) + c.LDTTL;
    platform::MakeCurrentFolder(before);
    machine_.apply(MainEvent::CaseLoaded, c.StepState);
    if (!c.LDTTL.empty() && !std::ifstream(c.WavePath, std::ios::binary)) {
        messages_.inform(WaveNotFoundMessage(c));
        machine_.apply(MainEvent::WaveNotFound, c.StepState);
    }
    return true;
}

bool CaseCommands::loadDeck() {
    const DialogTry attempt(*this);
    CaseData& c = session_.caseData;
    dialog_.filter = kAllFilesFilter;
    dialog_.filterIndex = 1;
    dialog_.initialFolder = c.EngineFolder.empty() ? installation_.string() : c.EngineFolder;
    // The name last used is proposed without its folder, so that the dialog starts where it is told.
    dialog_.fileName = fs::path(dialog_.fileName).filename().string();
    if (!dialog_.showOpen()) return false;
    DeckImport read = readInputDeck(dialog_.fileName, c);
    if (!read.ok) {
        messages_.inform(std::string(kCaseReadFailedMessage) + "\r\n" + read.error);
        return false;
    }
    if (!mayReplaceCase()) return false;
    adoptDeck(read, dialog_.fileName, c);
    caseReplaced();
    platform::MakeCurrentFolder(c.EngineFolder);
    machine_.apply(MainEvent::DeckLoaded, c.StepState);
    if (!read.waveFound) {
        messages_.inform(read.waveMessage);
        machine_.apply(MainEvent::DeckWaveNotFound, c.StepState);
    }
    return true;
}

bool CaseCommands::chooseSaveFile() {
    const DialogTry attempt(*this);
    CaseData& c = session_.caseData;
    dialog_.filter = kCaseFilter;
    dialog_.filterIndex = 1;
    dialog_.initialFolder = c.DataFolder;
    dialog_.overwritePrompt = true;
    dialog_.fileName = kDefaultCaseFile;
    if (!dialog_.showSave(CompleteCaseFileName)) return false;
    const CaseFileName name = caseFileNameFor(dialog_.fileName);
    CaseData next = c;
    next.CaseName = name.CaseName;
    next.CasePath = name.path.string();
    if (!writeCase(name.path, next, session_.results.ResStepCount())) return false;
    c = std::move(next);
    machine_.apply(MainEvent::SaveFileChosen, c.StepState);
    return true;
}

bool CaseCommands::save() {
    const DialogTry attempt(*this);
    CaseData& c = session_.caseData;
    if (dialog_.initialFolder.empty()) dialog_.initialFolder = c.DataFolder;
    dialog_.overwritePrompt = true;
    dialog_.filter = kCaseFilter;
    dialog_.filterIndex = 1;
    auto inInstallation = [&](const fs::path& chosen) {
        std::error_code ec;
        return !installation_.empty() &&
               fs::weakly_canonical(chosen.parent_path(), ec) == fs::weakly_canonical(installation_, ec);
    };
    for (;;) {
        if (!dialog_.showSave(CompleteCaseFileName)) return false;
        if (!inInstallation(dialog_.fileName)) break;
        messages_.inform(kInstallationFolderMessage);
    }
    // The case takes its new name and data folder only once its file is written.
    const CaseFileName name = caseFileNameFor(dialog_.fileName);
    CaseData next = c;
    next.CaseName = name.CaseName;
    next.DataFolder = FolderText(name.path.parent_path());
    next.CasePath = name.path.string();
    if (!writeCase(name.path, next, session_.results.ResStepCount())) return false;
    // A data folder that moves becomes the current folder, where the viewers write their exports
    // of the results on view, as it does after a run or a new analysis.
    if (next.DataFolder != c.DataFolder) platform::MakeCurrentFolder(next.DataFolder);
    c = std::move(next);
    if (const auto missing = missingPermeability(c)) {
        messages_.inform(*missing);
        return false;
    }
    machine_.apply(MainEvent::CaseSaved, c.StepState);
    return true;
}

EngineRunReport CaseCommands::run(EngineRunSeams& seams) {
    const std::function<void(bool)> outer = seams.setBusy;
    seams.setBusy = [this, &outer](bool busy) {
        if (busy) machine_.apply(MainEvent::RunStarted, session_.caseData.StepState);
        machine_.setEngineRunning(busy);
        if (outer) outer(busy);
    };
    const std::string dataFolder = session_.caseData.DataFolder;
    EngineRunReport report = RunCase(session_.caseData, seams, session_.results, session_.depth);
    seams.setBusy = outer;
    // A run that went past the free-space question leaves its data folder the current folder,
    // where the viewers write their exports.
    if (report.outcome != EngineRunOutcome::DeckNotWritten && report.outcome != EngineRunOutcome::Declined &&
        report.outcome != EngineRunOutcome::DataFolderBusy)
        platform::MakeCurrentFolder(dataFolder);
    if (report.outcome == EngineRunOutcome::Succeeded)
        machine_.apply(MainEvent::RunSucceeded, session_.caseData.StepState);
    // The results of the last run are gone and the store holds part of a run that failed: there
    // are no results to show.
    if (report.resultsReleased) machine_.apply(MainEvent::ResultsReleased, session_.caseData.StepState);
    // A wave file that could not be brought next to the deck leaves the run disabled until the
    // case is saved again, as a run that started does.
    if (report.outcome == EngineRunOutcome::WaveMissing)
        machine_.apply(MainEvent::RunStarted, session_.caseData.StepState);
    return report;
}

}  // namespace morv::app
