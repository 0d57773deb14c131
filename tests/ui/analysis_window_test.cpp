// The exact analysis window in the real main window: opened from the menu and its
// shortcut, fed from the fields as typed, with and without a run for the network,
// its Copy and Save; opening it leaves the main window's state and chart alone.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "app/mfUnit.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "tests/support/analysis_window.h"
#include "tests/support/answer.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/support/probe.h"
#include "tests/support/saved_network.h"
#include "tests/support/seeded_form.h"
#include "tests/support/shown_figure.h"
#include "tests/support/window_wait.h"
#include "ui/analysis_progress.h"
#include "ui/analysis_window.h"
#include "ui/network_store.h"
#include "ui/pairs_tab.h"

namespace {

class AnalysisWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kWindowWaitMs));
  }
  void TearDown() override { DecimalSeparator = QLatin1Char('.'); }

  static Tform_analysis* OpenWindow() { return ShownAnalysisWindow(); }

  // Runs `open`; `inside` runs while the analysis window is up, then Esc closes it.
  // Returns whether the window opened.
  bool WithWindow(const std::function<void()>& open,
                  const std::function<void(Tform_analysis&)>& inside) {
    const bool seen = WithAnalysisWindow(open, inside);
    EXPECT_EQ(OpenWindow(), nullptr) << "the window stayed open";
    return seen;
  }

  // The shortcut works in the active main window, as a user presses it there.
  void PressCtrlE() {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kWindowWaitMs));
    QTest::keyClick(form.edit_ntests, Qt::Key_E, Qt::ControlModifier);
  }
  void ChooseFromMenu() {
    QMenuBar* bar = form.MainMenu1;
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(form.menu_analysis->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.menu_analysis, kWindowWaitMs));
    QTest::mouseClick(form.menu_analysis, Qt::LeftButton, {},
                      form.menu_analysis->actionGeometry(form.action_exact_analysis).center());
  }
  void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
  void RunCalculation() { QTest::mouseClick(form.btnModeling, Qt::LeftButton); }
  void UseExtended() {
    if (!form.CheckBox2->isChecked()) QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
  }

  SavedNetwork saved_network;
  SeededForm1 form;
  TForm1Probe probe{form};
};

double SeriesSum() {
  return node_rates[0] + node_rates[1] + node_rates[2] + node_rates[8] + 3 * link_rate;
}

TEST_F(AnalysisWindowTest, OpensFromTheMenuAndFromCtrlE) {
  int opened = 0;
  auto check = [&](Tform_analysis& w) {
    ++opened;
    EXPECT_EQ(w.windowTitle(), "Точный расчёт надёжности");
    // Not modal, and not of a fixed size.
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.windowModality(), Qt::NonModal);
    EXPECT_NE(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.text_summary->text(), "Узлы 0 → 8: путей 1, элементов 7 (узлов 4, связей 3)");
    // 6 significant digits on screen.
    EXPECT_EQ(w.text_exact_mttf->text(), AsShown(FloatToStr(1 / SeriesSum())));
    EXPECT_NEAR(StrToFloat(w.text_exact_mttf->text()), 1 / SeriesSum(), 5e-6 / SeriesSum());
    EXPECT_EQ(w.text_mc_tc->text(), "нет расчёта для этой сети, узлов и интенсивностей");
    EXPECT_FALSE(w.text_mc_note->isVisible());
    EXPECT_EQ(w.ImportanceTable->rowCount(), 7);
  };
  EXPECT_TRUE(WithWindow([&] { PressCtrlE(); }, check));
  EXPECT_TRUE(WithWindow([&] { ChooseFromMenu(); }, check));
  EXPECT_EQ(opened, 2);
}

TEST_F(AnalysisWindowTest, CloseButtonClosesIt) {
  Tform_analysis* w = OpenAnalysisWindow([&] { PressCtrlE(); });
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->btn_close, Qt::LeftButton);
  EXPECT_EQ(OpenWindow(), nullptr);
}

// The fields as typed, in either decimal separator, the intensity clamped as a run
// clamps it; the calculation state keeps what the last transfer put there.
TEST_F(AnalysisWindowTest, TakesTheFieldsAsTypedInEitherSeparator) {
  const struct {
    QChar separator;
    const char* typed;
    const char* shown;
  } cases[] = {{'.', "0.002", "0.002"},
               {',', "0,002", "0,002"},
               {',', "0,5", "0,005"},
               {'.', "0", "0.0001"}};
  for (const auto& c : cases) {
    DecimalSeparator = c.separator;
    Type(form.edit_repair_speed, QString::fromUtf8(c.typed));
    Type(form.edit_jend, "2");
    const bool opened = WithWindow(
        [&] { PressCtrlE(); },
        [&](Tform_analysis& w) {
          EXPECT_TRUE(w.text_summary->text().startsWith("Узлы 0 → 2: путей 1")) << c.typed;
          EXPECT_TRUE(w.text_exact_mttf_repair->text().endsWith(
              QStringLiteral("(интенсивность восстановления %1)").arg(QString::fromUtf8(c.shown))))
              << w.text_exact_mttf_repair->text().toStdString();
          const double sum = node_rates[0] + node_rates[1] + node_rates[2] + 2 * link_rate;
          EXPECT_NEAR(StrToFloat(w.text_exact_mttf->text()), 1 / sum, 5e-6 / sum);
          EXPECT_TRUE(w.text_exact_mttf->text().contains(c.separator));
        });
    EXPECT_TRUE(opened) << c.typed;
    EXPECT_EQ(probe.jend(), 8);
    EXPECT_EQ(probe.repair_speed(), 0.001);
  }
}

