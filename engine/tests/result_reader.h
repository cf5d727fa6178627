// result_reader.h - readers of the time-history files that a run leaves, for tests.
//
// Conventions
//  * "F.20": the title line (A60) and the wave-name line are taken as text; everything after
//    them is one stream of numbers separated by blanks, commas or line ends, read in order as
//    single-precision values. The walk checks the count of every record and that nothing
//    follows the last one.
//  * "MORVENTA.tim": the segmented layout - 0x4B, records of segments framed by a length byte
//    (129: 128 bytes and more of the record follow; 0..128: the last segment), 0x82 at the end.
//    Reals are 4-byte little-endian floats, integers 4-byte little-endian.
//  * Step record layout, 7 NL + 4 reals: TIME, OUTA(1..NN), OUTV(1..NN), OUTD(1..NN),
//    OUTT(1..NL), OUTG(1..NL), OUTS(1..NL), OUTU(1..NL); accessors below are 1-based.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace morv::test {

// One step record of a time-history file.
struct StepRecord {
    std::vector<float> v;  // the 7 NL + 4 values in file order
    int NL = 0;
    float time() const { return v[0]; }
    float acc(int i) const { return v[static_cast<std::size_t>(i)]; }                 // 1..NN
    float vel(int i) const { return v[static_cast<std::size_t>(NL + 1 + i)]; }        // 1..NN
    float dis(int i) const { return v[static_cast<std::size_t>(2 * (NL + 1) + i)]; }  // 1..NN
    float tau(int i) const { return v[static_cast<std::size_t>(3 * (NL + 1) + i)]; }  // 1..NL
    float gam(int i) const { return v[static_cast<std::size_t>(4 * NL + 3 + i)]; }    // 1..NL
    float sigv(int i) const { return v[static_cast<std::size_t>(5 * NL + 3 + i)]; }   // 1..NL
    float pwp(int i) const { return v[static_cast<std::size_t>(6 * NL + 3 + i)]; }    // 1..NL
};

