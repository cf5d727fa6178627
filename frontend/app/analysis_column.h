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
//    2 thickness, 4 unit weight, 7 Vs, 9 CA, 10 CB, 11 CC, 13 Gmax, 18 permeability, 21 tau_f,
//    22 phi, 25 r), in the words of the editor's checks; a
//    misfit of the case's own settings (gravity, water, surcharge, Rayleigh damping) has row 0.
//    A misfit names the value that was typed, not one derived from it: the overburden that does
//    not fit names the surcharge, the water, or the thickness or unit weight of the layer whose
//    weight outweighs the rest (of its two factors the larger); a node whose mass does not count
//    names the gravity when the column would carry its nodes under the ordinary 9.81.
//  * The bottom depths are formed by the caller (the editor sums them in single precision, the
//    import in steps of 0.00001 m); they are judged as the case file and the layer CSV write
//    them (7 significant digits): they have lost their steps when a depth, as written, is not
//    below the one above it.
//  * The nodes. The analysis solves each step for the nodes' accelerations with the effective
//    matrix M + dt/2 C + dt^2/4 K in double precision, and then finds them again from the
//    equilibrium, the forces less C v divided by the node's mass. A node's mass m (half of each
//    layer beside it, the surcharge on the top node) must count beside its row of
//    dt/2 C + dt^2/4 K to the precision the results carry: m eps_single >= eps_double
//    (dt/2 C_nn + dt^2/4 K_nn), that is m >= 2^-29 of the row. Where the mass counts to fewer
//    bits than that, the rounding of the solve shows in the accelerations: the stresses of a
//    saturated layer and the moduli renewed from them follow the rounding, the stiffness grows
//    from step to step and the solver stops ("zero pivot") or the accelerations overflow; the
//    16-layer sample with a bottom Gmax of 4.2e19 (m = 3.8 eps_double of its row at 0.004 s)
//    stopped so. K_nn is the sum of G0 / thickness of the layers beside the node (G0 as given,
//    or from CA, CB, CC and the overburden as the analysis forms it from the deck's porosity 0.5
//    and K0 0.5); C_nn the Rayleigh damping alpha m + beta K_nn and, at the base node of an
//    elastic base, the base dashpot, the base impedance sqrt(Gmax x unit weight / ACG).
//  * The steps: the share of a dashpot beside a mass (the base's, alpha M) grows with the step
//    and does not depend on the layers' stiffness; it is judged for the longest step a case can
//    take, kLongestStep, so that no later choice of the input motion makes the column one the
//    analysis cannot carry; at that step it refuses only values far beyond any ground (a base
//    of 4e6 tf/m3 over the sample's layers, alpha beyond 1e6 per second, a gravity beyond
//    2e7 m/s/s under the sample's elastic base). The stiffness's share (K, and beta K) grows
//    with the step and its square times the layers' G0 / thickness; judged at the longest step
//    it would refuse layers of a few centimetres of rock, so it is judged at the longest step
//    the analysis of the case forms its matrix at: the deck's DT, divided by IWDIV for a
//    recorded wave subdivided (the sub-steps at strain reversals are shorter), and not before
//    the case has one.
//  * A layer whose Gmax follows the confining pressure (CA, CB, CC) is stiffened by the weight
//    above it: a modulus that the step cannot carry names the weight that makes it (as the
//    overburden names it) when that weight outweighs the rest of the overburden and the column
//    carries its nodes without it; else the largest of the modulus's factors names CA, CB or CC.
//  * What the analysis refuses of a layer as its cards carry it (analysed): an overburden at the
//    layer's middle that is not positive (water heavier than a layer below the water table, a
//    negative surcharge), a modulus that is not a positive finite number (CB equal to the deck's
//    void ratio 1, CC whose power of the mean stress overflows or vanishes), a strength or
//    friction angle that the card's decimals turn into 0 or a right angle, a Ramberg-Osgood
//    exponent r below 1 as the card rounds it. Constants not given (not
//    positive) are the layer above's, the first layer's defaults 2.17, 0.4 and 14000, as the
//    analysis takes them.
#pragma once

#include <array>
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
    bool g0FromVs = false;  // g0 is Go from Vs (the soil editor's): a misfit names Vs
    int ifgst = 0;          // 1: the friction angle phi is given, else the strength tauF
    float phi = 0, tauF = 0;
    int rfType = 1;         // 2: Ramberg-Osgood, with the exponent roBeta
    float roBeta = 0;
};

// Layer i of the case as its cards carry it.
ColumnLayer ColumnLayerOf(const CaseData& c, int i);

