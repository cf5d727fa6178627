// title_dialog.h - step 1: the analysis title and the run controls of deck card 1 (frmTITLE).
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "app/case_data.h"
#include "app/run_controls.h"
#include "app/step_windows.h"

namespace Ui {
class frmTITLE;
}

namespace morv::app {

class TitleDialog : public QWidget, public UnstoredInput {
public:
    TitleDialog(CaseData& c, platform::MessageBox& messages, std::function<void()> stepDone, QWidget* parent);
    ~TitleDialog() override;

    static StepWindowOpener opener();

    // Whether the controls hold typed input the case does not hold (HoldsUnstoredInput).
    bool holdsUnstoredInput() override;

private:
    TitleFields fields() const;
    void store();

    std::unique_ptr<Ui::frmTITLE> ui_;
    CaseData& case_;
    platform::MessageBox& messages_;
    std::function<void()> stepDone_;
};

}  // namespace morv::app
