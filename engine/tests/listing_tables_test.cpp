// Golden snippets of the listing tables: the FORMAT of every line and the items handed to it
// (their order, count and kind: int, float buffer value, double analysis value, text), and the
// folding of interval maxima into the run maxima.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "listing_tables.h"
#include "records/printer.h"
#include "result_files.h"
#include "state.h"

namespace {

using morv::rec::RecordingPrinter;
using morv::rec::Value;
using Call = RecordingPrinter::Call;
using Items = std::vector<Value>;

const std::string kSp = " ";

void expectCalls(const std::vector<Call>& got, const std::vector<Call>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(got[k].format, want[k].format) << "line " << k;
        EXPECT_EQ(got[k].items, want[k].items) << "line " << k << " of " << want[k].format;
    }
}

// Three layers over the base, the bottom two saturated (NLW is set per test).
class ListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.ctl.NL = 3;
        s.ctl.NLW = 2;
        s.ctl.NREV = 4;
        s.sizeAll();
        s.ctl.TITLE = std::string(60, 'T') + "XXXX";  // the last 4 are never printed
        s.ctl.PMAX = 3.5;
        s.ctl.DT = 0.01;
        const double thick[] = {1.5, 2.25, 0.1};
        for (int i = 1; i <= 3; ++i) {
            s.lay.THICK(i) = thick[i - 1];
            s.lay.TAUF(i) = 10.0 + i;
            s.lay.GREF(i) = 0.0625 * i;
            s.lay.G0(i) = 1000.0 * i;
            s.lay.POROS(i) = 0.375 + 0.0625 * i;
            s.lay.OUTT(i) = 0.5f * i;
            s.lay.OUTG(i) = -0.0078125f * i;
            s.lay.OUTS(i) = 20.0f + i;
            s.lay.OUTU(i) = 0.25f * i;
        }
        for (int i = 1; i <= 4; ++i) {
            s.nod.OUTA(i) = 1.0f + i;
            s.nod.OUTV(i) = -0.125f * i;
            s.nod.OUTD(i) = 0.0009765625f * i;
        }
        // Maxima tables: value rows carry 100 i + k (interval) and -(1000 i + k) (run), time rows
        // 0.25 k + i and 0.5 k + i.
        for (int i = 1; i <= 4; ++i)
            for (int k = 1; k <= 14; ++k) {
                s.nod.XMAXI(k, i) = (k % 2 == 1) ? 100.0 * i + k : 0.25 * k + i;
                s.nod.XMAXT(k, i) = (k % 2 == 1) ? -(1000.0 * i + k) : 0.5 * k + i;
            }
    }
    morv::RunState s;
    RecordingPrinter listing;
};

// ---------------------------------------------------------------- current values

const std::string kNowHeadSat =
    "(/,/,' ',50('*'),F8.3,' Second ',65('*'),/,/,'    NP   Abs Acc    Rel Vel    Rel Did    LN    Tau    ','    Tauf      Gamma       Gamr     Excess PP   Sigv''   ','    Gmax     Porosity ')";
const std::string kNowHeadDry =
    "(/,/,' ',50('*'),F8.3,' Second ',65('*'),/,/,'    NP   Abs Acc    Rel Vel    Rel Dis    LN    Tau    ','    Tauf      Gamma       Gamr ')";
const std::string kNowLayer = "(1X,I5,3E11.4E2,I5,8E11.4E2)";
const std::string kNowBase = "(1X,I5,3E11.4E2,2X,'(Absolute value)')";
const std::string kNowPlus = "('+',80X,'IWL=',I2,'  WTRSF =',1P,D12.3)";

// Effective-stress analysis: 13 values per layer line and the water-table record beginning
// with "+".
TEST_F(ListingTest, CurrentValuesSaturated) {
    morv::ListingTables t(listing);
    t.PRTNOW(s.lay, s.nod, s.ctl, 0.03, -0.0625, 2);
    expectCalls(listing.calls,
                {
                    {kNowHeadSat, {0.03}},
                    {kNowLayer, {1, 2.0f, -0.125f, 0.0009765625f, 1, 0.5f, 11.0, -0.0078125f, 0.0625, 0.25f, 21.0f, 1000.0, 0.4375}},
                    {kNowLayer, {2, 3.0f, -0.25f, 0.001953125f, 2, 1.0f, 12.0, -0.015625f, 0.125, 0.5f, 22.0f, 2000.0, 0.5}},
                    {kNowLayer, {3, 4.0f, -0.375f, 0.0029296875f, 3, 1.5f, 13.0, -0.0234375f, 0.1875, 0.75f, 23.0f, 3000.0, 0.5625}},
                    {kNowBase, {4, 5.0f, -0.5f, 0.00390625f}},
                    {kNowPlus, {2, -0.0625}},
                });
    EXPECT_EQ(kNowPlus.substr(0, 5), "('+',");
}

