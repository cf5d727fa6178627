// deck_writer.cpp - filling the deck cards from the case.
#include "app/deck_writer.h"

#include <cmath>

#include "text/card_fields.h"
#include "text/cp932.h"

namespace morv::app {
namespace {

using text::intField;
using text::realField;

// x rounded half up to n decimals: Int(x * 10^n + 0.5) / 10^n.
float roundTo(float x, int n) {
    const double scale = std::pow(10.0, n);
    return static_cast<float>(std::floor(static_cast<double>(x) * scale + 0.5) / scale);
}

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

}  // namespace

std::vector<std::string> deckLines(const CaseData& c, DeckLayout layout) {
    const bool older = layout == DeckLayout::Older;
    std::vector<std::string> lines;

    // Card 1: the title in exactly 60 bytes (never half a double-byte character), switches.
    lines.push_back(text::toCp932(text::padToBytes(c.TITLE, 60)) + intField(c.IRCAL, 1) +
                    intField(c.IPHI, 1) + intField(c.IRNM, 3) + intField(c.IRVMAX, 5));

    // Card 2.
    lines.push_back(intField(c.ISTP, 1) + intField(c.KUBC, 1) + intField(c.INDELA, 1) +
                    intField(c.IDAMP, 1) + intField(c.NL, 6) + intField(c.NLW, 5) +
                    intField(c.NREV, 5) + realField(c.ACG, 10) + realField(c.RHOW, 10) +
                    realField(c.MS, 10) + realField(c.ALPHA, 10) + realField(c.BETA, 10));

    // Wave card. Columns 31-40: blank when the multiplier is given, the period in seconds for
    // a sine wave, else the wanted maximum.
    std::string wave = intField(c.KIND, 1) + intField(c.IFGPRT, 1) + intField(c.IWDIV, 3) +
                       intField(c.NDATA, 5) + realField(c.DT, 5) + realField(c.TEND, 5) +
                       realField(c.PMUL, 10);
    if (c.PMUL != 0 && c.KIND != 4)
        wave += blanks(10);
    else if (c.KIND == 4)
        wave += realField(c.PMAX * 100.0f, 10);
    else
        wave += realField(c.PMAX, 10);
    wave += text::toCp932(text::padToBytes(text::leftChars(c.FORMT, 16), 16));
    wave += intField(c.NSKP, 4);
    wave += text::toCp932(text::leftChars(c.LDTTL, 40));
    lines.push_back(wave);

    const int firstSaturated = c.NL - c.NLW + 1;
    for (int i = 1; i <= c.NL; ++i) {
        // Layer card 1.
        const int type = older ? 1 : c.LayRFType[i];
        const int modulusSwitch = older ? 0 : c.LayG0Mode[i];
        std::string card1 = blanks(4) + intField(type, 1) + blanks(5) + intField(c.LayIFGEF[i], 1) +
                            intField(c.LayIFGST[i], 1) + intField(modulusSwitch, 1) + blanks(7);
        card1 += realField(c.LayThick[i], 10) + realField(c.LayGamma[i], 10) + "       0.0";
        float strength = 0;
        if (c.LayIFGST[i] != 0)
            strength = older ? c.LayPhi[i] : roundTo(c.LayPhi[i], 1);
        else
            strength = older ? c.LayTauF[i] : roundTo(c.LayTauF[i], 3);
        card1 += realField(strength, 10) + realField(0.5f, 10);
        card1 += realField(!older && c.LayG0Mode[i] == 1 ? c.LayCA[i] : c.LayG0[i], 10);
        card1 += blanks(10) + std::to_string(i);  // the layer number, a note beyond column 80
        lines.push_back(card1);

        // Layer card 2.
        std::string card2;
        if (older) {
            card2 = "      2.17       0.4                           0.5";
        } else {
            card2 = realField(c.LayCB[i], 10) + realField(c.LayCC[i], 10);
            if (c.LayRFType[i] == 2)
                card2 += realField(roundTo(c.LayROBETA[i], 3), 10) +
                         realField(roundTo(c.LayROSTRN[i], 3), 10);
            else
                card2 += blanks(20);
            card2 += "       0.5";
        }
        card2 += realField(c.LayPerm[i], 10) + "      0.03";
        lines.push_back(card2);

        // Layer card 3 for the saturated layers of an effective-stress analysis.
        if (c.ISTP == 1 && i >= firstSaturated) {
            if (c.LayIFGEF[i] != 1)
                lines.push_back(realField(c.LayBp[i], 10) + realField(c.LayMv[i], 10) +
                                realField(c.LayThetaS[i], 10) + realField(c.LayBu[i], 10) +
                                realField(0.06f, 10));
            else
                lines.push_back("");
        }
    }

    // Base card.
    lines.push_back(realField(c.LayGamma[c.NL + 1], 10) + realField(c.LayG0[c.NL + 1], 10));
    return lines;
}

std::string deckBytes(const CaseData& c, DeckLayout layout) {
    std::string out;
    for (const std::string& line : deckLines(c, layout)) out += line + "\r\n";
    return out;
}

text::FileResult writeDeckFile(const std::filesystem::path& path, const CaseData& c,
                               DeckLayout layout) {
    if (auto bad = c.checkLayerCounts()) return {false, "入力データを作成できません: " + *bad};
    return text::writeFileAtomically(path, deckBytes(c, layout));
}

text::FileResult writeInputDeck(const CaseData& c) {
    return writeDeckFile(std::filesystem::path(c.DataFolder) / kDeckFileName, c);
}

}  // namespace morv::app
