// layer_editor.cpp - the soil editor's grid, boxes and commands on the working copy.
#include "layers/layer_editor.h"

#include <cmath>

#include "layers/layer_formulas.h"
#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::layers {
namespace {

using platform::GridAlign;
using platform::GridColor;
using platform::GridModel;

// Each header text sits at the index of its grid column, the same index that fillGrid and
// recalculateAll write to. Column 0 holds the row labels (layer numbers and "基盤"). open() writes
// these into row 0, centred.
constexpr const char* kHeaders[kGridCols] = {
    "No.",
    "下端深度(m)",
    "層厚(m)",
    "中央深度(m)",
    "単位体積重量(g/cm3)",
    "有効上載圧(tf/m2)",
    "平均有効主応力(tf/m2)",
    "Vs(m/s)",
    "VsからのGo=0\r\n拘束圧依存Go=1",
    "拘束圧依存Go\r\n計算に使うCA",
    "拘束圧依存Go\r\n計算に使うCB",
    "拘束圧依存Go\r\n計算に使うCC",
    "拘束圧依存Go\r\n(tf/m2)",
    "VsからのGo\r\n(tf/m2)",
    "平均Ｎ値",
    "細粒分含有率Fc(%)",
    "Ｄ50\r\n(mm)",
    "体積圧縮係数\r\nmv(cm2/kgf)",
    "透水係数\r\nk(m/s)",
    "基準ひずみ\r\nγ0.5(%)",
    "τfを入力=0\r\nφから計算=1",
    "終局せん断強度τf(tf/m2)",
    "内部摩擦角φ(度)",
    "変相角\r\nθs(度)",
    "復元力特性\r\n双曲線＝1\r\nR-Oﾓﾃﾞﾙ＝2",
    "R-Oの係数\r\n(ROBETA:ｒ)",
    "R-Oの係数\r\n(ROSTRN:α)",
    "砂＝0\r\n粘土＝1",
    "Ｒ20",
    "Ｒ5",
    "Ｂp",
    "Ｂu",
};

// Messages of the auxiliary commands. Each one names the value that keeps a formula from giving a
// result, and the working copy keeps its old value.
constexpr const char* kNoPressure = "有効上載圧を設定して下さい";
constexpr const char* kRefStrainTooLarge = "基準ひずみが大きすぎます（τfが扱える範囲を超えます）";
constexpr const char* kModulusBeyond = "Goが扱える範囲を超えています（τfを計算できません）";
constexpr const char* kPhiNotAnAngle = "内部摩擦角は90度未満の値を設定して下さい";
constexpr const char* kPressureTooLarge = "有効上載圧が大きすぎます（τfが扱える範囲を超えます）";
// What the friction-angle formulas are given, named when they give no friction angle.
constexpr LayerEditor::PhiInput kNInput{"平均Ｎ値が大きすぎます（内部摩擦角が90度以上になります）",
                                        "平均Ｎ値が負の値です（内部摩擦角を計算できません）"};
// Its right-angle text is empty. NInput picks it only for an N cell that holds NaN, and
// writeFrictionCells shows its second text when the formula gives NaN.
constexpr LayerEditor::PhiInput kNotANumberN{"", "平均Ｎ値が数値ではありません（内部摩擦角を計算できません）"};
// The N-value as the friction-angle formulas are given it: no number (a cell that holds NaN),
// else a number whose root may be missing.
const LayerEditor::PhiInput& NInput(float N) { return std::isnan(N) ? kNotANumberN : kNInput; }
// The texts phiFromTauF passes to writeFrictionCells: one for an angle of 90 degrees or more, one
// for no number.
constexpr LayerEditor::PhiInput kTauFInput{"τfが有効上載圧に比べて大きすぎます（内部摩擦角が90度以上になります）",
                                           "τfが数値ではありません（内部摩擦角を計算できません）"};

// Text helpers for the grid cells: a fixed pattern, the general text of a single, and a whole
// number.
std::string fmt(float v, const char* pattern) { return text::formatSingle(v, pattern); }
std::string general(float v) { return text::generalSingle(v); }
std::string whole(long long v) { return text::generalWhole(v); }
// General text of a value that is shown only when it is above 0.
std::string positiveOrDash(float v) { return v > 0 ? general(v) : kDash; }

// The header colour groups the columns. The automatic group includes the mid depth, stresses, the
// two Go columns, mv and theta_s, which recalculateAll fills from formulas. Columns 21 and 22 have
// the auxiliary commands, and 28 and 29 the R20/R5 aid. Columns 30 and 31 are written by the
// simulation aid (adoptSimulation).
GridColor headerColor(int c) {
    switch (c) {
    case 3: case 5: case 6: case 12: case 13: case 17: case 23:
        return kAutomaticColor;
    case 21: case 22: case 28: case 29:
        return kAuxiliaryColor;
    case 30: case 31:
        return kSimulationColor;
    default:
        return GridModel::kDefaultFixedColor;
    }
}

}  // namespace

