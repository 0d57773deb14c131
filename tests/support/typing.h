// Typing into a field as a user does: a click into it, Ctrl+A, Backspace, the text.
#pragma once

#include <QLineEdit>
#include <QTest>

inline void TypeInto(QLineEdit* field, const QString& text) {
  QTest::mouseClick(field, Qt::LeftButton);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
}
