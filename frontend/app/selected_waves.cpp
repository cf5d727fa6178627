// selected_waves.cpp - writing "ResultW.out".
//
// The file is written through a buffer of a few megabytes; a failed write removes what was
// written, so a half-written table is never left behind.
#include "app/selected_waves.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

namespace morv::app {
namespace {

struct Column {
    int kind;  // 1..6 of the selection
    int row;
};

const char* const kSuffix[7] = {"", " ACC.", " VEL.", " DIS.", " STRS", " STRN", " PWPR"};

// Appends v as "0.0000E+00": one digit, four decimals, the exponent with its sign and at least
// `expDigits` digits (2 for the values, 1 for the time column).
void AppendExp(std::string& out, double v, int expDigits) {
    if (v == 0.0) v = 0.0;  // no "-0"
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 4);
    (void)ec;
    std::string_view s(buf, static_cast<std::size_t>(end - buf));
    const std::size_t e = s.find('e');
    out.append(s.substr(0, e));
    out.push_back('E');
    out.push_back(s[e + 1]);
    std::string_view digits = s.substr(e + 2);
    while (digits.size() > static_cast<std::size_t>(expDigits) && digits.front() == '0') digits.remove_prefix(1);
    out.append(digits);
}

// The stored value whose sign chooses the separator, and the value written, of column c at slot j.
void ColumnValue(const ResultStore& store, const Column& c, int nl, int j, float& stored, double& written) {
    switch (c.kind) {
        case 1:
            stored = store.ResHistory(ResAcc, c.row, j);
            written = static_cast<float>(stored * 100.0);
            return;
        case 2:
            stored = store.ResHistory(ResAbsVel, c.row, j);
            written = static_cast<float>(stored * 100.0);
            return;
        case 3:
            stored = store.ResHistory(c.row == nl + 1 ? ResAbsDis : ResRelDis, c.row, j);
            written = static_cast<float>(stored * 100.0);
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
            const float sigvMax = store.ResMax(ResSigV, c.row);
            written = sigvMax == 0.0f ? 0.0 : static_cast<double>(static_cast<float>(stored / static_cast<double>(sigvMax)));
            return;
        }
    }
}

}  // namespace

SelectedWavesStatus WriteSelectedWaves(const std::filesystem::path& file, const ResultStore& store,
                                       const OutWaveSelTable& selection, int nl, int ndata, float dt) {
    std::vector<Column> columns;
    for (int kind = 1; kind <= 6; ++kind)
        for (int row = 1; row <= nl + 1 && row <= 100; ++row)
            if (selection[static_cast<std::size_t>(kind)][static_cast<std::size_t>(row)] == 1)
                columns.push_back({kind, row});
    if (columns.empty()) return SelectedWavesStatus::NothingSelected;

    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return SelectedWavesStatus::Failed;
    bool ok = true;
    std::string out;
    constexpr std::size_t kFlushBytes = std::size_t{4} << 20;
    out.reserve(kFlushBytes + 16 * 1024);
    auto flush = [&] {
        if (ok && !out.empty() && std::fwrite(out.data(), 1, out.size(), f) != out.size()) ok = false;
        out.clear();
    };

    out += "   time(s)";
    for (const Column& c : columns) {
        char row[8];
        std::snprintf(row, sizeof row, "%02d", c.row);
        out += ", Lay";
        out += row;
        out += kSuffix[c.kind];
    }
    out += "\r\n";
    for (int j = 1; j <= ndata && ok; ++j) {
        out.push_back(' ');
        AppendExp(out, static_cast<double>(j - 1) * static_cast<double>(dt), 1);
        for (const Column& c : columns) {
            float stored = 0.0f;
            double written = 0.0;
            ColumnValue(store, c, nl, j, stored, written);
            out += stored < 0.0f ? "," : ", ";
            AppendExp(out, written, 2);
        }
        out += "\r\n";
        if (out.size() >= kFlushBytes) flush();
    }
    flush();
    if (std::fclose(f) != 0) ok = false;
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return SelectedWavesStatus::Failed;
    }
    return SelectedWavesStatus::Written;
}

}  // namespace morv::app
