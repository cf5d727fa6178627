// windows.cpp - centring, a child window's menus in its frame's bar, close-box refusal,
// hourglass pointer, fonts and twips.
#include "platform/windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace morv::platform {

int TwipsToPixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

namespace {

// How the IPA faces are drawn on screen, by size in pixels, always with grey levels:
// - 12 to 16 pixels, the windows' text (the dialogs' 9 pt is 12 pixels; the report's preview
//   and the picture boxes reach these sizes too): fitted to the pixel grid by FreeType's stem
//   fitting. Left to the outlines, the stems of narrow half-width letters fall between pixels and
//   run together: "m" of the fixed Gothic face at 9 pt becomes a grey block.
// - 7.5 to 11.5 pixels, the report's text at 75 % and 100 % and small figures in picture boxes:
//   the outlines as on paper. Fitted, "." hangs below the digits' line, where it reads as ",",
//   and "8" comes out as "6" or "0" ("1.80" reads "1,60"); unfitted they keep their shapes.
// - other sizes: as the system draws them (vertical fitting only, which keeps them apart).
// Without grey levels, as the faces' grid-fitting table asks from 9 to 16 pixels, the fitted
// digits misread in the same way, so only menu bars draw so: their titles, such as "ﾌｧｲﾙ" in
// half-width katakana, carry no digits and have thin strokes that grey levels fade.
void FitWindowTextToThePixelGrid() {
    static const bool ruleLoaded = [] {
        static const char kRule[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="family" compare="contains"><string>IPA</string></test>
    <test name="pixelsize" compare="more_eq"><double>7.5</double></test>
    <test name="pixelsize" compare="less"><double>11.5</double></test>
    <edit name="hintstyle" mode="assign"><const>hintnone</const></edit>
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
  </match>
  <match target="font">
    <test name="family" compare="contains"><string>IPA</string></test>
    <test name="pixelsize" compare="more_eq"><double>11.5</double></test>
    <test name="pixelsize" compare="less_eq"><double>16.5</double></test>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="autohint" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
  </match>
</fontconfig>
)";
        FcConfig* config = FcConfigGetCurrent();
        return config && FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRule), FcFalse);
    }();
    (void)ruleLoaded;
    // Once per application: menu bars take their font's style (no grey levels) from here, its
    // face and size from their window.
    static const QCoreApplication* menuFontsOf = nullptr;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && menuFontsOf != QCoreApplication::instance()) {
        menuFontsOf = QCoreApplication::instance();
        QFont menuFont = QApplication::font("QMenuBar");
        menuFont.setStyleStrategy(QFont::StyleStrategy(menuFont.styleStrategy() | QFont::NoAntialias));
        QApplication::setFont(menuFont, "QMenuBar");
    }
}

}  // namespace

QString FontFamilyFor(std::string_view face) {
    FitWindowTextToThePixelGrid();
    struct Face {
        std::string_view design;
        const char* installed;
    };
    static const Face kFaces[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"ＭＳ 明朝", "IPAMincho"},
    };
    for (const Face& f : kFaces)
        if (f.design == face) return QString::fromLatin1(f.installed);
    return QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
}

QFont DesignFont(std::string_view face, double points, bool bold) {
    QFont f(FontFamilyFor(face));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 4.0 / 3.0))));
    f.setBold(bold);
    return f;
}

namespace {

// The workspace holder of a child window of a frame: the window itself or its parent.
QMdiSubWindow* HolderOf(QWidget* window) {
    if (auto* holder = qobject_cast<QMdiSubWindow*>(window)) return holder;
    return qobject_cast<QMdiSubWindow*>(window->parentWidget());
}

// A shown, usable dialog of the window: a window of its own whose owner is `window`.
QWidget* OpenDialogOf(const QWidget& window) {
    const QWindow* owner = window.windowHandle();
    if (!owner) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible() && w->isEnabled() && w->windowHandle() &&
            w->windowHandle()->transientParent() == owner)
            return w;
    return nullptr;
}

}  // namespace

