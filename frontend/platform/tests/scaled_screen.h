// scaled_screen.h - a figure as a scaled screen shows it (QT_SCALE_FACTOR 1.5 or 2, as a
// high-density desktop sets it) against the same figure at a ratio of 1.
//
// The tests that include this run at the ratio of the process: 1 as the suite runs them, and
// 1.5 and 2 in the entries of CMake that set QT_SCALE_FACTOR. A figure shown on a scaled screen
// is drawn at the screen's density: its image holds `ratio` pixels to each window pixel, and
// brought back to window pixels (each the mean of the image pixels it covers) it is the figure
// drawn at 1, its lines and labels where they stand there.
#pragma once

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/draw_picture_box.h"

namespace morv::testing {

// Device pixels to a window pixel on the screen of the tests.
inline double ScreenRatio() { return QGuiApplication::primaryScreen()->devicePixelRatio(); }

// Ink of a pixel: 0 white, 1 black.
inline double InkOf(QRgb c) { return (255 - qGray(c)) / 255.0; }

// Ink of an image at its window pixels: a w x h table, row by row.
struct InkMap {
    int w = 0, h = 0;
    std::vector<double> ink;
    double at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.0 : ink[std::size_t(y) * w + x]; }
};

// The image (of any device pixel ratio) brought to `w` x `h` window pixels: each the mean ink
// of the image pixels it covers, weighted by how much of each it covers.
inline InkMap InkAtWindowPixels(const QImage& image, int w, int h) {
    const double r = image.devicePixelRatio();
    InkMap m{w, h, std::vector<double>(std::size_t(w) * h, 0.0)};
    auto overlap = [](double a0, double a1, double b0, double b1) { return std::max(0.0, std::min(a1, b1) - std::max(a0, b0)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0, area = 0;
            for (int dy = int(std::floor(y * r)); dy < int(std::ceil((y + 1) * r)) && dy < image.height(); ++dy) {
                const double oy = overlap(y * r, (y + 1) * r, dy, dy + 1);
                for (int dx = int(std::floor(x * r)); dx < int(std::ceil((x + 1) * r)) && dx < image.width(); ++dx) {
                    const double o = oy * overlap(x * r, (x + 1) * r, dx, dx + 1);
                    sum += o * InkOf(image.pixel(dx, dy));
                    area += o;
                }
            }
            m.ink[std::size_t(y) * w + x] = area > 0 ? sum / area : 0.0;
        }
    return m;
}

// The figure `shown` stands where `reference` (the same figure at a ratio of 1) has it: every
// window pixel that one of them inks by half or more has ink of the other within one window
// pixel. Returns the places that do not, as text for the failure ("" when none).
inline std::string MisplacedInk(const QImage& shown, const QImage& reference) {
    const int w = reference.width(), h = reference.height();
    const InkMap a = InkAtWindowPixels(shown, w, h), b = InkAtWindowPixels(reference, w, h);
    auto near = [](const InkMap& m, int x, int y) {
        double most = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) most = std::max(most, m.at(x + dx, y + dy));
        return most;
    };
    if (std::none_of(b.ink.begin(), b.ink.end(), [](double k) { return k >= 0.5; })) return "the figure at 1 is blank";
    std::string out;
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool lost = b.at(x, y) >= 0.5 && near(a, x, y) < 0.2;
            const bool added = a.at(x, y) >= 0.5 && near(b, x, y) < 0.2;
            if ((lost || added) && ++count <= 8)
                out += (lost ? "ink missing at " : "ink added at ") + std::to_string(x) + "," + std::to_string(y) + "; ";
        }
    if (count > 8) out += std::to_string(count) + " pixels in all";
    return out;
}

// A line across window column `x` (or row, `across` false: a vertical line crossed at window
// row `x`) between window pixels `from` and `to` of the image as shown: its whole ink in window
// pixels (1 for a line one pixel wide, wherever it lies), and the ink of its darkest image pixel.
struct LineInk {
    double width = 0, darkest = 0;
};
inline LineInk InkAcross(const QImage& image, bool horizontalLine, int at, int from, int to) {
    const double r = image.devicePixelRatio();
    const int fixed = int((at + 0.5) * r);
    LineInk ink;
    for (int d = int(std::floor(from * r)); d < int(std::ceil(to * r)); ++d) {
        const double k = horizontalLine ? InkOf(image.pixel(fixed, d)) : InkOf(image.pixel(d, fixed));
        ink.width += k / r;
        ink.darkest = std::max(ink.darkest, k);
    }
    return ink;
}

// A picture box of a window as the screen shows it: its kept drawing holds the screen's ratio
// of image pixels to a window pixel over the box's whole size, the screen shows it at that
// ratio, and it holds a figure.
inline void ExpectDrawnAtTheScreensDensity(platform::DrawPictureBox* box) {
    ASSERT_TRUE(box);
    const double ratio = ScreenRatio();
    EXPECT_EQ(box->devicePixelRatioF(), ratio);
    const QImage& kept = box->image();
    EXPECT_EQ(kept.devicePixelRatio(), ratio);
    EXPECT_EQ(kept.width(), int(std::ceil(box->width() * ratio)));
    EXPECT_EQ(kept.height(), int(std::ceil(box->height() * ratio)));
    const QImage shown = box->grab().toImage();
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    const InkMap ink = InkAtWindowPixels(shown, box->width(), box->height());
    EXPECT_TRUE(std::any_of(ink.ink.begin(), ink.ink.end(), [](double k) { return k >= 0.5; })) << "a blank picture";
}

}  // namespace morv::testing
