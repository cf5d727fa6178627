// cards.h - the cards of the input deck "FORT.5", each with its FORMAT and fields as read.
//
// Conventions
//  * Each card struct holds its fields exactly as the FORMAT reads them (blank numeric fields
//    read as 0); read() performs the one formatted READ of the card from the deck unit.
//  * Defaults and derived values are applied by the routines that own the values (the control
//    cards below, the wave input, the soil input), not by read().
//  * Reals are held in double precision.
#pragma once

#include <string>
#include <string_view>

#include "records/printer.h"
#include "records/units.h"
#include "state.h"

namespace morv {

// Card 1: title and run switches.
struct Card1 {
    static constexpr std::string_view FORMAT = "(A60,2I1,I3,3I5)";
    std::string TITLE;  // columns 1-60
    int IRCAL = 0;      // 0 = dynamic equilibrium performed, 1 = not
    int IPHI = 0;
    int IRNM = 0;
    int IRVMAX = 0;
    int NPRC = 0;
    int NPRM = 0;
    void read(rec::FormattedInput& deck);
};

// Card 2: analysis type, layer counts and constants.
struct Card2 {
    static constexpr std::string_view FORMAT = "(4I1,1X,3I5,5F10.0)";
    int ISTP = 0, KUBC = 0, INDELA = 0, IDAMP = 0;
    int NL = 0, NLW = 0, NREV = 0;
    double ACG = 0, RHOW = 0, MS = 0, ALPHA = 0, BETA = 0;
    void read(rec::FormattedInput& deck);
};

// Wave card: the input motion and how it becomes the calculation wave.
struct WaveCard {
    static constexpr std::string_view FORMAT = "(2I1,I3,I5,2F5.0,2F10.0,A16,I4,A20)";
    int KIND = 0;        // 1 acceleration, 2 velocity, 3 displacement, 4 harmonic wave
    int IFGPRT = 0;      // 1 = print the calculation wave
    int IWDIV = 0;       // calculation steps per data interval
    int NDATA = 0;       // number of wave values
    double DT = 0;       // interval of the wave values, s
    double TEND = 0;     // duration of the analysis, s
    double PMUL = 0;     // multiplier; harmonic wave: acceleration amplitude
    double PMAX = 0;     // wanted maximum; harmonic wave: period, s
    std::string FORMT;   // 16 characters: FORMAT of the wave values
    int NSKP = 0;        // header lines of the wave file
    std::string LDTTL;   // 20 characters: wave file name, blank = values on the deck
    void read(rec::FormattedInput& deck);
};

// Layer cards 1 and 2 of one layer, read together.
struct LayerCards {
    static constexpr std::string_view FORMAT = "(4X,I1,I5,3I1,7X,6F10.0,/,(8F10.0))";
    int IHYS = 0, LCOPY = 0, IFGEF = 0, IFGST = 0, IFGGO = 0;
    double THICK = 0, RHO = 0, COH = 0;
    double PHIorTAUF = 0;  // friction angle (IFGST = 1) or shear strength; < 0 asks for a copy
    double CK0 = 0;
    double CAorG0 = 0;     // coefficient CA (IFGGO = 1) or initial shear modulus (IFGGO = 0)
    double CB = 0, CC = 0, ROBET = 0, ROALP = 0, POROS = 0, PERM = 0, SIGMIN = 0, DAMPC = 0;
    void read(rec::FormattedInput& deck);
};

// Layer card 3 of a saturated layer in an effective-stress analysis.
struct LayerCard3 {
    static constexpr std::string_view FORMAT = "(8F10.0)";
    double BP = 0, VCOMP = 0, PHIPT = 0, BU = 0, KAPPA = 0;
    void read(rec::FormattedInput& deck);
};

// Base card of an elastic base.
struct BaseCard {
    static constexpr std::string_view FORMAT = "(8F10.0)";
    double WBASE = 0, GBASE = 0;
    void read(rec::FormattedInput& deck);
};

// Gravity taken when card 2 gives none: 9.81 as the nearest single-precision value.
constexpr double kDefaultACG = static_cast<double>(9.81f);

// Card values into the run controls, with the defaults that hold before the echo:
// TITLE becomes 64 characters (4 blanks added), IRCAL := 1 - card value, IRNM and IRVMAX
// are raised to 1. Card 2 values are taken as read.
void takeControlCards(const Card1& c1, const Card2& c2, Control& ctl);

// Defaults that follow the echo: NREV := 40 when below 1, ACG := 9.81 (single precision)
// when not greater than 0, MS and RHOW divided by ACG.
void applyControlDefaults(Control& ctl);

// Refuses control values that would index out of range or leave the analysis without a
// column: NL outside 1..99, NLW outside 0..NL, NREV from 1 to 3 (after its default). The
// message goes to the listing and, through the RunError, to standard error.
void checkControlCards(const Control& ctl, rec::Printer& listing);

// Ends the run for a deck value that the analysis cannot use. `where` names the card, layer
// and field; `message` says what is wrong. Prints " *** Input error: <where>: <message>" on
// the listing and throws RunError("FORT.5: <where>: <message>").
[[noreturn]] void refuseInput(rec::Printer& listing, const std::string& where, const std::string& message);

}  // namespace morv
