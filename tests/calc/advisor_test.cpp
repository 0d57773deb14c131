// The advisor against "edit the matrix, then analyse": every ranked figure equals an
// independent exact calculation of the edited network (the path-based one for a pair,
// every element state for terminals), the best pair a search over every pair, the
// derivatives central differences of fresh analyses.
#include "calc/advisor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/availability.h"
#include "calc/exact_reliability.h"
#include "calc/network_analysis.h"
#include "calc/network_paths.h"
#include "calc/reach_diagram.h"
#include "calc/reliability_structure.h"
#include "calc/trials.h"
#include "tests/calc/calc_fixture.h"

namespace {

// Figures are indexed by the measure's number. PathOracle fills them by position, mean first and
// probability second, so it counts on these two being 0 and 1; it works out no availability.
constexpr int kMttf = static_cast<int>(AdvisorMeasure::kMttf);
constexpr int kAt = static_cast<int>(AdvisorMeasure::kConnectedAt);
constexpr int kAvailable = static_cast<int>(AdvisorMeasure::kAvailability);

double Relative(double value, double expected) {
  // Equal values are taken first: 0 against 0 and infinity against infinity would otherwise come
  // out as NaN and fail every bound. A nonzero value against an expected 0 gives infinity and
  // fails too.
  if (value == expected) return 0;
  return std::fabs(value - expected) / std::fabs(expected);
}

AdvisorInput Input(const ConnMatrix& matrix, int start, int end, double t_star) {
  AdvisorInput input;
  input.matrix = matrix;
  std::copy(std::begin(node_rates), std::end(node_rates), input.rates);
  input.link_rate = link_rate;
  input.start = start;
  input.end = end;
  input.t_star = t_star;
  return input;
}

// Both measures of a pair by the path-based calculation of `matrix`.
Figures PathOracle(const AdvisorInput& input, const ConnMatrix& matrix) {
  NetworkPaths network;
  // The matrix argument is used, not input.matrix, so one input serves for the network as it is
  // and for each edited one.
  FindNetworkPaths(matrix, input.start, input.end, input.rates, input.link_rate, network);
  // EXPECT, not ASSERT, as ASSERT needs a function that returns void.
  EXPECT_FALSE(network.too_many_paths || network.too_many_items);
  ReliabilityStructure structure;
  BuildStructure(network, structure);
  const KeepGoing none;
  const ExactReliability exact(structure, none);
  return {exact.Mttf(), exact.R(input.t_star)};
}

// The probability at t that every terminal is reached from the start, summed over every
// up/down state of the nodes and of the two-way links.
double TerminalsOracle(const AdvisorInput& input, const ConnMatrix& matrix, double t) {
  // Each pair is visited once, larger node first, and counts only when both entries are 1, so a
  // one-way step is left out.
  std::vector<std::pair<int, int>> links;
  for (int a = 1; a < kNodeCount; ++a)
    for (int b = 0; b < a; ++b)
      if (matrix[a][b] == 1 && matrix[b][a] == 1) links.push_back({a, b});
  const int k = kNodeCount + static_cast<int>(links.size());
  double sum = 0;
  // Bits 0 to kNodeCount - 1 of state are the nodes, the bits above them the links. The work
  // doubles with each link: ten nodes and six links make 2^16 = 65536 states.
  for (long state = 0; state < (1L << k); ++state) {
    double p = 1;
    for (int e = 0; e < k; ++e) {
      const double rate = e < kNodeCount ? input.rates[e] : input.link_rate;
      // An element is up at t with probability e^(-rate t), 0.8187 for a rate of 1e-4 and t =
      // 2000, and down with the rest, 0.1813; expm1 keeps the digits of that rest when rate t is
      // tiny.
      p *= (state >> e) & 1 ? std::exp(-rate * t) : -std::expm1(-rate * t);
    }
    NodeSet reached = 0;
    // With the start down, the set stays empty, no link can extend it, and the state adds nothing
    // to the sum.
    if ((state >> input.start) & 1) reached = NodeSet(1u << input.start);
    // Passes repeat until one adds nothing, because a link may be looked at before either end is
    // reached. In the terminals test, from node 1 with link 2-1 down, the order 1-0, 3-2, 4-1, 4-3
    // reaches 0, 4 and 3 in the first pass and 2 only in the second.
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t l = 0; l < links.size(); ++l) {
        const auto [a, b] = links[l];
        if (!((state >> (kNodeCount + l)) & 1) || !((state >> a) & 1) || !((state >> b) & 1))
          continue;
        const NodeSet both = NodeSet((1u << a) | (1u << b));
        if ((reached & both) != 0 && (reached & both) != both) {
          reached |= both;
          grew = true;
        }
      }
    }
    const NodeSet need = NodeSet(input.terminals | (1u << input.start));
    if ((reached & need) == need) sum += p;
  }
  return sum;
}

