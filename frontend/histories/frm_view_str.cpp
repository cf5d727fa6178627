// frm_view_str.cpp - binding of the stress-strain and stress-path viewer to its widgets.
#include "histories/frm_view_str.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>

#include "histories/str_panels.h"
#include "platform/documents_folder.h"
#include "platform/draw_painter.h"
#include "platform/draw_picture_box.h"
#include "platform/printer.h"
#include "platform/qt_dialogs.h"
#include "platform/windows.h"
#include "text/text_file.h"
#include "ui_frm_view_str.h"

namespace morv::histories {

namespace {
// 1440 twips an inch over 25.4 mm an inch, about 56.69 twips a millimetre, so that a paper size in
// twips can be turned into the millimetre units of the print surface.
constexpr double kTwipsPerMm = 1440.0 / 25.4;
// Every page picture sits at this same spot in twips; showing a page only switches which of them
// is visible.
constexpr int kPictureLeft = 165, kPictureTop = 615;

// A3 gives paper code 8 and any other page size 9; the landscape flag follows the printer's
// orientation.
platform::PaperSetup PaperOf(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    return {layout.pageSize().id() == QPageSize::A3 ? 8 : 9, layout.orientation() == QPageLayout::Landscape};
}
}  // namespace

// A function-local static, made on the first call, so every window the results frame makes shares
// one state and it outlives each window.
LoopViewState& frmViewSTR::ProgramState() {
    static LoopViewState state;
    return state;
}

frmViewSTR::frmViewSTR(app::Session& session, LoopViewState& state, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frmViewSTR>()), session_(session), state_(state) {
    ui_->setupUi(this);
    setFont(platform::DesignFont(kLoopFace, 9));
    setFixedSize(platform::TwipsToPixels(6855), platform::TwipsToPixels(9750));
    // The window starts on its own Qt message box, so messages_ is never null even when no seam is
    // set.
    setMessageBox(nullptr);
    // The default dialog offers the fewer of the drawn page count and the list's page count, and
    // answers code 9 portrait for each page.
    choosePrinter = [this](QPrinter& printer) {
        return platform::ShowPrintDialog(printer, this, {std::min(state_.LoopPageCount, state_.pagesOfList()),
                                                         [](int) { return platform::PaperSetup{9, false}; }});
    };

    // Slots run from 1 to kLoopPictures and slot 0 stays empty; each picture's user scale is its
    // size in twips divided by the unit, and only page 1 starts visible.
    for (int p = 1; p <= kLoopPictures; ++p) {
        auto* box = new platform::DrawPictureBox(this);
        box->setObjectName(QStringLiteral("picFK_%1").arg(p));
        box->setGeometry(platform::TwipsRect(kPictureLeft, kPictureTop, kPictureWidthTwips, kPictureHeightTwips));
        box->setUnits(platform::FigureUnits::user(0, 0, box->width() * platform::kTwipsPerPixel / kPictureUnitX,
                                                  box->height() * platform::kTwipsPerPixel / kPictureUnitY));
        box->setVisible(p == 1);
        pictures_[p] = box;
    }
    // The selection panel stays hidden until comSelect; raising it puts it above the page pictures
    // when it is shown.
    ui_->PicSelect->hide();
    ui_->PicSelect->raise();
    for (int i = 0; i < kLayerChecks; ++i) {
        checks_[i] = findChild<QCheckBox*>(QStringLiteral("chkYN_%1").arg(i));
        // A click writes straight into the shared state; the boxes themselves only mirror it
        // through ShowLayerChecks.
        connect(checks_[i], &QCheckBox::clicked, this, [this, i](bool checked) { state_.setChecked(i, checked); });
    }

    connect(ui_->comSelect, &QPushButton::clicked, this, [this] { selectionOpen(); });
    connect(ui_->comCloseS, &QPushButton::clicked, this, [this] { selectionClose(); });
    connect(ui_->comALL, &QPushButton::clicked, this, [this] {
        state_.selectAll(session_.caseData.NL);
        ShowLayerChecks();
    });
    connect(ui_->comSW, &QPushButton::clicked, this, [this] {
        state_.selectTargetsOnly(session_.caseData);
        ShowLayerChecks();
    });
    // The outer buttons scroll by a whole panel of checks, the inner ones by one layer; the state
    // gets the layer count NL with each step.
    const std::pair<QPushButton*, int> scrolls[] = {
        {ui_->comUP2, -kLayerChecks}, {ui_->comUP, -1}, {ui_->comDOWN, 1}, {ui_->comDOWN2, kLayerChecks}};
    for (const auto& [button, by] : scrolls)
        connect(button, &QPushButton::clicked, this, [this, by = by] {
            state_.scroll(by, session_.caseData.NL);
            ShowLayerChecks();
        });
    connect(ui_->comMAE, &QPushButton::clicked, this, [this] { previousPage(); });
    connect(ui_->comTUGI, &QPushButton::clicked, this, [this] { nextPage(); });
    connect(ui_->comPrint, &QPushButton::clicked, this, [this] { printPages(); });
    connect(ui_->comSave, &QPushButton::clicked, this, [this] { savePages(); });
    connect(ui_->comEND, &QPushButton::clicked, this, [this] {
        // The flag lets closeEvent accept only this close; clearing it afterwards keeps the close
        // box refused.
        unloading_ = true;
        if (auto* holder = qobject_cast<QMdiSubWindow*>(parentWidget())) holder->close();
        else close();
        unloading_ = false;
    });
}

frmViewSTR::~frmViewSTR() = default;

// A given box is used as it is; nullptr goes back to the window's own box, made only once and then
// reused.
void frmViewSTR::setMessageBox(platform::MessageBox* messages) {
    if (messages) {
        messages_ = messages;
        return;
    }
    if (!ownMessages_) ownMessages_ = std::make_unique<platform::QtMessageBox>(this);
    messages_ = ownMessages_.get();
}

// Returns nullptr outside 1..kLoopPictures, so slot 0 is never handed out.
platform::DrawPictureBox* frmViewSTR::picture(int page) const {
    return page >= 1 && page <= kLoopPictures ? pictures_[page] : nullptr;
}

QString frmViewSTR::status() const { return ui_->lblNEWS->text(); }

void frmViewSTR::setStatus(const std::string& text) {
    ui_->lblNEWS->setText(QString::fromStdString(text));
    // The label is resized to fit each new text.
    ui_->lblNEWS->adjustSize();
}

void frmViewSTR::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Drawing happens only on the first showing after the window is made or closed; showing it
    // again after a hide keeps the drawn pages.
    if (!ActivatedMark.empty()) return;
    ActivatedMark = "01";
    // Loading the window centres it: in the results frame's workspace, or on the screen.
    platform::CenterWindow(this);
    DrawAllPages();
}

