// windows.cpp - centring, a child window's menus in its frame's bar, close-box refusal,
// hourglass pointer, fonts and twips; every one-line box of the program kept to one line.
#include "platform/windows.h"

#include "platform/one_line_box.h"
#include "platform/screen_fit.h"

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
#include <QWindowStateChangeEvent>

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

// The window the person is in: the active window, where a menu chosen from stands for the window
// it belongs to.
QWidget* WindowInUse() {
    QWidget* w = QApplication::activeWindow();
    while (w && w->windowType() == Qt::Popup && w->parentWidget()) w = w->parentWidget()->window();
    return w;
}

// The window a window of its own was opened from, kept by one that belongs to no other window.
constexpr const char* kOpenedFrom = "morvOpenedFrom";

// The window a window of its own belongs to, which has the activation back when it closes: the
// window that owns it as its dialog (the soil profile editor of a calibration aid), else the
// window of its parent (the main window of a step dialog or of a window beside it, the results
// frame of its dialogs), else the window it was opened from (the result report's).
QWidget* BelongsTo(const QWidget& window) {
    if (const QWindow* handle = window.windowHandle())
        if (const QWindow* owner = handle->transientParent())
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == owner) return w;
    if (window.parentWidget()) return window.parentWidget()->window();
    return window.property(kOpenedFrom).value<QPointer<QWidget>>();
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
    FitToScreen(window);
    const QRect area = screen->availableGeometry();
    // (a window not yet on the screen has no frame yet: it is centred with the one it will have)
    QRect frame = window->frameGeometry();
    if (frame == window->geometry()) frame = frame.marginsAdded(ExpectedFrame(*window));
    frame.moveCenter(area.center());
    // a window larger than the screen keeps its title bar and left edge on it
    window->move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

