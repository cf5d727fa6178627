// digits_and_marks_test.cpp - the figures of the windows and the report told apart on screen:
// "0123456789.,m" drawn as each place draws it, in its font, at its size, along its own drawing
// path, and read glyph by glyph.
//
// Each glyph's cell (its advance, the line's full height) is cut out of the drawing; a pixel's
// ink is its darkness, 0 (white) to 1 (black). Two glyphs that differ on paper must differ on
// screen:
// - two digits by at least a quarter of the smaller one's ink and at least a pixel's worth
//   (compared in the best of the nine placements a pixel apart): "6" and "8" that differ only by
//   the pixel or two that closes the upper bowl of a 14-pixel glyph are read alike, as are "8"
//   and "0";
// - "." stands on the line the digits stand on (the centre of its ink at most a quarter pixel
//   below the digits' bottom edge; on paper it lies above it), and "," reaches further below that
//   edge than "." by at least 0.3 pixel's worth of ink: a dot hung below the line reads as ",";
// - "m" is no filled block: its ink covers less than 70 % of its ink's bounding box (on paper
//   three stems and two counters of about the same width, about half).
#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QGlyphRun>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/draw_fonts.h"
#include "platform/draw_painter.h"
#include "platform/grid_view.h"
#include "platform/preview_document.h"
#include "platform/preview_view.h"
#include "platform/tests/qt_app_env.h"
#include "platform/windows.h"

namespace morv::platform {
namespace {

const QString kGlyphs = QStringLiteral("0123456789.,m");
constexpr int kPeriod = 10, kComma = 11, kM = 12;

struct Cell {
    int width = 0, height = 0;
    std::vector<double> ink;
    double at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0 : ink[static_cast<std::size_t>(y * width + x)];
    }
    double total() const {
        double s = 0;
        for (double v : ink) s += v;
        return s;
    }
};

// The glyph cells of kGlyphs drawn with the top left corner of its line at topLeft (device
// pixels), in font on a device of the image's resolution. A glyph's cell runs from its pen
// position to the next glyph's, as the font lays the line out on that device; where the line's
// pens fall (a fitted line starts on a whole pixel) is found as the placement, within a pixel
// and a half, whose cuts cross the least ink.
std::vector<Cell> CellsOf(const QImage& image, const QFont& font, QPointF topLeft) {
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(image.dotsPerMeterX());
    device.setDotsPerMeterY(image.dotsPerMeterY());
    const QFontMetricsF fm(font, &device);
    QTextLayout layout(kGlyphs, font, &device);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<double> pens;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (const QPointF& pos : run.positions()) pens.push_back(pos.x());
    std::sort(pens.begin(), pens.end());
    pens.push_back(layout.lineAt(0).naturalTextWidth());
    EXPECT_EQ(pens.size(), static_cast<std::size_t>(kGlyphs.size()) + 1);

    const int top = static_cast<int>(std::floor(topLeft.y()));
    const int bottom = static_cast<int>(std::ceil(topLeft.y() + fm.height())) + 1;
    auto darkness = [&](int x, int y) { return image.valid(x, y) ? 1.0 - qGray(image.pixel(x, y)) / 255.0 : 0.0; };
    auto cutsAt = [&](double offset) {
        std::vector<int> cuts;
        for (double pen : pens) cuts.push_back(static_cast<int>(std::lround(topLeft.x() + offset + pen)));
        return cuts;
    };
    auto inkOnCuts = [&](const std::vector<int>& cuts) {
        double s = 0;
        for (int x : cuts)
            for (int y = top; y < bottom; ++y) s += darkness(x, y);
        return s;
    };
    std::vector<int> cuts = cutsAt(0);
    for (double offset : {-0.25, 0.25, -0.5, 0.5, -0.75, 0.75, -1.0, 1.0, -1.25, 1.25, -1.5, 1.5})
        if (inkOnCuts(cutsAt(offset)) < inkOnCuts(cuts) - 1e-9) cuts = cutsAt(offset);

    std::vector<Cell> cells;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        Cell c;
        c.width = cuts[i + 1] - cuts[i];
        c.height = bottom - top;
        for (int y = top; y < bottom; ++y)
            for (int x = cuts[i]; x < cuts[i + 1]; ++x) c.ink.push_back(darkness(x, y));
        cells.push_back(std::move(c));
    }
    return cells;
}

