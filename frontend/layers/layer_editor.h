// layer_editor.h - the soil editor without its window: the working copy shown in the layer
// grid, the layer-count and water-table boxes, the bulk recalculation, the auxiliary formula
// commands with their availability, the sample profile and the model switch; editing the grid
// through the floating edit box with each column's commit rule; the checks and the commit into
// the case; the layer CSV and "layer.dat"; what the calibration aids read and give back.
//
// Conventions
//  * The grid has EditNL + 2 rows (header, layers 1..EditNL, base) and 32 columns (labels and
//    the data columns 1..31). Sizes are twips.
//  * The texts of the window's boxes (txtNlay, txtWlay, txtGridData) are plain strings here;
//    the window copies its boxes into them before a handler and shows them afterwards.
//  * Focus is modelled, not taken from the platform: boxActive says whether the edit box is the
//    window's control with the focus, focusGrid() is "give the grid the focus", and the window
//    follows placements (the box's place and text) and focusCountBox.
//  * Questions and messages go through the MessageBox interface, file names through FileDialog.
//  * Nothing here writes the committed arrays of CaseData, except the commit of the close
//    command (closeWithCommit).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/case_data.h"
#include "layers/layer_table.h"
#include "platform/grid_model.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"

namespace morv::layers {

// Grid layout.
inline constexpr int kGridCols = 32;
// What a cell shows where its row has no such value (the base row's layer-only columns).
inline constexpr const char* kDash = "-";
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

// The name the checks give the grid column of a working array that the case stores ("層厚",
// "Gmax", "Bp値", ...).
const char* realColumnName(LayerTable::RealRows LayerTable::*values);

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

// The arrow keys of the edit box.
enum class ArrowKey { Up, Down, Left, Right };

// A failed check: its message and where the caret goes (the count box, the water-table box, or
// a grid cell).
struct CheckFailure {
    std::string message;
    bool countBox = false;
    int row = 0, col = 0;
    bool waterTableBox = false;
    bool operator==(const CheckFailure&) const = default;
};

// What the liquefaction-strength calculator reads of the editor: the layer (the grid's current
// row), the cell column it refreshes, its title and its boxes as general number texts.
struct CalRInput {
    int row = 0, col = 0;
    std::string title;  // "第06層のR20とR5"
    std::string Fc, N, SigV, D50, R20, R5;  // SigV divided by 10
};

// What the element-simulation dialog reads of the editor's current row.
struct KarvelInput {
    int row = 0, col = 0;
    std::string Bp, Bu;       // general number text
    std::string ThetaS, Phi;  // "0.0"
    std::string R5, R20;      // "0.000"
    float EditR5 = 0, EditR20 = 0;  // unrounded, for the stress-ratio range
    std::string Go;           // "0.00": from the confining pressure when the Go switch is 1
    std::string SigV;         // "0.###"
    std::int16_t IPHI = 0, NSUB = 0, ILIQ = 0;
    float GAMLIQ = 0;
};

// What the element-simulation dialog gives back when its result is adopted.
struct KarvelResult {
    float Bp = 0, Bu = 0;
    std::int16_t IPHI = 0, NSUB = 0, ILIQ = 0;
    float GAMLIQ = 0;
    bool operator==(const KarvelResult&) const = default;
};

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
    // A right mouse button on the grid at (x, y) twips: makes the clicked data cell current,
    // makes the pop-up menus usable by that cell (the box still stands on the cell it leaves) and
    // tells which menu opens (none outside the data cells and the tau_f and phi columns).
    PopupMenu rightClick(int xTwips, int yTwips);
    // The data cell (row, column) at (x, y) twips in the grid; nothing outside the data cells.
    std::optional<std::pair<int, int>> cellAt(int xTwips, int yTwips) const;

    // "サンプルデータ": asks, then replaces the working copy with the built-in profile. True
    // when the sample was loaded (the window then puts the focus into the count box).
    bool loadSample();
    // "双曲線モデルに変換" (1) and "R-Oモデルに変換" (2): the model of every layer.
    void switchModel(int model);

    // Closing without a commit: clears the working copy.
    void unload();

    // ---- editing in the floating edit box (txtGridData) ----
    // The grid receives the focus: the box is placed over the grid's current cell (its text,
    // its place, the availability of the commands) and has the focus.
    void placeEditBox();
    // The box receives the focus from elsewhere.
    void editBoxGotFocus();
    // The box loses the focus: its text goes into the cell under it (not in the mid-depth
    // column) and the cell is committed.
    void editBoxLostFocus();
    // What the person typed in the box and has not left yet goes into its cell, as leaving the
    // box does; nothing when the box does not have the focus (it was committed when the focus
    // left it, and since then it shows its cell).
    void storePendingCell();
    // After a command that may have rewritten rows (the layer count, the water table, the
    // recalculation, the sample, a layer file, an aid's result): the box, unless the person is
    // typing in it, shows the value of the cell it stands on, so that it never holds a text the
    // grid does not show.
    void showCellInEditBox();
    // Gives the grid the focus: the box leaves its cell (when it had the focus) and is placed
    // over the current cell.
    void focusGrid();
    // Enter in the box: the text into the current cell, the column's Enter calculation, the
    // move down the column (from the base row to the top of the next column, from the base row
    // of column 31 to row 1 of column 1), then the grid gets the focus.
    void enterKey();
    // An arrow key with the box's caret and selection; false when the key only moves the caret.
    bool arrowKey(ArrowKey key, int selStart, int selLength);
    // The user scrolled: the current cell is pulled into the view (the caller then gives the
    // grid the focus).
    void scrolled();
    // Stores the box's text into cell (r, c) of the working copy by the column's rule and
    // rewrites the dependent cells (nothing before the box was first placed).
    void commitCell(int r, int c);
    // Makes cell (r, c) current and brings it into the view.
    void showCell(int r, int c);

