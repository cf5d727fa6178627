// Tests of the import of "F.20" into the result store and of "ResultW.out".
//
// The fixture F20_two_layers.txt is a two-layer file with six step records (NL 2, NSTEP 6),
// typed by hand; its first record spreads over three lines and its second uses commas. Per record
// r = 0..5 it holds (t, A1 A2 Ab, V1 V2 Vb, D1 D2 Db, T1 T2, G1 G2, S1 S2, U1 U2):
//   r0: 0.00,  0.5 0.25 0.125,  0.01 0.02  0.1,  .001 .002  .01,  1.0  2.0,  .001  .002,   5 6, 0.5 -.25
//   r1: 0.02, -1.0 0.5  0.25,   0.02 0.04  0.2,  .002 .004  .02, -1.0  2.0, -.001  .002,   5 6, 0.5 -.25
//   r2: 0.04,  1.5 0.75 0.375,  0.03 0.06  0.3,  .003 .006  .03,  1.5  2.0,  .0015 .002, 4.5 6, 1.0 -.25
//   r3: 0.06, -4.0 1.0  0.5,   -0.3  0.08  0.4,  .004 .008  .04,  3.0  2.0,  .003  .002,   4 6, 1.5 -.25
//   r4: 0.08,  2.0 1.25 0.625,  0.05 0.10  0.5,  .005 .010  .05,  1.0  2.0,  .001  .002,   4 6, 1.5 -.25
//   r5: 0.10, -2.5 1.5  0.75,   0.06 0.12 -0.6,  .006 .012 -.06,  1.0 -2.5,  .001 -.0025, 3.5 6, 2.0 -.25
// followed by the engine's two maxima records.
#include "app/result_store.h"
#include "app/selected_waves.h"
#include "text/format_pattern.h"

#include <gtest/gtest.h>

#include <cfloat>

#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <sstream>
#include <vector>

#include "temp_folder.h"

