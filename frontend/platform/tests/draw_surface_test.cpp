// Tests of the drawing surfaces: recording and replay, the kept image, paper and PDF, fonts.
#include "platform/draw_fonts.h"
#include "platform/draw_painter.h"
#include "platform/draw_picture_box.h"
#include "platform/draw_recording.h"
#include "platform/draw_surface.h"
#include "platform/preview_document.h"

#include <QFontInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unordered_map>
#include <sstream>
#include <string>
#include <vector>

#include "qt_app_env.h"
#include "run_command.h"

namespace morv::platform {
namespace {

namespace fs = std::filesystem;

// Ink bounding box of an image: the pixels that differ from white.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

Box InkBox(const QImage& im) {
    Box b;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if ((im.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
    return b;
}

using morv::testing::RunCommand;

// One small figure in twips: a frame, a shaded band, an upright and a turned caption.
void DrawSampleFigure(DrawSurface& s) {
    s.setPenColor(MakeRgb(0, 0, 0));
    s.setPenWidth(30);  // two pixels on a 96-dpi screen
    s.rect(1440, 1440, 4320, 4320);
    s.setBrushColor(MakeRgb(200, 255, 255));
    s.fillRect(1500, 2000, 4260, 2600);
    s.setFontName("ＭＳ ゴシック");
    s.setFontSize(12);
    s.text(1600, 1500, "深度 (m)");
    s.setTextAngle(90);
    s.text(1000, 4000, "加速度");
    s.setTextAngle(0);
    s.line(1440, 4320, 4320, 1440);
}

TEST(StandardColor, SixteenColoursByNumber) {
    struct Case {
        int n;
        Rgb rgb;
    };
    for (const Case& c : {Case{0, MakeRgb(0, 0, 0)}, Case{1, MakeRgb(0, 0, 128)}, Case{4, MakeRgb(128, 0, 0)},
                          Case{7, MakeRgb(192, 192, 192)}, Case{12, MakeRgb(255, 0, 0)},
                          Case{15, MakeRgb(255, 255, 255)}, Case{16, MakeRgb(0, 0, 0)}})
        EXPECT_EQ(StandardColor(c.n), c.rgb) << c.n;
    // Windows order: red in the low byte.
    EXPECT_EQ(MakeRgb(200, 255, 255), 200u + 255u * 256u + 255u * 65536u);
}

TEST(RecordingSurface, KeepsFiguresWithTheirStateAndMeasuresByBytes) {
    RecordingSurface rec;  // twips, FixedTextMetrics
    rec.setPenWidth(9);
    rec.line(0, 0, 100, 50);
    EXPECT_EQ(rec.currentX(), 100);
    EXPECT_EQ(rec.currentY(), 50);
    rec.setFontSize(8.5);
    // "kN/m2" is 5 bytes: 5 x 8.5 pt x 10 twips = 425 twips wide, 8.5 x 20 = 170 twips high.
    EXPECT_DOUBLE_EQ(rec.textWidth("kN/m2"), 425);
    EXPECT_DOUBLE_EQ(rec.textHeight("kN/m2"), 170);
    // Full-width characters are two bytes each: "深度" = 4 bytes.
    EXPECT_DOUBLE_EQ(rec.textWidth("深度"), 4 * 8.5 * 10);
    rec.setTextAngle(90);
    rec.text(10, 20, "深度");
    ASSERT_EQ(rec.ops().size(), 2u);
    EXPECT_EQ(rec.ops()[0].kind, DrawOp::Kind::Line);
    EXPECT_EQ(rec.ops()[0].state.penWidth, 9);
    EXPECT_EQ(rec.ops()[0].state.textAngle, 0);
    EXPECT_EQ(rec.ops()[1].kind, DrawOp::Kind::Text);
    EXPECT_EQ(rec.ops()[1].text, "深度");
    EXPECT_EQ(rec.ops()[1].state.textAngle, 90);
    EXPECT_EQ(rec.ops()[1].state.fontSize, 8.5);

    // Millimetre recording: the same text measured in mm (1440 / 25.4 twips per mm).
    RecordingSurface mm(1440.0 / 25.4);
    mm.setFontSize(10);
    EXPECT_NEAR(mm.textWidth("ab"), 2 * 10 * 10 / (1440.0 / 25.4), 1e-12);
}

TEST(RecordingSurface, KeepsEachStateOnceForARunOfFigures) {
    // A curve of many pieces with the pen changed every 1000 pieces keeps one state per change.
    RecordingSurface rec;
    for (int i = 0; i < 10000; ++i) {
        if (i % 1000 == 0) rec.setPenWidth(i / 1000 + 1);
        rec.line(i, 0, i + 1, 1);
    }
    EXPECT_EQ(rec.ops().size(), 10000u);
    EXPECT_EQ(rec.ops().stateCount(), 10u);
    EXPECT_EQ(rec.ops()[0].state.penWidth, 1);
    EXPECT_EQ(rec.ops()[4999].state.penWidth, 5);
    EXPECT_EQ(rec.ops()[9999].x2, 10000);
    // Replayed, every piece carries its own pen again.
    RecordingSurface again;
    rec.replay(again);
    EXPECT_EQ(again.ops()[2500].state.penWidth, 3);
    EXPECT_EQ(again.ops().stateCount(), 10u);
}

TEST(RecordingSurface, PrintMovesAlongTheLineOrToTheNextLine) {
    RecordingSurface rec;
    rec.setFontSize(10);
    rec.moveTo(100, 200);
    rec.print("ab", false);  // 2 bytes x 10 pt x 10 = 200 twips
    EXPECT_EQ(rec.currentX(), 300);
    EXPECT_EQ(rec.currentY(), 200);
    rec.print("c", true, 50);
    EXPECT_EQ(rec.currentX(), 50);
    EXPECT_EQ(rec.currentY(), 400);  // one line of 10 x 20 twips lower
    ASSERT_EQ(rec.ops().size(), 2u);
    EXPECT_EQ(rec.ops()[1].x1, 300);
}

TEST(Fonts, DesignFacesDrawWithTheInstalledIpaFonts) {
    struct Case {
        const char* face;
        const char* family;
    };
    for (const Case& c : {Case{"ＭＳ Ｐゴシック", "IPAPGothic"}, Case{"ＭＳ ゴシック", "IPAGothic"},
                          Case{"ＭＳ 明朝", "IPAMincho"}, Case{"ＭＳ Ｐ明朝", "IPAPMincho"}}) {
        const QFont font = FontFor(c.face, 10);
        EXPECT_EQ(QFontInfo(font).family().toStdString(), c.family) << c.face;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 10) << c.face;
    }
    // The installed fonts' metrics: a full-width character of the fixed Gothic is one em wide.
    FontTextMetrics m;
    EXPECT_NEAR(m.widthTwips("深", "ＭＳ ゴシック", 10), 200, 2);
    EXPECT_NEAR(m.widthTwips("深深", "ＭＳ ゴシック", 10), 400, 4);
}

TEST(ImageSurface, DrawsInFigureUnitsAndKeepsTheDrawingUntilCleared) {
    // 96 dpi: 15 twips per pixel. A filled rectangle from (1500, 1500) to (3000, 3000) twips
    // covers pixels 100..200.
    ImageSurface img(400, 300, FigureUnits::twips());
    img.setBrushColor(MakeRgb(255, 0, 0));
    img.fillRect(1500, 1500, 3000, 3000);
    Box b = InkBox(img.image());
    EXPECT_EQ(b.left, 100);
    EXPECT_EQ(b.top, 100);
    EXPECT_EQ(b.right, 199);
    EXPECT_EQ(b.bottom, 199);
    EXPECT_EQ(img.image().pixel(150, 150) & 0xFFFFFF, 0xFF0000u);
    img.clear();
    EXPECT_TRUE(InkBox(img.image()).empty());

    // A user scale: x 0..100 over the width, y from 10 at the top to 0 at the bottom.
    ImageSurface user(200, 100, FigureUnits::user(0, 10, 100, -10));
    user.setBrushColor(0);
    user.fillRect(50, 5, 100, 0);  // the lower right quarter
    b = InkBox(user.image());
    EXPECT_EQ(b.left, 100);
    EXPECT_EQ(b.top, 50);
    EXPECT_EQ(b.right, 199);
    EXPECT_EQ(b.bottom, 99);
}

TEST(ImageSurface, TurnedTextReadsUpwardsFromItsCorner) {
    ImageSurface img(600, 600, FigureUnits::twips());
    img.setFontName("ＭＳ ゴシック");
    img.setFontSize(20);
    const double w = img.textWidth("加速度"), h = img.textHeight("加速度");
    ASSERT_GT(w, h);
    // Upright: the ink lies right of and below the corner.
    img.text(1500, 1500, "加速度");
    Box up = InkBox(img.image());
    EXPECT_GE(up.left, 100 - 1);
    EXPECT_GE(up.top, 100 - 1);
    EXPECT_LE(up.right, (1500 + w) / 15 + 1);
    EXPECT_LE(up.bottom, (1500 + h) / 15 + 1);
    EXPECT_GT(up.right - up.left, up.bottom - up.top);  // wider than high
    img.clear();
    // Turned by 90 degrees about the corner (4500, 6000): the text runs up from the corner
    // and its top faces left, so the ink lies in x 4500..4500+h, y 6000-w..6000.
    img.setTextAngle(90);
    img.text(4500, 6000, "加速度");
    Box turned = InkBox(img.image());
    EXPECT_GE(turned.left, 300 - 1);
    EXPECT_LE(turned.right, (4500 + h) / 15 + 1);
    EXPECT_GE(turned.top, (6000 - w) / 15 - 1);
    EXPECT_LE(turned.bottom, 400 + 1);
    EXPECT_GT(turned.bottom - turned.top, turned.right - turned.left);  // higher than wide
}

TEST(PaperSurface, PaperSizesInTwips) {
    struct Case {
        PaperSetup paper;
        double widthMm, heightMm;
    };
    for (const Case& c : {Case{{9, false}, 210, 297}, Case{{9, true}, 297, 210}, Case{{8, false}, 297, 420},
                          Case{{8, true}, 420, 297}, Case{{12345, false}, 210, 297}}) {
        double w = 0, h = 0;
        PaperSizeTwips(c.paper, w, h);
        EXPECT_NEAR(w, c.widthMm * 1440 / 25.4, 0.5) << c.paper.paperCode;
        EXPECT_NEAR(h, c.heightMm * 1440 / 25.4, 0.5) << c.paper.paperCode;
    }
}

// One figure recorded once, replayed into a recording, the screen and a PDF.
TEST(RecordingSurface, OneFigureReplaysIntoScreenPaperAndRecording) {
    RecordingSurface rec;
    DrawSampleFigure(rec);

    RecordingSurface again;
    rec.replay(again);
    ASSERT_EQ(again.ops().size(), rec.ops().size());
    for (std::size_t i = 0; i < rec.ops().size(); ++i) {
        EXPECT_EQ(again.ops()[i].kind, rec.ops()[i].kind) << i;
        EXPECT_EQ(again.ops()[i].x1, rec.ops()[i].x1) << i;
        EXPECT_EQ(again.ops()[i].y2, rec.ops()[i].y2) << i;
        EXPECT_EQ(again.ops()[i].text, rec.ops()[i].text) << i;
        EXPECT_EQ(again.ops()[i].state, rec.ops()[i].state) << i;
    }

    // Screen, 96 dpi: the band (1500..4260, 2000..2600 twips) is shaded at its middle,
    // pixel (192, 153), and the frame's corner at pixel (96, 96) is black.
    ImageSurface screen(400, 400, FigureUnits::twips());
    rec.replay(screen);
    const QImage& im = screen.image();
    im.save(QString::fromStdString((fs::temp_directory_path() / "morv_replayed_figure.png").string()));
    EXPECT_EQ(im.pixel(192, 153) & 0xFFFFFF, 0xC8FFFFu);  // RGB(200, 255, 255)
    EXPECT_EQ(im.pixel(96, 150) & 0xFFFFFF, 0x000000u);   // left side of the frame

    // Paper: a PDF on A4, whose text layer holds both captions.
    const fs::path pdf = fs::temp_directory_path() / "morv_replayed_figure.pdf";
    {
        QPdfWriter writer(QString::fromStdString(pdf.string()));
        PaperSurface paper(writer, FigureUnits::twips());
        ASSERT_TRUE(paper.begin({9, false}));
        rec.replay(paper);
        ASSERT_TRUE(paper.end());
    }
    const std::string text = RunCommand("pdftotext -enc UTF-8 '" + pdf.string() + "' - 2>/dev/null");
    EXPECT_NE(text.find("深度"), std::string::npos) << text;
    EXPECT_NE(text.find("加速度"), std::string::npos) << text;
    const std::string fonts = RunCommand("pdffonts '" + pdf.string() + "' 2>/dev/null");
    EXPECT_NE(fonts.find("IPAGothic"), std::string::npos) << fonts;
    fs::remove(pdf);
}

// A small zigzag that turns back on itself, in twips.
const std::vector<FigurePoint> kZigzag{{300, 1200}, {700, 300}, {1100, 1300}, {1300, 500}, {900, 800}, {1500, 1400}};

// A polyline is one recorded figure, with its points, that replays as one polyline and leaves
// the current position at its last point.
TEST(RecordingSurface, APolylineIsOneFigure) {
    RecordingSurface rec;
    rec.setPenWidth(15);
    rec.polyline(kZigzag);
    ASSERT_EQ(rec.ops().size(), 1u);
    const DrawOp op = rec.ops()[0];
    EXPECT_EQ(op.kind, DrawOp::Kind::Polyline);
    EXPECT_EQ(op.points, kZigzag);
    EXPECT_EQ(op.state.penWidth, 15);
    EXPECT_EQ(rec.currentX(), 1500);
    EXPECT_EQ(rec.currentY(), 1400);
    RecordingSurface again;
    rec.replay(again);
    ASSERT_EQ(again.ops().size(), 1u);
    EXPECT_EQ(again.ops()[0].points, kZigzag);
    // a single point is no figure, but moves the position
    rec.polyline(std::span<const FigurePoint>(kZigzag).first(1));
    EXPECT_EQ(rec.ops().size(), 1u);
    EXPECT_EQ(rec.currentX(), 300);
    // with the pen lifted between two of its points it is still one figure, lifts and all
    const std::vector<std::uint32_t> lift{3};
    rec.polyline(kZigzag, lift);
    ASSERT_EQ(rec.ops().size(), 2u);
    EXPECT_EQ(rec.ops()[1].points, kZigzag);
    EXPECT_EQ(rec.ops()[1].lifts, lift);
    EXPECT_TRUE(rec.ops()[0].lifts.empty());
    RecordingSurface lifted;
    rec.replay(lifted);
    ASSERT_EQ(lifted.ops().size(), 2u);
    EXPECT_EQ(lifted.ops()[1].lifts, lift);
}

// A polyline drawn again with other points and lifts keeps its place, its state and its
// corners' meaning; the figures after it keep theirs.
TEST(DrawList, APolylineDrawnAgainKeepsItsPlace) {
    RecordingSurface rec;
    rec.setPenWidth(9);
    rec.polyline(kZigzag);
    rec.line(0, 0, 10, 10);
    rec.setPenWidth(15);
    const std::vector<FigurePoint> after{{1, 2}, {3, 4}, {5, 6}};
    rec.polyline(after, std::vector<std::uint32_t>{2});
    DrawList list = rec.ops();
    ASSERT_EQ(list.polylineCount(), 2u);
    const PolylineRuns runs{{kZigzag[0], kZigzag[1], kZigzag[4], kZigzag[5]}, {2}};
    list.replacePolyline(0, runs);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].points, runs.points);
    EXPECT_EQ(list[0].lifts, runs.lifts);
    EXPECT_EQ(list[0].state.penWidth, 9);
    EXPECT_EQ(list[0].x2, kZigzag[5].x);
    EXPECT_EQ(list[1].kind, DrawOp::Kind::Line);
    EXPECT_EQ(list[2].points, after);
    EXPECT_EQ(list[2].lifts, std::vector<std::uint32_t>{2});
    EXPECT_EQ(list[2].state.penWidth, 15);
    EXPECT_EQ(list.pointCount(), runs.points.size() + after.size());
    EXPECT_EQ(list.polyline(1).points, after);
}

// Two drawings of the same figure compared within antialiasing: the pixels that one of them
// inks visibly and the other leaves blank within one pixel around, and the ink each lays.
struct InkComparison {
    int strays = 0;
    double inkA = 0, inkB = 0;
};

InkComparison CompareInk(const QImage& a, const QImage& b) {
    auto gray = [](const QImage& im, int x, int y) {
        return x < 0 || y < 0 || x >= im.width() || y >= im.height() ? 255 : qGray(im.pixel(x, y));
    };
    auto inkNear = [&](const QImage& im, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (gray(im, x + dx, y + dy) < 255) return true;
        return false;
    };
    constexpr int kVisible = 192;
    InkComparison c;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int ga = gray(a, x, y), gb = gray(b, x, y);
            c.inkA += 255 - ga, c.inkB += 255 - gb;
            if ((ga < kVisible && !inkNear(b, x, y)) || (gb < kVisible && !inkNear(a, x, y))) ++c.strays;
        }
    return c;
}

