// element_simulation.cpp - the levels of the cyclic element test and the result file.
#include "calibration/element_simulation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "text/number_text.h"

namespace morv::calibration {

namespace {

const char* const kEndOfLoading = "End of loading";
const char* const kSampleFails = "Sample fails because tau > taumax";
const char* const kResultHeader = " Taud/Sigv    Cycle";

// Everything one level needs besides its load sequence.
struct LevelSetup {
    ElementConstants k;   // with the entered friction angle
    PoreInputs pore;
    float sigv = 0.0f;
    float Tauinc = 0.0f;
    std::int16_t IPHI = 0, NSUB = 1, ILIQ = 1;
    float strainCriterion = 0.0f;  // GAMLIQ / 100
};

// The quantities of one run of the element.
struct ElementState {
    float tau = 0.0f, gamma = 0.0f;
    float tauPrev = 0.0f, gamPrev = 0.0f;
    float sigma = 0.0f, sigPrev = 0.0f, u = 0.0f;
    float G = 0.0f, taumax = 0.0f;
    float strainOffset = 0.0f;
    ReversalMemory mem;
    PorePathState path;
    PoreStepFlags flags;
    std::int16_t zeroReached = 0;
    int target = 0;
    int halfCycles = 1;
};

ElementState InitElement(const LevelSetup& s) {
    ElementState e;
    e.sigma = e.sigPrev = s.sigv;
    e.G = ShearModulus(s.k, s.sigv);
    e.taumax = ShearStrength(s.k, s.sigv);
    e.path = InitialPorePath(s.pore, s.sigv);
    return e;
}

bool Finite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// One level: the element loaded through the sequence of target stresses until the criterion is
// met, the sequence ends or the sample fails. Returns how it ended and the cycles counted.
LevelResult RunStressControlled(const LevelSetup& s, const std::vector<float>& targets,
                                float ratio, platform::MessageBox& messages,
                                std::vector<std::string>& surfaceLines) {
    LevelResult result;
    result.ratio = ratio;
    ElementConstants k = s.k;
    ElementState e = InitElement(s);
    const int n = static_cast<int>(targets.size());
    const bool strainCriterion = s.ILIQ == kShearStrainReached;
    auto reportedStrain = [&] { return std::fabs(single(static_cast<double>(e.gamma) + e.strainOffset)); };

    result.end = [&]() -> LevelEnd {
        for (;;) {
            // Next target.
            ++e.target;
            if (e.target > n) {
                messages.inform(kEndOfLoading);
                return LevelEnd::EndOfLoading;
            }
            const float T = targets[static_cast<std::size_t>(e.target - 1)];
            const bool load = T != e.tauPrev;
            const float delta = single(static_cast<double>(T) - e.tauPrev);
            const float inc = s.Tauinc < 0.0f ? single(static_cast<double>(delta) / -s.Tauinc)
                                              : single(2.0 * delta);
            for (bool first = true;; first = false) {
                if (load || !first) {
                    // One load increment, never beyond the target. Stresses so small that
                    // single precision underflows (a stress ratio near 1E-38) must still end
                    // the half cycle: an increment lost to rounding goes to the target at once,
                    // and "beyond" is the sign of the product, which in single precision could
                    // underflow to 0 and let the stress run past the target without end.
                    const float next = single(static_cast<double>(e.tau) + inc);
                    e.tau = next == e.tau ? T : next;
                    if (static_cast<double>(e.tau - T) * delta > 0.0) e.tau = T;
                    float tauP = e.tauPrev;
                    if (s.NSUB != 0) {
                        e.sigma = PorePressureStep(e.tau, e.tauPrev, e.sigPrev, s.IPHI, e.path,
                                                   e.flags, &surfaceLines);
                        e.u = single(static_cast<double>(s.sigv) - e.sigma);
                        if (s.ILIQ == kCompleteLiquefactionReached && e.flags.liquefied == 1)
                            return LevelEnd::CriterionMet;
                        RenewModuli(e.flags, e.path, s.IPHI, k, e.mem, e.gamPrev, tauP, e.strainOffset);
                        e.G = ShearModulus(k, e.sigma);
                        e.taumax = ShearStrength(k, e.sigma);
                        if (!Finite({e.sigma, e.G, e.taumax, e.strainOffset, tauP, e.gamPrev}))
                            return LevelEnd::Diverged;
                        RebuildReversals(e.G, e.taumax, e.mem, e.gamPrev, tauP);
                    }
                    float gamma = e.gamma;
                    if (StressStep(e.tau, tauP, e.gamPrev, e.G, e.taumax, e.mem, gamma) != 0) {
                        messages.inform(kSampleFails);
                        return LevelEnd::SampleFails;
                    }
                    if (!Finite({gamma, tauP}) ||
                        !std::isfinite(static_cast<double>(gamma) + e.strainOffset))
                        return LevelEnd::Diverged;
                    e.gamma = gamma;
                    if (s.ILIQ == kPhaseTransformationReached && std::abs(e.path.kind) >= 2)
                        return LevelEnd::CriterionMet;
                    if (strainCriterion && reportedStrain() <= s.strainCriterion &&
                        e.flags.liquefied == 1)
                        return LevelEnd::CriterionMet;
                }

                // Bookkeeping of the increment: cycles, previous values, the strain criterion.
                // The sign of the product, exact in double precision: in single precision the
                // product of two tiny stresses underflows to 0 and would count every increment
                // as a return to zero.
                const double product = static_cast<double>(e.tauPrev) * e.tau;
                if (product < 0.0)
                    ++e.halfCycles;
                else if (product == 0.0 && e.tauPrev != 0.0f)
                    e.zeroReached = 1;
                e.gamPrev = e.gamma;
                e.tauPrev = e.tau;
                e.sigPrev = e.sigma;
                if (strainCriterion && reportedStrain() >= s.strainCriterion)
                    return LevelEnd::CriterionMet;
                if (e.zeroReached == 1) {
                    ++e.halfCycles;
                    e.zeroReached = 0;
                }

                // Target reached?
                if (T == 0.0f ? e.tau == 0.0f
                              : std::fabs(single((static_cast<double>(e.tau) - T) / T)) <= 1e-7f)
                    break;
            }
        }
    }();
    result.cycles = single(0.5 * e.halfCycles);
    return result;
}

// One message for the levels stopped by a non-finite value, naming their stress ratios in the
// order they were run.
std::string DivergedMessage(const std::vector<float>& ratios) {
    std::string named;
    for (float r : ratios) named += (named.empty() ? "" : "、") + text::generalSingle(r);
    return "計算中に数値が発散したため、応力比" + named + "の計算を打ち切りました";
}

}  // namespace

int RatioSteps(float Tauinc) {
    const double n = std::floor(-static_cast<double>(Tauinc));
    return static_cast<int>(std::clamp(n, -1.0e6, 1.0e6));
}

float AmplitudeStep(float AmpMax, float AmpMini, int n) {
    return single(static_cast<double>(single(static_cast<double>(AmpMax) - AmpMini)) * (1.0 / n));
}

std::optional<InputRefusal> CheckSimulationInputs(const SimulationInputs& in, NoLevel noLevel) {
    using I = SimulationInput;
    const PoreInputs& p = in.pore;
    const std::pair<float, I> values[] = {
        {p.Bp, I::Bp},         {p.Bu, I::Bu},         {p.kappa, I::kappa},     {p.thetaS, I::thetaS},
        {p.phi, I::phi},       {in.G0, I::G0},        {in.Sm, I::Sm},          {in.sigv, I::sigv},
        {in.AmpMax, I::AmpMax}, {in.AmpMini, I::AmpMini}, {in.Tauinc, I::Tauinc}, {in.GAMLIQ, I::GAMLIQ}};
    for (const auto& [v, input] : values)
        if (!std::isfinite(v)) return InputRefusal{input, kInputTooLargeMessage};
    // The shear stresses of the first and last level, ratio x sigma_v', must be held too: beyond
    // single precision the level's ratio would be written as Inf, which the result's reader refuses.
    for (const auto& [ratio, input] : {std::pair{in.AmpMax, I::AmpMax}, std::pair{in.AmpMini, I::AmpMini}})
        if (!std::isfinite(single(static_cast<double>(ratio) * in.sigv))) return InputRefusal{input, kInputTooLargeMessage};
    if (in.sigv <= 0.0f) return InputRefusal{I::sigv, "有効上載圧が0もしくは負の値です"};
    if (in.G0 <= 0.0f) return InputRefusal{I::G0, "せん断弾性係数Goが0もしくは負の値です"};
    if (p.Bp <= 0.0f) return InputRefusal{I::Bp, "Bp値が0もしくは負の値です"};
    if (p.thetaS <= 0.0f) return InputRefusal{I::thetaS, "変相角が0もしくは負の値です"};
    if (p.phi <= 0.0f) return InputRefusal{I::phi, "内部摩擦角が0もしくは負の値です"};
    // n = 0 steps has no step between the ratios, more than 99 give more levels than the result
    // file is read back for; a negative n runs no level.
    const int n = RatioSteps(in.Tauinc);
    if (n > kMaxRatioSteps || n == 0 || (n < 0 && noLevel == NoLevel::Refused))
        return InputRefusal{I::Tauinc, "応力比増分には -1 以下、-" + std::to_string(kMaxRatioSteps + 1) +
                                           " より大きい値を入力してください"};
    const int entries = in.Tauinc == 0.0f ? 2 * in.NEND : in.NEND;
    if (entries > kMaxLoadEntries)
        return InputRefusal{I::NEND, "繰り返し数（半）が多すぎます（" + std::to_string(kMaxLoadEntries) + "以下）"};
    return std::nullopt;
}

SimulationRun RunSimulation(SimulationInputs& in, const std::filesystem::path& folder,
                            platform::MessageBox& messages) {
    SimulationRun run;
    in.IPHI = std::clamp<std::int16_t>(in.IPHI, 0, 1);

    std::vector<std::string> lines{in.title, kResultHeader};
    if (const std::optional<InputRefusal> refusal = CheckSimulationInputs(in)) run.refused = refusal->message;
    const int n = RatioSteps(in.Tauinc);
    if (run.refused) {
        messages.inform(*run.refused);
    } else if (n + 1 >= 1) {
        in.NSUB = std::clamp<std::int16_t>(in.NSUB, 0, 1);
        in.ILIQ = std::clamp<std::int16_t>(in.ILIQ, 0, 3);
        if (in.GAMLIQ == 0.0f && in.ILIQ == kShearStrainReached) in.GAMLIQ = 3.75f;

        LevelSetup s;
        s.k = {in.G0, in.sigv, in.Sm, 0.0f, TanOfDegrees(in.pore.phi)};
        s.pore = in.pore;
        s.sigv = in.sigv;
        s.Tauinc = in.Tauinc;
        s.IPHI = in.IPHI;
        s.NSUB = in.NSUB;
        s.ILIQ = in.ILIQ;
        s.strainCriterion = single(static_cast<double>(in.GAMLIQ) / 100.0);
        const float step = AmplitudeStep(in.AmpMax, in.AmpMini, n);

        std::vector<float> targets;
        std::vector<float> diverged;  // ratios of the levels cut short, told once at the end
        for (int i = 1; i <= n + 1; ++i) {
            const float r = single(static_cast<double>(in.AmpMax) - single(static_cast<double>(i - 1) * step));
            // Targets of the half cycles, +r, -r, +r, ... (each followed by 0 with Tauinc = 0),
            // as shear stresses.
            targets.clear();
            for (int j = 1; j <= in.NEND; ++j) {
                const float peak = single((j % 2 == 1 ? r : -r) * static_cast<double>(in.sigv));
                targets.push_back(peak);
                if (in.Tauinc == 0.0f) targets.push_back(0.0f);
            }
            // The level's ratio from its largest target (|r| itself when nothing is loaded).
            float ratio = std::fabs(r);
            if (!targets.empty()) {
                float largest = std::fabs(targets.front());
                for (float t : targets) largest = std::max(largest, std::fabs(t));
                ratio = single(static_cast<double>(largest) / in.sigv);
            }

            LevelResult level = RunStressControlled(s, targets, ratio, messages, run.surfaceLines);
            if (level.end == LevelEnd::Diverged) diverged.push_back(ratio);
            run.levels.push_back(level);
            text::PrintLine line;
            line.add(text::printSingle(level.ratio)).nextZone().add(text::printSingle(level.cycles));
            lines.push_back(line.str());
        }
        if (!diverged.empty()) messages.inform(DivergedMessage(diverged));
    }
    run.file = text::writeFileAtomically(folder / kSimResultFileName, text::encodeLines(lines));
    return run;
}

}  // namespace morv::calibration
