// result_frame_window.cpp - MDIFrmResult bound to its menu.
#include "resultwin/result_frame_window.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/session.h"
#include "platform/windows.h"

#include "resultwin/axis_settings_dialog.h"
#include "resultwin/depth_scale_dialog.h"
#include "resultwin/depth_view_window.h"
#include "ui_result_frame_window.h"

namespace morv::resultwin {

MDIFrmResult::MDIFrmResult(DepthSources sources, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::MDIFrmResult>()), src_(sources) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // beside the main window, minimised by itself: the main window stays in reach
    platform::StandAlone(this);
    platform::CenterWindow(this);
    platform::RefuseCloseBox(this);
    connect(ui_->menResDep, &QAction::triggered, this, &MDIFrmResult::showDepthView);
    connect(ui_->menOBIT, &QAction::triggered, this, [this] { showChild(stressPath_, makeStressPathView); });
    connect(ui_->menViewWave, &QAction::triggered, this, [this] { showChild(timeHistory_, makeTimeHistoryView); });
    connect(ui_->menClose, &QAction::triggered, this, &MDIFrmResult::unload);
    // Activating the depth view redraws it, as every activation does.
    connect(ui_->mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        if (w && w == depthHolder_ && depthView_) depthView_->activateView();
    });
}

MDIFrmResult::~MDIFrmResult() {
    // The child windows go here, while the seams that made them are still alive: a seam may
    // own what its window uses to the end (the time-history viewer's state). Their holders'
    // "destroyed" handlers, and the area's activation, must not reach into a frame that is
    // being taken down.
    disconnect(ui_->mdiArea, nullptr, this, nullptr);
    releaseDialogs();
    for (QMdiSubWindow* holder : ui_->mdiArea->subWindowList()) {
        disconnect(holder, nullptr, this, nullptr);
        delete holder;
    }
}

app::StepWindowOpener MDIFrmResult::opener() {
    return [](const app::StepWindowContext& ctx) -> QWidget* {
        app::Session& s = ctx.session;
        return new MDIFrmResult({s.caseData, s.results, s.plotItems, s.depth}, ctx.parent);
    };
}

void MDIFrmResult::showDepthView() {
    const bool loading = !depthView_;
    if (loading) {
        depthView_ = new FrmResDep(src_);
        depthView_->showDepthScale = [this] { showDepthScale(); };
        depthView_->showAxisSettings = [this] { showAxisSettings(); };
        if (depthViewMade) depthViewMade(*depthView_);
        depthHolder_ = platform::AddToWorkspace(ui_->mdiArea, depthView_);
        connect(depthHolder_, &QObject::destroyed, this, [this] {
            depthHolder_ = nullptr;
            depthView_ = nullptr;
        });
    }
    // The view loads centred in the workspace at the height its first activation gives it (a
    // view closed and shown again stays where the user left it). Shown, it is the current child
    // (restored when minimised, maximised by the workspace's rule), activated and redrawn also
    // when it already was the current one.
    if (loading) depthView_->activateView();
    platform::ShowInWorkspace(depthView_);
    depthView_->activateView();
}

FrmDScl* MDIFrmResult::depthScaleDialog() const { return depthScale_; }
FrmSetMax* MDIFrmResult::axisSettingsDialog() const { return axisSettings_; }

void MDIFrmResult::showDepthScale() {
    if (!depthScale_) {
        depthScale_ = new FrmDScl(src_.caseData, src_.depth, this);
        joinDialog(depthScale_);
    }
    platform::ShowInWorkspace(depthScale_);
    depthScale_->activateDialog();
}

void MDIFrmResult::showAxisSettings() {
    if (!axisSettings_) {
        axisSettings_ = new FrmSetMax(src_.items, this);
        joinDialog(axisSettings_);
    }
    platform::ShowInWorkspace(axisSettings_);
    axisSettings_->activateDialog();
}

void MDIFrmResult::joinDialog(QWidget* dialog) {
    dialog->installEventFilter(this);
    // Unloading the dialog gives the frame back to its active child. (The dialog's close gives
    // the frame the activation back, also when it closes as soon as it opened.)
    connect(dialog, &QObject::destroyed, this, [this] {
        if (isActiveWindow()) {
            backFromDialog_ = false;
            activateDepthView();
        } else {
            backFromDialog_ = true;
        }
    });
}

bool MDIFrmResult::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::WindowActivate && (watched == depthScale_ || watched == axisSettings_))
        backFromDialog_ = true;
    return QMainWindow::eventFilter(watched, e);
}

bool MDIFrmResult::event(QEvent* e) {
    // The frame becomes the active window again after one of its dialogs was: the dialog was
    // closed, or the user clicked into the frame. The depth view, when it is the active child,
    // is activated as on a switch between child windows and so shows what the dialog changed.
    if (e->type() == QEvent::WindowActivate && backFromDialog_) {
        backFromDialog_ = false;
        activateDepthView();
    }
    return QMainWindow::event(e);
}

void MDIFrmResult::activateDepthView() {
    if (depthView_ && depthHolder_ && ui_->mdiArea->activeSubWindow() == depthHolder_) depthView_->activateView();
}

void MDIFrmResult::showChild(QWidget*& child, const std::function<QWidget*()>& make) {
    if (!child) {
        if (!make) return;
        child = make();
        if (!child) return;
        QMdiSubWindow* holder = platform::AddToWorkspace(ui_->mdiArea, child);
        connect(holder, &QObject::destroyed, this, [&child] { child = nullptr; });
    }
    platform::ShowInWorkspace(child);
}

void MDIFrmResult::unload() { platform::CloseWindow(this); }

std::array<QWidget*, 2> MDIFrmResult::dialogs() const { return {depthScale_.data(), axisSettings_.data()}; }

void MDIFrmResult::releaseDialogs() {
    for (QWidget* dialog : dialogs()) {
        if (!dialog) continue;
        disconnect(dialog, nullptr, this, nullptr);
        dialog->removeEventFilter(this);
    }
}

void MDIFrmResult::closeEvent(QCloseEvent* e) {
    QMainWindow::closeEvent(e);
    if (!e->isAccepted()) return;
    // Windows of their own, the dialogs would stand until the frame is deleted, beside whatever
    // the program shows next (a message of the case that replaced the one they were opened on).
    // They go with the frame now, without giving it back its activation.
    releaseDialogs();
    for (QWidget* dialog : dialogs())
        if (dialog) dialog->hide();
}

}  // namespace morv::resultwin
