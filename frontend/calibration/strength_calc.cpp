// strength_calc.cpp - R20 and R5 from the N value; see strength_calc.h.
#include "calibration/strength_calc.h"

#include <algorithm>
#include <cmath>

#include "text/cp932.h"
#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::calibration {
namespace {

constexpr const char* kRatioPattern = "##0.0000";

bool isNoStrength(const std::string& s) { return text::trimBlanks(s) == kNoStrength; }

// A ratio in its pattern: the single's own value rounded to four decimals (55.5462456 gives
// 55.5462), not its seven-digit text rounded once more.
std::string ratioText(float v) { return text::formatDouble(static_cast<double>(v), kRatioPattern); }

}  // namespace

StrengthResult CalculateStrength(const StrengthInputs& in) {
    StrengthResult r;
    r.N1 = r.C1 = r.C2 = r.Na = r.RL = r.R20 = r.R5 = kNoStrength;

    const float N = AidNumber(in.N);
    const float sigv = AidNumber(in.Sigv);
    const float Fc = AidNumber(in.Fc);
    const float D50 = AidNumber(in.D50);

    // Corrected N value for an overburden of 1 kgf/cm2; sigma_v' = -0.7 leaves nothing to
    // divide by. An N or sigma_v' beyond single precision is no input: N / Inf would give an
    // ordinary-looking N1 of 0 from an overburden that nothing holds.
    if (!std::isfinite(N) || !std::isfinite(sigv)) return r;
    const float N1 = static_cast<float>(1.7 * N / static_cast<float>(sigv + 0.7f));
    if (!std::isfinite(N1)) return r;
    r.N1 = text::generalSingle(N1);

    float Na = 0.0f;
    if (!in.gravelly) {
        // The branch is chosen on the box's text read as a double; the formulas use Fc as read.
        const double FcText = text::leadingNumber(in.Fc);
        float C1 = 1.0f, C2 = 0.0f;
        if (FcText >= 10.0 && FcText < 60.0) {
            C1 = static_cast<float>((Fc + 40.0) / 50.0);
            C2 = static_cast<float>((Fc - 10.0) / 18.0);
        } else if (FcText >= 60.0) {
            C1 = static_cast<float>(Fc / 20.0 - 1.0);
            C2 = static_cast<float>((Fc - 10.0) / 18.0);
        }
        // Fc beyond single precision has no finite coefficients.
        if (!std::isfinite(C1) || !std::isfinite(C2)) return r;
        r.C1 = text::generalSingle(C1);
        r.C2 = text::generalSingle(C2);
        Na = static_cast<float>(static_cast<double>(C1) * N1 + C2);
    } else {
        // Gravel: the grain-size correction; log10 needs D50 > 0.
        if (!(D50 > 0.0f)) return r;
        Na = static_cast<float>((1.0 - 0.36 * std::log10(D50 / 2.0)) * N1);
    }
    if (!std::isfinite(Na)) return r;
    r.Na = text::generalSingle(Na);

    // Na as the box shows it picks the branch; the formula takes Na as computed.
    const double NaShown = text::leadingNumber(r.Na);
    if (Na < 0.0f) return r;
    double RL = 0.0882 * std::sqrt(Na / 1.7);
    if (NaShown >= 14.0) RL += 1.6e-6 * std::pow(std::max(Na - 14.0, 0.0), 4.5);
    const float RLs = static_cast<float>(RL);
    if (!std::isfinite(RLs)) return r;
    r.RL = ratioText(RLs);

    const float R20 = static_cast<float>(RLs * 2.0 / 3.0);
    const float R5 = static_cast<float>(R20 * 1.27);
    r.R20 = ratioText(R20);
    r.R5 = ratioText(R5);
    r.R20value = R20;
    return r;
}

std::optional<StrengthRefusal> CheckStrengthAdoption(const std::string& R20, const std::string& R5) {
    // The mark would be read as 0 and written over the layer's strengths.
    if (isNoStrength(R20) || isNoStrength(R5))
        return StrengthRefusal{"R20とR5の計算結果がありません．入力値を確認して，再度計算してください", isNoStrength(R5) && !isNoStrength(R20)};
    // A number typed beyond single precision would reach the layer as Inf.
    if (auto why = NotFiniteRefusal("Ｒ20", AidNumber(R20))) return StrengthRefusal{*why, false};
    if (auto why = NotFiniteRefusal("Ｒ5", AidNumber(R5))) return StrengthRefusal{*why, true};
    return std::nullopt;
}

float AidNumber(const std::string& s) { return static_cast<float>(text::leadingNumberOrNonFinite(s)); }

std::optional<std::string> NotFiniteRefusal(const char* name, float v) {
    if (std::isfinite(v)) return std::nullopt;
    return std::string(name) + (std::isnan(v) ? "の値が数値ではありません" : "の値が大きすぎます");
}

}  // namespace morv::calibration
