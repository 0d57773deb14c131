// The string grid, driven by mouse and keys as a user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/grid.h"
#include "tests/support/printers.h"
#include "tests/support/window_wait.h"

namespace {

// A 4 x 3 grid with one fixed row and one fixed column, headers written.
class GridTest : public ::testing::Test {
 protected:
  // The order fixes what the tests start from: sizes first, then headers, then showing. Four
  // columns of 40 and three rows of 20 take 160 x 60, which fits in 200 x 100, so each cell can be
  // clicked without scrolling. The corner stays unwritten because both loops start at 1. The wait
  // matters because key events are sent to the focused widget, which needs an active window.
  void SetUp() override {
    grid.SetColCount(4);
    grid.SetRowCount(3);
    grid.SetDefaultColWidth(40);
    grid.SetDefaultRowHeight(20);
    for (int c = 1; c < 4; ++c) grid.SetCells(c, 0, QStringLiteral("C%1").arg(c));
    for (int r = 1; r < 3; ++r) grid.SetCells(0, r, QStringLiteral("R%1").arg(r));
    grid.resize(200, 100);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid, kWindowWaitMs));
  }

  // Takes column before row, as Cells does, and swaps them for the model's index. The point is in
  // viewport coordinates, so mouse events must go to the viewport and not to the grid.
  QPoint CellCenter(int col, int row) {
    return grid.visualRect(grid.model()->index(row, col)).center();
  }
  void Click(int col, int row) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(col, row));
  }
  // The events a double click brings: press, release, press, double click, release.
  void DoubleClick(int col, int row) {
    const QPoint at = CellCenter(col, row);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
  }
  // Keys go where the user's keyboard goes: to the focused widget. The editor commits
  // Enter through the event loop.
  void Keys(const QString& text) {
    // The focused widget is looked up again for each character: in "42" the 4 reaches the grid and
    // opens an editor, and the 2 must then go to that editor.
    for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QApplication::processEvents();
  }
  // An in-place editor has the keyboard.
  bool Editing() {
    // With no focus the cast gives null and the result is false. The ancestor check keeps a line
    // edit elsewhere from counting.
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) && grid.isAncestorOf(focus);
  }
  // Column first, the reverse of the order used by item() and index().
  std::pair<int, int> Current() { return {grid.currentColumn(), grid.currentRow()}; }

  TStringGrid grid;
};

TEST_F(GridTest, CellNeverWrittenOrOutsideReadsEmpty) {
  EXPECT_EQ(grid.Cells(2, 1), "");
  EXPECT_EQ(grid.Cells(0, 0), "");  // the corner: fixed, never written
  // Column 4 is the first one past the end, as columns run from 0 to 3.
  EXPECT_EQ(grid.Cells(4, 0), "");
  EXPECT_EQ(grid.Cells(-1, 1), "");
  // A write outside the grid is dropped: it neither enlarges the grid nor can be read back later.
  grid.SetCells(7, 9, "lost");
  EXPECT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cells(7, 9), "");
  grid.SetCells(2, 1, "x");
  EXPECT_EQ(grid.Cells(2, 1), "x");
}

TEST_F(GridTest, TypingReplacesTheCellAndEnterCommits) {
  grid.SetCells(2, 1, "old");
  Click(2, 1);
  Keys("42");
  EXPECT_TRUE(Editing());
  // The typed text lives in the editor until Enter, so a program reading the cell meanwhile still
  // gets the old value.
  EXPECT_EQ(grid.Cells(2, 1), "old");  // not yet committed
  Key(Qt::Key_Return);
  EXPECT_FALSE(Editing());
  EXPECT_EQ(grid.Cells(2, 1), "42");
}

TEST_F(GridTest, F2AndDoubleClickEditTheTextInPlace) {
  grid.SetCells(1, 2, "12");
  Click(1, 2);
  Key(Qt::Key_F2);
  // End drops any selection and puts the cursor after "12", so the 3 is appended and gives "123".
  Key(Qt::Key_End);
  Keys("3");
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.Cells(1, 2), "123");

  DoubleClick(3, 1);  // a cell never written
  ASSERT_TRUE(Editing());
  Keys("-1");
  Key(Qt::Key_Enter);
  EXPECT_EQ(grid.Cells(3, 1), "-1");
}

TEST_F(GridTest, LeavingTheCellCommitsTheTypedText) {
  Click(1, 1);
  Keys("9");
  // The click on another cell ends the editing; no Enter is sent.
  Click(3, 2);
  EXPECT_EQ(grid.Cells(1, 1), "9");
}

