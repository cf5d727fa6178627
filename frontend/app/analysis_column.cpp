// analysis_column.cpp - the depths, the overburden and the nodes of the soil column as the
// analysis takes them; see analysis_column.h.
#include "app/analysis_column.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/layer_formulas.h"
#include "app/result_store.h"
#include "text/card_fields.h"
#include "text/number_text.h"

namespace morv::app {
namespace {

// The value the analysis reads from the card field of that width that the deck writes for v.
double cardValue(float v, int width = 10) { return text::leadingNumber(text::realField(v, width)); }

// A depth as the case file and the layer CSV carry it.
double written(float v) { return text::leadingNumber(text::printSingle(v)); }

// The analysis's overburden holds in its result file (single precision) and in the results
// (kN/m2, single precision).
bool overburdenFits(double sigv) {
    const float f = static_cast<float>(sigv);
    return std::isfinite(f) && std::isfinite(static_cast<float>(static_cast<double>(f) * kTfToKn));
}

// What the analysis takes for a gravity that is not positive, and the ordinary gravity that a
// light node is judged under before the case's gravity is named for it.
constexpr double kDefaultGravity = static_cast<double>(9.81f);
// The porosity and K0 the deck gives every layer: void ratio 1, mean stress 2/3 of sigma_v'.
constexpr double kDeckVoidRatio = 1.0;
constexpr double kDeckMeanStressRatio = 2.0 / 3.0;
// Newmark's beta of the analysis.
constexpr double kNewmarkBeta = 0.25;

// The analysis solves in double precision; its results carry single precision. A node's mass
// must count in its row of the effective matrix to the results' precision: m >= kLightest x the
// row (2^-29).
constexpr double kLightest = std::numeric_limits<double>::epsilon() / std::numeric_limits<float>::epsilon();

}  // namespace

std::string ColumnRowName(int row, int baseRow) {
    return row == baseRow ? "基盤の" : std::to_string(row) + "層目の";
}

AnalysisColumn::AnalysisColumn(const CaseData& c, int layers)
    : baseRow_(layers + 1), typed_{c.ACG, c.RHOW, c.MS}, elasticBase_(c.INDELA == 1) {
    ACG_ = cardValue(c.ACG);
    if (!(ACG_ > 0)) ACG_ = kDefaultGravity;
    RHOW_ = cardValue(c.RHOW) / ACG_;
    MS_ = cardValue(c.MS) / ACG_;
    // Above the first layer: the surcharge, held divided by gravity as the analysis holds it.
    sigBot_ = MS_ * ACG_;
    // Rayleigh damping unless the case has none (1) or the layers' own (3, none in the deck).
    if (c.IDAMP != 1 && c.IDAMP != 3) {
        alpha_ = cardValue(c.ALPHA);
        beta_ = cardValue(c.BETA);
    }
    // The step the analysis takes: the deck's DT (5 columns), subdivided for a recorded wave.
    const double dt = cardValue(c.DT, 5);
    step_ = dt > 0 ? dt / (c.KIND != 4 && c.IWDIV > 1 ? c.IWDIV : 1) : 0.0;
}

std::optional<ColumnMisfit> AnalysisColumn::depth(int i, float depthAbove, float depth, float thick) const {
    if (!std::isfinite(depth)) return ColumnMisfit{ColumnRowName(i, baseRow_) + "下端深度が扱える範囲を超えています", i, 1};
    if (thick > 0 && !(written(depth) > written(depthAbove)))
        return ColumnMisfit{ColumnRowName(i, baseRow_) +
                                "層厚が上の層までの深度に比べて小さすぎます（下端深度が深くなりません）",
                            i, 2};
    return std::nullopt;
}

std::optional<ColumnMisfit> AnalysisColumn::addLayer(int i, const ColumnLayer& l) {
    // Unit weight times thickness above the water table, the buoyant unit weight below it, the
    // stress at mid-layer halfway between the layer's top and bottom.
    const double gamma = cardValue(l.gamma);
    const double RHO = gamma / ACG_;
    const double H = cardValue(l.thick);
    const double sigTop = sigBot_;
    sigBot_ = l.belowWater == 1 ? sigTop + (RHO - RHOW_) * ACG_ * H : sigTop + RHO * ACG_ * H;
    const double SIGV = (sigTop + sigBot_) / 2.0;

    // The initial modulus as the analysis forms it; none judged where the analysis would take
    // the constants of another layer (a value not positive) or the stress gives no power.
    double G0 = 0;
    if (l.g0Mode == 1) {
        const double CA = cardValue(l.ca), CB = cardValue(l.cb), CC = cardValue(l.cc);
        const double d = CB - kDeckVoidRatio;
        if (CA > 0 && CB > 0 && CC > 0) G0 = CA * (d * d) / (1.0 + kDeckVoidRatio) * std::pow(kDeckMeanStressRatio * SIGV, CC);
    } else {
        G0 = cardValue(l.g0);
    }
    if (!(G0 > 0) || !(H > 0)) G0 = 0;
    layers_.push_back({gamma * H * 0.5, H > 0 ? G0 / H : 0.0, l.g0Mode, l.g0Mode != 1 && l.g0FromVs, H, gamma,
                       l.belowWater == 1});

    if (!overburdenFits(SIGV)) return overburdenMisfit(i);
    return std::nullopt;
}

ColumnMisfit AnalysisColumn::overburdenMisfit(int i) const {
    const std::string where = "（" + ColumnRowName(i, baseRow_) + "有効上載圧が扱える範囲を超えます）";
    // The weights that sum to the overburden: the surcharge, and each layer's (buoyant) unit
    // weight times its thickness; the largest names what was typed.
    const double RHOW = RHOW_ * ACG_;
    double largest = std::fabs(MS_ * ACG_);
    int culprit = 0;
    for (int j = 1; j <= std::min(i, static_cast<int>(layers_.size())); ++j) {
        const Layer& l = layers_[static_cast<std::size_t>(j - 1)];
        const double weight = std::fabs((l.belowWater ? l.gamma - RHOW : l.gamma) * l.thick);
        if (!(weight <= largest)) {
            largest = weight;
            culprit = j;
        }
    }
    if (culprit == 0)
        return ColumnMisfit{"地表の上載荷重 " + text::generalSingle(typed_.MS) + " が大きすぎます" + where, 0, 0};
    const Layer& l = layers_[static_cast<std::size_t>(culprit - 1)];
    // Below the water table the water's weight is taken off: a water that outweighs the layer's
    // own unit weight is what makes the buoyant weight large.
    if (l.belowWater && std::fabs(RHOW) > std::fabs(l.gamma))
        return ColumnMisfit{"水の単位体積重量 " + text::generalSingle(typed_.RHOW) + " が大きすぎます" + where, 0, 0};
    const double unitWeight = std::fabs(l.belowWater ? l.gamma - RHOW : l.gamma);
    const bool thick = std::fabs(l.thick) >= unitWeight;
    return ColumnMisfit{ColumnRowName(culprit, baseRow_) + (thick ? "層厚" : "単位体積重量") + "が大きすぎます" +
                            (culprit == i ? "（有効上載圧が扱える範囲を超えます）" : where),
                        culprit, thick ? 2 : 4};
}

std::optional<ColumnMisfit> AnalysisColumn::nodes(float baseGamma, float baseG0) const {
    auto misfit = firstLightNode(ACG_, baseGamma, baseG0);
    // A gravity that makes the masses light where the ordinary gravity would not: the gravity
    // is what was typed (a larger gravity only makes every node lighter).
    if (misfit && ACG_ > kDefaultGravity && !firstLightNode(kDefaultGravity, baseGamma, baseG0))
        return ColumnMisfit{"重力加速度 " + text::generalSingle(typed_.ACG) + " が大きすぎます（質量が小さすぎて解析の時間積分で扱えません）", 0, 0};
    return misfit;
}

std::optional<ColumnMisfit> AnalysisColumn::firstLightNode(double g, float baseGamma, float baseG0) const {
    const int NL = static_cast<int>(layers_.size());
    auto layer = [this](int i) -> const Layer& { return layers_[static_cast<std::size_t>(i - 1)]; };
    // The base dashpot, the base impedance (a base the checks would not pass has none).
    double dashpot = 0;
    if (elasticBase_) {
        const double W = cardValue(baseGamma) / g, G = cardValue(baseG0);
        if (W > 0 && G > 0) dashpot = std::sqrt(G * W);
    }
    // The shares of the dashpots beside a mass (the base's, alpha M) at the longest step; those
    // of the stiffness (beta K, K) at the case's step.
    const double longC1 = kLongestStep / 2.0;
    const double C1 = step_ / 2.0, C2 = kNewmarkBeta * step_ * step_;
    const int N = elasticBase_ ? NL + 1 : NL;
    for (int n = 1; n <= N; ++n) {
        const bool above = n >= 2, below = n <= NL;
        const double m = ((n == 1 ? MS_ * ACG_ : 0.0) + (above ? layer(n - 1).halfWeight : 0.0) +
                          (below ? layer(n).halfWeight : 0.0)) / g;
        const double K = (above ? layer(n - 1).k : 0.0) + (below ? layer(n).k : 0.0);
        const double c = n == NL + 1 ? dashpot : 0.0;
        // The shares of the node's row, each in units of its mass.
        const double shares[] = {longC1 * c, longC1 * alpha_ * m, C1 * beta_ * K, C2 * K};
        double sum = 0;
        for (double s : shares) sum += s;
        if (!(m > 0) || m >= kLightest * sum) continue;

        int largest = 0;
        for (int s = 1; s < 4; ++s)
            if (shares[s] > shares[largest]) largest = s;
        if (largest == 0)
            return ColumnMisfit{"基盤の単位体積重量とGmaxが" + std::to_string(NL) + "層目の単位体積重量と層厚に比べて大きすぎます" +
                                    "（基盤の粘性境界を解析で扱えません）",
                                baseRow_, 4};
        if (largest == 1)
            return ColumnMisfit{"レイリー減衰の係数α " + text::generalSingle(static_cast<float>(alpha_)) +
                                    " が大きすぎます（解析の時間積分で扱えません）",
                                0, 0};
        // The stiffer layer beside the node, named at its modulus: Go from Vs by its Vs, whose
        // square over the thickness's square the node's stiffness over its mass follows.
        const int i = !above ? n : !below ? n - 1 : layer(n - 1).k > layer(n).k ? n - 1 : n;
        const int col = layer(i).g0FromVs ? 7 : layer(i).g0Mode == 1 ? 9 : 13;
        const std::string why = "（時間刻み " + text::generalDouble(step_) + " 秒" +
                                (largest == 2 ? "、レイリー減衰の係数β " + text::generalSingle(static_cast<float>(beta_)) : "") +
                                "の解析で扱えません）";
        return ColumnMisfit{ColumnRowName(i, baseRow_) + (layer(i).g0FromVs ? "Vsが層厚に比べて大きすぎます"
                                                                             : "Gmaxが層厚と単位体積重量に比べて大きすぎます") +
                                why,
                            i, col};
    }
    return std::nullopt;
}

std::optional<ColumnMisfit> ColumnMisfitOf(const CaseData& c, ColumnPart part) {
    AnalysisColumn column(c, c.NL);
    for (int i = 1; i <= c.NL; ++i) {
        if (part == ColumnPart::Whole)
            if (auto m = column.depth(i, c.LayDepth[i - 1], c.LayDepth[i], c.LayThick[i])) return m;
        const ColumnLayer layer{c.LayThick[i], c.LayGamma[i], c.LayBelowWater[i], c.LayG0Mode[i],
                                c.LayG0[i],    c.LayCA[i],    c.LayCB[i],         c.LayCC[i],
                                g0IsFromVs(c.LayG0[i], c.LayVs[i], c.LayGamma[i])};
        if (auto m = column.addLayer(i, layer)) return m;
    }
    return column.nodes(c.LayGamma[c.NL + 1], c.LayG0[c.NL + 1]);
}

}  // namespace morv::app
