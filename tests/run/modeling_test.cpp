// The Calculate command driven through the window: the curve of independent
// parallel paths, the bars sampling it with their labels, and the way out on errors.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QTest>
#include <cmath>
#include <vector>

#include "app/mfUnit.h"
#include "calc/path_intensities.h"
#include "model/network.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/printers.h"
#include "tests/support/probe.h"
#include "tests/support/saved_network.h"
#include "tests/support/seeded_form.h"
#include "tests/support/typing.h"
#include "tests/support/window_wait.h"

namespace {

struct Point {
  double x;
  double y;
  QString label;
};

// Copies the values out, so a snapshot taken before a run can be compared with the series after
// it.
std::vector<Point> PointsOf(const TChartSeries* series) {
  std::vector<Point> points;
  for (int i = 0; i < series->Count(); ++i)
    points.push_back({series->XValue(i), series->YValue(i), series->Label(i)});
  return points;
}

// Exact comparison without tolerance: it serves to show that points were left untouched, not that
// they were computed alike.
bool operator==(const Point& a, const Point& b) {
  return a.x == b.x && a.y == b.y && a.label == b.label;
}

// The intensities of the table's paths, as the core forms them.
std::vector<double> PathIntensities(const PathTable& paths) {
  // The buffer has room for every table row; only the first count entries are filled and returned.
  // The leading :: in the call below is needed because this wrapper has the same name and would
  // hide the core's function.
  double lambdas[kPathRows];
  const int count = ::PathIntensities(paths, node_rates, link_rate, lambdas);
  return {lambdas, lambdas + count};
}

// 1 - prod(1 - e^(-lambda t scale)): some path still whole at time t.
double Reliability(const std::vector<double>& lambdas, double t, double scale) {
  // At t = 0 each factor is 0 and the result exactly 1. With no paths the product stays 1 and the
  // result is 0. Two paths that each survive with probability 0.5 give 1 - 0.5 * 0.5 = 0.75.
  double failed = 1;
  for (double lambda : lambdas) failed *= 1 - std::exp(-lambda * t * scale);
  return 1 - failed;
}

class ModelingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The topology outlives the form, and some tests switch it through CheckBox2, so it is set
    // both before and after each test. The fixed seed makes the trials repeatable.
    SelectTopology(false);
    form.show();
    random_source.seed(12345);
  }
  void TearDown() override { SelectTopology(false); }

  void Parameters(const QString& ntests, const QString& nbars) {
    TypeInto(form.edit_ntests, ntests);
    TypeInto(form.edit_nbars, nbars);
  }
  std::vector<CapturedBox> Calculate() {
    return CaptureBoxes([&] { QTest::mouseClick(form.btnModeling, Qt::LeftButton); });
  }
  void CalculateWithoutError() {
    const auto boxes = Calculate();
    // A failed ASSERT leaves only this helper, and the calling test goes on. boxes[0] is read only
    // when the assertion fails, that is, when there is a box.
    ASSERT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
  }

  std::vector<Point> Bars() const { return PointsOf(form.bgChart->Series(0)); }
  std::vector<Point> Line() const { return PointsOf(form.bgChart->Series(1)); }
  std::vector<QString> Results() const {
    std::vector<QString> texts;
    for (const TStaticText* result :
         {form.text_Tc, form.text_Tmin, form.text_Tmax, form.text_Trep, form.text_Kr})
      texts.push_back(result->Text());
    return texts;
  }
  // Tmax comes from the trials, so this step, and all that is built on it, is meaningful only
  // after a run.
  double BarStep() { return state.Tmax() / state.nbars(); }
  // The curve's times: from 0 in fifths of a bar step, accumulated, below Tmax.
  std::vector<double> SampleTimes() {
    // The time is accumulated in the same way as the curve's because the x values are compared
    // exactly; computing j * 0.2 * BarStep() could differ in the last bits and even change the
    // number of samples. With Tmax 100 and 20 bars the step is 5 and the times are 0, 1, 2 and so
    // on.
    std::vector<double> times;
    for (double t = 0; t < state.Tmax(); t = t + 0.2 * BarStep()) times.push_back(t);
    return times;
  }
  // The line at x = t (5t with restoration) for each sample time.
  void ExpectLine(const std::vector<double>& lambdas, bool repair) {
    const std::vector<double> times = SampleTimes();
    const std::vector<Point> line = Line();
    // Stops here on a mismatch, so the loop never indexes times beyond its end.
    ASSERT_EQ(line.size(), times.size());
    for (std::size_t j = 0; j < line.size(); ++j) {
      // With restoration a sample at t is drawn at 5t, while its height is still taken at t, with
      // the intensities scaled by 0.97.
      EXPECT_EQ(line[j].x, repair ? 5 * times[j] : times[j]) << "point " << j;
      EXPECT_NEAR(line[j].y, Reliability(lambdas, times[j], repair ? 0.97 : 1.0), 1e-12)
          << "point " << j;
      EXPECT_EQ(line[j].label, "");
    }
  }
  // Bar k at the accumulated k bar steps, labelled with its share of the trials.
  void ExpectBars(const std::vector<double>& heights, double bar_sum) {
    // heights may hold one entry more than there are bars; the surplus one is not compared with a
    // bar but is already counted in bar_sum.
    const std::vector<Point> bars = Bars();
    ASSERT_EQ(bars.size(), static_cast<std::size_t>(state.nbars()));
    double x = 0;
    for (std::size_t k = 0; k < bars.size(); ++k) {
      EXPECT_EQ(bars[k].x, x) << "bar " << k;
      EXPECT_EQ(bars[k].y, heights[k]) << "bar " << k;
      EXPECT_EQ(state.bar_values()[k], heights[k]) << "bar " << k;
      // The share is truncated, not rounded: 500 trials and a bar_sum of 3 label a bar of height 1
      // with 166. The labels can therefore add up to less than the number of trials.
      EXPECT_EQ(bars[k].label, IntToStr(Trunc(state.ntests() * heights[k] / bar_sum)))
          << "bar " << k;
      x = x + BarStep();
    }
  }
  // Without restoration the bars are the line's every fifth point; the sum of
  // the heights takes the extra sample too.
  void ExpectBarsOnTheLine() {
    const std::vector<Point> line = Line();
    std::vector<double> heights;
    double bar_sum = 0;
    // With 20 bars the line has 100 or 101 points. Point 100, if present, is a multiple of five
    // too, so it adds a 21st height to the sum.
    for (std::size_t j = 0; j < line.size(); j += 5) {
      heights.push_back(line[j].y);
      bar_sum += line[j].y;
    }
    ExpectBars(heights, bar_sum);
  }

  // Declared before state, which is built from it: members are initialized in order of
  // declaration.
  SeededForm1 form;
  TForm1Probe state{form};
};

