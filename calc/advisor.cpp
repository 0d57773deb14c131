/*
 * Measures a network and its changed versions exactly, then ranks the changes. Build turns a
 * matrix into a reach diagram and Measure takes the three figures from it. Added links alter the
 * matrix and need a new diagram each time, while a changed element only needs another rate in the
 * same diagram. The Rank functions read the stored figures and measure nothing, so results can be
 * ranked again by another measure. Rows refer to candidates, pairs and elements by index, so those
 * lists must keep their order.
 */
#include "calc/advisor.h"

#include <algorithm>
#include <cmath>

#include "calc/availability.h"
#include "calc/exact_network.h"
#include "calc/reach_diagram.h"
#include "calc/trials.h"

namespace {

constexpr int kMttf = static_cast<int>(AdvisorMeasure::kMttf);
constexpr int kAt = static_cast<int>(AdvisorMeasure::kConnectedAt);
constexpr int kAvailable = static_cast<int>(AdvisorMeasure::kAvailability);

// Replaces what d held, so one diagram can serve many networks in turn. A nonzero terminal set
// takes precedence over the end node. Only elements that made it into the diagram are checked for
// a negative rate.
void Build(ReachDiagram& d, const AdvisorInput& input, const ConnMatrix& matrix,
           const KeepGoing& keep_going) {
  if (input.terminals != 0)
    d.BuildTerminals(matrix, input.start, input.terminals, input.rates, input.link_rate,
                     keep_going);
  else
    d.BuildPair(matrix, input.start, input.end, input.rates, input.link_rate, keep_going);
  for (const FailureItem& e : d.elements())
    if (e.rate < 0) throw ENegativeRate(e);
}

double RepairOf(const RepairIntensities& repair, const FailureItem& element) {
  return element.kind == kNodeItem ? repair.Node(element.node)
                                   : repair.Link(element.node, element.node2);
}

// Both tables follow the diagram's element order, which SteadyAvailability relies on to match each
// failure rate with its repair rate.
Figures Measure(const ReachDiagram& d, const AdvisorInput& input, const KeepGoing& keep_going) {
  const ExactNetwork exact(d, keep_going);
  Figures f = {};
  f[kMttf] = exact.Mttf();
  f[kAt] = exact.R(input.t_star);
  double lambda[kMaxElements];
  double mu[kMaxElements];
  for (int e = 0; e < d.element_count(); ++e) {
    lambda[e] = d.elements()[e].rate;
    mu[e] = RepairOf(input.repair, d.elements()[e]);
  }
  f[kAvailable] = SteadyAvailability(d, lambda, mu);
  return f;
}

// Puts the old rate back before returning, so that the next element is measured against the
// unchanged network.
Figures MeasureWithRate(ReachDiagram& d, int element, double rate, const AdvisorInput& input,
                        const KeepGoing& keep_going) {
  const double was = d.elements()[element].rate;
  d.SetRate(element, rate);
  const Figures f = Measure(d, input, keep_going);
  d.SetRate(element, was);
  return f;
}

// A gain has no meaningful share of zero or of infinity, so both give NaN.
double Percent(double gain, double today) {
  return today == 0 || std::isinf(today) ? NAN : 100 * gain / today;
}

// Rows for the figures of `count` entries, best first by the measure, ties (infinite
// values) by the next one.
template <typename FiguresOf>
Ranking Rank(const Figures& today, int count, FiguresOf figures_of, AdvisorMeasure measure) {
  // Sorting compares the values and not the gains, because infinity minus infinity is NaN and
  // would break the ordering. Two changes that both reach an infinite mean are thus ordered by
  // their probability at t*. Entries equal in both measures keep their list order.
  const int m = static_cast<int>(measure);
  const int next = static_cast<int>(NextMeasure(measure));
  Ranking ranking;
  ranking.by_next = std::isinf(today[m]);
  for (int i = 0; i < count; ++i) {
    const Figures& f = figures_of(i);
    Ranked row;
    row.index = i;
    row.value = f[m];
    row.gain = f[m] - today[m];
    row.percent = Percent(row.gain, today[m]);
    ranking.by_next = ranking.by_next || std::isinf(f[m]);
    ranking.rows.push_back(row);
  }
  std::stable_sort(ranking.rows.begin(), ranking.rows.end(), [&](const Ranked& x, const Ranked& y) {
    const Figures& fx = figures_of(x.index);
    const Figures& fy = figures_of(y.index);
    if (fx[m] != fy[m]) return fx[m] > fy[m];
    return fx[next] > fy[next];
  });
  return ranking;
}

}  // namespace

