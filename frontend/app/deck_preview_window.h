// deck_preview_window.h - the deck preview windows: frmMakeDat shows the older-layout deck in a
// text box and saves its text under another name; frmMakeDat2 only says that it is writing.
// Neither is offered to the user: frmMakeDat is opened by nothing, frmMakeDat2 by the main
// window's hidden "解析ファイルの作成・保存" button.
#pragma once

#include <QMainWindow>
#include <QWidget>

#include <memory>
#include <string>

#include "app/case_data.h"
#include "app/step_windows.h"
#include "platform/file_dialog.h"

namespace Ui {
class frmMakeDat;
class frmMakeDat2;
}

namespace morv::app {

class MakeDatWindow : public QMainWindow {
public:
    // Shows the text of the deck; `files` asks for the save name (a null one stands for Qt's own).
    MakeDatWindow(const std::string& deckText, std::string saveFolder, platform::FileDialog* files,
                  platform::MessageBox& messages, QWidget* parent);
    ~MakeDatWindow() override;

    // Writes the deck into the data folder, then builds the window with its text; on a failure
    // the message is shown and no window is made.
    static StepWindowOpener opener(platform::FileDialog* files = nullptr);

private:
    void save();

    std::unique_ptr<Ui::frmMakeDat> ui_;
    std::string saveFolder_;  // where the save dialog starts: the engine folder, then the last save
    std::unique_ptr<platform::FileDialog> ownFiles_;
    platform::FileDialog& files_;
    platform::MessageBox& messages_;
};

class MakeDat2Window : public QWidget {
public:
    explicit MakeDat2Window(QWidget* parent);
    ~MakeDat2Window() override;

    // The hidden button's command: refuses without a wave file name, writes the deck into the
    // data folder, and builds the window; on a failure the message is shown and no window is made.
    static StepWindowOpener opener();

private:
    std::unique_ptr<Ui::frmMakeDat2> ui_;
};

}  // namespace morv::app
