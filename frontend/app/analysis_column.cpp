// analysis_column.cpp - the depths, the overburden and the nodes of the soil column as the
// analysis takes them; see analysis_column.h.
#include "app/analysis_column.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/deck_writer.h"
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
// The modulus constants the analysis gives the first layer when they are not given: CB and CC
// as single-precision constants, CA exact.
constexpr double kFirstCB = static_cast<double>(2.17f);
constexpr double kFirstCC = static_cast<double>(0.4f);
constexpr double kFirstCA = 14000.0;
// The ordinary unit weight of water (the case's start value): water heavier than it is named
// for an overburden that it alone makes negative.
constexpr double kOrdinaryWater = 1.0;
// The Ramberg-Osgood exponent is at least 1.
constexpr double kLeastExponent = 1.0;

// The analysis solves in double precision; its results carry single precision. A node's mass
// must count in its row of the effective matrix to the results' precision: m >= kLightest x the
// row (2^-29).
constexpr double kLightest = std::numeric_limits<double>::epsilon() / std::numeric_limits<float>::epsilon();

}  // namespace

std::string ColumnRowName(int row, int baseRow) {
    return row == baseRow ? "基盤の" : std::to_string(row) + "層目の";
}

AnalysisColumn::AnalysisColumn(const CaseData& c, int layers)
    : baseRow_(layers + 1), typed_{c.ACG, c.RHOW, c.MS}, elasticBase_(c.INDELA == 1),
      above_{kFirstCA, kFirstCB, kFirstCC} {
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
    Layer layer;
    const double gamma = cardValue(l.gamma);
    const double RHO = gamma / ACG_;
    const double H = cardValue(l.thick);
    const double sigTop = sigBot_;
    sigBot_ = l.belowWater == 1 ? sigTop + (RHO - RHOW_) * ACG_ * H : sigTop + RHO * ACG_ * H;
    const double SIGV = (sigTop + sigBot_) / 2.0;
    layer.halfWeight = gamma * H * 0.5;
    layer.g0Mode = l.g0Mode;
    layer.g0FromVs = l.g0Mode != 1 && l.g0FromVs;
    layer.thick = H;
    layer.gamma = gamma;
    layer.belowWater = l.belowWater == 1;
    layer.given = H > 0 && gamma > 0;
    layer.weight = sigBot_ - sigTop;
    layer.sigv = SIGV;

    // The initial modulus as the analysis forms it, with the constants it takes: CB and CC not
    // given are the layer above's; a field 6 not given is the layer above's CA. A modulus given
    // turns into CA at the layer's mean stress and back. None where the layer or its stress is
    // not given (the checks ask for them, or refuse the stress).
    double CB = cardValue(l.cb), CC = cardValue(l.cc);
    if (!(CB > 0)) CB = above_.CB;
    if (!(CC > 0)) CC = above_.CC;
    bool fromPressure = l.g0Mode == 1;
    const double field6 = cardValue(l.g0Mode == 1 ? l.ca : l.g0);
    double CA = field6;
    if (!(CA > 0)) {
        CA = above_.CA;
        fromPressure = true;
    }
    if (layer.given && SIGV > 0) {
        const double d = CB - kDeckVoidRatio;
        const double power = std::pow(kDeckMeanStressRatio * SIGV, CC);
        if (!fromPressure) CA = field6 / (d * d / (1.0 + kDeckVoidRatio) * power);
        const double G0 = CA * (d * d) / (1.0 + kDeckVoidRatio) * power;
        if (G0 > 0 && std::isfinite(G0) && std::isfinite(CA)) {
            layer.k = G0 / H;
            if (fromPressure) {
                layer.g0Factor = CA * (d * d) / (1.0 + kDeckVoidRatio);
                layer.cc = CC;
                layer.factors = {CA, d * d / (1.0 + kDeckVoidRatio), power};
            }
        } else {
            // the factor that keeps it from a number: (CB - e)^2 of 0, the power of the mean
            // stress beyond double or vanishing, else CA
            layer.modulusCol = d == 0 ? 10 : !(power > 0) || !std::isfinite(power) ? 11 : 9;
        }
    }
    above_ = {CA, CB, CC};
    layers_.push_back(layer);

    if (!overburdenFits(SIGV)) return overburdenMisfit(i);
    return std::nullopt;
}