namespace morv::app {
namespace {

using testing::ReadAll;
using testing::TempFolder;
using testing::WriteAll;

const std::filesystem::path kFixture = std::filesystem::path(MORV_TEST_DATA) / "F20_two_layers.txt";

TimeHistoryImport Request(const std::filesystem::path& file, int iwdiv, int nl = 2) {
    TimeHistoryImport r;
    r.file = file;
    r.nl = nl;
    r.iwdiv = iwdiv;
    r.dt = 0.02f;
    r.layDepth = {0.0f, 3.0f, 7.5f};
    r.layMidDepth = {0.0f, 1.5f, 5.25f};
    return r;
}

// Which record each slot keeps: slot j holds record (j - 1) x IWDIV, the last slot the last
// record written into it.
TEST(ImportTimeHistories, ThinningByIwdiv) {
    struct Case {
        int iwdiv;
        std::vector<float> a1BySlot;  // acceleration of node 1 of the kept records
    };
    const std::vector<Case> cases = {
        {0, {0.5f, -1.0f, 1.5f, -4.0f, 2.0f, -2.5f}},  // every record
        {1, {0.5f, -1.0f, 1.5f, -4.0f, 2.0f, -2.5f}},
        {-3, {0.5f, -1.0f, 1.5f, -4.0f, 2.0f, -2.5f}},  // below 1: no subdivision, as the engine reads it
        {2, {0.5f, 1.5f, 2.0f, -2.5f}},                // records 0, 2, 4 and 5: 1 + ceil(5 / 2) = 4 slots
        {5, {0.5f, -2.5f}},                            // records 0 and 5
        {7, {0.5f, -2.5f}},                            // record 0, then 1..5 overwrite slot 2
    };
    for (const Case& c : cases) {
        ResultStore store;
        DepthScale depth;
        const ImportResult r = ImportTimeHistories(Request(kFixture, c.iwdiv), store, depth);
        ASSERT_TRUE(r.ok()) << c.iwdiv;
        EXPECT_EQ(r.stepRecords, 6);
        EXPECT_EQ(store.ResStepCount(), static_cast<int>(c.a1BySlot.size())) << c.iwdiv;
        // the run's layer count and time step stay with its results
        EXPECT_EQ(store.layers(), 2);
        EXPECT_EQ(store.runDT(), 0.02f);
        for (std::size_t j = 0; j < c.a1BySlot.size(); ++j)
            EXPECT_EQ(store.ResHistory(ResAcc, 1, static_cast<int>(j + 1)), c.a1BySlot[j]) << c.iwdiv << " slot " << j + 1;
        EXPECT_EQ(store.ResHistory(ResAcc, 1, static_cast<int>(c.a1BySlot.size()) + 1), 0.0f);
        // the largest acceleration, -4.0 at record 3, counts whether or not a slot keeps it
        EXPECT_EQ(store.ResMax(ResAcc, 1), 4.0f) << c.iwdiv;
    }
}

// Every kind and row of one record (record 5, the last slot with IWDIV 5), and every maximum.
TEST(ImportTimeHistories, KindsRowsAndMaxima) {
    ResultStore store;
    DepthScale depth;
    ASSERT_TRUE(ImportTimeHistories(Request(kFixture, 5), store, depth).ok());
    const int s = 2;
    const float tf = 9.80665f;
    // stored as read
    EXPECT_EQ(store.ResHistory(ResAcc, 1, s), -2.5f);
    EXPECT_EQ(store.ResHistory(ResAcc, 2, s), 1.5f);
    EXPECT_EQ(store.ResHistory(ResAcc, 3, s), 0.75f);  // base row
    EXPECT_EQ(store.ResHistory(ResRelVel, 1, s), 0.06f);
    EXPECT_EQ(store.ResHistory(ResRelVel, 2, s), 0.12f);
    EXPECT_EQ(store.ResHistory(ResRelDis, 1, s), 0.006f);
    EXPECT_EQ(store.ResHistory(ResRelDis, 2, s), 0.012f);
    // the base row has no relative motion and no layer quantities, in any slot
    for (int kind : {ResRelVel, ResRelDis, ResStress, ResStrain, ResSigV, ResExcessPwp}) {
        for (int slot = 1; slot <= store.slots(); ++slot) EXPECT_EQ(store.ResHistory(kind, 3, slot), 0.0f) << kind;
        EXPECT_EQ(store.ResMax(kind, 3), 0.00001f) << kind;
    }
    // absolute = base + relative: -0.6 + 0.06, -0.6 + 0.12; base row = the base value
    EXPECT_FLOAT_EQ(store.ResHistory(ResAbsVel, 1, s), -0.54f);
    EXPECT_FLOAT_EQ(store.ResHistory(ResAbsVel, 2, s), -0.48f);
    EXPECT_EQ(store.ResHistory(ResAbsVel, 3, s), -0.6f);
    EXPECT_FLOAT_EQ(store.ResHistory(ResAbsDis, 1, s), -0.054f);
    EXPECT_FLOAT_EQ(store.ResHistory(ResAbsDis, 2, s), -0.048f);
    EXPECT_EQ(store.ResHistory(ResAbsDis, 3, s), -0.06f);
    // tf/m2 x 9.80665 -> kN/m2, strain ratio x 100 -> %
    EXPECT_FLOAT_EQ(store.ResHistory(ResStress, 1, s), 1.0f * tf);
    EXPECT_FLOAT_EQ(store.ResHistory(ResStress, 2, s), -2.5f * tf);
    EXPECT_FLOAT_EQ(store.ResHistory(ResStrain, 1, s), 0.1f);
    EXPECT_FLOAT_EQ(store.ResHistory(ResStrain, 2, s), -0.25f);
    EXPECT_FLOAT_EQ(store.ResHistory(ResSigV, 1, s), 3.5f * tf);
    EXPECT_FLOAT_EQ(store.ResHistory(ResSigV, 2, s), 6.0f * tf);
    EXPECT_FLOAT_EQ(store.ResHistory(ResExcessPwp, 1, s), 2.0f * tf);
    EXPECT_FLOAT_EQ(store.ResHistory(ResExcessPwp, 2, s), -0.25f * tf);

    // maxima over all six records, worked out from the table above
    struct Max {
        int kind, row;
        float value;
    };
    const std::vector<Max> maxima = {
        {ResAcc, 1, 4.0f},        {ResAcc, 2, 1.5f},          {ResAcc, 3, 0.75f},
        {ResRelVel, 1, 0.3f},     {ResRelVel, 2, 0.12f},      {ResRelDis, 1, 0.006f},
        {ResRelDis, 2, 0.012f},   {ResStress, 1, 3.0f * tf},  {ResStress, 2, 2.5f * tf},
        {ResStrain, 1, 0.3f},     {ResStrain, 2, 0.25f},      {ResSigV, 1, 5.0f * tf},
        {ResSigV, 2, 6.0f * tf},  {ResExcessPwp, 1, 2.0f * tf}, {ResExcessPwp, 2, 0.25f * tf},
        {ResAbsVel, 1, 0.55f},    // record 4: 0.5 + 0.05
        {ResAbsVel, 2, 0.6f},     // record 4: 0.5 + 0.1
        {ResAbsVel, 3, 0.6f},     // record 5: -0.6
        {ResAbsDis, 1, 0.055f},   {ResAbsDis, 2, 0.06f},      {ResAbsDis, 3, 0.06f},
    };
    for (const Max& m : maxima) EXPECT_FLOAT_EQ(store.ResMax(m.kind, m.row), m.value) << m.kind << "," << m.row;
    // outside the stored range everything reads 0
    EXPECT_EQ(store.ResMax(ResAcc, 4), 0.0f);
    EXPECT_EQ(store.ResMax(0, 1), 0.0f);
    EXPECT_EQ(store.ResHistory(10, 1, 1), 0.0f);
}

// The maxima of the store agree with the engine's own maxima records at the end of the file
// (signed values of largest magnitude, in the engine's units).
TEST(ImportTimeHistories, MaximaAgreeWithTheEnginesMaximaRecords) {
    ResultStore store;
    DepthScale depth;
    ASSERT_TRUE(ImportTimeHistories(Request(kFixture, 0), store, depth).ok());
    std::istringstream lines(ReadAll(kFixture));
    std::string line, last2, last1;
    while (std::getline(lines, line)) {
        last2 = last1;
        last1 = line;
    }
    std::istringstream layers(last2), base(last1);
    for (int i = 1; i <= 2; ++i) {
        float acc, dis, tau, gam, pwp;
        layers >> acc >> dis >> tau >> gam >> pwp;
        EXPECT_FLOAT_EQ(store.ResMax(ResAcc, i), std::fabs(acc));
        EXPECT_FLOAT_EQ(store.ResMax(ResRelDis, i), std::fabs(dis));
        EXPECT_FLOAT_EQ(store.ResMax(ResStress, i), std::fabs(tau) * 9.80665f);
        EXPECT_FLOAT_EQ(store.ResMax(ResStrain, i), std::fabs(gam) * 100.0f);
        EXPECT_FLOAT_EQ(store.ResMax(ResExcessPwp, i), std::fabs(pwp) * 9.80665f);
    }
    float acc, dis;
    base >> acc >> dis;
    EXPECT_FLOAT_EQ(store.ResMax(ResAcc, 3), std::fabs(acc));
    EXPECT_FLOAT_EQ(store.ResMax(ResAbsDis, 3), std::fabs(dis));
}

TEST(ImportTimeHistories, SetsTheDepthCoordinates) {
    ResultStore store;
    DepthScale depth;
    depth.DepDivision = 1;
    depth.DepMin = 2.0f;
    depth.DepMax = 7.0f;
    depth.DepBoundary[1] = 1.0f;
    ASSERT_TRUE(ImportTimeHistories(Request(kFixture, 0), store, depth).ok());
    EXPECT_EQ(depth.DepDivision, 0);
    EXPECT_EQ(depth.DepBoundary[0], 0.0f);
    EXPECT_EQ(depth.DepBoundary[1], 3.0f);
    EXPECT_EQ(depth.DepBoundary[2], 7.5f);
    EXPECT_EQ(depth.DepCenter[1], 1.5f);
    EXPECT_EQ(depth.DepCenter[2], 5.25f);
    EXPECT_EQ(depth.DepMin, 2.0f);  // the range stays
    EXPECT_EQ(depth.DepMax, 7.0f);
}

// Values split anywhere by the block boundaries of the reading (also between CR and LF) are read
// the same as with one large block.
TEST(ImportTimeHistories, ValuesAcrossBlockBoundaries) {
    ResultStore whole;
    DepthScale depth;
    ASSERT_TRUE(ImportTimeHistories(Request(kFixture, 0), whole, depth).ok());
    for (std::size_t block = 64; block <= 160; ++block) {
        TimeHistoryImport r = Request(kFixture, 0);
        r.blockBytes = block;
        ResultStore store;
        ASSERT_TRUE(ImportTimeHistories(r, store, depth).ok()) << block;
        for (int kind = 1; kind <= kResultKinds; ++kind)
            for (int row = 1; row <= 3; ++row) {
                EXPECT_EQ(store.ResMax(kind, row), whole.ResMax(kind, row)) << block;
                for (int slot = 1; slot <= 6; ++slot)
                    EXPECT_EQ(store.ResHistory(kind, row, slot), whole.ResHistory(kind, row, slot)) << block;
            }
    }
}

std::vector<std::string> FixtureLines() {
    std::vector<std::string> out;
    std::istringstream in(ReadAll(kFixture));
    std::string line;
    while (std::getline(in, line)) out.push_back(line + "\n");  // keeps the CR
    return out;
}

std::string Join(const std::vector<std::string>& lines, std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) s += lines[i];
    return s;
}

// The fixture's text with the first `what` replaced by `with`.
std::string With(std::string text, std::string_view what, std::string_view with) {
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

// Files that must fail, why, and the line that tells the user what the import found and where:
// the part of the file, the step record (counted from 1) and its time (the header's calculation
// step 0.02 s times the records before it), the quantity as the result windows name it and its
// layer or node. Lines of the fixture: 0 title, 1 wave name, 2 header, 3 initial stresses, 4-6
// record 0, 7..11 records 1..5, 12-13 maxima. "<no file>" and "<folder>" stand for no file and
// a folder of the file's name; "<file>" in a line for the file's path.
TEST(ImportTimeHistories, Failures) {
    const std::vector<std::string> lines = FixtureLines();
    ASSERT_EQ(lines.size(), 14u);
    const std::string whole = Join(lines, 14);
    const std::string head = "計算結果ファイルを読み込めません（F.20）: ";
    struct Case {
        const char* name;
        std::string text;
        int nl;
        ImportStatus status;
        long long recordsRead;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"no file", "<no file>", 2, ImportStatus::CannotOpen, 0,
         "計算結果ファイルを開けません: <file>（ファイルまたはフォルダがありません）"},
        {"a folder of its name", "<folder>", 2, ImportStatus::ReadFailed, 0,
         head + "表題と波形名の行を読み込めません（同じ名前のフォルダがあります）"},
        {"ends after record 3", Join(lines, 10), 2, ImportStatus::MissingStepRecords, 4,
         head + "記録が 6 ステップのうち 4 ステップ分しかありません（ファイルが途中で終わっています）"},
        {"ends after the header records", Join(lines, 4), 2, ImportStatus::MissingStepRecords, 0,
         head + "記録が 6 ステップのうち 0 ステップ分しかありません（ファイルが途中で終わっています）"},
        {"ends inside record 4", Join(lines, 10) + lines[10].substr(0, 60), 2, ImportStatus::EndsInsideRecord, 4,
         head + "5ステップ目（時刻 0.08 秒）の記録の途中でファイルが終わっています"},
        {"ends inside the header", Join(lines, 2) + "           2           1", 2, ImportStatus::EndsInsideRecord, 0,
         head + "層数とステップ数の記録の途中でファイルが終わっています"},
        {"ends inside the initial stresses", Join(lines, 3) + "   3.000000", 2, ImportStatus::EndsInsideRecord, 0,
         head + "初期有効上載圧の記録の途中でファイルが終わっています"},
        {"title only", Join(lines, 1), 2, ImportStatus::EndsInsideRecord, 0,
         head + "表題と波形名の行の途中でファイルが終わっています"},
        {"empty", "", 2, ImportStatus::EndsInsideRecord, 0, head + "表題と波形名の行の途中でファイルが終わっています"},
        {"not a number", With(whole, "4.500000", "4.5x0000"), 2, ImportStatus::NotANumber, 2,
         head + "3ステップ目（時刻 0.04 秒）の記録: 1層目の有効上載圧が数値ではありません（4.5x0000）"},
        {"nan", With(whole, "4.500000", "     nan"), 2, ImportStatus::NotANumber, 2,
         head + "3ステップ目（時刻 0.04 秒）の記録: 1層目の有効上載圧が数値ではありません（nan）"},
        {"a long text of other bytes", With(whole, "4.500000", "\x01" + std::string(29, 'y')), 2,
         ImportStatus::NotANumber, 2,
         head + "3ステップ目（時刻 0.04 秒）の記録: 1層目の有効上載圧が数値ではありません（<0x01>" + std::string(19, 'y') + "…）"},
        // "Ａ" is two bytes in code page 932: the text is cut after whole characters
        {"a long text of two-byte characters", With(whole, "4.500000", [] {
             std::string a;
             for (int i = 0; i < 25; ++i) a += "\x82\x60";
             return a;
         }()), 2, ImportStatus::NotANumber, 2,
         head + "3ステップ目（時刻 0.04 秒）の記録: 1層目の有効上載圧が数値ではありません（" + [] {
             std::string a;
             for (int i = 0; i < 20; ++i) a += "Ａ";
             return a;
         }() + "…）"},
        {"the time not a number", With(whole, "0.1000000      -2.5", "0.1x00000      -2.5"), 2, ImportStatus::NotANumber, 5,
         head + "6ステップ目（時刻 0.1 秒）の記録: 時刻が数値ではありません（0.1x00000）"},
        // beyond single precision as written: the base acceleration of record 4
        {"a value beyond single precision", With(whole, "0.6250000", "  1.0E+39"), 2, ImportStatus::NotANumber, 4,
         head + "5ステップ目（時刻 0.08 秒）の記録: 基盤の絶対加速度 1.0E+39 が扱える範囲を超えています"},
        // Read finite, but beyond single precision once converted: the effective stress S1 of
        // record 2 in kN/m2 (3.0E+38 x 9.80665 = 2.941995E+39), the strain G1 of record 3 in %
        // (1.0E+37 x 100 = 1E+39), and the absolute velocity of node 2 in record 1, the base's
        // 3.0E+38 m/s plus the node's 3.0E+38 m/s relative to it.
        {"effective stress beyond single precision in kN/m2", With(whole, "4.500000", " 3.0E+38"), 2,
         ImportStatus::NotANumber, 2,
         head + "3ステップ目（時刻 0.04 秒）の記録: 1層目の有効上載圧 2.941995E+39 kN/m2 が扱える範囲を超えています"},
        {"strain beyond single precision in %",
         With(whole, "3.0000000E-03  2.0000000E-03   4.000000", "      1.0E+37  2.0000000E-03   4.000000"), 2,
         ImportStatus::NotANumber, 3,
         head + "4ステップ目（時刻 0.06 秒）の記録: 1層目のせん断ひずみ 1E+39 % が扱える範囲を超えています"},
        {"absolute velocity beyond single precision", With(whole, "4.0000000E-02,0.2000000,", "3.0E+38,3.0E+38,"), 2,
         ImportStatus::NotANumber, 1,
         head + "2ステップ目（時刻 0.02 秒）の記録: 2層目上端の絶対速度 6E+38 m/s が扱える範囲を超えています"},
        {"initial stress not a number", With(whole, lines[3].substr(0, 14), "      x.000000"), 2, ImportStatus::NotANumber, 0,
         head + "初期有効上載圧の記録: 1層目の値が数値ではありません（x.000000）"},
        {"initial stress beyond single precision", With(whole, "7.500000", "1.0E+39 "), 2, ImportStatus::NotANumber, 0,
         head + "初期有効上載圧の記録: 2層目の値 1.0E+39 が扱える範囲を超えています"},
        {"calculation step not a number", With(whole, "6  2.0000000E-02", "6  2.0000000X-02"), 2, ImportStatus::NotANumber, 0,
         head + "層数とステップ数の記録: 計算時間間隔が数値ではありません（2.0000000X-02）"},
        {"calculation step beyond double precision", With(whole, "6  2.0000000E-02", "6  2.000000E+400"), 2,
         ImportStatus::NotANumber, 0, head + "層数とステップ数の記録: 計算時間間隔 2.000000E+400 が扱える範囲を超えています"},
        {"more than 65536 slots", With(whole, "           6  2.0", "       65537  2.0"), 2, ImportStatus::TooManySlots, 0,
         head + "ステップ数 65537 では結果の時刻が 65537 となり 65536 を超えます"},
        {"fractional step count", With(whole, "           6  2.0", "         6.5  2.0"), 2, ImportStatus::BadHeader, 0,
         head + "層数とステップ数の記録のステップ数が正しくありません（6.5）"},
        {"written for two layers, the case has three", whole, 3, ImportStatus::LayerCountDiffers, 0,
         head + "2 層の計算結果です（解析データは 3 層）"},
        {"a case without layers", whole, 0, ImportStatus::LayerCountDiffers, 0,
         head + "解析データの層数 0 は扱える範囲（1～99）を超えています"},
        {"a case of 100 layers", whole, 100, ImportStatus::LayerCountDiffers, 0,
         head + "解析データの層数 100 は扱える範囲（1～99）を超えています"},
    };
    TempFolder tmp;
    const std::filesystem::path f20 = tmp / "F.20";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(f20);
        if (c.text == "<folder>")
            std::filesystem::create_directory(f20);
        else if (c.text != "<no file>")
            WriteAll(f20, c.text);
        ResultStore store;
        DepthScale depth;
        const TimeHistoryImport request = Request(f20, 0, c.nl);
        const ImportResult r = ImportTimeHistories(request, store, depth);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.recordsRead, c.recordsRead);
        std::string reason = c.reason;
        if (const std::size_t at = reason.find("<file>"); at != std::string::npos) reason.replace(at, 6, f20.string());
        EXPECT_EQ(ImportRefusalText(request, r), reason);
    }
    ResultStore store;
    DepthScale depth;
    const ImportResult whole_ = ImportTimeHistories(Request(kFixture, 0), store, depth);
    ASSERT_TRUE(whole_.ok());
    EXPECT_EQ(ImportRefusalText(Request(kFixture, 0), whole_), "");
}

