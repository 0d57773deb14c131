// Keyboard and feedback habits in the real window: Enter presses the focused button,
// the focus goes to the field or cell that failed after its error box, typed cells
// stay marked until stored, "Обновить" confirms with a tooltip, the results explain
// themselves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <algorithm>

#include "app/mfUnit.h"
#include "platform/hint.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/probe.h"
#include "tests/support/saved_network.h"
#include "tests/support/seeded_form.h"
#include "tests/support/typing.h"
#include "tests/support/window_wait.h"

namespace {

class DesktopHabitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kWindowWaitMs));
  }

  void ShowTables() {
    // The tables are on the second page; the pending events are handled so that it is laid out
    // before cells are clicked.
    form.PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
  }
  // Enter on the focused button.
  std::vector<CapturedBox> PressWithEnter(QPushButton* button) {
    // The key goes to the button itself, and any error box opened by the press is collected and
    // returned.
    button->setFocus();
    return CaptureBoxes([&] { QTest::keyClick(button, Qt::Key_Return); });
  }

  // Declared before the form, so the network is put back after the form is destroyed.
  SavedNetwork saved_;  // put back after each test
  SeededForm1 form;
};

TEST_F(DesktopHabitsTest, EnterOnCalculateRunsIt) {
  EXPECT_TRUE(PressWithEnter(form.btnModeling).empty());
  EXPECT_GT(TForm1Probe(form).Tc(), 0);
  EXPECT_GT(form.bgChart->Series(0)->Count(), 0);
}

TEST_F(DesktopHabitsTest, EnterOnUpdateStoresAndConfirmsWithoutTakingTheFocus) {
  ShowTables();
  // The helper takes the column first, and row and column 0 are headers: column 5, row 1 is
  // connectivity[0][4].
  TypeIntoCell(form.ConnectivityTable, 5, 1, "1");
  EXPECT_TRUE(PressWithEnter(form.Button1).empty());
  EXPECT_EQ(connectivity[0][4], 1);
  EXPECT_EQ(ShownHint(), "Таблицы сохранены");
  // The confirmation must not pull the focus away from the pressed button.
  EXPECT_EQ(QApplication::focusWidget(), form.Button1);
}

TEST_F(DesktopHabitsTest, FailedParameterFieldGetsTheFocusWithItsTextSelected) {
  const struct {
    QLineEdit* field;
    const char* text;
  } cases[] = {{form.edit_ntests, "12a"}, {form.edit_nbars, "500"}, {form.edit_repair_speed, "x"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field->objectName().toStdString());
    // All three fields get good values first, so a bad text left by the previous case cannot be
    // the one that fails.
    TypeInto(form.edit_ntests, "6000");
    TypeInto(form.edit_nbars, "20");
    TypeInto(form.edit_repair_speed, "0.001");
    TypeInto(c.field, c.text);
    EXPECT_EQ(PressWithEnter(form.btnModeling).size(), 1u);
    // The selected text lets the user type the correction straight over it.
    EXPECT_EQ(form.focusWidget(), c.field);
    EXPECT_EQ(c.field->selectedText(), c.text);
  }
}

