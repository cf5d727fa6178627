// frm_karvel2.h - the element-simulation dialog "Bp，Bu値のシミュレーション（KARVEL-2）": fits Bp and
// Bu of the soil profile editor's current sandy layer against its R5 and R20 by the element
// simulation, draws the resistance curve, and adopts Bp, Bu and the four simulation settings
// into the editor's row through its CalibrationHost. The logic is Karvel2Form; this class binds
// it to the widgets. Shown without modality; the editor is disabled while it is open; it closes
// only through its two buttons.
#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/step_windows.h"
#include "calibration/resistance_curve.h"
#include "calibration/windows/karvel_form.h"
#include "layers/calibration_aids.h"
#include "platform/message_box.h"

class QLineEdit;

namespace Ui {
class frmKarvel2;
}

namespace morv::calibration {

class frmKarvel2 : public QWidget, public app::UnstoredInput {
    Q_OBJECT
public:
    // The result file is written into `folder`, or when that is empty into the program's current
    // folder at the time of each computation.
    frmKarvel2(const layers::KarvelInput& input, layers::CalibrationHost& host, TargetRatios& targets,
               platform::MessageBox& messages, std::filesystem::path folder, QWidget* parent = nullptr);
    ~frmKarvel2() override;

    // The points of the last computation.
    const std::vector<ResultPoint>& points() const { return points_; }

    // Whether adopting now would write other Bp, Bu or settings than the dialog opened with.
    bool holdsUnstoredInput() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showForm(const Karvel2Form& f);
    void take();
    void sample();
    void compute();
    void redraw();
    void adopt();
    void finish();
    QLineEdit* boxAt(int b) const;

    std::unique_ptr<Ui::frmKarvel2> ui_;
    layers::CalibrationHost& host_;
    TargetRatios& targets_;
    platform::MessageBox& messages_;
    std::filesystem::path folder_;
    Karvel2Form form_;
    layers::KarvelResult opened_;  // what adopting would have written as the dialog opened
    std::vector<ResultPoint> points_;
};

}  // namespace morv::calibration
