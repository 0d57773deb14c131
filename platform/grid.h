// A string grid: a table of text cells addressed as (column, row) from 0. The first
// FixedRows rows and FixedCols columns look like headers: they take no selection, no
// editing and no cursor; the program writes their texts itself. The other cells are
// edited in place by typing, F2 or a double click and committed with Enter or by
// leaving the cell; Tab leaves the grid for the next control. A rectangle of cells is
// selected by dragging or with Shift and the cursor keys; Ctrl+C copies it as
// tab-separated lines, Ctrl+V pastes tab- or semicolon-separated text from the current
// cell on, cut at the grid's edges. Texts typed or pasted are marked (italic, in
// another colour) until the program writes the cell or unmarks it.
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

  // A cell typed or pasted into since the program last wrote or unmarked it.
  bool IsMarked(int col, int row) const;
  void Unmark(int col, int row);
  // The cell's tooltip; setting it neither marks the cell nor changes its text.
  QString CellHint(int col, int row) const;
  void SetCellHint(int col, int row, const QString& text);
  // The selected rectangle as lines of tab-separated texts, each line ending in "\n".
  QString SelectedText() const;
  // Writes the lines of `text` (cells split at tabs, or at semicolons when it has no
  // tab) from the current cell rightwards and down, as if typed.
  void PasteText(const QString& text);
  // Makes the cell current and opens its editor with the text selected.
  void EditCell(int col, int row);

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
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QTableWidgetItem* ItemAt(int col, int row);
  void StyleCell(QTableWidgetItem* cell, bool fixed) const;
  bool IsFixedAt(const QPoint& pos) const;
  void RefreshCells();
  void MarkTyped(QTableWidgetItem* cell);
  void SetMarked(QTableWidgetItem* cell, bool marked);

  int fixed_cols_ = 1;
  int fixed_rows_ = 1;
  int default_col_width_ = 64;
  int default_row_height_ = 24;
  bool writing_ = false;  // the program is writing a cell
};