// Out-of-range columns get an empty string rather than an index fault.
const char* columnHeader(int c) { return c >= 0 && c < kGridCols ? kHeaders[c] : ""; }

// Holds references only: the case, grid and message box must outlive the editor.
LayerEditor::LayerEditor(app::CaseData& committed, platform::GridModel& grid,
                         platform::MessageBox& box)
    : committed_(committed), grid_(grid), box_(box) {}

// Loads the working copy from the case and builds the grid: the header row, one row per layer,
// then the base row.
void LayerEditor::open() {
    table.loadFrom(committed_);
    // The edit box counts as unplaced until cellPlaced lays it on a cell.
    EditBoxPlaced = false;
    txtNlay = whole(table.EditNL);
    txtWlay = whole(table.EditWlay);
    grid_.setCols(kGridCols);
    setUpGridRows();
    // Number of layers plus the header row plus the base row; for example, 16 layers give 18 rows.
    grid_.setRows(table.EditNL + 2);
    grid_.setRow(0);
    grid_.setColWidth(0, kLabelColWidth);
    for (int c = 1; c < kGridCols; ++c) grid_.setColWidth(c, kDataColWidth);
    grid_.setRowHeight(0, kHeaderRowHeight);
    for (int c = 0; c < kGridCols; ++c) {
        grid_.setCol(c);
        grid_.setText(0, c, kHeaders[c]);
        grid_.setAlignment(0, c, GridAlign::Center);
    }
    nlayLostFocus();
    txtGridData.clear();
    fillGrid();
    txtNlay = whole(table.EditNL);
    // No command is available until the box is placed on a cell.
    commands = CommandState{};
    // The snapshot is taken last, after setUpGridRows has written EditBelowWater. The flags that
    // open itself sets therefore never count as unstored input in holdsUnstoredInput.
    opened_ = table;
}