TEST_F(ModelingTest, SinglePathLineIsItsSurvivalAndBarsSampleIt) {
  Parameters("500", "20");
  CalculateWithoutError();
  const double lambda =
      node_rates[0] + node_rates[1] + node_rates[2] + node_rates[8] + 3 * link_rate;
  // The vectors are compared exactly, so the expected intensity has to round to the same double as
  // the core's sum.
  ASSERT_EQ(PathIntensities(state.paths()), std::vector<double>{lambda}) << "one path 0 1 2 8";
  ASSERT_GT(state.Tmax(), 0);

  const std::vector<double> times = SampleTimes();
  const std::vector<Point> line = Line();
  ASSERT_EQ(line.size(), times.size());
  for (std::size_t j = 0; j < line.size(); ++j) {
    EXPECT_EQ(line[j].x, times[j]);
    // The curve is formed as 1 - (1 - e^(-x)), which rounds near 1; hence an absolute tolerance of
    // a few units in the last place of 1 rather than equality.
    EXPECT_NEAR(line[j].y, std::exp(-lambda * times[j]), 1e-15) << "point " << j;
  }
  ASSERT_FALSE(Bars().empty());
  EXPECT_EQ(Bars()[0].x, 0);
  EXPECT_EQ(Bars()[0].y, 1);
  ExpectBarsOnTheLine();

  EXPECT_EQ(form.bgChart->BottomAxis()->Maximum(), state.Tmax());
  EXPECT_EQ(form.text_Tmax->Text(), FloatToStr(state.Tmax()));
  EXPECT_TRUE(form.btnModeling->isEnabled());
}

