// motion.cpp - system matrices, Newmark step and dynamic equilibrium of the soil column.
#include "motion.h"

#include <cstring>

namespace morv {

namespace {

using std::size_t;
inline size_t z(int i) { return static_cast<size_t>(i); }

bool elasticBase(const Control& ctl) { return ctl.INDELA == 1; }

// Copies rows 1..N (all three slots) of `from` into `to`.
void copyRows(const Mat1<double>& from, Mat1<double>& to, int N) {
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= 3; ++j) to(z(j), z(i)) = from(z(j), z(i));
}

// The moduli G0 (1..NL) the Rayleigh damping matrix was built from, and whether they are those
// of G0 bit for bit.
void keepDampingModuli(NodalState& nod, const Vec1<double>& G0, int NL) {
    std::memcpy(nod.CG0.data(), G0.data(), z(NL) * sizeof(double));
}
bool dampingModuliAre(const NodalState& nod, const Vec1<double>& G0, int NL) {
    return std::memcmp(nod.CG0.data(), G0.data(), z(NL) * sizeof(double)) == 0;
}

}  // namespace

void MASSMAT(const Control& ctl, const LayerState& lay, Mat1<double>& MMAT) {
    const int n = ctl.NL;
    auto HM = [&](int i) { return lay.RHO(z(i)) * lay.THICK(z(i)) * 0.5; };
    MMAT(1, 1) = HM(1) + ctl.MS;
    MMAT(2, z(ctl.NN)) = HM(n);
    if (n != 1)
        for (int i = 2; i <= n; ++i) MMAT(2, z(i)) = HM(i - 1) + HM(i);
}

void STIFMAT(const Control& ctl, const Vec1<double>& G, const LayerState& lay, Mat1<double>& K) {
    const int n = ctl.NL;
    auto k = [&](int i) { return G(z(i)) / lay.THICK(z(i)); };
    if (n == 1) {
        K(1, 1) = k(1);
        return;
    }
    // Each layer's stiffness is worked out once and shared by the two nodes it joins.
    double above = k(1);
    K(1, 1) = above;
    K(2, 1) = -above;
    for (int i = 2; i <= n - 1; ++i) {
        const double ki = k(i);
        K(1, z(i)) = -above;
        K(2, z(i)) = above + ki;
        K(3, z(i)) = -ki;
        above = ki;
    }
    K(1, z(n)) = -above;
    K(2, z(n)) = above + k(n);
}

void stiffnessWithBase(const Control& ctl, const Vec1<double>& G, const LayerState& lay, Mat1<double>& K) {
    STIFMAT(ctl, G, lay, K);
    if (!elasticBase(ctl)) return;
    const int n = ctl.NL;
    const double kb = G(z(n)) / lay.THICK(z(n));  // the bottom layer couples node NL with the base
    if (n == 1)
        K(2, 1) = -kb;
    else
        K(3, z(n)) = -kb;
    K(1, z(ctl.NN)) = -kb;
    K(2, z(ctl.NN)) = kb;
}

void DAMPMAT(const Control& ctl, const Mat1<double>& MMAT, Mat1<double>& CMAT, const Mat1<double>& KMAT, int N) {
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= 3; ++j) CMAT(z(j), z(i)) = ctl.ALPHA * MMAT(z(j), z(i)) + ctl.BETA * KMAT(z(j), z(i));
}