// The cells stored before the failing one lose their marks; it and those after keep
// them, and it gets the focus in its editor.
TEST_F(DesktopHabitsTest, FailedCellGetsTheFocusAndStoredCellsLoseTheirMarks) {
  ShowTables();
  // The intensity table is stored before the matrix, and the matrix column by column. So 0.5 is
  // stored, the bad cell in column 2 stops the store, and column 3 is not reached although its row
  // is higher up.
  TypeIntoCell(form.jfrTable, 0, 1, "0.5");
  TypeIntoCell(form.ConnectivityTable, 2, 4, "x");
  TypeIntoCell(form.ConnectivityTable, 3, 1, "1");
  ASSERT_TRUE(form.jfrTable->IsMarked(0, 1));
  const std::vector<CapturedBox> boxes =
      CaptureBoxes([&] { QTest::mouseClick(form.Button1, Qt::LeftButton); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'x' is not a valid integer value.");
  // No confirmation may appear after a store that stopped halfway.
  EXPECT_EQ(ShownHint(), "");
  EXPECT_EQ(node_rates[0], 0.5);
  EXPECT_FALSE(form.jfrTable->IsMarked(0, 1));
  EXPECT_TRUE(form.ConnectivityTable->IsMarked(2, 4));
  EXPECT_TRUE(form.ConnectivityTable->IsMarked(3, 1));
  // The model takes the row first, so index(4, 2) is the cell that IsMarked calls (2, 4).
  QWidget* editor =
      form.ConnectivityTable->indexWidget(form.ConnectivityTable->model()->index(4, 2));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(form.focusWidget(), editor);
  EXPECT_EQ(static_cast<QLineEdit*>(editor)->selectedText(), "x");

  // The bad text is selected, so the typed 0 replaces it.
  QTest::keyClick(editor, Qt::Key_0);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(CaptureBoxes([&] { QTest::mouseClick(form.Button1, Qt::LeftButton); }).empty());
  EXPECT_FALSE(form.ConnectivityTable->IsMarked(2, 4));
  EXPECT_FALSE(form.ConnectivityTable->IsMarked(3, 1));
  // The 1 typed in column 3, row 1 is stored only by this second press.
  EXPECT_EQ(connectivity[0][2], 1);
}

TEST_F(DesktopHabitsTest, FailedLinkIntensityGetsTheFocus) {
  ShowTables();
  // The number is followed by a stray letter; the whole text must be refused, not read up to the
  // x.
  TypeInto(form.edit_frtie, "2e-7x");
  ASSERT_EQ(CaptureBoxes([&] { QTest::mouseClick(form.Button1, Qt::LeftButton); }).size(), 1u);
  EXPECT_EQ(form.focusWidget(), form.edit_frtie);
  EXPECT_EQ(form.edit_frtie->selectedText(), "2e-7x");
}

// A whole matrix from a spreadsheet, pasted at the first cell: the cells it changes
// are marked, and "Обновить" stores it.
TEST_F(DesktopHabitsTest, PastedMatrixIsStoredByUpdate) {
  ShowTables();
  QStringList before;
  // Kept row by row, so the text of column c, row r is found at (r - 1) * kNodeCount + c - 1.
  for (int r = 1; r <= kNodeCount; ++r)
    for (int c = 1; c <= kNodeCount; ++c) before << form.ConnectivityTable->Cells(c, r);
  QString text;
  for (int r = 0; r < kNodeCount; ++r) {
    QStringList row;
    // A chequered pattern of 0 and 1, with rows ended by a carriage return and line feed.
    for (int c = 0; c < kNodeCount; ++c) row << QString::number(r == c ? 0 : (r + c) % 2);
    text += row.join('\t') + "\r\n";
  }
  QApplication::clipboard()->setText(text);
  // Index (1, 1) is the first cell after the header row and column. Clicking it makes it the place
  // where the paste starts.
  const QModelIndex first = form.ConnectivityTable->model()->index(1, 1);
  QTest::mouseClick(form.ConnectivityTable->viewport(), Qt::LeftButton, {},
                    form.ConnectivityTable->visualRect(first).center());
  QTest::keyClick(form.ConnectivityTable, Qt::Key_V, Qt::ControlModifier);
  // A pasted cell whose text equals the old one must stay unmarked, so each mark is compared with
  // a real difference.
  for (int r = 1; r <= kNodeCount; ++r)
    for (int c = 1; c <= kNodeCount; ++c)
      EXPECT_EQ(form.ConnectivityTable->IsMarked(c, r),
                form.ConnectivityTable->Cells(c, r) != before[(r - 1) * kNodeCount + c - 1])
          << c << "," << r;
  EXPECT_TRUE(CaptureBoxes([&] { QTest::mouseClick(form.Button1, Qt::LeftButton); }).empty());
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c) EXPECT_EQ(connectivity[r][c], r == c ? 0 : (r + c) % 2);
}

// Pasted texts are checked by "Обновить" as typed ones: stored up to the bad one.
TEST_F(DesktopHabitsTest, PastedBadTextStopsTheStoreAtIt) {
  ShowTables();
  const QModelIndex first = form.ConnectivityTable->model()->index(1, 1);
  QTest::mouseClick(form.ConnectivityTable->viewport(), Qt::LeftButton, {},
                    form.ConnectivityTable->visualRect(first).center());
  // Semicolons divide cells too, so the three texts go to columns 1, 2 and 3 of the first row.
  QApplication::clipboard()->setText("2;x;2");
  QTest::keyClick(form.ConnectivityTable, Qt::Key_V, Qt::ControlModifier);
  const std::vector<CapturedBox> boxes =
      CaptureBoxes([&] { QTest::mouseClick(form.Button1, Qt::LeftButton); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'x' is not a valid integer value.");
  EXPECT_EQ(connectivity[0][0], 2);  // column 0 is stored before column 1
  // The third text comes after the bad one and is not stored.
  EXPECT_EQ(connectivity[0][2], 0);
  // The failing cell becomes the current one: row 1, column 2 with the headers counted.
  EXPECT_EQ(form.ConnectivityTable->currentIndex(), form.ConnectivityTable->model()->index(1, 2));
}

TEST_F(DesktopHabitsTest, ResultsAndBarsHaveTooltips) {
  for (QWidget* result : std::initializer_list<QWidget*>{
           form.text_Tc, form.text_Tmin, form.text_Tmax, form.text_Trep, form.text_Kr})
    EXPECT_FALSE(result->toolTip().isEmpty()) << result->objectName().toStdString();
  EXPECT_TRUE(form.text_Tc->toolTip().contains("Среднее время до отказа"));

  ASSERT_TRUE(PressWithEnter(form.btnModeling).empty());
  form.bgChart->replot();
  TChartSeries* bars = form.bgChart->Series(0);
  // Half of the bar's height gives a point well inside it, not on its edge.
  const QPoint bar(static_cast<int>(form.bgChart->xAxis->coordToPixel(bars->XValue(3))),
                   static_cast<int>(form.bgChart->yAxis->coordToPixel(bars->YValue(3) / 2)));
  // The event is sent directly, so the test need not rest the mouse and wait. It carries the point
  // both in the chart's and in screen coordinates.
  QHelpEvent help(QEvent::ToolTip, bar, form.bgChart->mapToGlobal(bar));
  QApplication::sendEvent(form.bgChart, &help);
  EXPECT_TRUE(QToolTip::text().contains(bars->Label(3))) << QToolTip::text().toStdString();
  EXPECT_TRUE(QToolTip::text().contains("Высота")) << QToolTip::text().toStdString();
}

}  // namespace
