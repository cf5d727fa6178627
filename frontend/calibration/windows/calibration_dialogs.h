// calibration_dialogs.h - the soil profile editor's calibration aids: opens the calculator
// frmCalR and the element-simulation dialog frmKarvel2 on the editor's row. It lives as long as
// the program and holds the target ratios the two dialogs share.
#pragma once

#include <filesystem>
#include <optional>

#include "calibration/windows/target_ratios.h"
#include "layers/calibration_aids.h"
#include "platform/message_box.h"

#include <QPointer>
#include <QWidget>

namespace morv::calibration {

class CalibrationDialogs : public layers::CalibrationAids {
public:
    // The simulation writes its result file into `folder`, or into the current folder at the
    // time of each computation when none is given.
    explicit CalibrationDialogs(platform::MessageBox& messages,
                                std::optional<std::filesystem::path> folder = std::nullopt);

    QWidget* showCalR(const layers::CalRInput& input, layers::CalibrationHost& host) override;
    QWidget* showKarvel2(const layers::KarvelInput& input, layers::CalibrationHost& host) override;

    TargetRatios targets;
    // The dialog shown last (it deletes itself when it closes).
    QPointer<QWidget> lastShown;

private:
    platform::MessageBox& messages_;
    std::optional<std::filesystem::path> folder_;
};

}  // namespace morv::calibration
