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

// A grid label of a panel as a figure wrote it: where it begins and ends along its row, and the
// width of a digit in its font, in the figure's units.
struct PanelLabel {
    double left = 0, right = 0, digit = 0;
    std::string text;
};

// The numbers a recording writes above `rowsAbove` (the plot top: the labels of the grids stand
// in the header band over it), shifted by `shift` along the row, each measured in the state it
// was written in by `measure` (whose state is put back), and handed to the panel whose edges
// hold its beginning: `edges` holds the left edges of the panels left to right, then the right
// edge of the last; a number that begins elsewhere goes to the panel nearest to it.
inline std::vector<std::vector<PanelLabel>> PanelLabelsOf(const std::vector<platform::DrawOp>& ops,
                                                          platform::DrawSurface& measure, double rowsAbove,
                                                          const std::vector<double>& edges, double shift = 0) {
    std::vector<std::vector<PanelLabel>> panels(edges.size() < 2 ? 1 : edges.size() - 1);
    const platform::DrawState kept = measure.state();
    for (const platform::DrawOp& op : ops) {
        if (op.kind != platform::DrawOp::Kind::Text || op.text.empty() || !(op.y1 < rowsAbove) ||
            op.text.find_first_not_of("0123456789.E+-") != std::string::npos)
            continue;
        measure.setState(op.state);
        const double left = op.x1 + shift;
        std::size_t p = 0;
        while (p + 1 < panels.size() && left >= edges[p + 1]) ++p;
        panels[p].push_back({left, left + measure.textWidth(op.text), measure.textWidth("0"), op.text});
    }
    measure.setState(kept);
    return panels;
}

// The grid labels of panels side by side (PanelLabelsOf): every two labels of one panel, and
// every label of a panel and every one of the next, stand at least a digit of the wider font
// apart (less `tolerance`), so that no two read as one number ("100" of one panel and "50" of
// the next as "10050"). Each pair that does not is a failure of its own.
inline void ExpectLabelsADigitApart(const std::vector<std::vector<PanelLabel>>& panels, double tolerance) {
    auto apart = [&](const PanelLabel& a, const PanelLabel& b, const std::string& where) {
        const double gap = std::max(b.left - a.right, a.left - b.right);
        EXPECT_GE(gap, std::max(a.digit, b.digit) - tolerance) << "\"" << a.text << "\" and \"" << b.text << "\" " << where;
    };
    for (std::size_t p = 0; p < panels.size(); ++p)
        for (std::size_t i = 0; i < panels[p].size(); ++i) {
            for (std::size_t j = i + 1; j < panels[p].size(); ++j)
                apart(panels[p][i], panels[p][j], "of panel " + std::to_string(p + 1));
            if (p + 1 < panels.size())
                for (const PanelLabel& b : panels[p + 1])
                    apart(panels[p][i], b, "of panels " + std::to_string(p + 1) + " and " + std::to_string(p + 2));
        }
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
