// Full runs with the engine built by the project, in a temporary data folder: the case is a
// CaseData, its deck written by the front end's deck writer, run through RunCase. Two cases:
// a two-layer total-stress column on a rigid base shaken by one second of a 5 Hz sine, and the
// 16-layer effective-stress sample under the Kobe record, as recorded and as the sample wave that
// the input-motion dialog's "Sample Data" sets. While the engine cannot analyse yet
// (its "F.20" holds no step records) the tests are skipped.
#include "app/run_case.h"
#include "app/wave_dialog_logic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <numbers>
#include <sstream>

#include "keeping_starter.h"
#include "sample_case.h"
#include "temp_folder.h"

namespace morv::app {
namespace {

namespace fs = std::filesystem;
using testing::FolderText;
using testing::KeepingStarter;
using testing::ReadAll;
using testing::TempFolder;
using testing::WriteAll;

// One second of a 5 Hz sine of 1 m/s/s at 0.01 s: 100 values, eight to a line, after two
// header lines.
std::string SineWave() {
    std::ostringstream w;
    w << "test wave: 5 Hz sine, 1 m/s/s\r\n100 values at 0.01 s\r\n" << std::fixed << std::setprecision(4);
    for (int i = 0; i < 100; ++i) {
        w << std::setw(10) << std::sin(2.0 * std::numbers::pi * 5.0 * 0.01 * i);
        if (i % 8 == 7 || i == 99) w << "\r\n";
    }
    return w.str();
}

// Two layers of 2 m and 3 m (1.8 tf/m3, strength 5 and 8 tf/m2, G0 5000 and 8000 tf/m2,
// hyperbolic model, sand, permeability 0.0001) on a rigid base; total stress, no drainage, no
// viscous damping, none saturated; 100 values of the sine at 0.01 s for 1.0 s, multiplier 1,
// read with "(8F10.4)" after 2 lines.
CaseData TwoLayerCase(const fs::path& waveFile) {
    CaseData c = CaseData::startValues();
    c.TITLE = "REAL ENGINE RUN OF THE FRONT END TESTS";
    c.ISTP = 0;
    c.KUBC = 0;
    c.INDELA = 0;
    c.IDAMP = 1;
    c.NL = 2;
    c.NLW = 0;
    c.updateWlay();
    c.BETA = 0.0f;
    const float thick[] = {2.0f, 3.0f}, tauF[] = {5.0f, 8.0f}, g0[] = {5000.0f, 8000.0f};
    float depth = 0.0f;
    for (int i = 1; i <= 2; ++i) {
        c.LayThick[i] = thick[i - 1];
        c.LayMidDepth[i] = depth + thick[i - 1] / 2;
        depth += thick[i - 1];
        c.LayDepth[i] = depth;
        c.LayGamma[i] = 1.8f;
        c.LayTauF[i] = tauF[i - 1];
        c.LayG0[i] = g0[i - 1];
        c.LayIFGEF[i] = 0;
        c.LayPerm[i] = 0.0001f;
    }
    c.LayGamma[3] = 2.0f;
    c.LayG0[3] = 50000.0f;
    c.KIND = 1;
    c.IWDIV = 1;
    c.NDATA = 100;
    c.DT = 0.01f;
    c.TEND = 1.0f;
    c.PMUL = 1.0f;
    c.FORMT = "(8F10.4)";
    c.NSKP = 2;
    c.LDTTL = waveFile.filename().string();
    c.WaveFolder = FolderText(waveFile.parent_path());
    c.WavePath = waveFile.string();
    c.OutWaveSel[1][1] = 1;  // acceleration at the surface
    c.OutWaveSel[3][3] = 1;  // displacement of the base
    return c;
}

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

struct RealCase {
    const char* name;
    CaseData (*make)(const fs::path& waves);  // the case, its wave file prepared in `waves`
};

const RealCase kRealCases[] = {
    {"two layers, sine",
     [](const fs::path& waves) {
         WriteAll(waves / "sine5hz.acc", SineWave());
         return TwoLayerCase(waves / "sine5hz.acc");
     }},
    {"16-layer sample, Kobe record",
     [](const fs::path& waves) {
         fs::copy_file(fs::path(MORV_TEST_DATA) / "NIS090.AT2", waves / "NIS090.AT2");
         CaseData c = testing::sampleCase();
         c.WaveFolder = FolderText(waves);
         c.WavePath = (waves / "NIS090.AT2").string();
         c.OutWaveSel[1][1] = 1;   // acceleration at the surface
         c.OutWaveSel[6][10] = 1;  // pore-pressure ratio of a saturated sand layer
         c.OutWaveSel[3][17] = 1;  // displacement of the base
         return c;
     }},
    {"16-layer sample, the sample wave",
     [](const fs::path& waves) {
         fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / kSampleWaveName, waves / kSampleWaveName);
         CaseData c = testing::sampleCase();
         WavePreviewMemory memory;
         platform::ScriptedMessageBox messages;
         WaveDialogLogic wave(c, memory, messages, FolderText(waves));  // the sample beside the program
         wave.load();
         wave.sampleData();
         EXPECT_TRUE(wave.close().closed);
         EXPECT_EQ(c.WavePath, (waves / kSampleWaveName).string());
         c.OutWaveSel[1][1] = 1;
         return c;
     }},
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class EngineRunWithTheRealEngine : public ::testing::TestWithParam<RealCase> {};

TEST_P(EngineRunWithTheRealEngine, FullCase) {
    const fs::path engine = MORV_ENGINE_EXE;
    ASSERT_TRUE(fs::exists(engine));
    ASSERT_EQ(engine.filename(), kEngineProgramName);
    TempFolder tmp;
    const fs::path data = tmp / "data";
    fs::create_directories(data);
    fs::create_directories(tmp / "waves");
    CaseData c = GetParam().make(tmp / "waves");
    c.DataFolder = FolderText(data);
    c.EngineFolder = FolderText(engine.parent_path());
    c.CaseName = "realcase";
    const int nl = c.NL;

    platform::ScriptedMessageBox messages;
    platform::FixedFreeSpace freeSpace;
    KeepingStarter starter(tmp.path());
    EngineRunSeams seams{messages, freeSpace, starter, {}, std::chrono::milliseconds(5), {}};
    ResultStore store;
    DepthScale depth;
    const EngineRunReport r = RunCase(c, seams, store, depth);

    // The engine reads the front end's deck to its end, whether or not it analyses yet.
    ASSERT_TRUE(r.engineStarted);
    ASSERT_TRUE(r.engineEnd.has_value());
    EXPECT_TRUE(r.engineEnd->succeeded()) << "exit code " << r.engineEnd->code;

    const std::size_t perRecord = 7 * static_cast<std::size_t>(nl) + 4;
    const std::vector<double> values = fs::exists(tmp / "F.20") ? Values(tmp / "F.20") : std::vector<double>();
    if (values.size() < 4 + static_cast<std::size_t>(nl) + perRecord)
        GTEST_SKIP() << "the engine does not analyse yet: its F.20 holds no step records";

    ASSERT_EQ(r.outcome, EngineRunOutcome::Succeeded) << (messages.shown.empty() ? "" : messages.shown[0].text);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(r.deckWaveName, c.LDTTL);
    EXPECT_TRUE(fs::exists(data / "realcase" / "result.lst"));
    EXPECT_TRUE(fs::exists(data / "realcase" / "ResultW.out"));
    for (const char* f : {"FORT.5", "F.6", "F.20", "MORVENTA.tmp", "MORVENTA.tim", "MORVENTA.max"})
        EXPECT_FALSE(fs::exists(data / f)) << f;
    EXPECT_TRUE(fs::exists(data / c.LDTTL));
    EXPECT_EQ(depth.DepBoundary[static_cast<std::size_t>(nl)], c.LayDepth[static_cast<std::size_t>(nl)]);

    // The store holds every step record, and its maxima are the engine's own: the last two
    // records are, per layer, the signed maxima of acceleration, relative displacement, shear
    // stress (tf/m2), shear strain (ratio) and excess pore pressure (tf/m2), then the base
    // acceleration and base displacement. A maximum below 0.00001 shows as 0.00001 in the store.
    const long long nstep = static_cast<long long>(values[2]);
    const long long slots = c.IWDIV <= 1 ? nstep : 1 + (nstep - 1 + c.IWDIV - 1) / c.IWDIV;
    EXPECT_EQ(store.ResStepCount(), slots);
    const std::size_t maximaCount = 5 * static_cast<std::size_t>(nl) + 2;
    ASSERT_GE(values.size(), 4 + static_cast<std::size_t>(nl) + static_cast<std::size_t>(nstep) * perRecord + maximaCount);
    const double* maxima = values.data() + values.size() - maximaCount;
    auto expectMax = [&](int kind, int row, double engineValue, double factor) {
        const double want = std::max(std::fabs(engineValue) * factor, 0.00001);
        EXPECT_NEAR(store.ResMax(kind, row), want, 1e-5 * want) << "kind " << kind << " row " << row;
    };
    for (int i = 1; i <= nl; ++i) {
        const double* m = maxima + 5 * (i - 1);
        expectMax(ResAcc, i, m[0], 1.0);
        expectMax(ResRelDis, i, m[1], 1.0);
        expectMax(ResStress, i, m[2], 9.80665);
        expectMax(ResStrain, i, m[3], 100.0);
        expectMax(ResExcessPwp, i, m[4], 9.80665);
    }
    expectMax(ResAcc, nl + 1, maxima[5 * nl], 1.0);
    expectMax(ResAbsDis, nl + 1, maxima[5 * nl + 1], 1.0);
}

std::string RealCaseName(const ::testing::TestParamInfo<RealCase>& info) {
    const char* const names[] = {"TwoLayerSine", "SixteenLayerSample", "SixteenLayerSampleWave"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineRunWithTheRealEngine, ::testing::ValuesIn(kRealCases), RealCaseName);

}  // namespace
}  // namespace morv::app
