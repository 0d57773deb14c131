// The "Таблицы" tab in the real window: filled from the network tables each time it is
// shown, edited with mouse and keys, stored back with "Обновить".
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/mfUnit.h"
#include "model/network_events.h"
#include "platform/convert.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/printers.h"
#include "tests/support/saved_network.h"

namespace {

const char* const kBuiltInRateTexts[kNodeCount] = {
    "0.00006777180", "0.00006642030", "0.00007142210", "0.00007279920", "0.00008648300",
    "0.00006012300", "0.00008457830", "0.00005785920", "0.00006519660", "0.00003728770"};

// A text with "." standing for the decimal separator in use.
QString Localized(const QString& text) {
  QString out = text;
  return out.replace(QLatin1Char('.'), DecimalSeparator);
}

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameMatrix(const ConnMatrix& a, const ConnMatrix& b) {
  return a == b;
}

// The window on its first tab, with the network tables put back afterwards.
class TablesTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  void TearDown() override { DecimalSeparator = QLatin1Char('.'); }

  void ShowTables() { form.PageControl1->setCurrentIndex(1); }
  void ShowCalculations() { form.PageControl1->setCurrentIndex(0); }
  void ClickTab(int index) {
    QTabBar* bar = form.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  }
  void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
  void ClickUpdate() { Click(form.Button1); }

  // Keys go where the keyboard focus is, one at a time.
  static void Keys(const QString& text) {
    for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
  }
  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QApplication::processEvents();  // the cell editor commits Enter through the loop
  }
  // Clicks the cell and types over it; an empty text clears it through F2. Without
  // Enter the editor stays open until the focus leaves it.
  void TypeIntoCell(TStringGrid* grid, int col, int row, const QString& text, bool enter = true) {
    const QModelIndex index = grid->model()->index(row, col);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    if (text.isEmpty()) {
      Key(Qt::Key_F2);
      Key(Qt::Key_Backspace);
    }
    Keys(text);
    if (enter) Key(Qt::Key_Return);
  }
  void TypeIntoEdit(QLineEdit* edit, const QString& text) {
    Click(edit);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Backspace);
    Keys(text);
  }

  void ExpectMatrixShown(const ConnMatrix& expected) {
    for (int r = 0; r < kNodeCount; ++r)
      for (int c = 0; c < kNodeCount; ++c)
        EXPECT_EQ(form.ConnectivityTable->Cells(c + 1, r + 1), IntToStr(expected[r][c]))
            << "row " << r << " column " << c;
  }

  SavedNetwork saved_network;
  TForm1 form{nullptr};
};

TEST_F(TablesTabTest, GridsAsLaidOut) {
  const struct {
    TStringGrid* grid;
    int cols, rows, fixed_cols, fixed_rows, col_width, row_height;
  } grids[] = {
      {form.jfrTable, 10, 2, 0, 1, 70, 20},
      {form.ConnectivityTable, 11, 11, 1, 1, 20, 20},
  };
  for (const auto& g : grids) {
    SCOPED_TRACE(g.grid->objectName().toStdString());
    EXPECT_EQ(g.grid->ColCount(), g.cols);
    EXPECT_EQ(g.grid->RowCount(), g.rows);
    EXPECT_EQ(g.grid->FixedCols(), g.fixed_cols);
    EXPECT_EQ(g.grid->FixedRows(), g.fixed_rows);
    for (int c = 0; c < g.cols; ++c) EXPECT_EQ(g.grid->columnWidth(c), g.col_width);
    for (int r = 0; r < g.rows; ++r) EXPECT_EQ(g.grid->rowHeight(r), g.row_height);
  }
}

class TablesTabSeparatorTest : public TablesTabTest, public ::testing::WithParamInterface<char> {
 protected:
  void SetUp() override {
    TablesTabTest::SetUp();
    DecimalSeparator = QLatin1Char(GetParam());
  }
};

TEST_P(TablesTabSeparatorTest, FirstShowingFillsHeadersBaseMatrixAndIntensities) {
  EXPECT_EQ(form.edit_frtie->Text(), "0");
  EXPECT_EQ(form.jfrTable->Cells(0, 1), "");
  EXPECT_EQ(form.ConnectivityTable->Cells(1, 1), "");

  ClickTab(1);
  ASSERT_EQ(form.PageControl1->currentWidget(), form.TabSheet2);
  for (int n = 0; n < kNodeCount; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(form.ConnectivityTable->Cells(n + 1, 0), IntToStr(n));
    EXPECT_EQ(form.ConnectivityTable->Cells(0, n + 1), IntToStr(n));
    EXPECT_EQ(form.jfrTable->Cells(n, 0), IntToStr(n));
    EXPECT_EQ(form.jfrTable->Cells(n, 1), Localized(kBuiltInRateTexts[n]));
  }
  EXPECT_EQ(form.ConnectivityTable->Cells(0, 0), "");
  ExpectMatrixShown(topology_base);
  EXPECT_EQ(form.edit_frtie->Text(), Localized("0.0000002000"));
}

