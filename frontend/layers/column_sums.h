// column_sums.h - what the thicknesses and unit weights of the layer table make down the soil
// column and within their rows, judged before the table becomes the case or a layer file.
//
// Conventions
//  * Rows are taken from the ground surface down, layer by layer, then the base row:
//    - the bottom depths, summed in single precision from the thicknesses as the editor forms its
//      depth column, judged as the case file and the layer CSV write them (app::AnalysisColumn);
//    - the effective overburden at the layer middles as the analysis sums it from the deck and
//      as its results hold it (app::AnalysisColumn), and as the editor's bulk recalculation sums
//      it (water 1.0, no surcharge). sigma_m' = 2/3 sigma_v' fits whenever sigma_v' does;
//    - Go from Vs, Vs^2 gamma / 9.8, as the bulk recalculation forms it for every row, the base
//      row included (the base row adds nothing to the sums: the column rests on it); when it
//      does not fit, Vs or the unit weight is named, the larger of Vs^2 and gamma;
//    - the mass of every node beside its stiffness, its damping and the base's dashpot
//      (app::AnalysisColumn), with the stored Gmax and with Go from Vs, named by Vs where the
//      stored Gmax is no more than Vs gives (the modulus is Vs's).
//  * A sum that does not fit names the value typed (app::AnalysisColumn: the thickness or unit
//    weight of the layer that outweighs the rest, the surcharge or the water), not the derived
//    cell.
//  * A value does not fit when it is beyond single precision, and the depths have lost their
//    steps when a bottom depth, as written, is not below the one above it (a thickness that the
//    depth above it swallows).
//  * Nothing here changes the working copy: the sums run on a copy of their own. The editor's
//    derived cells keep their values until the bulk recalculation, as the editor's rule is; the
//    judgement does not wait for it, so the bulk recalculation never turns a table that passed
//    into one whose values do not fit.
#pragma once

#include <optional>

#include "app/analysis_column.h"
#include "app/case_data.h"
#include "layers/layer_editor.h"
#include "layers/layer_table.h"

namespace morv::layers {

class ColumnSums {
public:
    // The sums of table t under the case's surcharge, water and gravity.
    ColumnSums(const LayerTable& t, const app::CaseData& c);

    // Adds layer i, the next one down (1, 2, ... in order): the failure that names its bottom
    // depth or its overburden when one does not fit or its depth did not grow. A layer of no
    // thickness is not asked to grow (the checks ask for its thickness first).
    std::optional<CheckFailure> addLayer(int i);
    // What the analysis refuses of layer i, once added, as the deck carries it
    // (app::AnalysisColumn::analysed): judged after the editor's own rules of the row.
    std::optional<CheckFailure> analysed(int i) const;
    // Go from Vs of row r (a layer or the base), as the bulk recalculation forms it.
    std::optional<CheckFailure> goFromVs(int r);
    // After every layer and goFromVs of the base row of t (the table the sums were made of):
    // the nodes' masses beside their stiffness and damping (app::AnalysisColumn), the moduli of
    // the layers and the base the stiffer of the stored Gmax and Go from Vs.
    std::optional<CheckFailure> nodes(const LayerTable& t) const;

private:
    LayerTable sums_;            // depths and the editor's derived values, formed row by row
    app::AnalysisColumn column_;  // what the analysis makes of them
    app::CaseData rows_;          // the rows added, as the case holds them
};

// The first layer whose bottom depth or overburden does not fit, walking the whole table (for
// the layer files, whose tables need not be complete and which carry the stored Go); nothing when
// all fit.
std::optional<CheckFailure> columnSumFailure(const LayerTable& t, const app::CaseData& c);

}  // namespace morv::layers
