// R(t) under the restoration rule against closed forms, a dense matrix exponential of
// the whole chain, the mean of the engine and a seeded run of trials.
#include "calc/restoration_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "calc/exact_network.h"
#include "calc/run_record.h"
#include "tests/calc/calc_fixture.h"

namespace {

ConnMatrix LinksOf(std::initializer_list<std::pair<int, int>> links) {
  ConnMatrix m = {};
  for (const auto& [a, b] : links) m[a][b] = m[b][a] = 1;
  return m;
}

struct Network {
  ConnMatrix matrix = {};
  double rates[kNodeCount] = {};
  double link_rate = 0;
  int start = 0;
  int end = 1;
};

// One element of intensity λ: the time to its failure is the sum of the steps until
// one fails, whose Laplace transform λ(λ + s) / ((s + r₁)(s + r₂)) makes it a mixture
// of two exponentials, r₁ r₂ = λ², r₁ + r₂ = 2λ + μ.
struct Mixture {
  double p[2];
  double r[2];
};

Mixture OneElement(double lambda, double mu) {
  const double root = std::sqrt(mu * (4 * lambda + mu));
  Mixture m;
  m.r[0] = 0.5 * (2 * lambda + mu - root);
  m.r[1] = 0.5 * (2 * lambda + mu + root);
  const double gap = m.r[1] - m.r[0];
  m.p[0] = lambda * (lambda - m.r[0]) / (gap * m.r[0]);
  m.p[1] = lambda * (m.r[1] - lambda) / (gap * m.r[1]);
  return m;
}

double Survival(const Mixture& m, double t) {
  return m.p[0] * std::exp(-m.r[0] * t) + m.p[1] * std::exp(-m.r[1] * t);
}

// P(X + Y > t) for independent exponentials of intensities a and b.
double SumSurvival(double a, double b, double t) {
  if (std::fabs(a - b) < 1e-12 * a) return std::exp(-a * t) * (1 + a * t);
  return (b * std::exp(-a * t) - a * std::exp(-b * t)) / (b - a);
}

// Two nodes in parallel between a start and an end that never fail: the first to fail
// is chosen by intensity, then the other's own mixture.
double ParallelSurvival(double la, double lb, double mu, double t) {
  const Mixture both = OneElement(la + lb, mu);
  double r = Survival(both, t);  // still in the intact state
  for (const auto& [first, other] : {std::pair{la, lb}, std::pair{lb, la}}) {
    const Mixture rest = OneElement(other, mu);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        r += first / (la + lb) * both.p[i] * rest.p[j] *
             (SumSurvival(both.r[i], rest.r[j], t) - std::exp(-both.r[i] * t));
  }
  return r;
}

struct ClosedCase {
  const char* name;
  Network network;
  double mu;
  std::function<double(double)> r;
  double mean;
};

void PrintTo(const ClosedCase& c, std::ostream* os) {
  *os << c.name;
}

Network Single(double lambda) {
  Network n;
  n.matrix = LinksOf({{0, 1}});
  n.rates[0] = lambda;
  return n;
}

Network Series(double a, double b) {
  Network n = Single(a);
  n.rates[1] = b;
  return n;
}

Network Parallel(double a, double b) {
  Network n;
  n.matrix = LinksOf({{0, 2}, {2, 1}, {0, 3}, {3, 1}});
  n.rates[2] = a;
  n.rates[3] = b;
  return n;
}

const ClosedCase kClosed[] = {
    {"OneElement", Single(2e-4), 1e-3, [](double t) { return Survival(OneElement(2e-4, 1e-3), t); },
     1 / 2e-4 + 1e-3 / (2e-4 * 2e-4)},
    {"OneElementSlowRestoration", Single(3e-3), 1e-4,
     [](double t) { return Survival(OneElement(3e-3, 1e-4), t); }, 1 / 3e-3 + 1e-4 / 9e-6},
    {"TwoInSeries", Series(1e-4, 3e-4), 5e-3,
     [](double t) { return Survival(OneElement(4e-4, 5e-3), t); }, 1 / 4e-4 + 5e-3 / 16e-8},
    {"TwoInParallel", Parallel(1e-4, 3e-4), 2e-3,
     [](double t) { return ParallelSurvival(1e-4, 3e-4, 2e-3, t); }, NAN},
    {"TwoEqualInParallel", Parallel(2e-4, 2e-4), 1e-3,
     [](double t) { return ParallelSurvival(2e-4, 2e-4, 1e-3, t); }, NAN},
};

class ClosedForms : public testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedForms, CurveAndMean) {
  const ClosedCase& c = GetParam();
  ReachDiagram d;
  d.BuildPair(c.network.matrix, c.network.start, c.network.end, c.network.rates,
              c.network.link_rate);
  RestorationCurve curve(d, c.mu, {});
  ASSERT_TRUE(curve.feasible());
  const double mean = curve.Mean();
  if (!std::isnan(c.mean)) {
    EXPECT_NEAR(mean, c.mean, 1e-9 * c.mean);
  }
  for (double f : {0.0, 0.01, 0.1, 0.5, 1.0, 2.0, 4.0, 8.0}) {
    const double t = f * mean;
    EXPECT_NEAR(curve.R(t), c.r(t), 1e-9) << "t = " << t;
  }
  // The mean of the closed form by the trapezoid rule on a fine grid.
  double integral = 0;
  const double step = mean / 2000;
  for (int k = 0; k < 40000; ++k) integral += step * 0.5 * (c.r(k * step) + c.r((k + 1) * step));
  EXPECT_NEAR(mean, integral, 1e-6 * mean);
}

