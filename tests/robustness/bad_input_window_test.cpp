// Bad input through the real window: for each case the texts are typed and the
// button clicked with real events; the one error box is read and closed, then the
// calculation state, the network tables, the fields and the chart are held against
// what a refused handler keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <vector>

#include "app/mfUnit.h"
#include "calc/trials.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "platform/error_box.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/probe.h"
#include "tests/support/saved_network.h"
#include "tests/support/seeded_form.h"
#include "tests/support/typing.h"
#include "tests/support/window_wait.h"

namespace {

constexpr int kEdit = -1;  // `col` of a typed text that goes into an edit, not a grid cell

// A text typed into a control, named as in the window layout; grids take (col, row).
struct Typed {
  const char* control;
  int col;
  int row;
  const char* text;
};

struct Params {
  int jstart;
  int jend;
  int ntests;
  int nbars;
  double repair_speed;
};

// What the run leaves in the results of the state; the result fields always keep
// the previous run's texts.
enum class Results {
  kKept,         // refused before the trials
  kTrialsReset,  // refused at the start of the trials: Tc and Tmax 0, Tmin 2^28 - 1
  kNoTrial,      // ntests below 1: as kTrialsReset, and Trep 0
  kNoPath,       // every trial without a step: Tc, Tmax, Tmin and Trep 0
  kNew,          // the trials ended; the chart step failed
};

enum class Chart { kKept, kEmptied };

enum class Table { kRate, kMatrix, kLink };
// A value of the network tables after the case: node_rates[i], connectivity[i][j]
// or link_rate.
struct Stored {
  Table table;
  int i;
  int j;
  double value;
};

struct BadInput {
  const char* name;
  bool extended;              // tick "С дополнительными связями" first
  std::vector<Typed> tables;  // typed on "Таблицы" before "Обновить"
  bool refused_by_update;  // the box comes from "Обновить", not from "Расчитать"
  std::vector<Typed> fields;  // typed on "Расчеты" before "Расчитать"
  std::string box;
  Params params;  // the parameters in the state afterwards
  Results results;
  Chart chart;
  std::vector<Stored> network;
};

void PrintTo(const BadInput& c, std::ostream* out) {
  *out << c.name;
}

constexpr Params kBaseline{0, 8, 300, 20, 0.001};

// The extended network with five more links has 208 paths from 0 to 8.
const std::vector<Typed> kFiveMoreLinks = {
    {"ConnectivityTable", 10, 7, "1"}, {"ConnectivityTable", 7, 10, "1"},
    {"ConnectivityTable", 6, 4, "1"},  {"ConnectivityTable", 4, 6, "1"},
    {"ConnectivityTable", 4, 2, "1"},  {"ConnectivityTable", 2, 4, "1"},
    {"ConnectivityTable", 5, 1, "1"},  {"ConnectivityTable", 1, 5, "1"},
    {"ConnectivityTable", 8, 6, "1"},  {"ConnectivityTable", 6, 8, "1"}};

// Parameter field cases: a new start node is typed first, so the cases show that the
// fields before the failing one were stored.
constexpr Params kStartStored{1, 8, 300, 20, 0.001};

BadInput Field(const char* name, const char* control, const char* text, std::string box) {
  return {name,
          false,
          {},
          false,
          {{"edit_jstart", kEdit, 0, "1"}, {control, kEdit, 0, text}},
          box,
          kStartStored,
          Results::kKept,
          Chart::kKept,
          {}};
}
BadInput Ntests(const char* name, const char* text, std::string box) {
  return Field(name, "edit_ntests", text, box);
}
BadInput Nbars(const char* name, const char* text, std::string box) {
  return Field(name, "edit_nbars", text, box);
}
BadInput RepairSpeed(const char* name, const char* text, std::string box) {
  return Field(name, "edit_repair_speed", text, box);
}

// Tables cases. The texts are read column by column, each column's intensity before
// its matrix cells, the link intensity last. Typed around the bad text: node 0's
// intensity, matrix entry [1][5] (grid cell (6, 2)), entry [7][5] (cell (6, 8)) and
// the link intensity; the cases show which of them were stored.
BadInput Cells(const char* name, Typed bad, std::string box, std::vector<Stored> network) {
  std::vector<Typed> typed = {{"jfrTable", 0, 1, "0.5"},
                              {"ConnectivityTable", 6, 2, "2"},
                              bad,
                              {"ConnectivityTable", 6, 8, "2"}};
  if (std::string(bad.control) != "edit_frtie") typed.push_back({"edit_frtie", kEdit, 0, "0.25"});
  network.push_back({Table::kRate, 0, 0, 0.5});
  network.push_back({Table::kLink, 0, 0, 2e-7});
  return {name, false, typed, true, {}, box, kBaseline, Results::kKept, Chart::kKept, network};
}
BadInput RateCell(const char* name, const char* text, std::string box) {
  return Cells(
      name, {"jfrTable", 3, 1, text}, box,
      {{Table::kRate, 3, 0, 7.27992e-05}, {Table::kMatrix, 1, 5, 0}, {Table::kMatrix, 7, 5, 0}});
}
BadInput MatrixCell(const char* name, const char* text, std::string box) {
  return Cells(name, {"ConnectivityTable", 6, 4, text}, box,
               {{Table::kMatrix, 1, 5, 2}, {Table::kMatrix, 3, 5, 0}, {Table::kMatrix, 7, 5, 0}});
}
BadInput LinkText(const char* name, const char* text, std::string box) {
  return Cells(name, {"edit_frtie", kEdit, 0, text}, box,
               {{Table::kMatrix, 1, 5, 2}, {Table::kMatrix, 7, 5, 2}});
}

BadInput Run(const char* name, std::vector<Typed> tables, std::vector<Typed> fields,
             std::string box, Params params, Results results, Chart chart = Chart::kKept) {
  return {name, false, tables, false, fields, box, params, results, chart, {}};
}

std::string Integer(const char* text) {
  return "'" + std::string(text) + "' is not a valid integer value.";
}
std::string Floating(const char* text) {
  return "'" + std::string(text) + "' is not a valid floating point value.";
}

// The node fields take one digit: letters and blanks never get in, the text stays empty.
BadInput NodeFields(const char* name, std::vector<Typed> typed, Params params) {
  return {name, false, {}, false, typed, Integer(""), params, Results::kKept, Chart::kKept, {}};
}

const std::vector<BadInput>& Cases() {
  static const std::vector<BadInput> cases = [] {
    std::vector<BadInput> c;
    c.push_back(NodeFields(
        "StartEmpty", {{"edit_jstart", kEdit, 0, ""}, {"edit_jend", kEdit, 0, "5"}}, kBaseline));
    c.push_back(NodeFields("StartLetter", {{"edit_jstart", kEdit, 0, "a"}}, kBaseline));
    c.push_back(NodeFields("EndBlank",
                           {{"edit_jstart", kEdit, 0, "4"}, {"edit_jend", kEdit, 0, " "}},
                           {4, 8, 300, 20, 0.001}));
    c.push_back(Ntests("TrialsEmpty", "", Integer("")));
    c.push_back(Ntests("TrialsBlank", "   ", Integer("   ")));
    c.push_back(Ntests("TrialsLetters", "abc", Integer("abc")));
    c.push_back(Ntests("TrialsBeyond32Bits", "2147483648", Integer("2147483648")));
    c.push_back(Ntests("TrialsBelow32Bits", "-2147483649", Integer("-2147483649")));
    c.push_back(Ntests("TrialsDecimal", "1.5", Integer("1.5")));
    c.push_back(Ntests("TrialsExponent", "1e3", Integer("1e3")));
    c.push_back(Ntests("TrialsHexPrefixOnly", "$", Integer("$")));
    c.push_back(Ntests("TrialsHexBadDigit", "0x1G", Integer("0x1G")));
    c.push_back(Ntests("TrialsHexBeyond32Bits", "$80000000", Integer("$80000000")));
    c.push_back(Ntests("TrialsTrailingBlank", "300 ", Integer("300 ")));
    c.push_back(Ntests("TrialsAboveTable", "20001",
                       "Недопустимое количество опытов '20001': допустимо не более 20000."));
    c.push_back(Ntests("TrialsHexAboveTable", "$4E21",
                       "Недопустимое количество опытов '$4E21': допустимо не более 20000."));
    c.push_back(Nbars("IntervalsEmpty", "", Integer("")));
    c.push_back(Nbars("IntervalsLetters", "abc", Integer("abc")));
    c.push_back(Nbars("IntervalsDecimal", "1.5", Integer("1.5")));
    c.push_back(Nbars("IntervalsBadHex", "x1G", Integer("x1G")));
    c.push_back(Nbars("IntervalsAboveTable", "500",
                      "Недопустимое количество интервалов '500': допустимо от 0 до 499."));
    c.push_back(Nbars("IntervalsMaxLength", "9999",
                      "Недопустимое количество интервалов '999': допустимо от 0 до 499."));
    c.push_back(Nbars("IntervalsNegative", "-1",
                      "Недопустимое количество интервалов '-1': допустимо от 0 до 499."));
    c.push_back(RepairSpeed("RepairEmpty", "", Floating("")));
    c.push_back(RepairSpeed("RepairBlank", " ", Floating(" ")));
    c.push_back(RepairSpeed("RepairLetters", "fast", Floating("fast")));
    c.push_back(RepairSpeed("RepairComma", "0,002", Floating("0,002")));
    c.push_back(RepairSpeed("RepairTwoPoints", "0.0.2", Floating("0.0.2")));
    c.push_back(RepairSpeed("RepairBeyondDouble", "1e400", Floating("1e400")));
    c.push_back(RepairSpeed("RepairExponentOnly", "1e", Floating("1e")));
    c.push_back(RepairSpeed("RepairHex", "$10", Floating("$10")));
    c.push_back(RepairSpeed("RepairHex0x", "0x10", Floating("0x10")));
    c.push_back(RepairSpeed("RepairNan", "NaN", Floating("NaN")));
    c.push_back(RepairSpeed("RepairInf", "inf", Floating("inf")));

    // Counts that pass the read and fail in the run.
    c.push_back(Run("TrialsZero", {}, {{"edit_ntests", kEdit, 0, "0"}},
                    "Invalid floating point operation.", {0, 8, 0, 20, 0.001}, Results::kNoTrial));
    c.push_back(Run("TrialsNegative", {}, {{"edit_ntests", kEdit, 0, "-5"}},
                    "Invalid floating point operation.", {0, 8, -5, 20, 0.001}, Results::kNoTrial));
    c.push_back(Run("IntervalsZero", {}, {{"edit_nbars", kEdit, 0, "0"}},
                    "Floating point division by zero.", {0, 8, 300, 0, 0.001}, Results::kNew,
                    Chart::kEmptied));
    c.push_back(Run("StartIsEnd", {},
                    {{"edit_jstart", kEdit, 0, "3"}, {"edit_jend", kEdit, 0, "3"}},
                    "Invalid floating point operation.", {3, 3, 300, 20, 0.001}, Results::kNoPath));
    // The network edited on "Таблицы", then a run.
    c.push_back(Run("EndUnreachable",
                    {{"ConnectivityTable", 9, 3, "0"}, {"ConnectivityTable", 3, 9, "0"}}, {},
                    "Invalid floating point operation.", kBaseline, Results::kNoPath));
    c.push_back(Run("NegativeNodeIntensity", {{"jfrTable", 1, 1, "-0.001"}}, {},
                    "Отрицательная интенсивность отказа узла 1: -0.001.", kBaseline,
                    Results::kTrialsReset));
    c.push_back(Run("NegativeLinkIntensity", {{"edit_frtie", kEdit, 0, "-1e-7"}}, {},
                    "Отрицательная интенсивность отказа связи 1-0: -1E-7.", kBaseline,
                    Results::kTrialsReset));
    c.push_back(Run("ZeroIntensities",
                    {{"jfrTable", 0, 1, "0"},
                     {"jfrTable", 1, 1, "0"},
                     {"jfrTable", 2, 1, "0"},
                     {"jfrTable", 8, 1, "0"},
                     {"edit_frtie", kEdit, 0, "0"}},
                    {}, "Floating point division by zero.", kBaseline, Results::kTrialsReset));
    BadInput too_many = Run("PathBeyondTable", kFiveMoreLinks, {},
                            "Между выбранными узлами больше простых путей, чем может обработать "
                            "программа (не более 144)",
                            kBaseline, Results::kKept);
    too_many.extended = true;
    c.push_back(too_many);

    // Bad cells on "Таблицы". Matrix row r, column c is grid cell (c + 1, r + 1).
    c.push_back(RateCell("RateEmpty", "", Floating("")));
    c.push_back(RateCell("RateLetters", "abc", Floating("abc")));
    c.push_back(RateCell("RateComma", "0,5", Floating("0,5")));
    c.push_back(RateCell("RateBeyondDouble", "2e308", Floating("2e308")));
    c.push_back(RateCell("RateHex", "$1", Floating("$1")));
    c.push_back(MatrixCell("MatrixEmpty", "", Integer("")));
    c.push_back(MatrixCell("MatrixBlank", " ", Integer(" ")));
    c.push_back(MatrixCell("MatrixLetter", "a", Integer("a")));
    c.push_back(MatrixCell("MatrixDecimal", "1.0", Integer("1.0")));
    c.push_back(MatrixCell("MatrixBeyond32Bits", "2147483648", Integer("2147483648")));
    c.push_back(MatrixCell("MatrixHexPrefixOnly", "0x", Integer("0x")));
    c.push_back(MatrixCell("MatrixExponent", "1e0", Integer("1e0")));
    c.push_back(LinkText("LinkEmpty", "", Floating("")));
    c.push_back(LinkText("LinkLetters", "x", Floating("x")));
    c.push_back(LinkText("LinkComma", "2,5e-7", Floating("2,5e-7")));
    return c;
  }();
  return cases;
}

struct ChartPoints {
  std::vector<double> x, y;
  std::vector<QString> labels;
  double axis_max = 0;
  bool operator==(const ChartPoints&) const = default;
};

ChartPoints Snapshot(TChart* chart) {
  ChartPoints points;
  for (int s = 0; s < chart->SeriesCount(); ++s)
    for (int i = 0; i < chart->Series(s)->Count(); ++i) {
      points.x.push_back(chart->Series(s)->XValue(i));
      points.y.push_back(chart->Series(s)->YValue(i));
      points.labels.push_back(chart->Series(s)->Label(i));
    }
  points.axis_max = chart->BottomAxis()->Maximum();
  return points;
}

std::vector<int> Slots(const PathTable& table) {
  std::vector<int> entries;
  for (const PathRow& row : table) entries.insert(entries.end(), row.begin(), row.end());
  return entries;
}

// The window shown after one good run, with the network tables put back afterwards.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kWindowWaitMs));
    // A good run first, so that there are results and a chart to keep.
    random_source.seed(1);
    TypeInto(form.edit_ntests, "300");
    ASSERT_TRUE(CaptureBoxes([&] { QTest::mouseClick(form.btnModeling, Qt::LeftButton); }).empty());
    ASSERT_GT(probe.Tc(), 0);
  }
  void ClickTab(int index) {
    QTabBar* bar = form.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  }

  static void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(widget, key, modifiers);
    QApplication::processEvents();
  }

  // Clicks the cell, opens its editor with F2, clears it, types and commits with Enter.
  static void TypeIntoCell(TStringGrid* grid, int col, int row, const QString& text) {
    const QModelIndex index = grid->model()->index(row, col);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    Key(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    Key(editor, Qt::Key_A, Qt::ControlModifier);
    Key(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    Key(editor, Qt::Key_Return);
  }

  void TypeAll(const std::vector<Typed>& typed) {
    for (const Typed& t : typed) {
      QWidget* control = form.findChild<QWidget*>(QString::fromUtf8(t.control));
      ASSERT_NE(control, nullptr) << t.control;
      if (t.col == kEdit)
        TypeInto(qobject_cast<QLineEdit*>(control), QString::fromUtf8(t.text));
      else
        TypeIntoCell(qobject_cast<TStringGrid*>(control), t.col, t.row, QString::fromUtf8(t.text));
    }
  }

  QString TextOf(const Typed& t) {
    QWidget* control = form.findChild<QWidget*>(QString::fromUtf8(t.control));
    if (t.col == kEdit) return qobject_cast<QLineEdit*>(control)->text();
    return qobject_cast<TStringGrid*>(control)->Cells(t.col, t.row);
  }

  std::vector<QString> Texts(std::initializer_list<QWidget*> controls) {
    std::vector<QString> texts;
    for (QWidget* c : controls) {
      if (auto* edit = qobject_cast<QLineEdit*>(c)) texts.push_back(edit->text());
      if (auto* label = qobject_cast<QLabel*>(c)) texts.push_back(label->text());
    }
    return texts;
  }
  std::vector<QString> FieldTexts() {
    return Texts({form.edit_jstart, form.edit_jend, form.edit_ntests, form.edit_nbars,
                  form.edit_repair_speed});
  }
  std::vector<QString> ResultTexts() {
    return Texts({form.text_Tc, form.text_Tmin, form.text_Tmax, form.text_Trep, form.text_Kr});
  }

  void ExpectResults(Results results, double Trep, double Kr, double Tc, double Tmin, double Tmax) {
    if (results != Results::kNew) {
      EXPECT_EQ(probe.Kr(), Kr);  // refused before the statistics
    }
    switch (results) {
      case Results::kKept:
        EXPECT_EQ(probe.Tc(), Tc);
        EXPECT_EQ(probe.Tmin(), Tmin);
        EXPECT_EQ(probe.Tmax(), Tmax);
        EXPECT_EQ(probe.Trep(), Trep);
        break;
      case Results::kTrialsReset:
      case Results::kNoTrial:
        EXPECT_EQ(probe.Tc(), 0);
        EXPECT_EQ(probe.Tmax(), 0);
        EXPECT_EQ(probe.Tmin(), kTminStart);
        EXPECT_EQ(probe.Trep(), results == Results::kNoTrial ? 0 : Trep);
        break;
      case Results::kNoPath:
        EXPECT_EQ(probe.Tc(), 0);
        EXPECT_EQ(probe.Tmax(), 0);
        EXPECT_EQ(probe.Tmin(), 0);
        EXPECT_EQ(probe.Trep(), 0);
        break;
      case Results::kNew:
        EXPECT_GT(probe.Tc(), 0);
        EXPECT_GT(probe.Tmax(), 0);
        break;
    }
  }

  SavedNetwork saved_network;
  SeededForm1 form;
  TForm1Probe probe{form};
};

class BadInputWindowTest : public WindowTest, public testing::WithParamInterface<BadInput> {};

TEST_P(BadInputWindowTest, ShowsOneErrorBoxAndKeepsWhatTheHandlerLeft) {
  const BadInput& c = GetParam();
  const ChartPoints chart_before = Snapshot(form.bgChart);
  const std::vector<QString> results_before = ResultTexts();
  const double Tc = probe.Tc(), Tmin = probe.Tmin(), Tmax = probe.Tmax(), Trep = probe.Trep(),
               Kr = probe.Kr();
  const std::vector<int> saved_paths_before = Slots(probe.saved_paths());

  if (c.extended) QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
  std::vector<CapturedBox> boxes;
  if (!c.tables.empty()) {
    ClickTab(1);
    TypeAll(c.tables);
    boxes = CaptureBoxes([&] { QTest::mouseClick(form.Button1, Qt::LeftButton); });
    if (!c.refused_by_update) {
      ASSERT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
      ClickTab(0);
    }
  }
  std::vector<QString> fields_before;
  if (!c.refused_by_update) {
    TypeAll(c.fields);
    fields_before = FieldTexts();
    boxes = CaptureBoxes([&] { QTest::mouseClick(form.btnModeling, Qt::LeftButton); });
  }

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.box));
  EXPECT_EQ(boxes[0].title, ApplicationTitle());
  EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes[0].buttons, 1);

  // The state.
  EXPECT_EQ(probe.jstart(), c.params.jstart);
  EXPECT_EQ(probe.jend(), c.params.jend);
  EXPECT_EQ(probe.ntests(), c.params.ntests);
  EXPECT_EQ(probe.nbars(), c.params.nbars);
  EXPECT_EQ(probe.repair_speed(), c.params.repair_speed);
  ExpectResults(c.results, Trep, Kr, Tc, Tmin, Tmax);
  for (const Stored& s : c.network) {
    const double stored = s.table == Table::kRate     ? node_rates[s.i]
                          : s.table == Table::kMatrix ? connectivity[s.i][s.j]
                                                      : link_rate;
    EXPECT_EQ(stored, s.value) << static_cast<int>(s.table) << " " << s.i << " " << s.j;
  }
  if (c.results == Results::kKept && !c.refused_by_update) {
    EXPECT_EQ(Slots(probe.saved_paths()), saved_paths_before)
        << "the intact paths are copied only after a complete enumeration";
  }
  if (c.results != Results::kKept) {
    EXPECT_EQ(Slots(probe.paths()), Slots(probe.saved_paths()))
        << "the trials put the intact paths back";
  }

  // The screen.
  EXPECT_TRUE(form.btnModeling->isEnabled());
  EXPECT_EQ(ResultTexts(), results_before);
  if (!c.refused_by_update) {
    EXPECT_EQ(FieldTexts(), fields_before);
  }
  const ChartPoints chart_after = Snapshot(form.bgChart);
  if (c.chart == Chart::kKept) {
    EXPECT_EQ(chart_after, chart_before);
  } else {
    EXPECT_TRUE(chart_after.x.empty());
    EXPECT_EQ(chart_after.axis_max, chart_before.axis_max);
  }
  if (c.refused_by_update) {
    for (const Typed& t : c.tables) EXPECT_EQ(TextOf(t), QString::fromUtf8(t.text)) << t.control;
    // Shown again, the tab gives up the typed texts for the tables' contents.
    ClickTab(0);
    ClickTab(1);
    EXPECT_EQ(form.jfrTable->Cells(0, 1), QStringLiteral("0.50000000000"));
    EXPECT_EQ(form.ConnectivityTable->Cells(6, 2), IntToStr(connectivity[1][5]));
    EXPECT_EQ(form.ConnectivityTable->Cells(6, 4), IntToStr(connectivity[3][5]));
    EXPECT_EQ(form.edit_frtie->text(),
              FloatToStrF(saved_network.saved_link_rate(), TFloatFormat::ffFixed, 9, 10));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputWindowTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BadInput>& info) {
                           return std::string(info.param.name);
                         });

