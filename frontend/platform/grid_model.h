// grid_model.h - the grid control's state: a table of cell texts and colours with one fixed
// header row and one fixed label column, sized in twips.
//
// Conventions
//  * Rows and columns are numbered as the windows use them: row 0 is the fixed header row,
//    column 0 the fixed label column, rows 1..rows()-1 and columns 1..cols()-1 the data cells.
//  * Sizes are in twips (1/1440 inch); the screen shows kTwipsPerPixel (15) twips a pixel.
//  * Texts are UTF-8; a header of several lines has its lines joined by CR LF.
//  * A cell without its own background colour shows the default: white for data cells, the
//    fixed-cell grey for the header row and the label column.
//  * The current cell may be any cell, a fixed one included (writing the headers leaves it in
//    row 0); it stays inside the grid when the counts shrink. topRow() and leftCol() are the
//    first data row and column in view.
//  * As a Qt table model it shows the data cells only (Qt row i is grid row i + 1, Qt column j
//    is grid column j + 1); the header row and label column are its header data, so that the
//    view keeps them fixed while it scrolls.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows.h"

namespace morv::platform {

struct GridColor {
    std::uint8_t r = 255, g = 255, b = 255;
    bool operator==(const GridColor&) const = default;
};

// Horizontal alignment of a cell's text; the text is always centred vertically. General puts
// numbers to the right and other texts to the left.
enum class GridAlign { General, Left, Center, Right };

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr GridColor kDefaultCellColor{255, 255, 255};
    static constexpr GridColor kDefaultFixedColor{212, 208, 200};
    static constexpr int kDefaultRowHeight = 240;
    static constexpr int kDefaultColWidth = 960;

    explicit GridModel(QObject* parent = nullptr);

    int rows() const { return static_cast<int>(cells_.size()); }
    int cols() const { return cols_; }
    // Changing the counts keeps the cells that remain; new cells are empty with default sizes.
    // At least the fixed row and column remain.
    void setRows(int n);
    void setCols(int n);

    int rowHeight(int r) const;
    void setRowHeight(int r, int twips);
    int colWidth(int c) const;
    void setColWidth(int c, int twips);

    // The control's own size.
    int widthTwips() const { return width_; }
    int heightTwips() const { return height_; }
    void setWidthTwips(int twips);
    void setHeightTwips(int twips);

    const std::string& text(int r, int c) const;
    void setText(int r, int c, std::string text);
    std::optional<GridColor> cellBackColor(int r, int c) const;
    void setCellBackColor(int r, int c, GridColor color);
    // The colour the cell is shown with.
    GridColor shownBackColor(int r, int c) const;
    GridAlign alignment(int r, int c) const;
    void setAlignment(int r, int c, GridAlign a);

    int row() const { return row_; }
    int col() const { return col_; }
    void setRow(int r);
    void setCol(int c);
    int topRow() const { return topRow_; }
    int leftCol() const { return leftCol_; }
    void setTopRow(int r);
    void setLeftCol(int c);

    // Qt model.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The role data of any grid cell, the fixed ones included (the view paints the corner).
    QVariant cellData(int r, int c, int role) const;

Q_SIGNALS:
    void geometryChanged();     // counts, row heights, column widths or the control's size
    void currentCellChanged();  // row() or col()
    void scrollChanged();       // topRow() or leftCol()

private:
    struct Cell {
        std::string text;
        std::optional<GridColor> color;
        GridAlign align = GridAlign::General;
    };
    bool valid(int r, int c) const { return r >= 0 && r < rows() && c >= 0 && c < cols_; }
    void changed(int r, int c);
    void clampCurrent();

    std::vector<std::vector<Cell>> cells_;
    std::vector<int> heights_;
    std::vector<int> widths_;
    int cols_ = 0;
    int width_ = 0, height_ = 0;
    int row_ = 1, col_ = 1, topRow_ = 1, leftCol_ = 1;
};

}  // namespace morv::platform
