// analysis_column.cpp - the depths, the overburden and the base of the soil column as the
// analysis takes them; see analysis_column.h.
#include "app/analysis_column.h"

#include <cmath>
#include <limits>

#include "app/result_store.h"
#include "text/card_fields.h"
#include "text/number_text.h"

namespace morv::app {
namespace {

// The value the analysis reads from the 10-column card field that the deck writes for v.
double cardValue(float v) { return text::leadingNumber(text::realField(v, 10)); }

// A depth as the case file and the layer CSV carry it.
double written(float v) { return text::leadingNumber(text::printSingle(v)); }

// The analysis's overburden holds in its result file (single precision) and in the results
// (kN/m2, single precision).
bool overburdenFits(double sigv) {
    const float f = static_cast<float>(sigv);
    return std::isfinite(f) && std::isfinite(static_cast<float>(static_cast<double>(f) * kTfToKn));
}

}  // namespace

std::string ColumnRowName(int row, int baseRow) {
    return row == baseRow ? "基盤の" : std::to_string(row) + "層目の";
}

AnalysisColumn::AnalysisColumn(const CaseData& c, int layers)
    : baseRow_(layers + 1), ACG_(cardValue(c.ACG)), RHOW_(cardValue(c.RHOW) / ACG_) {
    // Above the first layer: the surcharge, held divided by gravity as the analysis holds it.
    sigBot_ = cardValue(c.MS) / ACG_ * ACG_;
}

std::optional<ColumnMisfit> AnalysisColumn::depth(int i, float depthAbove, float depth, float thick) const {
    if (!std::isfinite(depth)) return ColumnMisfit{ColumnRowName(i, baseRow_) + "下端深度が扱える範囲を超えています", i, 1};
    if (thick > 0 && !(written(depth) > written(depthAbove)))
        return ColumnMisfit{ColumnRowName(i, baseRow_) +
                                "層厚が上の層までの深度に比べて小さすぎます（下端深度が深くなりません）",
                            i, 2};
    return std::nullopt;
}

std::optional<ColumnMisfit> AnalysisColumn::addLayer(int i, float thick, float gamma, int belowWater) {
    // Unit weight times thickness above the water table, the buoyant unit weight below it, the
    // stress at mid-layer halfway between the layer's top and bottom.
    const double RHO = cardValue(gamma) / ACG_;
    const double H = cardValue(thick);
    const double sigTop = sigBot_;
    sigBot_ = belowWater == 1 ? sigTop + (RHO - RHOW_) * ACG_ * H : sigTop + RHO * ACG_ * H;
    bottomMass_ = RHO * H * 0.5;
    if (!overburdenFits((sigTop + sigBot_) / 2.0))
        return ColumnMisfit{ColumnRowName(i, baseRow_) + "有効上載圧が扱える範囲を超えています", i, 5};
    return std::nullopt;
}

std::optional<ColumnMisfit> AnalysisColumn::base(float gamma, float g0) const {
    const double W = cardValue(gamma) / ACG_;
    const double G = cardValue(g0);
    if (!(W > 0 && G > 0)) return std::nullopt;  // no dashpot the checks would pass
    const double dashpot = std::sqrt(G * W);
    if (bottomMass_ >= std::numeric_limits<double>::epsilon() * dashpot * kLongestStep / 2.0) return std::nullopt;
    const int layer = baseRow_ - 1;
    return ColumnMisfit{"基盤の単位体積重量とGmaxが" + std::to_string(layer) + "層目の単位体積重量と層厚に比べて大きすぎます" +
                            "（基盤の粘性境界を解析で扱えません）",
                        baseRow_, 4};
}

std::optional<ColumnMisfit> ColumnMisfitOf(const CaseData& c) {
    AnalysisColumn column(c, c.NL);
    for (int i = 1; i <= c.NL; ++i) {
        if (auto m = column.depth(i, c.LayDepth[i - 1], c.LayDepth[i], c.LayThick[i])) return m;
        if (auto m = column.addLayer(i, c.LayThick[i], c.LayGamma[i], c.LayBelowWater[i])) return m;
    }
    // The analysis reads the base only on an elastic base.
    if (c.INDELA == 1) return column.base(c.LayGamma[c.NL + 1], c.LayG0[c.NL + 1]);
    return std::nullopt;
}

}  // namespace morv::app
