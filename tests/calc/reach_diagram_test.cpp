// The exact engine against its definition: every up/down state of the elements, each
// checked by a walk over the elements that are up; the element lists against the
// simple paths found straight from their definition.
#include "calc/reach_diagram.h"
#include "calc/reach_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/calc/calc_fixture.h"
#include "tests/support/dense_mixed_networks.h"

namespace {

bool Connects(const NetworkElements& net, unsigned long long state, int start, NodeSet need) {
  const NodeSet reached = ReachedInState(net, state, start);
  return reached != 0 && (reached & need) == need;
}

// The probability summed over all 2^k states; `forced` element held up or down.
double BruteForce(const NetworkElements& net, const std::vector<double>& p, int start, NodeSet need,
                  int forced = -1, bool forced_up = true) {
  const int k = static_cast<int>(net.elements.size());
  if (k == 0) return 0;
  double sum = 0;
  for (unsigned long long state = 0; state < (1ull << k); ++state) {
    double w = 1;
    for (int e = 0; e < k; ++e) {
      const bool on = (state >> e) & 1;
      if (e == forced)
        w *= on == forced_up ? 1 : 0;
      else
        w *= on ? p[e] : 1 - p[e];
    }
    if (w != 0 && Connects(net, state, start, need)) sum += w;
  }
  return sum;
}

struct Case {
  std::string name;
  ConnMatrix matrix;
  int start;
  int end;  // -1: the terminal set below
  NodeSet terminals;
};

// Random matrices: two-way and one-way entries, loops, values other than 1.
ConnMatrix RandomMatrix(std::mt19937& random, double density, int nodes) {
  std::uniform_real_distribution<double> u(0, 1);
  ConnMatrix m = {};
  for (int a = 0; a < nodes; ++a) {
    for (int b = 0; b < nodes; ++b) {
      const double x = u(random);
      if (a == b) {
        m[a][b] = x < 0.2 ? 1 : 0;
      } else if (a > b && x < density) {
        m[a][b] = 1;
        if (u(random) < 0.7) m[b][a] = 1;
      } else if (a < b && x < density * 0.3) {
        m[a][b] = u(random) < 0.8 ? 1 : 2;
      }
    }
  }
  return m;
}

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"Series", Steps({{0, 1}, {1, 2}}), 0, 2, 0},
      {"Bridge", Steps({{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}}), 0, 3, 0},
      {"OneWayChainNoElements", Steps({{1, 4}, {4, 9}, {1, 3}, {3, 9}}, false), 1, 9, 0},
      {"AgainstTheArrows", Steps({{0, 1}, {1, 2}}, false), 2, 0, 0},
      {"StartIsEnd", Steps({{0, 1}, {1, 2}}), 1, 1, 0},
      {"NoPath", Steps({{0, 1}, {2, 3}}), 0, 3, 0},
      {"TreeTerminals", topology_base, 0, -1, 0x3FF},
      {"CycleAllTerminals", Steps({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}}), 2, -1, 0x1F},
      {"OneWayTerminals", Steps({{0, 1}, {1, 2}, {0, 2}}, false), 0, -1, 0x6},
      {"StartOnlyTerminal", Steps({{0, 1}}), 1, -1, 0},
  };
  // Random networks of at most 14 elements, so that the sum over all states stays quick.
  std::mt19937 random(2112);
  double rates[kNodeCount] = {};
  for (int k = 0; k < 40;) {
    const bool terminals = k % 3 == 2;
    const int nodes = terminals ? 5 : 4 + k % 4;
    const ConnMatrix m = RandomMatrix(random, terminals ? 0.25 : 0.3 + 0.1 * (k % 4), nodes);
    const int start = static_cast<int>(random() % nodes);
    const int end = static_cast<int>(random() % nodes);
    const auto chosen = static_cast<NodeSet>(random() & 0x1F);
    NetworkElements net;
    if (terminals)
      AllElements(m, rates, 0, net);
    else
      PairElements(m, start, end, rates, 0, net);
    if (net.elements.size() > 14) continue;
    cases.push_back({(terminals ? "RandomTerminals" : "RandomPair") + std::to_string(k), m, start,
                     terminals ? -1 : end, chosen});
    ++k;
  }
  // Pairs of six nodes spread over all ten numbers, so that every node's row and bit is
  // used.
  for (int k = 0; k < 12;) {
    const ConnMatrix small = RandomMatrix(random, 0.3 + 0.1 * (k % 3), 6);
    int label[kNodeCount];
    for (int n = 0; n < kNodeCount; ++n) label[n] = n;
    std::shuffle(std::begin(label), std::end(label), random);
    ConnMatrix m = {};
    for (int a = 0; a < 6; ++a)
      for (int b = 0; b < 6; ++b) m[label[a]][label[b]] = small[a][b];
    const int start = label[random() % 6];
    const int end = label[random() % 6];
    NetworkElements net;
    PairElements(m, start, end, rates, 0, net);
    if (net.elements.size() > 14 || net.elements.size() < 4) continue;
    cases.push_back({"SpreadPair" + std::to_string(k), m, start, end, 0});
    ++k;
  }
  return cases;
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ReachDiagramBruteForce : public ::testing::TestWithParam<Case> {};

