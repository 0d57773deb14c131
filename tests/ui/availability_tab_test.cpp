// The "Готовность" tab through its widgets: in the real analysis window, the repair
// intensities typed in the field and in the table, bad ones refused, the time unit,
// the simulation beside the exact value, Copy and Save.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/mfUnit.h"
#include "model/network_events.h"
#include "model/repair_intensities.h"
#include "platform/convert.h"
#include "tests/support/analysis_window.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/support/saved_network.h"
#include "ui/analysis_window.h"
#include "ui/availability_tab.h"
#include "ui/network_store.h"

namespace {

// Puts the repair intensities back when it goes.
class SavedRepairs {
 public:
  // The initialiser copies the global before the body resets it, so a test starts from the
  // defaults whatever ran before it: a common intensity of 0.001 and no node with its own.
  SavedRepairs() : saved_(repair_intensities) { repair_intensities = RepairIntensities(); }
  ~SavedRepairs() { repair_intensities = saved_; }

 private:
  RepairIntensities saved_;
};

// Nodes 0 and 1 are joined by one link and the other nodes stay isolated. With the default repair
// of 1e-3 the two nodes are up 1/2 and 1/3 of the time, so the exact availability of the pair is
// 1/6, which the tests below build on.
AnalysisInput Series() {
  AnalysisInput input;
  input.matrix[0][1] = input.matrix[1][0] = 1;
  input.rates[0] = 1e-3;
  input.rates[1] = 2e-3;
  // A link that cannot fail has availability 1 and so drops out of the expected products.
  input.link_rate = 0;
  input.start = 0;
  input.end = 1;
  return input;
}

// Each test drives a shown tab by key and mouse events, then checks both its widgets and the
// global repair_intensities that the tab writes to.
class AvailabilityTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tab.resize(1000, 650);
    tab.show();
    QApplication::setActiveWindow(&tab);
    // Typed keys depend on the focus, which needs an active window; the assertion ends the test
    // here if the window does not get it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tab));
  }
  void TearDown() override {
    // The separator and the undo stack are global and outlive the tab, so they are reset before
    // the next test.
    DecimalSeparator = QLatin1Char('.');
    network_undo().stack.clear();
  }

  // The table's row of an element by its name.
  int Row(const QString& name) {
    // Rows are looked up by name because they are ordered by their weight in the result, not by
    // node number. An edit can change that order, so callers ask again after each change. A
    // missing name gives -1.
    for (int r = 0; r < tab.repair_table->rowCount(); ++r)
      if (tab.repair_table->item(r, 0)->text() == name) return r;
    return -1;
  }
  // Types into the repair column of a row as a user does: select, type, Enter.
  void TypeRepair(int row, const QString& text) {
    tab.repair_table->setFocus();
    tab.repair_table->setCurrentCell(row, 2);
    QTest::keyClick(tab.repair_table, Qt::Key_F2);
    // The editor exists only while the cell is being edited, as a child of the viewport, so it can
    // be found only after F2.
    auto* editor = tab.repair_table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The whole old value is selected so that the typed text replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits by a queued call
  }
  // The typed text replaces the selected one, and Enter ends the edit so that the tab takes the
  // value.
  void TypeField(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  // Must stay declared before the tab: it resets the intensities before the tab reads them, and
  // puts the old ones back only after the tab is destroyed.
  SavedRepairs saved_repairs;
  AvailabilityTab tab{Series(), nullptr};
};

TEST_F(AvailabilityTabTest, ShowsTheSeriesFiguresWithTheCommonRepair) {
  EXPECT_EQ(tab.objectName(), "availability_tab");
  EXPECT_EQ(tab.edit_repair_all->text(), "0.001");
  EXPECT_EQ(tab.combo_time_unit->currentText(), "часы");
  ASSERT_EQ(tab.repair_table->rowCount(), 3);  // two nodes and the link
  // An element with failure rate f and repair rate m is up m / (m + f) of the time, and in series
  // the factors multiply: 1/2 times 1/3 gives 1/6.
  const double a = (1e-3 / 2e-3) * (1e-3 / 3e-3);
  EXPECT_EQ(tab.text_availability->text(),
            QStringLiteral("A = %1, 1 − A = %2").arg(FloatToStr(a), FloatToStr(1 - a)));
  // Node 1 fails more often: never down, it would take away more of the unavailability.
  EXPECT_EQ(tab.repair_table->item(0, 0)->text(), "узел 1");
  // Column 3 is the element's own availability, 0.001 / (0.001 + 0.002). With node 1 never down A
  // would rise from 1/6 to 1/2, with node 0 never down only to 1/3, hence node 1 in the first row.
  EXPECT_EQ(tab.repair_table->item(0, 3)->text(), FloatToStr(1.0 / 3));
  EXPECT_EQ(tab.chart_availability->axisRect(0)->graphs().size(), 2);
  // The lower graph stays empty until a simulation has been run.
  EXPECT_TRUE(tab.chart_simulation_rect->graphs().isEmpty());
  EXPECT_TRUE(tab.text_availability_simulation->text().startsWith("нет"));
}