// A number written with a D exponent, as double precision is written in the engine's language,
// is read in the header and in the step records alike: the calculation step 2.0000000D-02 and the
// effective stress 4.5D+00 of record 2 (4.5 tf/m2 = 44.129925 kN/m2).
TEST(ImportTimeHistories, ADExponentIsReadInTheHeaderAndInTheRecords) {
    const std::string whole = Join(FixtureLines(), 14);
    TempFolder tmp;
    WriteAll(tmp / "F.20", With(With(whole, "6  2.0000000E-02", "6  2.0000000D-02"), "4.500000", "  4.5D+00"));
    ResultStore store;
    DepthScale depth;
    const ImportResult r = ImportTimeHistories(Request(tmp / "F.20", 1), store, depth);
    ASSERT_TRUE(r.ok()) << ImportRefusalText(Request(tmp / "F.20", 1), r);
    EXPECT_DOUBLE_EQ(r.calcStep, 0.02);
    EXPECT_FLOAT_EQ(store.ResHistory(ResSigV, 1, 3), 4.5f * 9.80665f);
}

// Every quantity that the import converts (tf/m2 into kN/m2, the strain ratio into %, the base
// value plus the relative one) at the edge of single precision, FLT_MAX = 3.4028235E+38, in
// record 2 of the fixture (step 3 at 0.04 s): a value whose converted form leaves single precision
// is named with its layer or node and that form; one whose converted form stays within it is
// imported. By hand: FLT_MAX x 9.80665 = 3.33703E+39, FLT_MAX x 100 = 3.402823E+40, 2 FLT_MAX =
// 6.805647E+38, 3.0E+38 x 9.80665 = 2.941995E+39, 2.0E+38 + 2.0E+38 = 4E+38; 3.4E+37 x 9.80665 =
// 3.33E+38 and 2.6E+36 x 100 = 2.6E+38 fit.
TEST(ImportTimeHistories, EveryConvertedQuantityBeyondSinglePrecisionIsNamed) {
    const std::vector<std::string> lines = FixtureLines();
    // values of record 2 (line 8): t, A1 A2 Ab, V1 V2 Vb, D1 D2 Db, T1 T2, G1 G2, S1 S2, U1 U2
    auto record2With = [&lines](const std::vector<std::pair<std::size_t, std::string>>& values) {
        std::istringstream in(lines[8]);
        std::vector<std::string> v{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
        for (const auto& [i, text] : values) v.at(i) = text;
        std::string line;
        for (const std::string& t : v) line += " " + t;
        return Join(lines, 8) + line + "\r\n" + Join(std::vector<std::string>(lines.begin() + 9, lines.end()), 5);
    };
    const std::string max = "3.4028235E+38";
    const std::string at = "計算結果ファイルを読み込めません（F.20）: 3ステップ目（時刻 0.04 秒）の記録: ";
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, std::string>> values;
        std::string reason;  // empty: imported
    };
    const std::vector<Case> cases = {
        {"stress", {{11, "-" + max}}, at + "2層目のせん断応力 -3.33703E+39 kN/m2 が扱える範囲を超えています"},
        {"strain", {{12, max}}, at + "1層目のせん断ひずみ 3.402823E+40 % が扱える範囲を超えています"},
        {"effective stress", {{15, max}}, at + "2層目の有効上載圧 3.33703E+39 kN/m2 が扱える範囲を超えています"},
        {"pore pressure", {{16, "-3.0E+38"}}, at + "1層目の間隙水圧 -2.941995E+39 kN/m2 が扱える範囲を超えています"},
        {"absolute velocity", {{4, "-" + max}, {6, "-" + max}}, at + "地表の絶対速度 -6.805647E+38 m/s が扱える範囲を超えています"},
        {"absolute displacement", {{8, "2.0E+38"}, {9, "2.0E+38"}}, at + "2層目上端の絶対変位 4E+38 m が扱える範囲を超えています"},
        {"acceleration as written", {{1, max}, {3, "-" + max}}, ""},
        {"stress that fits in kN/m2", {{10, "3.4E+37"}}, ""},
        {"strain that fits in %", {{13, "-2.6E+36"}}, ""},
    };
    TempFolder tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(tmp / "F.20", record2With(c.values));
        ResultStore store;
        DepthScale depth;
        const TimeHistoryImport request = Request(tmp / "F.20", 0);
        const ImportResult r = ImportTimeHistories(request, store, depth);
        EXPECT_EQ(r.ok(), c.reason.empty());
        EXPECT_EQ(ImportRefusalText(request, r), c.reason);
    }
}

