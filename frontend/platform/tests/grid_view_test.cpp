// Tests of the grid's fixed cells as drawn: the text area inside the grid lines and the font
// that lets every line of a header show, measured with the installed font's metrics.
#include "platform/grid_view.h"

#include <QFontMetrics>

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

}  // namespace
}  // namespace morv::platform