TEST_F(ModelingTest, ExtendedNetworkHasOneIntensityPerPath) {
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
  Parameters("300", "20");
  CalculateWithoutError();
  const std::vector<double> lambdas = PathIntensities(state.paths());
  ASSERT_EQ(lambdas.size(), 18u);
  // Ten nodes fill the whole row and leave no -1 to end it. A sum that looked only for -1 would
  // run on into the next row, which begins with node 0 again.
  const PathRow full_row = {0, 7, 6, 1, 2, 3, 4, 5, 9, 8};
  int full = -1;
  for (int r = 0; r < 18; ++r)
    if (state.paths()[r] == full_row) full = r;
  ASSERT_GE(full, 0) << "the ten-node path is in the table";
  // Keeps full + 1 among the 18 used rows, so that the row after it really holds a path.
  ASSERT_LT(full, 17);
  ASSERT_EQ(state.paths()[full + 1][0], 0) << "the next row starts at node 0 again";
  double all_nodes = 0;
  for (double rate : node_rates) all_nodes += rate;
  // Ten nodes are joined by nine links; anything added from the following row would make the
  // intensity larger.
  EXPECT_DOUBLE_EQ(lambdas[full], all_nodes + 9 * link_rate);

  ExpectLine(lambdas, false);
  ExpectBarsOnTheLine();
}

TEST_F(ModelingTest, OneBarAtZeroWithAllTheTrials) {
  Parameters("500", "1");
  CalculateWithoutError();
  const std::vector<Point> bars = Bars();
  const std::vector<Point> line = Line();
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].x, 0);
  EXPECT_EQ(bars[0].y, 1);
  // The step equals Tmax, so the samples lie at 0, 0.2, 0.4, 0.6 and 0.8 of it. The next
  // accumulated time is Tmax up to rounding and counts as a sixth sample only if it falls just
  // below.
  ASSERT_TRUE(line.size() == 5 || line.size() == 6) << line.size();
  // A sixth sample draws no bar but lowers the label: at a height of 0.002 it makes 500 / 1.002,
  // truncated to 499, instead of 500.
  const double bar_sum = line.size() == 6 ? 1 + line[5].y : 1;
  EXPECT_EQ(bars[0].label, IntToStr(Trunc(500 / bar_sum)));
}

TEST_F(ModelingTest, RestorationStretchesTheLineFivefoldAndBarsStayOnIt) {
  QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
  Parameters("300", "20");
  CalculateWithoutError();
  const std::vector<double> lambdas = PathIntensities(state.paths());
  ExpectLine(lambdas, true);

  const std::vector<Point> line = Line();
  // With 20 bars the last regular sample is number 99, at 0.99 Tmax, and is drawn at 4.95 Tmax. An
  // extra sample would come closer to 5 Tmax, but not reach it, as samples stay below Tmax.
  EXPECT_GT(line.back().x, 4.5 * state.Tmax()) << "the line ends near 5 Tmax";
  EXPECT_LT(line.back().x, 5 * state.Tmax());

  const std::vector<double> times = SampleTimes();
  std::vector<double> heights;
  double bar_sum = 0;
  // Bar k uses sample 5k but takes its height at a fifth of that time, which is the time of sample
  // k; the line draws sample k at five times its time. Both meet: with Tmax 100, bar 3 stands at x
  // = 15 with the height for t = 3, and so does line point 3.
  for (std::size_t j = 0; j < times.size(); j += 5) {
    heights.push_back(1 - [&] {
      double q = 1;
      for (double lambda : lambdas) q *= 1 - std::exp(-lambda * times[j] * 0.2 * 0.97);
      return q;
    }());
    bar_sum += heights.back();
  }
  const std::vector<Point> bars = Bars();
  ASSERT_EQ(bars.size(), 20u);
  for (std::size_t k = 0; k < bars.size(); ++k) {
    EXPECT_NEAR(bars[k].y, heights[k], 1e-12) << "bar " << k;
    // The two x values come from different sums, k whole steps against k fifths times five, so
    // they agree only up to rounding.
    EXPECT_NEAR(bars[k].x, line[k].x, 1e-9 * state.Tmax()) << "bar " << k << " on line point " << k;
    EXPECT_NEAR(bars[k].y, line[k].y, 1e-9) << "bar " << k << " on line point " << k;
    EXPECT_EQ(bars[k].label, IntToStr(Trunc(300 * bars[k].y / bar_sum)));
  }
}