// Sizes the grid, labels and colours every row from the table, and keeps the current cell where it
// was. Up to 8 layers, the height drops one data row for each layer below 9; with 5 layers it is
// 3960 - 4 * kDataRowHeight.
void LayerEditor::setUpGridRows() {
    LayerTable& t = table;
    const int nl = t.EditNL;
    grid_.setWidthTwips(13110);
    grid_.setHeightTwips(nl > 8 ? 3960 : 3960 - kDataRowHeight * (9 - nl));
    // The current cell is saved before setRows, which may clamp it when rows are removed. It is
    // restored at the end, at most at the clamped row.
    EditCellCol = grid_.col();
    EditCellRow = grid_.row();
    grid_.setRows(nl + 2);
    if (grid_.rows() > 11) grid_.setWidthTwips(13360);
    if (grid_.row() < EditCellRow) EditCellRow = grid_.row();

    auto label = [&](int i) {
        grid_.setRowHeight(i, kDataRowHeight);
        grid_.setAlignment(i, 0, GridAlign::Right);
        grid_.setText(i, 0, i <= nl ? whole(i) : "基盤");
        // Every row from the water-table layer down, base row included, is below water. With
        // EditWlay = 6 and 16 layers, rows 6 to 17 are flagged and coloured.
        const bool below = i >= t.EditWlay;
        t.EditBelowWater[i] = below ? 1 : 0;
        grid_.setCellBackColor(i, 0, below ? kBelowWaterColor : GridModel::kDefaultFixedColor);
    };
    for (int i = 1; i <= nl + 1; ++i) label(i);

    for (int c = 1; c < kGridCols; ++c) grid_.setCellBackColor(0, c, headerColor(c));

    for (int r = 1; r <= nl + 1; ++r) {
        // These columns are painted as unused in every row. Only their used/unused state changes
        // by row in the steps below.
        for (int c : {1, 3, 5, 6, 7, 14, 15, 16, 19, 28, 29}) grid_.setCellBackColor(r, c, kUnusedColor);
        // With confining-pressure Go (mode 1), CA, CB, CC and column 12 are used and Gmax from Vs
        // is not; otherwise the reverse.
        const bool confining = t.EditG0Mode[r] == 1;
        for (int c : {9, 10, 11, 12})
            grid_.setCellBackColor(r, c, confining ? kUsedColor : kUnusedColor);
        grid_.setCellBackColor(r, 13, confining ? kUnusedColor : kUsedColor);
        const bool phiGiven = t.EditIFGST[r] != 0;
        grid_.setCellBackColor(r, 21, phiGiven ? kUnusedColor : kUsedColor);
        grid_.setCellBackColor(r, 22, phiGiven ? kUsedColor : kUnusedColor);
        paintModelCells(r);
    }
    grid_.setRow(EditCellRow);
    grid_.setCol(EditCellCol);
}

void LayerEditor::paintModelCells(int r) {
    const GridColor k = table.EditRFType[r] == 2 ? kUsedColor : kUnusedColor;
    grid_.setCellBackColor(r, 25, k);
    grid_.setCellBackColor(r, 26, k);
}

// Writes the working copy into the cells of rows 1 to NL. Each value uses the pattern of its
// column, and dashes stand for values the row's options leave unused. The base row shows only unit
// weight, Vs and Gmax.
void LayerEditor::fillGrid() {
    const LayerTable& t = table;
    const int nl = t.EditNL;
    for (int i = 1; i <= nl; ++i) {
        auto set = [&](int c, std::string s) { grid_.setText(i, c, std::move(s)); };
        set(1, fmt(t.EditDepth[i], "0.000"));
        set(2, fmt(t.EditThick[i], "0.000"));
        set(3, fmt(t.EditMidDepth[i], "0.000"));
        set(4, fmt(t.EditGamma[i], "0.00"));
        set(5, fmt(t.EditSigV[i], "0.000"));
        set(6, fmt(t.EditSigM[i], "0.000"));
        set(7, general(t.EditVs[i]));
        set(8, whole(t.EditG0Mode[i]));
        set(9, general(t.EditCA[i]));
        set(10, general(t.EditCB[i]));
        set(11, general(t.EditCC[i]));
        set(12, fmt(t.EditG0Conf[i], "0.00"));
        set(13, fmt(t.EditG0[i], "0.00"));
        set(14, positiveOrDash(t.EditN[i]));
        set(15, positiveOrDash(t.EditFc[i]));
        set(16, positiveOrDash(t.EditD50[i]));
        set(17, fmt(t.EditMv[i], "0.000000"));
        set(18, fmt(t.EditPerm[i], "0.00E+00"));
        set(19, fmt(t.EditRefStrain[i], "0.000000"));
        set(20, whole(t.EditIFGST[i]));
        set(21, fmt(t.EditTauF[i], "0.000"));
        set(22, fmt(t.EditPhi[i], "0.0"));
        set(23, fmt(t.EditThetaS[i], "0.0"));
        set(24, whole(t.EditRFType[i]));
        // The R-O coefficients are shown only for rows with restoring-force type 2.
        const bool ro = t.EditRFType[i] == 2;
        set(25, ro ? fmt(t.EditROBETA[i], "0.000") : kDash);
        set(26, ro ? fmt(t.EditROSTRN[i], "0.000") : kDash);
        paintModelCells(i);
        set(27, whole(t.EditIFGEF[i]));
        // R20, R5, Bp and Bu are shown only for sand rows (IFGEF 0).
        const bool sand = t.EditIFGEF[i] == 0;
        set(28, sand ? fmt(t.EditR20[i], "0.000") : kDash);
        set(29, sand ? fmt(t.EditR5[i], "0.000") : kDash);
        set(30, sand ? fmt(t.EditBp[i], "0.000") : kDash);
        set(31, sand ? fmt(t.EditBu[i], "0.000") : kDash);
    }
    const int b = nl + 1;
    for (int c = 1; c < kGridCols; ++c) grid_.setText(b, c, kDash);
    grid_.setText(b, 4, fmt(t.EditGamma[b], "0.00"));
    grid_.setText(b, 7, fmt(t.EditVs[b], "0"));
    grid_.setText(b, 13, fmt(t.EditG0[b], "0.00"));
}

