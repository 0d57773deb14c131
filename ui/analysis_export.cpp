// The analysis window's Copy and Save: all figures as text, the chart as an image.
#include <qcustomplot.h>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cmath>

#include "platform/convert.h"
#include "platform/file_dialog.h"
#include "ui/analysis_window.h"
#include "ui/pairs_tab.h"

namespace {

// Not-a-number becomes an empty field, so a figure that does not exist leaves its column in place.
QString Full(double value) {
  if (std::isnan(value)) return QString();
  if (std::isinf(value)) return QStringLiteral("∞");
  return FloatToStrShortest(value);
}

// The optional why is added directly after the path message, so it brings its own punctuation.
class EFileWrite : public Exception {
 public:
  explicit EFileWrite(const QString& path, const QString& why = QString())
      : Exception(QStringLiteral("Не удалось записать файл «%1»").arg(path) + why) {}
};

}  // namespace

// Builds the text for both the clipboard and the CSV file; only the separator differs. Blocks are
// parted by blank lines: the figures and terminals, the pairs if they have been calculated, the
// elements, and last the curves, one row per time.
QString Tform_analysis::Report(QChar separator) const {
  QString text;
  auto line = [&](std::initializer_list<QString> fields) {
    QStringList list(fields);
    text += list.join(separator) + QLatin1Char('\n');
  };
  const NetworkAnalysis& a = analysis_;
  line({QStringLiteral("Узел начала"), IntToStr(a.start)});
  line({QStringLiteral("Узел конца"), IntToStr(a.end)});
  line({QStringLiteral("Путей"), QString::number(a.path_count)});
  line({QStringLiteral("Элементов"), IntToStr(a.item_count)});
  line({QStringLiteral("Узлов"), IntToStr(a.node_count)});
  line({QStringLiteral("Связей"), IntToStr(a.link_count)});
  line({QStringLiteral("Точное среднее время без отказов"), Full(a.mttf)});
  line({QStringLiteral("Интенсивность восстановления"), Full(a.repair_speed)});
  line({QStringLiteral("Точное среднее время без отказов с восстановлением"), Full(a.mttf_repair)});
  line({QStringLiteral("Среднее время по независимым путям"), Full(a.paths_mttf)});
  // The run's figures are read only under has_run_; otherwise one line says there is no run for
  // this network.
  if (has_run_) {
    line({QStringLiteral("Моделирование: Tc"), Full(run_.Tc)});
    line({QStringLiteral("Полуширина 95 % интервала Tc"), Full(run_.interval.half_width)});
    line({QStringLiteral("Опытов"), IntToStr(run_.ntests)});
    line({QStringLiteral("Восстановление в расчёте"),
          run_.exp_repair ? QStringLiteral("да") : QStringLiteral("нет")});
    line({QStringLiteral("Начальное число"), QString::number(run_.seed)});
    line({QStringLiteral("Выбор отказавшего элемента"), ElementChoiceText(run_.element_choice)});
  } else {
    line({QStringLiteral("Моделирование"), QStringLiteral("нет расчёта для этой сети")});
  }

  QStringList chosen;
  // Bit n of the mask stands for node n: 52 = 4 + 16 + 32 lists "2 4 5". The numbers are joined by
  // spaces so that they stay in one field.
  for (int n = 0; n < kNodeCount; ++n)
    if ((terminals_.terminals >> n) & 1) chosen << IntToStr(n);
  line({QStringLiteral("Терминалы"), chosen.join(QLatin1Char(' '))});
  line({QStringLiteral("Время t*"), Full(terminals_.at)});
  line({QStringLiteral("Вероятность, что все терминалы достижимы в момент t*"),
        Full(terminals_.r_at)});
  line({QStringLiteral("Среднее время до отсечения первого терминала"), Full(terminals_.mttf)});

  if (pairs_tab->calculated()) text += QLatin1Char('\n') + pairs_tab->Report(separator);

  text += QLatin1Char('\n');
  line({QStringLiteral("Значимость при t"), Full(a.mttf)});
  line({QStringLiteral("Элемент"), QStringLiteral("Интенсивность"), QStringLiteral("Значимость"),
        QStringLiteral("Среднее время, если элемент не отказывает")});
  for (const ItemFigures& f : a.items)
    line({ItemName(f.item), Full(f.item.rate), Full(f.importance), Full(f.perfect_mttf)});

  text += QLatin1Char('\n');
  // Without separate curves the analysis's own grid is used. Times and both curves switch
  // together, because the rows index them with the same k.
  const bool own = curves_.t.empty();
  const std::vector<double>& t = own ? a.t : curves_.t;
  const std::vector<double>& exact = own ? a.exact : curves_.exact;
  const std::vector<double>& independent = own ? a.independent : curves_.independent;
  // The restored curve is indexed with the same k, so when present it must be as long as the
  // times.
  const bool restored = !curves_.restored.empty();
  QStringList header{
      QStringLiteral("Время t"),
      restored ? QStringLiteral("Точно, без восстановления") : QStringLiteral("Точно"),
      QStringLiteral("Независимые пути")};
  if (restored) header << QStringLiteral("Точно, с восстановлением");
  if (has_run_) header << QStringLiteral("Моделирование");
  text += header.join(separator) + QLatin1Char('\n');
  // Used as a divisor only when there is a run, so has_run_ must imply at least one time in
  // run_times_.
  const double n = static_cast<double>(run_times_.size());
  for (std::size_t k = 0; k < t.size(); ++k) {
    QStringList row{Full(t[k]), Full(exact[k]), Full(independent[k])};
    if (restored) row << Full(curves_.restored[k]);
    if (has_run_) {
      // Counts the trials lasting strictly longer than t, which needs run_times_ in ascending
      // order. With times 2, 5, 9 and t = 5 one is left, giving 1/3, the same value the chart's
      // step takes at 5.
      const auto beyond =
          run_times_.end() - std::upper_bound(run_times_.begin(), run_times_.end(), t[k]);
      row << Full(static_cast<double>(beyond) / n);
    }
    text += row.join(separator) + QLatin1Char('\n');
  }
  return text;
}

