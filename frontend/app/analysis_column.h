// analysis_column.h - what the analysis makes of the soil column that a case gives it, judged
// before the case becomes a deck: by the soil editor's checks and by the deck import alike.
//
// Conventions
//  * Values are taken as the deck carries them: each real as the analysis reads it back from
//    its 10-column card field; the case's surcharge MS, unit weight of water RHOW and gravity
//    ACG likewise. The analysis's arithmetic is double precision; its result files and the
//    results carry single precision, stresses in kN/m2 in the results.
//  * Rows are those of the case and of the soil editor: 1..NL the layers, NL+1 the base. A
//    misfit names its row and the editor's grid column of the value named (1 bottom depth,
//    2 thickness, 4 unit weight, 5 effective overburden), in the words of the editor's checks.
//  * The bottom depths are formed by the caller (the editor sums them in single precision, the
//    import in steps of 0.00001 m); they are judged as the case file and the layer CSV write
//    them (7 significant digits): they have lost their steps when a depth, as written, is not
//    below the one above it.
//  * The base: the analysis solves the base node's acceleration from its equilibrium, the
//    force of the base dashpot c (the base impedance sqrt(Gmax x unit weight / ACG)) less the
//    incident wave's, divided by the node's mass m (half the bottom layer's, unit weight / ACG
//    x thickness / 2), right after a step whose effective coefficient of that node is
//    m + c dt/2 (plus stiffness). When m is below the rounding of c dt/2 in double precision,
//    the rounding of the dashpot's force, divided by m, comes back larger at every step until
//    the accelerations overflow (the analysis stops). The base fits while m >= eps c dt/2 for
//    the longest step a case can take, kLongestStep, so that no later choice of the input
//    motion makes the column one the analysis cannot carry.
#pragma once

#include <optional>
#include <string>

#include "app/case_data.h"

namespace morv::app {

// The longest time step the analysis of a case takes: a step no longer than the run, and the
// run ends before 1000 s (the input motion's end time).
inline constexpr double kLongestStep = 1000.0;

// A value the column cannot carry: where it is and why, in the words of the editor's checks
// ("3層目の有効上載圧が扱える範囲を超えています").
struct ColumnMisfit {
    std::string message;
    int row = 0, col = 0;
    bool operator==(const ColumnMisfit&) const = default;
};

// "3層目の" for a layer row, "基盤の" for the base row `baseRow`.
std::string ColumnRowName(int row, int baseRow);

class AnalysisColumn {
public:
    // The column of a case with `layers` layers, under the case's surcharge, water and gravity.
    AnalysisColumn(const CaseData& c, int layers);

    // Layer i, the next one down (1, 2, ... in order), whose bottom depth `depth` the caller
    // formed under `depthAbove`: the depth beyond single precision or no deeper, as written, than
    // the one above (a layer of no thickness is not asked to grow; the checks ask for its
    // thickness first).
    std::optional<ColumnMisfit> depth(int i, float depthAbove, float depth, float thick) const;
    // Adds layer i, the next one down, to the analysis's overburden: a misfit when the overburden
    // at its middle does not fit its result file or the results. Its mass is kept for the base.
    std::optional<ColumnMisfit> addLayer(int i, float thick, float gamma, int belowWater);
    // The base under the layers added, with its unit weight and shear modulus: a misfit (named
    // at the base's unit weight) when the base node's mass does not count beside its dashpot.
    std::optional<ColumnMisfit> base(float gamma, float g0) const;

private:
    int baseRow_;
    double ACG_, RHOW_;      // gravity and water (held divided by ACG, as the analysis does)
    double sigBot_;          // the overburden at the bottom of the last layer added
    double bottomMass_ = 0;  // half the mass of the last layer added (the base node's mass)
};

// The first misfit of the case's column, walking its layers and its base as the analysis reads
// them (the deck import); nothing when all fit.
std::optional<ColumnMisfit> ColumnMisfitOf(const CaseData& c);

}  // namespace morv::app
