// state.h - the arrays of one analysis run, held in a few structs.
//
// Conventions
//  * Every array keeps the name engineers know from the method (GAM, TAUN, REVA, ...).
//  * Indexing is 1-based, as in the method's description: Vec1<T>(i) for i = 1..n,
//    Mat1<T>(i, j) with the first index running fastest (i = 1..rows, j = 1..cols).
//  * All arrays are sized once by Sizes before the time loop (sizeAll) and zeroed;
//    the time loop allocates nothing.
//  * Unit weights and the surcharge are held as mass densities (divided by ACG);
//    friction and phase-transformation angles are held as tangents after the layer input.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <string>
#include <vector>

namespace morv {

// A 1-based vector.
template <class T>
class Vec1 {
public:
    Vec1() = default;
    explicit Vec1(std::size_t n) : v_(n, T{}) {}
    void resize(std::size_t n) { v_.assign(n, T{}); }
    void zero() { std::fill(v_.begin(), v_.end(), T{}); }
    std::size_t size() const { return v_.size(); }
    T& operator()(std::size_t i) { assert(i >= 1 && i <= v_.size()); return v_[i - 1]; }
    const T& operator()(std::size_t i) const { assert(i >= 1 && i <= v_.size()); return v_[i - 1]; }
    T* data() { return v_.data(); }
    const T* data() const { return v_.data(); }
    std::vector<T>& raw() { return v_; }
    const std::vector<T>& raw() const { return v_; }

private:
    std::vector<T> v_;
};

// A 1-based matrix stored column by column (first index fastest), so that
// column j is the contiguous block of rows 1..rows; band matrices are Mat1(3, n).
template <class T>
class Mat1 {
public:
    Mat1() = default;
    Mat1(std::size_t rows, std::size_t cols) { resize(rows, cols); }
    void resize(std::size_t rows, std::size_t cols) { rows_ = rows; cols_ = cols; v_.assign(rows * cols, T{}); }
    void zero() { std::fill(v_.begin(), v_.end(), T{}); }
    std::size_t rows() const { return rows_; }
    std::size_t cols() const { return cols_; }
    T& operator()(std::size_t i, std::size_t j) {
        assert(i >= 1 && i <= rows_ && j >= 1 && j <= cols_);
        return v_[(j - 1) * rows_ + (i - 1)];
    }
    const T& operator()(std::size_t i, std::size_t j) const {
        assert(i >= 1 && i <= rows_ && j >= 1 && j <= cols_);
        return v_[(j - 1) * rows_ + (i - 1)];
    }
    // Start of column j (rows 1..rows follow contiguously).
    T* col(std::size_t j) { assert(j >= 1 && j <= cols_); return v_.data() + (j - 1) * rows_; }
    const T* col(std::size_t j) const { assert(j >= 1 && j <= cols_); return v_.data() + (j - 1) * rows_; }
    T* data() { return v_.data(); }
    const T* data() const { return v_.data(); }

private:
    std::size_t rows_ = 0, cols_ = 0;
    std::vector<T> v_;
};

// Run controls of cards 1 and 2, after their defaults, and the wave settings.
struct Control {
    std::string TITLE;          // 64 characters: card 1 columns 1-60 and 4 blanks
    int IRCAL = 1;              // 1 = dynamic equilibrium performed (1 - card value)
    int IPHI = 0;               // 1 = friction angle at low confining stress not used
    int IRNM = 1;               // mass matrix renewal interval (>= 1)
    int IRVMAX = 1;             // reversal stress renewal interval (>= 1)
    int NPRC = 0, NPRM = 0;     // print intervals of current values and maxima (<= 0: none)
    int ISTP = 0;               // 0 total stress, 1 effective stress
    int KUBC = 0;               // drainage: 0 none, 1 zero surface velocity, 2 zero surface pressure
    int INDELA = 0;             // 1 elastic base, 0 rigid base
    int IDAMP = 1;              // 1 none, 2 Rayleigh, 3 viscous damping
    int NL = 0;                 // layers
    int NLW = 0;                // saturated layers (the bottom NLW)
    int NREV = 40;              // reversal points per layer
    int NN = 0;                 // nodes = NL + 1 (node NN is the base)
    int NFE = 0;                // pore-flow elements = 4 NLW
    double ACG = 0.0;           // gravity, m/s/s
    double RHOW = 0.0;          // water unit weight / ACG
    double MS = 0.0;            // surcharge / ACG
    double ALPHA = 0.0, BETA = 0.0;  // Rayleigh coefficients of mass and stiffness

