#include "calc/inverse_rule.h"

#include <cmath>
#include <numbers>

namespace {

// The best sums for 1/x on [1, 2^k], k = 1 .. kInverseRuleLevels: error 1 - x Σ ω e^(-xσ)
// equioscillating within ±8e-16 (made by scripts/gen_inverse_rule.py).
#include "calc/inverse_rule_table.inc"

// Beyond the table: on s = e^y every e^(-Λs) is the same bump shifted by ln Λ, so the
// trapezoid rule of step 1/4 in y weighs each of them to 1e-16 relative, whatever Λ in
// the range, up to e^(-Λs) = e^-37. Its points below Λ_max s = 0.04 go on to s = 0; there
// the sum is as good as a polynomial of degree 7 in s (each e^(-Λs) to 1e-19), so their
// sum is the sum of its values at 8 Chebyshev points, each weighed by what its Lagrange
// polynomial gives that sum.
std::vector<std::pair<double, double>> SincRule(double low, double high) {
  constexpr double kStep = 0.25;
  constexpr int kTail = 8;
  std::vector<std::pair<double, double>> rule;
  const double first = std::log(0.05 / high);
  const double last = std::log(37 / low);
  const double below = std::exp(first - kStep);  // the highest of the points below
  double cheb[kTail];
  for (int i = 0; i < kTail; ++i)
    cheb[i] = 0.5 * (1 - std::cos((2 * i + 1) * std::numbers::pi / (2 * kTail)));
  for (int i = 0; i < kTail; ++i) {
    double sum = 0;  // Σₘ e^(-m h) ℓᵢ(e^(-m h)), on s / below
    for (int m = 0; m < 200; ++m) {
      const double x = std::exp(-m * kStep);
      double lagrange = 1;
      for (int j = 0; j < kTail; ++j)
        if (j != i) lagrange *= (x - cheb[j]) / (cheb[i] - cheb[j]);
      sum += x * lagrange;
    }
    rule.push_back({below * cheb[i], kStep * below * sum});
  }
  for (double y = first; y <= last; y += kStep) rule.push_back({std::exp(y), kStep * std::exp(y)});
  return rule;
}

}  // namespace

// On Λ = low·x the sum for [1, R] serves [low, R·low]: s = σ / low, w = ω / low.
std::vector<std::pair<double, double>> InverseRule(double low, double high) {
  const double ratio = high / low;
  for (int k = 1; k <= kInverseRuleLevels; ++k) {
    if (!(ratio <= std::ldexp(1.0, k))) continue;
    std::vector<std::pair<double, double>> rule;
    for (int j = kInverseRuleFirst[k - 1]; j < kInverseRuleFirst[k]; ++j)
      rule.push_back({kInverseRulePairs[j][0] / low, kInverseRulePairs[j][1] / low});
    return rule;
  }
  return SincRule(low, high);
}
