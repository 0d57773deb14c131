// 3. The exact analysis: the figures of the analysis window, its chart, the items'
// importance and the parts of its further tabs, computed for the network of the report.
#include <qcustomplot.h>
#include <algorithm>
#include <cmath>

#include "calc/restoration_curve.h"
#include "calc/run_record.h"
#include "platform/convert.h"
#include "report/report.h"
#include "report/report_pictures.h"
#include "ui/analysis_chart.h"
#include "ui/analysis_window.h"

namespace {

const QSize kChartSize(620, 290);
// Lower with restoration, whose run adds a row and a curve: the report stays on four pages.
const QSize kRestoredChartSize(620, 250);
constexpr double kDefaultTime = 1000;

QString Number(double value) {
  if (std::isnan(value)) return QStringLiteral("—");
  if (std::isinf(value)) return QStringLiteral("∞");
  return FloatToStr(value);
}

void Figures(const NetworkAnalysis& a, const ReportRun* run, ReportDocument& report) {
  std::vector<QStringList> rows{
      {QStringLiteral("Сеть"), QStringLiteral("узлы %1 → %2: путей %3, элементов %4 (узлов %5, "
                                              "связей %6)")
                                   .arg(a.start)
                                   .arg(a.end)
                                   .arg(a.path_count)
                                   .arg(a.item_count)
                                   .arg(a.node_count)
                                   .arg(a.link_count)},
      {QStringLiteral("Точное среднее время без отказов (без восстановления)"), Number(a.mttf)},
      {QStringLiteral("Точное среднее время без отказов с восстановлением (интенсивность %1)")
           .arg(FloatToStr(a.repair_speed)),
       Number(a.mttf_repair)},
      {QStringLiteral("Среднее время по независимым путям (кривая графика)"),
       Number(a.paths_mttf)}};
  if (run) {
    const double hw = ConfidenceInterval95(run->times.data(), run->trials).half_width;
    rows.push_back({QStringLiteral("Моделирование, Tc ± 95 %"),
                    QStringLiteral("%1 ± %2, опытов %3")
                        .arg(FloatToStr(run->results[0]),
                             std::isnan(hw) ? QStringLiteral("—")
                                            : FloatToStrF(hw, TFloatFormat::ffFixed, 15, 2))
                        .arg(run->trials)});
  }
  report.Table({QStringLiteral("Величина"), QStringLiteral("Значение")}, rows, {false, true});
}

// The window's chart: its curves up to the run's end, with the exact curve under the
// restoration rule beside the one without when the run had restoration on.
void Chart(const AnalysisInput& network, const ReportRun* run, const KeepGoing& keep_going,
           ReportDocument& report) {
  std::vector<double> times;
  if (run) times = run->times;
  std::sort(times.begin(), times.end());
  AnalysisCurves curves;
  ComputeAnalysisCurves(network, run && run->restoration, RunCurveEnd(times), keep_going, curves);
  QCustomPlot chart;
  FillAnalysisChart(chart, curves, times);
  // One line with restoration too: the legend names the two exact curves.
  report.Subheading(
      QStringLiteral("Вероятность безотказной работы: точно, по независимым путям "
                     "и по моделированию"));
  const QSize size = curves.restoration ? kRestoredChartSize : kChartSize;
  report.Picture(QStringLiteral("analysis_chart.png"), QSizeF(size),
                 ChartSvg(chart, size, QSizeF(size)));
  if (curves.restored_too_large)
    report.Paragraph(QStringLiteral("Точная кривая с восстановлением не построена: у сети больше "
                                    "%1 наборов отказавших элементов, при которых она работает.")
                         .arg(RestorationCurve::kMaxSets));
}

void Importance(const NetworkAnalysis& a, ReportDocument& report) {
  std::vector<QStringList> rows;
  for (const ItemFigures& f : a.items)
    rows.push_back(
        {ItemName(f.item), Number(f.item.rate), Number(f.importance), Number(f.perfect_mttf)});
  report.Subheading(QStringLiteral("Значимость элементов"));
  report.Table({QStringLiteral("Элемент"), QStringLiteral("Интенсивность"),
                QStringLiteral("Значимость"), QStringLiteral("Среднее время без отказов элемента")},
               rows, {false, true, true, true});
}

}  // namespace

void AnalysisSection(const ReportInput& input, ReportDocument& report) {
  report.Heading(QStringLiteral("Точный расчёт"));
  NetworkAnalysis analysis;
  try {
    AnalyseNetwork(input.network, input.keep_going, analysis);
  } catch (const ECalculationCancelled&) {
    throw;
  } catch (const Exception& refused) {
    report.Paragraph(
        QStringLiteral("Для этой сети точный расчёт не выполняется: %1").arg(refused.Message()));
    return;
  }
  const ReportRun* run = input.run && input.run->matches_analysis ? &*input.run : nullptr;
  Figures(analysis, run, report);
  Chart(input.network, run, input.keep_going, report);
  Importance(analysis, report);
  // The tabs' t*: the mean time to failure when there is one, as their fields show it.
  const double t_star = std::isfinite(analysis.mttf) && analysis.mttf > 0
                            ? StrToFloat(FloatToStr(analysis.mttf))
                            : kDefaultTime;
  PairsPart(input, t_star, report);
  TerminalsPart(input, t_star, report);
  AvailabilityPart(input, report);
  AdvisorPart(input, report);
}
