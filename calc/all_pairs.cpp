/*
 * Finds the connection probability at t* and the mean time to disconnection for all pairs of
 * nodes, one start at a time. A single Reach call gives every end of a start for a whole batch of
 * element weights, so EveryEnd shares its time points among the ends. AnalyseAllPairs first
 * collects the elements that matter to some pair, then runs the starts, mirrors the results of a
 * symmetric matrix, and last forms the means and the weakest pair.
 */
#include "calc/all_pairs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/mean_rule.h"
#include "calc/reach_sets.h"
#include "calc/trials.h"

namespace {

constexpr int kBatch = ReachSets::kBatch;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Strict on both figures, so of equal pairs the one met first stays the weakest.
bool Weaker(const PairFigures& a, const PairFigures& b) {
  return a.r_at < b.r_at || (a.r_at == b.r_at && a.mttf < b.mttf);
}

void Weigh(const double* rates, int count, double t, int lane, double (*up)[kBatch],
           double (*down)[kBatch]) {
  for (int e = 0; e < count; ++e) {
    up[e][lane] = Survival(rates[e] * t);
    down[e][lane] = -std::expm1(-rates[e] * t);
  }
}

// Every end of one start: R(t*) and the mean time until the start no longer reaches
// it, ∫₀^∞ R by the means' rule (0 when no walk goes there, +∞ when one never fails).
void EveryEnd(const ReachSets& sets, const NetworkElements& every, const double* rates, int start,
              double at, const KeepGoing& keep_going, double (&r_at)[kNodeCount],
              double (&mttf)[kNodeCount]) {
  const int count = static_cast<int>(every.elements.size());
  double up[kMaxElements][kBatch];
  double down[kMaxElements][kBatch];
  double reach[kNodeCount][kBatch];
  double miss[kNodeCount][kBatch];
  // Lanes: every element up, only those of intensity 0 up, the time t*.
  for (int lane = 2; lane < kBatch; ++lane) Weigh(rates, count, at, lane, up, down);
  // Lane 0 shows whether any walk leads to an end, lane 1 whether one exists that cannot fail.
  // Together they decide between a mean of 0, an infinite one and one to be integrated.
  for (int e = 0; e < count; ++e) {
    up[e][0] = 1;
    down[e][0] = 0;
    up[e][1] = rates[e] == 0 ? 1 : 0;
    down[e][1] = 1 - up[e][1];
  }
  sets.Reach(start, up, down, reach, miss);
  double cost[kNodeCount];
  WalkCosts(every, rates, start, -1, cost);
  bool finite[kNodeCount] = {};
  double last = 0;
  for (int x = 0; x < kNodeCount; ++x) {
    r_at[x] = reach[x][2];
    mttf[x] = reach[x][0] > 0 && reach[x][1] > 0 ? kInfinity : 0;
    finite[x] = x != start && reach[x][0] > 0 && !(reach[x][1] > 0);
    // At 46 / cost the factor e^(-cost·t) is down to about 1e-20; a cost of 1e-5 gives 4.6e6. The
    // largest horizon is taken because one rule serves all ends.
    if (finite[x]) last = std::max(last, 46 / cost[x]);
  }
  // No end needs integrating, and the means already hold 0 or infinity.
  if (last == 0) return;
  ProgressTicker ticker(keep_going, 4);
  const std::vector<std::pair<double, double>> rule = MeanRule(rates, count, last);
  const int n = static_cast<int>(rule.size());
  for (int j = 0; j < n; j += kBatch) {
    ticker.Tick();
    // Lanes past the last point are filled at time 0 to give Reach valid weights; the sum below
    // leaves them out.
    for (int lane = 0; lane < kBatch; ++lane)
      Weigh(rates, count, j + lane < n ? rule[j + lane].first : 0, lane, up, down);
    sets.Reach(start, up, down, reach, miss);
    for (int x = 0; x < kNodeCount; ++x) {
      if (!finite[x]) continue;
      for (int b = 0; b < kBatch && j + b < n; ++b) mttf[x] += rule[j + b].second * reach[x][b];
    }
  }
}

}  // namespace

// Only equality with 1 counts, so entries 0 and 2 are alike here; the diagonal is not looked at.
bool Symmetric(const ConnMatrix& m) {
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < r; ++c)
      if ((m[r][c] == 1) != (m[c][r] == 1)) return false;
  return true;
}

void AnalyseAllPairs(const AnalysisInput& input, double at, const KeepGoing& keep_going,
                     AllPairs& out) {
  out = AllPairs();
  out.at = at;
  out.symmetric = Symmetric(input.matrix);
  // In a symmetric matrix only pairs with s < e are computed, which leaves the last start without
  // any work.
  auto wanted = [&](int s, int e) { return s != e && !(out.symmetric && e < s); };
  // Each pair's own elements, in the pairs' order: the first negative intensity is the
  // run's error. An element on no pair's path changes no pair: it never fails here.
  NetworkElements every;
  AllElements(input.matrix, input.rates, input.link_rate, every);
  bool in_a_pair[kMaxElements] = {};
  NetworkElements net;
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      if (!wanted(s, e)) continue;
      PairElements(input.matrix, s, e, input.rates, input.link_rate, net);
      for (const FailureItem& element : net.elements) {
        if (element.rate < 0) throw ENegativeRate(element);
        const bool node = element.kind == kNodeItem;
        // The pair's list has its own numbering, so the element is looked up by node or by link in
        // the full list.
        in_a_pair[node ? every.node_element[element.node]
                       : every.step[element.node][element.node2]] = true;
      }
      out.pair[s][e].element_count = static_cast<int>(net.elements.size());
    }
  // Elements outside every pair stay at 0, so a negative intensity among them raises nothing.
  double rates[kMaxElements] = {};
  for (std::size_t e = 0; e < every.elements.size(); ++e)
    rates[e] = in_a_pair[e] ? every.elements[e].rate : 0;
  const ReachSets sets(every);
  for (int s = 0; s < kNodeCount; ++s) {
    bool any = false;
    for (int e = 0; e < kNodeCount; ++e) any = any || wanted(s, e);
    if (!any) continue;
    double r_at[kNodeCount];
    double mttf[kNodeCount];
    EveryEnd(sets, every, rates, s, at, keep_going, r_at, mttf);
    for (int e = 0; e < kNodeCount; ++e) {
      if (!wanted(s, e)) continue;
      out.pair[s][e].r_at = r_at[e];
      out.pair[s][e].mttf = mttf[e];
    }
  }
  // Has to precede the means and the search below, which read both halves of the table.
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < s; ++e)
      if (out.symmetric) out.pair[s][e] = out.pair[e][s];
  constexpr int kPairs = kNodeCount * (kNodeCount - 1);
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      if (s == e) continue;
      // Unjoined pairs count with 0, and a single infinite mean makes the average infinite.
      out.mean_r_at += out.pair[s][e].r_at / kPairs;
      out.mean_mttf += out.pair[s][e].mttf / kPairs;
      if (Weaker(out.pair[s][e], out.pair[out.weakest_start][out.weakest_end])) {
        out.weakest_start = s;
        out.weakest_end = e;
      }
    }
}
