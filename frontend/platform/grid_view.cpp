// grid_view.cpp - binding a QTableView to the grid model.
#include "platform/grid_view.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include <cmath>

namespace morv::platform {
namespace {

int px(int twips) {
    return static_cast<int>(std::lround(twips / static_cast<double>(GridModel::kTwipsPerPixel)));
}

}  // namespace

GridView::GridView(QWidget* parent) : QTableView(parent) {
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
    // Header cells carry their own colours; the platform style would paint over them.
    const QString headerStyle = QStringLiteral(
        "QHeaderView::section { border: 0px; border-right: 1px solid gray;"
        " border-bottom: 1px solid gray; padding: 0px 2px; }");
    horizontalHeader()->setStyleSheet(headerStyle);
    verticalHeader()->setStyleSheet(headerStyle);
    if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (grid_ && !syncing_) {
            grid_->setTopRow(v + 1);
            emit scrolled();
        }
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (grid_ && !syncing_) {
            grid_->setLeftCol(v + 1);
            emit scrolled();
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
        if (auto* corner = findChild<QAbstractButton*>()) corner->update();
    });
    applyGeometry();
    applyCurrentCell();
    applyScroll();
}

void GridView::applyGeometry() {
    if (!grid_) return;
    horizontalHeader()->setFixedHeight(px(grid_->rowHeight(0)));
    verticalHeader()->setFixedWidth(px(grid_->colWidth(0)));
    for (int c = 1; c < grid_->cols(); ++c) setColumnWidth(c - 1, px(grid_->colWidth(c)));
    for (int r = 1; r < grid_->rows(); ++r) setRowHeight(r - 1, px(grid_->rowHeight(r)));
    if (grid_->widthTwips() > 0 && grid_->heightTwips() > 0)
        setFixedSize(px(grid_->widthTwips()), px(grid_->heightTwips()));
}

void GridView::applyCurrentCell() {
    if (!grid_) return;
    syncing_ = true;
    const int r = grid_->row(), c = grid_->col();
    if (r >= 1 && c >= 1)
        setCurrentIndex(grid_->index(r - 1, c - 1));
    else
        selectionModel()->clearCurrentIndex();
    syncing_ = false;
}

void GridView::applyScroll() {
    if (!grid_) return;
    syncing_ = true;
    verticalScrollBar()->setValue(grid_->topRow() - 1);
    horizontalScrollBar()->setValue(grid_->leftCol() - 1);
    syncing_ = false;
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!grid_ || syncing_ || !current.isValid()) return;
    syncing_ = true;
    grid_->setRow(current.row() + 1);
    grid_->setCol(current.column() + 1);
    syncing_ = false;
    // Following the current cell may have scrolled the view.
    grid_->setTopRow(verticalScrollBar()->value() + 1);
    grid_->setLeftCol(horizontalScrollBar()->value() + 1);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = viewport()->mapTo(this, event->position().toPoint()) -
                     QPoint(frameWidth(), frameWidth());
    emit mouseDown(event->button(), p.x() * GridModel::kTwipsPerPixel,
                   p.y() * GridModel::kTwipsPerPixel);
    if (event->button() == Qt::LeftButton) QTableView::mousePressEvent(event);
}

// The top left cell (row 0, column 0) has a text of its own, drawn over the corner button.
bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (grid_ && event->type() == QEvent::Paint) {
        auto* corner = qobject_cast<QWidget*>(watched);
        if (corner) {
            QPainter p(corner);
            const QRect r = corner->rect();
            p.fillRect(r, grid_->cellData(0, 0, Qt::BackgroundRole).value<QBrush>());
            p.setPen(Qt::gray);
            p.drawLine(r.topRight(), r.bottomRight());
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.setPen(Qt::black);
            p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                       grid_->cellData(0, 0, Qt::DisplayRole).toString());
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace morv::platform
