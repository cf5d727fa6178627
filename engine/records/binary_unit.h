// binary_unit.h - what the analysis routines need of an unformatted sequential output unit
// ("MORVENTA.tim", "MORVENTA.tmp"): one record per call, the items as their little-endian
// memory images one after another. The file layout (segments, end mark) is the unit's business.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace morv::rec {

class BinaryUnit {
public:
    virtual ~BinaryUnit() = default;
    // Writes one record made of the given bytes.
    virtual void writeRecord(std::span<const std::byte> bytes) = 0;
};

// Keeps each record's bytes, for tests.
class RecordingBinaryUnit : public BinaryUnit {
public:
    void writeRecord(std::span<const std::byte> bytes) override { records.emplace_back(bytes.begin(), bytes.end()); }
    std::vector<std::vector<std::byte>> records;
};

// Appends the memory image of a value to a record being built (no allocation once reserved).
template <class T>
inline void appendImage(std::vector<std::byte>& rec, const T& v) {
    const auto* p = reinterpret_cast<const std::byte*>(&v);
    rec.insert(rec.end(), p, p + sizeof(T));
}

}  // namespace morv::rec
