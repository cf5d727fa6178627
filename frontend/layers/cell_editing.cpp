// cell_editing.cpp - the floating edit box of the layer grid: placing it, its keys, and the
// commit of a cell into the working copy with the dependent values of its column.
//
// Moving from cell A to cell B, by any means, is one sequence: the key's own steps (Enter: the
// text into A and the column's Enter calculation; arrows: the text into A and a first commit),
// B becomes current, the box leaves A (text into A, commit of A), and the box is placed over B
// with B's text selected.
#include <cmath>
#include <string>

#include "layers/layer_editor.h"
#include "layers/layer_formulas.h"
#include "text/cp932.h"
#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::layers {
namespace {

using platform::GridColor;

constexpr int kVisibleRows = 10;  // data rows and columns the editing treats as in view
constexpr int kVisibleCols = 10;

std::string fmt(float v, const char* pattern) { return text::formatSingle(v, pattern); }
std::string general(float v) { return text::generalSingle(v); }

// The value of the box's text: its leading number, except that the grid's own texts of a value
// that is not finite ("Inf", "-Inf", "NaN") read back as that value. So the box passing over
// such a cell leaves the value for the checks to name, instead of quietly making it 0.
float boxValue(const std::string& t) { return static_cast<float>(text::leadingNumberOrNonFinite(t)); }

}  // namespace

// A number typed in full-width forms shows in the ASCII forms it is read as, so the cell shows
// the value stored.
std::string LayerEditor::typedText() const { return text::asciiNumberForms(txtGridData); }

void LayerEditor::placeEditBox() {
    const int r = grid_.row(), c = grid_.col();
    cellPlaced(r, c);
    txtGridData = boxTextOf(r, c);
    boxTop = 630 + kDataRowHeight * (r - grid_.topRow());
    boxLeft = 1040 + kDataColWidth * (c - grid_.leftCol());
    EditBoxPlaced = true;
    boxActive = true;
    ++placements;
}

// The strength and the friction angle are edited unrounded; every other cell as it is shown.
std::string LayerEditor::boxTextOf(int r, int c) const {
    if (c == 21) return general(table.EditTauF[r]);
    if (c == 22) return general(table.EditPhi[r]);
    return grid_.text(r, c);
}

void LayerEditor::editBoxGotFocus() {
    EditBoxPlaced = true;
    boxActive = true;
}

void LayerEditor::editBoxLostFocus() {
    boxActive = false;
    if (EditCellCol != 3) grid_.setText(EditCellRow, EditCellCol, typedText());
    commitCell(EditCellRow, EditCellCol);
}

void LayerEditor::storePendingCell() {
    if (!boxActive) return;
    editBoxLostFocus();
    boxActive = true;
}

void LayerEditor::showCellInEditBox() {
    if (boxActive || !EditBoxPlaced) return;
    if (EditCellRow < 1 || EditCellRow > table.baseRow() || EditCellCol < 1 || EditCellCol >= kGridCols) return;
    txtGridData = boxTextOf(EditCellRow, EditCellCol);
}

void LayerEditor::focusGrid() {
    if (boxActive) editBoxLostFocus();
    placeEditBox();
}

void LayerEditor::enterCalculation(int r, int c) {
    LayerTable& t = table;
    const float v = boxValue(txtGridData);
    switch (c) {
    case 3:
        grid_.setText(r, 3, general(t.EditMidDepth[r]));
        break;
    case 4:
        t.EditGamma[r] = v;
        if (r == t.baseRow()) break;
        computeSigVEnter(t, r);
        grid_.setText(r, 5, fmt(t.EditSigV[r], "0.000"));
        if (t.EditG0Mode[r] == 1) {
            computeG0Conf(t, r);
            grid_.setText(r, 12, fmt(t.EditG0Conf[r], "0.00"));
        }
        computeMv(t, r);
        grid_.setText(r, 17, fmt(t.EditMv[r], "0.000000"));
        computeSigM(t, r);
        grid_.setText(r, 6, fmt(t.EditSigM[r], "0.000"));
        break;
    case 7:
        t.EditVs[r] = v;
        computeG0FromVsEnter(t, r);
        grid_.setText(r, 13, fmt(t.EditG0[r], "0.00"));
        break;
    default:
        break;
    }
}

void LayerEditor::enterKey() {
    const int r = grid_.row(), c = grid_.col();
    if (r < 1 || c < 1) return;
    grid_.setText(r, c, typedText());
    enterCalculation(r, c);
    if (r < table.baseRow()) {
        if (r >= grid_.topRow() + kVisibleRows - 1) grid_.setTopRow(grid_.topRow() + 1);
        grid_.setRow(r + 1);
    } else {
        grid_.setTopRow(1);
        if (c >= grid_.leftCol() + kVisibleCols - 1) grid_.setLeftCol(grid_.leftCol() + 1);
        if (c >= kGridCols - 1) {
            grid_.setLeftCol(1);
            grid_.setCol(1);
        } else {
            grid_.setCol(c + 1);
        }
        grid_.setRow(1);
    }
    focusGrid();
}

