// Typing as a user does: into a field over its old text, into a grid cell after a click.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/grid.h"

inline void TypeInto(QLineEdit* field, const QString& text) {
  QTest::mouseClick(field, Qt::LeftButton);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
}

// Typing into a grid cell: a click on it, the text (its first key opens the editor),
// Enter, and the event loop the editor commits through.
inline void TypeIntoCell(TStringGrid* grid, int col, int row, const QString& text) {
  const QModelIndex index = grid->model()->index(row, col);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
  QTest::keyClicks(grid, text.left(1));
  QWidget* editor = grid->indexWidget(index);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, text.mid(1));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
}