TEST_F(ModelingTest, SecondRunReplacesTheFirstRunsPoints) {
  Parameters("300", "20");
  CalculateWithoutError();
  CalculateWithoutError();
  // The random source is not reseeded between the runs, so the expected points come from the
  // second run's Tmax; points kept from the first would break the sizes.
  ExpectLine(PathIntensities(state.paths()), false);
  ExpectBarsOnTheLine();
  EXPECT_EQ(form.bgChart->BottomAxis()->Maximum(), state.Tmax());
  // Marks and arrows are chart items apart from the series' points; without their removal there
  // would be 80.
  EXPECT_EQ(form.bgChart->itemCount(), 2 * 20) << "one mark and one arrow per bar";
}

class ModelingExtraSampleTest : public ModelingTest, public ::testing::WithParamInterface<int> {};

// Whether sample 5 nbars still falls below Tmax depends on the rounding of the
// accumulated time; both happen within a few runs.
TEST_P(ModelingExtraSampleTest, ExtraSampleCountsIntoTheLabelsAndIsNotDrawn) {
  const int nbars = GetParam();
  Parameters("200", IntToStr(nbars));
  bool seen[2] = {false, false};
  for (int seed = 1; seed <= 40 && !(seen[0] && seen[1]); ++seed) {
    random_source.seed(static_cast<std::uint32_t>(seed));
    // Slot nbars lies just behind the drawn bars. A height is never negative, so -1 survives only
    // if the run did not write there, and it is set again before each run because an earlier one
    // may have.
    state.bar_values()[nbars] = -1;
    CalculateWithoutError();
    const std::vector<Point> line = Line();
    // The comparison gives 0 or 1, which also serves as the index into seen; the loop ends as soon
    // as both cases have occurred.
    const bool extra = line.size() == static_cast<std::size_t>(5 * nbars + 1);
    ASSERT_TRUE(extra || line.size() == static_cast<std::size_t>(5 * nbars)) << line.size();
    EXPECT_EQ(state.bar_values()[nbars], extra ? line.back().y : -1) << "seed " << seed;
    EXPECT_EQ(Bars().size(), static_cast<std::size_t>(nbars)) << "seed " << seed;
    ExpectBarsOnTheLine();
    seen[extra] = true;
  }
  EXPECT_TRUE(seen[true]) << "no run with the extra sample";
  EXPECT_TRUE(seen[false]) << "no run without it";
}

// 499 is the largest count accepted, since 500 is refused as a bad field below; there the extra
// sample lands in slot 499.
INSTANTIATE_TEST_SUITE_P(Counts, ModelingExtraSampleTest, ::testing::Values(3, 20, 499));

// Watches the button's enabled changes, with the Tc text at each.
class EnabledWatch : public QObject {
 public:
  EnabledWatch(TButton* button, QLabel* result) : button_(button), result_(result) {
    // The watch sees the button's events before the button does. Qt drops the filter when the
    // watch is destroyed, so it may go before the form.
    button->installEventFilter(this);
  }
  struct Change {
    bool enabled;
    QString result;
  };
  std::vector<Change> changes;

 protected:
  // Qt sends EnabledChange after the state has changed, so isEnabled() gives the new state.
  // Returning false passes the event on to the button.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange)
      changes.push_back({button_->isEnabled(), result_->text()});
    return false;
  }

 private:
  TButton* button_;
  QLabel* result_;
};

