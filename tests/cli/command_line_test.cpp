// The command line against the window: the same network, parameters and seed give the
// same texts; its exit codes; an output file is written only on success. The seed
// dialog with real keys.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

#include "app/mfUnit.h"
#include "model/network_file.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "tests/support/analysis_window.h"
#include "tests/support/answer.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/saved_network.h"
#include "tests/support/shown_figure.h"
#include "tests/support/window_wait.h"
#include "ui/analysis_window.h"
#include "ui/pairs_tab.h"
#include "ui/seed_window.h"

namespace {

// What one run of the program left behind. Velmarin() fills all three fields, so the -1 is seen
// only in an Outcome that never went through it. Both streams are decoded as UTF-8, which the
// Russian labels and messages compared below depend on.
struct Outcome {
  int code = -1;
  QString out;
  QString err;
};

// The built program with no display at all, in a locale whose decimal separator is
// "." as the tests' windows use it (or in `locale`).
Outcome Velmarin(const QStringList& arguments, const QString& locale = QStringLiteral("C.UTF-8")) {
  QProcess process;
  // The child starts from a copy of the test's own environment, so changes made here don't reach
  // the windows that the same test opens in this process.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.insert(QStringLiteral("LANG"), locale);
  // LC_ALL takes precedence over LANG and over each LC_* category. Without it an LC_NUMERIC
  // inherited from the developer's shell could still decide the separator.
  env.insert(QStringLiteral("LC_ALL"), locale);
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(VELMARIN_BINARY), arguments);
  // An ASSERT macro needs a function returning void, so a run longer than 60 seconds is only
  // recorded here. The caller goes on with whatever the process has left.
  EXPECT_TRUE(process.waitForFinished(60000));
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

// One setting of the main window and the seed to run it with. PrintTo makes a failure report show
// the case's name instead of the bytes of the struct.
struct WindowCase {
  const char* name;
  friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
  bool extended;
  int start, end, trials, intervals;
  bool restoration;
  double restoration_intensity;
  ElementChoice choice;
  std::uint32_t seed;
};

// The cases take in the ends of the ranges: seeds 0 and 4294967295, 20000 trials (the highest the
// program accepts) and 499 intervals. They also cover both topologies, both element choices,
// restoration on and off, and a pair that runs backwards from node 9 to node 0.
const WindowCase kWindowCases[] = {
    {"TreeDefaults", false, 0, 8, 6000, 20, false, 0.001, ElementChoice::kList, 1},
    {"ExtendedList", true, 0, 8, 6000, 20, false, 0.001, ElementChoice::kList, 4242},
    {"ExtendedProportional", true, 0, 8, 6000, 20, false, 0.001, ElementChoice::kProportional, 7},
    {"ExtendedRestorationClamped", true, 3, 9, 2500, 7, true, 0.02, ElementChoice::kProportional,
     4294967295u},
    {"ExtendedRestorationList", true, 9, 0, 20000, 499, true, 0.0003, ElementChoice::kList, 0},
};

// Each test writes its case to a file once, then gives that same file to the window and to the
// program, so the two can differ only in how they calculate or print. A fresh fixture, and with it
// a fresh directory, is made for every case.
class CommandLineTest : public ::testing::TestWithParam<WindowCase> {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test goes on to write into a
  // directory that was not created.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Builds the file from the program's global topology, node rates and link rate as they stand at
  // the call. The tests call it before they create a form and open the file, so what it stores is
  // not affected by what the window loads.
  QString WriteNetwork(const WindowCase& c) {
    NetworkFile file;
    file.connectivity = c.extended ? topology_extended : topology_base;
    for (int n = 0; n < kNodeCount; ++n) file.node_intensities[n] = node_rates[n];
    file.link_intensity = link_rate;
    // The seed is left out of the file, so the run's starting number has to come from --seed on
    // the command line and, for the window, from random_source.
    file.parameters = {c.start,      c.end,         c.trials,
                       c.intervals,  c.restoration, c.restoration_intensity,
                       std::nullopt, c.choice};
    const QString path = Path(QStringLiteral("%1.json").arg(QLatin1String(c.name)));
    // The local QFile flushes and closes when the function returns. The path therefore reaches the
    // caller only once the whole document is on disk for the other process to read.
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(WriteNetworkFile(file));
    return path;
  }

