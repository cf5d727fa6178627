// wave_set_dialog.h - step 5: the output time-history selection (frmWaveSet).
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "app/step_windows.h"
#include "app/wave_set_logic.h"

namespace Ui {
class frmWaveSet;
}

namespace morv::app {

class WaveSetDialog : public QWidget, public ShowsOtherSteps {
public:
    WaveSetDialog(CaseData& c, std::function<void()> stepDone, QWidget* parent);
    ~WaveSetDialog() override;

    static StepWindowOpener opener();

    // The rows of the layers and the boxes shown again, from the case as it is now (the soil
    // profile or the kind of analysis may have changed since they were shown).
    void showCaseAgain() override { showLayerRows(); }

private:
    void showLayerRows();

    std::unique_ptr<Ui::frmWaveSet> ui_;
    WaveSetLogic logic_;
    std::function<void()> stepDone_;
    std::array<QLabel*, kWaveSetSlots> labels_{};
    std::array<std::array<QCheckBox*, kWaveSetKinds + 1>, kWaveSetSlots> boxes_{};  // [slot][kind 1..6]
};

}  // namespace morv::app
