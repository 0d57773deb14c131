// The failure-item list: which nodes and links can fail, in which order.
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/calc/calc_fixture.h"

namespace {

// Checks which nodes and links ListFailureItems names, in which order and at what rates. Each case
// installs a matrix, searches the paths from start to end and then lists the items; the search has
// to come first, as the listing works from the paths it leaves. The result is compared with the
// expected items, the link count and the flags kept per node and per link. A separate test
// overfills the list on a dense network and expects an error.
struct Item {
  int kind;
  int node;
  int node2;
  bool operator==(const Item&) const = default;
};

void PrintTo(const Item& item, std::ostream* out) {
  *out << (item.kind == kNodeItem ? "node " : "link ") << item.node;
  if (item.kind == kLinkItem) *out << "-" << item.node2;
}

std::vector<Item> Nodes(std::initializer_list<int> nodes) {
  std::vector<Item> items;
  for (int n : nodes) items.push_back({kNodeItem, n, 0});
  return items;
}

// Links go after the nodes, each with the larger node first, since the comparison depends on order
// and on which end is named first: {1, 0} is the link between 0 and 1.
std::vector<Item> Then(std::vector<Item> items, std::initializer_list<std::pair<int, int>> links) {
  for (const auto& [j, k] : links) items.push_back({kLinkItem, j, k});
  return items;
}

Matrix OneWayAboveDiagonal() {
  Matrix m = Links({{0, 1}});
  m.cells[1][2] = 1;  // walked 1 -> 2, but stored above the diagonal only
  return m;
}

Matrix OneWayBelowDiagonal() {
  Matrix m = Links({{0, 1}, {1, 2}});
  m.cells[2][0] = 1;  // never walked from 0 to 2, yet both ends are listed
  return m;
}

struct ItemCase {
  const char* name;
  Matrix matrix;
  int start;
  int end;
  std::vector<Item> expected;
  friend void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }
};

// NoPath starts and ends at node 3 and expects an empty list. The last case puts a 2 below the
// diagonal: node 8 is still reached and listed, but link 8-2 drops out of the expected items.
const ItemCase kItemCases[] = {
    {"BaseDefaults", Copy(topology_base), 0, 8,
     Then(Nodes({0, 1, 2, 8}), {{1, 0}, {2, 1}, {8, 2}})},
    {"ExtendedDefaults", Copy(topology_extended), 0, 8,
     Then(Nodes({0, 1, 2, 3, 4, 5, 9, 8, 6, 7}), {{1, 0},
                                                  {2, 1},
                                                  {3, 2},
                                                  {4, 3},
                                                  {5, 4},
                                                  {6, 1},
                                                  {6, 2},
                                                  {7, 0},
                                                  {7, 4},
                                                  {7, 6},
                                                  {8, 1},
                                                  {8, 2},
                                                  {9, 5},
                                                  {9, 8}})},
    {"NoPath", Copy(topology_base), 3, 3, {}},
    {"AboveDiagonalGivesNoLink", OneWayAboveDiagonal(), 0, 2, Then(Nodes({0, 1, 2}), {{1, 0}})},
    {"BelowDiagonalOffPathIsListed", OneWayBelowDiagonal(), 0, 2,
     Then(Nodes({0, 1, 2}), {{1, 0}, {2, 0}, {2, 1}})},
    {"BelowDiagonalTwoGivesNoLink", With(Copy(topology_base), 8, 2, 2), 0, 8,
     Then(Nodes({0, 1, 2, 8}), {{1, 0}, {2, 1}})},
};

class ListFailureItemsTest : public CalcTest, public testing::WithParamInterface<ItemCase> {};

TEST_P(ListFailureItemsTest, ListsNodesInOrderMetThenLinksBelowTheDiagonal) {
  const ItemCase& c = GetParam();
  SetConnectivity(c.matrix);
  node_rates[1] = 0.25;
  link_rate = 0.5;
  // The final 1 starts a new walk; with 0 the search would go on from the current cursor.
  calc.FindPaths(c.start, c.end, connectivity, 1);
  FailureItem items[kMaxFailureItems] = {};
  // No listing can return -1, so NoPath, which expects 0, also shows that the count is written
  // when nothing is listed.
  int link_count = -1;

  const int count = calc.ListFailureItems(link_count, items);

  std::vector<Item> listed;
  for (int i = 0; i < count; ++i) {
    listed.push_back({items[i].kind, items[i].node, items[i].node2});
    const double rate = items[i].kind == kNodeItem ? node_rates[items[i].node] : 0.5;
    EXPECT_EQ(items[i].rate, rate) << "item " << i;
  }
  EXPECT_THAT(listed, testing::ElementsAreArray(c.expected));
  const auto links = std::count_if(c.expected.begin(), c.expected.end(),
                                   [](const Item& item) { return item.kind == kLinkItem; });
  EXPECT_EQ(link_count, links);
  for (int n = 0; n < kNodeCount; ++n) {
    const bool node_item =
        std::find(c.expected.begin(), c.expected.end(), Item{kNodeItem, n, 0}) != c.expected.end();
    EXPECT_EQ(probe.node_listed()[n], node_item ? 1 : 0) << "node " << n;
    // Both halves of the square are checked: link 1-0 must set [1][0] and leave [0][1] at 0.
    for (int k = 0; k < kNodeCount; ++k) {
      const bool link_item = std::find(c.expected.begin(), c.expected.end(),
                                       Item{kLinkItem, n, k}) != c.expected.end();
      EXPECT_EQ(probe.link_listed()[n][k], link_item ? 1 : 0) << "link " << n << "-" << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Networks, ListFailureItemsTest, testing::ValuesIn(kItemCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every entry below the diagonal a link, and two steps upward: 0 -> 8 -> (any of 7..2,
// downward) -> 1 -> 9 gives 64 paths over all ten nodes and 45 links among them.
Matrix TenNodesAndAllLinks() {
  Matrix m;
  for (int j = 1; j < kNodeCount; ++j)
    for (int k = 0; k < j; ++k) m.cells[j][k] = 1;
  m.cells[0][8] = 1;
  m.cells[1][9] = 1;
  return m;
}

// Ten nodes and 45 links are 55 candidates for 45 places: the nodes and 35 links fill the list,
// and the next link must raise the error.
TEST_F(CalcTest, RefusesTheFortySixthItem) {
  SetConnectivity(TenNodesAndAllLinks());
  calc.FindPaths(0, 9, connectivity, 1);
  // Each of the six nodes 7..2 is visited or skipped, so 2^6 = 64 paths; the search finishes, and
  // the error below comes from the listing.
  ASSERT_EQ(TableRows(probe.paths()).size(), 64u);
  FailureItem items[kMaxFailureItems + 1] = {};
  items[kMaxFailureItems].kind = 7;  // a guard past the list's room
  int link_count = 0;

  try {
    calc.ListFailureItems(link_count, items);
    ADD_FAILURE() << "no error";
  } catch (const ETooManyFailureItems& error) {
    EXPECT_EQ(error.Message(),
              QStringLiteral("В сети больше элементов, которые могут отказать, чем может "
                             "обработать программа (не более 45)"));
  }
  // An item stored before the room is checked would replace the 7.
  EXPECT_EQ(items[kMaxFailureItems].kind, 7);
}

}  // namespace
