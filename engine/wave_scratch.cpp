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

WaveScratchReader::WaveScratchReader(const std::filesystem::path& path, long nwave)
    : unit_(path, path.filename().string()), NWAVE_(nwave) {}

double WaveScratchReader::next() {
    if (IWREAD_ >= NWAVE_)
        throw RunError(unit_.name() + ": all " + std::to_string(NWAVE_) + " values of the calculation wave were taken");
    if (IWPOS_ == kWaveRecord || IWPOS_ == 0) {
        const long m = NWAVE_ - IWREAD_;
        const std::size_t n = m >= kWaveRecord ? kWaveRecord : static_cast<std::size_t>(m);
        unit_.readDoubles(std::span<double>(WBUF_.data(), n));
        IWPOS_ = 0;
    }
    ++IWREAD_;
    return WBUF_[static_cast<std::size_t>(IWPOS_++)];
}

bool WaveScratchReader::fetch(double& BACC, double& BVEL, double& BDIS) {
    if (exhausted()) return false;
    BACC = next();
    BVEL = next();
    BDIS = next();
    return true;
}

}  // namespace morv
