// cards.cpp - reading the deck cards and the defaults of the control cards.
#include "cards.h"

#include "records/run_end.h"

namespace morv {

using rec::CharVar;

void Card1::read(rec::FormattedInput& deck) {
    deck.read(FORMAT, {CharVar{&TITLE, 60}, &IRCAL, &IPHI, &IRNM, &IRVMAX, &NPRC, &NPRM});
}

void Card2::read(rec::FormattedInput& deck) {
    deck.read(FORMAT, {&ISTP, &KUBC, &INDELA, &IDAMP, &NL, &NLW, &NREV, &ACG, &RHOW, &MS, &ALPHA, &BETA});
}

void WaveCard::read(rec::FormattedInput& deck) {
    deck.read(FORMAT, {&KIND, &IFGPRT, &IWDIV, &NDATA, &DT, &TEND, &PMUL, &PMAX, CharVar{&FORMT, 16}, &NSKP,
                       CharVar{&LDTTL, 20}});
}

void LayerCards::read(rec::FormattedInput& deck) {
    deck.read(FORMAT, {&IHYS, &LCOPY, &IFGEF, &IFGST, &IFGGO, &THICK, &RHO, &COH, &PHIorTAUF, &CK0, &CAorG0, &CB, &CC, &ROBET,
                       &ROALP, &POROS, &PERM, &SIGMIN, &DAMPC});
}

void LayerCard3::read(rec::FormattedInput& deck) { deck.read(FORMAT, {&BP, &VCOMP, &PHIPT, &BU, &KAPPA}); }

void BaseCard::read(rec::FormattedInput& deck) { deck.read(FORMAT, {&WBASE, &GBASE}); }

void takeControlCards(const Card1& c1, const Card2& c2, Control& ctl) {
    ctl.TITLE = c1.TITLE;
    ctl.TITLE.resize(60, ' ');
    ctl.TITLE.append(4, ' ');
    ctl.IRCAL = 1 - c1.IRCAL;
    ctl.IPHI = c1.IPHI;
    ctl.IRNM = c1.IRNM < 1 ? 1 : c1.IRNM;
    ctl.IRVMAX = c1.IRVMAX < 1 ? 1 : c1.IRVMAX;
    ctl.NPRC = c1.NPRC;
    ctl.NPRM = c1.NPRM;
    ctl.ISTP = c2.ISTP;
    ctl.KUBC = c2.KUBC;
    ctl.INDELA = c2.INDELA;
    ctl.IDAMP = c2.IDAMP;
    ctl.NL = c2.NL;
    ctl.NLW = c2.NLW;
    ctl.NREV = c2.NREV;
    ctl.ACG = c2.ACG;
    ctl.RHOW = c2.RHOW;
    ctl.MS = c2.MS;
    ctl.ALPHA = c2.ALPHA;
    ctl.BETA = c2.BETA;
}

void applyControlDefaults(Control& ctl) {
    if (ctl.NREV < 1) ctl.NREV = 40;
    if (ctl.ACG <= 0.0) ctl.ACG = kDefaultACG;
    ctl.MS = ctl.MS / ctl.ACG;
    ctl.RHOW = ctl.RHOW / ctl.ACG;
}

void refuseInput(rec::Printer& listing, const std::string& where, const std::string& message) {
    listing.print("(/,' *** Input error: ',A)", {where + ": " + message});
    throw RunError("FORT.5: " + where + ": " + message);
}

void checkControlCards(const Control& ctl, rec::Printer& listing) {
    if (ctl.NL < 1 || ctl.NL > 99)
        refuseInput(listing, "card 2, columns 6-10 (NL)",
                    "the number of layers is " + std::to_string(ctl.NL) + "; it must be from 1 to 99");
    if (ctl.NLW < 0 || ctl.NLW > ctl.NL)
        refuseInput(listing, "card 2, columns 11-15 (NLW)",
                    "the number of layers under the water table is " + std::to_string(ctl.NLW) +
                        "; it must be from 0 to NL = " + std::to_string(ctl.NL));
    if (ctl.NREV >= 1 && ctl.NREV <= 3)
        refuseInput(listing, "card 2, columns 16-20 (NREV)",
                    "the number of strain reversal points is " + std::to_string(ctl.NREV) +
                        "; the reversal memory needs at least 4 (blank gives 40)");
}

}  // namespace morv