bool LayerEditor::arrowKey(ArrowKey key, int selStart, int selLength) {
    const int length = text::charCount(txtGridData);
    if (key == ArrowKey::Left && (selStart != 0 || selLength != 0)) return false;
    if (key == ArrowKey::Right && selStart != length) return false;
    const int r = grid_.row(), c = grid_.col();
    if (r < 1 || c < 1) return false;
    if (c != 3) grid_.setText(r, c, typedText());
    commitCell(r, c);
    switch (key) {
    case ArrowKey::Up:
        if (r > 1) {
            grid_.setRow(r - 1);
            if (r - 1 < grid_.topRow()) grid_.setTopRow(grid_.topRow() - 1);
        }
        break;
    case ArrowKey::Down:
        if (r < table.baseRow()) {
            grid_.setRow(r + 1);
            if (r + 1 >= grid_.topRow() + kVisibleRows) grid_.setTopRow(grid_.topRow() + 1);
        }
        break;
    case ArrowKey::Left:
        if (c > 1) {
            grid_.setCol(c - 1);
            if (c - 1 < grid_.leftCol()) grid_.setLeftCol(grid_.leftCol() - 1);
        }
        break;
    case ArrowKey::Right:
        if (c < kGridCols - 1) {
            grid_.setCol(c + 1);
            if (c + 1 >= grid_.leftCol() + kVisibleCols) grid_.setLeftCol(grid_.leftCol() + 1);
        }
        break;
    }
    focusGrid();
    return true;
}

void LayerEditor::scrolled() {
    const int top = grid_.topRow(), left = grid_.leftCol();
    if (grid_.row() < top) grid_.setRow(top);
    if (grid_.col() < left) grid_.setCol(left);
    if (grid_.row() > top + kVisibleRows - 1) grid_.setRow(top + kVisibleRows - 1);
    if (grid_.col() > left + kVisibleCols - 1) grid_.setCol(left + kVisibleCols - 1);
}

void LayerEditor::showCell(int r, int c) {
    grid_.setRow(r);
    grid_.setCol(c);
    if (r < grid_.topRow()) grid_.setTopRow(r);
    if (r > grid_.topRow() + kVisibleRows - 1) grid_.setTopRow(r - kVisibleRows + 1);
    if (c < grid_.leftCol()) grid_.setLeftCol(c);
    if (c > grid_.leftCol() + kVisibleCols - 1) grid_.setLeftCol(c - kVisibleCols + 1);
}

// Colours of the Go-switch and strength-switch columns of row r.
void LayerEditor::paintSwitchCells(int r) {
    const bool layer = table.isLayerRow(r);
    const bool confining = layer && table.EditG0Mode[r] != 0;
    for (int c : {9, 10, 11, 12}) grid_.setCellBackColor(r, c, confining ? kUsedColor : kUnusedColor);
    grid_.setCellBackColor(r, 13, confining ? kUnusedColor : kUsedColor);
    const bool phiGiven = table.EditIFGST[r] != 0;
    grid_.setCellBackColor(r, 21, phiGiven ? kUnusedColor : kUsedColor);
    grid_.setCellBackColor(r, 22, phiGiven ? kUsedColor : kUnusedColor);
}