// Total-stress analysis: the short heading, nine values per layer, no water-table record.
TEST_F(ListingTest, CurrentValuesDry) {
    s.ctl.NLW = 0;
    morv::ListingTables t(listing);
    t.PRTNOW(s.lay, s.nod, s.ctl, 1.5, 0.0, 1);
    expectCalls(listing.calls, {
                                   {kNowHeadDry, {1.5}},
                                   {kNowLayer, {1, 2.0f, -0.125f, 0.0009765625f, 1, 0.5f, 11.0, -0.0078125f, 0.0625}},
                                   {kNowLayer, {2, 3.0f, -0.25f, 0.001953125f, 2, 1.0f, 12.0, -0.015625f, 0.125}},
                                   {kNowLayer, {3, 4.0f, -0.375f, 0.0029296875f, 3, 1.5f, 13.0, -0.0234375f, 0.1875}},
                                   {kNowBase, {4, 5.0f, -0.5f, 0.00390625f}},
                               });
}

// Five empty lines before the first periodic print of the run only.
TEST_F(ListingTest, SpacerBeforeTheFirstPeriodicPrintOnly) {
    morv::ListingTables t(listing);
    t.countPeriodicPrint();
    t.countPeriodicPrint();
    t.countPeriodicPrint();
    expectCalls(listing.calls, {{"(/,/,/,/,/)", {}}});
    EXPECT_EQ(t.NPRINT(), 3);
}

// A printer that takes the lines and keeps nothing.
class NullPrinter final : public morv::rec::Printer {
public:
    void print(std::string_view, const std::vector<Value>& items) override { count += items.size(); }
    void printList(const std::vector<Value>&) override {}
    using Printer::print;
    std::size_t count = 0;
};

// The prints inside the time loop allocate nothing once the first has been made.
TEST_F(ListingTest, PeriodicPrintsAllocateNothing) {
    NullPrinter out;
    morv::ListingTables t(out);
    t.countPeriodicPrint();
    t.PRTNOW(s.lay, s.nod, s.ctl, 0.0, 0.0, 1);
    t.MAXINTV(s.nod, s.lay, s.ctl);
    const std::size_t before = morv::test::allocationCount();
    for (int k = 1; k <= 10; ++k) {
        t.countPeriodicPrint();
        t.PRTNOW(s.lay, s.nod, s.ctl, 0.01 * k, 0.5, 2);
        t.MAXINTV(s.nod, s.lay, s.ctl);
        morv::MAXFOLD(s.nod, s.ctl);
    }
    EXPECT_EQ(morv::test::allocationCount(), before);
    EXPECT_GT(out.count, 0u);
}

// ---------------------------------------------------------------- interval maxima

const std::string kIntvTitle = "(/,/,/,1X,40('*'),' Maximum values (',F7.3,' -',F7.3,' second) ',49('*'))";
const std::string kIntvHeading =
    "(/,'    NP    Depth    Aba Acc     Rel Vel     Rel Dis ',2X,'   LN   Thick     Stress      Strain ',A1,'  Excess PP ')";
const std::string kIntvLayer = "(1X,I5,F9.3,3E12.4E2,I7,F8.3,3E12.4E2)";
const std::string kIntvTimes = "(16X,3('  (',F7.3,') '),15X,3(A1,' (',F7.3,') '))";
const std::string kIntvBase = "(1X,I5,F9.3,3E12.4E2,2X,'(Absolute value)')";
const std::string kIntvBaseTimes =
    "(16X,3('  (',F7.3,') '),10X,'Relative error in stress',E12.4E2,'  AT ',F8.3,' Second')";

// Depths are the single-precision running sum of the thicknesses: 0, 1.5, 3.75, 3.85.
TEST_F(ListingTest, IntervalMaximaSaturated) {
    s.nod.XMAXI(5, 4) = 2.0;  // interval start
    morv::ListingTables t(listing);
    t.MAXINTV(s.nod, s.lay, s.ctl);
    expectCalls(listing.calls,
                {
                    {kIntvTitle, {2.0, 5.5}},
                    {kIntvHeading, {kSp}},
                    {kIntvLayer, {1, 0.0f, 101.0, 109.0, 111.0, 1, 1.5, 103.0, 105.0, 107.0}},
                    {kIntvTimes, {1.5, 3.5, 4.0, kSp, 2.0, kSp, 2.5, kSp, 3.0}},
                    {kIntvLayer, {2, 1.5f, 201.0, 209.0, 211.0, 2, 2.25, 203.0, 205.0, 207.0}},
                    {kIntvTimes, {2.5, 4.5, 5.0, kSp, 3.0, kSp, 3.5, kSp, 4.0}},
                    {kIntvLayer, {3, 3.75f, 301.0, 309.0, 311.0, 3, 0.1, 303.0, 305.0, 307.0}},
                    {kIntvTimes, {3.5, 5.5, 6.0, kSp, 4.0, kSp, 4.5, kSp, 5.0}},
                    {kIntvBase, {4, 3.85f, 401.0, 409.0, 411.0}},
                    {kIntvBaseTimes, {4.5, 6.5, 7.0, 403.0, 5.0}},
                });
}