TEST_F(ModelingTest, ButtonIsDisabledForTheRunAndEnabledBeforeTheResultsShow) {
  Parameters("300", "20");
  EnabledWatch watch(form.btnModeling, form.text_Tc);
  CalculateWithoutError();
  ASSERT_EQ(watch.changes.size(), 2u);
  EXPECT_FALSE(watch.changes[0].enabled);
  EXPECT_TRUE(watch.changes[1].enabled);
  EXPECT_EQ(watch.changes[1].result, "0") << "the results are written after";
  EXPECT_EQ(form.text_Tc->Text(), FloatToStr(state.Tc()));
}

TEST_F(ModelingTest, ButtonKeepsTheKeyboardFocusForTheNextRun) {
  Parameters("300", "20");
  QApplication::setActiveWindow(&form);
  // hasFocus() is true only in the active window, so the test waits for activation before it sets
  // the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kWindowWaitMs));
  form.btnModeling->setFocus();
  ASSERT_TRUE(form.btnModeling->hasFocus());
  const auto boxes = CaptureBoxes([&] { QTest::keyClick(form.btnModeling, Qt::Key_Space); });
  ASSERT_TRUE(boxes.empty());
  EXPECT_GT(Line().size(), 0u);
  // Qt takes the focus from a widget that is disabled, as this button is during the run, so it has
  // to be given back afterwards.
  EXPECT_TRUE(form.btnModeling->hasFocus());
}

TEST_F(ModelingTest, ChartRepaintsOnceAfterTheRun) {
  Parameters("300", "20");
  // Delivers repaints still pending from the setup, which would otherwise be counted as the run's.
  QApplication::processEvents();
  int replots = 0;
  QObject::connect(form.bgChart, &QCustomPlot::afterReplot, [&] { ++replots; });
  QTest::mouseClick(form.btnModeling, Qt::LeftButton);
  EXPECT_EQ(replots, 0) << "nothing is painted during the run";
  // The run only queues its replot; the event loop carries it out here, once for all the changes.
  QApplication::processEvents();
  EXPECT_EQ(replots, 1);
}

struct BadField {
  const char* name;
  // A function instead of a pointer to the field, because the parameters are created before any
  // form exists.
  QLineEdit* (*field)(TForm1&);
  const char* text;
  const char* message;  // empty: a refusal whose text quotes the field
};

// Names the case in test output, where the default would print the bytes of the struct.
void PrintTo(const BadField& c, std::ostream* os) {
  *os << c.name;
}

class ModelingBadFieldTest : public ModelingTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(ModelingBadFieldTest, LeavesChartAndResultsAsTheyWere) {
  const BadField& c = GetParam();
  Parameters("300", "20");
  // A successful run first, so that there are points and results which a refused run could damage.
  CalculateWithoutError();
  const std::vector<Point> bars = Bars();
  const std::vector<Point> line = Line();
  const std::vector<QString> results = Results();
  const double maximum = form.bgChart->BottomAxis()->Maximum();