// Each value is shown rounded to the digits of its format; "Обновить" without edits
// keeps every stored value bit for bit, and a cell that does not show its value
// exactly names it in full in its tooltip.
TEST_P(TablesTabSeparatorTest, UpdateWithoutEditsKeepsTheStoredValues) {
  const struct {
    double value;
    const char* shown;
    const char* full;  // in the tooltip; empty: shown exactly, no tooltip
  } node_cases[kNodeCount] = {
      {6.77718e-05, "0.00006777180", ""},
      {1.234567891234e-05, "0.00001234568", "1.234567891234E-5"},
      {4.9e-12, "0.00000000000", "4.9E-12"},  // below half a unit of the last decimal
      {5.1e-12, "0.00000000001", "5.1E-12"},
      {-3.5e-05, "-0.00003500000", ""},
      {12.5, "12.50000000000", ""},
      {0.123456789012345, "0.12345678900", "0.123456789012345"},  // ten significant digits
      {0, "0.00000000000", ""},
      {1, "1.00000000000", ""},
      {0.1 + 0.2, "0.30000000000", "0.30000000000000004"},  // 17 digits needed
  };
  const struct {
    double value;
    const char* shown;
    const char* full;
  } link_cases[] = {
      {2e-07, "0.0000002000", ""},
      {1.23456789012e-07, "0.0000001235", "1.23456789012E-7"},
      {4e-11, "0.0000000000", "4E-11"},
      {123.4567890123, "123.4567890000", "123.4567890123"},  // nine significant digits
  };
  auto hint = [](const char* full) {
    return *full ? "Хранится значение " + Localized(full) : QString();
  };
  for (const auto& link : link_cases) {
    SCOPED_TRACE(link.shown);
    for (int n = 0; n < kNodeCount; ++n) node_rates[n] = node_cases[n].value;
    link_rate = link.value;
    SelectTopology(true);
    ShowTables();
    for (int n = 0; n < kNodeCount; ++n)
      EXPECT_EQ(form.jfrTable->CellHint(n, 1), hint(node_cases[n].full)) << n;
    EXPECT_EQ(form.edit_frtie->toolTip(), hint(link.full));
    ClickUpdate();
    ClickUpdate();  // and again: nothing drifts
    ShowCalculations();

    for (int n = 0; n < kNodeCount; ++n) {
      EXPECT_EQ(form.jfrTable->Cells(n, 1), Localized(node_cases[n].shown)) << n;
      EXPECT_TRUE(SameBits(node_rates[n], node_cases[n].value)) << n;
    }
    EXPECT_EQ(form.edit_frtie->Text(), Localized(link.shown));
    EXPECT_TRUE(SameBits(link_rate, link.value));
    EXPECT_TRUE(SameMatrix(connectivity, topology_extended));
  }
}

// A typed text beside untouched cells is read from its text; the untouched ones keep
// their values, also once typed texts are stored and the tab shown again many times.
TEST_P(TablesTabSeparatorTest, OnlyTypedTextsAreReadBack) {
  for (int n = 0; n < kNodeCount; ++n) node_rates[n] = 1e-12 * (n + 1);
  link_rate = 4e-12;
  ShowTables();
  TypeIntoCell(form.jfrTable, 3, 1, Localized("0.000123456789"));
  ClickUpdate();
  EXPECT_EQ(node_rates[3], 0.000123456789);
  for (int round = 0; round < 5; ++round) {
    ClickTab(0);
    ClickTab(1);
    ClickUpdate();
  }
  for (int n = 0; n < kNodeCount; ++n)
    if (n != 3) {
      EXPECT_TRUE(SameBits(node_rates[n], 1e-12 * (n + 1))) << n;
    }
  EXPECT_EQ(node_rates[3], 0.000123456789);
  EXPECT_TRUE(SameBits(link_rate, 4e-12));
  EXPECT_EQ(form.jfrTable->CellHint(3, 1), "Хранится значение " + Localized("0.000123456789"));

  // A cell typed back to the text it showed is typed: read from its text.
  TypeIntoCell(form.jfrTable, 0, 1, "x");
  TypeIntoCell(form.jfrTable, 0, 1, Localized("0.00000000000"));
  ClickUpdate();
  EXPECT_TRUE(SameBits(node_rates[0], 0.0));
}

