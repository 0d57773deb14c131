// The analysis on the engine against the path-based calculation it replaced, on the
// networks a run takes; and the figures on networks a run refuses.
#include "calc/exact_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "calc/exact_reliability.h"
#include "calc/network_analysis.h"
#include "calc/terminal_analysis.h"
#include "calc/trials.h"
#include "tests/calc/calc_fixture.h"

namespace {

double Relative(double value, double expected) {
  if (value == expected) return 0;  // both infinite, or both 0
  return std::fabs(value - expected) / std::fabs(expected);
}

AnalysisInput Input(const ConnMatrix& matrix, int start, int end) {
  AnalysisInput input;
  input.matrix = matrix;
  std::copy(std::begin(node_rates), std::end(node_rates), input.rates);
  input.link_rate = link_rate;
  input.start = start;
  input.end = end;
  input.repair_speed = 1e-3;
  return input;
}

// Every figure of AnalyseNetwork against the path-based calculation.
void ExpectSameAsThePaths(const AnalysisInput& input) {
  NetworkAnalysis out;
  AnalyseNetwork(input, {}, out);
  NetworkPaths network;
  FindNetworkPaths(input.matrix, input.start, input.end, input.rates, input.link_rate, network);
  ASSERT_FALSE(network.too_many_paths || network.too_many_items);
  EXPECT_FALSE(out.run_refuses);
  EXPECT_NE(out.diagram, nullptr);  // a network a run takes is weighed on the diagram
  ReliabilityStructure structure;
  BuildStructure(network, structure);
  const KeepGoing none;
  const ExactReliability paths(structure, none);
  EXPECT_EQ(out.path_count, network.path_count);
  EXPECT_EQ(out.item_count, network.item_count);
  EXPECT_EQ(out.link_count, network.link_count);
  EXPECT_LT(Relative(out.mttf, paths.Mttf()), 1e-12);
  EXPECT_LT(Relative(out.mttf_repair, paths.MttfWithRestoration(input.repair_speed)), 1e-12);
  ASSERT_EQ(out.items.size(), static_cast<std::size_t>(network.item_count));
  for (const ItemFigures& f : out.items) {
    int i = 0;
    while (network.items[i].kind != f.item.kind || network.items[i].node != f.item.node ||
           network.items[i].node2 != f.item.node2)
      ++i;
    SCOPED_TRACE(ElementName(f.item).toStdString());
    EXPECT_EQ(f.item.rate, network.items[i].rate);
    EXPECT_LT(Relative(f.perfect_mttf, paths.Mttf(i)), 1e-12);
    if (std::isfinite(out.mttf)) {
      EXPECT_NEAR(f.importance, paths.Importance(i, out.mttf),
                  1e-12 * std::fabs(f.importance) + 1e-15);
    }
  }
  for (std::size_t k = 0; k < out.t.size(); k += 10)
    EXPECT_NEAR(out.exact[k], paths.R(out.t[k]), 1e-12 * out.exact[k] + 1e-16) << out.t[k];
}

ConnMatrix Links(std::initializer_list<std::pair<int, int>> links) {
  ConnMatrix m = {};
  for (const auto& [a, b] : links) m[a][b] = m[b][a] = 1;
  return m;
}

struct Fixed {
  const char* name;
  friend void PrintTo(const Fixed& c, std::ostream* os) { *os << c.name; }
  AnalysisInput input;
};

class SameAsThePaths : public ::testing::TestWithParam<Fixed> {};

TEST_P(SameAsThePaths, EveryFigure) {
  ExpectSameAsThePaths(GetParam().input);
}

// 144 paths exactly between 0 and 9 (31 items), and the 45 items of one-way steps.
AnalysisInput FullTable() {
  return Input(
      Links({{0, 1}, {0, 9}, {1, 2}, {1, 3}, {1, 6}, {1, 8}, {1, 9}, {2, 3}, {2, 7}, {2, 8}, {2, 9},
             {3, 4}, {3, 7}, {3, 8}, {4, 5}, {4, 6}, {4, 8}, {5, 6}, {5, 7}, {5, 9}, {7, 9}}),
      0, 9);
}
AnalysisInput FortyFiveItems() {
  ConnMatrix m = {};
  for (int j = 1; j < kNodeCount; ++j)
    for (int k = 0; k < j; ++k) m[j][k] = 1;
  for (int k = 0; k < kNodeCount - 1; ++k)
    if (k != 1) m[9][k] = 0;
  m[8][0] = m[7][0] = 0;
  m[0][8] = m[1][9] = 1;
  return Input(m, 0, 9);
}
AnalysisInput ZeroLinksSpread() {
  AnalysisInput in = Input(topology_extended, 0, 8);
  for (int n = 0; n < kNodeCount; ++n) in.rates[n] = n == 0 || n == 1 || n == 8 ? 1e-12 : 0.05;
  in.link_rate = 0;
  return in;
}

INSTANTIATE_TEST_SUITE_P(
    Networks, SameAsThePaths,
    ::testing::Values(Fixed{"Tree", Input(topology_base, 0, 8)},
                      Fixed{"Extended", Input(topology_extended, 0, 8)},
                      Fixed{"ExtendedBackwards", Input(topology_extended, 9, 3)},
                      Fixed{"FullTable", FullTable()}, Fixed{"FortyFiveItems", FortyFiveItems()},
                      Fixed{"NoPath", Input(topology_extended, 4, 4)},
                      Fixed{"SpreadOfTwelveDecades", ZeroLinksSpread()}),
    [](const auto& info) { return std::string(info.param.name); });

// Random networks: one-way entries, entries other than 1, loops, various intensities.
TEST(SameAsThePathsRandom, EveryFigure) {
  std::mt19937 random(1921);
  std::uniform_real_distribution<double> u(0, 1);
  int checked = 0;
  while (checked < 60) {
    ConnMatrix m = {};
    for (int a = 0; a < kNodeCount; ++a)
      for (int b = 0; b < kNodeCount; ++b)
        if (u(random) < 0.22) m[a][b] = u(random) < 0.9 ? 1 : 3;
    AnalysisInput in = Input(m, static_cast<int>(random() % 10), static_cast<int>(random() % 10));
    for (double& r : in.rates) r = std::pow(10.0, -3 - 3 * u(random)) * (u(random) < 0.1 ? 0 : 1);
    in.rates[in.start] = std::max(in.rates[in.start], 1e-6);  // a zero path would be ∞
    in.link_rate = std::pow(10.0, -4 - 3 * u(random));
    in.repair_speed = 0.0001 + 0.0049 * u(random);
    NetworkPaths network;
    FindNetworkPaths(m, in.start, in.end, in.rates, in.link_rate, network);
    if (network.too_many_paths || network.too_many_items || network.path_count == 0) continue;
    SCOPED_TRACE(checked);
    ExpectSameAsThePaths(in);
    ++checked;
  }
}

TEST(AnalyseBeyondTheRun, CompleteGraphHasEveryFigure) {
  ConnMatrix m;
  for (auto& row : m) row.fill(1);
  NetworkAnalysis out;
  AnalyseNetwork(Input(m, 0, 9), {}, out);
  EXPECT_TRUE(out.run_refuses);
  EXPECT_EQ(out.path_count, 109601);
  EXPECT_EQ(out.item_count, 55);
  EXPECT_TRUE(std::isnan(out.paths_mttf));
  // More ways to connect than any network of these elements: the direct link alone
  // gives 1/(λ0 + λ9 + λ), both ends in series with the rest more.
  const double ends = node_rates[0] + node_rates[9];
  EXPECT_GT(out.mttf, 1 / (ends + link_rate));
  EXPECT_LT(out.mttf, 1 / ends);
  EXPECT_GT(out.mttf_repair, out.mttf);
  ASSERT_EQ(out.items.size(), 55u);
  EXPECT_TRUE(std::isinf(out.items[0].perfect_mttf) == false);
}

// Cancelled anywhere, from the build to the last of the long sums (those on threads of
// their own come last), the complete graph's analysis raises and leaves nothing running.
TEST(AnalyseBeyondTheRun, CompleteGraphCancelledAnywhere) {
  ConnMatrix m;
  for (auto& row : m) row.fill(1);
  int calls = 0;
  NetworkAnalysis out;
  AnalyseNetwork(
      Input(m, 0, 9), [&] { return ++calls > 0; }, out);
  for (int at : {1, calls / 2, calls - calls / 4, calls - 1}) {
    int left = at;
    const KeepGoing stop_then = [&] { return --left > 0; };
    EXPECT_THROW(AnalyseNetwork(Input(m, 0, 9), stop_then, out), ECalculationCancelled) << at;
  }
}

TEST(AnalyseFaults, RestorationMeanThatFitsADoubleIsShown) {
  AnalysisInput in = Input(topology_base, 0, 8);
  std::fill(std::begin(in.rates), std::end(in.rates), 1e-155);
  in.link_rate = 1e-155;
  NetworkAnalysis out;
  AnalyseNetwork(in, {}, out);
  const double lambda = 7e-155;  // four nodes and three links in series
  EXPECT_LT(Relative(out.mttf, 1 / lambda), 1e-12);
  EXPECT_LT(Relative(out.mttf_repair, (lambda + 1e-3) / (lambda * lambda)), 1e-12);
  std::fill(std::begin(in.rates), std::end(in.rates), 1e-300);
  in.link_rate = 1e-300;
  AnalyseNetwork(in, {}, out);
  EXPECT_TRUE(std::isfinite(out.mttf));
  EXPECT_TRUE(std::isinf(out.mttf_repair));  // beyond the doubles, not a path that never fails
}

TEST(AnalyseFaults, NegativeLinkIntensityOfOneWayStepsIsTheRunsError) {
  ConnMatrix m = {};
  m[1][4] = m[4][9] = m[1][3] = m[3][9] = 1;
  AnalysisInput in = Input(m, 1, 9);
  in.link_rate = -0.0001;
  NetworkAnalysis out;
  try {
    AnalyseNetwork(in, {}, out);
    FAIL() << "no error";
  } catch (const ENegativeRate& e) {
    EXPECT_EQ(e.Message(), ENegativeRate(FailureItem{kLinkItem, 3, 1, -0.0001}).Message());
    EXPECT_TRUE(
        e.Message().startsWith(QStringLiteral("Отрицательная интенсивность отказа связи 3-1")));
  }
}

TEST(AnalyseFaults, NoWalkGivesZeroes) {
  NetworkAnalysis out;
  AnalyseNetwork(Input(Links({{0, 1}, {2, 3}}), 0, 3), {}, out);
  EXPECT_EQ(out.mttf, 0.0);
  EXPECT_EQ(out.mttf_repair, 0.0);
  EXPECT_EQ(out.item_count, 0);
  EXPECT_EQ(out.exact.front(), 0.0);
}

// Terminals: all ten nodes of a tree need every element; a cycle of perfect nodes
// stays connected while at most one link is down; the start and the end alone are the
// pair.
TEST(AnalyseTerminals, ClosedFormsAndThePair) {
  TerminalAnalysis out;
  AnalysisInput tree = Input(topology_base, 0, 8);
  AnalyseTerminals(tree, 0x3FF, 2000, {}, out);
  double sum = 9 * link_rate;
  for (double r : node_rates) sum += r;
  EXPECT_LT(Relative(out.mttf, 1 / sum), 1e-12);
  EXPECT_LT(Relative(out.r_at, std::exp(-sum * 2000)), 1e-12);
  EXPECT_EQ(out.element_count, 19);

  AnalysisInput cycle =
      Input(Links({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 0}}),
            4, 0);
  std::fill(std::begin(cycle.rates), std::end(cycle.rates), 0.0);
  cycle.link_rate = 1e-4;
  AnalyseTerminals(cycle, 0x3FF, 3000, {}, out);
  const double n = 10;
  const double l = cycle.link_rate;
  const double p = std::exp(-l * 3000);
  EXPECT_LT(Relative(out.mttf, n / ((n - 1) * l) - (n - 1) / (n * l)), 1e-12);
  EXPECT_LT(Relative(out.r_at, n * std::pow(p, n - 1) - (n - 1) * std::pow(p, n)), 1e-12);

