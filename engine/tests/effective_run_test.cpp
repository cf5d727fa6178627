// Whole-program runs of an undrained effective-stress analysis: the five-layer sample column
// (two dry layers, three saturated sand layers) with Rayleigh damping (BETA 0.00095) under the
// Nishi-Akashi record. The checks read the listing "F.6" and the time histories "F.20".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine_run.h"
#include "f20_reader.h"

using morv::test::EngineRun;
using morv::test::F20File;
using morv::test::parseF20;

namespace {

const std::filesystem::path kData = MORV_TEST_DATA;

std::vector<std::string> fileLines(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> v;
    std::string s;
    while (std::getline(in, s)) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        v.push_back(s);
    }
    return v;
}

// The wave file with every value negated: the four header lines stay, each 15-column field of
// the value lines changes its sign and keeps its width.
std::vector<std::string> negatedWave(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k < 4) {
            out.push_back(lines[k]);
            continue;
        }
        std::string l;
        for (std::size_t p = 0; p + 15 <= lines[k].size(); p += 15) {
            std::string f = lines[k].substr(p, 15);
            std::size_t nb = f.find_first_not_of(' ');
            std::string v = f.substr(nb);
            v = v[0] == '-' ? v.substr(1) : "-" + v;
            l += std::string(15 - v.size(), ' ') + v;
        }
        out.push_back(l);
    }
    return out;
}

// "### Effective vertical stress = 0.0 in layer NN at TT.TTT seconds" lines: layer -> time.
std::map<int, double> zeroStressLines(const std::string& listing) {
    std::map<int, double> m;
    const std::string key = " ### Effective vertical stress = 0.0 in layer";
    std::size_t pos = 0;
    while ((pos = listing.find(key, pos)) != std::string::npos) {
        int layer = 0;
        double t = 0.0;
        std::sscanf(listing.c_str() + pos + key.size(), "%2d at %lf", &layer, &t);
        m[layer] = t;
        pos += key.size();
    }
    return m;
}

class EffectiveRun : public EngineRun {
protected:
    // Writes the sample twin deck, with `edit` applied to its lines, and the wave file.
    F20File runDeck(const std::function<void(std::vector<std::string>&)>& edit = {}, bool negate = false) {
        auto deck = fileLines(kData / "effective_FORT.5");
        if (edit) edit(deck);
        writeLines("FORT.5", deck);
        auto wave = fileLines(kData / "NIS090.AT2");
        writeLines("NIS090.AT2", negate ? negatedWave(wave) : wave);
        auto r = run();
        EXPECT_EQ(r.code, 0) << r.err;
        return parseF20(read("F.20"));
    }
};

constexpr double kRatio = 0.03;  // lower-limit ratio on every layer card 2 of the deck

TEST_F(EffectiveRun, SampleTwinLiquefiesAndKeepsStressesInBounds) {
    F20File f = runDeck();
    ASSERT_EQ(f.NL, 5);
    ASSERT_EQ(f.NLW, 3);
    ASSERT_EQ(f.NSTEP, 2001);  // 20 s at 0.01 s, both ends included
    const std::string listing = read("F.6");
    EXPECT_NE(listing.find("Rayleigh damping"), std::string::npos);

    // Final layer table: a row with the two extra columns reached phase transformation and
    // complete liquefaction (the times of both).
    std::map<int, std::pair<double, double>> liq;
    std::istringstream ls(listing.substr(listing.rfind(" Layer  Thick-")));
    std::string row;
    while (std::getline(ls, row)) {
        std::istringstream rs(row);
        std::vector<std::string> tok{std::istream_iterator<std::string>(rs), {}};
        if (tok.size() == 12) liq[std::stoi(tok[0])] = {std::stod(tok[10]), std::stod(tok[11])};
    }
    ASSERT_FALSE(liq.empty()) << "no layer reached phase transformation and liquefaction";
    for (auto& [i, t] : liq) {
        EXPECT_GT(i, f.NL - f.NLW) << "a dry layer cannot liquefy";
        EXPECT_LE(t.first, t.second) << "layer " << i << " liquefied before phase transformation";
    }
    char count[64];
    std::snprintf(count, sizeof count, "%4d Layers are completely liquefied", static_cast<int>(liq.size()));
    EXPECT_NE(listing.find(count), std::string::npos) << count;

    // The first record is the column at rest: no shear stress, so no layer generates pressure
    // and every excess pore pressure is exactly 0.
    ASSERT_FALSE(f.steps.empty());
    EXPECT_EQ(f.steps.front().TIME, 0.0);
    for (int i = 1; i <= f.NL; ++i) EXPECT_EQ(f.steps.front().pwp(i), 0.0) << "layer " << i << " at rest";

    // F.20: effective stress >= SIGMIN = ratio x initial stress (F.20 carries single precision),
    // dry layers keep zero excess pore pressure, U + S = initial stress.
    for (const auto& s : f.steps)
        for (int i = 1; i <= f.NL; ++i) {
            const double sigmin = kRatio * f.sigv0[i - 1];
            EXPECT_GE(s.sigv(i), sigmin * (1 - 1e-6)) << "layer " << i << " at " << s.TIME;
            if (i <= f.NL - f.NLW) {
                EXPECT_EQ(s.pwp(i), 0.0) << "dry layer " << i << " at " << s.TIME;
            }
            EXPECT_NEAR(s.pwp(i) + s.sigv(i), f.sigv0[i - 1], 1e-5 * f.sigv0[i - 1]);
        }
    // A layer the model liquefied (in state 3 on the hyperbola sigma'^2 = h tau^2 + SIGMIN^2, so at
    // its limit only where the stress passes zero) is at SIGMIN in F.20 first at or after the
    // listed time of complete liquefaction. F.20 carries 8 digits: 1e-5 relative.
    for (auto& [i, t] : liq) {
        const double sigmin = kRatio * f.sigv0[i - 1];
        double first = -1.0;
        for (const auto& s : f.steps)
            if (first < 0 && std::fabs(s.sigv(i) - sigmin) <= 1e-5 * sigmin) first = s.TIME;
        EXPECT_GE(first, t.second - 5e-4) << "layer " << i << " at its limit before listed liquefaction";
    }
}