INSTANTIATE_TEST_SUITE_P(Separators, TablesTabSeparatorTest, ::testing::Values('.', ','),
                         [](const auto& info) {
                           return info.param == '.' ? std::string("Point") : std::string("Comma");
                         });

TEST_F(TablesTabTest, EachShowingFollowsTheTopologySwitch) {
  ShowTables();
  ClickTab(0);
  Click(form.CheckBox2);
  ASSERT_TRUE(form.CheckBox2->Checked());
  ClickTab(1);
  ExpectMatrixShown(topology_extended);
  ClickTab(0);
  Click(form.CheckBox2);
  ClickTab(1);
  ExpectMatrixShown(topology_base);
}

TEST_F(TablesTabTest, TypedTextsAreLostWhenTheTabIsLeftWithoutUpdate) {
  ShowTables();
  TypeIntoCell(form.jfrTable, 3, 1, "0.5");
  TypeIntoCell(form.ConnectivityTable, 3, 4, "7");
  TypeIntoEdit(form.edit_frtie, "0.1");
  ASSERT_EQ(form.jfrTable->Cells(3, 1), "0.5");
  ASSERT_EQ(form.ConnectivityTable->Cells(3, 4), "7");
  ASSERT_EQ(form.edit_frtie->Text(), "0.1");

  ClickTab(0);
  ClickTab(1);
  EXPECT_EQ(form.jfrTable->Cells(3, 1), kBuiltInRateTexts[3]);
  EXPECT_EQ(form.ConnectivityTable->Cells(3, 4), "1");
  EXPECT_EQ(form.edit_frtie->Text(), "0.0000002000");
  EXPECT_TRUE(SameMatrix(connectivity, topology_base));
  EXPECT_EQ(node_rates[3], 7.27992e-05);
  EXPECT_EQ(link_rate, 2e-07);
}

// Ctrl+Tab switches the page from wherever the focus is on it, an open cell editor too.
TEST_F(TablesTabTest, CtrlTabLeavesTheTabWhileACellIsEdited) {
  ShowTables();
  for (const bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "cell selected");
    TypeIntoCell(form.ConnectivityTable, 5, 5, "3", !editing);
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    ClickTab(1);
    EXPECT_EQ(form.ConnectivityTable->Cells(5, 5), "0");
    EXPECT_EQ(connectivity[4][4], 0);
  }
}

// Tab leaves the grid for the next control, the typed text kept, as from any control.
TEST_F(TablesTabTest, TabLeavesTheGridWhileACellIsEdited) {
  ShowTables();
  TypeIntoCell(form.ConnectivityTable, 5, 5, "3", false);
  Key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form.jfrTable);
  EXPECT_EQ(form.ConnectivityTable->Cells(5, 5), "3");
  TypeIntoCell(form.jfrTable, 2, 1, "0.5", false);
  Key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form.edit_frtie);
  EXPECT_EQ(form.jfrTable->Cells(2, 1), "0.5");
}

TEST_F(TablesTabTest, TypedIntensitiesAreStoredAsTheyConvert) {
  ShowTables();
  TypeIntoCell(form.jfrTable, 0, 1, "1e-3");
  TypeIntoCell(form.jfrTable, 7, 1, "-0.25");
  TypeIntoCell(form.jfrTable, 9, 1, " 0.5 ", false);  // committed by the click on the button
  TypeIntoEdit(form.edit_frtie, "0");
  EXPECT_TRUE(CaptureBoxes([&] { ClickUpdate(); }).empty());
  EXPECT_EQ(node_rates[0], 0.001);
  EXPECT_EQ(node_rates[7], -0.25);
  EXPECT_EQ(node_rates[9], 0.5);
  EXPECT_EQ(node_rates[1], 6.64203e-05);
  EXPECT_EQ(link_rate, 0);
  ShowCalculations();
  ShowTables();
  EXPECT_EQ(form.jfrTable->Cells(7, 1), "-0.25000000000");
  EXPECT_EQ(form.edit_frtie->Text(), "0.0000000000");
}

