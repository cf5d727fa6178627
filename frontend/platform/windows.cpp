// windows.cpp - centring, a child window's menus in its frame's bar, close-box refusal,
// hourglass pointer, fonts and twips.
#include "platform/windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <string>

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

}  // namespace

void CenterWindow(QWidget* window) {
    if (!window) return;
    if (QMdiSubWindow* holder = HolderOf(window)) {
        // A holder's place is in the coordinates of the workspace's visible part.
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
    window->move(frame.topLeft());
}

void KeepWholeInWorkspace(QWidget* window) {
    if (!window) return;
    QMdiSubWindow* holder = HolderOf(window);
    QMdiArea* area = holder ? holder->mdiArea() : nullptr;
    if (!area) return;
    const QSize room = area->viewport()->size();
    const QPoint at = holder->pos();
    // Back by what reaches past the far edges, but never above or left of the corner.
    const QPoint whole(std::max(0, std::min(at.x(), room.width() - holder->width())),
                       std::max(0, std::min(at.y(), room.height() - holder->height())));
    if (whole != at) holder->move(whole);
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
        update();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == holder_.data() && (e->type() == QEvent::Show || e->type() == QEvent::Hide)) update();
        return QObject::eventFilter(watched, e);
    }

private:
    void update() {
        if (!frameBar_ || !area_) return;
        // The current child stays current while the frame itself is not the active window.
        // A holder being taken down is no longer a child window (its events still come here).
        const auto* holder = qobject_cast<const QMdiSubWindow*>(holder_.data());
        const bool current = holder && holder->isVisibleTo(area_) && area_->currentSubWindow() == holder;
        const QList<QAction*> shown = frameBar_->actions();
        for (QAction* menu : bar_->actions()) {
            if (current && !shown.contains(menu)) frameBar_->addAction(menu);
            if (!current && shown.contains(menu)) frameBar_->removeAction(menu);
        }
    }

    QMenuBar* bar_;
    QPointer<QObject> holder_;  // watched as an object: its events come in until its very end
    QPointer<QMdiArea> area_;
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
