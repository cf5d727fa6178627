// frm_view_wave.cpp - the time-history viewer window bound to its menus and its picture.
#include "histories/frm_view_wave.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>

#include <filesystem>

#include "app/form_setup.h"
#include "histories/frm_wformat.h"
#include "platform/documents_folder.h"
#include "platform/draw_picture_box.h"
#include "platform/printer.h"
#include "platform/windows.h"
#include "text/text_file.h"
#include "ui_frm_view_wave.h"

namespace morv::histories {

namespace {

// Outer frame of a child window around its client area, in pixels.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 31;
// The window's caption without its page, as a print job's name.
constexpr const char* kJobCaption = "時刻歴波形";

}  // namespace

DevicePaper::DevicePaper(QPagedPaintDevice& device) : surface_(device, platform::FigureUnits::millimetres()) {}

bool DevicePaper::startPage(bool landscape) {
    const platform::PaperSetup paper{9, landscape};
    if (!started_) {
        started_ = true;
        return surface_.begin(paper);
    }
    return surface_.newPage(paper);
}

bool DevicePaper::end() { return started_ ? surface_.end() : true; }

FrmViewWave::FrmViewWave(WaveViewer& viewer, const app::CaseData& caseData, report::WavePagePlan& plan,
                         platform::MessageBox& messages, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::frmViewWave>()), viewer_(viewer), case_(caseData), plan_(plan),
      messages_(messages) {
    ui_->setupUi(this);
    app::UseDesignNames(this);
    setFont(platform::DesignFont("ＭＳ ゴシック", 9));
    // A title, the window menu and the close box, no minimise or maximise button; the results
    // frame gives its holder of the window the same buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    platform::RefuseCloseBox(this);
    viewer_.CurPage = 1;
    fitPicture(LayoutOf(1));
    makePrinter = [] {
        auto printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        return std::unique_ptr<QPagedPaintDevice>(std::move(printer));
    };
    connect(ui_->menWFormat, &QAction::triggered, this, &FrmViewWave::showPlanEditor);
    connect(ui_->menPlot, &QAction::triggered, this, &FrmViewWave::printAllPages);
    connect(ui_->menSave, &QAction::triggered, this, &FrmViewWave::saveShownPage);
    connect(ui_->menPre, &QAction::triggered, this, &FrmViewWave::previousPage);
    connect(ui_->menNext, &QAction::triggered, this, &FrmViewWave::nextPage);
    connect(ui_->menClose, &QAction::triggered, this, [this] {
        if (auto* holder = qobject_cast<QMdiSubWindow*>(parentWidget())) holder->hide();
        else hide();
    });
}

FrmViewWave::~FrmViewWave() {
    viewer_.ViewStage = 1;
    if (editor_) {
        editor_->unloaded = nullptr;
        delete editor_.data();
    }
}

FrmWFormat* FrmViewWave::planEditor() const { return editor_; }

void FrmViewWave::activateView() {
    // Waiting for its editor, the viewer takes no input: the editor comes up in its place, in
    // front (restored when minimised).
    if (editor_) {
        platform::ShowInWorkspace(editor_);
        return;
    }
    switch (viewer_.ViewStage) {
        case 0:
            viewer_.ViewStage = 1;
            showPlanEditor();
            break;
        case 1: {
            viewer_.CurPage = 1;
            platform::Hourglass busy;
            viewer_.DrawPage(*this);
            viewer_.ViewStage = 2;
            break;
        }
        default:
            break;
    }
}

void FrmViewWave::showPlanEditor() {
    viewer_.ViewStage = 1;
    if (!editor_) {
        editor_ = new FrmWFormat(case_, plan_);
        editor_->unloaded = [this] { editorUnloaded(); };
        auto* holder = qobject_cast<QMdiSubWindow*>(parentWidget());
        QMdiArea* area = holder ? holder->mdiArea() : nullptr;
        // A child window of the same frame, in front of the viewer; otherwise a window of its own.
        if (QMdiSubWindow* sub = platform::AddToWorkspace(area, editor_)) sub->adjustSize();
        platform::CenterWindow(editor_);
        platform::ShowInWorkspace(editor_);
    }
    setEnabled(false);
}

void FrmViewWave::editorUnloaded() {
    editor_ = nullptr;
    setEnabled(true);
    // In the frame's workspace the child that was current before the editor takes its place
    // (the viewer, when it opened the editor), and the viewer draws page 1 at its activation.
    // A window of its own is shown and drawn at once.
    if (qobject_cast<QMdiSubWindow*>(parentWidget())) return;
    if (isVisible()) platform::ShowInWorkspace(this);
    activateView();
}

void FrmViewWave::previousPage() {
    platform::Hourglass busy;
    viewer_.PreviousPage(*this);
}

void FrmViewWave::nextPage() {
    platform::Hourglass busy;
    viewer_.NextPage(*this);
}

void FrmViewWave::printAllPages() {
    if (!makePrinter) return;
    std::unique_ptr<QPagedPaintDevice> device = makePrinter();
    if (!device) return;
    if (auto* printer = dynamic_cast<QPrinter*>(device.get()))
        printer->setDocName(QString::fromStdString(platform::PrintJobName(case_.CaseName, kJobCaption)));
    DevicePaper paper(*device);
    bool printed = false;
    {
        platform::Hourglass busy;
        printed = viewer_.PrintAllPages(paper);
    }
    if (!printed) messages_.inform(paper.error());
}

void FrmViewWave::saveShownPage() {
    const std::filesystem::path folder = platform::CurrentFolder();
    const std::filesystem::path file = folder / "wave.out";
    messages_.inform(folder.string() + std::string(1, std::filesystem::path::preferred_separator) +
                     "wave.out に波形ファイルを保存します");
    if (const text::FileResult r = viewer_.WriteShownPage(file); !r) {
        messages_.inform(file.string() + "\r\nに波形ファイルを書き込めませんでした" + text::BracketedReason(r.why) + "\r\n" +
                         text::KeptFileNote(file));
    }
}

QImage FrmViewWave::picture() { return ui_->picWave->image(); }

void FrmViewWave::fitPicture(const PageLayout& layout) {
    pictureLayout_ = layout;
    // The window's own menu bar takes its height from the picture; in the frame the menus stand
    // in the frame's bar.
    const int bar = ui_->menuBar->isHidden() ? 0 : ui_->menuBar->sizeHint().height();
    ui_->picWave->setFixedSize(platform::TwipsToPixels(layout.windowWidthTwips) - kFrameWidth,
                               platform::TwipsToPixels(layout.windowHeightTwips) - kFrameHeight - bar);
    // turned to another orientation: whole in the workspace where it has the room
    platform::FitToContents(this);
}

void FrmViewWave::startPage(const PageLayout& layout) {
    fitPicture(layout);
    ui_->picWave->surface();  // takes the new size
    ui_->picWave->setUnits(platform::FigureUnits::user(0, 0, layout.width, layout.height));
    ui_->picWave->clear();
}

platform::DrawSurface& FrmViewWave::surface() { return ui_->picWave->surface(); }

void FrmViewWave::setCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
    if (auto* holder = qobject_cast<QMdiSubWindow*>(parentWidget())) holder->setWindowTitle(windowTitle());
}