TEST_F(AnalysisWindowTest, ABadFieldGivesTheConversionBoxAndNoWindow) {
  const struct {
    QLineEdit* edit;
    const char* text;
    const char* message;
  } cases[] = {
      {form.edit_repair_speed, "0.0.2", "'0.0.2' is not a valid floating point value"},
      {form.edit_repair_speed, "0,002", "'0,002' is not a valid floating point value"},
      {form.edit_jstart, "", "'' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    Type(c.edit, QString::fromUtf8(c.text));
    std::vector<CapturedBox> boxes;
    const bool opened =
        WithWindow([&] { boxes = CaptureBoxes([&] { PressCtrlE(); }); }, [](Tform_analysis&) {});
    EXPECT_FALSE(opened);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8(c.message)))
        << boxes[0].text.toStdString();
    form.UpdateData(0);  // the fields back as they were
  }
}

TEST_F(AnalysisWindowTest, ANetworkARunWouldRefuseGivesItsBox) {
  UseExtended();
  node_rates[4] = -0.001;
  std::vector<CapturedBox> boxes;
  const bool opened =
      WithWindow([&] { boxes = CaptureBoxes([&] { PressCtrlE(); }); }, [](Tform_analysis&) {});
  EXPECT_FALSE(opened);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith("Отрицательная интенсивность отказа узла 4: -0.001"));
}

// Intensities of 0 on a path: it never fails, the means are infinite and no time is
// left for the importance.
TEST_F(AnalysisWindowTest, APathThatNeverFailsShowsInfinity) {
  std::fill(std::begin(node_rates), std::end(node_rates), 0.0);
  link_rate = 0;
  EXPECT_TRUE(WithWindow([&] { PressCtrlE(); },
                         [&](Tform_analysis& w) {
                           EXPECT_EQ(w.text_exact_mttf->text(),
                                     "∞ (есть путь, все элементы которого не отказывают)");
                           EXPECT_TRUE(w.text_exact_mttf_repair->text().startsWith("∞ "));
                           EXPECT_EQ(w.text_paths_mttf->text(), "∞");
                           ASSERT_EQ(w.ImportanceTable->rowCount(), 7);
                           EXPECT_EQ(w.ImportanceTable->item(0, 2)->text(), "—");
                           EXPECT_EQ(w.ImportanceTable->item(0, 3)->text(), "∞");
                         }));
}

// Numbers of the last run beside the exact ones while the network stays as it was run.
TEST_F(AnalysisWindowTest, ShowsTheRunForTheSameNetworkOnly) {
  UseExtended();
  RunCalculation();
  const double tc = probe.Tc();
  auto with_run = [&](Tform_analysis& w) {
    EXPECT_EQ(w.text_summary->text(), "Узлы 0 → 8: путей 18, элементов 24 (узлов 10, связей 14)");
    EXPECT_TRUE(
        w.text_mc_tc->text().startsWith(FloatToStrF(tc, TFloatFormat::ffGeneral, 6, 0) + " ± "));
    EXPECT_TRUE(w.text_mc_tc->text().endsWith(", опытов 6000"));
    // The run's walk over the item list settles near 5066, the exact mean is 5702.58.
    EXPECT_EQ(w.text_exact_mttf->text(), "5702.58");
    EXPECT_TRUE(w.text_mc_note->isVisible());
    EXPECT_TRUE(w.text_mc_note->text().contains("первым элементам списка"));
    QCustomPlot* chart = w.chart_analysis;
    ASSERT_EQ(chart->graphCount(), 5);
    EXPECT_EQ(chart->graph(0)->name(), "Точно");
    EXPECT_EQ(chart->graph(1)->name(), "Независимые пути");
    EXPECT_EQ(chart->graph(2)->name(), "Моделирование");
    EXPECT_EQ(chart->legend->itemCount(), 3);
    EXPECT_EQ(chart->graph(2)->data()->size(), 6001);
    EXPECT_EQ(chart->xAxis->label(), "Время t");
    EXPECT_EQ(chart->yAxis->label(), "Вероятность P(t)");
    // The exact curve starts at 1 and has fallen below 0.01 before the axis ends.
    EXPECT_DOUBLE_EQ(chart->graph(0)->data()->begin()->value, 1.0);
    EXPECT_LT((chart->graph(0)->data()->end() - 1)->value, 0.01);
    // The band holds the run's curve.
    for (int k = 0; k < 6001; k += 500) {
      const double run = (chart->graph(2)->data()->begin() + k)->value;
      EXPECT_LE((chart->graph(3)->data()->begin() + k)->value, run);
      EXPECT_GE((chart->graph(4)->data()->begin() + k)->value, run);
    }
  };
  EXPECT_TRUE(WithWindow([&] { PressCtrlE(); }, with_run));

  auto without_run = [&](Tform_analysis& w) {
    EXPECT_EQ(w.text_mc_tc->text(), "нет расчёта для этой сети, узлов и интенсивностей");
    EXPECT_FALSE(w.text_mc_note->isVisible());
    EXPECT_EQ(w.chart_analysis->graphCount(), 2);
    EXPECT_EQ(w.chart_analysis->legend->itemCount(), 2);
  };
  // Back to the tree: another table.
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
  EXPECT_TRUE(WithWindow([&] { PressCtrlE(); }, without_run));
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
  EXPECT_TRUE(WithWindow([&] { PressCtrlE(); }, with_run));
  // Restoration turned on after the run.
  QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
  EXPECT_TRUE(WithWindow([&] { PressCtrlE(); }, without_run));
  QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
  // Another end node typed.
  Type(form.edit_jend, "9");
  EXPECT_TRUE(WithWindow([&] { PressCtrlE(); }, without_run));
}