// The result always differs from the argument, so a tie is never broken by the same figure again.
AdvisorMeasure NextMeasure(AdvisorMeasure measure) {
  return measure == AdvisorMeasure::kConnectedAt ? AdvisorMeasure::kMttf
                                                 : AdvisorMeasure::kConnectedAt;
}

Figures MeasureNetwork(const AdvisorInput& input, const ConnMatrix& matrix,
                       const KeepGoing& keep_going) {
  ReachDiagram d;
  Build(d, input, matrix, keep_going);
  return Measure(d, input, keep_going);
}

// Visiting only b < a gives each pair of nodes once, at most 45 for ten nodes. A link present in
// just one direction is not a candidate.
std::vector<CandidateLink> CandidateLinks(const ConnMatrix& matrix) {
  std::vector<CandidateLink> out;
  for (int a = 1; a < kNodeCount; ++a)
    for (int b = 0; b < a; ++b)
      if (matrix[a][b] == 0 && matrix[b][a] == 0) out.push_back({a, b, {}});
  return out;
}

ConnMatrix WithLink(const ConnMatrix& matrix, const CandidateLink& link) {
  ConnMatrix m = matrix;
  m[link.a][link.b] = 1;
  m[link.b][link.a] = 1;
  return m;
}

// Today's figures and the candidates' come from the same input, so the gains formed later compare
// like with like.
AdvisorLinks MeasureLinks(const AdvisorInput& input, const KeepGoing& keep_going) {
  AdvisorLinks links;
  ReachDiagram d;
  Build(d, input, input.matrix, keep_going);
  links.today = Measure(d, input, keep_going);
  links.candidates = CandidateLinks(input.matrix);
  ProgressTicker ticker(keep_going, 1);
  for (CandidateLink& c : links.candidates) {
    ticker.Tick();
    Build(d, input, WithLink(input.matrix, c), keep_going);
    c.figures = Measure(d, input, keep_going);
  }
  return links;
}

// Builds one diagram for each of the n(n-1)/2 pairs: 45 candidates already mean 990 builds. The
// links must come from the same input, as the pairs store indices into their candidates.
std::vector<CandidatePair> MeasureLinkPairs(const AdvisorInput& input, const AdvisorLinks& links,
                                            const KeepGoing& keep_going) {
  std::vector<CandidatePair> pairs;
  const int n = static_cast<int>(links.candidates.size());
  ReachDiagram d;
  ProgressTicker ticker(keep_going, 1);
  for (int i = 0; i < n; ++i) {
    const ConnMatrix with_first = WithLink(input.matrix, links.candidates[i]);
    for (int j = i + 1; j < n; ++j) {
      ticker.Tick();
      Build(d, input, WithLink(with_first, links.candidates[j]), keep_going);
      pairs.push_back({i, j, Measure(d, input, keep_going)});
    }
  }
  return pairs;
}

