// layer_close.cpp - the end of an editing session: the checks of the table, the commit of the
// working copy into the case with the re-save of the case file, and what the calibration aids
// read of the editor and give back.
#include <cmath>
#include <string>

#include "app/case_commands.h"
#include "app/case_file.h"
#include "layers/column_sums.h"
#include "layers/layer_editor.h"
#include "layers/layer_formulas.h"
#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::layers {
namespace {

std::string fmt(float v, const char* pattern) { return text::formatSingle(v, pattern); }
std::string general(float v) { return text::generalSingle(v); }

constexpr const char* kPhiBeyondRightAngle = "層目の内部摩擦角は90度未満の値を設定して下さい";

// The real columns of the grid that the case stores, with their working arrays and the names
// the checks give them, in the order the checks test them: the thickness before the depth that
// follows from it, then the grid's order. Go from the confining pressure is not among them: it
// is derived for the window and never stored.
struct RealColumn {
    int col;
    LayerTable::RealRows LayerTable::*values;
    const char* name;
};
constexpr RealColumn kRealColumns[] = {
    {2, &LayerTable::EditThick, "層厚"},
    {1, &LayerTable::EditDepth, "下端深度"},
    {3, &LayerTable::EditMidDepth, "中央深度"},
    {4, &LayerTable::EditGamma, "単位体積重量"},
    {5, &LayerTable::EditSigV, "有効上載圧"},
    {6, &LayerTable::EditSigM, "平均有効主応力"},
    {7, &LayerTable::EditVs, "Vs"},
    {9, &LayerTable::EditCA, "CA値"},
    {10, &LayerTable::EditCB, "CB値"},
    {11, &LayerTable::EditCC, "CC値"},
    {13, &LayerTable::EditG0, "Gmax"},
    {14, &LayerTable::EditN, "平均Ｎ値"},
    {15, &LayerTable::EditFc, "細粒分含有率"},
    {16, &LayerTable::EditD50, "Ｄ50"},
    {17, &LayerTable::EditMv, "体積圧縮係数"},
    {18, &LayerTable::EditPerm, "透水係数"},
    {19, &LayerTable::EditRefStrain, "基準ひずみ"},
    {21, &LayerTable::EditTauF, "τf"},
    {22, &LayerTable::EditPhi, "内部摩擦角"},
    {23, &LayerTable::EditThetaS, "変相角"},
    {25, &LayerTable::EditROBETA, "ｒ値"},
    {26, &LayerTable::EditROSTRN, "α値"},
    {28, &LayerTable::EditR20, "Ｒ20"},
    {29, &LayerTable::EditR5, "Ｒ5"},
    {30, &LayerTable::EditBp, "Bp値"},
    {31, &LayerTable::EditBu, "Bu値"},
};

}  // namespace

const char* realColumnName(LayerTable::RealRows LayerTable::*values) {
    for (const RealColumn& k : kRealColumns)
        if (k.values == values) return k.name;
    return "";
}