double BaseMttf(const ConnMatrix& matrix, int start, int end) {
  // The mean does not depend on the time, so any value would serve as well as 1. Several tests
  // take this mean as t*, which on the tree, a plain series, puts the probability at e^-1, about
  // 0.37, well away from 0 and 1.
  return PathOracle(Input(matrix, start, end, 1), matrix)[kMttf];
}

class AdvisorTest : public CalcTest {};

TEST_F(AdvisorTest, EveryCandidateLinkEqualsTheEditedNetworkAnalysed) {
  struct Case {
    const char* name;
    Matrix matrix;
    int start;
    int end;
  };
  const Case cases[] = {
      {"tree 0-8", Copy(topology_base), 0, 8},
      {"extended 0-8", Copy(topology_extended), 0, 8},
      {"one-way step 3-5", With(Links({{0, 1}, {1, 2}, {2, 3}, {4, 5}}), 3, 5, 1), 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AdvisorInput input =
        Input(c.matrix.cells, c.start, c.end, BaseMttf(c.matrix.cells, c.start, c.end));
    const AdvisorLinks links = MeasureLinks(input);
    const Figures today = PathOracle(input, input.matrix);
    EXPECT_LT(Relative(links.today[kMttf], today[kMttf]), 1e-12);
    EXPECT_LT(Relative(links.today[kAt], today[kAt]), 1e-12);
    for (const CandidateLink& link : links.candidates) {
      SCOPED_TRACE(std::to_string(link.a) + "-" + std::to_string(link.b));
      // Both directions must be free: the one-way step 3 -> 5 in the third case takes the pair 5-3
      // out of the candidates.
      ASSERT_EQ(input.matrix[link.a][link.b], 0);
      ASSERT_EQ(input.matrix[link.b][link.a], 0);
      const Figures edited = PathOracle(input, WithLink(input.matrix, link));
      EXPECT_LT(Relative(link.figures[kMttf], edited[kMttf]), 1e-12);
      EXPECT_LT(Relative(link.figures[kAt], edited[kAt]), 1e-12);
    }
    for (AdvisorMeasure measure : {AdvisorMeasure::kMttf, AdvisorMeasure::kConnectedAt}) {
      const Ranking ranking = RankLinks(links, measure);
      const int m = static_cast<int>(measure);
      ASSERT_EQ(ranking.rows.size(), links.candidates.size());
      EXPECT_FALSE(ranking.by_next);
      for (std::size_t r = 0; r < ranking.rows.size(); ++r) {
        const Ranked& row = ranking.rows[r];
        // row.index leads back to the candidate, whose figure is carried over unchanged, hence the
        // exact comparison; gain and percentage are computed, so they are allowed a few units in
        // the last place.
        EXPECT_EQ(row.value, links.candidates[row.index].figures[m]);
        EXPECT_DOUBLE_EQ(row.gain, row.value - links.today[m]);
        EXPECT_DOUBLE_EQ(row.percent, 100 * row.gain / links.today[m]);
        if (r > 0) {
          EXPECT_GE(ranking.rows[r - 1].gain, row.gain);
        }
      }
    }
  }
}

// The availability of every candidate equals the availability tab's figure of the edited
// network; today's on the tree, a series of seven elements, is the product of theirs.
TEST_F(AdvisorTest, AvailabilityOfEveryCandidateEqualsTheEditedNetworksAvailability) {
  AdvisorInput input = Input(topology_base, 0, 8, 1000);
  // One repair rate for all, then node 1 and link 2-1 on their own: with unequal rates, an element
  // given another's rate would show.
  input.repair.all = 0.002;
  input.repair.SetNode(1, 0.0005);
  input.repair.SetLink(2, 1, 0.01);
  const auto mu_of = [&](const FailureItem& e) {
    return e.kind == kNodeItem ? input.repair.Node(e.node) : input.repair.Link(e.node, e.node2);
  };
  const auto tab_figure = [&](const ConnMatrix& matrix) {
    ReachDiagram d;
    d.BuildPair(matrix, 0, 8, input.rates, input.link_rate);
    // ComputeAvailability gets a bare array, so the rates must stand in the order of d.elements().
    std::vector<double> mu;
    for (const FailureItem& e : d.elements()) mu.push_back(mu_of(e));
    AvailabilityFigures figures;
    ComputeAvailability(d, mu.data(), figures);
    return figures.availability;
  };
  const AdvisorLinks links = MeasureLinks(input);
  double series = 1;
  const FailureItem tree[] = {{kNodeItem, 0, 0, input.rates[0]}, {kNodeItem, 1, 0, input.rates[1]},
                              {kNodeItem, 2, 0, input.rates[2]}, {kNodeItem, 8, 0, input.rates[8]},
                              {kLinkItem, 1, 0, link_rate},      {kLinkItem, 2, 1, link_rate},
                              {kLinkItem, 8, 2, link_rate}};
  // In the long run an element is up for the share mu / (rate + mu): failing at 0.0005 and
  // repaired at 0.002 gives 0.002 / 0.0025 = 0.8. A series needs all seven up at once, hence the
  // product.
  for (const FailureItem& e : tree) series *= mu_of(e) / (e.rate + mu_of(e));
  EXPECT_LT(Relative(links.today[kAvailable], series), 1e-12);
  for (const CandidateLink& link : links.candidates) {
    SCOPED_TRACE(std::to_string(link.a) + "-" + std::to_string(link.b));
    EXPECT_LT(Relative(link.figures[kAvailable], tab_figure(WithLink(input.matrix, link))), 1e-12);
  }
  const Ranking ranking = RankLinks(links, AdvisorMeasure::kAvailability);
  ASSERT_FALSE(ranking.rows.empty());
  EXPECT_GT(ranking.rows.front().gain, 0);  // a second way around a series element
}

TEST_F(AdvisorTest, TreeHasThirtySixCandidatesAndTheFirstIsTheBestOfAll) {
  const AdvisorInput input = Input(topology_base, 0, 8, BaseMttf(topology_base, 0, 8));
  const AdvisorLinks links = MeasureLinks(input);
  // Ten nodes make 45 pairs and the tree uses nine of them, which leaves 36.
  ASSERT_EQ(links.candidates.size(), 36u);
  const Ranking ranking = RankLinks(links, AdvisorMeasure::kMttf);
  double best = 0;
  for (const CandidateLink& link : links.candidates)
    best = std::max(best, PathOracle(input, WithLink(input.matrix, link))[kMttf]);
  EXPECT_LT(Relative(ranking.rows[0].value, best), 1e-12);
  EXPECT_GT(ranking.rows[0].gain, 0);
  const std::vector<CandidateLink> five = BestLinks(input, AdvisorMeasure::kMttf, 5);
  ASSERT_EQ(five.size(), 5u);
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(five[r].a, links.candidates[ranking.rows[r].index].a);
    EXPECT_EQ(five[r].b, links.candidates[ranking.rows[r].index].b);
  }
}

