/*
 * Turns finished figures into UTF-8 bytes and writes bytes to the console or a file. JSON is built
 * from Qt objects, while text and CSV share one path of rows and differ in the separator, a tab or
 * a semicolon, and for a run also in headers and extra blocks. The formatters keep no state and do
 * no input or output; WriteOutput alone does that. A sweep needs its header first, with the keys
 * in the same order as the values of the points that follow.
 */
#include "cli/output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cli/console.h"
#include "platform/convert.h"
#include "platform/errors.h"

namespace {

// The shortest text that reads back as the same double.
QString ExactText(double value) {
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // the buffer cannot run out and the error code needs no test.
  char buf[64];
  const auto written = std::to_chars(buf, buf + sizeof buf, value);
  // to_chars writes no terminating zero, so the length comes from the end pointer. Its decimal
  // mark is a point in any locale.
  return QString::fromLatin1(buf, static_cast<qsizetype>(written.ptr - buf));
}

// A figure as the analysis window shows it.
QString Shown(double value) {
  // NaN and infinity are caught before FloatToStr sees them. The infinity test ignores the sign,
  // so minus infinity gives the same mark.
  if (std::isnan(value)) return QStringLiteral("—");
  if (std::isinf(value)) return QStringLiteral("∞");
  return FloatToStr(value);
}

// Names a failed element by its kind: node 3 gives "узел 3", a link between 4 and 1 gives "связь
// 4-1". The second node is read for links only.
QString ItemText(const FailureItem& item) {
  if (item.kind == kNodeItem) return QStringLiteral("узел %1").arg(item.node);
  return QStringLiteral("связь %1-%2").arg(item.node).arg(item.node2);
}

// Cells are joined as they are, without quoting, so no cell may hold the separator or a line
// break.
QString Row(const QStringList& cells, QChar separator) {
  return cells.join(separator) + QLatin1Char('\n');
}

// The rows come back without a line end; FormatRun adds it. The restoration intensity is taken
// from the result, not from the settings, because the run may have clamped it and the output has
// to name the value really used.
QStringList ParameterRows(const RunSettings& s, const RunResult& r, QChar separator) {
  const NetworkParameters& p = s.parameters;
  const QStringList rows[] = {
      {QStringLiteral("Начальный узел"), QString::number(p.start)},
      {QStringLiteral("Конечный узел"), QString::number(p.end)},
      {QStringLiteral("Количество опытов"), QString::number(p.trials)},
      {QStringLiteral("Количество интервалов"), QString::number(p.intervals)},
      {QStringLiteral("Восстановление"), QString::number(p.restoration ? 1 : 0)},
      {QStringLiteral("Интенсивность восстановления"), ExactText(r.repair_speed)},
      {QStringLiteral("Начальное число"), QString::number(s.seed)},
      {QStringLiteral("Выбор отказавшего элемента"), ElementChoiceText(p.element_choice)}};
  QStringList out;
  for (const QStringList& row : rows) out << row.join(separator);
  return out;
}

// Parameters become JSON numbers and booleans, but the five results stay strings, since RunResult
// holds them as the window's texts. The seed goes through double because QJsonValue has no
// unsigned constructor; a double holds every 32-bit value exactly.
QJsonObject RunObject(const RunSettings& s, const RunResult& r) {
  const NetworkParameters& p = s.parameters;
  QJsonObject results;
  for (int i = 0; i < 5; ++i) results.insert(QLatin1String(kResultNames[i]), r.results[i]);
  return {{QStringLiteral("start"), p.start},
          {QStringLiteral("end"), p.end},
          {QStringLiteral("trials"), p.trials},
          {QStringLiteral("intervals"), p.intervals},
          {QStringLiteral("restoration"), p.restoration},
          {QStringLiteral("restoration_intensity"), r.repair_speed},
          {QStringLiteral("seed"), static_cast<double>(s.seed)},
          {QStringLiteral("element_choice"), ElementChoiceKey(p.element_choice)},
          {QStringLiteral("results"), results}};
}

}  // namespace

