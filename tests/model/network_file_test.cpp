// The network file: what is written reads back bit for bit, and every bad document is
// refused with its first problem, leaving the destination untouched.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#include "model/network_file.h"
#include "tests/support/printers.h"

namespace {

// The reader takes its upper limits for trials and intervals from the caller. These are the values
// that the refusal messages below name, and Sample() sits exactly on both.
const NetworkFileLimits kLimits{20000, 499};

// A document chosen to be hard to store as text, and also the base that the bad documents are made
// from. Its matrix holds -1, 0 and 1 from the formula, then a 2 and both ends of the int range, so
// a reader that clipped or narrowed the numbers would be noticed.
NetworkFile Sample() {
  NetworkFile file;
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c) file.connectivity[r][c] = (r + c) % 3 - 1;
  file.connectivity[3][7] = 2;
  file.connectivity[9][0] = std::numeric_limits<int>::min();
  file.connectivity[0][9] = std::numeric_limits<int>::max();
  // Among these are the smallest and the largest positive double, a negative rate and 0.1 + 0.2,
  // which is 0.30000000000000004 and needs 17 digits to survive. The reader has to take them all:
  // it checks that a rate is finite, not its sign or size.
  const double rates[kNodeCount] = {6.77718e-05, 1e-300,   4.9406564584124654e-324,
                                    0.1 + 0.2,   -2.5e-15, 1.7976931348623157e308,
                                    0,           1,        1.0 / 3,
                                    3.72877e-05};
  std::memcpy(file.node_intensities, rates, sizeof rates);
  file.link_intensity = 2e-07;
  file.parameters = {
      3, 8, 20000, 499, true, 0.0049999999999999992, 123456789u, ElementChoice::kProportional};
  return file;
}

// Doubles are compared by their bytes, since == would take 0 and -0 for equal. The parameters are
// compared one by one, because a memcmp over the whole struct would also read its padding.
bool SameBits(const NetworkFile& a, const NetworkFile& b) {
  return std::memcmp(&a.connectivity, &b.connectivity, sizeof a.connectivity) == 0 &&
         std::memcmp(a.node_intensities, b.node_intensities, sizeof a.node_intensities) == 0 &&
         std::memcmp(&a.link_intensity, &b.link_intensity, sizeof(double)) == 0 &&
         a.parameters.start == b.parameters.start && a.parameters.end == b.parameters.end &&
         a.parameters.trials == b.parameters.trials &&
         a.parameters.intervals == b.parameters.intervals &&
         a.parameters.restoration == b.parameters.restoration &&
         std::memcmp(&a.parameters.restoration_intensity, &b.parameters.restoration_intensity,
                     sizeof(double)) == 0 &&
         a.parameters.seed == b.parameters.seed &&
         a.parameters.element_choice == b.parameters.element_choice;
}

TEST(NetworkFile, WrittenFileReadsBackBitForBit) {
  const NetworkFile written = Sample();
  NetworkFile read;
  // An empty string is the reader's sign of success; anything else is the text of the problem.
  EXPECT_EQ(ReadNetworkFile(WriteNetworkFile(written), kLimits, read), "");
  EXPECT_TRUE(SameBits(written, read));
}

