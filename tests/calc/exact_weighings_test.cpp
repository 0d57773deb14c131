// The node-set recurrence against the diagram, the engine's two ways to weigh the
// states: every figure of ExactNetwork on dense networks (the complete graph, one-way
// entries, loops, perfect elements, a wide spread), for pairs and for terminals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "calc/exact_network.h"
#include "calc/network_analysis.h"
#include "calc/terminal_analysis.h"
#include "tests/support/dense_mixed_networks.h"

namespace {

double Relative(double value, double expected) {
  if (value == expected) return 0;  // both infinite, or both 0
  return std::fabs(value - expected) / std::fabs(expected);
}

// The recurrence forms each C(T) as 1 minus a sum: where the links are weak, every
// probability it gives carries about 1e-14 absolute, and the means a few 1e-13 relative
// (1.5e-12 at most seen, with weak links and a fast restoration).
constexpr double kMeans = 5e-12;
constexpr double kProbability = 1e-13;  // absolute

struct Network {
  std::string name;
  ConnMatrix matrix = {};
  double rates[kNodeCount] = {};
  double link_rate = 0;
  int start = 0;
  int end = 0;  // -1: the terminals
  NodeSet terminals = 0;
};

void Build(const Network& n, std::size_t most_states, ReachDiagram& d) {
  if (n.end < 0)
    d.BuildTerminals(n.matrix, n.start, n.terminals, n.rates, n.link_rate, {}, most_states);
  else
    d.BuildPair(n.matrix, n.start, n.end, n.rates, n.link_rate, {}, most_states);
}

void ExpectSameFigures(const Network& n) {
  SCOPED_TRACE(n.name);
  ReachDiagram full;
  Build(n, ReachDiagram::kAnyStates, full);
  ReachDiagram none;
  Build(n, 0, none);
  ASSERT_TRUE(full.built());
  ASSERT_FALSE(none.built());
  const KeepGoing go_on;
  const ExactNetwork diagram(full, go_on);
  const ExactNetwork sets(none, go_on);
  ASSERT_FALSE(diagram.on_sets());
  ASSERT_TRUE(sets.on_sets());

  const double mttf = diagram.Mttf();
  EXPECT_LT(Relative(sets.Mttf(), mttf), kMeans);
  for (double mu : {1e-4, 0.05})
    EXPECT_LT(Relative(sets.MttfWithRestoration(mu), diagram.MttfWithRestoration(mu)), kMeans)
        << mu;
  const int k = full.element_count();
  double perfect_sets[kMaxElements];
  double perfect_diagram[kMaxElements];
  sets.PerfectMttf(perfect_sets);
  diagram.PerfectMttf(perfect_diagram);
  for (int e = 0; e < k; ++e) EXPECT_LT(Relative(perfect_sets[e], perfect_diagram[e]), kMeans) << e;
  if (std::isfinite(mttf) && mttf > 0) {
    double importance_sets[kMaxElements];
    double importance_diagram[kMaxElements];
    sets.Importance(mttf, importance_sets);
    diagram.Importance(mttf, importance_diagram);
    for (int e = 0; e < k; ++e)
      EXPECT_NEAR(importance_sets[e], importance_diagram[e], 2 * kProbability) << e;
  }
  const double end = diagram.CurveEnd(0.01);
  EXPECT_LT(Relative(sets.CurveEnd(0.01), end), kMeans);
  std::vector<double> t;
  for (int j = 0; j <= 40; ++j) t.push_back(end * j / 40);
  const std::vector<double> r_sets = sets.Curve(t);
  const std::vector<double> r_diagram = diagram.Curve(t);
  for (std::size_t j = 0; j < t.size(); ++j) {
    EXPECT_NEAR(r_sets[j], r_diagram[j], kProbability) << t[j];
    EXPECT_EQ(sets.R(t[j]), r_sets[j]) << t[j];
  }
}

Network Complete(const char* name) {
  Network n;
  n.name = name;
  for (auto& row : n.matrix) row.fill(1);
  std::copy(std::begin(node_rates), std::end(node_rates), n.rates);
  n.link_rate = link_rate;
  n.end = 9;
  return n;
}

TEST(TwoWeighings, FixedDenseNetworks) {
  std::vector<Network> cases;
  cases.push_back(Complete("complete"));
  Network spread = Complete("complete, nodes 0, 1 and 9 at 1e-150, links perfect");
  for (int x : {0, 1, 9}) spread.rates[x] = 1e-150;
  spread.link_rate = 0;
  cases.push_back(spread);
  Network perfect = Complete("complete, the ends perfect");
  perfect.rates[0] = perfect.rates[9] = 0;
  cases.push_back(perfect);
  Network tiny = Complete("complete, every intensity 1e-155");
  std::fill(std::begin(tiny.rates), std::end(tiny.rates), 1e-155);
  tiny.link_rate = 1e-155;
  cases.push_back(tiny);
  Network weak_links = Complete("complete, links far weaker than nodes");
  weak_links.link_rate = 0.05;
  cases.push_back(weak_links);
  Network mixed;
  mixed.name = "worst mixed pair";
  mixed.matrix = kMixedPair;
  std::copy(std::begin(node_rates), std::end(node_rates), mixed.rates);
  mixed.link_rate = link_rate;
  mixed.start = 9;
  mixed.end = 7;
  cases.push_back(mixed);
  Network all = Complete("complete, all ten terminals");
  all.end = -1;
  all.terminals = 0x3FF;
  cases.push_back(all);
  Network some = Complete("complete, terminals 2, 5 and 7 from 4");
  some.end = -1;
  some.start = 4;
  some.terminals = (1 << 2) | (1 << 5) | (1 << 7);
  cases.push_back(some);
  for (const Network& n : cases) ExpectSameFigures(n);
}

// One-way entries, entries other than 1, loops, perfect elements, dense enough that
// the recurrence is the cheaper way.
TEST(TwoWeighings, RandomDenseNetworks) {
  std::mt19937 random(2027);
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < 16; ++i) {
    Network n;
    n.name = "random " + std::to_string(i);
    for (int a = 0; a < kNodeCount; ++a)
      for (int b = 0; b < kNodeCount; ++b)
        if (u(random) < 0.7) n.matrix[a][b] = u(random) < 0.9 ? 1 : 3;
    for (double& r : n.rates) r = std::pow(10.0, -2 - 4 * u(random)) * (u(random) < 0.1 ? 0 : 1);
    n.link_rate = std::pow(10.0, -3 - 4 * u(random));
    n.start = static_cast<int>(random() % 10);
    n.rates[n.start] = std::max(n.rates[n.start], 1e-6);  // some walk that never fails: ∞
    n.end = static_cast<int>(random() % 10);
    if (n.end == n.start) n.end = -1;
    n.terminals = static_cast<NodeSet>(random() & 0x3FF);
    ExpectSameFigures(n);
  }
}

