// main_window.h - the main window (frmMain): the seven steps, the case commands, the run, the
// result button and the end command.
//
// The window holds no workflow of its own: the StepMachine says which buttons can be used and
// which "設定済" marks are shown; the case commands and the run are CaseCommands; the windows
// behind the step and result buttons come from the StepWindows table given at construction.
#pragma once

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/case_commands.h"
#include "app/session.h"
#include "app/step_machine.h"
#include "app/step_windows.h"
#include "app/workspace.h"
#include "platform/free_space.h"
#include "platform/qt_process.h"

class QPushButton;
class QLabel;

namespace Ui {
class frmMain;
}

namespace morv::app {

// What the main window asks of the platform; what is not given is the real thing.
struct MainWindowPlatform {
    platform::FileDialog* fileDialog = nullptr;       // Qt's file dialog
    platform::MessageBox* messages = nullptr;         // Qt's message boxes
    platform::FreeSpaceSource* freeSpace = nullptr;   // the file system's free space
    std::optional<std::filesystem::path> documents;   // the user's Documents folder
    std::optional<std::filesystem::path> installation;  // the folder of the running program
};

inline constexpr const char* kEndQuestion = "解析を終了します．よろしいですか．";
inline constexpr const char* kStopEngineQuestion =
    "MORVENTAの計算を実行中です．\r\n計算を中止して終了しますか．";

// The windows its buttons opened are the windows open on the case: a command that replaces the
// case closes them all (CaseCommands), asking first where one holds typed input (UnstoredInput);
// a run that replaces the results closes the result windows.
class MainWindow : public QWidget, private OpenCaseWindows {
public:
    // The load step: the case gets its start values and the workspace is prepared.
    MainWindow(Session& session, StepWindows windows, MainWindowPlatform platform = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    const WorkspaceReport& workspace() const { return workspace_; }
    const StepMachine& machine() const { return machine_; }
    // The window a button opened and that is still open, else null.
    QWidget* openWindow(MainButton b) const;
    // Whether the end command has ended the program.
    bool ended() const { return ended_; }

protected:
    bool event(QEvent* e) override;

private:
    void refresh();
    // A button the program disabled under the focus hands it to the step the person will want
    // next: the results, else the run, else the save that enables the run; never to 終了 or to
    // a command that replaces the case. While a run goes, or while none of those can be
    // used, the window itself holds it, and the first of them that can be used takes it. Inside
    // this window only: the activation stays where it is.
    void handFocusOn();
    void apply(MainEvent e);
    void open(MainButton b);
    void runEngine();
    void endCommand();
    void leave();
    QPushButton* button(MainButton b) const;
    // After the window of `stored` stored its fields: the other open windows that show what it
    // stores show the case again (ShowsOtherSteps).
    void showCaseAgain(MainButton stored);
    // Closes the open windows of these buttons on the program's own account (the results or the
    // case they show went) and forgets them, so that the buttons open new ones.
    void closeWindows(const std::vector<MainButton>& buttons);
    bool holdUnstoredInput() override;
    void closeAll() override;

    std::unique_ptr<Ui::frmMain> ui_;
    Session& session_;
    StepWindows windows_;
    std::unique_ptr<platform::FileDialog> ownDialog_;
    std::unique_ptr<platform::MessageBox> ownMessages_;
    platform::FreeSpace systemFreeSpace_;
    platform::FileDialog* dialog_;
    platform::MessageBox* messages_;
    platform::FreeSpaceSource* freeSpace_;
    platform::QtProcessStarter processes_;
    StepMachine machine_;
    WorkspaceReport workspace_;
    std::unique_ptr<CaseCommands> commands_;
    std::map<MainButton, QPointer<QWidget>> open_;
    bool activated_ = false;
    bool leaving_ = false;
    bool ended_ = false;
    bool running_ = false;    // a run goes, from the press of its button to its outcome
    bool focusHeld_ = false;  // the window holds the focus for a button to come (handFocusOn)
};

}  // namespace morv::app
