// init_dialog.h - step 2: the basic data of deck card 2 (frmINIT).
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "app/case_data.h"
#include "app/step_windows.h"

class QRadioButton;

namespace Ui {
class frmINIT;
}

namespace morv::app {

class InitDialog : public QWidget {
public:
    InitDialog(CaseData& c, platform::MessageBox& messages, std::function<void()> stepDone, QWidget* parent);
    ~InitDialog() override;

    static StepWindowOpener opener();

private:
    void enableRayleigh();
    void store();

    std::unique_ptr<Ui::frmINIT> ui_;
    CaseData& case_;
    platform::MessageBox& messages_;
    std::function<void()> stepDone_;
};

}  // namespace morv::app
