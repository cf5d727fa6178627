// The sample case and its effective-stress twin give the results the engine gave before its
// stress solves and band solver were made faster. The fixtures in tests/data are outputs of that
// earlier engine (commit 02b31e4), thinned to stay small:
//   sample_F20_every20th.txt        F.20 of examples/FORT.5, every 20th pass, with the maxima
//   sample_MORVENTA.max             its MORVENTA.max
//   effective_F20_before_limit.txt  F.20 of examples/effective/FORT.5, every 6th pass before 5.98 s,
//                                   the first pass at which a layer (4) reaches its lower limit
//                                   of effective stress, with the maxima
//   effective_MORVENTA.max          its MORVENTA.max
// A liquefying column is chaotic after that pass (a change of one part in 10^9 alters later
// passes by tens of percent), so the twin is compared pass by pass only before it, and by its
// maxima. Every value agrees within 1e-6 of the largest magnitude of its column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine_run.h"
#include "result_reader.h"

using morv::test::EngineRun;
using morv::test::StepRecord;
using morv::test::TimeHistory;

namespace {

const std::filesystem::path kExamples = std::filesystem::path(MORV_SOURCE_DIR) / "examples";
const std::filesystem::path kData = MORV_TEST_DATA;
constexpr double kTolerance = 1e-6;

// Compares value lists column by column: each difference within kTolerance of the column's
// largest magnitude in the reference.
void expectColumnsAgree(const std::vector<std::vector<double>>& ref, const std::vector<std::vector<double>>& got,
                        const std::string& what) {
    ASSERT_EQ(ref.size(), got.size()) << what;
    std::map<std::size_t, double> colMax;
    for (const auto& row : ref)
        for (std::size_t c = 0; c < row.size(); ++c) colMax[c] = std::max(colMax[c], std::fabs(row[c]));
    for (std::size_t r = 0; r < ref.size(); ++r) {
        ASSERT_EQ(ref[r].size(), got[r].size()) << what << " row " << r;
        for (std::size_t c = 0; c < ref[r].size(); ++c)
            ASSERT_NEAR(got[r][c], ref[r][c], kTolerance * colMax[c]) << what << " row " << r << " column " << c;
    }
}

// The F.20 records of `run` at the passes the fixture keeps (matched by their time), then the
// closing maxima of both.
void expectF20Agrees(const TimeHistory& fixture, const TimeHistory& run, const std::string& what) {
    ASSERT_EQ(fixture.NL, run.NL);
    std::map<double, const StepRecord*> byTime;
    for (const StepRecord& s : run.steps) byTime[s.v.at(0)] = &s;
    std::vector<std::vector<double>> ref, got;
    for (const StepRecord& s : fixture.steps) {
        auto it = byTime.find(s.v.at(0));
        ASSERT_NE(it, byTime.end()) << what << ": no pass at time " << s.v.at(0);
        ref.emplace_back(s.v.begin(), s.v.end());
        got.emplace_back(it->second->v.begin(), it->second->v.end());
    }
    expectColumnsAgree(ref, got, what + " passes");
    // The closing maxima: a row of five per layer (acceleration, relative displacement, stress,
    // strain, pore pressure), then the base's two.
    auto rowsOf = [](const std::vector<float>& v, std::size_t width) {
        std::vector<std::vector<double>> rows;
        for (std::size_t k = 0; k + width <= v.size(); k += width) rows.emplace_back(v.begin() + k, v.begin() + k + width);
        return rows;
    };
    expectColumnsAgree(rowsOf(fixture.layerMax, 5), rowsOf(run.layerMax, 5), what + " layer maxima");
    expectColumnsAgree(rowsOf(fixture.baseMax, 1), rowsOf(run.baseMax, 1), what + " base maxima");
}

// The numbers of MORVENTA.max after its title line, a row per line; values written edge to edge
// ("0.29E+00-0.14E+01") are separated by their signs. A column is a position on lines with the
// same number of values.
std::map<std::size_t, std::vector<std::vector<double>>> maxTable(const std::string& text) {
    static const std::regex number(R"([-+]?[0-9]+\.?[0-9]*(?:[EeDd][-+]?[0-9]+)?)");
    std::map<std::size_t, std::vector<std::vector<double>>> rows;
    std::size_t pos = text.find('\n');
    while (pos != std::string::npos && pos + 1 < text.size()) {
        const std::size_t end = text.find('\n', pos + 1);
        const std::string line = text.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
        std::vector<double> v;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it)
            v.push_back(std::stod(it->str()));
        if (!v.empty()) rows[v.size()].push_back(v);
        pos = end;
    }
    return rows;
}

class UnchangedResults : public EngineRun {
protected:
    void runCase(const std::filesystem::path& deck) {
        copyIn(deck, "FORT.5");
        copyIn(kExamples / "NIS090.AT2", "NIS090.AT2");
        const auto r = run();
        ASSERT_EQ(r.code, 0) << r.err;
    }
    void expectMaxAgrees(const std::string& fixture) {
        const auto ref = maxTable(morv::test::slurp(kData / fixture));
        const auto got = maxTable(read("MORVENTA.max"));
        ASSERT_EQ(ref.size(), got.size());
        for (const auto& [width, rows] : ref) {
            ASSERT_TRUE(got.count(width)) << fixture << ": no lines of " << width << " values";
            expectColumnsAgree(rows, got.at(width), fixture + " lines of " + std::to_string(width));
        }
    }
};

TEST_F(UnchangedResults, SampleCaseTimeHistoriesAndMaxima) {
    runCase(kExamples / "FORT.5");
    const TimeHistory run = morv::test::parseF20Text(read("F.20"));
    ASSERT_EQ(run.NSTEP, 2001);
    expectF20Agrees(morv::test::parseF20Text(morv::test::slurp(kData / "sample_F20_every20th.txt")), run, "sample F.20");
    expectMaxAgrees("sample_MORVENTA.max");
}

TEST_F(UnchangedResults, EffectiveTwinUpToTheFirstLayerAtItsLimitThenMaxima) {
    runCase(kExamples / "effective" / "FORT.5");
    const TimeHistory run = morv::test::parseF20Text(read("F.20"));
    ASSERT_EQ(run.NSTEP, 2001);
    const TimeHistory fixture = morv::test::parseF20Text(morv::test::slurp(kData / "effective_F20_before_limit.txt"));
    ASSERT_EQ(fixture.steps.size(), 100u);  // passes 0, 6, ..., 594
    expectF20Agrees(fixture, run, "effective twin F.20");
    expectMaxAgrees("effective_MORVENTA.max");
}

}  // namespace
