#include "calc/exact_network.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "calc/inverse_rule.h"
#include "calc/mean_rule.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kBatch = ReachDiagram::kBatch;
static_assert(kBatch == ReachSets::kBatch);

// The long sums cut into kParts parts, each with sums of its own: a fixed cut, so that
// the order of the sums, and their bits, do not depend on the machine or its threads;
// fine enough that 1 to 8 threads each take about as many parts.
constexpr int kParts = 120;
constexpr int kMaxThreads = 8;
constexpr double kThreadWork = 1e6;                // node weighings worth a thread
constexpr double kBatchWork = 4;                   // a batch's node against a single one
constexpr double kThreadBytes = 32.0 * (1 << 20);  // for all their buffers

// The recurrence's row operations per batch: 3⁹ terms, and the sets' steps and ends.
constexpr double kSetsWork = 19683 + 30 * 512;

// On the caller's thread keep_going is asked (and may raise); the others go on until
// told to stop.
template <class Room>
bool GoOn(const Room* room, ProgressTicker& ticker, const std::atomic<bool>& stop) {
  if (room) return !stop.load(std::memory_order_relaxed);
  ticker.Tick();
  return true;
}

}  // namespace

// part(p, scratch, stop) for p = 0 .. kParts - 1, scratch null on the caller's thread
// (with the engine's own buffers; there it asks keep_going and may raise). Where
// `weighings` is large, threads of their own take every T-th part, each thread with
// room of its own, as many threads as the processor and kThreadBytes allow; they
// return early once `stop` is set. Their buffers' memory is taken here, so that it
// comes from the caller's heap, where a build's has been let go.
template <class Part>
void ExactNetwork::InParts(bool batches, double weighings, Part&& part) const {
  std::atomic<bool> stop{false};
  const std::size_t bytes = sets_     ? ReachSets::kBufferBytes
                            : batches ? d_.BatchBytes()
                                      : d_.PassBytes();
  int threads = 1;
  if (weighings >= kMaxThreads * kThreadWork) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int affordable = static_cast<int>(kThreadBytes / std::max<double>(bytes, 1));
    threads = std::clamp(std::min(cores, 1 + affordable), 1, kMaxThreads);
  }
  std::vector<Scratch> scratch(threads - 1);
  for (Scratch& s : scratch) {
    if (sets_)
      ReachSets::Size(s.sets);
    else
      d_.ReserveBuffers(s.diagram);
  }
  auto take = [&](int thread) {
    for (int p = thread; p < kParts; p += threads)
      part(p, thread == 0 ? nullptr : &scratch[thread - 1], stop);
  };
  std::vector<std::thread> workers;
  try {
    for (int t = 1; t < threads; ++t) workers.emplace_back(take, t);
    take(0);
  } catch (...) {
    stop = true;
    for (std::thread& w : workers) w.join();
    throw;
  }
  for (std::thread& w : workers) w.join();
}

// Lanes 0 .. lanes - 1 through the batches in one stream, in parts (on threads where
// they are many): fill(lane, b, up, down) puts a lane's weights in column b, and
// take(p, lane, value) adds what it gave to part p's sums.
template <class Fill, class Take>
void ExactNetwork::Stream(int lanes, bool weights, Fill&& fill, Take&& take) const {
  const int batches = (lanes + kBatch - 1) / kBatch;
  ProgressTicker ticker(keep_going_, 4);
  auto part = [&](int p, Scratch* scratch, const std::atomic<bool>& stop) {
    double up[kMaxElements][kBatch];
    double down[kMaxElements][kBatch];
    double out[kBatch];
    for (int batch = batches * p / kParts; batch < batches * (p + 1) / kParts; ++batch) {
      if (!GoOn(scratch, ticker, stop)) return;
      const int first = batch * kBatch;
      for (int b = 0; b < kBatch; ++b) fill(std::min(first + b, lanes - 1), b, up, down);
      if (weights)
        WeightBatch(up, down, out, scratch);
      else
        Batch(up, down, out, scratch);
      for (int b = 0; b < kBatch && first + b < lanes; ++b) take(p, first + b, out[b]);
    }
  };
  InParts(true, batches * BatchCost(), part);
}

