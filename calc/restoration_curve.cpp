#include "calc/restoration_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "calc/exact_network.h"
#include "calc/independent_paths.h"
#include "calc/network_paths.h"
#include "calc/path_intensities.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kCurvePoints = 241;
constexpr double kCurveEnd = 0.01;
// The Poisson weights beyond this many deviations from νt are below 1e-30 together.
constexpr double kDeviations = 12;

std::uint64_t Bit(int e) {
  return std::uint64_t{1} << e;
}

// The ticks n with a weight that counts at mean m: [first, last].
void TickRange(double m, double& first, double& last) {
  // The added 30 keeps the range wide where the square root is small: m = 1 gives ticks 0 to 43, m
  // = 10000 gives 8770 to 11230.
  const double spread = kDeviations * std::sqrt(m) + 30;
  first = std::max(0.0, std::floor(m - spread));
  last = std::ceil(m + spread);
}

}  // namespace

// Keeps a reference to the diagram, which must outlive the curve. Elements of rate 0 stay out of
// the enumeration but keep their index, so bit e is element e throughout.
RestorationCurve::RestorationCurve(const ReachDiagram& diagram, double mu,
                                   const KeepGoing& keep_going)
    : d_(diagram), keep_going_(keep_going), ticker_(keep_going_, 64), mu_(mu) {
  const std::vector<FailureItem>& elements = d_.elements();
  std::vector<int> failing;  // the elements that can fail, in their order
  for (int e = 0; e < d_.element_count(); ++e) {
    if (elements[e].rate > 0) {
      failing.push_back(e);
      nu_ += elements[e].rate;
    }
  }
  nu_ += mu_;
  if (!Connects(0)) return;
  std::uint64_t all = 0;
  for (int e : failing) all |= Bit(e);
  // If the network connects with everything that can fail down, the mean is infinite and Mean must
  // not sum for it.
  never_fails_ = Connects(all);
  // Level by level of the number failed: every set reached from a kept set by one more
  // failure, with the probability that the failures ever pass through it (the order of
  // failures does not depend on the restoration). A set below kNegligible is left out,
  // as if the network failed there; `lost_` sums what flows into them.
  std::vector<std::uint64_t> level{0};
  std::vector<double> level_visit{1};
  std::vector<std::uint64_t> next;
  std::vector<double> next_visit;
  // The total rate of the elements still up. It divides below, and is positive there because the
  // predecessor still has element e up.
  auto rest_rate = [&](std::uint64_t set) {
    double up = 0;
    for (int e : failing)
      if (!(set & Bit(e))) up += elements[e].rate;
    return up;
  };
  while (!level.empty()) {
    sets_.insert(sets_.end(), level.begin(), level.end());
    if (static_cast<int>(sets_.size()) > kMaxSets) {
      feasible_ = false;
      sets_.clear();
      return;
    }
    next.clear();
    for (std::uint64_t set : level)
      for (int e : failing)
        if (!(set & Bit(e))) next.push_back(set | Bit(e));
    // {1,2} arises from both {1} and {2}, so duplicates are removed. The sorted order is also
    // needed later, when this list becomes the level searched by lower_bound.
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    next_visit.assign(next.size(), 0);
    std::size_t kept = 0;
    for (std::size_t j = 0; j < next.size(); ++j) {
      ticker_.Tick();
      double visit = 0;
      for (int e : failing) {
        if (!(next[j] & Bit(e))) continue;
        const std::uint64_t from = next[j] & ~Bit(e);
        const auto at = std::lower_bound(level.begin(), level.end(), from);
        if (at == level.end() || *at != from) continue;
        // The chance of being in the predecessor times the chance that e fails next. With rates 1
        // and 3, {0} gets 1/4, {1} gets 3/4, and {0,1} gets 1/4 · 3/3 + 3/4 · 1/1 = 1, if both
        // single sets were kept.
        visit += level_visit[at - level.begin()] * elements[e].rate / rest_rate(from);
      }
      // A set that does not connect is dropped without adding to lost_, since that is a real
      // failure. Nothing grows from it, as further failures cannot reconnect the network.
      if (!Connects(next[j])) continue;
      if (visit < kNegligible) {
        lost_ += visit;
        continue;
      }
      next[kept] = next[j];
      next_visit[kept++] = visit;
    }
    next.resize(kept);
    next_visit.resize(kept);
    level.swap(next);
    level_visit.swap(next_visit);
  }
  // The levels were appended by number of failures, not by value. Sorting the whole list allows
  // the binary search below and puts the empty set at index 0.
  std::sort(sets_.begin(), sets_.end());
  const int n = static_cast<int>(sets_.size());
  out_rate_.resize(n);
  pred_begin_.push_back(0);
  for (int j = 0; j < n; ++j) {
    double up = 0;
    for (int e : failing) {
      if (!(sets_[j] & Bit(e))) {
        up += elements[e].rate;
        continue;
      }
      const auto at = std::lower_bound(sets_.begin(), sets_.end(), sets_[j] & ~Bit(e));
      if (at == sets_.end() || *at != (sets_[j] & ~Bit(e))) continue;  // left out
      pred_set_.push_back(static_cast<int>(at - sets_.begin()));
      pred_weight_.push_back(elements[e].rate / nu_);
    }
    // Counts failures into sets that were not kept too. Their probability enters no other set, so
    // it leaves the sum that Step takes.
    out_rate_[j] = up / nu_;
    pred_begin_.push_back(static_cast<int>(pred_set_.size()));
  }
  a_.assign(n, 0);
  b_.assign(n, 0);
  next_a_.assign(n, 0);
  next_b_.assign(n, 0);
  a_[0] = 1;  // the intact network, phase A
  u_.push_back(1);
}

