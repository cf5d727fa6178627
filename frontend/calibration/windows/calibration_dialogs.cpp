// calibration_dialogs.cpp - opens the two calibration dialogs.
#include "calibration/windows/calibration_dialogs.h"

#include "calibration/windows/frm_cal_r.h"
#include "calibration/windows/frm_karvel2.h"

namespace morv::calibration {

CalibrationDialogs::CalibrationDialogs(platform::MessageBox& messages, std::optional<std::filesystem::path> folder)
    : messages_(messages), folder_(std::move(folder)) {}

QWidget* CalibrationDialogs::showCalR(const layers::CalRInput& input, layers::CalibrationHost& host) {
    // Each call makes a new dialog that deletes itself on close, so nothing here owns it;
    // lastShown is a QPointer and goes null once the dialog is gone. Both dialogs get the same
    // targets, so they share one pair of ratios.
    auto* w = new frmCalR(input, host, targets, messages_);
    lastShown = w;
    w->show();
    return w;
}

QWidget* CalibrationDialogs::showKarvel2(const layers::KarvelInput& input, layers::CalibrationHost& host) {
    // A missing folder becomes an empty path, which the dialog reads as the current folder at each
    // computation.
    auto* w = new frmKarvel2(input, host, targets, messages_, folder_.value_or(std::filesystem::path()));
    lastShown = w;
    w->show();
    return w;
}

}  // namespace morv::calibration