// A failure before the step records (no file, a header or an initial-stress record that cannot
// be used) leaves the results, their revision and the depth coordinates of the last good import.
TEST(ImportTimeHistories, FailureBeforeTheStepRecordsKeepsThePreviousResults) {
    const std::vector<std::string> lines = FixtureLines();
    std::string manySlots = Join(lines, 14);
    manySlots.replace(manySlots.find("           6  2.0"), 17, "       65537  2.0");
    std::string badStress = Join(lines, 14);
    badStress.replace(badStress.find(lines[3].substr(0, 14)), 14, "      x.000000");
    struct Case {
        const char* name;
        std::string text;  // empty: no file
        int nl;
        ImportStatus status;
    };
    const std::vector<Case> cases = {
        {"no file", "", 2, ImportStatus::CannotOpen},
        {"ends inside the header", Join(lines, 2) + "           2           1", 2, ImportStatus::EndsInsideRecord},
        {"written for three layers", Join(lines, 14), 3, ImportStatus::LayerCountDiffers},
        {"more than 65536 slots", manySlots, 2, ImportStatus::TooManySlots},
        {"initial stress not a number", badStress, 2, ImportStatus::NotANumber},
    };
    TempFolder tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultStore store;
        DepthScale depth;
        ASSERT_TRUE(ImportTimeHistories(Request(kFixture, 5), store, depth).ok());
        const std::uint64_t revision = store.revision();
        std::filesystem::remove(tmp / "F.20");
        if (!c.text.empty()) WriteAll(tmp / "F.20", c.text);
        TimeHistoryImport r = Request(tmp / "F.20", 0, c.nl);
        r.layDepth = {0.0f, 1.0f, 2.0f, 3.0f};
        r.layMidDepth = {0.0f, 0.5f, 1.5f, 2.5f};
        EXPECT_EQ(ImportTimeHistories(r, store, depth).status, c.status);
        EXPECT_EQ(store.revision(), revision);
        EXPECT_EQ(store.ResStepCount(), 2);
        EXPECT_EQ(store.ResHistory(ResAcc, 1, 2), -2.5f);
        EXPECT_EQ(store.ResMax(ResAcc, 1), 4.0f);
        EXPECT_EQ(depth.DepBoundary[1], 3.0f);
    }
}

