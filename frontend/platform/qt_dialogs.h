// qt_dialogs.h - the file dialog, the message boxes and the print dialog of the windowing platform.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "platform/draw_painter.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"

class QPrinter;

namespace morv::platform {

// The program's name, the title of message boxes that give none.
inline constexpr const char* kProgramTitle = "IO_Morventa";

// Starts following which window the person uses, so that a message or a file dialog stands
// over the window that asks even while the window system has taken the activation away (the
// dialogs below call it; once is enough).
void FollowActiveWindows();

// Qt's file dialog over the settings of FileDialog. The filter's pairs become Qt name filters;
// the overwrite question is Qt's own text and appears only when overwritePrompt is on. With a
// completion, the name typed is completed when the person accepts it and the question is asked
// about the completed file; answering No leaves the dialog open. With a completion, a name
// typed without a closing "/" names the file even where a folder of that name lies beside it
// (the folder opens by a double click or a name ending in "/"). The file list shows sizes and
// dates in the program's locale (qt_translations.h), and the dialog opens wide enough for the
// list's columns and the places beside it. The name typed is the name: after a question
// answered No or a name refused no row of the list stays selected and the name box's text is
// selected, as when the dialog proposes a name, so that the name typed next replaces it; a row
// selected before the name was typed is let go; a row chosen after typing is the choice, as in
// Qt. When the dialog closes, the window that showed it is in front again. Qt's own dialog is used on
// every platform, so that it follows the program's translations and its accept step.
class QtFileDialog : public FileDialog {
public:
    explicit QtFileDialog(QWidget* parent) : parent_(parent) { FollowActiveWindows(); }

protected:
    std::optional<std::string> choose(Mode mode) override;

private:
    QPointer<QWidget> parent_;
};

// Modal message boxes; a question has Yes and No, or OK and Cancel. A message stands over the
// window that asks (the one the person is using), else over `parent`'s window, and that window
// is in front again when the box is closed.
class QtMessageBox : public MessageBox {
public:
    explicit QtMessageBox(QWidget* parent) : parent_(parent) { FollowActiveWindows(); }
    void inform(const std::string& text, const std::string& title = {}) override;
    bool askYesNo(const std::string& text, const std::string& title = {}) override;
    bool askOkCancel(const std::string& text, const std::string& title = {}) override;

private:
    QPointer<QWidget> parent_;
};

// What a print command prints: its pages, and the paper of each (page from 1).
struct PrintPages {
    int count = 0;
    std::function<PaperSetup(int page)> paperOf;
};

// Qt's print dialog over `printer` for a document of `pages.count` pages: it offers the range of
// pages 1 to that count (not the field of single pages, which Qt's dialog refuses whatever is
// typed into it), and the command prints the range chosen (PagesToPrint). The dialog proposes
// the printer (or file), the copies and the range chosen last while the program runs, and shows
// the first page's paper and orientation. When the printer chosen will not take the job (its
// queue rejects jobs, or was removed while the dialog was open) or has not the paper of a page
// to print (A3 on an office printer), the person is told before anything prints and chooses
// another printer in the dialog again, or no print. True when the person chose to print. The
// window of `parent` is in front again when the dialog has closed.
bool ShowPrintDialog(QPrinter& printer, QWidget* parent, const PrintPages& pages);

}  // namespace morv::platform