// Dry analysis: the heading gets no character item (so it ends after "Strain "), rows carry
// two layer maxima and two layer times.
TEST_F(ListingTest, IntervalMaximaDry) {
    s.ctl.NLW = 0;
    morv::ListingTables t(listing);
    t.MAXINTV(s.nod, s.lay, s.ctl);
    ASSERT_EQ(listing.calls.size(), 10u);
    expectCalls({listing.calls.begin() + 1, listing.calls.begin() + 4},
                {
                    {kIntvHeading, {}},
                    {kIntvLayer, {1, 0.0f, 101.0, 109.0, 111.0, 1, 1.5, 103.0, 105.0}},
                    {kIntvTimes, {1.5, 3.5, 4.0, kSp, 2.0, kSp, 2.5}},
                });
}

// ---------------------------------------------------------------- folding

// Value rows fold when the interval's magnitude is at least the run's (a tie goes to the
// interval), carrying the time; interval values are cleared, their times kept; the base column
// folds rows 1, 3, 9, 11 only; the next interval starts where this one ended.
TEST(MaxFold, FoldingRules) {
    morv::RunState s;
    s.ctl.NL = 1;
    s.sizeAll();
    auto& I = s.nod.XMAXI;
    auto& T = s.nod.XMAXT;
    struct Row {
        int k, col;
        double runV, runT, intV, intT;  // before
        double wantV, wantT;            // run maxima after
    };
    const Row rows[] = {
        {1, 1, 2.0, 0.1, -3.0, 0.7, -3.0, 0.7},   // larger magnitude, negative
        {3, 1, -2.0, 0.1, 2.0, 0.7, 2.0, 0.7},    // tie: the interval wins
        {5, 1, 5.0, 0.1, 4.0, 0.7, 5.0, 0.1},     // smaller: the run keeps its own
        {7, 1, 0.0, 0.0, 0.0, 0.3, 0.0, 0.3},     // both zero: the stale interval time comes over
        {9, 1, 1.0, 0.2, -1.5, 0.8, -1.5, 0.8},
        {11, 1, -9.0, 0.2, 8.0, 0.8, -9.0, 0.2},
        {1, 2, 1.0, 0.1, -1.0, 0.9, -1.0, 0.9},
        {3, 2, 0.03, 0.4, -0.04, 0.9, -0.04, 0.9},  // stress error by magnitude here
        {9, 2, 1.0, 0.1, 2.0, 0.9, 2.0, 0.9},
        {11, 2, 3.0, 0.1, 2.0, 0.9, 3.0, 0.1},
        {7, 2, 0.0, 0.0, 6.0, 0.9, 0.0, 0.0},       // row 7 of the base is not folded
    };
    for (const Row& r : rows) {
        T(r.k, r.col) = r.runV, T(r.k + 1, r.col) = r.runT;
        I(r.k, r.col) = r.intV, I(r.k + 1, r.col) = r.intT;
    }
    I(5, 2) = 0.0, I(6, 2) = 1.25;  // interval start and end
    T(13, 1) = 9.0e50, I(13, 1) = 1.0;
    morv::MAXFOLD(s.nod, s.ctl);
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.k) + " column " + std::to_string(r.col));
        EXPECT_EQ(T(r.k, r.col), r.wantV);
        EXPECT_EQ(T(r.k + 1, r.col), r.wantT);
        EXPECT_EQ(I(r.k + 1, r.col), r.intT);  // times stay
        if (!(r.k == 7 && r.col == 2)) {
            EXPECT_EQ(I(r.k, r.col), 0.0);
        }
    }
    EXPECT_EQ(I(7, 2), 6.0);
    EXPECT_EQ(I(5, 2), 1.25);
    EXPECT_EQ(I(6, 2), 1.25);
    EXPECT_EQ(T(13, 1), 9.0e50);
    EXPECT_EQ(I(13, 1), 1.0);
}

