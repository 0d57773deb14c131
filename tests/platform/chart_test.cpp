// The chart layer: series kept in ascending x with their labels and colours, the
// marks drawn on the plot, the fixed axes and their tick labels.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <ostream>
#include <vector>

#include "platform/chart.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "tests/support/printers.h"

namespace {

// Every test gets a fresh chart with a bar series that shows marks and a line series that does
// not. The bars are added first, and SeriesByIndex relies on that order.
class ChartTest : public ::testing::Test {
 protected:
  ChartTest() {
    chart.resize(600, 300);
    bars = chart.AddSeries<TBarSeries>();
    line = chart.AddSeries<TLineSeries>();
    TSeriesMarks marks;
    marks.Visible = true;
    // MarkSitsOnAnArrowAboveItsPoint expects this length as a distance of 10 pixels.
    marks.ArrowLength = 10;
    bars->SetMarks(marks);
    bars->SetValueFormat(QStringLiteral("###,###.##"));
  }

  static std::vector<double> Xs(const TChartSeries& s) {
    std::vector<double> xs;
    for (int i = 0; i < s.Count(); ++i) xs.push_back(s.XValue(i));
    return xs;
  }
  static std::vector<QString> Labels(const TChartSeries& s) {
    std::vector<QString> labels;
    for (int i = 0; i < s.Count(); ++i) labels.push_back(s.Label(i));
    return labels;
  }
  // Walks the items of the whole plot, not of one series, so it also shows whether the line has
  // added a mark or a cleared series has left one behind. The cast yields null for items that are
  // not texts, and those are skipped.
  static std::vector<QString> MarkTexts(const TChart& c) {
    std::vector<QString> texts;
    for (int i = 0; i < c.itemCount(); ++i)
      if (auto* text = qobject_cast<QCPItemText*>(c.item(i))) texts.push_back(text->text());
    return texts;
  }
  // Reads the keys from the plot's own data and not from the series, so that the two can be
  // compared. On a scaled axis they differ from the series' x values.
  std::vector<double> BarKeys() const {
    std::vector<double> keys;
    for (const QCPBarsData& d : *bars->Bars()->data()) keys.push_back(d.key);
    return keys;
  }

