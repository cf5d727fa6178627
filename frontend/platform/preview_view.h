// preview_view.h - the window part of the print preview: one page of a PreviewDocument at a
// zoom, with paging, printing through the print dialog (whose print-to-file covers a machine
// without a printer) and export to PDF.
//
// The view follows the document's shown page (PreviewDocument::previewPage) and redraws when
// the document changes. The PDF file name is asked through a FileDialog (a name typed without
// ".pdf" is completed, and an existing file of the completed name is asked about) and failures are told
// through a MessageBox: Qt's own unless setDialogs hands in others (scripted ones in tests).
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "platform/file_dialog.h"
#include "platform/message_box.h"

class QComboBox;
class QPrinter;
class QLabel;
class QScrollArea;
class QToolButton;

namespace morv::platform {

class PreviewDocument;

class PreviewView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFitPage = 0;  // zoom that fits the whole page into the window

    explicit PreviewView(QWidget* parent = nullptr);
    ~PreviewView() override;

    // The document shown; it must outlive the view or be replaced by nullptr first.
    void setDocument(PreviewDocument* doc);
    PreviewDocument* document() const { return doc_; }

    // Zoom in percent of the paper's real size, or kFitPage.
    void setZoom(int percent);
    int zoom() const { return zoom_; }

    // Shows page n (kept within the document) and makes it the document's shown page.
    void showPage(int n);
    int shownPage() const;

    // The page image as currently shown.
    QImage shownImage() const;

    // Prints through the print dialog every page, or the range of pages chosen there; false
    // when cancelled or failed (the failure shown, naming the printer or the file).
    bool printWithDialog();
    // Writes every page to a PDF file; false with the error shown when it fails.
    bool exportPdf(const std::string& file);

    // The dialogs to use from now on (they must outlive the view); nullptr keeps Qt's own.
    void setDialogs(FileDialog* files, MessageBox* messages);
    // The printer question: sets up the printer and answers true to print, false to cancel.
    // By default the print dialog; tests point the printer at a file.
    std::function<bool(QPrinter&)> choosePrinter;
    // The name of a print job in the printer's queue, asked at each print: the case and the
    // window. By default none.
    std::function<std::string()> jobName;
    // The folder the PDF's file dialog starts in, asked at each showing: the window's data
    // folder. By default the current folder. Once a PDF has been saved, the dialog proposes it
    // in its own folder; a name whose PDF could not be written is not proposed again.
    std::function<std::string()> pdfFolder;
    // The name the PDF's file dialog proposes while no PDF has been saved from the view, asked
    // at each showing: the window's case name with ".pdf". By default none.
    std::function<std::string()> pdfName;

public Q_SLOTS:
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateControls();
    void exportPdfAsked();

    void showError(const std::string& text);

    std::unique_ptr<FileDialog> ownFiles_;
    std::unique_ptr<MessageBox> ownMessages_;
    FileDialog* files_ = nullptr;
    MessageBox* messages_ = nullptr;
    PreviewDocument* doc_ = nullptr;
    int zoom_ = 100;
    QToolButton* prev_ = nullptr;
    QToolButton* next_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QToolButton* print_ = nullptr;
    QToolButton* pdf_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* pageImage_ = nullptr;
};

}  // namespace morv::platform
