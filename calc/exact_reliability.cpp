#include "calc/exact_reliability.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "calc/quadrature.h"  // its Kronrod rule

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Up and down weights of every item at one time.
struct Weights {
  double up[kMaxFailureItems];
  double down[kMaxFailureItems];
};

void AtTime(const ReliabilityStructure& s, double t, Weights& w) {
  for (int i = 0; i < s.item_count; ++i) {
    w.up[i] = std::exp(-s.rates[i] * t);
    w.down[i] = -std::expm1(-s.rates[i] * t);
  }
}

void Fix(Weights& w, int item, bool up) {
  if (item < 0) return;
  w.up[item] = up ? 1 : 0;
  w.down[item] = up ? 0 : 1;
}

}  // namespace

ExactReliability::ExactReliability(const ReliabilityStructure& structure,
                                   const KeepGoing& keep_going)
    : s_(structure), keep_going_(keep_going) {
  diagram_.Build(s_.item_count, s_.minimal, s_.minimal_count, keep_going_);
}

double ExactReliability::R(double t, int item, bool item_up) const {
  Weights w;
  AtTime(s_, t, w);
  Fix(w, item, item_up);
  return diagram_.Weigh(w.up, w.down);
}

bool ExactReliability::NeverFails(int perfect_item) const {
  Weights w;
  for (int i = 0; i < s_.item_count; ++i) {
    w.up[i] = s_.rates[i] == 0 ? 1 : 0;
    w.down[i] = 1 - w.up[i];
  }
  Fix(w, perfect_item, true);
  return diagram_.Weigh(w.up, w.down) > 0;
}

// The mean time to the first failure of any item: R changes no faster.
double ExactReliability::FirstPanel() const {
  double sum = 0;
  for (int i = 0; i < s_.item_count; ++i) sum += s_.rates[i];
  return sum > 0 ? 1 / sum : 1;
}

double ExactReliability::Mttf(int item) const {
  if (s_.minimal_count == 0) return 0;
  if (NeverFails(item)) return kInfinity;
  ProgressTicker ticker(keep_going_, 4);
  constexpr int kBatch = DecisionDiagram::kBatch;
  const std::vector<std::pair<double, double>> rule = Rule(item);
  const int n = static_cast<int>(rule.size());
  double up[kMaxFailureItems][kBatch];
  double down[kMaxFailureItems][kBatch];
  double r[kBatch];
  double sum = 0;
  for (int j = 0; j < n; j += kBatch) {
    ticker.Tick();
    for (int i = 0; i < s_.item_count; ++i) {
      for (int b = 0; b < kBatch; ++b) {
        const double t = j + b < n ? rule[j + b].first : 0;
        up[i][b] = i == item ? 1 : std::exp(-s_.rates[i] * t);
        down[i][b] = i == item ? 0 : -std::expm1(-s_.rates[i] * t);
      }
    }
    diagram_.WeighBatch(up, down, r);
    for (int b = 0; b < kBatch && j + b < n; ++b) sum += rule[j + b].second * r[b];
  }
  return sum;
}

// A fixed rule for the integrals over [0, ∞) (fixed, so that an inner integral is a
// smooth function of the outer variable): 15-point Kronrod on the two halves of every
// panel [0, h], [h, 2h], [2h, 4h], ..., h the mean time to the first failure of any
// item, up to 46 mean lives of the slowest path (its weight is e^-46 there).
std::vector<std::pair<double, double>> ExactReliability::Rule(int perfect_item) const {
  double slowest = 0;
  for (int j = 0; j < s_.minimal_count; ++j) {
    double sum = 0;
    for (int i = 0; i < s_.item_count; ++i)
      if (((s_.minimal[j] >> i) & 1) && i != perfect_item) sum += s_.rates[i];
    if (sum > 0 && (slowest == 0 || sum < slowest)) slowest = sum;
  }
  const double first = FirstPanel();
  const double last = 46 / slowest;
  // Intensities so small or so large that the time scale leaves the doubles.
  if (!(first > 0 && std::isfinite(first) && std::isfinite(last))) throw EOverflow();
  std::vector<std::pair<double, double>> rule;
  constexpr int kParts = 2;
  for (double a = 0, b = first; a < last; a = b, b *= 2) {
    const double width = (b - a) / kParts;
    for (int part = 0; part < kParts; ++part) {
      const double c = a + (part + 0.5) * width;
      const double h = 0.5 * width;
      for (int j = 0; j < 15; ++j) {
        const int k = j < 8 ? j : 14 - j;
        const double x = j < 8 ? -quadrature::kKronrodNodes[k] : quadrature::kKronrodNodes[k];
        rule.push_back({c + h * x, h * quadrature::kKronrodWeights[k]});
      }
    }
  }
  return rule;
}

double ExactReliability::MttfWithRestoration(double mu) const {
  const double off = Mttf();
  if (off == 0 || std::isinf(off) || mu == 0) return off;
  ProgressTicker ticker(keep_going_, 4);
  constexpr int kBatch = DecisionDiagram::kBatch;
  std::vector<std::pair<double, double>> rule = Rule(-1);
  while (rule.size() % kBatch != 0) rule.push_back({0, 0});  // weightless padding
  const int n = static_cast<int>(rule.size());
  const int k = s_.item_count;
  // e^(-λᵢ s) at every point of the rule, once.
  std::vector<double> decay(static_cast<std::size_t>(n) * k);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < k; ++i) decay[j * k + i] = std::exp(-s_.rates[i] * rule[j].first);

  // Q(t, s) is the weight with up eᵢ(t + s) and down 1 - eᵢ(t), which do not add up to
  // 1: it is weighed as the probability with up and down in proportion, times the
  // product of the sums.
  double up[kMaxFailureItems][kBatch];
  double down[kMaxFailureItems][kBatch];
  double scale[kBatch];
  double q[kBatch];
  double failed_by_t[kMaxFailureItems];
  double waiting = 0;
  for (int jt = 0; jt < n; ++jt) {
    if (rule[jt].second == 0) continue;
    ticker.Tick();
    const double* at_t = &decay[jt * k];
    for (int i = 0; i < k; ++i) failed_by_t[i] = -std::expm1(-s_.rates[i] * rule[jt].first);
    double inner = 0;
    for (int js = 0; js < n; js += kBatch) {
      for (int b = 0; b < kBatch; ++b) scale[b] = 1;
      for (int i = 0; i < k; ++i) {
        const double* at_s = &decay[(js)*k + i];
        for (int b = 0; b < kBatch; ++b) {
          const double u = at_t[i] * at_s[b * k];
          const double sum = u + failed_by_t[i];
          scale[b] *= sum;
          up[i][b] = sum > 0 ? u / sum : 0;
          down[i][b] = sum > 0 ? failed_by_t[i] / sum : 1;
        }
      }
      diagram_.WeighBatch(up, down, q);
      for (int b = 0; b < kBatch; ++b) inner += rule[js + b].second * scale[b] * q[b];
    }
    waiting += rule[jt].second * inner;
  }
  return off + mu * waiting;
}

double ExactReliability::Importance(int item, double t) const {
  return R(t, item, true) - R(t, item, false);
}
