// The chart as the window shows it before the first run.
#include <gtest/gtest.h>

#include <vector>

#include "app/mfUnit.h"
#include "tests/support/printers.h"
#include "tests/support/seeded_form.h"

namespace {

std::vector<QString> TickLabels(QCPAxis* axis) {
  const QVector<QString> labels = axis->tickVectorLabels();
  return {labels.begin(), labels.end()};
}

TEST(ChartLook, EmptyFixedAxesOnTheGradientWithoutLegend) {
  SeededForm1 form;
  form.show();
  TChart* chart = form.bgChart;
  // The tick labels are worked out during a replot, so reading them before this would not show the
  // current axes.
  chart->replot();
  EXPECT_EQ(chart->objectName(), "bgChart");

  ASSERT_EQ(chart->SeriesCount(), 2);
  // A series of another class gives null here, and the ASSERT_NE checks below stop the test before
  // it is dereferenced.
  auto* bars = dynamic_cast<TBarSeries*>(chart->Series(0));
  auto* line = dynamic_cast<TLineSeries*>(chart->Series(1));
  ASSERT_NE(bars, nullptr) << "Series1 is the bar series";
  ASSERT_NE(line, nullptr) << "Series2 is the line series";
  EXPECT_EQ(bars->Title(), "BarChart");
  EXPECT_EQ(line->Title(), "Graph");
  EXPECT_EQ(bars->Count(), 0);
  EXPECT_EQ(line->Count(), 0);
  EXPECT_EQ(chart->itemCount(), 0) << "no marks";

  EXPECT_EQ(chart->BottomAxis()->Minimum(), 0);
  EXPECT_EQ(chart->BottomAxis()->Maximum(), 50);
  EXPECT_EQ(chart->xAxis->range(), QCPRange(0, 50));
  EXPECT_EQ(chart->xAxis->label(), "Время t");
  EXPECT_EQ(TickLabels(chart->xAxis).front(), "") << "\"######\" shows no 0";
  EXPECT_EQ(chart->yAxis->range(), QCPRange(0, 1));
  EXPECT_EQ(TickLabels(chart->yAxis), (std::vector<QString>{"0", "0.2", "0.4", "0.6", "0.8", "1"}));
  EXPECT_EQ(chart->yAxis->label(), "Вероятность P(t)");
  EXPECT_EQ(chart->xAxis->basePen().color(), QColor(Qt::white));
  EXPECT_EQ(chart->yAxis->basePen().color(), QColor(Qt::white));
  EXPECT_FALSE(chart->xAxis2->visible());
  EXPECT_FALSE(chart->yAxis2->visible());
  EXPECT_FALSE(chart->legend->visible());
  EXPECT_FALSE(chart->interactions().testFlag(QCP::iRangeZoom));

  // Rendered at a fixed 200 by 100, so the sampled rows do not depend on the window's size. Both
  // pixels lie one row inside the edge, where the gradient has already moved a little: at row 98
  // green is about 255 - 127 * 0.985 = 130 and blue about 255 - 63 * 0.985 = 193. Green covers
  // twice the distance of blue, hence its wider tolerance at the bottom.
  const QImage shown = chart->toPixmap(200, 100).toImage();
  const QColor top = shown.pixelColor(1, 1);
  EXPECT_EQ(top.red(), 0);
  EXPECT_NEAR(top.green(), 255, 3) << "clAqua at the top";
  EXPECT_NEAR(top.blue(), 255, 3);
  const QColor bottom = shown.pixelColor(1, 98);
  EXPECT_EQ(bottom.red(), 0);
  EXPECT_NEAR(bottom.green(), 128, 6) << "RGB(0, 128, 192) at the bottom";
  EXPECT_NEAR(bottom.blue(), 192, 3);
}

}  // namespace