INSTANTIATE_TEST_SUITE_P(Small, ClosedForms, testing::ValuesIn(kClosed),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole chain of a triangle (three nodes, three links: 64 failed sets, two phases)
// as a dense generator, e^(Qt) by scaling and squaring a Taylor series.
using Dense = std::vector<std::vector<double>>;

Dense Multiply(const Dense& a, const Dense& b) {
  const std::size_t n = a.size();
  Dense c(n, std::vector<double>(n, 0));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < n; ++k)
      for (std::size_t j = 0; j < n; ++j) c[i][j] += a[i][k] * b[k][j];
  return c;
}

Dense Exponential(Dense q, double t) {
  const std::size_t n = q.size();
  double norm = 0;
  for (const auto& row : q)
    for (double x : row) norm = std::max(norm, std::fabs(x));
  int squarings = 0;
  double scale = t;
  while (norm * scale * static_cast<double>(n) > 0.5) {
    scale /= 2;
    ++squarings;
  }
  for (auto& row : q)
    for (double& x : row) x *= scale;
  Dense sum(n, std::vector<double>(n, 0));
  Dense term(n, std::vector<double>(n, 0));
  for (std::size_t i = 0; i < n; ++i) sum[i][i] = term[i][i] = 1;
  for (int k = 1; k <= 20; ++k) {
    term = Multiply(term, q);
    for (auto& row : term)
      for (double& x : row) x /= k;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) sum[i][j] += term[i][j];
  }
  for (int s = 0; s < squarings; ++s) sum = Multiply(sum, sum);
  return sum;
}

TEST(RestorationCurveBruteForce, TriangleAgainstTheWholeChain) {
  // Nodes 0 (start), 1 (end), 2; links 0-1, 0-2, 1-2. Elements: bits 0..2 the nodes,
  // 3 the link 0-1, 4 the link 0-2, 5 the link 1-2.
  const double lambda[6] = {1e-4, 2e-4, 3e-4, 5e-5, 1.5e-4, 2.5e-4};
  const double mu = 1.5e-3;
  auto up = [](int failed) {
    auto ok = [&](int e) { return !((failed >> e) & 1); };
    return ok(0) && ok(1) && (ok(3) || (ok(2) && ok(4) && ok(5)));
  };
  // State 2·F + phase (0: A, 1: B); a set that is down absorbs.
  const int n = 128;
  Dense q(n, std::vector<double>(n, 0));
  for (int f = 0; f < 64; ++f) {
    if (!up(f)) continue;
    double rest = 0;
    for (int e = 0; e < 6; ++e)
      if (!((f >> e) & 1)) rest += lambda[e];
    for (int e = 0; e < 6; ++e)
      if (!((f >> e) & 1)) q[2 * f][2 * (f | (1 << e))] += lambda[e];
    q[2 * f][2 * f + 1] += mu;
    q[2 * f][2 * f] -= rest + mu;
    q[2 * f + 1][2 * f] += rest;
    q[2 * f + 1][2 * f + 1] -= rest;
  }
  Network net;
  net.matrix = LinksOf({{0, 1}, {0, 2}, {1, 2}});
  net.rates[0] = lambda[0];
  net.rates[1] = lambda[1];
  net.rates[2] = lambda[2];
  ReachDiagram d;
  d.BuildPair(net.matrix, 0, 1, net.rates, 0);
  for (int e = 3; e < 6; ++e) d.SetRate(e, lambda[e]);
  ASSERT_EQ(d.element_count(), 6);
  for (int e = 0; e < 6; ++e) {
    ASSERT_EQ(d.elements()[e].rate, lambda[e]) << e;
  }
  ASSERT_EQ(d.elements()[3].node + d.elements()[3].node2, 1);  // the link 1-0
  RestorationCurve curve(d, mu, {});
  ASSERT_TRUE(curve.feasible());
  // With the link 0-1 up any of the other three may be down; without it none.
  EXPECT_EQ(curve.set_count(), 8 + 1);
  for (double t : {0.0, 500.0, 3000.0, 10000.0, 40000.0}) {
    const Dense p = Exponential(q, t);
    double r = 0;
    for (int f = 0; f < 64; ++f)
      if (up(f)) r += p[0][2 * f] + p[0][2 * f + 1];
    EXPECT_NEAR(curve.R(t), r, 1e-9) << "t = " << t;
  }
}