  TypeInto(c.field(form), QString::fromUtf8(c.text));
  const auto boxes = Calculate();
  ASSERT_EQ(boxes.size(), 1u);
  if (*c.message)
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.message));
  else
    EXPECT_TRUE(boxes[0].text.contains(QString::fromUtf8(c.text))) << boxes[0].text.toStdString();
  EXPECT_TRUE(Bars() == bars);
  EXPECT_TRUE(Line() == line);
  EXPECT_EQ(Results(), results);
  EXPECT_EQ(form.bgChart->BottomAxis()->Maximum(), maximum);
  EXPECT_TRUE(form.btnModeling->isEnabled());

  // The valid value is chosen by the first letter of the case's name: 0 for a name starting with
  // j, 20 for the others. A new case has to fit this rule or the closing run fails.
  TypeInto(c.field(form), QString::fromUtf8(c.name[0] == 'j' ? "0" : "20"));
  CalculateWithoutError();
  EXPECT_EQ(Bars().size(), static_cast<std::size_t>(state.nbars())) << "the next run works";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ModelingBadFieldTest,
    ::testing::Values(
        BadField{"jstart_empty", [](TForm1& f) -> QLineEdit* { return f.edit_jstart; }, "",
                 "'' is not a valid integer value."},
        BadField{"ntests_letters", [](TForm1& f) -> QLineEdit* { return f.edit_ntests; }, "abc",
                 "'abc' is not a valid integer value."},
        BadField{"nbars_too_many", [](TForm1& f) -> QLineEdit* { return f.edit_nbars; }, "500", ""},
        BadField{"repair_comma", [](TForm1& f) -> QLineEdit* { return f.edit_repair_speed; },
                 "0,002", "'0,002' is not a valid floating point value."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelingTest, NoIntervalsIsADivisionByZeroAfterBothSeriesWereEmptied) {
  Parameters("300", "20");
  CalculateWithoutError();
  const std::vector<QString> results = Results();
  const double maximum = form.bgChart->BottomAxis()->Maximum();

  // Zero is a valid integer, so the field is accepted and the error arises only in the
  // calculation. Unlike a bad field, it comes after the old points were removed, while the axis
  // and the result texts are not yet touched.
  TypeInto(form.edit_nbars, "0");
  const auto boxes = Calculate();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Floating point division by zero.");
  EXPECT_TRUE(Bars().empty());
  EXPECT_TRUE(Line().empty());
  EXPECT_EQ(form.bgChart->itemCount(), 0) << "no marks left";
  EXPECT_EQ(form.bgChart->BottomAxis()->Maximum(), maximum);
  EXPECT_EQ(Results(), results);
  EXPECT_TRUE(form.btnModeling->isEnabled());
}

// The bottom axis' keys of the bars and of the line, in QCustomPlot's coordinates.
std::vector<double> DrawnKeys(TChart& chart) {
  std::vector<double> keys;
  const auto* bars = static_cast<TBarSeries*>(chart.Series(0));
  for (const QCPBarsData& d : *bars->Bars()->data()) keys.push_back(d.key);
  const auto* line = static_cast<TLineSeries*>(chart.Series(1));
  for (const QCPGraphData& d : *line->Graph()->data()) keys.push_back(d.key);
  return keys;
}

// The bottom axis as drawn: its tick labels, and each tick's true value.
struct BottomTicks {
  std::vector<QString> labels;
  std::vector<double> values;
};

BottomTicks TicksOf(TChart& chart) {
  chart.replot();
  BottomTicks ticks;
  for (const QString& label : chart.xAxis->tickVectorLabels()) ticks.labels.push_back(label);
  // A drawn tick is the true value times 2^ScaleExponent, so the negative exponent undoes the
  // scaling. It is done with ldexp because the power itself may be too large for a double.
  for (double tick : chart.xAxis->tickVector())
    ticks.values.push_back(std::ldexp(tick, -chart.BottomAxis()->ScaleExponent()));
  return ticks;
}

// Node 0 at 1e300: the one trial ends near 1e-300, an axis narrower than QCustomPlot
// holds, drawn scaled. Its labels still read the true times, each where it belongs.
TEST_F(ModelingTest, ATinyFailureTimeLabelsTheBottomAxisWithTrueTimes) {
  SavedNetwork saved;
  // This rate outweighs all others on the path, so the failure time is of the order of 1 / 1e300.
  node_rates[0] = 1e300;
  Parameters("1", "1");
  random_source.seed(1234567890);
  CalculateWithoutError();
  TChart& chart = *form.bgChart;
  ASSERT_NE(chart.BottomAxis()->ScaleExponent(), 0);
  EXPECT_EQ(chart.BottomAxis()->Maximum(), state.Tmax());
  EXPECT_EQ(chart.xAxis->range().upper, chart.BottomAxis()->ToKey(state.Tmax()));

  const BottomTicks ticks = TicksOf(chart);
  // The seed fixes the single trial to this very value, and the labels below depend on it: in
  // steps of 2.5E-301 the last tick is 1.5E-300, as 1.75E-300 would exceed Tmax.
  ASSERT_EQ(state.Tmax(), 1.6731324427756335e-300);
  EXPECT_EQ(ticks.labels, (std::vector<QString>{"0", "2.5E-301", "5E-301", "7.5E-301", "1E-300",
                                                "1.25E-300", "1.5E-300"}));
  ASSERT_EQ(ticks.values.size(), ticks.labels.size());
  for (std::size_t k = 0; k < ticks.labels.size(); ++k) {
    // The label, read back, has to be the tick's exact value, so a label that merely rounds a
    // nearby tick fails.
    EXPECT_EQ(ticks.values[k], StrToFloat(ticks.labels[k])) << ticks.labels[k].toStdString();
    EXPECT_LE(ticks.values[k], state.Tmax());
  }
}

// Four nodes at 4e307 end the trial below 2^-1023: the scale for so narrow an axis is
// 2^1024 or more, beyond a double, yet the chart still runs from 0 to Tmax.
TEST_F(ModelingTest, AFailureTimeBelowTwoToTheMinus1023StillDrawsTheChart) {
  SavedNetwork saved;
  // The four rates add up to 1.6e308, still below the largest double of about 1.8e308; the zero
  // link rate keeps it there. The mean time is then about 6.25e-309, under 2^-1023, which is about
  // 1.11e-308.
  for (int node : {0, 1, 2, 8}) node_rates[node] = 4e307;
  link_rate = 0;
  Parameters("1", "1");
  random_source.seed(1767225600);
  CalculateWithoutError();
  // With one trial the mean, the smallest and the largest time are the same number.
  EXPECT_EQ(Results()[0], "6.98260922228997E-309");
  EXPECT_EQ(Results()[1], "6.98260922228997E-309");
  EXPECT_EQ(Results()[2], "6.98260922228997E-309");
  TChart& chart = *form.bgChart;
  ASSERT_LT(state.Tmax(), std::ldexp(1.0, -1023));
  // Scaling by 2^1024, about 1.8e308, brings 6.98e-309 to roughly 1.26, within the range from 1 to
  // 2 checked here.
  const double upper = chart.BottomAxis()->ToKey(state.Tmax());
  EXPECT_GE(upper, 1);
  EXPECT_LT(upper, 2);
  EXPECT_EQ(chart.xAxis->range(), QCPRange(0, upper));
  const std::vector<double> keys = DrawnKeys(chart);
  ASSERT_FALSE(keys.empty());
  for (double key : keys) {
    EXPECT_TRUE(std::isfinite(key));
    EXPECT_GE(key, 0);
    EXPECT_LE(key, upper);
  }
  // Ticks chosen among the subnormal doubles themselves would read 2.99999999999E-309.
  const BottomTicks ticks = TicksOf(chart);
  // The ticks end at 6E-309 because 7E-309 would lie just beyond Tmax.
  EXPECT_EQ(ticks.labels, (std::vector<QString>{"0", "1E-309", "2E-309", "3E-309", "4E-309",
                                                "5E-309", "6E-309"}));
  ASSERT_EQ(ticks.values.size(), ticks.labels.size());
  for (std::size_t k = 0; k < ticks.labels.size(); ++k) {
    EXPECT_EQ(ticks.values[k], StrToFloat(ticks.labels[k])) << ticks.labels[k].toStdString();
    EXPECT_LE(ticks.values[k], state.Tmax());
  }
}

// The path 0-1-2-8 over one-way entries lists no link as a failure item, so the trial
// runs; the path's intensity, four nodes at 4e307 and three links at 1e307, overflows
// when the curve sums it.
TEST_F(ModelingTest, APathIntensityBeyondADoubleIsAnOverflow) {
  SavedNetwork saved;
  // Clears the return entries only; 0 to 1, 1 to 2 and 2 to 8 stay, so the path itself is still
  // found.
  connectivity[1][0] = 0;
  connectivity[2][1] = 0;
  connectivity[8][2] = 0;
  for (int node : {0, 1, 2, 8}) node_rates[node] = 4e307;
  // The nodes' 1.6e308 is finite by itself; the three links raise it to 1.9e308, beyond the
  // largest double of about 1.8e308.
  link_rate = 1e307;
  Parameters("1", "1");
  random_source.seed(kTestSeed);
  const auto boxes = Calculate();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Floating point overflow.");
  EXPECT_TRUE(form.btnModeling->isEnabled());
}

}  // namespace