// The whole content of a time-history file, record by record.
struct TimeHistory {
    std::string title;     // record 1
    std::string waveName;  // record 2
    int NL = 0, NLW = 0, NSTEP = 0;
    float DT = 0;
    std::vector<float> thick;  // binary file only: THICK(1..NL)
    std::vector<float> sigvp;  // F.20: the NL initial stresses; binary: MS*ACG then the NL stresses
    std::vector<StepRecord> steps;
    std::vector<float> layerMax;  // 5 NL: per layer acceleration, rel. displacement, stress, strain, pwp
    std::vector<float> baseMax;   // 2: base acceleration and base displacement
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + p.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Parses the text of "F.20". Throws std::runtime_error on a short, malformed or overlong file.
inline TimeHistory parseF20Text(const std::string& t) {
    TimeHistory h;
    std::size_t pos = 0;
    auto line = [&]() {
        std::size_t e = t.find('\n', pos);
        if (e == std::string::npos) throw std::runtime_error("F.20: missing line");
        std::string l = t.substr(pos, e - pos);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        pos = e + 1;
        return l;
    };
    h.title = line();
    h.waveName = line();
    if (!h.waveName.empty() && h.waveName[0] == ' ') h.waveName.erase(0, 1);  // the record's leading blank
    auto skip = [&]() {
        while (pos < t.size() && (t[pos] == ' ' || t[pos] == ',' || t[pos] == '\r' || t[pos] == '\n')) ++pos;
    };
    auto token = [&]() {
        skip();
        if (pos >= t.size()) throw std::runtime_error("F.20: ends early");
        std::size_t e = t.find_first_of(" ,\r\n", pos);
        if (e == std::string::npos) e = t.size();
        std::string s = t.substr(pos, e - pos);
        pos = e;
        return s;
    };
    auto real = [&]() {
        std::string s = token();
        char* end = nullptr;
        float f = std::strtof(s.c_str(), &end);
        if (*end != '\0') throw std::runtime_error("F.20: not a number: " + s);
        return f;
    };
    auto integer = [&]() {
        std::string s = token();
        char* end = nullptr;
        long n = std::strtol(s.c_str(), &end, 10);
        if (*end != '\0') throw std::runtime_error("F.20: not an integer: " + s);
        return static_cast<int>(n);
    };
    h.NL = integer();
    h.NLW = integer();
    h.NSTEP = integer();
    h.DT = real();
    for (int i = 0; i < h.NL; ++i) h.sigvp.push_back(real());
    const int n = 7 * h.NL + 4;
    h.steps.resize(static_cast<std::size_t>(h.NSTEP));
    for (auto& s : h.steps) {
        s.NL = h.NL;
        s.v.resize(static_cast<std::size_t>(n));
        for (auto& x : s.v) x = real();
    }
    for (int i = 0; i < 5 * h.NL; ++i) h.layerMax.push_back(real());
    for (int i = 0; i < 2; ++i) h.baseMax.push_back(real());
    skip();
    if (pos != t.size()) throw std::runtime_error("F.20: text after the last maxima record");
    return h;
}

// Reads "F.20".
inline TimeHistory readF20(const std::filesystem::path& p) { return parseF20Text(slurp(p)); }

// The records of a segmented unformatted file. Throws std::runtime_error when the layout is broken.
inline std::vector<std::string> segmentedRecords(const std::filesystem::path& p) {
    const std::string b = slurp(p);
    if (b.empty() || static_cast<unsigned char>(b[0]) != 0x4B) throw std::runtime_error("no leading 0x4B");
    std::vector<std::string> recs;
    std::size_t pos = 1;
    bool inRecord = false;
    while (true) {
        if (pos >= b.size()) throw std::runtime_error("no end mark 0x82");
        const unsigned char L = static_cast<unsigned char>(b[pos]);
        if (L == 0x82 && !inRecord) {
            if (pos + 1 != b.size()) throw std::runtime_error("bytes after the end mark");
            return recs;
        }
        if (L > 129) throw std::runtime_error("bad segment length byte");
        const std::size_t n = L == 129 ? 128 : L;
        if (pos + n + 2 > b.size()) throw std::runtime_error("segment runs past the end");
        if (static_cast<unsigned char>(b[pos + n + 1]) != L) throw std::runtime_error("segment length bytes differ");
        if (!inRecord) recs.emplace_back();
        recs.back() += b.substr(pos + 1, n);
        inRecord = L == 129;
        pos += n + 2;
    }
}

inline std::vector<float> floatsOf(const std::string& r) {
    if (r.size() % 4 != 0) throw std::runtime_error("record length not a multiple of 4");
    std::vector<float> f(r.size() / 4);
    std::memcpy(f.data(), r.data(), r.size());
    return f;
}

// Reads "MORVENTA.tim" and checks the length of every record.
inline TimeHistory readTim(const std::filesystem::path& p) {
    const auto r = segmentedRecords(p);
    TimeHistory h;
    if (r.size() < 7) throw std::runtime_error("MORVENTA.tim: fewer than 7 records");
    if (r[0].size() != 64 || r[1].size() != 20 || r[2].size() != 16) throw std::runtime_error("head record lengths");
    h.title = r[0];
    h.waveName = r[1];
    std::int32_t iv[3];
    std::memcpy(iv, r[2].data(), 12);
    std::memcpy(&h.DT, r[2].data() + 12, 4);
    h.NL = iv[0];
    h.NLW = iv[1];
    h.NSTEP = iv[2];
    const std::size_t NL = static_cast<std::size_t>(h.NL);
    if (r.size() != static_cast<std::size_t>(h.NSTEP) + 7) throw std::runtime_error("record count");
    h.thick = floatsOf(r[3]);
    h.sigvp = floatsOf(r[4]);
    if (h.thick.size() != NL || h.sigvp.size() != NL + 1) throw std::runtime_error("layer record lengths");
    for (int k = 0; k < h.NSTEP; ++k) {
        StepRecord s;
        s.NL = h.NL;
        s.v = floatsOf(r[static_cast<std::size_t>(5 + k)]);
        if (s.v.size() != 7 * NL + 4) throw std::runtime_error("step record length");
        h.steps.push_back(std::move(s));
    }
    h.layerMax = floatsOf(r[r.size() - 2]);
    h.baseMax = floatsOf(r.back());
    if (h.layerMax.size() != 5 * NL || h.baseMax.size() != 2) throw std::runtime_error("maxima record lengths");
    return h;
}

// The values of the lines of a "(5E15.8)" file from line `first` (0-based) on.
inline std::vector<std::vector<double>> e15Lines(const std::filesystem::path& p, std::size_t first) {
    const std::string t = slurp(p);
    std::vector<std::vector<double>> out;
    std::size_t pos = 0, n = 0;
    while (pos < t.size()) {
        std::size_t e = t.find('\n', pos);
        if (e == std::string::npos) e = t.size();
        std::string l = t.substr(pos, e - pos);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (n++ >= first) {
            std::vector<double> v;
            for (std::size_t c = 0; c + 15 <= l.size(); c += 15)
                v.push_back(std::strtod(l.substr(c, 15).c_str(), nullptr));
            out.push_back(v);
        }
        pos = e + 1;
    }
    return out;
}

}  // namespace morv::test
