// windows.cpp - centring, close-box refusal, hourglass pointer, fonts and twips.
#include "platform/windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <fontconfig/fontconfig.h>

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

void CenterWindow(QWidget* window) {
    if (!window) return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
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