ExactNetwork::ExactNetwork(const ReachDiagram& diagram, const KeepGoing& keep_going)
    : d_(diagram), keep_going_(keep_going), k_(diagram.element_count()) {
  for (int e = 0; e < k_; ++e) {
    rates_[e] = d_.elements()[e].rate;
    sum_ += rates_[e];
  }
  if (!d_.built()) sets_ = std::make_unique<const ReachSets>(d_.network());
}

double ExactNetwork::BatchCost() const {
  return sets_ ? kSetsWork : kBatchWork * d_.size();
}

void ExactNetwork::Batch(const double (*up)[kBatch], const double (*down)[kBatch], double* out,
                         Scratch* scratch) const {
  if (sets_ && scratch)
    sets_->Connects(d_.start(), d_.need(), up, down, out, scratch->sets);
  else if (sets_)
    sets_->Connects(d_.start(), d_.need(), up, down, out);
  else if (scratch)
    d_.ProbabilityBatch(up, down, out, scratch->diagram);
  else
    d_.ProbabilityBatch(up, down, out);
}

void ExactNetwork::WeightBatch(double (*up)[kBatch], double (*down)[kBatch], double* out,
                               Scratch* scratch) const {
  if (!sets_) {
    if (scratch)
      d_.WeightBatch(up, down, out, scratch->diagram);
    else
      d_.WeightBatch(up, down, out);
    return;
  }
  // The weights of each element scaled to add up to 1: the weight is their products'
  // times the probability with the scaled ones.
  double scale[kBatch];
  std::fill_n(scale, kBatch, 1.0);
  for (int e = 0; e < k_; ++e)
    for (int b = 0; b < kBatch; ++b) {
      const double total = up[e][b] + down[e][b];
      scale[b] *= total;
      up[e][b] /= total;
      down[e][b] /= total;
    }
  Batch(up, down, out, scratch);
  for (int b = 0; b < kBatch; ++b) out[b] *= scale[b];
}

void ExactNetwork::Weights(double t, double* up, double* down) const {
  for (int e = 0; e < k_; ++e) {
    up[e] = Survival(rates_[e] * t);
    down[e] = -std::expm1(-rates_[e] * t);
  }
}

void ExactNetwork::WeightsAtPoints(const std::vector<std::pair<double, double>>& rule,
                                   std::vector<double>& up, std::vector<double>& down) const {
  up.resize(rule.size() * k_);
  down.resize(up.size());
  for (std::size_t j = 0; j < rule.size(); ++j) Weights(rule[j].first, &up[j * k_], &down[j * k_]);
}

double ExactNetwork::R(double t) const {
  if (sets_) {
    double r = 0;
    RBatch(&t, 1, &r);
    return r;
  }
  double up[kMaxElements];
  double down[kMaxElements];
  Weights(t, up, down);
  return d_.Probability(up, down);
}

void ExactNetwork::WeightsAt(double t, int b, double (*up)[kBatch], double (*down)[kBatch]) const {
  for (int e = 0; e < k_; ++e) {
    up[e][b] = Survival(rates_[e] * t);
    down[e][b] = -std::expm1(-rates_[e] * t);
  }
}

void ExactNetwork::RBatch(const double* t, int n, double* r) const {
  double up[kMaxElements][kBatch];
  double down[kMaxElements][kBatch];
  double out[kBatch];
  for (int b = 0; b < kBatch; ++b) WeightsAt(t[std::min(b, n - 1)], b, up, down);
  Batch(up, down, out, nullptr);
  std::copy_n(out, n, r);
}

