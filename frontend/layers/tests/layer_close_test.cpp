// Tests of the editor's checks, its commit into the case with the re-save of the case file,
// and what the calibration aids read and give back, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "app/case_file.h"
#include "app/step_machine.h"
#include "app/tests/temp_folder.h"
#include "layers/layer_editor.h"
#include "layers/tests/sample_editor.h"
#include "text/text_file.h"

namespace morv::layers {
namespace {


using Editor = testing::SampleEditor;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Each case breaks the sample in one place; the first failing rule of the first failing layer
// gives the message and the cell the caret goes to. Layers 1-5 are clay above the water table,
// 6-16 sand below it, 12-14 take Go from the confining pressure, all are Ramberg-Osgood.
TEST(Checks, FirstFailingRuleGivesItsMessageAndCell) {
    struct Case {
        const char* what;
        std::function<void(LayerTable&)> breakIt;
        const char* message;  // "" when the table passes
        int row, col;
        bool waterTableBox = false;  // the caret goes into the water-table box
    };
    const std::vector<Case> cases = {
        {"no layers", [](LayerTable& t) { t.EditNL = 0; }, "層数を設定して下さい", 0, 0},
        {"water table below the base, before any layer",
         [](LayerTable& t) { t.EditWlay = 20; t.EditNLW = -3; t.EditThick[3] = 0; },
         "水位の層番号を17（基盤）以下に設定して下さい", 0, 0, true},
        {"water table at the base: no layer below it", [](LayerTable& t) { t.EditWlay = 17; t.EditNLW = 0; }, "", 0, 0},
        {"count lowered under the water table", [](LayerTable& t) { t.EditNL = 4; },
         "水位の層番号を5（基盤）以下に設定して下さい", 0, 0, true},
        {"thickness before unit weight", [](LayerTable& t) { t.EditThick[3] = 0; t.EditGamma[5] = 0; },
         "3層目の層厚を設定して下さい", 3, 2},
        {"negative thickness", [](LayerTable& t) { t.EditThick[2] = -1; }, "2層目の層厚を設定して下さい", 2, 2},
        {"unit weight", [](LayerTable& t) { t.EditGamma[2] = 0; }, "2層目の単位体積重量を設定して下さい", 2, 4},
        {"CA with the Go switch 1", [](LayerTable& t) { t.EditCA[12] = 0; }, "12層目のCA値を設定して下さい", 12, 9},
        {"CB", [](LayerTable& t) { t.EditCB[13] = 0; }, "13層目のCB値を設定して下さい", 13, 10},
        {"CC", [](LayerTable& t) { t.EditCC[14] = 0; }, "14層目のCC値を設定して下さい", 14, 11},
        {"CA with Go switch 0 is not examined", [](LayerTable& t) { t.EditCA[1] = 0; }, "", 0, 0},
        {"Go from Vs with the switch 1 is not examined", [](LayerTable& t) { t.EditG0[12] = 0; }, "", 0, 0},
        {"Go from Vs", [](LayerTable& t) { t.EditG0[1] = 0; }, "1層目のGmaxを設定して下さい", 1, 13},
        {"phi with the strength switch 1", [](LayerTable& t) { t.EditIFGST[4] = 1; t.EditPhi[4] = 0; },
         "4層目の内部摩擦角を設定して下さい", 4, 22},
        {"tau_f not needed with the switch 1", [](LayerTable& t) { t.EditIFGST[4] = 1; t.EditTauF[4] = 0; }, "", 0, 0},
        {"tau_f", [](LayerTable& t) { t.EditTauF[4] = 0; }, "4層目のτfを設定して下さい", 4, 21},
        {"Bp of saturated sand", [](LayerTable& t) { t.EditBp[6] = 0; }, "6層目のBp値を設定して下さい", 6, 30},
        {"sand above the water table needs no Bp", [](LayerTable& t) { t.EditIFGEF[5] = 0; }, "", 0, 0},
        {"clay below the water table needs no Bp", [](LayerTable& t) { t.EditIFGEF[8] = 1; t.EditBp[8] = 0; }, "", 0, 0},
        {"mv", [](LayerTable& t) { t.EditMv[7] = 0; }, "7層目の体積圧縮係数を設定して下さい", 7, 17},
        {"theta_s", [](LayerTable& t) { t.EditThetaS[7] = 0; }, "7層目の変相角を設定して下さい", 7, 23},
        {"Bu", [](LayerTable& t) { t.EditBu[7] = 0; }, "7層目のBu値を設定して下さい", 7, 31},
        {"r before alpha", [](LayerTable& t) { t.EditROBETA[2] = 0; t.EditROSTRN[2] = 0; },
         "2層目のｒ値を設定して下さい", 2, 25},
        {"alpha", [](LayerTable& t) { t.EditROSTRN[16] = 0; }, "16層目のα値を設定して下さい", 16, 26},
        {"r of a hyperbolic layer is not examined", [](LayerTable& t) { t.EditRFType[2] = 1; t.EditROBETA[2] = 0; }, "", 0, 0},
        {"base unit weight", [](LayerTable& t) { t.EditGamma[17] = 0; }, "基盤の単位体積重量を設定して下さい", 17, 4},
        {"base Go", [](LayerTable& t) { t.EditG0[17] = 0; }, "基盤のGmaxを設定して下さい", 17, 13},
        // A value too large for single precision is stored as Inf, and what follows from it
        // may be Inf or NaN: before the rules of its layer, every stored real must be a number.
        {"thickness too large to hold, before the depths it gives", [](LayerTable& t) {
             t.EditThick[3] = kInf;
             for (int i = 3; i <= 16; ++i) t.EditDepth[i] = kInf;
         }, "3層目の層厚が扱える範囲を超えています", 3, 2},
        {"a thickness that is no number is not missing", [](LayerTable& t) { t.EditThick[2] = std::nanf(""); },
         "2層目の層厚が扱える範囲を超えています", 2, 2},
        {"depth", [](LayerTable& t) { t.EditDepth[4] = -kInf; }, "4層目の下端深度が扱える範囲を超えています", 4, 1},
        {"before the rules of its own layer", [](LayerTable& t) { t.EditGamma[5] = 0; t.EditN[5] = kInf; },
         "5層目の平均Ｎ値が扱える範囲を超えています", 5, 14},
        {"after the rules of the layers above", [](LayerTable& t) { t.EditGamma[3] = 0; t.EditN[5] = kInf; },
         "3層目の単位体積重量を設定して下さい", 3, 4},
        {"tau_f passes the rule above 0", [](LayerTable& t) { t.EditTauF[4] = kInf; },
         "4層目のτfが扱える範囲を超えています", 4, 21},
        {"r of a hyperbolic layer is stored all the same", [](LayerTable& t) { t.EditRFType[2] = 1; t.EditROBETA[2] = kInf; },
         "2層目のｒ値が扱える範囲を超えています", 2, 25},
        {"R20 of a clay layer is stored all the same", [](LayerTable& t) { t.EditR20[2] = -kInf; },
         "2層目のＲ20が扱える範囲を超えています", 2, 28},
        {"theta_s from phi too large to hold", [](LayerTable& t) { t.EditThetaS[7] = std::nanf(""); },
         "7層目の変相角が扱える範囲を超えています", 7, 23},
        {"base Go from Vs 1e20", [](LayerTable& t) { t.EditG0[17] = kInf; }, "基盤のGmaxが扱える範囲を超えています", 17, 13},
        {"a value of the base that its row does not show", [](LayerTable& t) { t.EditN[17] = kInf; },
         "基盤の平均Ｎ値が扱える範囲を超えています", 17, 14},
        {"Go from the confining pressure is not stored and not examined", [](LayerTable& t) { t.EditG0Conf[12] = kInf; },
         "", 0, 0},
        {"the largest single passes", [](LayerTable& t) { t.EditN[3] = 3.4e38f; }, "", 0, 0},
        // What the bulk recalculation would form is judged too, whatever the cells show until
        // then, and the value typed is named, not the one derived from it: Go from Vs =
        // Vs^2 gamma / 9.8 of 3.4e38 m/s (Vs^2 far above gamma 1.8), and of a unit weight of
        // 3e36 under Vs 180 (gamma above Vs^2 = 32400); the overburden of layer 2 at
        // 1.98 + 0.6 x 1e38 tf/m2, beyond what the results hold in kN/m2 (3.47e37), its unit
        // weight 1e38 above its thickness 1.2; layer 2 of 3e37 m loads its own middle with
        // 0.825 x 3e37 = 2.5e37, which holds, and layer 3's with 1.65 x 3e37 = 5e37, which does
        // not: layer 2's thickness is named.
        {"Go from Vs that the largest Vs gives", [](LayerTable& t) { t.EditVs[3] = 3.4e38f; },
         "3層目のVsが大きすぎます（Gmaxが扱える範囲を超えます）", 3, 7},
        {"Go from Vs that a heavy layer gives", [](LayerTable& t) { t.EditGamma[3] = 3e36f; },
         "3層目の単位体積重量が大きすぎます（Gmaxが扱える範囲を超えます）", 3, 4},
        {"overburden from the unit weight", [](LayerTable& t) { t.EditGamma[2] = 1e38f; },
         "2層目の単位体積重量が大きすぎます（有効上載圧が扱える範囲を超えます）", 2, 4},
        {"overburden from the unit weight above", [](LayerTable& t) { t.EditVs[2] = 0; t.EditGamma[2] = 4e37f; },
         "2層目の単位体積重量が大きすぎます（3層目の有効上載圧が扱える範囲を超えます）", 2, 4},
        // R5 = 1.27 R20 of an R20 of 3e38 is beyond single precision: the R20 typed is named.
        {"R5 from the largest R20", [](LayerTable& t) { t.EditR20[7] = 3e38f; t.EditR5[7] = kInf; },
         "7層目のＲ20が大きすぎます（Ｒ5 = 1.27×Ｒ20 が扱える範囲を超えます）", 7, 28},
        {"R5 typed beyond, its R20 ordinary", [](LayerTable& t) { t.EditR5[7] = kInf; },
         "7層目のＲ5が扱える範囲を超えています", 7, 29},
        {"R20 of 2.6e38: its R5 3.3e38 holds", [](LayerTable& t) { t.EditR20[7] = 2.6e38f; t.EditR5[7] = 3.3e38f; }, "", 0, 0},
        // A friction angle is below 90 degrees, whether it gives the strength (switch 1) or
        // only the phase-transformation angle; the Ohsaki formula of an N of 3e38 gives
        // sqrt(20 x 3e38) + 15 = 7.7e19 degrees.
        {"phi of 90 with the strength switch 1", [](LayerTable& t) { t.EditIFGST[4] = 1; t.EditPhi[4] = 90; },
         "4層目の内部摩擦角は90度未満の値を設定して下さい", 4, 22},
        {"phi of 89.9 with the strength switch 1", [](LayerTable& t) { t.EditIFGST[4] = 1; t.EditPhi[4] = 89.9f; }, "", 0, 0},
        {"phi of 7.7e19 beside tau_f", [](LayerTable& t) { t.EditPhi[7] = 7.7e19f; },
         "7層目の内部摩擦角は90度未満の値を設定して下さい", 7, 22},
        {"theta_s of 90 of saturated sand", [](LayerTable& t) { t.EditThetaS[7] = 90; },
         "7層目の変相角は90度未満の値を設定して下さい", 7, 23},
        {"theta_s of 90 of clay above the water table is not examined", [](LayerTable& t) { t.EditThetaS[2] = 90; }, "", 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Editor e;
        e.sample();
        k.breakIt(e.editor.table);
        const auto failure = e.editor.checkTable();
        if (!*k.message) {
            EXPECT_FALSE(failure) << failure->message;
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, k.message);
        EXPECT_EQ(failure->countBox, k.row == 0 && !k.waterTableBox);
        EXPECT_EQ(failure->waterTableBox, k.waterTableBox);
        EXPECT_EQ(failure->row, k.row);
        EXPECT_EQ(failure->col, k.col);
    }
}

// The overburden is judged as the analysis sums it, from the case's surcharge on: a surcharge of
// 3.5e37 tf/m2 is beyond what the results hold in kN/m2 (3.4028e38 / 9.80665 = 3.47e37) at
// layer 1's middle already; 3.4e37 holds down to the base (3.4e37 + 19.4 tf/m2 of the sample).
// Water of -1e38 tf/m3 makes the buoyant unit weight of layer 6 (below the water table, 1 m)
// 1e38: its middle at 0.5e38 does not hold; -1e36 loads the 12.3 m below the water table with
// 1.2e37, which holds. A gravity g makes every mass lighter: the base node's,
// 1.85 x 1.5 / 2 / g, falls below 2^-29 of the base's dashpot at the longest step,
// 500 sqrt(51020.41 x 2 / g), beyond g = 2.175e7, with or without a step (the stiffness beside
// it, 2.975e-5 x 14548 at 0.01 s, is small beside that); under 9.81 the column holds, so the
// gravity is named. Each is the case's own setting, named as typed.
TEST(Checks, TheSurchargeWaterAndGravityOfTheCaseCountAsTheAnalysisCountsThem) {
    struct Case {
        const char* what;
        float MS, RHOW, ACG, DT;
        const char* message;  // "" when the table passes
    } cases[] = {
        {"surcharge beyond", 3.5e37f, 1, 9.81f, 0, "地表の上載荷重 3.5E+37 が大きすぎます（1層目の有効上載圧が扱える範囲を超えます）"},
        {"surcharge that holds", 3.4e37f, 1, 9.81f, 0, ""},
        {"no surcharge", 0.0f, 1, 9.81f, 0, ""},
        {"water beyond", 0.0f, -1e38f, 9.81f, 0, "水の単位体積重量 -1E+38 が大きすぎます（6層目の有効上載圧が扱える範囲を超えます）"},
        {"water that holds", 0.0f, -1e36f, 9.81f, 0, ""},
        {"gravity 1e20", 0.0f, 1, 1e20f, 0, "重力加速度 1E+20 が大きすぎます（質量が小さすぎて解析の時間積分で扱えません）"},
        {"gravity 1e20 at 0.01 s", 0.0f, 1, 1e20f, 0.01f, "重力加速度 1E+20 が大きすぎます（質量が小さすぎて解析の時間積分で扱えません）"},
        {"gravity 2.2e7", 0.0f, 1, 2.2e7f, 0.01f, "重力加速度 2.2E+07 が大きすぎます（質量が小さすぎて解析の時間積分で扱えません）"},
        {"gravity 2.1e7", 0.0f, 1, 2.1e7f, 0.01f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::CaseData start = app::CaseData::startValues();
        start.MS = c.MS;
        start.RHOW = c.RHOW;
        start.ACG = c.ACG;
        start.DT = c.DT;
        Editor e(start);
        e.sample();
        const auto failure = e.editor.checkTable();
        if (!*c.message) {
            EXPECT_FALSE(failure) << failure->message;
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, c.message);
        // a setting of the case, not a cell: the caret stays where it is
        EXPECT_EQ(failure->row, 0);
        EXPECT_EQ(failure->col, 0);
    }
}

TEST(Checks, CheckButtonStoresThePendingCellAndPutsTheCaretOnTheFailure) {
    Editor e;
    e.sample();
    // A value still in the box takes part: 0 typed into the thickness of layer 3.
    e.grid.setRow(3);
    e.grid.setCol(2);
    e.editor.focusGrid();
    e.editor.txtGridData = "0";
    e.editor.check();
    ASSERT_EQ(e.box.shown.size(), 1u);
    EXPECT_EQ(e.box.shown[0].text, "3層目の層厚を設定して下さい");
    EXPECT_EQ(e.grid.row(), 3);
    EXPECT_EQ(e.grid.col(), 2);
    // The base's Go, out of view: the grid scrolls to it.
    e.editor.txtGridData = "1.2";
    e.editor.table.EditG0[17] = 0;
    e.editor.check();
    EXPECT_EQ(e.box.shown.back().text, "基盤のGmaxを設定して下さい");
    EXPECT_EQ(e.grid.row(), 17);
    EXPECT_EQ(e.grid.col(), 13);
    EXPECT_EQ(e.grid.topRow(), 8);
    EXPECT_EQ(e.grid.leftCol(), 4);
    EXPECT_EQ(e.editor.boxTop, 630 + 300 * 9);
    e.editor.txtGridData = "51020.41";
    e.editor.check();
    EXPECT_EQ(e.box.shown.back().text, "データエラーはありません");
    EXPECT_EQ(e.committed, app::CaseData::startValues());
}

// A passing profile is committed, step 3 is marked, and the case file is written again at once
// with one folder line that the reader takes back.
TEST(CommitAndClose, CommitsMarksStepThreeAndReSavesTheCaseFile) {
    app::testing::TempFolder dir;
    app::CaseData c = app::CaseData::startValues();
    c.CasePath = (dir / "case1.dat").string();
    c.EngineFolder = dir.path().string() + "/";
    c.WaveFolder = "/waves/";
    c.DataFolder = c.EngineFolder;
    c.StepState = "11000";
    Editor e(c);
    e.sample();
    app::StepMachine machine;
    bool marked = false;
    ASSERT_TRUE(e.editor.closeWithCommit(7, [&] {
        marked = true;
        machine.apply(app::MainEvent::LayerClosed, e.committed.StepState);
    }));
    EXPECT_TRUE(marked);
    EXPECT_TRUE(e.box.shown.empty());
    const app::CaseData& k = e.committed;
    EXPECT_EQ(k.StepState, "11100");
    EXPECT_TRUE(machine.markShown(3));
    EXPECT_TRUE(machine.enabled(app::MainButton::Wave));
    EXPECT_EQ(k.NL, 16);
    EXPECT_EQ(k.Wlay, 6);
    EXPECT_EQ(k.NLW, 11);
    EXPECT_FLOAT_EQ(k.LayG0[17], 51020.41f);
    EXPECT_FLOAT_EQ(k.LayBp[6], 3.1f);
    EXPECT_EQ(k.LayBelowWater[6], 1);
    EXPECT_EQ(k.LayRFType[16], 2);
    // The working copy is cleared.
    EXPECT_EQ(e.editor.table.EditNL, 0);
    EXPECT_FLOAT_EQ(e.editor.table.EditThick[1], 0);

    // The file: the main writer's three folder lines are one line with the wave folder.
    const std::string bytes = app::testing::ReadAll(c.CasePath);
    EXPECT_EQ(bytes, app::caseFileBytes(k, 7, app::CaseFileForm::Editor));
    const auto lines = text::splitLines(bytes);
    const auto mainLines = text::splitLines(app::caseFileBytes(k, 7, app::CaseFileForm::Main));
    EXPECT_EQ(lines.size() + 2, mainLines.size());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "/waves/"), lines.end());
    app::CaseData other = app::CaseData::startValues();
    other.WaveFolder = "/elsewhere/";
    const app::CaseFileRead read = app::readCaseFile(c.CasePath, other);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.ResStepCount, 7);
    EXPECT_EQ(read.caseData.WaveFolder, "/waves/");
    EXPECT_EQ(read.caseData.NL, 16);
    EXPECT_EQ(read.caseData.StepState, "11100");
    EXPECT_EQ(read.caseData.LayThick, k.LayThick);
    EXPECT_EQ(read.caseData.LayBu, k.LayBu);
    EXPECT_EQ(read.caseData.LayROSTRN, k.LayROSTRN);
}

TEST(CommitAndClose, WaveFolderOfTheEngineGivesAnEmptyLineThatKeepsTheReadersFolder) {
    app::testing::TempFolder dir;
    app::CaseData c = app::CaseData::startValues();
    c.CasePath = (dir / "case2.dat").string();
    c.EngineFolder = "/engine/";
    c.WaveFolder = "/engine/";
    Editor e(c);
    e.sample();
    ASSERT_TRUE(e.editor.closeWithCommit(0, {}));
    app::CaseData other = app::CaseData::startValues();
    other.WaveFolder = "/kept/";
    const app::CaseFileRead read = app::readCaseFile(c.CasePath, other);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.caseData.WaveFolder, "/kept/");
}

