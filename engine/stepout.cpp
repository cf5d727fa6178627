// stepout.cpp - output buffers, interval maxima and step records of one pass.
#include "stepout.h"

#include <cmath>
#include <string>

#include "records/run_end.h"

namespace morv {
namespace {

// Keeps (v, TIME) in rows k, k+1 of column i when v is strictly larger in magnitude.
inline void keepLargest(Mat1<double>& X, std::size_t k, std::size_t i, double v, double TIME) {
    if (std::fabs(v) > std::fabs(X(k, i))) {
        X(k, i) = v;
        X(k + 1, i) = TIME;
    }
}

[[noreturn]] void notFinite(const char* what, const char* where, std::size_t i, double v, double TIME) {
    throw RunError(std::string("Floating-point overflow or invalid value in the time-history record: ") + what +
                   " of " + where + " " + std::to_string(i) + " = " + std::to_string(v) +
                   " at time " + std::to_string(TIME) + " s");
}

// The single-precision value written to the result files.
inline float toReal(double v, const char* what, const char* where, std::size_t i, double TIME) {
    const float f = static_cast<float>(v);
    if (!std::isfinite(f)) notFinite(what, where, i, v, TIME);
    return f;
}

}  // namespace

namespace {

// STEPOUT up to the step records: output buffers and interval maxima.
void fillOutputs(LayerState& lay, NodalState& nod, const Control& ctl, double TIME, double ERRMAX) {
    const std::size_t NL = static_cast<std::size_t>(ctl.NL);
    const std::size_t NN = static_cast<std::size_t>(ctl.NN);
    Mat1<double>& X = nod.XMAXI;

    for (std::size_t i = 1; i <= NL; ++i) {
        const double a = nod.ACC(i);
        nod.OUTA(i) = toReal(a, "acceleration", "node", i, TIME);
        keepLargest(X, 1, i, a, TIME);

        const double t = lay.TAU(i);
        lay.OUTT(i) = toReal(t, "shear stress", "layer", i, TIME);
        keepLargest(X, 3, i, t, TIME);

        const double g = lay.GAM(i);
        lay.OUTG(i) = toReal(g, "shear strain", "layer", i, TIME);
        keepLargest(X, 5, i, g, TIME);

        lay.OUTS(i) = toReal(lay.SIGV(i), "effective vertical stress", "layer", i, TIME);

        const double u = lay.SIGV0(i) - lay.SIGV(i);
        lay.OUTU(i) = toReal(u, "excess pore-water pressure", "layer", i, TIME);
        keepLargest(X, 7, i, u, TIME);

        const double v = nod.VEL(i) - nod.VEL(NN);
        nod.OUTV(i) = toReal(v, "relative velocity", "node", i, TIME);
        keepLargest(X, 9, i, v, TIME);

        const double d = nod.DIS(i) - nod.DIS(NN);
        nod.OUTD(i) = toReal(d, "relative displacement", "node", i, TIME);
        keepLargest(X, 11, i, d, TIME);
    }

    const double a = nod.ACC(NN);
    nod.OUTA(NN) = toReal(a, "acceleration", "node", NN, TIME);
    keepLargest(X, 1, NN, a, TIME);
    if (X(3, NN) < ERRMAX) {
        X(3, NN) = ERRMAX;
        X(4, NN) = TIME;
    }
    nod.OUTV(NN) = toReal(nod.VEL(NN), "base velocity", "node", NN, TIME);
    keepLargest(X, 9, NN, nod.OUTV(NN), TIME);
    nod.OUTD(NN) = toReal(nod.DIS(NN), "base displacement", "node", NN, TIME);
    keepLargest(X, 11, NN, nod.OUTD(NN), TIME);
}

}  // namespace

void STEPOUT(LayerState& lay, NodalState& nod, const Control& ctl, double TIME, double ERRMAX,
             TimeHistoryText& f20, TimeHistoryBinary& tim) {
    fillOutputs(lay, nod, ctl, TIME, ERRMAX);
    tim.writeStep(TIME, nod, lay, ctl.NL);
    f20.writeStep(TIME, nod, lay, ctl.NL);
}

void STEPOUT(LayerState& lay, NodalState& nod, const Control& ctl, double TIME, double ERRMAX,
             TimeHistoryWriter& records) {
    fillOutputs(lay, nod, ctl, TIME, ERRMAX);
    records.writeStep(TIME, nod, lay);
}

void startSmallestModulus(NodalState& nod, const Control& ctl) {
    for (int i = 1; i <= ctl.NL; ++i) nod.XMAXT(13, i) = kNoModulusYet;
}

void keepSmallestModulus(NodalState& nod, const LayerState& lay, const Control& ctl, double TIME) {
    for (int i = 1; i <= ctl.NL; ++i)
        if (nod.XMAXT(13, i) > lay.GTAN(i)) {
            nod.XMAXT(13, i) = lay.GTAN(i);
            nod.XMAXT(14, i) = TIME;
        }
}

}  // namespace morv
