// frm_all_print.h - the window frmAllPrint "I・O Morventa　　解析結果": the picture-box report
// of the last run, one picture page on view, the page buttons, printing of all pages.
//
// The window builds every page once, when it is made, into its 38 picture boxes
// (PicResult_0 .. PicResult_37, stacked at one place); the buttons only switch between them and
// printing draws on paper, so the pictures never change. A print that fails is told in a
// message naming the printer or the file. Its own close box is refused; "閉じる" closes it. No
// command of the program opens it.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "app/session.h"
#include "picreport/pic_report.h"
#include "platform/message_box.h"

class QPrinter;

namespace Ui {
class frmAllPrint;
}
namespace morv::platform {
class DrawPictureBox;
}

namespace morv::picreport {

class frmAllPrint : public QWidget {
    Q_OBJECT
public:
    explicit frmAllPrint(app::Session& session, QWidget* parent = nullptr);
    ~frmAllPrint() override;

    // The printer question: sets up the printer and answers true to print, false to cancel. By
    // default the print dialog.
    std::function<bool(QPrinter&)> choosePrinter;
    // Message boxes to use (they must outlive the window); nullptr keeps Qt's own.
    void setMessageBox(platform::MessageBox* messages);

    platform::DrawPictureBox* picture(int k) const;  // PicResult(k), 0..37
    int shownPage() const { return nav_.ShownPicPage; }
    QString pageLabel() const;
    const PicPages& pages() const { return report_.pages(); }
    // The result of the last print command: true when every page went to the printer.
    bool lastPrintOk() const { return lastPrintOk_; }

private:
    void showPicPage(int k);
    void printOut();

    std::unique_ptr<Ui::frmAllPrint> ui_;
    const app::Session& session_;
    PicReport report_;
    PicNavigator nav_;
    platform::DrawPictureBox* pictures_[kPicPages] = {};
    bool lastPrintOk_ = false;
    std::unique_ptr<platform::MessageBox> ownMessages_;
    platform::MessageBox* messages_ = nullptr;
};

}  // namespace morv::picreport