TEST_F(AvailabilityTabTest, RepairTypedInTheTableAndTheFieldIsStoredAndUsed) {
  TypeRepair(Row("узел 0"), "0.009");
  EXPECT_TRUE(repair_intensities.node_set[0]);
  EXPECT_EQ(repair_intensities.Node(0), 0.009);
  EXPECT_EQ(tab.repair_table->item(Row("узел 0"), 2)->text(), "0.009");
  // 0.009 / (0.009 + 0.001) = 0.9. The row is looked up again since the new value may have moved
  // it.
  EXPECT_EQ(tab.repair_table->item(Row("узел 0"), 3)->text(), FloatToStr(0.009 / 0.01));
  TypeField(tab.edit_repair_all, "0.002");
  EXPECT_EQ(repair_intensities.all, 0.002);
  // Node 0 keeps its own 0.009 and node 1 takes the new common 0.002: 0.9 times 0.5 gives 0.45.
  const double a = 0.009 / 0.01 * (0.002 / 0.004);
  EXPECT_EQ(tab.text_availability->text().section(',', 0, 0), "A = " + FloatToStr(a));
  EXPECT_EQ(repair_intensities.Node(0), 0.009) << "its own stays";
}

// Each stored change is one undo step named after it that tells every window once; the
// tab follows undo and redo; a value already in effect is no step.
TEST_F(AvailabilityTabTest, EveryRepairChangeIsAnUndoStepTheTabFollows) {
  QUndoStack& stack = network_undo().stack;
  stack.clear();
  int told = 0;
  // The tab is the context object, so the connection ends with it.
  QObject::connect(&network_events(), &NetworkEvents::changed, &tab, [&] { ++told; });
  const QString first = tab.text_availability->text();
  TypeRepair(Row("узел 0"), "0.009");
  EXPECT_EQ(told, 1);
  EXPECT_EQ(stack.undoText(), "восстановление узла 0");
  const QString second = tab.text_availability->text();
  EXPECT_NE(second, first);
  TypeField(tab.edit_repair_all, "0.002");
  EXPECT_EQ(told, 2);
  EXPECT_EQ(stack.undoText(), "восстановление всех элементов");
  const QString third = tab.text_availability->text();

  stack.undo();
  EXPECT_EQ(told, 3);
  EXPECT_EQ(repair_intensities.all, 0.001);
  EXPECT_EQ(tab.edit_repair_all->text(), "0.001");
  EXPECT_EQ(tab.text_availability->text(), second);
  // The second undo takes back the flag as well as the number: node 0 follows the common value
  // again instead of holding a copy of it.
  stack.undo();
  EXPECT_FALSE(repair_intensities.node_set[0]);
  EXPECT_EQ(tab.repair_table->item(Row("узел 0"), 2)->text(), "0.001");
  EXPECT_EQ(tab.text_availability->text(), first);
  stack.redo();
  stack.redo();
  // Two edits, two undos and two redos, one notification each.
  EXPECT_EQ(told, 6);
  EXPECT_EQ(tab.edit_repair_all->text(), "0.002");
  EXPECT_EQ(tab.repair_table->item(Row("узел 0"), 2)->text(), "0.009");
  EXPECT_EQ(tab.text_availability->text(), third);

  // Values are compared as numbers, not as texts: "0.0020" and "2e-3" both equal the 0.002 in
  // effect, so the stack keeps its two steps and node 1 gets no value of its own.
  TypeRepair(Row("узел 1"), "0.0020");  // the common value, as another text
  TypeField(tab.edit_repair_all, "2e-3");
  EXPECT_EQ(stack.count(), 2);
  EXPECT_FALSE(repair_intensities.node_set[1]);
  EXPECT_EQ(tab.repair_table->item(Row("узел 1"), 2)->text(), "0.002");
}

