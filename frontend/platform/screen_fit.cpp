// screen_fit.cpp - windows fitted into the free area of their screen, their contents scrolled.
#include "platform/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace morv::platform {
namespace {

// Whether the window system draws a frame around the window.
bool Framed(const QWidget& w) {
    const Qt::WindowType type = w.windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !(w.windowFlags() & Qt::FramelessWindowHint);
}

QMargins FrameMargins(const QWidget& w) {
    const QRect f = w.frameGeometry(), g = w.geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

bool Fits(const QSize& size, const QSize& room) { return size.width() <= room.width() && size.height() <= room.height(); }

// Scrolls an area to a control that takes the focus other than by a click (KeepFocusInView).
class FocusInView : public QObject {
public:
    FocusInView(QAbstractScrollArea* area, FocusFrom from) : QObject(area), area_(area), from_(from) {
        setObjectName(QStringLiteral("morvFocusInView"));
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::FocusIn || !watched->isWidgetType()) return QObject::eventFilter(watched, e);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        auto* control = static_cast<QWidget*>(watched);
        // (a click is on what the person sees; a window coming back keeps where it was scrolled)
        const bool byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        const bool byTheProgram =
            reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if ((from_ == FocusFrom::Keys ? byKeys : byTheProgram) && area_->viewport()->isAncestorOf(control))
            bringIntoView(*control);
        return QObject::eventFilter(watched, e);
    }

private:
    void bringIntoView(const QWidget& control) {
        QWidget* const viewport = area_->viewport();
        const QRect port = viewport->rect();
        // the surroundings shown with it stay inside the part of the view that holds it (the
        // scrolled contents, a child window of a workspace, which is never moved past them)
        const QWidget* part = &control;
        while (part->parentWidget() != viewport) part = part->parentWidget();
        const QRect at = QRect(control.mapTo(viewport, QPoint(0, 0)), control.size())
                             .marginsAdded(QMargins(kMargin, kMargin, kMargin, kMargin)) &
                         part->geometry();
        // by how much the contents move: a part cut off comes in, a control larger than the
        // view shows its top-left
        auto shift = [](int from, int to, int viewFrom, int viewTo) {
            if (to - from > viewTo - viewFrom || from < viewFrom) return from - viewFrom;
            return to > viewTo ? to - viewTo : 0;
        };
        if (const int dx = shift(at.left(), at.right(), port.left(), port.right()))
            area_->horizontalScrollBar()->setValue(area_->horizontalScrollBar()->value() + dx);
        if (const int dy = shift(at.top(), at.bottom(), port.top(), port.bottom()))
            area_->verticalScrollBar()->setValue(area_->verticalScrollBar()->value() + dy);
    }

    static constexpr int kMargin = 8;  // pixels of the surroundings shown with a control
    QAbstractScrollArea* const area_;
    const FocusFrom from_;
};

// The contents of a window larger than its screen, scrolled. Keys go on to the window as they
// went before (the area scrolls by its bars and the wheel only), and a control that takes the
// focus other than by a click is brought into view.
class ScrolledContents : public QScrollArea {
public:
    explicit ScrolledContents(QWidget* window) : QScrollArea(window) {
        setObjectName(QStringLiteral("morvScrolledContents"));
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setBackgroundRole(QPalette::Window);
        KeepFocusInView(this, FocusFrom::KeysAndProgram);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
};

// Keeps a window fitted to its screen (see FitToScreen).
class ScreenFit : public QObject {
public:
    explicit ScreenFit(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("morvScreenFit"));
        window->installEventFilter(this);
    }

    static ScreenFit& Of(QWidget* window) {
        if (auto* fit = window->findChild<ScreenFit*>(QStringLiteral("morvScreenFit"), Qt::FindDirectChildrenOnly))
            return *fit;
        return *new ScreenFit(window);
    }