// JSON and CSV carry the parameters, results, curve and bars; plain text stops after the results.
// In CSV the blocks are parted by an empty line, each under its own header.
QByteArray FormatRun(const RunSettings& s, const RunResult& r, OutputFormat format) {
  if (format == OutputFormat::kJson) {
    QJsonObject root = RunObject(s, r);
    QJsonArray curve;
    // A curve point is a bare [t, p] pair, so a reader depends on the order of the two numbers.
    for (const CurvePoint& point : r.curve) curve.append(QJsonArray{point.t, point.p});
    QJsonArray bars;
    for (const Bar& bar : r.bars)
      bars.append(QJsonObject{{QStringLiteral("t"), bar.t},
                              {QStringLiteral("height"), bar.height},
                              {QStringLiteral("label"), bar.label}});
    root.insert(QStringLiteral("curve"), curve);
    root.insert(QStringLiteral("bars"), bars);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
  }
  const QChar sep = format == OutputFormat::kCsv ? QLatin1Char(';') : QLatin1Char('\t');
  QString out;
  if (format == OutputFormat::kCsv)
    out += Row({QStringLiteral("параметр"), QStringLiteral("значение")}, sep);
  for (const QString& row : ParameterRows(s, r, sep)) out += row + QLatin1Char('\n');
  if (format == OutputFormat::kCsv)
    out += QLatin1Char('\n') + Row({QStringLiteral("результат"), QStringLiteral("значение")}, sep);
  for (int i = 0; i < 5; ++i) out += Row({QLatin1String(kResultNames[i]), r.results[i]}, sep);
  // The points and bars are written with ExactText, so a reader gets back the very doubles of the
  // run, whereas the results above keep their displayed form.
  if (format == OutputFormat::kCsv) {
    out += QLatin1Char('\n') + Row({QStringLiteral("t"), QStringLiteral("P(t)")}, sep);
    for (const CurvePoint& point : r.curve)
      out += Row({ExactText(point.t), ExactText(point.p)}, sep);
    out +=
        QLatin1Char('\n') +
        Row({QStringLiteral("t столбца"), QStringLiteral("высота"), QStringLiteral("метка")}, sep);
    for (const Bar& bar : r.bars)
      out += Row({ExactText(bar.t), ExactText(bar.height), bar.label}, sep);
  }
  return out.toUtf8();
}