// Once the header records are read the results of the last run are gone (a second run never
// holds two stores): a failure inside the step records leaves the records read before it, the
// slots it did not reach 0, the announced number of slots and the new depth coordinates. A
// record refused for a value beyond single precision leaves its slot 0 and nothing infinite.
// (The maxima cover every value read before the failure.)
TEST(ImportTimeHistories, FailureInsideTheStepRecordsKeepsWhatWasRead) {
    const std::vector<std::string> lines = FixtureLines();
    std::string bigStress = Join(lines, 14);  // the stress S1 of record 2 becomes 3.0E+38 tf/m2
    bigStress.replace(bigStress.find("4.500000"), 8, " 3.0E+38");
    struct Case {
        const char* name;
        std::string text;
        ImportStatus status;
        std::vector<float> a1BySlot;  // acceleration of node 1, slots 1..6
        float a1Max;
    };
    const std::vector<Case> cases = {
        {"ends after record 2", Join(lines, 9), ImportStatus::MissingStepRecords, {0.5f, -1.0f, 1.5f, 0, 0, 0}, 1.5f},
        {"ends inside record 4", Join(lines, 10) + lines[10].substr(0, 60), ImportStatus::EndsInsideRecord,
         {0.5f, -1.0f, 1.5f, -4.0f, 0, 0}, 4.0f},
        // the maxima cover the values of record 2 read before its stress (its acceleration 1.5)
        {"record 2 beyond single precision", bigStress, ImportStatus::NotANumber, {0.5f, -1.0f, 0, 0, 0, 0}, 1.5f},
    };
    TempFolder tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultStore store;
        DepthScale depth;
        ASSERT_TRUE(ImportTimeHistories(Request(kFixture, 5), store, depth).ok());
        const std::uint64_t revision = store.revision();
        WriteAll(tmp / "F.20", c.text);
        TimeHistoryImport r = Request(tmp / "F.20", 0);
        r.layDepth = {0.0f, 1.0f, 2.0f};
        r.layMidDepth = {0.0f, 0.5f, 1.5f};
        EXPECT_EQ(ImportTimeHistories(r, store, depth).status, c.status);
        EXPECT_NE(store.revision(), revision);
        EXPECT_EQ(store.ResStepCount(), 6);
        for (int slot = 1; slot <= 6; ++slot) {
            EXPECT_EQ(store.ResHistory(ResAcc, 1, slot), c.a1BySlot[static_cast<std::size_t>(slot - 1)]) << slot;
            for (int kind = 1; kind <= kResultKinds; ++kind)
                for (int row = 1; row <= 3; ++row) {
                    EXPECT_TRUE(std::isfinite(store.ResHistory(kind, row, slot))) << kind << " " << row;
                    if (c.a1BySlot[static_cast<std::size_t>(slot - 1)] == 0.0f) {
                        EXPECT_EQ(store.ResHistory(kind, row, slot), 0.0f) << kind << " " << row << " " << slot;
                    }
                }
        }
        EXPECT_EQ(store.ResMax(ResAcc, 1), c.a1Max);
        for (int kind = 1; kind <= kResultKinds; ++kind)
            for (int row = 1; row <= 3; ++row) EXPECT_TRUE(std::isfinite(store.ResMax(kind, row)));
        EXPECT_EQ(store.runDT(), 0.02f);
        EXPECT_EQ(depth.DepBoundary[1], 1.0f);
        EXPECT_EQ(depth.DepCenter[2], 1.5f);
    }
}

