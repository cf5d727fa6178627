// The pieces of the wave input as routines: the step count, the peak, the subdivision, the
// Newmark integration of a given quantity, the harmonic wave, and the scratch records with the
// base-motion fetch across a record boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "records/run_end.h"
#include "scratch_fetch.h"
#include "wave.h"

using morv::TripleSink;

namespace {

struct Triples final : TripleSink {
    std::vector<std::array<double, 3>> v;
    void add(double a, double b, double c) override { v.push_back({a, b, c}); }
};

std::filesystem::path tempFile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("morv_wave_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

}  // namespace

TEST(Wave, StepCount) {
    struct C {
        double TEND, DT;
        int expected;
    };
    const std::vector<C> table = {
        {20.0, 0.01, 2000},
        {4.1, 0.01, 410},  // 409.99999999999994 in double: the added 1.0E-6 lifts it to 410
        {0.7, 0.1, 7},     // 6.999999999999999 likewise
        {1.0, 0.3, 3},     // 3.33: the integer part
        {0.05, 0.01, 5},
        {0.0, 0.01, 0},
        {-0.5, 0.01, 0},
    };
    for (const C& c : table) EXPECT_EQ(morv::stepCount(c.TEND, c.DT), c.expected) << c.TEND << "/" << c.DT;
}

TEST(Wave, LargestMagnitudeKeepsTheFirst) {
    struct C {
        std::vector<double> w;
        double value;
        int index;
    };
    const std::vector<C> table = {
        {{1, -3, 3, 2}, 3, 2},  // equal magnitude later: the first stays
        {{1, -3, 3.5}, 3.5, 3},
        {{-5}, 5, 1},
        {{0, 0}, 0, 0},
        {{}, 0, 0},
    };
    for (const C& c : table) {
        auto p = morv::largestMagnitude(c.w);
        EXPECT_EQ(p.value, c.value);
        EXPECT_EQ(p.index, c.index);
    }
}

TEST(Wave, Subdivision) {
    struct C {
        std::vector<double> w;  // NSTEP values, room made below
        int IWDIV;
        std::vector<double> expected;
    };
    const std::vector<C> table = {
        {{1, 3}, 2, {0.5, 1, 2, 3}},  // the first interval rises from 0
        {{3}, 3, {1, 2, 3}},
        {{2, -2, 4}, 2, {1, 2, 0, -2, 1, 4}},
        {{1, 2}, 1, {1, 2}},
    };
    for (const C& c : table) {
        std::vector<double> w = c.w;
        w.resize(c.w.size() * static_cast<std::size_t>(c.IWDIV));
        morv::subdivideWave(w, static_cast<int>(c.w.size()), c.IWDIV);
        ASSERT_EQ(w.size(), c.expected.size());
        for (std::size_t i = 0; i < w.size(); ++i) EXPECT_DOUBLE_EQ(w[i], c.expected[i]) << i;
    }
}

TEST(Wave, AccelerationIntegratedByNewmark) {
    // DT = 0.1, a = 1 from the first step on. Average acceleration:
    // step 1: v = (1 + 0) 0.05 = 0.05, d = 0.0025 * 1 = 0.0025;
    // step 2: v = 0.05 + (1 + 1) 0.05 = 0.15, d = 0.0025 + 0.1 * 0.05 + 0.0025 + 0.0025 = 0.0125.
    Triples t;
    morv::integrateWave(1, std::vector<double>{1.0, 1.0}, 0.1, 0.25, t);
    ASSERT_EQ(t.v.size(), 2u);
    EXPECT_DOUBLE_EQ(t.v[0][0], 1.0);
    EXPECT_DOUBLE_EQ(t.v[0][1], 0.05);
    EXPECT_DOUBLE_EQ(t.v[0][2], 0.0025);
    EXPECT_DOUBLE_EQ(t.v[1][1], 0.15);
    EXPECT_DOUBLE_EQ(t.v[1][2], 0.0125);
}

TEST(Wave, VelocityAndDisplacementInvertTheIntegration) {
    // The three kinds are one Newmark relation solved for different unknowns: a velocity (or
    // displacement) history taken from an integrated acceleration gives that acceleration back.
    std::vector<double> acc;
    for (int i = 1; i <= 200; ++i) acc.push_back(std::sin(0.07 * i) + 0.3 * std::cos(0.31 * i));
    const double DT = 0.01;
    Triples fromAcc;
    morv::integrateWave(1, acc, DT, 0.25, fromAcc);
    std::vector<double> vel, dis;
    for (auto& tr : fromAcc.v) {
        vel.push_back(tr[1]);
        dis.push_back(tr[2]);
    }
    Triples fromVel, fromDis;
    morv::integrateWave(2, vel, DT, 0.25, fromVel);
    morv::integrateWave(3, dis, DT, 0.25, fromDis);
    for (std::size_t i = 0; i < acc.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            // Tolerance: a few ulps of the largest value, amplified by 2/DT resp. 4/DT**2
            // in the differentiation.
            EXPECT_NEAR(fromVel.v[i][k], fromAcc.v[i][k], 1e-9) << i;
            EXPECT_NEAR(fromDis.v[i][k], fromAcc.v[i][k], 1e-6) << i;
        }
    }
    // Kind values outside 1..4 integrate an acceleration.
    Triples other;
    morv::integrateWave(7, acc, DT, 0.25, other);
    EXPECT_EQ(other.v, fromAcc.v);
}

