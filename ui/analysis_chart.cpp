/*
 * Draws reliability curves into a QCustomPlot that the caller owns. Both FillAnalysisChart
 * overloads pass their vectors to one Fill, which removes the old graphs, adds the calculated
 * curves, turns a run's failure times into a step curve with its band, and sets the axes before
 * the replot. FillTerminalsChart draws its single curve separately. Times must come in ascending
 * order, as the graphs take them without sorting.
 */
#include "ui/analysis_chart.h"

#include <qcustomplot.h>
#include <algorithm>
#include <cmath>

namespace {

void Fill(QCustomPlot& plot, const std::vector<double>& times, const std::vector<double>& exact_r,
          const std::vector<double>& independent, const AnalysisCurves* curves,
          const std::vector<double>& run_times) {
  QCustomPlot* chart = &plot;
  // Without this, each refill would add its curves to the earlier ones.
  chart->clearGraphs();
  chart->legend->setVisible(true);
  chart->xAxis->setLabel(QStringLiteral("Время t"));
  chart->yAxis->setLabel(QStringLiteral("Вероятность P(t)"));
  const QVector<double> t(times.begin(), times.end());
  // Null curves mean no restoration, which also keeps the plain name for the exact curve.
  const bool restoration = curves && curves->restoration;

  QCPGraph* exact = chart->addGraph();
  exact->setName(restoration ? QStringLiteral("Точно, без восстановления")
                             : QStringLiteral("Точно"));
  exact->setPen(QPen(QColor(0, 90, 200), 2));
  // The final true tells QCustomPlot that the times are already ascending, so it does not sort
  // them.
  exact->setData(t, QVector<double>(exact_r.begin(), exact_r.end()), true);

  QCPGraph* paths = chart->addGraph();
  paths->setName(QStringLiteral("Независимые пути"));
  paths->setPen(QPen(QColor(220, 120, 0), 2, Qt::DashLine));
  paths->setData(t, QVector<double>(independent.begin(), independent.end()), true);

  double end = t.isEmpty() ? 1 : t.back();
  if (!run_times.empty()) {
    // The share of trials lasting beyond t, a step at each failure time, and the
    // Dvoretzky-Kiefer-Wolfowitz band of 95 %.
    const int n = static_cast<int>(run_times.size());
    // The half-width depends only on the number of trials: n = 100 gives sqrt(ln 40 / 200), about
    // 0.136.
    const double band = std::sqrt(std::log(2 / 0.05) / (2.0 * n));
    // The curve leaves 1 at the first failure time, before 0 when a trial ended at a
    // time <= 0: the share at t = 0 is then below 1, as in the table.
    QVector<double> x{std::min(0.0, run_times.front())};
    QVector<double> share{1};
    // Times 2, 5, 9 give shares 1, 2/3, 1/3, 0 at x = 0, 2, 5, 9. lsStepLeft holds each share
    // until the next time, and equal times simply drop together at one x.
    for (int k = 0; k < n; ++k) {
      x.push_back(run_times[k]);
      share.push_back(double(n - k - 1) / n);
    }
    QVector<double> low;
    QVector<double> high;
    // The band is cut to the range of a probability; with 3 trials its half-width is about 0.78,
    // so around 2/3 it spans all of 0 to 1.
    for (double s : share) {
      low.push_back(std::max(0.0, s - band));
      high.push_back(std::min(1.0, s + band));
    }
    QCPGraph* run = chart->addGraph();
    run->setName(QStringLiteral("Моделирование"));
    run->setLineStyle(QCPGraph::lsStepLeft);
    run->setPen(QPen(QColor(0, 150, 60), 1.5));
    run->setData(x, share, true);
    QCPGraph* lower = chart->addGraph();
    lower->setName(QStringLiteral("Моделирование, нижняя граница 95 %"));
    lower->setLineStyle(QCPGraph::lsStepLeft);
    lower->setPen(QPen(QColor(0, 150, 60, 90)));
    lower->setData(x, low, true);
    QCPGraph* upper = chart->addGraph();
    upper->setName(QStringLiteral("Моделирование, верхняя граница 95 %"));
    upper->setLineStyle(QCPGraph::lsStepLeft);
    upper->setPen(QPen(QColor(0, 150, 60, 90)));
    upper->setBrush(QColor(0, 150, 60, 40));
    // The brush fills only the space between the two bounds, so lower has to be added first. Both
    // then leave the legend, where the run keeps a single entry.
    upper->setChannelFillGraph(lower);
    upper->setData(x, high, true);
    lower->removeFromLegend();
    upper->removeFromLegend();
    // Beyond where the run's share falls below 0.01 as well.
    end = std::max(end, RunCurveEnd(run_times));
  }
  if (restoration && !curves->restored.empty()) {
    QCPGraph* restored = chart->addGraph();
    restored->setName(QStringLiteral("Точно, с восстановлением"));
    restored->setPen(QPen(QColor(150, 0, 170), 2, Qt::DashDotLine));
    restored->setData(t, QVector<double>(curves->restored.begin(), curves->restored.end()), true);
  }
  chart->xAxis->setRange(0, end);
  chart->xAxis->ticker()->setTickCount(3);  // the times' labels apart on a narrow chart
  // Top right, where the curves have fallen.
  chart->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
  chart->yAxis->setRange(0, 1.05);
  chart->replot();
}

}  // namespace

double RunCurveEnd(const std::vector<double>& sorted_times) {
  if (sorted_times.empty()) return 0;
  // The last time is the largest only because the input is sorted: 2, 5, 9 give 9.45.
  return 1.05 * sorted_times.back();
}

void FillAnalysisChart(QCustomPlot& chart, const NetworkAnalysis& analysis,
                       const std::vector<double>& run_times) {
  Fill(chart, analysis.t, analysis.exact, analysis.independent, nullptr, run_times);
}

void FillAnalysisChart(QCustomPlot& chart, const AnalysisCurves& curves,
                       const std::vector<double>& run_times) {
  Fill(chart, curves.t, curves.exact, curves.independent, &curves, run_times);
}

void FillTerminalsChart(QCustomPlot& chart, const TerminalAnalysis& terminals) {
  chart.clearGraphs();
  chart.xAxis->setLabel(QStringLiteral("Время t"));
  chart.yAxis->setLabel(QStringLiteral("Вероятность P(t)"));
  QCPGraph* graph = chart.addGraph();
  graph->setName(QStringLiteral("Все терминалы достижимы"));
  graph->setPen(QPen(QColor(0, 90, 200), 2));
  graph->setData(QVector<double>(terminals.t.begin(), terminals.t.end()),
                 QVector<double>(terminals.r.begin(), terminals.r.end()), true);
  chart.legend->setVisible(true);
  // Without points the axis runs to 1, so its range is not empty.
  chart.xAxis->setRange(0, terminals.t.empty() ? 1 : terminals.t.back());
  chart.yAxis->setRange(0, 1.05);
  chart.replot();
}