// The scope chooser: the terminals set on the tab (here the pair itself, then with a
// node no walk reaches), and every pair with its mean and its weakest pair.
TEST_F(AvailabilityTabTest, TerminalsAndAllPairsFromTheScopeChooser) {
  const double a = (1e-3 / 2e-3) * (1e-3 / 3e-3);
  const QString pair = tab.text_availability->text();
  // Bit i of the mask stands for node i.
  tab.SetTerminals(1u << 1);  // the start is added
  tab.combo_availability_scope->setFocus();
  QTest::keyClick(tab.combo_availability_scope, Qt::Key_Down);
  EXPECT_EQ(tab.combo_availability_scope->currentText(), "Терминалы");
  // Nodes 0 and 1 as terminals ask the same question as the pair, so the text must match to the
  // last digit.
  EXPECT_EQ(tab.text_availability->text(), pair);
  EXPECT_TRUE(tab.Report('\t').contains("Терминалы\t0, 1\n"));
  // Node 2 has no link in this network, so the three terminals can never be connected.
  tab.SetTerminals((1u << 1) | (1u << 2));
  EXPECT_EQ(tab.text_availability->text(), "A = 0, 1 − A = 1: связи нет никогда");
  // Ten nodes and one link.
  EXPECT_EQ(tab.repair_table->rowCount(), 11) << "every node and link of the network";

  QTest::keyClick(tab.combo_availability_scope, Qt::Key_Down);
  EXPECT_EQ(tab.combo_availability_scope->currentText(), "Все пары");
  const QString text = tab.text_availability->text();
  EXPECT_TRUE(text.startsWith("в среднем по 90 парам A = ")) << text.toStdString();
  // Counted from 0, word 7 is the mean with a comma behind it, which chopped(1) removes.
  const double mean = StrToFloat(text.section(' ', 7, 7).chopped(1));
  // Ten nodes give 10 · 9 = 90 ordered pairs. Only 0 → 1 and 1 → 0 are ever connected, with 1/6
  // each, so the mean is (2/6) / 90, about 0.0037.
  EXPECT_NEAR(mean, 2 * a / 90, 1e-15);
  // 88 pairs share the lowest value 0; the one named has the lowest start and then the lowest end.
  EXPECT_TRUE(text.contains("слабейшая пара 0 → 2: A = 0, 1 − A = 1")) << text.toStdString();
  // A pair that is never connected is down for all 8766 hours of the year.
  EXPECT_TRUE(tab.text_downtime->text().startsWith("слабейшая пара 0 → 2: 8766 ч 0 мин"));
  const QString report = tab.Report('\t');
  EXPECT_TRUE(report.contains("Слабейшая пара, конец\t2\n"));
  // Seventeen significant digits let the report be read back as the same double.
  EXPECT_TRUE(report.contains("1\t0\t" + FloatToStrF(a, TFloatFormat::ffGeneral, 17, 0) + "\t"));

  // A changed intensity reaches every pair.
  TypeField(tab.edit_repair_all, "0.002");
  // Node 0 is now up 2/3 of the time and node 1 half of it, so each connected pair has 1/3.
  const double b = (2e-3 / 3e-3) * (2e-3 / 4e-3);
  EXPECT_NEAR(StrToFloat(tab.text_availability->text().section(' ', 7, 7).chopped(1)), 2 * b / 90,
              1e-15);
}

// One text is a number outside the range, the other is no number at all; each has its own message,
// and neither may reach the stored intensities.
TEST_F(AvailabilityTabTest, BadRepairIsRefusedNamingTheElementAndChangesNothing) {
  const QString before = tab.text_availability->text();
  struct Bad {
    const char* typed;
    const char* box;
  };
  for (const Bad& bad : {Bad{"-1",
                             "Интенсивность восстановления элемента «узел 1» должна быть "
                             "конечным числом не меньше 0."},
                         Bad{"abc", "'abc' is not a valid floating point value."}}) {
    const auto boxes =
        CaptureBoxes([&] { TypeRepair(Row("узел 1"), QString::fromUtf8(bad.typed)); });
    ASSERT_EQ(boxes.size(), 1u) << bad.typed;
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(bad.box));
    EXPECT_FALSE(repair_intensities.node_set[1]);
    // The cell goes back to the value in effect instead of keeping the refused text.
    EXPECT_EQ(tab.repair_table->item(Row("узел 1"), 2)->text(), "0.001");
    EXPECT_EQ(tab.text_availability->text(), before);
  }
}