    // Set by the wave input.
    double DT = 0.0;            // calculation time step
    int NSTEP = 0;              // number of calculation steps
    double PMAX = 0.0;          // peak of the calculation wave
    int IWDIV = 1;              // subdivision of the wave step
    int KIND = 1;               // 1 acceleration, 2 velocity, 3 displacement, 4 harmonic wave
    int IFGPRT = 0;             // 1 = calculation wave printed on the listing
    int NDATA = 0;              // wave values; max(NSTEP, NDATA) after the wave input
    int NSKP = 0;               // header lines skipped in the wave file
    double TEND = 0.0;          // duration of the analysis, s
    double PMUL = 0.0;          // multiplier applied to the wave values
    std::string FORMT;          // FORMAT of the wave values (16 characters)
    std::string LDTTL;          // wave name, 20 characters ("input through CARD" for a deck wave)
    double NBETA = 0.25;        // Newmark beta

    int NDRY() const { return NL - NLW; }   // layers above the water table
};

// What the renewal of the memorised reversal stresses keeps of its last Ramberg-Osgood solve at
// one reversal point, in the curve's reduced form eta = xi (1 + alpha xi^(r-1)) (xi the stress
// difference over TAUF / k, eta the strain difference over GREF / k): the solve (eta, xi) with
// the curve's slope there, and a reference point (xiRef, powRef = xiRef^(r-1)) from which
// xi^(r-1) near it is expanded without a power function. All zero: nothing kept yet.
struct RoMemo {
    double eta = 0.0, xi = 0.0, slope = 0.0;
    double xiRef = 0.0, invXiRef = 0.0, powRef = 0.0;
};

// Per-layer state, indexed by layer 1..NL.
struct LayerState {
    Vec1<double> G0, GTAN, RHO, RHOS, THICK, POROS, PERM, PHI, TAUF, GREF;
    Vec1<double> CK0, CA, CB, CC;
    Vec1<double> GAM, GAMN, TAU, TAUN;       // committed and end-of-step strain and stress
    Vec1<double> SIGV, SIGV0, SIGMIN;        // current, initial and limiting effective stress
    Vec1<double> GAMORG;                     // skeleton centre
    Mat1<double> REVA, REVB;                 // (NREV, NL) reversal memory: strain, stress
    Vec1<int> IREV, IREVN;                   // committed and trial reversal counts
    Vec1<int> MPIV, IHYS;                    // IHYS: 1 hyperbolic, 2 Ramberg-Osgood
    Vec1<double> ROALP, ROBET, COH;
    Vec1<int> IFGEF;
    Vec1<int> LIQFLG;                        // liquefaction flag per layer
    Mat1<double> TLIQ;                       // (2, NL)
    Vec1<float> OUTT, OUTG, OUTS, OUTU;      // single-precision output of the step
    Vec1<double> DAMPC;                      // damping coefficients of layer card 2 (set-up)
    Mat1<double> ROAK;                       // (3, NL) Ramberg-Osgood alpha (k / TAUF)^(r-1): TAUF,
                                             // skeleton, branch
    Mat1<RoMemo> ROMEMO;                     // (NREV, NL) last renewal solve of each reversal point
    Mat1<double> ROETAMAX;                   // (2, NL) reduced strain up to which the Newton iteration
                                             // from rest surely converges: skeleton, branch (0 = not known)
};

// State of the saturated layers, indexed by J = 1..NLW (layer NDRY + J).
struct SaturatedState {
    Vec1<double> BP, VCOMP, PHIPT, BU, KAPPA;
    Vec1<double> TAUDIR, TAUREV, DPWP;
    Mat1<double> RATLIM;                     // (2, NLW)
    Vec1<int> IPHASE;
    Vec1<int> IWLAY;                         // layer number of saturated layer J
};

// Pore-water flow state: F = NFE + 1 flow nodes (0 when NLW = 0), f = NFE elements.
struct FlowState {
    Vec1<double> QF, QF1, QF2, SIGVF;        // F
    Mat1<double> FLK, FLC, FLM;              // (3, f) band matrices
    Vec1<double> FLMS, FLMU;                 // f
    Mat1<double> FLE;                        // (3, f)
    Vec1<double> FLES, FLEU, FLDN, FLDJ, POROF;  // f
    Vec1<int> FLMP, FLEP;                    // f
    Vec1<double> FW1, FW2, FDW;              // work vectors of the flow step
};

// Nodal state, indexed by node 1..NN (node i is the top of layer i, NN the base).
struct NodalState {
    Vec1<double> MMUL, MSCL;
    Mat1<double> MMAT, MFAC, CMAT, KMAT;     // (3, NN) band matrices
    Vec1<double> CG0;                        // (NL) the G0 of the last Rayleigh damping matrix
    Vec1<double> DIS, VEL, ACC, DISN, VELN, ACCN;
    Mat1<double> XMAXI, XMAXT;               // (14, NN): interval and run maxima, (value, time) pairs
    Vec1<float> OUTA, OUTV, OUTD;
    // Work vectors of the equation of motion.
    Mat1<double> KEFF;                       // (3, NN)
    Vec1<double> WK1, WK2;
    Vec1<int> KPIV;
};

// Work vectors of the sub-stepping at strain reversals.
struct SubStepState {
    Vec1<double> TSUB;                       // 13
    Mat1<double> BSUB;                       // (3, 12)
    Vec1<double> TAUS;                       // NL
    Vec1<double> WSUB;                       // 5 NN
    Vec1<int> ICAND;                         // max(NL, 11)
};

// Everything one run holds.
struct RunState {
    Control ctl;
    LayerState lay;
    SaturatedState sat;
    FlowState flow;
    NodalState nod;
    SubStepState sub;