void INITMAT(const Control& ctl, const BaseRock& rock, LayerState& lay, NodalState& nod) {
    const BandShape b = motionBand(ctl);
    nod.MMAT.zero();
    nod.KMAT.zero();
    nod.CMAT.zero();
    nod.MFAC.zero();

    MASSMAT(ctl, lay, nod.MMAT);
    copyRows(nod.MMAT, nod.MFAC, b.N);
    nod.WK1.zero();  // right-hand side of the factorisation; its solution is not used
    BANDLU(1, nod.MFAC, nod.WK1, nod.MSCL, nod.MMUL, lay.MPIV, b.N, b.ML, b.MW);

    stiffnessWithBase(ctl, lay.G0, lay, nod.KMAT);

    if (ctl.IDAMP == 1) {
        // no damping matrix
    } else if (ctl.IDAMP == 3) {
        stiffnessWithBase(ctl, lay.DAMPC, lay, nod.CMAT);
    } else {
        DAMPMAT(ctl, nod.MMAT, nod.CMAT, nod.KMAT, b.N);
        keepDampingModuli(nod, lay.G0, ctl.NL);
    }
    if (elasticBase(ctl)) nod.CMAT(2, z(ctl.NN)) += rock.WBASE;  // the base dashpot
}

void EQMOTION(const Control& ctl, const BaseRock& rock, const Newmark& nm, LayerState& lay, NodalState& nod,
              double ub, double vb, double ab) {
    const BandShape b = motionBand(ctl);
    const int N = b.N, NL = ctl.NL, NN = ctl.NN;
    const bool elastic = elasticBase(ctl);
    Vec1<double>& F = nod.ACCN;
    const auto &u = nod.DIS, &v = nod.VEL, &a = nod.ACC;
    const auto &K = nod.KMAT, &C = nod.CMAT, &M = nod.MMAT;

    // 1. Load of the base motion: through the bottom layer's stiffness and damping on a rigid
    //    base; the incident wave through the dashpot on an elastic base.
    if (!elastic)
        F(z(NL)) += (K(1, z(NL)) + K(2, z(NL))) * ub + (C(1, z(NL)) + C(2, z(NL))) * vb;
    else
        F(z(NN)) += rock.GBASE * vb;

    // 2. Elastic forces of the predicted displacement.
    for (int i = 1; i <= N; ++i) nod.WK1(z(i)) = u(z(i)) + nm.DT * v(z(i)) + nm.C3 * a(z(i));
    BANDMV(K, nod.WK1, nod.WK2, N, b.ML, b.MU);
    for (int i = 1; i <= N; ++i) F(z(i)) -= nod.WK2(z(i));

    // 3. Damping forces of the predicted velocity.
    if (ctl.IDAMP != 1) {
        for (int i = 1; i <= N; ++i) nod.WK1(z(i)) = v(z(i)) + nm.C1 * a(z(i));
        BANDMV(C, nod.WK1, nod.WK2, N, b.ML, b.MU);
        for (int i = 1; i <= N; ++i) F(z(i)) -= nod.WK2(z(i));
    } else if (elastic) {
        F(z(NN)) -= C(2, z(NN)) * (v(z(NN)) + nm.C1 * a(z(NN)));
    }

    // 4. Effective matrix (M + C2 K) + C1 C.
    if (ctl.IDAMP != 1) {
        for (int i = 1; i <= N; ++i)
            for (int j = 1; j <= 3; ++j)
                nod.KEFF(z(j), z(i)) = (M(z(j), z(i)) + nm.C2 * K(z(j), z(i))) + nm.C1 * C(z(j), z(i));
    } else {
        for (int i = 1; i <= N; ++i)
            for (int j = 1; j <= 3; ++j) nod.KEFF(z(j), z(i)) = M(z(j), z(i)) + nm.C2 * K(z(j), z(i));
        if (elastic) nod.KEFF(2, z(NN)) += nm.C1 * C(2, z(NN));
    }

    // 5. New accelerations.
    BANDLU(1, nod.KEFF, F, nod.WK2, nod.WK1, nod.KPIV, N, b.ML, b.MW);

    // 6. New displacements and velocities.
    for (int i = 1; i <= N; ++i) {
        const auto c = z(i);
        nod.DISN(c) = u(c) + nm.DT * v(c) + nm.C3 * a(c) + nm.C2 * F(c);
        nod.VELN(c) = v(c) + nm.C1 * (a(c) + F(c));
    }
    // 7. The rigid base follows the input.
    if (!elastic) {
        nod.DISN(z(NN)) = ub;
        nod.VELN(z(NN)) = vb;
        nod.ACCN(z(NN)) = ab;
    }
    // 8. Layer strains.
    for (int i = 1; i <= NL; ++i) lay.GAMN(z(i)) = (nod.DISN(z(i + 1)) - nod.DISN(z(i))) / lay.THICK(z(i));
}

