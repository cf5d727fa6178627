// depth_view_window.cpp - frmResDep bound to DepthView.
#include "resultwin/depth_view_window.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include "platform/printer.h"
#include "platform/qt_dialogs.h"
#include "platform/windows.h"
#include "report/depth_plot_settings.h"

namespace morv::resultwin {

namespace {
// Twips to whole pixels, held to the sizes a widget can take (a length no number of pixels
// can hold is not cast into an int).
int Px(double twips) {
    const double px = std::round(twips / platform::kTwipsPerPixel);
    if (std::isnan(px)) return 0;
    return static_cast<int>(std::clamp(px, -double(QWIDGETSIZE_MAX), double(QWIDGETSIZE_MAX)));
}

// The printer of the system, chosen in the print dialog, with the sheet of the figure.
std::unique_ptr<QPagedPaintDevice> AskPrinter(const platform::PaperSetup& paper, QWidget* parent) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!platform::ShowPrintDialog(*printer, parent, {1, [paper](int) { return paper; }})) return nullptr;
    return printer;
}
}  // namespace

PicturePanel::PicturePanel(int item, QWidget* parent) : platform::DrawPictureBox(parent), item_(item) {
    setObjectName(QString::fromUtf8(report::PlotItemOf(item).panel.data(),
                                    static_cast<int>(report::PlotItemOf(item).panel.size())));
}

platform::ImageSurface& PicturePanel::clearTo(PanelSize size) {
    resize(std::max(1, Px(size.width)), std::max(1, Px(size.height)));
    size_ = size;
    clear();
    return surface();
}

void PicturePanel::mousePressEvent(QMouseEvent*) { Q_EMIT pressed(item_); }
void PicturePanel::mouseReleaseEvent(QMouseEvent* e) {
    Q_EMIT released(item_, e->position().x() * platform::kTwipsPerPixel);
}
void PicturePanel::mouseDoubleClickEvent(QMouseEvent*) { Q_EMIT doubleClicked(item_); }

FrmResDep::FrmResDep(DepthSources sources, QWidget* parent) : QMainWindow(parent), view_(sources) {
    setObjectName("frmResDep");
    setWindowTitle(QStringLiteral("最大応答値深度分布"));
    setFont(platform::DesignFont(kViewFont, 9));
    platform::RefuseCloseBox(this);
    QMenu* file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ"));
    file->setObjectName("menFile");
    menScaleDep_ = file->addAction(QStringLiteral("深度スケール"));
    menScaleDep_->setObjectName("menScaleDep");
    menPrint_ = file->addAction(QStringLiteral("印刷"));
    menPrint_->setObjectName("menPrint");
    menClose_ = file->addAction(QStringLiteral("閉じる"));
    menClose_->setObjectName("menClose");
    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集"));
    edit->setObjectName("menEdit");
    file->installEventFilter(this);
    edit->installEventFilter(this);
    menSelectV_ = edit->addAction(QStringLiteral("表示項目の設定"));
    menSelectV_->setObjectName("menSelectV");
    connect(menScaleDep_, &QAction::triggered, this, [this] {
        if (showDepthScale) showDepthScale();
    });
    connect(menPrint_, &QAction::triggered, this, &FrmResDep::printFigure);
    connect(menClose_, &QAction::triggered, this, [this] {
        if (QWidget* holder = parentWidget()) holder->hide();
        else hide();
    });
    connect(menSelectV_, &QAction::triggered, this, [this] {
        auto& current = view_.sources().items.ItemCurrent;
        if (current == 0) current = 1;
        if (showAxisSettings) showAxisSettings();
    });

    canvas_ = new QWidget(this);
    canvas_->setObjectName("canvas");
    canvas_->setAutoFillBackground(true);
    QPalette pal = canvas_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    canvas_->setPalette(pal);
    setCentralWidget(canvas_);
    for (int item = 1; item <= report::PlotItemSettings::kItems; ++item) {
        auto* p = new PicturePanel(item, canvas_);
        panels_[static_cast<std::size_t>(item)] = p;
        connect(p, &PicturePanel::pressed, this, &FrmResDep::onPressed);
        connect(p, &PicturePanel::released, this, &FrmResDep::onReleased);
        connect(p, &PicturePanel::doubleClicked, this, &FrmResDep::onDoubleClicked);
    }
    reportFailure = [this](const std::string& text) {
        platform::QtMessageBox(this).inform(text, windowTitle().toStdString());
    };
    printerFor = [this](const platform::PaperSetup& paper) { return AskPrinter(paper, this); };
    view_.Load();
    canvas_->setMinimumSize(Px(kViewWidthTwips), Px(view_.WindowHeightTwips()));
}

FrmResDep::~FrmResDep() = default;

bool FrmResDep::event(QEvent* e) {
    // The keys of a child window of the frame's workspace go to its holder, which has no
    // control of the view's own: the view listens there, and to the frame's menus.
    if (e->type() == QEvent::ParentChange) {
        if (holder_) holder_->removeEventFilter(this);
        holder_ = parentWidget();
        if (holder_) holder_->installEventFilter(this);
        if (QMenuBar* frameBar = this->frameBar())
            for (QAction* title : frameBar->actions())
                if (title->menu()) title->menu()->installEventFilter(this);
    }
    return QMainWindow::event(e);
}

