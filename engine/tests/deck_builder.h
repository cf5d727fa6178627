// deck_builder.h - complete small input decks for tests, written field by field in the card
// columns (right-aligned numbers, the title left-aligned in columns 1-60).
#pragma once

#include <string>
#include <vector>

namespace morv::test {

// A field of width w holding `text` right-aligned (blank when text is empty).
inline std::string fld(const std::string& text, std::size_t w) {
    return text.size() >= w ? text.substr(0, w) : std::string(w - text.size(), ' ') + text;
}

struct DeckFields {
    std::string title = "Test column";
    std::string ircal, iphi, irnm, irvmax, nprc, nprm;  // card 1 fields, blank by default
    std::string istp = "0", kubc = "0", indela = "0", idamp = "1";
    std::string nl = "2", nlw = "0", nrev = "40";
    std::string acg = "9.81", rhow = "1.0", ms = "", alpha = "", beta = "";
    // Wave card (default: a short harmonic wave, nothing else to read).
    std::string waveCard = fld("4", 1) + fld("", 1) + fld("", 3) + fld("", 5) + fld("0.01", 5) + fld("0.05", 5) +
                           fld("1.0", 10) + fld("1.0", 10);
    std::vector<std::string> waveLines;  // wave values on the deck, if any
    bool layers = true;                  // append layer cards (and the base card)
};

inline std::string card1(const DeckFields& d) {
    std::string t = d.title;
    t.resize(60, ' ');
    return t + fld(d.ircal, 1) + fld(d.iphi, 1) + fld(d.irnm, 3) + fld(d.irvmax, 5) + fld(d.nprc, 5) + fld(d.nprm, 5);
}

inline std::string card2(const DeckFields& d) {
    return fld(d.istp, 1) + fld(d.kubc, 1) + fld(d.indela, 1) + fld(d.idamp, 1) + " " + fld(d.nl, 5) + fld(d.nlw, 5) +
           fld(d.nrev, 5) + fld(d.acg, 10) + fld(d.rhow, 10) + fld(d.ms, 10) + fld(d.alpha, 10) + fld(d.beta, 10);
}

// The whole deck: cards 1 and 2, the wave card and its values, then for every layer a sand
// layer 1 m thick (unit weight 1.8, friction angle 30, K0 0.5, CA from its default, porosity
// 0.5, permeability 1.0E-4), its
// third card when it is saturated in an effective-stress analysis, and the base card.
inline std::vector<std::string> deckLines(const DeckFields& d) {
    std::vector<std::string> lines = {card1(d), card2(d), d.waveCard};
    lines.insert(lines.end(), d.waveLines.begin(), d.waveLines.end());
    if (!d.layers) return lines;
    const int nl = std::stoi(d.nl);
    const int nlw = d.nlw.empty() ? 0 : std::stoi(d.nlw);
    for (int i = 1; i <= nl; ++i) {
        lines.push_back("    1    0 10       " + fld("1.0", 10) + fld("1.8", 10) + fld("0.0", 10) + fld("30.0", 10) +
                        fld("0.5", 10));
        lines.push_back(fld("2.17", 10) + fld("0.4", 10) + fld("", 20) + fld("0.5", 10) + fld("1.0E-4", 10) +
                        fld("0.03", 10));
        if (d.istp == "1" && i > nl - nlw)
            lines.push_back(fld("3.0", 10) + fld("1.0E-5", 10) + fld("28.0", 10) + fld("0.15", 10) + fld("0.06", 10));
    }
    if (d.indela == "1") lines.push_back(fld("2.0", 10) + fld("51020.4", 10));
    return lines;
}

}  // namespace morv::test