  SavedNetwork saved_;
  QTemporaryDir dir_;
};

TEST_P(CommandLineTest, RunGivesTheWindowsTextsForTheSameSeed) {
  const WindowCase& c = GetParam();
  const QString path = WriteNetwork(c);
  TForm1 form{nullptr};
  form.OpenNetwork(path);
  // The generator is shared by the whole process and moves on with every run, so it is set just
  // before the click. Anything that drew a number in between would shift the window's results away
  // from those of --seed.
  random_source.set_state(c.seed);
  QTest::mouseClick(form.btnModeling, Qt::LeftButton);
  // The five results as the program prints them, label and value divided by a tab. Searching for
  // them as one string also checks their order and that no other line stands between them.
  const QString window =
      QStringLiteral("Tc\t%1\nTmin\t%2\nTmax\t%3\nTrep\t%4\nKr\t%5\n")
          .arg(form.text_Tc->text(), form.text_Tmin->text(), form.text_Tmax->text(),
               form.text_Trep->text(), form.text_Kr->text());

  const Outcome run = Velmarin({"run", path, "--seed", QString::number(c.seed)});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  // The texts are compared as printed, not as numbers, so a difference in rounding or in the
  // number of digits fails as well.
  EXPECT_TRUE(run.out.contains(window)) << run.out.toStdString() << window.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("Начальное число\t%1\n").arg(c.seed)));
  EXPECT_TRUE(run.out.contains(ElementChoiceText(c.choice)));

  // The curve and the bars of the chart, every digit.
  const Outcome csv = Velmarin({"run", path, "--seed", QString::number(c.seed), "--format", "csv"});
  ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
  // Blank lines divide the CSV into four sections. The third holds the points of the curve and the
  // fourth the bars, each below a heading line that mid(1) drops.
  const QStringList sections = csv.out.split("\n\n");
  ASSERT_EQ(sections.size(), 4);
  const QStringList points = sections[2].split('\n').mid(1);
  const TChartSeries* curve = form.bgChart->Series(1);
  // The counts are compared first and fatally, because the loop below indexes the lines by the
  // positions of the chart's series.
  ASSERT_EQ(points.size(), curve->Count());
  for (int i = 0; i < curve->Count(); ++i) {
    // Exact equality of doubles is meant: the program has to print enough digits for the text to
    // convert back to the very value that the chart holds.
    EXPECT_EQ(points[i].section(';', 0, 0).toDouble(), curve->XValue(i)) << i;
    EXPECT_EQ(points[i].section(';', 1, 1).toDouble(), curve->YValue(i)) << i;
  }
  // The last section still carries the newline that ends the output. Without trimmed() the split
  // would give one empty line more and the count would not match.
  const QStringList bars = sections[3].trimmed().split('\n').mid(1);
  const TChartSeries* chart_bars = form.bgChart->Series(0);
  ASSERT_EQ(bars.size(), chart_bars->Count());
  for (int i = 0; i < chart_bars->Count(); ++i) {
    EXPECT_EQ(bars[i].section(';', 0, 0).toDouble(), chart_bars->XValue(i)) << i;
    EXPECT_EQ(bars[i].section(';', 1, 1).toDouble(), chart_bars->YValue(i)) << i;
    EXPECT_EQ(bars[i].section(';', 2, 2), chart_bars->Label(i)) << i;
  }
}

// The user's decimal separator, as the window reads it from the locale.
TEST_P(CommandLineTest, RunUsesTheLocalesDecimalSeparatorAsTheWindowDoes) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows program takes its separators from the user's regional settings, "
                  "not from LANG";
#endif
  const WindowCase& c = GetParam();
  const QString path = WriteNetwork(c);
  TForm1 form{nullptr};
  // The separator is a global of this process. It is set before the file is opened so that the
  // fields are filled with commas and are read back under the same rule when the button is
  // clicked.
  DecimalSeparator = QLatin1Char(',');
  form.OpenNetwork(path);  // the fields' texts with the separator
  random_source.set_state(c.seed);
  QTest::mouseClick(form.btnModeling, Qt::LeftButton);
  // Put back at once, since later tests in this process expect a point. No ASSERT stands between
  // the two assignments, so a failed check can't skip this one. The child process takes its
  // separator from the locale passed to it, not from this variable.
  DecimalSeparator = QLatin1Char('.');
  const Outcome run =
      Velmarin({"run", path, "--seed", QString::number(c.seed)}, QStringLiteral("ru_RU.UTF-8"));
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  // Makes sure that the comparison below is about the separator: a text without a comma would look
  // the same in both locales.
  EXPECT_TRUE(form.text_Tc->text().contains(','));
  // The newline in front ties the label to the start of a line, so a longer label that merely ends
  // in Tc can't match.
  EXPECT_TRUE(run.out.contains(QStringLiteral("\nTc\t%1\n").arg(form.text_Tc->text())))
      << run.out.toStdString();
}