TEST_F(AnalysisWindowTest, TheImportanceTableListsEveryItemLargestLastColumnFirst) {
  UseExtended();
  EXPECT_TRUE(WithWindow([&] { PressCtrlE(); },
                         [&](Tform_analysis& w) {
                           QTableWidget* table = w.ImportanceTable;
                           ASSERT_EQ(table->rowCount(), 24);
                           ASSERT_EQ(table->columnCount(), 4);
                           EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Элемент");
                           EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Интенсивность");
                           EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "Значимость");
                           EXPECT_EQ(table->horizontalHeaderItem(3)->text(),
                                     "Среднее время, если элемент не отказывает");
                           double previous = INFINITY;
                           int nodes = 0;
                           for (int r = 0; r < 24; ++r) {
                             const double value = StrToFloat(table->item(r, 3)->text());
                             EXPECT_LE(value, previous) << r;
                             previous = value;
                             if (table->item(r, 0)->text().startsWith("узел ")) ++nodes;
                             EXPECT_GE(StrToFloat(table->item(r, 2)->text()), 0.0);
                           }
                           EXPECT_EQ(nodes, 10);
                           // Start and end node are in series with everything: the largest gain.
                           EXPECT_TRUE(table->item(0, 0)->text() == "узел 0" ||
                                       table->item(0, 0)->text() == "узел 8");
                         }));
}

// The copied text, split into tab-separated fields.
QStringList Field(const QString& text, const QString& name) {
  for (const QString& line : text.split('\n'))
    if (line.startsWith(name + '\t')) return line.split('\t');
  return {};
}

TEST_F(AnalysisWindowTest, CopyPutsEveryFigureWithFullPrecisionOnTheClipboard) {
  UseExtended();
  RunCalculation();
  QApplication::clipboard()->clear();
  for (QChar separator : {QChar('.'), QChar(',')}) {
    DecimalSeparator = separator;
    form.UpdateData(0);  // the fields in the separator now in use
    EXPECT_TRUE(
        WithWindow([&] { PressCtrlE(); },
                   [&](Tform_analysis& w) { QTest::mouseClick(w.btnCopy, Qt::LeftButton); }));
    const QString text = QApplication::clipboard()->text();
    const QStringList mttf = Field(text, "Точное среднее время без отказов");
    ASSERT_EQ(mttf.size(), 2);
    EXPECT_GE(mttf[1].size(), 16);  // every digit the double needs
    EXPECT_NEAR(StrToFloat(mttf[1]), 5702.58379186827, 1e-8);
    EXPECT_TRUE(mttf[1].contains(separator));
    EXPECT_EQ(Field(text, "Моделирование: Tc").value(1), FloatToStrShortest(probe.Tc()));
    EXPECT_EQ(Field(text, "Опытов").value(1), "6000");
    EXPECT_EQ(Field(text, "Элемент"), QStringList({"Элемент", "Интенсивность", "Значимость",
                                                   "Среднее время, если элемент не отказывает"}));
    EXPECT_EQ(Field(text, "Время t").size(), 4);
    EXPECT_EQ(text.count(QRegularExpression("^(узел|связь) ", QRegularExpression::MultilineOption)),
              24);
  }
}

// Saves through the real file dialog: the name put in, Enter pressed.
FileDialogRun SaveAs(Tform_analysis& w, const QString& path) {
  const FileDialogRun run =
      AnswerFileDialog(path, [&] { QTest::mouseClick(w.btnSave, Qt::LeftButton); });
  EXPECT_EQ(run.dialogs, 1);
  EXPECT_EQ(run.title, "Сохранить результаты анализа");
  EXPECT_EQ(run.filters,
            QStringList({"Таблицы CSV (*.csv)", "График PNG (*.png)", "График PDF (*.pdf)"}));
  EXPECT_TRUE(run.save_mode);
  return run;
}

// The share of the last run's trials that lasted beyond t, counted from the trial times.
double ShareBeyond(TForm1Probe& probe, double t) {
  int beyond = 0;
  for (int i = 0; i < probe.ntests(); ++i) beyond += probe.trial_times()[i] > t;
  return static_cast<double>(beyond) / probe.ntests();
}

bool HasInk(const QImage& image) {
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3)
      if (qGray(image.pixel(x, y)) < 100) return true;
  return false;
}

