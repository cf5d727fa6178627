// Tests of the grid as drawn: the text area of its fixed cells inside the grid lines and the
// font that lets every line of a header show, measured with the installed font's metrics; and
// the one selected cell that a click, a drag, a double click or the keys leave painted.
#include "platform/grid_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <functional>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "platform/windows.h"
#include "qt_app_env.h"

namespace morv::platform {
namespace {

TEST(FixedCellText, KeepsTheGridFontWhereTheTextFitsAndShrinksItOnlyAsFarAsNeeded) {
    struct Case {
        const char* what;
        QString text;
        QSize cell;     // pixels
        int pixels;     // size of the font the text is drawn with
    };
    const QFont grid = DesignFont("ＭＳ ゴシック", 9);  // 12 px
    // IPAGothic at 12 px: full-width glyphs 12 px wide, half-width 6, lines 13 px apart.
    const std::vector<Case> cases = {
        {"one short line", QStringLiteral("No."), {66, 40}, 12},
        {"two lines of six full-width glyphs", QStringLiteral("拘束圧依存Go\n計算に使うCA"), {80, 40}, 12},
        // Four lines 13 px apart need 52 px; the cell has 39 inside its grid line. Lines of
        // 9 px glyphs are 10 px apart (40 px), of 8 px glyphs 9 px apart (36 px).
        {"four lines in a two-line cell", QStringLiteral("一\n二\n三\n四"), {80, 40}, 8},
        // A word with no place to wrap: 11 half-width glyphs in 45 px, each at most 4 px wide.
        {"a word that cannot be wrapped", QStringLiteral("ROBETAALPHA"), {50, 40}, 8},
        // One that can: "mv(cm2/" and "kgf)" on two lines.
        {"a word wrapped at its slash", QStringLiteral("mv(cm2/kgf)"), {50, 40}, 12},
        {"no room at all: the smallest size, clipped", QStringLiteral("基盤"), {8, 8}, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QRect cell(QPoint(0, 0), k.cell);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        const FixedCellText t = LayOutFixedCell(grid, cell, k.text, flags);
        EXPECT_EQ(t.area, cell.adjusted(2, 0, -3, -1));
        EXPECT_EQ(t.font.pixelSize(), k.pixels);
        if (k.pixels > 6) {
            const QRect need = QFontMetrics(t.font).boundingRect(t.area, flags, k.text);
            EXPECT_LE(need.width(), t.area.width());
            EXPECT_LE(need.height(), t.area.height());
        }
    }
}

// A grid shaped like the soil profile's: 16 layers and the base under a header row of 600
// twips, rows of 300, 31 columns of 1200 beside a label column of 1000, in a control of
// 13360 x 3960 twips: ten rows and ten columns in view in full, and a part of the eleventh of
// each at the bottom and the right edge. The data cells are empty, so that a cell's colour is
// its background or the selection's.
struct LayerShapedGrid {
    GridModel model;
    GridView view;
    LayerShapedGrid() {
        model.setCols(32);
        model.setRows(18);
        model.setColWidth(0, 1000);
        for (int c = 1; c < 32; ++c) model.setColWidth(c, 1200);
        model.setRowHeight(0, 600);
        for (int r = 1; r < 18; ++r) model.setRowHeight(r, 300);
        model.setWidthTwips(13360);
        model.setHeightTwips(3960);
        view.setGridModel(&model);
        view.show();
        QApplication::setActiveWindow(&view);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // A point of the cells' area (the viewport) in the window, as the pointer meets it.
    QPoint inWindow(QPoint viewportPoint) const { return view.viewport()->mapTo(&view, viewportPoint); }
    // A press and release of the left button there, with no move afterwards.
    void click(QPoint viewportPoint) {
        QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, inWindow(viewportPoint));
    }
    // The data cells (row, column) in view, whole or in part, painted otherwise than a data
    // cell's white, read from a grab of the grid a little inside each cell's top left corner.
    std::set<std::pair<int, int>> paintedCells() {
        QApplication::processEvents();
        const QImage image = view.grab().toImage();
        const QRect cells(view.viewport()->mapTo(&view, QPoint()), view.viewport()->size());
        std::set<std::pair<int, int>> painted;
        for (int r = 1; r < model.rows(); ++r)
            for (int c = 1; c < model.cols(); ++c) {
                const QPoint probe = view.cellRect(r, c).topLeft() + QPoint(4, 4);
                if (cells.contains(probe) && image.pixelColor(probe) != QColor(Qt::white)) painted.insert({r, c});
            }
        return painted;
    }
};

// A click on a cell that shows only in part at the bottom or the right edge scrolls it whole
// into view; the cell that the scroll brings under the pointer is not selected by it: the
// current cell, and it alone, is painted in the selection's colour, before the mouse moves.
// Nor does a drag with the button down, the second press of a double click (which would pick
// the next cell and scroll again) or a move by the keys after such a click select another
// cell. A second click some time later at the same place is a click of its own.
TEST(GridView, AClickThatScrollsSelectsTheCellClickedAndNoOther) {
    struct Case {
        const char* what;
        std::function<void(LayerShapedGrid&, QPoint bottom, QPoint right)> act;
        int row, col, topRow, leftCol;
    };
    const std::vector<Case> cases = {
        {"a whole cell", [](LayerShapedGrid& g, QPoint, QPoint) { g.click(QPoint(10, 10)); }, 1, 1, 1, 1},
        {"the row shown in part at the bottom", [](LayerShapedGrid& g, QPoint bottom, QPoint) { g.click(bottom); },
         11, 5, 2, 1},
        {"the column shown in part at the right edge",
         [](LayerShapedGrid& g, QPoint, QPoint right) { g.click(right); }, 6, 11, 1, 2},
        {"the corner cell shown in part both ways",
         [](LayerShapedGrid& g, QPoint bottom, QPoint right) { g.click(QPoint(right.x(), bottom.y())); }, 11, 11, 2, 2},
        {"the base row shown in part, with nothing under the pointer after the scroll",
         [](LayerShapedGrid& g, QPoint bottom, QPoint) {
             QScrollBar& bar = *g.view.verticalScrollBar();
             for (int i = 0; i < 6; ++i) QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() / 2, bar.height() - 4));
             ASSERT_EQ(g.model.topRow(), 7);
             g.click(bottom);
         },
         17, 5, 8, 1},
        {"a drag with the button down from the bottom row upward",
         [](LayerShapedGrid& g, QPoint bottom, QPoint) {
             QWindow* w = g.view.windowHandle();
             QTest::mousePress(w, Qt::LeftButton, {}, g.inWindow(bottom));
             for (int up = 10; up <= 60; up += 10) QTest::mouseMove(w, g.inWindow(bottom - QPoint(0, up)));
             QTest::mouseRelease(w, Qt::LeftButton, {}, g.inWindow(bottom - QPoint(0, 60)));
         },
         11, 5, 2, 1},
        {"a double click on the bottom row",
         [](LayerShapedGrid& g, QPoint bottom, QPoint) {
             QTest::mouseDClick(g.view.windowHandle(), Qt::LeftButton, {}, g.inWindow(bottom));
         },
         11, 5, 2, 1},
        {"a double click on the right column",
         [](LayerShapedGrid& g, QPoint, QPoint right) {
             QTest::mouseDClick(g.view.windowHandle(), Qt::LeftButton, {}, g.inWindow(right));
         },
         6, 11, 1, 2},
        {"a second click at the same place later, on the row the first brought there",
         [](LayerShapedGrid& g, QPoint bottom, QPoint) {
             g.click(bottom);
             g.click(bottom);
         },
         12, 5, 3, 1},
        {"the bottom row clicked, then the keys down and right",
         [](LayerShapedGrid& g, QPoint bottom, QPoint) {
             g.click(bottom);
             QTest::keyClick(&g.view, Qt::Key_Down);
             QTest::keyClick(&g.view, Qt::Key_Right);
         },
         12, 6, 3, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        LayerShapedGrid g;
        const QSize view = g.view.viewport()->size();
        // Column 5 of the row shown in part at the bottom; row 6 of the column at the right.
        const QPoint bottom(g.view.columnViewportPosition(4) + 20, view.height() - 2);
        const QPoint right(view.width() - 2, g.view.rowViewportPosition(5) + 10);
        ASSERT_EQ(g.view.rowAt(bottom.y()), 10);
        ASSERT_EQ(g.view.columnAt(right.x()), 10);
        k.act(g, bottom, right);
        EXPECT_EQ(g.model.row(), k.row);
        EXPECT_EQ(g.model.col(), k.col);
        EXPECT_EQ(g.model.topRow(), k.topRow);
        EXPECT_EQ(g.model.leftCol(), k.leftCol);
        const std::set<std::pair<int, int>> painted = g.paintedCells();
        EXPECT_EQ(painted, (std::set<std::pair<int, int>>{{k.row, k.col}}))
            << "painted cells: " << ::testing::PrintToString(painted);
    }
}

}  // namespace
}  // namespace morv::platform