TEST(CommitAndClose, NoCaseFileYetOrOneThatCannotBeWritten) {
    // A case without a file (a deck import) is committed and nothing is written.
    Editor e;
    e.sample();
    ASSERT_TRUE(e.editor.closeWithCommit(0, {}));
    EXPECT_EQ(e.committed.NL, 16);
    EXPECT_TRUE(e.box.shown.empty());

    // A file that cannot be written: the commit stays, the message names the file.
    app::CaseData c = app::CaseData::startValues();
    c.CasePath = "/nonexistent-folder/x/case.dat";
    Editor f(c);
    f.sample();
    ASSERT_TRUE(f.editor.closeWithCommit(0, {}));
    EXPECT_EQ(f.committed.NL, 16);
    ASSERT_EQ(f.box.shown.size(), 1u);
    EXPECT_NE(f.box.shown[0].text.find("ファイルを保存できませんでした"), std::string::npos);
    EXPECT_NE(f.box.shown[0].text.find(c.CasePath), std::string::npos);

    // A failing check commits nothing and keeps the window open.
    Editor g;
    g.sample();
    g.editor.table.EditBu[9] = 0;
    bool marked = false;
    EXPECT_FALSE(g.editor.closeWithCommit(0, [&] { marked = true; }));
    EXPECT_FALSE(marked);
    EXPECT_EQ(g.committed, app::CaseData::startValues());
    EXPECT_EQ(g.box.shown.back().text, "9層目のBu値を設定して下さい");
}