    // Fits the window into its screen's free area; with `place`, a window on the screen then
    // moves back into the area where it reaches past it.
    void fit(bool place) {
        QWidget* w = window_;
        if (!w->isWindow() || (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        const QRect area = screen->availableGeometry();
        const QSize room = area.size().shrunkBy(ExpectedFrame(*w)).expandedTo(QSize(1, 1));
        if (w->layout()) w->layout()->activate();
        if (!contents_) {
            const QSize size = w->size();
            if (Fits(size, room)) return;
            const QSize least = w->minimumSize().expandedTo(w->layout() ? w->minimumSizeHint() : QSize());
            if (Fits(least, room) || !scroll()) {
                w->resize(size.boundedTo(room).expandedTo(least));
                if (place) keepInside();
                return;
            }
            design_ = size;
        }
        // the scrolled window: as large as its contents where the area has the room, and wider
        // (taller) by the scroll bar of a window scrolled down (across) where it has the room,
        // so that a window too tall only is not scrolled across too
        QSize shown = design_.boundedTo(room);
        const int bar = contents_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, contents_);
        if (shown.height() < design_.height()) shown.setWidth(std::min(room.width(), design_.width() + bar));
        if (shown.width() < design_.width()) shown.setHeight(std::min(room.height(), design_.height() + bar));
        if (fixed_) {
            w->setFixedSize(shown);
        } else {
            w->setMinimumSize(w->minimumSize().boundedTo(shown));
            w->resize(shown);
        }
        if (plainForm_) contents_->setGeometry(w->rect());
        if (place) keepInside();
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != window_) return QObject::eventFilter(watched, e);
        switch (e->type()) {
            case QEvent::Show:
                adopt();
                fit(false);
                if (QWindow* handle = window_->windowHandle(); handle && handle != watchedHandle_) {
                    watchedHandle_ = handle;
                    connect(handle, &QWindow::screenChanged, this, [this] { fit(true); });
                }
                break;
            case QEvent::ChildAdded:
                // controls made once the window was scrolled join the scrolled contents
                if (contents_ && plainForm_)
                    QMetaObject::invokeMethod(this, [this] { adopt(); }, Qt::QueuedConnection);
                break;
            case QEvent::Resize:
                if (contents_ && plainForm_) contents_->setGeometry(window_->rect());
                [[fallthrough]];
            case QEvent::Move:
                // The window system tells the frame it drew once the window is on the screen: a
                // window fitted before that with a smaller frame is fitted again.
                if (!framed_ && window_->isVisible() && !FrameMargins(*window_).isNull()) {
                    framed_ = true;
                    fit(true);
                    keepInside();
                }
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    // Puts the window's contents into a scroll area; false where they cannot be (a window laid
    // out by a layout of its own other than a main window's).
    bool scroll() {
        QWidget* w = window_;
        fixed_ = w->minimumSize() == w->maximumSize();
        if (auto* main = qobject_cast<QMainWindow*>(w)) {
            QWidget* central = main->centralWidget();
            if (!central) return false;
            main->takeCentralWidget();
            contents_ = new ScrolledContents(main);
            // laid out by its own layout: as large as the area where its smallest size fits
            contents_->setWidgetResizable(true);
            contents_->setWidget(central);
            main->setCentralWidget(contents_);
            return true;
        }
        if (w->layout()) return false;
        plainForm_ = true;
        contents_ = new ScrolledContents(w);
        auto* inner = new QWidget;
        inner->setObjectName(QStringLiteral("morvFormContents"));
        inner->resize(w->size());
        // in the window before the controls join it: they keep the window's tab order
        contents_->setWidget(inner);
        contents_->setGeometry(w->rect());
        contents_->show();
        adopt();
        return true;
    }

    // The controls of a plain form, in their stacking order, into the scrolled contents, where
    // each keeps its place and whether it is shown. Windows of their own and a menu bar stay.
    void adopt() {
        if (!contents_ || !plainForm_ || !contents_->widget()) return;
        QWidget* inner = contents_->widget();
        // (a control moved while the window is shown is hidden for a moment, which hands its
        // focus on: the control that had it has it back)
        const QPointer<QWidget> focused = window_->focusWidget();
        const QObjectList children = window_->children();
        for (QObject* o : children) {
            auto* c = qobject_cast<QWidget*>(o);
            if (!c || c == contents_ || c->isWindow() || qobject_cast<QMenuBar*>(c)) continue;
            const bool hidden = c->isHidden() && c->testAttribute(Qt::WA_WState_ExplicitShowHide);
            c->setParent(inner);
            c->setVisible(!hidden);
        }
        if (focused && window_->focusWidget() != focused) focused->setFocus(Qt::OtherFocusReason);
    }

    // Moves a window on the screen back by what its frame reaches past the free area of its
    // screen, never above or left of it.
    void keepInside() {
        QScreen* screen = window_->screen();
        if (!window_->isVisible() || !screen || (window_->windowState() & ~Qt::WindowActive)) return;
        const QRect area = screen->availableGeometry();
        const QRect frame = window_->frameGeometry();
        const QPoint at(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())),
                        std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
        if (at != frame.topLeft()) window_->move(at);
    }

    QWidget* const window_;
    QPointer<ScrolledContents> contents_;  // set once the window's contents are scrolled
    QSize design_;                         // the window's own size, before it was scrolled
    bool fixed_ = false;                   // a window of fixed size
    bool plainForm_ = false;               // controls placed on the window itself, not by a layout
    bool framed_ = false;                  // the window system has told the window's frame
    QPointer<QWindow> watchedHandle_;
};

}  // namespace

void KeepFocusInView(QAbstractScrollArea* area, FocusFrom from) {
    if (area && !area->findChild<FocusInView*>(QStringLiteral("morvFocusInView"), Qt::FindDirectChildrenOnly))
        new FocusInView(area, from);
}

QMargins ExpectedFrame(const QWidget& window) {
    if (!Framed(window)) return {};
    if (const QMargins own = FrameMargins(window); !own.isNull()) return own;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &window || !w->isVisible() || !Framed(*w) || (w->windowState() & ~Qt::WindowActive)) continue;
        if (const QMargins m = FrameMargins(*w); !m.isNull()) return m;
    }
    return {};
}

void FitToScreen(QWidget* window) {
    if (!window || !window->isWindow() || window->windowType() == Qt::SubWindow) return;
    ScreenFit::Of(window).fit(false);
}

}  // namespace morv::platform