// The figures of "Точный расчёт…" for the same network and nodes.
TEST_P(CommandLineTest, AnalyseGivesTheAnalysisWindowsFigures) {
  const WindowCase& c = GetParam();
  const QString path = WriteNetwork(c);
  TForm1 form{nullptr};
  form.OpenNetwork(path);
  QStringList shown;
  QStringList table;
  // The window is opened through the menu action, as a user would. Its texts are copied into shown
  // and table while it is open, and everything after CloseAnalysisWindow() works on those copies.
  Tform_analysis* window = OpenAnalysisWindow([&] { form.action_exact_analysis->trigger(); });
  ASSERT_NE(window, nullptr);
  shown << window->text_exact_mttf->text() << window->text_exact_mttf_repair->text()
        << window->text_paths_mttf->text();
  for (int r = 0; r < window->ImportanceTable->rowCount(); ++r) {
    // Each row of the table is joined with tabs, the form in which the program lists the elements,
    // so that whole rows can be compared at once.
    QStringList cells;
    for (int col = 0; col < 4; ++col) cells << window->ImportanceTable->item(r, col)->text();
    table << cells.join('\t');
  }
  EXPECT_TRUE(CloseAnalysisWindow(*window));
  ASSERT_EQ(shown.size(), 3);

  const Outcome analyse = Velmarin({"analyse", path});
  ASSERT_EQ(analyse.code, 0) << analyse.err.toStdString();
  const QStringList lines = analyse.out.split('\n');
  // Finds a line by its complete first column and returns all that follows the first tab. An
  // absent label gives "missing", which shows up in the failure message in place of an empty
  // string.
  const auto figure = [&](const char* name) {
    for (const QString& line : lines)
      if (line.section('\t', 0, 0) == QString::fromUtf8(name)) return line.section('\t', 1);
    return QStringLiteral("missing");
  };
  EXPECT_EQ(shown[0], AsShown(figure("Точное среднее время без отказов")));
  // The window puts two figures into one text: the mean time and, in brackets, the restoration
  // rate. The program prints them on two lines, so the expected text is put together from both.
  EXPECT_EQ(shown[1],
            QStringLiteral("%1 (интенсивность восстановления %2)")
                .arg(AsShown(figure("Точное среднее время без отказов с восстановлением")),
                     AsShown(figure("Интенсивность восстановления"))));
  EXPECT_EQ(shown[2], AsShown(figure("Среднее время по независимым путям")));
  const int header = static_cast<int>(lines.indexOf(
      QStringLiteral("Элемент\tИнтенсивность\tЗначимость\tСреднее время без отказов элемента")));
  // indexOf() gives -1 when the heading is absent. Stopping here keeps the next lines from
  // comparing rows taken from the top of the output.
  ASSERT_GT(header, 0);
  // The element rows follow the heading directly, and as many are taken as the window's table has.
  // If the output ends sooner, the list is shorter and the comparison fails.
  QStringList listed = lines.mid(header + 1, table.size());
  for (QString& line : listed) line = LineAsShown(line);
  EXPECT_EQ(listed, table);
}