void CenterWindow(QWidget* window) {
    if (!window) return;
    if (QMdiSubWindow* holder = HolderOf(window)) {
        // A holder's place is in the coordinates of the workspace's visible part; a minimised
        // or maximised one keeps the place of its state.
        if (holder->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
        if (QMdiArea* area = holder->mdiArea()) {
            const QSize room = area->viewport()->size();
            holder->move(std::max(0, (room.width() - holder->width()) / 2),
                         std::max(0, (room.height() - holder->height()) / 2));
        }
        return;
    }
    if (!window->isWindow()) return;  // a part of another window stays where its window has it
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    // a window larger than the screen keeps its title bar and left edge on it
    window->move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

void StandAlone(QWidget* window) {
    if (!window || !window->isWindow() || !window->parentWidget()) return;
    window->winId();  // the window system's window, which Qt made its parent's dialog
    if (QWindow* handle = window->windowHandle()) handle->setTransientParent(nullptr);
}

QStyleOptionTitleBar TitleBarOf(const QMdiSubWindow& holder) {
    QStyleOptionTitleBar bar;
    bar.initFrom(&holder);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = holder.windowFlags();
    bar.titleBarState = holder.windowState();
    bar.text = holder.windowTitle();
    bar.icon = holder.windowIcon();
    const QMdiArea* area = holder.mdiArea();
    if (holder.isActiveWindow() && area && area->activeSubWindow() == &holder) bar.state |= QStyle::State_Active;
    bar.rect = QRect(0, 0, holder.width(), holder.style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &holder));
    return bar;
}

namespace {

bool CanMaximise(const QMdiSubWindow* holder) { return holder->windowFlags() & Qt::WindowMaximizeButtonHint; }

constexpr Qt::WindowStates kMinMax = Qt::WindowMinimized | Qt::WindowMaximized;

// The part of a holder's title bar at a point in the holder: a button, the title, or none.
QStyle::SubControl TitleBarPart(const QMdiSubWindow& holder, const QPoint& at) {
    const QStyleOptionTitleBar bar = TitleBarOf(holder);
    return holder.style()->hitTestComplexControl(QStyle::CC_TitleBar, &bar, at, &holder);
}

// Set on a holder whose contents changed their size while it was minimised or maximised.
constexpr const char* kFitWhenRestored = "morvFitWhenRestored";
// Set on a holder once it has been shown.
constexpr const char* kShownBefore = "morvShownBefore";
// Set on a maximised holder restored because a child that cannot maximise came in front of it:
// it is maximised again when it is the current child again.
constexpr const char* kMaximiseWhenCurrent = "morvMaximiseWhenCurrent";

// A holder shown maximised: not hidden, not an icon (one minimised from maximised keeps the
// maximised state beside the minimised one).
bool ShownMaximised(const QMdiSubWindow* holder) {
    return holder->isVisible() && (holder->windowState() & kMinMax) == Qt::WindowMaximized;
}

// Maximises a holder as the one maximised child of its workspace, as the workspace passes the
// maximised state on to the child it activates: a child maximised beside it is restored first,
// so that the frame's bar has the buttons and the caption of the one in front.
void MaximiseAlone(QMdiSubWindow* holder, const QMdiArea& area) {
    for (QMdiSubWindow* other : area.subWindowList())
        if (other != holder && other->isMaximized()) other->showNormal();
    holder->showMaximized();
}

// Moves a holder back by what it reaches past the workspace's visible part, but never above or
// left of the corner.
void KeepWhole(QMdiSubWindow* holder, const QMdiArea& area) {
    const QSize room = area.viewport()->size();
    const QPoint at = holder->pos();
    const QPoint whole(std::max(0, std::min(at.x(), room.width() - holder->width())),
                       std::max(0, std::min(at.y(), room.height() - holder->height())));
    if (whole != at) holder->move(whole);
}

// A holder in its normal state takes the size of its contents and, when that changed its size,
// stays whole in the workspace.
void FitHolder(QMdiSubWindow* holder, const QMdiArea& area) {
    if (holder->layout()) holder->layout()->activate();
    const QSize was = holder->size();
    holder->adjustSize();
    if (holder->size() != was) KeepWhole(holder, area);
}

// What the workspace does with one of its holders beyond what QMdiArea does by itself.
class WorkspaceChild : public QObject {
public:
    explicit WorkspaceChild(QMdiSubWindow* holder) : QObject(holder), holder_(holder) {
        holder->installEventFilter(this);
        connect(holder, &QMdiSubWindow::windowStateChanged, this, &WorkspaceChild::stateChanged);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Events also come in while the holder is taken down, when it is no longer a holder: it
        // is asked what it is before it is asked for its workspace.
        if (watched != holder_ || !qobject_cast<QMdiSubWindow*>(watched) || !holder_->mdiArea())
            return QObject::eventFilter(watched, e);
        // QMdiArea reckons its scroll bars as its children move and resize; a child shown or
        // hidden does neither (a window reaching past the workspace, hidden, would leave its
        // scroll bar; shown again, it would have none), so the workspace is told as if it had
        // moved where it stands. Only the workspace is told, through the filter it watches its
        // children with: the holder itself would take the move for its own, and one hidden as
        // it is minimised from maximised (still maximised until its state change is handled)
        // would take itself back to maximised, filling the workspace without its buttons.
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide) {
            QMoveEvent moved(holder_->pos(), holder_->pos());
            static_cast<QObject*>(holder_->mdiArea())->eventFilter(holder_, &moved);
        }
        // A child hidden or closed by its own command hands the workspace on once its hiding
        // is done (the holder also hides for a moment while its state changes, and is shown
        // again). The call waits on the workspace, as a holder closed is gone by then.
        if (e->type() == QEvent::Hide && holder_->isHidden()) {
            QMdiArea* area = holder_->mdiArea();
            const QPointer<QMdiSubWindow> hidden(holder_);
            const bool maximised = (holder_->windowState() & kMinMax) == Qt::WindowMaximized;
            QMetaObject::invokeMethod(area, [area, hidden, maximised] { HandOn(area, hidden, maximised); },
                                      Qt::QueuedConnection);
        }
        // A double click on the title of a minimised child restores it, as on a normal or
        // maximised child it maximises or restores it. (QMdiSubWindow takes a double click on a
        // title only where the window could be moved there, and an icon cannot be moved.)
        if (e->type() == QEvent::MouseButtonDblClick && holder_->isMinimized() &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
            TitleBarPart(*holder_, static_cast<QMouseEvent*>(e)->position().toPoint()) == QStyle::SC_TitleBarLabel) {
            holder_->showNormal();
            return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    // The child hidden, closed or minimised while it was the current one leaves that to the
    // child that was current before it. QMdiArea leaves a hidden or minimised child current,
    // which keeps the workspace from handing the frame's bar and caption to the one in front
    // and leaves the window in front inactive; and a child closed after one was hidden can leave
    // no child current at all. The child that takes over is maximised when the one hidden or
    // closed was, as the workspace passes the maximised state on to the child it activates; one
    // minimised takes its maximised state with it into its icon. A child restored for a window in
    // front of it forgets that it was maximised. A child that takes no input (the time-history
    // viewer waiting for its page plan editor, which it would bring back) is passed over.
    static void HandOn(QMdiArea* area, const QPointer<QMdiSubWindow>& gone, bool wasMaximised) {
        if (gone && !gone->isHidden() && !gone->isMinimized()) return;  // back again meanwhile
        if (gone) gone->setProperty(kMaximiseWhenCurrent, false);
        QMdiSubWindow* const current = area->activeSubWindow();
        if (current && current != gone && current->isVisible() && !current->isMinimized()) return;
        const QList<QMdiSubWindow*> before = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = before.crbegin(); it != before.crend(); ++it) {
            QMdiSubWindow* next = *it;
            if (next == gone || !next->isVisible() || next->isMinimized()) continue;
            if (next->widget() && !next->widget()->isEnabled()) continue;
            area->setActiveSubWindow(next);
            if (wasMaximised && CanMaximise(next) && !next->isMaximized()) MaximiseAlone(next, *area);
            return;
        }
    }

    void stateChanged(Qt::WindowStates was, Qt::WindowStates now) {
        const QMdiArea* area = holder_->mdiArea();
        if (!area) return;
        // no restore button to come back with
        if ((now & Qt::WindowMaximized) && !CanMaximise(holder_)) {
            holder_->showNormal();
            return;
        }
        // A child restored for a window in front of it that cannot maximise is maximised again
        // as it becomes the current child again: that window closed, or the child chosen. Put
        // in another state meanwhile, it keeps that one.
        if ((was & kMinMax) != (now & kMinMax)) holder_->setProperty(kMaximiseWhenCurrent, false);
        if (!(was & Qt::WindowActive) && (now & Qt::WindowActive) && holder_->property(kMaximiseWhenCurrent).toBool()) {
            holder_->setProperty(kMaximiseWhenCurrent, false);
            MaximiseAlone(holder_, *area);
            return;
        }
        // A child minimised comes back in the state it had: maximised, when it was, from
        // whatever restores it (its icon's button, a double click, the frame's command).
        if (now & Qt::WindowMinimized) {
            if (!(was & Qt::WindowMinimized)) {
                maximiseWhenRestored_ = (was & Qt::WindowMaximized) && CanMaximise(holder_);
                // the workspace goes on with the child current before it, once the icon is made
                QMdiArea* const workspace = holder_->mdiArea();
                const QPointer<QMdiSubWindow> icon(holder_);
                QMetaObject::invokeMethod(workspace, [workspace, icon] { HandOn(workspace, icon, false); },
                                          Qt::QueuedConnection);
            }
            return;
        }
        if ((was & Qt::WindowMinimized) && std::exchange(maximiseWhenRestored_, false) && !(now & Qt::WindowMaximized)) {
            MaximiseAlone(holder_, *area);
            return;
        }
        if ((was & kMinMax) && !(now & kMinMax) && holder_->property(kFitWhenRestored).toBool()) {
            holder_->setProperty(kFitWhenRestored, false);
            FitHolder(holder_, *area);
        }
    }

    // Whether the holder was maximised when it was minimised.
    bool maximiseWhenRestored_ = false;
    // The workspace is asked of the holder each time (QMdiSubWindow::mdiArea): while the
    // workspace is taken down its children are hidden after it has ceased to be a workspace,
    // and a pointer kept to it would stand for what it no longer is.
    QMdiSubWindow* holder_;
};

}  // namespace

QMdiSubWindow* AddToWorkspace(QMdiArea* area, QWidget* window) {
    if (!area || !window) return nullptr;
    // A window that chooses its own title-bar buttons keeps them in its holder.
    Qt::WindowFlags flags = Qt::SubWindow;
    if (window->windowFlags() & Qt::CustomizeWindowHint)
        flags = (window->windowFlags() & ~Qt::WindowType_Mask) | Qt::SubWindow;
    auto* holder = new QMdiSubWindow(area->viewport(), flags);
    holder->setAttribute(Qt::WA_DeleteOnClose);
    holder->setWidget(window);
    // Joined before the workspace joins the holder's activation, so that the workspace finds the
    // rule in force when it handles it.
    QObject::connect(holder, &QMdiSubWindow::aboutToActivate, area, [area, holder] {
        QMdiSubWindow* current = area->activeSubWindow();
        const bool maximise = current && current != holder && current->isMaximized() && CanMaximise(holder);
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, !maximise);
        // A child that cannot maximise comes in front of no maximised child: the current one is
        // restored (still the current one, it is not activated by that), and is maximised again
        // when it is the current child again.
        if (current && current != holder && !CanMaximise(holder) && ShownMaximised(current)) {
            current->showNormal();
            current->setProperty(kMaximiseWhenCurrent, true);
        }
    });
    // A child closed or hidden hands the workspace on to the child that was current before it,
    // not to the next one in the order they were opened.
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    area->addSubWindow(holder);
    new WorkspaceChild(holder);
    return holder;
}

