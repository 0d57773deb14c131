/*
 * Drives widgets with simulated keys and clicks, so that their own input handling runs.
 */
#include "tests/support/typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/grid.h"

void RetypeField(QLineEdit* field, const QString& text) {
  field->setFocus();
  // With everything selected, one Backspace empties the field.
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
}

void TypeIntoCell(TStringGrid* grid, int col, int row, const QString& text) {
  const QModelIndex index = grid->model()->index(row, col);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
  QTest::keyClicks(grid, text.left(1));
  QWidget* editor = grid->indexWidget(index);
  // This ASSERT leaves only the helper; the calling test continues after a failure here.
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, text.mid(1));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor commits through the event loop
}
