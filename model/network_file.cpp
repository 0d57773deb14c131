/*
 * Turns a JSON network document into a NetworkFile and back, checking types and ranges on the way
 * in. Reading goes from raw bytes to the root object, then through the header, the tables, the
 * parameters and the repair intensities. The helpers throw Problem at the first mismatch, and
 * ReadNetworkFile turns that into the text it returns. Writing checks nothing: a trial count above
 * the limits is written all the same, and refused when read back.
 */
#include "model/network_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <climits>
#include <cmath>

namespace {

const QString kFormat = QStringLiteral("velmarin-network");
constexpr int kVersion = 1;

// A problem found in the document; the first one ends the reading.
struct Problem {
  QString text;
};

// `where` is the path of the value inside the document, such as "parameters.start", and leads the
// message.
[[noreturn]] void Fail(const QString& where, const QString& what) {
  throw Problem{where + QStringLiteral(": ") + what};
}

QJsonValue Member(const QJsonObject& object, const QString& key, const QString& where) {
  const auto found = object.constFind(key);
  // Absence is told apart from a null value: a null is returned as found, and the type check of
  // the caller refuses it.
  if (found == object.constEnd()) Fail(where, QStringLiteral("нет такого ключа"));
  return *found;
}

int Integer(const QJsonValue& value, const QString& where) {
  const double number = value.toDouble();
  if (!value.isDouble() || number != std::floor(number) || number < INT_MIN || number > INT_MAX)
    Fail(where, QStringLiteral("ожидается целое число"));
  return static_cast<int>(number);
}

double Finite(const QJsonValue& value, const QString& where) {
  const double number = value.toDouble();
  if (!value.isDouble() || !std::isfinite(number))
    Fail(where, QStringLiteral("ожидается конечное число"));
  return number;
}

int IntegerIn(const QJsonValue& value, const QString& where, int low, int high) {
  const int number = Integer(value, where);
  if (number < low || number > high) {
    // A low bound of INT_MIN means there is no lower limit, so the message names the upper one
    // alone.
    const QString range = low == INT_MIN ? QStringLiteral("не более %1").arg(high)
                                         : QStringLiteral("от %1 до %2").arg(low).arg(high);
    Fail(where, QStringLiteral("допустимо %1").arg(range));
  }
  return number;
}

QJsonArray Array(const QJsonValue& value, const QString& where, const QString& of) {
  const QJsonArray array = value.toArray();
  // A value that is no array converts to an empty one. The exact length is required, so callers
  // can index 0 to kNodeCount - 1 without further tests.
  if (!value.isArray() || array.size() != kNodeCount)
    Fail(where, QStringLiteral("ожидается массив из %1 %2").arg(kNodeCount).arg(of));
  return array;
}

QJsonObject Object(const QJsonValue& value, const QString& where) {
  if (!value.isObject()) Fail(where, QStringLiteral("ожидается объект"));
  return value.toObject();
}

QJsonDocument Parse(const QByteArray& bytes) {
  // Checked before parsing, so an oversized input costs no parsing work. There is no path inside
  // the document yet, hence Problem is thrown directly instead of through Fail.
  if (bytes.size() > kMaxNetworkFileBytes)
    throw Problem{QStringLiteral("файл больше %1 байт").arg(kMaxNetworkFileBytes)};
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError)
    throw Problem{QStringLiteral("не документ JSON (ошибка у символа %1)").arg(error.offset)};
  // A top-level array is valid JSON too and gets past the parse error test.
  if (!document.isObject()) throw Problem{QStringLiteral("ожидается объект JSON")};
  return document;
}

void ReadHeader(const QJsonObject& root) {
  const QJsonValue format = Member(root, QStringLiteral("format"), QStringLiteral("format"));
  // A format that is not a string converts to an empty text and so fails the same comparison.
  if (format.toString() != kFormat)
    Fail(QStringLiteral("format"), QStringLiteral("ожидается \"%1\"").arg(kFormat));
  const QJsonValue version = Member(root, QStringLiteral("version"), QStringLiteral("version"));
  if (!version.isDouble() || version.toDouble() != kVersion)
    Fail(QStringLiteral("version"), QStringLiteral("ожидается %1").arg(kVersion));
}

