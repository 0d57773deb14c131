// Every pair's figures against a sum over all element states and the recursion over
// the sets of failed elements, on small networks.
#include "calc/all_pairs.h"
#include "calc/exact_network.h"
#include "calc/network_elements.h"
#include "calc/trials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>

namespace {

// Some walk start -> end over entries equal to 1 through up elements.
bool Connects(const NetworkElements& net, unsigned state, int start, int end) {
  // A negative index stands for no element, so nothing can take it down and it counts as up.
  // Otherwise bit i of state says whether element i is up.
  auto up = [&](int element) { return element < 0 || ((state >> element) & 1) != 0; };
  auto node_up = [&](int n) { return up(net.node_element[n]); };
  if (!node_up(start)) return false;
  // A node is marked when it is pushed, not when it is popped, so it enters the stack at most once
  // and kNodeCount slots are enough.
  NodeSet seen = static_cast<NodeSet>(1u << start);
  int stack[kNodeCount] = {start};
  int top = 1;
  while (top > 0) {
    const int u = stack[--top];
    for (int v = 0; v < kNodeCount; ++v) {
      const int step = net.step[u][v];
      // kNoStep is ruled out before the sign of step is read, because any other negative step is
      // one that needs no element and is passable.
      if (step == kNoStep || ((seen >> v) & 1) || !node_up(v)) continue;
      if (step >= 0 && !up(step)) continue;
      seen |= static_cast<NodeSet>(1u << v);
      stack[top++] = v;
    }
  }
  return ((seen >> end) & 1) != 0;
}

// Element states exclude one another, so the weights of the connecting ones simply add up. The 2^k
// states, and the shift by k, keep this to pairs with few elements.
double BruteR(const NetworkElements& net, int start, int end, double t) {
  const int k = static_cast<int>(net.elements.size());
  // An empty list is taken as a pair without a connection and settled here, since Connects counts
  // nodes that have no element as up.
  if (k == 0) return 0;
  double sum = 0;
  for (unsigned state = 0; state < (1u << k); ++state) {
    if (!Connects(net, state, start, end)) continue;
    double w = 1;
    for (int e = 0; e < k; ++e) {
      // Chance that the element has survived to t: rate 0.01 at t = 37.5 gives exp(-0.375), about
      // 0.687. Rate 0 gives p = 1, so states with that element down weigh nothing.
      const double p = std::exp(-net.elements[e].rate * t);
      w *= ((state >> e) & 1) ? p : 1 - p;
    }
    sum += w;
  }
  return sum;
}

// E(F) = 1/Λ_F + Σ_{i ∉ F} (λᵢ/Λ_F) E(F ∪ {i}) while up, 0 once cut off; +∞ when Λ_F = 0.
double Recursion(const NetworkElements& net, int start, int end, unsigned up,
                 std::map<unsigned, double>& memo) {
  if (net.elements.empty() || !Connects(net, up, start, end)) return 0;
  // Failing 0 then 1 leaves the same set as 1 then 0, so each set is worked out once. The key
  // holds only the set, so a memo must not be shared between pairs.
  if (const auto it = memo.find(up); it != memo.end()) return it->second;
  double total = 0;
  for (std::size_t e = 0; e < net.elements.size(); ++e)
    if ((up >> e) & 1) total += net.elements[e].rate;
  // Still connected with nothing left that can fail: the mean stays infinite and carries into
  // every set that can lead here.
  double mean = INFINITY;
  if (total > 0) {
    // Two nodes in series with rates 0.01 and 0.02 and a perfect link give 1 / 0.03, about 33.3;
    // either failure cuts the pair, so the terms below add 0.
    mean = 1 / total;
    // Elements of rate 0 are skipped, not just for speed: 0 times an infinite mean would turn the
    // sum into NaN.
    for (std::size_t e = 0; e < net.elements.size(); ++e)
      if (((up >> e) & 1) && net.elements[e].rate > 0)
        mean += net.elements[e].rate / total * Recursion(net, start, end, up & ~(1u << e), memo);
  }
  memo[up] = mean;
  return mean;
}

struct Case {
  std::string name;
  AnalysisInput input;
};

// GoogleTest finds this overload by argument lookup and prints the case by name instead of dumping
// its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

AnalysisInput Network(std::initializer_list<std::pair<int, int>> links, bool both_ways = true) {
  AnalysisInput input;
  for (const auto& [a, b] : links) {
    input.matrix[a][b] = 1;
    if (both_ways) input.matrix[b][a] = 1;
  }
  // Rates run from 0.01 for node 0 to 0.1 for node 9, all different, so a figure computed with the
  // wrong node's rate does not match.
  for (int n = 0; n < kNodeCount; ++n) input.rates[n] = 0.01 * (n + 1);
  input.link_rate = 0.004;
  return input;
}

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"Bridge", Network({{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}})},
      {"OneWayRing", Network({{0, 1}, {1, 2}, {2, 3}, {3, 0}}, false)},
      {"TwoParts", Network({{0, 1}, {1, 2}, {3, 4}})},
  };
  // Only node 1 can fail on this triangle, at rate 0.02. Pair 0 -> 1 has a mean of 50 while 0 -> 2
  // has an infinite one, which makes the average over all pairs infinite too.
  AnalysisInput never = Network({{0, 1}, {1, 2}, {0, 2}});
  never.rates[0] = never.rates[2] = never.link_rate = 0;  // 0 - 2 never fails
  cases.push_back({"NeverFailingLink", never});
  // A node on no pair's path is no element of any pair, whatever its intensity.
  AnalysisInput apart = Network({{0, 1}, {1, 2}, {0, 2}, {2, 3}});
  // On a node that is an element of some pair, the same value makes the run throw, as the last
  // test checks.
  apart.rates[7] = -1;
  cases.push_back({"NegativeIntensityOffEveryPath", apart});
  // Random networks on five nodes: two-way and one-way entries, loops, values other than 1.
  std::mt19937 random(2121);
  std::uniform_real_distribution<double> u(0, 1);
  for (int k = 0; k < 6; ++k) {
    AnalysisInput input = Network({});
    for (int a = 0; a < 5; ++a)
      for (int b = 0; b < 5; ++b) {
        // The two directions of a pair are drawn separately, which is how one-way links arise. A 3
        // is nonzero yet no link, since only entries equal to 1 count.
        const double x = u(random);
        if (a == b)
          input.matrix[a][b] = x < 0.2 ? 1 : 0;
        else if (a > b && x < 0.45)
          input.matrix[a][b] = u(random) < 0.7 ? 1 : 3;
        else if (a < b && x < 0.3)
          input.matrix[a][b] = 1;
      }
    for (int n = 0; n < kNodeCount; ++n) input.rates[n] = 0.002 + 0.03 * u(random);
    input.link_rate = 0.01 * u(random);
    cases.push_back({"Random" + std::to_string(k), input});
  }
  return cases;
}

