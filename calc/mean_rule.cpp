#include "calc/mean_rule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/quadrature.h"  // its Kronrod rule
#include "platform/errors.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Beyond this many mean lives an element is as good as failed (e^-50) ...
constexpr double kFailed = 50;
// ... and below this fraction of one it is a polynomial on a panel of any length.
constexpr double kYoung = 1e-3;
// Each panel this many times as long as the ones before: the rule weighs R to about
// 2e-15 relative (to 1.6e-13 at 3).
constexpr double kGrowth = 2.5;

}  // namespace

std::vector<std::pair<double, double>> MeanRule(const double* rates, int count, double last) {
  double sum = 0;
  for (int e = 0; e < count; ++e) sum += rates[e];
  const double first = sum > 0 ? 1 / sum : 1;
  // Intensities so small or so large that the time scale leaves the doubles.
  if (!(first > 0 && std::isfinite(first) && std::isfinite(last))) throw EOverflow();
  auto next = [&](double a) {
    double young = kInfinity;
    for (int e = 0; e < count; ++e)
      if (rates[e] > 0 && rates[e] * a < kFailed) young = std::min(young, kYoung / rates[e]);
    return std::isfinite(young) && young > kGrowth * a ? young : kGrowth * a;
  };
  std::vector<std::pair<double, double>> rule;
  for (double a = 0, b = first; a < last; a = b, b = next(b)) {
    const double c = 0.5 * (a + b);
    const double h = 0.5 * (b - a);
    for (int j = 0; j < 15; ++j) {
      const int k = j < 8 ? j : 14 - j;
      const double x = j < 8 ? -quadrature::kKronrodNodes[k] : quadrature::kKronrodNodes[k];
      rule.push_back({c + h * x, h * quadrature::kKronrodWeights[k]});
    }
  }
  return rule;
}

void WalkCosts(const NetworkElements& net, const double* rates, int start, int perfect,
               double (&cost)[kNodeCount]) {
  auto rate = [&](int e) { return e >= 0 && e != perfect ? rates[e] : 0.0; };
  std::fill(std::begin(cost), std::end(cost), kInfinity);
  if (net.node_element[start] < 0) {
    std::fill(std::begin(cost), std::end(cost), 0.0);
    return;
  }
  cost[start] = rate(net.node_element[start]);
  for (int round = 0; round < kNodeCount; ++round) {
    for (int u = 0; u < kNodeCount; ++u) {
      for (int v = 0; v < kNodeCount; ++v) {
        const int step = net.step[u][v];
        if (step == kNoStep || !std::isfinite(cost[u])) continue;
        cost[v] = std::min(cost[v], cost[u] + rate(step) + rate(net.node_element[v]));
      }
    }
  }
}
