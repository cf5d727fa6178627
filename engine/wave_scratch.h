// wave_scratch.h - the scratch file "MORVENTA.tmp" of the calculation wave.
//
// Content: one triple (acceleration, velocity, displacement of the base) per time-loop pass,
// the first (time 0) being (0, 0, 0), in unformatted records of exactly 255 doubles (85 triples).
// The values left after the last full record go into one more record of 255 doubles whose
// unused places are zeros. The file holds NWAVE = 3 NSTEP values in all.
#pragma once

#include <array>
#include <filesystem>

#include "records/units.h"

namespace morv {

constexpr int kWaveRecord = 255;  // doubles per record of the scratch file

// Receives the calculation wave triple by triple.
class TripleSink {
public:
    virtual ~TripleSink() = default;
    virtual void add(double acc, double vel, double dis) = 0;
};

// Writes triples into records of 255 doubles; the buffer starts with the triple (0, 0, 0) of
// time 0. finish() writes what is left as a last record and marks the end of the data.
class WaveScratchWriter final : public TripleSink {
public:
    explicit WaveScratchWriter(rec::SegmentedWriter& unit);
    void add(double acc, double vel, double dis) override;
    void finish();
    // Records written so far.
    int records() const { return records_; }

private:
    rec::SegmentedWriter& unit_;
    std::array<double, kWaveRecord> buf_{};
    int used_ = 0;
    int records_ = 0;
};

}  // namespace morv
