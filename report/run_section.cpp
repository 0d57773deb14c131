// 2. The last run: its parameters, its five results and the main chart as it stands.
#include <qcustomplot.h>

#include "platform/convert.h"
#include "report/report.h"
#include "report/report_pictures.h"

namespace {

// In CSS pixels: 620 / 96 inches is about 16.4 cm, within the 17.5 cm that SetUpReportPage leaves
// between the side margins of A4.
constexpr double kChartWidth = 620;

void Parameters(const ReportRun& run, ReportDocument& report) {
  std::vector<QStringList> rows{{QStringLiteral("Начальный узел"), IntToStr(run.start)},
                                {QStringLiteral("Конечный узел"), IntToStr(run.end)},
                                {QStringLiteral("Количество опытов"), IntToStr(run.trials)},
                                {QStringLiteral("Количество интервалов"), IntToStr(run.intervals)},
                                {QStringLiteral("Восстановление по экспоненциальному закону"),
                                 run.restoration ? QStringLiteral("да") : QStringLiteral("нет")}};
  // The intensity has no bearing on a run without restoration, so its row appears only with the
  // setting on.
  if (run.restoration)
    rows.push_back(
        {QStringLiteral("Интенсивность восстановления"), FloatToStr(run.restoration_intensity)});
  report.Table({QStringLiteral("Параметр"), QStringLiteral("Значение")}, rows, {false, true}, 70);
}

void Results(const ReportRun& run, ReportDocument& report) {
  // The names, the meanings and run.results are read with one index, so their order must stay the
  // same in all three.
  const char* const names[5] = {"Tc", "Tmin", "Tmax", "Trep", "Kr"};
  const QString meanings[5] = {
      QStringLiteral("среднее время до отказа сети по всем опытам"),
      QStringLiteral("наименьшее время до отказа сети среди опытов"),
      QStringLiteral("наибольшее время до отказа сети среди опытов"),
      QStringLiteral("среднее по опытам наибольшее время восстановления"),
      QStringLiteral("доля времени до отказа в сумме с наибольшим временем восстановления")};
  std::vector<QStringList> rows;
  for (int i = 0; i < 5; ++i)
    rows.push_back({QLatin1String(names[i]), FloatToStr(run.results[i]), meanings[i]});
  // The flags go by column: only the values in the middle are right-aligned.
  report.Table({QStringLiteral("Результат"), QStringLiteral("Значение"), QStringLiteral("Что это")},
               rows, {false, true, false});
}

}  // namespace

void RunSection(const ReportInput& input, ReportDocument& report) {
  // Without a run not even the heading is written, so the next section takes the number this one
  // would have had.
  if (!input.run) return;
  const ReportRun& run = *input.run;
  report.Heading(QStringLiteral("Моделирование"));
  // An outdated run is still shown in full; the note comes ahead of its numbers so that they are
  // not read as those of the network above.
  if (!run.on_this_network)
    report.Paragraph(
        QStringLiteral("Расчёт выполнен до изменения таблиц или узлов: его сеть не "
                       "та, что описана выше."));
  Parameters(run, report);
  report.Subheading(QStringLiteral("Результаты"));
  Results(run, report);
  // Without a chart the section ends with the table of results.
  if (run.chart) {
    const QSize drawn = run.chart->size();
    // The same `shown` goes to the recording and to the document, so the shape is kept: a chart of
    // 1000 by 500 on the screen becomes 620 by 310, and one narrower than 620 keeps its size.
    const QSizeF shown = FitWidth(QSizeF(drawn), kChartWidth);
    report.Subheading(QStringLiteral("График вероятности безотказной работы P(t)"));
    // The document finds the recording by this name, so no other picture of the report may use it.
    report.Picture(QStringLiteral("run_chart.png"), shown, ChartSvg(*run.chart, drawn, shown));
    report.Paragraph(QStringLiteral(
        "Линия — вероятность P(t) по путям, взятым как независимые параллельные пути; столбцы — "
        "её значения в начале интервалов, подписи — число опытов, разделённое между "
        "столбцами пропорционально их высоте."));
  }
}