namespace {

// Takes a window out of its parent's dialogs each time it is shown: Qt makes the window system's
// window of a window with a parent its parent's dialog when it makes it, which is as the window is
// shown for the first time, and the show event comes before the window is put on the screen.
class OwnWindowKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent())
            if (QWindow* handle = static_cast<QWidget*>(watched)->windowHandle()) handle->setTransientParent(nullptr);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void StandAlone(QWidget* window) {
    if (!window || !window->isWindow() || !window->parentWidget()) return;
    // The window system's window is left to be made as the window is shown, not here: made
    // before the window is put in its place, a window is placed by where its contents begin,
    // so that one centred with its title bar at the top of the screen would have it above.
    window->installEventFilter(new OwnWindowKeeper(window));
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

// The title-bar buttons, with which a person changes a window's state.
bool IsStateButton(QStyle::SubControl part) {
    return part == QStyle::SC_TitleBarMinButton || part == QStyle::SC_TitleBarMaxButton ||
           part == QStyle::SC_TitleBarNormalButton || part == QStyle::SC_TitleBarCloseButton ||
           part == QStyle::SC_TitleBarShadeButton || part == QStyle::SC_TitleBarUnshadeButton;
}

// Set on a holder whose contents changed their size while it was minimised or maximised.
constexpr const char* kFitWhenRestored = "morvFitWhenRestored";
// Set on a holder once it has been shown.
constexpr const char* kShownBefore = "morvShownBefore";
// Set on a minimised holder that was maximised, or whose icon's maximise button was pressed:
// it comes back maximised.
constexpr const char* kMaximiseWhenRestored = "morvMaximiseWhenRestored";

// A holder shown maximised: not hidden, not an icon (one minimised from maximised keeps the
// maximised state beside the minimised one).
bool ShownMaximised(const QMdiSubWindow* holder) {
    return holder->isVisible() && (holder->windowState() & kMinMax) == Qt::WindowMaximized;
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

// The states of the child windows of a frame's workspace, in one place. The workspace has a
// state of its own: maximised while the child in front is maximised, and also while the child
// in front cannot maximise (the time-history viewer) but came in front of a maximised child,
// which it restored; that state is remembered for the moment the child in front goes.
//
// The one rule for every child: when the current child goes (closed, hidden or minimised), the
// child that was current before it (shown, not an icon, taking input) takes its place, in the
// state the workspace had: maximised when the child that went was maximised or, when that child
// cannot maximise, when the workspace remembered the maximised state under it. A remembered
// state is dropped as soon as it is used (a child took it, or the restored child was chosen
// again and maximised) or a person changes the state of a child (its title-bar buttons, the
// buttons of a maximised child in the frame's bar, a double click on its title, a child brought
// back from its icon).
//
// Beside that rule: a child that becomes the current one is maximised when the current one is
// maximised and it has a maximise button (one without is never maximised, having no button to
// restore it with); a minimised child comes back in the state it had; only one child is
// maximised at a time.
class Workspace : public QObject {
public:
    // The workspace of an area, made with its first child.
    static Workspace& Of(QMdiArea& area) {
        for (QObject* child : area.children())
            if (auto* workspace = dynamic_cast<Workspace*>(child)) return *workspace;
        return *new Workspace(area);
    }

    // Takes a holder in, before the area does: the rule is in force when the area handles the
    // holder's activation.
    void join(QMdiSubWindow* holder) {
        connect(holder, &QMdiSubWindow::aboutToActivate, this, [this, holder] { aboutToActivate(holder); });
        connect(holder, &QMdiSubWindow::windowStateChanged, this,
                [this, holder](Qt::WindowStates was, Qt::WindowStates now) { stateChanged(holder, was, now); });
        holder->installEventFilter(this);
        if (QWidget* window = holder->widget()) window->installEventFilter(this);
    }

    // A person's command brings a child back from its icon, in the state it had.
    void restoreIcon(QMdiSubWindow* holder) {
        dropRemembered();
        holder->showNormal();
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        // The workspace narrowed (the frame's bar taking the buttons of a maximised child):
        // the icons stay in it.
        // Events also come in while the area and its holders are taken down, when they are no
        // longer what they were: each is asked what it is before it is asked for anything.
        if (watched == viewport_) {
            if (e->type() == QEvent::Resize && qobject_cast<QMdiArea*>(watched->parent()) == &area_)
                for (QMdiSubWindow* icon : area_.subWindowList())
                    if (icon->isVisible() && icon->isMinimized()) KeepWhole(icon, area_);
            return QObject::eventFilter(watched, e);
        }
        auto* holder = qobject_cast<QMdiSubWindow*>(watched);
        if (e->type() == QEvent::Close) {
            // A child closed, by its holder or by its window: the area may make another child
            // current (the focus leaving the window closed) before the holder is hidden.
            auto* closed = holder ? holder : qobject_cast<QMdiSubWindow*>(watched->parent());
            if (closed && closed == current() && closed->mdiArea() == &area_) {
                closing_ = closed;
                closingBefore_ = before(closed);
                QMetaObject::invokeMethod(this, [this] { closing_ = nullptr; }, Qt::QueuedConnection);
            }
        }
        if (!holder || holder->mdiArea() != &area_) return QObject::eventFilter(watched, e);
        switch (e->type()) {
            case QEvent::Show:
            case QEvent::Hide: {
                // QMdiArea reckons its scroll bars as its children move and resize; a child
                // shown or hidden does neither (a window reaching past the workspace, hidden,
                // would leave its scroll bar; shown again, it would have none), so the area is
                // told as if it had moved where it stands. Only the area is told, through the
                // filter it watches its children with: the holder itself would take the move for
                // its own, and one hidden as it is minimised from maximised (still maximised
                // until its state change is handled) would take itself back to maximised,
                // filling the workspace without its buttons.
                QMoveEvent moved(holder->pos(), holder->pos());
                static_cast<QObject*>(&area_)->eventFilter(holder, &moved);
                // A child hidden or closed goes (the holder also hides for a moment while its
                // state changes, and is shown again; one being minimised goes as its state
                // changes).
                if (e->type() == QEvent::Hide && holder->isHidden() && !(holder->windowState() & Qt::WindowMinimized))
                    gone(holder, (holder->windowState() & kMinMax) == Qt::WindowMaximized);
                break;
            }
            case QEvent::WindowStateChange: {
                // An icon asked to come back maximised (its maximise button, or its system
                // menu's) comes back normal on its own where the frame's bar is lower than the
                // buttons of a maximised child: the icon is shown again before its state
                // change is handled, which puts those buttons in the bar; the bar grows, the
                // workspace narrows at once, and the area, resizing the children it finds
                // maximised, takes the maximised state from the child that has not yet taken
                // the whole workspace. The child is maximised once it is back.
                const auto* change = static_cast<QWindowStateChangeEvent*>(e);
                if (!change->isOverride() && (change->oldState() & Qt::WindowMinimized) &&
                    (holder->windowState() & kMinMax) == Qt::WindowMaximized && CanMaximise(holder))
                    holder->setProperty(kMaximiseWhenRestored, true);
                break;
            }
            case QEvent::MouseButtonPress: {
                // A person presses a button of the title bar, which activates the child first.
                const auto* mouse = static_cast<QMouseEvent*>(e);
                if (mouse->button() == Qt::LeftButton && IsStateButton(TitleBarPart(*holder, mouse->position().toPoint())))
                    dropRemembered();
                break;
            }
            case QEvent::MouseButtonDblClick: {
                const auto* mouse = static_cast<QMouseEvent*>(e);
                if (mouse->button() != Qt::LeftButton ||
                    TitleBarPart(*holder, mouse->position().toPoint()) != QStyle::SC_TitleBarLabel)
                    break;
                // A double click on the title maximises or restores the child; on the title of
                // an icon it restores it. (QMdiSubWindow takes a double click on a title only
                // where the window could be moved there, and an icon cannot be moved.)
                dropRemembered();
                if (holder->isMinimized()) {
                    holder->showNormal();
                    return true;
                }
                break;
            }
            default:
                break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    explicit Workspace(QMdiArea& area) : QObject(&area), area_(area), viewport_(area.viewport()) {
        // A child closed or hidden hands the workspace on to the child that was current before
        // it, not to the next one in the order they were opened.
        area.setActivationOrder(QMdiArea::ActivationHistoryOrder);
        // The workspace maximises a child activated in place of a maximised one itself.
        area.setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        connect(&area, &QMdiArea::subWindowActivated, this, &Workspace::activated);
        viewport_->installEventFilter(this);
        // a child larger than the workspace: the keys bring each control they reach into view
        // (the program's focus on a child it shows leaves the workspace where the child's
        // placement put it)
        KeepFocusInView(&area, FocusFrom::Keys);
    }

    // The remembered state is dropped: used, or a person changed a state.
    void dropRemembered() {
        remembered_ = false;
        displaced_ = nullptr;
    }

    // The children current before a child, the last one last.
    QList<QPointer<QMdiSubWindow>> before(QMdiSubWindow* holder) const {
        QList<QPointer<QMdiSubWindow>> before = history_;
        if (const qsizetype at = before.lastIndexOf(holder); at >= 0) before.resize(at);
        return before;
    }

    // The current child, also while the frame is not the active window: the last one made current.
    QMdiSubWindow* current() const { return history_.isEmpty() ? nullptr : history_.last().data(); }

    void makeCurrent(QMdiSubWindow* holder) {
        history_.removeAll(holder);
        history_.removeAll(nullptr);
        history_.append(holder);
    }

    // Maximises a holder as the one maximised child of the workspace: a child maximised beside
    // it is restored first, so that the frame's bar has the buttons and the caption of the one
    // in front. (A hidden child keeps its state until it is shown again.)
    void maximiseAlone(QMdiSubWindow* holder) {
        const Arranging arranging(*this);
        for (QMdiSubWindow* other : area_.subWindowList())
            if (other != holder && ShownMaximised(other)) other->showNormal();
        holder->showMaximized();
    }

    void aboutToActivate(QMdiSubWindow* holder) {
        activating_ = true;
        maximiseActivated_ = nullptr;
        // (a child the workspace restores, or hands the workspace on to, is activated by that
        // without a person choosing it)
        if (arranging_) return;
        QMdiSubWindow* const current = area_.currentSubWindow();
        const bool currentMaximised = current && current != holder && ShownMaximised(current);
        // A child that becomes the current one is maximised in its turn when the current one is
        // maximised, once its activation is done (the area's own way of doing so would also
        // show every child hidden while it was maximised).
        if (currentMaximised && CanMaximise(holder)) maximiseActivated_ = holder;
        // A child that cannot maximise comes in front of no maximised child: the current one is
        // restored (still the current one, it is not activated by that), and the workspace
        // remembers that it was maximised.
        if (currentMaximised && !CanMaximise(holder)) {
            {
                const Arranging arranging(*this);
                current->showNormal();
            }
            displaced_ = current;
            remembered_ = true;
        }
        // The child restored so is maximised again when it is chosen again, unless the press
        // that chose it was on a button of its title bar (the press comes after the
        // activation): the person changes its state. (Made current as another child closes,
        // it is not chosen.)
        if (holder == displaced_ && remembered_ && CanMaximise(holder) && !closing_) {
            const QPointer<QMdiSubWindow> chosen(holder);
            QMetaObject::invokeMethod(
                this,
                [this, chosen] {
                    if (!chosen || chosen != displaced_ || !remembered_ || area_.currentSubWindow() != chosen ||
                        !chosen->isVisible() || chosen->isMinimized())
                        return;
                    dropRemembered();
                    maximiseAlone(chosen);
                },
                Qt::QueuedConnection);
        }
    }

    void activated(QMdiSubWindow* holder) {
        activating_ = false;
        if (!holder) return;  // the frame itself no longer the active window
        makeCurrent(holder);
        if (holder == std::exchange(maximiseActivated_, nullptr)) maximiseAlone(holder);
    }

    void stateChanged(QMdiSubWindow* holder, Qt::WindowStates was, Qt::WindowStates now) {
        if (holder->mdiArea() != &area_) return;
        // no restore button to come back with
        if ((now & Qt::WindowMaximized) && !CanMaximise(holder)) {
            const Arranging arranging(*this);
            holder->showNormal();
            return;
        }
        if ((was & kMinMax) != (now & kMinMax) && !arranging_ && !activating_) dropRemembered();
        if (now & Qt::WindowMinimized) {
            if (!(was & Qt::WindowMinimized)) {
                // an icon comes back in the state the child had
                const bool maximised = (was & Qt::WindowMaximized) && CanMaximise(holder);
                holder->setProperty(kMaximiseWhenRestored, maximised);
                gone(holder, maximised);
            }
            return;
        }
        if ((was & Qt::WindowMinimized) && holder->property(kMaximiseWhenRestored).toBool()) {
            holder->setProperty(kMaximiseWhenRestored, false);
            if (!(now & Qt::WindowMaximized)) {
                maximiseAlone(holder);
                return;
            }
        }
        // Contents that changed their size while the child was minimised or maximised: the
        // child takes their size as it is restored, and stays whole in the workspace where it
        // has the room (the restored size already holds the contents, so it is kept whole
        // whether or not fitting changed it).
        if ((was & kMinMax) && !(now & kMinMax) && holder->property(kFitWhenRestored).toBool()) {
            holder->setProperty(kFitWhenRestored, false);
            FitHolder(holder, area_);
            KeepWhole(holder, area_);
        }
    }

    // A child goes: hidden, closed or minimised, maximised before it went or not. When it was
    // the current one, the child current before it takes its place once the going is done
    // (the call waits on the workspace, as a holder closed is gone by then).
    void gone(QMdiSubWindow* holder, bool wasMaximised) {
        if (holder != current() && holder != closing_) return;
        const bool maximised = CanMaximise(holder) ? wasMaximised : remembered_;
        // (the area may have made another child current as the child closed)
        const QList<QPointer<QMdiSubWindow>> before = holder == closing_ ? closingBefore_ : this->before(holder);
        const QPointer<QMdiSubWindow> went(holder);
        QMetaObject::invokeMethod(this, [this, before, went, maximised] { handOn(before, went, maximised); },
                                  Qt::QueuedConnection);
    }

    void handOn(const QList<QPointer<QMdiSubWindow>>& before, const QPointer<QMdiSubWindow>& went, bool maximised) {
        if (went && went->isVisible() && !went->isMinimized()) return;  // back again meanwhile
        QMdiSubWindow* next = nullptr;
        for (auto it = before.crbegin(); it != before.crend() && !next; ++it) {
            QMdiSubWindow* h = *it;
            // (the time-history viewer waiting for its page plan editor takes no input)
            if (h && h != went && h->mdiArea() == &area_ && h->isVisible() && !h->isMinimized() &&
                (!h->widget() || h->widget()->isEnabled()))
                next = h;
        }
        if (!next) {
            dropRemembered();
            return;
        }
        if (next == displaced_) dropRemembered();
        {
            const Arranging arranging(*this);
            area_.setActiveSubWindow(next);
        }
        makeCurrent(next);
        if (CanMaximise(next)) {
            if (maximised) {
                dropRemembered();
                maximiseAlone(next);
            } else if (ShownMaximised(next)) {
                const Arranging arranging(*this);
                next->showNormal();
            }
            return;
        }
        // one that cannot maximise stands in front of no maximised child, and the workspace
        // remembers its state for when it goes
        for (QMdiSubWindow* other : area_.subWindowList()) {
            if (!ShownMaximised(other)) continue;
            const Arranging arranging(*this);
            other->showNormal();
            displaced_ = other;
        }
        if (maximised) remembered_ = true;
    }

    // The states the workspace changes itself are no person's.
    struct Arranging {
        explicit Arranging(Workspace& w) : w_(w) { ++w_.arranging_; }
        ~Arranging() { --w_.arranging_; }
        Workspace& w_;
    };

    QMdiArea& area_;
    QObject* const viewport_;  // after the constructor only compared with: it is taken down first
    QList<QPointer<QMdiSubWindow>> history_;  // the children in the order they were current, the last one last
    QPointer<QMdiSubWindow> closing_;         // the current child being closed, until the close is done
    QList<QPointer<QMdiSubWindow>> closingBefore_;  // the children current before it
    QPointer<QMdiSubWindow> maximiseActivated_;  // the child being activated while the current one is maximised
    QPointer<QMdiSubWindow> displaced_;       // the maximised child restored for a child in front that cannot maximise
    bool remembered_ = false;                 // the workspace was maximised under a child in front that cannot maximise
    bool activating_ = false;                 // between a child's activation and the area's signal of it
    int arranging_ = 0;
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
    Workspace::Of(*area).join(holder);
    area->addSubWindow(holder);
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
        // A window that belongs to no other window keeps the one it is opened from.
        if (!window->isVisible() && !window->parentWidget())
            window->setProperty(kOpenedFrom, QVariant::fromValue(QPointer<QWidget>(WindowInUse())));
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
    if (holder->isMinimized()) Workspace::Of(*area).restoreIcon(holder);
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
        FitToScreen(window);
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

namespace {

// Whether `w` is `window` or one of its windows: a dialog it owns, or one that belongs to such a
// dialog, which go with it. (The bound keeps windows opened from each other from going round.)
bool OneOf(const QWidget* w, const QWidget& window) {
    for (int step = 0; w && step < 16; ++step, w = BelongsTo(*w))
        if (w == &window) return true;
    return false;
}

}  // namespace

void CloseWindow(QWidget* window, ClosedBy by) {
    if (!window) return;
    // Without a window manager nobody but the program hands the activation on as a window closes,
    // so a window of its own gives the window it belongs to the activation back where the person
    // was at work in the program:
    // - closed by the person, where the person is in the closing window or in the window it
    //   belongs to. It asks even when that window still counts as the active one: a window closed
    //   as soon as it opened may have been handed the focus by the window system without the
    //   program having heard of it yet, and when that news comes, after the window is gone,
    //   nothing would be active. The same holds while no window of the program is active: a
    //   message just answered in the closing window, whose activation the window system has not
    //   handed back yet.
    // - closed by the program on its own (a run's end, a case replaced), only where the person is
    //   in the closing window or in one of its dialogs, which go with it. No window of the program
    //   active is then the person at work in another program, not a message just answered: the
    //   activation and the keys stay there, as they stay in another window of the program.
    const QPointer<QWidget> back = window->isWindow() ? BelongsTo(*window) : nullptr;
    QWidget* const inUse = WindowInUse();
    const bool handBack = back && (by == ClosedBy::Person ? !inUse || inUse == window || inUse == back
                                                          : OneOf(inUse, *window));
    window->setProperty(kClosingProperty, true);
    const bool closed = window->close();
    if (!closed) {
        window->setProperty(kClosingProperty, false);
        return;
    }
    if (handBack && back && back->isVisible() && !back->isMinimized()) back->activateWindow();
}

Hourglass::Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
Hourglass::~Hourglass() { QApplication::restoreOverrideCursor(); }

}  // namespace morv::platform

namespace {

// Every line edit of every program and test that shows the program's windows keeps text that
// arrives by paste, middle click or drop to one line (one_line_box.h): equipped from here, as
// the application starts, so that no window can miss it.
void EquipEveryOneLineBox() { morv::platform::OneLineBox::EquipEveryBoxOf(QCoreApplication::instance()); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(EquipEveryOneLineBox)
