// The curve of independent parallel paths: its points, its bar heights and their sum.
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "calc/curve.h"

namespace {

struct Recorded : CurveSink {
  void Point(double x, double y) override { points.push_back({x, y}); }
  std::vector<std::pair<double, double>> points;
};

// Two paths of intensities 1e-3 and 2e-3 up to t = 1000 in steps of 0.2 * 50.
class CurveTest : public testing::Test {
 protected:
  double Sample(bool exp_repair) {
    return SampleCurve(path_lambda, 2, 1000, 50, exp_repair, bar_values, recorded);
  }
  // Some path still whole at time t, each failing with intensity lambda * scale.
  static double Survival(double t, double scale) {
    return 1 - (1 - std::exp(-1e-3 * t * scale)) * (1 - std::exp(-2e-3 * t * scale));
  }

  double path_lambda[kPathRows] = {1e-3, 2e-3};
  double bar_values[kMaxBars] = {};
  Recorded recorded;
};

TEST_F(CurveTest, WithoutRestorationPointsAreTheSurvivalAndEveryFifthIsABar) {
  const double bar_sum = Sample(false);

  ASSERT_EQ(recorded.points.size(), 100u);
  double t = 0;
  double sum = 0;
  for (std::size_t j = 0; j < recorded.points.size(); ++j, t = t + 10) {
    EXPECT_EQ(recorded.points[j].first, t);
    EXPECT_NEAR(recorded.points[j].second, Survival(t, 1), 1e-15) << "point " << j;
    if (j % 5 == 0) {
      EXPECT_EQ(bar_values[j / 5], recorded.points[j].second);
      sum += bar_values[j / 5];
    }
  }
  EXPECT_EQ(recorded.points[0].second, 1);
  EXPECT_DOUBLE_EQ(bar_sum, sum);
}

TEST_F(CurveTest, WithRestorationTheLineStretchesFivefoldAndBarsFailSlower) {
  const double bar_sum = Sample(true);

  ASSERT_EQ(recorded.points.size(), 100u);
  double sum = 0;
  for (std::size_t j = 0; j < recorded.points.size(); ++j) {
    const double t = 10.0 * static_cast<double>(j);
    EXPECT_NEAR(recorded.points[j].first, 5 * t, 1e-9);
    EXPECT_NEAR(recorded.points[j].second, Survival(t, 0.97), 1e-15) << "point " << j;
    if (j % 5 == 0) {
      EXPECT_NEAR(bar_values[j / 5], Survival(t, 0.2 * 0.97), 1e-15) << "bar " << j / 5;
      sum += bar_values[j / 5];
    }
  }
  EXPECT_DOUBLE_EQ(bar_sum, sum);
}

TEST_F(CurveTest, NoTimeNoPoint) {
  EXPECT_EQ(SampleCurve(path_lambda, 2, 0, 0, false, bar_values, recorded), 0);
  EXPECT_TRUE(recorded.points.empty());
}

// A thousand bar samples: the table keeps the first 500 and nothing after it is
// written; the sum takes the stored heights only.
TEST_F(CurveTest, BarSamplesBeyondTheTableAreLeftOut) {
  constexpr double kGuard = -12345;
  struct {
    double bars[kMaxBars];
    double guard;
  } table;
  std::fill(std::begin(table.bars), std::end(table.bars), -1.0);
  table.guard = kGuard;

  const double bar_sum = SampleCurve(path_lambda, 2, 1000, 1, false, table.bars, recorded);

  ASSERT_EQ(recorded.points.size(), 5000u);
  EXPECT_EQ(table.guard, kGuard);
  double sum = 0;
  for (int k = 0; k < kMaxBars; ++k) {
    EXPECT_EQ(table.bars[k], recorded.points[5 * static_cast<std::size_t>(k)].second) << k;
    sum += table.bars[k];
  }
  EXPECT_EQ(bar_sum, sum);
}

}  // namespace