// On screen a polyline covers the pixels its pieces cover, one line per pair of points, within
// antialiasing: a pixel that one of them inks visibly has ink of the other at most one pixel
// away (the thinnest pen steps its pixels along the whole line rather than piece by piece),
// and both lay the same ink within a tenth (the pieces lay their antialiased edges twice
// where they overlap at a corner).
TEST(ImageSurface, APolylineDrawsThePixelsOfItsPieces) {
    for (double width : {0.0, 15.0, 60.0}) {
        ImageSurface pieces(120, 120, FigureUnits::twips()), polyline(120, 120, FigureUnits::twips());
        for (ImageSurface* s : {&pieces, &polyline}) s->setPenWidth(width);
        for (std::size_t i = 1; i < kZigzag.size(); ++i)
            pieces.line(kZigzag[i - 1].x, kZigzag[i - 1].y, kZigzag[i].x, kZigzag[i].y);
        polyline.polyline(kZigzag);
        const InkComparison c = CompareInk(pieces.image(), polyline.image());
        EXPECT_EQ(c.strays, 0) << "pen " << width;
        EXPECT_GT(c.inkB, 100 * 255.0) << width;
        EXPECT_NEAR(c.inkB / c.inkA, 1.0, 0.1) << width;
    }
    // With the pen lifted before point 3 the piece from point 2 to point 3 is not drawn: the
    // lifted polyline covers the pixels of the other pieces, and its gap stays white.
    for (double width : {0.0, 15.0}) {
        ImageSurface pieces(120, 120, FigureUnits::twips()), lifted(120, 120, FigureUnits::twips());
        for (ImageSurface* s : {&pieces, &lifted}) s->setPenWidth(width);
        for (std::size_t i = 1; i < kZigzag.size(); ++i)
            if (i != 3) pieces.line(kZigzag[i - 1].x, kZigzag[i - 1].y, kZigzag[i].x, kZigzag[i].y);
        lifted.polyline(kZigzag, std::vector<std::uint32_t>{3});
        const InkComparison c = CompareInk(pieces.image(), lifted.image());
        EXPECT_EQ(c.strays, 0) << "pen " << width;
        EXPECT_NEAR(c.inkB / c.inkA, 1.0, 0.1) << width;
        // the middle of the lifted piece (1200, 900 twips: pixel 80, 60 at 96 dpi) is blank
        EXPECT_EQ(lifted.image().pixel(80, 60) & 0xFFFFFF, 0xFFFFFFu) << width;
        EXPECT_EQ(pieces.image().pixel(80, 60) & 0xFFFFFF, 0xFFFFFFu) << width;
    }
}