// With repair 0 node 0 stays down after its first failure. Its factor is 0 / (0 + 0.001) = 0, and
// in series that makes the whole product 0.
TEST_F(AvailabilityTabTest, NeverRepairedCutSaysSoPlainly) {
  TypeRepair(Row("узел 0"), "0");
  EXPECT_TRUE(tab.text_availability->text().startsWith("A = 0, 1 − A = 1"));
  EXPECT_TRUE(tab.text_availability->text().contains("навсегда отказывает узел 0"));
}

TEST_F(AvailabilityTabTest, TimeUnitScalesTheYearlyCountAndTheMeans) {
  const double a = (1e-3 / 2e-3) * (1e-3 / 3e-3);
  // 5/6 of 8766 hours is about 7305; the cast drops the fraction, which the tab shows as minutes.
  EXPECT_TRUE(tab.text_downtime->text().startsWith(
      QStringLiteral("%1 ч ").arg(static_cast<long long>((1 - a) * 8766))));
  const QString hours = tab.text_downtime->text();
  tab.combo_time_unit->setFocus();
  QTest::keyClick(tab.combo_time_unit, Qt::Key_Down);
  EXPECT_EQ(tab.combo_time_unit->currentText(), "сутки");
  EXPECT_TRUE(tab.text_failure_frequency->text().contains("1/сут"));
  // The first four words are the hours and minutes with their units; the failures a year come
  // after them.
  EXPECT_EQ(tab.text_downtime->text().section(' ', 0, 3), hours.section(' ', 0, 3))
      << "the downtime a year needs no unit";
  EXPECT_NE(tab.text_downtime->text(), hours) << "the failures a year do";
}

TEST_F(AvailabilityTabTest, SimulationShowsItsIntervalBesideTheExactValue) {
  TypeField(tab.edit_availability_runs, "50");
  QTest::mouseClick(tab.btnSimulateAvailability, Qt::LeftButton);
  const QString text = tab.text_availability_simulation->text();
  EXPECT_TRUE(text.contains("±")) << text.toStdString();
  EXPECT_TRUE(text.contains("реплик 50")) << text.toStdString();
  const double mean = StrToFloat(text.section(' ', 0, 0));
  // Fifty replicas give only an estimate, so it is compared with 1/6 within a wide margin.
  EXPECT_NEAR(mean, (1e-3 / 2e-3) * (1e-3 / 3e-3), 0.02);
  // The simulation in the graph below, beside the exact curve; the one above unchanged.
  EXPECT_EQ(tab.chart_availability->axisRect(0)->graphs().size(), 2);
  const QList<QCPGraph*> below = tab.chart_simulation_rect->graphs();
  // Graphs 0 and 2 are read below, so fewer than three must stop the test here.
  ASSERT_GE(below.size(), 3);
  EXPECT_EQ(below[0]->name(), "Доля реплик со связью в момент t");
  // Equal counts show that the simulated share has as many time points as the exact curve above.
  EXPECT_EQ(below[0]->dataCount(), tab.chart_availability->graph(0)->dataCount());
  EXPECT_EQ(below[2]->name(), "Оценка A ± 95 %");
  EXPECT_NEAR(below[2]->data()->begin()->value, mean, 1e-12);
  // The lambda is called at once: it presses Copy and returns what reached the clipboard.
  const QString copied = [&] {
    QTest::mouseClick(tab.btnCopyAvailability, Qt::LeftButton);
    return QApplication::clipboard()->text();
  }();
  EXPECT_TRUE(copied.contains("Моделирование: A\t"));
  // A changed intensity drops the simulation of the old one.
  TypeField(tab.edit_repair_all, "0.003");
  // A kept result would stand beside an exact value worked out for other intensities.
  EXPECT_TRUE(tab.text_availability_simulation->text().startsWith("нет"));
  const auto boxes = CaptureBoxes([&] {
    // One replica has no spread, so no interval could be given for it. Exactly one box is expected
    // for typing and pressing together.
    TypeField(tab.edit_availability_runs, "1");
    QTest::mouseClick(tab.btnSimulateAvailability, Qt::LeftButton);
  });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Число реплик должно быть от 2 до 1000000.");
}

