// frm_layer.h - the soil profile editor window "IO_Morventa　　地盤定数の設定".
//
// The window binds LayerEditor to its form: the layer grid MSFlexGrid1, the layer-count and
// water-table boxes, the recalculation, formula, sample and model-switch buttons and the two
// pop-up menus of the tau_f and phi columns. It edits a working copy; the case given to it is
// read when the window opens and not written by anything here.
//
// Show it without modality:
//   auto* w = new morv::layers::frmLayer(caseData, messageBox, mainWindow);
//   w->setAttribute(Qt::WA_DeleteOnClose);
//   w->show();
// The close box, close() and Esc are refused; "データを設定しないで閉じる" (closeWithoutCommit)
// drops the working copy and closes the window. The application's quit() asks every window
// and is refused too while the editor is open: end the program with closeWithoutCommit() on
// an open editor first, or with QCoreApplication::exit().
#pragma once

#include <QDialog>

#include <memory>

#include "app/case_data.h"
#include "layers/layer_editor.h"
#include "platform/grid_model.h"
#include "platform/message_box.h"

class QMenu;
class QAction;

namespace Ui {
class frmLayer;
}

namespace morv::layers {

class frmLayer : public QDialog {
    Q_OBJECT
public:
    frmLayer(app::CaseData& caseData, platform::MessageBox& messages, QWidget* parent = nullptr);
    ~frmLayer() override;

    LayerEditor& editor() { return editor_; }
    platform::GridModel& grid() { return grid_; }

public slots:
    void reject() override;  // Esc does not close the window
    // "データを設定しないで閉じる": drops the working copy and closes the window.
    void closeWithoutCommit();

protected:
    void closeEvent(QCloseEvent* event) override;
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
    QMenu* menCalc_ = nullptr;
    QMenu* menTauf_ = nullptr;
    QMenu* menPhai_ = nullptr;
    QAction* menPhaiHata_ = nullptr;
    bool closing_ = false;
};

}  // namespace morv::layers
