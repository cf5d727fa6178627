// run_controls.cpp - the fields of the title and basic-data dialogs.
#include "app/run_controls.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include "app/analysis_column.h"
#include "app/deck_writer.h"
#include "text/number_text.h"

namespace morv::app {
namespace {

// The whole number of a box whose deck field has `columns` columns: rounded, then held to what
// both a 16-bit number and the field can carry.
std::optional<FieldError> WholeNumber(const std::string& text, const char* box, int columns,
                                      std::int16_t& value) {
    // widest is 10 to the power `columns`: with 3 columns it is 1000, so highest = min(999, 32767)
    // = 999 and lowest = max(-(100 - 1), -32768) = -99, one column being left for the minus sign.
    int widest = 1;
    for (int k = 0; k < columns; ++k) widest *= 10;
    const int lowest = std::max(-(widest / 10 - 1), -32768);
    const int highest = std::min(widest - 1, 32767);
    const auto v = text::roundToInt16(text::leadingNumber(text));
    // A text that yields no rounded number gets the same range message as a number outside
    // lowest..highest.
    if (!v || *v < lowest || *v > highest) return FieldError{box, WholeNumberRangeMessage(lowest, highest)};
    // `value` is written only on success, so a refused box leaves the caller's number as it was.
    value = *v;
    return std::nullopt;
}

std::optional<float> Real(const std::string& text) {
    const float v = static_cast<float>(text::leadingNumber(text));
    // The finiteness test is made after the narrowing to float, on the value the case will hold.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// A box whose whole text must be a number (blanks around it allowed).
std::optional<FieldError> WholeReal(const std::string& text, const char* box, const char* notANumber,
                                    std::optional<float>& value) {
    // A text that is no number gets the box's own message; a number that is not finite once
    // narrowed to float gets the range message instead.
    const auto v = text::wholeNumber(text);
    if (!v) return FieldError{box, notANumber};
    const float f = static_cast<float>(*v);
    if (!std::isfinite(f)) return FieldError{box, kRealRangeMessage};
    value = f;
    return std::nullopt;
}

// A stored value outside 0..options-1 shows as -1, no option chosen.
int OptionOf(int stored, int options) { return stored >= 0 && stored < options ? stored : -1; }

}  // namespace

std::string WholeNumberRangeMessage(int lowest, int highest) {
    return std::to_string(lowest) + "から" + std::to_string(highest) + "までの整数を入力してください";
}

std::optional<std::string> ReversalPointsRefusal(int nrev) {
    // Only 1..3 are refused; 0 and below pass, as do 4 and above.
    if (nrev >= 1 && nrev <= 3)
        return "応力-ひずみ関係の最大記憶ひずみ反転点の数は4以上の整数を入力してください（0以下の値は40になります）";
    return std::nullopt;
}

TitleFields TitleFieldsOf(const CaseData& c) {
    // The check boxes show ticked when IRCAL or IPHI is 0.
    return {c.TITLE, c.IRCAL == 0, c.IPHI == 0, std::to_string(c.IRNM), std::to_string(c.IRVMAX)};
}

std::optional<FieldError> StoreTitleFields(const TitleFields& f, CaseData& c) {
    // The boxes are checked in this order and the first refusal returns before anything is stored,
    // so a refused dialog leaves the case untouched.
    if (auto refusal = CaseTextRefusal(f.TITLE, kTitleText)) return FieldError{"txtTITLE", *refusal};
    std::int16_t irnm = 0, irvmax = 0;
    if (auto e = WholeNumber(f.IRNM, "txtIRNM", kIRNMColumns, irnm)) return e;
    if (auto e = WholeNumber(f.IRVMAX, "txtIRVMAX", kIRVMAXColumns, irvmax)) return e;
    c.TITLE = f.TITLE;
    c.IRCAL = f.IRCALChecked ? 0 : 1;
    c.IPHI = f.IPHIChecked ? 0 : 1;
    c.IRNM = irnm;
    c.IRVMAX = irvmax;
    return std::nullopt;
}

InitFields InitFieldsOf(const CaseData& c) {
    InitFields f;
    f.ISTP = OptionOf(c.ISTP, 2);
    f.KUBC = OptionOf(c.KUBC, 3);
    f.INDELA = OptionOf(c.INDELA, 2);
    f.IDAMP = OptionOf(c.IDAMP, 4);
    f.NREV = std::to_string(c.NREV);
    f.ACG = text::generalSingle(c.ACG);
    f.RHOW = text::generalSingle(c.RHOW);
    f.MS = text::generalSingle(c.MS);
    f.ALPHA = text::generalSingle(c.ALPHA);
    f.BETA = text::generalSingle(c.BETA);
    return f;
}

std::optional<FieldError> StoreInitFields(const InitFields& f, CaseData& c) {
    // With no damping option chosen (-1), the case's IDAMP stays in force for the ALPHA and BETA
    // test and for the column check.
    const std::int16_t idamp = f.IDAMP >= 0 ? static_cast<std::int16_t>(f.IDAMP) : c.IDAMP;
    std::optional<float> alpha, beta;
    // ALPHA and BETA are read only for IDAMP 2; otherwise they stay empty and their settings below
    // keep the case's values.
    if (idamp == 2) {
        if (auto e = WholeReal(f.ALPHA, "txtALPHA", kAlphaNotANumberMessage, alpha)) return e;
        if (auto e = WholeReal(f.BETA, "txtBETA", kBetaNotANumberMessage, beta)) return e;
    }
    std::int16_t nrev = 0;
    if (auto e = WholeNumber(f.NREV, "txtNREV", kNREVColumns, nrev)) return e;
    // The reversal-point rule is applied only to a number already within the field's range.
    if (auto refusal = ReversalPointsRefusal(nrev)) return FieldError{"txtNREV", *refusal};
    const auto acg = Real(f.ACG);
    if (!acg) return FieldError{"txtACG", kRealRangeMessage};
    const auto rhow = Real(f.RHOW);
    if (!rhow) return FieldError{"txtRHOW", kRealRangeMessage};
    const auto ms = Real(f.MS);
    if (!ms) return FieldError{"txtMS", kRealRangeMessage};
    // The column the soil profile makes under the new settings: the first option or box whose
    // value turns a column the analysis can carry into one it cannot is named (a column that
    // cannot be carried already is the soil editor's to name, and the deck writer's). The
    // drainage options change nothing of the column the analysis carries.
    auto option = [](const char* frame, int chosen) { return std::string(frame) + "(" + std::to_string(chosen) + ")"; };
    // Each setting is applied in this order to a copy of the case, so the first one whose change
    // makes the column misfit is the box named, with its prefix before the misfit's message.
    const std::tuple<std::string, const char*, std::function<void(CaseData&)>> settings[] = {
        {option("optINDELA", f.INDELA), "この設定では", [&](CaseData& n) { n.INDELA = f.INDELA == 0 ? 0 : 1; }},
        {option("optIDAMP", f.IDAMP), "この設定では", [&](CaseData& n) { n.IDAMP = idamp; }},
        {"txtACG", "この値では", [&](CaseData& n) { n.ACG = *acg; }},
        {"txtRHOW", "この値では", [&](CaseData& n) { n.RHOW = *rhow; }},
        {"txtMS", "この値では", [&](CaseData& n) { n.MS = *ms; }},
        {"txtALPHA", "この値では", [&](CaseData& n) { if (alpha) n.ALPHA = *alpha; }},
        {"txtBETA", "この値では", [&](CaseData& n) { if (beta) n.BETA = *beta; }},
    };
    // Whether the case as it stands fits; when it does not, no misfit is named and every setting
    // is stored.
    const bool carried = !ColumnMisfitOf(c);
    CaseData next = c;
    for (const auto& [box, prefix, apply] : settings) {
        apply(next);
        if (carried)
            if (const auto misfit = ColumnMisfitOf(next)) return FieldError{box, prefix + misfit->message};
    }
    // These are set after the column check because they do not change the column; option -1 stores
    // 1 for ISTP and 2 for KUBC.
    next.ISTP = f.ISTP == 0 ? 0 : 1;
    next.KUBC = f.KUBC == 0 ? 0 : f.KUBC == 1 ? 1 : 2;
    next.NREV = nrev;
    // The case is replaced in one assignment, only after every check has passed.
    c = next;
    return std::nullopt;
}

namespace {

template <class Fields>
bool Unstored(const Fields& f, const Fields& shown, const CaseData& c,
              std::optional<FieldError> (*store)(const Fields&, CaseData&)) {
    // Fields equal to those the case would show hold nothing unstored.
    if (f == shown) return false;
    CaseData stored = c;
    // Otherwise the fields are stored into a copy: a refusal, or a store that changes the case,
    // means the dialog holds input not yet in the case, while text that stores the same values,
    // such as "5.0" for an IRNM of 5, counts as stored.
    return store(f, stored) || !(stored == c);
}

}  // namespace

bool HoldsUnstoredInput(const TitleFields& f, const CaseData& c) {
    return Unstored(f, TitleFieldsOf(c), c, &StoreTitleFields);
}

bool HoldsUnstoredInput(const InitFields& f, const CaseData& c) {
    return Unstored(f, InitFieldsOf(c), c, &StoreInitFields);
}

}  // namespace morv::app
