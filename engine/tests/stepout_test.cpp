// Tests of the output of one pass (STEPOUT) and of the record sequences of "F.20" and
// "MORVENTA.tim" over a short synthetic run.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "listing_tables.h"
#include "records/run_end.h"
#include "result_files.h"
#include "state.h"
#include "stepout.h"

namespace {

using morv::Mat1;

// Counts what it is given and keeps nothing (so writing allocates nothing).
class CountingSink final : public morv::TextSink {
public:
    void write(std::string_view bytes) override {
        bytes_ += bytes.size();
        ++writes_;
    }
    std::size_t bytes_ = 0, writes_ = 0;
};
class CountingUnit final : public morv::rec::BinaryUnit {
public:
    void writeRecord(std::span<const std::byte> bytes) override {
        bytes_ += bytes.size();
        ++records_;
    }
    std::size_t bytes_ = 0, records_ = 0;
};

// Splits the text of a file into its CR LF records.
std::vector<std::string> records(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t e = text.find("\r\n", at);
        EXPECT_NE(e, std::string::npos) << "record without CR LF";
        if (e == std::string::npos) break;
        out.push_back(text.substr(at, e - at));
        at = e + 2;
    }
    return out;
}

// The numbers of a list-directed record.
std::vector<float> reals(const std::string& rec) {
    EXPECT_EQ(rec.substr(0, 1), " ");
    std::istringstream in(rec);
    std::vector<float> v;
    std::string tok;
    while (in >> tok) v.push_back(std::strtof(tok.c_str(), nullptr));
    return v;
}

std::vector<float> binaryReals(const std::vector<std::byte>& rec) {
    std::vector<float> v(rec.size() / 4);
    std::memcpy(v.data(), rec.data(), v.size() * 4);
    return v;
}

// A column of two layers over a base node; the bottom layer is saturated.
class StepOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.ctl.NL = 2;
        s.ctl.NLW = 1;
        s.ctl.NREV = 4;
        s.sizeAll();
        f20.reserveFor(s.ctl.NL);
        tim.reserveFor(s.ctl.NL);
    }
    void pass(double TIME, double ERRMAX = 0.0) {
        morv::STEPOUT(s.lay, s.nod, s.ctl, TIME, ERRMAX, f20, tim);
    }
    morv::RunState s;
    morv::StringTextSink text;
    morv::TimeHistoryText f20{text};
    morv::rec::RecordingBinaryUnit bin;
    morv::TimeHistoryBinary tim{bin};
};

// Buffers: absolute accelerations; node velocities and displacements relative to the base, the
// base's own absolute; pore pressure = initial minus current effective stress. The record holds
// TIME and the seven buffers in order, 7 NL + 4 = 18 reals, the same in both files.
TEST_F(StepOutTest, BuffersAndTheStepRecord) {
    auto& n = s.nod;
    auto& l = s.lay;
    n.ACC(1) = 1.5, n.ACC(2) = -2.0, n.ACC(3) = 0.5;
    n.VEL(1) = 0.75, n.VEL(2) = 0.125, n.VEL(3) = 0.0625;
    n.DIS(1) = 0.5, n.DIS(2) = 0.25, n.DIS(3) = -0.125;
    l.TAU(1) = 1.0, l.TAU(2) = -2.0;
    l.GAM(1) = 0.001, l.GAM(2) = -0.002;
    l.SIGV(1) = 5.0, l.SIGV(2) = 8.0;
    l.SIGV0(1) = 5.0, l.SIGV0(2) = 10.5;
    pass(0.25);

    const std::vector<float> expect = {0.25f,                       // TIME
                                       1.5f, -2.0f, 0.5f,           // OUTA
                                       0.6875f, 0.0625f, 0.0625f,   // OUTV: 0.75-0.0625, 0.125-0.0625, base
                                       0.625f, 0.375f, -0.125f,     // OUTD: 0.5+0.125, 0.25+0.125, base
                                       1.0f, -2.0f,                 // OUTT
                                       0.001f, -0.002f,             // OUTG
                                       5.0f, 8.0f,                  // OUTS
                                       0.0f, 2.5f};                 // OUTU
    const auto rec = records(text.text);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(reals(rec[0]), expect);
    ASSERT_EQ(bin.records.size(), 1u);
    EXPECT_EQ(binaryReals(bin.records[0]), expect);
    EXPECT_EQ(n.OUTV(1), 0.6875f);
    EXPECT_EQ(n.OUTD(3), -0.125f);
    EXPECT_EQ(l.OUTU(2), 2.5f);
    EXPECT_EQ(l.OUTS(1), 5.0f);
}

