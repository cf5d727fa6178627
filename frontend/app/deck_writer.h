// deck_writer.h - the engine's input deck "FORT.5" written from the case.
//
// Conventions
//  * Cards are fixed columns counted in bytes of code page 932; numbers are right-aligned in
//    their fields (text/card_fields.h); lines end with CR LF.
//  * Card order: card 1 (title and run switches), card 2 (analysis switches, counts, gravity,
//    water, surcharge, Rayleigh coefficients), the wave card (the wave values stay in their own
//    file, named in columns 61 on), per layer the first and second layer cards and, for a
//    saturated layer of an effective-stress analysis, the third card (sand: Bp, mv, phase
//    angle, Bu, 0.06; clay: an empty line), then the base card.
//  * The third card follows exactly the layers the engine reads it for: the bottom NLW layers
//    when ISTP = 1.
//  * DeckLayout::Older is the layout of the deck preview windows: hyperbolic type and modulus
//    switch 0 on every layer, the modulus always from Vs, strength or friction angle unrounded,
//    and the fixed coefficients 2.17 and 0.4 on the second card.
//  * The deck is written whole or not at all (temporary file and rename).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/case_data.h"
#include "text/text_file.h"

namespace morv::app {

enum class DeckLayout { Current, Older };

inline constexpr const char* kDeckFileName = "FORT.5";

// Columns of the whole-number fields that the title and basic-data dialogs fill: IRNM on card 1,
// IRVMAX on card 1, NREV on card 2. A value with more digits than its field would be written as
// "*" in every column, which the engine refuses.
inline constexpr int kIRNMColumns = 3;
inline constexpr int kIRVMAXColumns = 5;
inline constexpr int kNREVColumns = 5;

// The layer constants the deck carries rounded: the friction angle to 1 decimal, the strength
// and the Ramberg-Osgood coefficients to 3; x rounded half up to n decimals,
// Int(x * 10^n + 0.5) / 10^n.
inline constexpr int kPhiDecimals = 1;
inline constexpr int kTauFDecimals = 3;
inline constexpr int kRODecimals = 3;
float DeckRounded(float x, int n);

// The deck's lines as code page 932 bytes, without line ends. NL must be 1..99.
std::vector<std::string> deckLines(const CaseData& c, DeckLayout layout = DeckLayout::Current);

// The whole deck: the lines, each ended by CR LF.
std::string deckBytes(const CaseData& c, DeckLayout layout = DeckLayout::Current);

// Writes the deck to `path`. Refuses a case whose counts do not index the arrays, one with a
// real for a card that is not a finite number, naming the first, one with settings the analysis
// refuses (the strain reversal points, a run of more steps than it takes) and one whose soil
// column the analysis cannot carry (ColumnMisfitOf), or whose drainage lacks a permeability
// (DrainageMisfitOf); nothing is written then.
text::FileResult writeDeckFile(const std::filesystem::path& path, const CaseData& c,
                               DeckLayout layout = DeckLayout::Current);

// Writes "FORT.5" into the case's data folder.
text::FileResult writeInputDeck(const CaseData& c);

}  // namespace morv::app
