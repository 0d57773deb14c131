// The paths and items found for a window equal what a run finds, and finding them
// leaves the walk's cursor and the window's state alone.
#include "calc/network_paths.h"

#include <algorithm>

#include "tests/calc/calc_fixture.h"

namespace {

// Compares FindNetworkPaths, which returns its findings in a separate object, with the FindPaths
// and ListFailureItems calls of a run on the same network. The shared cursor, node marks and path
// table are first given known values, which must survive the call. Only then does the run's own
// search overwrite them to supply the reference.
struct Case {
  const char* name;
  Matrix matrix;
  int start;
  int end;
  bool too_many_paths;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

const Case kCases[] = {
    {"Base", Copy(topology_base), 0, 8, false},
    {"Extended", Copy(topology_extended), 0, 8, false},
    {"ExtendedReversed", Copy(topology_extended), 9, 1, false},
    {"StartIsEnd", Copy(topology_extended), 3, 3, false},
    {"CompleteGraph", Complete(), 0, 9, true},
};

class NetworkPathsTest : public CalcTest, public testing::WithParamInterface<Case> {};

TEST_P(NetworkPathsTest, EqualsTheRunsTableAndItemsAndTouchesNoState) {
  const Case& c = GetParam();
  SetConnectivity(c.matrix);
  // Arbitrary values that a search from the start would hardly leave behind, so a write to the
  // shared state shows.
  path_row = 7;
  path_len = 3;
  on_path[4] = 1;
  FillTable(probe.paths(), {{5, 6}});

  NetworkPaths found;
  FindNetworkPaths(connectivity, c.start, c.end, node_rates, link_rate, found);

  EXPECT_EQ(path_row, 7);
  EXPECT_EQ(path_len, 3);
  EXPECT_EQ(on_path[4], 1);
  EXPECT_EQ(TableRows(probe.paths()), (PathList{{5, 6}}));
  EXPECT_EQ(found.too_many_paths, c.too_many_paths);

  on_path[4] = 0;
  try {
    calc.FindPaths(c.start, c.end, connectivity, 1);
  } catch (const ETooManyPaths&) {
    EXPECT_TRUE(c.too_many_paths);
  }
  // Also compared when there are too many paths: both tables must then hold the same rows from
  // before the search stopped.
  EXPECT_TRUE(SameTable(found.paths, probe.paths()));
  EXPECT_EQ(found.path_count, static_cast<int>(TableRows(probe.paths()).size()));

  if (c.too_many_paths) return;  // a run stops before listing items
  FailureItem items[kMaxFailureItems] = {};
  int link_count = 0;
  const int count = calc.ListFailureItems(link_count, items);
  // Fatal on a mismatch, because the loop below reads both lists up to this count.
  ASSERT_EQ(found.item_count, count);
  EXPECT_EQ(found.link_count, link_count);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(found.items[i].kind, items[i].kind) << i;
    EXPECT_EQ(found.items[i].node, items[i].node) << i;
    EXPECT_EQ(found.items[i].node2, items[i].node2) << i;
    EXPECT_EQ(found.items[i].rate, items[i].rate) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Networks, NetworkPathsTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
