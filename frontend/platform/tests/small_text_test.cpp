// small_text_test.cpp - small text of the windows as a person sees it at 100%: a label in the
// fixed Gothic face at 9 pt, the dialogs' usual size, grabbed from the screen and read stroke
// by stroke. A "m" has three upright strokes with light between them, "mm" six; a text whose
// strokes run together into one grey or black bar cannot be read.
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/tests/qt_app_env.h"
#include "platform/windows.h"

namespace morv::platform {
namespace {

// The rows and columns of the picture that hold ink (any pixel darker than mid grey).
struct Ink {
    int top = -1, bottom = -1, left = -1, right = -1;
};

Ink InkOf(const QImage& im) {
    Ink ink;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (qGray(im.pixel(x, y)) < 128) {
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
                if (ink.left < 0 || x < ink.left) ink.left = x;
                if (x > ink.right) ink.right = x;
            }
    return ink;
}

// Upright strokes across row y: runs of dark pixels (darker than a quarter grey) that are
// parted by light ones (lighter than mid grey). A stroke drawn only in pale grey is no stroke.
int StrokesAcross(const QImage& im, int y, int left, int right) {
    int strokes = 0;
    bool inStroke = false;
    for (int x = left; x <= right; ++x) {
        const int g = qGray(im.pixel(x, y));
        if (!inStroke && g < 96) {
            ++strokes;
            inStroke = true;
        } else if (inStroke && g >= 128) {
            inStroke = false;
        }
    }
    return strokes;
}

// The most strokes any row of the text's ink shows: the legs of "m" stand side by side on
// every row between the shoulder and the baseline.
int MostStrokes(const QImage& im) {
    const Ink ink = InkOf(im);
    if (ink.top < 0) return 0;
    int most = 0;
    for (int y = ink.top; y <= ink.bottom; ++y) most = std::max(most, StrokesAcross(im, y, ink.left, ink.right));
    return most;
}

QImage Shown(const QString& text, std::string_view face, double points) {
    QLabel label(text);
    label.setFont(DesignFont(face, points));
    label.setStyleSheet(QStringLiteral("QLabel { background: white; color: black; }"));
    label.adjustSize();
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(SmallText, LatinLettersOfTheDialogFacesKeepTheirStrokes) {
    struct Case {
        const char* face;
        double points;
        const char* text;
        int strokes;
    };
    const Case cases[] = {
        // the depth scale and axis settings dialogs: units beside their boxes
        {"ＭＳ ゴシック", 9, "m", 3},
        {"ＭＳ ゴシック", 9, "mm", 6},
        {"ＭＳ ゴシック", 9.75, "mm", 6},
        {"ＭＳ 明朝", 9, "mm", 6},
        {"ＭＳ Ｐゴシック", 9, "mm", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.points) + " " + c.text);
        EXPECT_EQ(MostStrokes(Shown(QString::fromUtf8(c.text), c.face, c.points)), c.strokes);
    }
}

// The share of a text's ink (any pixel darker than near-white) drawn dark, as solid strokes
// are; faint strokes in grey levels make a small text hard to read.
double SolidShare(const QImage& im) {
    int ink = 0, dark = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const int g = qGray(im.pixel(x, y));
            ink += g < 200;
            dark += g < 96;
        }
    return ink ? static_cast<double>(dark) / ink : 0;
}

// A menu title in half-width katakana on the menu bar of a frame that names no face, as the
// results frame's "ﾌｧｲﾙ", and of a window in the fixed Gothic face at 9 pt, as the depth
// view's: drawn in solid strokes.
TEST(SmallText, AMenuTitleInHalfWidthKatakanaIsDrawnInSolidStrokes) {
    (void)DesignFont("ＭＳ ゴシック", 9);  // the windows' faces are in use, as in every program window
    for (bool namesAFace : {false, true}) {
        SCOPED_TRACE(namesAFace ? "window in the fixed Gothic face" : "frame that names no face");
        QMainWindow frame;
        if (namesAFace) frame.setFont(DesignFont("ＭＳ ゴシック", 9));
        frame.setStyleSheet(QStringLiteral("QMenuBar { background: white; color: black; }"));
        frame.menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ"));
        frame.resize(200, 100);
        frame.show();
        const QImage bar = frame.menuBar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(SolidShare(bar), 0.8);  // faint grey strokes: about half
    }
}

}  // namespace
}  // namespace morv::platform