void ReadTables(const QJsonObject& root, NetworkFile& file) {
  const QString matrix = QStringLiteral("connectivity");
  const QJsonArray rows = Array(Member(root, matrix, matrix), matrix, QStringLiteral("строк"));
  for (int r = 0; r < kNodeCount; ++r) {
    const QString row_name = QStringLiteral("%1[%2]").arg(matrix).arg(r);
    const QJsonArray row = Array(rows[r], row_name, QStringLiteral("целых чисел"));
    // Any int is kept, not just 0 and 1. The full path is built up in two steps, giving for
    // example "connectivity[3][7]".
    for (int c = 0; c < kNodeCount; ++c)
      file.connectivity[r][c] = Integer(row[c], QStringLiteral("%1[%2]").arg(row_name).arg(c));
  }
  const QString nodes = QStringLiteral("node_intensities");
  const QJsonArray rates = Array(Member(root, nodes, nodes), nodes, QStringLiteral("чисел"));
  for (int i = 0; i < kNodeCount; ++i)
    file.node_intensities[i] = Finite(rates[i], QStringLiteral("%1[%2]").arg(nodes).arg(i));
  const QString link = QStringLiteral("link_intensity");
  file.link_intensity = Finite(Member(root, link, link), link);
}

// The largest 32-bit unsigned value, which a double holds exactly, so the comparison with it is
// exact.
constexpr double kMaxSeed = 4294967295.0;

// "seed" and "element_choice", each absent or valid.
void ReadOptionalParameters(const QJsonObject& object, const QString& name,
                            NetworkParameters& out) {
  const QString seed_at = name + QStringLiteral(".seed");
  const auto seed = object.constFind(QStringLiteral("seed"));
  if (seed != object.constEnd()) {
    const double number = seed->toDouble();
    // The bounds make the cast below well defined: 4294967295 is taken, while 4294967296, -1 and
    // 0.5 are refused.
    if (!seed->isDouble() || number != std::floor(number) || number < 0 || number > kMaxSeed)
      Fail(seed_at, QStringLiteral("ожидается целое число от 0 до 4294967295"));
    out.seed = static_cast<std::uint32_t>(number);
  }
  const auto choice = object.constFind(QStringLiteral("element_choice"));
  // An absent key leaves the default choice in place. A value of another type is refused before
  // ElementChoiceFromKey is asked.
  if (choice != object.constEnd() &&
      !(choice->isString() && ElementChoiceFromKey(choice->toString(), out.element_choice)))
    Fail(name + QStringLiteral(".element_choice"),
         QStringLiteral("ожидается \"list\" или \"proportional\""));
}

void ReadParameters(const QJsonObject& root, const NetworkFileLimits& limits,
                    NetworkParameters& out) {
  const QString name = QStringLiteral("parameters");
  const QJsonObject object = Object(Member(root, name, name), name);
  // Gives the value together with its path, so the check that follows can name the field without
  // spelling the path again.
  const auto field = [&](const char* key) {
    const QString where = name + QLatin1Char('.') + QLatin1String(key);
    return std::pair{Member(object, QLatin1String(key), where), where};
  };
  // The node fields hold one digit.
  auto [start, start_at] = field("start");
  out.start = IntegerIn(start, start_at, 0, kNodeCount - 1);
  auto [end, end_at] = field("end");
  out.end = IntegerIn(end, end_at, 0, kNodeCount - 1);
  auto [trials, trials_at] = field("trials");
  // There is no lower limit here: zero and negative trial counts are accepted as they are.
  out.trials = IntegerIn(trials, trials_at, INT_MIN, limits.max_trials);
  auto [intervals, intervals_at] = field("intervals");
  out.intervals = IntegerIn(intervals, intervals_at, 0, limits.max_intervals);
  auto [restoration, restoration_at] = field("restoration");
  if (!restoration.isBool()) Fail(restoration_at, QStringLiteral("ожидается true или false"));
  out.restoration = restoration.toBool();
  auto [intensity, intensity_at] = field("restoration_intensity");
  out.restoration_intensity = Finite(intensity, intensity_at);
  // Comes last, so a problem in a required field is reported before one in an optional field.
  ReadOptionalParameters(object, name, out);
}