TEST_P(ReachDiagramBruteForce, ProbabilityAndEveryElementForcedMatchAllStates) {
  const Case& c = GetParam();
  double rates[kNodeCount] = {};
  ReachDiagram d;
  NodeSet need = 0;
  if (c.end >= 0) {
    d.BuildPair(c.matrix, c.start, c.end, rates, 0);
    need = NodeSet(1u << c.end);
  } else {
    d.BuildTerminals(c.matrix, c.start, c.terminals, rates, 0);
    need = NodeSet(c.terminals | (1u << c.start));
  }
  const NetworkElements& net = d.network();
  const int k = d.element_count();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> u(0.05, 0.95);
  std::vector<double> up(k);
  std::vector<double> down(k);
  for (int e = 0; e < k; ++e) {
    up[e] = u(random);
    down[e] = 1 - up[e];
  }
  const double expected = BruteForce(net, up, c.start, need);
  EXPECT_NEAR(d.Probability(up.data(), down.data()), expected, 1e-13);
  std::vector<double> if_up(k);
  std::vector<double> if_down(k);
  EXPECT_NEAR(d.Conditioned(up.data(), down.data(), if_up.data(), if_down.data()), expected, 1e-13);
  for (int e = 0; e < k; ++e) {
    SCOPED_TRACE(ElementName(d.elements()[e]).toStdString());
    EXPECT_NEAR(if_up[e], BruteForce(net, up, c.start, need, e, true), 1e-13);
    EXPECT_NEAR(if_down[e], BruteForce(net, up, c.start, need, e, false), 1e-13);
  }
  // The failure side, conditioned the same way.
  std::vector<double> fail_if_up(k);
  std::vector<double> fail_if_down(k);
  EXPECT_NEAR(d.ConditionedFailure(up.data(), down.data(), fail_if_up.data(), fail_if_down.data()),
              1 - expected, 1e-13);
  for (int e = 0; e < k; ++e) {
    SCOPED_TRACE(ElementName(d.elements()[e]).toStdString());
    EXPECT_NEAR(fail_if_up[e], 1 - BruteForce(net, up, c.start, need, e, true), 1e-13);
    EXPECT_NEAR(fail_if_down[e], 1 - BruteForce(net, up, c.start, need, e, false), 1e-13);
  }
  // The batch gives each of its sets what one evaluation gives.
  double ups[kMaxElements][ReachDiagram::kBatch];
  double downs[kMaxElements][ReachDiagram::kBatch];
  for (int j = 0; j < ReachDiagram::kBatch; ++j) {
    for (int e = 0; e < k; ++e) {
      ups[e][j] = j % 2 ? up[e] : 1 - up[e];
      downs[e][j] = 1 - ups[e][j];
    }
  }
  double out[ReachDiagram::kBatch];
  d.ProbabilityBatch(ups, downs, out);
  std::vector<double> flipped(k);
  std::vector<double> flipped_down(k);
  for (int e = 0; e < k; ++e) {
    flipped[e] = 1 - up[e];
    flipped_down[e] = up[e];
  }
  EXPECT_NEAR(out[1], expected, 1e-13);
  EXPECT_NEAR(out[0], d.Probability(flipped.data(), flipped_down.data()), 1e-15);
}

