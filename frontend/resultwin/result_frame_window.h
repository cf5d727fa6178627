// result_frame_window.h - MDIFrmResult "解析結果の表示", the frame that holds the interactive
// result windows: the depth-distribution view and, through seams, the stress-path and the
// time-history viewers. Opened modeless by the main window's hidden result-view command.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

#include "app/step_windows.h"
#include "resultwin/depth_figure.h"

class QMdiSubWindow;

namespace Ui {
class MDIFrmResult;
}

namespace morv::resultwin {

class FrmResDep;
class FrmDScl;
class FrmSetMax;

class MDIFrmResult : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIFrmResult(DepthSources sources, QWidget* parent = nullptr);
    ~MDIFrmResult() override;

    // The opener of the main window's hidden result-view command: a frame on the session's
    // case, results and figure settings.
    static app::StepWindowOpener opener();

    // "深度分布図": loads the depth view inside the frame the first time, otherwise shows it
    // again; either way it is activated and redrawn.
    void showDepthView();
    // "閉じる": unloads the frame and every child window. Closed by the program (the results it
    // shows replaced, its case replaced), it unloads the same way: its dialogs go with it at once.
    void unload();

    FrmResDep* depthView() const { return depthView_; }
    // The depth scale dialog of the depth view: loaded by its first show, only activated while
    // loaded; null when unloaded. Unloading either dialog of the depth view, or coming back into
    // the frame from one, activates the depth view when it is the active child: it is redrawn
    // with what the dialog changed.
    void showDepthScale();
    FrmDScl* depthScaleDialog() const;
    // The axis settings dialog on ItemCurrent: loaded by its first show, then only activated.
    void showAxisSettings();
    FrmSetMax* axisSettingsDialog() const;

    // Seams for the viewers of "応力経路" (frmViewSTR) and "時刻歴波形" (frmViewWave): each
    // makes its window, which the frame holds as a child. Unset, the command does nothing.
    std::function<QWidget*()> makeStressPathView;
    std::function<QWidget*()> makeTimeHistoryView;
    // Called with the depth view each time it is made, to join its dialog seams.
    std::function<void(FrmResDep&)> depthViewMade;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The depth scale and axis settings dialogs (null where not loaded).
    std::array<QWidget*, 2> dialogs() const;
    // Unhooks the dialogs from the frame: their unloading no longer reaches it.
    void releaseDialogs();
    // The depth scale and axis settings dialogs: their activation and their unloading.
    void joinDialog(QWidget* dialog);
    // The activation of the depth view, when it is the frame's active child.
    void activateDepthView();
    void showChild(QWidget*& child, const std::function<QWidget*()>& make);

    std::unique_ptr<Ui::MDIFrmResult> ui_;
    DepthSources src_;
    FrmResDep* depthView_ = nullptr;
    QMdiSubWindow* depthHolder_ = nullptr;
    QWidget* stressPath_ = nullptr;
    QWidget* timeHistory_ = nullptr;
    QPointer<FrmDScl> depthScale_;
    QPointer<FrmSetMax> axisSettings_;
    bool backFromDialog_ = false;  // one of the dialogs was the active window since the frame was
};

}  // namespace morv::resultwin