TEST(NetworkFile, SeedAndElementChoiceReadBackAndMayBeLeftOut) {
  // No seed and seed 0 are different things and have to stay so after reading. With the highest
  // 32-bit value and both element choices this gives 3 * 2 = 6 documents.
  for (const std::optional<std::uint32_t> seed :
       {std::optional<std::uint32_t>(), std::optional<std::uint32_t>(0),
        std::optional<std::uint32_t>(4294967295u)})
    for (const ElementChoice choice : {ElementChoice::kList, ElementChoice::kProportional}) {
      NetworkFile written = Sample();
      written.parameters.seed = seed;
      written.parameters.element_choice = choice;
      NetworkFile read;
      EXPECT_EQ(ReadNetworkFile(WriteNetworkFile(written), kLimits, read), "");
      EXPECT_TRUE(SameBits(written, read));
    }
  // A file without them reads as the defaults.
  QJsonObject root = QJsonDocument::fromJson(WriteNetworkFile(Sample())).object();
  // toObject() returns a copy, so removing keys from p changes nothing in root until p is assigned
  // back to it.
  QJsonObject p = root.value("parameters").toObject();
  EXPECT_EQ(p.value("seed").toDouble(), 123456789.0);
  EXPECT_EQ(p.value("element_choice").toString(), "proportional");
  p.remove("seed");
  p.remove("element_choice");
  root["parameters"] = p;
  NetworkFile read;
  // The destination starts with values other than the defaults. A reader that merely skipped the
  // absent keys would leave 5 and kProportional in place and fail here.
  read.parameters.seed = 5;
  read.parameters.element_choice = ElementChoice::kProportional;
  EXPECT_EQ(ReadNetworkFile(QJsonDocument(root).toJson(), kLimits, read), "");
  EXPECT_FALSE(read.parameters.seed.has_value());
  EXPECT_EQ(read.parameters.element_choice, ElementChoice::kList);
}

TEST(NetworkFile, WritesTheDocumentedKeys) {
  const QJsonObject root = QJsonDocument::fromJson(WriteNetworkFile(Sample())).object();
  EXPECT_EQ(root.value("format").toString(), "velmarin-network");
  EXPECT_EQ(root.value("version").toInt(), 1);
  // The outer index is the row and the inner one the column, as in the array in memory. Sample()
  // puts its only 2 at [3][7], so a swapped pair of indices would be noticed.
  EXPECT_EQ(root.value("connectivity").toArray().at(3).toArray().at(7).toInt(), 2);
  EXPECT_EQ(root.value("node_intensities").toArray().size(), kNodeCount);
  EXPECT_EQ(root.value("link_intensity").toDouble(), 2e-07);
  const QJsonObject p = root.value("parameters").toObject();
  EXPECT_EQ(p.value("start").toInt(), 3);
  EXPECT_EQ(p.value("end").toInt(), 8);
  EXPECT_EQ(p.value("trials").toInt(), 20000);
  EXPECT_EQ(p.value("intervals").toInt(), 499);
  EXPECT_TRUE(p.value("restoration").toBool());
}

// A good document changed in one place.
struct BadFile {
  const char* name;
  // A function and not the bytes themselves, so a document is built when its test runs and not
  // while the table is being initialised.
  std::function<QByteArray()> bytes;
  // Compared with the reader's whole answer, so the path of the key, the index and the wording all
  // matter.
  const char* problem;
  friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
};

QJsonObject Good() {
  return QJsonDocument::fromJson(WriteNetworkFile(Sample())).object();
}

// Every call starts from a new good document, so a change can't leak from one case into another.
// The document made here differs from a good one in that change alone, which is what makes the
// expected problem the first.
std::function<QByteArray()> Changed(std::function<void(QJsonObject&)> change) {
  return [change] {
    QJsonObject root = Good();
    change(root);
    return QJsonDocument(root).toJson();
  };
}

std::function<QByteArray()> Text(const char* text) {
  return [text] { return QByteArray(text); };
}

// Sets root[key][index] (and [index2] one level deeper when given) to value.
std::function<void(QJsonObject&)> SetEntry(const char* key, int index, int index2,
                                           QJsonValue value) {
  // The arguments are captured by value because the function runs long after SetEntry() has
  // returned. The key is kept as a pointer, so it has to be a string literal or something that
  // lives as long.
  return [=](QJsonObject& root) {
    QJsonArray outer = root.value(key).toArray();
    // A negative index2 replaces the whole entry. With (4, -1, [0, 1]) row 4 becomes a row of two
    // numbers, while (3, 7, 0.5) changes one cell of row 3.
    if (index2 < 0) {
      outer[index] = value;
    } else {
      QJsonArray inner = outer[index].toArray();
      inner[index2] = value;
      // Qt's JSON arrays are values, so the changed row has to be put back into the outer array,
      // and that array back into root, for the change to count.
      outer[index] = inner;
    }
    root[key] = outer;
  };
}