    // Sizes every array from NL, NLW, NREV (NN and NFE are set here) and zeroes it.
    void sizeAll();
};

inline void RunState::sizeAll() {
    const std::size_t m = static_cast<std::size_t>(ctl.NL);
    const std::size_t n = static_cast<std::size_t>(ctl.NLW);
    const std::size_t r = static_cast<std::size_t>(ctl.NREV);
    ctl.NN = ctl.NL + 1;
    ctl.NFE = 4 * ctl.NLW;
    const std::size_t k = static_cast<std::size_t>(ctl.NN);
    const std::size_t f = static_cast<std::size_t>(ctl.NFE);
    const std::size_t F = n > 0 ? f + 1 : 0;

    for (auto* v : {&sat.BP, &sat.VCOMP, &sat.PHIPT, &sat.BU, &sat.KAPPA, &sat.TAUDIR, &sat.TAUREV, &sat.DPWP})
        v->resize(n);
    sat.RATLIM.resize(2, n);
    sat.IPHASE.resize(n);
    sat.IWLAY.resize(n);

    for (auto* v : {&lay.G0, &lay.GTAN, &lay.RHO, &lay.RHOS, &lay.THICK, &lay.POROS, &lay.PERM, &lay.PHI,
                    &lay.TAUF, &lay.GREF, &lay.CK0, &lay.CA, &lay.CB, &lay.CC, &lay.GAM, &lay.GAMN, &lay.TAU,
                    &lay.TAUN, &lay.SIGV, &lay.SIGV0, &lay.SIGMIN, &lay.GAMORG, &lay.ROALP, &lay.ROBET,
                    &lay.COH, &lay.DAMPC})
        v->resize(m);
    lay.REVA.resize(r, m);
    lay.REVB.resize(r, m);
    lay.ROAK.resize(3, m);
    lay.ROMEMO.resize(r, m);
    lay.ROETAMAX.resize(2, m);
    for (auto* v : {&lay.IREV, &lay.IREVN, &lay.MPIV, &lay.IHYS, &lay.IFGEF, &lay.LIQFLG})
        v->resize(m);
    lay.TLIQ.resize(2, m);
    for (auto* v : {&lay.OUTT, &lay.OUTG, &lay.OUTS, &lay.OUTU})
        v->resize(m);

    for (auto* v : {&flow.QF, &flow.QF1, &flow.QF2, &flow.SIGVF})
        v->resize(F);
    flow.FLK.resize(3, f);
    flow.FLC.resize(3, f);
    flow.FLM.resize(3, f);
    flow.FLE.resize(3, f);
    for (auto* v : {&flow.FLMS, &flow.FLMU, &flow.FLES, &flow.FLEU, &flow.FLDN, &flow.FLDJ, &flow.POROF,
                    &flow.FW1, &flow.FW2})
        v->resize(f);
    flow.FDW.resize(F);
    flow.FLMP.resize(f);
    flow.FLEP.resize(f);

    nod.MMUL.resize(k);
    nod.MSCL.resize(k);
    for (auto* b : {&nod.MMAT, &nod.MFAC, &nod.CMAT, &nod.KMAT, &nod.KEFF})
        b->resize(3, k);
    for (auto* v : {&nod.DIS, &nod.VEL, &nod.ACC, &nod.DISN, &nod.VELN, &nod.ACCN, &nod.WK1, &nod.WK2})
        v->resize(k);
    nod.XMAXI.resize(14, k);
    nod.XMAXT.resize(14, k);
    for (auto* v : {&nod.OUTA, &nod.OUTV, &nod.OUTD})
        v->resize(k);
    nod.KPIV.resize(m);
    nod.CG0.resize(m);

    sub.TSUB.resize(13);
    sub.BSUB.resize(3, 12);
    sub.TAUS.resize(m);
    sub.WSUB.resize(5 * k);
    sub.ICAND.resize(std::max<std::size_t>(m, 11));
}

}  // namespace morv
