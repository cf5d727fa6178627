// flow.cpp - pore-water flow: matrices (FLOWSET), flow step (FLOWSTEP), element update (FLOWELM).
//
// Conventions as in flow.h. Element e = 1..NFE lies between flow nodes e and e+1 in saturated
// layer (e-1)/4 + 1. gw = ACG*RHOW is the unit weight of water. Arithmetic is written in the
// order of the method so that results do not depend on how the compiler regroups it.
#include "flow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "band.h"
#include "records/run_end.h"

namespace morv {

namespace {

// Assembles a "consistent" band matrix from per-element coefficients h(e) (all elements of a
// layer share one value): row 1 [h(1), h(1)/2] for a free water table (KUBC != 1), the interface
// rows [h(t-1)/2, h(t-1) + h(t), h(t)/2], the inner rows [q, 4q, q] with q = h/2.
// Row 1 for KUBC = 1 is left to the caller.
void assembleConsistent(Mat1<double>& B, const Vec1<double>& h, int NLW, int KUBC) {
    for (int J = 1; J <= NLW; ++J) {
        const int t = 4 * J - 3;
        if (J == 1) {
            if (KUBC == 1) {
                B(1, 1) = 0.0;
                B(2, 1) = 0.0;
            } else {
                B(1, 1) = h(1);
                B(2, 1) = h(1) / 2.0;
            }
            B(3, 1) = 0.0;
        } else {
            B(1, t) = h(t - 1) / 2.0;
            B(2, t) = h(t - 1) + h(t);
            B(3, t) = h(t) / 2.0;
        }
        const double q = h(t + 1) / 2.0;
        for (int i = t + 1; i <= t + 3; ++i) {
            B(1, i) = q;
            B(2, i) = 4.0 * q;
            B(3, i) = q;
        }
    }
    B(3, 4 * NLW) = 0.0;
}

// The refusal message for the first saturated layer with permeability <= 0, or "".
std::string impermeableLayerMessage(const Control& ctl, const LayerState& lay) {
    for (int I = ctl.NDRY() + 1; I <= ctl.NL; ++I) {
        if (!(lay.PERM(I) > 0.0)) {
            char msg[200];
            std::snprintf(msg, sizeof msg,
                          "Layer %d is below the water table and its permeability (%g) is not greater "
                          "than 0; an analysis with drainage (KUBC = %d) needs a positive permeability",
                          I, lay.PERM(I), ctl.KUBC);
            return msg;
        }
    }
    return {};
}

}  // namespace

FlowStepConstants FlowStepConstants::of(double DT, double NBETA) {
    FlowStepConstants c;
    static_cast<Newmark&>(c) = Newmark::forStep(DT, NBETA);
    c.DTSQH = DT * DT / 2.0;
    c.DTCBA = (0.5 - NBETA) * DT * DT * DT / 3.0;
    c.DTCBB = NBETA * DT * DT * DT / 3.0;
    return c;
}

std::string flowPermeabilityProblem(const Control& ctl, const LayerState& lay) {
    if (ctl.ISTP != 1 || ctl.NLW <= 0 || ctl.KUBC == 0) return {};
    return impermeableLayerMessage(ctl, lay);
}

void checkFlowPermeability(const Control& ctl, const LayerState& lay) {
    const std::string problem = flowPermeabilityProblem(ctl, lay);
    if (!problem.empty()) throw RunError(problem);
}

void flowMatrices(const Control& ctl, const LayerState& lay, const SaturatedState& sat, FlowState& flow,
                  double SVWT) {
    const int NLW = ctl.NLW;
    const int NFE = ctl.NFE;
    const int KUBC = ctl.KUBC;
    const double gw = ctl.ACG * ctl.RHOW;
    const FlowStepConstants c = FlowStepConstants::of(ctl.DT, ctl.NBETA);
    // The layer input refuses these already; repeated here because a zero permeability makes
    // the flow matrices singular.
    if (const std::string problem = impermeableLayerMessage(ctl, lay); !problem.empty()) throw RunError(problem);
    // The load coefficients are taken relative to the initial effective stress at mid-layer.
    for (int J = 1; J <= NLW; ++J) {
        const int I = sat.IWLAY(J);
        if (!(lay.SIGV0(I) > 0.0)) {
            char msg[200];
            std::snprintf(msg, sizeof msg,
                          "Layer %d is below the water table and its initial effective vertical stress (%g) is "
                          "not greater than 0; the pore-water flow needs a positive stress",
                          I, lay.SIGV0(I));
            throw RunError(msg);
        }
    }

    const int I1 = sat.IWLAY(1);
    const double Q1 = sat.VCOMP(1) * sat.VCOMP(1) * lay.PERM(I1) / gw;
    Vec1<double>& FLDN = flow.FLDN;
    Vec1<double>& FLDJ = flow.FLDJ;

    // 1. Element coefficients of the stiffness: p = PERM/gw, a = VCOMP*PERM/gw.
    for (int J = 1; J <= NLW; ++J) {
        const int I = sat.IWLAY(J);
        for (int e = 4 * J - 3; e <= 4 * J; ++e) {
            FLDJ(e) = lay.PERM(I) / gw;
            FLDN(e) = sat.VCOMP(J) * lay.PERM(I) / gw;
        }
    }
    // 2. FLK.
    {
        Mat1<double>& K = flow.FLK;
        const Vec1<double>& a = FLDN;
        const Vec1<double>& p = FLDJ;
        if (KUBC == 1) {
            K(1, 1) = 0.0;
            K(2, 1) = 0.0;
        } else {
            const double v = 4.0 * Q1 / (lay.THICK(I1) * sat.VCOMP(1));
            K(1, 1) = v;
            K(2, 1) = -v;
        }
        K(3, 1) = 0.0;
        for (int J = 1; J <= NLW; ++J) {
            const int I = sat.IWLAY(J);
            const int t = 4 * J - 3;
            if (J >= 2) {
                const double s = 2.0 * (a(t - 1) + a(t));
                const double b = s / lay.THICK(I - 1);
                const double cc = s / lay.THICK(I);
                const double d = (sat.VCOMP(J) - sat.VCOMP(J - 1)) / 6.0;
                const double f = (2.0 * p(t - 1) + p(t)) * d * 4.0 / lay.THICK(I - 1);
                const double g = (2.0 * p(t) + p(t - 1)) * d * 4.0 / lay.THICK(I);
                K(1, t) = -(b + f);
                K(2, t) = cc + b + f - g;
                K(3, t) = g - cc;
            }
            const double k = 4.0 * a(t) / lay.THICK(I);
            for (int i = t + 1; i <= t + 3; ++i) {
                K(1, i) = -k;
                K(2, i) = 2.0 * k;
                K(3, i) = -k;
            }
        }
        K(3, NFE) = 0.0;
    }
    // 3.-4. FLC from h = VCOMP^2*THICK/12.
    for (int J = 1; J <= NLW; ++J) {
        const int I = sat.IWLAY(J);
        for (int e = 4 * J - 3; e <= 4 * J; ++e) FLDN(e) = sat.VCOMP(J) * sat.VCOMP(J) * lay.THICK(I) / 12.0;
    }
    assembleConsistent(flow.FLC, FLDN, NLW, KUBC);
    // 5.-6. FLM from the inertia of the pore water.
    for (int J = 1; J <= NLW; ++J) {
        const int I = sat.IWLAY(J);
        for (int e = 4 * J - 3; e <= 4 * J; ++e)
            FLDN(e) = (lay.RHO(I) + (1.0 / lay.POROS(I) - 2.0) * ctl.RHOW) * sat.VCOMP(J) * sat.VCOMP(J) *
                      lay.PERM(I) * lay.THICK(I) / (12.0 * gw);
    }
    assembleConsistent(flow.FLM, FLDN, NLW, KUBC);
    if (KUBC == 1) {
        flow.FLM(1, 1) = 1.0;
        flow.FLM(2, 1) = 0.0;
    } else {
        flow.FLM(1, 1) = SVWT * Q1 + FLDN(1);
        flow.FLM(2, 1) = FLDN(1) / 2.0;
    }
    flow.FLM(3, 1) = 0.0;
    // 7. Element coefficients of the load: m = VCOMP^2*PERM/gw, u = submerged unit weight.
    Vec1<double>& m = flow.FLMS;
    Vec1<double>& u = flow.FLMU;
    for (int J = 1; J <= NLW; ++J) {
        const int I = sat.IWLAY(J);
        for (int e = 4 * J - 3; e <= 4 * J; ++e) {
            m(e) = sat.VCOMP(J) * sat.VCOMP(J) * lay.PERM(I) / gw;
            u(e) = (lay.RHO(I) - ctl.RHOW) * ctl.ACG;
        }
    }
    // 8. Load coefficients: the generated pore pressure of a layer, relative to its initial
    //    effective stress, loads each node with the increase of initial effective stress
    //    across the node's element (and the jumps at the water table and at interfaces).
    const Vec1<double>& SIGVF = flow.SIGVF;
    FLDN(1) = 0.0;
    if (KUBC == 2) {
        const double w = 1.0 / (lay.SIGV0(I1) * c.DT);
        FLDN(1) = (lay.THICK(I1) * u(1) * m(1) * 0.125 + SIGVF(1) * Q1) * w;
    }
    for (int J = 1; J <= NLW; ++J) {
        const int I = sat.IWLAY(J);
        const double w = 1.0 / (lay.SIGV0(I) * c.DT);
        const int t = 4 * J - 3;
        if (J >= 2) {
            FLDN(t) = (u(t) * m(t) * lay.THICK(I) * 0.25 + (m(t - 1) + m(t)) * SIGVF(t)) * w * 0.5;
            FLDJ(J) = -(u(t - 1) * lay.THICK(I - 1) * m(t) * 0.25 + (m(t - 1) + m(t)) * SIGVF(t - 1)) * 0.5 /
                      (lay.SIGV0(I - 1) * c.DT);
        }
        for (int i = t + 1; i <= t + 3; ++i) FLDN(i) = (SIGVF(i) - SIGVF(i - 1)) * m(4 * J) * w;
    }
    // 9. Effective matrix.
    for (int i = 1; i <= NFE; ++i)
        for (int s = 1; s <= 3; ++s)
            flow.FLE(s, i) = flow.FLM(s, i) + c.C1 * flow.FLC(s, i) + c.C2 * flow.FLK(s, i);
}

void FLOWSET(const Control& ctl, const LayerState& lay, const SaturatedState& sat, FlowState& flow,
             double SVWT) {
    const int NFE = ctl.NFE;
    flowMatrices(ctl, lay, sat, flow, SVWT);
    // Factorise FLM and FLE (the solve with SIGVF as right-hand side is not used).
    BANDLU(1, flow.FLM, flow.SIGVF, flow.FLMS, flow.FLMU, flow.FLMP, NFE, 1, 3);
    BANDLU(1, flow.FLE, flow.SIGVF, flow.FLES, flow.FLEU, flow.FLEP, NFE, 1, 3);
}

void FLOWSTEP(const Control& ctl, const SaturatedState& sat, FlowState& flow) {
    const int NLW = ctl.NLW;
    const int NFE = ctl.NFE;
    const FlowStepConstants c = FlowStepConstants::of(ctl.DT, ctl.NBETA);
    Vec1<double>& QF = flow.QF;
    Vec1<double>& QF1 = flow.QF1;
    Vec1<double>& QF2 = flow.QF2;
    Vec1<double>& SIGVF = flow.SIGVF;
    Vec1<double>& FW1 = flow.FW1;
    Vec1<double>& FW2 = flow.FW2;

    // 1. Load of the step.
    for (int J = 1; J <= NLW; ++J) {
        for (int i = 4 * J - 3; i <= 4 * J; ++i) QF2(i) = flow.FLDN(i) * sat.DPWP(J);
        if (J >= 2) QF2(4 * J - 3) += sat.DPWP(J - 1) * flow.FLDJ(J);
    }
    // 2.-4. Second rate that balances the load at the start of the step.
    BANDMV(flow.FLC, QF1, FW1, NFE, 1, 1);
    BANDMV(flow.FLK, QF, FW2, NFE, 1, 1);
    for (int i = 1; i <= NFE; ++i) {
        SIGVF(i) = QF2(i);
        QF2(i) -= FW2(i) + FW1(i);
    }
    BANDLU(2, flow.FLM, QF2, flow.FLMS, flow.FLMU, flow.FLMP, NFE, 1, 3);
    // 5.-7. Effective load and second rate at the end of the step.
    for (int i = 1; i <= NFE; ++i) FW1(i) = QF2(i) * c.C1 + QF1(i);
    BANDMV(flow.FLC, FW1, FW2, NFE, 1, 1);
    for (int i = 1; i <= NFE; ++i) SIGVF(i) -= FW2(i);
    for (int i = 1; i <= NFE; ++i) FW1(i) = QF2(i) * c.C3 + QF1(i) * c.DT + QF(i);
    BANDMV(flow.FLK, FW1, FW2, NFE, 1, 1);
    for (int i = 1; i <= NFE; ++i) SIGVF(i) -= FW2(i);
    BANDLU(2, flow.FLE, SIGVF, flow.FLES, flow.FLEU, flow.FLEP, NFE, 1, 3);
}

void FLOWELM(const Control& ctl, LayerState& lay, const SaturatedState& sat, FlowState& flow,
             double& WTRSF, int& IWL) {
    const int NLW = ctl.NLW;
    const int NFE = ctl.NFE;
    const int NDRY = ctl.NDRY();
    const int KUBC = ctl.KUBC;
    const FlowStepConstants c = FlowStepConstants::of(ctl.DT, ctl.NBETA);
    Vec1<double>& QF = flow.QF;
    Vec1<double>& QF1 = flow.QF1;
    const Vec1<double>& QF2 = flow.QF2;
    Vec1<double>& SIGVF = flow.SIGVF;
    Vec1<double>& FDW = flow.FDW;

    // 1.-3. Pore-water displacement of the step: the integral of the velocity.
    SIGVF(NFE + 1) = 0.0;
    FDW(NFE + 1) = 0.0;
    if (KUBC == 1) {
        SIGVF(1) = 0.0;
        FDW(1) = 0.0;
    } else {
        FDW(1) = c.DTCBA * QF2(1) + c.DTCBB * SIGVF(1) + c.DT * QF(1) + c.DTSQH * QF1(1);
    }
    for (int i = 2; i <= NFE; ++i)
        FDW(i) = c.DTCBA * QF2(i) + c.DTCBB * SIGVF(i) + c.DTSQH * QF1(i) + c.DT * QF(i);

    // 4.-5. The water table and the dry layers it carries.
    IWL = sat.IWLAY(1);
    if (KUBC != 1 && NDRY > 0) {
        const double WTFAC = 1.0 / lay.POROS(NDRY) - 1.0;
        WTRSF += FDW(1) * WTFAC;
        if (WTRSF > 0.0) IWL -= 1;
        if (lay.THICK(NDRY) < WTRSF) IWL -= 1;
        const double vnew = QF1(1) + c.C1 * (QF2(1) + SIGVF(1));
        const double r = (ctl.ACG - vnew) / (ctl.ACG - QF1(1));
        for (int i = 1; i <= NDRY; ++i) lay.SIGV(i) = r * lay.SIGV(i);
    }

    // 6.-7. Porosity of the elements, porosity and unit weight of the layers.
    for (int J = 1; J <= NLW; ++J) {
        const int I = sat.IWLAY(J);
        for (int e = 4 * J - 3; e <= 4 * J; ++e)
            flow.POROF(e) += 4.0 * (1.0 - flow.POROF(e)) * (FDW(e + 1) - FDW(e)) / lay.THICK(I);
    }
    for (int J = 1; J <= NLW; ++J) {
        const int I = sat.IWLAY(J);
        const int e = 4 * J - 3;
        lay.POROS(I) = (flow.POROF(e) + flow.POROF(e + 1) + flow.POROF(e + 2) + flow.POROF(e + 3)) / 4.0;
        lay.RHO(I) = (1.0 - lay.POROS(I)) * lay.RHOS(I) + lay.POROS(I) * ctl.RHOW;
    }

    // 8. Newmark update of the flow state to the end of the step.
    for (int i = 1; i <= NFE; ++i) {
        QF(i) += c.C2 * SIGVF(i) + c.C3 * QF2(i) + c.DT * QF1(i);
        QF1(i) += c.C1 * (SIGVF(i) + QF2(i));
    }
    QF(NFE + 1) = 0.0;
    QF1(NFE + 1) = 0.0;

    // 9. Effective stress at mid-layer.
    for (int J = 1; J <= NLW; ++J) {
        const int I = sat.IWLAY(J);
        lay.SIGV(I) = lay.SIGV(I) - sat.DPWP(J) + 2.0 * (FDW(4 * J - 2) - FDW(4 * J)) / (sat.VCOMP(J) * lay.THICK(I));
    }
}

}  // namespace morv