TEST_F(AdvisorTest, BestPairsEqualASearchOverEveryPair) {
  // Five nodes in a line 0-1-2-3-4 and node 5 alone: ten candidates among 0..4 and five to 5.
  const Matrix line = Links({{0, 1}, {1, 2}, {2, 3}, {3, 4}});
  for (AdvisorMeasure measure : {AdvisorMeasure::kMttf, AdvisorMeasure::kConnectedAt}) {
    const int m = static_cast<int>(measure);
    const AdvisorInput input = Input(line.cells, 0, 4, BaseMttf(line.cells, 0, 4));
    const AdvisorLinks links = MeasureLinks(input);
    const std::vector<CandidatePair> pairs = MeasureLinkPairs(input, links);
    const int n = static_cast<int>(links.candidates.size());
    // Each unordered pair once: 45 node pairs less the four links give n = 41, so 41 * 40 / 2 =
    // 820 pairs, of which the ranking returns the best 20.
    ASSERT_EQ(static_cast<int>(pairs.size()), n * (n - 1) / 2);
    const Ranking ranking = RankLinkPairs(links, pairs, measure, 20);
    ASSERT_EQ(ranking.rows.size(), 20u);

    double best = -1;
    int best_i = -1;
    int best_j = -1;
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) {
        const ConnMatrix both =
            WithLink(WithLink(input.matrix, links.candidates[i]), links.candidates[j]);
        const double value = PathOracle(input, both)[m];
        // A later pair must beat the best by more than rounding, so among equal pairs the first in
        // i, j order stays; the ranking has to settle ties the same way for the indexes below to
        // match. Starting at -1 lets even a value of 0 be taken.
        if (value > best * (1 + 1e-12)) {
          best = value;
          best_i = i;
          best_j = j;
        }
      }
    }
    const CandidatePair& top = pairs[ranking.rows[0].index];
    EXPECT_LT(Relative(ranking.rows[0].value, best), 1e-12);
    EXPECT_EQ(top.first, best_i);
    EXPECT_EQ(top.second, best_j);
    for (const Ranked& row : ranking.rows) {
      const CandidatePair& p = pairs[row.index];
      // The two gains taken apart add up to this. With today at 100 and single figures of 110 and
      // 120 it is 30: a pair reaching 140 gains 40 and is marked, one reaching 130 is not. The
      // 1e-9 margin keeps rounding from setting the mark.
      const double sum = links.candidates[p.first].figures[m] +
                         links.candidates[p.second].figures[m] - 2 * links.today[m];
      EXPECT_EQ(row.together, row.gain > sum + 1e-9 * links.today[m]);
    }
  }
}