TEST_F(GridTest, FixedCellsTakeNoEditingNorCursor) {
  Click(2, 2);
  const std::pair<int, int> headers[] = {{0, 0}, {2, 0}, {0, 1}};
  for (const auto& cell : headers) {
    // A double click on a header must neither open an editor nor move the current cell from (2,
    // 2), where the typed 7 then lands in each pass.
    DoubleClick(cell.first, cell.second);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Current(), std::pair(2, 2));
    Keys("7");  // goes to the current cell, not to the header clicked
    Key(Qt::Key_Return);
  }
  EXPECT_EQ(grid.Cells(2, 0), "C2");
  EXPECT_EQ(grid.Cells(0, 1), "R1");
  EXPECT_EQ(grid.Cells(0, 0), "");
  EXPECT_EQ(grid.Cells(2, 2), "7");
  // item() takes the row first, so this is the header "C2" at column 2, row 0.
  EXPECT_FALSE(grid.item(0, 2)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(grid.item(0, 2)->flags() & Qt::ItemIsSelectable);
}

TEST_F(GridTest, CursorKeysStayOutOfFixedCells) {
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::pair<int, int> from, to;
  } cases[] = {
      {Qt::Key_Up, {}, {2, 1}, {2, 1}},     {Qt::Key_Left, {}, {1, 2}, {1, 2}},
      {Qt::Key_Home, {}, {3, 2}, {1, 2}},   {Qt::Key_Home, Qt::ControlModifier, {3, 2}, {1, 1}},
      {Qt::Key_PageUp, {}, {2, 2}, {2, 1}}, {Qt::Key_Down, {}, {3, 1}, {3, 2}},
      {Qt::Key_Right, {}, {2, 2}, {3, 2}},
  };
  for (const auto& c : cases) {
    // The click sets the starting cell, so the cases do not depend on each other. Home from (3, 2)
    // stops at column 1 instead of 0, and Ctrl+Home at (1, 1).
    Click(c.from.first, c.from.second);
    Key(c.key, c.modifiers);
    EXPECT_EQ(Current(), c.to) << "key " << c.key << " from " << c.from.first << ","
                               << c.from.second;
  }
}

// Uses its own window, because the fixture's grid already has the focus. The button is created
// first, so Tab goes from it to the grid. No click or earlier key has chosen a cell, yet the
// cursor must be at (1, 1), past the fixed row and column.
TEST(GridFocus, FirstFocusLandsOnTheFirstEditableCell) {
  QWidget window;
  auto* before = new QPushButton("before", &window);
  auto* grid = new TStringGrid(&window);
  grid->SetColCount(3);
  grid->SetRowCount(3);
  // Moved down so that the grid does not lie over the button.
  grid->move(0, 40);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWindowWaitMs));
  before->setFocus();
  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), grid);
  EXPECT_EQ(grid->currentColumn(), 1);
  EXPECT_EQ(grid->currentRow(), 1);
  QTest::keyClicks(grid, "5");
  // The 5 opened an editor that now holds the focus, so Return goes there and not to the grid.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(grid->Cells(1, 1), "5");
}

TEST_F(GridTest, ChangingTheFixedCountsTurnsHeadersIntoCellsAndBack) {
  // With no fixed columns, the former header "R1" can be edited, and its background must change
  // from the button colour to the base colour.
  grid.SetFixedCols(0);
  DoubleClick(0, 1);
  ASSERT_TRUE(Editing());
  Keys("x");
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.Cells(0, 1), "x");
  EXPECT_EQ(grid.item(1, 0)->background(), grid.palette().base());

  // Now column 1 turns into a header too, including its cell in row 2, which was never written: it
  // gets the header colour but still reads empty.
  grid.SetFixedCols(2);
  DoubleClick(1, 1);
  EXPECT_FALSE(Editing());
  EXPECT_EQ(grid.item(1, 1)->background(), grid.palette().button());
  EXPECT_EQ(grid.item(2, 1)->background(), grid.palette().button());  // created unwritten
  EXPECT_EQ(grid.Cells(1, 2), "");
}

TEST_F(GridTest, EveryColumnAndRowTakesTheDefaultSizes) {
  // Columns 4 and 5 and rows 3 and 4 are added after the defaults were set and must take them. The
  // later change to 18 must also reach the rows that already exist.
  grid.SetColCount(6);
  grid.SetRowCount(5);
  for (int c = 0; c < 6; ++c) EXPECT_EQ(grid.columnWidth(c), 40) << c;
  for (int r = 0; r < 5; ++r) EXPECT_EQ(grid.rowHeight(r), 20) << r;
  grid.SetDefaultRowHeight(18);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(grid.rowHeight(r), 18) << r;
  // The headers are ordinary fixed cells, so the table view's own header bars stay hidden.
  EXPECT_FALSE(grid.horizontalHeader()->isVisible());
  EXPECT_FALSE(grid.verticalHeader()->isVisible());
  EXPECT_FALSE(grid.isSortingEnabled());
}

}  // namespace

// --- block selection, copy and paste, marks of typed texts ---