// --terminals gives the terminals tab's figures for the same set (the start added) at
// the same t*: the pair's exact mean, as the tab proposes it.
TEST_P(CommandLineTest, AnalyseTerminalsGivesTheTerminalsTabsFigures) {
  const WindowCase& c = GetParam();
  const QString path = WriteNetwork(c);
  TForm1 form{nullptr};
  form.OpenNetwork(path);
  QString r;
  QString mttf;
  Tform_analysis* window = OpenAnalysisWindow([&] { form.action_exact_analysis->trigger(); });
  ASSERT_NE(window, nullptr);
  // The terminals tab is reached by its position, so this index has to follow any change in the
  // order of the tabs.
  window->analysis_tabs->setCurrentIndex(1);
  QTest::mouseClick(window->btn_terminals_ends, Qt::LeftButton);
  // Nodes 3 and 5 are added to the ends chosen by the button, but an end itself is not clicked
  // again. For the pair 3 to 9 only node 5 is clicked, while the program receives "9,3,5"; both
  // describe the set 3, 5, 9.
  for (const int node : {3, 5})
    if (node != c.start && node != c.end)
      QTest::mouseClick(window->terminal[node], Qt::LeftButton, {},
                        QPoint(5, window->terminal[node]->height() / 2));
  r = window->text_terminal_r->text();
  mttf = window->text_terminal_mttf->text();
  EXPECT_TRUE(CloseAnalysisWindow(*window));
  // Stops when the tab showed no result, so that an empty field is reported here and not as a
  // difference in the program's output.
  ASSERT_FALSE(r.isEmpty());

  // The start is left out of --terminals because the program adds it. For the pair 0 to 8 the list
  // is "8,3,5" and the set is 0, 3, 5, 8.
  const Outcome analyse = Velmarin(
      {"analyse", path, "--terminals", QStringLiteral("%1,3,5").arg(c.end), "--format", "csv"});
  ASSERT_EQ(analyse.code, 0) << analyse.err.toStdString();
  const QStringList lines = analyse.out.split('\n');
  const auto figure = [&](const char* name) {
    for (const QString& line : lines)
      if (line.section(';', 0, 0) == QString::fromUtf8(name)) return line.section(';', 1);
    return QStringLiteral("missing");
  };
  // The CSV figures are compared with the tab's texts as they are, whereas the tab-separated
  // figures of the test above go through AsShown() first.
  EXPECT_EQ(figure("Вероятность, что все терминалы достижимы в момент t*"), r);
  EXPECT_EQ(figure("Среднее время до отсечения первого терминала"), mttf);
}

// --pairs gives the pairs tab's table and averages at the same t*.
TEST_P(CommandLineTest, AnalysePairsGivesThePairsTabsFigures) {
  const WindowCase& c = GetParam();
  const QString path = WriteNetwork(c);
  TForm1 form{nullptr};
  form.OpenNetwork(path);
  QString mean_r;
  std::map<QString, QStringList> rows;  // "s e" -> elements, R(t*), mean
  Tform_analysis* window = OpenAnalysisWindow([&] { form.action_exact_analysis->trigger(); });
  ASSERT_NE(window, nullptr);
  window->analysis_tabs->setCurrentWidget(window->pairs_tab);
  QTableWidget* table = window->pairs_tab->pairs_table;
  // Calculated when first shown.
  ASSERT_TRUE(QTest::qWaitFor([&] { return table->rowCount() > 0; }, kWindowWaitMs));
  mean_r = window->pairs_tab->text_pairs_mean_r->text();
  for (int r = 0; r < table->rowCount(); ++r) {
    // The first cell reads as node, arrow, node with spaces between, so items 0 and 2 are the
    // nodes and item 1 is the direction.
    const QStringList pair = table->item(r, 0)->text().split(' ');
    const QStringList figures{table->item(r, 1)->text(), table->item(r, 2)->text(),
                              table->item(r, 3)->text()};
    rows[pair[0] + ' ' + pair[2]] = figures;
    // A row with a two-way arrow stands for both directions, while the program prints one line for
    // each. "0 ↔ 8" is therefore stored under "0 8" and again under "8 0".
    if (pair[1] == QStringLiteral("↔")) rows[pair[2] + ' ' + pair[0]] = figures;
  }
  EXPECT_TRUE(CloseAnalysisWindow(*window));
  // Ten nodes give 10 * 9 = 90 ordered pairs of different nodes, so every direction has to be
  // covered by some row of the table, whether one-way or two-way.
  ASSERT_EQ(rows.size(), 90u);

  const Outcome analyse = Velmarin({"analyse", path, "--pairs", "--format", "csv"});
  ASSERT_EQ(analyse.code, 0) << analyse.err.toStdString();
  const QStringList lines = analyse.out.split('\n');
  const int header = static_cast<int>(lines.indexOf(
      QStringLiteral("Начало;Конец;Элементов;Вероятность в момент t*;Среднее время до разрыва")));
  ASSERT_GT(header, 0);
  EXPECT_TRUE(lines.contains(QStringLiteral("Средняя вероятность связи в момент t*;") + mean_r));
  for (int k = 0; k < 90; ++k) {
    // The first two cells are the start and the end and form the key; the other three are the
    // figures. A pair that the table didn't have gives an empty list from the map and so fails the
    // comparison.
    const QStringList cells = lines[header + 1 + k].split(';');
    ASSERT_EQ(cells.size(), 5);
    EXPECT_EQ(cells.mid(2), rows[cells[0] + ' ' + cells[1]]) << cells.join(';').toStdString();
  }
}

