// layer_editor.h - the soil editor without its window: the working copy shown in the layer
// grid, the layer-count and water-table boxes, the bulk recalculation, the auxiliary formula
// commands with their availability, the sample profile and the model switch.
//
// Conventions
//  * The grid has EditNL + 2 rows (header, layers 1..EditNL, base) and 32 columns (labels and
//    the data columns 1..31). Sizes are twips.
//  * The texts of the window's boxes (txtNlay, txtWlay, txtGridData) are plain strings here;
//    the window copies its boxes into them before a handler and shows them afterwards.
//  * Questions and messages go through the MessageBox interface.
//  * Nothing here writes the committed arrays of CaseData.
#pragma once

#include <cstdint>
#include <string>

#include "app/case_data.h"
#include "layers/layer_table.h"
#include "platform/grid_model.h"
#include "platform/message_box.h"

namespace morv::layers {

// Grid layout.
inline constexpr int kGridCols = 32;
inline constexpr int kDataColWidth = 1200;
inline constexpr int kDataRowHeight = 300;
inline constexpr int kLabelColWidth = 1000;
inline constexpr int kHeaderRowHeight = 600;

inline constexpr platform::GridColor kAutomaticColor{100, 225, 100};
inline constexpr platform::GridColor kAuxiliaryColor{0, 170, 255};
inline constexpr platform::GridColor kSimulationColor{225, 100, 100};
inline constexpr platform::GridColor kBelowWaterColor{200, 255, 255};
inline constexpr platform::GridColor kUnusedColor{210, 210, 210};
inline constexpr platform::GridColor kUsedColor{255, 255, 255};

// The header text of grid column c (0..31), lines joined by CR LF.
const char* columnHeader(int c);

// Which auxiliary commands can be used: the buttons of the frame and the two pop-up menus
// with their parent menu.
struct CommandState {
    bool menCalc = true;
    bool menTauf = true;
    bool menPhai = true;
    bool comTauGanma = false;
    bool comTauPhai = false;
    bool comPhaiTau = false;
    bool comPhaiOhsaki = false;
    bool comPhaiHata = true;  // hidden; nothing disables it before a cell is placed
    bool comCalR = false;
    bool comCalBpBu = false;
    bool operator==(const CommandState&) const = default;
};

// The pop-up menu a right click opens.
enum class PopupMenu { None, TauF, Phi };

class LayerEditor {
public:
    LayerEditor(app::CaseData& committed, platform::GridModel& grid, platform::MessageBox& box);

    // The opening: copies the case into the working copy and builds and fills the grid.
    void open();

    // Sizes and colours the grid for EditNL and the water table; sets the below-water flags.
    void setUpGridRows();
    // Writes every data cell of rows 1..EditNL+1 from the working copy.
    void fillGrid();

    // Focus handlers of the two boxes. Getting the focus disables the calculation menu;
    // losing it applies the box's text.
    void countBoxGotFocus() { commands.menCalc = false; }
    void nlayLostFocus();
    void wlayLostFocus();

    // "データの再表示": applies both boxes again and refills the grid.
    void reView();

    // "下記自動計算項目の一括計算": applies both boxes, asks, then recalculates every row.
    void reCalculate();
    // Recomputes and redisplays every automatic column of rows 1..EditNL+1.
    void recalculateAll();

    // The auxiliary commands on the grid's current row.
    void tauFromRefStrain();  // "基準ひずみから計算"
    void tauFromPhi();        // "内部摩擦角から計算"
    void phiFromTauF();       // "τfから計算"
    void phiOhsaki();         // "大崎の式から計算"
    void phiHatanaka();       // "畑中の式から計算"

    // The edit box has been placed over grid cell (row, col): records the cell, enables the
    // calculation menu and sets the availability of the auxiliary commands by the cell.
    void cellPlaced(int row, int col);
    // A right mouse button on the grid at (x, y) twips: makes the clicked data cell current and
    // tells which pop-up menu opens (none outside the data cells and the tau_f and phi columns).
    PopupMenu rightClick(int xTwips, int yTwips);

    // "サンプルデータ": asks, then replaces the working copy with the built-in profile. True
    // when the sample was loaded (the window then puts the focus into the count box).
    bool loadSample();
    // "双曲線モデルに変換" (1) and "R-Oモデルに変換" (2): the model of every layer.
    void switchModel(int model);

    // Closing without a commit: clears the working copy.
    void unload();

    LayerTable table;     // the working copy; the calibration aids read and write its rows
    CommandState commands;
    std::string txtNlay, txtWlay, txtGridData;
    int EditCellRow = 0, EditCellCol = 0;
    bool EditBoxPlaced = false;

private:
    void paintModelCells(int r);
    void writeFrictionCells(int r, bool ok);
    bool boxOnCurrentCell() const;

    app::CaseData& committed_;
    platform::GridModel& grid_;
    platform::MessageBox& box_;
};

// The built-in 16-layer sample profile, written into the working copy (rows 1..17; counts
// EditNL = 16, EditWlay = 6). Other values of the copy stay.
void storeSampleProfile(LayerTable& t);

}  // namespace morv::layers
