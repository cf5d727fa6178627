// engine_run.cpp - the analysis run.
//
// File operations use std::filesystem with error codes: a file that cannot be removed or does
// not exist is no failure of the run; a file that cannot be created or copied is.
#include "app/engine_run.h"

#include <cerrno>
#include <fstream>
#include <system_error>
#include <thread>

#include "platform/documents_folder.h"
#include "platform/run_lock.h"
#include "text/number_text.h"
#include "text/text_file.h"

namespace morv::app {
namespace {

namespace fs = std::filesystem;

const char* const kEngineFiles[] = {kDeckFileName, kListingFile, kHistoryTextFile,
                                    kScratchFile, kHistoryBinaryFile, kMaximaFile};

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void RemoveQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

// A file of a run: an ordinary file (a folder of its name is none).
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// What became of one file of the result folder in a run.
struct ResultFileState {
    const char* name;
    bool earlier = false;        // a file of an earlier run lay there before
    bool written = false;        // this run's file lies there now
    bool failed = false;         // this run's file could not be written
    bool sourceMissing = false;  // what it is copied from was not there (the listing "F.6")
    std::error_code why;         // what the system said when it could not be written
};

// The message of a run whose result files could not all be written: the files that failed,
// where the listing stays when it could not be kept, the earlier files that went, and what the
// result folder holds now.
std::string ResultFilesFailedMessage(const fs::path& resultFolder, const fs::path& listingSource,
                                     const ResultFileState& waves, const ResultFileState& listing) {
    std::string m = kResultFileFailedMessage;
    const ResultFileState* files[] = {&waves, &listing};
    for (const ResultFileState* f : files)
        if (f->failed) {
            m += "\r\n" + (resultFolder / f->name).string();
            if (f->sourceMissing)
                m += "（計算リスト " + listingSource.filename().string() + " がありません）";
            else
                m += text::BracketedReason(f->why);
        }
    if (listing.failed && !listing.sourceMissing && IsFile(listingSource))
        m += "\r\n計算リストは " + listingSource.string() + " に残っています";
    std::string held;
    for (const ResultFileState* f : files) {
        const bool there = IsFile(resultFolder / f->name);
        if (f->failed && f->earlier && !there) m += "\r\n前回の計算の " + std::string(f->name) + " は削除しました";
        if (!f->written && there)
            m += "\r\n前回の計算の " + std::string(f->name) + " を削除できませんでした（結果フォルダに残っています）";
        if (f->written) held += std::string(held.empty() ? "" : " と ") + f->name;
    }
    m += "\r\n結果フォルダ " + resultFolder.string() +
         (held.empty() ? std::string(" には今回の計算の結果ファイルがありません") : " には今回の計算の " + held + " だけがあります");
    return m;
}

// Restores the caller's busy state on every way out of the run once it was set.
class BusyScope {
public:
    explicit BusyScope(const std::function<void(bool)>& setBusy) : setBusy_(setBusy) {}
    void begin() {
        if (setBusy_ && !busy_) setBusy_(true);
        busy_ = true;
    }
    ~BusyScope() {
        if (setBusy_ && busy_) setBusy_(false);
    }

private:
    const std::function<void(bool)>& setBusy_;
    bool busy_ = false;
};

// The line that tells an engine stopped by a signal; empty for any other end.
std::string EngineStoppedText(const platform::ProcessEnd& end) {
    if (end.how != platform::ProcessEnd::How::Signalled) return {};
    return "解析プログラムがシグナル " + platform::SignalName(end.code) + " で停止しました";
}

}  // namespace

bool FitsWaveCard(std::string_view name) {
    if (name.empty() || name.size() > kWaveNameBytes) return false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '/' || c == '\\') return false;
    }
    for (const char* f : kEngineFiles)
        if (name == f) return false;
    return name != kRunLockFile;
}

std::string DeckWaveName(std::string_view waveName) {
    if (FitsWaveCard(waveName)) return std::string(waveName);
    std::string name = "INWAVE";
    const std::size_t dot = waveName.rfind('.');
    if (dot != std::string_view::npos) {
        const std::string_view ext = waveName.substr(dot + 1);
        bool plain = !ext.empty() && ext.size() <= 4;
        for (char c : ext) plain = plain && IsAsciiAlnum(c);
        if (plain) name += "." + std::string(ext);
    }
    return name;
}

