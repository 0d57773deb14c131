/*
 * A text grid over QTableWidget with fixed header cells, marks on cells the user has changed, and
 * copy and paste as text. Items are created on demand by ItemAt, and a missing item reads as empty
 * text. Since itemChanged fires for the program's writes as well as the user's, writing_ tells
 * them apart: MarkTyped acts only while it is false. The setters for shape and default sizes end
 * in RefreshCells. Methods here take the column first, whereas QTableWidget takes the row first.
 */
#include "platform/grid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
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
      // The base filter would use Tab to commit the text and open the next cell; returning false
      // lets the key travel on.
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
  }
};

// The mark is kept in the item itself, under a role from the range Qt leaves to applications.
constexpr int kMarkedRole = Qt::UserRole + 1;
const QColor kMarkedColor(0, 0, 192);

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
  setItemDelegate(new CellDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // The style's own minimum could be larger and would hold narrow columns and low rows at that
  // size.
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultSectionSize(default_col_width_);
  verticalHeader()->setDefaultSectionSize(default_row_height_);
  setSortingEnabled(false);
  // Keeps a selection rectangular, which SelectedText relies on when it copies the whole bounding
  // block.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);  // a long text is cut at the cell's edge
  connect(this, &QTableWidget::itemChanged, this, &TStringGrid::MarkTyped);
}

QString TStringGrid::Cells(int col, int row) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  // A write outside the grid is ignored.
  if (col < 0 || col >= columnCount() || row < 0 || row >= rowCount()) return;
  QTableWidgetItem* cell = ItemAt(col, row);
  writing_ = true;
  cell->setText(text);
  writing_ = false;
  // Text set by the program replaces what was typed, so the mark goes. The call comes after
  // writing_ is reset because SetMarked sets and clears the same flag, which does not nest.
  SetMarked(cell, false);
}

bool TStringGrid::IsMarked(int col, int row) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell && cell->data(kMarkedRole).toBool();
}

void TStringGrid::Unmark(int col, int row) {
  if (QTableWidgetItem* cell = item(row, col)) SetMarked(cell, false);
}

QString TStringGrid::CellHint(int col, int row) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->toolTip() : QString();
}

void TStringGrid::SetCellHint(int col, int row, const QString& text) {
  if (col < 0 || col >= columnCount() || row < 0 || row >= rowCount()) return;
  QTableWidgetItem* cell = ItemAt(col, row);
  if (cell->toolTip() == text) return;
  writing_ = true;
  cell->setToolTip(text);
  writing_ = false;
}

void TStringGrid::MarkTyped(QTableWidgetItem* cell) {
  if (!writing_ && !IsFixed(cell->column(), cell->row())) SetMarked(cell, true);
}

void TStringGrid::SetMarked(QTableWidgetItem* cell, bool marked) {
  if (cell->data(kMarkedRole).toBool() == marked) return;
  // Each change below fires itemChanged. Without the flag, removing a mark would reach MarkTyped,
  // which would set it again at once.
  writing_ = true;
  cell->setData(kMarkedRole, marked);
  QFont font = cell->font();
  font.setItalic(marked);
  cell->setFont(font);
  cell->setForeground(marked ? QBrush(kMarkedColor) : palette().text());
  writing_ = false;
}