// One table of figures serves all formats: JSON takes columns 0 and 2, the rows take columns 1 and
// 2. Every value is already text, even the counts, which lets JSON carry the dash and the infinity
// sign that its numbers cannot express. A new figure needs all three columns and a key of its own.
QByteArray FormatAnalysis(const NetworkAnalysis& a, const TerminalAnalysis* terminals,
                          OutputFormat format) {
  // JSON key, the name the analysis window's copy gives, the text it shows.
  std::vector<QStringList> figures = {
      {QStringLiteral("start"), QStringLiteral("Узел начала"), QString::number(a.start)},
      {QStringLiteral("end"), QStringLiteral("Узел конца"), QString::number(a.end)},
      {QStringLiteral("paths"), QStringLiteral("Путей"), QString::number(a.path_count)},
      {QStringLiteral("items"), QStringLiteral("Элементов"), QString::number(a.item_count)},
      {QStringLiteral("nodes"), QStringLiteral("Узлов"), QString::number(a.node_count)},
      {QStringLiteral("links"), QStringLiteral("Связей"), QString::number(a.link_count)},
      {QStringLiteral("exact_mttf"), QStringLiteral("Точное среднее время без отказов"),
       Shown(a.mttf)},
      {QStringLiteral("restoration_intensity"), QStringLiteral("Интенсивность восстановления"),
       Shown(a.repair_speed)},
      {QStringLiteral("exact_mttf_restoration"),
       QStringLiteral("Точное среднее время без отказов с восстановлением"), Shown(a.mttf_repair)},
      {QStringLiteral("paths_mttf"), QStringLiteral("Среднее время по независимым путям"),
       Shown(a.paths_mttf)}};
  // With a null pointer these four figures are left out altogether, not written empty.
  if (terminals) {
    QStringList chosen;
    // Bit n of the mask stands for node n: a mask of 41 (binary 101001) gives "0 3 5".
    for (int n = 0; n < kNodeCount; ++n)
      if ((terminals->terminals >> n) & 1) chosen << QString::number(n);
    figures.push_back(
        {QStringLiteral("terminals"), QStringLiteral("Терминалы"), chosen.join(QLatin1Char(' '))});
    figures.push_back(
        {QStringLiteral("terminals_time"), QStringLiteral("Время t*"), Shown(terminals->at)});
    figures.push_back({QStringLiteral("terminals_r"),
                       QStringLiteral("Вероятность, что все терминалы достижимы в момент t*"),
                       Shown(terminals->r_at)});
    figures.push_back({QStringLiteral("terminals_mttf"),
                       QStringLiteral("Среднее время до отсечения первого терминала"),
                       Shown(terminals->mttf)});
  }
  if (format == OutputFormat::kJson) {
    QJsonObject root;
    for (const QStringList& f : figures) root.insert(f[0], f[2]);
    QJsonArray items;
    for (const ItemFigures& f : a.items)
      items.append(QJsonObject{{QStringLiteral("item"), ItemText(f.item)},
                               {QStringLiteral("intensity"), Shown(f.item.rate)},
                               {QStringLiteral("importance"), Shown(f.importance)},
                               {QStringLiteral("perfect_mttf"), Shown(f.perfect_mttf)}});
    // The elements share the root object with the figures, so no figure may use the key
    // "importance", or this insert would replace it.
    root.insert(QStringLiteral("importance"), items);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
  }
  const QChar sep = format == OutputFormat::kCsv ? QLatin1Char(';') : QLatin1Char('\t');
  QString out;
  // mid(1) drops the JSON key and leaves the name and the shown text.
  for (const QStringList& f : figures) out += Row(f.mid(1), sep);
  out += QLatin1Char('\n') +
         Row({QStringLiteral("Элемент"), QStringLiteral("Интенсивность"),
              QStringLiteral("Значимость"), QStringLiteral("Среднее время без отказов элемента")},
             sep);
  for (const ItemFigures& f : a.items)
    out += Row({ItemText(f.item), Shown(f.item.rate), Shown(f.importance), Shown(f.perfect_mttf)},
               sep);
  return out.toUtf8();
}

