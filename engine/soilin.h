// soilin.h - soil layer input and the initial state of the soil column (SOILIN, ECHOROW).
//
// Conventions
//  * Layers I = 1..NL from the top; the bottom NLW layers lie below the water table and are the
//    saturated layers J = I - NDRY (NDRY = NL - NLW). Arrays of RunState are 1-based.
//  * The card values arrive already read (LayerCardValues, BaseCardValues): blank fields are 0,
//    exactly as the fixed-column reader gives them. SOILIN applies the copy and default rules,
//    derives stresses, strengths and moduli, prints the soil-constant table, writes the soil
//    records of the three result files and converts the constants to the forms the models use.
//  * Units: m, tf/m2, tf/m3, degrees on the cards. Unit weights are held divided by ACG.
//  * Values that would divide by zero, index a layer that does not exist or give a non-finite
//    number end the run with RunError naming the layer and the field. Every such check runs
//    before the first record is written, so a refused deck leaves no soil record at all.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "cards.h"
#include "records/binary_unit.h"
#include "records/printer.h"
#include "state.h"

namespace morv {

// Layer card 3 of a saturated layer (Bp, volume compressibility, phase-transformation angle,
// Bu, kappa), as read.
using SaturatedCardValues = LayerCard3;

// The values of layer cards 1 and 2 of one layer as read (blank fields are 0), with layer card
// 3 present exactly when readsLayerCard3() says the deck holds one.
struct LayerCardValues : LayerCards {
    std::optional<SaturatedCardValues> card3;
};

// The base card (read only when INDELA = 1), as read: unit weight and shear modulus.
using BaseCardValues = BaseCard;

// Scalars that SOILIN sets for the driver and the later routines.
struct SoilSetup {
    int NLWCard = 0;      // NLW of card 2, as written to the header records
    double WBASE = 0.0;   // base impedance sqrt(GBASE x WBASE/ACG) (elastic base), else 0
    double GBASE = 0.0;   // twice the base impedance (elastic base), else 0
    int IWL = 0;          // layer holding the water table: max(NDRY, 1)
    double SVWT = 0.0;    // effective vertical stress at the water table, divided by ACG
    int NWAVE = 0;        // values of the calculation wave in the wave scratch file: 3 NSTEP
    double PHIFAC = 0.0;  // 1.6: tan(phi) after phase transformation = PHIFAC tan(theta_p)
    int IRVCNT = 0;       // reversal-stress renewal counter, IRVMAX - 1 (acts on the first step)
    int NPRCNT = 0;       // print counter of current values, NPRC - 1 (acts on the first step)
    double DT12 = 0.0;    // DT / 12, spacing of the strain-reversal search
};

// The output units SOILIN writes to.
struct SoilUnits {
    rec::Printer& listing;   // "F.6"
    rec::Printer& text;      // "F.20", time-history text
    rec::BinaryUnit& tim;    // "MORVENTA.tim", time-history records
    rec::Printer& maxima;    // "MORVENTA.max"
};

// The layer renewal that ends the set-up (LAYRENEW in mode 1: initial moduli and strengths,
// first base-motion triple). It receives the finished state and the scalars above.
using LayerRenewal = std::function<void(RunState&, const SoilSetup&)>;

// True when the deck holds layer card 3 after layer cards 1 and 2 of layer I: an
// effective-stress analysis (ISTP = 1) and I among the bottom NLW layers.
bool readsLayerCard3(const Control& ctl, int I);

// SOILIN: the initial state of the soil column from the layer and base cards.
//
// Preconditions: run.ctl holds the settings of cards 1 and 2 after their defaults (NL, NLW as on
// the card, ACG > 0, RHOW and MS divided by ACG) and DT, NSTEP of the wave input; run.sizeAll()
// has sized and zeroed the arrays with the card's NLW; cards has NL entries in layer order, with
// card3 present exactly where readsLayerCard3() is true; base is used only when INDELA = 1;
// A violated precondition throws std::logic_error.
//
// Effect: fills every per-layer and per-saturated-layer array (and SIGVF, POROF, IWLAY, TAUDIR,
// DAMPC), prints the soil notices, the constants and the soil-constant table on the listing,
// writes the header and soil records of "F.20", "MORVENTA.tim" and "MORVENTA.max", converts
// PHI and PHIPT to tangents, BU to BU / (2 SIGV^2) and KAPPA to KAPPA SIGV, fills setup, calls
// layerRenewal once (when it is set) and, in a total-stress analysis, sets run.ctl.NLW to 0.
//
// Refused input (RunError naming the layer and the field, thrown before anything is written):
// IHYS other than 1 or 2; LCOPY > 0 that does not name a layer above; a missing thickness, unit
// weight, porosity or a copied strength in layer 1 (no layer above to take it from); a porosity
// of 1 or more; a mid-layer effective stress or a mean stress that is not positive; an initial
// shear modulus or shear strength that is not positive and finite; a Ramberg-Osgood exponent
// (Beta) below 1; in an effective-stress analysis, third-card values to be copied (LCOPY) from
// a layer above the water table (a total-stress analysis keeps them as given); an elastic
// base whose impedance is not real.
void SOILIN(RunState& run, const std::vector<LayerCardValues>& cards, const BaseCardValues& base,
            const SoilUnits& units, SoilSetup& setup, const LayerRenewal& layerRenewal);

// ECHOROW: prints one row of the soil-constant table for the layers I1..I2 of a page: a
// 137-character line with the 15-character label in columns 2-16 and the field of layer i in
// columns 17 + 15 (i - I1) to 31 + 15 (i - I1). The mode has three decimal digits:
//  units 2: fields written as "(1X, F14.3)", any other: as "(1X,1PG14.5)";
//  tens 1: values holds saturated layers (element i - NDRY); the field is blank above the water
//          table (i - NDRY <= 0) and for a clay layer (IFGEF(i) = 1); tens 0: element i;
//  hundreds 1: a value equal to 0 leaves the field blank.
// The line goes to the listing as one record whose FORMAT places exactly these characters.
void ECHOROW(rec::Printer& listing, int mode, std::string_view label, const Vec1<double>& values, int I1,
             int I2, int NDRY, const Vec1<int>& IFGEF);

}  // namespace morv