void ShowInWorkspace(QWidget* window) {
    if (!window) return;
    QMdiSubWindow* holder = HolderOf(window);
    QMdiArea* area = holder ? holder->mdiArea() : nullptr;
    if (!area) {
        // A window the person minimised comes back as it was before (normal or maximised):
        // showing, raising and activating leave a minimised window where it is.
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
        // A window disabled while a dialog of its own is open (the soil profile editor with a
        // calibration aid) cannot be used: the dialog comes forward with it and takes the
        // activation.
        if (!window->isEnabled())
            if (QWidget* dialog = OpenDialogOf(*window)) ShowInWorkspace(dialog);
        return;
    }
    // A window shown for the first time loads centred in the workspace's visible part, before
    // the workspace makes it the current child and may maximise it: restored, it comes back
    // there. (Showing the window shows its holder too, which makes it the current child.)
    if (!holder->property(kShownBefore).toBool()) {
        holder->setProperty(kShownBefore, true);
        CenterWindow(holder);
    }
    if (holder->isMinimized()) holder->showNormal();
    else holder->show();
    if (window != holder) window->show();
    area->setActiveSubWindow(holder);
}

void FitToContents(QWidget* window) {
    if (!window) return;
    // The layouts learn the new size now, not when their posted requests come round, so that
    // contents that shrink shorten the window at once as growing ones lengthen it.
    if (window->layout()) window->layout()->activate();
    QMdiSubWindow* holder = HolderOf(window);
    QMdiArea* area = holder ? holder->mdiArea() : nullptr;
    if (!area) {
        window->adjustSize();
        return;
    }
    if (holder->layout()) holder->layout()->activate();
    if (holder->isMaximized()) {
        // filling the workspace as QMdiSubWindow maximises: at least its contents' size
        const QSize fill = area->viewport()->size().expandedTo(holder->minimumSizeHint());
        if (holder->size() != fill) holder->resize(fill);
    }
    if (holder->windowState() & kMinMax) {
        holder->setProperty(kFitWhenRestored, true);
        return;
    }
    FitHolder(holder, *area);
}