TEST(Wave, HarmonicWave) {
    // A = 1, T = 1, DT = 0.01: theta = 2 pi 0.01 at the first step;
    // cos = 0.99802673, sin / (2 pi) = 0.0099934216, (1 - cos) / (2 pi)**2 = 0.000049983553.
    Triples t;
    morv::harmonicWave(1.0, 1.0, 0.01, 100, t);
    ASSERT_EQ(t.v.size(), 100u);
    EXPECT_NEAR(t.v[0][0], 0.99802673, 1e-8);
    EXPECT_NEAR(t.v[0][1], 0.0099934216, 1e-10);
    EXPECT_NEAR(t.v[0][2], 0.000049983553, 1e-12);
    // After a whole period the motion is back at its start: a = A, v = 0, d = 0.
    EXPECT_NEAR(t.v[99][0], 1.0, 1e-12);
    EXPECT_NEAR(t.v[99][1], 0.0, 1e-12);
    EXPECT_NEAR(t.v[99][2], 0.0, 1e-12);
    // Half a period: a = -A, d = 2 A / omega**2.
    EXPECT_NEAR(t.v[49][0], -1.0, 1e-12);
    EXPECT_NEAR(t.v[49][2], 2.0 / (4 * M_PI * M_PI), 1e-12);
}

TEST(Wave, ScratchRecordsAndFetchAcrossARecord) {
    struct C {
        int steps;      // calculation steps (NSTEP - 1)
        int records;    // records of 255 doubles: ceil(3 (steps + 1) / 255)
    };
    // 99 steps: 100 passes, 300 values, two records. 169 steps: 170 passes = 2 * 85, exactly
    // two full records. 84 steps: 85 passes, one full record.
    const std::vector<C> table = {{99, 2}, {169, 2}, {84, 1}, {0, 1}};
    for (const C& c : table) {
        SCOPED_TRACE(c.steps);
        const auto path = tempFile("MORVENTA.tmp");
        {
            morv::rec::SegmentedWriter unit(path, "MORVENTA.tmp");
            morv::WaveScratchWriter w(unit);
            for (int k = 1; k <= c.steps; ++k) w.add(k, k + 0.25, k + 0.5);
            w.finish();
            EXPECT_EQ(w.records(), c.records);
        }
        // Every record is 255 doubles: 15 segments of 128 bytes and one of 120, framed.
        EXPECT_EQ(std::filesystem::file_size(path), 1u + 2072u * static_cast<unsigned>(c.records) + 1u);

        const long NSTEP = c.steps + 1;
        ScratchFetch r(path, 3 * NSTEP);
        double a = -1, v = -1, d = -1;
        for (long pass = 1; pass <= NSTEP; ++pass) {
            ASSERT_TRUE(r.fetch(a, v, d));
            const double k = static_cast<double>(pass - 1);  // pass 1 is time 0: (0, 0, 0)
            EXPECT_EQ(a, k);
            EXPECT_EQ(v, pass == 1 ? 0.0 : k + 0.25);
            EXPECT_EQ(d, pass == 1 ? 0.0 : k + 0.5);
        }
        // The fetch at the end of the last pass lies past the wave: nothing read, values kept.
        EXPECT_FALSE(r.fetch(a, v, d));
        EXPECT_EQ(a, static_cast<double>(c.steps));
        EXPECT_EQ(r.handedOut(), 3 * NSTEP);
        std::filesystem::remove(path);
    }
    std::filesystem::remove_all(tempFile("x").parent_path());
}
