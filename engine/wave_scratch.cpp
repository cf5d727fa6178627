// wave_scratch.cpp - records of the calculation wave (layout in wave_scratch.h).
#include "wave_scratch.h"

#include <algorithm>

#include "records/run_end.h"

namespace morv {

WaveScratchWriter::WaveScratchWriter(rec::SegmentedWriter& unit) : unit_(unit) {
    add(0.0, 0.0, 0.0);  // the pass at time 0
}

void WaveScratchWriter::add(double acc, double vel, double dis) {
    for (double v : {acc, vel, dis}) {
        buf_[static_cast<std::size_t>(used_++)] = v;
        if (used_ == kWaveRecord) {
            unit_.writeDoubles(buf_);
            ++records_;
            used_ = 0;
        }
    }
}

void WaveScratchWriter::finish() {
    if (used_ > 0) {
        std::fill(buf_.begin() + used_, buf_.end(), 0.0);
        unit_.writeDoubles(buf_);
        ++records_;
        used_ = 0;
    }
    unit_.endData();
}

}  // namespace morv
