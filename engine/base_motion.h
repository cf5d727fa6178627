// base_motion.h - the base motion of the column, taken step by step from the calculation wave.
//
// Conventions
//  * The calculation wave lies in the scratch file "MORVENTA.tmp" as records of 255 doubles:
//    triples (acceleration, velocity, displacement) in the order of the calculation steps,
//    NWAVE = 3 NSTEP values in all (the last record holds the remainder). 255 = 85 x 3, so a
//    triple never straddles two records.
//  * The fetch keeps one record in WBUF, its read position IWPOS and the count IWREAD of values
//    handed out since the start of the run; neither is ever reset.
//  * Where the records come from is a WaveRecordSource: the scratch-file reader in the program,
//    a vector in the tests.
#pragma once

#include <array>

namespace morv {

// Base motion of the current step (end of the step) and of the previous one (its start); the
// end of every step keeps the current triple as the previous one, and the sub-stepping
// interpolates between the two.
struct BaseMotion {
    double BACC = 0.0, BVEL = 0.0, BDIS = 0.0;     // end of the current step
    double BACC0 = 0.0, BVEL0 = 0.0, BDIS0 = 0.0;  // end of the previous step (start of this one)
};

// Sequential records of the calculation wave.
struct WaveRecordSource {
    virtual ~WaveRecordSource() = default;
    // Reads the next record and stores its first `count` values (1 <= count <= 255) in `into`.
    // A read failure throws RunError.
    virtual void readRecord(double* into, int count) = 0;
};

class BaseMotionFetch {
public:
    static constexpr int kRecordLength = 255;

    // `source` must outlive the fetch; NWAVE = 3 NSTEP values are available in it.
    BaseMotionFetch(WaveRecordSource& source, int NWAVE) : source_(&source), NWAVE_(NWAVE) {}

    // Hands out the next triple into `base`. After all NWAVE values have been handed out it
    // reads nothing and leaves `base` as it is.
    void next(BaseMotion& base);

    int IWREAD() const { return IWREAD_; }
    int NWAVE() const { return NWAVE_; }

private:
    WaveRecordSource* source_;
    int NWAVE_;
    std::array<double, kRecordLength> WBUF_{};
    int IWPOS_ = 0;
    int IWREAD_ = 0;
};

}  // namespace morv
