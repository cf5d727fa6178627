// wkarea.cpp - start words and extent of the work area.
#include "wkarea.h"

#include <algorithm>

namespace morv {

long long WorkArea::start(std::string_view name) const {
    for (const Array& a : arrays)
        if (a.name == name) return a.start;
    return -1;
}

WorkArea WKAREA(int NL, int NLW, int NREV) {
    WorkArea wa;
    wa.NN = NL + 1;
    wa.NFE = 4 * NLW;
    const long long n = NLW, m = NL, k = wa.NN, f = wa.NFE, F = NLW > 0 ? f + 1 : 0, r = NREV;

    // Arrays in the order of the area with their sizes in words.
    const struct {
        const char* names;
        long long words;
    } groups[] = {
        {"BP VCOMP PHIPT BU KAPPA", 2 * n},
        {"TAUDIR TAUREV DPWP", 2 * n},
        {"RATLIM", 4 * n},
        {"IPHASE", n},
        {"LIQFLG", m},
        {"TLIQ", 4 * m},
        {"QF QF1 QF2 SIGVF", 2 * F},
        {"FLK FLC FLM", 6 * f},
        {"FLMS FLMU", 2 * f},
        {"FLE", 6 * f},
        {"FLES FLEU FLDN FLDJ POROF", 2 * f},
        {"FLMP FLEP", f},
        {"IWLAY", n},
        {"G0 GTAN RHO RHOS THICK POROS PERM PHI TAUF GREF CK0 CA CB CC GAM GAMN TAU TAUN SIGV SIGV0 SIGMIN GAMORG",
         2 * m},
        {"REVA REVB", 2 * r * m},
        {"IREV IREVN MPIV IHYS", m},
        {"ROALP ROBET COH", 2 * m},
        {"IFGEF", m},
        {"MMUL MSCL", 2 * k},
        {"MMAT MFAC CMAT KMAT", 6 * k},
        {"DIS VEL ACC DISN VELN ACCN", 2 * k},
        {"XMAXI XMAXT", 28 * k},
        {"OUTA OUTV OUTD", k},
        {"OUTT OUTG OUTS OUTU", m},
    };
    long long next = 1;
    for (const auto& g : groups) {
        std::string_view names(g.names);
        while (!names.empty()) {
            std::size_t sp = names.find(' ');
            std::string_view name = names.substr(0, sp);
            wa.arrays.push_back({name, next, g.words});
            next += g.words;
            names = sp == std::string_view::npos ? std::string_view() : names.substr(sp + 1);
        }
    }
    const long long S = next;
    wa.S = S;
    // The six uses of the scratch region, each beginning at S.
    wa.ends[0] = S + 2 * m + std::max(k, 33LL);         // DAMPC and the layer set-up vector
    wa.ends[1] = S + 2 * m + 2 * k;                     // DAMPC and SIGVP
    wa.ends[2] = S + 10 * k + m;                        // KEFF, WK1, WK2, KPIV
    wa.ends[3] = S + 98 + 2 * m + 10 * k + std::max(m, 11LL);  // TSUB, BSUB, TAUS, WSUB, ICAND
    wa.ends[4] = S + 4 * f;                             // FW1, FW2
    wa.ends[5] = S + 2 * F;                             // FDW
    wa.MAXA = *std::max_element(std::begin(wa.ends), std::end(wa.ends));
    return wa;
}

void printWorkArea(rec::Printer& listing, const WorkArea& wa) {
    listing.print("(/,/,' Max area used for calculation =',I8)", {static_cast<int>(wa.MAXA)});
}

}  // namespace morv