// Σ over all states of the weights of the elements' states times f(state), the weights
// up[e] and down[e] not necessarily adding up to 1.
template <class F>
double WeighAllStates(const NetworkElements& net, const std::vector<double>& up,
                      const std::vector<double>& down, const F& f) {
  const int k = static_cast<int>(net.elements.size());
  double sum = 0;
  for (unsigned long long state = 0; state < (1ull << k); ++state) {
    double w = 1;
    for (int e = 0; e < k; ++e) w *= (state >> e) & 1 ? up[e] : down[e];
    sum += w * f(state);
  }
  return sum;
}

TEST_P(ReachDiagramBruteForce, FreeWeightsMatchAllStates) {
  const Case& c = GetParam();
  double rates[kNodeCount] = {};
  ReachDiagram d;
  NodeSet need = 0;
  if (c.end >= 0) {
    d.BuildPair(c.matrix, c.start, c.end, rates, 0);
    need = NodeSet(1u << c.end);
  } else {
    d.BuildTerminals(c.matrix, c.start, c.terminals, rates, 0);
    need = NodeSet(c.terminals | (1u << c.start));
  }
  const NetworkElements& net = d.network();
  const int k = d.element_count();
  std::mt19937 random(11);
  std::uniform_real_distribution<double> u(0.05, 0.95);
  std::vector<double> up(k);
  std::vector<double> down(k);
  for (int e = 0; e < k; ++e) {
    up[e] = u(random);
    down[e] = 1 - up[e];
  }
  auto connects = [&](unsigned long long state) {
    return Connects(net, state, c.start, need) ? 1.0 : 0.0;
  };
  // Weights that do not add up to 1, as the restoration mean weighs them.
  double ups[kMaxElements][ReachDiagram::kBatch];
  double downs[kMaxElements][ReachDiagram::kBatch];
  std::vector<std::vector<double>> lane_up(ReachDiagram::kBatch, std::vector<double>(k));
  for (int j = 0; j < ReachDiagram::kBatch; ++j) {
    for (int e = 0; e < k; ++e) {
      lane_up[j][e] = ups[e][j] = up[e] * (j + 1) / (ReachDiagram::kBatch + 1);
      downs[e][j] = down[e];
    }
  }
  double out[ReachDiagram::kBatch];
  d.WeightBatch(ups, downs, out);
  for (int j = 0; j < ReachDiagram::kBatch; ++j)
    EXPECT_NEAR(out[j], WeighAllStates(net, lane_up[j], down, connects), 1e-14) << "set " << j;
}

INSTANTIATE_TEST_SUITE_P(Networks, ReachDiagramBruteForce, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// The elements of a pair are the nodes on its simple paths in the order first met and
// the links between them, as a search of the paths themselves lists them.
TEST(PairElements, MatchThePathsOnRandomNetworks) {
  std::mt19937 random(44);
  double rates[kNodeCount];
  for (int n = 0; n < kNodeCount; ++n) rates[n] = 0.001 * (n + 1);
  for (int k = 0; k < 300; ++k) {
    const ConnMatrix m = RandomMatrix(random, 0.15 + 0.05 * (k % 6), kNodeCount);
    const int start = static_cast<int>(random() % kNodeCount);
    const int end = static_cast<int>(random() % kNodeCount);
    const std::vector<NodePath> paths = SimplePaths(m, start, end);
    NetworkElements net;
    PairElements(m, start, end, rates, 3e-7, net);
    const std::vector<ItemRecord> expected = DefinedFailureItems(paths, m, rates, 3e-7);
    ASSERT_EQ(net.elements.size(), expected.size()) << k;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(net.elements[i].kind, expected[i].kind) << k << " " << i;
      EXPECT_EQ(net.elements[i].node, expected[i].node) << k << " " << i;
      EXPECT_EQ(net.elements[i].node2, expected[i].node2) << k << " " << i;
      EXPECT_EQ(net.elements[i].rate, expected[i].rate) << k << " " << i;
    }
    EXPECT_EQ(CountSimplePaths(m, start, end), static_cast<long long>(paths.size())) << k;
  }
}

