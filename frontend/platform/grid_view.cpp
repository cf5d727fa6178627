// grid_view.cpp - binding a QTableView to the grid model.
#include "platform/grid_view.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleHints>
#include <QStyleOptionHeader>

#include <algorithm>
#include <cmath>


namespace morv::platform {
namespace {

// Paints a fixed cell: its own background, grid lines on the right and bottom, and its text,
// wrapped at the cell's width where a line is too long, in a font that lets all of it show.
void paintFixedCell(QPainter* p, const QRect& rect, const QVariant& back, const QString& text,
                    const QVariant& align) {
    p->save();
    p->fillRect(rect, back.value<QBrush>());
    p->setPen(QColor(128, 128, 128));
    p->drawLine(rect.topRight(), rect.bottomRight());
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    p->setPen(Qt::black);
    const int flags = (align.isValid() ? align.toInt() : int(Qt::AlignCenter)) | Qt::TextWordWrap;
    const FixedCellText t = LayOutFixedCell(p->font(), rect, text, flags);
    p->setFont(t.font);
    p->drawText(t.area, flags, text);
    p->restore();
}

// The header row and the label column: the cells' own colours, whatever the platform style.
class FixedCells : public QHeaderView {
public:
    FixedCells(Qt::Orientation o, QWidget* parent) : QHeaderView(o, parent) {}

protected:
    void paintSection(QPainter* p, const QRect& rect, int section) const override {
        const QAbstractItemModel* m = model();
        if (!m) return;
        // The grid's own font: the platform gives header views a font of their own.
        if (parentWidget()) p->setFont(parentWidget()->font());
        paintFixedCell(p, rect, m->headerData(section, orientation(), Qt::BackgroundRole),
                       m->headerData(section, orientation(), Qt::DisplayRole).toString(),
                       m->headerData(section, orientation(), Qt::TextAlignmentRole));
    }
};

// A mouse event as if it had come at `at` in the viewport.
QMouseEvent MovedTo(const QMouseEvent& e, QPointF at) {
    return QMouseEvent(e.type(), at, e.globalPosition(), e.button(), e.buttons(), e.modifiers(), e.pointingDevice());
}

}  // namespace

FixedCellText LayOutFixedCell(const QFont& gridFont, const QRect& cell, const QString& text, int flags) {
    // The grid lines take the last column and row of pixels of the cell.
    FixedCellText t{cell.adjusted(2, 0, -3, -1), gridFont};
    auto fits = [&](const QFont& f) {
        const QRect need = QFontMetrics(f).boundingRect(t.area, flags | Qt::TextWordWrap, text);
        return need.width() <= t.area.width() && need.height() <= t.area.height();
    };
    // Never below a size that can still be read; a cell too small for that clips its text.
    constexpr int kSmallestPixels = 6;
    while (!fits(t.font)) {
        if (t.font.pixelSize() > 0) {
            if (t.font.pixelSize() <= kSmallestPixels) break;
            t.font.setPixelSize(t.font.pixelSize() - 1);
        } else {
            if (t.font.pointSizeF() <= kSmallestPixels * 0.75) break;
            t.font.setPointSizeF(t.font.pointSizeF() - 0.5);
        }
    }
    return t;
}

GridView::GridView(QWidget* parent) : QTableView(parent) {
    setHorizontalHeader(new FixedCells(Qt::Horizontal, this));
    setVerticalHeader(new FixedCells(Qt::Vertical, this));
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    corner_ = findChild<QAbstractButton*>();
    if (corner_) corner_->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (grid_ && !syncing_) {
            grid_->setTopRow(v + 1);
            Q_EMIT scrolled();
        }
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (grid_ && !syncing_) {
            grid_->setLeftCol(v + 1);
            Q_EMIT scrolled();
        }
    });
}

void GridView::setGridModel(GridModel* model) {
    if (grid_) grid_->disconnect(this);
    grid_ = model;
    setModel(model);
    if (!model) return;
    connect(model, &GridModel::geometryChanged, this, &GridView::applyGeometry);
    connect(model, &GridModel::modelReset, this, [this] {
        applyGeometry();
        applyCurrentCell();
        applyScroll();
    });
    connect(model, &GridModel::currentCellChanged, this, &GridView::applyCurrentCell);
    connect(model, &GridModel::scrollChanged, this, &GridView::applyScroll);
    connect(model, &GridModel::headerDataChanged, this, [this] {
        if (corner_) corner_->update();
    });
    applyGeometry();
    applyCurrentCell();
    applyScroll();
}

void GridView::applyGeometry() {
    if (!grid_) return;
    horizontalHeader()->setFixedHeight(TwipsToPixels(grid_->rowHeight(0)));
    verticalHeader()->setFixedWidth(TwipsToPixels(grid_->colWidth(0)));
    for (int c = 1; c < grid_->cols(); ++c) setColumnWidth(c - 1, TwipsToPixels(grid_->colWidth(c)));
    for (int r = 1; r < grid_->rows(); ++r) setRowHeight(r - 1, TwipsToPixels(grid_->rowHeight(r)));
    if (grid_->widthTwips() > 0 && grid_->heightTwips() > 0)
        setFixedSize(TwipsToPixels(grid_->widthTwips()), TwipsToPixels(grid_->heightTwips()));
}

void GridView::applyCurrentCell() {
    if (!grid_) return;
    const QScopedValueRollback<bool> sync(syncing_, true);
    // The model's first row and column in view decide what is shown: a current cell set by the
    // program does not scroll the view by itself.
    const bool autoScrolling = hasAutoScroll();
    setAutoScroll(false);
    const int r = grid_->row(), c = grid_->col();
    if (r >= 1 && c >= 1)
        setCurrentIndex(grid_->index(r - 1, c - 1));
    else
        selectionModel()->clearCurrentIndex();
    setAutoScroll(autoScrolling);
}