std::vector<double> ExactNetwork::Curve(const std::vector<double>& t) const {
  std::vector<double> r(t.size());
  Stream(
      static_cast<int>(t.size()), false,
      [&](int lane, int b, auto up, auto down) { WeightsAt(t[lane], b, up, down); },
      [&](int, int lane, double value) { r[lane] = value; });
  return r;
}

bool ExactNetwork::Connects() const {
  if (sets_) {
    double up[kMaxElements][kBatch];
    double down[kMaxElements][kBatch] = {};
    double out[kBatch];
    std::fill_n(&up[0][0], kMaxElements * kBatch, 1.0);
    Batch(up, down, out, nullptr);
    return out[0] > 0;
  }
  double up[kMaxElements];
  double down[kMaxElements] = {};
  std::fill_n(up, k_, 1.0);
  return d_.Probability(up, down) > 0;
}

// A walk to every node to reach over elements of intensity 0 (or `perfect`): the
// cheapest walks cost nothing, as the intensities are not negative.
bool ExactNetwork::NeverFails(int perfect) const {
  double cost[kNodeCount];
  Costs(perfect, cost);
  for (int x = 0; x < kNodeCount; ++x)
    if (((d_.need() >> x) & 1) && cost[x] != 0) return false;
  return true;
}

void ExactNetwork::Costs(int perfect, double (&cost)[kNodeCount]) const {
  WalkCosts(d_.network(), rates_, d_.start(), perfect, cost);
}

// The largest of the costs of the nodes to reach: R decays at least as fast.
double ExactNetwork::Slowest(int perfect) const {
  double cost[kNodeCount];
  Costs(perfect, cost);
  double slowest = 0;
  for (int x = 0; x < kNodeCount; ++x)
    if ((d_.need() >> x) & 1) slowest = std::max(slowest, cost[x]);
  return slowest;
}

std::vector<std::pair<double, double>> ExactNetwork::Rule(double last) const {
  return MeanRule(rates_, k_, last);
}

double ExactNetwork::Mttf() const {
  if (!std::isnan(mttf_)) return mttf_;
  if (!Connects()) return mttf_ = 0;
  if (NeverFails(-1)) return mttf_ = kInfinity;
  const std::vector<std::pair<double, double>> rule = Rule(46 / Slowest(-1));
  double sums[kParts] = {};
  Stream(
      static_cast<int>(rule.size()), false,
      [&](int lane, int b, auto up, auto down) { WeightsAt(rule[lane].first, b, up, down); },
      [&](int p, int lane, double value) { sums[p] += rule[lane].second * value; });
  double sum = 0;
  for (double s : sums) sum += s;
  return mttf_ = sum;
}

void ExactNetwork::PerfectMttf(double* out) const {
  if (!Connects()) {
    std::fill_n(out, k_, 0.0);
    return;
  }
  double last = 0;
  bool finite[kMaxElements];
  for (int e = 0; e < k_; ++e) {
    finite[e] = !NeverFails(e);
    out[e] = finite[e] ? 0 : kInfinity;
    if (finite[e]) last = std::max(last, 46 / Slowest(e));
  }
  if (last == 0) return;
  const std::vector<std::pair<double, double>> rule = Rule(last);
  if (sets_) {
    PerfectOnSets(rule, finite, out);
    return;
  }
  ProgressTicker ticker(keep_going_, 4);
  const int n = static_cast<int>(rule.size());
  std::vector<double> sums(static_cast<std::size_t>(kParts) * k_, 0.0);
  auto part = [&](int p, Scratch* scratch, const std::atomic<bool>& stop) {
    double up[kMaxElements];
    double down[kMaxElements];
    double if_up[kMaxElements];
    double* sum = &sums[static_cast<std::size_t>(p) * k_];
    for (int j = n * p / kParts; j < n * (p + 1) / kParts; ++j) {
      if (!GoOn(scratch, ticker, stop)) return;
      Weights(rule[j].first, up, down);
      if (scratch)
        d_.Conditioned(up, down, if_up, nullptr, scratch->diagram);
      else
        d_.Conditioned(up, down, if_up, nullptr);
      for (int e = 0; e < k_; ++e)
        if (finite[e]) sum[e] += rule[j].second * if_up[e];
    }
  };
  InParts(false, 3.0 * n * d_.size(), part);
  for (int p = 0; p < kParts; ++p)
    for (int e = 0; e < k_; ++e)
      if (finite[e]) out[e] += sums[static_cast<std::size_t>(p) * k_ + e];
}