// The interval maxima keep the signed value of strictly largest magnitude with its first time;
// layer values compare in double precision, the base velocity and displacement in single
// precision; the stress error of the base column is the largest signed value.
TEST_F(StepOutTest, IntervalMaximaRules) {
    auto& n = s.nod;
    auto& l = s.lay;
    const Mat1<double>& X = n.XMAXI;
    struct Pass {
        double TIME, tau1, tau2, velBase, errmax;
    };
    const Pass passes[] = {
        {0.00, 1.0, 1.0 + 1e-9, 1.0 + 1e-9, -0.5},
        {0.01, -3.0, 1.0 + 2e-9, 1.0 + 2e-9, 0.02},  // 1+1e-9 and 1+2e-9 are one float
        {0.02, 3.0, -1.0, -0.5, 0.01},               // same magnitude as -3: keeps the first
        {0.03, 2.0, 0.5, 0.25, 0.02},                // equal error: keeps the first
    };
    for (const Pass& p : passes) {
        l.TAU(1) = p.tau1;
        l.TAU(2) = p.tau2;
        n.VEL(3) = p.velBase;
        pass(p.TIME, p.errmax);
    }
    EXPECT_EQ(X(3, 1), -3.0);
    EXPECT_EQ(X(4, 1), 0.01);
    EXPECT_EQ(X(3, 2), 1.0 + 2e-9);  // double comparison sees the later, larger value
    EXPECT_EQ(X(4, 2), 0.01);
    EXPECT_EQ(X(9, 3), static_cast<double>(1.0f));  // stored from the float buffer
    EXPECT_EQ(X(10, 3), 0.00);                       // the float did not grow
    EXPECT_EQ(X(3, 3), 0.02);
    EXPECT_EQ(X(4, 3), 0.01);
    // Node velocities relative to the base: node 1 has VEL 0, so -VEL(3) each pass; the largest
    // magnitude is |-(1+2e-9)| in double at 0.01.
    EXPECT_EQ(X(9, 1), -(1.0 + 2e-9));
    EXPECT_EQ(X(10, 1), 0.01);
    // The interval's start and end times and the modulus rows are STEPOUT's business no more.
    EXPECT_EQ(X(5, 3), 0.0);
    EXPECT_EQ(X(6, 3), 0.0);
    EXPECT_EQ(X(13, 1), 0.0);
}