// The case's name becomes part of the test's name, so it has to be unique within the table and
// made of ASCII letters and digits only.
INSTANTIATE_TEST_SUITE_P(Networks, CommandLineTest, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExitCase {
  const char* name;
  friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }
  QStringList arguments;  // "NET" stands for a good network file, "BAD" for a refused one
  int code;
  const char* message;  // the first line on standard error
};

// The codes fall into groups: 0 for success, 2 for a command line that can't be used, 3 for a
// network file that can't be opened or is refused, and 4 for a calculation that fails. An empty
// message means that standard error is not checked.
const ExitCase kExitCases[] = {
    {"Help", {"--help"}, 0, ""},
    {"Version", {"--version"}, 0, ""},
    {"UnknownOption", {"run", "NET", "--fast"}, 2, "velmarin: неизвестный параметр: --fast"},
    {"NoFile", {"run"}, 2, "velmarin: не задан файл сети"},
    {"TrialsText",
     {"run", "NET", "--trials", "abc"},
     2,
     "velmarin: 'abc' is not a valid integer value."},
    {"TooManyTrials",
     {"run", "NET", "--trials", "20001"},
     2,
     "velmarin: Недопустимое количество опытов '20001': допустимо не более 20000."},
    {"SeedOutOfRange",
     {"run", "NET", "--seed", "-1"},
     2,
     "velmarin: Недопустимое начальное число '-1': допустимо от 0 до 4294967295."},
    {"BadChoice",
     {"run", "NET", "--choice", "walk"},
     2,
     "velmarin: --choice walk: ожидается list или proportional"},
    {"BadTerminals",
     {"analyse", "NET", "--terminals", "3,10"},
     2,
     "velmarin: --terminals 3,10: ожидаются номера узлов 0-9 через запятую"},
    {"PairsForSweep",
     {"sweep", "NET", "--pairs", "--vary", "trials=1:2:2"},
     2,
     "velmarin: --pairs: только для analyse"},
    {"TerminalsForRun",
     {"run", "NET", "--terminals", "3"},
     2,
     "velmarin: --terminals: только для analyse"},
    {"BadVary",
     {"sweep", "NET", "--vary", "trials=1:2"},
     2,
     "velmarin: --vary trials=1:2: ожидается KEY=FROM:TO:STEPS[:log]"},
    {"MissingFile",
     {"run", "DIR/none.json"},
     3,
     "velmarin: Не удалось открыть сеть из файла \"DIR/none.json\": MISSING"},
    {"RefusedFile",
     {"analyse", "BAD"},
     3,
     "velmarin: Не удалось открыть сеть из файла \"BAD\": version: ожидается 1."},
    {"NoIntervals",
     {"run", "NET", "--intervals", "0"},
     4,
     "velmarin: Floating point division by zero."},
};

class ExitCodeTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitCodeTest, NamesTheProblemAndLeavesTheOutputFileAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  NetworkFile good;
  good.connectivity = topology_extended;
  good.parameters = {0, 8, 300, 20, false, 0.001, 5u, ElementChoice::kList};
  const QString net = dir.filePath("net.json");
  const QString bad = dir.filePath("bad.json");
  {
    // These files live in a block of their own so that they are flushed and closed before the
    // program starts and reads or replaces them.
    QFile f(net);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(WriteNetworkFile(good));
    QFile b(bad);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // The refused file differs from the good one in its version alone. The replacement depends on
    // the writer's exact spelling, with one space after the colon; if that changed, the file would
    // stay valid and the case would no longer end with code 3.
    b.write(WriteNetworkFile(good).replace("\"version\": 1", "\"version\": 2"));
    QFile old(dir.filePath("out.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  // Opening a file that doesn't exist is a way to get the system's own wording, which depends on
  // the platform and so can't be written into the table.
  QFile none(dir.filePath("none.json"));
  EXPECT_FALSE(none.open(QIODevice::ReadOnly));
  QString missing = none.errorString();        // the system's words for a missing file
  if (!missing.endsWith('.')) missing += '.';  // as a sentence of the box, one period
  // Applied to the arguments and to the expected message alike, so that both name the same paths
  // in the temporary directory.
  const auto expand = [&](QString s) {
    return s.replace("NET", net)
        .replace("BAD", bad)
        .replace("DIR", dir.path())
        .replace("MISSING", missing);
  };
  QStringList arguments;
  for (const QString& a : GetParam().arguments) arguments << expand(a);
  // Commands of a single argument (--help, --version and run without a file) are started as they
  // are. All others get --output aimed at the existing file, which a failed run must leave as it
  // was.
  if (arguments.size() > 1) arguments << "--output" << dir.filePath("out.txt");
  const Outcome outcome = Velmarin(arguments);
  EXPECT_EQ(outcome.code, GetParam().code) << outcome.err.toStdString();
  const QString message = expand(QString::fromUtf8(GetParam().message));
  if (!message.isEmpty()) {
    // Only the first line is compared; the program may write more below it.
    EXPECT_EQ(outcome.err.section('\n', 0, 0), message);
  }
  QFile old(dir.filePath("out.txt"));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old"));
}

INSTANTIATE_TEST_SUITE_P(Commands, ExitCodeTest, ::testing::ValuesIn(kExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineOutput, SuccessReplacesTheFileAndASweepGivesOneLinePerPoint) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  NetworkFile good;
  good.connectivity = topology_extended;
  for (int n = 0; n < kNodeCount; ++n) good.node_intensities[n] = node_rates[n];
  good.link_intensity = link_rate;
  // The seed is stored in the file this time, and neither command below gets --seed, so both take
  // 9 from here.
  good.parameters = {0, 8, 400, 20, false, 0.001, 9u, ElementChoice::kList};
  const QString net = dir.filePath("net.json");
  QFile f(net);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(WriteNetworkFile(good));
  // The object stays alive to the end of the test, so it has to be closed by hand before the
  // program reads the file.
  f.close();
  const QString out = dir.filePath("sweep.csv");
  // Two --vary options combine into a grid: trials 100, 200, 300, 400 and link rates 1e-7, 1e-6,
  // 1e-5, evenly spaced on a log scale. That makes 4 * 3 = 12 points and, with the heading, the 13
  // lines checked below.
  const Outcome sweep =
      Velmarin({"sweep", net, "--vary", "trials=100:400:4", "--vary",
                "link_intensity=1e-7:1e-5:3:log", "--format", "csv", "--output", out});
  ASSERT_EQ(sweep.code, 0) << sweep.err.toStdString();
  EXPECT_TRUE(sweep.err.isEmpty());  // no progress line: standard error is no terminal
  QFile csv(out);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(csv.readAll()).trimmed().split('\n');
  ASSERT_EQ(lines.size(), 13);
  EXPECT_EQ(lines[0], "trials;link_intensity;seed;Tc;Tmin;Tmax;Trep;Kr");
  EXPECT_TRUE(lines[1].startsWith("100;1E-7;9;"));
  EXPECT_TRUE(lines[12].startsWith("400;1E-5;9;"));

  // The last point is the run of its parameters.
  good.parameters.trials = 400;
  good.link_intensity = 1e-5;
  // Opening for writing only empties the file first, so nothing of the earlier document is left
  // behind the new one.
  f.open(QIODevice::WriteOnly);
  f.write(WriteNetworkFile(good));
  f.close();
  const Outcome run = Velmarin({"run", net, "--format", "csv"});
  ASSERT_EQ(run.code, 0);
  // The second section of the run's CSV holds the results, one "label;value" per line. Its values
  // joined with semicolons have the form of a sweep line from the fourth column on, after trials,
  // link_intensity and seed.
  const QString results = run.out.section("\n\n", 1, 1);
  QStringList texts;
  for (const QString& line : results.split('\n').mid(1)) texts << line.section(';', 1);
  EXPECT_EQ(lines[12].section(';', 3), texts.join(';'));
}

// On a terminal a sweep that takes more than a second shows how far it has come; the
// terminal is a pseudo-terminal of script(1).
TEST(CommandLineOutput, SweepOnATerminalShowsItsProgress) {
#ifdef _WIN32
  GTEST_SKIP() << "the terminal is a pseudo-terminal of script(1), a Linux program";
#endif
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  NetworkFile good;
  good.connectivity = topology_extended;
  for (int n = 0; n < kNodeCount; ++n) good.node_intensities[n] = node_rates[n];
  good.link_intensity = link_rate;
  good.parameters = {0, 8, 20000, 20, true, 0.001, 3u, ElementChoice::kList};
  QFile f(dir.filePath("net.json"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(WriteNetworkFile(good));
  f.close();
  const QString command =
      QStringLiteral("'%1' sweep '%2' --vary trials=20000:20000:200 --output '%3'")
          .arg(QStringLiteral(VELMARIN_BINARY), f.fileName(), dir.filePath("out.txt"));
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  env.insert(QStringLiteral("VELMARIN_PROGRESS_AFTER_MS"), QStringLiteral("0"));  // not the clock
  process.setProcessEnvironment(env);
  process.start(QStringLiteral("script"), {"-qec", command, "/dev/null"});
  ASSERT_TRUE(process.waitForFinished(300000));
  EXPECT_EQ(process.exitCode(), 0);
  const QString terminal = QString::fromUtf8(process.readAllStandardOutput());
  EXPECT_TRUE(terminal.contains(QStringLiteral("\rточка 200 из 200\r\n")))
      << terminal.toStdString();
  QFile out(dir.filePath("out.txt"));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll().count('\n'), 201);
}

// "Начальное число…" with real keys: a set state is where the next run starts.
TEST(SeedWindow, SetStateStartsTheNextRunAndABadTextGivesTheConversionBox) {
  SavedNetwork saved;
  TForm1 form{nullptr};
  form.show();
  // Key events go to the active window, so the test waits for the form before it opens the dialog
  // from it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // Prepares the keystrokes for a dialog that isn't open yet. The inner function returns false
  // while the dialog can't be found or seen, and true once the text and Return have been sent.
  const auto answer = [&form](const char* text) {
    return std::make_unique<Answer>([&form, text] {
      auto* window = form.findChild<Tform_seed*>(QStringLiteral("form_seed"));
      if (!window || !window->isVisible()) return false;
      QTest::mouseClick(window->radio_seed_set, Qt::LeftButton);
      // Selecting the old number first makes the typed text replace it; otherwise the digits would
      // be added to it.
      window->edit_seed->selectAll();
      QTest::keyClicks(window->edit_seed, QString::fromLatin1(text));
      QTest::keyClick(window->edit_seed, Qt::Key_Return);
      return true;
    });
  };
  // Kept in a variable and created before trigger(), because the dialog is answered while
  // trigger() is still running.
  const auto first_answer = answer("123456");
  form.action_seed->trigger();
  EXPECT_EQ(random_source.state(), 123456u);
  QTest::mouseClick(form.btnModeling, Qt::LeftButton);
  const QString first = form.text_Tc->text();
  // The first run has moved the generator on. Setting it back to the typed number and getting the
  // same Tc shows that the first run really began from 123456.
  random_source.set_state(123456);
  QTest::mouseClick(form.btnModeling, Qt::LeftButton);
  EXPECT_EQ(form.text_Tc->text(), first);

  const std::uint32_t before = random_source.state();
  const std::vector<CapturedBox> boxes = CaptureBoxes([&] {
    const auto bad_answer = answer("12x");
    // If the dialog is still open 400 ms later, it is closed from here, so that trigger() can
    // return after a text that was refused.
    QTimer::singleShot(400, [&form] {
      if (auto* window = form.findChild<Tform_seed*>(QStringLiteral("form_seed"))) window->Close();
    });
    form.action_seed->trigger();
  });
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'12x' is not a valid integer value.");
  // A text that can't be converted leaves the generator where it was, so the next run is not
  // affected by the failed attempt.
  EXPECT_EQ(random_source.state(), before);
}

}  // namespace