// On the recurrence a lane is a point of the rule with one element up: the points of
// each element in turn, through the batches in one stream.
void ExactNetwork::PerfectOnSets(const std::vector<std::pair<double, double>>& rule,
                                 const bool* finite, double* out) const {
  const int n = static_cast<int>(rule.size());
  const int k = k_;
  std::vector<int> perfect;
  for (int e = 0; e < k; ++e)
    if (finite[e]) perfect.push_back(e);
  const int f = static_cast<int>(perfect.size());
  std::vector<double> at_t;
  std::vector<double> failed_by_t;
  WeightsAtPoints(rule, at_t, failed_by_t);
  std::vector<double> sums(static_cast<std::size_t>(kParts) * k, 0.0);
  auto fill = [&](int lane, int b, double(*up)[kBatch], double(*down)[kBatch]) {
    const int j = lane / f;
    for (int i = 0; i < k; ++i) {
      up[i][b] = at_t[j * k + i];
      down[i][b] = failed_by_t[j * k + i];
    }
    up[perfect[lane % f]][b] = 1;
    down[perfect[lane % f]][b] = 0;
  };
  Stream(n * f, false, fill, [&](int p, int lane, double value) {
    sums[static_cast<std::size_t>(p) * k + perfect[lane % f]] += rule[lane / f].second * value;
  });
  for (int p = 0; p < kParts; ++p)
    for (int e : perfect) out[e] += sums[static_cast<std::size_t>(p) * k + e];
}

void ExactNetwork::Importance(double t, double* out) const {
  if (sets_) {
    // Lanes in pairs: each element up, then down.
    double weight_up[kMaxElements];
    double weight_down[kMaxElements];
    Weights(t, weight_up, weight_down);
    double r[2 * kMaxElements];
    auto fill = [&](int lane, int b, double(*up)[kBatch], double(*down)[kBatch]) {
      for (int i = 0; i < k_; ++i) {
        up[i][b] = weight_up[i];
        down[i][b] = weight_down[i];
      }
      up[lane / 2][b] = lane % 2 == 0 ? 1 : 0;
      down[lane / 2][b] = 1 - up[lane / 2][b];
    };
    Stream(2 * k_, false, fill, [&](int, int lane, double value) { r[lane] = value; });
    for (int e = 0; e < k_; ++e) out[e] = r[2 * e] - r[2 * e + 1];
    return;
  }
  double up[kMaxElements];
  double down[kMaxElements];
  double if_up[kMaxElements];
  double if_down[kMaxElements];
  Weights(t, up, down);
  d_.Conditioned(up, down, if_up, if_down);
  for (int e = 0; e < k_; ++e) out[e] = if_up[e] - if_down[e];
}

