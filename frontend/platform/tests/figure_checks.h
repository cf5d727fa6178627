// figure_checks.h - what every figure must do whatever the size of the values it is fed: the
// peaks the figures' tests feed them, and the checks of a figure once drawn - a bounded
// recording with every coordinate finite, its panels' words counted, and the same figure on
// screen and in a PDF that pdftoppm opens without a word on its error output.
#pragma once

#include <QImage>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw_painter.h"
#include "platform/draw_recording.h"
#include "platform/figure_scale.h"
#include "run_command.h"
#include "text/number_text.h"

namespace morv::testing {

// The largest value of the stored results a figure is fed, in the stored unit: an ordinary one;
// 1e30; 2.6e36, which the report's automatic axis (x 100 to cm, x 1.3) still holds; 3e38 and
// the largest float, of which it does not; and the largest float with a minus sign.
struct FigurePeak {
    const char* name;
    float value;
};
inline constexpr FigurePeak kFigurePeaks[] = {
    {"an ordinary peak", 1.0f}, {"a peak of 1e30", 1e30f}, {"a peak of 2.6e36", 2.6e36f},
    {"a peak of 3e38", 3e38f},  {"the largest float", FLT_MAX}, {"minus the largest float", -FLT_MAX},
};

// A figure as recorded: its operations and polyline points, whether every coordinate is
// finite, and how many panels say that their values are too large to draw.
struct RecordedFigure {
    std::size_t ops = 0, points = 0, words = 0;
    bool finite = true;
    void add(const platform::DrawList& list) {
        ops += list.size();
        points += list.pointCount();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const platform::DrawOp op = list[i];
            finite = finite && std::isfinite(op.x1) && std::isfinite(op.y1) && std::isfinite(op.x2) && std::isfinite(op.y2);
            for (const platform::FigurePoint& p : op.points) finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
            if (op.kind == platform::DrawOp::Kind::Text && op.text == platform::kValuesTooLargeText) ++words;
        }
    }
};

// The bounds of a figure's recording: every figure of the tests stays far inside them with an
// ordinary peak, and a figure that ran away from its scale goes far beyond.
inline constexpr std::size_t kMostFigureOps = 100000;
inline constexpr std::size_t kMostFigurePoints = 1000000;

inline void ExpectBoundedAndFinite(const RecordedFigure& f) {
    EXPECT_LE(f.ops, kMostFigureOps);
    EXPECT_LE(f.points, kMostFigurePoints);
    EXPECT_TRUE(f.finite);
}

// Whether pdftoppm opens the PDF without a word on its error output, and its first page is
// inked.
inline void ExpectAPdfThatOpens(const std::filesystem::path& pdf) {
    const std::filesystem::path png = pdf.parent_path() / (pdf.stem().string() + "-page");
    const std::string errors =
        RunCommand("pdftoppm -r 50 -png -singlefile -f 1 -l 1 '" + pdf.string() + "' '" + png.string() + "' 2>&1");
    EXPECT_EQ(errors, "");
    const QImage page(QString::fromStdString(png.string() + ".png"));
    ASSERT_FALSE(page.isNull());
    bool inked = false;
    for (int y = 0; y < page.height() && !inked; ++y)
        for (int x = 0; x < page.width() && !inked; ++x) inked = qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(inked);
    std::filesystem::remove(png.string() + ".png");
}

// How many words of page `page` of a PDF run into the next word on their line, the words placed
// as pdftotext finds them (a number written over the next one).
inline int OverlappingWords(const std::filesystem::path& pdf, int page) {
    const std::string n = std::to_string(page);
    const std::string xml = RunCommand("pdftotext -bbox -f " + n + " -l " + n + " '" + pdf.string() + "' - 2>&1");
    struct Word {
        double xMin, yMin, xMax;
    };
    std::vector<Word> words;
    for (std::size_t at = xml.find("<word "); at != std::string::npos; at = xml.find("<word ", at + 1)) {
        // the element's attributes, read with "." as the decimal point whatever the locale
        const std::string_view element = std::string_view(xml).substr(at, xml.find('>', at) - at);
        auto attribute = [element](std::string_view name, double& v) {
            const std::size_t k = element.find(name);
            if (k == std::string_view::npos || !text::beginsWithNumber(element.substr(k + name.size()))) return false;
            v = text::leadingNumber(element.substr(k + name.size()));
            return true;
        };
        Word w{};
        if (attribute(" xMin=\"", w.xMin) && attribute(" yMin=\"", w.yMin) && attribute(" xMax=\"", w.xMax))
            words.push_back(w);
    }
    EXPECT_GT(words.size(), 10u) << "page " << page;
    std::sort(words.begin(), words.end(),
              [](const Word& a, const Word& b) { return a.yMin < b.yMin || (a.yMin == b.yMin && a.xMin < b.xMin); });
    int overlaps = 0;
    for (std::size_t i = 1; i < words.size(); ++i)
        overlaps += words[i].yMin == words[i - 1].yMin && words[i].xMin < words[i - 1].xMax - 0.01;
    return overlaps;
}

// How many of the recorded texts `texts` run into the next text on their line: each text's box
// reaches from where it was drawn as far as `measure` makes it wide in the state it was drawn in
// (the surface the figure was drawn on, in its units; its state is put back afterwards).
inline int OverlappingTexts(std::vector<platform::DrawOp> texts, platform::DrawSurface& measure) {
    const platform::DrawState kept = measure.state();
    std::sort(texts.begin(), texts.end(),
              [](const auto& a, const auto& b) { return a.y1 < b.y1 || (a.y1 == b.y1 && a.x1 < b.x1); });
    int overlaps = 0;
    for (std::size_t k = 1; k < texts.size(); ++k) {
        if (texts[k].y1 != texts[k - 1].y1) continue;
        measure.setState(texts[k - 1].state);
        const double end = texts[k - 1].x1 + measure.textWidth(texts[k - 1].text);
        if (texts[k].x1 < end) {
            ADD_FAILURE() << "\"" << texts[k - 1].text << "\" runs into \"" << texts[k].text << "\"";
            ++overlaps;
        }
    }
    measure.setState(kept);
    return overlaps;
}

// The recorded figure drawn again on screen (an image of the given pixels, the figure's units
// over it) and on a sheet of the given paper, written as a PDF: the image is inked, the PDF
// opens. The figure's units are laid over the sheet as over the image.
inline void ExpectSoundOnScreenAndPaper(const platform::DrawList& ops, const platform::FigureUnits& units, int widthPx,
                                        int heightPx, const platform::PaperSetup& paper) {
    platform::ImageSurface screen(widthPx, heightPx, units);
    ops.replay(screen);
    const QImage& shown = screen.image();
    bool inked = false;
    for (int y = 0; y < shown.height() && !inked; ++y)
        for (int x = 0; x < shown.width() && !inked; ++x) inked = qGray(shown.pixel(x, y)) < 128;
    EXPECT_TRUE(inked);
    const std::filesystem::path pdf =
        std::filesystem::temp_directory_path() / ("morv_figure_" + std::to_string(::getpid()) + ".pdf");
    {
        QPdfWriter writer(QString::fromStdString(pdf.string()));
        platform::PaperSurface sheet(writer, units);
        ASSERT_TRUE(sheet.begin(paper));
        ops.replay(sheet);
        ASSERT_TRUE(sheet.end());
    }
    ExpectAPdfThatOpens(pdf);
    std::filesystem::remove(pdf);
}

}  // namespace morv::testing
