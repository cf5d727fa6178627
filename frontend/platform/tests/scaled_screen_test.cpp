// The screen's figures on a scaled screen: a picture box and the print preview's page, at the
// ratio the process runs at (1 in the suite's run, 1.5 and 2 in the entries that set
// QT_SCALE_FACTOR), shown as the window shows them and compared with the same figure drawn at 1.
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/draw_picture_box.h"
#include "platform/preview_document.h"
#include "platform/preview_view.h"
#include "qt_app_env.h"
#include "scaled_screen.h"

namespace morv::platform {
namespace {

using morv::testing::InkAcross;
using morv::testing::MisplacedInk;
using morv::testing::ScreenRatio;

constexpr double kTwips = 15;  // twips to a window pixel

// Horizontal lines of a grid, in window pixels from the top: at a whole pixel and a third, a
// half and two thirds past one, each with the thinnest pen and with a pen one pixel wide.
struct GridLine {
    double y;
    bool thinnest;
};
constexpr GridLine kLines[] = {{20, true},  {40 + 1.0 / 3, true},  {60.5, true},  {80 + 2.0 / 3, true},
                               {100, false}, {120 + 1.0 / 3, false}, {140.5, false}, {160 + 2.0 / 3, false}};

// A figure of a panel in twips: the grid's lines from 20 to 280 pixels across, a frame, and
// labels of the kinds the result figures write (digits of an axis, a signed decimal, a row).
void PanelFigure(DrawSurface& s) {
    s.setPenColor(MakeRgb(0, 0, 0));
    for (const GridLine& line : kLines) {
        if (line.thinnest) s.setPenWidth(0);
        else s.setPenWidth(1, WidthUnit::Device);
        s.line(20 * kTwips, line.y * kTwips, 280 * kTwips, line.y * kTwips);
    }
    s.setPenWidth(0);
    s.rect(10 * kTwips, 10 * kTwips, 290 * kTwips, 190 * kTwips);
    s.setFontName("ＭＳ Ｐゴシック");
    s.setFontSize(9);
    s.text(24 * kTwips, 170 * kTwips, "180");
    s.text(80 * kTwips, 170 * kTwips, "-0.04");
    s.text(150 * kTwips, 170 * kTwips, "0 50 100 150");
}

// The lines as the image shows them: each one window pixel of ink wherever it lies, as at a
// ratio of 1; and sharp: a line on a whole window pixel inks an image pixel of its own as far as
// the ratio allows (at 1 it lies on the edge of two pixels and inks each by half).
void ExpectLinesOfOneWeight(const QImage& shown) {
    const double ratio = shown.devicePixelRatio();
    for (const GridLine& line : kLines) {
        SCOPED_TRACE(::testing::Message() << "the line at " << line.y << (line.thinnest ? ", thinnest pen" : ", 1 px pen"));
        const int y = static_cast<int>(line.y);
        const morv::testing::LineInk ink = InkAcross(shown, true, 150, y - 3, y + 4);
        EXPECT_NEAR(ink.width, 1.0, 0.12);
        if (line.y == std::floor(line.y)) {
            EXPECT_GE(ink.darkest, std::min(1.0, ratio / 2) - 0.06);
        }
    }
}

TEST(ScaledScreen, APictureBoxShowsItsFigureAtTheScreensDensity) {
    DrawPictureBox box(nullptr, FigureUnits::twips());
    box.resize(300, 200);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    PanelFigure(box.surface());
    const double ratio = box.devicePixelRatioF();
    EXPECT_EQ(ratio, ScreenRatio());
    EXPECT_EQ(box.image().devicePixelRatio(), ratio);
    EXPECT_NEAR(box.scaleWidth(), 300 * kTwips, 1e-9);  // the box's own pixels, as at 1
    EXPECT_NEAR(box.scaleHeight(), 200 * kTwips, 1e-9);

    ImageSurface atOne(300, 200, FigureUnits::twips());
    PanelFigure(atOne);
    const QImage shown = box.grab().toImage();
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_EQ(MisplacedInk(shown, atOne.image()), "");
    ExpectLinesOfOneWeight(shown);

    // Grown, the box keeps the figure where it stood.
    box.resize(360, 240);
    const QImage grown = box.grab().toImage();
    QImage part = grown.copy(0, 0, static_cast<int>(std::ceil(300 * ratio)), static_cast<int>(std::ceil(200 * ratio)));
    part.setDevicePixelRatio(ratio);
    EXPECT_EQ(MisplacedInk(part, atOne.image()), "");
}

// A box of a user scale (y upward) lays its scale over its own pixels at every ratio.
TEST(ScaledScreen, AUserScaleCoversTheBoxAtEveryRatio) {
    DrawPictureBox box(nullptr, FigureUnits::user(0, 100, 100, -100));
    box.resize(200, 100);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_NEAR(box.scaleWidth(), 100, 1e-9);
    box.surface().setBrushColor(StandardColor(0));
    box.surface().fillRect(0, 0, 50, 50);  // the lower left quarter
    ImageSurface atOne(200, 100, FigureUnits::user(0, 100, 100, -100));
    atOne.setBrushColor(StandardColor(0));
    atOne.fillRect(0, 0, 50, 50);
    EXPECT_EQ(MisplacedInk(box.grab().toImage(), atOne.image()), "");
}

TEST(ScaledScreen, ThePreviewShowsItsPageAtTheScreensDensity) {
    PreviewDocument doc;
    doc.startDoc();
    doc.setPaperSize(9);
    PanelFigure(doc);
    doc.endDoc();
    PreviewView view;
    view.resize(900, 700);
    view.setDocument(&doc);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const double ratio = view.devicePixelRatioF();
    EXPECT_EQ(ratio, ScreenRatio());
    EXPECT_EQ(view.shownImage().devicePixelRatio(), ratio);

    auto* page = view.findChild<QLabel*>("picPage");
    ASSERT_TRUE(page);
    const QImage atOne = doc.renderPage(1, view.logicalDpiX());
    EXPECT_EQ(page->size(), atOne.size());  // the page as large in the window as at 1
    const QImage shown = page->grab().toImage();
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_EQ(MisplacedInk(shown, atOne), "");
    ExpectLinesOfOneWeight(shown);
}

}  // namespace
}  // namespace morv::platform
