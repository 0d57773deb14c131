// The path enumeration and the failure-item list held against their definitions on
// many random connection matrices: one-way entries, a 1 on the diagonal, entries of
// 2 and -1, path counts from none to beyond the table's 144.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "app/mfUnit.h"
#include "tests/support/probe.h"
#include "tests/support/saved_network.h"
#include "tests/support/seeded_form.h"
#include "tests/support/simple_paths.h"

namespace {

// matrix[a][b] == 1 is a link from a to b only; a link usable both ways needs the mirrored entry
// too.
struct Network {
  ConnMatrix matrix = {};
  int start = 0;
  int end = 0;
};

// Grows networks link by link from empty, so that the path count climbs through every
// range up to the first network beyond the table.
class NetworkGrowth {
 public:
  explicit NetworkGrowth(unsigned seed) : random_(seed) {}

  // Each call adds one link and returns a copy. A network beyond kMaxPaths is still handed out
  // once, and the call after it restarts; otherwise a restart comes after 45 links. grown_ begins
  // at 0, so the first call restarts as well.
  Network Next() {
    if (grown_ == 0 || beyond_) Restart();
    AddLink();
    beyond_ = SimplePaths(net_.matrix, net_.start, net_.end, kMaxPaths + 1).size() > kMaxPaths;
    return net_;
  }

 private:
  int Node() { return std::uniform_int_distribution<int>(0, kNodeCount - 1)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

  void Restart() {
    net_ = {};
    net_.start = Node();
    net_.end = Chance(0.05) ? net_.start : Node();
    one_way_ = Chance(0.5);
    grown_ = 45;
    // Entries that are no link: the diagonal, 2 and -1.
    for (int k = 0; k < 3; ++k) net_.matrix[Node()][Node()] = Chance(0.5) ? 2 : -1;
    // Set after the loop, whose random cells may include this one and would leave 2 or -1 in it.
    net_.matrix[net_.start][net_.start] = 1;
  }
  void AddLink() {
    // The two nodes may coincide or be linked already, so a step can put a 1 on the diagonal, turn
    // a 2 or -1 into a link, or repeat the previous network.
    const int a = Node(), b = Node();
    net_.matrix[a][b] = 1;
    if (!one_way_) net_.matrix[b][a] = 1;
    --grown_;
  }

  std::mt19937 random_;
  Network net_;
  bool one_way_ = false;
  bool beyond_ = false;
  int grown_ = 0;
};

// With row equal to the table's size the range is empty and the answer true, as a full table
// needs.
bool AllEmptyFrom(const PathTable& table, int row) {
  return std::all_of(table.begin() + row, table.end(), [](const PathRow& entries) {
    return std::all_of(entries.begin(), entries.end(), [](int slot) { return slot == -1; });
  });
}

class PathPropertiesTest : public testing::Test {
 protected:
  SavedNetwork saved_network;
  SeededForm1 form;
  TForm1Probe probe{form};