// Pairs are ordered: 2 to 5 and 5 to 2 are separate rows, and a node paired with itself is
// skipped. Ten nodes would give 90 rows.
QByteArray FormatAllPairs(const AllPairs& pairs, OutputFormat format) {
  const QString weakest = QStringLiteral("%1-%2").arg(pairs.weakest_start).arg(pairs.weakest_end);
  if (format == OutputFormat::kJson) {
    QJsonArray rows;
    for (int s = 0; s < kNodeCount; ++s)
      for (int e = 0; e < kNodeCount; ++e)
        if (s != e)
          rows.append(QJsonObject{{QStringLiteral("start"), s},
                                  {QStringLiteral("end"), e},
                                  {QStringLiteral("elements"), pairs.pair[s][e].element_count},
                                  {QStringLiteral("r_at"), Shown(pairs.pair[s][e].r_at)},
                                  {QStringLiteral("mttf"), Shown(pairs.pair[s][e].mttf)}});
    const QJsonObject root{{QStringLiteral("pairs_time"), Shown(pairs.at)},
                           {QStringLiteral("pairs_mean_r"), Shown(pairs.mean_r_at)},
                           {QStringLiteral("pairs_mean_mttf"), Shown(pairs.mean_mttf)},
                           {QStringLiteral("pairs_weakest"), weakest},
                           {QStringLiteral("pairs"), rows}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
  }
  const QChar sep = format == OutputFormat::kCsv ? QLatin1Char(';') : QLatin1Char('\t');
  // The leading empty line parts this table from the analysis printed before it. The JSON branch
  // has none, being a separate document.
  QString out = QStringLiteral("\n");
  out += Row({QStringLiteral("Все пары: время t*"), Shown(pairs.at)}, sep);
  out +=
      Row({QStringLiteral("Средняя вероятность связи в момент t*"), Shown(pairs.mean_r_at)}, sep);
  out += Row({QStringLiteral("Среднее время до разрыва"), Shown(pairs.mean_mttf)}, sep);
  out += Row({QStringLiteral("Самая слабая пара"), weakest}, sep);
  out +=
      Row({QStringLiteral("Начало"), QStringLiteral("Конец"), QStringLiteral("Элементов"),
           QStringLiteral("Вероятность в момент t*"), QStringLiteral("Среднее время до разрыва")},
          sep);
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e)
      if (s != e)
        out += Row({QString::number(s), QString::number(e),
                    QString::number(pairs.pair[s][e].element_count), Shown(pairs.pair[s][e].r_at),
                    Shown(pairs.pair[s][e].mttf)},
                   sep);
  return out.toUtf8();
}

// The columns are the varied keys, the seed and the five results, the same order in which
// FormatSweepPoint fills its cells. JSON gets no header because each point names its own values.
QByteArray FormatSweepHeader(const QStringList& keys, OutputFormat format) {
  if (format == OutputFormat::kJson) return {};
  QStringList header = keys;
  header << QStringLiteral("seed");
  for (const char* name : kResultNames) header << QLatin1String(name);
  return Row(header, format == OutputFormat::kCsv ? QLatin1Char(';') : QLatin1Char('\t')).toUtf8();
}

// Gives one line per point, so points can be written one after another as they are finished.
QByteArray FormatSweepPoint(const SweepPoint& point, OutputFormat format) {
  if (format == OutputFormat::kJson) {
    QJsonObject results;
    for (int i = 0; i < 5; ++i)
      results.insert(QLatin1String(kResultNames[i]), point.result.results[i]);
    QJsonObject values;
    // `values` is indexed by the position in `keys`, so it must be at least as long. The row
    // branch ignores `keys` and relies on the header for the column names.
    for (int i = 0; i < point.keys.size(); ++i) values.insert(point.keys[i], point.values[i]);
    const QJsonObject object{{QStringLiteral("values"), values},
                             {QStringLiteral("seed"), static_cast<double>(point.seed)},
                             {QStringLiteral("results"), results}};
    // Compact JSON has no line breaks inside and none at the end; the added one makes the stream
    // one object per line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
  }
  // The values go out as they were written for the sweep, with no conversion that could change
  // their digits.
  QStringList cells = point.values;
  cells << QString::number(point.seed);
  for (const QString& r : point.result.results) cells << r;
  return Row(cells, format == OutputFormat::kCsv ? QLatin1Char(';') : QLatin1Char('\t')).toUtf8();
}

// An empty path or "-" means standard output; there the bytes go straight out, with no temporary
// file.
void WriteOutput(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty() || path == QLatin1String("-")) {
    WriteText(stdout, bytes);
    return;
  }
  // QSaveFile writes to a temporary file and commit() renames it over the target. If a step fails,
  // the later ones are skipped and the destructor discards the temporary file, so an existing
  // output file keeps its old content. A short write counts as a failure too. Both texts of the
  // message are filled in by one arg() call, so a "%2" within the path is left alone.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw Exception(
        QStringLiteral("Не удалось записать файл «%1»: %2").arg(path, file.errorString()));
}