// Whether a friction angle phi, where it is a layer's strength, is one as the analysis takes it:
// below a right angle as stored and as the card's one decimal carries it (89.97 goes on the card
// as 90.0).
bool PhiBelowRightAngle(float phi);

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
    // The misfit of an overburden at the middle of layer i (the last added) that does not fit
    // where the caller holds it: named by the value that outweighs the rest above it (the
    // surcharge, the water, a layer's thickness or unit weight).
    ColumnMisfit overburdenMisfit(int i) const;
    // What the analysis refuses of layer i (added last, the same `layer`) as its cards carry
    // it; nothing for a layer whose thickness or unit weight is not given (the checks ask for
    // them first).
    std::optional<ColumnMisfit> analysed(int i, const ColumnLayer& layer) const;
    // After every layer: the nodes of the column on the base of that unit weight and shear
    // modulus, from the top down; the first whose mass does not count, named by what outweighs
    // it most (the base's unit weight for its dashpot, a layer's Gmax or Vs for its stiffness,
    // or the Rayleigh coefficients), or by the gravity when that alone makes the masses light.
    std::optional<ColumnMisfit> nodes(float baseGamma, float baseG0) const;

private:
    struct Layer {
        double halfWeight = 0;  // unit weight x H / 2 (the mass times ACG)
        double k = 0;           // G0 / H
        int g0Mode = 0;
        bool g0FromVs = false;
        double thick = 0, gamma = 0;  // as the cards carry them
        bool belowWater = false;
        bool given = false;     // thickness and unit weight given (positive)
        double weight = 0;      // what the layer adds to the overburden below it
        double sigv = 0;        // the overburden at its middle
        // The modulus from the confining pressure, G0 = g0Factor (2/3 sigv)^cc (g0Factor 0 for
        // a modulus given), and the grid column of what keeps G0 from a positive finite number
        // (0 when nothing does).
        double g0Factor = 0, cc = 0;
        std::array<double, 3> factors{};  // CA, (CB - e)^2 / (1 + e), (2/3 sigv)^cc
        int modulusCol = 0;
    };
    // The value that outweighs the rest in the overburden at the middle of layer i: the
    // surcharge (layer 0), or a layer; its name, row and grid column.
    struct Heaviest {
        int layer = 0;
        std::string name;
        int row = 0, col = 0;
    };
    Heaviest heaviest(int i) const;
    // The first node whose mass does not count under gravity g: the largest share of its row
    // (the base's dashpot, alpha M, beta K, K) and, for the stiffness's, the stiffer layer
    // beside it. With the weight of `leftOut` (the surcharge 0, a layer 1..NL) taken out of the
    // overburden that stiffens the moduli from the confining pressure when it is not negative.
    enum Share { kDashpotShare, kAlphaShare, kBetaShare, kStiffnessShare };
    struct LightNode {
        int share = kStiffnessShare;
        int layer = 0;
    };
    std::optional<LightNode> firstLightNode(double g, float baseGamma, float baseG0, int leftOut = -1) const;
    // The light node named by what outweighs its mass most.
    ColumnMisfit lightNodeMisfit(const LightNode& light) const;
    // Why a node's mass does not count: "時間刻み 0.01 秒の解析で扱えません", with the Rayleigh
    // coefficient beta when its share of the row is the largest.
    std::string stepWhy(bool beta) const;
    // The share of weight w (the surcharge 0, a layer) in the overburden at the middle of layer i.
    double weightShare(int i, int w) const;
    // The stiffness G0 / H of layer i with the weight of `leftOut` taken out of its overburden.
    double stiffness(int i, int leftOut) const;
    // An overburden at the middle of layer i that is not positive, named.
    ColumnMisfit stressMisfit(int i) const;
    int baseRow_;
    struct {
        float ACG, RHOW, MS;
    } typed_;                     // the case's own settings as typed, for the messages
    double ACG_, RHOW_;           // gravity and water (held divided by ACG, as the analysis does)
    double MS_;                   // the surcharge's mass (divided by ACG)
    double sigBot_;               // the overburden at the bottom of the last layer added
    double alpha_ = 0, beta_ = 0;  // Rayleigh damping, 0 when the case has none
    bool elasticBase_;
    double step_;                 // the case's time step, 0 when it has none
    struct {
        double CA, CB, CC;
    } above_;                     // the modulus constants the next layer takes when not given
    std::vector<Layer> layers_;   // 1..NL at [0..NL-1]
};

// What of the column is judged: its depths too (a case that is to be kept in a case file: the
// deck import), or what the analysis computes from the deck alone (the dialogs of the case's
// settings, the deck writer: the deck carries thicknesses, not depths).
enum class ColumnPart { Whole, Analysis };

// The first misfit of the case's column, walking its layers (what they add, then what the
// analysis refuses of each) and its nodes as the analysis reads them; nothing when all fit.
std::optional<ColumnMisfit> ColumnMisfitOf(const CaseData& c, ColumnPart part = ColumnPart::Analysis);

// A layer below the water table without permeability in an effective-stress analysis with
// drainage, which the analysis refuses: the first such layer, named in the words of the soil
// editor's checks (column 18). The permeability is the soil profile's to take after the basic
// data chose the drainage, and the save tells a sand layer without it; so this is judged only
// where the case becomes a deck, not by the dialogs and the editor's checks.
std::optional<ColumnMisfit> DrainageMisfitOf(const CaseData& c);

}  // namespace morv::app
