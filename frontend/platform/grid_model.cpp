// grid_model.cpp - cells, sizes, current cell and the Qt model view of them.
#include "platform/grid_model.h"

#include <QBrush>
#include <QColor>
#include <QString>

#include <algorithm>

#include "text/number_text.h"

namespace morv::platform {
namespace {

// A text that is a number as a whole, as the program reads numbers whatever the desktop's locale
// (the general alignment puts it to the right).
bool isNumberText(const std::string& s) { return text::wholeNumber(s).has_value(); }

QString shownText(const std::string& s) {
    QString q = QString::fromStdString(s);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return q;
}

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {
    setCols(2);
    setRows(2);
}

void GridModel::setRows(int n) {
    n = std::max(n, 1);
    if (n == rows()) return;
    beginResetModel();
    cells_.resize(static_cast<std::size_t>(n), std::vector<Cell>(static_cast<std::size_t>(cols_)));
    heights_.resize(static_cast<std::size_t>(n), kDefaultRowHeight);
    clampCurrent();
    endResetModel();
    Q_EMIT geometryChanged();
}

void GridModel::setCols(int n) {
    n = std::max(n, 1);
    if (n == cols_) return;
    beginResetModel();
    cols_ = n;
    for (auto& r : cells_) r.resize(static_cast<std::size_t>(n));
    widths_.resize(static_cast<std::size_t>(n), kDefaultColWidth);
    clampCurrent();
    endResetModel();
    Q_EMIT geometryChanged();
}

void GridModel::clampCurrent() {
    const int oldRow = row_, oldCol = col_, oldTop = topRow_, oldLeft = leftCol_;
    // The constructor sets the columns while there are no rows yet: row 0 then.
    row_ = std::clamp(row_, 0, std::max(0, rows() - 1));
    col_ = std::clamp(col_, 0, std::max(0, cols_ - 1));
    topRow_ = std::clamp(topRow_, 1, std::max(1, rows() - 1));
    leftCol_ = std::clamp(leftCol_, 1, std::max(1, cols_ - 1));
    if (row_ != oldRow || col_ != oldCol) Q_EMIT currentCellChanged();
    if (topRow_ != oldTop || leftCol_ != oldLeft) Q_EMIT scrollChanged();
}

int GridModel::rowHeight(int r) const {
    return r >= 0 && r < rows() ? heights_[static_cast<std::size_t>(r)] : 0;
}

void GridModel::setRowHeight(int r, int twips) {
    if (r < 0 || r >= rows() || heights_[static_cast<std::size_t>(r)] == twips) return;
    heights_[static_cast<std::size_t>(r)] = twips;
    Q_EMIT geometryChanged();
}

int GridModel::colWidth(int c) const {
    return c >= 0 && c < cols_ ? widths_[static_cast<std::size_t>(c)] : 0;
}

void GridModel::setColWidth(int c, int twips) {
    if (c < 0 || c >= cols_ || widths_[static_cast<std::size_t>(c)] == twips) return;
    widths_[static_cast<std::size_t>(c)] = twips;
    Q_EMIT geometryChanged();
}

void GridModel::setWidthTwips(int twips) {
    if (width_ == twips) return;
    width_ = twips;
    Q_EMIT geometryChanged();
}

void GridModel::setHeightTwips(int twips) {
    if (height_ == twips) return;
    height_ = twips;
    Q_EMIT geometryChanged();
}

const std::string& GridModel::text(int r, int c) const {
    static const std::string none;
    return valid(r, c) ? cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].text
                       : none;
}

void GridModel::setText(int r, int c, std::string text) {
    if (!valid(r, c)) return;
    auto& cell = cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    if (cell.text == text) return;
    cell.text = std::move(text);
    changed(r, c);
}

std::optional<GridColor> GridModel::cellBackColor(int r, int c) const {
    if (!valid(r, c)) return std::nullopt;
    return cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].color;
}

void GridModel::setCellBackColor(int r, int c, GridColor color) {
    if (!valid(r, c)) return;
    auto& cell = cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    if (cell.color == color) return;
    cell.color = color;
    changed(r, c);
}

GridColor GridModel::shownBackColor(int r, int c) const {
    if (auto own = cellBackColor(r, c)) return *own;
    return r == 0 || c == 0 ? kDefaultFixedColor : kDefaultCellColor;
}

GridAlign GridModel::alignment(int r, int c) const {
    return valid(r, c) ? cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].align
                       : GridAlign::General;
}

void GridModel::setAlignment(int r, int c, GridAlign a) {
    if (!valid(r, c)) return;
    auto& cell = cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    if (cell.align == a) return;
    cell.align = a;
    changed(r, c);
}

void GridModel::setRow(int r) {
    r = std::clamp(r, 0, rows() - 1);
    if (r == row_) return;
    row_ = r;
    Q_EMIT currentCellChanged();
}

void GridModel::setCol(int c) {
    c = std::clamp(c, 0, cols_ - 1);
    if (c == col_) return;
    col_ = c;
    Q_EMIT currentCellChanged();
}

void GridModel::setTopRow(int r) {
    r = std::clamp(r, 1, std::max(1, rows() - 1));
    if (r == topRow_) return;
    topRow_ = r;
    Q_EMIT scrollChanged();
}

void GridModel::setLeftCol(int c) {
    c = std::clamp(c, 1, std::max(1, cols_ - 1));
    if (c == leftCol_) return;
    leftCol_ = c;
    Q_EMIT scrollChanged();
}

void GridModel::changed(int r, int c) {
    if (r == 0 && c == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);  // the corner: the view repaints it
    } else if (r == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, c - 1, c - 1);
    } else if (c == 0) {
        Q_EMIT headerDataChanged(Qt::Vertical, r - 1, r - 1);
    } else {
        const QModelIndex i = index(r - 1, c - 1);
        Q_EMIT dataChanged(i, i);
    }
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows() - 1;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_ - 1;
}

QVariant GridModel::cellData(int r, int c, int role) const {
    if (!valid(r, c)) return {};
    switch (role) {
    case Qt::DisplayRole:
        return shownText(text(r, c));
    case Qt::BackgroundRole: {
        const GridColor k = shownBackColor(r, c);
        return QBrush(QColor(k.r, k.g, k.b));
    }
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    case Qt::TextAlignmentRole: {
        Qt::Alignment h = Qt::AlignLeft;
        switch (alignment(r, c)) {
        case GridAlign::General:
            h = isNumberText(text(r, c)) ? Qt::AlignRight : Qt::AlignLeft;
            break;
        case GridAlign::Left: h = Qt::AlignLeft; break;
        case GridAlign::Center: h = Qt::AlignHCenter; break;
        case GridAlign::Right: h = Qt::AlignRight; break;
        }
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::SizeHintRole:
        return QSize(TwipsToPixels(colWidth(c)), TwipsToPixels(rowHeight(r)));
    default:
        return {};
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    return cellData(index.row() + 1, index.column() + 1, role);
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
    return o == Qt::Horizontal ? cellData(0, section + 1, role) : cellData(section + 1, 0, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace morv::platform