TEST_F(AnalysisWindowTest, SavesTablesAsCsvAndTheChartAsPngAndPdf) {
  UseExtended();
  RunCalculation();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString csv = dir.filePath("analysis.csv");
  const QString png = dir.filePath("chart.png");
  const QString pdf = dir.filePath("chart.pdf");
  EXPECT_TRUE(WithWindow([&] { PressCtrlE(); },
                         [&](Tform_analysis& w) {
                           for (const QString& path : {csv, png, pdf})
                             EXPECT_TRUE(SaveAs(w, path).boxes.empty()) << path.toStdString();
                         }));

  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  EXPECT_TRUE(lines.contains("Путей;18"));
  EXPECT_TRUE(
      lines.contains("Элемент;Интенсивность;Значимость;Среднее время, если элемент не отказывает"));
  EXPECT_TRUE(lines.contains("Время t;Точно;Независимые пути;Моделирование"));
  const auto curve =
      std::find(lines.begin(), lines.end(), "Время t;Точно;Независимые пути;Моделирование");
  ASSERT_NE(curve, lines.end());
  const QStringList first = (curve + 1)->split(';');
  ASSERT_EQ(first.size(), 4);
  EXPECT_EQ(first.mid(0, 3), QStringList({"0", "1", "1"}));
  EXPECT_EQ(StrToFloat(first[3]), ShareBeyond(probe, 0));

  const QImage image(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(HasInk(image));

#ifdef _WIN32
  GTEST_SKIP() << "the PDF is rendered by pdftoppm (poppler-utils), a Linux program";
#endif
  QProcess pdftoppm;
  pdftoppm.start("pdftoppm", {"-png", "-r", "40", "-singlefile", pdf, dir.filePath("page")});
  ASSERT_TRUE(pdftoppm.waitForFinished(30000));
  EXPECT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
  const QImage page(dir.filePath("page.png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_TRUE(HasInk(page));
}

TEST_F(AnalysisWindowTest, AnUnwritableFileGivesAnErrorBox) {
#ifdef _WIN32
  GTEST_SKIP() << "Qt's file dialog on Windows takes no path in a missing folder, and under "
                  "Wine every folder of the Linux user is writable";
#endif
  std::vector<CapturedBox> boxes;
  EXPECT_TRUE(WithWindow(
      [&] { PressCtrlE(); },
      [&](Tform_analysis& w) { boxes = SaveAs(w, "/nonexistent-dir/analysis.csv").boxes; }));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith("Не удалось записать файл «/nonexistent-dir/analysis.csv»"));
}

// The type follows the extension: a name without one gets the first filter's, an
// unknown one is refused and nothing is written.
TEST_F(AnalysisWindowTest, TheFileTypeFollowsTheExtension) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::vector<CapturedBox> bare_boxes;
  std::vector<CapturedBox> gif_boxes;
  EXPECT_TRUE(WithWindow([&] { PressCtrlE(); },
                         [&](Tform_analysis& w) {
                           bare_boxes = SaveAs(w, dir.filePath("результаты")).boxes;
                           gif_boxes = SaveAs(w, dir.filePath("chart.gif")).boxes;
                         }));
  EXPECT_TRUE(bare_boxes.empty());
  QFile csv(dir.filePath("результаты.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_TRUE(csv.readAll().startsWith("Узел начала;"));
  ASSERT_EQ(gif_boxes.size(), 1u);
  EXPECT_EQ(gif_boxes[0].text, "Не удалось записать файл «" + dir.filePath("chart.gif") +
                                   "»: тип файла задаётся расширением .csv, .png или .pdf.");
  EXPECT_FALSE(QFile::exists(dir.filePath("chart.gif")));
}

TEST_F(AnalysisWindowTest, LeavesTheMainWindowsResultsAndChartAlone) {
  UseExtended();
  RunCalculation();
  const QStringList texts{form.text_Tc->text(), form.text_Tmin->text(), form.text_Tmax->text(),
                          form.text_Trep->text(), form.text_Kr->text()};
  const double tc = probe.Tc();
  const double tmax = probe.Tmax();
  const std::uint32_t random_state = random_source.state();
  std::vector<double> times(probe.trial_times(), probe.trial_times() + kMaxTrials);
  const PathTable paths = probe.paths();
  auto chart_points = [&] {
    std::vector<double> values;
    for (int s = 0; s < 2; ++s)
      for (int k = 0; k < form.bgChart->Series(s)->Count(); ++k) {
        values.push_back(form.bgChart->Series(s)->XValue(k));
        values.push_back(form.bgChart->Series(s)->YValue(k));
      }
    return values;
  };
  const std::vector<double> chart_before = chart_points();
  ASSERT_GT(chart_before.size(), 40u);

  EXPECT_TRUE(WithWindow([&] { PressCtrlE(); }, [](Tform_analysis&) {}));

  EXPECT_EQ((QStringList{form.text_Tc->text(), form.text_Tmin->text(), form.text_Tmax->text(),
                         form.text_Trep->text(), form.text_Kr->text()}),
            texts);
  EXPECT_EQ(probe.Tc(), tc);
  EXPECT_EQ(probe.Tmax(), tmax);
  EXPECT_EQ(random_source.state(), random_state);
  EXPECT_TRUE(std::equal(times.begin(), times.end(), probe.trial_times()));
  EXPECT_TRUE(probe.paths() == paths);
  EXPECT_EQ(chart_points(), chart_before);
  EXPECT_TRUE(connectivity == topology_extended);
}

// A draw of 32767 gives a negative interval, so a trial can end at a time <= 0: seed 98
// gives one in the 6000 trials on the extended network. The table and the chart show
// the share of trials beyond t = 0 as it is, 5999/6000, not 1.
TEST_F(AnalysisWindowTest, ATrialEndedAtANegativeTimeLowersTheShareAtZero) {
  UseExtended();
  random_source.seed(98);
  RunCalculation();
  ASSERT_EQ(probe.ntests(), 6000);
  ASSERT_EQ(ShareBeyond(probe, 0), 5999.0 / 6000);

  QString report;
  double chart_at_zero = -1;
  bool keys_sorted = false;
  EXPECT_TRUE(WithWindow([&] { PressCtrlE(); },
                         [&](Tform_analysis& w) {
                           QTest::mouseClick(w.btnCopy, Qt::LeftButton);
                           report = QApplication::clipboard()->text();
                           QCPGraph* run = nullptr;
                           for (int g = 0; g < w.chart_analysis->graphCount(); ++g)
                             if (w.chart_analysis->graph(g)->name() == "Моделирование")
                               run = w.chart_analysis->graph(g);
                           ASSERT_NE(run, nullptr);
                           const auto data = run->data();
                           keys_sorted =
                               std::is_sorted(data->begin(), data->end(),
                                              [](const QCPGraphData& a, const QCPGraphData& b) {
                                                return a.key < b.key;
                                              });
                           // A left step holds its value up to the next key.
                           for (const QCPGraphData& point : *data)
                             if (point.key <= 0) chart_at_zero = point.value;
                         }));
  const QStringList lines = report.split('\n');
  const auto curve =
      std::find(lines.begin(), lines.end(), "Время t\tТочно\tНезависимые пути\tМоделирование");
  ASSERT_NE(curve, lines.end());
  const QStringList first = (curve + 1)->split('\t');
  ASSERT_EQ(first.size(), 4);
  EXPECT_EQ(first[0], "0");
  EXPECT_EQ(StrToFloat(first[3]), 5999.0 / 6000);
  EXPECT_TRUE(keys_sorted);
  EXPECT_EQ(chart_at_zero, 5999.0 / 6000);
}

// Networks the run refuses: the complete graph (109,601 paths, 55 elements) gets every
// exact figure and no box, and the run's line says why there is no run.
TEST_F(AnalysisWindowTest, TheCompleteGraphGetsItsFiguresWithoutABox) {
  for (auto& row : connectivity) row.fill(1);
  std::vector<CapturedBox> boxes;
  QString summary;
  QString mc;
  QString mttf;
  int rows = 0;
  const bool opened = WithWindow([&] { boxes = CaptureBoxes([&] { PressCtrlE(); }); },
                                 [&](Tform_analysis& w) {
                                   summary = w.text_summary->text();
                                   mc = w.text_mc_tc->text();
                                   mttf = w.text_exact_mttf->text();
                                   rows = w.ImportanceTable->rowCount();
                                 });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(summary.contains(QStringLiteral("путей 109601, элементов 55")))
      << summary.toStdString();
  EXPECT_EQ(mc, QStringLiteral("моделирование не принимает сети такого размера (не более 144 путей "
                               "и 45 элементов)"));
  EXPECT_GT(StrToFloat(mttf), 1 / (node_rates[0] + node_rates[8] + link_rate));
  EXPECT_EQ(rows, 55);
}

// No walk from the start to the end: zeroes and a plain sentence, no box.
TEST_F(AnalysisWindowTest, NoWalkShowsZeroesAndSaysWhy) {
  connectivity = ConnMatrix{};
  connectivity[0][1] = connectivity[1][0] = 1;
  std::vector<CapturedBox> boxes;
  QString mttf;
  QString note;
  EXPECT_TRUE(WithWindow([&] { boxes = CaptureBoxes([&] { PressCtrlE(); }); },
                         [&](Tform_analysis& w) {
                           mttf = w.text_exact_mttf->text();
                           note = w.text_mc_note->text();
                         }));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(mttf, "0");
  EXPECT_TRUE(note.startsWith(QStringLiteral("Между узлами нет ни одного пути")))
      << note.toStdString();
}

// The terminals tab: the start always in the set, the two buttons for the usual sets,
// a box checked by a click; the figures those of the calculation.
TEST_F(AnalysisWindowTest, TheTerminalsTabFollowsItsCheckBoxes) {
  UseExtended();
  AnalysisInput input;
  input.matrix = topology_extended;
  std::copy(std::begin(node_rates), std::end(node_rates), input.rates);
  input.link_rate = link_rate;
  input.end = 8;
  auto expected = [&](NodeSet terminals, double at) {
    TerminalAnalysis out;
    AnalyseTerminals(input, terminals, at, {}, out);
    return out;
  };
  EXPECT_TRUE(
      WithWindow([&] { PressCtrlE(); },
                 [&](Tform_analysis& w) {
                   const int tab = w.analysis_tabs->indexOf(w.edit_terminal_time->parentWidget());
                   w.analysis_tabs->setCurrentIndex(tab);
                   EXPECT_EQ(w.analysis_tabs->tabText(tab), "Терминалы");
                   EXPECT_TRUE(w.terminal[0]->isChecked());
                   EXPECT_FALSE(w.terminal[0]->isEnabled());
                   EXPECT_TRUE(w.terminal[8]->isChecked());
                   EXPECT_FALSE(w.terminal[3]->isChecked());
                   const double at = StrToFloat(w.edit_terminal_time->text());
                   EXPECT_EQ(w.text_terminal_r->text(), FloatToStr(expected(0x101, at).r_at));

                   QTest::mouseClick(w.btn_terminals_all, Qt::LeftButton);
                   const TerminalAnalysis all = expected(0x3FF, at);
                   EXPECT_EQ(w.text_terminal_r->text(), FloatToStr(all.r_at));
                   EXPECT_EQ(w.text_terminal_mttf->text(), FloatToStr(all.mttf));
                   EXPECT_LT(all.mttf, expected(0x101, at).mttf);  // more to reach, sooner cut off

                   QTest::mouseClick(w.btn_terminals_ends, Qt::LeftButton);
                   QTest::mouseClick(w.terminal[3], Qt::LeftButton, {},
                                     QPoint(5, w.terminal[3]->height() / 2));
                   EXPECT_TRUE(w.terminal[3]->isChecked());
                   EXPECT_EQ(w.text_terminal_mttf->text(), FloatToStr(expected(0x109, at).mttf));
                   EXPECT_EQ(w.chart_terminals->graphCount(), 1);
                 }));
}

// A point of the heat map inside the cell of the pair, found as a user's pointer would.
QPoint CellCentre(const PairsHeatMap& map, int start, int end) {
  for (int y = 0; y < map.height(); y += 2)
    for (int x = 0; x < map.width(); x += 2) {
      int s = -1;
      int e = -1;
      if (map.CellAt({x, y}, s, e) && s == start && e == end) return {x + 6, y + 6};
    }
  return {-1, -1};
}

TEST_F(AnalysisWindowTest, TheAllPairsTabShowsEveryPairItsTooltipsCopyAndSave) {
  UseExtended();
  AnalysisInput input;
  input.matrix = topology_extended;
  std::copy(std::begin(node_rates), std::end(node_rates), input.rates);
  input.link_rate = link_rate;
  input.end = 8;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString png = dir.filePath("pairs.png");
  const QString pdf = dir.filePath("pairs.pdf");
  EXPECT_TRUE(WithWindow(
      [&] { PressCtrlE(); },
      [&](Tform_analysis& w) {
        PairsTab& tab = *w.pairs_tab;
        const int index = w.analysis_tabs->indexOf(&tab);
        EXPECT_EQ(w.analysis_tabs->tabText(index), "Все пары");
        EXPECT_FALSE(tab.calculated());  // nothing until shown
        QTabBar* bar = w.analysis_tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
        ASSERT_TRUE(tab.calculated());
        // t* by default the pair's exact mean, as the first tab shows it.
        EXPECT_EQ(AsShown(tab.edit_pairs_time->text()), w.text_exact_mttf->text());
        AllPairs expected;
        AnalyseAllPairs(input, StrToFloat(tab.edit_pairs_time->text()), {}, expected);
        EXPECT_EQ(tab.text_pairs_mean_r->text(), FloatToStr(expected.mean_r_at));
        EXPECT_EQ(tab.text_pairs_mean_mttf->text(), FloatToStr(expected.mean_mttf));
        EXPECT_TRUE(tab.text_pairs_weakest->text().startsWith(
            QStringLiteral("%1 → %2").arg(expected.weakest_start).arg(expected.weakest_end)));
        EXPECT_EQ(tab.pairs_table->rowCount(), 45);  // symmetric: each pair once

        tab.edit_pairs_time->setFocus();
        Type(tab.edit_pairs_time, "500");
        QTest::keyClick(tab.edit_pairs_time, Qt::Key_Return);
        AnalyseAllPairs(input, 500, {}, expected);
        EXPECT_EQ(tab.text_pairs_mean_r->text(), FloatToStr(expected.mean_r_at));

        const QPoint cell = CellCentre(*tab.pairs_view, 3, 5);
        ASSERT_GE(cell.x(), 0);
        QHelpEvent help(QEvent::ToolTip, cell, tab.pairs_view->mapToGlobal(cell));
        QApplication::sendEvent(tab.pairs_view, &help);
        EXPECT_TRUE(QToolTip::text().contains(FloatToStr(expected.pair[3][5].r_at)))
            << QToolTip::text().toStdString();
        EXPECT_TRUE(QToolTip::text().startsWith("Узлы 3 → 5"));
        QToolTip::hideText();

        QApplication::clipboard()->clear();
        QTest::mouseClick(w.btnCopy, Qt::LeftButton);
        const QStringList lines = QApplication::clipboard()->text().split('\n');
        EXPECT_TRUE(lines.contains(QStringLiteral("Все пары: время t*\t500")));
        EXPECT_TRUE(lines.contains(
            QStringLiteral("3\t5\t%1\t%2\t%3")
                .arg(expected.pair[3][5].element_count)
                .arg(FloatToStrF(expected.pair[3][5].r_at, TFloatFormat::ffGeneral, 17, 0))
                .arg(FloatToStrF(expected.pair[3][5].mttf, TFloatFormat::ffGeneral, 17, 0))));
        for (const QString& path : {png, pdf}) EXPECT_TRUE(SaveAs(w, path).boxes.empty());

        Type(tab.edit_pairs_time, "abc");
        std::vector<CapturedBox> boxes =
            CaptureBoxes([&] { QTest::keyClick(tab.edit_pairs_time, Qt::Key_Return); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.startsWith("'abc' is not a valid floating point value"));
        EXPECT_FALSE(tab.calculated());
        Type(tab.edit_pairs_time, "500");
      }));
  const QImage image(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(HasInk(image));
#ifdef _WIN32
  GTEST_SKIP() << "the PDF is rendered by pdftoppm (poppler-utils), a Linux program";
#endif
  QProcess pdftoppm;
  pdftoppm.start("pdftoppm", {"-png", "-r", "40", "-singlefile", pdf, dir.filePath("page")});
  ASSERT_TRUE(pdftoppm.waitForFinished(30000));
  EXPECT_EQ(pdftoppm.exitCode(), 0);
  EXPECT_TRUE(HasInk(QImage(dir.filePath("page.png"))));
}

}  // namespace

namespace {

// The window filled directly with a made-up analysis and run.
struct NoteCase {
  const char* name;
  double tc;
  double half_width;
  bool outside;
  bool chance;  // the remark that one run in twenty falls outside
  const char* tc_text;
};

void PrintTo(const NoteCase& c, std::ostream* os) {
  *os << c.name;
}

class AnalysisNoteTest : public testing::TestWithParam<NoteCase> {};

TEST_P(AnalysisNoteTest, SaysHowFarTcIsAndWhenChanceExplainsIt) {
  const NoteCase& c = GetParam();
  Tform_analysis window(nullptr);
  NetworkAnalysis analysis;
  analysis.start = 0;
  analysis.end = 1;
  analysis.item_count = 2;
  analysis.mttf = 1000;
  analysis.mttf_repair = 1500;
  RunFigures run;
  run.Tc = c.tc;
  run.interval.mean = c.tc;
  run.interval.half_width = c.half_width;
  run.ntests = 400;
  const std::vector<double> times(400, c.tc);
  run.times = times.data();
  run.element_choice = ElementChoice::kProportional;
  window.ShowAnalysis(analysis, &run);
  const QString note = window.text_mc_note->text();
  const double percent = std::fabs(100 * (c.tc - 1000) / 1000);
  EXPECT_TRUE(note.contains(QStringLiteral("%1 точного среднего времени без восстановления на %2 %")
                                .arg(c.tc < 1000 ? "меньше" : "больше")
                                .arg(FloatToStrF(percent, TFloatFormat::ffGeneral, 6, 0))))
      << note.toStdString();
  EXPECT_TRUE(note.contains("Среднее время сети — точное значение 1000"));
  EXPECT_EQ(note.contains("вне интервала"), c.outside);
  EXPECT_EQ(note.contains("один расчёт из двадцати"), c.chance);
  EXPECT_FALSE(note.contains("первым элементам списка"));  // the proportional choice
  EXPECT_EQ(window.text_mc_tc->text(), QString::fromUtf8(c.tc_text));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AnalysisNoteTest,
    testing::Values(NoteCase{"Inside", 1010.123456, 25.34, false, false,
                             "1010.12 ± 25, опытов 400"},
                    NoteCase{"JustOutside", 970, 25.5, true, true, "970 ± 26, опытов 400"},
                    NoteCase{"FarOutside", 1200, 0.03456, true, false, "1200 ± 0.035, опытов 400"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// With restoration in the run both exact curves are drawn and named; the curves reach
// as far as the run's.
TEST_F(AnalysisWindowTest, WithRestorationTheChartShowsBothExactCurves) {
  UseExtended();
  QTest::mouseClick(form.CheckBox1, Qt::LeftButton);  // restoration on
  Type(form.edit_ntests, "2000");
  RunCalculation();
  double last_time = 0;
  for (int i = 0; i < probe.ntests(); ++i) last_time = std::max(last_time, probe.trial_times()[i]);
  EXPECT_TRUE(WithWindow(
      [&] { PressCtrlE(); },
      [&](Tform_analysis& w) {
        QCustomPlot* chart = w.chart_analysis;
        QStringList names;
        for (int g = 0; g < chart->graphCount(); ++g) names << chart->graph(g)->name();
        EXPECT_EQ(names.value(0), "Точно, без восстановления");
        const int restored = static_cast<int>(names.indexOf("Точно, с восстановлением"));
        ASSERT_GE(restored, 0) << names.join(", ").toStdString();
        EXPECT_EQ(chart->legend->itemCount(), 4);
        // ∫R by the trapezoid rule on the drawn points, against the window's mean.
        auto& data = *chart->graph(restored)->data();
        double integral = 0;
        for (auto p = data.begin() + 1; p != data.end(); ++p)
          integral += 0.5 * (p->key - (p - 1)->key) * (p->value + (p - 1)->value);
        const double mean = StrToFloat(w.text_exact_mttf_repair->text().section(' ', 0, 0));
        EXPECT_NEAR(integral, mean, 0.01 * mean);
        // Every curve runs to where the run's does, and the axis as well.
        EXPECT_GE((data.end() - 1)->key, last_time);
        EXPECT_GE((chart->graph(0)->data()->end() - 1)->key, last_time);
        EXPECT_GE(chart->xAxis->range().upper, last_time);
        EXPECT_TRUE(w.text_mc_note->text().contains("точного среднего времени с восстановлением"));
      }));
}

TEST_F(AnalysisWindowTest, TheTableSaysItsTimeReadsWholeSortsByNumberAndTakesOneTab) {
  UseExtended();
  EXPECT_TRUE(WithWindow(
      [&] { PressCtrlE(); },
      [&](Tform_analysis& w) {
        QTableWidget* table = w.ImportanceTable;
        EXPECT_EQ(w.text_importance_time->text(),
                  "Значимость — при t = 5702.58 (точное среднее время без восстановления)");
        // The last header whole within the table's view.
        QHeaderView* header = table->horizontalHeader();
        const QString last = table->horizontalHeaderItem(3)->text();
        EXPECT_GE(header->sectionSize(3), header->fontMetrics().horizontalAdvance(last));
        EXPECT_LE(header->sectionViewportPosition(3) + header->sectionSize(3),
                  table->viewport()->width());
        // A click on a header sorts by the number.
        for (int column : {1, 2, 3}) {
          const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                          header->height() / 2);
          QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
          const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
          EXPECT_EQ(header->sortIndicatorSection(), column);
          for (int r = 1; r < table->rowCount(); ++r) {
            const double before = StrToFloat(table->item(r - 1, column)->text());
            const double here = StrToFloat(table->item(r, column)->text());
            EXPECT_TRUE(ascending ? before <= here : before >= here) << column << " row " << r;
          }
        }
        // Copy gives every digit, in its shortest form.
        QTest::mouseClick(w.btnCopy, Qt::LeftButton);
        EXPECT_TRUE(QApplication::clipboard()->text().contains("\t2E-7\t"));
        // The window fits the screen's free area.
        const QRect free = w.screen()->availableGeometry();
        EXPECT_LE(w.width(), free.width());
        EXPECT_LE(w.height(), free.height());
      }));
}

// One Tab into the importance table and one out of it; the arrows move inside.
TEST(AnalysisWindowKeys, OneTabIntoTheTableAndOneOut) {
  Tform_analysis w(nullptr);
  NetworkAnalysis analysis;
  analysis.item_count = 30;
  analysis.mttf = 1000;
  for (int k = 0; k < 30; ++k)
    analysis.items.push_back(ItemFigures{FailureItem{kNodeItem, k % 10, 0, 1e-4}, 0.5, 2000});
  w.ShowAnalysis(analysis, nullptr);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kWindowWaitMs));
  QTableWidget* table = w.ImportanceTable;
  table->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), table);
  table->setCurrentCell(0, 0);
  QTest::keyClick(table, Qt::Key_Down);
  EXPECT_EQ(table->currentRow(), 1);
  QTest::keyClick(table, Qt::Key_Right);
  EXPECT_EQ(table->currentColumn(), 1);
  QTest::keyClick(table, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), table);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), table);
  // A whole round of Tab passes through the table once.
  int in_table = 0;
  QStringList stops;
  for (int k = 0; k < 40; ++k) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    in_table += QApplication::focusWidget() == table;
    stops << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "-");
  }
  SCOPED_TRACE(stops.join(' ').toStdString());
  EXPECT_GE(in_table, 1);
  EXPECT_LE(in_table, 40 / 4);  // a round has four stops at least
}

