// frm_view_str.h - the stress-strain and stress-path viewer frmViewSTR, a child window of the
// results frame: the tau-gamma loops and tau-sigma'v paths of the selected layers, five layers
// a page, drawn once into up to 20 page pictures and then only shown in turn; the layer
// selection panel, paging, printing through the print dialog and the export of "G-T.out" and
// "S-T.out".
//
// The window reads the session's case and results and writes neither. Its selection, list and
// page state (LoopViewState) outlives the window: the results frame hands in the program's one
// state (ProgramState()) each time it makes the window. Message boxes and the printer question
// are seams, so that tests script the answers.
#pragma once

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/session.h"
#include "histories/str_loops.h"
#include "platform/message_box.h"

class QPrinter;
class QCheckBox;

namespace Ui {
class frmViewSTR;
}

namespace morv::platform {
class DrawPictureBox;
}

namespace morv::histories {

class frmViewSTR : public QWidget {
    Q_OBJECT
public:
    frmViewSTR(app::Session& session, LoopViewState& state, QWidget* parent = nullptr);
    ~frmViewSTR() override;

    // The state the program keeps for the viewer from one window to the next.
    static LoopViewState& ProgramState();

    // Message boxes to use (it must outlive the window); nullptr keeps Qt's own.
    void setMessageBox(platform::MessageBox* messages);
    // The printer question: sets up the printer and answers true to print, false to cancel. By
    // default the print dialog.
    std::function<bool(QPrinter&)> choosePrinter;
    // Where "G-T.out" and "S-T.out" go; empty: the program's current folder.
    std::filesystem::path exportFolder;

    // Draws every page of the list into the page pictures and shows page 1.
    void DrawAllPages();
    // Fills the 11 check boxes from the scroll offset and the selection flags.
    void ShowLayerChecks();

    platform::DrawPictureBox* picture(int page) const;  // 1..20
    QString status() const;
    int OutTarget = 0;  // 1 while printing

protected:
    void showEvent(QShowEvent* event) override;
    // The window's own close box is refused; "閉" closes it (and the frame's holder around it).
    void closeEvent(QCloseEvent* event) override;

private:
    void showPage(int page);
    void setStatus(const std::string& text);
    void selectionOpen();
    void selectionClose();
    void previousPage();
    void nextPage();
    void printPages();
    void savePages();

    std::unique_ptr<Ui::frmViewSTR> ui_;
    app::Session& session_;
    LoopViewState& state_;
    std::unique_ptr<platform::MessageBox> ownMessages_;
    platform::MessageBox* messages_ = nullptr;
    platform::DrawPictureBox* pictures_[kLoopPictures + 1] = {};
    QCheckBox* checks_[kLayerChecks] = {};
    bool unloading_ = false;
    std::string ActivatedMark;  // "01" once the window has been shown since it was made
};

}  // namespace morv::histories
