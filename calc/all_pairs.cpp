#include "calc/all_pairs.h"

#include <cmath>

#include "calc/exact_network.h"
#include "calc/trials.h"

namespace {

constexpr std::size_t kReachBudget = std::size_t(1) << 18;  // nodes before the reduction

bool Weaker(const PairFigures& a, const PairFigures& b) {
  return a.r_at < b.r_at || (a.r_at == b.r_at && a.mttf < b.mttf);
}

}  // namespace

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
  auto wanted = [&](int s, int e) { return s != e && !(out.symmetric && e < s); };
  // Each pair's own elements, in the pairs' order: the first negative intensity is the
  // run's error.
  NetworkElements net;
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      if (!wanted(s, e)) continue;
      PairElements(input.matrix, s, e, input.rates, input.link_rate, net);
      for (const FailureItem& element : net.elements)
        if (element.rate < 0) throw ENegativeRate(element);
      out.pair[s][e].element_count = static_cast<int>(net.elements.size());
    }
  // A node or link on no path of a pair does not change whether the pair connects, so
  // one diagram over every element answers every end of a start. Where that diagram
  // grows beyond the pairs' own (dense networks: it keeps which nodes are reached), or an
  // intensity could not be weighed there (one of an element on no pair's path), each
  // pair has its own diagram.
  AllElements(input.matrix, input.rates, input.link_rate, net);
  bool every_element_weighs = true;
  for (const FailureItem& element : net.elements)
    every_element_weighs = every_element_weighs && element.rate >= 0 && std::isfinite(element.rate);
  ReachDiagram diagram;
  for (int s = 0; s < kNodeCount; ++s) {
    bool any = false;
    for (int e = 0; e < kNodeCount; ++e) any = any || wanted(s, e);
    if (!any) continue;
    if (every_element_weighs && !diagram.BuildReach(input.matrix, s, input.rates, input.link_rate,
                                                    kReachBudget, keep_going))
      every_element_weighs = false;  // so for the other starts as well
    if (every_element_weighs) {
      const ExactNetwork exact(diagram, keep_going);
      double r_at[kNodeCount];
      double mttf[kNodeCount];
      exact.EveryEnd(at, r_at, mttf);
      for (int e = 0; e < kNodeCount; ++e) {
        if (!wanted(s, e)) continue;
        out.pair[s][e].r_at = r_at[e];
        out.pair[s][e].mttf = mttf[e];
      }
      continue;
    }
    for (int e = 0; e < kNodeCount; ++e) {
      if (!wanted(s, e)) continue;
      diagram.BuildPair(input.matrix, s, e, input.rates, input.link_rate, keep_going);
      const ExactNetwork exact(diagram, keep_going);
      out.pair[s][e].r_at = exact.R(at);
      out.pair[s][e].mttf = exact.Mttf();
    }
  }
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < s; ++e)
      if (out.symmetric) out.pair[s][e] = out.pair[e][s];
  constexpr int kPairs = kNodeCount * (kNodeCount - 1);
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      if (s == e) continue;
      out.mean_r_at += out.pair[s][e].r_at / kPairs;
      out.mean_mttf += out.pair[s][e].mttf / kPairs;
      if (Weaker(out.pair[s][e], out.pair[out.weakest_start][out.weakest_end])) {
        out.weakest_start = s;
        out.weakest_end = e;
      }
    }
}
