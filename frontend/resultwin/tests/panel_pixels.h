// panel_pixels.h - what a person sees of a depth panel on screen and of its printed sheet: ink
// near a point, a dashed grid line down a column, the spread of the grid labels, and the sheet
// the view's "印刷" writes into a PDF, rendered by pdftoppm with what it says on its error output;
// and a window's picture saved for a person to look at.
#pragma once

#include <QImage>
#include <QPdfWriter>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/tests/program/menu_bar.h"
#include "platform/tests/run_command.h"
#include "resultwin/depth_view_window.h"

namespace morv::resultwin::testing {

// A pixel as dark as a line of the figure drawn over a white panel (antialiased lines included).
inline bool Dark(const QImage& im, int x, int y) {
    return x >= 0 && y >= 0 && x < im.width() && y < im.height() && qGray(im.pixel(x, y)) < 200;
}

// Ink within `radius` pixels of a point.
inline bool InkNear(const QImage& im, double x, double y, int radius = 2) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (Dark(im, int(std::lround(x)) + dx, int(std::lround(y)) + dy)) return true;
    return false;
}

// The share of the rows yFrom..yTo in which a column (or one beside it) is dark: about half for a
// dashed grid line, 0 where none runs.
inline double ColumnInk(const QImage& im, double x, int yFrom, int yTo) {
    int dark = 0;
    for (int y = yFrom; y <= yTo; ++y) {
        bool any = false;
        for (int dx = -1; dx <= 1; ++dx) any = any || Dark(im, int(std::lround(x)) + dx, y);
        dark += any ? 1 : 0;
    }
    return yTo >= yFrom ? double(dark) / (yTo - yFrom + 1) : 0.0;
}

// The columns between which the rows yFrom..yTo hold ink, strictly inside the panel's frame
// lines (x 2 .. width - 3): how far the grid labels spread. -1, -1 without ink.
inline std::pair<int, int> InkSpan(const QImage& im, int yFrom, int yTo) {
    int left = -1, right = -1;
    for (int x = 2; x < im.width() - 2; ++x)
        for (int y = yFrom; y <= yTo; ++y)
            if (Dark(im, x, y)) {
                if (left < 0) left = x;
                right = x;
                break;
            }
    return {left, right};
}

// A printed PDF rendered by pdftoppm at 50 dots per inch: what pdftoppm wrote on its error output
// ("" for a sound file) and the first page.
struct RenderedPdf {
    std::string errors;
    QImage page;
};
inline RenderedPdf RenderPdf(const std::filesystem::path& pdf) {
    const std::filesystem::path stem = pdf.parent_path() / (pdf.stem().string() + "_page");
    RenderedPdf r;
    r.errors = morv::testing::RunCommand("pdftoppm -r 50 -png -singlefile '" + pdf.string() + "' '" + stem.string() +
                                         "' 2>&1");
    r.page = QImage(QString::fromStdString(stem.string() + ".png"));
    std::filesystem::remove(stem.string() + ".png");
    return r;
}

// The view's "ﾌｧｲﾙ" > "印刷" chosen, the sheet going into the PDF file pdf, then rendered.
inline RenderedPdf PrintedSheet(FrmResDep& view, const std::filesystem::path& pdf) {
    std::filesystem::remove(pdf);
    view.printerFor = [pdf](const platform::PaperSetup&) -> std::unique_ptr<QPagedPaintDevice> {
        return std::make_unique<QPdfWriter>(QString::fromStdString(pdf.string()));
    };
    app::testing::ChooseFromMenuBar(view, {"ﾌｧｲﾙ", "印刷"});
    return RenderPdf(pdf);
}

// Dark pixels of a rendered page.
inline int InkOf(const QImage& page) {
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) n += Dark(page, x, y) ? 1 : 0;
    return n;
}

// The view's "印刷": a sheet that pdftoppm opens without a word, with the figure inked on it.
inline void ExpectPrintsASoundSheet(FrmResDep& view, const std::filesystem::path& pdf) {
    const RenderedPdf sheet = PrintedSheet(view, pdf);
    EXPECT_EQ(sheet.errors, "");
    ASSERT_FALSE(sheet.page.isNull());
    EXPECT_GT(InkOf(sheet.page), 1000);
}

// With MORV_SCREENSHOTS set, the window as it stands saved into that folder as `name`.
inline void SaveScreenshot(QWidget& window, const QString& name) {
    if (const char* dir = std::getenv("MORV_SCREENSHOTS")) window.grab().save(QString::fromUtf8(dir) + "/" + name);
}

}  // namespace morv::resultwin::testing