// The complete graph: 109,601 simple paths between two nodes, 55 elements.
TEST(PairElements, CompleteGraph) {
  ConnMatrix m;
  for (auto& row : m) row.fill(1);
  double rates[kNodeCount] = {};
  NetworkElements net;
  PairElements(m, 0, 9, rates, 0, net);
  EXPECT_EQ(net.node_count, 10);
  EXPECT_EQ(net.link_count, 45);
  EXPECT_EQ(CountSimplePaths(m, 0, 9), 109601);
}

// With every element up with the same probability, every pair of the complete graph
// agrees, and the all-terminal reliability of a cycle of n perfect nodes and links up
// with p is p^n + n p^(n-1) (1 - p).
TEST(ReachDiagram, ClosedFormsOnTheCompleteGraphAndACycle) {
  ConnMatrix complete;
  for (auto& row : complete) row.fill(1);
  double rates[kNodeCount] = {};
  std::vector<double> up(kMaxElements, 0.9);
  std::vector<double> down(kMaxElements, 0.1);
  ReachDiagram d;
  d.BuildPair(complete, 0, 9, rates, 0);
  const double first = d.Probability(up.data(), down.data());
  EXPECT_GT(first, 0.8);
  for (const auto& [s, t] : {std::pair{9, 0}, std::pair{4, 7}, std::pair{3, 1}}) {
    d.BuildPair(complete, s, t, rates, 0);
    EXPECT_NEAR(d.Probability(up.data(), down.data()), first, 1e-14) << s << " " << t;
  }

  const ConnMatrix cycle =
      Steps({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 0}});
  d.BuildTerminals(cycle, 3, 0x3FF, rates, 0);
  std::vector<double> p(kMaxElements, 1.0);
  std::vector<double> q(kMaxElements, 0.0);
  const double link = 0.8;
  for (int e = 0; e < d.element_count(); ++e) {
    if (d.elements()[e].kind == kLinkItem) {
      p[e] = link;
      q[e] = 1 - link;
    }
  }
  const int n = 10;
  EXPECT_NEAR(d.Probability(p.data(), q.data()),
              std::pow(link, n) + n * std::pow(link, n - 1) * (1 - link), 1e-14);
}

constexpr std::size_t kMiB = std::size_t(1) << 20;

// Dense networks beyond the sums over states, against the recurrence over the sets of
// nodes: one-way steps all downward (the node order follows them, so the diagram stays
// small), with some upward too, and the complete graph. Every node and link fails, so
// the pair's figure is the sets' one for its end.
TEST(ReachDiagram, DenseOneWayNetworksMatchTheSetsOfNodes) {
  ConnMatrix downward = {};
  for (int j = 0; j < kNodeCount; ++j)
    for (int k = 0; k < j; ++k) downward[j][k] = 1;
  ConnMatrix both = downward;
  for (int j = 0; j < kNodeCount; ++j)
    for (int k = j + 1; k < kNodeCount; ++k) both[j][k] = (j * 7 + k * 3) % 4 == 0;
  ConnMatrix complete;
  for (auto& row : complete) row.fill(1);
  struct Dense {
    const char* name;
    ConnMatrix matrix;
    int start;
    int end;
    int most_nodes;                      // the diagram's size stays below this
    std::size_t most_bytes = 32 * kMiB;  // and the build's arrays below this
  };
  const Dense cases[] = {{"downward 9 -> 0", downward, 9, 0, 10000},
                         {"downward 7 -> 2", downward, 7, 2, 10000},
                         {"some upward 9 -> 0", both, 9, 0, 100000},
                         {"some upward 0 -> 9", both, 0, 9, 100000},
                         {"complete 2 -> 6", complete, 2, 6, 300000},
                         {"mixed 9 -> 7", kMixedPair, 9, 7, 60000, 40 * kMiB},
                         {"mixed wide 8 -> 0", kMixedPairWide, 8, 0, 400000}};
  double rates[kNodeCount] = {};
  constexpr int kB = ReachDiagram::kBatch;
  std::mt19937 random(17);
  std::uniform_real_distribution<double> u(0.02, 0.98);
  for (const Dense& c : cases) {
    SCOPED_TRACE(c.name);
    ReachDiagram d;
    d.BuildPair(c.matrix, c.start, c.end, rates, 0);
    EXPECT_LT(d.size(), c.most_nodes);
    EXPECT_LT(d.build_cost().bytes, c.most_bytes);
    NetworkElements every;
    AllElements(c.matrix, rates, 0, every);
    double up[kMaxElements][kB] = {};
    double down[kMaxElements][kB] = {};
    for (std::size_t e = 0; e < every.elements.size(); ++e)
      for (int j = 0; j < kB; ++j) {
        up[e][j] = u(random);
        down[e][j] = 1 - up[e][j];
      }
    // The same probabilities for the pair's elements, found by what they are.
    double pair_up[kMaxElements][kB];
    double pair_down[kMaxElements][kB];
    for (int e = 0; e < d.element_count(); ++e) {
      const FailureItem& item = d.elements()[e];
      const int i = item.kind == kNodeItem ? every.node_element[item.node]
                                           : every.step[item.node][item.node2];
      std::copy(std::begin(up[i]), std::end(up[i]), pair_up[e]);
      std::copy(std::begin(down[i]), std::end(down[i]), pair_down[e]);
    }
    double r[kB];
    d.ProbabilityBatch(pair_up, pair_down, r);
    double reach[kNodeCount][kB];
    double miss[kNodeCount][kB];
    ReachSets(every).Reach(c.start, up, down, reach, miss);
    for (int j = 0; j < kB; ++j) EXPECT_NEAR(r[j], reach[c.end][j], 1e-13) << "lane " << j;
  }
}