std::string RunStopMessage(const std::string& message, const std::string& reason) {
    return reason.empty() ? message : message + "\r\n\r\n" + reason;
}

std::string DataFolderBusyText(const fs::path& dataFolder) {
    return RunStopMessage(kDataFolderBusyMessage, "データフォルダ: " + dataFolder.string());
}

std::string EngineFailedMessage(const std::string& engineReason, const std::optional<platform::ProcessEnd>& end) {
    constexpr std::size_t kReasonLines = 10;
    std::vector<std::string> lines = text::splitLines(engineReason);
    for (std::string& line : lines)
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::string reason = end ? EngineStoppedText(*end) : std::string();
    for (std::size_t i = lines.size() > kReasonLines ? lines.size() - kReasonLines : 0; i < lines.size(); ++i)
        reason += (reason.empty() ? "" : "\r\n") + lines[i];
    return RunStopMessage(kImportFailureMessage, reason);
}

std::string LowFreeSpaceQuestion(double freeKb) {
    return "ドライブの空き容量が" + text::generalSingle(static_cast<float>(freeKb)) +
           "Kbytesしか残っていません．\r\n" + "容量不足で計算が途中終了する怖れがあります．\r\n" +
           "解析を続けますか？";
}

EngineRunReport RunEngine(EngineRunCase runCase, const DeckWriter& writeDeck, EngineRunSeams& seams,
                          ResultStore& store, DepthScale& depth) {
    EngineRunReport report;
    BusyScope busy(seams.setBusy);
    const fs::path& data = runCase.dataFolder;
    const bool harmonic = runCase.kind == 4;
    auto failWith = [&](EngineRunOutcome outcome, const std::string& message) {
        report.outcome = outcome;
        if (!message.empty()) seams.messages.inform(message);
        return report;
    };

    // 0. The data folder to this run alone. Where the lock cannot be had at all (no lock file can
    // be made, a file system without locks) the run goes on as it would without it, and its
    // steps tell what fails.
    const platform::RunLock lock(data / kRunLockFile);
    if (lock.state() == platform::RunLock::State::Busy)
        return failWith(EngineRunOutcome::DataFolderBusy, DataFolderBusyText(data));

    // 1. The deck. A harmonic motion reads no file: its wave name is written only when it fits.
    report.deckWaveName = harmonic ? (FitsWaveCard(runCase.waveName) ? runCase.waveName : std::string())
                                   : DeckWaveName(runCase.waveName);
    const fs::path deckPath = data / kDeckFileName;
    if (text::FileResult deck = writeDeck ? writeDeck(deckPath, report.deckWaveName) : text::FileResult{false, "入力データを作成できません"};
        !deck) {
        return failWith(EngineRunOutcome::DeckNotWritten,
                        RunStopMessage(kDeckFailedMessage, text::FailedWriteText(deck, deckPath)));
    }

    // 2. Free space; when it cannot be found out the run goes on.
    if (const auto freeKb = seams.freeSpace.freeKilobytes(data); freeKb && *freeKb < kLowFreeSpaceKb) {
        if (!seams.messages.askYesNo(LowFreeSpaceQuestion(*freeKb))) return failWith(EngineRunOutcome::Declined, {});
    }

    // 3. The wave file, next to the deck under its deck name; never copied onto itself.
    const fs::path waveCopy = data / report.deckWaveName;
    if (!harmonic) {
        std::error_code ec;
        const bool same = fs::exists(waveCopy, ec) && fs::equivalent(runCase.wavePath, waveCopy, ec);
        std::error_code why;
        if (!same && !platform::CopyFileReplacing(runCase.wavePath, waveCopy, fs::perms::none, &why)) {
            const std::string reason =
                why ? "波形ファイルをコピーできません: " + runCase.wavePath.string() + " → " + waveCopy.string() +
                          text::BracketedReason(why) + "\r\n" + text::KeptFileNote(waveCopy)
                    : "波形ファイルがありません: " + runCase.wavePath.string();
            return failWith(EngineRunOutcome::WaveMissing, RunStopMessage(kWaveMissingMessage, reason));
        }
    }
    busy.begin();
    if (!harmonic && !std::ifstream(waveCopy, std::ios::binary)) {
        const std::error_code why(errno, std::generic_category());
        return failWith(EngineRunOutcome::WaveMissing,
                        RunStopMessage(kWaveMissingMessage,
                                       "ファイルを開けません: " + waveCopy.string() + text::BracketedReason(why)));
    }

    // 4. Files of an earlier run must not pass for this run's results.
    for (const char* f : kEngineFiles)
        if (std::string_view(f) != kDeckFileName) RemoveQuietly(data / f);

    // 5. The engine, and the wait with the caller's event loop running.
    auto process = seams.processes.start(runCase.engineProgram, data);
    if (process) {
        report.engineStarted = true;
        for (;;) {
            if (auto end = process->poll()) {
                report.engineEnd = *end;
                break;
            }
            if (seams.processEvents) seams.processEvents();
            std::this_thread::sleep_for(seams.pollInterval);
        }
    }

    // 6. The result folder; the deck goes. An engine that did not end cleanly is what the run
    // tells, whatever became of the folder, which then receives nothing: its reason (a disk that
    // the engine filled, which also leaves no room for a folder) must not hide behind the folder's.
    const bool engineEnded = report.engineEnd && report.engineEnd->succeeded();
    const fs::path resultFolder = data / runCase.caseName;
    {
        std::error_code ec, there;
        if (!fs::is_directory(resultFolder, ec)) fs::create_directories(resultFolder, ec);
        if (!fs::is_directory(resultFolder, there) && engineEnded) {
            if (!ec) ec = std::make_error_code(std::errc::not_a_directory);  // something else of its name
            return failWith(EngineRunOutcome::ResultFolderFailed, std::string(kResultFileFailedMessage) + "\r\n" +
                                                                      resultFolder.string() + text::BracketedReason(ec));
        }
    }
    RemoveQuietly(data / kDeckFileName);

    // 7. Only a clean end with every step record counts; the listing stays for the user.
    if (!engineEnded)
        return failWith(EngineRunOutcome::EngineFailed,
                        EngineFailedMessage(process ? process->errorOutput() : std::string(), report.engineEnd));
    TimeHistoryImport request;
    request.file = data / kHistoryTextFile;
    request.nl = runCase.nl;
    request.iwdiv = harmonic ? 1 : runCase.iwdiv;  // the engine does not subdivide a harmonic motion
    request.dt = runCase.dt;
    request.layDepth = runCase.layDepth;
    request.layMidDepth = runCase.layMidDepth;
    const std::uint64_t results = store.revision();
    report.import = ImportTimeHistories(request, store, depth);
    if (!report.import.ok()) {
        report.resultsReleased = store.revision() != results;
        return failWith(EngineRunOutcome::EngineFailed,
                        RunStopMessage(kImportFailureMessage, ImportRefusalText(request, report.import)));
    }

    // 8. The result folder's files, and the data folder tidied. The result folder holds this
    // run's files only: a file of an earlier run that this run could not replace goes too.
    const fs::path wavesFile = resultFolder / kSelectedWavesFile;
    const fs::path listingFile = resultFolder / kResultListingFile;
    ResultFileState waves{kSelectedWavesFile, IsFile(wavesFile), false, false, false, {}};
    text::FileResult wavesWrite;
    report.selectedWaves =
        WriteSelectedWaves(wavesFile, store, runCase.selection, runCase.nl, runCase.ndata, runCase.dt, &wavesWrite);
    waves.why = wavesWrite.why;
    waves.written = report.selectedWaves == SelectedWavesStatus::Written;
    waves.failed = report.selectedWaves == SelectedWavesStatus::Failed;
    if (!waves.written) RemoveQuietly(wavesFile);
    RemoveQuietly(data / kHistoryTextFile);
    ResultFileState listing{kResultListingFile, IsFile(listingFile), false, false, false, {}};
    listing.sourceMissing = !IsFile(data / kListingFile);
    report.listingKept = platform::CopyFileReplacing(data / kListingFile, listingFile, fs::perms::none, &listing.why);
    listing.written = report.listingKept;
    listing.failed = !report.listingKept;
    if (report.listingKept)
        RemoveQuietly(data / kListingFile);
    else
        RemoveQuietly(listingFile);
    if (waves.failed || listing.failed)
        seams.messages.inform(ResultFilesFailedMessage(resultFolder, data / kListingFile, waves, listing));
    RemoveQuietly(data / kScratchFile);
    RemoveQuietly(data / kHistoryBinaryFile);
    RemoveQuietly(data / kMaximaFile);
    report.outcome = EngineRunOutcome::Succeeded;
    return report;
}

}  // namespace morv::app