// Thinning keeps the ends and every point beyond the tolerance from the line that replaces it.
TEST(ThinPolyline, KeepsWhatTheToleranceCanSee) {
    struct Case {
        const char* what;
        std::vector<FigurePoint> in;
        double tolerance;
        std::vector<FigurePoint> out;
    };
    const std::vector<Case> cases{
        {"a straight run keeps its ends", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0.5, {{0, 0}, {3, 3}}},
        {"repeats go", {{0, 0}, {0, 0}, {5, 0}, {5, 0}}, 0, {{0, 0}, {5, 0}}},
        {"a bump within the tolerance goes", {{0, 0}, {5, 0.4}, {10, 0}}, 0.5, {{0, 0}, {10, 0}}},
        {"a bump beyond it stays", {{0, 0}, {5, 0.6}, {10, 0}}, 0.5, {{0, 0}, {5, 0.6}, {10, 0}}},
        // a turn back along the line lies on the line but beyond its piece: it stays
        {"a reversal stays", {{0, 0}, {10, 0}, {4, 0}}, 0.5, {{0, 0}, {10, 0}, {4, 0}}},
        {"no tolerance keeps every distinct point", {{0, 0}, {1, 1}, {2, 2}}, 0, {{0, 0}, {1, 1}, {2, 2}}},
        {"one point", {{1, 1}}, 0.5, {{1, 1}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ThinPolyline(c.in, c.tolerance), c.out) << c.what;

    // A long noisy curve: whatever is left out lies within the tolerance of the kept line.
    std::vector<FigurePoint> wave;
    for (int k = 0; k < 20000; ++k) wave.push_back({k * 0.1, 50 * std::sin(k * 0.01) + (k % 7) * 0.05});
    const double tol = 1440.0 / 600.0;
    const std::vector<FigurePoint> kept = ThinPolyline(wave, tol);
    EXPECT_LT(kept.size(), wave.size() / 4);
    EXPECT_EQ(kept.front(), wave.front());
    EXPECT_EQ(kept.back(), wave.back());
    std::size_t piece = 0;
    for (const FigurePoint& p : wave) {
        while (piece + 1 < kept.size() && kept[piece + 1].x < p.x) ++piece;
        if (piece + 1 >= kept.size()) break;
        const FigurePoint a = kept[piece], b = kept[piece + 1];
        const double y = a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x);
        EXPECT_LE(std::fabs(y - p.y), tol * std::hypot(1, (b.y - a.y) / (b.x - a.x)) + 1e-9) << p.x;
    }
}

// A time history with many stored steps per 600 dpi dot keeps per dot's column its first,
// lowest, highest and last point, unmoved and in their order; drawn at 600 dpi they ink the
// pixels the whole curve inks, within antialiasing. A curve whose x turns back is not reduced.
// A dense curve drawn from fewer points at 600 dpi: no ink where the whole curve has none, and
// the same ink within 5 %.
void ExpectTheSameDots(const QImage& whole, const QImage& fewer, double penWidth) {
    const InkComparison c = CompareInk(whole, fewer);
    EXPECT_EQ(c.strays, 0) << "pen " << penWidth;
    EXPECT_GT(c.inkA, 1000 * 255.0) << "pen " << penWidth;
    EXPECT_NEAR(c.inkB / c.inkA, 1.0, 0.05) << "pen " << penWidth;
}

// A time history of 6000 steps in twips, 15 steps a 600 dpi dot: a wave of 1.5 dots' period
// with a drift, inside 460 x 540 pixels at 600 dpi.
std::vector<FigurePoint> DenseHistory() {
    const double dot = 1440.0 / 600.0;
    std::vector<FigurePoint> history;
    for (int k = 0; k < 6000; ++k)
        history.push_back({100 + k * dot / 15, 700 + 500 * std::sin(k * 0.28) * std::cos(k * 0.003) + k * 0.01});
    return history;
}

TEST(ReducePerColumn, KeepsWhatEachColumnOfDotsShows) {
    const double dot = 1440.0 / 600.0;
    const std::vector<FigurePoint> history = DenseHistory();
    std::vector<FigurePoint> kept;
    ASSERT_TRUE(ReducePerColumn(history, dot, kept));
    EXPECT_LE(kept.size(), history.size() * 4 / 15 + 8);
    EXPECT_GT(kept.size(), history.size() / 15);
    // a subsequence of the curve: every kept point is one of its points, in the curve's order
    std::size_t at = 0;
    for (const FigurePoint& p : kept) {
        while (at < history.size() && !(history[at] == p)) ++at;
        ASSERT_LT(at, history.size()) << p.x << ", " << p.y;
    }
    EXPECT_EQ(kept.front(), history.front());
    EXPECT_EQ(kept.back(), history.back());

    for (double width : {0.0, 6.0}) {
        ImageSurface whole(460, 540, FigureUnits::twips(), MakeRgb(255, 255, 255), 600),
            reduced(460, 540, FigureUnits::twips(), MakeRgb(255, 255, 255), 600);
        for (ImageSurface* s : {&whole, &reduced}) s->setPenWidth(width);
        whole.polyline(history);
        reduced.polyline(kept);
        ExpectTheSameDots(whole.image(), reduced.image(), width);
    }

    const std::vector<FigurePoint> loop{{0, 0}, {10, 5}, {20, 0}, {10, -5}, {0, 0}};
    std::vector<FigurePoint> untouched{{1, 1}};
    EXPECT_FALSE(ReducePerColumn(loop, dot, untouched));
    EXPECT_EQ(untouched, (std::vector<FigurePoint>{{1, 1}}));
    const std::vector<FigurePoint> gap{{0, 0}, {1, NAN}, {2, 0}};
    EXPECT_FALSE(ReducePerColumn(gap, dot, untouched));
}

// A stress-strain loop of many cycles in whole twips, as the report draws one: an ellipse
// (radii about 420 and 160 twips, tilted) gone round 40 times, 90 points a round, each round
// wider or narrower by up to 20 and 10 twips, with one sharp peak 90 twips out near the end of
// the last round.
std::vector<FigurePoint> RetracedLoop() {
    std::vector<FigurePoint> loop;
    const int perRound = 90, rounds = 40;
    for (int k = 0; k <= perRound * rounds; ++k) {
        const double round = static_cast<double>(k) / perRound, phase = 2 * M_PI * round;
        const double a = 420 + 20 * std::sin(2.3 * round), b = 160 + 8 * std::sin(3.0 * round);
        const double u = a * std::cos(phase), v = b * std::sin(phase);
        double x = 700 + u * std::cos(0.5) - v * std::sin(0.5), y = 600 + u * std::sin(0.5) + v * std::cos(0.5);
        if (k == perRound * rounds - 20) x += 90, y -= 60;  // the peak
        loop.push_back({std::round(x), std::round(y)});
    }
    return loop;
}

// Distance from p to the piece a-b.
double DistanceToPiece(FigurePoint p, FigurePoint a, FigurePoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The points of the whole polyline's ink (a round pen `width` wide) that lie outside the ink of
// what was kept: the ink of each piece is sampled along its two sides, its middle and the
// circles at its ends, a tenth of the pen apart, and each sample looked for within half the pen
// of a kept piece (found through buckets of 64 twips).
std::vector<FigurePoint> InkLeftOut(const std::vector<FigurePoint>& whole, const PolylineRuns& kept, double width) {
    const double r = width / 2, step = width / 10, bucket = 64;
    std::unordered_map<long, std::vector<std::pair<FigurePoint, FigurePoint>>> buckets;
    auto key = [&](double x, double y) { return std::pair{std::lround(std::floor(x / bucket)), std::lround(std::floor(y / bucket))}; };
    auto number = [](std::pair<long, long> k) { return k.first * 1000003L + k.second; };
    std::size_t lift = 0;
    for (std::size_t i = 1; i < kept.points.size(); ++i) {
        if (lift < kept.lifts.size() && kept.lifts[lift] == i) {
            ++lift;
            continue;
        }
        const FigurePoint a = kept.points[i - 1], b = kept.points[i];
        const auto lo = key(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r), hi = key(std::max(a.x, b.x) + r, std::max(a.y, b.y) + r);
        for (long bx = lo.first; bx <= hi.first; ++bx)
            for (long by = lo.second; by <= hi.second; ++by) buckets[number({bx, by})].push_back({a, b});
    }
    std::vector<FigurePoint> out;
    auto check = [&](FigurePoint p) {
        const auto it = buckets.find(number(key(p.x, p.y)));
        if (it != buckets.end())
            for (const auto& [a, b] : it->second)
                if (DistanceToPiece(p, a, b) <= r + 1e-6) return;
        out.push_back(p);
    };
    for (std::size_t i = 1; i < whole.size(); ++i) {
        const FigurePoint a = whole[i - 1], b = whole[i];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len == 0) continue;
        const double nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
        const int n = static_cast<int>(std::ceil(len / step));
        for (int k = 0; k <= n; ++k) {
            const double t = static_cast<double>(k) / n, cx = a.x + t * (b.x - a.x), cy = a.y + t * (b.y - a.y);
            for (double across : {-r, -r / 2, 0.0, r / 2, r}) check({cx + across * nx, cy + across * ny});
        }
        for (int k = 0; k < 32; ++k)
            for (FigurePoint c : {a, b}) check({c.x + r * std::cos(k * M_PI / 16), c.y + r * std::sin(k * M_PI / 16)});
    }
    return out;
}

// Of a loop gone round many times only the pieces that add ink stay: every point of the whole
// loop's ink lies in the ink of what is kept, the peak stays, and most of the loop goes. What
// is kept is the loop's own points in their order, in runs of two points or more.
TEST(DropHiddenPieces, LeavesOutOnlyPiecesUnderTheInkBeforeThem) {
    const std::vector<FigurePoint> loop = RetracedLoop();
    const FigurePoint peak = loop[loop.size() - 21];
    for (double width : {6.0, 9.0, 30.0}) {
        const PolylineRuns kept = DropHiddenPieces(loop, width);
        EXPECT_LT(kept.points.size(), loop.size() * 2 / 3) << width;
        EXPECT_EQ(InkLeftOut(loop, kept, width), std::vector<FigurePoint>{}) << width;
        EXPECT_NE(std::find(kept.points.begin(), kept.points.end(), peak), kept.points.end()) << width;
        std::size_t at = 0;
        for (const FigurePoint& p : kept.points) {
            while (at < loop.size() && !(loop[at] == p)) ++at;
            ASSERT_LT(at, loop.size()) << width;
        }
        for (std::size_t k = 0; k < kept.lifts.size(); ++k) {
            const std::uint32_t start = kept.lifts[k], previous = k == 0 ? 0 : kept.lifts[k - 1];
            EXPECT_GE(start, previous + 2) << width;
            EXPECT_LE(start + 2, kept.points.size()) << width;
        }
    }
    // The same loop turned on its side goes the same way.
    std::vector<FigurePoint> upright;
    for (const FigurePoint& p : loop) upright.push_back({p.y, p.x});
    const PolylineRuns kept = DropHiddenPieces(upright, 9);
    EXPECT_LT(kept.points.size(), upright.size() * 2 / 3);
    EXPECT_EQ(InkLeftOut(upright, kept, 9), std::vector<FigurePoint>{});

    // What adds ink everywhere, or cannot be judged, stays whole.
    struct Case {
        const char* what;
        std::vector<FigurePoint> in;
        double width;
    };
    const std::vector<Case> cases{
        {"one round of the loop", std::vector<FigurePoint>(loop.begin(), loop.begin() + 91), 9},
        {"the device's thinnest line", loop, 0},
        {"a pen of no finite width", loop, INFINITY},
        {"a point that is not finite", {{0, 0}, {100, 0}, {0, NAN}, {0, 0}, {100, 0}}, 9},
    };
    for (const Case& c : cases) {
        const PolylineRuns kept = DropHiddenPieces(c.in, c.width);
        EXPECT_EQ(kept.points.size(), c.in.size()) << c.what;
        EXPECT_TRUE(kept.lifts.empty()) << c.what;
    }
    // A band of passes 2 twips apart, then a pass along its middle that ends well inside it:
    // the last pass adds no ink and goes. The piece to it from the band's corner runs along the
    // band's edge, where the cells are inked only in part: it stays.
    std::vector<FigurePoint> band;
    for (int k = 0; k <= 6; ++k) {
        band.push_back({k % 2 == 0 ? 0.0 : 500.0, -6.0 + 2 * k});
        band.push_back({k % 2 == 0 ? 500.0 : 0.0, -6.0 + 2 * k});
    }
    band.push_back({100, 0});
    band.push_back({400, 0});
    const PolylineRuns banded = DropHiddenPieces(band, 9);
    EXPECT_EQ(InkLeftOut(band, banded, 9), std::vector<FigurePoint>{});
    EXPECT_EQ(banded.points, std::vector<FigurePoint>(band.begin(), band.end() - 1));
}

// A page of the print-preview document keeps of a dense time history a few points per dot's
// column, of a loop (x going back) the points the thinning needs, and of a loop gone round
// many times only the pieces that add ink (on every page, the last one as the first), and
// draws them at 600 dpi as the whole curves draw.
TEST(PreviewDocument, KeepsOfACurveWhatPaperShows) {
    const std::vector<FigurePoint> history = DenseHistory();
    std::vector<FigurePoint> loop;
    for (int k = 0; k <= 4000; ++k)
        loop.push_back({600 + 400 * std::cos(k * 0.00157), 1400 + 300 * std::sin(k * 0.00157) + 40 * std::sin(k * 0.05)});
    std::vector<FigurePoint> retraced;
    for (const FigurePoint& p : RetracedLoop())
        retraced.push_back({std::round(0.8 * (p.x - 700) + 560), std::round(0.8 * (p.y - 600) + 2200)});
    for (double width : {0.0, 6.0, 9.0}) {
        PreviewDocument doc;
        doc.startDoc();
        doc.setPenWidth(width);
        doc.polyline(history);
        doc.polyline(loop);
        doc.polyline(retraced);
        doc.newPage();
        doc.polyline(retraced);
        doc.endDoc();
        const DrawList& kept = doc.page(1).ops;
        ASSERT_EQ(kept.size(), 3u);
        EXPECT_LE(kept[0].points.size(), history.size() * 4 / 15 + 8) << width;
        EXPECT_LT(kept[1].points.size(), loop.size() / 4) << width;
        EXPECT_GT(kept[1].points.size(), 20u) << width;
        // a curve that adds ink everywhere is never lifted; one gone round many times is, where
        // its pen has a width on the page
        EXPECT_TRUE(kept[1].lifts.empty()) << width;
        for (const DrawList* page : {&doc.page(1).ops, &doc.page(2).ops}) {
            const DrawOp curve = (*page)[page->size() - 1];
            EXPECT_EQ(curve.lifts.empty(), width == 0) << width;
            if (width > 0) {
                EXPECT_LT(curve.points.size(), retraced.size() * 2 / 3) << width;
            }
        }

        ImageSurface whole(460, 1100, FigureUnits::twips(), MakeRgb(255, 255, 255), 600),
            page(460, 1100, FigureUnits::twips(), MakeRgb(255, 255, 255), 600);
        whole.setPenWidth(width);
        whole.polyline(history);
        whole.polyline(loop);
        whole.polyline(retraced);
        kept.replay(page);
        ExpectTheSameDots(whole.image(), page.image(), width);
        // The loop gone round many times inks what its thinned self inks: the same pixels, and
        // the same ink within half a per cent (the whole loop lays the antialiased edges of its
        // passes over one another and darkens a few edge pixels a little more).
        ImageSurface thinned(460, 1100, FigureUnits::twips(), MakeRgb(255, 255, 255), 600),
            reduced(460, 1100, FigureUnits::twips(), MakeRgb(255, 255, 255), 600);
        thinned.setPenWidth(width);
        thinned.polyline(ThinPolyline(retraced, kPageDetailTwips));
        RecordingSurface last;
        last.setState(kept[2].state);
        last.polyline(kept[2].points, kept[2].lifts);
        last.replay(reduced);
        const InkComparison c = CompareInk(thinned.image(), reduced.image());
        EXPECT_EQ(c.strays, 0) << width;
        EXPECT_NEAR(c.inkB / c.inkA, 1.0, 0.005) << width;
    }
}

// A widget that paints the figure in its paint event, as the result windows do.
class FigureWidget : public QWidget {
public:
    RecordingSurface* figure = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        PainterSurface surface(p, FigureUnits::twips());
        figure->replay(surface);
    }
};

