// preview_view.cpp - the print-preview window part.
#include "platform/preview_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "platform/documents_folder.h"
#include "platform/preview_document.h"
#include "platform/qt_dialogs.h"

namespace morv::platform {

namespace {
constexpr int kZooms[] = {PreviewView::kFitPage, 50, 75, 100, 150, 200};
}

PreviewView::PreviewView(QWidget* parent) : QWidget(parent) {
    auto* bar = new QHBoxLayout;
    prev_ = new QToolButton(this);
    prev_->setObjectName(QStringLiteral("comPrevPage"));
    prev_->setText(QStringLiteral("前頁"));
    next_ = new QToolButton(this);
    next_->setObjectName(QStringLiteral("comNextPage"));
    next_->setText(QStringLiteral("次頁"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("cmbZoom"));
    for (int z : kZooms)
        zoomBox_->addItem(z == kFitPage ? QStringLiteral("ページ全体") : QStringLiteral("%1%").arg(z), z);
    print_ = new QToolButton(this);
    print_->setObjectName(QStringLiteral("comPrint"));
    print_->setText(QStringLiteral("印刷..."));
    pdf_ = new QToolButton(this);
    pdf_->setObjectName(QStringLiteral("comSavePdf"));
    pdf_->setText(QStringLiteral("PDF保存..."));
    bar->addWidget(prev_);
    bar->addWidget(next_);
    bar->addWidget(pageLabel_);
    bar->addSpacing(12);
    bar->addWidget(zoomBox_);
    bar->addSpacing(12);
    bar->addWidget(print_);
    bar->addWidget(pdf_);
    bar->addStretch(1);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrPage"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageImage_ = new QLabel;
    pageImage_->setObjectName(QStringLiteral("picPage"));
    scroll_->setWidget(pageImage_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(prev_, &QToolButton::clicked, this, [this] { showPage(shownPage() - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { showPage(shownPage() + 1); });
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) { setZoom(zoomBox_->itemData(i).toInt()); });
    connect(print_, &QToolButton::clicked, this, [this] { printWithDialog(); });
    connect(pdf_, &QToolButton::clicked, this, [this] { exportPdfAsked(); });

    ownFiles_ = std::make_unique<QtFileDialog>(this);
    ownFiles_->filter = "PDF (*.pdf)|*.pdf|";
    ownFiles_->overwritePrompt = true;
    ownMessages_ = std::make_unique<QtMessageBox>(this);
    files_ = ownFiles_.get();
    messages_ = ownMessages_.get();
    choosePrinter = [this](QPrinter& printer) {
        if (!doc_) return false;
        return ShowPrintDialog(printer, this, {doc_->pageCount(), [d = doc_](int n) { return d->page(n).paper; }});
    };
    setZoom(100);
}

void PreviewView::setDialogs(FileDialog* files, MessageBox* messages) {
    files_ = files ? files : ownFiles_.get();
    messages_ = messages ? messages : ownMessages_.get();
}

void PreviewView::showError(const std::string& text) { messages_->inform(text); }

PreviewView::~PreviewView() {
    if (doc_) doc_->changed = nullptr;
}

void PreviewView::setDocument(PreviewDocument* doc) {
    if (doc_) doc_->changed = nullptr;
    doc_ = doc;
    if (doc_) doc_->changed = [this] { refresh(); };
    refresh();
}

void PreviewView::setZoom(int percent) {
    zoom_ = percent == kFitPage ? kFitPage : std::clamp(percent, 10, 800);
    const int i = zoomBox_->findData(zoom_);
    if (i >= 0) zoomBox_->setCurrentIndex(i);
    refresh();
}

void PreviewView::showPage(int n) {
    if (doc_) doc_->setPreviewPage(n);  // the document's change refreshes the view
}

int PreviewView::shownPage() const { return doc_ ? doc_->previewPage() : 0; }

QImage PreviewView::shownImage() const { return pageImage_->pixmap().toImage(); }

void PreviewView::refresh() {
    updateControls();
    // A document being composed is drawn once it is closed: nobody sees the pages between.
    if (doc_ && doc_->building()) return;
    if (!doc_ || doc_->pageCount() == 0) {
        pageImage_->clear();
        pageImage_->adjustSize();
        return;
    }
    const PreviewPage& page = doc_->page(doc_->previewPage());
    double w = 0, h = 0;
    PaperSizeTwips(page.paper, w, h);
    const double screenDpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    double dpi = screenDpi * zoom_ / 100.0;
    if (zoom_ == kFitPage) {
        const QSize room = scroll_->viewport()->size() - QSize(8, 8);
        dpi = std::max(1.0, std::min(room.width() * 1440.0 / w, room.height() * 1440.0 / h));
    }
    // drawn at the screen's own density, so that a scaled screen shows the page sharp
    pageImage_->setPixmap(QPixmap::fromImage(doc_->renderPage(doc_->previewPage(), dpi, devicePixelRatioF())));
    pageImage_->adjustSize();
}

void PreviewView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (zoom_ == kFitPage) refresh();  // the whole page follows the window's size
}

void PreviewView::updateControls() {
    const int count = doc_ ? doc_->pageCount() : 0;
    const int shown = shownPage();
    pageLabel_->setText(QStringLiteral("%1 / %2").arg(count ? shown : 0).arg(count));
    // the focus of the window the view stands in, whether or not that window is active
    QWidget* const focused = window()->focusWidget();
    prev_->setEnabled(count > 0 && shown > 1);
    next_->setEnabled(count > 0 && shown < count);
    print_->setEnabled(count > 0);
    pdf_->setEnabled(count > 0);
    // The first or the last page reached with the keys: the page button disabled under them
    // hands them to the other one, so that the next Space pages back, not to the control after it.
    for (auto [from, to] : {std::pair{prev_, next_}, std::pair{next_, prev_}})
        if (focused == from && !from->isEnabled() && to->isEnabled()) to->setFocus(Qt::OtherFocusReason);
}

bool PreviewView::printWithDialog() {
    if (!doc_ || doc_->pageCount() == 0) return false;
    QPrinter printer(QPrinter::HighResolution);
    if (jobName) printer.setDocName(QString::fromStdString(jobName()));
    if (!choosePrinter(printer)) return false;
    std::string error;
    if (!doc_->printTo(printer, &error)) {
        showError(error);
        return false;
    }
    return true;
}

void PreviewView::exportPdfAsked() {
    // The name typed gets ".pdf" as a case name gets ".dat", and the question about an existing
    // file is asked about the completed name.
    // It starts in the data folder, never in whatever folder another file dialog last showed.
    // The dialog keeps the name chosen only once the PDF was written: after a cancel or a write
    // that fails, the next "PDF保存" proposes the PDF saved last, or the case's own name while
    // none has been saved, never the file that was not written.
    FileDialog::Try attempt(*files_);
    std::string folder = pdfFolder ? pdfFolder() : std::string();
    if (folder.empty()) folder = CurrentFolder().string();
    files_->initialFolder = folder;
    if (files_->fileName.empty() && pdfName) files_->fileName = pdfName();
    if (files_->showSave(CompletingExtension(".pdf")) && exportPdf(files_->fileName)) attempt.keep();
}

bool PreviewView::exportPdf(const std::string& file) {
    if (!doc_) return false;
    std::string error;
    if (!doc_->exportPdf(file, &error)) {
        showError(error);
        return false;
    }
    return true;
}

}  // namespace morv::platform
