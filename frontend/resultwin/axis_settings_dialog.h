// axis_settings_dialog.h - frmSetMax "横軸設定": per item of the depth view, shown or hidden,
// panel width, axis range, grid interval and the plot form of layer values, bound to
// AxisSettingsEdit. "適用" writes and stays, "閉じる" writes and unloads, "キャンセル" unloads;
// the view takes the settings at its next activation.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "platform/qt_dialogs.h"
#include "resultwin/axis_settings_edit.h"

class QRadioButton;

namespace Ui {
class frmSetMax;
}

namespace morv::resultwin {

class FrmSetMax : public QWidget {
    Q_OBJECT
public:
    explicit FrmSetMax(report::PlotItemSettings& items, QWidget* parent = nullptr);
    ~FrmSetMax() override;

    // Every activation selects and shows ItemCurrent.
    void activateDialog();
    AxisSettingsEdit& edit() { return edit_; }
    Ui::frmSetMax& ui() { return *ui_; }
    QRadioButton* optSel(int item) { return optSel_[std::size_t(item)]; }

protected:
    bool event(QEvent* e) override;

private:
    void takeBoxes();   // the boxes' texts into the working copy
    void showEdit();    // the shown item, its boxes and the captions
    void setCaptionColour(int item);
    // One change made by the user: the boxes taken, the step run, the dialog shown again.
    void change(const std::function<void()>& step);

    // "適用" and "閉じる": the boxes taken and written back; false when refused, the box at
    // fault of the item at fault then holding the focus.
    bool apply();
    void showRefused();  // the item at fault shown, its box in focus with the text selected

    std::unique_ptr<Ui::frmSetMax> ui_;
    platform::QtMessageBox messages_;
    AxisSettingsEdit edit_;
    std::array<QRadioButton*, 12> optSel_{};
    bool showing_ = false;
};

}  // namespace morv::resultwin