TEST(PainterSurface, AWidgetPaintsTheSameFigure) {
    RecordingSurface rec;
    DrawSampleFigure(rec);
    FigureWidget w;
    w.figure = &rec;
    w.resize(400, 400);
    const QImage im = w.grab().toImage();
    // At the widget's resolution the band's middle (2880, 2300 twips) is shaded.
    const double perPixel = 1440.0 / w.logicalDpiX();
    EXPECT_EQ(im.pixel(static_cast<int>(2880 / perPixel), static_cast<int>(2300 / perPixel)) & 0xFFFFFF, 0xC8FFFFu);
    EXPECT_FALSE(InkBox(im).empty());
}

// A printer printing into a PDF file keeps the colour mode chosen in its print dialog: in grey
// scale every colour of the sheet (a pen, a fill, a text) comes out as a grey, in colour it
// stays as drawn.
TEST(PaperSurface, PrintIntoAFileKeepsTheColourModeChosen) {
    const fs::path pdf = fs::temp_directory_path() / ("morv_colour_mode_" + std::to_string(::getpid()) + ".pdf");
    for (const bool grey : {true, false}) {
        SCOPED_TRACE(grey ? "grey scale" : "colour");
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf.string()));
            printer.setColorMode(grey ? QPrinter::GrayScale : QPrinter::Color);
            PaperSurface paper(printer, FigureUnits::millimetres());
            ASSERT_TRUE(paper.begin({9, false}));
            paper.setBrushColor(StandardColor(12));  // light red
            paper.fillRect(20, 20, 80, 60);
            paper.setPenColor(StandardColor(9));  // light blue
            paper.setPenWidth(2);
            paper.line(20, 80, 180, 80);
            paper.setTextColor(StandardColor(10));  // light green
            paper.setFontName("ＭＳ ゴシック");
            paper.setFontSize(40);
            paper.text(20, 100, "深度");
            ASSERT_TRUE(paper.end());
        }
        const fs::path png = pdf.parent_path() / (pdf.stem().string() + ".png");
        RunCommand("pdftoppm -r 50 -png -singlefile '" + pdf.string() + "' '" + (pdf.parent_path() / pdf.stem()).string() +
                   "' 2>/dev/null");
        const QImage page(QString::fromStdString(png.string()));
        ASSERT_FALSE(page.isNull());
        int coloured = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb c = page.pixel(x, y);
                if (std::abs(qRed(c) - qGreen(c)) > 2 || std::abs(qGreen(c) - qBlue(c)) > 2) ++coloured;
            }
        if (grey) {
            EXPECT_EQ(coloured, 0);
        } else {
            EXPECT_GT(coloured, 1000);
        }
        fs::remove(png);
        fs::remove(pdf);
    }
}

