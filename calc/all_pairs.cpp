#include "calc/all_pairs.h"

#include "calc/exact_network.h"
#include "calc/trials.h"

namespace {

bool Symmetric(const ConnMatrix& m) {
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < r; ++c)
      if ((m[r][c] == 1) != (m[c][r] == 1)) return false;
  return true;
}

bool Weaker(const PairFigures& a, const PairFigures& b) {
  return a.r_at < b.r_at || (a.r_at == b.r_at && a.mttf < b.mttf);
}

}  // namespace

void AnalyseAllPairs(const AnalysisInput& input, double at, const KeepGoing& keep_going,
                     AllPairs& out) {
  out = AllPairs();
  out.at = at;
  out.symmetric = Symmetric(input.matrix);
  ReachDiagram diagram;
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      if (s == e) continue;
      PairFigures& f = out.pair[s][e];
      if (out.symmetric && e < s) {
        f = out.pair[e][s];
        continue;
      }
      diagram.BuildPair(input.matrix, s, e, input.rates, input.link_rate, keep_going);
      for (const FailureItem& element : diagram.elements())
        if (element.rate < 0) throw ENegativeRate(element);
      const ExactNetwork exact(diagram, keep_going);
      f.r_at = exact.R(at);
      f.mttf = exact.Mttf();
      f.element_count = diagram.element_count();
    }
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
