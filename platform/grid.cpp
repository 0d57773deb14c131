#include "platform/grid.h"

#include <QHeaderView>

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(false);
  setWordWrap(false);
}

QString TStringGrid::Cells(int col, int row) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) { ItemAt(col, row)->setText(text); }

QTableWidgetItem* TStringGrid::ItemAt(int col, int row) {
  QTableWidgetItem* cell = item(row, col);
  if (!cell) {
    cell = new QTableWidgetItem;
    if (IsFixed(col, row)) {
      cell->setFlags(Qt::ItemIsEnabled);
      cell->setBackground(palette().button());
      cell->setForeground(palette().buttonText());
    }
    setItem(row, col, cell);
  }
  return cell;
}

void TStringGrid::RefreshCells() {
  for (int r = 0; r < rowCount(); ++r) {
    setRowHeight(r, default_row_height_);
    for (int c = 0; c < columnCount(); ++c) {
      if (r == 0) setColumnWidth(c, default_col_width_);
      QTableWidgetItem* cell = item(r, c);
      if (!cell && !IsFixed(c, r)) continue;
      cell = ItemAt(c, r);
      const bool fixed = IsFixed(c, r);
      cell->setFlags(fixed ? Qt::ItemIsEnabled
                           : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
      cell->setBackground(fixed ? palette().button() : palette().base());
    }
  }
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