// Whatever integer is typed is stored in its entry alone and shown as stored.
struct MatrixEntryCase {
  const char* name;
  int row, col;
  const char* text;
  int stored;
  bool enter;  // false: committed by the click on "Обновить"
};

void PrintTo(const MatrixEntryCase& e, std::ostream* out) {
  *out << e.name;
}

class MatrixEntryTest : public TablesTabTest,
                        public ::testing::WithParamInterface<MatrixEntryCase> {};

TEST_P(MatrixEntryTest, StoredAsTypedWithoutMirroring) {
  const MatrixEntryCase& e = GetParam();
  ShowTables();
  TypeIntoCell(form.ConnectivityTable, e.col + 1, e.row + 1, e.text, e.enter);
  EXPECT_TRUE(CaptureBoxes([&] { ClickUpdate(); }).empty());

  ConnMatrix expected = topology_base;
  expected[e.row][e.col] = e.stored;
  EXPECT_TRUE(SameMatrix(connectivity, expected));
  for (int n = 0; n < kNodeCount; ++n) EXPECT_EQ(node_rates[n], StrToFloat(kBuiltInRateTexts[n]));
  EXPECT_EQ(link_rate, 2e-07);

  ClickTab(0);
  ClickTab(1);
  ExpectMatrixShown(expected);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, MatrixEntryTest,
    ::testing::Values(MatrixEntryCase{"OneSidedLink", 0, 5, "1", 1, true},
                      MatrixEntryCase{"TwoOverALink", 2, 3, "2", 2, true},
                      MatrixEntryCase{"MinusOne", 8, 9, "-1", -1, true},
                      MatrixEntryCase{"OneOnTheDiagonal", 4, 4, "1", 1, false},
                      MatrixEntryCase{"HexadecimalText", 7, 0, "$1F", 31, false},
                      MatrixEntryCase{"LinkRemovedOnOneSide", 1, 0, "0", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A text that does not convert: what came before it in the column-by-column order is
// stored, it and everything after it keep their contents, the texts stay as typed.
enum class Place { kRate, kMatrix, kLink };

struct FailureCase {
  const char* name;
  Place place;
  int col, row;  // the grid cell for kRate and kMatrix
  const char* text;
  const char* message;
  int rates_stored;    // nodes 0 .. rates_stored - 1
  int columns_stored;  // whole matrix columns 0 .. columns_stored - 1
  int rows_stored;     // and rows 0 .. rows_stored - 1 of the next column
  bool link_stored;
};

void PrintTo(const FailureCase& f, std::ostream* out) {
  *out << f.name;
}

class FailingTextTest : public TablesTabTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  // New texts in every cell, all different from the tables.
  static QString NewRateText(int node) { return IntToStr(node + 1) + ".5"; }
  static int NewEntry(int r, int c) { return 100 + 10 * r + c; }
  static constexpr double kNewLinkRate = 0.25;

  void WriteNewTexts() {
    for (int c = 0; c < kNodeCount; ++c) {
      form.jfrTable->SetCells(c, 1, NewRateText(c));
      for (int r = 0; r < kNodeCount; ++r)
        form.ConnectivityTable->SetCells(c + 1, r + 1, IntToStr(NewEntry(r, c)));
    }
    form.edit_frtie->setText("0.25");
  }
};

TEST_P(FailingTextTest, StoresWhatConvertedBeforeTheFailingText) {
  const FailureCase& f = GetParam();
  ShowTables();
  WriteNewTexts();
  if (f.place == Place::kLink)
    TypeIntoEdit(form.edit_frtie, f.text);
  else
    TypeIntoCell(f.place == Place::kRate ? form.jfrTable : form.ConnectivityTable, f.col, f.row,
                 f.text);

  const auto boxes = CaptureBoxes([&] { ClickUpdate(); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "ui_tables_tab_test");
  EXPECT_EQ(boxes[0].text, f.message);
  EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes[0].buttons, 1);

  for (int n = 0; n < kNodeCount; ++n)
    EXPECT_EQ(node_rates[n], n < f.rates_stored ? n + 1.5 : StrToFloat(kBuiltInRateTexts[n]))
        << "node " << n;
  for (int c = 0; c < kNodeCount; ++c)
    for (int r = 0; r < kNodeCount; ++r) {
      const bool stored = c < f.columns_stored || (c == f.columns_stored && r < f.rows_stored);
      EXPECT_EQ(connectivity[r][c], stored ? NewEntry(r, c) : topology_base[r][c])
          << "row " << r << " column " << c;
    }
  EXPECT_EQ(link_rate, f.link_stored ? kNewLinkRate : 2e-07);

  // The texts stay as typed, the failing one included.
  EXPECT_EQ(form.jfrTable->Cells(9, 1), NewRateText(9));
  EXPECT_EQ(form.ConnectivityTable->Cells(10, 9), IntToStr(NewEntry(8, 9)));
  if (f.place == Place::kLink)
    EXPECT_EQ(form.edit_frtie->Text(), f.text);
  else
    EXPECT_EQ(
        (f.place == Place::kRate ? form.jfrTable : form.ConnectivityTable)->Cells(f.col, f.row),
        f.text);

  // The next showing puts back the tables, with what was stored.
  ClickTab(0);
  ClickTab(1);
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c)
      EXPECT_EQ(form.ConnectivityTable->Cells(c + 1, r + 1), IntToStr(connectivity[r][c]));
  for (int n = 0; n < kNodeCount; ++n)
    EXPECT_EQ(form.jfrTable->Cells(n, 1),
              FloatToStrF(node_rates[n], TFloatFormat::ffFixed, 10, 11));
  EXPECT_EQ(form.edit_frtie->Text(), f.link_stored ? "0.2500000000" : "0.0000002000");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FailingTextTest,
    ::testing::Values(FailureCase{"LetterAtRow3Column5", Place::kMatrix, 6, 4, "x",
                                  "'x' is not a valid integer value.", 6, 5, 3, false},
                      FailureCase{"EmptyFirstMatrixCell", Place::kMatrix, 1, 1, "",
                                  "'' is not a valid integer value.", 1, 0, 0, false},
                      FailureCase{"LastMatrixCellBeyond32Bits", Place::kMatrix, 10, 10,
                                  "2147483648", "'2147483648' is not a valid integer value.", 10, 9,
                                  9, false},
                      FailureCase{"FractionInTheMatrix", Place::kMatrix, 3, 1, "1.0",
                                  "'1.0' is not a valid integer value.", 3, 2, 0, false},
                      FailureCase{"LettersAsIntensityOfNode4", Place::kRate, 4, 1, "abc",
                                  "'abc' is not a valid floating point value.", 4, 4, 0, false},
                      FailureCase{"CommaWhileThePointIsTheSeparator", Place::kRate, 0, 1, "0,5",
                                  "'0,5' is not a valid floating point value.", 0, 0, 0, false},
                      FailureCase{"LinkIntensityWithoutExponentDigits", Place::kLink, 0, 0, "1e",
                                  "'1e' is not a valid floating point value.", 10, 10, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TablesTabTest, TopologySwitchReplacesAnEditedMatrixAndKeepsIntensities) {
  ShowTables();
  TypeIntoCell(form.ConnectivityTable, 2, 1, "0");  // link 0-1, one side
  TypeIntoCell(form.jfrTable, 2, 1, "0.003");
  ClickUpdate();
  ASSERT_EQ(connectivity[0][1], 0);
  ASSERT_EQ(node_rates[2], 0.003);

  ClickTab(0);
  Click(form.CheckBox2);
  EXPECT_TRUE(SameMatrix(connectivity, topology_extended));
  EXPECT_EQ(node_rates[2], 0.003);
  ClickTab(1);
  ExpectMatrixShown(topology_extended);
  EXPECT_EQ(form.jfrTable->Cells(2, 1), "0.00300000000");

  ClickTab(0);
  Click(form.CheckBox2);
  EXPECT_TRUE(SameMatrix(connectivity, topology_base));
  EXPECT_EQ(node_rates[2], 0.003);
}

}  // namespace

namespace {

// Windows that show the network hear once of every store, also of one that a bad text
// stopped part of the way, and of every topology switch.
TEST_F(TablesTabTest, EveryStoreAndSwitchIsAnnouncedOnce) {
  int changes = 0;
  QObject::connect(&network_events(), &NetworkEvents::changed, &form, [&] { ++changes; });
  ShowTables();
  ClickUpdate();
  EXPECT_EQ(changes, 1);

  TypeIntoCell(form.jfrTable, 0, 1, Localized("0.5"));
  TypeIntoCell(form.jfrTable, 1, 1, "x");
  const auto boxes = CaptureBoxes([&] { ClickUpdate(); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(node_rates[0], 0.5) << "stored before the bad text";
  EXPECT_EQ(changes, 2);

  ShowCalculations();
  Click(form.CheckBox2);
  EXPECT_EQ(changes, 3);
}

}  // namespace
