// selected_waves.cpp - writing "ResultW.out".
//
// The table is built in a buffer of a few megabytes at a time and written through the text
// library's atomic writer, so a half-written table never stands under the file's name.
#include "app/selected_waves.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "text/format_pattern.h"
#include "text/text_file.h"

namespace morv::app {
namespace {

using Column = WaveColumn;

const char* const kSuffix[7] = {"", " ACC.", " VEL.", " DIS.", " STRS", " STRN", " PWPR"};

// The patterns of the time column (a blank, then at least one exponent digit) and of the
// value columns.
constexpr const char* kTimePattern = " 0.0000E+0";
constexpr const char* kValuePattern = "0.0000E+00";

// The stored value whose sign chooses the separator, and the value written, of column c at
// slot j. The store holds single-precision values; the value written is worked out from them in
// double precision, since a value in cm (x 100) or a ratio to a small effective stress can lie
// beyond single precision and is still a number the pattern holds.
void ColumnValue(const ResultStore& store, const Column& c, int nl, int j, float& stored, double& written) {
    switch (c.kind) {
        case 1:
            stored = store.ResHistory(ResAcc, c.row, j);
            written = stored * 100.0;
            return;
        case 2:
            stored = store.ResHistory(ResAbsVel, c.row, j);
            written = stored * 100.0;
            return;
        case 3:
            stored = store.ResHistory(c.row == nl + 1 ? ResAbsDis : ResRelDis, c.row, j);
            written = stored * 100.0;
            return;
        case 4:
            stored = store.ResHistory(ResStress, c.row, j);
            written = stored;
            return;
        case 5:
            stored = store.ResHistory(ResStrain, c.row, j);
            written = stored;
            return;
        default: {
            stored = store.ResHistory(ResExcessPwp, c.row, j);
            const double sigvMax = store.ResMax(ResSigV, c.row);
            written = sigvMax == 0.0 ? 0.0 : stored / sigvMax;
            return;
        }
    }
}

// The text of a value column, kValuePattern: the same text as the pattern gives (the value's
// 7 significant digits rounded to 5, halves away from zero, and a two-digit exponent), made
// straight from the digits, as the table holds millions of them. What is not a finite number
// goes through the pattern.
void AppendValueText(std::string& out, double v, const text::FormatPattern& pattern) {
    if (!std::isfinite(v)) {
        pattern.appendDouble(out, v);
        return;
    }
    if (v == 0.0) {
        out += "0.0000E+00";
        return;
    }
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 6).ptr;  // "d.dddddde+XX"
    char m[7] = {buf[0], buf[2], buf[3], buf[4], buf[5], buf[6], buf[7]};
    int e = 0;
    std::from_chars(buf + 10, end, e);
    if (buf[9] == '-') e = -e;
    if (m[5] >= '5') {
        int k = 4;
        while (k >= 0 && m[k] == '9') m[k--] = '0';
        if (k < 0) {
            m[0] = '1';
            ++e;
        } else {
            ++m[k];
        }
    }
    if (v < 0.0) out += '-';
    out += m[0];
    out += '.';
    out.append(m + 1, 4);
    out += e < 0 ? "E-" : "E+";
    const int a = e < 0 ? -e : e;
    if (a < 10) out += '0';
    char digits[8];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, a).ptr);
}

}  // namespace

SelectedWavesStatus WriteSelectedWaves(const std::filesystem::path& path, const ResultStore& store,
                                       const OutWaveSelTable& selection, int nl, int ndata, float dt,
                                       text::FileResult* failure) {
    std::vector<Column> columns;
    for (int kind = 1; kind <= 6; ++kind)
        for (int row = 1; row <= nl + 1 && row <= 100; ++row)
            if (selection[static_cast<std::size_t>(kind)][static_cast<std::size_t>(row)] == 1)
                columns.push_back({kind, row});
    if (columns.empty()) return SelectedWavesStatus::NothingSelected;
    return WriteWaveColumns(path, store, columns, nl, ndata, dt, failure);
}

SelectedWavesStatus WriteWaveColumns(const std::filesystem::path& path, const ResultStore& store,
                                     const std::vector<WaveColumn>& columns, int nl, int ndata, float dt,
                                     text::FileResult* failure) {
    text::AtomicFileWriter file(path);
    std::string out;
    constexpr std::size_t kFlushBytes = std::size_t{4} << 20;
    out.reserve(kFlushBytes + 16 * 1024);
    auto flush = [&] {
        file.write(out);
        out.clear();
    };

    out += "   time(s)";
    for (const Column& c : columns) {
        out += ", Lay";
        out += text::formatWhole(c.row, "00");
        out += kSuffix[c.kind];
    }
    out += "\r\n";
    const text::FormatPattern timeText(kTimePattern), valueText(kValuePattern);
    for (int j = 1; j <= ndata && file.ok(); ++j) {
        timeText.appendDouble(out, static_cast<double>(j - 1) * static_cast<double>(dt));
        for (const Column& c : columns) {
            float stored = 0.0f;
            double written = 0.0;
            ColumnValue(store, c, nl, j, stored, written);
            out += stored < 0.0f ? "," : ", ";
            AppendValueText(out, written, valueText);
        }
        out += "\r\n";
        if (out.size() >= kFlushBytes) flush();
    }
    flush();
    if (text::FileResult r = file.commit(); !r) {
        if (failure) *failure = std::move(r);
        return SelectedWavesStatus::Failed;
    }
    return SelectedWavesStatus::Written;
}

}  // namespace morv::app