// The largest all-terminal diagram met: with the links up or down, each lane at random,
// and every node up with its own probability, the figure is the nodes' product where the
// start reaches every node over the links up, else 0.
TEST(ReachDiagram, WorstMixedTerminalsAgainstTheWalkOverTheLinksUp) {
  double rates[kNodeCount] = {};
  ReachDiagram d;
  d.BuildTerminals(kMixedTerminals, 9, 0x3FF, rates, 0);
  EXPECT_LT(d.size(), 520000);
  EXPECT_LT(d.build_cost().bytes, 48 * kMiB);
  constexpr int kB = ReachDiagram::kBatch;
  std::mt19937 random(31);
  std::uniform_real_distribution<double> u(0.05, 0.95);
  double up[kMaxElements][kB] = {};
  double down[kMaxElements][kB] = {};
  unsigned long long state[kB] = {};
  double product[kB];
  std::fill(std::begin(product), std::end(product), 1.0);
  for (int e = 0; e < d.element_count(); ++e) {
    for (int j = 0; j < kB; ++j) {
      const bool node = d.elements()[e].kind == kNodeItem;
      // lane j: about j / 16 of the links down
      up[e][j] = node ? u(random) : static_cast<double>(static_cast<int>(random() % kB) >= j);
      down[e][j] = 1 - up[e][j];
      if (node) product[j] *= up[e][j];
      if (!node && up[e][j] == 1) state[j] |= 1ull << e;
      if (node) state[j] |= 1ull << e;
    }
  }
  double r[kB];
  d.ProbabilityBatch(up, down, r);
  int connected = 0;
  for (int j = 0; j < kB; ++j) {
    const bool all = ReachedInState(d.network(), state[j], 9) == 0x3FF;
    connected += all;
    EXPECT_NEAR(r[j], all ? product[j] : 0.0, 1e-13) << "lane " << j;
  }
  EXPECT_GT(connected, 0);
  EXPECT_LT(connected, kB);
}

