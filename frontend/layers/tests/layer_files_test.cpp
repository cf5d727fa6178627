// Tests of the layer CSV and of "layer.dat", without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "app/tests/temp_folder.h"
#include "layers/layer_editor.h"
#include "layers/tests/sample_editor.h"
#include "text/text_file.h"

namespace morv::layers {
namespace {

using platform::GridModel;

using Editor = testing::SampleEditor;

// The open and save commands move the program's current folder to the file's folder; a test
// puts it back before its temporary folder goes.
struct KeepCurrentFolder {
    std::filesystem::path here = std::filesystem::current_path();
    ~KeepCurrentFolder() { std::filesystem::current_path(here); }
};

#define EXPECT_ROWS_EQ(a, b, arr, n)                                 \
    for (int i = 1; i <= (n); ++i) EXPECT_EQ((a).arr[i], (b).arr[i]) << #arr << " row " << i

// Written and read back, the sample keeps every value the file carries; what it does not carry
// (the models, r and alpha, the simulation settings) stays as the copy held it.
TEST(LayerCsv, SampleSurvivesWritingAndReading) {
    app::testing::TempFolder dir;
    Editor a;
    a.sample();
    const auto path = dir / "sample.csv";
    ASSERT_TRUE(text::writeFileAtomically(path, layerCsvBytes(a.editor.table)));

    Editor b;  // the start values: 2 layers
    b.editor.table.EditSimNSUB[3] = 4;
    const auto error = b.editor.readLayerCsv(path);
    ASSERT_FALSE(error) << *error;
    const LayerTable& s = a.editor.table;
    const LayerTable& t = b.editor.table;
    EXPECT_EQ(t.EditNL, 16);
    EXPECT_EQ(t.EditWlay, 6);
    EXPECT_EQ(t.EditNLW, 11);
    EXPECT_EQ(b.editor.txtNlay, "16");
    EXPECT_EQ(b.editor.txtWlay, "6");
    EXPECT_EQ(b.grid.rows(), 18);
    for (int i = 1; i <= 17; ++i) EXPECT_EQ(t.EditBelowWater[i], i >= 6 ? 1 : 0);
    EXPECT_ROWS_EQ(s, t, EditDepth, 16);
    EXPECT_ROWS_EQ(s, t, EditThick, 16);
    EXPECT_ROWS_EQ(s, t, EditMidDepth, 16);
    EXPECT_ROWS_EQ(s, t, EditGamma, 17);
    EXPECT_ROWS_EQ(s, t, EditSigV, 16);
    EXPECT_ROWS_EQ(s, t, EditSigM, 16);
    EXPECT_ROWS_EQ(s, t, EditVs, 17);
    EXPECT_ROWS_EQ(s, t, EditG0, 17);
    EXPECT_ROWS_EQ(s, t, EditN, 16);
    EXPECT_ROWS_EQ(s, t, EditFc, 17);
    EXPECT_ROWS_EQ(s, t, EditD50, 17);
    EXPECT_ROWS_EQ(s, t, EditMv, 16);
    EXPECT_ROWS_EQ(s, t, EditPerm, 16);
    EXPECT_ROWS_EQ(s, t, EditRefStrain, 16);
    EXPECT_ROWS_EQ(s, t, EditTauF, 16);
    EXPECT_ROWS_EQ(s, t, EditPhi, 16);
    EXPECT_ROWS_EQ(s, t, EditThetaS, 16);
    EXPECT_ROWS_EQ(s, t, EditR20, 16);
    EXPECT_ROWS_EQ(s, t, EditR5, 16);
    EXPECT_ROWS_EQ(s, t, EditBp, 16);
    EXPECT_ROWS_EQ(s, t, EditBu, 16);
    EXPECT_ROWS_EQ(s, t, EditIFGST, 17);
    EXPECT_ROWS_EQ(s, t, EditIFGEF, 17);
    EXPECT_ROWS_EQ(s, t, EditG0Mode, 16);
    EXPECT_ROWS_EQ(s, t, EditCA, 16);
    EXPECT_ROWS_EQ(s, t, EditCB, 16);
    EXPECT_ROWS_EQ(s, t, EditCC, 16);
    // Go from the confining pressure is computed again: layer 12 gives the sample's 9501.67.
    EXPECT_NEAR(t.EditG0Conf[12], 9501.67, 0.01);
    EXPECT_EQ(t.EditSimNSUB[3], 4);
    EXPECT_EQ(b.grid.text(17, 13), "51020.41");
    EXPECT_EQ(b.grid.text(17, 7), "500");
}

TEST(LayerCsv, LayoutOfTheLines) {
    Editor a;
    a.sample();
    const auto lines = text::splitLines(layerCsvBytes(a.editor.table));
    ASSERT_EQ(lines.size(), 3u + 16u + 1u);
    // 16 in the first print zone, 6 at column 15.
    EXPECT_EQ(lines[0], " 16            6 ");
    EXPECT_EQ(lines[2], ",(m),(m),(m),(g/cm3),\x83\xd0v'(tf/m2),\x83\xd0m'(tf/m2),(m/s),(tf/m2),,(%),(mm),mv(cm2/kgf),"
                        "k(m/s),\x83\xc1(%),(tf/m2),\x83\xd3(\x93x),\x83\xc6s(\x93x),,,,");
    // Layer 1: 28 fields; theta_s at the start of the next print zone.
    const std::string& l1 = lines[3];
    EXPECT_EQ(std::count(l1.begin(), l1.end(), ','), 27);
    EXPECT_EQ(l1.rfind(" 1 , 1.2 , 1.2 , .6 , 1.65 , .99 , .66 , 140 , 3300 , 8 , 76.9 , .015 , .000715 , 0 , .10521 , 3.472 , 74.1 ,", 0), 0u);
    const std::size_t theta = l1.find(" 72 ");
    ASSERT_NE(theta, std::string::npos);
    EXPECT_EQ(theta % 14, 0u);
    EXPECT_EQ(l1.substr(theta), " 72 , 0 , 0 , 0 , 0 , 0 , 1 , 0 , 0 , 2.17 , .4 ");
    EXPECT_EQ(lines[19], " 17 ,-,-,-, 2 ,-,-, 500 , 51020.41 ,-, 0 , 0 ,-,-,-,-,-,-,-,-,-,-, 0 , 1 ");
}

TEST(LayerCsv, ReadingThreeLayersColoursTheRowsBelowTheWaterTable) {
    app::testing::TempFolder dir;
    const std::string csv =
        " 3            2 \r\nnames\r\nunits\r\n"
        " 1 , 1 , 1 , .5 , 1.8 , .9 , .6 , 150 , 4132.65 , 5 , 10 , .2 , 1E-03 , 1E-05 , .1 , 3 , 30 ,           26.8 , .2 , .254 , 3 , .2 , 0 , 0 , 0 , 0 , 2.17 , .4 \r\n"
        " 2 , 2 , 1 , 1.5 , 1.8 , 1.7 , 1.1 , 150 , 4132.65 , 5 , 10 , .2 , 1E-03 , 1E-05 , .1 , 3 , 30 ,           26.8 , .2 , .254 , 3 , .2 , 0 , 0 , 0 , 0 , 2.17 , .4 \r\n"
        " 3 , 3 , 1 , 2.5 , 1.8 , 2.5 , 1.7 , 150 , 4132.65 , 5 , 10 , .2 , 1E-03 , 1E-05 , .1 , 3 , 30 ,           26.8 , .2 , .254 , 3 , .2 , 0 , 0 , 0 , 0 , 2.17 , .4 \r\n"
        " 4 ,-,-,-, 2 ,-,-, 400 , 32653.06 ,-, 0 , 0 ,-,-,-,-,-,-,-,-,-,-, 0 , 1 \r\n";
    ASSERT_TRUE(text::writeFileAtomically(dir / "three.csv", csv));
    Editor e;
    ASSERT_FALSE(e.editor.readLayerCsv(dir / "three.csv"));
    EXPECT_EQ(e.grid.rows(), 5);
    EXPECT_EQ(e.grid.shownBackColor(1, 0), GridModel::kDefaultFixedColor);
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(e.grid.shownBackColor(r, 0), kBelowWaterColor) << r;
    EXPECT_FLOAT_EQ(e.editor.table.EditThetaS[2], 26.8f);
    EXPECT_FLOAT_EQ(e.editor.table.EditG0[4], 32653.06f);
    EXPECT_EQ(e.editor.table.EditNLW, 2);
}

// A file that is refused leaves the working copy and the grid as they were.
TEST(LayerCsv, DamagedFilesChangeNothing) {
    app::testing::TempFolder dir;
    const KeepCurrentFolder keep;
    Editor a;
    a.sample();
    const std::string good = layerCsvBytes(a.editor.table);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string letters = good;
    letters.replace(letters.find(" 1.65 "), 6, " abc ");
    std::string tooMany = good;
    tooMany.replace(0, 3, " 150");
    std::string none = good;
    none.replace(0, 3, " 0 ");
    std::string minus = good;
    minus.replace(minus.find(" 3300 "), 6, "-");
    for (const Case& k : {Case{"ends early", good.substr(0, good.size() / 2)}, Case{"letters", letters},
                          Case{"150 layers", tooMany}, Case{"no layers", none}, Case{"a dash in a layer line", minus},
                          Case{"empty", ""}}) {
        SCOPED_TRACE(k.what);
        Editor e;
        e.grid.setRow(1);
        e.grid.setCol(4);
        e.editor.focusGrid();
        const LayerTable before = e.editor.table;
        const std::string cell = e.grid.text(1, 4);
        ASSERT_TRUE(text::writeFileAtomically(dir / "bad.csv", k.bytes));
        platform::ScriptedFileDialog dialog;
        dialog.setNextFile((dir / "bad.csv").string());
        EXPECT_FALSE(e.editor.openCsv(dialog, "/opt/morv"));
        ASSERT_EQ(e.box.shown.size(), 1u);
        EXPECT_EQ(e.box.shown[0].text.rfind("CSVファイルを読み込めませんでした", 0), 0u);
        EXPECT_EQ(e.editor.table.EditNL, before.EditNL);
        EXPECT_EQ(e.editor.table.EditGamma, before.EditGamma);
        EXPECT_EQ(e.grid.rows(), 4);
        EXPECT_EQ(e.grid.text(1, 4), cell);
    }
}

TEST(LayerCsv, OpenAndSaveCommandsAndTheirDialog) {
    app::testing::TempFolder dir;
    const KeepCurrentFolder keep;
    Editor a;
    a.sample();
    platform::ScriptedFileDialog dialog;
    dialog.setNextCancel();
    EXPECT_FALSE(a.editor.saveCsv(dialog));
    dialog.setNextFile((dir / "out.csv").string());
    ASSERT_TRUE(a.editor.saveCsv(dialog));
    EXPECT_TRUE(dialog.shown.back().overwritePrompt);

    Editor b;
    platform::ScriptedFileDialog open;
    open.setNextFile((dir / "out.csv").string());
    ASSERT_TRUE(b.editor.openCsv(open, "/opt/morv"));
    EXPECT_EQ(open.shown[0].filter, "CSVファイル (*.csv)|*.csv|全てのファイル|*.*|");
    EXPECT_EQ(open.shown[0].initialFolder, "/opt/morv");
    EXPECT_EQ(open.filter, "全てのファイル|*.*|");
    EXPECT_EQ(b.editor.table.EditNL, 16);
    EXPECT_TRUE(b.box.shown.empty());
    EXPECT_EQ(std::filesystem::current_path(), dir.path());
}

// The sample as fixed-width cards, compared with a file made from the sample's table by hand.
TEST(LayerDat, SampleMatchesTheFixture) {
    Editor a;
    a.sample();
    EXPECT_EQ(layerDatBytes(a.editor.table), app::testing::Fixture("layer_sample.dat"));
}

TEST(LayerDat, WrittenWhereTheUserChoosesNeverBesideTheProgram) {
    app::testing::TempFolder dir;
    std::filesystem::create_directory(dir / "program");
    Editor a;
    a.sample();
    a.committed.DataFolder = (dir / "data").string();
    platform::ScriptedFileDialog dialog;
    dialog.setNextFile((dir / "program" / "layer.dat").string());
    dialog.setNextFile((dir / "layer.dat").string());
    ASSERT_TRUE(a.editor.saveLayerDat(dialog, dir / "program"));
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(dialog.shown[0].fileName, "layer.dat");
    EXPECT_EQ(dialog.shown[0].initialFolder, (dir / "data").string());
    EXPECT_EQ(a.box.shown.at(0).text, "アプリケーションのあるフォルダには保存できません");
    EXPECT_FALSE(std::filesystem::exists(dir / "program" / "layer.dat"));
    EXPECT_EQ(app::testing::ReadAll(dir / "layer.dat"), layerDatBytes(a.editor.table));
    // A value too large for its picture widens its field: Go 1234567 in "000000.000".
    a.editor.table.EditG0[1] = 1234567;
    const auto lines = text::splitLines(layerDatBytes(a.editor.table));
    EXPECT_EQ(lines[0].substr(70), "1234567.000");
}

// "ﾌｧｲﾙに保存" (layer.dat, whose menu item is never enabled) shares the editor's dialog with the
// CSV commands. When it stops after its dialog - cancelled, cancelled after the program's folder
// was refused, a value the file cannot carry refused, a folder that does not exist - it leaves the
// dialog as it found it: the next "CSVﾌｧｲﾙに保存" proposes the CSV in use, with no starting folder
// of its own, and the layer.dat of the try is as it was. Once it wrote its file, the dialog keeps
// that name.
TEST(LayerDat, ASaveThatStopsLeavesTheSharedDialogAsItFoundIt) {
    struct Row {
        const char* what;
        std::vector<const char*> answers;  // in the folder of the test; none: a cancel
        bool infinite;                     // Go of layer 1 not a finite number
        std::size_t told;
        bool written;
    };
    const Row rows[] = {
        {"cancelled", {nullptr}, false, 0, false},
        {"the program's folder refused, then cancelled", {"program/layer.dat", nullptr}, false, 1, false},
        {"a value refused", {"layer.dat"}, true, 1, false},
        {"a folder that does not exist", {"no such folder/layer.dat"}, false, 1, false},
        {"written", {"layer.dat"}, false, 0, true},
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        app::testing::TempFolder dir;
        std::filesystem::create_directory(dir / "program");
        const KeepCurrentFolder keep;
        Editor a;
        a.sample();
        a.committed.DataFolder = (dir / "data").string();
        platform::ScriptedFileDialog dialog;
        dialog.setNextFile((dir / "layers.csv").string());
        ASSERT_TRUE(a.editor.saveCsv(dialog));
        app::testing::WriteAll(dir / "layer.dat", "old");
        if (row.infinite) a.editor.table.EditG0[1] = inf;

        for (const char* answer : row.answers)
            if (answer)
                dialog.setNextFile((dir.path() / answer).string());
            else
                dialog.setNextCancel();
        EXPECT_EQ(a.editor.saveLayerDat(dialog, dir / "program"), row.written);
        EXPECT_EQ(a.box.shown.size(), row.told);
        EXPECT_EQ(app::testing::ReadAll(dir / "layer.dat") == "old", !row.written);
        EXPECT_FALSE(std::filesystem::exists(dir / "program" / "layer.dat"));

        dialog.setNextCancel();
        EXPECT_FALSE(a.editor.saveCsv(dialog));
        const platform::ScriptedFileDialog::Shown& next = dialog.shown.back();
        EXPECT_EQ(next.fileName, (dir / (row.written ? "layer.dat" : "layers.csv")).string());
        EXPECT_EQ(next.initialFolder, row.written ? (dir / "data").string() : "");
        EXPECT_EQ(next.filter, "");
        EXPECT_TRUE(next.overwritePrompt);
    }
}

using Real = LayerTable::RealRows LayerTable::*;

// Neither layer file is written with a value that is not a finite number: the CSV reader
// refuses one, and "layer.dat" is a deck the engine reads. Each real column of the grid, too
// large to hold in layer 7 (sand below the water table, tau_f given) or in the base row, is
// refused by the writer whose file carries it, with its name and row; a file that was there
// stays as it was. A writer whose file does not carry the value writes, and the CSV reads back.
TEST(LayerFiles, WritersRefuseNumbersTheirReadersRefuse) {
    const float inf = std::numeric_limits<float>::infinity();
    const Real notInCsv[] = {&LayerTable::EditROBETA, &LayerTable::EditROSTRN};
    const Real inDat[] = {&LayerTable::EditThick, &LayerTable::EditGamma, &LayerTable::EditTauF, &LayerTable::EditG0,
                          &LayerTable::EditPerm,  &LayerTable::EditBp,    &LayerTable::EditMv,   &LayerTable::EditThetaS,
                          &LayerTable::EditBu};
    const Real baseInCsv[] = {&LayerTable::EditGamma, &LayerTable::EditVs, &LayerTable::EditG0, &LayerTable::EditFc,
                              &LayerTable::EditD50};
    const Real baseInDat[] = {&LayerTable::EditGamma, &LayerTable::EditG0};
    auto among = [](Real a, std::span<const Real> list) { return std::find(list.begin(), list.end(), a) != list.end(); };
    app::testing::TempFolder dir;
    const KeepCurrentFolder keep;
    const std::pair<Real, const char*> columns[] = {
        {&LayerTable::EditThick, "層厚"},          {&LayerTable::EditDepth, "下端深度"},
        {&LayerTable::EditMidDepth, "中央深度"},   {&LayerTable::EditGamma, "単位体積重量"},
        {&LayerTable::EditSigV, "有効上載圧"},     {&LayerTable::EditSigM, "平均有効主応力"},
        {&LayerTable::EditVs, "Vs"},               {&LayerTable::EditCA, "CA値"},
        {&LayerTable::EditCB, "CB値"},             {&LayerTable::EditCC, "CC値"},
        {&LayerTable::EditG0, "Gmax"},             {&LayerTable::EditN, "平均Ｎ値"},
        {&LayerTable::EditFc, "細粒分含有率"},     {&LayerTable::EditD50, "Ｄ50"},
        {&LayerTable::EditMv, "体積圧縮係数"},     {&LayerTable::EditPerm, "透水係数"},
        {&LayerTable::EditRefStrain, "基準ひずみ"}, {&LayerTable::EditTauF, "τf"},
        {&LayerTable::EditPhi, "内部摩擦角"},      {&LayerTable::EditThetaS, "変相角"},
        {&LayerTable::EditROBETA, "ｒ値"},         {&LayerTable::EditROSTRN, "α値"},
        {&LayerTable::EditR20, "Ｒ20"},            {&LayerTable::EditR5, "Ｒ5"},
        {&LayerTable::EditBp, "Bp値"},             {&LayerTable::EditBu, "Bu値"},
    };
    for (const auto& [values, name] : columns) {
        for (int row : {7, 17}) {
            SCOPED_TRACE(std::string(name) + " row " + std::to_string(row));
            const bool base = row == 17;
            const bool csv = base ? among(values, baseInCsv) : !among(values, notInCsv);
            const bool dat = base ? among(values, baseInDat) : among(values, inDat);
            Editor a;
            a.sample();
            (a.editor.table.*values)[row] = row % 2 ? -inf : inf;
            const std::string refusal = (base ? std::string("基盤の") : "7層目の") + name + "が有限の数値ではありません（" +
                                        (row % 2 ? "-Inf" : "Inf") + "）";
            const std::filesystem::path csvFile = dir / "layers.csv", datFile = dir / "layer.dat";
            app::testing::WriteAll(csvFile, "old");
            app::testing::WriteAll(datFile, "old");

            platform::ScriptedFileDialog dialog;
            dialog.setNextFile(csvFile.string());
            EXPECT_EQ(a.editor.saveCsv(dialog), !csv);
            dialog.setNextFile(datFile.string());
            EXPECT_EQ(a.editor.saveLayerDat(dialog, dir / "program"), !dat);
            std::vector<std::string> told;
            for (const auto& m : a.box.shown) told.push_back(m.text);
            std::vector<std::string> expected;
            if (csv) expected.push_back("ファイルを保存できませんでした\r\n" + csvFile.string() + "\r\n" + refusal);
            if (dat) expected.push_back("ファイルを保存できませんでした\r\n" + datFile.string() + "\r\n" + refusal);
            EXPECT_EQ(told, expected);
            EXPECT_EQ(app::testing::ReadAll(csvFile) == "old", csv);
            EXPECT_EQ(app::testing::ReadAll(datFile) == "old", dat);
            if (!csv) {
                Editor b;
                EXPECT_EQ(b.editor.readLayerCsv(csvFile), std::nullopt);
            }
        }
    }
}

// Neither layer file is written with depths that lost their steps or an overburden the analysis
// cannot hold down the column (layer.dat is a deck the engine reads; the CSV is read back into
// the editor): the writers judge the sums as the checks do and name the layer and column; a file
// that was there stays. A table still being made (a layer with no thickness yet) is written.
// In the sample: layer 2 of 1e7 m leaves layer 3's bottom depth at 10000002.6, written as
// 1.000000E+07 like the one above it; layer 2 at 3e38 tf/m3 loads its own middle with
// 0.6 x 3e38 tf/m2, beyond what the results hold in kN/m2 (3.47e37 tf/m2); the last layer of
// 8e37 m loads its middle with 18.8 + 0.85 x 4e37 = 3.4e37 tf/m2 and fits.
TEST(LayerFiles, WritersRefuseSumsDownTheColumnThatDoNotFit) {
    const struct {
        const char* what;
        Real values;
        int row;
        float v;
        const char* refusal;  // nothing: written
    } cases[] = {
        {"thickness of layer 2", &LayerTable::EditThick, 2, 1e7f,
         "3層目の層厚が上の層までの深度に比べて小さすぎます（下端深度が深くなりません）"},
        {"unit weight of layer 2", &LayerTable::EditGamma, 2, 3e38f, "2層目の単位体積重量が大きすぎます（有効上載圧が扱える範囲を超えます）"},
        {"thickness of the last layer", &LayerTable::EditThick, 16, 8e37f, nullptr},
        {"no thickness yet in layer 4", &LayerTable::EditThick, 4, 0.0f, nullptr},
    };
    app::testing::TempFolder dir;
    const KeepCurrentFolder keep;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editor a;
        a.sample();
        (a.editor.table.*c.values)[c.row] = c.v;
        const std::filesystem::path csvFile = dir / "layers.csv", datFile = dir / "layer.dat";
        app::testing::WriteAll(csvFile, "old");
        app::testing::WriteAll(datFile, "old");
        platform::ScriptedFileDialog dialog;
        dialog.setNextFile(csvFile.string());
        EXPECT_EQ(a.editor.saveCsv(dialog), !c.refusal);
        dialog.setNextFile(datFile.string());
        EXPECT_EQ(a.editor.saveLayerDat(dialog, dir / "program"), !c.refusal);
        std::vector<std::string> told;
        for (const auto& m : a.box.shown) told.push_back(m.text);
        std::vector<std::string> expected;
        if (c.refusal)
            for (const auto& f : {csvFile, datFile})
                expected.push_back("ファイルを保存できませんでした\r\n" + f.string() + "\r\n" + c.refusal);
        EXPECT_EQ(told, expected);
        EXPECT_EQ(app::testing::ReadAll(csvFile) == "old", c.refusal != nullptr);
        EXPECT_EQ(app::testing::ReadAll(datFile) == "old", c.refusal != nullptr);
    }
}

}  // namespace
}  // namespace morv::layers