void frmViewSTR::closeEvent(QCloseEvent* event) {
    // Only the close started by the "閉" button gets through; any other close request is ignored.
    if (!unloading_) {
        event->ignore();
        return;
    }
    event->accept();
    ActivatedMark.clear();  // the next showing draws the pages again
}

void frmViewSTR::ShowLayerChecks() {
    for (int i = 0; i < kLayerChecks; ++i) {
        // The caption, tick and visibility of box i come from the scroll offset and the selection
        // flags in the state.
        const LayerCheck k = LayerCheckOf(state_, session_.caseData, i);
        QCheckBox* box = checks_[i];
        box->setText(QString::fromStdString(k.caption));
        box->setChecked(k.checked);
        box->setVisible(k.visible);
    }
}

void frmViewSTR::selectionOpen() {
    // Opening the panel always scrolls back to the first layer.
    state_.RowOffset = 0;
    ui_->PicSelect->show();
    ui_->PicSelect->raise();
    ui_->PicSelect->setFocus();
    ShowLayerChecks();
}

void frmViewSTR::selectionClose() {
    // The ticks take effect only here: the list is rebuilt from the drawable layers before the
    // pages are drawn again.
    state_.rebuildList(DrawableLayers(session_.caseData, session_.results));
    ui_->PicSelect->hide();
    DrawAllPages();
}

void frmViewSTR::showPage(int page) {
    for (int p = 1; p <= kLoopPictures; ++p) pictures_[p]->setVisible(p == page);
}