AnalysisColumn::Heaviest AnalysisColumn::heaviest(int i) const {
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
    if (culprit == 0) return {0, "地表の上載荷重 " + text::generalSingle(typed_.MS), 0, 0};
    const Layer& l = layers_[static_cast<std::size_t>(culprit - 1)];
    // Below the water table the water's weight is taken off: a water that outweighs the layer's
    // own unit weight is what makes the buoyant weight large.
    if (l.belowWater && std::fabs(RHOW) > std::fabs(l.gamma))
        return {culprit, "水の単位体積重量 " + text::generalSingle(typed_.RHOW), 0, 0};
    const double unitWeight = std::fabs(l.belowWater ? l.gamma - RHOW : l.gamma);
    const bool thick = std::fabs(l.thick) >= unitWeight;
    return {culprit, ColumnRowName(culprit, baseRow_) + (thick ? "層厚" : "単位体積重量"), culprit, thick ? 2 : 4};
}

ColumnMisfit AnalysisColumn::overburdenMisfit(int i) const {
    const Heaviest h = heaviest(i);
    const std::string where = h.row == i ? "" : ColumnRowName(i, baseRow_);
    return ColumnMisfit{h.name + (h.row > 0 ? "" : " ") + "が大きすぎます（" + where + "有効上載圧が扱える範囲を超えます）", h.row,
                        h.col};
}

ColumnMisfit AnalysisColumn::stressMisfit(int i) const {
    const std::string where = "（" + ColumnRowName(i, baseRow_) + "有効上載圧が0以下になります）";
    // What pulls the stress down most: a negative surcharge, or a layer below the water table
    // lighter than the water (its share at the middle of layer i).
    double lowest = MS_ * ACG_;
    int culprit = 0;
    for (int j = 1; j <= i; ++j) {
        const Layer& l = layers_[static_cast<std::size_t>(j - 1)];
        const double share = j == i ? l.weight / 2.0 : l.weight;
        if (share < lowest) {
            lowest = share;
            culprit = j;
        }
    }
    if (culprit == 0) return {"地表の上載荷重 " + text::generalSingle(typed_.MS) + " が負の値です" + where, 0, 0};
    // Water heavier than the ordinary, under which the stress would stay positive, is what was
    // typed; else the layer's unit weight.
    if (RHOW_ * ACG_ > kOrdinaryWater) {
        double ordinary = MS_ * ACG_;
        for (int j = 1; j <= i; ++j) {
            const Layer& l = layers_[static_cast<std::size_t>(j - 1)];
            const double w = (l.belowWater ? l.gamma - kOrdinaryWater : l.gamma) * l.thick;
            ordinary += j == i ? w / 2.0 : w;
        }
        if (ordinary > 0) return {"水の単位体積重量 " + text::generalSingle(typed_.RHOW) + " が大きすぎます" + where, 0, 0};
    }
    return {ColumnRowName(culprit, baseRow_) + "単位体積重量が水の単位体積重量より小さすぎます" +
                (culprit == i ? "（有効上載圧が0以下になります）" : where),
            culprit, 4};
}

std::optional<ColumnMisfit> AnalysisColumn::analysed(int i, const ColumnLayer& l) const {
    const Layer& layer = layers_[static_cast<std::size_t>(i - 1)];
    if (!layer.given) return std::nullopt;
    const std::string row = ColumnRowName(i, baseRow_);
    auto misfit = [&](int col, const std::string& what) { return ColumnMisfit{row + what, i, col}; };
    if (!(layer.sigv > 0)) return stressMisfit(i);
    switch (layer.modulusCol) {
        case 10: return misfit(10, "CB値は1以外の値を設定して下さい（間隙比1では (CB－e)^2 が0になり、解析でGoを扱えません）");
        case 11: return misfit(11, "CC値が大きすぎます（平均有効主応力のCC乗を解析で扱えません）");
        case 9: return misfit(9, "CA値が大きすぎます（拘束圧依存Goが扱える範囲を超えます）");
        default: break;
    }
    // The strength the analysis divides its curves by: the friction angle or the strength as
    // the card's decimals carry them.
    if (l.ifgst != 0) {
        const double phi = cardValue(DeckRounded(l.phi, kPhiDecimals));
        if (!(l.phi > 0)) return misfit(22, "内部摩擦角を設定して下さい");
        if (!(phi > 0)) return misfit(22, "内部摩擦角が小さすぎます（入力データの小数1桁では0度になります）");
        if (!(l.phi < kRightAngle)) return misfit(22, "内部摩擦角は90度未満の値を設定して下さい");
        if (!PhiBelowRightAngle(l.phi)) return misfit(22, "内部摩擦角が大きすぎます（入力データの小数1桁では90度になります）");
    } else {
        if (!(l.tauF > 0)) return misfit(21, "τfを設定して下さい");
        if (!(cardValue(DeckRounded(l.tauF, kTauFDecimals)) > 0))
            return misfit(21, "τfが小さすぎます（入力データの小数3桁では0になります）");
    }
    if (l.rfType == 2) {
        if (!(l.roBeta > 0)) return misfit(25, "ｒ値を設定して下さい");
        if (!(cardValue(DeckRounded(l.roBeta, kRODecimals)) >= kLeastExponent))
            return misfit(25, "ｒ値は1以上の値を設定して下さい（入力データの小数3桁で1以上）");
    }
    return std::nullopt;
}

