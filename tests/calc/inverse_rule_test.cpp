// The inner rule of the restoration mean against the closed form ∫₀^∞ e^(-Λs) ds = 1/Λ,
// on a dense grid of Λ over each range: the relative error of every single exponential.
#include "calc/inverse_rule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

struct Range {
  const char* name;
  double low;
  double high;
  bool tabled;  // beyond the table the trapezoid rule's tail has a negative weight
};

void PrintTo(const Range& r, std::ostream* os) {
  *os << "[" << r.low << ", " << r.high << "]";
}

class InverseRuleRange : public ::testing::TestWithParam<Range> {};

// |Λ Σ w e^(-Λs) - 1|, summed in long double so that only the rule's own error shows.
long double RelativeError(const std::vector<std::pair<double, double>>& rule, long double lambda) {
  long double sum = 0;
  for (const auto& [s, w] : rule) sum += w * std::exp(-lambda * s);
  return std::fabs(lambda * sum - 1);
}

TEST_P(InverseRuleRange, GivesEveryExponentialsIntegral) {
  const Range r = GetParam();
  const std::vector<std::pair<double, double>> rule = InverseRule(r.low, r.high);
  ASSERT_FALSE(rule.empty());
  for (const auto& [s, w] : rule) {
    EXPECT_TRUE(std::isfinite(s) && s > 0) << s;
    EXPECT_TRUE(std::isfinite(w)) << w;
    if (r.tabled) {
      EXPECT_GT(w, 0);  // the bound then holds for every mixture
    }
  }
  constexpr int kGrid = 4000;
  const long double span = std::log(static_cast<long double>(r.high) / r.low);
  long double worst = 0;
  long double at = r.low;
  for (int i = 0; i <= kGrid; ++i) {
    const long double lambda = i == kGrid ? r.high : r.low * std::exp(span * i / kGrid);
    const long double e = RelativeError(rule, lambda);
    if (e > worst) {
      worst = e;
      at = lambda;
    }
  }
  EXPECT_LE(worst, 1e-15L) << "at Λ = " << static_cast<double>(at);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, InverseRuleRange,
    ::testing::Values(
        Range{"One", 3, 3, true}, Range{"Two", 1, 2, true}, Range{"Three", 1, 3, true},
        Range{"Sixteen", 1, 16, true}, Range{"CompleteGraph", 0.7, 0.7 * 18.3, true},
        Range{"Hundred", 0.01, 1, true}, Range{"Thousand", 1, 1024, true},
        Range{"TwoThousand", 0.5, 1024, true}, Range{"BeyondTwoThousand", 1, 2049, false},
        Range{"TinyIntensities", 1e-300, 18e-300, true},
        Range{"HugeIntensities", 1e300, 1e302, true}, Range{"TinyOneValue", 1e-300, 1e-300, true},
        Range{"Million", 2, 2e6, false}, Range{"EveryScale", 1e-300, 1e300, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
