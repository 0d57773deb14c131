// A string grid: a table of text cells addressed as (column, row) from 0. The first
// FixedRows rows and FixedCols columns look like headers: they take no selection, no
// editing and no cursor; the program writes their texts itself. The other cells are
// edited in place by typing, F2 or a double click and committed with Enter or by
// leaving the cell; Tab leaves the grid for the next control.
#pragma once

#include <QTableWidget>

class TStringGrid : public QTableWidget {
  Q_OBJECT
  Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
  Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
  Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
  Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
  Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
  Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)

 public:
  explicit TStringGrid(QWidget* parent = nullptr);

  // A cell never written, or outside the grid, reads as the empty text; a write
  // outside the grid is dropped.
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);

  int ColCount() const { return columnCount(); }
  int RowCount() const { return rowCount(); }
  int FixedCols() const { return fixed_cols_; }
  int FixedRows() const { return fixed_rows_; }
  int DefaultColWidth() const { return default_col_width_; }
  int DefaultRowHeight() const { return default_row_height_; }
  void SetColCount(int count);
  void SetRowCount(int count);
  void SetFixedCols(int count);
  void SetFixedRows(int count);
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  bool IsFixed(int col, int row) const { return col < fixed_cols_ || row < fixed_rows_; }

 protected:
  // The cursor keys keep the current cell out of the fixed rows and columns.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  // A click on a fixed cell does nothing.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QTableWidgetItem* ItemAt(int col, int row);
  void StyleCell(QTableWidgetItem* cell, bool fixed) const;
  bool IsFixedAt(const QPoint& pos) const;
  void RefreshCells();

  int fixed_cols_ = 1;
  int fixed_rows_ = 1;
  int default_col_width_ = 64;
  int default_row_height_ = 24;
};
