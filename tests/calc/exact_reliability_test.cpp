// The exact calculation against closed forms, a brute-force sum over all states and
// the recursion over failed sets, on fixed and random networks.
#include "calc/exact_reliability.h"

#include <cmath>
#include <random>

#include "calc/network_analysis.h"
#include "calc/path_intensities.h"
#include "calc/run_record.h"
#include "calc/trials.h"
#include "tests/calc/calc_fixture.h"
#include "tests/calc/reliability_oracles.h"

namespace {

// Holds what FindNetworkPaths needs for one network. Rates start at zero, so a node left out of
// the setup never fails, though it still counts as an item on the paths through it.
struct Net {
  Matrix matrix;
  double rates[kNodeCount] = {};
  double link_rate = 0;
  int start = 0;
  int end = 0;
};

// Rates are assigned by position: the first value belongs to node 0, the next to node 1, and nodes
// past the end of the list keep 0. The list must not hold more than kNodeCount values, since the
// index is not checked.
Net Network(const Matrix& matrix, int start, int end, std::initializer_list<double> rates,
            double link_rate) {
  Net net;
  net.matrix = matrix;
  int n = 0;
  for (double r : rates) net.rates[n++] = r;
  net.link_rate = link_rate;
  net.start = start;
  net.end = end;
  return net;
}

// Copies the shared node_rates and link_rate, so later changes to the returned net leave those
// globals alone.
Net Defaults(const ConnMatrix& matrix, int start, int end) {
  Net net;
  net.matrix = Copy(matrix);
  std::copy(std::begin(node_rates), std::end(node_rates), net.rates);
  net.link_rate = link_rate;
  net.start = start;
  net.end = end;
  return net;
}

// The paths, items and structure of a network, kept together.
struct Built {
  // The order matters: BuildStructure reads the paths and items that FindNetworkPaths has just
  // stored in network.
  explicit Built(const Net& net) {
    FindNetworkPaths(net.matrix.cells, net.start, net.end, net.rates, net.link_rate, network);
    BuildStructure(network, structure);
  }
  NetworkPaths network;
  ReliabilityStructure structure;
  // Left empty, as these tests have no wish to cancel a calculation.
  KeepGoing keep_going;
};

// The expected value must be finite and nonzero. Two infinities or two zeros give NaN, which fails
// every EXPECT_LT, so such results are checked with isinf or EXPECT_EQ instead.
double Relative(double value, double expected) {
  return std::fabs(value - expected) / std::fabs(expected);
}

// Two routes 0-1-3 and 0-2-3 whose only failing items are nodes 1 and 2.
Net TwoParallel(double a, double b) {
  return Network(Links({{0, 1}, {1, 3}, {0, 2}, {2, 3}}), 0, 3, {0, a, b, 0}, 0);
}

TEST(ExactReliability, SeriesNetworkMeanIsTheInverseSum) {
  const Net net = Defaults(topology_base, 0, 8);
  Built b(net);
  const ExactReliability exact(b.structure, b.keep_going);
  // The tree has a single route from 0 to 8, through nodes 1 and 2 and over three links. Any
  // failure on it ends the connection, so the intensities add up.
  const double sum = net.rates[0] + net.rates[1] + net.rates[2] + net.rates[8] + 3 * net.link_rate;
  EXPECT_LT(Relative(exact.Mttf(), 1 / sum), 1e-12);
  EXPECT_NEAR(exact.R(3000), std::exp(-sum * 3000), 1e-15);
  // A series item matters as much as the rest of the series is up.
  const int node2 = 2;  // items: nodes 0, 1, 2, 8 in order met, then the links
  // Importance and Mttf take an item's index, not its node number; this guards the assumption that
  // the two coincide here.
  ASSERT_EQ(b.network.items[node2].node, 2);
  EXPECT_NEAR(exact.Importance(node2, 3000), std::exp(-(sum - net.rates[2]) * 3000), 1e-15);
  // Mttf with an item index treats that item as perfect, which removes its intensity from the sum.
  EXPECT_LT(Relative(exact.Mttf(node2), 1 / (sum - net.rates[2])), 1e-12);
}

TEST(ExactReliability, TwoParallelPaths) {
  const double a = 2e-4;
  const double c = 5e-5;
  Built b(TwoParallel(a, c));
  ASSERT_EQ(b.structure.minimal_count, 2);
  const ExactReliability exact(b.structure, b.keep_going);
  // The mean of the longer of two exponential lives: 5000 + 20000 - 4000 = 21000 for these
  // intensities.
  EXPECT_LT(Relative(exact.Mttf(), 1 / a + 1 / c - 1 / (a + c)), 1e-12);
  const double t = 7000;
  EXPECT_NEAR(exact.R(t), 1 - (1 - std::exp(-a * t)) * (1 - std::exp(-c * t)), 1e-15);
  // A parallel item matters as much as its partner is down.
  const int node1 = 1;  // items: nodes 0, 1, 3, 2 in order met
  ASSERT_EQ(b.network.items[node1].node, 1);
  // With node 1 up the network surely works; with it down it works with probability exp(-c * t).
  // Importance is the difference between the two.
  EXPECT_NEAR(exact.Importance(node1, t), 1 - std::exp(-c * t), 1e-15);
  // A perfect node 1 completes a route on which nothing else has a nonzero intensity, so the mean
  // is infinite.
  EXPECT_TRUE(std::isinf(exact.Mttf(node1)));
}

TEST(ExactReliability, BridgeOfEqualLinks) {
  const double lambda = 1e-3;
  // 0 -> 1, 2 -> 3 with the cross link 1-2; only the links fail.
  Built b(Network(Links({{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}}), 0, 3, {0, 0, 0, 0}, lambda));
  ASSERT_EQ(b.network.link_count, 5);
  const ExactReliability exact(b.structure, b.keep_going);
  for (double t : {0.0, 100.0, 700.0, 2500.0}) {
    const double p = std::exp(-lambda * t);
    // The coefficients sum to 1, as they must at t = 0, where every link is up.
    const double closed = 2 * p * p + 2 * std::pow(p, 3) - 5 * std::pow(p, 4) + 2 * std::pow(p, 5);
    EXPECT_NEAR(exact.R(t), closed, 1e-14) << t;
  }
  // Each p^k integrates over time to 1 / (k * lambda), so the mean is (2/2 + 2/3 - 5/4 + 2/5) /
  // lambda = 49/60 / lambda.
  EXPECT_LT(Relative(exact.Mttf(), 49.0 / 60.0 / lambda), 1e-11);
}

TEST(ExactReliability, RestorationOfTwoParallelItemsByHand) {
  const double a = 3e-4;
  const double c = 1e-4;
  const double mu = 1e-3;
  Built b(TwoParallel(a, c));
  const ExactReliability exact(b.structure, b.keep_going);
  const double l = a + c;
  // Each stage with total intensity s contributes (s + mu) / s^2, weighted by the chance of
  // reaching it: first both items up, then c alone after a fails, then a alone after c fails. Here
  // that is 8750 + 82500 + 3611.1, about 94861. With mu = 0 each stage shrinks to the plain 1 / s.
  const double by_hand =
      (l + mu) / (l * l) + a / l * (c + mu) / (c * c) + c / l * (a + mu) / (a * a);
  EXPECT_LT(Relative(exact.MttfWithRestoration(mu), by_hand), 1e-10);
  EXPECT_LT(Relative(FailureSetRecursion(b.structure, mu), by_hand), 1e-13);
  // μ -> 0 leaves the mean time without restoration.
  EXPECT_LT(Relative(exact.MttfWithRestoration(1e-14), exact.Mttf()), 1e-9);
  EXPECT_LT(Relative(FailureSetRecursion(b.structure, 0), exact.Mttf()), 1e-11);
}

TEST(ExactReliability, PathOfIdleItemsNeverFails) {
  Net net = TwoParallel(0, 1e-4);
  Built b(net);
  const ExactReliability exact(b.structure, b.keep_going);
  EXPECT_TRUE(std::isinf(exact.Mttf()));
  EXPECT_TRUE(std::isinf(exact.MttfWithRestoration(1e-3)));
  EXPECT_DOUBLE_EQ(exact.R(1e9), 1.0);
}

TEST(ExactReliability, NoPathMeansNoTime) {
  // The start and the end are the same node, which yields no path. The result is then zero
  // throughout, even R at time 0, rather than a connection that always holds.
  Built b(Defaults(topology_extended, 3, 3));
  const ExactReliability exact(b.structure, b.keep_going);
  EXPECT_EQ(exact.R(0), 0.0);
  EXPECT_EQ(exact.Mttf(), 0.0);
  EXPECT_EQ(exact.MttfWithRestoration(1e-3), 0.0);
}

TEST(ExactReliability, RedundantPathsAreLeftOut) {
  // 0-1-2 and 0-2: the path through 1 needs every item of the direct one and more.
  Built b(Network(Links({{0, 1}, {1, 2}, {0, 2}}), 0, 2, {1e-4, 1e-4, 1e-4}, 1e-5));
  ASSERT_EQ(b.structure.path_count, 2);
  EXPECT_EQ(b.structure.minimal_count, 2);  // links make them differ
  Built idle(Network(Links({{0, 1}, {1, 2}, {0, 2}}), 0, 2, {1e-4, 1e-4, 1e-4}, 0));
  // Links stay items even at zero intensity, so the direct path still needs link 0-2, which the
  // longer one lacks, and neither path contains the other.
  EXPECT_EQ(idle.structure.minimal_count, 2);
  // One-way 0 -> 2 above the diagonal is no item, so 0-2 needs only nodes 0 and 2.
  Matrix m = Links({{0, 1}, {1, 2}});
  // The direct path now needs only {0, 2}, a subset of what 0-1-2 needs, so the longer path adds
  // nothing and drops out of the minimal ones.
  m.cells[0][2] = 1;
  Built one_way(Network(m, 0, 2, {1e-4, 1e-4, 1e-4}, 1e-5));
  ASSERT_EQ(one_way.structure.path_count, 2);
  EXPECT_EQ(one_way.structure.minimal_count, 1);
  const ExactReliability exact(one_way.structure, one_way.keep_going);
  EXPECT_LT(Relative(exact.Mttf(), 1 / 2e-4), 1e-12);
}

// Random networks of up to 20 items, one-way entries and unlisted links included.
Net RandomNetwork(std::mt19937& random, int nodes) {
  // The order of the draws below is part of the test data: adding, removing or moving one changes
  // every later network produced from the same seed.
  Net net;
  std::uniform_real_distribution<double> rate(1e-5, 1e-4);
  std::bernoulli_distribution link(0.45);
  std::bernoulli_distribution one_way(0.2);
  for (int r = 0; r < nodes; ++r) {
    net.rates[r] = rate(random);
    for (int c = 0; c < r; ++c) {
      if (!link(random)) continue;
      if (one_way(random))
        net.matrix.cells[c][r] = 1;  // above the diagonal: walked, never failing
      else
        net.matrix.cells[r][c] = net.matrix.cells[c][r] = 1;
    }
  }
  // Only the start may become idle. The end node keeps a positive intensity and lies on every
  // path, so the means stay finite and Relative can compare them.
  if (std::bernoulli_distribution(0.3)(random)) net.rates[0] = 0;
  net.link_rate = std::bernoulli_distribution(0.2)(random) ? 0 : rate(random);
  net.start = 0;
  net.end = nodes - 1;
  return net;
}

TEST(ExactReliability, RandomNetworksAgreeWithBruteForceAndRecursion) {
  std::mt19937 random(2026);
  int checked = 0;
  int with_recursion = 0;
  // Sizes cycle through 4 to 7 nodes. The loop ends at 60 usable networks, or after 400 attempts
  // if too many are skipped.
  for (int n = 0; n < 400 && checked < 60; ++n) {
    Built b(RandomNetwork(random, 4 + n % 4));
    const ReliabilityStructure& s = b.structure;
    // The brute-force sum doubles with each item: 20 items already mean 1048576 states for each
    // time.
    if (s.path_count == 0 || s.item_count > 20) continue;
    ++checked;
    const ExactReliability exact(s, b.keep_going);
    for (double t : {0.0, 1000.0, 8000.0, 40000.0})
      EXPECT_NEAR(exact.R(t), BruteForceR(s, t), 1e-12) << n << " t " << t;
    if (s.item_count > 14) continue;
    ++with_recursion;
    const double off = exact.Mttf();
    EXPECT_LT(Relative(off, FailureSetRecursion(s, 0)), 1e-9) << n;
    EXPECT_LT(Relative(exact.MttfWithRestoration(1e-3), FailureSetRecursion(s, 1e-3)), 1e-9) << n;
  }
  // Without these lower bounds the test would pass even if nearly every network were skipped.
  EXPECT_GE(checked, 40);
  EXPECT_GE(with_recursion, 20);
}

TEST(ExactReliability, ExtendedNetworkAgreesWithRecursion) {
  Built b(Defaults(topology_extended, 0, 8));
  ASSERT_EQ(b.structure.item_count, 24);
  const ExactReliability exact(b.structure, b.keep_going);
  EXPECT_LT(Relative(exact.Mttf(), 5702.58), 1e-6);
  for (double t : {500.0, 5000.0, 20000.0})
    EXPECT_NEAR(exact.R(t), BruteForceR(b.structure, t), 1e-12);
  const double off = FailureSetRecursion(b.structure, 0);
  const double on = FailureSetRecursion(b.structure, 1e-3);
  EXPECT_LT(Relative(exact.Mttf(), off), 1e-9);
  EXPECT_LT(Relative(exact.MttfWithRestoration(1e-3), on), 1e-9);
}

TEST(IndependentPaths, MeanAgreesWithInclusionExclusion) {
  const double lambda[] = {1e-4, 3e-4, 2.5e-4, 7e-5};
  for (int count = 1; count <= 4; ++count) {
    double expected = 0;
    for (int subset = 1; subset < (1 << count); ++subset) {
      double sum = 0;
      int size = 0;
      for (int r = 0; r < count; ++r)
        if ((subset >> r) & 1) sum += lambda[r], ++size;
      // Inclusion-exclusion for the last of several independent paths to fail: odd subsets add,
      // even ones subtract. For the first two intensities this is 10000 + 3333.3 - 2500 = 10833.3.
      expected += (size % 2 == 1 ? 1 : -1) / sum;
    }
    EXPECT_LT(Relative(IndependentPathsMttf(lambda, count, {}), expected), 1e-11) << count;
  }
  const double idle[] = {1e-4, 0};
  // A single path of zero intensity makes the mean infinite, whatever the others do, while no
  // paths at all give 0.
  EXPECT_TRUE(std::isinf(IndependentPathsMttf(idle, 2, {})));
  EXPECT_EQ(IndependentPathsMttf(lambda, 0, {}), 0.0);
}

TEST(IndependentPaths, ExtendedNetworkMeanOfTheChartsCurve) {
  NetworkPaths network;
  FindNetworkPaths(topology_extended, 0, 8, node_rates, link_rate, network);
  double lambda[kPathRows];
  const int count = PathIntensities(network.paths, node_rates, link_rate, lambda);
  // This is well above the exact mean of 5702.58 for the same network, because paths that share
  // items are treated here as failing independently.
  EXPECT_NEAR(IndependentPathsMttf(lambda, count, {}), 9348.21, 0.005);
}

TEST(ConfidenceInterval, HandComputedTimes) {
  const double times[] = {1, 2, 3, 4};
  const MeanInterval ci = ConfidenceInterval95(times, 4);
  EXPECT_DOUBLE_EQ(ci.mean, 2.5);
  // The squared deviations from 2.5 sum to 5; dividing by n - 1 = 3 gives the variance, and the
  // final 2 is the root of the four times.
  EXPECT_NEAR(ci.half_width, 1.96 * std::sqrt(5.0 / 3.0) / 2, 1e-15);
  // One time leaves n - 1 = 0, so no spread can be estimated and the width is NaN, not 0.
  EXPECT_TRUE(std::isnan(ConfidenceInterval95(times, 1).half_width));
}

TEST(RunRecordTest, MatchesOnlyTheSameInputs) {
  double rates[kNodeCount] = {1, 2};
  RunRecord record;
  EXPECT_FALSE(record.Matches(topology_base, rates, 1e-7, 0, 8, false, 1e-3));
  record.Take(topology_base, rates, 1e-7, 0, 8, false, 1e-3, 100);
  EXPECT_TRUE(record.Matches(topology_base, rates, 1e-7, 0, 8, false, 1e-3));
  EXPECT_TRUE(record.Matches(topology_base, rates, 1e-7, 0, 8, false, 2e-3));  // unused
  EXPECT_FALSE(record.Matches(topology_extended, rates, 1e-7, 0, 8, false, 1e-3));
  EXPECT_FALSE(record.Matches(topology_base, rates, 2e-7, 0, 8, false, 1e-3));
  EXPECT_FALSE(record.Matches(topology_base, rates, 1e-7, 1, 8, false, 1e-3));
  EXPECT_FALSE(record.Matches(topology_base, rates, 1e-7, 0, 8, true, 1e-3));
  // Changing the caller's array after Take must break the match, which proves that the record
  // keeps its own copy of the rates.
  rates[3] = 5;
  EXPECT_FALSE(record.Matches(topology_base, rates, 1e-7, 0, 8, false, 1e-3));
  record.Take(topology_base, rates, 1e-7, 0, 8, true, 1e-3, 100);
  // With restoration on, the repair speed affects the result, so a different one no longer
  // matches.
  EXPECT_FALSE(record.Matches(topology_base, rates, 1e-7, 0, 8, true, 2e-3));
  record.Clear();
  EXPECT_FALSE(record.Matches(topology_base, rates, 1e-7, 0, 8, true, 1e-3));
}

// The extended network from 0 to 8 with the built-in intensities.
AnalysisInput ExtendedInput() {
  AnalysisInput input;
  std::copy(std::begin(node_rates), std::end(node_rates), input.rates);
  input.link_rate = link_rate;
  input.end = 8;
  input.matrix = topology_extended;
  input.repair_speed = 1e-3;
  return input;
}

TEST(AnalyseNetworkTest, ExtendedNetworkFigures) {
  NetworkAnalysis out;
  AnalyseNetwork(ExtendedInput(), {}, out);
  EXPECT_EQ(out.path_count, 18);
  EXPECT_EQ(out.item_count, 24);
  EXPECT_EQ(out.node_count, 10);
  EXPECT_EQ(out.link_count, 14);
  EXPECT_NEAR(out.mttf, 5702.5837918682, 1e-8);
  EXPECT_NEAR(out.mttf_repair, 16759.137026343, 1e-7);
  EXPECT_NEAR(out.paths_mttf, 9348.21, 0.005);
  ASSERT_EQ(out.items.size(), 24u);
  // Items come sorted by the mean time gained from making each perfect, the most rewarding first;
  // ties are allowed.
  for (std::size_t i = 1; i < out.items.size(); ++i)
    EXPECT_GE(out.items[i - 1].perfect_mttf, out.items[i].perfect_mttf) << i;
  for (const ItemFigures& f : out.items) {
    EXPECT_GT(f.perfect_mttf, out.mttf);
    EXPECT_GE(f.importance, 0.0);
    EXPECT_LE(f.importance, 1.0);
  }
  ASSERT_FALSE(out.t.empty());
  EXPECT_EQ(out.t.front(), 0.0);
  EXPECT_DOUBLE_EQ(out.exact.front(), 1.0);
  EXPECT_LT(out.exact.back(), 0.01);
  EXPECT_GT(out.exact[out.exact.size() * 3 / 4], 0.01);  // not far beyond
  for (std::size_t k = 0; k < out.t.size(); ++k)
    EXPECT_LE(out.exact[k], out.independent[k] + 1e-15) << k;  // independence overstates
}

TEST(AnalyseNetworkTest, RefusesANegativeIntensityAndAnalysesWhatARunRefuses) {
  AnalysisInput input = ExtendedInput();
  input.rates[4] = -1e-5;
  NetworkAnalysis out;
  EXPECT_THROW(AnalyseNetwork(input, {}, out), ENegativeRate);
  // Makes the intensity valid again, so that only the number of paths stands in a run's way below.
  input.rates[4] = 1e-5;
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c) input.matrix[r][c] = r != c;
  AnalyseNetwork(input, {}, out);
  EXPECT_TRUE(out.run_refuses);
  EXPECT_GT(out.mttf, 0.0);
}

TEST(AnalyseNetworkTest, IntensitiesBeyondTheTimeScaleAreAnOverflow) {
  // Both ends of the range overflow: 1 / 1e-320 exceeds the largest double, about 1.8e308, and so
  // does the sum of just two intensities of 1e308.
  for (double rate : {1e-320, 1e308}) {
    AnalysisInput input = ExtendedInput();
    std::fill(std::begin(input.rates), std::end(input.rates), rate);
    input.link_rate = rate;
    NetworkAnalysis out;
    EXPECT_THROW(AnalyseNetwork(input, {}, out), EOverflow) << rate;
  }
}

TEST(AnalyseNetworkTest, CancelsWhenAsked) {
  int calls = 0;
  NetworkAnalysis out;
  EXPECT_THROW(AnalyseNetwork(
                   ExtendedInput(), [&] { return ++calls < 3; }, out),
               ECalculationCancelled);
  // The callback agrees twice and refuses on the third call; an exact count of 3 shows that it is
  // not asked again after refusing.
  EXPECT_EQ(calls, 3);
}

}  // namespace
