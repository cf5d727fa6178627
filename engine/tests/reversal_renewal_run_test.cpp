// Whole-program runs of a drained column of five saturated Ramberg-Osgood sand layers under the
// first 15 s of the Nishi-Akashi record, with the memorised reversal stresses renewed every
// pass, every fifth pass, or practically never (IRVMAX 9999: only in the first pass).
//
// The layers liquefy and dilate within the record. When the reversal stresses are not renewed,
// the memorised points no longer lie on the layers' current curves (their moduli and strengths
// follow the effective stress every pass), the hysteresis loops stop dissipating energy and the
// effective stresses run away by orders of magnitude until the column breaks down (a porosity
// past 1 gives a negative modulus). Such a run must end with exit code 1 and a message that names
// the layer or node, never be reported as a success with run-away stresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "deck_builder.h"
#include "engine_run.h"
#include "f20_reader.h"

using morv::test::EngineRun;
using morv::test::F20File;
using morv::test::fld;
using morv::test::parseF20;

namespace {

const std::filesystem::path kData = MORV_TEST_DATA;

// Five saturated sand layers of 1 m (unit weight 1.9, friction angle 35, K0 0.5, G0 4100..4500
// given directly), Ramberg-Osgood with Beta 2.5 and Alpha 3.0, porosity 0.45; drainage through
// the free surface (KUBC 2); Rayleigh damping; elastic base.
std::vector<std::string> roColumn(const std::string& irvmax) {
    std::string title = "Drained R-O column, IRVMAX " + irvmax;
    title.resize(60, ' ');
    std::vector<std::string> lines = {
        title + fld("", 1) + fld("", 1) + fld("", 3) + fld(irvmax, 5) + fld("0", 5) + fld("0", 5),
        "1212 " + fld("5", 5) + fld("5", 5) + fld("40", 5) + fld("9.81", 10) + fld("1.0", 10) + fld("0.0", 10) +
            fld("0.0", 10) + fld("0.00095", 10),
        "10  1 4096 0.01  15.      9.81          (5E15.6)           4NIS090.AT2",
    };
    for (int i = 1; i <= 5; ++i) {
        lines.push_back("    2     010       " + fld("1.0", 10) + fld("1.9", 10) + fld("0.0", 10) + fld("35.0", 10) +
                        fld("0.5", 10) + fld(std::to_string(4000 + 100 * i) + ".", 10));
        lines.push_back(fld("2.17", 10) + fld("0.4", 10) + fld("2.5", 10) + fld("3.0", 10) + fld("0.45", 10) +
                        fld("1.0E-4", 10) + fld("0.03", 10));
        lines.push_back(fld("3.0", 10) + fld("1.0E-5", 10) + fld("28.0", 10) + fld("0.15", 10) + fld("0.06", 10));
    }
    lines.push_back(fld("2.0", 10) + fld("51020.41", 10));
    return lines;
}

// Largest effective stress of any layer in any recorded pass.
double largestEffectiveStress(const F20File& f) {
    double m = 0.0;
    for (const auto& s : f.steps)
        for (double v : s.S) m = std::max(m, std::abs(v));
    return m;
}

// Dilation may raise an effective stress a few times above its initial value, but not by two
// orders of magnitude: in a 5 m column that would need a pore-water suction of hundreds of
// tf/m2, where water cavitates at about -10 tf/m2.
constexpr double kRunAwayFactor = 100.0;

class ReversalRenewalRun : public EngineRun {};

TEST_F(ReversalRenewalRun, RenewedReversalStressesKeepTheDilatingColumnBounded) {
    for (const std::string irvmax : {"1", "5"}) {
        SCOPED_TRACE("IRVMAX " + irvmax);
        writeLines("FORT.5", roColumn(irvmax));
        copyIn(kData / "NIS090.AT2", "NIS090.AT2");
        const auto r = run();
        ASSERT_EQ(r.code, 0) << r.err;
        const F20File f = parseF20(read("F.20"));
        ASSERT_EQ(f.steps.size(), static_cast<std::size_t>(f.NSTEP));
        const double s0 = *std::max_element(f.sigv0.begin(), f.sigv0.end());
        EXPECT_LT(largestEffectiveStress(f), kRunAwayFactor * s0);
    }
}

TEST_F(ReversalRenewalRun, StaleReversalStressesEndTheRunWithAnErrorNotWithRunAwayResults) {
    writeLines("FORT.5", roColumn("9999"));
    copyIn(kData / "NIS090.AT2", "NIS090.AT2");
    const auto r = run();
    if (r.code == 0) {
        // A run that completes must have stayed physical.
        const F20File f = parseF20(read("F.20"));
        ASSERT_EQ(f.steps.size(), static_cast<std::size_t>(f.NSTEP));
        const double s0 = *std::max_element(f.sigv0.begin(), f.sigv0.end());
        EXPECT_LT(largestEffectiveStress(f), kRunAwayFactor * s0);
    } else {
        EXPECT_EQ(r.code, 1) << r.err;  // a run-time error, not a signal
        EXPECT_TRUE(r.err.find("Layer ") != std::string::npos || r.err.find("node ") != std::string::npos)
            << r.err;
    }
}

}  // namespace
