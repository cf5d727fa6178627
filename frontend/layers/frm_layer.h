// frm_layer.h - the soil profile editor window "IO_Morventa　　地盤定数の設定".
//
// The window binds LayerEditor to its form: the layer grid MSFlexGrid1 with the floating edit
// box txtGridData, the layer-count and water-table boxes, the recalculation, formula, sample and
// model-switch buttons, the check and close buttons, the calibration buttons, the two pop-up
// menus of the tau_f and phi columns and the hidden file menu. It edits a working copy; the
// case is written only by "データを設定して閉じる".
//
// The main window opens it for step 3 without modality through opener(). Its close box is
// refused; it closes through comClose (after the checks) or comCancel, or by the program
// (platform::CloseWindow), which drops the working copy and closes an open calibration aid.
//
// Focus: the grid never keeps the focus itself; whatever gives it the focus (a click, the
// keys of the edit box, scrolling, the end of a calibration aid) places the edit box over the
// grid's current cell and gives the box the focus. The box commits its cell when the focus goes
// to another control of the window; a pop-up menu, another window and a calibration aid do not
// take the box's cell from it. For the person the box is the cell: a click on it keeps its whole
// text selected until the person edits in it (platform::TypeOverBox), and after every command
// the box shows the value of the cell it stands on.
#pragma once

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "app/session.h"
#include "app/step_windows.h"
#include "layers/calibration_aids.h"
#include "layers/layer_editor.h"
#include "platform/file_dialog.h"
#include "platform/grid_model.h"
#include "platform/message_box.h"

class QAction;
class QMenu;

namespace Ui {
class frmLayer;
}

namespace morv::layers {

// What the window uses of its surroundings besides the case: the file dialog CommonDialog1 (a
// Qt dialog of its own when none is given), the calibration aids (none: the buttons open
// nothing) and the program's folder (the running program's folder when not given).
struct FrmLayerSeams {
    platform::FileDialog* fileDialog = nullptr;
    CalibrationAids* aids = nullptr;
    std::filesystem::path installation;
};

class frmLayer : public QWidget, public app::UnstoredInput {
    Q_OBJECT
public:
    // `stepDone` marks step 3 done when the editor's working copy is committed.
    frmLayer(app::Session& session, platform::MessageBox& messages, std::function<void()> stepDone,
             QWidget* parent, FrmLayerSeams seams = {});
    ~frmLayer() override;

    // The opener of step 3 for the main window's table of windows; `aids` opens the calibration
    // windows once they exist.
    static app::StepWindowOpener opener(CalibrationAids* aids = nullptr);

    LayerEditor& editor() { return editor_; }
    platform::GridModel& grid() { return grid_; }

    // Whether the editor (LayerEditor::holdsUnstoredInput) or its open calibration aid holds
    // input not yet stored in the case.
    bool holdsUnstoredInput() override;

public Q_SLOTS:
    // "データを設定しないで閉じる": drops the working copy and closes the window.
    void closeWithoutCommit();
    // "データを設定して閉じる".
    void closeWithCommit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class AidHost;

    // Copies the boxes into the editor, runs a handler, shows what it changed.
    template <class F>
    void run(F&& handler);
    // Runs a command of the window (a button, a menu entry, a box applied when it is left, an
    // aid's result): the rows under the edit box may have changed, so the box shows the value of
    // its cell afterwards, unless the person is typing in it.
    template <class F>
    void command(F&& handler);
    void pull();
    void push();
    void focusGrid();
    void parkEditBox();
    void layBoxOverItsCell();
    void gridMouseDown(Qt::MouseButton button, int xTwips, int yTwips);
    bool editBoxKey(int key);
    void openAid(bool simulation);
    void closeAid();

    std::unique_ptr<Ui::frmLayer> ui_;
    app::Session& session_;
    platform::GridModel grid_;
    LayerEditor editor_;
    std::function<void()> stepDone_;
    std::unique_ptr<platform::FileDialog> ownDialog_;
    platform::FileDialog* dialog_ = nullptr;
    CalibrationAids* aids_ = nullptr;
    std::unique_ptr<AidHost> aidHost_;
    QPointer<QWidget> aid_;  // the calibration aid's window while it is open
    std::filesystem::path installation_;
    QMenu* menCalc_ = nullptr;
    QMenu* menTauf_ = nullptr;
    QMenu* menPhai_ = nullptr;
    int placementsShown_ = 0;
    std::pair<int, int> boxCell_{0, 0};  // the cell the edit box was last laid over
    bool takingFocus_ = false;  // the window moves the focus to the box itself
    bool aidOpen_ = false;
};

}  // namespace morv::layers
