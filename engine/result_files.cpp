// result_files.cpp - records of "F.20" and "MORVENTA.tim".
#include "result_files.h"

#include <charconv>

#include "records/run_end.h"

namespace morv {

// ---------------------------------------------------------------- "F.20"

// Longest text of one single-precision value with its separating blank: a blank, a sign,
// 9 significant digits, a point and "E-38".
constexpr std::size_t kListFloatWidth = 16;

void TimeHistoryText::reserveFor(int NL) {
    const std::size_t values = 7 * static_cast<std::size_t>(NL) + 4;
    rec_.reserve(values * kListFloatWidth + 3);
}

void TimeHistoryText::writeTitle(std::string_view TITLE) {
    // A formatted record: the 60 characters stand from column 1, no leading blank.
    std::string line = rec::fixedChars(TITLE, 60);
    line += "\r\n";
    sink_.write(line);
}

void TimeHistoryText::writeWaveName(std::string_view LDTTL) {
    rec_.clear();
    rec_.add(std::string_view(rec::fixedChars(LDTTL, 20)));
    emit();
}

void TimeHistoryText::writeHeader(int NL, int NLW, int NSTEP, double DT) {
    rec_.clear();
    rec_.add(NL);
    rec_.add(NLW);
    rec_.add(NSTEP);
    rec_.add(static_cast<float>(DT));
    emit();
}

void TimeHistoryText::writeInitialStress(std::span<const double> SIGVP) {
    rec_.clear();
    for (std::size_t k = 1; k < SIGVP.size(); ++k) rec_.add(static_cast<float>(SIGVP[k]));
    emit();
}

void TimeHistoryText::writeStep(double TIME, const NodalState& nod, const LayerState& lay, int NL) {
    const std::size_t NN = static_cast<std::size_t>(NL) + 1;
    const std::size_t m = static_cast<std::size_t>(NL);
    rec_.clear();
    rec_.add(static_cast<float>(TIME));
    for (std::size_t i = 1; i <= NN; ++i) rec_.add(nod.OUTA(i));
    for (std::size_t i = 1; i <= NN; ++i) rec_.add(nod.OUTV(i));
    for (std::size_t i = 1; i <= NN; ++i) rec_.add(nod.OUTD(i));
    for (std::size_t i = 1; i <= m; ++i) rec_.add(lay.OUTT(i));
    for (std::size_t i = 1; i <= m; ++i) rec_.add(lay.OUTG(i));
    for (std::size_t i = 1; i <= m; ++i) rec_.add(lay.OUTS(i));
    for (std::size_t i = 1; i <= m; ++i) rec_.add(lay.OUTU(i));
    emit();
}

void TimeHistoryText::writeLayerMaxima(const Mat1<double>& XMAXT, int NL) {
    rec_.clear();
    for (int i = 1; i <= NL; ++i)
        for (int k : kLayerMaximaRows) rec_.add(static_cast<float>(XMAXT(k, i)));
    emit();
}

void TimeHistoryText::writeBaseMaxima(const Mat1<double>& XMAXT, int NN) {
    rec_.clear();
    for (int k : kBaseMaximaRows) rec_.add(static_cast<float>(XMAXT(k, NN)));
    emit();
}

// The only formatted record of the file is the title, "(A60)": a single A edit descriptor,
// with or without a width, applied to one character item.
void TimeHistoryText::print(std::string_view format, const std::vector<rec::Value>& items) {
    const auto refuse = [&] {
        throw RunError("F.20: unsupported record layout " + std::string(format));
    };
    if (format.size() < 3 || format.front() != '(' || format.back() != ')') refuse();
    std::string_view body = format.substr(1, format.size() - 2);
    if (body.empty() || (body[0] != 'A' && body[0] != 'a')) refuse();
    if (items.size() != 1 || !std::holds_alternative<std::string>(items[0])) refuse();
    const std::string& s = std::get<std::string>(items[0]);
    std::size_t width = s.size();
    if (body.size() > 1) {
        const auto r = std::from_chars(body.data() + 1, body.data() + body.size(), width);
        if (r.ec != std::errc() || r.ptr != body.data() + body.size() || width == 0) refuse();
    }
    // Output A editing: a shorter item is right-aligned in the field, a longer one cut to its
    // first characters.
    std::string line;
    if (s.size() >= width)
        line.assign(s, 0, width);
    else
        line.assign(width - s.size(), ' ').append(s);
    line += "\r\n";
    sink_.write(line);
}

void TimeHistoryText::printList(const std::vector<rec::Value>& items) {
    rec_.clear();
    for (const rec::Value& v : items) {
        if (const int* n = std::get_if<int>(&v))
            rec_.add(*n);
        else if (const float* f = std::get_if<float>(&v))
            rec_.add(*f);
        else if (const double* d = std::get_if<double>(&v))
            rec_.add(*d);
        else
            rec_.add(std::string_view(std::get<std::string>(v)));
    }
    emit();
}

// ---------------------------------------------------------------- "MORVENTA.tim"

void TimeHistoryBinary::reserveFor(int NL) {
    const std::size_t values = 7 * static_cast<std::size_t>(NL) + 4;
    buf_.reserve(values * sizeof(float));
}

void TimeHistoryBinary::writeTitle(std::string_view TITLE) {
    buf_.clear();
    for (char c : rec::fixedChars(TITLE, 64)) buf_.push_back(static_cast<std::byte>(c));
    emit();
}

void TimeHistoryBinary::writeWaveName(std::string_view LDTTL) {
    buf_.clear();
    for (char c : rec::fixedChars(LDTTL, 20)) buf_.push_back(static_cast<std::byte>(c));
    emit();
}

void TimeHistoryBinary::writeHeader(int NL, int NLW, int NSTEP, double DT) {
    buf_.clear();
    rec::appendImage(buf_, static_cast<std::int32_t>(NL));
    rec::appendImage(buf_, static_cast<std::int32_t>(NLW));
    rec::appendImage(buf_, static_cast<std::int32_t>(NSTEP));
    real(DT);
    emit();
}

void TimeHistoryBinary::writeReals(std::span<const double> values) {
    buf_.clear();
    for (double v : values) real(v);
    emit();
}

void TimeHistoryBinary::writeStep(double TIME, const NodalState& nod, const LayerState& lay, int NL) {
    const std::size_t NN = static_cast<std::size_t>(NL) + 1;
    const std::size_t m = static_cast<std::size_t>(NL);
    buf_.clear();
    real(TIME);
    for (std::size_t i = 1; i <= NN; ++i) rec::appendImage(buf_, nod.OUTA(i));
    for (std::size_t i = 1; i <= NN; ++i) rec::appendImage(buf_, nod.OUTV(i));
    for (std::size_t i = 1; i <= NN; ++i) rec::appendImage(buf_, nod.OUTD(i));
    for (std::size_t i = 1; i <= m; ++i) rec::appendImage(buf_, lay.OUTT(i));
    for (std::size_t i = 1; i <= m; ++i) rec::appendImage(buf_, lay.OUTG(i));
    for (std::size_t i = 1; i <= m; ++i) rec::appendImage(buf_, lay.OUTS(i));
    for (std::size_t i = 1; i <= m; ++i) rec::appendImage(buf_, lay.OUTU(i));
    emit();
}

void TimeHistoryBinary::writeLayerMaxima(const Mat1<double>& XMAXT, int NL) {
    buf_.clear();
    for (int i = 1; i <= NL; ++i)
        for (int k : kLayerMaximaRows) real(XMAXT(k, i));
    emit();
}

void TimeHistoryBinary::writeBaseMaxima(const Mat1<double>& XMAXT, int NN) {
    buf_.clear();
    for (int k : kBaseMaximaRows) real(XMAXT(k, NN));
    emit();
}

}  // namespace morv
