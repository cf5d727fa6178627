// wave_dialog.h - step 4: the input-motion dialog (frmWAVE) with its wave preview.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "app/step_windows.h"
#include "app/wave_dialog_logic.h"
#include "platform/file_dialog.h"

namespace Ui {
class frmWAVE;
}

namespace morv::app {

class WaveDialog : public QWidget, public UnstoredInput {
public:
    // installFolder: the folder of the running program, where "Sample Data" finds its wave;
    // a null file dialog stands for Qt's own.
    WaveDialog(CaseData& c, WavePreviewMemory& memory, platform::MessageBox& messages,
               platform::FileDialog* files, const std::string& installFolder, std::function<void()> stepDone,
               QWidget* parent);
    ~WaveDialog() override;

    // The opener of the main window's step 4. The preview's memory lives as long as the opener
    // (the program); a null file dialog stands for Qt's own.
    static StepWindowOpener opener(std::string installFolder, platform::FileDialog* files = nullptr);

    // Whether the controls, the wave folder or the wave path differ from what the dialog showed
    // of the case when it opened: typed, chosen with the file button or "Sample Data", or the
    // number of values lowered by a preview.
    bool holdsUnstoredInput() override;

private:
    void fillControls();
    void readControls();
    void showKindControls();
    void chooseFile();
    void storeAndClose();
    // A refused box takes the focus with its whole text selected (nothing for WaveBox::None).
    void focusBox(WaveBox box);

    std::unique_ptr<Ui::frmWAVE> ui_;
    WaveDialogLogic logic_;
    platform::MessageBox& messages_;
    std::unique_ptr<platform::FileDialog> ownFiles_;
    platform::FileDialog& files_;
    std::function<void()> stepDone_;
    WaveDialogBoxes opened_;  // the controls as the dialog opened on the case
    std::string openedFolder_, openedPath_;
};

}  // namespace morv::app