void pseudoForces(const Control& ctl, const LayerState& lay, NodalState& nod) {
    const int NL = ctl.NL, NN = ctl.NN;
    // The part of each layer stress that the tangent stiffness does not carry.
    auto r = [&](int i) { return lay.TAU(z(i)) - lay.GTAN(z(i)) * lay.GAM(z(i)); };
    nod.ACCN(1) = r(1);
    for (int i = 2; i <= NL; ++i) nod.ACCN(z(i)) = r(i) - r(i - 1);
    if (elasticBase(ctl)) nod.ACCN(z(NN)) = -r(NL);
}

void RENEWMAT(const Control& ctl, const BaseRock& rock, int IRNM, LayerState& lay, NodalState& nod, double vb,
              double ab) {
    const BandShape b = motionBand(ctl);
    const int N = b.N, NL = ctl.NL, NN = ctl.NN;
    const bool elastic = elasticBase(ctl);

    // 1. Mass (the layer masses may have changed with drainage).
    const bool massRenewed = elastic ? IRNM != 0 : IRNM == 1;
    if (massRenewed) MASSMAT(ctl, lay, nod.MMAT);

    // 2. Rayleigh damping follows the renewed initial moduli. Between two renewals of the
    //    moduli (the sub-steps of a pass) the matrix would come out the same, bit for bit, and
    //    is kept.
    if (ctl.IDAMP == 2 && (ctl.NLW != 0 || IRNM != 0) && (massRenewed || !dampingModuliAre(nod, lay.G0, NL))) {
        stiffnessWithBase(ctl, lay.G0, lay, nod.KMAT);
        DAMPMAT(ctl, nod.MMAT, nod.CMAT, nod.KMAT, N);
        if (elastic) nod.CMAT(2, z(NN)) += rock.WBASE;
        keepDampingModuli(nod, lay.G0, NL);
    }

    // 3. Tangent stiffness.
    stiffnessWithBase(ctl, lay.GTAN, lay, nod.KMAT);

    // 4. Pseudo forces of the next step.
    pseudoForces(ctl, lay, nod);

    // 5. Internal forces of the layer stresses (and, on a rigid base, the damping coupling of
    //    node NL with the moving base).
    Vec1<double>& acc = nod.ACC;
    acc(1) = lay.TAU(1);
    for (int i = 2; i <= NL; ++i) acc(z(i)) = lay.TAU(z(i)) - lay.TAU(z(i - 1));
    if (!elastic)
        acc(z(NL)) += (nod.CMAT(1, z(NL)) + nod.CMAT(2, z(NL))) * vb;
    else
        acc(z(NN)) = rock.GBASE * vb - lay.TAU(z(NL));

    // 6. Damping forces.
    if (ctl.IDAMP != 1) {
        BANDMV(nod.CMAT, nod.VEL, nod.WK1, N, b.ML, b.MU);
        for (int i = 1; i <= N; ++i) acc(z(i)) -= nod.WK1(z(i));
    } else if (elastic) {
        acc(z(NN)) -= nod.CMAT(2, z(NN)) * nod.VEL(z(NN));
    }

    // 7. Accelerations in equilibrium with the stresses: M a = forces.
    if (IRNM == 1) {
        copyRows(nod.MMAT, nod.MFAC, N);
        BANDLU(1, nod.MFAC, acc, nod.MSCL, nod.MMUL, lay.MPIV, N, b.ML, b.MW);
    } else {
        BANDLU(2, nod.MFAC, acc, nod.MSCL, nod.MMUL, lay.MPIV, N, b.ML, b.MW);
    }
    if (!elastic) acc(z(NN)) = ab;
}

}  // namespace morv