TEST_F(AvailabilityTabTest, CopyAndSaveGiveEveryFigure) {
  QTest::mouseClick(tab.btnCopyAvailability, Qt::LeftButton);
  const QString copied = QApplication::clipboard()->text();
  const double a = (1e-3 / 2e-3) * (1e-3 / 3e-3);
  EXPECT_TRUE(copied.contains("Готовность A\t" + FloatToStrF(a, TFloatFormat::ffGeneral, 17, 0)));
  EXPECT_TRUE(copied.contains("Элемент\tИнтенсивность отказа\tИнтенсивность восстановления"));
  EXPECT_TRUE(copied.contains("Время t\tA(t)\tСредняя готовность на [0, t]"));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString csv = dir.filePath("готовность.csv");
  FileDialogRun run =
      AnswerFileDialog(csv, [&] { QTest::mouseClick(tab.btnSaveAvailability, Qt::LeftButton); });
  EXPECT_TRUE(run.boxes.empty());
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file holds the copied text with semicolons for tabs. The replacement works on a copy
  // because replace() changes the string it is called on.
  EXPECT_EQ(QString::fromUtf8(file.readAll()), QString(copied).replace('\t', ';'));
  const QString png = dir.filePath("готовность.png");
  // The same button writes an image this time, by the extension of the chosen name.
  run = AnswerFileDialog(png, [&] { QTest::mouseClick(tab.btnSaveAvailability, Qt::LeftButton); });
  EXPECT_TRUE(run.boxes.empty());
  // QImage is null when the file is missing or cannot be decoded.
  EXPECT_FALSE(QImage(png).isNull());
}

// The tab in the window the menu command opens, on the pair in the main fields.
TEST(AvailabilityInTheWindow, IsATabOfTheAnalysisWindow) {
  // Both savers are declared before the form, so the globals are put back only after the form is
  // gone.
  SavedNetwork saved_network;
  SavedRepairs saved_repairs;
  TForm1 form{nullptr};
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  Tform_analysis* window = OpenAnalysisWindow([&] {
    form.activateWindow();
    // The command is given by its shortcut, Ctrl+E, while the focus is in the main window.
    QTest::keyClick(form.edit_ntests, Qt::Key_E, Qt::ControlModifier);
  });
  ASSERT_NE(window, nullptr);
  auto* tab = window->findChild<AvailabilityTab*>("availability_tab");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(window->analysis_tabs->tabText(window->analysis_tabs->indexOf(tab)), "Готовность");
  window->analysis_tabs->setCurrentWidget(tab);
  EXPECT_TRUE(tab->isVisible());
  // The base tree's path 0-1-2-8: four nodes and three links in series.
  double a = 1;
  // One factor for each of the seven elements on the path, all with the default common repair of
  // 1e-3.
  for (double rate : {node_rates[0], node_rates[1], node_rates[2], node_rates[8], link_rate,
                      link_rate, link_rate})
    a *= 1e-3 / (rate + 1e-3);
  // The part before the comma is "A = " and the number; mid(4) skips the first four characters.
  const double shown = StrToFloat(tab->text_availability->text().section(',', 0, 0).mid(4));
  EXPECT_NEAR(shown, a, 1e-14);
  // The terminals are those of the "Терминалы" tab.
  tab->combo_availability_scope->setCurrentIndex(AvailabilityTab::kTerminals);
  // Until another terminal is chosen, the set is just the pair's two ends.
  EXPECT_TRUE(tab->Report('\t').contains("Терминалы\t0, 8\n"));
  // The click is made on the other tab, and the report must follow without anything being
  // reopened.
  window->terminal[3]->click();
  EXPECT_TRUE(tab->Report('\t').contains("Терминалы\t0, 3, 8\n"));
  EXPECT_TRUE(CloseAnalysisWindow(*window));
}

}  // namespace