void Tform_analysis::btnCopyClick(TObject*) {
  QApplication::clipboard()->setText(Report(QLatin1Char('\t')));
}

// The file name's extension alone picks the format, in upper or lower case. An unknown or absent
// one is refused before anything is opened, so an existing file of that name is not touched.
void Tform_analysis::btnSaveClick(TObject*) {
  const QString path =
      AskFileToSave(this, QStringLiteral("Сохранить результаты анализа"),
                    QStringLiteral("Таблицы CSV (*.csv);;График PNG (*.png);;График PDF (*.pdf)"));
  if (path.isEmpty()) return;
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix != QLatin1String("csv") && suffix != QLatin1String("png") &&
      suffix != QLatin1String("pdf"))
    throw EFileWrite(path, QStringLiteral(": тип файла задаётся расширением .csv, .png или .pdf"));

  bool written = false;
  // A picture shows the pairs tab when that is the current page and the analysis chart on all
  // other pages. CSV skips this branch, since Report covers everything whichever page is open.
  if (suffix != QLatin1String("csv") && analysis_tabs->currentWidget() == pairs_tab) {
    written = pairs_tab->SavePicture(path, suffix == QLatin1String("pdf"));
  } else if (suffix == QLatin1String("png")) {
    written = chart_analysis->savePng(path);
  } else if (suffix == QLatin1String("pdf")) {
    written = chart_analysis->savePdf(path);
  } else {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      const QByteArray bytes = Report(QLatin1Char(';')).toUtf8();
      // Success needs every byte accepted and the buffer flushed, as a full disk may show only at
      // the flush.
      written = file.write(bytes) == bytes.size() && file.flush();
    }
  }
  // All formats report through written, so a picture that could not be saved raises the same error
  // as a text file.
  if (!written) throw EFileWrite(path);
}