// ---------------------------------------------------------------- final maxima

const std::string kFinalTitle =
    "(/,/,/,/,/,5X,'Maximum response values',17X,'TITLE',5X,A60,/,46X,'Earthquake',3X,A20,5X,'Duration =',F10.3,' Second',/,59X,'Max =',E12.4,8X,'time increment =',F6.3,' Second')";
const std::string kFinalNodeHeading =
    "(/,' Nodal            Absolute             Relative ','            Relative          ',/,' Point    Depth   Accel.      Time     Velocity ','   Time     Displ.      Time',/)";
const std::string kFinalNode = "(1X,I5,F9.3,3(E12.4,F7.3,2X))";
const std::string kFinalBase = "(1X,I5,F9.3,3(E12.4,F7.3,2X),'(Absolute value)')";
const std::string kFinalLayerHeadingSat =
    "(/,' Layer  Thick-    Shear                Shear   ','             Excess          ','     Minimum               Phase    Compl.',/,'   No.   ness     Stress     Time      Strain  ','   Time      Ppre P.    Time ','     Gmax       Time      Transf.    Liqu.',/)";
const std::string kFinalLayerHeadingDry =
    "(/,' Layer  Thick-    Shear                Shear   ','             Minimum ',/,'   No.   ness     Stress     Time      Strain  ','   Time      Gmax       Time   ',/)";
const std::string kFinalLayer = "(1X,I5,F8.3,4(E12.4,F7.3,2X),2X,2F9.3)";
const std::string kFinalError = "(/,' Relative error in stress',E12.4E2,'  at ',F8.3,' Second')";
const std::string kFinalMaxRev = "(/,/,'    Maximum number of strain reversals =',I4)";
const std::string kFinalWarning = "('    Max. area of prepared strain reversals (',I4,') may be too small ')";
const std::string kFinalLiquefied = "(I4,' Layers are completely liquefied')";

// Logs which result file each closing record went to.
struct Log {
    std::vector<std::string> order;
};
class LogSink final : public morv::TextSink {
public:
    explicit LogSink(Log& l) : log(l) {}
    void write(std::string_view bytes) override {
        log.order.push_back("F.20");
        text.append(bytes);
    }
    Log& log;
    std::string text;
};
class LogUnit final : public morv::rec::BinaryUnit {
public:
    explicit LogUnit(Log& l) : log(l) {}
    void writeRecord(std::span<const std::byte> b) override {
        log.order.push_back("MORVENTA.tim");
        sizes.push_back(b.size());
    }
    Log& log;
    std::vector<std::size_t> sizes;
};
class LogPrinter final : public RecordingPrinter {
public:
    explicit LogPrinter(Log& l) : log(l) {}
    void print(std::string_view format, const std::vector<Value>& items) override {
        log.order.push_back("MORVENTA.max");
        RecordingPrinter::print(format, items);
    }
    Log& log;
};

