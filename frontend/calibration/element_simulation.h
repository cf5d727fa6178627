// element_simulation.h - the cyclic element test that fits Bp and Bu: undrained,
// constant-amplitude, stress-ratio-controlled simple shear of one soil element at a series of
// stress ratios, counting the cycles until the chosen liquefaction criterion is met, with one
// result line per stress ratio in "Simtest.out".
//
// Conventions
//  * Units and single precision as in hysteretic_element.h; the stress ratio is tau/sigma_v'.
//  * Stress ratios are stepped from AmpMax down to AmpMini in n = Int(-Tauinc) steps (n + 1
//    levels); -Tauinc is also the number of load increments of a half cycle.
//  * Cycles are counted in halves: 0.5 x (1 + number of changes of sign of the shear stress,
//    a step that ends exactly at 0 counting as one).
//  * Each level starts afresh: the element at rest at sigma_v', on the skeleton, without pore
//    pressure, with the entered friction angle.
//  * Messages ("End of loading", "Sample fails because tau > taumax", refusals of inputs that
//    cannot be computed) go to the message box; levels whose arithmetic diverged are told in one
//    message after the last level, naming their stress ratios. The result file is written whole
//    at the end, or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calibration/pore_pressure.h"
#include "platform/message_box.h"
#include "text/text_file.h"

namespace morv::calibration {

// The result file, written by the simulation and read back by the resistance curve.
inline constexpr const char* kSimResultFileName = "Simtest.out";

// The longest load sequence: half cycles (or, with Tauinc = 0, targets) of one level.
inline constexpr int kMaxLoadEntries = 1000;
// Stress-ratio steps n = Int(-Tauinc) that can be run: the reader keeps at most 100 levels.
inline constexpr int kMaxRatioSteps = 99;

// The liquefaction criterion that ends a level.
enum LiquefactionCriterion : std::int16_t {
    kCompleteLiquefactionReached = 0,
    kShearStrainReached = 1,
    kPhaseTransformationReached = 2,
    kNoCriterion = 3,
};

struct SimulationInputs {
    std::string title;        // first line of the result file
    PoreInputs pore;          // Bp, Bu, kappa, theta_s, phi
    float G0 = 0.0f;          // reference shear modulus (tf/m2)
    float Sm = 0.5f;          // modulus exponent
    float sigv = 0.0f;        // effective overburden sigma_v' (tf/m2)
    std::int16_t NEND = 200;  // half cycles of loading
    float AmpMax = 0.0f;      // first (largest) stress ratio
    float AmpMini = 0.0f;     // last (smallest) stress ratio
    float Tauinc = -10.0f;    // -(increments per half cycle), and the number of ratio steps
    std::int16_t IPHI = 0;    // 0 low-confinement friction angle used, 1 not used
    std::int16_t NSUB = 1;    // 1 undrained, 0 drained
    std::int16_t ILIQ = 1;    // LiquefactionCriterion
    float GAMLIQ = 3.75f;     // shear-strain criterion (%)
};

// Number of stress-ratio steps, Int(-Tauinc) (largest whole number not above -Tauinc).
int RatioSteps(float Tauinc);
// Step between stress ratios, (AmpMax - AmpMini) x (1/n); n must not be 0.
float AmplitudeStep(float AmpMax, float AmpMini, int n);

// How a level ended.
enum class LevelEnd {
    CriterionMet,   // the chosen criterion (or complete liquefaction with the strain criterion)
    EndOfLoading,   // every half cycle was run
    SampleFails,    // the shear stress reached the strength
    Diverged,       // the arithmetic gave a non-finite value; the level stopped before it
};

struct LevelResult {
    float ratio = 0.0f;   // stress ratio of the level
    float cycles = 0.0f;  // cycles counted, a multiple of 0.5
    LevelEnd end = LevelEnd::CriterionMet;
};

struct SimulationRun {
    std::optional<std::string> refused;     // inputs that cannot be computed: no level was run
    std::vector<LevelResult> levels;        // the lines of the result file, in order
    std::vector<std::string> surfaceLines;  // what the model printed on the dialog's surface
    text::FileResult file;                  // writing of the result file
};

// The input at fault when the simulation cannot be computed.
enum class SimulationInput { Bp, Bu, kappa, thetaS, phi, G0, Sm, sigv, NEND, AmpMax, AmpMini, Tauinc, GAMLIQ };

struct InputRefusal {
    SimulationInput input;
    std::string message;  // for the user
};

// The refusal of an input beyond single precision (typed as 1e39, inf).
inline constexpr const char* kInputTooLargeMessage = "数値が大きすぎる入力値があります";

// Whether a run may have no level at all: the run itself then writes the two header lines
// only (a positive increment), while the dialog refuses such an increment like the others.
enum class NoLevel { Allowed, Refused };

// Why the inputs cannot be computed, and the first input at fault; or nothing.
std::optional<InputRefusal> CheckSimulationInputs(const SimulationInputs& in,
                                                  NoLevel noLevel = NoLevel::Allowed);

// Runs every level and writes the result file into the folder. Clamps IPHI, NSUB and ILIQ to
// their ranges and sets GAMLIQ to 3.75 when it is 0 with the strain criterion, as the values the
// dialog later adopts. Refused inputs get one message and a file with the two header lines.
SimulationRun RunSimulation(SimulationInputs& in, const std::filesystem::path& folder,
                            platform::MessageBox& messages);

}  // namespace morv::calibration
