// Tests of the soil editor's logic on a grid model, without a window.
#include "layers/layer_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "layers/layer_formulas.h"

namespace morv::layers {
namespace {

using platform::GridColor;
using platform::GridModel;
using platform::ScriptedMessageBox;

constexpr GridColor kFixed = GridModel::kDefaultFixedColor;

// A committed case of `n` layers of 1 m at 1.8 with Vs 150, water table at `wlay`.
app::CaseData CaseOf(int n, int wlay) {
    app::CaseData c;
    c.NL = static_cast<std::int16_t>(n);
    c.NLW = static_cast<std::int16_t>(n - wlay + 1);
    c.updateWlay();
    for (int i = 1; i <= n; ++i) {
        c.LayThick[i] = 1;
        c.LayDepth[i] = static_cast<float>(i);
        c.LayGamma[i] = 1.8f;
        c.LayVs[i] = 150;
        c.LayRFType[i] = 1;
        c.LayIFGEF[i] = 1;
        c.LayBelowWater[i] = i >= wlay;
    }
    c.LayGamma[n + 1] = 2;
    c.LayVs[n + 1] = 400;
    return c;
}

struct Editor {
    explicit Editor(app::CaseData c) : committed(std::move(c)), editor(committed, grid, box) {
        editor.open();
    }
    const std::string& cell(int r, int c) const { return grid.text(r, c); }
    app::CaseData committed;
    GridModel grid;
    ScriptedMessageBox box;
    LayerEditor editor;
};

TEST(LayerGrid, SizesInTwipsFollowTheLayerCount) {
    struct Case {
        int layers, rows, width, height;
    };
    // 2 layers: header, 2 layers, base; 3960 - 300 x (9 - 2) = 1860 high. 10 layers: 12 rows,
    // wider for the scroll bar, full height.
    for (const Case& k : {Case{2, 4, 13110, 1860}, Case{10, 12, 13360, 3960}, Case{8, 10, 13110, 3660},
                          Case{9, 11, 13110, 3960}}) {
        SCOPED_TRACE(k.layers);
        Editor e(CaseOf(k.layers, 1));
        EXPECT_EQ(e.grid.rows(), k.rows);
        EXPECT_EQ(e.grid.cols(), 32);
        EXPECT_EQ(e.grid.widthTwips(), k.width);
        EXPECT_EQ(e.grid.heightTwips(), k.height);
        EXPECT_EQ(e.grid.colWidth(0), 1000);
        EXPECT_EQ(e.grid.colWidth(31), 1200);
        EXPECT_EQ(e.grid.rowHeight(0), 600);
        EXPECT_EQ(e.grid.rowHeight(k.rows - 1), 300);
        EXPECT_EQ(e.cell(0, 0), "No.");
        EXPECT_EQ(e.cell(0, 24), "復元力特性\r\n双曲線＝1\r\nR-Oﾓﾃﾞﾙ＝2");
        EXPECT_EQ(e.cell(k.rows - 1, 0), "基盤");
        EXPECT_EQ(e.cell(1, 0), "1");
        // Writing the headers leaves the current cell in the header row, last column.
        EXPECT_EQ(e.grid.row(), 0);
        EXPECT_EQ(e.grid.col(), 31);
    }
}

TEST(LayerGrid, OpeningCopiesTheCaseAndDerivesGoFromConfiningPressure) {
    app::CaseData c = CaseOf(2, 2);
    // CA 14000, CB 2.17, CC 0.4, sigma_v' 9 -> 2317.68 (see the formula tests).
    c.LayG0Mode[1] = 1;
    c.LayCA[1] = 14000;
    c.LayCB[1] = 2.17f;
    c.LayCC[1] = 0.4f;
    c.LaySigV[1] = 9;
    c.LayN[1] = 0;
    c.LayFc[2] = 12.5f;
    Editor e(c);
    EXPECT_EQ(e.editor.table.EditNL, 2);
    EXPECT_EQ(e.editor.table.EditWlay, 2);
    EXPECT_EQ(e.editor.txtNlay, "2");
    EXPECT_EQ(e.editor.txtWlay, "2");
    EXPECT_EQ(e.cell(1, 12), "2317.68");
    EXPECT_EQ(e.cell(1, 8), "1");
    EXPECT_EQ(e.cell(1, 10), "2.17");
    EXPECT_EQ(e.cell(1, 9), "14000");
    EXPECT_EQ(e.cell(1, 14), "-");
    EXPECT_EQ(e.cell(2, 15), "12.5");
    EXPECT_EQ(e.cell(1, 4), "1.80");
    EXPECT_EQ(e.cell(1, 18), "0.00E+00");
    // Model 1: r and alpha dashed and grey. Clay: 28..31 dashed.
    EXPECT_EQ(e.cell(1, 25), "-");
    EXPECT_EQ(e.grid.shownBackColor(1, 25), kUnusedColor);
    EXPECT_EQ(e.cell(2, 31), "-");
    // Colours: Go switch 1 on row 1 -> 9..12 white, 13 grey; row 2 the other way round.
    EXPECT_EQ(e.grid.shownBackColor(1, 9), kUsedColor);
    EXPECT_EQ(e.grid.shownBackColor(1, 13), kUnusedColor);
    EXPECT_EQ(e.grid.shownBackColor(2, 9), kUnusedColor);
    EXPECT_EQ(e.grid.shownBackColor(2, 13), kUsedColor);
    // Water table at 2: label 1 default, labels 2 and the base light cyan.
    EXPECT_EQ(e.grid.shownBackColor(1, 0), kFixed);
    EXPECT_EQ(e.grid.shownBackColor(2, 0), kBelowWaterColor);
    EXPECT_EQ(e.grid.shownBackColor(3, 0), kBelowWaterColor);
    // Base row: unit weight, Vs without decimals, Go from Vs; dashes elsewhere.
    EXPECT_EQ(e.cell(3, 4), "2.00");
    EXPECT_EQ(e.cell(3, 7), "400");
    EXPECT_EQ(e.cell(3, 13), "0.00");
    EXPECT_EQ(e.cell(3, 1), "-");
    EXPECT_EQ(e.cell(3, 20), "-");
    // The case itself is untouched.
    EXPECT_EQ(e.committed, c);
}

TEST(SampleProfile, LoadsSixteenLayersWithTheWaterTableAtLayerSix) {
    Editor e(CaseOf(2, 1));
    EXPECT_FALSE(e.editor.loadSample());  // no answer: No
    EXPECT_EQ(e.editor.table.EditNL, 2);
    EXPECT_EQ(e.grid.rows(), 4);

    e.box.setNextAnswer(true);
    ASSERT_TRUE(e.editor.loadSample());
    ASSERT_EQ(e.box.shown.size(), 2u);
    EXPECT_EQ(e.box.shown[1].text, "データをサンプル値に置き換えます．よろしいですか？");
    const LayerTable& t = e.editor.table;
    EXPECT_EQ(t.EditNL, 16);
    EXPECT_EQ(t.EditWlay, 6);
    EXPECT_EQ(t.EditNLW, 11);
    EXPECT_EQ(e.editor.txtNlay, "16");
    EXPECT_EQ(e.editor.txtWlay, "6");
    EXPECT_EQ(e.grid.rows(), 18);
    EXPECT_EQ(e.grid.widthTwips(), 13360);
    for (int r = 1; r <= 17; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(e.grid.shownBackColor(r, 0), r >= 6 ? kBelowWaterColor : kFixed);
        EXPECT_EQ(t.EditBelowWater[r], r >= 6 ? 1 : 0);
    }
    for (int r = 1; r <= 5; ++r)
        for (int c = 28; c <= 31; ++c) EXPECT_EQ(e.cell(r, c), "-") << r << "," << c;
    EXPECT_EQ(e.cell(6, 28), "0.158");
    EXPECT_EQ(e.cell(6, 30), "3.100");
    EXPECT_EQ(e.cell(17, 4), "2.00");
    EXPECT_EQ(e.cell(17, 7), "500");
    EXPECT_EQ(e.cell(17, 13), "51020.41");
    EXPECT_EQ(e.cell(12, 12), "9501.67");
    EXPECT_EQ(e.cell(12, 8), "1");
    EXPECT_EQ(e.grid.shownBackColor(12, 9), kUsedColor);
    EXPECT_EQ(e.grid.shownBackColor(12, 13), kUnusedColor);
    EXPECT_EQ(e.cell(1, 7), "140");
    EXPECT_EQ(e.cell(1, 16), "0.015");
    EXPECT_EQ(e.cell(1, 17), "0.000715");
    EXPECT_EQ(e.cell(16, 25), "2.782");
    EXPECT_EQ(e.cell(16, 26), "3.440");
    EXPECT_EQ(e.grid.shownBackColor(16, 25), kUsedColor);
    // The case is untouched until the commit.
    EXPECT_EQ(e.committed, CaseOf(2, 1));
}

// The sample's derived columns agree with the editor's own formulas: recomputing all rows
// leaves them as they are (layer 12: 46394.6 x (2.17 - e)^2 / (1 + e) x (2/3 x 15.32)^0.4
// = 9501.67), and the base row ends with its dashes.
TEST(SampleProfile, RecalculationOfAllRowsKeepsTheSampleValues) {
    Editor e(CaseOf(2, 1));
    e.box.setNextAnswer(true);
    ASSERT_TRUE(e.editor.loadSample());
    e.box.setNextAnswer(true);
    e.editor.reCalculate();
    EXPECT_EQ(e.box.shown.back().text, "自動計算項目を再計算します．よろしいですか？");
    const char* expectedSigV[17] = {nullptr, "0.990", "2.970", "5.220", "7.380", "9.180", "10.480", "11.280",
                                    "12.080", "12.880", "13.680", "14.480", "15.320", "16.200", "17.080",
                                    "18.158", "19.433"};
    for (int r = 1; r <= 16; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(e.cell(r, 5), expectedSigV[r]);
    }
    EXPECT_EQ(e.cell(12, 12), "9501.67");
    EXPECT_EQ(e.cell(13, 12), "9716.33");
    EXPECT_EQ(e.cell(14, 12), "9924.11");
    EXPECT_EQ(e.cell(1, 13), "3300.00");
    EXPECT_EQ(e.cell(3, 13), "5951.02");
    EXPECT_EQ(e.cell(15, 13), "21822.45");
    EXPECT_EQ(e.cell(1, 17), "0.000715");
    EXPECT_EQ(e.cell(16, 17), "0.000231");
    EXPECT_EQ(e.cell(6, 23), "18.5");
    // Base row: numbers in 4, 7, 12, 13 and 20; dashes in the other columns but 8..11.
    for (int c = 1; c <= 31; ++c) {
        SCOPED_TRACE(c);
        if (c == 4 || c == 7 || c == 12 || c == 13 || c == 20 || (c >= 8 && c <= 11)) continue;
        EXPECT_EQ(e.cell(17, c), "-");
    }
    EXPECT_EQ(e.cell(17, 4), "2.00");
    EXPECT_EQ(e.cell(17, 7), "500");
    EXPECT_EQ(e.cell(17, 13), "51020.41");
    EXPECT_EQ(e.cell(17, 20), "0");
    EXPECT_EQ(e.cell(17, 12), "0.00");
}

TEST(SampleProfile, RecalculationAnsweredNoChangesNothing) {
    Editor e(CaseOf(2, 2));
    e.editor.table.EditSigV[1] = 7;
    e.editor.table.EditDepth[2] = 9;
    e.editor.reCalculate();
    EXPECT_EQ(e.box.shown.size(), 1u);
    EXPECT_EQ(e.editor.table.EditSigV[1], 7.0f);
    EXPECT_EQ(e.editor.table.EditThick[2], 1.0f);
    EXPECT_EQ(e.cell(1, 5), "0.000");
    EXPECT_EQ(e.cell(2, 1), "2.000");
}

TEST(SampleProfile, ModelSwitchShowsAndHidesTheRambergOsgoodCoefficients) {
    Editor e(CaseOf(2, 1));
    e.box.setNextAnswer(true);
    ASSERT_TRUE(e.editor.loadSample());
    e.editor.switchModel(1);
    for (int r = 1; r <= 16; ++r) {
        EXPECT_EQ(e.cell(r, 24), "1");
        EXPECT_EQ(e.cell(r, 25), "-");
        EXPECT_EQ(e.cell(r, 26), "-");
        EXPECT_EQ(e.grid.shownBackColor(r, 25), kUnusedColor);
    }
    EXPECT_EQ(e.editor.table.EditRFType[17], 0);  // the base row is not changed
    e.editor.switchModel(2);
    EXPECT_EQ(e.cell(1, 25), "2.336");
    EXPECT_EQ(e.cell(1, 26), "2.525");
    EXPECT_EQ(e.grid.shownBackColor(1, 26), kUsedColor);
}

TEST(CountBox, ReadsTheLeadingNumberAndKeepsTheCountInRange) {
    struct Case {
        const char* typed;
        int layers;        // EditNL afterwards
        const char* box;   // the box's text afterwards
        bool message;      // "層数は99までです"
    };
    const Case cases[] = {
        {"12abc", 12, "12abc", false}, {"0", 2, "2", false},   {"", 2, "2", false},
        {"abc", 2, "2", false},        {"150", 99, "99", true}, {"2.5", 2, "2.5", false},
        {"3.5", 4, "3.5", false},      {"-3", 2, "2", false},   {"0.4", 2, "2", false},
        {"1e9", 99, "99", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        Editor e(CaseOf(2, 1));
        e.editor.txtNlay = k.typed;
        e.editor.nlayLostFocus();
        EXPECT_EQ(e.editor.table.EditNL, k.layers);
        EXPECT_EQ(e.editor.txtNlay, k.box);
        EXPECT_EQ(e.grid.rows(), k.layers + 2);
        ASSERT_EQ(e.box.shown.size(), k.message ? 1u : 0u);
        if (k.message) {
            EXPECT_EQ(e.box.shown[0].text, "層数は99までです");
        }
    }
}

TEST(CountBox, RaisingTheCountRefillsTheNewRowsFromTheCase) {
    app::CaseData c = CaseOf(3, 1);
    c.LayVs[5] = 777;  // beyond the committed base
    Editor e(c);
    e.editor.table.EditVs[2] = 123;  // typed into a committed layer: kept
    e.editor.txtNlay = "5";
    e.editor.nlayLostFocus();
    EXPECT_EQ(e.editor.table.EditNL, 5);
    EXPECT_EQ(e.editor.table.EditNLW, 5);
    EXPECT_EQ(e.cell(2, 7), "123");
    EXPECT_EQ(e.cell(4, 7), "400");  // the committed base row, now a layer
    EXPECT_EQ(e.cell(5, 7), "777");
    // Typed into a new row, then the count changes again: the committed value comes back.
    e.editor.table.EditVs[5] = 55;
    e.editor.txtNlay = "6";
    e.editor.nlayLostFocus();
    EXPECT_EQ(e.cell(5, 7), "777");
    // Lowering copies nothing: row 3, a layer until now, becomes the base with its values.
    e.editor.txtNlay = "2";
    e.editor.nlayLostFocus();
    EXPECT_EQ(e.grid.rows(), 4);
    EXPECT_EQ(e.cell(3, 0), "基盤");
    EXPECT_EQ(e.cell(3, 4), "1.80");
}

TEST(WaterTableBox, NonPositiveBecomesOneAndRecoloursTheLabels) {
    struct Case {
        const char* typed;
        const char* box;
        int wlay;
    };
    for (const Case& k : {Case{"0", "1", 1}, Case{"-3", "1", 1}, Case{"x", "1", 1}, Case{"0.3", "1", 1},
                          Case{"3", "3", 3}, Case{"9", "9", 9}}) {
        SCOPED_TRACE(k.typed);
        Editor e(CaseOf(4, 2));
        e.editor.txtWlay = k.typed;
        e.editor.wlayLostFocus();
        EXPECT_EQ(e.editor.txtWlay, k.box);
        EXPECT_EQ(e.editor.table.EditWlay, k.wlay);
        EXPECT_EQ(e.editor.table.EditNLW, 4 - k.wlay + 1);
        for (int r = 1; r <= 5; ++r)
            EXPECT_EQ(e.grid.shownBackColor(r, 0), r >= k.wlay ? kBelowWaterColor : kFixed) << r;
    }
}

TEST(FormulaCommands, FrictionAngleNeedsOverburdenExceptByOhsaki) {
    Editor e(CaseOf(2, 1));
    LayerTable& t = e.editor.table;
    t.EditN[1] = 10;
    t.EditTauF[1] = 3;
    t.EditSigV[1] = 0;
    t.EditPhi[1] = 12;
    e.grid.setRow(1);
    e.grid.setCol(22);
    e.editor.phiFromTauF();
    e.editor.phiHatanaka();
    ASSERT_EQ(e.box.shown.size(), 2u);
    EXPECT_EQ(e.box.shown[0].text, "有効上載圧を設定して下さい");
    EXPECT_EQ(t.EditPhi[1], 12.0f);
    // Ohsaki: sqrt(20 x 10) + 15 = 29.142 -> "29.1"; theta_s = atan(0.875 x 0.55769) = 26.0
    e.editor.phiOhsaki();
    EXPECT_EQ(e.cell(1, 22), "29.1");
    EXPECT_EQ(e.cell(1, 23), "26.0");
    // With sigma_v' 5: atan(3 / 5) = 30.96 -> "31.0".
    t.EditSigV[1] = 5;
    e.editor.phiFromTauF();
    EXPECT_EQ(e.cell(1, 22), "31.0");
}

// A friction angle of 0.5 degree is ".5" in the command's "####.0" and "0.5" in the bulk
// recalculation's "0.0". Back from phi 0.5: tau_f = 5 tan 0.5 deg = 0.0436343 -> "0.044".
TEST(FormulaCommands, SmallAngleTextsAndTheEditBoxOnTheCurrentCell) {
    Editor e(CaseOf(2, 1));
    LayerTable& t = e.editor.table;
    t.EditSigV[1] = 5;
    t.EditTauF[1] = 5.0f * static_cast<float>(std::tan(0.5 * kPi / 180.0));
    e.grid.setRow(1);
    e.grid.setCol(22);
    e.editor.cellPlaced(1, 22);
    e.editor.phiFromTauF();
    EXPECT_EQ(e.cell(1, 22), ".5");
    EXPECT_EQ(e.editor.txtGridData, "0.5");
    e.box.setNextAnswer(true);
    e.editor.reCalculate();
    EXPECT_EQ(e.cell(1, 22), "0.5");
    // tau_f from phi on the tau_f cell updates the box (sigma_v' set again: the recalculation
    // derived it from the unit weights).
    t.EditSigV[1] = 5;
    e.grid.setCol(21);
    e.editor.cellPlaced(1, 21);
    e.editor.tauFromPhi();
    EXPECT_EQ(e.cell(1, 21), "0.044");
    EXPECT_EQ(e.editor.txtGridData, "0.04363434");  // 5 x 0.008726867
}

TEST(FormulaCommands, AvailabilityFollowsTheCellUnderTheEditBox) {
    Editor e(CaseOf(3, 1));
    e.editor.table.EditIFGEF[2] = 0;  // layer 2 sand, 1 and 3 clay
    const CommandState opened = e.editor.commands;
    EXPECT_TRUE(opened.menTauf && opened.menPhai && opened.menCalc);
    EXPECT_FALSE(opened.comTauGanma || opened.comPhaiOhsaki || opened.comCalR || opened.comCalBpBu);

    auto at = [&](int r, int c) {
        e.editor.cellPlaced(r, c);
        return e.editor.commands;
    };
    CommandState tau = at(1, 21);
    EXPECT_TRUE(tau.menTauf && tau.comTauGanma && tau.comTauPhai);
    EXPECT_FALSE(tau.menPhai || tau.comPhaiTau || tau.comPhaiOhsaki || tau.comPhaiHata);
    CommandState none{};
    none.menTauf = none.menPhai = none.comPhaiHata = false;
    EXPECT_EQ(at(4, 21), none);  // the base row
    CommandState phi = at(3, 22);
    EXPECT_TRUE(phi.menPhai && phi.comPhaiTau && phi.comPhaiOhsaki && phi.comPhaiHata);
    EXPECT_FALSE(phi.menTauf || phi.comTauGanma);
    EXPECT_EQ(at(4, 22), none);
    EXPECT_TRUE(at(2, 28).comCalR);
    EXPECT_FALSE(at(1, 29).comCalR);  // clay
    EXPECT_TRUE(at(2, 31).comCalBpBu);
    EXPECT_FALSE(at(2, 31).comCalR);
    EXPECT_FALSE(at(4, 30).comCalBpBu);
    EXPECT_EQ(at(2, 5), none);
    // The boxes disable the calculation menu; a placed cell enables it again.
    e.editor.countBoxGotFocus();
    EXPECT_FALSE(e.editor.commands.menCalc);
    EXPECT_TRUE(at(1, 1).menCalc);
}

TEST(FormulaCommands, RightClickOpensTheMenuOfTheClickedColumn) {
    Editor e(CaseOf(3, 1));
    struct Case {
        int x, y;
        PopupMenu menu;
        int row, col;  // current cell afterwards (unchanged: 0, 31)
        bool usable;   // the menu can be used: it follows the clicked cell
    };
    // x = 1000 + 1200 (c - 1) + 10, y = 600 + 300 (r - 1) + 10.
    for (const Case& k : {Case{1000 + 1200 * 20 + 10, 610, PopupMenu::TauF, 1, 21, true},
                          Case{1000 + 1200 * 21 + 10, 910, PopupMenu::Phi, 2, 22, true},
                          Case{1000 + 1200 * 20 + 10, 600 + 300 * 3 + 10, PopupMenu::TauF, 4, 21, false},
                          Case{1000 + 10, 610, PopupMenu::None, 1, 1, false},
                          Case{500, 610, PopupMenu::None, 0, 31, false},
                          Case{1000 + 1200 * 20 + 10, 300, PopupMenu::None, 0, 31, false},
                          Case{1000 + 1200 * 20 + 10, 600 + 300 * 4 + 10, PopupMenu::None, 0, 31, false}}) {
        // The edit box stands in the unit-weight column of layer 1.
        e.editor.cellPlaced(1, 4);
        e.grid.setRow(0);
        e.grid.setCol(31);
        EXPECT_EQ(e.editor.rightClick(k.x, k.y), k.menu);
        EXPECT_EQ(e.grid.row(), k.row);
        EXPECT_EQ(e.grid.col(), k.col);
        const bool usable = e.editor.commands.menCalc &&
                            (k.menu == PopupMenu::TauF ? e.editor.commands.menTauf : e.editor.commands.menPhai);
        EXPECT_EQ(usable, k.usable) << k.x << ", " << k.y;
    }
}

}  // namespace
}  // namespace morv::layers