// The window is not modal: the main window stays usable while it is shown, the window
// follows every store of the tables and every new run, and the command raises the one
// window and recomputes it.
TEST_F(AnalysisWindowTest, StaysOpenBesideTheMainWindowAndFollowsTheNetworkAndTheRuns) {
  Tform_analysis* w = OpenAnalysisWindow([&] { PressCtrlE(); });
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(w->text_summary->text(), "Узлы 0 → 8: путей 1, элементов 7 (узлов 4, связей 3)");
  EXPECT_EQ(w->chart_analysis->graphCount(), 2);

  // The topology switch of the main window, through the one store path.
  UseExtended();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->text_summary->text().contains("путей 18"); }));
  EXPECT_TRUE(w->isVisible());

  // A run in the main window: the window shows it.
  Type(form.edit_ntests, "500");
  RunCalculation();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->text_mc_tc->text().endsWith(", опытов 500"); }));
  EXPECT_EQ(w->chart_analysis->graphCount(), 5);

  // Any store (the scheme window's, an undo): the run is then another network's.
  NetworkTables tables = CurrentNetworkTables();
  tables.node_rates[4] = 3e-4;
  StoreNetworkTables(tables);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return w->text_mc_tc->text() == "нет расчёта для этой сети, узлов и интенсивностей";
  }));
  network_undo().stack.undo();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->text_mc_tc->text().endsWith(", опытов 500"); }));

  // The command again: the same window, recomputed with the fields as typed now.
  Type(form.edit_jend, "9");
  EXPECT_EQ(OpenAnalysisWindow([&] { ChooseFromMenu(); }), w);
  EXPECT_TRUE(w->text_summary->text().startsWith("Узлы 0 → 9"))
      << w->text_summary->text().toStdString() << " / " << form.edit_jend->text().toStdString();
  EXPECT_EQ(form.findChildren<Tform_analysis*>().size(), 1);
  EXPECT_TRUE(CloseAnalysisWindow(*w));

  // Closed, it does not follow; opened again it shows the network as it is.
  const QString extended = w->text_summary->text();
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton);  // back to the tree
  QApplication::processEvents();
  EXPECT_EQ(w->text_summary->text(), extended);
  EXPECT_EQ(OpenAnalysisWindow([&] { form.action_exact_analysis->trigger(); }), w);
  EXPECT_NE(w->text_summary->text(), extended);
  EXPECT_TRUE(CloseAnalysisWindow(*w));
}

