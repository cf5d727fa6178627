// depth_scale_dialog.h - frmDScl "深度スケール設定": the depth range by depth or by layer
// numbers, the division of the depth axis and its length, bound to DepthScaleEdit. It writes
// DepthScale only on "閉じる"; the view takes the new scale at its next activation.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "platform/qt_dialogs.h"
#include "resultwin/depth_scale_edit.h"

namespace Ui {
class frmDScl;
}

namespace morv::resultwin {

class FrmDScl : public QWidget {
    Q_OBJECT
public:
    FrmDScl(const app::CaseData& caseData, report::DepthScale& depth, QWidget* parent = nullptr);
    ~FrmDScl() override;

    // Every activation refills the boxes from the working copy.
    void activateDialog();
    // "閉じる": every box taken, DepthScale written and the dialog unloaded, unless refused.
    void closeDialog();
    // "キャンセル": unloaded without writing.
    void cancelDialog();

    DepthScaleEdit& edit() { return edit_; }
    Ui::frmDScl& ui() { return *ui_; }

protected:
    bool event(QEvent* e) override;

private:
    void showEdit();  // the boxes and options from the working copy
    void takeBoxes(); // the boxes' texts into the working copy, unchecked
    // One change made by the user: the boxes taken, the step run, the dialog shown again.
    void change(const std::function<void()>& step);

    std::unique_ptr<Ui::frmDScl> ui_;
    platform::QtMessageBox messages_;
    DepthScaleEdit edit_;
};

}  // namespace morv::resultwin