std::optional<CheckFailure> LayerEditor::checkTable() const {
    const LayerTable& t = table;
    if (t.EditNL <= 0) return CheckFailure{"層数を設定して下さい", true};
    // The water table lies at the top of a layer or at the top of the base (no layer below it);
    // a number beyond the base would leave a negative count of layers below the water table.
    if (t.EditWlay > t.baseRow()) {
        CheckFailure f{"水位の層番号を" + std::to_string(t.baseRow()) + "（基盤）以下に設定して下さい"};
        f.waterTableBox = true;
        return f;
    }
    // A value passes when it is strictly greater than 0.
    auto layerFailure = [](int i, int col, const char* text) {
        return CheckFailure{std::to_string(i) + text, false, i, col};
    };
    // Before the rules of a row, every real it stores must be a number the case file and the
    // deck can hold: a value too large for single precision is stored as Inf, and what is
    // derived from it may be Inf or NaN, which pass or fail the rules below by chance. A cell
    // derived from others is named by what it derives from, as the sums below name it: the
    // overburden and mean stress of a layer (by the thickness or unit weight that outweighs the
    // rest), a Gmax that Vs and the unit weight give beyond single precision (by Vs or the unit
    // weight), R5 that R20 gives beyond it (by R20). The first pass takes the cells typed, the
    // second, after the sums, the derived cells the sums left (a stale Inf the sums do not see).
    auto derived = [&t](int r, int col) {
        const bool gmaxFromVs = col == 13 && !std::isfinite(static_cast<float>(g0FromVsBulk(t, r)));
        return gmaxFromVs || (r != t.baseRow() && (col == 5 || col == 6));
    };
    auto notFinite = [&t, &derived](int r, bool derivedPass) -> std::optional<CheckFailure> {
        const std::string where = r == t.baseRow() ? "基盤の" : std::to_string(r) + "層目の";
        for (const RealColumn& k : kRealColumns)
            if (derived(r, k.col) == derivedPass && !std::isfinite((t.*k.values)[r])) {
                if (k.col == 29 && std::isfinite(t.EditR20[r]) && !std::isfinite(static_cast<float>(kR5PerR20 * t.EditR20[r])))
                    return CheckFailure{where + "Ｒ20が大きすぎます（Ｒ5 = 1.27×Ｒ20 が扱える範囲を超えます）", false, r, 28};
                return CheckFailure{where + k.name + "が扱える範囲を超えています", false, r, k.col};
            }
        return std::nullopt;
    };
    // What the thicknesses and unit weights make down the column and within their rows, as the
    // depth column, the analysis and the bulk recalculation form it, whatever the derived cells
    // show until the bulk recalculation.
    ColumnSums sums(t, committed_);
    for (int i = 1; i <= t.EditNL; ++i) {
        if (auto f = notFinite(i, false)) return f;
        if (!(t.EditThick[i] > 0)) return layerFailure(i, 2, "層目の層厚を設定して下さい");
        if (!(t.EditGamma[i] > 0)) return layerFailure(i, 4, "層目の単位体積重量を設定して下さい");
        if (auto f = sums.addLayer(i)) return f;
        if (auto f = sums.goFromVs(i)) return f;
        if (auto f = notFinite(i, true)) return f;
        if (t.EditG0Mode[i] == 1) {
            if (!(t.EditCA[i] > 0)) return layerFailure(i, 9, "層目のCA値を設定して下さい");
            if (!(t.EditCB[i] > 0)) return layerFailure(i, 10, "層目のCB値を設定して下さい");
            if (!(t.EditCC[i] > 0)) return layerFailure(i, 11, "層目のCC値を設定して下さい");
        } else if (!(t.EditG0[i] > 0)) {
            return layerFailure(i, 13, "層目のGmaxを設定して下さい");
        }
        if (t.EditIFGST[i] != 0) {
            if (!(t.EditPhi[i] > 0)) return layerFailure(i, 22, "層目の内部摩擦角を設定して下さい");
        } else if (!(t.EditTauF[i] > 0)) {
            return layerFailure(i, 21, "層目のτfを設定して下さい");
        }
        // A friction angle is an angle below 90 degrees: the strength sigma_v' tan(phi) and the
        // phase-transformation angle atan(0.875 tan(phi)) derived from it have no meaning beyond
        // (the tangent turns negative, then repeats). Whether phi gives the strength or only
        // the phase-transformation angle, it is judged.
        if (!(t.EditPhi[i] < kRightAngle)) return layerFailure(i, 22, kPhiBeyondRightAngle);
        // Saturated sand, whatever the analysis type.
        if (t.EditBelowWater[i] == 1 && t.EditIFGEF[i] != 1) {
            if (!(t.EditBp[i] > 0)) return layerFailure(i, 30, "層目のBp値を設定して下さい");
            if (!(t.EditMv[i] > 0)) return layerFailure(i, 17, "層目の体積圧縮係数を設定して下さい");
            if (!(t.EditThetaS[i] > 0)) return layerFailure(i, 23, "層目の変相角を設定して下さい");
            // The analysis takes tan(theta_s), as it takes tan(phi).
            if (!(t.EditThetaS[i] < kRightAngle)) return layerFailure(i, 23, "層目の変相角は90度未満の値を設定して下さい");
            if (!(t.EditBu[i] > 0)) return layerFailure(i, 31, "層目のBu値を設定して下さい");
        }
        if (t.EditRFType[i] == 2) {
            if (!(t.EditROBETA[i] > 0)) return layerFailure(i, 25, "層目のｒ値を設定して下さい");
            if (!(t.EditROSTRN[i] > 0)) return layerFailure(i, 26, "層目のα値を設定して下さい");
        }
        // What the analysis refuses of the row as the deck carries it.
        if (auto f = sums.analysed(i)) return f;
    }
    const int b = t.baseRow();
    if (auto f = notFinite(b, false)) return f;
    if (!(t.EditGamma[b] > 0)) return CheckFailure{"基盤の単位体積重量を設定して下さい", false, b, 4};
    if (auto f = sums.goFromVs(b)) return f;
    if (auto f = notFinite(b, true)) return f;
    if (!(t.EditG0[b] > 0)) return CheckFailure{"基盤のGmaxを設定して下さい", false, b, 13};
    if (auto f = sums.nodes(t)) return f;
    return std::nullopt;
}

namespace {
bool runChecks(LayerEditor& e, platform::MessageBox& box) {
    e.storePendingCell();
    const std::optional<CheckFailure> failure = e.checkTable();
    if (!failure) return true;
    box.inform(failure->message);
    // The caret goes where the missing value belongs.
    if (failure->countBox) {
        e.focusCountBox = true;
    } else if (failure->waterTableBox) {
        e.focusWaterTableBox = true;
    } else {
        // A setting of the case rather than a cell (row 0) leaves the caret where it is.
        if (failure->row > 0) e.showCell(failure->row, failure->col);
        e.focusGrid();
    }
    return false;
}
}  // namespace

