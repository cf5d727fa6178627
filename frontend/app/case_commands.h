// case_commands.h - the main window's case commands (new analysis, load, choose the save file,
// save) and its run command, without windows: the file dialog and the message boxes are seams,
// and every change of the window's workflow goes through the StepMachine.
//
// Conventions
//  * The one file dialog of the main window is shared by all its file commands; its settings
//    stay from one command to the next. A cancelled dialog ends its command and changes nothing.
//  * A case file is written whole or not at all (case_file.h); a write that fails is reported
//    and ends the command, and changes nothing: the case, its names, its data folder and the
//    window's steps stay as they were.
//  * The data folder moves with the case: saving makes the folder of the saved file the data
//    folder, loading takes the data folder stored in the file.
//  * A command that replaces the case (new analysis, load, the deck import) closes every window
//    open on the case it replaces (OpenCaseWindows), without storing anything: no window may
//    show or store a case other than the current one. Where a window holds typed input the case
//    does not hold yet, the command asks first (kDiscardInputQuestion), once it knows it will
//    replace the case: after its file is chosen and read soundly, before anything is written.
//    No ends the command changing nothing, the windows left as they are.
//  * The shared dialog remembers only a name that a command went on to use: its case file
//    written, or the case it holds taken in. A command that stops before (a cancel, No to the
//    question, a file that cannot be read, a refusal, a write that fails) leaves the dialog's
//    name, starting folder and filter as they were before it, so that the next command proposes
//    the case's own file and never the one declined. Each command is one try on the dialog
//    (DialogTry); the steps they share keep its choice (writeCase, caseReplaced).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/engine_run.h"
#include "app/session.h"
#include "app/step_machine.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "text/text_file.h"

namespace morv::app {

inline constexpr const char* kCaseFilter = "コントロールファイル (*.dat)|*.dat|";
inline constexpr const char* kAllFilesFilter = "すべてのファイル (*.*)|*.*|";
inline constexpr const char* kDefaultCaseFile = "morv2.dat";
inline constexpr const char* kInstallationFolderMessage = "アプリケーションのあるフォルダには保存できません";
inline constexpr const char* kCaseWriteFailedMessage = "ファイルを保存できませんでした";
inline constexpr const char* kCaseReadFailedMessage = "ファイルを読み込めませんでした";
inline constexpr const char* kDiscardInputQuestion =
    "開いているウインドウで入力した内容は設定されずに破棄されます．\r\nよろしいですか．";

// The case file a name chosen in a save dialog stands for (caseFileNameFor in case_file.h).
std::string CompleteCaseFileName(const std::string& chosen);

// The message for a case file that could not be written: the file, why, and what lies under its
// name now.
std::string CaseWriteFailedMessage(const std::filesystem::path& path, const text::FileResult& failure);

// The message for a loaded case whose wave file cannot be opened.
std::string WaveNotFoundMessage(const CaseData& c);

// The windows open on the case, as the commands that replace the case see them.
class OpenCaseWindows {
public:
    // Whether any of them holds typed input the case does not hold yet.
    virtual bool holdUnstoredInput() = 0;
    // Closes every one of them without storing anything: the case they were opened on is gone.
    virtual void closeAll() = 0;

protected:
    ~OpenCaseWindows() = default;
};

class CaseCommands {
public:
    CaseCommands(Session& session, StepMachine& machine, platform::FileDialog& dialog,
                 platform::MessageBox& messages, std::filesystem::path installationFolder);

    // The windows open on the case (none when not given).
    void setOpenWindows(OpenCaseWindows* windows) { windows_ = windows; }

    // "新規解析": the save dialog (proposing "morv2.dat", always asking before overwriting); once a
    // file is chosen the reset case is written there and replaces the current one, the data
    // folder becomes the current folder, and steps begin again at step 1.
    bool newAnalysis();
    // "既存ファイルの読込": the open dialog; the case read replaces the current one only when the
    // whole file is sound; the input motion must be confirmed again.
    bool loadCase();
    // "保存ﾌｧｲﾙの指定": the save dialog proposing "morv2.dat"; writes the case there and opens
    // steps 1 to 6.
    bool chooseSaveFile();
    // "解析ﾌｧｲﾙの作成･保存" (step 6): the save dialog, refusing the installation folder; once the
    // case file is written the chosen folder becomes the data folder, and the current folder when
    // the data folder moves; enables the run when steps 1 to 4 are done and the sand layers of a
    // drained effective-stress case have their permeability.
    bool save();
    // "MORVENTAファイルの読込" (the hidden deck import): the open dialog, starting in the engine
    // folder (the installation folder when that is empty) and showing every file; a sound deck
    // replaces the case (deck_import.h: the engine folder and the case path stay), the engine
    // folder becomes the current folder and steps 1 to 5 can be used; the input motion must be
    // confirmed again, and a wave file that cannot be opened is told and leaves the run
    // disabled. A deck that cannot be read is told and changes nothing.
    bool loadDeck();
    // "MORVENTA実行" (step 7): runs the engine on a copy of the case (RunCase). While the engine
    // runs the machine marks it running; a successful run enables the results; a run that
    // started, or found no wave file, leaves the run disabled until the next save; one whose
    // import failed after letting the last run's results go leaves no results to show. A run that
    // went past the free-space question makes the data folder the current folder.
    EngineRunReport run(EngineRunSeams& seams);

private:
    class DialogTry;

    // Writes `next` as the case file `path`; a failure is told, with what the file now holds.
    // Once it is written, the dialog keeps the name chosen.
    bool writeCase(const std::filesystem::path& path, CaseData& next, std::int32_t resStepCount);
    // Just before the case is replaced: whether it may go (asks when an open window holds
    // typed input).
    bool mayReplaceCase();
    // Just after: the windows open on the case that went are closed, and the dialog keeps the
    // name of the file that replaced it.
    void caseReplaced();
    // The command under way used the name chosen in the dialog.
    void keepDialogChoice();

    Session& session_;
    StepMachine& machine_;
    platform::FileDialog& dialog_;
    platform::MessageBox& messages_;
    std::filesystem::path installation_;
    OpenCaseWindows* windows_ = nullptr;
    platform::FileDialog::Try* dialogTry_ = nullptr;  // the try of the command under way
};

}  // namespace morv::app