// Applies the layer-count box to the copy.
void LayerEditor::nlayLostFocus() {
    LayerTable& t = table;
    const double v = text::leadingNumber(txtNlay);
    // A 0 restores the present count in the box and changes nothing.
    if (v == 0) {
        txtNlay = whole(t.EditNL);
        return;
    }
    if (v == t.EditNL) return;
    // A count that rounds below one layer (a negative or tiny number) never reaches the copy:
    // the box gets the present count back, as for 0.
    const std::optional<std::int16_t> n = text::roundToInt16(v);
    if (n ? *n < 1 : v < 0) {
        txtNlay = whole(t.EditNL);
        return;
    }
    // A number beyond the 16-bit range becomes 100, so it takes the over-limit path just below.
    // Typing 150 likewise gives the message, kMaxLayers, and "99" in the box.
    std::int16_t count = n ? *n : std::int16_t{100};
    if (count > LayerTable::kMaxLayers) {
        box_.inform("層数は99までです");
        count = LayerTable::kMaxLayers;
        txtNlay = "99";
    }
    t.EditNL = count;
    // Layers at or below the water table: 16 layers with the water at layer 6 give 11.
    t.EditNLW = static_cast<std::int16_t>(t.EditNL - t.EditWlay + 1);
    // Rows beyond the case's own layers, up to the new base row, take the case's stored rows at
    // the same index. Growing from 10 to 12 layers copies rows 11 to 13; rows the case already had
    // keep their edited values.
    for (int i = std::max(1, committed_.NL + 1); i <= t.EditNL + 1; ++i) t.copyRowFrom(committed_, i);
    setUpGridRows();
    fillGrid();
}

// Applies the water-table box. It recolours the row labels and resets the below-water flags, and
// does not refill the data cells.
void LayerEditor::wlayLostFocus() {
    LayerTable& t = table;
    // Not above 0, or rounding below the first layer: the box shows 1.
    const double first = text::leadingNumber(txtWlay);
    const std::optional<std::int16_t> rounded = text::roundToInt16(first);
    if (!(first > 0) || (rounded && *rounded < 1)) txtWlay = "1";
    const double v = text::leadingNumber(txtWlay);
    if (v == t.EditWlay) return;
    EditCellCol = grid_.col();
    EditCellRow = grid_.row();
    // No upper limit, but a layer number beyond the 16-bit range is held at its largest value.
    t.EditWlay = text::roundToInt16(v).value_or(std::int16_t{32767});
    t.EditNLW = static_cast<std::int16_t>(t.EditNL - t.EditWlay + 1);
    // Bounded both by the grid's rows and by the table's arrays.
    for (int i = 1; i < grid_.rows() && i < LayerTable::kRows; ++i) {
        grid_.setRowHeight(i, kDataRowHeight);
        const bool below = i >= t.EditWlay;
        t.EditBelowWater[i] = below ? 1 : 0;
        grid_.setCellBackColor(i, 0, below ? kBelowWaterColor : GridModel::kDefaultFixedColor);
    }
    grid_.setRow(EditCellRow);
    grid_.setCol(EditCellCol);
}