namespace {

// Keeps the menus of a child window's bar in its frame's bar while the child's holder is the
// workspace's current child window. It lives as long as the child's bar (a child of it); the
// menus go from the frame's bar with the child, as a deleted entry leaves every bar it is in.
class FrameMenus : public QObject {
public:
    FrameMenus(QMenuBar* bar, QMdiSubWindow* holder, QMdiArea* area, QMenuBar* frameBar)
        : QObject(bar), bar_(bar), holder_(holder), area_(area), frameBar_(frameBar) {
        holder->installEventFilter(this);
        connect(area, &QMdiArea::subWindowActivated, this, &FrameMenus::update);
        keepBarHeight();
        update();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == holder_.data() && (e->type() == QEvent::Show || e->type() == QEvent::Hide)) update();
        return QObject::eventFilter(watched, e);
    }

private:
    // The frame's bar keeps one height whether the child's menus stand in it or not: a bar that
    // grew or shrank by a pixel as children became current would change the workspace's height
    // with it, and with that its scroll bars, under a window just centred in it.
    void keepBarHeight() {
        const QList<QAction*> shown = frameBar_->actions();
        int height = frameBar_->sizeHint().height();
        QList<QAction*> added;
        for (QAction* menu : bar_->actions()) {
            if (shown.contains(menu)) continue;
            frameBar_->addAction(menu);
            added << menu;
        }
        height = std::max(height, frameBar_->sizeHint().height());
        for (QAction* menu : added) frameBar_->removeAction(menu);
        frameBar_->setMinimumHeight(std::max(frameBar_->minimumHeight(), height));
    }

