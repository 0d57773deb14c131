// "Сохранить график…" and "Копировать изображение": the chart of the "Расчеты" tab as
// PNG (twice the screen size), PDF (vector) or CSV (parameters, results, points).
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QSaveFile>
#include <charconv>

#include "app/mfUnit.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/file_dialog.h"

namespace {

constexpr double kPngScale = 2.0;

const QString kFilters = QStringLiteral(
    "Изображение PNG (*.png);;Документ PDF (*.pdf);;Таблица CSV (*.csv);;Все файлы (*)");

// The shortest text that reads back as the same double, with the user's decimal
// separator.
QString ExactText(double value) {
  char buf[64];
  const auto written = std::to_chars(buf, buf + sizeof buf, value);
  return QString::fromLatin1(buf, static_cast<qsizetype>(written.ptr - buf))
      .replace(QLatin1Char('.'), DecimalSeparator);
}

[[noreturn]] void FailSave(const QString& path, const QString& why) {
  throw Exception(QStringLiteral("Не удалось сохранить график в файл \"%1\": %2").arg(path, why));
}

QString Row(std::initializer_list<QString> cells) {
  return QStringList(cells).join(QLatin1Char(';')) + QLatin1Char('\n');
}

// Sections separated by an empty line, each under its header line; ";" between the
// cells, numbers with the user's decimal separator and every digit needed to read them
// back exactly. A run made on other tables than the stored ones says so first.
QString ChartCsv(int jstart, int jend, int ntests, int nbars, bool exp_repair, double repair_speed,
                 const double (&results)[5], TChart* chart, bool other_network) {
  QString csv = Row({QStringLiteral("параметр"), QStringLiteral("значение")});
  if (other_network)
    csv += Row({QStringLiteral("Примечание"),
                QStringLiteral("расчёт сделан для другой сети: таблицы изменены после него")});
  csv += Row({QStringLiteral("Начальный узел"), QString::number(jstart)});
  csv += Row({QStringLiteral("Конечный узел"), QString::number(jend)});
  csv += Row({QStringLiteral("Количество опытов"), QString::number(ntests)});
  csv += Row({QStringLiteral("Количество интервалов"), QString::number(nbars)});
  csv += Row({QStringLiteral("Восстановление"), QString::number(exp_repair ? 1 : 0)});
  csv += Row({QStringLiteral("Интенсивность восстановления"), ExactText(repair_speed)});
  csv += QLatin1Char('\n') + Row({QStringLiteral("результат"), QStringLiteral("значение")});
  const char* const names[5] = {"Tc", "Tmin", "Tmax", "Trep", "Kr"};
  for (int i = 0; i < 5; ++i) csv += Row({QLatin1String(names[i]), ExactText(results[i])});
  const TChartSeries* curve = chart->Series(1);
  csv += QLatin1Char('\n') + Row({QStringLiteral("t"), QStringLiteral("P(t)")});
  for (int i = 0; i < curve->Count(); ++i)
    csv += Row({ExactText(curve->XValue(i)), ExactText(curve->YValue(i))});
  const TChartSeries* bars = chart->Series(0);
  csv += QLatin1Char('\n') +
         Row({QStringLiteral("t столбца"), QStringLiteral("высота"), QStringLiteral("метка")});
  for (int i = 0; i < bars->Count(); ++i)
    csv += Row({ExactText(bars->XValue(i)), ExactText(bars->YValue(i)), bars->Label(i)});
  return csv;
}

}  // namespace

void TForm1::action_save_chartClick(TObject*) {
  const QString path = AskFileToSave(this, QStringLiteral("Сохранить график"), kFilters,
                                     QStringLiteral("график.png"));
  if (path.isEmpty()) return;
  const QString type = QFileInfo(path).suffix().toLower();
  bool saved = false;
  if (type == QLatin1String("png")) {
    saved = bgChart->savePng(path, bgChart->width(), bgChart->height(), kPngScale);
  } else if (type == QLatin1String("pdf")) {
    saved = bgChart->savePdf(path, bgChart->width(), bgChart->height());
  } else if (type == QLatin1String("csv")) {
    // The results as the window shows them.
    const double results[5] = {Tc, Tmin, Tmax, exp_repair ? Trep : 0, exp_repair ? Kr : 0};
    const QByteArray bytes = ChartCsv(jstart, jend, ntests, nbars, exp_repair, repair_speed,
                                      results, bgChart, ResultsFromOtherNetwork())
                                 .toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
      FailSave(path, file.errorString());
    return;
  } else {
    FailSave(path, QStringLiteral("тип файла задаётся расширением .png, .pdf или .csv"));
  }
  if (!saved) FailSave(path, QStringLiteral("файл не записан"));
}

void TForm1::action_copy_chart_imageClick(TObject*) {
  QApplication::clipboard()->setPixmap(bgChart->toPixmap(bgChart->width(), bgChart->height()));
}