// The address space the process holds, from /proc/self/status; 0 when it cannot be read.
rlim_t VirtualBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return static_cast<rlim_t>(std::atoll(line.c_str() + 7)) * 1024;
    return 0;
}

// In a child process: fills a store of 99 layers and 65,536 slots as a first run would, limits
// the address space to what the process holds and half a store more, and imports `f20` (99 layers, 65,536 step records
// announced, one given) into it. 0 when the import got as far as the file's end with its first
// record in the store; 3 when the memory ran out.
int ReplaceAFullStore(const std::filesystem::path& f20) {
    constexpr int kLayers = 99;
    ResultStore store(kLayers, kMaxResultSlots);
    DepthScale depth;
    const rlim_t used = VirtualBytes();
    if (used == 0) return 2;
    const rlimit l{used + store.memoryBytes() / 2, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &l) != 0) return 2;
    TimeHistoryImport r = Request(f20, 1, kLayers);
    r.layDepth.assign(kLayers + 1, 1.0f);
    r.layMidDepth.assign(kLayers + 1, 0.5f);
    try {
        const ImportResult result = ImportTimeHistories(r, store, depth);
        const bool read = result.status == ImportStatus::MissingStepRecords && result.recordsRead == 1 &&
                          store.ResHistory(ResAcc, 1, 1) == 0.5f && store.ResStepCount() == kMaxResultSlots;
        return read ? 0 : 4;
    } catch (const std::bad_alloc&) {
        return 3;
    }
}