TEST_F(AdvisorTest, LinksThatOnlyHelpTogetherAreMarked) {
  // 0-1-2, the entry 0 -> 2 a 2 (no link, no candidate): a single link to a node 3..9
  // adds nothing, the pairs 0-x, x-2 make a second way.
  const Matrix m = With(Links({{0, 1}, {1, 2}}), 0, 2, 2);
  const AdvisorInput input = Input(m.cells, 0, 2, BaseMttf(m.cells, 0, 2));
  const AdvisorLinks links = MeasureLinks(input);
  for (const CandidateLink& link : links.candidates)
    EXPECT_EQ(link.figures[kMttf], links.today[kMttf]) << link.a << "-" << link.b;
  const std::vector<CandidatePair> pairs = MeasureLinkPairs(input, links);
  const Ranking ranking = RankLinkPairs(links, pairs, AdvisorMeasure::kMttf, 20);
  for (int r = 0; r < 20; ++r) {
    const CandidatePair& p = pairs[ranking.rows[r].index];
    const CandidateLink& x = links.candidates[p.first];
    const CandidateLink& y = links.candidates[p.second];
    if (r < 7) {  // x-0 and x-2 for x = 3..9, around node 1
      EXPECT_EQ(x.a, y.a);
      // Two different links from the same node whose other ends add up to 2 can only end at 0 and
      // 2, since 1 and 1 would be the same link.
      EXPECT_EQ(x.b + y.b, 2);
    }
    // The rest go around one of the two links, or add nothing.
    EXPECT_EQ(ranking.rows[r].together, ranking.rows[r].gain > 0) << r;
  }
  // The first seven pairs pass around node 1 and both its links, the eighth around one link at
  // most, with node 1 still in the way; hence the large step in gain.
  EXPECT_GT(ranking.rows[6].gain, 10 * ranking.rows[7].gain);
}

TEST_F(AdvisorTest, TerminalsEqualEveryElementState) {
  // Node 1 reaches 0, 2 and 4 over a few links; every candidate's probability at t*.
  AdvisorInput input = Input(Links({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {1, 4}}).cells, 1, 1, 0);
  // The mask names the nodes to be reached together; the oracle reads it and never input.end.
  input.terminals = NodeSet((1u << 0) | (1u << 2) | (1u << 4));
  // Rates from 1e-4 to 1e-3, a different one per node, so that swapped nodes would change the
  // result.
  for (int n = 0; n < kNodeCount; ++n) input.rates[n] = 1e-4 * (1 + n);
  input.link_rate = 3e-5;
  input.t_star = 2000;
  const AdvisorLinks links = MeasureLinks(input);
  EXPECT_NEAR(links.today[kAt], TerminalsOracle(input, input.matrix, input.t_star), 1e-13);
  int checked = 0;
  for (const CandidateLink& link : links.candidates) {
    if (link.a > 5) continue;  // links to nodes 6..9 change nothing; keep the oracle small
    SCOPED_TRACE(std::to_string(link.a) + "-" + std::to_string(link.b));
    EXPECT_NEAR(link.figures[kAt],
                TerminalsOracle(input, WithLink(input.matrix, link), input.t_star), 1e-13);
    ++checked;
  }
  // Nodes 0 to 5 make 15 pairs, five of them already linked.
  EXPECT_EQ(checked, 10);
}

