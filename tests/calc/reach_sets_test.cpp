// Every end of a start over the sets of nodes, against its definition: every up/down
// state of the elements, each checked by a walk over the elements that are up.
#include "calc/reach_sets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "model/network.h"
#include "tests/calc/calc_fixture.h"

namespace {

constexpr int kB = ReachSets::kBatch;

struct Case {
  std::string name;
  ConnMatrix matrix;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"Bridge", Steps({{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}})},
      {"OneWayRing", Steps({{0, 1}, {1, 2}, {2, 3}, {3, 0}}, false)},
      {"OneWayEntriesNoElements", Steps({{1, 4}, {4, 9}, {1, 3}, {3, 9}}, false)},
      {"TwoParts", Steps({{0, 1}, {1, 2}, {5, 6}})},
      {"Tree", topology_base},
  };
  // Random matrices on five or six nodes: two-way and one-way entries above and below
  // the diagonal, loops, values other than 1.
  std::mt19937 random(4242);
  std::uniform_real_distribution<double> u(0, 1);
  for (int k = 0; k < 12; ++k) {
    const int nodes = 5 + k % 2;
    ConnMatrix m = {};
    for (int a = 0; a < nodes; ++a)
      for (int b = 0; b < nodes; ++b) {
        const double x = u(random);
        if (a == b)
          m[a][b] = x < 0.2 ? 1 : 0;
        else if (x < 0.35)
          m[a][b] = u(random) < 0.85 ? 1 : 2;
      }
    cases.push_back({"Random" + std::to_string(k), m});
  }
  return cases;
}

class ReachSetsStates : public ::testing::TestWithParam<Case> {};

// Lanes of ordinary probabilities, of elements almost sure to be up (the miss then
// is tiny and must keep its digits) and almost sure to be down.
TEST_P(ReachSetsStates, ReachAndMissOfEveryEndMatchAllStates) {
  const double rates[kNodeCount] = {};
  NetworkElements all;
  AllElements(GetParam().matrix, rates, 0, all);
  const int k = static_cast<int>(all.elements.size());
  ASSERT_LE(k, 20);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> u(0.05, 0.95);
  double up[kMaxElements][kB];
  double down[kMaxElements][kB];
  for (int e = 0; e < k; ++e)
    for (int j = 0; j < kB; ++j) {
      const int kind = j % 3;
      const double small = kind == 0 ? u(random) : std::pow(10.0, -3.0 - j % 7) * u(random);
      down[e][j] = kind == 1 ? small : 1 - small;
      up[e][j] = kind == 1 ? 1 - small : small;
    }
  const ReachSets sets(all);
  for (int start = 0; start < kNodeCount; ++start) {
    double reach[kNodeCount][kB];
    double miss[kNodeCount][kB];
    sets.Reach(start, up, down, reach, miss);
    double expect_reach[kNodeCount][kB] = {};
    double expect_miss[kNodeCount][kB] = {};
    for (unsigned state = 0; state < (1u << k); ++state) {
      const NodeSet reached = ReachedInState(all, state, start);
      for (int j = 0; j < kB; ++j) {
        double w = 1;
        for (int e = 0; e < k; ++e) w *= (state >> e) & 1 ? up[e][j] : down[e][j];
        for (int end = 0; end < kNodeCount; ++end)
          ((reached >> end) & 1 ? expect_reach : expect_miss)[end][j] += w;
      }
    }
    for (int end = 0; end < kNodeCount; ++end)
      for (int j = 0; j < kB; ++j) {
        SCOPED_TRACE(std::to_string(start) + " -> " + std::to_string(end) + " lane " +
                     std::to_string(j));
        EXPECT_NEAR(reach[end][j], expect_reach[end][j], 1e-14 + 1e-12 * expect_reach[end][j]);
        EXPECT_NEAR(miss[end][j], expect_miss[end][j], 1e-12 * expect_miss[end][j]);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Networks, ReachSetsStates, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// A set the steps cannot span contributes nothing, exactly: two nodes joined by no
// entry are never both reached, however likely every element is to be up.
TEST(ReachSets, UnjoinedNodesAreNeverReached) {
  const double rates[kNodeCount] = {};
  NetworkElements all;
  AllElements(Steps({{0, 1}, {2, 3}}), rates, 0, all);
  double up[kMaxElements][kB];
  double down[kMaxElements][kB];
  for (auto& row : up) std::fill(std::begin(row), std::end(row), 1.0);
  for (auto& row : down) std::fill(std::begin(row), std::end(row), 0.0);
  double reach[kNodeCount][kB];
  double miss[kNodeCount][kB];
  ReachSets(all).Reach(0, up, down, reach, miss);
  EXPECT_EQ(reach[1][0], 1);
  EXPECT_EQ(miss[1][0], 0);
  for (int end = 2; end < kNodeCount; ++end) {
    EXPECT_EQ(reach[end][0], 0) << end;
    EXPECT_EQ(miss[end][0], 1) << end;
  }
}

}  // namespace