// The ink by which two glyphs differ, in the best of the placements a pixel apart.
double Difference(const Cell& a, const Cell& b) {
    double best = 1e300;
    const int w = std::max(a.width, b.width), h = std::max(a.height, b.height);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            double s = 0;
            for (int y = -1; y <= h; ++y)
                for (int x = -1; x <= w; ++x) s += std::abs(a.at(x, y) - b.at(x + dx, y + dy));
            best = std::min(best, s);
        }
    return best;
}

// The row under the digits: the bottom edge of the lowest solid row most digits share.
int DigitsBottomEdge(const std::vector<Cell>& cells) {
    std::map<int, int> votes;
    for (int d = 0; d < 10; ++d) {
        int lowest = -1;
        for (int y = 0; y < cells[d].height; ++y)
            for (int x = 0; x < cells[d].width; ++x)
                if (cells[d].at(x, y) >= 0.5) lowest = y;
        ++votes[lowest + 1];
    }
    return std::max_element(votes.begin(), votes.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

double InkBelow(const Cell& c, int edge) {
    double s = 0;
    for (int y = edge; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) s += c.at(x, y);
    return s;
}

double InkCentreY(const Cell& c) {
    double s = 0, w = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            s += c.at(x, y) * (y + 0.5);
            w += c.at(x, y);
        }
    return w > 0 ? s / w : 0;
}

// The share of the ink's bounding box (pixels at least a quarter dark) that the ink covers.
double BoxCover(const Cell& c) {
    int l = c.width, r = -1, t = c.height, b = -1;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.at(x, y) >= 0.25) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    if (r < 0) return 0;
    double s = 0;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) s += c.at(x, y);
    return s / ((r - l + 1) * (b - t + 1));
}

// What a reader would confuse in the drawing, one line per fault; empty when all is told apart.
std::vector<std::string> Confusions(const std::vector<Cell>& cells) {
    std::vector<std::string> faults;
    auto glyph = [](int i) { return std::string(1, static_cast<char>(kGlyphs[i].toLatin1())); };
    for (int i = 0; i < 10; ++i)
        for (int j = i + 1; j < 10; ++j) {
            const double d = Difference(cells[i], cells[j]);
            const double smaller = std::min(cells[i].total(), cells[j].total());
            if (d < 1.0 || d < 0.25 * smaller)
                faults.push_back("\"" + glyph(i) + "\" and \"" + glyph(j) + "\" differ by " + std::to_string(d) +
                                 " of " + std::to_string(smaller));
        }
    const int edge = DigitsBottomEdge(cells);
    const double periodCentre = InkCentreY(cells[kPeriod]) - edge;
    if (periodCentre > 0.25) faults.push_back("\".\" hangs " + std::to_string(periodCentre) + " px below the line");
    const double tail = InkBelow(cells[kComma], edge) - InkBelow(cells[kPeriod], edge);
    if (tail < 0.3) faults.push_back("\",\" reaches only " + std::to_string(tail) + " more ink below the line than \".\"");
    const double cover = BoxCover(cells[kM]);
    if (cover >= 0.7) faults.push_back("\"m\" is a block: " + std::to_string(cover) + " of its box is ink");
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "  " + l + "\n";
    return s;
}

// kGlyphs in font as a widget draws its text: with a painter on the window's image, at 96 dpi.
std::vector<Cell> DrawnAsAWidgetDraws(const QFont& font) {
    QImage image(240, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QPointF topLeft(6, 6);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(topLeft + QPointF(0, QFontMetricsF(font, &image).ascent()), kGlyphs);
    }
    return CellsOf(image, font, topLeft);
}

// The dialogs' 9 pt text, their number boxes (the wave-set dialog's in the proportional face) and
// the soil grid at the sizes of the windows' fonts: each with the font the form hands down to it.
TEST(DigitsAndMarks, AreToldApartInTheWindows) {
    struct Case {
        const char* face;
        double points;
    };
    for (const Case& c : {Case{"ＭＳ ゴシック", 9}, Case{"ＭＳ ゴシック", 9.75}, Case{"ＭＳ ゴシック", 10.5},
                          Case{"ＭＳ Ｐゴシック", 9}}) {
        QWidget form;
        form.setFont(DesignFont(c.face, c.points));
        auto* label = new QLabel(&form);
        auto* box = new QLineEdit(&form);
        auto* grid = new GridView(&form);
        grid->setFont(form.font());  // as the soil-profile editor gives the grid the form's font
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(box), static_cast<QWidget*>(grid)}) {
            const std::vector<std::string> faults = Confusions(DrawnAsAWidgetDraws(w->font()));
            EXPECT_TRUE(faults.empty()) << c.face << " " << c.points << " pt, " << w->metaObject()->className()
                                        << ":\n"
                                        << Joined(faults);
        }
    }
}