TEST_F(AdvisorTest, ElementsHalvedAndPerfectEqualTheEditedIntensityAnalysed) {
  // The node intensities differ per node, so a halved node is an edited table; a halved
  // link is checked on a network with that one link's intensity changed by the oracle.
  const ConnMatrix& m = topology_extended;
  const AdvisorInput input = Input(m, 0, 8, BaseMttf(m, 0, 8));
  const AdvisorElements elements = MeasureElements(input);
  ASSERT_FALSE(elements.elements.empty());
  for (const ElementChange& change : elements.elements) {
    SCOPED_TRACE(ElementName(change.element).toStdString());
    if (change.element.kind != kNodeItem) continue;
    AdvisorInput halved = input;
    halved.rates[change.element.node] /= 2;
    const Figures h = PathOracle(halved, m);
    EXPECT_LT(Relative(change.halved[kMttf], h[kMttf]), 1e-12);
    EXPECT_LT(Relative(change.halved[kAt], h[kAt]), 1e-12);
    AdvisorInput perfect = input;
    perfect.rates[change.element.node] = 0;
    const Figures p = PathOracle(perfect, m);
    EXPECT_LT(Relative(change.perfect[kMttf], p[kMttf]), 1e-12);
    EXPECT_LT(Relative(change.perfect[kAt], p[kAt]), 1e-12);
  }
  // Links all share one intensity in the tables: with one link, halving it is halving them.
  const Matrix one_link = Links({{0, 1}});
  const AdvisorInput single = Input(one_link.cells, 0, 1, 500);
  const AdvisorElements e = MeasureElements(single);
  AdvisorInput halved = single;
  halved.link_rate /= 2;
  for (const ElementChange& change : e.elements) {
    if (change.element.kind != kLinkItem) continue;
    const Figures h = PathOracle(halved, one_link.cells);
    EXPECT_LT(Relative(change.halved[kMttf], h[kMttf]), 1e-12);
    EXPECT_LT(Relative(change.halved[kAt], h[kAt]), 1e-12);
  }
  const Ranking ranking = RankElements(elements, AdvisorMeasure::kMttf);
  for (std::size_t r = 1; r < ranking.rows.size(); ++r)
    EXPECT_GE(ranking.rows[r - 1].gain, ranking.rows[r].gain);
}

TEST_F(AdvisorTest, DerivativesEqualCentralDifferencesOfFreshAnalyses) {
  const ConnMatrix& m = topology_extended;
  const AdvisorInput input = Input(m, 0, 8, BaseMttf(m, 0, 8));
  const AdvisorElements elements = MeasureElements(input);
  for (const ElementChange& change : elements.elements) {
    if (change.element.kind != kNodeItem) continue;
    SCOPED_TRACE(ElementName(change.element).toStdString());
    const int n = change.element.node;
    const double h = 1e-3 * input.rates[n];  // another step than the advisor's
    AdvisorInput above = input;
    AdvisorInput below = input;
    above.rates[n] += h;
    below.rates[n] -= h;
    const Figures a = PathOracle(above, m);
    const Figures b = PathOracle(below, m);
    // The error of a central difference shrinks with h squared; a step of a thousandth of the rate
    // leaves a relative error of the order of 1e-6, so the bound is 1e-5 here rather than 1e-12.
    EXPECT_LT(Relative(change.slope[kMttf], (a[kMttf] - b[kMttf]) / (2 * h)), 1e-5);
    EXPECT_LT(Relative(change.slope[kAt], (a[kAt] - b[kAt]) / (2 * h)), 1e-5);
    EXPECT_LT(change.slope[kMttf], 0);
  }
  // A series of two: the mean 1/(a + b), its derivative -1/(a + b)^2.
  const Matrix pair = Links({{0, 1}});
  AdvisorInput series = Input(pair.cells, 0, 1, 100);
  // With a link that never fails, only the two nodes count: rates of 0.001 and 0.003 would give a
  // mean of 250 and a slope of -1 / 0.004^2 = -62500.
  series.link_rate = 0;
  const AdvisorElements s = MeasureElements(series);
  const double sum = series.rates[0] + series.rates[1];
  for (const ElementChange& change : s.elements) {
    if (change.element.kind != kNodeItem) continue;
    EXPECT_LT(Relative(change.slope[kMttf], -1 / (sum * sum)), 1e-7);
  }
}

