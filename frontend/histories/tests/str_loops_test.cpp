// Selection, pages, tick labels and export of the stress-strain and stress-path viewer.
#include "histories/str_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/tests/full_folder.h"
#include "text/cp932.h"
#include "text/text_file.h"

namespace morv::histories {
namespace {

namespace fs = std::filesystem;
using report::LoopAxis;

struct TickCase {
    const char* what;
    float resMax;
    LoopAxis axis;
    std::vector<float> values;
    std::vector<const char*> labels;
};

// E = 1.1 x the largest value; 10^(n-1) <= E < 10^n; m the two leading digits snapped by the
// axis's table; ticks v x 10^(n-2) from -m (or 0) to m in steps of m / c.
TEST(LoopTicks, TableOfRoundNumberAxes) {
    const TickCase cases[] = {
        {"stress 50: E 55, n 2, m 50 c 2", 50.0f, LoopAxis::Stress,
         {-50, -25, 0, 25, 50}, {"-50", "-25", "0", "25", "50"}},
        {"stress 12.3: E 13.53, m 13 -> 12, c 3", 12.3f, LoopAxis::Stress,
         {-12, -8, -4, 0, 4, 8, 12}, {"-12", "-8", "-4", "0", "4", "8", "12"}},
        {"stress 0.08: E 0.088, n -1, m 80, two decimals", 0.08f, LoopAxis::Stress,
         {-0.08f, -0.04f, 0, 0.04f, 0.08f}, {"-0.08", "-0.04", "0.00", "0.04", "0.08"}},
        {"stress at the import floor: E 1.1e-5, n -4, m 11 -> 10, six decimals", 0.00001f, LoopAxis::Stress,
         {-1e-5f, -5e-6f, 0, 5e-6f, 1e-5f}, {"-0.000010", "-0.000005", "0.000000", "0.000005", "0.000010"}},
        {"stress 4: E 4.4, n 1, m 44 -> 40 whole numbers", 4.0f, LoopAxis::Stress,
         {-4, -2, 0, 2, 4}, {"-4", "-2", "0", "2", "4"}},
        {"strain 2.5%: E 2.75, n 1, m 27 -> 26, step 13", 2.5f, LoopAxis::Strain,
         {-2.6f, -1.3f, 0, 1.3f, 2.6f}, {"-2.6", "-1.3", "0.0", "1.3", "2.6"}},
        {"strain 0.0004%: n -3, m 40, exponent form", 0.0004f, LoopAxis::Strain,
         {-0.0004f, -0.0002f, 0, 0.0002f, 0.0004f}, {"-4E-4", "-2E-4", "0E0", "2E-4", "4E-4"}},
        {"strain 0.05%: E 0.055, n -1, m 50 -> 40 unmarked", 0.05f, LoopAxis::Strain,
         {-0.04f, -0.02f, 0, 0.02f, 0.04f}, {"-0.04", "-0.02", "0.00", "0.02", "0.04"}},
        {"strain 0.21%: E 0.231, n 0, m 23 -> 22 marked: one decimal more", 0.21f, LoopAxis::Strain,
         {-0.22f, -0.11f, 0, 0.11f, 0.22f}, {"-0.22", "-0.11", "0.00", "0.11", "0.22"}},
        {"sigma'v 150: E 165, n 3, m 16 -> 15, c 5", 150.0f, LoopAxis::SigV,
         {0, 30, 60, 90, 120, 150}, {"0", "30", "60", "90", "120", "150"}},
        {"sigma'v 2: E 2.2, n 1, m 22 -> 20, c 4, one decimal", 2.0f, LoopAxis::SigV,
         {0, 0.5f, 1.0f, 1.5f, 2.0f}, {"0.0", "0.5", "1.0", "1.5", "2.0"}},
        {"sigma'v 0.2: E 0.22, n 0, m 20, two decimals", 0.2f, LoopAxis::SigV,
         {0, 0.05f, 0.1f, 0.15f, 0.2f}, {"0.00", "0.05", "0.10", "0.15", "0.20"}},
        {"sigma'v 5: E 5.5, n 1, m 50: whole ticks with one decimal", 5.0f, LoopAxis::SigV,
         {0, 1, 2, 3, 4, 5}, {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0"}},
        {"sigma'v 0.05: E 0.055, n -1, m 50: two decimals only", 0.05f, LoopAxis::SigV,
         {0, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f}, {"0.00", "0.01", "0.02", "0.03", "0.04", "0.05"}},
        {"sigma'v 80: E 88, n 2, m 80 -> 80, c 4", 80.0f, LoopAxis::SigV,
         {0, 20, 40, 60, 80}, {"0", "20", "40", "60", "80"}},
        {"sigma'v 65: E 71.5, n 2, m 70 -> 60, c 6", 65.0f, LoopAxis::SigV,
         {0, 10, 20, 30, 40, 50, 60}, {"0", "10", "20", "30", "40", "50", "60"}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.what);
        const report::LoopTicks t = LoopTicksOf(c.resMax, c.axis);
        ASSERT_EQ(t.values.size(), c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_NEAR(t.values[i], c.values[i], 1e-6 * std::max(1.0f, std::fabs(c.values.back())));
            EXPECT_EQ(LoopTickLabel(t.values[i], t), c.labels[i]);
        }
        // Every tick lies within the axis: |t| <= 1.1 x the largest value.
        for (float v : t.values) EXPECT_LE(std::fabs(v), 1.1f * c.resMax * 1.000001f);
    }
}

TEST(LoopTicks, AStoreWithoutARunStillGivesFiniteTicks) {
    // Maxima of 0 are taken at the import's floor 0.00001: ticks exist and are finite.
    const report::LoopTicks t = LoopTicksOf(0.0f, LoopAxis::Stress);
    ASSERT_EQ(t.values.size(), 5u);
    EXPECT_FLOAT_EQ(t.values.back(), 1e-5f);
}

// A case of nl layers: layers at or below the water table from `firstWet` on, sand except
// the clay layers listed; each layer 1 m thick.
app::CaseData CaseOf(int nl, int istp, int firstWet, std::vector<int> clay = {}) {
    app::CaseData c;
    c.NL = static_cast<std::int16_t>(nl);
    c.ISTP = static_cast<std::int16_t>(istp);
    for (int i = 1; i <= nl; ++i) {
        c.LayBelowWater[i] = i >= firstWet ? 1 : 0;
        c.LayDepth[i] = static_cast<float>(i);
    }
    for (int i : clay) c.LayIFGEF[i] = 1;
    return c;
}

TEST(LoopSelection, SevenLayersHideFourBoxesAndNeverScroll) {
    const app::CaseData c = CaseOf(7, 1, 3, {5});
    LoopViewState s;
    for (int box = 0; box < kLayerChecks; ++box) {
        const LayerCheck k = LayerCheckOf(s, c, box);
        EXPECT_EQ(k.visible, box <= 6) << box;
        EXPECT_TRUE(k.checked) << "every layer starts selected";
    }
    // Targets: wet (3..7) and not clay (5).
    EXPECT_EQ(LayerCheckOf(s, c, 1).caption, "Layer No.2");
    EXPECT_EQ(LayerCheckOf(s, c, 2).caption, "Layer No.3（液状化対象層）");
    EXPECT_EQ(LayerCheckOf(s, c, 4).caption, "Layer No.5");
    for (int by : {1, 11, -1, -11}) {
        s.scroll(by, c.NL);
        EXPECT_EQ(s.RowOffset, 0) << by;
    }
    s.selectTargetsOnly(c);
    s.rebuildList(7);
    EXPECT_EQ(s.LoopCount, 4);
    EXPECT_EQ(std::vector<int>(s.LoopLayers.begin() + 1, s.LoopLayers.end()), (std::vector<int>{3, 4, 6, 7}));
    EXPECT_EQ(s.pagesOfList(), 1);
    s.selectAll(c.NL);
    s.rebuildList(7);
    EXPECT_EQ(s.LoopCount, 7);
    EXPECT_EQ(s.pagesOfList(), 2);
    EXPECT_EQ(s.rowsOn(1), 5);
    EXPECT_EQ(s.rowsOn(2), 2);
    EXPECT_EQ(s.layerAt(2, 2), 7);
}

TEST(LoopSelection, TwentyLayersScrollToTheLastElevenAndNoFurther) {
    const app::CaseData c = CaseOf(20, 1, 1);
    LoopViewState s;
    s.scroll(11, c.NL);
    EXPECT_EQ(s.RowOffset, 9);  // boxes show layers 10..20
    EXPECT_EQ(LayerCheckOf(s, c, 0).caption, "Layer No.10（液状化対象層）");
    EXPECT_EQ(LayerCheckOf(s, c, 10).caption, "Layer No.20（液状化対象層）");
    s.scroll(1, c.NL);
    EXPECT_EQ(s.RowOffset, 9);
    s.scroll(-1, c.NL);
    EXPECT_EQ(s.RowOffset, 8);
    s.scroll(-11, c.NL);
    EXPECT_EQ(s.RowOffset, 0);
    // A click on box 3 at offset 8 deselects layer 12.
    s.RowOffset = 8;
    s.setChecked(3, false);
    EXPECT_EQ(s.LoopDeselected[12], 1);
    EXPECT_FALSE(LayerCheckOf(s, c, 3).checked);
    s.rebuildList(20);
    EXPECT_EQ(s.LoopCount, 19);
    EXPECT_EQ(s.pagesOfList(), 4);
    EXPECT_EQ(s.layerAt(3, 2), 13);  // position 12 of the list, after 12 fell out
}

TEST(LoopSelection, TotalStressHasNoTargetsSoTargetsOnlyEmptiesTheList) {
    const app::CaseData c = CaseOf(6, 0, 1);
    LoopViewState s;
    s.selectTargetsOnly(c);
    for (int box = 0; box < 6; ++box) {
        EXPECT_EQ(LayerCheckOf(s, c, box).caption.find("液状化対象層"), std::string::npos);
        EXPECT_FALSE(LayerCheckOf(s, c, box).checked);
    }
    s.rebuildList(6);
    EXPECT_EQ(s.LoopCount, 0);
    EXPECT_EQ(s.pagesOfList(), 0);
}

TEST(LoopSelection, PagesOfTenElevenAndNinetyNineLayers) {
    for (auto [n, pages, lastRows] : {std::tuple{10, 2, 5}, {11, 3, 1}, {99, 20, 4}, {1, 1, 1}}) {
        LoopViewState s;
        s.rebuildList(n);
        EXPECT_EQ(s.pagesOfList(), pages) << n;
        EXPECT_EQ(s.rowsOn(pages), lastRows) << n;
    }
}

TEST(LoopSelection, BoxesComeBackWhenTheCaseGainsLayersAndNewLayersWaitForARun) {
    app::CaseData c = CaseOf(3, 1, 1);
    LoopViewState s;
    EXPECT_FALSE(LayerCheckOf(s, c, 5).visible);
    c = CaseOf(12, 1, 1);
    EXPECT_TRUE(LayerCheckOf(s, c, 5).visible);
    EXPECT_TRUE(LayerCheckOf(s, c, 10).visible);
    // The last run held 3 layers: the list keeps to them.
    const app::ResultStore store(3, 10);
    EXPECT_EQ(DrawableLayers(c, store), 3);
    s.rebuildList(DrawableLayers(c, store));
    EXPECT_EQ(s.LoopCount, 3);
    EXPECT_EQ(DrawableLayers(c, app::ResultStore{}), 0);
}

TEST(LoopTexts, StatusAndCaptions) {
    EXPECT_EQ(PageStatus(1, 2), "1/2ページ目");
    EXPECT_EQ(DrawingStatus(3), "3枚目描画中");
    EXPECT_EQ(PrintingStatus(12), "12枚目印刷中");
    EXPECT_EQ(PageTitle(2), "応力ひずみ関係と応力経路 #2");
    app::CaseData c = CaseOf(3, 1, 1);
    c.LayDepth[1] = 0.5f;
    c.LayDepth[2] = 12.25f;
    EXPECT_EQ(DepthRangeText(c, 1), "(0.00～.50m)");
    EXPECT_EQ(DepthRangeText(c, 2), "(0.50～12.25m)");
}

TEST(LoopExport, ValueBlocks) {
    const std::pair<float, const char*> cases[] = {
        {0.5f, " 5.0000E-01,   "}, {-25.0f, "-2.5000E+01,   "}, {0.0f, " 0.0000E+00,   "},
        {-0.0f, " 0.0000E+00,   "}, {98.765f, " 9.8765E+01,   "}, {1.5e-5f, " 1.5000E-05,   "},
        {-0.00123f, "-1.2300E-03,   "}, {1234.5f, " 1.2345E+03,   "},
    };
    for (auto [v, want] : cases) {
        std::string out;
        AppendExportValue(out, v);
        EXPECT_EQ(out, want) << v;
        EXPECT_EQ(out.size(), 15u);
    }
}

// A store of 3 layers and 3 stored steps; kinds 4 (stress), 5 (strain) and 6 (sigma'v) of
// layers 1 and 3 are those of the fixtures; layer 2 is deselected; the case has a fourth layer
// that the run does not hold.
struct ExportFixture {
    app::CaseData c = CaseOf(4, 1, 1);
    app::ResultStore store{3, 3};
    LoopViewState s;
    ExportFixture() {
        set(1, {0.5f, -0.00123f, 0.0f}, {-25.0f, 0.0f, 12.5f}, {100.0f, 98.765f, 0.0001f});
        set(2, {9, 9, 9}, {9, 9, 9}, {9, 9, 9});
        set(3, {1.5e-5f, 2.0f, -3.0f}, {0.0f, -0.5f, 1234.5f}, {250.0f, 37.5f, 3.75f});
        s.LoopDeselected[2] = 1;
    }
    void set(int layer, std::array<float, 3> strain, std::array<float, 3> stress, std::array<float, 3> sigv) {
        const int rows = store.layers() + 1;
        for (int j = 1; j <= 3; ++j) {
            float* v = store.slotValues(j);
            v[(app::ResStress - 1) * rows + layer - 1] = stress[j - 1];
            v[(app::ResStrain - 1) * rows + layer - 1] = strain[j - 1];
            v[(app::ResSigV - 1) * rows + layer - 1] = sigv[j - 1];
        }
    }
};

std::string Bytes(const fs::path& p) {
    std::string b;
    EXPECT_TRUE(text::readFileBytes(p, b)) << p;
    return b;
}

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("str_export_" + std::to_string(::getpid()) + "_" +
                                            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TEST(LoopExport, FilesMatchTheFixturesByteForByte) {
    ExportFixture f;
    TempDir dir;
    ASSERT_TRUE(WriteLoopExport(dir.path, f.s, f.c, f.store));
    EXPECT_EQ(Bytes(dir.path / "G-T.out"), Bytes(fs::path(MORV_TEST_DATA) / "G-T.out"));
    EXPECT_EQ(Bytes(dir.path / "S-T.out"), Bytes(fs::path(MORV_TEST_DATA) / "S-T.out"));
    // Two layers: headers of 56 and 60 bytes (52 and 56 characters; a Greek letter is two
    // bytes), data lines of 60, each line ending in CR LF.
    std::vector<std::string> lines;
    ASSERT_TRUE(text::readRawLines(dir.path / "G-T.out", lines));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), 56u);
    EXPECT_EQ(lines[1].size(), 60u);
    ASSERT_TRUE(text::readRawLines(dir.path / "S-T.out", lines));
    EXPECT_EQ(lines[0].size(), 60u);
    EXPECT_EQ(lines[3].size(), 60u);
}

TEST(LoopExport, NoLayerGivesEmptyLinesAndNoStepGivesTheHeaderAlone) {
    ExportFixture f;
    TempDir dir;
    for (int i = 1; i <= 4; ++i) f.s.LoopDeselected[static_cast<std::size_t>(i)] = 1;
    ASSERT_TRUE(WriteLoopExport(dir.path, f.s, f.c, f.store));
    EXPECT_EQ(Bytes(dir.path / "G-T.out"), "\r\n\r\n\r\n\r\n");
    f.s.LoopDeselected[1] = 0;
    f.store.setResStepCount(0);
    ASSERT_TRUE(WriteLoopExport(dir.path, f.s, f.c, f.store));
    EXPECT_EQ(text::fromCp932(Bytes(dir.path / "S-T.out")), "        σ#01,        τ#01,  \r\n");
}

TEST(LoopExport, AFolderThatCannotBeWrittenIsReportedAndLeavesNoFile) {
    ExportFixture f;
    TempDir dir;
    const fs::path missing = dir.path / "no such folder";
    const text::FileResult r = WriteLoopExport(missing, f.s, f.c, f.store);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(fs::exists(missing / "G-T.out"));
    EXPECT_FALSE(fs::exists(missing / "S-T.out"));
}

// The pair written on a disk with room for part of it, as a table of free amounts: no room, a
// few KiB, all of "G-T.out" but its last page, exactly "G-T.out" (room for it alone), "G-T.out"
// and half of "S-T.out", all of both but the last page. The result names the file that did not
// fit, the first one written that found no room: "G-T.out" while it does not fit alone,
// "S-T.out" once it does. Both stay whole or absent: new files are not created, earlier files of
// the names keep their bytes, and nothing else is left in the folder. The store holds 2 layers
// and 400 steps, so that each file fills several 4 KiB pages of the disk.
TEST(LoopExport, OnAFullDiskTheFileThatDidNotFitIsNamedAndBothStayWholeOrAbsent) {
    constexpr int kSteps = 400;
    app::ResultStore store{2, kSteps};
    for (int j = 1; j <= kSteps; ++j) {
        float* v = store.slotValues(j);
        for (const int kind : {app::ResStress, app::ResStrain, app::ResSigV})
            for (int layer = 1; layer <= 2; ++layer) v[(kind - 1) * 3 + layer - 1] = 0.25f * static_cast<float>(j * kind);
    }
    const app::CaseData c = CaseOf(2, 1, 1);
    const LoopViewState s;
    TempDir dir;
    // the whole pair, where there is room: 58 + 400 x 62 and 62 + 400 x 62 bytes
    const fs::path roomy = dir.path / "roomy";
    fs::create_directories(roomy);
    ASSERT_TRUE(WriteLoopExport(roomy, s, c, store));
    const std::uintmax_t loopBytes = fs::file_size(roomy / kLoopFileName), pathBytes = fs::file_size(roomy / kPathFileName);
    ASSERT_EQ(loopBytes, 58u + kSteps * 62u);
    ASSERT_EQ(pathBytes, 62u + kSteps * 62u);
    constexpr std::size_t kPage = 4096;
    auto pages = [](std::uintmax_t bytes) { return (bytes + kPage - 1) / kPage * kPage; };
    const std::size_t loopRoom = pages(loopBytes), bothRoom = pages(loopBytes) + pages(pathBytes);
    const std::size_t rooms[] = {0, 2 * kPage, loopRoom - kPage, loopRoom, loopRoom + pages(pathBytes / 2),
                                 bothRoom - kPage};

    app::testing::FullFolder disk(dir.path / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string earlier = "an earlier file of one's own\r\n";
    for (const bool replacing : {false, true}) {
        for (const std::size_t room : rooms) {
            SCOPED_TRACE(std::string(replacing ? "over earlier files" : "new files") + ", room " + std::to_string(room) +
                         " for " + std::to_string(loopBytes) + " + " + std::to_string(pathBytes));
            for (const char* name : {kLoopFileName, kPathFileName}) {
                fs::remove(disk.path() / name);
                if (replacing) std::ofstream(disk.path() / name, std::ios::binary) << earlier;
            }
            disk.fill(room);
            ASSERT_EQ(disk.room(), room);
            std::set<std::string> before;
            for (const auto& e : fs::directory_iterator(disk.path())) before.insert(e.path().filename().string());
            const text::FileResult r = WriteLoopExport(disk.path(), s, c, store);
            EXPECT_FALSE(r.ok);
            const char* didNotFit = room < loopRoom ? kLoopFileName : kPathFileName;
            EXPECT_EQ(r.error, "ファイルに書き込めません: " + (disk.path() / didNotFit).string());
            EXPECT_EQ(r.why, std::errc::no_space_on_device);
            std::set<std::string> after;
            for (const auto& e : fs::directory_iterator(disk.path())) after.insert(e.path().filename().string());
            EXPECT_EQ(after, before);
            if (replacing) {
                for (const char* name : {kLoopFileName, kPathFileName}) EXPECT_EQ(Bytes(disk.path() / name), earlier) << name;
            }
        }
    }
    // with room for both: the pair as it is written where there is room
    for (const char* name : {kLoopFileName, kPathFileName}) fs::remove(disk.path() / name);
    disk.fill(bothRoom);
    ASSERT_TRUE(WriteLoopExport(disk.path(), s, c, store));
    for (const char* name : {kLoopFileName, kPathFileName}) EXPECT_EQ(Bytes(disk.path() / name), Bytes(roomy / name)) << name;
}

}  // namespace
}  // namespace morv::histories