QString TStringGrid::SelectedText() const {
  const QModelIndexList selected = selectedIndexes();
  if (selected.isEmpty()) return QString();
  // The bounds start inside out, so the first index sets all four.
  int left = columnCount(), right = -1, top = rowCount(), bottom = -1;
  for (const QModelIndex& index : selected) {
    left = std::min(left, index.column());
    right = std::max(right, index.column());
    top = std::min(top, index.row());
    bottom = std::max(bottom, index.row());
  }
  QString text;
  for (int r = top; r <= bottom; ++r) {
    QStringList line;
    for (int c = left; c <= right; ++c) line << Cells(c, r);
    // Every line ends in a line feed, the last one too: a block of two by two gives
    // "a\tb\nc\td\n". PasteText removes the final one again.
    text += line.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return text;
}

void TStringGrid::PasteText(const QString& text) {
  const QModelIndex current = currentIndex();
  // Pasting starts at the current cell, and does nothing without one or when it is fixed.
  if (!current.isValid() || IsFixed(current.column(), current.row())) return;
  QString lines_text = text;
  // Reduces CR LF to LF. Line feeds at the end are then dropped, since each would count as another
  // line and empty a cell below the block.
  lines_text.remove(QLatin1Char('\r'));
  while (lines_text.endsWith(QLatin1Char('\n'))) lines_text.chop(1);
  // One tab anywhere decides for the whole text: "1;2\t3" fills two cells with "1;2" and "3",
  // while "1;2" without a tab is split at the semicolon.
  const QChar separator =
      lines_text.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(';');
  const QStringList lines = lines_text.split(QLatin1Char('\n'));
  // Whatever reaches past the last row or column is dropped. writing_ stays false here, so cells
  // changed by pasting are marked as typed.
  for (int i = 0; i < lines.size() && current.row() + i < rowCount(); ++i) {
    const QStringList texts = lines[i].split(separator);
    for (int j = 0; j < texts.size() && current.column() + j < columnCount(); ++j)
      ItemAt(current.column() + j, current.row() + i)->setText(texts[j]);
  }
}

void TStringGrid::EditCell(int col, int row) {
  // The cell may no longer exist by the time the focus is restored, for instance after the grid
  // has shrunk.
  if (IsFixed(col, row) || col >= columnCount() || row >= rowCount()) return;
  const QModelIndex index = model()->index(row, col);
  setFocus(Qt::OtherFocusReason);
  setCurrentIndex(index);
  scrollTo(index);
  edit(index);
  // An open editor is also the index widget of its cell. Selecting its text lets the next key
  // replace the old value.
  if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(index))) editor->selectAll();
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  // While a cell editor is open, the line edit takes these keys for its own text.
  if (event == QKeySequence::Copy) {
    QApplication::clipboard()->setText(SelectedText());
    event->accept();
  } else if (event == QKeySequence::Paste) {
    PasteText(QApplication::clipboard()->text());
    event->accept();
  } else {
    QTableWidget::keyPressEvent(event);
  }
}

// Returns the item of a cell, creating it when missing. Callers keep col and row inside the grid,
// because QTableWidget takes ownership only of an item it can place.
QTableWidgetItem* TStringGrid::ItemAt(int col, int row) {
  QTableWidgetItem* cell = item(row, col);
  if (!cell) {
    cell = new QTableWidgetItem;
    // Styled before it joins the grid, so these changes fire no itemChanged.
    StyleCell(cell, IsFixed(col, row));
    setItem(row, col, cell);
  }
  return cell;
}

void TStringGrid::StyleCell(QTableWidgetItem* cell, bool fixed) const {
  // Without the selectable flag, fixed cells stay out of selectedIndexes and so out of the bounds
  // SelectedText computes.
  cell->setFlags(fixed ? Qt::ItemIsEnabled
                       : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  cell->setBackground(fixed ? palette().button() : palette().base());
  cell->setForeground(fixed ? palette().buttonText() : palette().text());
}

// Fixed cells get their header look even before they are written.
void TStringGrid::RefreshCells() {
  // Styling and creating items both fire itemChanged, which must not mark cells as typed.
  writing_ = true;
  // Columns and rows all return to the default size, so individual sizes have to be set after the
  // last call that refreshes.
  for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, default_col_width_);
  for (int r = 0; r < rowCount(); ++r) {
    setRowHeight(r, default_row_height_);
    for (int c = 0; c < columnCount(); ++c) {
      const bool fixed = IsFixed(c, r);
      // An existing item may have changed between fixed and editable. An editable cell without an
      // item stays without one until it is written.
      if (QTableWidgetItem* cell = item(r, c))
        StyleCell(cell, fixed);
      else if (fixed)
        ItemAt(c, r);
    }
  }
  writing_ = false;
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex target = QTableWidget::moveCursor(action, modifiers);
  // With every row or column fixed, the clamping below would point outside the grid.
  if (!target.isValid() || fixed_rows_ >= rowCount() || fixed_cols_ >= columnCount())
    return QModelIndex();
  // Holds the cursor out of the fixed cells: with one fixed row, moving up from row 1 gives row 0,
  // which is raised to 1 again.
  return model()->index(std::max(target.row(), fixed_rows_),
                        std::max(target.column(), fixed_cols_));
}

bool TStringGrid::IsFixedAt(const QPoint& pos) const {
  const QModelIndex index = indexAt(pos);
  return index.isValid() && IsFixed(index.column(), index.row());
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  // Consuming the click leaves the current cell and the selection as they were. A click on the
  // empty area has no valid index and goes to the base class.
  if (IsFixedAt(event->position().toPoint()))
    event->accept();
  else
    QTableWidget::mousePressEvent(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click arrives as an event of its own, so the test in mousePressEvent does not cover
  // it.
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
  // The header's default applies to columns added later; RefreshCells resizes those already there.
  horizontalHeader()->setDefaultSectionSize(width);
  RefreshCells();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  default_row_height_ = height;
  verticalHeader()->setDefaultSectionSize(height);
  RefreshCells();
}
