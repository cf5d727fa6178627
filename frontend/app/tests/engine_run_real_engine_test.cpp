// A full run with the engine built by the project, in a temporary data folder: a two-layer
// total-stress column on a rigid base shaken by one second of a recorded acceleration.
//
// The deck is written here card by card in the engine's column layout; the front end's deck
// writer takes this place once the case data exist. While the engine cannot analyse yet (its
// "F.20" holds no step records) the test is skipped.
#include "app/engine_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iomanip>
#include <numbers>
#include <sstream>

#include "temp_folder.h"

namespace morv::app {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::TempFolder;
using testing::WriteAll;

constexpr int kLayers = 2;

// The deck: card 1 (title, IRCAL 0, IPHI 0, IRNM 1, IRVMAX 1), card 2 (total stress, no drainage,
// rigid base, no viscous damping, 2 layers, none saturated, NREV 40, gravity 9.81, water 1.0),
// the wave card (acceleration, IWDIV 1, 100 values at 0.01 s for 1.0 s, multiplier 1, read with
// "(8F10.4)" after 2 lines) and per layer its two cards (hyperbolic model; 2 m and 3 m;
// 1.8 tf/m3; strength 5 and 8 tf/m2; K0 0.5; G0 5000 and 8000 tf/m2; CB 2.17, CC 0.4; porosity
// 0.5; permeability 0.0001; minimum pressure ratio 0.03).
std::string Deck(const std::string& wave) {
    auto left = [](std::string s, std::size_t n) {  // text in n columns, blanks after it
        s.resize(n, ' ');
        return s;
    };
    auto f = [](const std::string& s, std::size_t n) { return std::string(n - s.size(), ' ') + s; };  // right-aligned
    auto layer = [&](const char* thick, const char* tauf, const char* g0) {
        return "    1    0000       " + f(thick, 10) + f("1.8", 10) + f("0.0", 10) + f(tauf, 10) + f("0.5", 10) +
               f(g0, 10) + "\r\n" + f("2.17", 10) + f("0.4", 10) + std::string(20, ' ') + f("0.5", 10) +
               f("0.0001", 10) + f("0.03", 10) + f("0.0", 10) + "\r\n";
    };
    std::string d;
    d += left("REAL ENGINE RUN OF THE FRONT END TESTS", 60) + "0" + "0" + f("1", 3) + f("1", 5) + "\r\n";
    d += std::string("0001") + " " + f("2", 5) + f("0", 5) + f("40", 5) + f("9.81", 10) + f("1.0", 10) +
         f("0.0", 10) + f("0.0", 10) + f("0.0", 10) + "\r\n";
    d += std::string("1") + "0" + f("1", 3) + f("100", 5) + f("0.01", 5) + f("1.0", 5) + f("1.0", 10) +
         std::string(10, ' ') + left("(8F10.4)", 16) + f("2", 4) + wave + "\r\n";
    d += layer("2.0", "5.0", "5000.0");
    d += layer("3.0", "8.0", "8000.0");
    return d;
}

// One second of a 5 Hz sine of 1 m/s/s at 0.01 s: 100 values, eight to a line.
std::string Wave() {
    std::ostringstream w;
    w << "test wave: 5 Hz sine, 1 m/s/s\r\n100 values at 0.01 s\r\n" << std::fixed << std::setprecision(4);
    for (int i = 0; i < 100; ++i) {
        w << std::setw(10) << std::sin(2.0 * std::numbers::pi * 5.0 * 0.01 * i);
        if (i % 8 == 7 || i == 99) w << "\r\n";
    }
    return w.str();
}

// Starts the real program and, when it ends, keeps a copy of its "F.20" before the run
// deletes it, so that the test can read the engine's own maxima records.
class KeepingStarter : public platform::ProcessStarter {
public:
    explicit KeepingStarter(fs::path copy) : copy_(std::move(copy)) {}
    std::unique_ptr<platform::RunningProcess> start(const fs::path& program, const fs::path& folder,
                                                    std::string* error) override {
        auto p = runner_.start(program, folder, error);
        if (!p) return p;
        return std::make_unique<Keeping>(std::move(p), folder / "F.20", copy_);
    }

private:
    class Keeping : public platform::RunningProcess {
    public:
        Keeping(std::unique_ptr<platform::RunningProcess> p, fs::path from, fs::path to)
            : p_(std::move(p)), from_(std::move(from)), to_(std::move(to)) {}
        std::optional<platform::ProcessEnd> poll() override {
            auto end = p_->poll();
            if (end) {
                std::error_code ec;
                fs::copy_file(from_, to_, fs::copy_options::overwrite_existing, ec);
            }
            return end;
        }

