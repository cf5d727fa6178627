// engine_run.h - one analysis run: deck, free-space check, wave file, engine start and wait,
// result import, result folder and tidying of the data folder.
//
// Conventions
//  * The run works on a snapshot of the case (EngineRunCase) taken when it starts: whatever the
//    user changes while the engine runs cannot make the import read another file or another
//    shape.
//  * The engine works in the data folder and names its files exactly: it reads "FORT.5" and the
//    wave file named on the wave card, and writes "F.6", "F.20", "MORVENTA.tmp",
//    "MORVENTA.tim", "MORVENTA.max". File names are compared exactly (case-sensitive).
//  * One run at a time in a data folder, whichever copy of the program starts it: the engine's
//    files have fixed names there. A run holds the data folder's run lock (kRunLockFile) from
//    the deck to the last file it tidies, and a run that finds it held by another touches
//    nothing. The lock goes with the process that holds it, and the engine goes with the program
//    that started it (the process starters), so a copy that was killed leaves nothing behind
//    that stops the next run or writes into it.
//  * Everything a person or the system answers goes through the seams of EngineRunSeams; the
//    wait keeps the caller's event loop running between polls.
//  * A run succeeds only when the engine exited with code 0 and its "F.20" holds every step
//    record it announced. The result store and the depth coordinates are replaced once the
//    engine ended with code 0 and its "F.20" begins with usable header records: a failure of the
//    step records after them leaves what was read (ImportTimeHistories).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/deck_writer.h"
#include "report/depth_plot_settings.h"
#include "app/result_store.h"
#include "app/selected_waves.h"
#include "platform/free_space.h"
#include "platform/message_box.h"
#include "platform/process_runner.h"
#include "text/text_file.h"

