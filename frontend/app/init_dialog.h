// init_dialog.h - step 2: the basic data of deck card 2 (frmINIT).
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "app/case_data.h"
#include "app/run_controls.h"
#include "app/step_windows.h"

class QRadioButton;

namespace Ui {
class frmINIT;
}

namespace morv::app {

class InitDialog : public QWidget, public UnstoredInput {
public:
    InitDialog(CaseData& c, platform::MessageBox& messages, std::function<void()> stepDone, QWidget* parent);
    ~InitDialog() override;

    static StepWindowOpener opener();

    // Whether the controls hold typed input the case does not hold (HoldsUnstoredInput).
    bool holdsUnstoredInput() override;

private:
    void enableRayleigh();
    InitFields fields() const;
    void store();

    std::unique_ptr<Ui::frmINIT> ui_;
    CaseData& case_;
    platform::MessageBox& messages_;
    std::function<void()> stepDone_;
};

}  // namespace morv::app