std::optional<ColumnMisfit> AnalysisColumn::nodes(float baseGamma, float baseG0) const {
    const auto light = firstLightNode(ACG_, baseGamma, baseG0);
    if (!light) return std::nullopt;
    // A gravity that makes the masses light where the ordinary gravity would not: the gravity
    // is what was typed (a larger gravity only makes every node lighter).
    if (ACG_ > kDefaultGravity && !firstLightNode(kDefaultGravity, baseGamma, baseG0))
        return ColumnMisfit{"重力加速度 " + text::generalSingle(typed_.ACG) + " が大きすぎます（質量が小さすぎて解析の時間積分で扱えません）", 0, 0};
    // A modulus from the confining pressure that the weight above it stiffens: the weight is
    // what was typed when the column carries its nodes without it.
    const int i = light->layer;
    if (i > 0 && layers_[static_cast<std::size_t>(i - 1)].g0Factor > 0) {
        const Heaviest h = heaviest(i);
        if (weightShare(i, h.layer) > layers_[static_cast<std::size_t>(i - 1)].sigv / 2.0 &&
            !firstLightNode(ACG_, baseGamma, baseG0, h.layer))
            return ColumnMisfit{h.name + (h.row > 0 ? "" : " ") + "が大きすぎます（" + ColumnRowName(i, baseRow_) + "拘束圧依存Goが" +
                                    stepWhy(light->share == kBetaShare) + "）",
                                h.row, h.col};
    }
    return lightNodeMisfit(*light);
}

std::optional<AnalysisColumn::LightNode> AnalysisColumn::firstLightNode(double g, float baseGamma, float baseG0,
                                                                        int leftOut) const {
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
        const double K = (above ? stiffness(n - 1, leftOut) : 0.0) + (below ? stiffness(n, leftOut) : 0.0);
        const double c = n == NL + 1 ? dashpot : 0.0;
        // The shares of the node's row, each in units of its mass.
        const double shares[] = {longC1 * c, longC1 * alpha_ * m, C1 * beta_ * K, C2 * K};
        double sum = 0;
        for (double s : shares) sum += s;
        if (!(m > 0) || m >= kLightest * sum) continue;

        int largest = 0;
        for (int s = 1; s < 4; ++s)
            if (shares[s] > shares[largest]) largest = s;
        // the stiffer layer beside the node
        const int i = !above ? n : !below ? n - 1 : stiffness(n - 1, leftOut) > stiffness(n, leftOut) ? n - 1 : n;
        return LightNode{largest, largest >= kBetaShare ? i : 0};
    }
    return std::nullopt;
}

ColumnMisfit AnalysisColumn::lightNodeMisfit(const LightNode& light) const {
    if (light.share == kDashpotShare)
        return ColumnMisfit{"基盤の単位体積重量とGmaxが" + std::to_string(layers_.size()) + "層目の単位体積重量と層厚に比べて大きすぎます" +
                                "（基盤の粘性境界を解析で扱えません）",
                            baseRow_, 4};
    if (light.share == kAlphaShare)
        return ColumnMisfit{"レイリー減衰の係数α " + text::generalSingle(static_cast<float>(alpha_)) +
                                " が大きすぎます（解析の時間積分で扱えません）",
                            0, 0};
    // The stiffer layer, named at its modulus: Go from Vs by its Vs, whose square over the
    // thickness's square the node's stiffness over its mass follows.
    const int i = light.layer;
    const Layer& l = layers_[static_cast<std::size_t>(i - 1)];
    const std::string step = stepWhy(light.share == kBetaShare);
    if (l.g0Factor > 0) {
        // From the confining pressure: CB or CC when (CB - e)^2 / (1 + e) or the power of the
        // mean stress outweighs CA, else the modulus with the caret on CA.
        const auto& f = l.factors;
        if (f[1] > f[0] || f[2] > f[0]) {
            const bool cb = f[1] >= f[2];
            return ColumnMisfit{ColumnRowName(i, baseRow_) + (cb ? "CB値" : "CC値") + "が大きすぎます（拘束圧依存Goが" + step + "）",
                                i, cb ? 10 : 11};
        }
    }
    const int col = l.g0FromVs ? 7 : l.g0Factor > 0 ? 9 : 13;
    return ColumnMisfit{ColumnRowName(i, baseRow_) + (l.g0FromVs ? "Vsが層厚に比べて大きすぎます" : "Gmaxが層厚と単位体積重量に比べて大きすぎます") +
                            "（" + step + "）",
                        i, col};
}