bool FrmViewWave::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && isWindow()) activateView();
    // Loading the window centres it: its first showing, in the frame's workspace or on the screen.
    if (e->type() == QEvent::Show && !centred_) {
        centred_ = true;
        platform::CenterWindow(this);
    }
    // The holder is joined as soon as the workspace takes the window in, before it is shown
    // and activated there for the first time.
    if (e->type() == QEvent::ParentChange) hookHolder();
    return QMainWindow::event(e);
}

void FrmViewWave::hookHolder() {
    auto* holder = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!holder || holder == hookedHolder_) return;
    hookedHolder_ = holder;
    // The menus stand in the frame's menu bar while the viewer is the frame's active child
    // window; the picture takes the height of its own bar.
    platform::ShowMenusInFrame(ui_->menuBar, holder);
    fitPicture(pictureLayout_);
    // The activation runs once the workspace has finished activating the holder: the editor it
    // may open must become the active child after the viewer, not before it.
    connect(holder, &QMdiSubWindow::aboutToActivate, this,
            [this] { QMetaObject::invokeMethod(this, &FrmViewWave::activateView, Qt::QueuedConnection); });
}

void FrmViewWave::mouseDoubleClickEvent(QMouseEvent* e) {
    QMainWindow::mouseDoubleClickEvent(e);
    showPlanEditor();
}

}  // namespace morv::histories