// Applies both boxes and rewrites the cells from the copy, without any formula.
void LayerEditor::reView() {
    nlayLostFocus();
    wlayLostFocus();
    fillGrid();
}

// The boxes are applied before the question, so declining still leaves the new counts in the copy.
void LayerEditor::reCalculate() {
    nlayLostFocus();
    wlayLostFocus();
    if (!box_.askYesNo("自動計算項目を再計算します．よろしいですか？")) return;
    recalculateAll();
}

// Runs the row formulas down every row, the base row included, and rewrites each cell from the
// result. The formulas run in this order: thickness and mid depth, overburden, mv, mean stress,
// confining Go, Go from Vs, theta_s.
void LayerEditor::recalculateAll() {
    LayerTable& t = table;
    const int nl = t.EditNL;
    for (int r = 1; r <= nl + 1; ++r) {
        const bool base = r == nl + 1;
        auto set = [&](int c, std::string s) { grid_.setText(r, c, std::move(s)); };
        set(1, fmt(t.EditDepth[r], "0.000"));
        computeThickAndMidDepth(t, r);
        set(2, fmt(t.EditThick[r], "0.000"));
        set(3, fmt(t.EditMidDepth[r], "0.000"));
        set(4, fmt(t.EditGamma[r], "0.00"));
        // The base row is computed like a layer, but its depth, thickness, mid depth, stresses and
        // mv are shown as dashes.
        if (base) {
            for (int c : {1, 2, 3, 5, 6, 17}) set(c, kDash);
        } else {
            computeSigVBulk(t, r);
            set(5, fmt(t.EditSigV[r], "0.000"));
            computeMv(t, r);
            set(17, fmt(t.EditMv[r], "0.000000"));
            computeSigM(t, r);
            set(6, fmt(t.EditSigM[r], "0.000"));
        }
        set(7, general(t.EditVs[r]));
        computeG0Conf(t, r);
        set(12, fmt(t.EditG0Conf[r], "0.00"));
        computeG0FromVsBulk(t, r);
        set(13, fmt(t.EditG0[r], "0.00"));
        set(14, !base && t.EditN[r] > 0 ? general(t.EditN[r]) : kDash);
        set(15, positiveOrDash(t.EditFc[r]));
        set(16, positiveOrDash(t.EditD50[r]));
        if (base) {
            for (int c = 18; c <= 23; ++c) set(c, kDash);
        } else {
            set(18, fmt(t.EditPerm[r], "0.00E+00"));
            set(19, fmt(t.EditRefStrain[r], "0.000000"));
            set(21, fmt(t.EditTauF[r], "0.000"));
            set(22, fmt(t.EditPhi[r], "0.0"));
            computeThetaS(t, r);
            set(23, fmt(t.EditThetaS[r], "0.0"));
        }
        set(24, base ? kDash : whole(t.EditRFType[r]));
        const bool ro = !base && t.EditRFType[r] == 2;
        set(25, ro ? fmt(t.EditROBETA[r], "0.000") : kDash);
        set(26, ro ? fmt(t.EditROSTRN[r], "0.000") : kDash);
        set(27, base ? kDash : whole(t.EditIFGEF[r]));
        const bool sand = !base && t.EditIFGEF[r] == 0;
        set(28, sand ? fmt(t.EditR20[r], "0.000") : kDash);
        set(29, sand ? fmt(t.EditR5[r], "0.000") : kDash);
        set(30, sand ? fmt(t.EditBp[r], "0.000") : kDash);
        set(31, sand ? fmt(t.EditBu[r], "0.000") : kDash);
        set(20, whole(t.EditIFGST[r]));
    }
}