TEST_F(AdvisorTest, NotConnectedRanksTheConnectingLinksFirst) {
  // 0-1-2 and 3-4: every link between the two groups connects 0 to 4.
  const Matrix m = Links({{0, 1}, {1, 2}, {3, 4}});
  const AdvisorInput input = Input(m.cells, 0, 4, 1000);
  const AdvisorLinks links = MeasureLinks(input);
  EXPECT_EQ(links.today[kMttf], 0);
  const Ranking ranking = RankLinks(links, AdvisorMeasure::kMttf);
  int connecting = 0;
  for (const CandidateLink& link : links.candidates)
    if ((link.a >= 3 && link.a <= 4) && link.b <= 2) ++connecting;
  ASSERT_EQ(connecting, 6);
  for (int r = 0; r < static_cast<int>(ranking.rows.size()); ++r) {
    const CandidateLink& link = links.candidates[ranking.rows[r].index];
    const bool connects = link.a >= 3 && link.a <= 4 && link.b <= 2;
    EXPECT_EQ(connects, r < connecting) << link.a << "-" << link.b;
    // Today's mean is 0, so a gain has no percentage of it; NaN stands in every row, also in those
    // that gain nothing.
    EXPECT_TRUE(std::isnan(ranking.rows[r].percent));
    if (connects) {
      EXPECT_LT(
          Relative(ranking.rows[r].value, PathOracle(input, WithLink(input.matrix, link))[kMttf]),
          1e-12);
    }
  }
}

TEST_F(AdvisorTest, CompleteNetworkHasNoCandidates) {
  const AdvisorInput input = Input(Complete().cells, 0, 8, 1000);
  const AdvisorLinks links = MeasureLinks(input);
  EXPECT_TRUE(links.candidates.empty());
  EXPECT_TRUE(RankLinks(links, AdvisorMeasure::kMttf).rows.empty());
  EXPECT_TRUE(MeasureLinkPairs(input, links).empty());
}

TEST_F(AdvisorTest, InfiniteMeanRanksByTheProbability) {
  // 0-1-2 with nodes 0 and 2 and the links never failing: the link 2-0 makes a walk that
  // never fails, an infinite mean; the rest rank behind it.
  const Matrix m = Links({{0, 1}, {1, 2}});
  AdvisorInput input = Input(m.cells, 0, 2, 5000);
  input.link_rate = 0;
  input.rates[0] = input.rates[2] = 0;
  const AdvisorLinks links = MeasureLinks(input);
  // Only node 1 can fail today, so the mean is 1 / rates[1].
  EXPECT_TRUE(std::isfinite(links.today[kMttf]));
  const Ranking ranking = RankLinks(links, AdvisorMeasure::kMttf);
  // Set when an infinite mean is among the figures and the order comes from the next measure, the
  // probability at t*.
  EXPECT_TRUE(ranking.by_next);
  const CandidateLink& best = links.candidates[ranking.rows[0].index];
  EXPECT_EQ(best.a, 2);
  EXPECT_EQ(best.b, 0);
  EXPECT_TRUE(std::isinf(ranking.rows[0].gain));
  EXPECT_TRUE(std::isinf(ranking.rows[0].percent));
  // Every element on the walk 0-2 has intensity 0, and e^0 is exactly 1.
  EXPECT_EQ(best.figures[kAt], 1);
  EXPECT_FALSE(RankLinks(links, AdvisorMeasure::kConnectedAt).by_next);
  // Infinite today: every gain undefined, the ranking says so.
  input.matrix = WithLink(input.matrix, best);
  const Ranking all = RankLinks(MeasureLinks(input), AdvisorMeasure::kMttf);
  EXPECT_TRUE(all.by_next);
  // Infinity minus infinity is NaN, for every candidate, since an added link cannot make the mean
  // finite again.
  for (const Ranked& row : all.rows) EXPECT_TRUE(std::isnan(row.gain));
}

TEST_F(AdvisorTest, NegativeIntensityIsRefusedAsARunRefusesIt) {
  AdvisorInput input = Input(topology_base, 0, 8, 1000);
  input.rates[2] = -1e-5;
  EXPECT_THROW(MeasureLinks(input), ENegativeRate);
  EXPECT_THROW(MeasureElements(input), ENegativeRate);
}

TEST_F(AdvisorTest, CancelStopsTheSearch) {
  const AdvisorInput input = Input(topology_base, 0, 8, 1000);
  int calls = 0;
  // The callback agrees twice and refuses on the third call, so the search has to ask at least
  // three times and then leave by the exception, without a partial result.
  const KeepGoing stop = [&] { return ++calls < 3; };
  EXPECT_THROW(MeasureLinks(input, stop), ECalculationCancelled);
}

}  // namespace