// A second import releases the results of the first before it fills its own store: under an
// address-space limit that holds one store of the largest size and half of another, a store
// already full of results is replaced by an import that announces as many slots. (Two stores
// at once need the space of both.) The import here ends after its first record.
TEST(ImportTimeHistories, ASecondImportNeverHoldsTwoStores) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves address space of its own";
#else
    constexpr int kLayers = 99;
    TempFolder tmp;
    {
        std::string text = " TITLE\r\n WAVE\r\n          99          97       65536  1.0000000E-02\r\n";
        for (int i = 0; i < kLayers; ++i) text += "  1.0";
        text += "\r\n";
        for (int k = 0; k < 7 * kLayers + 4; ++k) text += k % 2 ? "  0.5" : " -0.5";
        text += "\r\n";
        WriteAll(tmp / "F.20", text);
    }
    EXPECT_EXIT(std::_Exit(ReplaceAFullStore(tmp / "F.20")),
                ::testing::ExitedWithCode(0), "");
#endif
}

// The revision names the contents: a copy keeps it, every store made and every change through
// a setter or the write access takes one never given before, and so does an import, even of
// the same file again; a failed import leaves the store and its revision as they were.
TEST(ResultStore, RevisionFollowsTheContents) {
    ResultStore store(2, 4);
    const ResultStore copy = store;
    const std::uint64_t copied = copy.revision();
    EXPECT_EQ(copied, store.revision());
    EXPECT_NE(ResultStore(2, 4).revision(), store.revision());

    struct Change {
        const char* what;
        void (*apply)(ResultStore&);
    };
    const Change changes[] = {
        {"step count", [](ResultStore& s) { s.setResStepCount(2); }},
        {"run DT", [](ResultStore& s) { s.setRunDT(0.01f); }},
        {"a slot's values", [](ResultStore& s) { s.slotValues(3)[0] = 1.0f; }},
        {"the maxima", [](ResultStore& s) { s.maxValues()[0] = 2.0f; }},
    };
    for (const Change& c : changes) {
        const std::uint64_t before = store.revision();
        c.apply(store);
        EXPECT_NE(store.revision(), before) << c.what;
        EXPECT_EQ(copy.revision(), copied) << c.what;  // the copy is not the store changed
    }

    DepthScale depth;
    ASSERT_TRUE(ImportTimeHistories(Request(kFixture, 1), store, depth).ok());
    const std::uint64_t first = store.revision();
    ASSERT_TRUE(ImportTimeHistories(Request(kFixture, 1), store, depth).ok());
    EXPECT_NE(store.revision(), first);
    const std::uint64_t second = store.revision();
    TempFolder tmp;
    EXPECT_FALSE(ImportTimeHistories(Request(tmp / "missing.txt", 1), store, depth).ok());
    EXPECT_EQ(store.revision(), second);
}

TEST(ResultStore, ClearedStoreAndStepCount) {
    ResultStore s(3, 10);
    EXPECT_EQ(s.ResStepCount(), 10);
    EXPECT_EQ(s.ResMax(ResAcc, 4), 0.00001f);  // the base row too
    EXPECT_EQ(s.ResMax(ResAcc, 5), 0.0f);
    EXPECT_EQ(s.ResHistory(ResAcc, 1, 10), 0.0f);
    s.setResStepCount(0);  // the new-analysis reset keeps the histories
    EXPECT_EQ(s.ResStepCount(), 0);
    EXPECT_EQ(s.memoryBytes(), (10u * 9u * 4u + 9u * 4u) * sizeof(float));

    // The store at program start was never sized: its one row (the base) reads the floor of a
    // maximum and no history, without touching memory it does not hold.
    const ResultStore empty;
    EXPECT_EQ(empty.ResMax(ResAcc, 1), 0.00001f);
    EXPECT_EQ(empty.ResMax(ResAcc, 2), 0.0f);
    EXPECT_EQ(empty.ResHistory(ResAcc, 1, 1), 0.0f);
}

// "ResultW.out" of a selection, against a file checked by hand (ResultW_two_layers.out): the
// IWDIV 2 import keeps records 0, 2, 4 and 5 in slots 1 to 4; NDATA 5 adds one line of zeros.
// Columns: acceleration x 100; the base row's VEL and DIS are its absolute velocity and
// displacement x 100; a layer row's DIS the relative displacement x 100; STRS in kN/m2
// (2 x 9.80665 = 19.6133); STRN in %; PWPR = excess pore pressure over the largest effective
// vertical stress of the layer (0.5 / 5, 1 / 5, 1.5 / 5, 2 / 5, the factor 9.80665 cancels).
TEST(WriteSelectedWaves, MatchesTheHandCheckedFile) {
    ResultStore store;
    DepthScale depth;
    ASSERT_TRUE(ImportTimeHistories(Request(kFixture, 2), store, depth).ok());
    OutWaveSelTable sel{};
    sel[1][1] = 1;  // ACC  layer 1
    sel[2][3] = 1;  // VEL  base
    sel[3][1] = 1;  // DIS  layer 1
    sel[3][3] = 1;  // DIS  base
    sel[4][2] = 1;  // STRS layer 2
    sel[5][1] = 1;  // STRN layer 1
    sel[6][1] = 1;  // PWPR layer 1
    sel[6][4] = 1;  // beyond NL + 1: not a row of this case
    sel[0][1] = 1;  // kind 0 is no column
    TempFolder tmp;
    ASSERT_EQ(WriteSelectedWaves(tmp / "ResultW.out", store, sel, 2, 5, 0.02f), SelectedWavesStatus::Written);
    EXPECT_EQ(ReadAll(tmp / "ResultW.out"),
              ReadAll(std::filesystem::path(MORV_TEST_DATA) / "ResultW_two_layers.out"));
}