// Figures in picture boxes on screen (the wave preview of the input-motion dialog and the result
// windows' plots) at their text sizes, each placed on a whole pixel and a quarter, a half and
// three quarters of a pixel further right and down.
TEST(DigitsAndMarks, AreToldApartInPictureBoxes) {
    for (double points : {6.0, 7.0, 8.0, 9.0})
        for (int quarters = 0; quarters < 4; ++quarters) {
            ImageSurface box(400, 60, FigureUnits::twips());
            box.setFontName("ＭＳ ゴシック");
            box.setFontSize(points);
            const double at = 90 + 3.75 * quarters;  // 15 twips a pixel
            box.text(at, at, kGlyphs.toStdString());
            const std::vector<std::string> faults =
                Confusions(CellsOf(box.image(), FontFor("ＭＳ ゴシック", points), QPointF(at / 15, at / 15)));
            EXPECT_TRUE(faults.empty()) << points << " pt, " << quarters << "/4 pixel:\n" << Joined(faults);
        }
}

// The report as its preview shows it, at every zoom the zoom box offers, chosen as a user does.
// The report's texts are 2.5, 2.8, 3 and 3.2 mm high (7.1, 7.9, 8.5 and 9.1 pt). At 50 %, and at
// page-fit in a window of ordinary size, they are 5 to 7 pixels high: too small for any drawing
// of these faces to keep "6" and "8" apart (there they differ by about a pixel's worth of ink
// whatever the hinting), so texts under 7 pixels are left out; from 75 % up every text is read.
TEST(DigitsAndMarks, AreToldApartInTheReportPreview) {
    const double kPoints[] = {7.1, 7.9, 8.5, 9.1};
    const char* kFace = "ＭＳ ゴシック";
    PreviewDocument doc;
    doc.startDoc();
    doc.setPaperSize(9);
    doc.setFontName(kFace);
    // Each size four times, a quarter pixel of 75 % further right and down each time: a text
    // lies anywhere between the pixels.
    auto left = [](int phase) { return 1000.0 + 5000.0 * (phase % 2) + 5.0 * phase; };
    auto top = [](int i, int phase) { return 1000.0 + 400.0 * i + 2000.0 * (phase / 2) + 5.0 * phase; };
    for (int i = 0; i < 4; ++i) {
        doc.setFontSize(kPoints[i]);
        for (int phase = 0; phase < 4; ++phase) doc.text(left(phase), top(i, phase), kGlyphs.toStdString());
    }
    doc.endDoc();

    PreviewView view;
    view.resize(900, 700);
    view.setDocument(&doc);
    view.show();
    auto* zoom = view.findChild<QComboBox*>(QStringLiteral("cmbZoom"));
    ASSERT_NE(zoom, nullptr);
    double pageWidth = 0, pageHeight = 0;
    PaperSizeTwips(doc.page(1).paper, pageWidth, pageHeight);

    std::set<int> checked;
    QTest::keyClick(zoom, Qt::Key_Home);
    for (int item = 0; item < zoom->count(); ++item) {
        if (item > 0) QTest::keyClick(zoom, Qt::Key_Down);
        ASSERT_EQ(zoom->currentIndex(), item);
        const int percent = zoom->itemData(item).toInt();
        ASSERT_EQ(view.zoom(), percent);
        QImage page = view.shownImage().convertToFormat(QImage::Format_RGB32);
        const double dpi = page.width() * 1440.0 / pageWidth;
        const int dotsPerMetre = static_cast<int>(dpi / 0.0254 + 0.5);
        page.setDotsPerMeterX(dotsPerMetre);
        page.setDotsPerMeterY(dotsPerMetre);
        for (int i = 0; i < 4; ++i) {
            if (kPoints[i] * dpi / 72 < 7) continue;
            for (int phase = 0; phase < 4; ++phase) {
                const QPointF topLeft(left(phase) * dpi / 1440, top(i, phase) * dpi / 1440);
                const std::vector<std::string> faults =
                    Confusions(CellsOf(page, FontFor(kFace, kPoints[i]), topLeft));
                EXPECT_TRUE(faults.empty()) << zoom->itemText(item).toStdString() << ", " << kPoints[i] << " pt, at "
                                            << topLeft.x() << ", " << topLeft.y() << ":\n"
                                            << Joined(faults);
            }
            checked.insert(percent);
        }
    }
    for (int percent : {75, 100, 150, 200}) EXPECT_TRUE(checked.count(percent)) << percent;
}

}  // namespace
}  // namespace morv::platform
