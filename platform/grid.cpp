#include "platform/grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// The cell editor leaves Tab to the window: it moves the focus to the next control,
// and with Ctrl held the page control switches pages.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<const QKeyEvent*>(event);
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
  }
};

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
  setItemDelegate(new CellDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultSectionSize(default_col_width_);
  verticalHeader()->setDefaultSectionSize(default_row_height_);
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);  // a long text is cut at the cell's edge
}

QString TStringGrid::Cells(int col, int row) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  if (col < 0 || col >= columnCount() || row < 0 || row >= rowCount()) return;
  ItemAt(col, row)->setText(text);
}

QTableWidgetItem* TStringGrid::ItemAt(int col, int row) {
  QTableWidgetItem* cell = item(row, col);
  if (!cell) {
    cell = new QTableWidgetItem;
    StyleCell(cell, IsFixed(col, row));
    setItem(row, col, cell);
  }
  return cell;
}

void TStringGrid::StyleCell(QTableWidgetItem* cell, bool fixed) const {
  cell->setFlags(fixed ? Qt::ItemIsEnabled
                       : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  cell->setBackground(fixed ? palette().button() : palette().base());
  cell->setForeground(fixed ? palette().buttonText() : palette().text());
}

// Fixed cells get their header look even before they are written.
void TStringGrid::RefreshCells() {
  for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, default_col_width_);
  for (int r = 0; r < rowCount(); ++r) {
    setRowHeight(r, default_row_height_);
    for (int c = 0; c < columnCount(); ++c) {
      const bool fixed = IsFixed(c, r);
      if (QTableWidgetItem* cell = item(r, c))
        StyleCell(cell, fixed);
      else if (fixed)
        ItemAt(c, r);
    }
  }
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex target = QTableWidget::moveCursor(action, modifiers);
  if (!target.isValid() || fixed_rows_ >= rowCount() || fixed_cols_ >= columnCount())
    return QModelIndex();
  return model()->index(std::max(target.row(), fixed_rows_),
                        std::max(target.column(), fixed_cols_));
}

bool TStringGrid::IsFixedAt(const QPoint& pos) const {
  const QModelIndex index = indexAt(pos);
  return index.isValid() && IsFixed(index.column(), index.row());
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  if (IsFixedAt(event->position().toPoint()))
    event->accept();
  else
    QTableWidget::mousePressEvent(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (IsFixedAt(event->position().toPoint()))
    event->accept();
  else
    QTableWidget::mouseDoubleClickEvent(event);
}

void TStringGrid::SetColCount(int count) {
  setColumnCount(count);
  RefreshCells();
}

void TStringGrid::SetRowCount(int count) {
  setRowCount(count);
  RefreshCells();
}

void TStringGrid::SetFixedCols(int count) {
  fixed_cols_ = count;
  RefreshCells();
}

void TStringGrid::SetFixedRows(int count) {
  fixed_rows_ = count;
  RefreshCells();
}

void TStringGrid::SetDefaultColWidth(int width) {
  default_col_width_ = width;
  horizontalHeader()->setDefaultSectionSize(width);
  RefreshCells();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  default_row_height_ = height;
  verticalHeader()->setDefaultSectionSize(height);
  RefreshCells();
}