double ExactNetwork::MttfWithRestoration(double mu) const {
  const double off = Mttf();
  if (off == 0 || std::isinf(off) || mu == 0) return off;
  const double slowest = Slowest(-1);
  const std::vector<std::pair<double, double>> outer = Rule(46 / slowest);
  // The inner integral ∫₀^∞ Q(t, s) ds = Σ P(state F at t) / Λ_F over the states F up at
  // t, Λ_F between the slowest way's intensity and the sum of all.
  std::vector<std::pair<double, double>> inner = InverseRule(slowest, sum_);
  if (inner.size() >= outer.size()) inner = outer;
  const int n = static_cast<int>(inner.size());
  const int k = k_;
  // e^(-λᵢ s) at every inner point and e^(-λᵢ t), 1 - e^(-λᵢ t) at every outer one, once.
  std::vector<double> decay(static_cast<std::size_t>(n) * k);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < k; ++i) decay[j * k + i] = Survival(rates_[i] * inner[j].first);
  const int m = static_cast<int>(outer.size());
  std::vector<double> at_t;
  std::vector<double> failed_by_t;
  WeightsAtPoints(outer, at_t, failed_by_t);

  // Q(t, s) is the weight with up eᵢ(t + s) and down 1 - eᵢ(t), which do not add up to 1.
  // The points (t, s) run through the batches in one stream, the outer one slower.
  std::vector<double> inner_sum(static_cast<std::size_t>(kParts) * m, 0.0);
  auto fill = [&](int point, int b, double(*up)[kBatch], double(*down)[kBatch]) {
    const double* e_t = &at_t[point / n * k];
    const double* f_t = &failed_by_t[point / n * k];
    const double* e_s = &decay[point % n * k];
    for (int i = 0; i < k; ++i) {
      up[i][b] = e_t[i] * e_s[i];
      down[i][b] = f_t[i];
    }
  };
  Stream(m * n, true, fill, [&](int p, int point, double q) {
    inner_sum[static_cast<std::size_t>(p) * m + point / n] += inner[point % n].second * q;
  });
  double waiting = 0;  // μ ∫∫ Q
  for (int j = 0; j < m; ++j) {
    double sum = 0;
    for (int p = 0; p < kParts; ++p) sum += inner_sum[static_cast<std::size_t>(p) * m + j];
    waiting += mu * outer[j].second * sum;  // μ first: the product may not fit a double
  }
  return off + waiting;
}

double ExactNetwork::CurveEnd(double level) const {
  if (!Connects()) return 1;
  double slowest = 0;
  for (int e = 0; e < k_; ++e)
    if (rates_[e] > 0 && (slowest == 0 || rates_[e] < slowest)) slowest = rates_[e];
  if (sum_ == 0) return 1;
  // The first of 1/Σλ · 2^k, k = 0 .. 200, where R is below `level`, 16 at a time.
  double t[kBatch];
  double r[kBatch];
  double low = 0;
  double r_low = 1;
  double high = 0;
  double r_high = 0;
  for (int k = 0; k <= 200 && high == 0; k += kBatch) {
    for (int b = 0; b < kBatch; ++b) t[b] = std::ldexp(1 / sum_, std::min(k + b, 200));
    RBatch(t, kBatch, r);
    for (int b = 0; b < kBatch && high == 0; ++b) {
      if (r[b] < level) {
        high = t[b];
        r_high = r[b];
      } else {
        low = t[b];
        r_low = r[b];
      }
    }
  }
  if (high == 0) return 10 / slowest;
  // Then R(low) >= level > R(high) on ever shorter stretches: 7 points that cut it in 8,
  // and 8 close around where ln R, straight between the ends, meets the level.
  constexpr double kNear[] = {0x1p-5, 0x1p-10, 0x1p-16, 0x1p-23};
  for (int pass = 0; pass < 40 && high - low > 1e-14 * high; ++pass) {
    const double width = high - low;
    double guess = 0.5;
    if (r_high > 0 && r_low > r_high)
      guess = std::clamp(std::log(r_low / level) / std::log(r_low / r_high), 0.0, 1.0);
    int n = 0;
    for (int i = 1; i < 8; ++i) t[n++] = low + width * i / 8;
    for (double near : kNear) {
      t[n++] = low + width * std::max(guess - near, 0.0);
      t[n++] = low + width * std::min(guess + near, 1.0);
    }
    std::sort(t, t + n);
    RBatch(t, n, r);
    for (int i = 0; i < n; ++i) {
      if (!(t[i] > low && t[i] < high)) continue;
      if (r[i] < level) {
        high = t[i];
        r_high = r[i];
        break;
      }
      low = t[i];
      r_low = r[i];
    }
  }
  return 1.25 * high;
}
