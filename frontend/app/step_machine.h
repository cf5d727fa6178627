// step_machine.h - the main window's workflow: which buttons can be used, which "設定済" marks
// are shown, and the step string, as one table of events.
//
// Conventions
//  * The window holds no workflow of its own: after every event it shows what the machine says.
//  * Every change happens through apply(event) and only as the event's row of the table says.
//  * Two conditions lie over the table without changing it: while the engine runs, the commands
//    that change the case or its folders cannot be used; when the workspace has no engine copy,
//    the run cannot be used.
//  * StepState is CaseData's five-character step string: "1" at k once step k (1..5) is done.
//    Marks are numbered 1..6 like the steps they stand beside.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace morv::app {

// The buttons of the main window, by the design's names. The last four are never shown.
enum class MainButton {
    New,          // comNew "新規解析"
    LoadControl,  // comLoadControl "既存ファイルの読込"
    ReContrl,     // comReContrl "保存ﾌｧｲﾙの指定"
    Title,        // comTITLE step 1
    Init,         // comINIT step 2
    Layer,        // comLAYER step 3
    Wave,         // comWave step 4
    WaveSet,      // comWaveSet step 5
    Save,         // comSave step 6
    Morv2,        // comMorv2 step 7
    AllPrint,     // comAllPrint "結果表示"
    End,          // comEnd "終了"
    ViewResult,   // comViewResult (hidden)
    MakeDat,      // comMakeDat (hidden)
    LoadFile,     // comLoadFile (hidden)
    Send,         // comSend (hidden)
    Count
};
inline constexpr int kMainButtons = static_cast<int>(MainButton::Count);

enum class MainEvent {
    Activated,           // the window became active after its load step
    NewAccepted,         // new analysis: its file dialog was accepted
    CaseLoaded,          // a case file was loaded
    WaveNotFound,        // the loaded case's wave file cannot be opened
    DeckLoaded,          // an input deck was read into the case
    DeckWaveNotFound,    // the wave file named by that deck cannot be opened
    SaveFileChosen,      // the file to save into was chosen
    TitleClosed,         // step 1 dialog closed with its close button
    InitClosed,          // step 2
    LayerClosed,         // step 3, after the editor's checks
    WaveClosed,          // step 4, after the dialog's checks
    WaveSetClosed,       // step 5
    CaseSaved,           // step 6 saved the case and its permeability check passed
    RunStarted,          // step 7: the engine is about to start
    RunSucceeded,        // the run's results were imported
    ResultsReleased,     // a run's import failed after it let the last run's results go
    Count
};

class StepMachine {
public:
    // The state at the window's load: only the end command (and the hidden deck import) usable,
    // every mark hidden.
    StepMachine();

    // Applies the event's row to the buttons, the marks and `stepState` (five characters; a
    // shorter or longer text is brought to five first, missing positions "0").
    void apply(MainEvent event, std::string& stepState);

    // Called after every apply, so that the window shows the new state before a message that
    // follows the event stands over it.
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    bool enabled(MainButton b) const;  // what the person can press, after the two conditions
    bool markShown(int step) const { return step >= 1 && step <= 6 && marks_[step]; }

    void setEngineRunning(bool running) { engineRunning_ = running; }
    bool engineRunning() const { return engineRunning_; }
    void setEngineAvailable(bool available) { engineAvailable_ = available; }

    // Whether a button changes the case or its folders (unusable while the engine runs).
    static bool changesCase(MainButton b);

private:
    void applyRow(MainEvent event, std::string& stepState);

    std::array<bool, kMainButtons> enabled_{};
    std::array<bool, 7> marks_{};  // 1..6
    bool engineRunning_ = false;
    bool engineAvailable_ = true;
    std::function<void()> changed_;
};

}  // namespace morv::app
