// Tests of the depth view's row of panels: order and layout, the drop rule of a dragged panel,
// and the printed sheet.
#include <gtest/gtest.h>

#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/draw_fonts.h"
#include "platform/draw_recording.h"
#include "platform/tests/figure_checks.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/run_command.h"
#include "resultwin/depth_view.h"
#include "resultwin/tests/depth_fixture.h"
#include "text/number_text.h"

namespace morv::resultwin {
namespace {

using testing::Column;

// A view loaded and activated on recordings, panels sized in whole pixels as on screen.
struct ActivatedView {
    Column column;
    DepthView view;
    std::vector<std::unique_ptr<platform::RecordingSurface>> pictures;
    explicit ActivatedView(std::vector<float> bottoms) : column(std::move(bottoms)), view(column.sources()) {
        column.depth.DepMax = 0;
        column.depth.DepLength = 0;
        column.items.ItemWidth = {};
        view.Load();
        Activate();
    }
    void Activate() {
        view.Activate([this](int, PanelSize) -> platform::DrawSurface& {
            pictures.push_back(std::make_unique<platform::RecordingSurface>());
            return *pictures.back();
        });
    }
    std::vector<int> shownOrder() const {
        std::vector<int> v;
        for (int p = 1; p <= view.ShownCount(); ++p) v.push_back(view.ItemAt(p));
        return v;
    }
};

TEST(DepthView, FirstOpeningShowsNinePanelsFromTheLeftOverlappingByTwelveTwips) {
    ActivatedView v({2, 5, 9});
    EXPECT_EQ(v.shownOrder(), (std::vector<int>{1, 2, 3, 4, 6, 7, 9, 10, 11}));
    // the scan turns positions 10..11 once when it meets item 5, which then stands last
    EXPECT_EQ(v.view.ItemAt(10), 8);
    EXPECT_EQ(v.view.ItemAt(11), 5);
    EXPECT_EQ(v.pictures.size(), 11u);  // hidden panels are drawn too
    // defaults of the first activation: 135 mm of axis down to the bottom of the column
    EXPECT_EQ(v.column.depth.DepLength, 135.0f);
    EXPECT_EQ(v.column.depth.DepMax, 9.0f);
    EXPECT_EQ(v.view.WindowHeightTwips(), 6000);
    // design widths 20 and 35 mm (541 and 946 twips), in whole pixels of 15 twips: 540 and
    // 945; the widths stored are the design widths, not those read back from the pixels
    EXPECT_EQ(v.view.Size(1).width, 540);
    EXPECT_EQ(v.view.Size(4).width, 945);
    EXPECT_EQ(v.column.items.ItemWidth[1], 20.0f);
    EXPECT_EQ(v.column.items.ItemWidth[4], 35.0f);
    EXPECT_EQ(v.view.Left(1), 500);
    for (int p = 2; p <= v.view.ShownCount(); ++p) {
        const int item = v.view.ItemAt(p), before = v.view.ItemAt(p - 1);
        EXPECT_EQ(v.view.Left(item), v.view.Left(before) + v.view.Size(before).width - 12) << "position " << p;
    }
}

TEST(DepthView, HidingEveryItemShowsAndPrintsNothing) {
    ActivatedView v({2, 5, 9});
    v.column.items.ItemHidden.fill(1);
    v.Activate();
    EXPECT_EQ(v.view.ShownCount(), 0);
    platform::RecordingSurface page(1440 / 25.4);
    v.view.PrintFigure(page);
    EXPECT_TRUE(page.ops().empty());
}

TEST(DepthView, DropRuleOfADraggedPanel) {
    // Shown panels (540 / 945 twips wide, 12 twips overlap) and their centres:
    //   pos 1 item 1 at 500  centre 770     pos 4 item 4 at 2084 centre 2556.5
    //   pos 2 item 2 at 1028 centre 1298    pos 5 item 6 at 3017 centre 3489.5
    //   pos 3 item 3 at 1556 centre 1826    ...           pos 9 item 11 at 6749 centre 7221.5
    struct Case {
        const char* what;
        int item;
        double releaseX;  // in the dropped panel's own twips
        std::vector<int> order;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"third panel left of the first centre", 3, -1000, {3, 1, 2, 4, 6, 7, 9, 10, 11}, true},
        {"second panel between centres 1 and 3", 2, 500, {1, 2, 3, 4, 6, 7, 9, 10, 11}, false},
        {"second panel between centres 3 and 4", 2, 1000, {1, 3, 2, 4, 6, 7, 9, 10, 11}, true},
        {"first panel right of the last centre", 1, 8000, {2, 3, 4, 6, 7, 9, 10, 11, 1}, true},
        {"last panel right of its own centre", 11, 900, {1, 2, 3, 4, 6, 7, 9, 10, 11}, false},
        {"last panel into the fifth place", 11, 3100 - 6749, {1, 2, 3, 4, 11, 6, 7, 9, 10}, true},
        {"click in the left half", 4, 100, {1, 2, 3, 4, 6, 7, 9, 10, 11}, false},
        {"click in the right half", 4, 800, {1, 2, 3, 4, 6, 7, 9, 10, 11}, false},
        {"fourth panel onto the first centre", 4, 770 - 2084, {1, 4, 2, 3, 6, 7, 9, 10, 11}, true},
    };
    for (const Case& c : cases) {
        ActivatedView v({2, 5, 9});
        EXPECT_EQ(v.view.MovePanel(c.releaseX, c.item), c.changed) << c.what;
        EXPECT_EQ(v.shownOrder(), c.order) << c.what;
        EXPECT_EQ(v.view.ItemAt(10), 8) << c.what;  // the hidden ones stay at the end
        EXPECT_EQ(v.view.Left(v.view.ItemAt(1)), 500) << c.what;
        for (int p = 2; p <= v.view.ShownCount(); ++p) {
            const int item = v.view.ItemAt(p), before = v.view.ItemAt(p - 1);
            EXPECT_EQ(v.view.Left(item), v.view.Left(before) + v.view.Size(before).width - 12) << c.what;
        }
    }
}

// The value of a field of pdfinfo's report ("Pages", "Page size"), blanks around it removed.
std::string PdfField(const std::filesystem::path& pdf, const std::string& field) {
    const std::string info = morv::testing::RunCommand("pdfinfo '" + pdf.string() + "'");
    const std::size_t at = info.find("\n" + field + ":");
    if (at == std::string::npos) return {};
    const std::size_t from = info.find_first_not_of(' ', at + field.size() + 2);
    return info.substr(from, info.find('\n', from) - from);
}

TEST(DepthView, PrintsOneSheetA4LandscapeOrA3PortraitPast150Millimetres) {
    struct Case {
        float length;
        const char* size;
        int paper;
        bool landscape;
    };
    for (const Case& c : {Case{150.0f, "842 x 595 pts (A4)", 9, true},
                          Case{150.5f, "842 x 1191 pts (A3)", 8, false}}) {
        ActivatedView v({2, 5, 9});
        v.column.setMax(app::ResAcc, {1, 2, 3, 2});
        v.column.depth.DepLength = c.length;
        v.Activate();
        EXPECT_EQ(v.view.WindowHeightTwips(), c.length > 150 ? 11500 : 6000);
        EXPECT_EQ(v.view.PrintPaper(), (platform::PaperSetup{c.paper, c.landscape}));
        const auto pdf = std::filesystem::path(::testing::TempDir()) / ("depth_" + std::to_string(c.paper) + ".pdf");
        std::filesystem::remove(pdf);
        {
            QPdfWriter writer(QString::fromStdString(pdf.string()));
            std::string error;
            ASSERT_TRUE(PrintFigureOn(v.view, writer, &error)) << error;
        }
        EXPECT_EQ(PdfField(pdf, "Pages"), "1");
        EXPECT_EQ(PdfField(pdf, "Page size"), c.size);
    }
}

TEST(DepthView, PrintedPanelsTouchFromTenMillimetres) {
    ActivatedView v({2, 5, 9});
    platform::RecordingSurface page(1440 / 25.4);
    v.view.PrintFigure(page);
    // the top edges of the frames, at 14.8 mm, run from 10 mm panel after panel
    std::vector<std::pair<double, double>> tops;
    for (const auto& op : testing::OpsOf(page.ops()))
        if (op.kind == platform::DrawOp::Kind::Line && std::abs(op.y1 - 14.8) < 1e-3 && std::abs(op.y2 - 14.8) < 1e-3)
            tops.push_back({op.x1, op.x2});
    ASSERT_EQ(tops.size(), 9u);
    double left = 10;
    for (int p = 1; p <= 9; ++p) {
        const double w = v.column.items.ItemWidth[std::size_t(v.view.ItemAt(p))];
        EXPECT_NEAR(tops[std::size_t(p - 1)].first, left, 1e-3);
        EXPECT_NEAR(tops[std::size_t(p - 1)].second, left + w, 1e-3);
        left += w;
    }
}

// The labels of the acceleration panel's grid, as the screen, the paper and a PDF of the view
// write them, measured in the installed fonts: a grid typed into the axis settings (width, min,
// max, interval), the other curve panels hidden. Each row is regular - every 1st, 2nd, 5th,
// 10th ... line's label counted from 0, or a divisor of the last line's count where no round
// step lies on it - and keeps its end, the label of the last line up to the maximum (moved
// inside the frame where centring would cut it), and every label written stands inside the
// frame and a digit after the one before it, as written. A 35 mm panel of 0 to 100 by 10 reads
// "50 100" on screen, on paper and in the PDF (on paper it read "20 40 60 80": the 100, moved
// inside the frame, came 1.24 mm after the 80 and was left out).
TEST(DepthView, AGridKeepsItsEndLabelWhereItFitsOnScreenOnPaperAndInThePdf) {
    struct Case {
        float width, min, max, interval;
        std::vector<std::string> screen, paper;  // the labels expected; empty: judged only
    };
    const Case cases[] = {
        {35, 0, 100, 10, {"50", "100"}, {"50", "100"}},
        {20, 0, 100, 10, {"100"}, {"50", "100"}},
        {60, 0, 100, 10, {}, {"20", "40", "60", "80", "100"}},
        {120, 0, 100, 10, {}, {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
        {35, 0, 1000, 100, {}, {}},
        {35, 0, 90, 10, {}, {"30", "60", "90"}},
        {35, 0, 95, 10, {}, {}},
        {35, 0, 449.28f, 200, {"200", "400"}, {"200", "400"}},
        {35, 1000, 1454, 1, {}, {}},
        {35, 0, 0.7f, 0.1f, {}, {}},
    };
    const platform::FontTextMetrics fonts;
    for (const Case& k : cases) {
        SCOPED_TRACE(text::generalSingle(k.width) + " mm, " + text::generalSingle(k.min) + " to " + text::generalSingle(k.max) +
                     " by " + text::generalSingle(k.interval));
        ActivatedView v({2, 5, 9});
        v.column.setMax(app::ResAcc, {0.1f, 0.2f, 0.3f, 0.2f});
        for (const int item : {6, 7, 9, 10, 11}) v.column.items.ItemHidden[std::size_t(item)] = 1;
        v.column.items.ItemWidth[4] = k.width;
        v.column.items.ItemMin[4] = k.min;
        v.column.items.ItemMax[4] = k.max;
        v.column.items.ItemInterval[4] = k.interval;
        std::map<int, std::unique_ptr<platform::RecordingSurface>> screen;
        v.view.Activate([&](int item, PanelSize) -> platform::DrawSurface& {
            return *(screen[item] = std::make_unique<platform::RecordingSurface>(1.0, &fonts));
        });
        platform::RecordingSurface paper(1440 / 25.4, &fonts);
        v.view.PrintFigure(paper);

        // the grid values up to the maximum from the axis minimum, and the label of the last
        std::vector<std::string> grid;
        for (int n = 0; float(n * double(k.interval)) <= k.max; ++n)
            if (float(n * double(k.interval)) >= k.min) grid.push_back(text::generalSingle(float(n * double(k.interval))));
        ASSERT_FALSE(grid.empty());
        // The labels of one surface: written in the label row, inside the frame from `left` to
        // `right`, each a digit after the one before, as regular row that keeps its end.
        auto judge = [&](const char* where, platform::RecordingSurface& s, double row, double left, double right) {
            SCOPED_TRACE(where);
            std::vector<std::string> texts;
            double before = -HUGE_VAL;
            for (const platform::DrawOp& op : testing::OpsOf(s.ops())) {
                if (op.kind != platform::DrawOp::Kind::Text || std::fabs(op.y1 - row) > 1e-3) continue;
                s.setState(op.state);
                const double w = s.textWidth(op.text);
                EXPECT_GE(op.x1, left - 1e-3) << op.text;
                EXPECT_LE(op.x1 + w, right + 1e-3) << op.text;
                EXPECT_GE(op.x1, before + s.textWidth("0") - 1e-3) << op.text;
                before = op.x1 + w;
                texts.push_back(op.text);
            }
            EXPECT_FALSE(texts.empty());
            if (texts.empty()) return texts;
            EXPECT_EQ(texts.back(), grid.back());
            // on multiples of one step counted from 0, the step the distance of the first two
            const double step = texts.size() >= 2 ? text::leadingNumber(texts[1]) - text::leadingNumber(texts[0]) : 0;
            for (std::size_t i = 1; i < texts.size(); ++i) {
                EXPECT_NEAR(text::leadingNumber(texts[i]) - text::leadingNumber(texts[i - 1]), step, 1e-4 * step) << texts[i];
                EXPECT_NEAR(text::leadingNumber(texts[i]) / step, std::round(text::leadingNumber(texts[i]) / step), 1e-4) << texts[i];
            }
            return texts;
        };
        // on screen the panel's picture in twips, its right frame line 15 twips in
        const std::vector<std::string> onScreen =
            judge("screen", *screen.at(4), 500 - 130, 0, v.view.Size(4).width - 15);
        if (!k.screen.empty()) {
            EXPECT_EQ(onScreen, k.screen);
        }
        // on paper from 10 mm, after the depth, Vs and density panels (20 mm, as the screen
        // panels' widths read back)
        double left = 10;
        for (const int item : {1, 2, 3}) left += v.column.items.ItemWidth[std::size_t(item)];
        const std::vector<std::string> onPaper = judge("paper", paper, 33.3 - 3, left, left + k.width);
        if (!k.paper.empty()) {
            EXPECT_EQ(onPaper, k.paper);
        }

        // the PDF of the view's print: the words of the label row, as pdftotext reads them
        const auto pdf = std::filesystem::path(::testing::TempDir()) / "depth_grid_labels.pdf";
        std::filesystem::remove(pdf);
        {
            QPdfWriter writer(QString::fromStdString(pdf.string()));
            std::string error;
            ASSERT_TRUE(PrintFigureOn(v.view, writer, &error)) << error;
        }
        const std::string words = morv::testing::RunCommand("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
        const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
        std::vector<std::string> inPdf;
        double rowTop = 0, before = -HUGE_VAL;
        constexpr double kMmPerPoint = 25.4 / 72;
        for (auto it = std::sregex_iterator(words.begin(), words.end(), word); it != std::sregex_iterator(); ++it) {
            const double x0 = text::leadingNumber((*it)[1].str()) * kMmPerPoint, y0 = text::leadingNumber((*it)[2].str()) * kMmPerPoint;
            const double x1 = text::leadingNumber((*it)[3].str()) * kMmPerPoint;
            const std::string t = (*it)[4];
            // the row of the grid labels, 3 mm over the plot top at 33.3 mm, right of the depth,
            // Vs and density panels (10 to 70 mm): numbers only
            if (t.empty() || t.find_first_not_of("0123456789.E+-") != std::string::npos || x0 < 65) continue;
            if (inPdf.empty() && (y0 < 28 || y0 > 32)) continue;
            if (!inPdf.empty() && std::fabs(y0 - rowTop) > 0.2) continue;
            rowTop = y0;
            EXPECT_GT(x0, before + 1) << t;  // apart by more than a millimetre
            before = x1;
            inPdf.push_back(t);
        }
        EXPECT_EQ(inPdf, onPaper);
        std::filesystem::remove(pdf);
    }
}


// The grid labels of curve panels side by side, as the screen, the paper and a PDF of the view
// write them in the installed fonts: the last label of a panel, moved inside its frame, and the
// first of the next, kept inside its own, never stand nearer than a digit of their font, so
// they never read as one number. Two 35 mm panels of 0 to 100 by 10 and of 50 to 100 by 25 read
// "100" and "50" (they read "10050": the 100 ended on the frame line where the 50 began). Every
// case judges each pair of neighbouring shown panels, their labels in the window's coordinates
// on screen (each panel at its Left) and on the sheet; in the PDF's text the last label of a
// panel and the first of the next are two words. A panel too narrow to hold a label a digit inside both frame
// lines writes none.
TEST(DepthView, LabelsOfNeighbouringPanelsStandADigitApartOnScreenOnPaperAndInThePdf) {
    struct Panel {
        int item;
        float width, min, max, interval;
    };
    struct Case {
        const char* name;
        std::vector<Panel> panels;  // left to right; every other curve panel hidden
        bool pdf;                   // judged in a PDF too
    };
    const std::vector<Case> cases = {
        {"two 35 mm panels, 0 to 100 by 10 and 50 to 100 by 25", {{4, 35, 0, 100, 10}, {6, 35, 50, 100, 25}},
         true},
        {"two 20 mm panels", {{4, 20, 0, 100, 10}, {6, 20, 50, 100, 25}}, false},
        {"a wide panel and a narrow one, 1000 against 250", {{4, 60, 0, 1000, 250}, {6, 15, 250, 500, 250}},
         true},
        {"a narrow panel and a wide one", {{4, 12, 0, 9999, 9999}, {6, 50, 1000, 2000, 1000}}, true},
        {"the narrowest panels", {{4, 1, 0, 100, 100}, {6, 1, 100, 200, 100}, {7, 35, 100, 200, 50}}, false},
        {"eight panels, each from a line to a line",
         {{4, 25, 50, 100, 50}, {6, 25, 50, 100, 50}, {7, 25, 50, 100, 50}, {9, 25, 50, 100, 50},
          {10, 25, 50, 100, 50}, {11, 25, 50, 100, 50}, {5, 25, 50, 100, 50}, {8, 25, 50, 100, 50}},
         true},
        {"fractions of one, 0 to 0.5 and 0.25 to 0.5", {{4, 18, 0, 0.5f, 0.25f}, {6, 18, 0.25f, 0.5f, 0.25f}}, true},
    };
    const platform::FontTextMetrics fonts;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ActivatedView v({2, 5, 9});
        v.column.setMax(app::ResAcc, {0.1f, 0.2f, 0.3f, 0.2f});
        for (int item = 1; item <= 11; ++item) v.column.items.ItemHidden[std::size_t(item)] = item <= 3 ? 0 : 1;
        // the panels in their order after the depth, Vs and density panels
        for (std::size_t i = 0; i < k.panels.size(); ++i) {
            const Panel& p = k.panels[i];
            const auto u = std::size_t(p.item);
            v.column.items.ItemHidden[u] = 0;
            v.column.items.ItemWidth[u] = p.width;
            v.column.items.ItemMin[u] = p.min;
            v.column.items.ItemMax[u] = p.max;
            v.column.items.ItemInterval[u] = p.interval;
        }
        v.column.items.ResetOrder();
        auto& order = v.column.items.ItemOrder;
        for (std::size_t i = 0; i < k.panels.size(); ++i) {
            const auto at = std::find(order.begin() + 4, order.begin() + 12, std::int16_t(k.panels[i].item));
            std::rotate(order.begin() + 4 + std::ptrdiff_t(i), at, at + 1);
        }
        std::map<int, std::unique_ptr<platform::RecordingSurface>> screen;
        v.view.Activate([&](int item, PanelSize) -> platform::DrawSurface& {
            return *(screen[item] = std::make_unique<platform::RecordingSurface>(1.0, &fonts));
        });
        ASSERT_EQ(v.view.ShownCount(), int(3 + k.panels.size()));
        for (std::size_t i = 0; i < k.panels.size(); ++i) ASSERT_EQ(v.view.ItemAt(int(4 + i)), k.panels[i].item);
        platform::RecordingSurface paper(1440 / 25.4, &fonts);
        v.view.PrintFigure(paper);

        // the labels of each panel in the row over its plot: on screen in the window's twips
        // (each panel's picture at its Left), on paper in mm from 10 mm after the depth, Vs and
        // density panels
        std::vector<std::vector<morv::testing::PanelLabel>> onScreen, onPaper;
        std::vector<double> edges{10};
        for (int item : {1, 2, 3}) edges.front() += v.column.items.ItemWidth[std::size_t(item)];
        for (const Panel& p : k.panels) {
            const double left = v.view.Left(p.item);
            onScreen.push_back(morv::testing::PanelLabelsOf(testing::OpsOf(screen.at(p.item)->ops()), *screen.at(p.item),
                                                            500, {left, left + v.view.Size(p.item).width}, left)
                                   .front());
            edges.push_back(edges.back() + p.width);
        }
        onPaper = morv::testing::PanelLabelsOf(testing::OpsOf(paper.ops()), paper, 33.3, edges);
        {
            SCOPED_TRACE("screen");
            morv::testing::ExpectLabelsADigitApart(onScreen, 1e-6);
        }
        {
            SCOPED_TRACE("paper");
            morv::testing::ExpectLabelsADigitApart(onPaper, 1e-6);
        }
        if (!k.pdf) continue;

        // the PDF of the view's print, read back by pdftotext as a person copies its text: the
        // last label of a panel and the first of the next are words of their own, never one
        const auto pdf = std::filesystem::path(::testing::TempDir()) / "depth_neighbour_labels.pdf";
        std::filesystem::remove(pdf);
        {
            QPdfWriter writer(QString::fromStdString(pdf.string()));
            std::string error;
            ASSERT_TRUE(PrintFigureOn(v.view, writer, &error)) << error;
        }
        std::istringstream text(morv::testing::RunCommand("pdftotext '" + pdf.string() + "' - 2>/dev/null"));
        std::set<std::string> words;
        for (std::string w; text >> w;) words.insert(w);
        for (std::size_t i = 0; i + 1 < onPaper.size(); ++i) {
            if (onPaper[i].empty() || onPaper[i + 1].empty()) continue;
            const std::string last = onPaper[i].back().text, first = onPaper[i + 1].front().text;
            EXPECT_TRUE(words.count(last)) << last;
            EXPECT_TRUE(words.count(first)) << first;
            EXPECT_FALSE(words.count(last + first)) << last + first;
        }
        std::filesystem::remove(pdf);
    }
}

}  // namespace
}  // namespace morv::resultwin
