// The exact analysis beyond the pair: every pair's probability of connection at t* as
// the "Все пары" tab draws it, and the terminals reached from the start node, each a
// part of the analysis section.
#include <qcustomplot.h>
#include <QPainter>
#include <cmath>

#include "calc/all_pairs.h"
#include "calc/terminal_analysis.h"
#include "platform/convert.h"
#include "report/report.h"
#include "report/report_pictures.h"
#include "ui/analysis_chart.h"
#include "ui/pairs_tab.h"

namespace {

// The heat map drawn at its size in the window, shown smaller.
const QSize kMapDrawn(480, 400);
// Three quarters of the drawn size both ways (360/480 and 300/400), so the map is not distorted. A
// change to one size needs the same proportions in the other.
const QSizeF kMapShown(360, 300);
const QSize kChartSize(620, 200);

QString Number(double value) {
  if (std::isinf(value)) return QStringLiteral("∞");
  return FloatToStr(value);
}

// Bit n of the set stands for node n: the value 37, binary 100101, gives "0, 2, 5". With every
// node's bit set the text is a range instead; an empty set gives an empty text.
QString NodeList(NodeSet nodes) {
  if (nodes == (1u << kNodeCount) - 1) return QStringLiteral("все узлы 0–%1").arg(kNodeCount - 1);
  QStringList list;
  for (int n = 0; n < kNodeCount; ++n)
    if ((nodes >> n) & 1) list << QString::number(n);
  return list.join(QStringLiteral(", "));
}

}  // namespace

// Analyses the pairs first and writes nothing of its own until that has succeeded; the table and
// the map then both read the same result.
void PairsPart(const ReportInput& input, double t_star, ReportDocument& report) {
  const QString heading = QStringLiteral("Все пары узлов");
  AllPairs pairs;
  if (!Calculated([&] { AnalyseAllPairs(input.network, t_star, input.keep_going, pairs); }, heading,
                  report))
    return;
  report.Subheading(heading);
  report.Table(
      {QStringLiteral("Величина"), QStringLiteral("Значение")},
      {{QStringLiteral("Время t*"), FloatToStr(pairs.at)},
       {QStringLiteral("Средняя по всем парам вероятность связи в момент t*"),
        PairNumber(pairs.mean_r_at)},
       {QStringLiteral("Среднее по всем парам время до разрыва"), PairNumber(pairs.mean_mttf)},
       {QStringLiteral("Самая слабая пара"), WeakestPairText(pairs)}},
      {false, true});
  // The widget is never shown, only rendered. It is declared after the pairs it is given by
  // address, so it is destroyed before them.
  PairsHeatMap map(nullptr);
  // Render paints the widget at its current size, so the size must be set before the picture is
  // drawn.
  map.resize(kMapDrawn);
  map.SetPairs(&pairs);
  report.Picture(QStringLiteral("pairs_map.png"), kMapShown, Svg(kMapShown, [&](QPaintDevice& d) {
                   QPainter painter(&d);
                   // Shrinks the whole drawing, texts included, by 0.75 to fit the picture.
                   painter.scale(kMapShown.width() / kMapDrawn.width(),
                                 kMapShown.height() / kMapDrawn.height());
                   map.render(&painter);
                 }));
}

void TerminalsPart(const ReportInput& input, double t_star, ReportDocument& report) {
  const AnalysisInput& n = input.network;
  // The start node always counts as a terminal: nodes 3 and 5 chosen (40) with start node 0 give
  // 41, listed as "0, 3, 5". The heading and the analysis both use this widened set.
  const NodeSet terminals = static_cast<NodeSet>(input.terminals | (1u << n.start));
  const QString heading = QStringLiteral("Терминалы: %1").arg(NodeList(terminals));
  TerminalAnalysis figures;
  // The figures are filled through the reference; on false neither the table nor the chart is
  // written.
  if (!Calculated([&] { AnalyseTerminals(n, terminals, t_star, input.keep_going, figures); },
                  heading, report))
    return;
  report.Subheading(heading);
  report.Table(
      {QStringLiteral("Величина"), QStringLiteral("Значение")},
      {{QStringLiteral("Время t*"), FloatToStr(figures.at)},
       {QStringLiteral("Вероятность, что все терминалы достижимы из узла %1 в момент t*")
            .arg(n.start),
        FloatToStr(figures.r_at)},
       {QStringLiteral("Среднее время до отсечения первого терминала"), Number(figures.mttf)}},
      {false, true});
  // With a mean time of exactly zero a sentence takes the chart's place; the table above has
  // already been written and stays.
  if (figures.mttf == 0) {
    report.Paragraph(
        QStringLiteral("Не все терминалы связаны с узлом %1: вероятность 0 с самого начала.")
            .arg(n.start));
    return;
  }
  // A chart widget that is only filled and drawn to a picture, never shown; its size comes from
  // the arguments of ChartSvg.
  QCustomPlot chart;
  FillTerminalsChart(chart, figures);
  report.Picture(QStringLiteral("terminals_chart.png"), QSizeF(kChartSize),
                 ChartSvg(chart, kChartSize, QSizeF(kChartSize)));
}