// Absent: no element has its own intensity.
void ReadRepairs(const QJsonObject& root, RepairIntensities& out) {
  const QString name = QStringLiteral("repair_intensities");
  if (!root.contains(name)) return;
  const QJsonObject object = Object(root.value(name), name);
  for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
    const QString where = name + QLatin1Char('.') + it.key();
    int node = 0, node2 = 0;
    // The name gives one node or a pair; node2 comes back as -1 for a single node, which selects
    // the setter below.
    if (!ParseRepairName(it.key(), node, node2))
      Fail(where, QStringLiteral("ожидается \"узел N\" или \"связь N-M\""));
    const double mu = Finite(it.value(), where);
    // Zero is accepted and still counts as an intensity of the element's own. Since SetLink
    // ignores the order of the nodes, "связь 1-2" and "связь 2-1" fill the same entry and the one
    // visited later wins.
    if (mu < 0) Fail(where, QStringLiteral("ожидается число не меньше 0"));
    if (node2 < 0)
      out.SetNode(node, mu);
    else
      out.SetLink(node, node2, mu);
  }
}

// Visits the pairs with k < j, the half of the link table that SetLink fills. The flags decide
// what is written, not the numbers, so an own intensity of 0 is kept.
QJsonObject RepairsObject(const RepairIntensities& r) {
  QJsonObject object;
  for (int j = 0; j < kNodeCount; ++j) {
    if (r.node_set[j]) object.insert(RepairNodeName(j), r.node[j]);
    for (int k = 0; k < j; ++k)
      if (r.link_set[j][k]) object.insert(RepairLinkName(j, k), r.link[j][k]);
  }
  return object;
}

QJsonArray ToArray(const double (&values)[kNodeCount]) {
  QJsonArray array;
  for (const double value : values) array.append(value);
  return array;
}

}  // namespace

QByteArray WriteNetworkFile(const NetworkFile& file) {
  QJsonArray matrix;
  for (int r = 0; r < kNodeCount; ++r) {
    QJsonArray row;
    for (int c = 0; c < kNodeCount; ++c) row.append(file.connectivity[r][c]);
    matrix.append(row);
  }
  const NetworkParameters& p = file.parameters;
  QJsonObject parameters{{QStringLiteral("start"), p.start},
                         {QStringLiteral("end"), p.end},
                         {QStringLiteral("trials"), p.trials},
                         {QStringLiteral("intervals"), p.intervals},
                         {QStringLiteral("restoration"), p.restoration},
                         {QStringLiteral("restoration_intensity"), p.restoration_intensity}};
  // The cast loses nothing, as a double holds any 32-bit integer exactly. Without a seed the key
  // is left out, and reading then gives no seed again.
  if (p.seed) parameters.insert(QStringLiteral("seed"), static_cast<double>(*p.seed));
  // Written even for the default choice, although reading allows the key to be absent.
  parameters.insert(QStringLiteral("element_choice"), ElementChoiceKey(p.element_choice));
  QJsonObject root{{QStringLiteral("format"), kFormat},
                   {QStringLiteral("version"), kVersion},
                   {QStringLiteral("connectivity"), matrix},
                   {QStringLiteral("node_intensities"), ToArray(file.node_intensities)},
                   {QStringLiteral("link_intensity"), file.link_intensity},
                   {QStringLiteral("parameters"), parameters}};
  // The common intensity `all` does not count as set and is not written, so it is lost on a round
  // trip.
  if (file.repair.AnySet())
    root.insert(QStringLiteral("repair_intensities"), RepairsObject(file.repair));
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString ReadNetworkFile(const QByteArray& bytes, const NetworkFileLimits& limits,
                        NetworkFile& out) {
  try {
    const QJsonObject root = Parse(bytes).object();
    ReadHeader(root);
    // Filled in place of `out`, because a problem may turn up after some of the tables are already
    // read.
    NetworkFile file;
    ReadTables(root, file);
    ReadParameters(root, limits, file.parameters);
    ReadRepairs(root, file.repair);
    // Reached once all the checks have passed; a Problem thrown earlier skips this assignment.
    out = file;
    return QString();
  } catch (const Problem& problem) {
    return problem.text;
  }
}
