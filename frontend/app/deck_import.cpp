// deck_import.cpp - reading the deck cards back and deriving what the deck does not carry.
#include "app/deck_import.h"

#include <cmath>
#include <fstream>
#include <vector>

#include "app/analysis_column.h"
#include "app/case_file.h"
#include "app/layer_formulas.h"
#include "app/run_controls.h"
#include "app/wave_dialog_logic.h"
#include "text/cp932.h"
#include "text/number_text.h"
#include "text/text_file.h"

namespace morv::app {
namespace {

struct DeckError {
    std::string message;
};

[[noreturn]] void fail(int lineNo, const std::string& what) {
    throw DeckError{std::to_string(lineNo) + "行目: " + what};
}

// Byte columns a..b (1-based, inclusive) of a raw line; missing columns are blank.
std::string field(const std::string& line, int a, int b) {
    const std::size_t from = static_cast<std::size_t>(a - 1);
    if (from >= line.size()) return "";
    return line.substr(from, static_cast<std::size_t>(b - a + 1));
}

// The deck's lines with the line number of each read, for messages.
class Cards {
public:
    explicit Cards(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool atEnd() const { return next_ >= lines_.size(); }
    const std::string& next(const char* what) {
        if (atEnd())
            fail(static_cast<int>(lines_.size()) + 1,
                 std::string(what) + "がありません（入力データが途中で終わっています）");
        current_ = static_cast<int>(next_) + 1;
        return lines_[next_++];
    }
    int lineNo() const { return current_; }

    double real(const std::string& line, int a, int b) const {
        return text::leadingNumber(field(line, a, b));
    }
    float single(const std::string& line, int a, int b) const {
        const double v = real(line, a, b);
        if (!std::isfinite(v) || std::fabs(v) > 3.4028234663852886e38)
            fail(current_, std::to_string(a) + "～" + std::to_string(b) + "桁目の値が範囲外です");
        return static_cast<float>(v);
    }
    // Whole numbers are rounded half up: Int(value + 0.5).
    std::int32_t whole32(const std::string& line, int a, int b) const {
        const double v = std::floor(real(line, a, b) + 0.5);
        if (!(v >= -2147483648.0 && v <= 2147483647.0))
            fail(current_, std::to_string(a) + "～" + std::to_string(b) + "桁目の整数が範囲外です");
        return static_cast<std::int32_t>(v);
    }
    std::int16_t whole16(const std::string& line, int a, int b) const {
        const std::int32_t v = whole32(line, a, b);
        if (v < -32768 || v > 32767)
            fail(current_, std::to_string(a) + "～" + std::to_string(b) + "桁目の整数が範囲外です");
        return static_cast<std::int16_t>(v);
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    int current_ = 0;
};

// Int(x + 0.5) of a value held in single precision, computed in double.
double roundHalfUp(double x) {
    return std::floor(x + 0.5);
}

// Shear-wave velocity from the modulus and the unit weight: sqrt(Int(G0 x 10^4) x 9.8 / g),
// g the unit weight in units of 0.0001; 0 when either is not positive.
float velocity(float g0, double g) {
    const double m = std::trunc(static_cast<double>(g0) * 10000.0);
    if (g <= 0 || m <= 0) return 0.0f;
    return static_cast<float>(std::sqrt(m * 9.8 / g));
}

void readCards(Cards& cards, CaseData& c) {
    // Card 1.
    const std::string& card1 = cards.next("カード1");
    {
        std::string title = text::fromCp932(field(card1, 1, 60));
        while (!title.empty() && title.back() == ' ') title.pop_back();
        c.TITLE = title;
    }
    c.IRCAL = cards.whole16(card1, 61, 61);
    c.IPHI = cards.whole16(card1, 62, 62);
    c.IRNM = cards.whole16(card1, 63, 65);
    c.IRVMAX = cards.whole16(card1, 66, 70);
    c.NPRC = cards.whole16(card1, 71, 75);
    c.NPRM = cards.whole16(card1, 76, 155);

    // Card 2: the counts decide how many cards follow, so they are checked at once.
    const std::string& card2 = cards.next("カード2");
    c.ISTP = cards.whole16(card2, 1, 1);
    c.KUBC = cards.whole16(card2, 2, 2);
    c.INDELA = cards.whole16(card2, 3, 3);
    c.IDAMP = cards.whole16(card2, 4, 4);
    c.NL = cards.whole16(card2, 6, 10);
    c.NLW = cards.whole16(card2, 11, 15);
    if (auto bad = c.checkLayerCounts()) fail(cards.lineNo(), *bad);
    c.updateWlay();
    for (int i = 1; i <= c.NL; ++i) c.LayBelowWater[i] = i < c.Wlay ? 0 : 1;
    c.NREV = cards.whole16(card2, 16, 20);
    c.ACG = cards.single(card2, 21, 30);
    c.RHOW = cards.single(card2, 31, 40);
    c.MS = cards.single(card2, 41, 50);
    c.ALPHA = cards.single(card2, 51, 60);
    c.BETA = cards.single(card2, 61, 70);

    // Wave card.
    const std::string& wave = cards.next("波形カード");
    c.KIND = cards.whole16(wave, 1, 1);
    c.IFGPRT = cards.whole16(wave, 2, 2);
    c.IWDIV = cards.whole16(wave, 3, 5);
    c.NDATA = cards.whole32(wave, 6, 10);
    c.DT = cards.single(wave, 11, 15);
    c.TEND = cards.single(wave, 16, 20);
    c.PMUL = cards.single(wave, 21, 30);
    c.PMAX = cards.single(wave, 31, 40);
    if (c.KIND == 4) c.PMAX = static_cast<float>(static_cast<double>(c.PMAX) / 100.0);
    c.FORMT = text::trimBlanks(text::fromCp932(field(wave, 41, 56)));
    c.NSKP = cards.whole16(wave, 57, 60);
    c.LDTTL = text::trimBlanks(text::fromCp932(field(wave, 61, 80)));

    // Layers. Row 0 is the ground surface: depth, unit weight and thickness 0, above water.
    for (int i = 1; i <= c.NL; ++i) {
        const bool top = i == 1;
        const std::string& first = cards.next("第1層目カード");
        c.LayRFType[i] = cards.whole16(first, 1, 5);
        c.LayIFGEF[i] = cards.whole16(first, 11, 11);
        c.LayIFGST[i] = cards.whole16(first, 12, 12);
        c.LayG0Mode[i] = cards.whole16(first, 13, 13);
        c.LayThick[i] = cards.single(first, 21, 30);

        // Depths in units of 0.00001 m.
        const float depthAbove = top ? 0.0f : c.LayDepth[i - 1];
        c.LayDepth[i] = depthAbove + c.LayThick[i];
        const double a = roundHalfUp(static_cast<double>(depthAbove) * 100000.0);
        const double b = roundHalfUp(static_cast<double>(c.LayDepth[i]) * 100000.0);
        c.LayThick[i] = static_cast<float>((b - a) / 100000.0);
        c.LayMidDepth[i] = static_cast<float>((a + b) / 2.0 / 100000.0);

        c.LayGamma[i] = cards.single(first, 31, 40);

        // Effective overburden at the middle, in units of 0.0001: half of the layer above and
        // half of this layer, each with its buoyant unit weight below the water table.
        const double g0 = top ? 0.0 : roundHalfUp(static_cast<double>(c.LayGamma[i - 1]) * 10000.0);
        const double g = roundHalfUp(static_cast<double>(c.LayGamma[i]) * 10000.0);
        const double h0 = top ? 0.0 : roundHalfUp(static_cast<double>(c.LayThick[i - 1]) * 10000.0);
        const double h = roundHalfUp(static_cast<double>(c.LayThick[i]) * 10000.0);
        const double w0 = top ? 0.0 : 10000.0 * c.LayBelowWater[i - 1];
        const double w = 10000.0 * c.LayBelowWater[i];
        const double sigAbove = top ? 0.0 : static_cast<double>(c.LaySigV[i - 1]);
        c.LaySigV[i] =
            static_cast<float>(sigAbove + ((g0 - w0) * h0 + (g - w) * h) / 2.0 / 100000000.0);

        // Empirical volume compressibility; it has no value without overburden.
        const double sig = static_cast<double>(c.LaySigV[i]);
        c.LayMv[i] =
            sig > 0 ? static_cast<float>(0.1 * 0.00297 * std::pow(sig / 10.0, -0.38)) : 0.0f;
        c.LaySigM[i] = static_cast<float>(sig * 2.0 / 3.0);

        const float strength = cards.single(first, 51, 60);
        if (c.LayIFGST[i] == 0) c.LayTauF[i] = strength;
        if (c.LayIFGST[i] == 1) c.LayPhi[i] = strength;

        const float modulus = cards.single(first, 71, 80);
        if (c.LayG0Mode[i] == 1) {
            c.LayCA[i] = modulus;
        } else {
            c.LayG0[i] = modulus;
            c.LayVs[i] = velocity(modulus, g);
        }

        const std::string& second = cards.next("第2層目カード");
        c.LayCB[i] = cards.single(second, 1, 10);
        c.LayCC[i] = cards.single(second, 11, 20);
        c.LayROBETA[i] = cards.single(second, 21, 30);
        c.LayROSTRN[i] = cards.single(second, 31, 40);
        c.LayPerm[i] = cards.single(second, 51, 60);

        // A layer whose modulus comes from the confining pressure carries CA, CB and CC, not
        // G0: its G0 follows from them and its overburden as in the soil editor, and its Vs
        // from that G0, so that no value of an earlier case stays behind.
        if (c.LayG0Mode[i] == 1) {
            c.LayG0[i] = static_cast<float>(
                g0FromConfiningPressure(c.LayCA[i], c.LayCB[i], c.LayCC[i], c.LaySigV[i]));
            c.LayVs[i] = velocity(c.LayG0[i], g);
        }

        if (c.LayBelowWater[i] == 1 && c.ISTP == 1) {
            const std::string& third = cards.next("第3層目カード");
            if (c.LayIFGEF[i] != 1) {
                c.LayBp[i] = cards.single(third, 1, 10);
                c.LayMv[i] = cards.single(third, 11, 20);
                c.LayThetaS[i] = cards.single(third, 21, 30);
                c.LayBu[i] = cards.single(third, 31, 40);
            }
        }
    }

    // Base card; an empty line before it is skipped. A rigid base needs none.
    const int base = c.NL + 1;
    if (cards.atEnd() && c.INDELA == 0) return;
    const std::string* card = &cards.next("基盤カード");
    if (card->empty()) {
        if (cards.atEnd() && c.INDELA == 0) return;
        card = &cards.next("基盤カード");
    }
    c.LayGamma[base] = cards.single(*card, 1, 10);
    c.LayG0[base] = cards.single(*card, 11, 20);
    c.LayVs[base] =
        velocity(c.LayG0[base], roundHalfUp(static_cast<double>(c.LayGamma[base]) * 10000.0));
}

}  // namespace

DeckImport readInputDeck(const std::filesystem::path& deckPath, const CaseData& current) {
    DeckImport out;
    std::vector<std::string> lines;
    if (auto r = text::readRawLines(deckPath, lines); !r) {
        out.error = r.error;
        return out;
    }
    CaseData c = current;
    try {
        Cards cards(std::move(lines));
        readCards(cards, c);
    } catch (const DeckError& e) {
        out.error =
            "入力データを読み込めません（" + deckPath.filename().string() + "）: " + e.message;
        return out;
    }
    // What is derived from the deck's numbers (depths, overburden, moduli) may overflow single
    // precision although every field was in range: such a case could be neither kept in a case
    // file nor written as a deck again.
    std::optional<std::string> bad = c.checkCounts();
    if (!bad) bad = nonFiniteCaseValue(c);
    // The column as the analysis takes it, judged as the soil editor's checks judge it: depths
    // that lost their steps, an overburden the results cannot hold, a base the analysis cannot
    // carry.
    if (!bad)
        if (const auto misfit = ColumnMisfitOf(c, ColumnPart::Whole)) bad = misfit->message;
    // The run's length as the input-motion dialog judges it.
    if (!bad) bad = ReversalPointsRefusal(c.NREV);
    if (!bad && c.DT > 0 && c.TEND > 0) {
        auto r = RunLengthRefusal(c.DT, c.TEND);
        if (!r) r = RunSlotsRefusal(c.DT, c.TEND, c.IWDIV, c.KIND == 4);
        if (r) bad = r->message;
    }
    if (bad) {
        out.error = "入力データを読み込めません（" + deckPath.filename().string() + "）: " + *bad;
        return out;
    }
    out.ok = true;
    out.caseData = std::move(c);
    return out;
}

DeckImport importDeck(const std::filesystem::path& deckPath, CaseData& current) {
    DeckImport r = readInputDeck(deckPath, current);
    if (r.ok) adoptDeck(r, deckPath, current);
    return r;
}

void adoptDeck(DeckImport& r, const std::filesystem::path& deckPath, CaseData& current) {
    CaseData& c = r.caseData;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(deckPath, ec).parent_path();
    if (ec) folder = deckPath.parent_path();
    c.WaveFolder = (folder / "").string();
    c.WavePath = c.WaveFolder + c.LDTTL;
    if (c.StepState.size() >= 4) c.StepState[3] = '0';
    current = c;

    const std::filesystem::path wave(c.WavePath);
    r.waveFound = !c.LDTTL.empty() && std::filesystem::is_regular_file(wave, ec) &&
                  std::ifstream(wave, std::ios::binary).good();
    if (!r.waveFound)
        r.waveMessage = c.WaveFolder + "\r\n内に波形ファイル\r\n" + c.LDTTL +
                        "\r\nが見つかりませんでした\r\n入力波形の設定を行って下さい";
}

}  // namespace morv::app
