// The repair intensities: per element or the common one, and their optional key in the
// network file.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <string>

#include "model/network_file.h"
#include "model/network_tables.h"
#include "tests/support/printers.h"

namespace {

const NetworkFileLimits kLimits{20000, 499};

// A valid file in which no element has a repair intensity of its own, so each test adds just the
// part it is about.
NetworkFile Plain() {
  NetworkFile file;
  file.connectivity = topology_extended;
  file.link_intensity = 2e-7;
  file.parameters = {0, 8, 100, 10, false, 0.001, std::nullopt, ElementChoice::kList};
  return file;
}

// Inserts the value into the JSON of a valid file, so a refusal can only come from this key. It
// also allows values that the writer itself would not produce, such as a text or a negative
// number.
QByteArray WithRepairs(const QJsonValue& value) {
  QJsonObject root = QJsonDocument::fromJson(WriteNetworkFile(Plain())).object();
  root.insert("repair_intensities", value);
  return QJsonDocument(root).toJson();
}

TEST(RepairIntensities, ElementsFallBackOnTheCommonValue) {
  RepairIntensities r;
  EXPECT_EQ(r.Node(3), kDefaultRepairIntensity);
  r.all = 0.5;
  // Zero is a value like the others: whether an element has its own is kept in a flag, not read
  // off the number. Node 3 therefore answers 0 and not the common 0.5.
  r.SetNode(3, 0);
  // A link has one intensity for both directions, so what is set as 1-2 is read back as 2-1 too.
  r.SetLink(1, 2, 7);
  EXPECT_EQ(r.Node(3), 0);
  EXPECT_EQ(r.Node(4), 0.5);
  EXPECT_EQ(r.Link(2, 1), 7);
  EXPECT_EQ(r.Link(1, 2), 7);
  EXPECT_EQ(r.Link(3, 1), 0.5);
  EXPECT_TRUE(r.AnySet());
  // Clearing drops the elements' own values but leaves the common one, so link 2-1 goes from 7
  // back to 0.5.
  r.ClearElements();
  EXPECT_FALSE(r.AnySet());
  EXPECT_EQ(r.Link(2, 1), 0.5);
}

TEST(RepairIntensities, NamesParseBackInEitherLinkOrder) {
  int a = 0, b = 0;
  ASSERT_TRUE(ParseRepairName(RepairNodeName(7), a, b));
  EXPECT_EQ(a, 7);
  // The second number is -1 for a node, which is how a caller tells a node from a link.
  EXPECT_EQ(b, -1);
  // Names put the larger node first, and parsing returns the numbers in that order even when the
  // text has them the other way round.
  EXPECT_EQ(RepairLinkName(1, 6), "связь 6-1");
  ASSERT_TRUE(ParseRepairName("связь 1-6", a, b));
  EXPECT_EQ(a, 6);
  EXPECT_EQ(b, 1);
  // In turn: a node out of range, a link from a node to itself, a missing number, a foreign word,
  // a leading space and a link without its second node.
  for (const char* bad : {"узел 10", "связь 3-3", "узел", "node 1", " узел 1", "связь 1-"})
    EXPECT_FALSE(ParseRepairName(QString::fromUtf8(bad), a, b)) << bad;
}

TEST(RepairIntensitiesFile, RoundTripWritesOnlyWhenSomeElementHasItsOwn) {
  NetworkFile file = Plain();
  EXPECT_FALSE(WriteNetworkFile(file).contains("repair_intensities"));
  file.repair.SetNode(0, 0);
  file.repair.SetNode(9, 1e-300);
  // The sum is 0.30000000000000004, not 0.3, so the exact comparison after reading holds only if
  // the writer keeps enough digits. The link is given here with the larger node first, the order
  // in which link_set is indexed below.
  file.repair.SetLink(8, 1, 0.1 + 0.2);
  const QByteArray bytes = WriteNetworkFile(file);
  EXPECT_TRUE(bytes.contains("\"связь 8-1\"")) << bytes.toStdString();
  NetworkFile read;
  ASSERT_EQ(ReadNetworkFile(bytes, kLimits, read), "");
  EXPECT_TRUE(read.repair.node_set[0] && read.repair.node_set[9] && read.repair.link_set[8][1]);
  EXPECT_EQ(read.repair.Node(0), 0);
  EXPECT_EQ(read.repair.Node(9), 1e-300);
  EXPECT_EQ(read.repair.Link(1, 8), 0.1 + 0.2);
  EXPECT_FALSE(read.repair.node_set[1]);
}

TEST(RepairIntensitiesFile, FileWithoutTheKeyHasNoElementOfItsOwn) {
  NetworkFile read;
  read.repair.SetNode(2, 5);  // from before: replaced by the file's none
  ASSERT_EQ(ReadNetworkFile(WriteNetworkFile(Plain()), kLimits, read), "");
  EXPECT_FALSE(read.repair.AnySet());
}

// One value for the key and the whole message expected for it, including the path to the entry at
// fault.
struct BadRepairs {
  const char* name;
  QJsonValue value;
  const char* problem;
};

void PrintTo(const BadRepairs& c, std::ostream* os) {
  *os << c.name;
}

class BadRepairsTest : public testing::TestWithParam<BadRepairs> {};

TEST_P(BadRepairsTest, IsRefusedWithItsFirstProblemAndNothingChanged) {
  NetworkFile out = Plain();
  // Set beforehand to show that a refused file leaves the target alone. In the "Negative" case
  // node 1 is valid and comes before the bad node 2, yet it must not reach the target either.
  out.repair.SetNode(4, 2);
  EXPECT_EQ(ReadNetworkFile(WithRepairs(GetParam().value), kLimits, out),
            QString::fromUtf8(GetParam().problem));
  EXPECT_TRUE(out.repair.node_set[4]);
  EXPECT_EQ(out.repair.Node(4), 2);
  EXPECT_FALSE(out.repair.node_set[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRepairsTest,
    testing::Values(
        BadRepairs{"NotObject", QJsonValue(1.0), "repair_intensities: ожидается объект"},
        BadRepairs{"Negative", QJsonObject{{"узел 1", 1.0}, {"узел 2", -1e-9}},
                   "repair_intensities.узел 2: ожидается число не меньше 0"},
        BadRepairs{"Text", QJsonObject{{"связь 2-1", "0.5"}},
                   "repair_intensities.связь 2-1: ожидается конечное число"},
        BadRepairs{"UnknownElement", QJsonObject{{"узел 1", 1.0}, {"узел 12", 1.0}},
                   "repair_intensities.узел 12: ожидается \"узел N\" или \"связь N-M\""}),
    [](const testing::TestParamInfo<BadRepairs>& info) { return std::string(info.param.name); });

// The intensities travel with the tables: a change of them is a change of the stored
// state, named as a user names it, and none of the tables a run depends on.
TEST(RepairIntensitiesInTheTables, ChangesAreNamedAndLeaveTheRunTables) {
  NetworkTables before;
  before.connectivity = topology_base;
  struct Case {
    const char* name;
    void (*change)(RepairIntensities&);
  };
  // One changed element is named by itself, a link with its larger node first even when set as
  // 1-2. Two changed elements have no common name, so the description falls back on the tables as
  // a whole.
  for (const Case& c : {
           Case{"восстановление всех элементов", [](RepairIntensities& r) { r.all = 0.5; }},
           Case{"восстановление узла 3", [](RepairIntensities& r) { r.SetNode(3, 0.5); }},
           Case{"восстановление связи 2-1", [](RepairIntensities& r) { r.SetLink(1, 2, 0.5); }},
           Case{"восстановление узла 4",  // its own value, equal to the common one
                [](RepairIntensities& r) { r.SetNode(4, r.all); }},
           Case{"таблицы",
                [](RepairIntensities& r) {
                  r.SetNode(3, 0.5);
                  r.SetNode(5, 0.5);
                }},
       }) {
    NetworkTables after = before;
    c.change(after.repair);
    EXPECT_FALSE(after == before) << c.name;
    EXPECT_TRUE(SameRunTables(after, before)) << c.name;
    EXPECT_EQ(DescribeTablesChange(before, after), QString::fromUtf8(c.name));
  }
  NetworkTables unset_value = before;
  // Writing the array directly leaves node_set[6] false, unlike SetNode, so the comparison has to
  // pass over the stored number.
  unset_value.repair.node[6] = 0.5;  // not its own: the common one is in effect
  EXPECT_TRUE(unset_value == before);
  // An ordinary comparison of doubles calls -0.0 and 0.0 equal; comparing their bits tells them
  // apart.
  NetworkTables signed_zero = before;
  signed_zero.repair.all = -0.0;
  EXPECT_FALSE(signed_zero == before) << "bit for bit";
  // The counterpart of the cases above: a node rate does belong to the tables a run depends on.
  NetworkTables rate = before;
  rate.node_rates[2] = 1;
  EXPECT_FALSE(SameRunTables(rate, before));
}

}  // namespace
