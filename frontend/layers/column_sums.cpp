// column_sums.cpp - the depths, the overburden and Go from Vs of the layer table; see
// column_sums.h.
#include "layers/column_sums.h"

#include <cmath>
#include <string>

#include "app/result_store.h"
#include "layers/layer_formulas.h"
#include "text/card_fields.h"
#include "text/number_text.h"

namespace morv::layers {
namespace {

// The value the analysis reads from the 10-column card field that the deck writes for v.
double cardValue(float v) { return text::leadingNumber(text::realField(v, 10)); }

// A depth as the case file and the layer CSV carry it.
double written(float v) { return text::leadingNumber(text::printSingle(v)); }

// The analysis's overburden holds in its result file (single precision) and in the results
// (kN/m2, single precision).
bool overburdenFits(double sigv) {
    const float f = static_cast<float>(sigv);
    return std::isfinite(f) && std::isfinite(static_cast<float>(static_cast<double>(f) * app::kTfToKn));
}

CheckFailure rowFailure(const LayerTable& t, int r, int col, const char* text) {
    const std::string where = r == t.baseRow() ? "基盤の" : std::to_string(r) + "層目の";
    return CheckFailure{where + text, false, r, col};
}

}  // namespace

ColumnSums::ColumnSums(const LayerTable& t, const app::CaseData& c)
    : sums_(t), ACG_(cardValue(c.ACG)), RHOW_(cardValue(c.RHOW) / ACG_) {
    // Above the first layer: the surcharge, held divided by gravity as the analysis holds it.
    sigBot_ = cardValue(c.MS) / ACG_ * ACG_;
}

std::optional<CheckFailure> ColumnSums::addLayer(int i) {
    LayerTable& s = sums_;
    depthFromThickness(s, i);
    if (!std::isfinite(s.EditDepth[i])) return rowFailure(s, i, 1, "下端深度が扱える範囲を超えています");
    if (s.EditThick[i] > 0 && !(written(s.EditDepth[i]) > written(s.EditDepth[i - 1])))
        return rowFailure(s, i, 2, "層厚が上の層までの深度に比べて小さすぎます（下端深度が深くなりません）");

    // The analysis: unit weight times thickness above the water table, the buoyant unit weight
    // below it, the stress at mid-layer halfway between the layer's top and bottom.
    const double RHO = cardValue(s.EditGamma[i]) / ACG_;
    const double H = cardValue(s.EditThick[i]);
    const double sigTop = sigBot_;
    sigBot_ = s.EditBelowWater[i] == 1 ? sigTop + (RHO - RHOW_) * ACG_ * H : sigTop + RHO * ACG_ * H;
    // The editor's own sum, as its bulk recalculation forms and stores it.
    computeSigVBulk(s, i);
    if (!overburdenFits((sigTop + sigBot_) / 2.0) || !std::isfinite(s.EditSigV[i]))
        return rowFailure(s, i, 5, "有効上載圧が扱える範囲を超えています");
    return std::nullopt;
}

std::optional<CheckFailure> ColumnSums::goFromVs(int r) {
    computeG0FromVsBulk(sums_, r);
    if (!std::isfinite(sums_.EditG0[r])) return rowFailure(sums_, r, 13, "Gmaxが扱える範囲を超えています");
    return std::nullopt;
}

std::optional<CheckFailure> columnSumFailure(const LayerTable& t, const app::CaseData& c) {
    ColumnSums sums(t, c);
    for (int i = 1; i <= t.EditNL; ++i)
        if (auto f = sums.addLayer(i)) return f;
    return std::nullopt;
}

}  // namespace morv::layers
