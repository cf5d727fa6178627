// The cyclic element test: the sample layer's resistance curve and its result file, drained and
// criterion-free runs, the criteria against each other, failure, cycle counting, refused inputs
// and arithmetic that runs away.
#include <gtest/gtest.h>

#include <cmath>

#include "calibration/element_simulation.h"
#include "sample_settings.h"
#include "text/number_text.h"
#include "text/text_file.h"

namespace morv::calibration {
namespace {

using testing::FolderTest;
using testing::SampleSettings;

class ElementSimulationTest : public FolderTest {
protected:
    SimulationRun Run(SimulationInputs& in) { return RunSimulation(in, dir_, messages_); }
    SimulationRun Run(SimulationInputs&& in) { return Run(in); }
    std::vector<std::string> FileLines() const { return text::splitLines(Read(kSimResultFileName)); }

    platform::ScriptedMessageBox messages_;
};

// The stress ratio at which the curve (linear in the log of cycles) passes the given cycles.
float RatioAt(const std::vector<LevelResult>& levels, double cycles) {
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const LevelResult& a = levels[i - 1];
        const LevelResult& b = levels[i];
        if (a.cycles <= cycles && cycles <= b.cycles && a.cycles < b.cycles) {
            const double f = (std::log10(cycles) - std::log10(a.cycles)) /
                             (std::log10(b.cycles) - std::log10(a.cycles));
            return static_cast<float>(a.ratio + f * (b.ratio - a.ratio));
        }
    }
    return -1.0f;
}

TEST_F(ElementSimulationTest, SampleLayerMeetsItsTargetsInElevenLevels) {
    const SimulationRun run = Run(SampleSettings());
    ASSERT_TRUE(run.file) << run.file.error;
    EXPECT_FALSE(run.refused);
    EXPECT_TRUE(messages_.shown.empty());  // every level ends by the strain criterion

    // The file: title, header, one line per level, CR LF after every line and nowhere else.
    const std::string bytes = Read(kSimResultFileName);
    const std::vector<std::string> lines = text::splitLines(bytes);
    ASSERT_EQ(lines.size(), 13u);
    std::size_t crlf = 0;
    for (std::size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", p + 2)) ++crlf;
    EXPECT_EQ(crlf, 13u);
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
    EXPECT_EQ(lines[0], "Sample Layer Data for KARVEL-2");
    EXPECT_EQ(lines[1], " Taud/Sigv    Cycle");

    // Print zones: the ratio in the first 14 columns, the cycles from column 15.
    const char* ratios[] = {" .26 ", " .25 ", " .24 ", " .23 ", " .22 ", " .21 ",
                            " .2 ",  " .19 ", " .18 ", " .17 ", " .16 "};
    ASSERT_EQ(run.levels.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        const std::string& l = lines[i + 2];
        ASSERT_GT(l.size(), 15u);
        EXPECT_EQ(l.substr(0, 14), ratios[i] + std::string(14 - std::string(ratios[i]).size(), ' '));
        EXPECT_EQ(l.substr(14), text::printSingle(run.levels[i].cycles));
        EXPECT_EQ(run.levels[i].end, LevelEnd::CriterionMet);
        // Whole half cycles, and never fewer as the ratio falls.
        EXPECT_EQ(std::fmod(run.levels[i].cycles * 2.0f, 1.0f), 0.0f);
        if (i > 0) {
            EXPECT_GE(run.levels[i].cycles, run.levels[i - 1].cycles) << i;
        }
    }

    // About 5 cycles near .23 and about 20 near .18: the curve passes close to the sample's
    // targets R5 = 0.233 and R20 = 0.183.
    EXPECT_NEAR(run.levels[3].cycles, 5.0f, 1.0f);
    EXPECT_NEAR(run.levels[8].cycles, 20.0f, 4.0f);
    EXPECT_NEAR(RatioAt(run.levels, 5.0), testing::kSampleR5, 0.01f);
    EXPECT_NEAR(RatioAt(run.levels, 20.0), testing::kSampleR20, 0.01f);
}

TEST_F(ElementSimulationTest, TitleIsWrittenInCodePage932) {
    SimulationInputs in = SampleSettings();
    in.title = "No.7 試料";
    in.NSUB = 0;
    in.NEND = 1;
    Run(in);
    const std::string bytes = Read(kSimResultFileName);
    EXPECT_EQ(bytes.substr(0, 11), "No.7 \x8e\x8e\x97\xbf\r\n");
}

TEST_F(ElementSimulationTest, DrainedAndCriterionFreeRunsLoadEveryHalfCycle) {
    // Drained, sigma' never changes, so the strain of 0.26 x 7.404 on the skeleton stays near
    // 0.02 %; undrained without criterion the element is loaded to the end. Either way every
    // level runs its 200 half cycles: 1 + 199 changes of sign = 200 halves = 100 cycles.
    struct Case {
        const char* name;
        std::int16_t NSUB, ILIQ;
    } cases[] = {{"drained", 0, kShearStrainReached}, {"no criterion", 1, kNoCriterion}};
    for (const Case& c : cases) {
        messages_.shown.clear();
        SimulationInputs in = SampleSettings();
        in.NSUB = c.NSUB;
        in.ILIQ = c.ILIQ;
        const SimulationRun run = Run(in);
        ASSERT_EQ(run.levels.size(), 11u) << c.name;
        ASSERT_EQ(messages_.shown.size(), 11u) << c.name;
        for (std::size_t i = 0; i < 11; ++i) {
            EXPECT_EQ(run.levels[i].cycles, 100.0f) << c.name << i;
            EXPECT_EQ(run.levels[i].end, LevelEnd::EndOfLoading) << c.name << i;
            EXPECT_EQ(messages_.shown[i].text, "End of loading");
        }
        EXPECT_EQ(FileLines().size(), 13u);
    }
}

// A stress ratio so small that its stresses, their increments and their products underflow
// single precision (down to the smallest number it holds) loads like any other: the element
// stays elastic, so every level of these ratios runs its 200 half cycles, 100 cycles, and ends
// with "End of loading" (never loading past a target without end, never counting an increment
// as a return to zero).
TEST_F(ElementSimulationTest, RatiosThatUnderflowLoadEveryHalfCycle) {
    for (float ratio : {1e-30f, 1e-35f, 2e-38f, 1e-40f, 1.4e-45f}) {
        SCOPED_TRACE(ratio);
        messages_.shown.clear();
        SimulationInputs in = SampleSettings();
        in.AmpMax = ratio;
        in.AmpMini = ratio;  // eleven levels at the ratio, ten increments a half cycle
        const SimulationRun run = Run(in);
        ASSERT_EQ(run.levels.size(), 11u);
        for (const LevelResult& level : run.levels) {
            EXPECT_EQ(level.cycles, 100.0f);
            EXPECT_EQ(level.end, LevelEnd::EndOfLoading);
        }
        EXPECT_EQ(messages_.shown.size(), 11u);
    }
}

TEST_F(ElementSimulationTest, PhaseTransformationComesFirst) {
    // Initial liquefaction (the phase transformation) precedes both the 3.75 % strain and
    // complete liquefaction, level by level.
    auto cyclesWith = [&](std::int16_t ILIQ) {
        SimulationInputs in = SampleSettings();
        in.ILIQ = ILIQ;
        std::vector<float> cycles;
        for (const LevelResult& l : Run(in).levels) {
            EXPECT_EQ(l.end, LevelEnd::CriterionMet);
            cycles.push_back(l.cycles);
        }
        return cycles;
    };
    const auto initial = cyclesWith(kPhaseTransformationReached);
    const auto strain = cyclesWith(kShearStrainReached);
    const auto complete = cyclesWith(kCompleteLiquefactionReached);
    ASSERT_EQ(initial.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_LE(initial[i], strain[i]) << i;
        EXPECT_LE(initial[i], complete[i]) << i;
    }
}

TEST_F(ElementSimulationTest, LevelsAreIndependent) {
    // Eleven levels at one ratio: each starts afresh from rest with the entered friction angle,
    // so each gives the same count although the first has transformed.
    SimulationInputs in = SampleSettings();
    in.AmpMax = in.AmpMini = 0.2f;
    const SimulationRun run = Run(in);
    ASSERT_EQ(run.levels.size(), 11u);
    for (const LevelResult& l : run.levels) EXPECT_EQ(l.cycles, run.levels[0].cycles);
}

TEST_F(ElementSimulationTest, CycleCountingAndFailure) {
    struct Case {
        const char* name;
        float AmpMax, AmpMini, Tauinc;
        std::int16_t NEND;
        std::size_t levels;
        float cycles;
        LevelEnd end;
        const char* message;
    } cases[] = {
        // No half cycle: ends at once with the first half counted.
        {"NEND 0", 0.26f, 0.16f, -10.0f, 0, 11, 0.5f, LevelEnd::EndOfLoading, "End of loading"},
        // +r, -r, +r: two changes of sign, 0.5 x (1 + 2).
        {"NEND 3", 0.26f, 0.16f, -10.0f, 3, 11, 1.5f, LevelEnd::EndOfLoading, "End of loading"},
        // Drained at r >= tan(37.8) = 0.776: the strength 7.404 x 0.776 = 5.75 is reached on
        // the way to the first peak (0.8 x 7.404 = 5.92). Tauinc -1: two levels, one increment.
        {"fails", 0.9f, 0.8f, -1.0f, 200, 2, 0.5f, LevelEnd::SampleFails,
         "Sample fails because tau > taumax"},
    };
    for (const Case& c : cases) {
        messages_.shown.clear();
        SimulationInputs in = SampleSettings();
        in.NSUB = 0;
        in.AmpMax = c.AmpMax;
        in.AmpMini = c.AmpMini;
        in.Tauinc = c.Tauinc;
        in.NEND = c.NEND;
        const SimulationRun run = Run(in);
        ASSERT_EQ(run.levels.size(), c.levels) << c.name;
        ASSERT_EQ(messages_.shown.size(), c.levels) << c.name;
        for (std::size_t i = 0; i < c.levels; ++i) {
            EXPECT_EQ(run.levels[i].cycles, c.cycles) << c.name;
            EXPECT_EQ(run.levels[i].end, c.end) << c.name;
            EXPECT_EQ(messages_.shown[i].text, c.message) << c.name;
        }
    }
}

TEST_F(ElementSimulationTest, ClampsTheSettingsItAdopts) {
    SimulationInputs in = SampleSettings();
    in.IPHI = 5;
    in.NSUB = -3;
    in.ILIQ = 1;
    in.GAMLIQ = 0.0f;
    in.NEND = 1;
    Run(in);
    EXPECT_EQ(in.IPHI, 1);
    EXPECT_EQ(in.NSUB, 0);
    EXPECT_EQ(in.GAMLIQ, 3.75f);
    in.ILIQ = 7;
    Run(in);
    EXPECT_EQ(in.ILIQ, 3);
}

TEST_F(ElementSimulationTest, InputsThatCannotBeComputedAreRefused) {
    struct Case {
        const char* name;
        void (*change)(SimulationInputs&);
    } cases[] = {
        {"G0 0", [](SimulationInputs& in) { in.G0 = 0.0f; }},
        {"G0 negative", [](SimulationInputs& in) { in.G0 = -1.0f; }},
        {"sigma_v' 0", [](SimulationInputs& in) { in.sigv = 0.0f; }},
        {"Bp 0", [](SimulationInputs& in) { in.pore.Bp = 0.0f; }},
        {"theta 0", [](SimulationInputs& in) { in.pore.thetaS = 0.0f; }},
        {"phi negative", [](SimulationInputs& in) { in.pore.phi = -30.0f; }},
        {"no ratio step", [](SimulationInputs& in) { in.Tauinc = 0.0f; }},
        {"ratio steps 0", [](SimulationInputs& in) { in.Tauinc = -0.5f; }},
        {"ratio steps 100", [](SimulationInputs& in) { in.Tauinc = -100.0f; }},
        {"1001 half cycles", [](SimulationInputs& in) { in.NEND = 1001; }},
        {"infinite G0", [](SimulationInputs& in) { in.G0 = INFINITY; }},
        // first and last shear stresses beyond single precision: 1e38 x 7.404, 3e36 x 3.4e38
        {"first stress Inf", [](SimulationInputs& in) { in.AmpMax = 1e38f; }},
        {"last stress Inf", [](SimulationInputs& in) { in.sigv = 3.4e38f; in.AmpMax = 3e-36f; in.AmpMini = 3e36f; }},
    };
    for (const Case& c : cases) {
        messages_.shown.clear();
        SimulationInputs in = SampleSettings();
        c.change(in);
        const SimulationRun run = Run(in);
        ASSERT_TRUE(run.refused) << c.name;
        EXPECT_TRUE(run.levels.empty()) << c.name;
        ASSERT_EQ(messages_.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages_.shown[0].text, *run.refused) << c.name;
        EXPECT_EQ(FileLines().size(), 2u) << c.name;  // the header lines only
    }

    // The edges that can be run: 99 ratio steps, 1000 half cycles.
    SimulationInputs in = SampleSettings();
    in.Tauinc = -99.9f;
    in.NEND = 1000;
    EXPECT_FALSE(CheckSimulationInputs(in));

    // A positive increment gives no level and no message.
    messages_.shown.clear();
    in = SampleSettings();
    in.Tauinc = 1.0f;
    const SimulationRun none = Run(in);
    EXPECT_FALSE(none.refused);
    EXPECT_TRUE(none.levels.empty());
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(FileLines().size(), 2u);
}

TEST_F(ElementSimulationTest, RunawayArithmeticEndsTheLevelWithFiniteNumbers) {
    struct Case {
        const char* name;
        void (*change)(SimulationInputs&);
    } cases[] = {
        // (sigma'/sigma_v')^1e30 underflows to a modulus of 0 at the first softening.
        {"huge exponent", [](SimulationInputs& in) { in.Sm = 1e30f; }},
        // ... and overflows to an infinite modulus with the opposite sign.
        {"huge negative exponent", [](SimulationInputs& in) { in.Sm = -1e30f; }},
    };
    for (const Case& c : cases) {
        messages_.shown.clear();
        SimulationInputs in = SampleSettings();
        c.change(in);
        const SimulationRun run = Run(in);
        ASSERT_EQ(run.levels.size(), 11u) << c.name;
        bool diverged = false;
        for (const LevelResult& l : run.levels) {
            EXPECT_TRUE(std::isfinite(l.cycles) && l.cycles >= 0.5f) << c.name;
            diverged = diverged || l.end == LevelEnd::Diverged;
        }
        EXPECT_TRUE(diverged) << c.name;
        // Told once, however many levels were cut short.
        int told = 0;
        for (const auto& m : messages_.shown) told += m.text.find("発散") != std::string::npos;
        EXPECT_EQ(told, 1) << c.name;
        const std::string bytes = Read(kSimResultFileName);
        for (const char* bad : {"nan", "NaN", "inf", "Inf"})
            EXPECT_EQ(bytes.find(bad), std::string::npos) << c.name << " " << bad;
    }
}

}  // namespace
}  // namespace morv::calibration