// Buffers of its own give another thread the diagram's own results, bit for bit.
TEST(ReachDiagram, OwnBuffersOnAnotherThreadGiveTheSameBits) {
  ConnMatrix complete;
  for (auto& row : complete) row.fill(1);
  double rates[kNodeCount] = {};
  ReachDiagram d;
  d.BuildPair(complete, 1, 8, rates, 0);
  constexpr int kB = ReachDiagram::kBatch;
  std::mt19937 random(23);
  std::uniform_real_distribution<double> u(0.05, 0.95);
  double up[kMaxElements][kB];
  double down[kMaxElements][kB];
  double single_up[kMaxElements];
  double single_down[kMaxElements];
  for (int e = 0; e < d.element_count(); ++e) {
    for (int j = 0; j < kB; ++j) {
      up[e][j] = u(random);
      down[e][j] = u(random);  // weights that need not add up to 1
    }
    single_up[e] = up[e][0];
    single_down[e] = 1 - up[e][0];
  }
  double weights[kB];
  double if_up[kMaxElements];
  double if_down[kMaxElements];
  d.WeightBatch(up, down, weights);
  const double r = d.Conditioned(single_up, single_down, if_up, if_down);
  double other_weights[kB];
  double other_if_up[kMaxElements];
  double other_if_down[kMaxElements];
  double other_r = 0;
  std::thread([&] {
    ReachDiagram::Buffers buffers;
    d.WeightBatch(up, down, other_weights, buffers);
    other_r = d.Conditioned(single_up, single_down, other_if_up, other_if_down, buffers);
  }).join();
  EXPECT_EQ(other_r, r);
  for (int j = 0; j < kB; ++j) EXPECT_EQ(other_weights[j], weights[j]) << j;
  for (int e = 0; e < d.element_count(); ++e) {
    EXPECT_EQ(other_if_up[e], if_up[e]) << e;
    EXPECT_EQ(other_if_down[e], if_down[e]) << e;
  }
}

}  // namespace

namespace {

// Dense networks that mix one-way and two-way steps: every entry below the diagonal is 1
// with a probability of 0.5 to 1, every one above it with a lower one.
ConnMatrix DenseMixed(std::mt19937& random) {
  std::uniform_real_distribution<double> u(0, 1);
  const double below = 0.5 + 0.5 * u(random);
  const double above = below * std::pow(u(random), 1 + static_cast<int>(random() % 3));
  ConnMatrix m = {};
  for (int a = 0; a < kNodeCount; ++a)
    for (int b = 0; b < kNodeCount; ++b)
      if (a != b) m[a][b] = u(random) < (a > b ? below : above) ? 1 : 0;
  return m;
}

// The search for the largest such diagrams (run by hand: --gtest_also_run_disabled_tests
// --gtest_filter=*Search*): prints the worst pairs and all-terminal diagrams met.
TEST(ReachDiagram, DISABLED_SearchTheLargestDenseMixedNetworks) {
  std::mt19937 random(2024);
  double rates[kNodeCount] = {};
  struct Found {
    std::size_t bytes;
    int size;
    std::size_t states;
    int k;
    int start;
    int end;
    ConnMatrix m;
  };
  std::vector<Found> found;
  for (int k = 0; k < 4800; ++k) {
    const ConnMatrix m = DenseMixed(random);
    const int start = static_cast<int>(random() % kNodeCount);
    int end = static_cast<int>(random() % (kNodeCount - 1));
    if (end >= start) ++end;
    ReachDiagram d;
    if (k % 4 == 3) {
      end = -1;
      d.BuildTerminals(m, start, 0x3FF, rates, 0);
    } else {
      d.BuildPair(m, start, end, rates, 0);
    }
    found.push_back({d.build_cost().bytes, d.size(), d.build_cost().states, k, start, end, m});
  }
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.bytes > b.bytes; });
  for (std::size_t i = 0; i < 8; ++i) {
    const Found& f = found[i];
    std::printf("#%d %d -> %d: %d nodes, %zu states, %.1f MB\n", f.k, f.start, f.end, f.size,
                f.states, f.bytes / 1e6);
    for (const auto& row : f.m) {
      std::printf("  {");
      for (int c = 0; c < kNodeCount; ++c)
        std::printf("%d%s", row[c], c + 1 < kNodeCount ? ", " : "");
      std::printf("},\n");
    }
  }
  long long sizes = 0;
  long long states = 0;
  for (const Found& f : found) {
    sizes += f.size;
    states += static_cast<long long>(f.states);
  }
  std::printf("sum of sizes %lld, of states %lld\n", sizes, states);
}

}  // namespace
