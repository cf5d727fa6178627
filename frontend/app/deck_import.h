// deck_import.h - an existing input deck read back into the case.
//
// Conventions
//  * Fields are cut from each line by byte columns first and decoded afterwards, so a title in
//    double-byte characters never shifts the fields that follow it. Numbers are read with the
//    leading-number rule (blanks ignored, empty gives 0); whole numbers are rounded half up.
//  * Besides the carried values, the import derives per layer the bottom and middle depths
//    (in steps of 0.00001 m), the effective overburden at the middle (buoyant unit weight below
//    the water table, water of unit weight 1), the mean stress (2/3 of it), the volume
//    compressibility of the empirical rule 0.1 x 0.00297 x (sigma_v' / 10)^-0.38, and the
//    shear-wave velocity sqrt(G0 x 9.8 / gamma).
//  * Columns 71-80 of the first layer card go to CA or to G0 by the layer's own modulus switch
//    (column 13), which is taken over too; with CA the layer's G0 is derived from CA, CB, CC
//    and its mean effective stress (g0FromConfiningPressure, as the soil editor does), and its
//    shear-wave velocity from that G0.
//  * The wave card's columns 31-40 hold the period in seconds for a sine wave; it is stored
//    divided by 100 like the dialog's value, so that writing the deck again gives the same card.
//  * What a deck does not carry keeps its value: N, Fc, D50, reference strain, R20, R5, the
//    element-simulation settings, the output selection, the base row's water flag, and the
//    step string apart from position 4.
//  * Parsing goes into a copy; the counts are checked (NL 1..99, NLW 0..NL, NDATA 0..65,536),
//    and so is every real, read or derived (a depth summed from huge thicknesses, an overburden
//    from huge unit weights) for a finite single-precision value; the column as the soil
//    editor's checks judge it (AnalysisColumn: depths that lost their steps as the case file
//    writes them, an overburden the results cannot hold, a node whose mass the analysis loses
//    beside its stiffness or the base dashpot); and the run's length as the input-motion dialog
//    judges it (RunLengthRefusal, RunSlotsRefusal: an end time of 1000 s or more, more steps
//    than the results hold). Only a sound deck replaces the case. A deck with a rigid base
//    (INDELA = 0) may end after its last layer cards.
//  * The import never moves the engine folder and never points the case path at the deck, so a
//    later save cannot overwrite a deck with a case file.
#pragma once

#include <filesystem>
#include <string>

#include "app/case_data.h"

namespace morv::app {

struct DeckImport {
    bool ok = false;
    std::string error;        // why the deck was refused (empty when ok)
    CaseData caseData;        // the case read (only meaningful when ok)
    bool waveFound = false;   // importDeck: the wave file named by the deck can be opened
    std::string waveMessage;  // importDeck: the message to show when it cannot
};

// Reads the deck into a copy of `current`; `current` is not touched.
DeckImport readInputDeck(const std::filesystem::path& deckPath, const CaseData& current);

// The deck-import command without its windows: reads the deck and, when it is sound, replaces
// `current` with it, taking the deck's folder as the wave folder (WavePath = that folder and
// LDTTL) and setting position 4 of the step string to "0"; then checks that the wave file can
// be opened. EngineFolder, DataFolder, CasePath and CaseName stay as they were.
DeckImport importDeck(const std::filesystem::path& deckPath, CaseData& current);

// The second half of importDeck: the deck `read` from `deckPath` (sound) replaces `current`, and
// the wave file is looked for (read.waveFound, read.waveMessage).
void adoptDeck(DeckImport& read, const std::filesystem::path& deckPath, CaseData& current);

}  // namespace morv::app