std::function<void(QJsonObject&)> SetParameter(const char* key, QJsonValue value) {
  return [=](QJsonObject& root) {
    QJsonObject p = root.value("parameters").toObject();
    // An undefined value stands for a key that is absent, so one helper serves both wrong
    // parameters and missing ones.
    if (value.isUndefined())
      p.remove(key);
    else
      p[key] = value;
    root["parameters"] = p;
  };
}

// Numbers are placed right at the borders: 2147483648 and -2147483649 lie one outside the int
// range, 4294967296 one above the highest seed, 20001 and 500 one above the limits. For text that
// is not JSON the message gives the position where parsing stopped, as in 200 for a document cut
// after 200 bytes.
const BadFile kBadFiles[] = {
    {"Empty", Text(""), "не документ JSON (ошибка у символа 0)"},
    {"NotJson", Text("connectivity = 1"), "не документ JSON (ошибка у символа 1)"},
    {"Truncated", [] { return WriteNetworkFile(Sample()).left(200); },
     "не документ JSON (ошибка у символа 200)"},
    {"Array", Text("[1, 2]"), "ожидается объект JSON"},
    {"OverOneMiB",
     [] {
       QByteArray bytes = WriteNetworkFile(Sample());
       // The spaces go in after the opening brace, where JSON allows them, so the document stays
       // valid and its size is all that is wrong with it.
       bytes.insert(1, QByteArray(1024 * 1024, ' '));
       return bytes;
     },
     "файл больше 1048576 байт"},
    {"OtherFormat", Changed([](QJsonObject& r) { r["format"] = "velmarin-chart"; }),
     "format: ожидается \"velmarin-network\""},
    {"NoFormat", Changed([](QJsonObject& r) { r.remove("format"); }), "format: нет такого ключа"},
    {"Version2", Changed([](QJsonObject& r) { r["version"] = 2; }), "version: ожидается 1"},
    {"VersionText", Changed([](QJsonObject& r) { r["version"] = "1"; }), "version: ожидается 1"},
    {"NoMatrix", Changed([](QJsonObject& r) { r.remove("connectivity"); }),
     "connectivity: нет такого ключа"},
    {"NineRows", Changed([](QJsonObject& r) {
       QJsonArray m = r["connectivity"].toArray();
       // The array taken from the object is a copy, so it is stored back under its key after the
       // change.
       m.removeLast();
       r["connectivity"] = m;
     }),
     "connectivity: ожидается массив из 10 строк"},
    {"ShortRow", Changed(SetEntry("connectivity", 4, -1, QJsonArray{0, 1})),
     "connectivity[4]: ожидается массив из 10 целых чисел"},
    {"MatrixFraction", Changed(SetEntry("connectivity", 3, 7, 0.5)),
     "connectivity[3][7]: ожидается целое число"},
    {"MatrixBeyond32Bits", Changed(SetEntry("connectivity", 3, 7, 2147483648.0)),
     "connectivity[3][7]: ожидается целое число"},
    {"MatrixBelow32Bits", Changed(SetEntry("connectivity", 3, 7, -2147483649.0)),
     "connectivity[3][7]: ожидается целое число"},
    {"ElevenRows", Changed([](QJsonObject& r) {
       QJsonArray m = r["connectivity"].toArray();
       // The added row is a copy of a good one, so the number of rows is the only thing to object
       // to.
       m.append(m.last());
       r["connectivity"] = m;
     }),
     "connectivity: ожидается массив из 10 строк"},
    {"LongRow",
     Changed(SetEntry("connectivity", 4, -1, QJsonArray{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0})),
     "connectivity[4]: ожидается массив из 10 целых чисел"},
    {"ElevenNodeRates", Changed([](QJsonObject& r) {
       QJsonArray rates = r["node_intensities"].toArray();
       // The eleventh rate is itself acceptable, which leaves the length of the array as the only
       // problem.
       rates.append(1e-5);
       r["node_intensities"] = rates;
     }),
     "node_intensities: ожидается массив из 10 чисел"},
    {"NineNodeRates", Changed([](QJsonObject& r) {
       QJsonArray rates = r["node_intensities"].toArray();
       rates.removeLast();
       r["node_intensities"] = rates;
     }),
     "node_intensities: ожидается массив из 10 чисел"},
    {"OneByteOverOneMiB",
     [] {
       QByteArray bytes = WriteNetworkFile(Sample());
       // Fills the document up to exactly 1048577 bytes, one more than allowed. It is the
       // counterpart of the test below that reads a document of exactly 1048576.
       bytes.insert(1, QByteArray(kMaxNetworkFileBytes + 1 - bytes.size(), ' '));
       return bytes;
     },
     "файл больше 1048576 байт"},
    {"MatrixText", Changed(SetEntry("connectivity", 0, 0, "1")),
     "connectivity[0][0]: ожидается целое число"},
    {"MatrixNull", Changed(SetEntry("connectivity", 9, 9, QJsonValue::Null)),
     "connectivity[9][9]: ожидается целое число"},
    {"NodeRatesNotArray", Changed([](QJsonObject& r) { r["node_intensities"] = 1; }),
     "node_intensities: ожидается массив из 10 чисел"},
    {"NodeRateText", Changed(SetEntry("node_intensities", 2, -1, "1e-5")),
     "node_intensities[2]: ожидается конечное число"},
    {"NoLinkRate", Changed([](QJsonObject& r) { r.remove("link_intensity"); }),
     "link_intensity: нет такого ключа"},
    {"LinkRateBool", Changed([](QJsonObject& r) { r["link_intensity"] = true; }),
     "link_intensity: ожидается конечное число"},
    {"NoParameters", Changed([](QJsonObject& r) { r.remove("parameters"); }),
     "parameters: нет такого ключа"},
    {"ParametersArray", Changed([](QJsonObject& r) { r["parameters"] = QJsonArray{}; }),
     "parameters: ожидается объект"},
    {"NoStart", Changed(SetParameter("start", QJsonValue::Undefined)),
     "parameters.start: нет такого ключа"},
    {"EndFraction", Changed(SetParameter("end", 8.5)), "parameters.end: ожидается целое число"},
    {"StartTwoDigits", Changed(SetParameter("start", 10)), "parameters.start: допустимо от 0 до 9"},
    {"NegativeEnd", Changed(SetParameter("end", -1)), "parameters.end: допустимо от 0 до 9"},
    {"TooManyTrials", Changed(SetParameter("trials", 20001)),
     "parameters.trials: допустимо не более 20000"},
    {"NegativeIntervals", Changed(SetParameter("intervals", -1)),
     "parameters.intervals: допустимо от 0 до 499"},
    {"TooManyIntervals", Changed(SetParameter("intervals", 500)),
     "parameters.intervals: допустимо от 0 до 499"},
    {"RestorationNumber", Changed(SetParameter("restoration", 1)),
     "parameters.restoration: ожидается true или false"},
    {"RestorationIntensityText", Changed(SetParameter("restoration_intensity", "0.001")),
     "parameters.restoration_intensity: ожидается конечное число"},
    {"NegativeSeed", Changed(SetParameter("seed", -1)),
     "parameters.seed: ожидается целое число от 0 до 4294967295"},
    {"SeedBeyond32Bits", Changed(SetParameter("seed", 4294967296.0)),
     "parameters.seed: ожидается целое число от 0 до 4294967295"},
    {"SeedFraction", Changed(SetParameter("seed", 1.5)),
     "parameters.seed: ожидается целое число от 0 до 4294967295"},
    {"SeedText", Changed(SetParameter("seed", "7")),
     "parameters.seed: ожидается целое число от 0 до 4294967295"},
    {"ChoiceOther", Changed(SetParameter("element_choice", "walk")),
     "parameters.element_choice: ожидается \"list\" или \"proportional\""},
    {"ChoiceNumber", Changed(SetParameter("element_choice", 1)),
     "parameters.element_choice: ожидается \"list\" или \"proportional\""},
};

