// analysis_column.h - what the analysis makes of the soil column that a case gives it, judged
// before the case becomes a deck: by the soil editor's checks, the basic-data and input-motion
// dialogs, the deck import and the deck writer alike.
//
// Conventions
//  * Values are taken as the deck carries them: each real as the analysis reads it back from
//    its card field; the case's surcharge MS, unit weight of water RHOW and gravity ACG likewise
//    (a gravity that is not positive is taken as 9.81, as the analysis does). The analysis's
//    arithmetic is double precision; its result files and the results carry single precision,
//    stresses in kN/m2 in the results.
//  * Rows are those of the case and of the soil editor: 1..NL the layers, NL+1 the base. A
//    misfit names its row and the editor's grid column of the value named (1 bottom depth,
//    2 thickness, 4 unit weight, 5 effective overburden, 9 CA, 13 Gmax), in the words of the
//    editor's checks; a misfit of the case's own settings has row 0.
//  * The bottom depths are formed by the caller (the editor sums them in single precision, the
//    import in steps of 0.00001 m); they are judged as the case file and the layer CSV write
//    them (7 significant digits): they have lost their steps when a depth, as written, is not
//    below the one above it.
//  * The nodes. The analysis solves each step for the nodes' accelerations with the effective
//    matrix M + dt/2 C + dt^2/4 K, and then finds them again from the equilibrium, the forces
//    less C v divided by the node's mass. A node's mass m (half of each layer beside it, the
//    surcharge on the top node) must count beside its row of dt/2 C + dt^2/4 K in double
//    precision: m >= eps (dt/2 C_nn + dt^2/4 K_nn). Below that the matrix is singular in
//    rounding (the solver stops) or the rounding of C v, divided by m, comes back larger at
//    every step until the accelerations overflow. K_nn is the sum of G0 / thickness of the
//    layers beside the node (G0 as given, or from CA, CB, CC and the overburden as the analysis
//    forms it from the deck's porosity 0.5 and K0 0.5); C_nn the Rayleigh damping
//    alpha m + beta K_nn and, at the base node of an elastic base, the base dashpot, the base
//    impedance sqrt(Gmax x unit weight / ACG).
//  * The steps: the share of a dashpot beside a mass (the base's, alpha M) grows with the step
//    and does not depend on the layers' stiffness; it is judged for the longest step a case can
//    take, kLongestStep, so that no later choice of the input motion makes the column one the
//    analysis cannot carry; at that step it refuses only values far beyond any ground (a base
//    of 1e10 tf/m3 over the sample's layers, alpha beyond 9e12 per second). The stiffness's
//    share (K, and beta K) grows with the step and its square times the layers' G0 / thickness;
//    judged at the longest step it would refuse layers of a few centimetres of rock, so it is
//    judged at the case's own step (DT, divided by IWDIV for a recorded wave subdivided), and
//    not before the case has one.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// A layer as its cards carry it.
struct ColumnLayer {
    float thick = 0, gamma = 0;
    int belowWater = 0;
    int g0Mode = 0;  // 1: G0 from CA, CB, CC and the overburden; else g0 as given
    float g0 = 0, ca = 0, cb = 0, cc = 0;
};

class AnalysisColumn {
public:
    // The column of a case with `layers` layers, under the case's surcharge, water, gravity,
    // damping, base and time step.
    AnalysisColumn(const CaseData& c, int layers);

    // Layer i, the next one down (1, 2, ... in order), whose bottom depth `depth` the caller
    // formed under `depthAbove`: the depth beyond single precision or no deeper, as written, than
    // the one above (a layer of no thickness is not asked to grow; the checks ask for its
    // thickness first).
    std::optional<ColumnMisfit> depth(int i, float depthAbove, float depth, float thick) const;
    // Adds layer i, the next one down, to the analysis's overburden: a misfit when the overburden
    // at its middle does not fit its result file or the results. Its mass and stiffness are
    // kept for the nodes.
    std::optional<ColumnMisfit> addLayer(int i, const ColumnLayer& layer);
    // After every layer: the nodes of the column on the base of that unit weight and shear
    // modulus, from the top down; the first whose mass does not count, named by what outweighs
    // it most (the base's unit weight for its dashpot, a layer's Gmax for its stiffness, or the
    // Rayleigh coefficients).
    std::optional<ColumnMisfit> nodes(float baseGamma, float baseG0) const;

private:
    struct Layer {
        double halfMass = 0;  // rho H / 2
        double k = 0;         // G0 / H
        int g0Mode = 0;
    };
    int baseRow_;
    double ACG_, RHOW_;           // gravity and water (held divided by ACG, as the analysis does)
    double MS_;                   // the surcharge's mass (divided by ACG)
    double sigBot_;               // the overburden at the bottom of the last layer added
    double alpha_ = 0, beta_ = 0;  // Rayleigh damping, 0 when the case has none
    bool elasticBase_;
    double step_;                 // the case's time step, 0 when it has none
    std::vector<Layer> layers_;   // 1..NL at [0..NL-1]
};

// What of the column is judged: its depths too (a case that is to be kept in a case file: the
// deck import), or what the analysis computes from the deck alone (the dialogs of the case's
// settings, the deck writer: the deck carries thicknesses, not depths).
enum class ColumnPart { Whole, Analysis };

// The first misfit of the case's column, walking its layers and its nodes as the analysis reads
// them; nothing when all fit.
std::optional<ColumnMisfit> ColumnMisfitOf(const CaseData& c, ColumnPart part = ColumnPart::Analysis);

}  // namespace morv::app
