// th_export_test.cpp - "wave.out", the histories of the shown page as a comma-separated table.
#include <gtest/gtest.h>

#include "app/tests/temp_folder.h"
#include "histories/tests/th_fixture.h"

namespace morv::histories {
namespace {

namespace fs = std::filesystem;
using app::testing::ReadAll;
using app::testing::TempFolder;
using testing::FarRun;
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

// Results near the top of single precision: every kind of the page, both signs and the time
// column are written as the numbers they are, in cm (x 100) or as ratios, never as infinities.
// Two lines worked out by hand. Line 2: the time is one step of 3e38 s (3.00000006E+38 in single
// precision); the stored -3.4e38 (-3.39999995E+38) is -3.4000E+40 x 100, -3.4000E+38 as stress
// and strain, and -3.4000E+43 over a largest effective vertical stress of 0.00001
// (9.99999975E-06). Line 3: two steps, 6.0000E+38 s; FLT_MAX (3.40282347E+38) is 3.4028E+40
// x 100, 3.4028E+38 as stored and 3.4028E+43 over 0.00001.
TEST(WaveExport, ResultsBeyondSinglePrecisionOnceScaledAreWrittenAsNumbers) {
    FarRun r;
    WaveViewer v(r.c, r.store, r.plan);
    TempFolder tmp;
    ASSERT_TRUE(v.WriteShownPage(tmp / "wave.out"));
    const std::string table = ReadAll(tmp / "wave.out");
    testing::ExpectFarTable(table);
    const std::string lines[] = {
        " 3.0000E+38,-3.4000E+40,-3.4000E+40,-3.4000E+40,-3.4000E+38,-3.4000E+38,-3.4000E+43,-3.4000E+40,-3.4000E+40,-3.4000E+40\r\n",
        " 6.0000E+38, 3.4028E+40, 3.4028E+40, 3.4028E+40, 3.4028E+38, 3.4028E+38, 3.4028E+43, 3.4028E+40, 3.4028E+40, 3.4028E+40\r\n",
    };
    for (const std::string& line : lines) EXPECT_NE(table.find(line), std::string::npos) << line;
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