// A value beyond single precision or not a number ends the run with a message naming it; no
// record of that pass is written.
TEST_F(StepOutTest, NonFiniteValuesEndTheRun) {
    struct Case {
        const char* name;
        void (*spoil)(morv::RunState&);
        const char* where;
    };
    const Case cases[] = {
        {"overflowing acceleration", [](morv::RunState& r) { r.nod.ACC(2) = 1e39; }, "node 2"},
        {"NaN stress", [](morv::RunState& r) { r.lay.TAU(1) = std::nan(""); }, "layer 1"},
        {"infinite base displacement", [](morv::RunState& r) { r.nod.DIS(3) = INFINITY; }, "node 1"},
    };
    for (const Case& c : cases) {
        SetUp();
        text.text.clear();
        bin.records.clear();
        c.spoil(s);
        try {
            pass(0.5);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const morv::RunError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_TRUE(text.text.empty()) << c.name;
        EXPECT_TRUE(bin.records.empty()) << c.name;
    }
}

// The smallest tangent modulus of a layer over the run: starts above any modulus, follows a
// strictly smaller one with its time, keeps the earlier time on an equal one.
TEST(SmallestModulus, KeepsTheFirstTimeOfTheSmallest) {
    morv::RunState s;
    s.ctl.NL = 2;
    s.sizeAll();
    morv::startSmallestModulus(s.nod, s.ctl);
    EXPECT_EQ(s.nod.XMAXT(13, 1), 9.0e50);
    EXPECT_EQ(s.nod.XMAXT(13, 3), 0.0);  // the base column has no modulus
    const double gtan1[] = {5000.0, 3000.0, 3000.0, 4000.0};
    const double gtan2[] = {800.0, 900.0, 700.0, 700.0};
    for (int k = 0; k < 4; ++k) {
        s.lay.GTAN(1) = gtan1[k];
        s.lay.GTAN(2) = gtan2[k];
        morv::keepSmallestModulus(s.nod, s.lay, s.ctl, 0.5 * k);
    }
    EXPECT_EQ(s.nod.XMAXT(13, 1), 3000.0);
    EXPECT_EQ(s.nod.XMAXT(14, 1), 0.5);
    EXPECT_EQ(s.nod.XMAXT(13, 2), 700.0);
    EXPECT_EQ(s.nod.XMAXT(14, 2), 1.0);
}

// Once set up, a pass of STEPOUT allocates nothing: the records are built in kept buffers.
TEST(StepOutAllocation, PassesAllocateNothing) {
    morv::RunState s;
    s.ctl.NL = 99;
    s.ctl.NLW = 99;
    s.sizeAll();
    CountingSink sink;
    CountingUnit unit;
    morv::TimeHistoryText f20(sink);
    morv::TimeHistoryBinary tim(unit);
    f20.reserveFor(99);
    tim.reserveFor(99);
    const auto state = [&](int k) {
        for (int i = 1; i <= 100; ++i) {
            s.nod.ACC(i) = -1.17549435e-38 * (k + i);  // the longest texts a float has
            s.nod.VEL(i) = 1.0 / (3.0 + k + i);
            s.nod.DIS(i) = -1e-30 / (7.0 + i);
        }
        for (int i = 1; i <= 99; ++i) {
            s.lay.TAU(i) = -3.4028234e38 / (k + i + 1);
            s.lay.GAM(i) = 1.0 / (11.0 + k * i);
            s.lay.SIGV(i) = -1e-37 * i;
        }
    };
    const std::size_t before = morv::test::allocationCount();
    for (int k = 0; k < 20; ++k) {
        state(k);
        morv::STEPOUT(s.lay, s.nod, s.ctl, 0.01 * k, 0.0, f20, tim);
    }
    EXPECT_EQ(morv::test::allocationCount(), before);
    EXPECT_EQ(unit.records_, 20u);
    EXPECT_EQ(unit.bytes_, 20u * (7u * 99u + 4u) * 4u);
    EXPECT_EQ(sink.writes_, 20u);
}

// A short run: NL = 2, NSTEP = 5, two intervals of 3 and 2 passes. "F.20" holds 4 + 5 + 2
// records, "MORVENTA.tim" 5 + 5 + 2; every step record has 18 reals; the maxima records hold
// what a scan of the step records finds (largest magnitude, signed).
TEST_F(StepOutTest, RecordSequenceAndMaximaOfARun) {
    const int NSTEP = 5;
    const double DT = 0.01;
    s.lay.THICK(1) = 2.0, s.lay.THICK(2) = 3.0;
    const std::vector<double> SIGVP = {0.5, 2.1, 5.4};  // surcharge, layer middles
    morv::rec::RecordingPrinter maxFile, listing;

    f20.writeTitle(morv::rec::fixedChars("TWO LAYERS", 64));
    tim.writeTitle(morv::rec::fixedChars("TWO LAYERS", 64));
    tim.writeWaveName("");
    f20.writeWaveName("");
    tim.writeHeader(2, 1, NSTEP, DT);
    f20.writeHeader(2, 1, NSTEP, DT);
    tim.writeReals(std::span<const double>(&s.lay.THICK(1), 2));
    tim.writeReals(SIGVP);
    f20.writeInitialStress(SIGVP);

    for (int i = 1; i <= 2; ++i) s.nod.XMAXT(13, i) = 9.0e50;
    double TIME = 0.0;
    for (int k = 1; k <= NSTEP; ++k) {
        // A state that swings in sign so that the largest magnitudes are negative for some.
        for (int i = 1; i <= 3; ++i) {
            s.nod.ACC(i) = std::sin(1.3 * k + i) * (i + 1);
            s.nod.VEL(i) = std::cos(0.7 * k * i);
            s.nod.DIS(i) = 0.01 * std::sin(0.9 * k - i);
        }
        for (int i = 1; i <= 2; ++i) {
            s.lay.TAU(i) = 2.0 * std::sin(1.1 * k * i);
            s.lay.GAM(i) = 1e-3 * std::cos(1.7 * k + i);
            s.lay.SIGV0(i) = SIGVP[i];
            s.lay.SIGV(i) = SIGVP[i] - 0.1 * k * k * (i - 1);
        }
        pass(TIME, 0.01 * k);
        if (k == 3) {
            s.nod.XMAXI(6, 3) = TIME;
            morv::MAXFOLD(s.nod, s.ctl);
        }
        if (k < NSTEP) TIME += DT;
    }
    s.nod.XMAXI(6, 3) = TIME;
    morv::MAXFOLD(s.nod, s.ctl);
    s.nod.XMAXT(6, 3) = TIME;
    morv::ListingTables tables(listing);
    morv::ResultUnits out{f20, tim, maxFile};
    tables.MAXFINAL(s.nod, s.lay, s.ctl, 0, "", out);

    // "F.20".
    const auto rec = records(text.text);
    ASSERT_EQ(rec.size(), 4u + NSTEP + 2u);
    EXPECT_EQ(rec[0], morv::rec::fixedChars("TWO LAYERS", 60));
    EXPECT_EQ(rec[1], std::string(21, ' '));
    EXPECT_EQ(rec[2], " 2 1 5 0.01");
    EXPECT_EQ(reals(rec[3]), (std::vector<float>{2.1f, 5.4f}));
    std::vector<std::vector<float>> steps;
    for (int k = 0; k < NSTEP; ++k) {
        steps.push_back(reals(rec[4 + k]));
        ASSERT_EQ(steps.back().size(), 18u);
        EXPECT_EQ(steps.back()[0], static_cast<float>(k * DT)) << "step " << k;
    }
    const std::vector<float> layerMax = reals(rec[4 + NSTEP]);
    const std::vector<float> baseMax = reals(rec[5 + NSTEP]);
    ASSERT_EQ(layerMax.size(), 10u);
    ASSERT_EQ(baseMax.size(), 2u);

    // Scan of the step records. Columns: 0 time, 1-3 OUTA, 4-6 OUTV, 7-9 OUTD, 10-11 OUTT,
    // 12-13 OUTG, 14-15 OUTS, 16-17 OUTU.
    const auto scan = [&](int col) {
        float best = 0.0f;
        for (const auto& st : steps)
            if (std::fabs(st[col]) > std::fabs(best)) best = st[col];
        return best;
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(layerMax[5 * i + 0], scan(1 + i)) << "acceleration, layer " << i + 1;
        EXPECT_EQ(layerMax[5 * i + 1], scan(7 + i)) << "displacement, layer " << i + 1;
        EXPECT_EQ(layerMax[5 * i + 2], scan(10 + i)) << "stress, layer " << i + 1;
        EXPECT_EQ(layerMax[5 * i + 3], scan(12 + i)) << "strain, layer " << i + 1;
        EXPECT_EQ(layerMax[5 * i + 4], scan(16 + i)) << "pore pressure, layer " << i + 1;
    }
    EXPECT_EQ(baseMax[0], scan(3));
    EXPECT_EQ(baseMax[1], scan(9));
    EXPECT_EQ(scan(17), 2.5f);  // 0.1 * 5 * 5 in the last pass

    // "MORVENTA.max": the same maxima in double precision, one line of five per layer.
    ASSERT_EQ(maxFile.calls.size(), 2u);
    EXPECT_EQ(maxFile.calls[0].format, "((5E15.8))");
    ASSERT_EQ(maxFile.calls[0].items.size(), 10u);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(static_cast<float>(std::get<double>(maxFile.calls[0].items[k])), layerMax[k]);
    ASSERT_EQ(maxFile.calls[1].items.size(), 2u);
    EXPECT_EQ(static_cast<float>(std::get<double>(maxFile.calls[1].items[1])), baseMax[1]);

    // "MORVENTA.tim": title 64 bytes, name 20, header 16, THICK, SIGVP, steps, maxima.
    ASSERT_EQ(bin.records.size(), 5u + NSTEP + 2u);
    const std::string title(reinterpret_cast<const char*>(bin.records[0].data()), bin.records[0].size());
    EXPECT_EQ(title, morv::rec::fixedChars("TWO LAYERS", 64));
    EXPECT_EQ(bin.records[1], std::vector<std::byte>(20, std::byte{' '}));
    ASSERT_EQ(bin.records[2].size(), 16u);
    std::int32_t head[3];
    std::memcpy(head, bin.records[2].data(), 12);
    EXPECT_EQ(head[0], 2);
    EXPECT_EQ(head[1], 1);
    EXPECT_EQ(head[2], NSTEP);
    EXPECT_EQ(binaryReals(bin.records[2])[3], 0.01f);
    EXPECT_EQ(binaryReals(bin.records[3]), (std::vector<float>{2.0f, 3.0f}));
    EXPECT_EQ(binaryReals(bin.records[4]), (std::vector<float>{0.5f, 2.1f, 5.4f}));
    for (int k = 0; k < NSTEP; ++k) EXPECT_EQ(binaryReals(bin.records[5 + k]), steps[k]) << "step " << k;
    EXPECT_EQ(binaryReals(bin.records[5 + NSTEP]), layerMax);
    EXPECT_EQ(binaryReals(bin.records[6 + NSTEP]), baseMax);
}

// The step records through the writer thread: a column of 3 layers over 200 passes, more than
// the writer's ring holds, so that the analysis laps it and waits for it.
class TimeHistoryWriterTest : public ::testing::Test {
protected:
    static constexpr int kPasses = 200;
    void SetUp() override {
        s.ctl.NL = 3;
        s.ctl.NLW = 3;
        s.sizeAll();
    }
    // A state of pass k with values of every length of text.
    void state(int k) {
        for (int i = 1; i <= 4; ++i) {
            s.nod.ACC(i) = std::sin(0.1 * k + i) * std::pow(10.0, (k + i) % 30 - 15);
            s.nod.VEL(i) = 1.0 / (3.0 + k + i);
            s.nod.DIS(i) = -1e-3 * k * i;
        }
        for (int i = 1; i <= 3; ++i) {
            s.lay.TAU(i) = std::cos(0.37 * k * i);
            s.lay.GAM(i) = 1e-5 * k / i;
            s.lay.SIGV(i) = 10.0 - 0.01 * k;
            s.lay.SIGV0(i) = 10.0;
        }
    }
    morv::RunState s;
};

// The files receive the same bytes, record for record, as from the passes writing directly; the
// closing maxima written after finish() follow the last step record.
TEST_F(TimeHistoryWriterTest, FilesGetTheSameRecordsInOrder) {
    morv::StringTextSink directText, queuedText;
    morv::rec::RecordingBinaryUnit directBin, queuedBin;
    morv::TimeHistoryText directF20(directText), queuedF20(queuedText);
    morv::TimeHistoryBinary directTim(directBin), queuedTim(queuedBin);
    directF20.reserveFor(3);
    directTim.reserveFor(3);
    {
        morv::TimeHistoryWriter writer(queuedF20, queuedTim, 3);
        for (int k = 0; k < kPasses; ++k) {
            state(k);
            morv::RunState copy = s;
            morv::STEPOUT(copy.lay, copy.nod, copy.ctl, 0.01 * k, 0.0, directF20, directTim);
            morv::STEPOUT(s.lay, s.nod, s.ctl, 0.01 * k, 0.0, writer);
        }
        writer.finish();
        queuedF20.writeLayerMaxima(s.nod.XMAXT, 3);
        queuedTim.writeLayerMaxima(s.nod.XMAXT, 3);
    }
    directF20.writeLayerMaxima(s.nod.XMAXT, 3);
    directTim.writeLayerMaxima(s.nod.XMAXT, 3);
    EXPECT_EQ(records(queuedText.text).size(), kPasses + 1u);
    EXPECT_EQ(queuedText.text, directText.text);
    EXPECT_EQ(queuedBin.records, directBin.records);
}

// A run that ends early (an error thrown in the time loop) still leaves every record queued
// before its end in the files, whole.
TEST_F(TimeHistoryWriterTest, AnEarlyEndKeepsTheQueuedRecords) {
    morv::StringTextSink text;
    morv::rec::RecordingBinaryUnit bin;
    morv::TimeHistoryText f20(text);
    morv::TimeHistoryBinary tim(bin);
    try {
        morv::TimeHistoryWriter writer(f20, tim, 3);
        for (int k = 0; k < kPasses; ++k) {
            state(k);
            morv::STEPOUT(s.lay, s.nod, s.ctl, 0.01 * k, 0.0, writer);
        }
        throw morv::RunStop("stopped by the test");
    } catch (const morv::RunStop&) {
    }
    const auto recs = records(text.text);
    ASSERT_EQ(recs.size(), static_cast<std::size_t>(kPasses));
    EXPECT_EQ(reals(recs.back()).size(), 7u * 3u + 4u);
    EXPECT_EQ(bin.records.size(), static_cast<std::size_t>(kPasses));
}

// A write that fails on the writer's thread ends the run with its RunError at a later pass or
// at finish(), never silently; the records before the failing one are whole and nothing after
// it is written.
TEST_F(TimeHistoryWriterTest, AFailedWriteEndsTheRun) {
    class FailingSink final : public morv::TextSink {
    public:
        void write(std::string_view bytes) override {
            if (++writes == 70) throw morv::RunError("F.20: write failed (No space left on device)");
            text.append(bytes);
        }
        int writes = 0;
        std::string text;
    };
    FailingSink sink;
    morv::rec::RecordingBinaryUnit bin;
    morv::TimeHistoryText f20(sink);
    morv::TimeHistoryBinary tim(bin);
    morv::TimeHistoryWriter writer(f20, tim, 3);
    std::string message;
    try {
        for (int k = 0; k < kPasses; ++k) {
            state(k);
            morv::STEPOUT(s.lay, s.nod, s.ctl, 0.01 * k, 0.0, writer);
        }
        writer.finish();
    } catch (const morv::RunError& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "F.20: write failed (No space left on device)");
    EXPECT_EQ(records(sink.text).size(), 69u);
    EXPECT_EQ(bin.records.size(), 70u);  // each record goes to "MORVENTA.tim" first
}

// Queueing a pass's records allocates nothing, on either thread.
TEST_F(TimeHistoryWriterTest, PassesAllocateNothing) {
    CountingSink sink;
    CountingUnit unit;
    morv::TimeHistoryText f20(sink);
    morv::TimeHistoryBinary tim(unit);
    morv::TimeHistoryWriter writer(f20, tim, 3);
    const std::size_t before = morv::test::allocationCount();
    for (int k = 0; k < kPasses; ++k) {
        state(k);
        morv::STEPOUT(s.lay, s.nod, s.ctl, 0.01 * k, 0.0, writer);
    }
    writer.finish();
    EXPECT_EQ(morv::test::allocationCount(), before);
    EXPECT_EQ(unit.records_, static_cast<std::size_t>(kPasses));
    EXPECT_EQ(sink.writes_, static_cast<std::size_t>(kPasses));
}

}  // namespace