class AllPairsStates : public ::testing::TestWithParam<Case> {};

// Both oracles start from the list PairElements gives for the pair, so they check the figures
// computed from those elements, not the list itself.
TEST_P(AllPairsStates, EveryPairAveragesAndWeakestMatchTheOracles) {
  const AnalysisInput& input = GetParam().input;
  const double at = 37.5;
  AllPairs all;
  AnalyseAllPairs(input, at, {}, all);
  double mean_r = 0;
  double mean_mttf = 0;
  double weakest = INFINITY;
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      if (s == e) continue;
      NetworkElements net;
      PairElements(input.matrix, s, e, input.rates, input.link_rate, net);
      const int k = static_cast<int>(net.elements.size());
      std::map<unsigned, double> memo;
      const double r = BruteR(net, s, e, at);
      // The recursion starts with all k low bits set, every element up; k = 3 gives 0b111.
      const double mttf = Recursion(net, s, e, k == 0 ? 0 : (1u << k) - 1, memo);
      const PairFigures& f = all.pair[s][e];
      EXPECT_NEAR(f.r_at, r, 1e-12) << s << " -> " << e;
      // Infinity needs its own branch, because the difference of two infinities is NaN and
      // EXPECT_NEAR would fail.
      if (std::isinf(mttf))
        EXPECT_TRUE(std::isinf(f.mttf)) << s << " -> " << e;
      else
        EXPECT_NEAR(f.mttf, mttf, 1e-10 * mttf) << s << " -> " << e;
      // Ten nodes give 10 * 9 = 90 ordered pairs. Pairs without a path count in the average as 0.
      mean_r += r / 90;
      mean_mttf += mttf / 90;
      weakest = std::min(weakest, r);
    }
  EXPECT_NEAR(all.mean_r_at, mean_r, 1e-12);
  if (std::isinf(mean_mttf))
    EXPECT_TRUE(std::isinf(all.mean_mttf));
  else
    EXPECT_NEAR(all.mean_mttf, mean_mttf, 1e-10 * mean_mttf);
  EXPECT_NE(all.weakest_start, all.weakest_end);
  // Exact equality holds because each case leaves some nodes joined to nothing, so the lowest
  // value is exactly 0. A case connecting all ten nodes would need a tolerance.
  EXPECT_EQ(all.pair[all.weakest_start][all.weakest_end].r_at, weakest);
}

