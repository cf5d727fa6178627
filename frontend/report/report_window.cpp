// report_window.cpp - binding of the result report window.
#include "report/report_window.h"

#include <QEvent>
#include <QResizeEvent>

#include "platform/preview_view.h"
#include "platform/printer.h"
#include "platform/windows.h"
#include "ui_report_window.h"

namespace morv::report {

namespace {
// Sizes of the design in twips: the window as loaded, its smallest size, the preview's margins.
constexpr int kLoadWidth = 7400, kLoadHeight = 8500;
constexpr int kMinWidth = 7000, kMinHeight = 6000;
// Preview placement in twips: it starts 150 from the left and 600 from the top, is 300 narrower
// than the window and 750 lower; for the 7400 × 8500 load size that is a 7100 × 7750 area,
// converted to pixels.
constexpr int kPreviewTop = 600, kPreviewLeft = 150, kPreviewBottom = 150, kPreviewSides = 300, kCloseRight = 150;
}  // namespace

ReportWindow::ReportWindow(ReportSources sources, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmAllvsPrint>()), report_(sources) {
    ui_->setupUi(this);
    setFont(platform::DesignFont("ＭＳ ゴシック", 9));
    report_.Load();
    ui_->VSPrinter1->setDocument(&doc_);
    // The PDF folder, job name and PDF name are callbacks, so the preview reads the case's folder,
    // name and window title when it prints or exports, not when the window is built.
    ui_->VSPrinter1->pdfFolder = [&c = sources.caseData] { return c.DataFolder; };
    ui_->VSPrinter1->jobName = [this, &c = sources.caseData] {
        return platform::PrintJobName(c.CaseName, windowTitle().toStdString());
    };
    // With no case name the suggested PDF name is empty rather than ".pdf".
    ui_->VSPrinter1->pdfName = [&c = sources.caseData] { return c.CaseName.empty() ? std::string() : c.CaseName + ".pdf"; };
    setMinimumSize(platform::TwipsToPixels(kMinWidth), platform::TwipsToPixels(kMinHeight));
    resize(platform::TwipsToPixels(kLoadWidth), platform::TwipsToPixels(kLoadHeight));
    platform::CenterWindow(this);
    platform::RefuseCloseBox(this);
    // Each button asks `report_.pages()` for its page at click time, so after a rebuild it jumps
    // to the page of the new document.
    connect(ui_->comDep, &QPushButton::clicked, this, [this] { showGroupPage(report_.pages().depthButtonPage()); });
    connect(ui_->comSTR, &QPushButton::clicked, this, [this] { showGroupPage(report_.pages().loopButtonPage()); });
    connect(ui_->comWave, &QPushButton::clicked, this, [this] { showGroupPage(report_.pages().waveButtonPage()); });
    connect(ui_->comClose, &QPushButton::clicked, this, [this] { platform::CloseWindow(this); });
}

// The document is detached here because `doc_` is declared after `ui_`, so it is destroyed before
// the preview that still points at it.
ReportWindow::~ReportWindow() { ui_->VSPrinter1->setDocument(nullptr); }

app::StepWindowOpener ReportWindow::opener() {
    return [](const app::StepWindowContext& ctx) -> QWidget* {
        app::Session& s = ctx.session;
        return new ReportWindow({s.caseData, s.results, s.plotItems, s.depth, s.wavePlan});
    };
}

platform::PreviewView* ReportWindow::preview() const { return ui_->VSPrinter1; }

void ReportWindow::BuildReport() {
    platform::Hourglass hourglass;
    // `Hourglass` lives until the build returns.
    report_.BuildReport(doc_);  // the preview draws the shown page when the document is closed
}

void ReportWindow::Refresh() {
    // A document that is not stale is left untouched, so the preview keeps the page being viewed.
    if (report_.Stale()) BuildReport();
}

void ReportWindow::showGroupPage(int page) { ui_->VSPrinter1->showPage(page); }

bool ReportWindow::event(QEvent* e) {
    // The base class handles the event first and its result is returned unchanged; activation only
    // adds the refresh.
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate) Refresh();
    return handled;
}

void ReportWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int w = width(), h = height();
    // `std::max` keeps the size at 0 when the window is smaller than the margins.
    ui_->VSPrinter1->setGeometry(platform::TwipsToPixels(kPreviewLeft), platform::TwipsToPixels(kPreviewTop),
                                 std::max(0, w - platform::TwipsToPixels(kPreviewSides)),
                                 std::max(0, h - platform::TwipsToPixels(kPreviewTop + kPreviewBottom)));
    QPushButton* close = ui_->comClose;
    // The close button keeps 150 twips from the right edge and stays on the row of `comWave`.
    close->move(w - platform::TwipsToPixels(kCloseRight) - close->width(), ui_->comWave->y());
}

}  // namespace morv::report
