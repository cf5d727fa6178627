// grid_view.h - the grid control on screen: a table view of a GridModel with the header row
// and the label column fixed, sizes taken from the model's twips (15 twips a pixel).
//
// The view follows the model: counts, row heights, column widths, the control's size, the
// current cell and the first row and column in view. What the user does (a click on a cell,
// the arrow keys, the scroll bars) is written back into the model. Scrolling moves by whole
// rows and columns: the first data row and column in view always start right at the edge of
// the header row and of the label column, also at the end of a scroll bar, where the space
// that the last row or column leaves stays empty after it.
#pragma once

#include <QFont>
#include <QPersistentModelIndex>
#include <QPointF>
#include <QRect>
#include <QTableView>

#include "platform/grid_model.h"

namespace morv::platform {

// How the text of a fixed cell (a header or a row label) is drawn: inside the cell's grid lines
// with a small margin left and right, wrapped at that width, with the grid's font or, when the
// wrapped text would not show in full there, the largest smaller size of it at which every line
// does. A header of several lines thus never loses its last line, whatever the font's metrics.
struct FixedCellText {
    QRect area;
    QFont font;
};
FixedCellText LayOutFixedCell(const QFont& gridFont, const QRect& cell, const QString& text, int flags);

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    // The model the view shows; it is not owned.
    void setGridModel(GridModel* model);
    GridModel* gridModel() const { return grid_; }

    // The rectangle of grid cell (r, c), its grid lines included, in the view's own
    // coordinates as it is drawn now: row 0 is the header row, column 0 the label column; a
    // data cell out of view lies outside the data area.
    QRect cellRect(int r, int c) const;

Q_SIGNALS:
    // A mouse button went down on the grid; x and y in twips from the grid's top left corner
    // (the header row and the label column included).
    void mouseDown(Qt::MouseButton button, int xTwips, int yTwips);
    // The user made another cell current (a click, the keyboard).
    void userMovedCurrentCell();
    // The user scrolled the grid.
    void scrolled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    void applyGeometry();
    void applyCurrentCell();
    void applyScroll();
    void alignToWholeCells();
    bool followsPress(const QMouseEvent* event) const;

    GridModel* grid_ = nullptr;
    // The last press of the left button: the cell it picked and whether that cell still lay
    // under the pointer afterwards (the press may have scrolled it whole into view).
    struct LeftPress {
        QPersistentModelIndex cell;
        bool cellUnderPointer = true;
        QPointF global;
        quint64 time = 0;
    };
    LeftPress lastPress_;
    QWidget* corner_ = nullptr;  // the top left cell
    bool syncing_ = false;
};

}  // namespace morv::platform