    // ---- checks, commit, close ----
    // The rules in their order on the working copy; nothing when every rule passes. Before the
    // rules of a row, every real of it that the case stores must be a finite number; after its
    // thickness and unit weight, the bottom depth and the overburden summed down to it and its
    // Go from Vs must fit, and every node's mass beside its stiffness and damping (ColumnSums).
    std::optional<CheckFailure> checkTable() const;
    // "データ内容をチェックする": stores the pending cell, checks, reports.
    void check();
    // "データを設定して閉じる": stores the pending cell and checks; on success commits the copy to
    // the case, runs stepDone (marks step 3), re-saves the case file in the editor's form (not
    // when the case has no file yet) and clears the copy. True when the window may close.
    bool closeWithCommit(std::int32_t ResStepCount, const std::function<void()>& stepDone);
    // Copies the working copy into the case (counts, rows 1..EditNL+1).
    void commitToCase();
    // Whether the editor holds input that "データを設定して閉じる" would store and the case does
    // not hold: the working copy differs from what the opening read from the case (a cell typed,
    // a formula, the sample, a layer file, an aid's result), or the edit box holds text typed over
    // its cell and not yet stored in it.
    bool holdsUnstoredInput() const;

    // ---- layer files ----
    // The three commands share the editor's dialog. The dialog keeps a command's choice, and the
    // chosen file's folder becomes the current folder, only when the file was read or written;
    // a command that stops before leaves both as they were.
    // "CSVﾌｧｲﾙを開く": the open dialog, then the file is read into a copy, checked, and replaces
    // the working copy only when it is sound. True when the table was replaced.
    bool openCsv(platform::FileDialog& dialog, const std::filesystem::path& installation);
    // "CSVﾌｧｲﾙに保存": applies both boxes, then the save dialog and the file. A value the file
    // would carry that is not a finite number, or depths or overburden that do not fit down the
    // column, write nothing and are named in a message.
    bool saveCsv(platform::FileDialog& dialog);
    // Replaces the working copy with the file; an error message when it is refused.
    std::optional<std::string> readLayerCsv(const std::filesystem::path& path);
    // "ﾌｧｲﾙに保存": "layer.dat" where the user chooses, starting in the data folder; never in
    // the program's folder `installation`; refused like the CSV for a value that is no finite
    // number.
    bool saveLayerDat(platform::FileDialog& dialog, const std::filesystem::path& installation);

    // ---- calibration aids ----
    CalRInput calRInput() const;
    KarvelInput karvelInput() const;
    // The results adopted for layer r; c is the column the grid had when the aid opened.
    void adoptStrength(int r, int c, float R20, float R5);
    void adoptSimulation(int r, int c, const KarvelResult& result);

    // Where the box stands, in twips from the grid's top left corner.
    int boxTop = 0, boxLeft = 0;
    // True while the box is the window's control with the focus.
    bool boxActive = false;
    // Counts the placings of the box (the window follows it).
    int placements = 0;
    // The count box gets the focus after a command (the sample, a CSV read).
    bool focusCountBox = false;
    // The water-table box gets the focus after a failed check of the water table.
    bool focusWaterTableBox = false;

    LayerTable table;     // the working copy; the calibration aids read and write its rows
    CommandState commands;
    std::string txtNlay, txtWlay, txtGridData;
    int EditCellRow = 0, EditCellCol = 0;
    bool EditBoxPlaced = false;

private:
    // The tau_f and phi pop-up menus can be used on a layer row of their own columns.
    void setMenuAvailability(int row, int col);
    void paintModelCells(int r);
    void paintSwitchCells(int r);
    void enterCalculation(int r, int c);
    void writeAdopted(int r, int c, int col, float v);
public:
    // The messages of a friction-angle formula's input: its result is 90 degrees or more, or
    // no number.
    struct PhiInput {
        const char* rightAngle;
        const char* noAngle;
    };

private:
    // Stores phi of row r and theta_s from it, or names the input when phi is no friction angle.
    void writeFrictionCells(int r, double phi, const PhiInput& input);
    bool boxOnCurrentCell() const;
    // The text the edit box takes over cell (r, c).
    std::string boxTextOf(int r, int c) const;
    // The edit box's text as the cell shows it once typed.
    std::string typedText() const;

    app::CaseData& committed_;
    platform::GridModel& grid_;
    platform::MessageBox& box_;
    LayerTable opened_;  // the working copy as the opening read it from the case
};

// The bytes of the layer CSV and of "layer.dat" for the working copy.
std::string layerCsvBytes(const LayerTable& t);
std::string layerDatBytes(const LayerTable& t);

// The built-in 16-layer sample profile, written into the working copy (rows 1..17; counts
// EditNL = 16, EditWlay = 6, EditNLW = 11, rows 6..17 below the water table). Other values of
// the copy (the element-simulation settings) stay.
void storeSampleProfile(LayerTable& t);

}  // namespace morv::layers