QMenuBar* FrmResDep::frameBar() const {
    const auto* area = holder_ ? qobject_cast<const QMdiSubWindow*>(holder_.data()) : nullptr;
    auto* frame = area && area->mdiArea() ? qobject_cast<QMainWindow*>(area->mdiArea()->window()) : nullptr;
    return frame ? frame->menuBar() : nullptr;
}

bool FrmResDep::hasTheKeys() const {
    const auto* holder = holder_ ? qobject_cast<const QMdiSubWindow*>(holder_.data()) : nullptr;
    return holder && holder->mdiArea() && holder->mdiArea()->currentSubWindow() == holder;
}

// Opens the bar's menu at `index` (the last one for -1) with the keys in it.
static void OpenByKeys(QMenuBar* bar, int index) {
    QList<QAction*> titles;
    for (QAction* a : bar->actions())
        if (a->menu() && a->isVisible()) titles << a;
    if (titles.isEmpty()) return;
    bar->setFocus(Qt::MenuBarFocusReason);
    bar->setActiveAction(index < 0 ? titles.last() : titles[std::min<qsizetype>(index, titles.size() - 1)]);
}

bool FrmResDep::eventFilter(QObject* watched, QEvent* e) {
    // Alt pressed and let go alone while the view has the keys opens the view's own menu bar,
    // as Alt opens a window's bar; the frame's bar, which Alt took alone, holds none of the
    // view's menus, and so the depth scale, the print, the axis settings and the close were
    // for the mouse only.
    if (watched == holder_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        const auto* k = static_cast<const QKeyEvent*>(e);
        if (e->type() == QEvent::KeyPress) {
            altAlone_ = k->key() == Qt::Key_Alt;
        } else if (k->key() == Qt::Key_Alt && altAlone_) {
            altAlone_ = false;
            // once the frame's bar has taken the key, which it does first
            QMetaObject::invokeMethod(this, [this] {
                if (menuBar()->isVisible()) OpenByKeys(menuBar(), 0);
            }, Qt::QueuedConnection);
        }
    }
    // The view's bar and the frame's are one row for the arrows while the view has the keys:
    // Right past the last menu of one opens the first of the other, Left before the first the
    // last of the other, so that the frame's commands stay in reach of the keys.
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu && e->type() == QEvent::KeyPress && hasTheKeys()) {
        const int key = static_cast<const QKeyEvent*>(e)->key();
        const bool right = key == Qt::Key_Right, left = key == Qt::Key_Left;
        QMenuBar* own = menuBar();
        QMenuBar* frame = frameBar();
        if ((right || left) && frame && !(right && menu->activeAction() && menu->activeAction()->menu())) {
            QMenuBar* from = own->actions().contains(menu->menuAction()) ? own : frame;
            QList<QAction*> titles;
            for (QAction* a : from->actions())
                if (a->menu() && a->isVisible()) titles << a;
            const qsizetype at = titles.indexOf(menu->menuAction());
            if (at >= 0 && ((right && at == titles.size() - 1) || (left && at == 0))) {
                QMenuBar* to = from == own ? frame : own;
                menu->close();
                QMetaObject::invokeMethod(this, [to, right] { OpenByKeys(to, right ? 0 : -1); }, Qt::QueuedConnection);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

platform::DrawSurface& FrmResDep::pictureFor(int item, PanelSize size) {
    return panel(item)->clearTo(size);
}

void FrmResDep::activateView() {
    menPrint_->setVisible(true);
    view_.Activate([this](int item, PanelSize size) -> platform::DrawSurface& {
        return pictureFor(item, size);
    });
    canvas_->setMinimumSize(Px(kViewWidthTwips), Px(view_.WindowHeightTwips()));
    placePanels();
    // The window takes the height of the depth axis in this same activation; in the results
    // frame it stays whole in the workspace, maximised or minimised as it was.
    platform::FitToContents(this);
}

void FrmResDep::placePanels() {
    for (int item = 1; item <= report::PlotItemSettings::kItems; ++item) {
        PicturePanel* p = panel(item);
        p->move(Px(view_.Left(item)), Px(kPanelTopTwips));
        p->setVisible(!view_.Hidden(item));
    }
}

void FrmResDep::onPressed(int item) {
    PicturePanel* p = panel(item);
    DepthFigure::DrawSelectionBox(p->surface(), p->panelSize(), platform::StandardColor(9));
}

void FrmResDep::onReleased(int item, double xTwips) {
    PicturePanel* p = panel(item);
    DepthFigure::DrawSelectionBox(p->surface(), p->panelSize(), platform::StandardColor(0));
    view_.MovePanel(xTwips, item);
    if (item == 1) {
        view_.RedrawPanel(1, [this](int i, PanelSize size) -> platform::DrawSurface& {
            return pictureFor(i, size);
        });
    }
    placePanels();
}

void FrmResDep::onDoubleClicked(int item) {
    view_.sources().items.ItemCurrent = static_cast<std::int16_t>(item);
    if (showAxisSettings) showAxisSettings();
}

void FrmResDep::printFigure() {
    if (!printerFor) return;
    std::unique_ptr<QPagedPaintDevice> device = printerFor(view_.PrintPaper());
    if (!device) return;
    if (auto* printer = dynamic_cast<QPrinter*>(device.get()))
        printer->setDocName(QString::fromStdString(
            platform::PrintJobName(view_.sources().caseData.CaseName, windowTitle().toStdString())));
    std::string error;
    if (!PrintFigureOn(view_, *device, &error) && reportFailure)
        reportFailure(error);
}

}  // namespace morv::resultwin
