// frm_cal_r.h - the liquefaction-strength calculator "液状化強度（R20，R5）の計算": R20 and R5 of
// the soil profile editor's current layer from its N value (strength_calc.h), adopted into the
// editor's row through its CalibrationHost. Shown without modality; the editor is disabled while
// it is open; it closes only through its two buttons.
#pragma once

#include <QWidget>
#include <memory>

#include "app/step_windows.h"
#include "calibration/windows/target_ratios.h"
#include "layers/calibration_aids.h"
#include "platform/message_box.h"

namespace Ui {
class frmCalR;
}

namespace morv::calibration {

class frmCalR : public QWidget, public app::UnstoredInput {
    Q_OBJECT
public:
    frmCalR(const layers::CalRInput& input, layers::CalibrationHost& host, TargetRatios& targets,
            platform::MessageBox& messages, QWidget* parent = nullptr);
    ~frmCalR() override;

    // Whether the R20 or R5 box, which adopting writes into the layer, differs from what the
    // dialog opened with (typed, or a calculation's result).
    bool holdsUnstoredInput() override;

private:
    void calculate();
    void adopt();
    void finish();

    std::unique_ptr<Ui::frmCalR> ui_;
    layers::CalibrationHost& host_;
    TargetRatios& targets_;
    platform::MessageBox& messages_;
    QString openedR20_, openedR5_;
};

}  // namespace morv::calibration
