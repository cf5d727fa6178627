// strength_calc.h - the liquefaction strength ratios R20 and R5 of a sandy or gravelly layer
// from its SPT N value, fines content, effective overburden stress and mean grain size
// (the N-value formula of the road bridge design code).
//
// Conventions
//  * Inputs are the texts of the calculator's boxes, read by their leading number (an empty or
//    non-numeric text reads as 0); sigma_v' in kgf/cm2, Fc in %, D50 in mm.
//  * Every intermediate value is single precision. N1, C1, C2 and Na are shown by the general
//    text of a single; RL, R20 and R5 with the pattern "##0.0000", their values rounded to
//    four decimals.
//  * RL's formula takes Na as computed; Na as its box shows it decides only which formula.
//  * Where a formula has no value for the input (sigma_v' = -0.7, D50 of zero or less in the
//    gravel formula, a negative Na under the square root, an input or a value beyond single
//    precision) that box and every box after it show "-" and no R20 is given; nothing
//    non-finite is ever shown, and "-" is never adopted.
#pragma once

#include <optional>
#include <string>

namespace morv::calibration {

struct StrengthInputs {
    std::string N, Sigv, Fc, D50;  // txtN, txtSigv, txtSG, txtD50
    bool gravelly = false;         // "礫質土" instead of "砂質土"
};

// What the boxes below the compute button show after a calculation.
struct StrengthResult {
    std::string N1, C1, C2, Na, RL, R20, R5;
    // R20 as computed (before formatting), for the program-wide target ratio; nothing when the
    // formulas were undefined for the input.
    std::optional<float> R20value;
};

StrengthResult CalculateStrength(const StrengthInputs& in);

// What a result box shows when the formulas give no value.
inline constexpr const char* kNoStrength = "-";

// Why the texts of the R20 and R5 boxes cannot be adopted into the layer (a message for the
// user): either box shows that there is no result, or holds a number beyond single precision
// (the box is named, and takes the focus). Nothing when both can be adopted.
struct StrengthRefusal {
    std::string message;
    bool r5 = false;  // the box named: txtR5, else txtR20
};
std::optional<StrengthRefusal> CheckStrengthAdoption(const std::string& R20, const std::string& R5);

// The number in an aid's box: its leading number, except that the texts the program shows for a
// value that is not finite ("Inf", "-Inf", "NaN", as a row of the soil editor may carry) read as
// that value.
float AidNumber(const std::string& s);
// Why the number v of the aid's box called `name` cannot be used when it is not finite in single
// precision (typed beyond it, or the row's own value), else nothing.
std::optional<std::string> NotFiniteRefusal(const char* name, float v);

}  // namespace morv::calibration