// Figures whose coordinates lie far beyond the sheet or are not numbers at all (a scale that
// overflowed, a value past its axis), drawn on an A4 sheet in millimetres, on screen and into a
// PDF. Every PDF opens in pdftoppm without a word on its error output; on both surfaces what
// lies on the sheet is drawn where the figure puts it (a line towards a point far out leaves the
// sheet in that point's direction), and a figure with a coordinate that is infinite or not a
// number is left out, as a polyline's pieces that reach such a point are.
TEST(PainterSurface, CoordinatesFarBeyondTheSheetOrNotNumbersKeepTheSheetSound) {
    const double inf = HUGE_VAL, nan = std::nan("");
    struct Case {
        const char* name;
        std::function<void(DrawSurface&)> draw;
        std::vector<std::pair<double, double>> inked;  // points (mm) the figure covers
        std::vector<std::pair<double, double>> blank;  // points it leaves white
    };
    const Case cases[] = {
        {"a line to a point far out on the diagonal", [](DrawSurface& s) { s.line(20, 20, 1e20, 1e20); },
         {{50, 50}, {150, 150}, {205, 205}}, {{50, 150}, {150, 50}}},
        {"a line to a point beyond single precision", [](DrawSurface& s) { s.line(20, 100, 3e38, 100 + 1.5e38); },
         {{60, 120}, {180, 180}}, {{60, 100}}},
        {"a line down to an infinity", [inf](DrawSurface& s) { s.line(30, 50, 30, inf); },
         {}, {{30, 60}, {30, 150}, {30, 290}}},
        {"a line from minus infinity across the sheet", [inf](DrawSurface& s) { s.line(-inf, 80, 150, 80); },
         {}, {{1, 80}, {100, 80}, {149, 80}}},
        {"a line through a point that is not a number", [nan](DrawSurface& s) {
             s.line(30, 30, nan, 60);
             s.line(60, 60, 160, 60);
         },
         {{100, 60}}, {{30, 40}}},
        {"a polyline out of the sheet and back", [](DrawSurface& s) {
             const std::vector<FigurePoint> pts = {{40, 10}, {40, 60}, {1e25, 60}, {60, 80}, {60, 120}};
             s.polyline(pts);
         },
         {{40, 30}, {150, 60}, {150, 80}, {60, 100}}, {{20, 70}}},
        {"a polyline through points that are not numbers", [nan, inf](DrawSurface& s) {
             const std::vector<FigurePoint> pts = {{10, 100}, {100, 100}, {nan, nan}, {100, 150}, {10, 150}, {inf, nan}};
             s.polyline(pts);
         },
         {{50, 100}, {50, 150}}, {{100, 125}, {150, 150}}},
        {"a polyline with its pen lifted, far out", [](DrawSurface& s) {
             const std::vector<FigurePoint> pts = {{10, 40}, {-1e30, 40}, {100, 10}, {100, 1e30}};
             const std::vector<std::uint32_t> lifts = {2};
             s.polyline(pts, lifts);
         },
         {{5, 40}, {100, 100}, {100, 290}}, {{50, 20}}},
        {"a rectangle and a fill reaching infinity", [inf](DrawSurface& s) {
             s.rect(20, 200, 1e30, -inf);
             s.setBrushColor(0);
             s.fillRect(150, 250, inf, inf);
         },
         {}, {{20, 100}, {20, 199}, {60, 200}, {180, 270}, {209, 296}}},
        {"a rectangle and a fill reaching far out", [](DrawSurface& s) {
             s.rect(20, 200, 1e30, -1e30);
             s.setBrushColor(0);
             s.fillRect(150, 250, 1e30, 1e30);
         },
         {{20, 100}, {20, 199}, {60, 200}, {180, 270}, {209, 296}}, {{60, 100}, {140, 270}}},
        {"a fill that is not a number, a rectangle wholly far off", [nan](DrawSurface& s) {
             s.setBrushColor(0);
             s.fillRect(20, 20, nan, 100);
             s.rect(1e20, 1e20, 2e20, 2e20);
             s.rect(-1e20, 20, -1e19, 100);
         },
         {}, {{50, 50}, {1, 50}}},
        {"texts far out, not numbers, and at a font size not a number", [nan](DrawSurface& s) {
             s.setFontName("ＭＳ ゴシック");
             s.setFontSize(40);
             s.text(1e20, 50, "深度");
             s.text(nan, 50, "深度");
             s.text(-1e9, 50, "深度");
             s.setTextAngle(nan);
             s.text(20, 50, "深度");
             s.setTextAngle(0);
             s.setFontSize(nan);
             s.text(20, 50, "深度");
             s.setFontSize(40);
             s.text(20, 150, "深度");
         },
         {{22, 155}}, {{30, 55}}},
        {"a pen as wide as infinity", [inf](DrawSurface& s) {
             s.setPenWidth(inf);
             s.line(100, 100, 100, 100.1);
             s.setPenWidth(std::nan(""));
             s.line(20, 150, 180, 150);
         },
         {{100, 150}}, {}},
    };
    const fs::path dir = fs::temp_directory_path() / ("morv_far_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto figure = [&](DrawSurface& s) {
            s.setPenColor(0);
            s.setPenWidth(1);  // a millimetre
            k.draw(s);
        };
        // on screen: A4 at 127 dots per inch, five dots a millimetre
        constexpr int kDotsPerMm = 5;
        ImageSurface screen(210 * kDotsPerMm, 297 * kDotsPerMm, FigureUnits::millimetres(), MakeRgb(255, 255, 255),
                            25.4 * kDotsPerMm);
        figure(screen);
        const QImage shown = screen.image();
        // on paper
        const fs::path pdf = dir / "figure.pdf";
        {
            QPdfWriter writer(QString::fromStdString(pdf.string()));
            PaperSurface paper(writer, FigureUnits::millimetres());
            ASSERT_TRUE(paper.begin({9, false}));
            figure(paper);
            ASSERT_TRUE(paper.end());
        }
        const std::string errors = RunCommand("pdftoppm -r 127 -png -singlefile '" + pdf.string() + "' '" +
                                              (dir / "figure").string() + "' 2>&1");
        EXPECT_EQ(errors, "");
        const QImage printed(QString::fromStdString((dir / "figure.png").string()));
        ASSERT_FALSE(printed.isNull());
        for (const auto& [name, image] : {std::pair<const char*, const QImage&>{"screen", shown}, {"paper", printed}}) {
            SCOPED_TRACE(name);
            // a dot within a millimetre of the point is dark
            auto inked = [&image](double x, double y) {
                for (int dy = -kDotsPerMm; dy <= kDotsPerMm; ++dy)
                    for (int dx = -kDotsPerMm; dx <= kDotsPerMm; ++dx) {
                        const int px = static_cast<int>(std::lround(x * kDotsPerMm)) + dx,
                                  py = static_cast<int>(std::lround(y * kDotsPerMm)) + dy;
                        if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                            qGray(image.pixel(px, py)) < 160)
                            return true;
                    }
                return false;
            };
            for (const auto& [x, y] : k.inked) EXPECT_TRUE(inked(x, y)) << x << ", " << y;
            for (const auto& [x, y] : k.blank) EXPECT_FALSE(inked(x, y)) << x << ", " << y;
        }
        fs::remove(dir / "figure.png");
    }
    fs::remove_all(dir);
}