void GridView::applyScroll() {
    if (!grid_) return;
    const QScopedValueRollback<bool> sync(syncing_, true);
    verticalScrollBar()->setValue(grid_->topRow() - 1);
    horizontalScrollBar()->setValue(grid_->leftCol() - 1);
}

QRect GridView::cellRect(int r, int c) const {
    const QPoint origin = viewport()->mapTo(this, QPoint());
    const QRect top = horizontalHeader()->geometry(), left = verticalHeader()->geometry();
    const int x = c == 0 ? left.left() : origin.x() + columnViewportPosition(c - 1);
    const int y = r == 0 ? top.top() : origin.y() + rowViewportPosition(r - 1);
    const int w = c == 0 ? left.width() : columnWidth(c - 1);
    const int h = r == 0 ? top.height() : rowHeight(r - 1);
    return QRect(x, y, w, h);
}

// The table scrolls by whole rows and columns, but at the end of a scroll bar it lines the last
// row or column up with the far edge, so that a part of the row or column before the first one
// in view would show beside the fixed cells. Here the first one in view is always the scroll
// bar's value and starts at the fixed cells' edge.
void GridView::alignToWholeCells() {
    bool moved = false;
    auto align = [&moved](QHeaderView* header, const QScrollBar* bar) {
        if (header->count() == 0) return;
        const int first = std::clamp(bar->value(), 0, header->count() - 1);
        const int offset = header->sectionPosition(header->logicalIndex(first));
        if (header->offset() == offset) return;
        header->setOffset(offset);
        moved = true;
    };
    align(horizontalHeader(), horizontalScrollBar());
    align(verticalHeader(), verticalScrollBar());
    if (moved) viewport()->update();
}

void GridView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    alignToWholeCells();
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    alignToWholeCells();
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!grid_ || syncing_ || !current.isValid()) return;
    {
        // The view's own updates below are no moves or scrolling by the user.
        const QScopedValueRollback<bool> sync(syncing_, true);
        grid_->setRow(current.row() + 1);
        grid_->setCol(current.column() + 1);
        // A cell the user picks is shown in full at once: a click on the row or column that
        // shows only in part at the far edge scrolls it into view, as the keys do.
        scrollTo(current);
    }
    // Following the current cell may have scrolled the view, both ways at once: both are read
    // before the model, which sets the bars again from what it holds, learns either.
    const int top = verticalScrollBar()->value() + 1, left = horizontalScrollBar()->value() + 1;
    grid_->setTopRow(top);
    grid_->setLeftCol(left);
    Q_EMIT userMovedCurrentCell();
}

// A press or double click that belongs to the last press of the left button - within the
// double-click time and distance of it - while the cell that press picked no longer lies under
// the pointer (the press scrolled it whole into view).
bool GridView::followsPress(const QMouseEvent* event) const {
    if (event->button() != Qt::LeftButton || lastPress_.cellUnderPointer || !lastPress_.cell.isValid()) return false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF moved = event->globalPosition() - lastPress_.global;
    return event->timestamp() - lastPress_.time < quint64(hints->mouseDoubleClickInterval()) &&
           std::abs(moved.x()) <= hints->mouseDoubleClickDistance() &&
           std::abs(moved.y()) <= hints->mouseDoubleClickDistance();
}

void GridView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = viewport()->mapTo(this, event->position().toPoint()) -
                     QPoint(frameWidth(), frameWidth());
    Q_EMIT mouseDown(event->button(), p.x() * kTwipsPerPixel,
                   p.y() * kTwipsPerPixel);
    if (event->button() != Qt::LeftButton) return;
    // The second press of a double click on a cell that the first press scrolled into view
    // goes to that cell, not to the one the scroll brought under the pointer (which would be
    // scrolled into view in turn).
    if (followsPress(event)) {
        QMouseEvent onCell = MovedTo(*event, visualRect(lastPress_.cell).center());
        QTableView::mousePressEvent(&onCell);
    } else {
        QTableView::mousePressEvent(event);
    }
    // The table selects the cell under the pointer once the press has made the cell current;
    // when that scrolled the cell whole into view, the pointer is over another one by then.
    // The grid's one selected cell is its current cell.
    const QModelIndex current = currentIndex();
    if (current.isValid() && !selectionModel()->isSelected(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    lastPress_ = {current, indexAt(event->position().toPoint()) == current, event->globalPosition(), event->timestamp()};
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (followsPress(event)) {
        QMouseEvent onCell = MovedTo(*event, visualRect(lastPress_.cell).center());
        QTableView::mouseDoubleClickEvent(&onCell);
    } else {
        QTableView::mouseDoubleClickEvent(event);
    }
}

// The grid selects no ranges: the cell where the button went down stays current however the
// mouse moves before it comes up (else a shaking hand on a cell that the press scrolled into
// view would pick the next one, and scroll again).
void GridView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

// The top left cell (row 0, column 0) has a text of its own, drawn over the corner button.
bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (grid_ && watched == corner_ && event->type() == QEvent::Paint) {
        QPainter p(corner_);
        paintFixedCell(&p, corner_->rect(), grid_->cellData(0, 0, Qt::BackgroundRole),
                       grid_->cellData(0, 0, Qt::DisplayRole).toString(),
                       grid_->cellData(0, 0, Qt::TextAlignmentRole));
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace morv::platform