// Links stored one way above the diagonal stand in no failure item, so a negative link
// intensity reaches the curve unrefused: every sample's exponential overflows.
TEST_F(WindowTest, RefusesANegativeLinkIntensityOnOneWayLinksWithOneBox) {
  const ChartPoints chart_before = Snapshot(form.bgChart);
  const std::vector<QString> results_before = ResultTexts();
  ClickTab(1);
  TypeAll({{"ConnectivityTable", 1, 2, "0"},  // [1][0], [2][1], [8][2]: the path 0 1 2 8
           {"ConnectivityTable", 2, 3, "0"},  // is left with its one-way links only
           {"ConnectivityTable", 3, 9, "0"},
           {"edit_frtie", kEdit, 0, "-1"}});
  ASSERT_TRUE(CaptureBoxes([&] { QTest::mouseClick(form.Button1, Qt::LeftButton); }).empty());
  ClickTab(0);

  const auto boxes = CaptureBoxes([&] { QTest::mouseClick(form.btnModeling, Qt::LeftButton); });
  ASSERT_EQ(boxes.size(), 1u) << "first: " << boxes.front().text.toStdString()
                              << ", last: " << boxes.back().text.toStdString();
  EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Отрицательная интенсивность отказа")))
      << boxes[0].text.toStdString();
  EXPECT_EQ(ResultTexts(), results_before);
  EXPECT_EQ(Snapshot(form.bgChart), chart_before);
}

}  // namespace