TEST(PaperSurface, RefusesADeviceThatCannotBeOpened) {
    QPdfWriter writer(QStringLiteral("/nonexistent-folder/x.pdf"));
    PaperSurface paper(writer, FigureUnits::millimetres());
    EXPECT_FALSE(paper.begin({9, false}));
    paper.line(0, 0, 10, 10);  // dropped, no crash
    EXPECT_FALSE(paper.newPage({9, false}));
}

}  // namespace
}  // namespace morv::platform

namespace morv::platform {
namespace {

TEST(DrawPictureBox, KeepsItsDrawingAcrossRepaintsAndGrowth) {
    DrawPictureBox box(nullptr, FigureUnits::user(0, 100, 100, -100));  // y runs upward
    box.resize(200, 100);
    EXPECT_NEAR(box.scaleWidth(), 100, 1e-9);
    box.surface().setBrushColor(StandardColor(12));  // light red
    box.surface().fillRect(0, 0, 50, 50);            // the lower left quarter
    QImage shown = box.grab().toImage();
    EXPECT_EQ(shown.pixel(10, 90) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown.pixel(150, 10) & 0xFFFFFF, 0xFFFFFFu);
    // Growing keeps the drawing where it was; the new area is background.
    box.resize(300, 150);
    shown = box.grab().toImage();
    EXPECT_EQ(shown.pixel(10, 90) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown.pixel(250, 140) & 0xFFFFFF, 0xFFFFFFu);
    box.clear();
    EXPECT_EQ(box.grab().toImage().pixel(10, 90) & 0xFFFFFF, 0xFFFFFFu);
}

// An image too large to be had leaves the surface as it was, and the next ordinary size is
// made and drawn on: a failed image never passes its (missing) format on. Sizes that Qt
// refuses by their arithmetic and sizes that no memory holds alike, on the surface itself and
// on a picture box stretched as far as a widget goes.
TEST(ImageSurface, AnImageThatCannotBeHadLeavesTheNextSizeDrawable) {
    auto drawnOn = [](ImageSurface& s, int w, int h) {
        s.clear();
        s.setPenColor(MakeRgb(0, 0, 0));
        s.setPenWidth(30);
        s.line(0, 0, w * 15.0, h * 15.0);  // corner to corner, in twips
        const QImage& im = s.image();
        EXPECT_EQ(im.width(), w);
        EXPECT_EQ(im.height(), h);
        return !InkBox(im).empty();
    };
    const struct {
        const char* name;
        int w, h;
    } tooLarge[] = {
        {"beyond Qt's arithmetic", 2'000'000'000, 2'000'000'000},
        {"beyond any memory", 1'000'000, 1'000'000},
        {"a widget's widest", QWIDGETSIZE_MAX, 500},
    };
    for (const auto& k : tooLarge) {
        SCOPED_TRACE(k.name);
        ImageSurface img(40, 30, FigureUnits::twips());
        img.resize(k.w, k.h);
        EXPECT_FALSE(img.image().isNull());
        img.resize(60, 50);
        EXPECT_TRUE(drawnOn(img, 60, 50));
    }
    // The picture box of a panel whose width went wrong, then put right.
    DrawPictureBox box(nullptr, FigureUnits::twips());
    box.resize(QWIDGETSIZE_MAX, 300);
    box.surface().line(0, 0, 1500, 1500);
    box.resize(200, 100);
    EXPECT_TRUE(drawnOn(box.surface(), 200, 100));
    EXPECT_EQ(box.grab().toImage().size(), QSize(200, 100));
}

}  // namespace
}  // namespace morv::platform