// Effective-stress analysis: layer rows with three pairs, the smallest modulus and the times of
// phase transformation and complete liquefaction as far as reached; the reversal memory of
// layer 2 is full (point NREV = 4 in use), so the warning follows; the count of liquefied
// layers closes the table; then the closing records go out in their fixed order.
TEST_F(ListingTest, FinalMaximaSaturated) {
    auto& R = s.nod.XMAXT;
    R(6, 4) = 12.5;                                          // end time of the run
    s.lay.TLIQ(1, 1) = 0.0, s.lay.TLIQ(2, 1) = 0.0;          // layer 1: neither
    s.lay.TLIQ(1, 2) = 1.25, s.lay.TLIQ(2, 2) = 0.0;         // layer 2: phase transformation
    s.lay.TLIQ(1, 3) = 2.5, s.lay.TLIQ(2, 3) = 3.75;         // layer 3: both
    s.lay.REVA(3, 1) = -2e-3;                                // layer 1: 3 points
    s.lay.REVA(4, 2) = 1e-3;                                 // layer 2: all 4
    s.lay.REVA(1, 3) = 5.0, s.lay.REVA(2, 3) = 1e-20, s.lay.REVA(4, 3) = 9e-21;  // layer 3: 2

    Log log;
    LogSink sink(log);
    LogUnit unit(log);
    LogPrinter maxFile(log);
    morv::TimeHistoryText f20(sink);
    morv::TimeHistoryBinary tim(unit);
    morv::ResultUnits out{f20, tim, maxFile};
    morv::ListingTables t(listing);
    t.MAXFINAL(s.nod, s.lay, s.ctl, 1, "NIS090.dat", out);

    const Items title = {std::string(60, 'T'), std::string("NIS090.dat          "), 12.5, 3.5, 0.01};
    expectCalls(listing.calls,
                {
                    {kFinalTitle, title},
                    {kFinalNodeHeading, {}},
                    {kFinalNode, {1, 0.0f, -1001.0, 1.0 + 1, -1009.0, 5.0 + 1, -1011.0, 6.0 + 1}},
                    {kFinalNode, {2, 1.5f, -2001.0, 1.0 + 2, -2009.0, 5.0 + 2, -2011.0, 6.0 + 2}},
                    {kFinalNode, {3, 3.75f, -3001.0, 1.0 + 3, -3009.0, 5.0 + 3, -3011.0, 6.0 + 3}},
                    {kFinalBase, {4, 3.85f, -4001.0, 1.0 + 4, -4009.0, 5.0 + 4, -4011.0, 6.0 + 4}},
                    {kFinalTitle, title},
                    {kFinalLayerHeadingSat, {}},
                    {kFinalLayer, {1, 1.5, -1003.0, 2.0 + 1, -1005.0, 3.0 + 1, -1007.0, 4.0 + 1, -1013.0, 7.0 + 1}},
                    {kFinalLayer, {2, 2.25, -2003.0, 2.0 + 2, -2005.0, 3.0 + 2, -2007.0, 4.0 + 2, -2013.0, 7.0 + 2, 1.25}},
                    {kFinalLayer,
                     {3, 0.1, -3003.0, 2.0 + 3, -3005.0, 3.0 + 3, -3007.0, 4.0 + 3, -3013.0, 7.0 + 3, 2.5, 3.75}},
                    {kFinalError, {-4003.0, 2.0 + 4}},
                    {kFinalMaxRev, {4}},
                    {kFinalWarning, {4}},
                    {kFinalLiquefied, {1}},
                });
    EXPECT_EQ(t.MAXREV(), 4);

    EXPECT_EQ(log.order, (std::vector<std::string>{"MORVENTA.max", "MORVENTA.max", "MORVENTA.tim", "F.20",
                                                   "MORVENTA.tim", "F.20"}));
    expectCalls(maxFile.calls, {
                                   {"((5E15.8))",
                                    {-1001.0, -1011.0, -1003.0, -1005.0, -1007.0, -2001.0, -2011.0, -2003.0,
                                     -2005.0, -2007.0, -3001.0, -3011.0, -3003.0, -3005.0, -3007.0}},
                                   {"((5E15.8))", {-4001.0, -4011.0}},
                               });
    EXPECT_EQ(unit.sizes, (std::vector<std::size_t>{15 * 4, 2 * 4}));
    EXPECT_EQ(sink.text,
              " -1001 -1011 -1003 -1005 -1007 -2001 -2011 -2003 -2005 -2007 -3001 -3011 -3003 -3005 -3007\r\n"
              " -4001 -4011\r\n");
}

// Total-stress analysis: three pairs per layer row, the short heading, no liquefaction count;
// a memory that never filled up gives no warning.
TEST_F(ListingTest, FinalMaximaDry) {
    s.ctl.NLW = 0;
    s.lay.REVA(2, 1) = 1e-3;
    s.lay.TLIQ(1, 2) = 1.0;  // not printed without saturated layers
    morv::StringTextSink sink;
    morv::rec::RecordingBinaryUnit unit;
    RecordingPrinter maxFile;
    morv::TimeHistoryText f20(sink);
    morv::TimeHistoryBinary tim(unit);
    morv::ResultUnits out{f20, tim, maxFile};
    morv::ListingTables t(listing);
    t.MAXFINAL(s.nod, s.lay, s.ctl, 0, "", out);
    ASSERT_EQ(listing.calls.size(), 13u);
    expectCalls({listing.calls.begin() + 7, listing.calls.end()},
                {
                    {kFinalLayerHeadingDry, {}},
                    {kFinalLayer, {1, 1.5, -1003.0, 2.0 + 1, -1005.0, 3.0 + 1, -1013.0, 7.0 + 1}},
                    {kFinalLayer, {2, 2.25, -2003.0, 2.0 + 2, -2005.0, 3.0 + 2, -2013.0, 7.0 + 2}},
                    {kFinalLayer, {3, 0.1, -3003.0, 2.0 + 3, -3005.0, 3.0 + 3, -3013.0, 7.0 + 3}},
                    {kFinalError, {-4003.0, 2.0 + 4}},
                    {kFinalMaxRev, {2}},
                });
    EXPECT_EQ(std::get<std::string>(listing.calls[0].items[1]), std::string(20, ' '));
    EXPECT_EQ(t.MAXREV(), 2);
}

}  // namespace