AnalysisInput Input(const ConnMatrix& matrix, int start, int end, double mu) {
  AnalysisInput input;
  input.matrix = matrix;
  std::copy(std::begin(node_rates), std::end(node_rates), input.rates);
  input.link_rate = link_rate;
  input.start = start;
  input.end = end;
  input.repair_speed = mu;
  return input;
}

double EngineMean(const AnalysisInput& in) {
  ReachDiagram d;
  d.BuildPair(in.matrix, in.start, in.end, in.rates, in.link_rate);
  return ExactNetwork(d, {}).MttfWithRestoration(in.repair_speed);
}

double CurveMean(const AnalysisInput& in) {
  ReachDiagram d;
  d.BuildPair(in.matrix, in.start, in.end, in.rates, in.link_rate);
  RestorationCurve curve(d, in.repair_speed, {});
  EXPECT_TRUE(curve.feasible());
  return curve.Mean();
}

struct MeanCase {
  const char* name;
  AnalysisInput input;
};

void PrintTo(const MeanCase& c, std::ostream* os) {
  *os << c.name;
}

class SameMeanAsTheEngine : public testing::TestWithParam<MeanCase> {};

TEST_P(SameMeanAsTheEngine, ToOneInAMillion) {
  const AnalysisInput& in = GetParam().input;
  const double engine = EngineMean(in);
  EXPECT_NEAR(CurveMean(in), engine, 1e-6 * engine);
}