TEST(CalibrationLink, AidsReadTheCurrentRowAndAdoptIntoItsCells) {
    Editor e;
    e.sample();
    e.grid.setRow(12);
    e.grid.setCol(28);
    e.editor.focusGrid();
    EXPECT_TRUE(e.editor.commands.comCalR);
    const CalRInput r = e.editor.calRInput();
    EXPECT_EQ(r.row, 12);
    EXPECT_EQ(r.col, 28);
    EXPECT_EQ(r.title, "第12層のR20とR5");
    EXPECT_EQ(r.Fc, "27.2");
    EXPECT_EQ(r.N, "17.7");
    EXPECT_EQ(r.SigV, "1.532");  // 15.32 / 10
    EXPECT_EQ(r.D50, "0.35");
    EXPECT_EQ(r.R20, "0.199");
    EXPECT_EQ(r.R5, "0.252");
    e.editor.adoptStrength(12, 28, 0.2345f, 0.3f);
    EXPECT_FLOAT_EQ(e.editor.table.EditR20[12], 0.2345f);
    EXPECT_EQ(e.grid.text(12, 28), "0.235");
    EXPECT_EQ(e.grid.text(12, 29), "0.300");
    EXPECT_EQ(e.editor.txtGridData, "0.235");
    EXPECT_EQ(e.grid.col(), 28);
    // Back in the grid the box commits its text, as it stood on the cell all along.
    e.editor.focusGrid();
    EXPECT_FLOAT_EQ(e.editor.table.EditR20[12], 0.235f);

    e.grid.setCol(31);
    e.editor.focusGrid();
    const KarvelInput k = e.editor.karvelInput();
    EXPECT_EQ(k.Bp, "1.95");
    EXPECT_EQ(k.Bu, "0.12");
    EXPECT_EQ(k.ThetaS, "22.5");
    EXPECT_EQ(k.Phi, "25.3");
    EXPECT_EQ(k.Go, "9501.67");  // Go switch 1: from the confining pressure
    EXPECT_EQ(k.SigV, "15.32");
    e.editor.adoptSimulation(12, 31, KarvelResult{2.5f, 0.15f, 1, 1, 2, 5.0f});
    EXPECT_EQ(e.grid.text(12, 30), "2.500");
    EXPECT_EQ(e.grid.text(12, 31), "0.150");
    EXPECT_EQ(e.editor.txtGridData, "0.150");
    EXPECT_EQ(e.editor.table.EditSimILIQ[12], 2);
    EXPECT_FLOAT_EQ(e.editor.table.EditSimGAMLIQ[12], 5.0f);
    EXPECT_EQ(e.grid.col(), 31);
    EXPECT_EQ(e.grid.row(), 12);
}

}  // namespace
}  // namespace morv::layers