void frmViewSTR::DrawAllPages() {
    // With an empty list nothing is redrawn, and the pictures keep what they showed before.
    if (state_.LoopCount == 0) return;
    platform::Hourglass wait;
    setStatus(kStatusLoading);
    state_.LoopPageCount = state_.pagesOfList();
    // The window goes back to page 1 before drawing, so a later page that the new list may no
    // longer fill does not stay on show.
    if (state_.LoopPage > 1) {
        state_.LoopPage = 1;
        showPage(1);
    }
    OutTarget = 0;
    LoopPanels panels(session_.caseData, session_.results);
    panels.OutTarget = 0;
    // Each page goes into its own picture, starting at 0.3 of the picture's scale width and 0.93
    // of its scale height.
    for (int p = 1; p <= state_.LoopPageCount; ++p) {
        setStatus(DrawingStatus(p));
        platform::DrawPictureBox* box = pictures_[p];
        box->clear();
        platform::ImageSurface& s = box->surface();
        s.setState(platform::DrawState{});
        s.setFontName(kLoopFace);
        panels.DrawPage(s, state_, p, 0.3 * box->scaleWidth(), 0.93 * box->scaleHeight());
    }
    state_.LoopPage = 1;
    showPage(1);
    setStatus(PageStatus(1, state_.LoopPageCount));
}

void frmViewSTR::previousPage() {
    // Page 1 is the lower bound; nextPage stops at LoopPageCount the same way.
    if (state_.LoopPage < 2) return;
    --state_.LoopPage;
    showPage(state_.LoopPage);
    setStatus(PageStatus(state_.LoopPage, state_.LoopPageCount));
}

void frmViewSTR::nextPage() {
    if (state_.LoopPage >= state_.LoopPageCount) return;
    ++state_.LoopPage;
    showPage(state_.LoopPage);
    setStatus(PageStatus(state_.LoopPage, state_.LoopPageCount));
}

void frmViewSTR::printPages() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(platform::PrintJobName(session_.caseData.CaseName, windowTitle().toStdString())));
    if (!choosePrinter || !choosePrinter(printer)) return;
    OutTarget = 1;
    // Printing sets LoopPage to each printed page, so the shown page is restored afterwards.
    const int keptPage = state_.LoopPage;
    bool ok = true;
    std::string failure;  // why the print failed, naming the printer or the file
    // the pages of the range chosen in the dialog
    const std::vector<int> pages = platform::PagesToPrint(printer, std::min(state_.LoopPageCount, state_.pagesOfList()));
    if (!pages.empty()) {
        platform::Hourglass wait;
        platform::PaperSurface paper(printer, platform::FigureUnits::millimetres());
        const platform::PaperSetup setup = PaperOf(printer);
        double widthTwips = 0, heightTwips = 0;
        platform::PaperSizeTwips(setup, widthTwips, heightTwips);
        ok = paper.begin(setup);
        paper.setFontName(kLoopFace);
        LoopPanels panels(session_.caseData, session_.results);
        panels.OutTarget = 1;
        // The loop stops at the first failed page, and a new page is started only between pages,
        // never after the last.
        for (std::size_t i = 0; ok && i < pages.size(); ++i) {
            const int p = pages[i];
            state_.LoopPage = p;
            setStatus(PrintingStatus(p));
            // Twips are turned into millimetres for the paper's units: a width of 11906 twips
            // gives 11906 / 56.69 = 210 mm, so the panels start 73.5 mm from the left.
            panels.DrawPage(paper, state_, p, 0.35 * widthTwips / kTwipsPerMm, 0.93 * heightTwips / kTwipsPerMm);
            if (i + 1 < pages.size()) ok = paper.newPage(setup);
        }
        // end() runs first, so a started job is always closed, even after a failed page, and a
        // failure of either counts.
        if (paper.active()) ok = paper.end() && ok;
        if (!ok) failure = paper.error();
    }
    state_.LoopPage = keptPage;
    OutTarget = 0;
    if (ok) {
        setStatus(kStatusPrinted);
        return;
    }
    // no status may say that the pages are still being printed
    setStatus(kStatusPrintFailed);
    messages_->inform(failure);
}

void frmViewSTR::savePages() {
    // Cancel stops before anything is written.
    if (!messages_->askOkCancel(kSaveQuestion)) {
        setStatus(kStatusSaveCancelled);
        return;
    }
    // With no export folder set, the files go to the program's current folder.
    const std::filesystem::path folder = exportFolder.empty() ? platform::CurrentFolder() : exportFolder;
    const text::FileResult r = WriteLoopExport(folder, state_, session_.caseData, session_.results);
    if (!r) {
        setStatus(kStatusSaveFailed);
        // The failure message names both export files with the note about kept files, since either
        // may have been left behind.
        messages_->inform(r.error + text::BracketedReason(r.why) + "\r\n" + text::KeptFileNote(folder / kLoopFileName) + "\r\n" +
                          text::KeptFileNote(folder / kPathFileName));
        return;
    }
    setStatus(kStatusSaved);
}

}  // namespace morv::histories
