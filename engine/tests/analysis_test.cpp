// The analysis driver run as a program: the schedule of the periodic prints of the time loop.
//
// The deck's harmonic wave has DT = 0.01 s and lasts 0.25 s, so the loop makes NSTEP = 26
// passes, pass k at TIME = (k - 1) DT. Current values are printed in passes 1, 1 + NPRC, ...;
// interval tables in passes NPRM + 1, 2 NPRM + 1, ..., each covering the passes since the
// previous one, and the passes after the last table form one shorter interval at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck_builder.h"
#include "engine_run.h"

using morv::test::DeckFields;
using morv::test::deckLines;
using morv::test::EngineRun;
using morv::test::fld;

namespace {

// The time of every current-values heading ("*** 0.100 Second ***").
std::vector<std::string> nowTimes(const std::vector<std::string>& lines) {
    std::vector<std::string> t;
    for (const auto& l : lines) {
        const auto p = l.find(" Second *");
        if (l.rfind(" *****", 0) == 0 && p != std::string::npos && l.find("Maximum") == std::string::npos)
            t.push_back(l.substr(p - 7, 7));
    }
    return t;
}

// The span of every interval table ("Maximum values (  0.000 -  0.100 second)").
std::vector<std::string> intervals(const std::vector<std::string>& lines) {
    std::vector<std::string> t;
    for (const auto& l : lines) {
        const auto p = l.find("Maximum values (");
        if (p == std::string::npos) continue;
        const auto e = l.find(" second)", p);
        t.push_back(l.substr(p + 16, e - p - 16));
    }
    return t;
}

// Empty lines directly above the n-th line (from 0) that contains `key`; -1 when there is none.
int blanksAbove(const std::vector<std::string>& lines, const std::string& key, int n) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(key) == std::string::npos || n-- > 0) continue;
        int b = 0;
        for (std::size_t j = i; j > 0 && lines[j - 1].empty(); --j) ++b;
        return b;
    }
    return -1;
}

}  // namespace

class Driver : public EngineRun {};

TEST_F(Driver, PeriodicPrintsFollowTheirCounters) {
    struct Case {
        const char* nprc;
        const char* nprm;
        std::vector<std::string> now;
        std::vector<std::string> spans;
    };
    const std::vector<Case> table = {
        // Nothing periodic: only the final tables.
        {"", "", {}, {}},
        // Current values at 0, 10 DT, 20 DT; no interval table, also not at the end.
        {"10", "", {"  0.000", "  0.100", "  0.200"}, {}},
        // Interval tables at 10 DT and 20 DT, and the last passes 22..26 up to 25 DT.
        {"", "10", {}, {"  0.000 -  0.100", "  0.100 -  0.200", "  0.200 -  0.250"}},
        // NSTEP a multiple of NPRM plus one: the table of pass 26 closes the run, no shorter one.
        {"25", "25", {"  0.000", "  0.250"}, {"  0.000 -  0.250"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::string("NPRC '") + c.nprc + "' NPRM '" + c.nprm + "'");
        DeckFields d;
        d.nprc = c.nprc;
        d.nprm = c.nprm;
        d.waveCard = fld("4", 1) + fld("", 1) + fld("", 3) + fld("", 5) + fld("0.01", 5) + fld("0.25", 5) +
                     fld("1.0", 10) + fld("1.0", 10);
        writeLines("FORT.5", deckLines(d));
        auto r = run();
        ASSERT_EQ(r.code, 0) << r.err;
        const auto lines = records("F.6");
        EXPECT_EQ(nowTimes(lines), c.now);
        EXPECT_EQ(intervals(lines), c.spans);
        // F.20: 4 head records, one record per pass, 2 maxima records.
        EXPECT_EQ(records("F.20").size(), 4u + 26u + 2u);
        // "(/,/,/,/,/)" (six empty records) stands once, before the first periodic print only:
        // the first heading of a kind has six empty lines more above it than the second.
        const std::string key = !c.now.empty() ? " Second *" : "Maximum values (";
        if (c.now.size() >= 2 || c.spans.size() >= 2) {
            EXPECT_EQ(blanksAbove(lines, key, 0) - blanksAbove(lines, key, 1), 6);
        }
    }
}