  // Enumerates as the run does; true when the 145th path was refused.
  bool Enumerate(const Network& net) {
    try {
      EXPECT_EQ(form.FindPaths(net.start, net.end, net.matrix, 1), net.start + 1);
      return false;
    } catch (const ETooManyPaths&) {
      return true;
    }
  }
};

TEST_F(PathPropertiesTest, TableHoldsTheSimplePathsInLexicographicOrder) {
  NetworkGrowth growth(20240601);
  int within = 0, near_limit = 0, beyond = 0;
  for (int n = 0; n < 20000; ++n) {
    const Network net = growth.Next();
    std::vector<NodePath> expected = SimplePaths(net.matrix, net.start, net.end);
    std::sort(expected.begin(), expected.end());
    const bool refused = Enumerate(net);
    const int rows = static_cast<int>(std::min<std::size_t>(expected.size(), kMaxPaths));
    SCOPED_TRACE(testing::Message() << "network " << n << ", " << expected.size() << " paths from "
                                    << net.start << " to " << net.end);
    // Compared before expected is cut to the table's size, which would hide that there were more
    // paths.
    ASSERT_EQ(refused, expected.size() > kMaxPaths);
    // A refusal leaves the table filled: it holds the first kMaxPaths paths of the sorted list,
    // not an arbitrary selection.
    expected.resize(rows);
    ASSERT_EQ(TableRows(probe.paths()), expected);
    ASSERT_TRUE(AllEmptyFrom(probe.paths(), rows));
    // The walk's shared state is back at rest even when the enumeration ended in an exception. The
    // next network uses the same state, so a leftover mark in on_path would hide paths from it.
    ASSERT_EQ(path_row, rows);
    ASSERT_EQ(path_len, 0);
    ASSERT_TRUE(std::all_of(std::begin(on_path), std::end(on_path), [](int v) { return v == 0; }));
    within += !refused;
    near_limit += rows >= 100 && !refused;
    beyond += refused;
  }
  // The networks reach every range the property is about.
  EXPECT_GT(within, 5000);
  EXPECT_GT(near_limit, 100);
  EXPECT_GT(beyond, 100);
}

// Networks whose paths climb node by node while entries below the diagonal, which
// the walk can only step down, pile up links between the listed nodes.
Network ChainWithDownLinks(std::mt19937& random) {
  // The only way up is from n to n + 1, and a step down lands on a node already visited. So there
  // is exactly one simple path, through every node, whatever down links are drawn.
  Network net;
  net.start = 0;
  net.end = kNodeCount - 1;
  for (int n = 0; n + 1 < kNodeCount; ++n) net.matrix[n][n + 1] = 1;
  for (int j = 1; j < kNodeCount; ++j)
    for (int k = 0; k < j; ++k)
      if (std::bernoulli_distribution(0.8)(random)) net.matrix[j][k] = 1;
  return net;
}

TEST_F(PathPropertiesTest, FailureItemsAreThePathNodesAndTheLinksBetweenThem) {
  NetworkGrowth growth(7);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> rate(1e-6, 1e-3);
  int refused_items = 0;
  for (int n = 0; n < 10000; ++n) {
    const Network net = n % 10 == 9 ? ChainWithDownLinks(random) : growth.Next();
    // The items are defined over all the paths, which a refused table does not hold.
    if (Enumerate(net)) continue;
    // FindPaths took the matrix as an argument, but ListFailureItems reads the network and the
    // rates from these globals.
    connectivity = net.matrix;
    for (double& r : node_rates) r = rate(random);
    link_rate = rate(random);
    const auto expected = DefinedFailureItems(SimplePaths(net.matrix, net.start, net.end),
                                              net.matrix, node_rates, link_rate);
    // Both flag arrays are compared cell by cell below, so marks from the previous network have to
    // go first.
    std::fill(std::begin(probe.node_listed()), std::end(probe.node_listed()), 0);
    std::fill(&probe.link_listed()[0][0], &probe.link_listed()[0][0] + kNodeCount * kNodeCount, 0);
    // Four guard records follow the permitted items; a write past the limit changes their kind.
    const FailureItem guard{9, -9, -9, -9.0};
    FailureItem items[kMaxFailureItems + 4];
    std::fill(std::begin(items), std::end(items), FailureItem{});
    std::fill(items + kMaxFailureItems, std::end(items), guard);
    SCOPED_TRACE(testing::Message() << "network " << n << ", " << expected.size() << " items");

    // Starts at -1 so that a count never written fails even where no link is expected.
    int link_count = -1;
    if (expected.size() > kMaxFailureItems) {
      ASSERT_THROW(form.ListFailureItems(link_count, items), ETooManyFailureItems);
      ++refused_items;
    } else {
      const int count = form.ListFailureItems(link_count, items);
      std::vector<ItemRecord> listed;
      for (int i = 0; i < count; ++i)
        listed.push_back({items[i].kind, items[i].node, items[i].node2, items[i].rate});
      ASSERT_EQ(listed, expected);
      ASSERT_EQ(link_count, std::count_if(expected.begin(), expected.end(),
                                          [](const ItemRecord& r) { return r.kind == 2; }));
      for (int j = 0; j < kNodeCount; ++j) {
        const bool node = std::any_of(expected.begin(), expected.end(), [&](const ItemRecord& r) {
          return r.kind == 1 && r.node == j;
        });
        ASSERT_EQ(probe.node_listed()[j], node ? 1 : 0);
        for (int k = 0; k < kNodeCount; ++k) {
          const bool link = std::find(expected.begin(), expected.end(),
                                      ItemRecord{2, j, k, link_rate}) != expected.end();
          ASSERT_EQ(probe.link_listed()[j][k], link ? 1 : 0);
        }
      }
    }
    // Checked after a refusal as well as after a complete list.
    for (int i = kMaxFailureItems; i < kMaxFailureItems + 4; ++i)
      ASSERT_EQ(items[i].kind, guard.kind) << "record " << i << " written";
  }
  EXPECT_GT(refused_items, 0);
}

}  // namespace