  const AnalysisInput extended = Input(topology_extended, 0, 8);
  NetworkAnalysis pair;
  AnalyseNetwork(extended, {}, pair);
  AnalyseTerminals(extended, 1u << 8, pair.t[40], {}, out);
  EXPECT_LT(Relative(out.mttf, pair.mttf), 1e-12);
  EXPECT_LT(Relative(out.r_at, pair.exact[40]), 1e-12);
  EXPECT_EQ(out.terminals, (1u << 0) | (1u << 8));
}

// Where the curves end: the first time R falls below the level, to the last digits,
// or a span of the slowest element where some walk never fails.
TEST(CurveEnd, WhereRFallsBelowTheLevel) {
  ConnMatrix complete;
  for (auto& row : complete) row.fill(1);
  struct EndCase {
    const char* name;
    ConnMatrix matrix;
    int start;
    int end;
    double spread;  // nodes 0, 1 and 8 at this intensity
  };
  const EndCase cases[] = {{"extended", topology_extended, 0, 8, 0},
                           {"complete", complete, 0, 9, 0},
                           {"spread", topology_extended, 0, 8, 1e-150}};
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    double rates[kNodeCount];
    std::copy(std::begin(node_rates), std::end(node_rates), rates);
    if (c.spread > 0)
      for (int n : {0, 1, 8}) rates[n] = c.spread;
    ReachDiagram d;
    d.BuildPair(c.matrix, c.start, c.end, rates, link_rate);
    const ExactNetwork exact(d, {});
    for (double level : {0.5, 0.01, 1e-9}) {
      const double at = exact.CurveEnd(level) / 1.25;
      EXPECT_LT(exact.R(at), level) << level;
      EXPECT_GE(exact.R(at * (1 - 1e-12)), level) << level;
    }
  }
  double rates[kNodeCount] = {};
  rates[3] = 0.5;
  ReachDiagram d;
  d.BuildPair(topology_extended, 0, 8, rates, 0);  // walks of perfect elements: ten lives
  EXPECT_EQ(ExactNetwork(d, {}).CurveEnd(0.01), 10 / 0.5);
}

}  // namespace