// Case names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Networks, AllPairsStates, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(AllPairs, CompleteGraphOfEqualIntensitiesHasEveryPairAlike) {
  AnalysisInput input;
  for (int a = 0; a < 5; ++a)
    for (int b = 0; b < 5; ++b) input.matrix[a][b] = 1;
  for (double& rate : input.rates) rate = 0.02;
  input.link_rate = 0.02;
  AllPairs all;
  AnalyseAllPairs(input, 10, {}, all);
  const PairFigures first = all.pair[0][1];
  // Without these two checks, figures that were all zero would pass the comparisons below.
  EXPECT_GT(first.r_at, 0);
  EXPECT_GT(first.mttf, 0);
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      if (s == e) continue;
      const bool inside = s < 5 && e < 5;  // the others are joined to nothing
      EXPECT_NEAR(all.pair[s][e].r_at, inside ? first.r_at : 0, 1e-14) << s << " -> " << e;
      // The tolerance is scaled by first.mttf even where 0 is expected, since scaling by the
      // expected value would leave no tolerance there.
      EXPECT_NEAR(all.pair[s][e].mttf, inside ? first.mttf : 0, 1e-12 * first.mttf);
    }
}

// Larger networks than the sums over states can take, against each pair's own diagram:
// the extended network, a random one-way network on ten nodes (the diagram of every end
// of a start), and the complete graph (each pair its own diagram again).
TEST(AllPairs, EveryPairAsItsOwnDiagramGivesIt) {
  std::vector<std::pair<std::string, AnalysisInput>> inputs;
  AnalysisInput extended;
  for (int a = 0; a < kNodeCount; ++a)
    for (int b = 0; b < kNodeCount; ++b) extended.matrix[a][b] = topology_extended[a][b];
  for (int n = 0; n < kNodeCount; ++n) extended.rates[n] = 0.001 * (n + 2);
  extended.link_rate = 0.0003;
  inputs.push_back({"extended", extended});
  std::mt19937 random(808);
  std::uniform_real_distribution<double> u(0, 1);
  // Copied for its rates only; the matrix is overwritten entry by entry.
  AnalysisInput one_way = extended;
  for (int a = 0; a < kNodeCount; ++a)
    for (int b = 0; b < kNodeCount; ++b) one_way.matrix[a][b] = a != b && u(random) < 0.25;
  inputs.push_back({"one-way", one_way});
  AnalysisInput complete = extended;
  for (auto& row : complete.matrix) row.fill(1);
  inputs.push_back({"complete", complete});
  for (const auto& [name, input] : inputs) {
    SCOPED_TRACE(name);
    AllPairs all;
    AnalyseAllPairs(input, 150, {}, all);
    // One diagram is rebuilt for each pair; exact is created after the build and dropped before
    // the next one.
    ReachDiagram d;
    const KeepGoing keep_going;
    for (int s = 0; s < kNodeCount; ++s)
      for (int e = 0; e < kNodeCount; ++e) {
        // The complete graph's pair diagrams are large: two pairs of it.
        if (s == e || (name == "complete" && !((s == 0 && e == 9) || (s == 3 && e == 5)))) continue;
        d.BuildPair(input.matrix, s, e, input.rates, input.link_rate);
        const ExactNetwork exact(d, keep_going);
        const PairFigures& f = all.pair[s][e];
        // The tolerance is relative, so where the pair's own diagram gives 0 the figure must be
        // exactly 0.
        EXPECT_NEAR(f.r_at, exact.R(150), 1e-12 * exact.R(150)) << s << " -> " << e;
        // All rates in these inputs are above 0, so the means are finite and need no branch for
        // infinity.
        const double mttf = exact.Mttf();
        EXPECT_NEAR(f.mttf, mttf, 1e-12 * mttf) << s << " -> " << e;
        EXPECT_EQ(f.element_count, d.element_count());
      }
  }
}

TEST(AllPairs, NegativeIntensityIsTheRunsError) {
  AnalysisInput input = Network({{0, 1}});
  // Node 1 is an end of pair 0 -> 1, so its rate cannot be left out as that of an unlinked node
  // can.
  input.rates[1] = -1;
  AllPairs all;
  EXPECT_THROW(AnalyseAllPairs(input, 1, {}, all), ENegativeRate);
}

}  // namespace
