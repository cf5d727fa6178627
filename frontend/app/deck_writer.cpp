// deck_writer.cpp - filling the deck cards from the case.
#include "app/deck_writer.h"

#include <cmath>
#include <string_view>

#include "app/analysis_column.h"
#include "app/finite_values.h"
#include "app/run_controls.h"
#include "app/wave_dialog_logic.h"
#include "text/card_fields.h"
#include "text/cp932.h"

namespace morv::app {

float DeckRounded(float x, int n) {
    const double scale = std::pow(10.0, n);
    return static_cast<float>(std::floor(static_cast<double>(x) * scale + 0.5) / scale);
}

namespace {

using text::intField;

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// The cards of the deck; every real passes through `finite` on its way into its field, every
// text through `texts`.
std::vector<std::string> deckCards(const CaseData& c, DeckLayout layout, FiniteValues& finite, text::Cp932Texts& texts) {
    auto realField = [&finite](float v, int width, std::string_view name, int row = 0) {
        return text::realField(finite(v, name, row), width);
    };
    const bool older = layout == DeckLayout::Older;
    std::vector<std::string> lines;

    // Card 1: the title in exactly 60 bytes (never half a double-byte character), switches.
    lines.push_back(text::toCp932(text::padToBytes(texts(c.TITLE, kTitleText), 60)) + intField(c.IRCAL, 1) +
                    intField(c.IPHI, 1) + intField(c.IRNM, kIRNMColumns) + intField(c.IRVMAX, kIRVMAXColumns));

    // Card 2.
    lines.push_back(intField(c.ISTP, 1) + intField(c.KUBC, 1) + intField(c.INDELA, 1) +
                    intField(c.IDAMP, 1) + intField(c.NL, 6) + intField(c.NLW, 5) +
                    intField(c.NREV, kNREVColumns) + realField(c.ACG, 10, "ACG") + realField(c.RHOW, 10, "RHOW") +
                    realField(c.MS, 10, "MS") + realField(c.ALPHA, 10, "ALPHA") +
                    realField(c.BETA, 10, "BETA"));

    // Wave card. Columns 31-40: blank when the multiplier is given, the period in seconds for
    // a sine wave, else the wanted maximum.
    std::string wave = intField(c.KIND, 1) + intField(c.IFGPRT, 1) + intField(c.IWDIV, 3) +
                       intField(c.NDATA, 5) + realField(c.DT, 5, "DT") + realField(c.TEND, 5, "TEND") +
                       realField(c.PMUL, 10, "PMUL");
    if (c.PMUL != 0 && c.KIND != 4)
        wave += blanks(10);
    else if (c.KIND == 4)
        wave += realField(c.PMAX * 100.0f, 10, "PMAX");
    else
        wave += realField(c.PMAX, 10, "PMAX");
    wave += text::toCp932(text::padToBytes(text::leftChars(texts(c.FORMT, kFormatText), 16), 16));
    wave += intField(c.NSKP, 4);
    wave += text::toCp932(text::leftChars(texts(c.LDTTL, kWaveNameText), 40));
    lines.push_back(wave);

    const int firstSaturated = c.NL - c.NLW + 1;
    for (int i = 1; i <= c.NL; ++i) {
        // Layer card 1.
        const int type = older ? 1 : c.LayRFType[i];
        const int modulusSwitch = older ? 0 : c.LayG0Mode[i];
        std::string card1 = blanks(4) + intField(type, 1) + blanks(5) + intField(c.LayIFGEF[i], 1) +
                            intField(c.LayIFGST[i], 1) + intField(modulusSwitch, 1) + blanks(7);
        card1 += realField(c.LayThick[i], 10, "LayThick", i) + realField(c.LayGamma[i], 10, "LayGamma", i) +
                 "       0.0";
        if (c.LayIFGST[i] != 0)
            card1 += realField(older ? c.LayPhi[i] : DeckRounded(c.LayPhi[i], kPhiDecimals), 10, "LayPhi", i);
        else
            card1 += realField(older ? c.LayTauF[i] : DeckRounded(c.LayTauF[i], kTauFDecimals), 10, "LayTauF", i);
        card1 += text::realField(0.5f, 10);
        if (!older && c.LayG0Mode[i] == 1)
            card1 += realField(c.LayCA[i], 10, "LayCA", i);
        else
            card1 += realField(c.LayG0[i], 10, "LayG0", i);
        card1 += blanks(10) + std::to_string(i);  // the layer number, a note beyond column 80
        lines.push_back(card1);

        // Layer card 2.
        std::string card2;
        if (older) {
            card2 = "      2.17       0.4                           0.5";
        } else {
            card2 = realField(c.LayCB[i], 10, "LayCB", i) + realField(c.LayCC[i], 10, "LayCC", i);
            if (c.LayRFType[i] == 2)
                card2 += realField(DeckRounded(c.LayROBETA[i], kRODecimals), 10, "LayROBETA", i) +
                         realField(DeckRounded(c.LayROSTRN[i], kRODecimals), 10, "LayROSTRN", i);
            else
                card2 += blanks(20);
            card2 += "       0.5";
        }
        card2 += realField(c.LayPerm[i], 10, "LayPerm", i) + "      0.03";
        lines.push_back(card2);

        // Layer card 3 for the saturated layers of an effective-stress analysis.
        if (c.ISTP == 1 && i >= firstSaturated) {
            if (c.LayIFGEF[i] != 1)
                lines.push_back(realField(c.LayBp[i], 10, "LayBp", i) + realField(c.LayMv[i], 10, "LayMv", i) +
                                realField(c.LayThetaS[i], 10, "LayThetaS", i) +
                                realField(c.LayBu[i], 10, "LayBu", i) + text::realField(0.06f, 10));
            else
                lines.push_back("");
        }
    }

    // Base card.
    lines.push_back(realField(c.LayGamma[c.NL + 1], 10, "LayGamma", c.NL + 1) +
                    realField(c.LayG0[c.NL + 1], 10, "LayG0", c.NL + 1));
    return lines;
}

// The lines, each ended by CR LF.
std::string withLineEnds(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

}  // namespace

std::vector<std::string> deckLines(const CaseData& c, DeckLayout layout) {
    FiniteValues finite(c.NL);
    text::Cp932Texts texts;
    return deckCards(c, layout, finite, texts);
}

std::string deckBytes(const CaseData& c, DeckLayout layout) { return withLineEnds(deckLines(c, layout)); }

text::FileResult writeDeckFile(const std::filesystem::path& path, const CaseData& c,
                               DeckLayout layout) {
    if (auto bad = c.checkLayerCounts()) return {false, "入力データを作成できません: " + *bad};
    // The engine reads no Inf or NaN from its cards: nothing is written.
    FiniteValues finite(c.NL);
    text::Cp932Texts texts;
    const std::string bytes = withLineEnds(deckCards(c, layout, finite, texts));
    if (finite.refusal()) return {false, "入力データを作成できません: " + *finite.refusal()};
    // Nor a text that code page 932 does not hold: the engine would print "?" in its place.
    if (texts.refusal()) return {false, "入力データを作成できません: " + *texts.refusal()};
    // Nor settings the analysis refuses, or a column it cannot carry (a case loaded, a setting
    // changed since the soil editor's checks): the engine would stop or its results not hold it.
    if (const auto refusal = ReversalPointsRefusal(c.NREV)) return {false, "入力データを作成できません: " + *refusal};
    if (c.DT > 0 && c.TEND > 0)
        if (const auto r = RunSlotsRefusal(c.DT, c.TEND, c.IWDIV, c.KIND == 4))
            return {false, "入力データを作成できません: " + r->message};
    if (const auto misfit = ColumnMisfitOf(c)) return {false, "入力データを作成できません: " + misfit->message};
    if (const auto misfit = DrainageMisfitOf(c)) return {false, "入力データを作成できません: " + misfit->message};
    return text::writeFileAtomically(path, bytes);
}

text::FileResult writeInputDeck(const CaseData& c) {
    return writeDeckFile(std::filesystem::path(c.DataFolder) / kDeckFileName, c);
}

}  // namespace morv::app