INSTANTIATE_TEST_SUITE_P(
    Networks, SameMeanAsTheEngine,
    testing::Values(MeanCase{"Tree", Input(topology_base, 0, 8, 1e-3)},
                    MeanCase{"Extended", Input(topology_extended, 0, 8, 1e-3)},
                    MeanCase{"ExtendedFastRestoration", Input(topology_extended, 0, 8, 5e-3)},
                    MeanCase{"ExtendedSlowRestoration", Input(topology_extended, 0, 8, 1e-4)},
                    MeanCase{"ExtendedBackwards", Input(topology_extended, 9, 3, 2e-3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SameMeanAsTheEngineRandom, SmallNetworks) {
  std::mt19937 random(4077);
  std::uniform_real_distribution<double> u(0, 1);
  int checked = 0;
  while (checked < 25) {
    ConnMatrix m = {};
    for (int a = 0; a < 6; ++a)
      for (int b = 0; b < 6; ++b)
        if (a != b && u(random) < 0.35) m[a][b] = 1;
    AnalysisInput in = Input(m, 0, 5, 0.0001 + 0.0049 * u(random));
    for (double& r : in.rates) r = std::pow(10.0, -3 - 2 * u(random));
    in.link_rate = std::pow(10.0, -4 - 3 * u(random));
    const double engine = EngineMean(in);
    if (!(engine > 0)) continue;
    SCOPED_TRACE(checked);
    EXPECT_NEAR(CurveMean(in), engine, 1e-6 * engine);
    ++checked;
  }
}

TEST(RestorationCurveEdges, NoPathNeverFailingAndTooLarge) {
  ReachDiagram none;
  none.BuildPair(topology_extended, 4, 4, node_rates, link_rate);
  RestorationCurve no_path(none, 1e-3, {});
  EXPECT_EQ(no_path.R(100), 0);
  EXPECT_EQ(no_path.Mean(), 0);

  // A walk of elements that never fail: R levels off at the probability that it stays.
  Network n = Parallel(0, 3e-4);
  ReachDiagram sure;
  sure.BuildPair(n.matrix, 0, 1, n.rates, 0);
  RestorationCurve never(sure, 1e-3, {});
  EXPECT_EQ(never.Mean(), INFINITY);
  EXPECT_NEAR(never.R(1e6), 1, 1e-12);

  ConnMatrix complete = {};
  for (int a = 0; a < kNodeCount; ++a)
    for (int b = 0; b < kNodeCount; ++b) complete[a][b] = a != b;
  ReachDiagram big;
  big.BuildPair(complete, 0, 9, node_rates, link_rate);
  RestorationCurve refused(big, 1e-3, {});
  EXPECT_FALSE(refused.feasible());
  EXPECT_TRUE(std::isnan(refused.R(100)));
}

TEST(RestorationCurveEdges, CancelledByItsCaller) {
  ReachDiagram d;
  d.BuildPair(topology_extended, 0, 8, node_rates, link_rate);
  int asked = 0;
  const KeepGoing stop_soon = [&] { return ++asked < 3; };
  EXPECT_THROW(
      {
        RestorationCurve curve(d, 1e-3, stop_soon);
        curve.Mean();
      },
      ECalculationCancelled);
}

// A seeded run of trials with restoration, each failed element chosen by its share of
// the intensity: its share of trials beyond t lies in the 95 % band around the curve,
// and the curve's mean within the run's interval.
class SeededRestorationRun : public CalcTest {};

TEST_F(SeededRestorationRun, AgreesWithinItsInterval) {
  SelectTopology(true);
  random_source.seed(44444);
  probe.exp_repair() = true;
  probe.repair_speed() = 2e-3;
  probe.element_choice() = ElementChoice::kProportional;
  const int ntests = 20000;
  Run(0, 8, ntests);
  const double* times = probe.trial_times();
  const MeanInterval interval = ConfidenceInterval95(times, ntests);

  ReachDiagram d;
  d.BuildPair(connectivity, 0, 8, node_rates, link_rate);
  RestorationCurve curve(d, 2e-3, {});
  const double mean = curve.Mean();
  EXPECT_NEAR(mean, interval.mean, interval.half_width);
  std::vector<double> sorted(times, times + ntests);
  std::sort(sorted.begin(), sorted.end());
  const double band = std::sqrt(std::log(2 / 0.05) / (2.0 * ntests));
  for (double f : {0.1, 0.5, 1.0, 2.0, 3.0}) {
    const double t = f * mean;
    const double share =
        static_cast<double>(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), t)) /
        ntests;
    EXPECT_NEAR(curve.R(t), share, band) << "t = " << t;
  }
}

TEST(AnalysisCurves, ReachTheRunAndTheRestoredCurve) {
  const AnalysisInput in = Input(topology_extended, 0, 8, 5e-3);
  AnalysisCurves without;
  ComputeAnalysisCurves(in, false, 0, {}, without);
  EXPECT_TRUE(without.restored.empty());
  AnalysisCurves with;
  ComputeAnalysisCurves(in, true, 0, {}, with);
  ASSERT_EQ(with.restored.size(), with.t.size());
  EXPECT_GT(with.t.back(), without.t.back());  // restoration makes it last longer
  EXPECT_LT(with.restored.back(), 0.01);
  EXPECT_GT(with.restored[with.t.size() / 2], with.exact[with.t.size() / 2]);
  AnalysisCurves longer;
  ComputeAnalysisCurves(in, false, 5 * without.t.back(), {}, longer);
  EXPECT_GE(longer.t.back(), 5 * without.t.back());
  ReachDiagram d;
  d.BuildPair(in.matrix, in.start, in.end, in.rates, in.link_rate);
  const ExactNetwork exact(d, {});
  for (std::size_t k = 0; k < longer.t.size(); k += 40)
    EXPECT_DOUBLE_EQ(longer.exact[k], exact.R(longer.t[k]));
}

}  // namespace