std::string AnalysisColumn::stepWhy(bool beta) const {
    return "時間刻み " + text::generalDouble(step_) + " 秒" +
           (beta ? "、レイリー減衰の係数β " + text::generalSingle(static_cast<float>(beta_)) : "") + "の解析で扱えません";
}

double AnalysisColumn::weightShare(int i, int w) const {
    if (w == 0) return MS_ * ACG_;
    if (w < i) return layers_[static_cast<std::size_t>(w - 1)].weight;
    if (w == i) return layers_[static_cast<std::size_t>(i - 1)].weight / 2.0;
    return 0.0;
}

double AnalysisColumn::stiffness(int i, int leftOut) const {
    const Layer& l = layers_[static_cast<std::size_t>(i - 1)];
    if (leftOut < 0 || l.g0Factor == 0) return l.k;
    // the overburden at the layer's middle without the weight left out
    const double taken = weightShare(i, leftOut);
    if (taken < 0) return l.k;
    const double G0 = l.g0Factor * std::pow(kDeckMeanStressRatio * (l.sigv - taken), l.cc);
    return G0 > 0 && std::isfinite(G0) ? G0 / l.thick : 0.0;
}

bool PhiBelowRightAngle(float phi) {
    return phi < kRightAngle && cardValue(DeckRounded(phi, kPhiDecimals)) < kRightAngle;
}

ColumnLayer ColumnLayerOf(const CaseData& c, int i) {
    ColumnLayer l;
    l.thick = c.LayThick[i];
    l.gamma = c.LayGamma[i];
    l.belowWater = c.LayBelowWater[i];
    l.g0Mode = c.LayG0Mode[i];
    l.g0 = c.LayG0[i];
    l.ca = c.LayCA[i];
    l.cb = c.LayCB[i];
    l.cc = c.LayCC[i];
    l.g0FromVs = g0IsFromVs(c.LayG0[i], c.LayVs[i], c.LayGamma[i]);
    l.ifgst = c.LayIFGST[i];
    l.phi = c.LayPhi[i];
    l.tauF = c.LayTauF[i];
    l.rfType = c.LayRFType[i];
    l.roBeta = c.LayROBETA[i];
    return l;
}

std::optional<ColumnMisfit> DrainageMisfitOf(const CaseData& c) {
    if (c.ISTP != 1 || c.KUBC == 0) return std::nullopt;
    const int NL = std::clamp(static_cast<int>(c.NL), 0, CaseData::kMaxLayers);
    for (int i = 1; i <= NL; ++i)
        if (c.LayBelowWater[static_cast<std::size_t>(i)] == 1 && !(cardValue(c.LayPerm[static_cast<std::size_t>(i)]) > 0))
            return ColumnMisfit{ColumnRowName(i, NL + 1) + "透水係数を設定して下さい（透水を考慮する解析）", i, 18};
    return std::nullopt;
}

std::optional<ColumnMisfit> ColumnMisfitOf(const CaseData& c, ColumnPart part) {
    AnalysisColumn column(c, c.NL);
    for (int i = 1; i <= c.NL; ++i) {
        if (part == ColumnPart::Whole)
            if (auto m = column.depth(i, c.LayDepth[i - 1], c.LayDepth[i], c.LayThick[i])) return m;
        const ColumnLayer layer = ColumnLayerOf(c, i);
        if (auto m = column.addLayer(i, layer)) return m;
        if (auto m = column.analysed(i, layer)) return m;
    }
    return column.nodes(c.LayGamma[c.NL + 1], c.LayG0[c.NL + 1]);
}

}  // namespace morv::app