// A refresh after a change that makes the fields unreadable, or that the user cancels,
// keeps the figures and says why.
TEST_F(AnalysisWindowTest, AFollowThatFailsOrIsCancelledSaysSo) {
  Tform_analysis* w = OpenAnalysisWindow([&] { PressCtrlE(); });
  ASSERT_NE(w, nullptr);
  Type(form.edit_jstart, "x");
  UseExtended();
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return w->text_mc_note->isVisible() && w->text_mc_note->text().startsWith("Анализ не обновлён");
  }));
  Type(form.edit_jstart, "0");

  // The complete graph, with the progress window at once, cancelled there: the watcher
  // runs at every pass of the event loop, so at the progress window's first events,
  // however short the calculation.
  struct ShownAtOnce {
    ShownAtOnce() { AnalysisProgress::SetShowAfterMs(0); }
    ~ShownAtOnce() { AnalysisProgress::SetShowAfterMs(AnalysisProgress::kShowAfterMs); }
  } shown_at_once;
  NetworkTables tables = CurrentNetworkTables();
  for (int a = 0; a < kNodeCount; ++a)
    for (int b = 0; b < kNodeCount; ++b) tables.connectivity[a][b] = a != b;
  bool cancelled = false;
  QTimer watcher;
  watcher.setInterval(0);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QProgressDialog*>(top); dialog && dialog->isVisible()) {
        auto* cancel = dialog->findChild<QPushButton*>();
        if (cancel == nullptr) continue;
        EXPECT_EQ(cancel->text(), "Отмена");
        QTest::mouseClick(cancel, Qt::LeftButton);
        cancelled = true;
        watcher.stop();
      }
  });
  watcher.start();
  StoreNetworkTables(tables);
  EXPECT_TRUE(QTest::qWaitFor([&] { return cancelled; }, kWindowWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->text_mc_note->text().contains("расчёт прерван"); }));
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(CloseAnalysisWindow(*w));
}

// A change while a dialog is up (a tab's own calculation shows its progress so) is
// taken in once the dialog has closed, not under it.
TEST_F(AnalysisWindowTest, AFollowWaitsForTheDialogThatIsUp) {
  Tform_analysis* w = OpenAnalysisWindow([&] { PressCtrlE(); });
  ASSERT_NE(w, nullptr);
  const QString tree = w->text_summary->text();
  QString under_the_box;
  QMessageBox box(QMessageBox::Information, "Velmarin", "…", QMessageBox::Ok, w);
  Answer answer([&] {
    if (QApplication::activeModalWidget() != &box) return false;
    UseExtended();  // through the store, while the box is up
    QTest::qWait(300);
    under_the_box = w->text_summary->text();
    box.accept();
    return true;
  });
  box.exec();
  EXPECT_EQ(under_the_box, tree);
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->text_summary->text().contains("путей 18"); }));
  EXPECT_TRUE(CloseAnalysisWindow(*w));
}