void LayerEditor::commitCell(int r, int c) {
    if (!EditBoxPlaced) return;
    if (r < 1 || r >= LayerTable::kRows || c < 1 || c >= kGridCols) return;
    LayerTable& t = table;
    const bool base = r == t.baseRow();
    const bool layer = t.isLayerRow(r);
    // The whole number of the box's text; a value beyond the 16-bit range gives `outside`.
    auto whole = [this](std::int16_t outside) {
        return text::roundToInt16(text::leadingNumber(txtGridData)).value_or(outside);
    };
    auto set = [this, r](int col, std::string s) { grid_.setText(r, col, std::move(s)); };
    auto dashOnBase = [&] {
        if (base) set(c, kDash);
    };
    auto g0Conf = [&] {
        computeG0Conf(t, r);
        set(12, fmt(t.EditG0Conf[r], "0.00"));
    };
    const float v = boxValue(txtGridData);
    switch (c) {
    case 1:
        t.EditDepth[r] = v;
        set(1, fmt(v, "0.000"));
        if (layer) {
            thicknessFromDepths(t, r);
            set(2, fmt(t.EditThick[r], "0.000"));
            t.EditMidDepth[r] = t.EditDepth[r] - t.EditThick[r] / 2;
            set(3, fmt(t.EditMidDepth[r], "0.000"));
            if (r < t.EditNL) {
                thicknessFromDepths(t, r + 1);
                grid_.setText(r + 1, 2, fmt(t.EditThick[r + 1], "0.000"));
            }
        } else if (base) {
            for (int k : {1, 2, 3}) set(k, kDash);
        }
        break;
    case 2:
        t.EditThick[r] = v;
        set(2, fmt(v, "0.000"));
        if (layer) {
            for (int k = r; k <= t.EditNL; ++k) {
                depthFromThickness(t, k);
                grid_.setText(k, 1, fmt(t.EditDepth[k], "0.000"));
                grid_.setText(k, 3, fmt(t.EditMidDepth[k], "0.000"));
            }
        } else if (base) {
            for (int k : {1, 2, 3}) set(k, kDash);
        }
        break;
    case 3:
        txtGridData = fmt(t.EditMidDepth[r], "0.000");
        dashOnBase();
        break;
    case 4: t.EditGamma[r] = v; break;
    case 5:
        t.EditSigV[r] = v;
        g0Conf();
        dashOnBase();
        break;
    case 6: t.EditSigM[r] = v; dashOnBase(); break;
    case 7: t.EditVs[r] = v; break;
    case 8:
        t.EditG0Mode[r] = whole(0);
        if (t.EditG0Mode[r] != 1) {
            t.EditG0Mode[r] = 0;
            set(8, "0");
            txtGridData = "0";
        }
        if (base) set(8, "0");
        paintSwitchCells(r);
        break;
    case 9: case 10: case 11:
        (c == 9 ? t.EditCA : c == 10 ? t.EditCB : t.EditCC)[r] = v;
        g0Conf();
        dashOnBase();
        break;
    case 12: g0Conf(); break;
    case 13: t.EditG0[r] = v; break;
    case 14: t.EditN[r] = v; dashOnBase(); break;
    case 15: t.EditFc[r] = v; dashOnBase(); break;
    case 16: t.EditD50[r] = v; dashOnBase(); break;
    case 17: t.EditMv[r] = v; dashOnBase(); break;
    case 18:
        t.EditPerm[r] = v;
        txtGridData = fmt(v, "0.00E+00");
        dashOnBase();
        break;
    case 19: t.EditRefStrain[r] = v; dashOnBase(); break;
    case 20:
        // The base row has no strength switch: its cell, and the box over it once committed,
        // show the dash, which stands for the switch as stored. So the box's dash, committed
        // again (the second commit of an arrow key, the commit of a command or of the box placed
        // over the cell anew), keeps what was typed.
        if (!(base && txtGridData == kDash)) {
            t.EditIFGST[r] = whole(0);
            if (t.EditIFGST[r] != 1) {
                t.EditIFGST[r] = 0;
                set(20, "0");
                txtGridData = "0";
            }
        }
        if (base) {
            set(20, kDash);
            txtGridData = kDash;
        }
        paintSwitchCells(r);
        break;
    case 21:
        t.EditTauF[r] = v;
        set(21, fmt(v, "0.000"));
        commands.menTauf = commands.comTauGanma = commands.comTauPhai = layer;
        dashOnBase();
        break;
    case 22:
        commands.menPhai = commands.comPhaiTau = commands.comPhaiOhsaki = commands.comPhaiHata = layer;
        if (base) {
            set(22, kDash);
            break;
        }
        t.EditPhi[r] = v;
        set(22, fmt(v, "0.0"));
        computeThetaS(t, r);
        set(23, fmt(t.EditThetaS[r], "0.0"));
        break;
    case 23: t.EditThetaS[r] = v; dashOnBase(); break;
    case 24: {
        if (std::fabs(v) > 30000) txtGridData = "2";
        t.EditRFType[r] = whole(1);
        if (t.EditRFType[r] != 2 || base) {
            t.EditRFType[r] = 1;
            set(24, base ? kDash : "1");
            set(25, kDash);
            set(26, kDash);
            txtGridData = "1";
        } else {
            set(24, "2");
            set(25, fmt(t.EditROBETA[r], "0.000"));
            set(26, fmt(t.EditROSTRN[r], "0.000"));
            txtGridData = "2";
        }
        paintModelCells(r);
        break;
    }
    case 25: case 26:
        if (t.EditRFType[r] == 2) (c == 25 ? t.EditROBETA : t.EditROSTRN)[r] = v;
        if (t.EditRFType[r] != 2 || base) set(c, kDash);
        break;
    case 27: {
        if (std::fabs(v) > 30000) txtGridData = "1";
        t.EditIFGEF[r] = whole(1);
        if (t.EditIFGEF[r] == 1 || base) {
            set(27, base ? kDash : "1");
            for (int k = 28; k <= 31; ++k) set(k, kDash);
            txtGridData = "1";
        } else {
            set(27, "0");
            set(28, fmt(t.EditR20[r], "0.000"));
            computeR5(t, r);
            set(29, fmt(t.EditR5[r], "0.000"));
            set(30, fmt(t.EditBp[r], "0.000"));
            set(31, fmt(t.EditBu[r], "0.000"));
            t.EditIFGEF[r] = 0;
            txtGridData = "0";
        }
        break;
    }
    case 28: case 29: case 30: case 31: {
        LayerTable::RealRows& a = c == 28 ? t.EditR20 : c == 29 ? t.EditR5 : c == 30 ? t.EditBp : t.EditBu;
        if (t.EditIFGEF[r] != 1) a[r] = v;
        if (t.EditIFGEF[r] == 1 || base) set(c, kDash);
        break;
    }
    default:
        break;
    }
}

}  // namespace morv::layers