namespace morv::app {

// The engine's files in its working folder; the deck is kDeckFileName (deck_writer.h).
inline constexpr const char* kListingFile = "F.6";
inline constexpr const char* kHistoryTextFile = "F.20";
inline constexpr const char* kScratchFile = "MORVENTA.tmp";
inline constexpr const char* kHistoryBinaryFile = "MORVENTA.tim";
inline constexpr const char* kMaximaFile = "MORVENTA.max";
// The sign of a run going in the data folder (platform::RunLock), there only while a run holds it.
inline constexpr const char* kRunLockFile = ".IO_Morventa.run";
// What the run leaves in the case's result folder.
inline constexpr const char* kResultListingFile = "result.lst";
inline constexpr const char* kSelectedWavesFile = "ResultW.out";

// Below this free space (KB) the run asks before it goes on.
inline constexpr double kLowFreeSpaceKb = 4000000.0;

// Bytes that the wave card holds for the wave file name.
inline constexpr std::size_t kWaveNameBytes = 20;

// Messages of the run.
inline constexpr const char* kWaveMissingMessage = "入力波形ファイルが見つかりませんでした\r\n計算を中止します";
inline constexpr const char* kDeckFailedMessage = "入力データファイルを作成できませんでした\r\n計算を中止します";
inline constexpr const char* kResultFileFailedMessage = "結果ファイルを書き込めませんでした";
inline constexpr const char* kDataFolderBusyMessage =
    "同じデータフォルダで別の解析が実行中です\r\nその解析が終わってから実行してください";

// The case as the run needs it, copied when the run starts (EngineRunCaseFrom in run_case.h
// takes it from CaseData).
struct EngineRunCase {
    std::filesystem::path dataFolder;     // the engine's working folder: deck, engine files, wave copy
    std::string caseName;                 // the result folder is dataFolder / caseName
    std::filesystem::path engineProgram;  // the engine program
    int kind = 1;                         // KIND: 1..3 recorded motion from a file, 4 harmonic (no file)
    std::filesystem::path wavePath;       // WavePath: the wave file wherever it lies
    std::string waveName;                 // LDTTL: its name without folder
    int nl = 0;                           // NL
    int iwdiv = 0;                        // IWDIV
    int ndata = 0;                        // NDATA: lines of "ResultW.out"
    float dt = 0.0f;                      // DT: time step of the input wave
    std::vector<float> layDepth;          // LayDepth(0..NL)
    std::vector<float> layMidDepth;       // LayMidDepth(0..NL)
    OutWaveSelTable selection{};          // OutWaveSel
};

// Writes the deck to `deckPath` with `deckWaveName` as the wave file name of the wave card.
// Returns why not when the deck could not be written (text_file.h).
using DeckWriter =
    std::function<text::FileResult(const std::filesystem::path& deckPath, const std::string& deckWaveName)>;

struct EngineRunSeams {
    platform::MessageBox& messages;
    platform::FreeSpaceSource& freeSpace;
    platform::ProcessStarter& processes;
    std::function<void()> processEvents;                 // one round of the caller's event loop
    std::chrono::milliseconds pollInterval{50};          // pause between polls of the engine
    std::function<void(bool busy)> setBusy;              // hourglass and run button (optional)
};

enum class EngineRunOutcome {
    Succeeded,           // results imported, result folder filled, engine files removed
    DataFolderBusy,      // another run (another copy of the program) is going in the data folder:
                         // nothing was written, started or removed
    DeckNotWritten,      // the deck could not be written; nothing else happened
    Declined,            // the user stopped the run at the free-space question; the deck stays
    WaveMissing,         // the wave file could not be brought into the data folder or opened
    ResultFolderFailed,  // the result folder could not be created; the engine's files stay
    EngineFailed,        // the engine could not start, ended abnormally or left incomplete
                         // results: the failure message; the engine's files and listing stay
};

struct EngineRunReport {
    EngineRunOutcome outcome = EngineRunOutcome::Succeeded;
    std::string deckWaveName;                       // the wave name given to the deck writer
    bool engineStarted = false;
    std::optional<platform::ProcessEnd> engineEnd;  // how the engine ended, when it was started
    ImportResult import;                            // the import, when it was tried
    bool resultsReleased = false;                   // the import failed after it let the last run's
                                                    // results go: the store holds no whole run
    SelectedWavesStatus selectedWaves = SelectedWavesStatus::NothingSelected;
    bool listingKept = false;                       // "result.lst" written in the result folder
};

// Runs the analysis of `runCase`, in this order: takes the data folder's run lock, and when
// another run holds it says so (kDataFolderBusyMessage, with the data folder below it) and does
// nothing else; writes the deck into the data folder; asks
// before going on when the data folder's file system has less than kLowFreeSpaceKb free; for a
// recorded motion copies the wave file into the data folder under its deck name (unless it is
// that very file) and checks that it can be opened; removes engine files left by an earlier run;
// starts the engine in the data folder and waits for it, running seams.processEvents between
// polls; creates the result folder; deletes the deck; imports "F.20" into `store` and the
// depth coordinates of `depth`. On success: writes "ResultW.out" when histories are selected
// (and removes one of an earlier run when none are), keeps the listing as "result.lst" in the
// result folder and deletes the engine's other files. A result file that cannot be written (or a
// listing the engine did not leave) takes the earlier run's file of its name with it, so that the
// result folder never holds one run's file beside another's, and is told in one message that
// names it and says what the result folder now holds; a listing that could not be copied stays
// in the data folder. Every failure shows its message through seams.messages (none for a
// declined question) and leaves `store` and `depth` as they were, except a failure inside the
// step records of "F.20", after which they hold what the import read (resultsReleased). A deck
// that cannot be written and a wave file that cannot be brought next to it are told with the
// file and the reason below the message (RunStopMessage), and so is a "F.20" whose import fails:
// where in it the import stopped and what it found there (ImportRefusalText).
EngineRunReport RunEngine(EngineRunCase runCase, const DeckWriter& writeDeck, EngineRunSeams& seams,
                          ResultStore& store, DepthScale& depth);

// Whether a wave file name can stand on the wave card as it is: 1 to 20 bytes of printable ASCII
// without blanks or folder separators, and not the name of one of the engine's own files nor of
// the run lock.
bool FitsWaveCard(std::string_view name);

// The name under which the wave file lies in the data folder and stands in the deck: the name
// itself when it fits the wave card, else "INWAVE" followed by the name's extension when that
// is one to four ASCII letters or digits ("INWAVE.acc"), else "INWAVE".
std::string DeckWaveName(std::string_view waveName);

// A message of the run with what it knows of the cause below it, after an empty line; the
// message alone when there is nothing to add.
std::string RunStopMessage(const std::string& message, const std::string& reason);

// The message of a data folder in which another run goes: kDataFolderBusyMessage with the data
// folder below it.
std::string DataFolderBusyText(const std::filesystem::path& dataFolder);

// The message of a run that did not end with complete results: the failure message, and below
// it what is known of the cause: that the engine was stopped by a signal, and by which
// ("解析プログラムがシグナル SIGKILL で停止しました"), when `end` says so (killed by another
// program or by the system, or crashed); then, when the engine said why it refused the case,
// what it wrote to its standard error: its last lines, without trailing blanks.
std::string EngineFailedMessage(const std::string& engineReason, const std::optional<platform::ProcessEnd>& end = {});

// The free-space question for `freeKb` KB, the number as the general text of a single-precision
// value (up to seven significant digits, no blanks).
std::string LowFreeSpaceQuestion(double freeKb);

}  // namespace morv::app
