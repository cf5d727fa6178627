// result_frame_window.cpp - MDIFrmResult bound to its menu.
#include "resultwin/result_frame_window.h"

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
    if (!depthView_) {
        depthView_ = new FrmResDep(src_);
        depthView_->showDepthScale = [this] { showDepthScale(); };
        depthView_->showAxisSettings = [this] { showAxisSettings(); };
        if (depthViewMade) depthViewMade(*depthView_);
        depthHolder_ = ui_->mdiArea->addSubWindow(depthView_);
        depthHolder_->setWindowTitle(depthView_->windowTitle());
        connect(depthHolder_, &QObject::destroyed, this, [this] {
            depthHolder_ = nullptr;
            depthView_ = nullptr;
        });
    }
    depthHolder_->show();
    depthView_->activateView();
    ui_->mdiArea->setActiveSubWindow(depthHolder_);
}

FrmDScl* MDIFrmResult::depthScaleDialog() const { return depthScale_; }
FrmSetMax* MDIFrmResult::axisSettingsDialog() const { return axisSettings_; }

void MDIFrmResult::showDepthScale() {
    if (!depthScale_) depthScale_ = new FrmDScl(src_.caseData, src_.depth, this);
    depthScale_->show();
    depthScale_->raise();
    depthScale_->activateWindow();
    depthScale_->activateDialog();
}

void MDIFrmResult::showAxisSettings() {
    if (!axisSettings_) axisSettings_ = new FrmSetMax(src_.items, this);
    axisSettings_->show();
    axisSettings_->raise();
    axisSettings_->activateWindow();
    axisSettings_->activateDialog();
}

void MDIFrmResult::showChild(QWidget*& child, const std::function<QWidget*()>& make) {
    if (!child) {
        if (!make) return;
        child = make();
        if (!child) return;
        QMdiSubWindow* holder = ui_->mdiArea->addSubWindow(child);
        connect(holder, &QObject::destroyed, this, [&child] { child = nullptr; });
    }
    if (QWidget* holder = child->parentWidget()) holder->show();
    child->show();
    ui_->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
}

void MDIFrmResult::unload() { platform::CloseWindow(this); }

}  // namespace morv::resultwin
