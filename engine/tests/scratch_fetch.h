// scratch_fetch.h - reads a calculation wave file back the way the time loop does: the
// base-motion fetch over the scratch-file records.
#pragma once

#include <filesystem>

#include "base_motion.h"
#include "records/units.h"
#include "run_units.h"

class ScratchFetch {
public:
    ScratchFetch(const std::filesystem::path& path, int nwave)
        : unit_(path, path.filename().string()), source_(unit_), fetch_(source_, nwave) {}
    // One fetch; false when every value was already handed out (then nothing is read and the
    // values stay as they are).
    bool fetch(double& acc, double& vel, double& dis) {
        if (fetch_.IWREAD() >= fetch_.NWAVE()) return false;
        morv::BaseMotion b;
        fetch_.next(b);
        acc = b.BACC;
        vel = b.BVEL;
        dis = b.BDIS;
        return true;
    }
    int handedOut() const { return fetch_.IWREAD(); }

private:
    morv::rec::SegmentedReader unit_;
    morv::ScratchWaveSource source_;
    morv::BaseMotionFetch fetch_;
};