class BadNetworkFileTest : public ::testing::TestWithParam<BadFile> {};

// A destination unlike Sample() in every entry, so that a partial write shows.
NetworkFile Destination() {
  NetworkFile file;
  // The matrix runs from 100 to 199, well away from the small numbers and the two int limits in
  // Sample(). The rates run from 0.5 to 9.5, and none equals the rate of the same node there.
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c) file.connectivity[r][c] = 100 + r * kNodeCount + c;
  for (int n = 0; n < kNodeCount; ++n) file.node_intensities[n] = 0.5 + n;
  file.link_intensity = 0.25;
  file.parameters = {7, 2, 123, 45, false, 0.75, 42u, ElementChoice::kList};
  return file;
}

// Checks what the refusal test rests on. If some entry were equal in both documents, the reader
// could write that entry before refusing and the comparison afterwards would not show it.
bool DiffersEverywhere(const NetworkFile& a, const NetworkFile& b) {
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c)
      if (a.connectivity[r][c] == b.connectivity[r][c]) return false;
  for (int n = 0; n < kNodeCount; ++n)
    if (a.node_intensities[n] == b.node_intensities[n]) return false;
  const NetworkParameters& p = a.parameters;
  const NetworkParameters& q = b.parameters;
  return a.link_intensity != b.link_intensity && p.start != q.start && p.end != q.end &&
         p.trials != q.trials && p.intervals != q.intervals && p.restoration != q.restoration &&
         p.restoration_intensity != q.restoration_intensity && p.seed != q.seed &&
         p.element_choice != q.element_choice;
}

