// Tests of the grid model: fixed header row and label column, cells, colours, current cell.
#include "platform/grid_model.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QColor>

#include "text/tests/desktop_locale.h"

namespace morv::platform {
namespace {

TEST(GridModel, FixedRowAndColumnAreTheHeadersOfTheQtModel) {
    GridModel g;
    g.setCols(4);
    g.setRows(3);
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.columnCount(), 3);
    g.setText(0, 2, "上\r\n下");
    g.setText(1, 0, "1");
    g.setText(2, 3, "x");
    EXPECT_EQ(g.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("上\n下"));
    EXPECT_EQ(g.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("1"));
    EXPECT_EQ(g.data(g.index(1, 2), Qt::DisplayRole).toString(), QStringLiteral("x"));
    EXPECT_EQ(g.text(0, 2), "上\r\n下");
    // Colours: fixed cells grey, data cells white, own colours kept.
    EXPECT_EQ(g.shownBackColor(0, 1), GridModel::kDefaultFixedColor);
    EXPECT_EQ(g.shownBackColor(1, 1), GridModel::kDefaultCellColor);
    g.setCellBackColor(1, 1, {210, 210, 210});
    EXPECT_EQ(g.data(g.index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(210, 210, 210));
    // General alignment: numbers right, other texts left.
    g.setText(1, 2, "-1.5");
    g.setText(1, 3, "-");
    EXPECT_TRUE(g.data(g.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(g.data(g.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
}

// The general alignment tells numbers as the program reads them, whatever the desktop's locale: a
// column of "1.500" and "140" stands to the right under a decimal comma too.
TEST(GridModel, TheGeneralAlignmentTellsNumbersAlikeUnderEveryDesktopLocale) {
    const struct {
        const char* text;
        bool right;
    } cases[] = {{"1.500", true}, {"140", true},  {"-0.25", true}, {"1.5E+02", true}, {"2.5E-05", true},
                 {".5", true},    {"1,5", false}, {"1,500", false}, {"-", false},     {"Inf", false},
                 {"基盤", false}, {"", false},    {"1.5m", false},  {"0x10", false}};
    for (const char* name : testing::kDesktopLocales) {
        testing::DesktopLocale desktop(name);
        ASSERT_TRUE(desktop.set()) << name << " is not installed (scripts/install-deps generates it)";
        GridModel g;
        g.setCols(2);
        g.setRows(2);
        for (const auto& c : cases) {
            g.setText(1, 1, c.text);
            const auto align = g.data(g.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>();
            EXPECT_EQ(bool(align & Qt::AlignRight), c.right) << name << ": \"" << c.text << '"';
            EXPECT_EQ(bool(align & Qt::AlignLeft), !c.right) << name << ": \"" << c.text << '"';
        }
    }
}

TEST(GridModel, ShrinkingKeepsCellsAndTheCurrentCellInside) {
    GridModel g;
    g.setCols(5);
    g.setRows(10);
    g.setText(3, 2, "kept");
    g.setRowHeight(3, 300);
    g.setRow(8);
    g.setCol(4);
    g.setTopRow(6);
    g.setRows(5);
    EXPECT_EQ(g.row(), 4);
    EXPECT_EQ(g.col(), 4);
    EXPECT_EQ(g.topRow(), 4);
    EXPECT_EQ(g.text(3, 2), "kept");
    EXPECT_EQ(g.rowHeight(3), 300);
    g.setRows(7);
    EXPECT_EQ(g.text(6, 2), "");
    EXPECT_EQ(g.rowHeight(6), GridModel::kDefaultRowHeight);
    // Cells outside the grid read empty and ignore writes.
    g.setText(9, 9, "lost");
    EXPECT_EQ(g.text(9, 9), "");
    g.setRow(0);
    EXPECT_EQ(g.row(), 0);  // a fixed cell may be current
}

}  // namespace
}  // namespace morv::platform
