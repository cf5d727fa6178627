// column_sums.cpp - the depths, the overburden and Go from Vs of the layer table; see
// column_sums.h.
#include "layers/column_sums.h"

#include <algorithm>
#include <cmath>

#include "app/layer_formulas.h"
#include "layers/layer_formulas.h"

namespace morv::layers {
namespace {

CheckFailure failure(const app::ColumnMisfit& m) { return CheckFailure{m.message, false, m.row, m.col}; }

}  // namespace

ColumnSums::ColumnSums(const LayerTable& t, const app::CaseData& c) : sums_(t), column_(c, t.EditNL) {}

std::optional<CheckFailure> ColumnSums::addLayer(int i) {
    LayerTable& s = sums_;
    depthFromThickness(s, i);
    if (auto m = column_.depth(i, s.EditDepth[i - 1], s.EditDepth[i], s.EditThick[i])) return failure(*m);
    // The layer as the deck carries it, with the modulus it gives the layer now or after the
    // bulk recalculation (Go from Vs), whichever is stiffer.
    s.storeRowInto(rows_, i);
    app::ColumnLayer layer = app::ColumnLayerOf(rows_, i);
    computeG0FromVsBulk(s, i);
    layer.g0 = std::max(layer.g0, s.EditG0[i]);
    if (auto m = column_.addLayer(i, layer)) return failure(*m);
    // The editor's own sum, as its bulk recalculation forms and stores it.
    computeSigVBulk(s, i);
    if (!std::isfinite(s.EditSigV[i])) return failure(column_.overburdenMisfit(i));
    return std::nullopt;
}

std::optional<CheckFailure> ColumnSums::analysed(int i) const {
    if (auto m = column_.analysed(i, app::ColumnLayerOf(rows_, i))) return failure(*m);
    return std::nullopt;
}

std::optional<CheckFailure> ColumnSums::goFromVs(int r) {
    computeG0FromVsBulk(sums_, r);
    if (std::isfinite(sums_.EditG0[r])) return std::nullopt;
    // Vs^2 gamma / 9.8 beyond single precision: the factor that makes it so is what was typed.
    const double vs = sums_.EditVs[r];
    const bool byVs = !(vs * vs < std::fabs(static_cast<double>(sums_.EditGamma[r])));
    return CheckFailure{app::ColumnRowName(r, sums_.baseRow()) + (byVs ? "Vs" : "単位体積重量") +
                            "が大きすぎます（Gmaxが扱える範囲を超えます）",
                        false, r, byVs ? 7 : 4};
}

std::optional<CheckFailure> ColumnSums::nodes(const LayerTable& t) const {
    const int b = t.baseRow();
    // The stored Gmax of the base, or Go from Vs that the bulk recalculation would store
    // (goFromVs first), whichever is stiffer.
    if (auto m = column_.nodes(t.EditGamma[b], std::max(t.EditG0[b], sums_.EditG0[b]))) return failure(*m);
    return std::nullopt;
}

std::optional<CheckFailure> columnSumFailure(const LayerTable& t, const app::CaseData& c) {
    ColumnSums sums(t, c);
    for (int i = 1; i <= t.EditNL; ++i)
        if (auto f = sums.addLayer(i)) return f;
    return std::nullopt;
}

}  // namespace morv::layers