// A build given fewer states than it needs stops, and keeps the elements.
TEST(TwoWeighings, TheBuildStopsBeyondItsStates) {
  const Network n = Complete("complete");
  ReachDiagram d;
  Build(n, ReachDiagram::kAnyStates, d);
  const std::size_t states = d.build_cost().states;
  const int size = d.size();
  EXPECT_TRUE(d.BuildPair(n.matrix, 0, 9, n.rates, n.link_rate, {}, states));
  EXPECT_EQ(d.size(), size);
  EXPECT_FALSE(d.BuildPair(n.matrix, 0, 9, n.rates, n.link_rate, {}, states - 1));
  EXPECT_FALSE(d.built());
  EXPECT_EQ(d.element_count(), 55);
  EXPECT_EQ(d.need(), 1u << 9);
}

// The analysis takes the recurrence where the diagram would be large, and keeps no
// diagram for the other tabs then.
TEST(TwoWeighings, TheAnalysisChoosesByTheDiagramsSize) {
  AnalysisInput input;
  for (auto& row : input.matrix) row.fill(1);
  std::copy(std::begin(node_rates), std::end(node_rates), input.rates);
  input.link_rate = link_rate;
  input.end = 9;
  NetworkAnalysis out;
  AnalyseNetwork(input, {}, out);
  EXPECT_EQ(out.diagram, nullptr);
  EXPECT_EQ(out.diagram_size, 0);
  input.matrix = topology_extended;
  input.end = 8;
  AnalyseNetwork(input, {}, out);
  ASSERT_NE(out.diagram, nullptr);
  EXPECT_EQ(out.diagram_size, out.diagram->size());
  EXPECT_GT(out.diagram_size, 2);
}

}  // namespace