AdvisorElements MeasureElements(const AdvisorInput& input, const KeepGoing& keep_going) {
  AdvisorElements out;
  ReachDiagram d;
  Build(d, input, input.matrix, keep_going);
  out.today = Measure(d, input, keep_going);
  const int k = d.element_count();

  // The probability's derivative from one pass: dR/dλ = -t e^(-λt) (R | up - R | down).
  double up[kMaxElements];
  double down[kMaxElements];
  double if_up[kMaxElements];
  double if_down[kMaxElements];
  double mean_rate = 0;
  int positive = 0;
  for (int e = 0; e < k; ++e) {
    const double rate = d.elements()[e].rate;
    up[e] = std::exp(-rate * input.t_star);
    // expm1 keeps the digits of a small failure probability that 1 - up would lose.
    down[e] = -std::expm1(-rate * input.t_star);
    if (rate > 0) {
      mean_rate += rate;
      ++positive;
    }
  }
  // Elements of intensity 0 have no scale of their own for a difference step, so they borrow the
  // mean of the positive ones, or 1 if there are none. Rates 0, 2e-5 and 4e-5 give 3e-5 and a step
  // of 3e-9.
  mean_rate = positive > 0 ? mean_rate / positive : 1;
  if (k > 0) d.Conditioned(up, down, if_up, if_down);

  ProgressTicker ticker(keep_going, 1);
  for (int e = 0; e < k; ++e) {
    ticker.Tick();
    const double rate = d.elements()[e].rate;
    ElementChange change;
    change.element = d.elements()[e];
    change.index = e;
    change.halved = MeasureWithRate(d, e, rate / 2, input, keep_going);
    change.perfect = MeasureWithRate(d, e, 0, input, keep_going);
    // Raising the rate moves weight from the up case to the down case at t·e^(-λt), hence the
    // difference of the two conditioned probabilities.
    change.slope[kAt] = -input.t_star * up[e] * (if_up[e] - if_down[e]);
    for (const int m : {kMttf, kAvailable}) change.slope[m] = 0;
    if (rate > 0) {
      // A step relative to the rate keeps rate - h positive: 2e-5 is measured at 2e-5 ± 2e-9.
      const double h = kDerivativeStep * rate;
      const Figures above = MeasureWithRate(d, e, rate + h, input, keep_going);
      const Figures below = MeasureWithRate(d, e, rate - h, input, keep_going);
      for (const int m : {kMttf, kAvailable}) change.slope[m] = (above[m] - below[m]) / (2 * h);
    } else {
      // A rate below 0 is not allowed, so the difference runs forward only and today's figures
      // serve as its lower point.
      const double h = kDerivativeStep * mean_rate;
      const Figures above = MeasureWithRate(d, e, h, input, keep_going);
      for (const int m : {kMttf, kAvailable}) change.slope[m] = (above[m] - out.today[m]) / h;
    }
    out.elements.push_back(change);
  }
  return out;
}

Ranking RankLinks(const AdvisorLinks& links, AdvisorMeasure measure) {
  return Rank(
      links.today, static_cast<int>(links.candidates.size()),
      [&](int i) -> const Figures& { return links.candidates[i].figures; }, measure);
}

Ranking RankLinkPairs(const AdvisorLinks& links, const std::vector<CandidatePair>& pairs,
                      AdvisorMeasure measure, int count) {
  Ranking ranking = Rank(
      links.today, static_cast<int>(pairs.size()),
      [&](int i) -> const Figures& { return pairs[i].figures; }, measure);
  // The cut comes after the full sort, so by_next still speaks for every pair, and the comparison
  // below runs only for the rows kept.
  if (static_cast<int>(ranking.rows.size()) > count) ranking.rows.resize(count);
  const int m = static_cast<int>(measure);
  const double today = links.today[m];
  for (Ranked& row : ranking.rows) {
    const CandidatePair& p = pairs[row.index];
    // Adds the gains of the two links taken alone. With 100 today, 110 and 120 alone give 30; a
    // pair reaching 135 gains 35, more than 30 + 1e-7, and is marked together.
    const double sum = links.candidates[p.first].figures[m] - today +
                       links.candidates[p.second].figures[m] - today;
    // Beyond the rounding of the figures, which is relative to today's.
    const double noise = 1e-9 * std::abs(today);
    row.together = std::isfinite(row.gain) && std::isfinite(sum) && row.gain > sum + noise;
  }
  return ranking;
}

Ranking RankElements(const AdvisorElements& elements, AdvisorMeasure measure) {
  return Rank(
      elements.today, static_cast<int>(elements.elements.size()),
      [&](int i) -> const Figures& { return elements.elements[i].halved; }, measure);
}

// Measures every candidate without a progress callback, so it runs to its end. When count exceeds
// the number of candidates, all of them are returned.
std::vector<CandidateLink> BestLinks(const AdvisorInput& input, AdvisorMeasure measure, int count) {
  const AdvisorLinks links = MeasureLinks(input);
  const Ranking ranking = RankLinks(links, measure);
  std::vector<CandidateLink> out;
  for (const Ranked& row : ranking.rows) {
    if (static_cast<int>(out.size()) == count) break;
    out.push_back(links.candidates[row.index]);
  }
  return out;
}
