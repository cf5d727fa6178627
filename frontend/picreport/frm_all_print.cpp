// frm_all_print.cpp - the picture-box report window.
#include "picreport/frm_all_print.h"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>

#include "platform/draw_painter.h"
#include "platform/draw_picture_box.h"
#include "platform/printer.h"
#include "platform/qt_dialogs.h"
#include "platform/windows.h"
#include "ui_frm_all_print.h"

namespace morv::picreport {

namespace {
// All 38 picture boxes are placed at this one corner of the window, in twips, so showing a page
// means hiding one box and showing another.
constexpr int kPictureLeft = 480, kPictureTop = 990;  // twips
}

frmAllPrint::frmAllPrint(app::Session& session, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frmAllPrint>()), session_(session), report_(session), nav_(PicPages{}) {
    ui_->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFont(platform::DesignFont(kReportFace, 9));
    ui_->lblPage->setFont(platform::DesignFont(kReportFace, 9.75));
    setFixedSize(platform::TwipsToPixels(10080), platform::TwipsToPixels(10275));
    platform::RefuseCloseBox(this);
    platform::CenterWindow(this);
    // The dialog is offered LastPicPage + 1 pages numbered from 1, so its page p takes the paper
    // of picture page p - 1.
    choosePrinter = [this](QPrinter& printer) {
        return platform::ShowPrintDialog(printer, this, {report_.pages().LastPicPage + 1,
                                                         [this](int page) { return report_.PaperOf(page - 1); }});
    };
    // With nullptr this creates the window's own QtMessageBox, so messages_ is never null when
    // printOut reports a failure.
    setMessageBox(nullptr);

    // Load: the report's defaults, then every page into its own picture box.
    report_.Load();
    // PicNavigator keeps its own copy of the page counts, so it must be rebuilt after Load; the
    // copy made before Load holds zeros.
    nav_ = PicNavigator(report_.pages());
    {
        platform::Hourglass wait;
        // Every box is created, but only pages 0..LastPicPage are drawn; the boxes past the last
        // page stay empty and are never shown by the buttons.
        for (int k = 0; k < kPicPages; ++k) {
            const PictureSetup setup = report_.PictureOf(k);
            auto* box = new platform::DrawPictureBox(this);
            box->setObjectName(QStringLiteral("PicResult_%1").arg(k));
            box->setGeometry(platform::TwipsRect(kPictureLeft, kPictureTop, setup.widthTwips, setup.heightTwips));
            box->setUnits(setup.units);
            // Only box 0 starts visible, matching ShownPicPage 0 of the new navigator.
            box->setVisible(k == 0);
            pictures_[k] = box;
            if (k <= report_.pages().LastPicPage) report_.DrawPicture(k, box->surface());
        }
    }
    ui_->lblPage->setText(QString::fromStdString(nav_.label()));
    ui_->lblPage->adjustSize();

    connect(ui_->comBefore, &QPushButton::clicked, this, [this] {
        if (const auto k = nav_.Before()) showPicPage(*k);
    });
    connect(ui_->comNext, &QPushButton::clicked, this, [this] {
        if (const auto k = nav_.Next()) showPicPage(*k);
    });
    connect(ui_->comDep, &QPushButton::clicked, this, [this] { showPicPage(nav_.Dep()); });
    connect(ui_->comSTR, &QPushButton::clicked, this, [this] { showPicPage(nav_.Str()); });
    connect(ui_->comWave, &QPushButton::clicked, this, [this] { showPicPage(nav_.Wave()); });
    connect(ui_->comPrintOut, &QPushButton::clicked, this, [this] { printOut(); });
    connect(ui_->comClose, &QPushButton::clicked, this, [this] { platform::CloseWindow(this); });
}

frmAllPrint::~frmAllPrint() = default;

void frmAllPrint::setMessageBox(platform::MessageBox* messages) {
    // The own box is made at most once and kept even when a caller's box replaces it, so a later
    // nullptr returns to it.
    if (!messages && !ownMessages_) ownMessages_ = std::make_unique<platform::QtMessageBox>(this);
    messages_ = messages ? messages : ownMessages_.get();
}

platform::DrawPictureBox* frmAllPrint::picture(int k) const { return k >= 0 && k < kPicPages ? pictures_[k] : nullptr; }

QString frmAllPrint::pageLabel() const { return ui_->lblPage->text(); }

void frmAllPrint::showPicPage(int k) {
    // The page still recorded in nav_ is hidden before ShownPicPage changes, so exactly one box
    // stays visible.
    pictures_[nav_.ShownPicPage]->setVisible(false);
    nav_.ShownPicPage = k;
    pictures_[k]->setVisible(true);
    ui_->lblPage->setText(QString::fromStdString(nav_.label()));
    ui_->lblPage->adjustSize();
}

// Every page, or the range of pages chosen in the dialog, on the chosen printer; a cancelled
// dialog ends the command without a message, a print that fails says why.
void frmAllPrint::printOut() {
    QPrinter printer(QPrinter::HighResolution);
    // Cleared before the dialog, so a cancelled dialog leaves lastPrintOk() false.
    lastPrintOk_ = false;
    printer.setDocName(QString::fromStdString(platform::PrintJobName(session_.caseData.CaseName, windowTitle().toStdString())));
    if (!choosePrinter || !choosePrinter(printer)) return;
    platform::PaperSurface paper(printer, platform::FigureUnits::millimetres());
    {
        platform::Hourglass wait;
        PaperSheets sheets(paper);
        // The Hourglass lives only for this block, so it has ended before any failure message is
        // shown.
        lastPrintOk_ = report_.Print(sheets, platform::PagesToPrint(printer, report_.pages().LastPicPage + 1));
    }
    if (!lastPrintOk_) messages_->inform(paper.error());
}

}  // namespace morv::picreport
