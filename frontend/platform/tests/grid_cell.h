// grid_cell.h - a person's click on a cell of the grid: the cell brought into view, then clicked
// at its centre.
#pragma once

#include <QTest>

#include "platform/grid_view.h"

namespace morv::platform::testing {

// Clicks grid cell (row, col), counted from 1 as the soil profile editor counts its rows (layer
// 1 is row 1) and columns.
inline void ClickGridCell(GridView& grid, int row, int col) {
    const QModelIndex index = grid.model()->index(row - 1, col - 1);
    grid.scrollTo(index);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
}

}  // namespace morv::platform::testing