TEST_P(BadNetworkFileTest, IsRefusedWithItsFirstProblemAndNothingWritten) {
  const NetworkFile before = Destination();
  // Fatal, because without this difference an unchanged result would prove nothing. It also guards
  // against later edits of Sample() or Destination() that make two entries equal.
  ASSERT_TRUE(DiffersEverywhere(before, Sample()));
  NetworkFile out = before;
  EXPECT_EQ(ReadNetworkFile(GetParam().bytes(), kLimits, out), GetParam().problem);
  // The reader has to finish all its checks before it touches the destination. A single rate or
  // matrix cell stored ahead of the problem would differ from before and fail here.
  EXPECT_TRUE(SameBits(out, before));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadNetworkFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkFile, ReadsADocumentOfExactlyOneMiB) {
  QByteArray bytes = WriteNetworkFile(Sample());
  // As the spaces are legal JSON, the limit itself counts as allowed and the contents still have
  // to read back unchanged.
  bytes.insert(1, QByteArray(kMaxNetworkFileBytes - bytes.size(), ' '));
  // Written as a number and not through the constant, so that a change of kMaxNetworkFileBytes is
  // noticed, and with it the number in the refusal text.
  ASSERT_EQ(bytes.size(), 1048576);
  NetworkFile out = Destination();
  EXPECT_EQ(ReadNetworkFile(bytes, kLimits, out), "");
  EXPECT_TRUE(SameBits(out, Sample()));
}

TEST(NetworkFile, AcceptsTheLimitsAndIntegralNumbersWrittenWithAFraction) {
  // The edits are made in the text and not through QJsonObject, because "3.0" could not be kept
  // apart from 3 there. They depend on the writer putting one space after each colon.
  QByteArray bytes = WriteNetworkFile(Sample());
  bytes.replace("\"intervals\": 499", "\"intervals\": 0");
  // Trials have an upper limit only, so a negative number is accepted by the reader, while
  // intervals have to lie between 0 and the limit.
  bytes.replace("\"trials\": 20000", "\"trials\": -5");
  bytes.replace("\"start\": 3", "\"start\": 3.0");
  NetworkFile out;
  ASSERT_EQ(ReadNetworkFile(bytes, kLimits, out), "");
  EXPECT_EQ(out.parameters.intervals, 0);
  EXPECT_EQ(out.parameters.trials, -5);
  // What counts is the value and not the way it is written: 3.0 is the whole number 3, whereas 8.5
  // is refused in the table above.
  EXPECT_EQ(out.parameters.start, 3);
}

}  // namespace