    private:
        std::unique_ptr<platform::RunningProcess> p_;
        fs::path from_, to_;
    };
    platform::ProcessRunner runner_;
    fs::path copy_;
};

// The values of a "F.20" after its title and wave-name lines.
std::vector<double> Values(const fs::path& f20) {
    std::istringstream in(ReadAll(f20));
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    std::vector<double> v;
    std::string t;
    while (in >> t) {
        for (char& c : t)
            if (c == ',') c = ' ';
        std::istringstream parts(t);
        double x;
        while (parts >> x) v.push_back(x);
    }
    return v;
}

class NoQuestions : public platform::FreeSpaceSource {
public:
    std::optional<double> freeKilobytes(const fs::path&) override { return 1.0e12; }
};

TEST(EngineRunWithTheRealEngine, FullCase) {
    ASSERT_TRUE(fs::exists(MORV_ENGINE_EXE));
    TempFolder tmp;
    const fs::path data = tmp / "data";
    fs::create_directories(data);
    fs::create_directories(tmp / "waves");
    WriteAll(tmp / "waves" / "sine5hz.acc", Wave());

    EngineRunCase c;
    c.dataFolder = data;
    c.caseName = "realcase";
    c.engineProgram = MORV_ENGINE_EXE;
    c.kind = 1;
    c.wavePath = tmp / "waves" / "sine5hz.acc";
    c.waveName = "sine5hz.acc";
    c.nl = kLayers;
    c.iwdiv = 1;
    c.ndata = 100;
    c.dt = 0.01f;
    c.layDepth = {0.0f, 2.0f, 5.0f};
    c.layMidDepth = {0.0f, 1.0f, 3.5f};
    c.selection[1][1] = 1;  // acceleration at the surface
    c.selection[3][3] = 1;  // displacement of the base

    platform::ScriptedMessageBox messages;
    NoQuestions freeSpace;
    KeepingStarter starter(tmp / "F.20.kept");
    EngineRunSeams seams{messages, freeSpace, starter, {}, std::chrono::milliseconds(5), {}};
    ResultStore store;
    DepthScale depth;
    const DeckWriter writeDeck = [](const fs::path& deck, const std::string& wave) {
        WriteAll(deck, Deck(wave));
        return true;
    };
    const EngineRunReport r = RunEngine(c, writeDeck, seams, store, depth);

    const std::size_t perRecord = 7 * kLayers + 4;
    const std::vector<double> values = fs::exists(tmp / "F.20.kept") ? Values(tmp / "F.20.kept") : std::vector<double>();
    if (values.size() < 4 + kLayers + perRecord)
        GTEST_SKIP() << "the engine does not analyse yet: its F.20 holds no step records";

    ASSERT_EQ(r.outcome, EngineRunOutcome::Succeeded) << (messages.shown.empty() ? "" : messages.shown[0].text);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(fs::exists(data / "realcase" / "result.lst"));
    EXPECT_TRUE(fs::exists(data / "realcase" / "ResultW.out"));
    for (const char* f : {"FORT.5", "F.6", "F.20", "MORVENTA.tmp", "MORVENTA.tim", "MORVENTA.max"})
        EXPECT_FALSE(fs::exists(data / f)) << f;
    EXPECT_TRUE(fs::exists(data / "sine5hz.acc"));

    // The store holds every step record, and its maxima are the engine's own: the last two
    // records are, per layer, the signed maxima of acceleration, relative displacement, shear
    // stress (tf/m2), shear strain (ratio) and excess pore pressure (tf/m2), then the base
    // acceleration and base displacement. A maximum below 0.00001 shows as 0.00001 in the store.
    const long long nstep = static_cast<long long>(values[2]);
    EXPECT_EQ(store.ResStepCount(), nstep);
    ASSERT_GE(values.size(), 4 + kLayers + nstep * perRecord + 5 * kLayers + 2);
    const double* maxima = values.data() + values.size() - (5 * kLayers + 2);
    auto expectMax = [&](int kind, int row, double engine, double factor) {
        const double want = std::max(std::fabs(engine) * factor, 0.00001);
        EXPECT_NEAR(store.ResMax(kind, row), want, 1e-5 * want) << "kind " << kind << " row " << row;
    };
    for (int i = 1; i <= kLayers; ++i) {
        const double* m = maxima + 5 * (i - 1);
        expectMax(ResAcc, i, m[0], 1.0);
        expectMax(ResRelDis, i, m[1], 1.0);
        expectMax(ResStress, i, m[2], 9.80665);
        expectMax(ResStrain, i, m[3], 100.0);
        expectMax(ResExcessPwp, i, m[4], 9.80665);
    }
    expectMax(ResAcc, kLayers + 1, maxima[5 * kLayers], 1.0);
    expectMax(ResAbsDis, kLayers + 1, maxima[5 * kLayers + 1], 1.0);
}

}  // namespace
}  // namespace morv::app