TEST(WriteSelectedWaves, NothingSelectedAndFailure) {
    ResultStore store(2, 3);
    OutWaveSelTable sel{};
    sel[1][4] = 1;  // only rows beyond NL + 1
    TempFolder tmp;
    EXPECT_EQ(WriteSelectedWaves(tmp / "ResultW.out", store, sel, 2, 5, 0.02f), SelectedWavesStatus::NothingSelected);
    EXPECT_FALSE(std::filesystem::exists(tmp / "ResultW.out"));
    sel[1][1] = 1;
    EXPECT_EQ(WriteSelectedWaves(tmp / "no-folder" / "ResultW.out", store, sel, 2, 5, 0.02f), SelectedWavesStatus::Failed);
}

// Row numbers take two digits at least; columns stay 12 characters wide with either sign; a
// store without maxima (never imported) writes a pore-pressure ratio of 0, not a NaN.
TEST(WriteSelectedWaves, RowNumbersWidthsAndEmptyStore) {
    ResultStore empty;
    OutWaveSelTable sel{};
    sel[6][100] = 1;
    TempFolder tmp;
    ASSERT_EQ(WriteSelectedWaves(tmp / "w.out", empty, sel, 99, 2, 0.5f), SelectedWavesStatus::Written);
    EXPECT_EQ(ReadAll(tmp / "w.out"), "   time(s), Lay100 PWPR\r\n 0.0000E+0, 0.0000E+00\r\n 5.0000E-1, 0.0000E+00\r\n");
}

// Values are rounded on their seven-digit decimal text, halves away from zero: the single
// 1.00005 is 1.0000499487... in binary, whose text 1.000050 rounds up to 1.0001; -2.00015
// (binary -2.0001499652...) to -2.0002. A slot's strain is written as stored.
TEST(WriteSelectedWaves, RoundsHalvesOnTheDecimalText) {
    ResultStore store(1, 2);
    store.slotValues(1)[(ResStrain - 1) * 2] = 1.00005f;   // kind 5, row 1
    store.slotValues(2)[(ResStrain - 1) * 2] = -2.00015f;
    OutWaveSelTable sel{};
    sel[5][1] = 1;
    TempFolder tmp;
    ASSERT_EQ(WriteSelectedWaves(tmp / "w.out", store, sel, 1, 2, 0.01f), SelectedWavesStatus::Written);
    EXPECT_EQ(ReadAll(tmp / "w.out"),
              "   time(s), Lay01 STRN\r\n 0.0000E+0, 1.0001E+00\r\n 1.0000E-2,-2.0002E+00\r\n");
}

// Values whose cm (x 100), or whose ratio to the layer's largest effective vertical stress (the
// floor 0.00001 of a store without maxima), lies beyond single precision are written as the
// numbers they are, worked out in double: FLT_MAX (3.40282347E+38) is 3.4028E+40 cm/s/s and a
// ratio of 3.4028E+43; -3e38 (-3.00000006E+38) is -3.0000E+40 and -3.0000E+43.
TEST(WriteSelectedWaves, ValuesBeyondSinglePrecisionOnceScaledAreWrittenAsNumbers) {
    ResultStore store(1, 2);
    for (const auto& [slot, v] : {std::pair{1, FLT_MAX}, std::pair{2, -3e38f}})
        for (int kind : {ResAcc, ResExcessPwp}) store.slotValues(slot)[(kind - 1) * 2] = v;
    OutWaveSelTable sel{};
    sel[1][1] = 1;
    sel[6][1] = 1;
    TempFolder tmp;
    ASSERT_EQ(WriteSelectedWaves(tmp / "w.out", store, sel, 1, 2, 0.01f), SelectedWavesStatus::Written);
    EXPECT_EQ(ReadAll(tmp / "w.out"), "   time(s), Lay01 ACC., Lay01 PWPR\r\n"
                                      " 0.0000E+0, 3.4028E+40, 3.4028E+43\r\n"
                                      " 1.0000E-2,-3.0000E+40,-3.0000E+43\r\n");
}

// Every value column is the text of the pattern "0.0000E+00" for its value: a table of values
// whose rounding carries into the exponent, the smallest and largest singles, subnormals, and
// a spread of bit patterns over every exponent, written as shear stresses (written as stored).
TEST(WriteSelectedWaves, ValueTextsAreThoseOfThePattern) {
    std::vector<float> values{0.0f, -0.0f, 9.99995f, -9.99995f, 9.999949f, 99999.5f, 1e-10f, 9.99995e-10f,
                              1.0f, 0.1f, 123456.7f, 3.4028235e38f, -3.4028235e38f, 1.17549435e-38f, 1e-45f,
                              -1.4e-45f, 5.0e-39f, 0.000015f, 1e10f, 9.9999e9f};
    std::uint32_t bits = 12345u;
    while (values.size() < 20000) {
        bits = bits * 1664525u + 1013904223u;  // a linear congruential walk over the bit patterns
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    const int n = static_cast<int>(values.size());
    ResultStore store(1, n);
    for (int j = 1; j <= n; ++j) store.slotValues(j)[(ResStress - 1) * 2] = values[static_cast<std::size_t>(j - 1)];
    TempFolder tmp;
    ASSERT_EQ(WriteWaveColumns(tmp / "w.out", store, {{4, 1}}, 1, n, 0.01f), SelectedWavesStatus::Written);
    std::istringstream lines(ReadAll(tmp / "w.out"));
    std::string line;
    std::getline(lines, line);
    for (const float v : values) {
        ASSERT_TRUE(std::getline(lines, line));
        const std::string text = line.substr(line.find(',') + (v < 0.0f ? 1 : 2));
        EXPECT_EQ(text, text::formatSingle(v, "0.0000E+00") + "\r") << v;
    }
}

}  // namespace
}  // namespace morv::app
