// run_controls.h - the fields of the title dialog (step 1) and the basic-data dialog (step 2):
// what each control shows of the case, and how the controls' values are stored back.
//
// Conventions
//  * Boxes hold texts; numbers are read with the front end's text convention (the leading
//    number, "." as the decimal point whatever the locale, a text that is no number reads 0);
//    whole numbers are rounded halves to even.
//  * A value that the case cannot hold, or that the deck cannot carry to the engine, is refused:
//    a whole number beyond the 16-bit range or with more digits than its deck field (IRNM three
//    columns, -99 to 999; IRVMAX and NREV five, -9999 to 32767), a real beyond single precision,
//    a Rayleigh coefficient that is not a number as a whole, a title the case file or the deck
//    would refuse (CaseTextRefusal), a number of strain reversal points
//    the analysis refuses (1 to 3); and a gravity, unit weight of
//    water, surcharge or Rayleigh coefficient under which the case's soil column is one the
//    analysis cannot carry (AnalysisColumn: an overburden the results cannot hold, a node whose
//    mass the step loses). Nothing is stored and the dialog names the box.
//  * Options are given by the index of the chosen option button, -1 when none is chosen (a case
//    whose stored value selects no option).
#pragma once

#include <optional>
#include <string>

#include "app/case_data.h"

namespace morv::app {

// A box whose text cannot be stored: its object name and the message to show.
struct FieldError {
    std::string box;
    std::string message;
};

// The refusal of a whole-number box: "-99から999までの整数を入力してください".
std::string WholeNumberRangeMessage(int lowest, int highest);
// The number of strain reversal points the analysis keeps: 4 or more, or none given (0 or below,
// which the analysis takes as 40); 1 to 3 are refused with this message.
std::optional<std::string> ReversalPointsRefusal(int nrev);
inline constexpr const char* kRealRangeMessage = "数値が大きすぎます";
// The Rayleigh coefficients are taken only as whole numbers: a box that holds anything else
// (letters, nothing at all) is refused rather than stored as 0.
inline constexpr const char* kAlphaNotANumberMessage = "レイリー減衰の比例係数αには数値を入力してください";
inline constexpr const char* kBetaNotANumberMessage = "剛性マトリックスに比例する係数βには数値を入力してください";

struct TitleFields {
    std::string TITLE;           // txtTITLE
    bool IRCALChecked = false;   // chkIRCAL "動的平衡をとる": checked = 0
    bool IPHIChecked = false;    // chkIPHI: checked = 0
    std::string IRNM;            // txtIRNM
    std::string IRVMAX;          // txtIRVMAX
    bool operator==(const TitleFields&) const = default;
};

TitleFields TitleFieldsOf(const CaseData& c);
// Stores TITLE, IRCAL, IPHI, IRNM, IRVMAX; nothing when a box cannot be stored.
std::optional<FieldError> StoreTitleFields(const TitleFields& f, CaseData& c);

struct InitFields {
    int ISTP = -1;    // optISTP index
    int KUBC = -1;    // optKUBC index
    int INDELA = -1;  // optINDELA index
    int IDAMP = -1;   // optIDAMP index
    std::string NREV, ACG, RHOW, MS, ALPHA, BETA;  // txtNREV ... txtBETA
    bool operator==(const InitFields&) const = default;
};

InitFields InitFieldsOf(const CaseData& c);
// Stores ISTP, KUBC, INDELA, IDAMP, (ALPHA and BETA only under Rayleigh damping, IDAMP 2),
// NREV, ACG, RHOW, MS; nothing when a box cannot be stored. With no option chosen, ISTP and
// INDELA store 1 and KUBC 2 (the option mapping's "else"), and IDAMP keeps its value.
std::optional<FieldError> StoreInitFields(const InitFields& f, CaseData& c);

// Whether the fields hold typed input the case does not hold: they differ from what the case
// shows, and storing them would change the case or is refused (a box that cannot be stored).
// A value typed again in another form ("01" for 1) is no change.
bool HoldsUnstoredInput(const TitleFields& f, const CaseData& c);
bool HoldsUnstoredInput(const InitFields& f, const CaseData& c);

}  // namespace morv::app
