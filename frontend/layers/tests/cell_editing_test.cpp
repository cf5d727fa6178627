// Tests of editing the layer grid through the floating edit box, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "layers/layer_editor.h"

namespace morv::layers {
namespace {

using platform::GridModel;
using platform::ScriptedMessageBox;

// Three layers of 2, 3 and 4 m (bottoms 2, 5, 9, middles 1, 3.5, 7) at 1.8 with Vs 150, water
// table at layer 2; Ramberg-Osgood r 2.5, alpha 3; sand with R20 0.2, R5 0.3, Bp 3, Bu 0.2;
// layer 2 with CA 14000, CB 2.17, CC 0.4 and sigma_v' 9. Base: 2.0 and Vs 400.
app::CaseData ThreeLayers() {
    app::CaseData c;
    c.NL = 3;
    c.NLW = 2;
    c.updateWlay();
    const float thick[] = {0, 2, 3, 4};
    for (int i = 1; i <= 3; ++i) {
        c.LayThick[i] = thick[i];
        c.LayDepth[i] = c.LayDepth[i - 1] + thick[i];
        c.LayMidDepth[i] = c.LayDepth[i] - thick[i] / 2;
        c.LayGamma[i] = 1.8f;
        c.LayVs[i] = 150;
        c.LayRFType[i] = 2;
        c.LayROBETA[i] = 2.5f;
        c.LayROSTRN[i] = 3;
        c.LayIFGEF[i] = 0;
        c.LayR20[i] = 0.2f;
        c.LayR5[i] = 0.3f;
        c.LayBp[i] = 3;
        c.LayBu[i] = 0.2f;
        c.LayCA[i] = 14000;
        c.LayCB[i] = 2.17f;
        c.LayCC[i] = 0.4f;
        c.LayBelowWater[i] = i >= 2;
    }
    c.LaySigV[2] = 9;
    c.LayGamma[4] = 2;
    c.LayVs[4] = 400;
    c.LayIFGEF[4] = 1;
    return c;
}

struct Editor {
    explicit Editor(app::CaseData c) : committed(std::move(c)), editor(committed, grid, box) { editor.open(); }
    const std::string& cell(int r, int c) const { return grid.text(r, c); }
    // Places the box over (r, c), as a click does.
    void go(int r, int c) {
        grid.setRow(r);
        grid.setCol(c);
        editor.focusGrid();
    }
    // Types into cell (r, c) and leaves it for another control (a button).
    void typeAndLeave(int r, int c, const std::string& text) {
        go(r, c);
        editor.txtGridData = text;
        editor.editBoxLostFocus();
    }
    const LayerTable& t() const { return editor.table; }
    app::CaseData committed;
    GridModel grid;
    ScriptedMessageBox box;
    LayerEditor editor;
};

// One row per column rule: typed text, then what the working copy and the cells show.
TEST(CellCommit, EveryColumnStoresItsValueAndRewritesItsDependents) {
    struct Case {
        const char* what;
        int row, col;  // row 4 is the base
        const char* typed;
        std::function<void(LayerTable&)> before;
        std::function<void(const Editor&)> check;
    };
    const std::vector<Case> cases = {
        // The worked depth example: bottom 6 for layer 2 gives thickness 4 and middle 4, the
        // thickness of layer 3 becomes 9 - 6 = 3 and its middle stays 7.
        {"depth", 2, 1, "6", nullptr, [](const Editor& e) {
             EXPECT_FLOAT_EQ(e.t().EditDepth[2], 6);
             EXPECT_EQ(e.cell(2, 2), "4.000");
             EXPECT_EQ(e.cell(2, 3), "4.000");
             EXPECT_EQ(e.cell(3, 2), "3.000");
             EXPECT_FLOAT_EQ(e.t().EditThick[3], 3);
             EXPECT_FLOAT_EQ(e.t().EditMidDepth[3], 7);
             EXPECT_EQ(e.cell(3, 3), "7.000");
         }},
        {"depth smaller than above: negative thickness", 2, 1, "1", nullptr,
         [](const Editor& e) { EXPECT_EQ(e.cell(2, 2), "-1.000"); }},
        {"depth of the base", 4, 1, "12", nullptr, [](const Editor& e) {
             EXPECT_FLOAT_EQ(e.t().EditDepth[4], 12);
             EXPECT_EQ(e.cell(4, 1), "-");
             EXPECT_EQ(e.cell(4, 2), "-");
         }},
        // Thickness 4 for layer 2: bottoms 6 and 10, middles 4 and 8; layer 3 keeps 4 m.
        {"thickness", 2, 2, "4", nullptr, [](const Editor& e) {
             EXPECT_EQ(e.cell(2, 1), "6.000");
             EXPECT_EQ(e.cell(3, 1), "10.000");
             EXPECT_EQ(e.cell(2, 3), "4.000");
             EXPECT_EQ(e.cell(3, 3), "8.000");
             EXPECT_FLOAT_EQ(e.t().EditThick[3], 4);
         }},
        {"mid depth keeps the stored value", 2, 3, "99", nullptr, [](const Editor& e) {
             EXPECT_FLOAT_EQ(e.t().EditMidDepth[2], 3.5f);
             EXPECT_EQ(e.cell(2, 3), "3.500");
             EXPECT_EQ(e.editor.txtGridData, "3.500");
         }},
        {"unit weight keeps the text as typed, no stresses", 1, 4, "1.9", nullptr, [](const Editor& e) {
             EXPECT_FLOAT_EQ(e.t().EditGamma[1], 1.9f);
             EXPECT_EQ(e.cell(1, 4), "1.9");
             EXPECT_FLOAT_EQ(e.t().EditSigV[1], 0);
         }},
        // CA 14000 (2.17 - e)^2 / (1 + e) (2/3 x 9)^0.4 = 2317.68.
        {"sigma_v' renews Go from the confining pressure", 2, 5, "9", [](LayerTable& t) { t.EditSigV[2] = 0; },
         [](const Editor& e) {
             EXPECT_EQ(e.cell(2, 12), "2317.68");
             EXPECT_FLOAT_EQ(e.t().EditSigM[2], 0);
         }},
        {"sigma_v' of the base", 4, 5, "9", nullptr, [](const Editor& e) { EXPECT_EQ(e.cell(4, 5), "-"); }},
        {"Go switch 5 is 0", 1, 8, "5", [](LayerTable& t) { t.EditG0Mode[1] = 1; }, [](const Editor& e) {
             EXPECT_EQ(e.t().EditG0Mode[1], 0);
             EXPECT_EQ(e.cell(1, 8), "0");
             EXPECT_EQ(e.editor.txtGridData, "0");
             EXPECT_EQ(e.grid.shownBackColor(1, 9), kUnusedColor);
             EXPECT_EQ(e.grid.shownBackColor(1, 13), kUsedColor);
         }},
        {"Go switch 40000 is 0", 1, 8, "40000", nullptr, [](const Editor& e) { EXPECT_EQ(e.t().EditG0Mode[1], 0); }},
        {"Go switch 1", 1, 8, "1", nullptr, [](const Editor& e) {
             EXPECT_EQ(e.t().EditG0Mode[1], 1);
             EXPECT_EQ(e.grid.shownBackColor(1, 12), kUsedColor);
             EXPECT_EQ(e.grid.shownBackColor(1, 13), kUnusedColor);
         }},
        {"Go switch 1 on the base shows 0", 4, 8, "1", nullptr, [](const Editor& e) {
             EXPECT_EQ(e.cell(4, 8), "0");
             EXPECT_EQ(e.grid.shownBackColor(4, 9), kUnusedColor);
         }},
        {"CA renews Go from the confining pressure", 2, 9, "14000", [](LayerTable& t) { t.EditCA[2] = 1; },
         [](const Editor& e) { EXPECT_EQ(e.cell(2, 12), "2317.68"); }},
        {"CC of the base", 4, 11, "0.5", nullptr, [](const Editor& e) {
             EXPECT_FLOAT_EQ(e.t().EditCC[4], 0.5f);
             EXPECT_EQ(e.cell(4, 11), "-");
         }},
        {"Go from the confining pressure is never typed", 2, 12, "123", nullptr,
         [](const Editor& e) { EXPECT_EQ(e.cell(2, 12), "2317.68"); }},
        {"Go from Vs", 1, 13, "5000", nullptr, [](const Editor& e) { EXPECT_FLOAT_EQ(e.t().EditG0[1], 5000); }},
        {"N of the base", 4, 14, "7", nullptr, [](const Editor& e) {
             EXPECT_FLOAT_EQ(e.t().EditN[4], 7);
             EXPECT_EQ(e.cell(4, 14), "-");
         }},
        // Left for another control the typed text stays in the cell; the box shows 3 digits.
        {"permeability", 1, 18, "0.00012345", nullptr, [](const Editor& e) {
             EXPECT_FLOAT_EQ(e.t().EditPerm[1], 0.00012345f);
             EXPECT_EQ(e.cell(1, 18), "0.00012345");
             EXPECT_EQ(e.editor.txtGridData, "1.23E-04");
         }},
        {"strength switch 3 is 0", 1, 20, "3", nullptr, [](const Editor& e) {
             EXPECT_EQ(e.t().EditIFGST[1], 0);
             EXPECT_EQ(e.cell(1, 20), "0");
             EXPECT_EQ(e.grid.shownBackColor(1, 21), kUsedColor);
             EXPECT_EQ(e.grid.shownBackColor(1, 22), kUnusedColor);
         }},
        {"strength switch 1", 1, 20, "1", nullptr, [](const Editor& e) {
             EXPECT_EQ(e.t().EditIFGST[1], 1);
             EXPECT_EQ(e.grid.shownBackColor(1, 21), kUnusedColor);
             EXPECT_EQ(e.grid.shownBackColor(1, 22), kUsedColor);
         }},
        {"tau_f", 1, 21, "3", nullptr, [](const Editor& e) {
             EXPECT_EQ(e.cell(1, 21), "3.000");
             EXPECT_TRUE(e.editor.commands.comTauGanma);
         }},
        // theta_s = atan(0.875 tan 30) = 26.8.
        {"phi renews theta_s", 1, 22, "30", nullptr, [](const Editor& e) {
             EXPECT_EQ(e.cell(1, 22), "30.0");
             EXPECT_EQ(e.cell(1, 23), "26.8");
         }},
        {"phi of the base is not stored", 4, 22, "30", nullptr, [](const Editor& e) {
             EXPECT_FLOAT_EQ(e.t().EditPhi[4], 0);
             EXPECT_EQ(e.cell(4, 22), "-");
             EXPECT_FALSE(e.editor.commands.comPhaiOhsaki);
         }},
        {"model 40000 is Ramberg-Osgood", 1, 24, "40000", [](LayerTable& t) { t.EditRFType[1] = 1; },
         [](const Editor& e) {
             EXPECT_EQ(e.t().EditRFType[1], 2);
             EXPECT_EQ(e.cell(1, 25), "2.500");
             EXPECT_EQ(e.cell(1, 26), "3.000");
             EXPECT_EQ(e.grid.shownBackColor(1, 25), kUsedColor);
         }},
        {"model 7 is hyperbolic", 1, 24, "7", nullptr, [](const Editor& e) {
             EXPECT_EQ(e.t().EditRFType[1], 1);
             EXPECT_EQ(e.cell(1, 24), "1");
             EXPECT_EQ(e.cell(1, 25), "-");
             EXPECT_EQ(e.editor.txtGridData, "1");
             EXPECT_EQ(e.grid.shownBackColor(1, 26), kUnusedColor);
             EXPECT_FLOAT_EQ(e.t().EditROBETA[1], 2.5f);
         }},
        {"r of a Ramberg-Osgood layer", 1, 25, "4", nullptr, [](const Editor& e) { EXPECT_FLOAT_EQ(e.t().EditROBETA[1], 4); }},
        {"r of a hyperbolic layer is not stored", 1, 25, "4", [](LayerTable& t) { t.EditRFType[1] = 1; },
         [](const Editor& e) {
             EXPECT_FLOAT_EQ(e.t().EditROBETA[1], 2.5f);
             EXPECT_EQ(e.cell(1, 25), "-");
         }},
        // 1.27 x 0.2 = 0.254.
        {"sand renews R5 from R20", 1, 27, "0", nullptr, [](const Editor& e) {
             EXPECT_FLOAT_EQ(e.t().EditR5[1], 0.254f);
             EXPECT_EQ(e.cell(1, 29), "0.254");
             EXPECT_EQ(e.cell(1, 30), "3.000");
         }},
        {"sand without R20 keeps R5", 1, 27, "0", [](LayerTable& t) { t.EditR20[1] = 0; },
         [](const Editor& e) { EXPECT_FLOAT_EQ(e.t().EditR5[1], 0.3f); }},
        {"clay flag 40000 is clay", 1, 27, "40000", nullptr, [](const Editor& e) {
             EXPECT_EQ(e.t().EditIFGEF[1], 1);
             EXPECT_EQ(e.cell(1, 27), "1");
             for (int c = 28; c <= 31; ++c) EXPECT_EQ(e.cell(1, c), "-");
             EXPECT_FLOAT_EQ(e.t().EditBp[1], 3);
         }},
        {"R20 of sand", 1, 28, "0.25", nullptr, [](const Editor& e) { EXPECT_FLOAT_EQ(e.t().EditR20[1], 0.25f); }},
        {"Bu of clay is not stored", 1, 31, "0.5", [](LayerTable& t) { t.EditIFGEF[1] = 1; }, [](const Editor& e) {
             EXPECT_FLOAT_EQ(e.t().EditBu[1], 0.2f);
             EXPECT_EQ(e.cell(1, 31), "-");
         }},
        {"text that is no number stores 0", 1, 19, "abc", [](LayerTable& t) { t.EditRefStrain[1] = 0.1f; },
         [](const Editor& e) { EXPECT_FLOAT_EQ(e.t().EditRefStrain[1], 0); }},
        // A depth beyond single precision is stored as Inf for the checks to name; the
        // thicknesses it would give are no numbers, so layers 2 and 3 keep theirs.
        {"depth too large to hold keeps the thicknesses", 2, 1, "1e39", nullptr, [](const Editor& e) {
             EXPECT_TRUE(std::isinf(e.t().EditDepth[2]));
             EXPECT_EQ(e.cell(2, 1), "Inf");
             EXPECT_FLOAT_EQ(e.t().EditThick[2], 3);
             EXPECT_FLOAT_EQ(e.t().EditThick[3], 4);
         }},
        {"negative depth too large to hold keeps the thicknesses", 3, 1, "-1e39", nullptr, [](const Editor& e) {
             EXPECT_TRUE(std::isinf(e.t().EditDepth[3]));
             EXPECT_FLOAT_EQ(e.t().EditThick[3], 4);
         }},
        // What the grid shows of such a value, passed over by the box, stays what it was.
        {"the grid's Inf reads back as Inf", 1, 13, "Inf", nullptr,
         [](const Editor& e) { EXPECT_EQ(e.t().EditG0[1], std::numeric_limits<float>::infinity()); }},
        {"the grid's -Inf reads back as -Inf", 1, 28, "-Inf", nullptr,
         [](const Editor& e) { EXPECT_EQ(e.t().EditR20[1], -std::numeric_limits<float>::infinity()); }},
        {"the grid's NaN reads back as NaN", 1, 23, "NaN", nullptr,
         [](const Editor& e) { EXPECT_TRUE(std::isnan(e.t().EditThetaS[1])); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Editor e(ThreeLayers());
        if (k.before) k.before(e.editor.table);
        e.typeAndLeave(k.row, k.col, k.typed);
        k.check(e);
    }
}

TEST(CellCommit, NothingBeforeTheBoxWasPlaced) {
    Editor e(ThreeLayers());
    e.editor.txtGridData = "7";
    e.editor.commitCell(1, 4);
    EXPECT_FLOAT_EQ(e.t().EditGamma[1], 1.8f);
}

// The bulk recalculation gives the middle of layer 3 that the depth commit left: (6 + 9) / 2.
TEST(CellCommit, DepthExampleThenBulkRecalculation) {
    Editor e(ThreeLayers());
    e.typeAndLeave(2, 1, "6");
    EXPECT_FLOAT_EQ(e.t().EditMidDepth[3], 7);
    e.box.setNextAnswer(true);
    e.editor.reCalculate();
    EXPECT_FLOAT_EQ(e.t().EditMidDepth[3], 7.5f);
    EXPECT_EQ(e.cell(3, 3), "7.500");
}

TEST(EnterKey, WalksDownAColumnAndOnAtTheTopOfTheNext) {
    Editor e(ThreeLayers());
    e.go(1, 5);
    e.editor.enterKey();
    EXPECT_EQ(e.grid.row(), 2);
    EXPECT_EQ(e.grid.col(), 5);
    e.go(4, 5);  // the base row
    e.editor.enterKey();
    EXPECT_EQ(e.grid.row(), 1);
    EXPECT_EQ(e.grid.col(), 6);
    EXPECT_EQ(e.grid.topRow(), 1);
    EXPECT_EQ(e.editor.EditCellRow, 1);
    EXPECT_EQ(e.editor.EditCellCol, 6);
    // From the base row of the last column to row 1 of column 1, the first column leftmost.
    e.grid.setLeftCol(22);
    e.go(4, 31);
    e.editor.enterKey();
    EXPECT_EQ(e.grid.row(), 1);
    EXPECT_EQ(e.grid.col(), 1);
    EXPECT_EQ(e.grid.leftCol(), 1);
    // Box over row 1 column 1: 630 twips below the grid's top, 1040 from its left.
    EXPECT_EQ(e.editor.boxTop, 630);
    EXPECT_EQ(e.editor.boxLeft, 1040);
    EXPECT_EQ(e.editor.txtGridData, "2.000");
}

TEST(EnterKey, ScrollsWhenTheRowLeavesTheTenRowsInView) {
    app::CaseData c = ThreeLayers();
    c.NL = 16;
    c.NLW = 15;
    c.updateWlay();
    Editor e(c);
    e.go(9, 2);
    e.editor.enterKey();
    EXPECT_EQ(e.grid.topRow(), 1);
    e.editor.enterKey();  // from row 10, the last row in view
    EXPECT_EQ(e.grid.row(), 11);
    EXPECT_EQ(e.grid.topRow(), 2);
    EXPECT_EQ(e.editor.boxTop, 630 + 300 * 9);
    // The last column in view is LeftCol + 9: Enter at its base row scrolls one column.
    e.go(17, 10);
    e.editor.enterKey();
    EXPECT_EQ(e.grid.leftCol(), 2);
    EXPECT_EQ(e.grid.col(), 11);
    EXPECT_EQ(e.grid.topRow(), 1);
}

TEST(EnterKey, CalculationsOfUnitWeightVsAndMidDepth) {
    Editor e(ThreeLayers());
    // Layer 3 at 1.9 below the water table, layer 2 at 1.8 below it with sigma_v' 9:
    // 9 + 1.5 x 0.8 + 2 x 0.9 = 12.0; sigma_m' 8.0; mv 0.1 x 0.00297 x 1.2^-0.38 = 0.000277.
    e.go(3, 4);
    e.editor.txtGridData = "1.9";
    e.editor.enterKey();
    EXPECT_EQ(e.cell(3, 5), "12.000");
    EXPECT_EQ(e.cell(3, 6), "8.000");
    EXPECT_EQ(e.cell(3, 17), "0.000277");
    EXPECT_FLOAT_EQ(e.t().EditSigV[2], 9);  // the rows above keep theirs
    EXPECT_EQ(e.cell(3, 4), "1.9");
    // Vs 150 at 1.8: 150^2 x 1.8 / 9.8 = 4132.65.
    e.go(1, 7);
    e.editor.txtGridData = "150";
    e.editor.enterKey();
    EXPECT_EQ(e.cell(1, 13), "4132.65");
    // The middle shows the stored value in its shortest form; the typed text is dropped.
    e.go(2, 3);
    e.editor.txtGridData = "77";
    e.editor.enterKey();
    EXPECT_EQ(e.cell(2, 3), "3.5");
    EXPECT_FLOAT_EQ(e.t().EditMidDepth[2], 3.5f);
    // Leaving a unit weight by other means calculates nothing.
    e.typeAndLeave(1, 4, "2.0");
    EXPECT_FLOAT_EQ(e.t().EditSigV[1], 0);
}

TEST(ArrowKeys, MoveWithinTheGridAndStopAtItsEdges) {
    Editor e(ThreeLayers());
    struct Case {
        int row, col;
        ArrowKey key;
        int toRow, toCol;
    };
    for (const Case& k : {Case{4, 5, ArrowKey::Down, 4, 5}, Case{1, 5, ArrowKey::Up, 1, 5},
                          Case{2, 31, ArrowKey::Right, 2, 31}, Case{2, 1, ArrowKey::Left, 2, 1},
                          Case{2, 5, ArrowKey::Down, 3, 5}, Case{2, 5, ArrowKey::Up, 1, 5},
                          Case{2, 5, ArrowKey::Right, 2, 6}, Case{2, 5, ArrowKey::Left, 2, 4}}) {
        SCOPED_TRACE(std::to_string(k.row) + "," + std::to_string(k.col));
        e.go(k.row, k.col);
        EXPECT_TRUE(e.editor.arrowKey(k.key, 0, 0) || k.key == ArrowKey::Right);
        if (k.key == ArrowKey::Right) e.editor.arrowKey(k.key, static_cast<int>(e.editor.txtGridData.size()), 0);
        EXPECT_EQ(e.grid.row(), k.toRow);
        EXPECT_EQ(e.grid.col(), k.toCol);
        EXPECT_EQ(e.editor.EditCellRow, k.toRow);
    }
    // Left with text selected, or Right before the end, only moves the caret.
    e.go(2, 5);
    EXPECT_FALSE(e.editor.arrowKey(ArrowKey::Left, 0, 3));
    EXPECT_FALSE(e.editor.arrowKey(ArrowKey::Right, 0, 3));
    EXPECT_EQ(e.grid.col(), 5);
    // Down at the last row in view scrolls.
    app::CaseData c = ThreeLayers();
    c.NL = 16;
    Editor big(c);
    big.go(10, 2);
    big.editor.arrowKey(ArrowKey::Down, 0, 0);
    EXPECT_EQ(big.grid.topRow(), 2);
    big.go(2, 2);
    big.editor.arrowKey(ArrowKey::Up, 0, 0);
    EXPECT_EQ(big.grid.topRow(), 1);
}

// An arrow commits twice: the second time from the box's "0.00E+00" text.
TEST(ArrowKeys, PermeabilityLeftWithAnArrowKeepsThreeDigits) {
    Editor e(ThreeLayers());
    e.go(1, 18);
    e.editor.txtGridData = "0.00012345";
    e.editor.arrowKey(ArrowKey::Down, 0, 0);
    EXPECT_FLOAT_EQ(e.t().EditPerm[1], 0.000123f);
    EXPECT_EQ(e.cell(1, 18), "1.23E-04");
    // Passing through a cell commits the text it displays: 5.0004 shown as 5.000 becomes 5.
    e.editor.table.EditDepth[2] = 5.0004f;
    e.go(2, 1);
    e.go(3, 1);
    EXPECT_FLOAT_EQ(e.t().EditDepth[2], 5);
    // The tau_f and phi cells show the stored value in full, so passing keeps it.
    e.editor.table.EditTauF[1] = 3.14159f;
    e.go(1, 21);
    EXPECT_EQ(e.editor.txtGridData, "3.14159");
    e.go(2, 21);
    EXPECT_FLOAT_EQ(e.t().EditTauF[1], 3.14159f);
}

TEST(Scrolling, PullsTheCurrentCellIntoTheView) {
    app::CaseData c = ThreeLayers();
    c.NL = 16;
    Editor e(c);
    e.go(2, 3);
    e.grid.setTopRow(5);
    e.grid.setLeftCol(8);
    e.editor.scrolled();
    e.editor.focusGrid();
    EXPECT_EQ(e.grid.row(), 5);
    EXPECT_EQ(e.grid.col(), 8);
    EXPECT_EQ(e.editor.EditCellRow, 5);
    e.go(17, 31);
    e.grid.setTopRow(1);
    e.grid.setLeftCol(1);
    e.editor.scrolled();
    EXPECT_EQ(e.grid.row(), 10);
    EXPECT_EQ(e.grid.col(), 10);
}

// What the editor holds that "データを設定して閉じる" would store and the case does not: a cell
// entered, a text typed over a cell and not yet entered (not in the mid-depth column, whose text
// is never stored), the sample profile, an aid's result; not a box moved over the cells, nor the
// cell's own text typed again.
TEST(UnstoredInput, TheWorkingCopyOrThePendingBoxAgainstTheCaseItWasOpenedOn) {
    const struct {
        const char* what;
        std::function<void(Editor&)> act;
        bool holds;
    } cases[] = {
        {"opened", [](Editor&) {}, false},
        {"the box moved over two cells", [](Editor& e) { e.go(1, 7); e.go(2, 4); }, false},
        {"Vs entered", [](Editor& e) { e.go(1, 7); e.editor.txtGridData = "200"; e.editor.enterKey(); }, true},
        {"Vs typed, not entered", [](Editor& e) { e.go(1, 7); e.editor.txtGridData = "200"; }, true},
        {"its own text typed again", [](Editor& e) { e.go(1, 7); e.editor.txtGridData = "150"; }, false},
        {"the mid-depth typed, not entered", [](Editor& e) { e.go(1, 3); e.editor.txtGridData = "5"; }, false},
        {"the sample loaded", [](Editor& e) { e.box.setNextAnswer(true); e.editor.loadSample(); }, true},
        {"an aid's R20 and R5 adopted", [](Editor& e) { e.go(2, 28); e.editor.adoptStrength(2, 28, 0.25f, 0.35f); }, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Editor e(ThreeLayers());
        k.act(e);
        EXPECT_EQ(e.editor.holdsUnstoredInput(), k.holds);
    }
}

}  // namespace
}  // namespace morv::layers