// True when the edit box was last laid over the grid's current cell, so it must show what a
// command writes there.
bool LayerEditor::boxOnCurrentCell() const {
    return EditCellRow == grid_.row() && EditCellCol == grid_.col();
}

// The auxiliary commands store what their formula gives only when the checks would take it: a
// tau_f that holds in single precision, a friction angle below 90 degrees. Otherwise the value
// stays and the message names the value that keeps the formula from giving one.
void LayerEditor::tauFromRefStrain() {
    // The row range includes the base row. cellPlaced never enables the tau_f and phi commands
    // there, because their menus need a layer row.
    const int r = grid_.row();
    if (r < 1 || r > table.baseRow()) return;
    if (!computeTauFFromRefStrain(table, r)) {
        // The message names the cause: a NaN reference strain, else a strain too large when the
        // modulus is finite, else the modulus itself.
        box_.inform(std::isnan(table.EditRefStrain[r])              ? "基準ひずみが数値ではありません（τfを計算できません）"
                    : std::isfinite(refStrainModulus(table, r)) ? kRefStrainTooLarge
                                                                : kModulusBeyond);
        return;
    }
    grid_.setText(r, 21, fmt(table.EditTauF[r], "0.000"));
    if (boxOnCurrentCell()) txtGridData = general(table.EditTauF[r]);
}

void LayerEditor::tauFromPhi() {
    const int r = grid_.row();
    if (r < 1 || r > table.baseRow()) return;
    // A phi that is not finite or not below 90 degrees is refused before the formula runs.
    if (!(std::isfinite(table.EditPhi[r]) && table.EditPhi[r] < kRightAngle)) {
        box_.inform(kPhiNotAnAngle);
        return;
    }
    if (!computeTauFFromPhi(table, r)) {
        box_.inform(std::isnan(table.EditSigV[r]) ? "有効上載圧が数値ではありません（τfを計算できません）" : kPressureTooLarge);
        return;
    }
    grid_.setText(r, 21, fmt(table.EditTauF[r], "0.000"));
    if (boxOnCurrentCell()) txtGridData = general(table.EditTauF[r]);
}

// Stores a friction angle only when storePhi accepts it, then derives theta_s from it. The edit
// box takes the new phi when it stands on the current cell, and the new theta_s when it stands on
// that row's theta_s cell.
void LayerEditor::writeFrictionCells(int r, double phi, const PhiInput& input) {
    if (!storePhi(table, r, phi)) {
        // No angle (the root of a negative N), or one of 90 degrees or more.
        box_.inform(std::isnan(phi) ? input.noAngle : input.rightAngle);
        return;
    }
    grid_.setText(r, 22, fmt(table.EditPhi[r], "####.0"));
    if (boxOnCurrentCell()) txtGridData = general(table.EditPhi[r]);
    computeThetaS(table, r);
    grid_.setText(r, 23, fmt(table.EditThetaS[r], "####.0"));
    if (EditCellRow == r && EditCellCol == 23) txtGridData = fmt(table.EditThetaS[r], "####.0");
}

// tau_f is turned into an angle against the overburden, so a row without a positive overburden
// gets a message and no formula.
void LayerEditor::phiFromTauF() {
    const int r = grid_.row();
    if (r < 1 || r > table.baseRow()) return;
    if (!(table.EditSigV[r] > 0)) {
        box_.inform(kNoPressure);
        return;
    }
    writeFrictionCells(r, layers::phiFromTauF(table, r), kTauFInput);
}

// Unlike phiHatanaka, this formula is run without checking the overburden.
void LayerEditor::phiOhsaki() {
    const int r = grid_.row();
    if (r < 1 || r > table.baseRow()) return;
    writeFrictionCells(r, layers::phiOhsaki(table, r), NInput(table.EditN[r]));
}

void LayerEditor::phiHatanaka() {
    const int r = grid_.row();
    if (r < 1 || r > table.baseRow()) return;
    if (!(table.EditSigV[r] > 0)) {
        box_.inform(kNoPressure);
        return;
    }
    writeFrictionCells(r, layers::phiHatanaka(table, r), NInput(table.EditN[r]));
}

