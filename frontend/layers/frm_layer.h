// frm_layer.h - the soil profile editor window "IO_Morventa　　地盤定数の設定".
//
// The window binds LayerEditor to its form: the layer grid MSFlexGrid1, the layer-count and
// water-table boxes, the recalculation, formula, sample and model-switch buttons and the two
// pop-up menus of the tau_f and phi columns. It edits a working copy; the case given to it is
// read when the window opens and not written by anything here.
//
// The main window opens it for step 3 without modality through opener(). Its close box is
// refused; "データを設定しないで閉じる" (closeWithoutCommit) drops the working copy and closes it.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "app/case_data.h"
#include "app/step_windows.h"
#include "layers/layer_editor.h"
#include "platform/grid_model.h"
#include "platform/message_box.h"

class QMenu;

namespace Ui {
class frmLayer;
}

namespace morv::layers {

class frmLayer : public QWidget {
    Q_OBJECT
public:
    // `stepDone` marks step 3 done when the editor's working copy is committed.
    frmLayer(app::CaseData& caseData, platform::MessageBox& messages, std::function<void()> stepDone,
             QWidget* parent);
    ~frmLayer() override;

    // The opener of step 3 for the main window's table of windows.
    static app::StepWindowOpener opener();

    LayerEditor& editor() { return editor_; }
    platform::GridModel& grid() { return grid_; }

public Q_SLOTS:
    // "データを設定しないで閉じる": drops the working copy and closes the window.
    void closeWithoutCommit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Copies the boxes into the editor, runs a handler, shows what it changed.
    template <class F>
    void run(F&& handler);
    void pull();
    void push();
    void placeOnCurrentCell();
    void parkEditBox();
    void gridMouseDown(Qt::MouseButton button, int xTwips, int yTwips);

    std::unique_ptr<Ui::frmLayer> ui_;
    platform::GridModel grid_;
    LayerEditor editor_;
    std::function<void()> stepDone_;
    QMenu* menCalc_ = nullptr;
    QMenu* menTauf_ = nullptr;
    QMenu* menPhai_ = nullptr;
};

}  // namespace morv::layers
