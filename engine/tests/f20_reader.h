// f20_reader.h - reads the time-history file "F.20" of a run back into numbers, for tests.
//
// The file is list-directed: blanks and line ends separate values. Records in order: the title,
// the wave name, the header "NL NLW NSTEP DT", the NL initial effective stresses, NSTEP step
// records of 7 NL + 4 values (TIME, OUTA(1..NN), OUTV(1..NN), OUTD(1..NN), OUTT(1..NL),
// OUTG(1..NL), OUTS(1..NL), OUTU(1..NL), with NN = NL + 1), then 5 NL + 2 maxima values.
// Indices in the accessors are 1-based like the layers and nodes they stand for.
#pragma once

#include <string>
#include <vector>

#include "result_reader.h"

namespace morv::test {

struct F20Step {
    double TIME = 0.0;
    std::vector<double> A, V, D;      // nodes 1..NN, stored 0-based
    std::vector<double> T, G, S, U;   // layers 1..NL, stored 0-based
    double acc(int n) const { return A.at(n - 1); }
    double sigv(int i) const { return S.at(i - 1); }
    double pwp(int i) const { return U.at(i - 1); }
};

struct F20File {
    std::string title, wave;
    int NL = 0, NLW = 0, NSTEP = 0;
    double DT = 0.0;
    std::vector<double> sigv0;  // initial effective stresses, layers 1..NL stored 0-based
    std::vector<F20Step> steps;
    std::vector<double> maxima;  // the closing 5 NL + 2 values
};

// Parses the text of an F.20 file into per-quantity vectors (the record reader of
// result_reader.h does the parsing); throws std::runtime_error when a record is short or a value
// is not a number.
inline F20File parseF20(const std::string& text) {
    const TimeHistory h = parseF20Text(text);
    F20File f;
    f.title = h.title;
    f.wave = h.waveName;
    f.NL = h.NL;
    f.NLW = h.NLW;
    f.NSTEP = h.NSTEP;
    f.DT = h.DT;
    f.sigv0.assign(h.sigvp.begin(), h.sigvp.end());
    const auto NL = static_cast<std::size_t>(h.NL), NN = NL + 1;
    for (const StepRecord& r : h.steps) {
        F20Step s;
        s.TIME = r.v[0];
        auto take = [&](std::size_t from, std::size_t n) {
            return std::vector<double>(r.v.begin() + static_cast<long>(from), r.v.begin() + static_cast<long>(from + n));
        };
        s.A = take(1, NN);
        s.V = take(1 + NN, NN);
        s.D = take(1 + 2 * NN, NN);
        s.T = take(1 + 3 * NN, NL);
        s.G = take(1 + 3 * NN + NL, NL);
        s.S = take(1 + 3 * NN + 2 * NL, NL);
        s.U = take(1 + 3 * NN + 3 * NL, NL);
        f.steps.push_back(std::move(s));
    }
    f.maxima.assign(h.layerMax.begin(), h.layerMax.end());
    f.maxima.insert(f.maxima.end(), h.baseMax.begin(), h.baseMax.end());
    return f;
}

}  // namespace morv::test
