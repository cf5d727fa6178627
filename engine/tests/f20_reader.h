// f20_reader.h - reads the time-history file "F.20" of a run back into numbers, for tests.
//
// The file is list-directed: blanks and line ends separate values. Records in order: the title,
// the wave name, the header "NL NLW NSTEP DT", the NL initial effective stresses, NSTEP step
// records of 7 NL + 4 values (TIME, OUTA(1..NN), OUTV(1..NN), OUTD(1..NN), OUTT(1..NL),
// OUTG(1..NL), OUTS(1..NL), OUTU(1..NL), with NN = NL + 1), then 5 NL + 2 maxima values.
// Indices in the accessors are 1-based like the layers and nodes they stand for.
#pragma once

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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

// Parses the text of an F.20 file; throws std::runtime_error when a record is short or a value
// is not a number.
inline F20File parseF20(const std::string& text) {
    std::istringstream in(text);
    F20File f;
    auto line = [&](std::string& s) {
        if (!std::getline(in, s)) throw std::runtime_error("F.20: missing title or wave name");
        if (!s.empty() && s.back() == '\r') s.pop_back();
    };
    line(f.title);
    line(f.wave);
    auto num = [&]() {
        std::string tok;
        if (!(in >> tok)) throw std::runtime_error("F.20: file ends inside a record");
        char* end = nullptr;
        double v = std::strtod(tok.c_str(), &end);
        if (*end != '\0') throw std::runtime_error("F.20: not a number: " + tok);
        return v;
    };
    auto nums = [&](int n) {
        std::vector<double> v(static_cast<std::size_t>(n));
        for (auto& x : v) x = num();
        return v;
    };
    f.NL = static_cast<int>(num());
    f.NLW = static_cast<int>(num());
    f.NSTEP = static_cast<int>(num());
    f.DT = num();
    f.sigv0 = nums(f.NL);
    const int NN = f.NL + 1;
    for (int k = 0; k < f.NSTEP; ++k) {
        F20Step s;
        s.TIME = num();
        s.A = nums(NN);
        s.V = nums(NN);
        s.D = nums(NN);
        s.T = nums(f.NL);
        s.G = nums(f.NL);
        s.S = nums(f.NL);
        s.U = nums(f.NL);
        f.steps.push_back(std::move(s));
    }
    f.maxima = nums(5 * f.NL + 2);
    std::string rest;
    if (in >> rest) throw std::runtime_error("F.20: values after the maxima: " + rest);
    return f;
}

}  // namespace morv::test