  TChart chart;
  TBarSeries* bars;
  TLineSeries* line;
};

// In "middle" x = 0, 2, 1 are added. The first two return 0 and 1; the third goes in front of 2
// and returns 1, which moves "a1" to the end and gives the labels a0, a2, a1. With equal x the
// newcomer goes behind those already there, so the last two points of that case return 2 and 3.
struct OrderCase {
  const char* name;
  std::vector<double> added;
  std::vector<double> kept;
  std::vector<QString> labels;  // label i was given to added[i] as "a<i>"
  std::vector<int> indexes;     // what AddXY returned
  friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in a second Test base.
class ChartOrderTest : public ChartTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ChartOrderTest, KeepsPointsAndLabelsInAscendingX) {
  const OrderCase& c = GetParam();
  // An index is the position at the moment of adding and may be outdated by a later insertion: in
  // "descending" each call returns 0, although the first point ends at index 2.
  std::vector<int> indexes;
  for (std::size_t i = 0; i < c.added.size(); ++i)
    indexes.push_back(bars->AddXY(c.added[i], 0.5, QStringLiteral("a%1").arg(i), clTeeColor));
  EXPECT_EQ(indexes, c.indexes);
  EXPECT_EQ(Xs(*bars), c.kept);
  EXPECT_EQ(Labels(*bars), c.labels);
  EXPECT_EQ(BarKeys(), c.kept) << "the plot draws the points the series holds";
  std::vector<QString> marks;
  for (QCPItemText* text : bars->MarkItems()) marks.push_back(text->text());
  EXPECT_EQ(marks, c.labels) << "mark i belongs to point i";
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ChartOrderTest,
    ::testing::Values(OrderCase{"ascending", {0, 1, 2}, {0, 1, 2}, {"a0", "a1", "a2"}, {0, 1, 2}},
                      OrderCase{"descending", {2, 1, 0}, {0, 1, 2}, {"a2", "a1", "a0"}, {0, 0, 0}},
                      OrderCase{"middle", {0, 2, 1}, {0, 1, 2}, {"a0", "a2", "a1"}, {0, 1, 1}},
                      OrderCase{"equal x after the others",
                                {1, 0, 1, 1},
                                {0, 1, 1, 1},
                                {"a1", "a0", "a2", "a3"},
                                {0, 0, 2, 3}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in the names of parameterized
      // tests, so the spaces have to go.
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST_F(ChartTest, ClearRemovesPointsLabelsAndMarks) {
  bars->AddXY(0, 1, QStringLiteral("7"), clTeeColor);
  bars->AddXY(1, 0.5, QString(), clTeeColor);
  line->AddXY(0, 1, QString(), clTeeColor);
  bars->Clear();
  EXPECT_EQ(bars->Count(), 0);
  EXPECT_TRUE(bars->Bars()->data()->isEmpty());
  EXPECT_TRUE(MarkTexts(chart).empty());
  EXPECT_EQ(line->Count(), 1) << "only the cleared series loses its points";
  // The series stays usable after Clear, and the new point gets its own mark text, with nothing
  // left of the earlier "7".
  bars->AddXY(3, 0.25, QStringLiteral("x"), clTeeColor);
  EXPECT_EQ(MarkTexts(chart), std::vector<QString>{"x"});
}

TEST_F(ChartTest, MarkShowsTheLabelOrTheFormattedValue) {
  bars->AddXY(0, 1, QStringLiteral("6000"), clTeeColor);
  bars->AddXY(1, 0.25, QString(), clTeeColor);
  bars->AddXY(2, 0, QString(), clTeeColor);
  // The first mark shows its label. The others go through "###,###.##", where # shows no needless
  // zero: 0.25 becomes ".25", and 0 becomes an empty text that still counts as a mark.
  EXPECT_EQ(MarkTexts(chart), (std::vector<QString>{"6000", ".25", ""}));
  line->AddXY(0, 1, QStringLiteral("hidden"), clTeeColor);
  EXPECT_EQ(MarkTexts(chart).size(), 3u) << "the line shows no marks";
}

TEST_F(ChartTest, MarkSitsOnAnArrowAboveItsPoint) {
  chart.BottomAxis()->SetMinMax(0, 10);
  bars->AddXY(4, 0.5, QStringLiteral("12"), clTeeColor);
  // Pixel positions depend on the axis rectangle, which the layout settles during a replot, so
  // they are read only afterwards.
  chart.replot();
  QCPItemText* text = bars->MarkItems().at(0);
  const QPointF point(chart.xAxis->coordToPixel(4), chart.yAxis->coordToPixel(0.5));
  EXPECT_DOUBLE_EQ(text->position->pixelPosition().x(), point.x());
  // Pixel y grows downwards, so a mark above its point has the smaller y.
  EXPECT_DOUBLE_EQ(text->position->pixelPosition().y(), point.y() - 10);
  // The text hangs on the middle of its bottom edge, so it is centred over the bar and grows
  // upwards from the arrow's end.
  EXPECT_EQ(text->positionAlignment(), Qt::AlignHCenter | Qt::AlignBottom);
}

TEST_F(ChartTest, MarksOutsideTheBottomRangeAreNotDrawn) {
  chart.BottomAxis()->SetMinMax(0, 10);
  bars->AddXY(5, 0.5, QStringLiteral("in"), clTeeColor);
  bars->AddXY(50, 0.5, QStringLiteral("out"), clTeeColor);
  chart.replot();
  EXPECT_TRUE(bars->MarkItems()[0]->visible());
  // The mark at 50 is hidden but not removed, so the index of a mark still matches that of its
  // point.
  EXPECT_FALSE(bars->MarkItems()[1]->visible());
}

TEST_F(ChartTest, PointColourDefaultsToTheSeriesColour) {
  bars->SetSeriesColor(Rgb(0, 255, 64));
  // clTeeColor says that the point has no colour of its own, and ValueColor then answers with the
  // colour of the series.
  bars->AddXY(0, 1, QString(), clTeeColor);
  bars->AddXY(1, 1, QString(), Rgb(1, 2, 3));
  EXPECT_EQ(bars->ValueColor(0), Rgb(0, 255, 64));
  EXPECT_EQ(bars->ValueColor(1), Rgb(1, 2, 3));
  EXPECT_EQ(ToQColor(Rgb(0, 128, 192)), QColor(0, 128, 192));
}

TEST_F(ChartTest, BarsTakeTheirShareOfTheAxis) {
  chart.BottomAxis()->SetMinMax(0, 100);
  bars->SetBarWidthPercent(90);
  for (int k = 0; k < 4; ++k) bars->AddXY(25.0 * k, 0.5, QString(), clTeeColor);
  chart.replot();
  // Four bars on an axis of length 100 have 25 units each, and 90 percent of 25 is 22.5.
  EXPECT_DOUBLE_EQ(bars->Bars()->width(), 22.5);
}

TEST_F(ChartTest, SeriesByIndex) {
  EXPECT_EQ(chart.Series(0), bars);
  EXPECT_EQ(chart.Series(1), line);
  try {
    chart.Series(2);
    // Reached only if nothing was thrown; FAIL then leaves the test at once.
    FAIL() << "no series 2";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (2)");
  }
}

TEST_F(ChartTest, AxisMaximumBelowMinimumIsRefused) {
  TChartAxis* bottom = chart.BottomAxis();
  bottom->SetMinMax(0, 50);
  try {
    bottom->SetMaximum(-1);
    FAIL() << "a maximum below the minimum";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Axis Maximum Value must be >= Minimum");
  }
  // The refused value must leave no trace, neither in the axis object nor in the range of the
  // plot.
  EXPECT_EQ(bottom->Maximum(), 50);
  EXPECT_EQ(chart.xAxis->range().upper, 50);
}

TEST_F(ChartTest, AxisKeepsAMaximumEqualToItsMinimum) {
  TChartAxis* bottom = chart.BottomAxis();
  bottom->SetMinMax(0, 50);
  // An empty range is allowed here although a QCPRange of zero size is not valid for a plot axis.
  // That is why only the axis object is asked for its limits at this point, and the plot range
  // again after the next ordinary maximum.
  bottom->SetMaximum(0);
  EXPECT_EQ(bottom->Maximum(), 0);
  EXPECT_EQ(bottom->Minimum(), 0);
  bottom->SetMaximum(1234.5);
  EXPECT_EQ(bottom->Maximum(), 1234.5);
  EXPECT_EQ(chart.xAxis->range().upper, 1234.5);
}

// Intensities near 1e300 give a Tmax near 1e-281, narrower than any range QCustomPlot
// holds: the axis still runs from 0 to it, its points and marks where they belong.
TEST_F(ChartTest, AxisNarrowerThanQCustomPlotHoldsStillRunsToItsMaximum) {
  TChartAxis* bottom = chart.BottomAxis();
  bottom->SetMinMax(0, 50);
  // This point is added before the axis becomes tiny and the next two after it. The first must be
  // rescaled when the scale changes, the others must take the scale already in force.
  bars->AddXY(2e-282, 0.5, QStringLiteral("in"), clTeeColor);
  bottom->SetMaximum(1e-281);
  bars->AddXY(4e-282, 0.25, QStringLiteral("in too"), clTeeColor);
  bars->AddXY(2e-281, 0.5, QStringLiteral("out"), clTeeColor);
  chart.replot();

  const QCPRange shown = chart.xAxis->range();
  // The scale is a power of two, so multiplying by it changes only the exponent of a double and
  // the exact comparisons below hold. For 1e-281 the exponent is 934, which puts the upper end of
  // the plot range at about 1.45.
  const double scale = std::ldexp(1.0, bottom->ScaleExponent());
  EXPECT_GT(scale, 1e280);
  EXPECT_EQ(shown.lower, 0);
  EXPECT_EQ(shown.upper / scale, 1e-281);
  EXPECT_EQ(bottom->Maximum(), 1e-281);
  EXPECT_EQ(BarKeys(), (std::vector<double>{2e-282 * scale, 4e-282 * scale, 2e-281 * scale}));
  // Scaling concerns only what is handed to the plot; the series goes on reporting the x values it
  // was given.
  EXPECT_EQ(Xs(*bars), (std::vector<double>{2e-282, 4e-282, 2e-281}));
  EXPECT_TRUE(bars->MarkItems()[0]->visible());
  EXPECT_TRUE(bars->MarkItems()[1]->visible());
  EXPECT_FALSE(bars->MarkItems()[2]->visible());
  // The plot works in scaled keys, so the true x has to be scaled before it is turned into a
  // pixel.
  const double pixel = chart.xAxis->coordToPixel(4e-282 * scale);
  EXPECT_DOUBLE_EQ(bars->MarkItems()[1]->position->pixelPosition().x(), pixel);
  EXPECT_EQ(chart.xAxis->tickVectorLabels().front(), "0");

  // An ordinary maximum ends the scaling, and the keys of the points already present must return
  // to their true values.
  bottom->SetMaximum(50);
  EXPECT_EQ(bottom->ScaleExponent(), 0);
  EXPECT_EQ(chart.xAxis->range(), QCPRange(0, 50));
  EXPECT_EQ(BarKeys(), (std::vector<double>{2e-282, 4e-282, 2e-281}));
}

// Down to the subnormal doubles a scaled axis runs from 0 to its maximum, its points
// at finite keys and its ticks inside the range, each labelled with its true value.
TEST_F(ChartTest, ScaledAxesLabelTheirTicksWithTrueValuesDownToTheSubnormals) {
  TChartAxis* bottom = chart.BottomAxis();
  // The last four maxima are subnormal: 2.2e-308 already lies just below the smallest normal
  // double, about 2.225e-308.
  for (double maximum :
       {1e-281, 1.6731324427756335e-300, 2.2e-308, 6.98260922228997e-309, 3.3e-315, 1e-320}) {
    bottom->SetMinMax(0, maximum);
    bars->Clear();
    bars->AddXY(maximum / 2, 0.5, QString(), clTeeColor);
    chart.replot();
    const double upper = chart.xAxis->range().upper;
    // The scale brings any such maximum into the range from 1 up to 2, well within what the plot
    // can hold.
    EXPECT_TRUE(upper >= 1 && upper < 2) << maximum;
    // The exponent goes to ldexp directly because the factor itself may not fit a double: 1e-320
    // needs 2 to the power 1064, beyond the largest finite double.
    EXPECT_EQ(std::ldexp(upper, -bottom->ScaleExponent()), maximum);
    for (double key : BarKeys()) EXPECT_TRUE(std::isfinite(key) && key < upper) << maximum;
    const QVector<double> ticks = chart.xAxis->tickVector();
    const QVector<QString> labels = chart.xAxis->tickVectorLabels();
    ASSERT_GE(ticks.size(), 3) << maximum;
    EXPECT_EQ(labels.front(), "0");
    for (int k = 0; k < ticks.size(); ++k) {
      const double value = std::ldexp(ticks[k], -bottom->ScaleExponent());
      EXPECT_LE(value, maximum);
      // The label must read back as exactly the unscaled tick, so a label rounded for display
      // would fail here.
      EXPECT_EQ(StrToFloat(labels[k]), value) << labels[k].toStdString();
    }
  }
}

// Only the last two differ in what zero looks like: "#0.#" forces a digit and gives "0", while
// "######" gives an empty label at 0.
struct TickCase {
  const char* name;
  double maximum;
  double increment;
  const char* format;
  char separator;
  std::vector<double> ticks;
  std::vector<QString> labels;
  friend void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }
};

class ChartTickTest : public ChartTest, public ::testing::WithParamInterface<TickCase> {
 protected:
  // The separator is shared by the whole program, so without this the comma case would change how
  // later tests read and write numbers.
  void TearDown() override { DecimalSeparator = QLatin1Char('.'); }
};

TEST_P(ChartTickTest, LabelsFollowTheValueFormat) {
  const TickCase& c = GetParam();
  DecimalSeparator = QLatin1Char(c.separator);
  TChartAxis* left = chart.LeftAxis();
  left->SetMinMax(0, c.maximum);
  left->SetIncrement(c.increment);
  left->SetValueFormat(QString::fromLatin1(c.format));
  chart.replot();
  const QVector<double> ticks = chart.yAxis->tickVector();
  // The comparison is exact. In doubles 3 * 0.2 is 0.6000000000000001, so a tick left at that
  // product would not equal the expected 0.6.
  EXPECT_EQ(std::vector<double>(ticks.begin(), ticks.end()), c.ticks);
  const QVector<QString> labels = chart.yAxis->tickVectorLabels();
  EXPECT_EQ(std::vector<QString>(labels.begin(), labels.end()), c.labels);
}

INSTANTIATE_TEST_SUITE_P(Formats, ChartTickTest,
                         ::testing::Values(TickCase{"probability",
                                                    1,
                                                    0.2,
                                                    "#0.#",
                                                    '.',
                                                    {0, 0.2, 0.4, 0.6, 0.8, 1},
                                                    {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
                                           TickCase{"probability_comma",
                                                    1,
                                                    0.2,
                                                    "#0.#",
                                                    ',',
                                                    {0, 0.2, 0.4, 0.6, 0.8, 1},
                                                    {"0", "0,2", "0,4", "0,6", "0,8", "1"}},
                                           TickCase{"time",
                                                    50,
                                                    10,
                                                    "######",
                                                    '.',
                                                    {0, 10, 20, 30, 40, 50},
                                                    {"", "10", "20", "30", "40", "50"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Qt takes the message handler as a plain function pointer, which cannot capture anything, so the
// collected texts live outside the test.
std::vector<QString> warnings;

void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtWarningMsg) warnings.push_back(message);
}

TEST(ChartPaint, WaitsForASizeBeforePainting) {
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
  TChart chart;
  // With a height of 0 the chart is shown but has no area to paint. Processing the events here
  // gives a premature paint the chance to raise its warnings before the real size arrives.
  chart.resize(300, 0);
  chart.show();
  QApplication::processEvents();
  chart.resize(300, 200);
  QApplication::processEvents();
  // Restored before the checks, so that messages after this point go their usual way again.
  qInstallMessageHandler(previous);
  EXPECT_EQ(warnings, std::vector<QString>{});
  EXPECT_EQ(chart.viewport(), QRect(0, 0, 300, 200));
}

}  // namespace
