// splash_window.h - the splash window (frmSplash) and the start routine of the program.
#pragma once

#include <QIcon>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace Ui {
class frmSplash;
}

namespace morv::app {

class SplashWindow : public QWidget {
public:
    // `versionText` is the label's text (VersionText); the splash closes itself `selfClose`
    // after it was first shown.
    explicit SplashWindow(const QString& versionText,
                          std::chrono::milliseconds selfClose = std::chrono::milliseconds(2000));
    ~SplashWindow() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::frmSplash> ui_;
    QString version_;
    std::chrono::milliseconds selfClose_;
    bool shown_ = false;
};

// The program's icon (drawn for it at build time, kept in its resources) in every size it has.
QIcon ProgramIcon();

// Makes the program's icon the icon of every window and dialog that has none of its own (the
// application's icon): what the start routine does first, and what anything else that shows
// the program's windows without it does too.
void InstallProgramIcon();

// The start routine: makes the program's icon the icon of every window and dialog, shows the
// splash and lets it paint, loads the main window (`load` builds
// it, which runs its load step), keeps processing events under the hourglass until `hold` has
// passed on a steady clock since the load, closes the splash if it is still open and shows the
// main window.
void StartRoutine(SplashWindow& splash, const std::function<QWidget*()>& load,
                  std::chrono::milliseconds hold = std::chrono::milliseconds(3000));

}  // namespace morv::app
