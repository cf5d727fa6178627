// fuzz_wave_reader.cpp - the front end's wave file reader with its FORMAT translation
// (frontend/app/wave_reader).
//
// Input: three parameter bytes (header lines to skip 0..3; number of values wanted, up to beyond
// the buffer's capacity), the format box on the first line (blank: list-directed reading), then
// the wave file.
//
// What must hold besides not crashing:
//  * the column mask of a format holds only "0", "2" and "1" after a "2" or "1", is at most
//    kMaxMaskColumns long and is empty when the format is refused; its field table names each
//    "2" with the width of its run;
//  * a read takes at most the values wanted (one line of them when none is wanted) and the
//    buffer holds; a successful one reports the
//    count it read, says whether it differs from the number wanted, and leaves finite values
//    whose largest magnitude is the buffer's maximum.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "app/wave_reader.h"
#include "fuzz_support.h"

namespace {

using namespace morv::app;
using morv::fuzz::broken;
using morv::fuzz::require;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

void checkMask(std::string_view format) {
    const WaveMask m = FormatToMask(format);
    require(m.mask.size() <= kMaxMaskColumns, "a mask is at most kMaxMaskColumns long");
    if (m.error != kWaveOk) {
        require(m.mask.empty(), "a refused format gives no mask");
        return;
    }
    int starts = 0;
    for (std::size_t i = 0; i < m.mask.size(); ++i) {
        const char c = m.mask[i];
        const bool sound = c == '0' || c == '2' || (c == '1' && i > 0 && m.mask[i - 1] != '0');
        if (!sound) broken("a mask holds 0, 2, and 1 after a 2 or 1 only", m.mask.substr(0, 200));
        starts += c == '2';
    }
    const WaveFieldTable t = FieldTable(m.mask);
    if (t.error != kWaveOk) {
        require(starts == 0 || starts > kMaxWaveFields, "a field table fails only for no or too many fields");
        return;
    }
    require(static_cast<int>(t.fields.size()) == starts, "the field table has one field per 2 of the mask");
    for (const WaveField& f : t.fields) {
        require(f.first >= 1 && static_cast<std::size_t>(f.first) <= m.mask.size() && m.mask[f.first - 1] == '2',
                "a field starts at a 2");
        const std::size_t end = static_cast<std::size_t>(f.first - 1 + f.width);
        require(end <= m.mask.size(), "a field lies within the mask");
        require(end == m.mask.size() || m.mask[end] != '1', "a field takes the whole run of 1s");
        const std::string_view rest = std::string_view(m.mask).substr(static_cast<std::size_t>(f.first), end - f.first);
        require(rest.find_first_not_of('1') == std::string_view::npos, "a field is a 2 followed by 1s");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    WaveReadSettings settings;
    settings.nskp = morv::fuzz::takeByte(in) % 4;
    const int hi = morv::fuzz::takeByte(in), lo = morv::fuzz::takeByte(in);
    settings.ndata = (hi << 8 | lo) * 2;
    const auto [formatLine, file] = morv::fuzz::splitAt(in, '\n');
    settings.format = std::string(trimmed(formatLine));
    if (!settings.format.empty()) checkMask(settings.format);

    static WaveBuffer buffer;  // one buffer reused for every read, as the dialog keeps it
    std::istringstream stream{std::string(file)};
    const WaveReadResult r = ReadWaveFile(stream, settings, buffer);
    require(r.count >= 0 && r.count <= WaveBuffer::kCapacity, "a read fits the buffer");
    if (r.error != kWaveOk) return 0;
    // With 0 values wanted one line is still read (the line count rounds toward zero).
    require(r.count <= settings.ndata || (settings.ndata == 0 && r.count <= kMaxWaveFields),
            "a read takes at most the values wanted");
    require(r.ndataChanged == (r.count != settings.ndata), "a read says when the count differs from the number wanted");
    float peak = 0.0f;
    for (int i = 1; i <= r.count; ++i) {
        require(std::isfinite(buffer(i)), "values read are finite");
        peak = std::max(peak, std::fabs(buffer(i)));
    }
    if (peak != buffer.maxAbs)
        broken("the buffer's maximum is the largest magnitude read",
               std::to_string(peak) + " != " + std::to_string(buffer.maxAbs));
    return 0;
}
