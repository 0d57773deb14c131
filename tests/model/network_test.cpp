// The network tables and the topology switch.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/network.h"

namespace {

bool Equal(const ConnMatrix& a, const ConnMatrix& b) {
  return a == b;
}

// A two-way link is stored as two mirrored ones, hence the halving. The result is a link count
// only for a symmetric matrix with a zero diagonal, which the test checks separately; a lone
// one-way entry would give 1 / 2 = 0.
int Links(const ConnMatrix& m) {
  int ones = 0;
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c) ones += m[r][c] == 1;
  return ones / 2;
}

bool SymmetricWithZeroDiagonal(const ConnMatrix& m) {
  for (int r = 0; r < kNodeCount; ++r) {
    if (m[r][r] != 0) return false;
    for (int c = 0; c < kNodeCount; ++c)
      if (m[r][c] != m[c][r]) return false;
  }
  return true;
}

TEST(NetworkTables, BuiltInValues) {
  EXPECT_TRUE(Equal(connectivity, topology_base));
  EXPECT_EQ(Links(topology_base), 9);
  EXPECT_EQ(Links(topology_extended), 14);
  EXPECT_TRUE(SymmetricWithZeroDiagonal(topology_base));
  EXPECT_TRUE(SymmetricWithZeroDiagonal(topology_extended));
  // The extended network is the tree plus exactly the five additional links.
  const int added[][2] = {{0, 7}, {1, 6}, {1, 8}, {4, 7}, {5, 9}};
  ConnMatrix expected = topology_base;
  // Both directions are written to keep the expected matrix symmetric, and the five links account
  // for the step from 9 to 14.
  for (const auto& link : added) expected[link[0]][link[1]] = expected[link[1]][link[0]] = 1;
  EXPECT_TRUE(Equal(expected, topology_extended));
  EXPECT_EQ(link_rate, 2e-07);
  EXPECT_EQ(node_rates[0], 6.77718e-05);
  EXPECT_EQ(node_rates[9], 3.72877e-05);
}

// The matrix is shared by all tests of the program. Ending on the base topology leaves it as
// BuiltInValues expects to find it, whichever test runs first.
TEST(NetworkTables, SelectTopologyCopiesTheWholeMatrix) {
  connectivity[3][5] = 2;  // an edit made on the Tables tab
  SelectTopology(true);
  EXPECT_TRUE(Equal(connectivity, topology_extended));
  connectivity[0][9] = 1;
  SelectTopology(false);
  EXPECT_TRUE(Equal(connectivity, topology_base));
}

}  // namespace
