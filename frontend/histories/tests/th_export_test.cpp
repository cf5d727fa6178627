// th_export_test.cpp - "wave.out", the histories of the shown page as a comma-separated table.
#include <gtest/gtest.h>

#include "app/tests/temp_folder.h"
#include "histories/tests/th_fixture.h"

namespace morv::histories {
namespace {

namespace fs = std::filesystem;
using app::testing::ReadAll;
using app::testing::TempFolder;
using testing::SmallRun;

const fs::path kData = MORV_TEST_DATA;
const fs::path kAppData = MORV_APP_TEST_DATA;

TEST(WaveExport, PageOfEveryChannelKindMatchesTheSelectedWavesTable) {
    // The hand-checked selected-waves table of the two-layer fixture, whose columns are ACC of
    // layer 1, VEL of the base, DIS of layer 1, DIS of the base (absolute), STRS of layer 2,
    // STRN of layer 1 and PWPR of layer 1: a page holding these channels in this order writes
    // the same bytes.
    app::ResultStore store;
    app::DepthScale depth;
    app::TimeHistoryImport in;
    in.file = kAppData / "F20_two_layers.txt";
    in.nl = 2;
    in.iwdiv = 2;
    in.layDepth = {0.0f, 3.0f, 7.5f};
    in.layMidDepth = {0.0f, 1.5f, 5.25f};
    ASSERT_TRUE(app::ImportTimeHistories(in, store, depth).ok());
    app::CaseData c;
    c.NL = 2;
    c.NDATA = 5;
    c.DT = 0.02f;
    report::WavePagePlan plan;
    plan.PageCount = 1;
    plan.PageWaves[1] = 7;
    const int channels[7] = {11, 38, 13, 33, 24, 15, 17};
    for (int s = 0; s < 7; ++s) plan.PageChannel[1][static_cast<std::size_t>(s + 1)] = static_cast<std::int16_t>(channels[s]);
    WaveViewer v(c, store, plan);
    TempFolder tmp;
    ASSERT_TRUE(v.WriteShownPage(tmp / "wave.out"));
    EXPECT_EQ(ReadAll(tmp / "wave.out"), ReadAll(kAppData / "ResultW_two_layers.out"));
}

TEST(WaveExport, OneFilterForHeaderAndLines) {
    // Slots: ACC of layer 1, an empty slot, PWPR of layer 1 (pressures 1, 2, 3 over a largest
    // effective vertical stress of 10), a channel of row 9 that no longer exists and a digit
    // that names no history: only the first and the third make columns, in header and lines.
    SmallRun r(1, 3, 0.5f);
    r.set(app::ResAcc, 1, 1, 0.01f);
    r.set(app::ResAcc, 1, 2, -0.02f);
    r.set(app::ResAcc, 1, 3, 0.005f);
    for (int j = 1; j <= 3; ++j) r.set(app::ResExcessPwp, 1, j, static_cast<float>(j));
    r.setMax(app::ResSigV, 1, 10.0f);
    r.onePage({11, 0, 17, 91, 12});
    WaveViewer v(r.c, r.store, r.plan);
    TempFolder tmp;
    ASSERT_TRUE(v.WriteShownPage(tmp / "wave.out"));
    EXPECT_EQ(ReadAll(tmp / "wave.out"), ReadAll(kData / "wave_two_columns.out"));

    // A page of empty slots: the time alone.
    r.onePage({0, 0});
    ASSERT_TRUE(v.WriteShownPage(tmp / "wave.out"));
    EXPECT_EQ(ReadAll(tmp / "wave.out"), "   time(s)\r\n 0.0000E+0\r\n 5.0000E-1\r\n 1.0000E+0\r\n");
}

TEST(WaveExport, FailureIsReportedAndAnOlderFileStays) {
    SmallRun r(1, 3, 0.5f);
    r.onePage({11});
    WaveViewer v(r.c, r.store, r.plan);
    TempFolder tmp;
    EXPECT_FALSE(v.WriteShownPage(tmp / "missing-folder" / "wave.out"));
    // A folder standing where the file should go cannot be replaced.
    fs::create_directories(tmp / "wave.out");
    EXPECT_FALSE(v.WriteShownPage(tmp / "wave.out"));
    EXPECT_TRUE(fs::is_directory(tmp / "wave.out"));
}

}  // namespace
}  // namespace morv::histories
