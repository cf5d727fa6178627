// base_motion.cpp - step-by-step fetch of the calculation wave.
#include "base_motion.h"

namespace morv {

void BaseMotionFetch::next(BaseMotion& base) {
    if (IWREAD_ >= NWAVE_) return;  // all values handed out: keep the last triple
    if (IWPOS_ == kRecordLength || IWPOS_ == 0) {
        const int left = NWAVE_ - IWREAD_;
        source_->readRecord(WBUF_.data(), left >= kRecordLength ? kRecordLength : left);
        IWPOS_ = 0;
    }
    base.BACC = WBUF_[IWPOS_];
    base.BVEL = WBUF_[IWPOS_ + 1];
    base.BDIS = WBUF_[IWPOS_ + 2];
    IWPOS_ += 3;
    IWREAD_ += 3;
}

}  // namespace morv