// Records where the edit box stands and sets which commands it enables. The tau_f and phi commands
// follow their menus (columns 21 and 22 of a layer row). The calibration aids need a sand layer
// row with the box on R20/R5 or on Bp/Bu.
void LayerEditor::cellPlaced(int row, int col) {
    commands.menCalc = true;
    EditCellRow = row;
    EditCellCol = col;
    EditBoxPlaced = true;
    const bool layer = table.isLayerRow(row);
    const bool sand = layer && table.EditIFGEF[row] == 0;
    CommandState& s = commands;
    setMenuAvailability(row, col);
    s.comTauGanma = s.comTauPhai = s.menTauf;
    s.comPhaiTau = s.comPhaiOhsaki = s.comPhaiHata = s.menPhai;
    s.comCalR = (col == 28 || col == 29) && sand;
    s.comCalBpBu = (col == 30 || col == 31) && sand;
}

void LayerEditor::setMenuAvailability(int row, int col) {
    const bool layer = table.isLayerRow(row);
    commands.menTauf = col == 21 && layer;
    commands.menPhai = col == 22 && layer;
}

// Maps a point to a cell, assuming uniform data row heights and column widths, shifted by the
// scroll position. With topRow 1, a point 2.5 data rows below the header gives floor(2.5) + 1 =
// row 3. The header, label column, or anything past the base row or last column gives no cell.
std::optional<std::pair<int, int>> LayerEditor::cellAt(int xTwips, int yTwips) const {
    const int row = static_cast<int>(std::floor((yTwips - kHeaderRowHeight) / double(kDataRowHeight))) +
                    grid_.topRow();
    const int col = static_cast<int>(std::floor((xTwips - kLabelColWidth) / double(kDataColWidth))) +
                    grid_.leftCol();
    if (row <= 0 || col <= 0 || row > table.baseRow() || col > kGridCols - 1) return std::nullopt;
    return std::pair{row, col};
}

// Makes the clicked cell current and opens the menu of its column, if it has one. The menus stay
// disabled unless that cell lies in a layer row.
PopupMenu LayerEditor::rightClick(int xTwips, int yTwips) {
    const auto cell = cellAt(xTwips, yTwips);
    if (!cell) return PopupMenu::None;
    const auto [row, col] = *cell;
    grid_.setRow(row);
    grid_.setCol(col);
    // The click gives the grid the focus, and its menu opens before the edit box moves to the
    // clicked cell: the menus follow the clicked cell, not the one the box still stands on.
    commands.menCalc = true;
    setMenuAvailability(row, col);
    if (col == 21) return PopupMenu::TauF;
    if (col == 22) return PopupMenu::Phi;
    return PopupMenu::None;
}

// Replaces the copy with the sample profile after the person agrees. A pending cell in the box is
// stored first.
bool LayerEditor::loadSample() {
    // Pressing the button took the focus from the edit box.
    if (boxActive) editBoxLostFocus();
    if (!box_.askYesNo("データをサンプル値に置き換えます．よろしいですか？")) return false;
    storeSampleProfile(table);
    txtWlay = "6";
    // Zeroing the stored water table makes wlayLostFocus see a change from the "6" in the box, so
    // it stores 6 and recolours every row.
    table.EditWlay = 0;
    wlayLostFocus();
    countBoxGotFocus();
    focusCountBox = true;
    txtNlay = "16";
    setUpGridRows();
    fillGrid();
    return true;
}

// Sets the restoring-force type of every layer row, leaving the base row unchanged. fillGrid then
// redraws and recolours the R-O columns.
void LayerEditor::switchModel(int model) {
    for (int i = 1; i <= table.EditNL; ++i) table.EditRFType[i] = static_cast<std::int16_t>(model);
    fillGrid();
}

// Drops the working copy. The case keeps only what closeWithCommit stored.
void LayerEditor::unload() { table = LayerTable{}; }

}  // namespace morv::layers