class GridBlockTest : public GridTest {
 protected:
  // Each editable cell gets its column and row as text, so column 3, row 2 holds "32" and a
  // misplaced cell shows at once. The clipboard is emptied so that text left by an earlier test
  // cannot pass for a copy.
  void SetUp() override {
    GridTest::SetUp();
    for (int c = 1; c < 4; ++c)
      for (int r = 1; r < 3; ++r) grid.SetCells(c, r, QStringLiteral("%1%2").arg(c).arg(r));
    QApplication::clipboard()->clear();
  }
  QString Copy() {
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    return QApplication::clipboard()->text();
  }
  void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
  }
  // Reads row by row over the editable cells: 11, 21, 31, 12, 22, 32 after SetUp.
  QStringList Texts() {
    QStringList all;
    for (int r = 1; r < 3; ++r)
      for (int c = 1; c < 4; ++c) all << grid.Cells(c, r);
    return all;
  }
  // Covers the fixed cells as well, so a mark that lands on a header shows up in the list.
  QStringList Marked() {
    QStringList all;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        if (grid.IsMarked(c, r)) all << QStringLiteral("%1,%2").arg(c).arg(r);
    return all;
  }
};

TEST_F(GridBlockTest, ShiftArrowsSelectARectangleThatCopiesAsTabSeparatedLines) {
  Click(2, 1);
  // The click anchors the block at (2, 1). Shift+Right and Shift+Down stretch it to columns 2 to 3
  // and rows 1 to 2. The copied text ends its last line with a line break too.
  QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Copy(), "21\t31\n22\t32\n");
}

TEST_F(GridBlockTest, DragSelectsARectangleAndHeadersStayOut) {
  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, CellCenter(3, 2));
  QTest::mouseMove(grid.viewport(), CellCenter(1, 1));
  // The drag goes on into the corner, yet the block stops at the editable cells.
  QTest::mouseMove(grid.viewport(), CellCenter(0, 0));
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, CellCenter(0, 0));
  EXPECT_EQ(Copy(), "11\t21\t31\n12\t22\t32\n");
  QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Copy(), "11\t21\t31\n12\t22\t32\n");
}

TEST_F(GridBlockTest, PasteFillsFromTheCurrentCellCutAtTheEdgesAndMarksTheCells) {
  const struct {
    const char* name;
    int col, row;
    const char* text;
    QStringList texts;
    QStringList marked;
  } cases[] = {
      {"tabs, cut right and below",
       2,
       1,
       "a\tb\tc\r\nd\te\tf\r\ng\th\r\n",
       {"11", "a", "b", "12", "d", "e"},
       {"2,1", "3,1", "2,2", "3,2"}},
      {"semicolons", 1, 2, "0,5;x", {"11", "21", "31", "0,5", "x", "32"}, {"1,2", "2,2"}},
      {"one text", 3, 2, "7\n", {"11", "21", "31", "12", "22", "7"}, {"3,2"}},
      {"empty cells", 1, 1, "\t\t", {"", "", "", "12", "22", "32"}, {"1,1", "2,1", "3,1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Run again for each case: it rewrites the texts, and writing a cell from the program also
    // clears the mark left by the previous paste.
    SetUp();
    Click(c.col, c.row);
    // In the first case a 3 x 3 block is pasted at (2, 1), where only 2 x 2 cells remain, so a, b,
    // d and e are kept. A final line break adds no row. In "0,5;x" only the semicolon separates,
    // so the decimal comma survives. Empty fields overwrite and mark their cells.
    Paste(QString::fromUtf8(c.text));
    EXPECT_EQ(Texts(), c.texts);
    EXPECT_EQ(Marked(), c.marked);
    EXPECT_EQ(grid.Cells(0, 1), "R1");
    EXPECT_EQ(grid.Cells(1, 0), "C1");
  }
}

TEST_F(GridBlockTest, TypedCellIsMarkedUntilTheProgramWritesOrUnmarksIt) {
  Click(2, 2);
  Keys("9");
  Key(Qt::Key_Return);
  EXPECT_EQ(Marked(), QStringList({"2,2"}));
  EXPECT_TRUE(grid.item(2, 2)->font().italic());
  EXPECT_NE(grid.item(2, 2)->foreground(), grid.item(1, 1)->foreground());
  // Unmarking restores the font and colour of an untouched cell; the typed 9 is not cleared here.
  grid.Unmark(2, 2);
  EXPECT_EQ(Marked(), QStringList());
  EXPECT_FALSE(grid.item(2, 2)->font().italic());
  EXPECT_EQ(grid.item(2, 2)->foreground(), grid.item(1, 1)->foreground());

  Click(3, 1);
  Keys("8");
  Key(Qt::Key_Return);
  // A write by the program removes the mark without a call to Unmark.
  grid.SetCells(3, 1, "31");
  EXPECT_EQ(Marked(), QStringList());
}

TEST_F(GridBlockTest, EditCellOpensTheEditorWithTheTextSelected) {
  // Opens the editor without a click, so it must also move the current cell. With "32" selected,
  // the next typed character replaces it.
  grid.EditCell(3, 2);
  ASSERT_TRUE(Editing());
  EXPECT_EQ(Current(), std::make_pair(3, 2));
  EXPECT_EQ(static_cast<QLineEdit*>(QApplication::focusWidget())->selectedText(), "32");
}