// Layer 3 with a lower limit of 0.9 times its initial stress reaches it well before phase
// transformation: PWPUPD writes the "###" line, and that time is the first in F.20 with the
// effective stress at the limit. Layer 4 made a clay (saturated) keeps zero excess pressure.
TEST_F(EffectiveRun, ListedTimeOfZeroEffectiveStressIsTheFirstAtTheLimit) {
    F20File f = runDeck([](std::vector<std::string>& d) {
        d.at(8) = d.at(8).substr(0, 60) + "       0.9";  // layer 3 card 2: lower-limit ratio
        d.at(10).replace(10, 1, "1");                        // layer 4 card 1: clay
    });
    const auto lines = zeroStressLines(read("F.6"));
    ASSERT_TRUE(lines.count(3)) << "layer 3 never reached its raised limit";
    const double ratio[] = {0.03, 0.03, 0.9, 0.03, 0.03};
    for (int i = 1; i <= f.NL; ++i) {
        const double sigmin = ratio[i - 1] * f.sigv0[i - 1];
        double first = -1.0;
        for (const auto& s : f.steps) {
            EXPECT_GE(s.sigv(i), sigmin * (1 - 1e-6)) << "layer " << i << " at " << s.TIME;
            if (first < 0 && std::fabs(s.sigv(i) - sigmin) <= 1e-6 * sigmin) first = s.TIME;
        }
        if (lines.count(i)) {
            EXPECT_NEAR(first, lines.at(i), 5e-4) << "layer " << i;
        }
    }
    for (const auto& s : f.steps) EXPECT_EQ(s.pwp(4), 0.0) << "clay layer 4 at " << s.TIME;
}

// The model is odd in the shear stress: a negated record negates accelerations, velocities,
// displacements, stresses and strains, and leaves effective stresses and pore pressures alone.
TEST_F(EffectiveRun, NegatedWaveNegatesMotionAndKeepsEffectiveStresses) {
    F20File a = runDeck();
    F20File b = runDeck({}, true);
    ASSERT_EQ(a.steps.size(), b.steps.size());
    auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-5 * std::max(1.0, std::fabs(x)); };
    int bad = 0;
    for (std::size_t k = 0; k < a.steps.size() && bad < 10; ++k) {
        const auto& p = a.steps[k];
        const auto& q = b.steps[k];
        for (int n = 0; n <= a.NL; ++n)
            if (!near(p.A[n], -q.A[n]) || !near(p.V[n], -q.V[n]) || !near(p.D[n], -q.D[n]))
                ADD_FAILURE() << "node " << n + 1 << " at " << p.TIME << " (" << ++bad << ")";
        for (int i = 0; i < a.NL; ++i)
            if (!near(p.T[i], -q.T[i]) || !near(p.G[i], -q.G[i]) || !near(p.S[i], q.S[i]) ||
                !near(p.U[i], q.U[i]))
                ADD_FAILURE() << "layer " << i + 1 << " at " << p.TIME << ": tau " << p.T[i] << " / "
                              << q.T[i] << ", sigv " << p.S[i] << " / " << q.S[i] << " (" << ++bad << ")";
    }
}

}  // namespace
