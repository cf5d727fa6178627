// pore_pressure.cpp - exponential path, virgin parabolas, phase transformation, hyperbola,
// unloading tangent and the complete-liquefaction floor.
#include "calibration/pore_pressure.h"

#include <cmath>

#include "text/number_text.h"

namespace morv::calibration {

namespace {

// The floor of complete liquefaction, 1 % of the preceding effective stress, is a
// single-precision constant.
constexpr float kFloorFraction = 0.01f;

double Sq(double v) { return v * v; }

}  // namespace

PorePathState InitialPorePath(const PoreInputs& in, float sigma0) {
    PorePathState st;
    st.inputs = in;
    st.Bp = in.Bp;
    st.buPrime = single((static_cast<double>(in.Bu) / 2.0) / Sq(sigma0));
    st.K = single(static_cast<double>(in.kappa) * sigma0);
    st.t = TanOfDegrees(in.thetaS);
    st.tanPhiAfter = TanOfDegrees(in.phi);
    return st;
}

float Cross(float A, float M, float buPrime, float x0, float tauR, float K,
            std::vector<std::string>* surfaceLines) {
    const float tol = single(0.0001 * x0);
    float x = x0;
    for (int k = 1;; ++k) {
        const float dd = single(static_cast<double>(M) * x - tauR);
        const float e = single(std::exp(A - static_cast<double>(buPrime) * Sq(dd)));
        const float xNew = single(x - (static_cast<double>(x) - K - e) /
                                          (2.0 * buPrime * M * dd * e + 1.0));
        const float step = std::fabs(xNew - x);
        if (step < tol) return xNew;
        if (k == 10) {
            if (surfaceLines) {
                text::PrintLine line;
                line.add("### INSUFFICIENT CONVERGENCE IN FINDING YIELD POINT")
                    .nextZone()
                    .add(text::printSingle(single(static_cast<double>(step) / x0)))
                    .nextZone()
                    .add("  -SUBROUTINE CROSS-  ###");
                surfaceLines->push_back(line.str());
            }
            return xNew;
        }
        x = xNew;
    }
}

float PorePressureStep(float tau, float tauOld, float sigOld, std::int16_t IPHI,
                       PorePathState& st, PoreStepFlags& flags,
                       std::vector<std::string>* surfaceLines) {
    const double t2 = static_cast<double>(tau) * tau;
    const float floor = single(static_cast<double>(kFloorFraction) * sigOld);

    if (st.kind >= kLowerVirgin && st.kind <= kUpperVirgin) {
        // Before the phase transformation: where the path meets a bound (x on it), and which.
        float x = sigOld;
        float sigma = sigOld;
        int side = 0;  // +1 upper virgin curve, -1 lower, 0 inside the bounds
        if (st.buPrime > 0.0f && sigOld > st.K) {
            const float delta = single(static_cast<double>(tau) - tauOld);
            if (st.d == 0.0f || single(static_cast<double>(delta) * st.d) < 0.0f) {
                st.tauR = tauOld;  // a new reference point at the reversal
                st.d = delta;
            }
            const float g = single(st.buPrime * Sq(static_cast<double>(tauOld) - st.tauR) +
                                   std::log(static_cast<double>(sigOld) - st.K));
            sigma = single(st.K + std::exp(g - st.buPrime * Sq(static_cast<double>(tau) - st.tauR)));
            const float r = single(static_cast<double>(tau) / sigma);
            if (r > st.Mu) {
                x = Cross(g, st.Mu, st.buPrime, sigOld, st.tauR, st.K, surfaceLines);
                side = 1;
            } else if (r >= st.Ml) {
                st.kind = kInsideBounds;
                return sigma;
            } else {
                x = Cross(g, st.Ml, st.buPrime, sigOld, st.tauR, st.K, surfaceLines);
                side = -1;
            }
        } else {
            if (sigOld <= st.K) st.buPrime = -1.0f;  // the exponential path is over for the run
            const float r = single(static_cast<double>(tau) / sigOld);
            if (r > st.Mu) {
                side = 1;
            } else if (r >= st.Ml) {
                st.kind = kInsideBounds;
                return sigOld;
            } else {
                side = -1;
            }
        }

        // Virgin parabola through the point (M x, x) of the bound.
        const float M = side > 0 ? st.Mu : st.Ml;
        const float g = single(x * (0.5 + std::sqrt(st.Bp * Sq(M) + 0.25)));
        const float h = single(static_cast<double>(st.Bp) / g);
        sigma = single(g - h * t2);
        if (side > 0 && single(tau - static_cast<double>(st.t) * sigma) < 0.0f) {
            st.Mu = single(static_cast<double>(tau) / sigma);
            st.kind = kUpperVirgin;
            return sigma;
        }
        if (side < 0 && single(static_cast<double>(st.t) * sigma + tau) > 0.0f) {
            st.Ml = single(static_cast<double>(tau) / sigma);
            st.kind = kLowerVirgin;
            return sigma;
        }

        // Phase transformation.
        st.kind = kTransformedLoading;
        flags.renew = 1;
        const double tt = Sq(st.t);
        flags.cPT = single((std::sqrt(4.0 * st.Bp / tt + 1.0) - 1.0) / (2.0 * h / tt));
        flags.dPT = single(static_cast<double>(flags.cPT) / st.t);
        if (tau <= 0.0f) flags.cPT = -flags.cPT;
        const float sigPT = single((std::sqrt(st.Bp * tt + 0.25) - 0.5) / (h * tt));
        if (IPHI == 0) st.tanPhiAfter = single(1.6 * st.t);
        const float C = single((1.0 - Sq(static_cast<double>(st.t) / st.tanPhiAfter)) * Sq(sigPT));
        st.Q = single(1.0 / Sq(st.tanPhiAfter));
        return single(std::sqrt(st.Q * t2 + C));
    }

    // After the transformation. The hyperbola through the previous point; false when complete
    // liquefaction is left there (the hyperbola lies clearly above the floor).
    float sigma = sigOld;
    auto hyperbola = [&]() {
        float C = single(Sq(sigOld) - st.Q * Sq(tauOld));
        const float m = single(Sq(floor));
        if (1.2 * m < C && st.kind == kCompleteLiquefaction) {
            st.kind = kTransformedLoading;
            return false;
        }
        if (C <= 0.0f) C = m;
        sigma = single(std::sqrt(st.Q * t2 + C));
        return true;
    };

    for (;;) {
        if (st.kind == kCompleteLiquefaction) {
            if (hyperbola()) return sigma;
            continue;
        }
        if (single(static_cast<double>(tau) * tauOld) < 0.0f) {
            // The stress has crossed zero.
            if (st.kind == kTransformedLoading)
                st.slope = single(st.Q * static_cast<double>(tauOld) / sigOld);
            float w = single(sigOld - static_cast<double>(st.slope) * tauOld);
            st.kind = kTransformedLoading;
            if (floor >= w) {
                st.kind = kCompleteLiquefaction;
                flags.liquefied = 1;
                w = floor;
            }
            return single(std::sqrt(st.Q * t2 + Sq(w)));
        }
        if (Sq(tauOld) > t2) {
            // Unloading along the tangent at the point where unloading began.
            if (st.kind != kTransformedUnloading) {
                st.kind = kTransformedUnloading;
                st.slope = single(st.Q * static_cast<double>(tauOld) / sigOld);
            }
            sigma = single(sigOld + static_cast<double>(st.slope) * (static_cast<double>(tau) - tauOld));
            if (floor >= sigma) {
                st.kind = kCompleteLiquefaction;
                flags.liquefied = 1;
                sigma = single(std::sqrt(st.Q * t2 + Sq(floor)));
            }
            return sigma;
        }
        // Loading.
        st.kind = kTransformedLoading;
        hyperbola();
        return sigma;
    }
}

void RenewModuli(PoreStepFlags& flags, const PorePathState& st, std::int16_t IPHI,
                 ElementConstants& k, ReversalMemory& mem, float& gamPrev, float& tauP,
                 float& strainOffset) {
    if (flags.renew != 1) return;
    flags.renew = 0;

    // The transformation point on the moduli at dPT, with the strength slope not yet renewed.
    float G = ShearModulus(k, flags.dPT);
    float taumax = ShearStrength(k, flags.dPT);
    RebuildReversals(G, taumax, mem, gamPrev, tauP);
    float gammaC = 0.0f;
    if (StressStep(flags.cPT, tauP, gamPrev, G, taumax, mem, gammaC) != 0) gammaC = 0.0f;

    k.tanPhi = st.tanPhiAfter;
    G = ShearModulus(k, flags.dPT);
    taumax = ShearStrength(k, flags.dPT);
    if (IPHI == 1) return;

    // The element starts afresh on the skeleton of the new moduli; the strain reached so far is
    // carried as an offset: gammaC less the skeleton strain of cPT on the new curve.
    mem.N = 0;
    strainOffset = single(gammaC - static_cast<double>(taumax) * flags.cPT /
                                       (static_cast<double>(G) * (static_cast<double>(taumax) - std::fabs(flags.cPT))));
    tauP = 0.0f;
    gamPrev = 0.0f;
}

}  // namespace morv::calibration