    void update() {
        // The workspace is asked what it is as the holder is: one being taken down is no longer
        // a workspace, and is not cast to one.
        const auto* area = qobject_cast<const QMdiArea*>(area_.data());
        if (!frameBar_ || !area) return;
        // The current child stays current while the frame itself is not the active window.
        // A holder being taken down is no longer a child window (its events still come here).
        const auto* holder = qobject_cast<const QMdiSubWindow*>(holder_.data());
        const bool current = holder && holder->isVisibleTo(area) && area->currentSubWindow() == holder;
        const QList<QAction*> shown = frameBar_->actions();
        for (QAction* menu : bar_->actions()) {
            if (current && !shown.contains(menu)) frameBar_->addAction(menu);
            if (!current && shown.contains(menu)) frameBar_->removeAction(menu);
        }
    }

    QMenuBar* bar_;
    QPointer<QObject> holder_;  // watched as an object: its events come in until its very end
    QPointer<QObject> area_;    // likewise
    QPointer<QMenuBar> frameBar_;
};

}  // namespace

void ShowMenusInFrame(QMenuBar* bar, QMdiSubWindow* holder) {
    if (!bar || !holder) return;
    QMdiArea* area = holder->mdiArea();
    auto* frame = area ? qobject_cast<QMainWindow*>(area->window()) : nullptr;
    if (!frame) return;
    bar->hide();
    new FrameMenus(bar, holder, area, frame->menuBar());
}

namespace {

constexpr const char* kClosingProperty = "morvClosing";

// Lets a close through only while CloseWindow closes the window.
class CloseBoxRefuser : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && !watched->property(kClosingProperty).toBool()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void RefuseCloseBox(QWidget* window) {
    if (window) window->installEventFilter(new CloseBoxRefuser(window));
}

void CloseWindow(QWidget* window) {
    if (!window) return;
    window->setProperty(kClosingProperty, true);
    const bool closed = window->close();
    if (!closed) window->setProperty(kClosingProperty, false);
}

Hourglass::Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
Hourglass::~Hourglass() { QApplication::restoreOverrideCursor(); }

}  // namespace morv::platform