// Breadth-first search from the start over steps and nodes that are up; a negative element index
// counts as up. Each node enters the frontier at most once, so the loop ends.
bool RestorationCurve::Connects(std::uint64_t failed) const {
  const NetworkElements& net = d_.network();
  if (!net.nodes) return false;
  auto up = [&](int e) { return e < 0 || !(failed & Bit(e)); };
  const int s = d_.start();
  if (!up(net.node_element[s])) return false;
  NodeSet reached = static_cast<NodeSet>(1u << s);
  NodeSet frontier = reached;
  while (frontier) {
    NodeSet next = 0;
    for (int u = 0; u < kNodeCount; ++u) {
      if (!((frontier >> u) & 1)) continue;
      for (int v = 0; v < kNodeCount; ++v) {
        const int step = net.step[u][v];
        if (((reached | next) >> v) & 1 || step == kNoStep) continue;
        if (up(step) && up(net.node_element[v])) next = static_cast<NodeSet>(next | (1u << v));
      }
    }
    reached = static_cast<NodeSet>(reached | next);
    frontier = next;
  }
  return (reached & d_.need()) == d_.need();
}

// Needs a non-empty sets_. The limit is tested before anything changes.
bool RestorationCurve::Step() {
  const int n = static_cast<int>(sets_.size());
  const double cost = static_cast<double>(n + pred_set_.size());
  if (work_ + cost > kMaxWork) {
    feasible_ = false;
    return false;
  }
  work_ += cost;
  ticker_.Tick();
  const double restore = mu_ / nu_;
  double up = 0;
  for (int j = 0; j < n; ++j) {
    const double out = out_rate_[j];
    // The staying share cannot be negative but for rounding, because ν is at least this set's
    // failure rate plus μ. With ν = 4, μ = 1 and nothing failed, out is 0.75 and restore 0.25:
    // from a = 1, b = 0 the next a is 0 and b is 0.25.
    double a = (1 - out - restore) * a_[j] + out * b_[j];
    for (int p = pred_begin_[j]; p < pred_begin_[j + 1]; ++p)
      a += pred_weight_[p] * a_[pred_set_[p]];
    const double b = (1 - out) * b_[j] + restore * a_[j];
    next_a_[j] = a;
    next_b_[j] = b;
    up += a + b;
  }
  a_.swap(next_a_);
  b_.swap(next_b_);
  u_.push_back(up);
  return true;
}