void LayerEditor::check() {
    if (runChecks(*this, box_)) box_.inform("データエラーはありません");
}

void LayerEditor::commitToCase() { table.storeInto(committed_); }

// The mid-depth column takes no text from the box: what is typed there is never stored.
bool LayerEditor::holdsUnstoredInput() const {
    const bool pendingCell = boxActive && EditBoxPlaced && EditCellCol != 3 && EditCellRow >= 1 &&
                             EditCellRow < LayerTable::kRows && txtGridData != boxTextOf(EditCellRow, EditCellCol);
    return pendingCell || !(table == opened_);
}

bool LayerEditor::closeWithCommit(std::int32_t ResStepCount, const std::function<void()>& stepDone) {
    if (!runChecks(*this, box_)) return false;
    commitToCase();
    if (stepDone) stepDone();
    // A case that was never saved or loaded (a deck import) has no file to re-save yet.
    if (!committed_.CasePath.empty()) {
        const text::FileResult r =
            app::writeCaseFile(committed_.CasePath, committed_, ResStepCount, app::CaseFileForm::Editor);
        // The commit is made; the window closes all the same.
        if (!r) box_.inform(app::CaseWriteFailedMessage(committed_.CasePath, r));
    }
    unload();
    return true;
}

CalRInput LayerEditor::calRInput() const {
    const int r = grid_.row();
    const LayerTable& t = table;
    CalRInput in;
    in.row = r;
    in.col = grid_.col();
    if (r < 1 || r >= LayerTable::kRows) return in;
    in.title = "第" + text::formatWhole(r, "00") + "層のR20とR5";
    in.Fc = general(t.EditFc[r]);
    in.N = general(t.EditN[r]);
    in.SigV = general(static_cast<float>(t.EditSigV[r] / 10.0));
    in.D50 = general(t.EditD50[r]);
    in.R20 = general(t.EditR20[r]);
    in.R5 = general(t.EditR5[r]);
    return in;
}

KarvelInput LayerEditor::karvelInput() const {
    const int r = grid_.row();
    const LayerTable& t = table;
    KarvelInput in;
    in.row = r;
    in.col = grid_.col();
    if (r < 1 || r >= LayerTable::kRows) return in;
    in.Bp = general(t.EditBp[r]);
    in.Bu = general(t.EditBu[r]);
    in.ThetaS = fmt(t.EditThetaS[r], "0.0");
    in.Phi = fmt(t.EditPhi[r], "0.0");
    in.R5 = fmt(t.EditR5[r], "0.000");
    in.R20 = fmt(t.EditR20[r], "0.000");
    in.EditR5 = t.EditR5[r];
    in.EditR20 = t.EditR20[r];
    in.Go = fmt(t.EditG0Mode[r] == 1 ? t.EditG0Conf[r] : t.EditG0[r], "0.00");
    in.SigV = fmt(t.EditSigV[r], "0.###");
    in.IPHI = t.EditSimIPHI[r];
    in.NSUB = t.EditSimNSUB[r];
    in.ILIQ = t.EditSimILIQ[r];
    in.GAMLIQ = t.EditSimGAMLIQ[r];
    return in;
}

// Cell (r, col) becomes current and shows v; the edit box takes the text when it sits on col.
void LayerEditor::writeAdopted(int r, int c, int col, float v) {
    grid_.setRow(r);
    grid_.setCol(col);
    grid_.setText(r, col, fmt(v, "0.000"));
    if (c == col) txtGridData = grid_.text(r, col);
}

void LayerEditor::adoptStrength(int r, int c, float R20, float R5) {
    if (r < 1 || r >= LayerTable::kRows) return;
    table.EditR20[r] = R20;
    table.EditR5[r] = R5;
    writeAdopted(r, c, 28, R20);
    writeAdopted(r, c, 29, R5);
    grid_.setCol(c);
}

void LayerEditor::adoptSimulation(int r, int c, const KarvelResult& result) {
    if (r < 1 || r >= LayerTable::kRows) return;
    table.EditBp[r] = result.Bp;
    table.EditBu[r] = result.Bu;
    table.EditSimIPHI[r] = result.IPHI;
    table.EditSimNSUB[r] = result.NSUB;
    table.EditSimILIQ[r] = result.ILIQ;
    table.EditSimGAMLIQ[r] = result.GAMLIQ;
    writeAdopted(r, c, 30, result.Bp);
    writeAdopted(r, c, 31, result.Bu);
    grid_.setCol(c);
}

}  // namespace morv::layers