double RestorationCurve::R(double t) {
  if (!feasible_) return NAN;
  if (sets_.empty()) return 0;
  const double m = nu_ * t;
  // Also takes a negative or NaN time to 1.
  if (!(m > 0)) return 1;
  double first = 0;
  double last = 0;
  TickRange(m, first, last);
  // Once u has fallen below the rounding of a sum of probabilities, it stays there.
  while (static_cast<double>(u_.size()) <= last && u_.back() > 1e-300)
    if (!Step()) return NAN;
  double sum = 0;
  const double log_m = std::log(m);
  // The weight is formed in logarithms, since the power and the factorial would overflow for large
  // k. Ticks past the end of u_ count as 0.
  for (double k = first; k <= last && k < static_cast<double>(u_.size()); ++k)
    sum += std::exp(k * log_m - m - std::lgamma(k + 1)) * u_[static_cast<std::size_t>(k)];
  return std::min(1.0, sum);
}

// Each tick lasts 1/ν on average. For a single element that the network needs and μ = 0, u is 1, 0
// and the mean is 1/ν.
double RestorationCurve::Mean() {
  if (!feasible_) return NAN;
  if (sets_.empty()) return 0;
  if (never_fails_) return kInfinity;
  double sum = 0;
  for (std::size_t k = 0;; ++k) {
    while (u_.size() <= k)
      if (!Step()) return NAN;
    sum += u_[k];
    // The tail falls geometrically at least as fast as the chain's slowest exit; its
    // sum is below u_k times the ticks to leave, bounded by the steps taken so far.
    if (u_[k] < 1e-12 * sum) break;
  }
  return sum / nu_;
}

double RestorationCurve::End(double level) {
  if (!feasible_ || sets_.empty()) return 0;
  // Doubles the time until R falls below the level, then halves the bracket, keeping R(high) below
  // it.
  double high = 1 / nu_;
  for (int k = 0; k < 200; ++k, high *= 2) {
    const double r = R(high);
    if (std::isnan(r)) return 0;
    if (r < level) break;
  }
  // Reached without a crossing when the doublings run out; a NaN also fails this test and gives 0.
  if (!(R(high) < level)) return 0;
  double low = 0;
  for (int k = 0; k < 50; ++k) {
    // Each midpoint lies below high, whose ticks are already stepped, so R cannot meet the work
    // limit here.
    const double mid = 0.5 * (low + high);
    (R(mid) >= level ? low : high) = mid;
  }
  return 1.25 * high;
}

void ComputeAnalysisCurves(const AnalysisInput& input, bool restoration, double end_at_least,
                           const KeepGoing& keep_going, AnalysisCurves& out,
                           const ReachDiagram* pair) {
  out = AnalysisCurves();
  out.restoration = restoration;
  ReachDiagram built;
  if (!pair) {
    // The restoration chain asks the diagram itself; the exact curve does not need one.
    built.BuildPair(input.matrix, input.start, input.end, input.rates, input.link_rate, keep_going,
                    restoration ? ReachDiagram::kAnyStates : ExactNetwork::kMostStates);
    pair = &built;
  }
  const ReachDiagram& diagram = *pair;
  const ExactNetwork exact(diagram, keep_going);
  NetworkPaths network;
  FindNetworkPaths(input.matrix, input.start, input.end, input.rates, input.link_rate, network);
  const bool refuses = network.too_many_paths || network.too_many_items;
  double path_lambda[kPathRows];
  const int lambda_count =
      refuses ? 0 : PathIntensities(network.paths, input.rates, input.link_rate, path_lambda);

  double end = std::max(exact.CurveEnd(kCurveEnd), end_at_least);
  std::optional<RestorationCurve> restored;
  if (restoration) restored.emplace(diagram, input.repair_speed, keep_going);
  if (restored && restored->feasible()) end = std::max(end, restored->End(kCurveEnd));
  if (!std::isfinite(end) || end <= 0) end = 1;
  for (int j = 0; j < kCurvePoints; ++j) {
    const double t = end * j / (kCurvePoints - 1);
    out.t.push_back(t);
    out.independent.push_back(refuses ? NAN : IndependentPathsR(path_lambda, lambda_count, t));
    if (restored) out.restored.push_back(restored->R(t));
  }
  out.exact = exact.Curve(out.t);
  out.restored_too_large = restored && !restored->feasible();
  if (out.restored_too_large) out.restored.clear();
}
