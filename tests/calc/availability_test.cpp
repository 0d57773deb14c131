// The availability figures against closed forms and against sums over element states;
// the simulation of the same model against the exact value.
#include "calc/availability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calc/availability_simulation.h"

namespace {

ConnMatrix Links(std::initializer_list<std::pair<int, int>> links) {
  ConnMatrix m = {};
  for (const auto& [a, b] : links) m[a][b] = m[b][a] = 1;
  return m;
}

struct Net {
  ReachDiagram d;
  std::vector<double> lambda;
  std::vector<double> mu;
};

// Pair start -> end; `rates` per node, `link` for every link; μ per element from `mu_of`.
Net Build(const ConnMatrix& m, int start, int end, std::vector<double> rates, double link,
          double mu_all) {
  Net net;
  double r[kNodeCount] = {};
  for (size_t i = 0; i < rates.size(); ++i) r[i] = rates[i];
  net.d.BuildPair(m, start, end, r, link);
  for (const FailureItem& e : net.d.elements()) net.lambda.push_back(e.rate);
  net.mu.assign(net.lambda.size(), mu_all);
  return net;
}

// The element index of node n.
int NodeElement(const Net& net, int n) {
  return net.d.network().node_element[n];
}

double Steady(double l, double m) {
  return l == 0 ? 1 : m / (l + m);
}

// Whether the elements up connect start to end (every step over an up link or a sure
// step, every node on the way up).
bool Connects(const NetworkElements& net, const std::vector<bool>& up, int start, int end) {
  auto node_up = [&](int n) { return net.node_element[n] >= 0 && up[net.node_element[n]]; };
  if (!node_up(start)) return false;
  unsigned reached = 1u << start;
  for (bool grew = true; grew;) {
    grew = false;
    for (int u = 0; u < kNodeCount; ++u) {
      if (!((reached >> u) & 1)) continue;
      for (int v = 0; v < kNodeCount; ++v) {
        const int step = net.step[u][v];
        if (((reached >> v) & 1) || step == kNoStep || !node_up(v)) continue;
        if (step >= 0 && !up[step]) continue;
        reached |= 1u << v;
        grew = true;
      }
    }
  }
  return (reached >> end) & 1;
}

// Σ over every element state of its probability, connected states only (and the
// disconnected ones into `failure`), with p[i] the chance that element i is up.
double BruteForce(const NetworkElements& net, const std::vector<double>& p, int start, int end,
                  double& failure) {
  const int k = static_cast<int>(net.elements.size());
  double sum = 0;
  failure = 0;
  std::vector<bool> up(k);
  for (unsigned long long s = 0; s < (1ull << k); ++s) {
    double w = 1;
    for (int e = 0; e < k; ++e) {
      up[e] = (s >> e) & 1;
      w *= up[e] ? p[e] : 1 - p[e];
    }
    if (w == 0) continue;
    (Connects(net, up, start, end) ? sum : failure) += w;
  }
  return sum;
}

TEST(Availability, OneElementSteadyAndPointInClosedForm) {
  // Node 0 fails; node 1 and the link never do.
  Net net = Build(Links({{0, 1}}), 0, 1, {2e-3, 0}, 0, 5e-2);
  AvailabilityFigures f;
  ComputeAvailability(net.d, net.mu.data(), f);
  const double l = 2e-3, m = 5e-2;
  EXPECT_DOUBLE_EQ(f.availability, m / (l + m));
  EXPECT_DOUBLE_EQ(f.unavailability, l / (l + m));
  EXPECT_NEAR(f.frequency, l * m / (l + m), 1e-15);
  EXPECT_NEAR(f.mean_up, 1 / l, 1e-9 / l);
  EXPECT_NEAR(f.mean_down, 1 / m, 1e-9 / m);
  for (size_t k = 0; k < f.t.size(); k += 37) {
    const double t = f.t[k];
    EXPECT_NEAR(f.point[k], m / (l + m) + l / (l + m) * std::exp(-(l + m) * t), 1e-14) << t;
    // ∫ A(τ) dτ / t in closed form; the trapezoid rule on the grid is close.
    if (t > 0) {
      const double mean = m / (l + m) + l / ((l + m) * (l + m) * t) * (1 - std::exp(-(l + m) * t));
      EXPECT_NEAR(f.mean[k], mean, 1e-5) << t;
    }
  }
  EXPECT_NEAR(f.point.back(), f.availability, 1e-6);
  EXPECT_GT(std::abs(f.point[f.point.size() / 2] - f.availability), 1e-6);
}

struct TwoCase {
  const char* name;
  double l1, m1, l2, m2;
};

void PrintTo(const TwoCase& c, std::ostream* os) {
  *os << c.name;
}

class TwoElements : public testing::TestWithParam<TwoCase> {};

// Series 0 - 1 and parallel 0 - {1, 2} - 3, the other nodes and the links perfect.
TEST_P(TwoElements, SeriesAndParallelInClosedForm) {
  const TwoCase& c = GetParam();
  const double a1 = Steady(c.l1, c.m1), a2 = Steady(c.l2, c.m2);
  const double u1 = c.l1 == 0 ? 0 : c.l1 / (c.l1 + c.m1), u2 = c.l2 == 0 ? 0 : c.l2 / (c.l2 + c.m2);
  {
    Net net = Build(Links({{0, 1}}), 0, 1, {c.l1, c.l2}, 0, 0);
    net.mu[NodeElement(net, 0)] = c.m1;
    net.mu[NodeElement(net, 1)] = c.m2;
    AvailabilityFigures f;
    ComputeAvailability(net.d, net.mu.data(), f);
    EXPECT_NEAR(f.availability, a1 * a2, 1e-15);
    const double u = u1 + u2 - u1 * u2;
    EXPECT_NEAR(f.unavailability, u, 1e-7 * u + 1e-300);
    const double omega = c.l1 * a1 * a2 + c.l2 * a2 * a1;
    EXPECT_NEAR(f.frequency, omega, 1e-9 * omega + 1e-300);
  }
  {
    Net net = Build(Links({{0, 1}, {0, 2}, {1, 3}, {2, 3}}), 0, 3, {0, c.l1, c.l2, 0}, 0, 0);
    net.mu[NodeElement(net, 1)] = c.m1;
    net.mu[NodeElement(net, 2)] = c.m2;
    AvailabilityFigures f;
    ComputeAvailability(net.d, net.mu.data(), f);
    const double u = u1 * u2;
    EXPECT_FALSE(std::isnan(f.unavailability));
    EXPECT_NEAR(f.unavailability, u, 1e-7 * u + 1e-300);  // six digits and more
    EXPECT_NEAR(f.availability, 1 - u, 1e-15);
    const double omega = c.l1 * a1 * u2 + c.l2 * a2 * u1;
    EXPECT_NEAR(f.frequency, omega, 1e-9 * omega + 1e-300);
    for (double p : f.point) EXPECT_TRUE(p >= 0 && p <= 1) << p;
    // Node 1 never down: the connection never fails.
    EXPECT_NEAR(f.gain[NodeElement(net, 1)], u, 1e-7 * u + 1e-300);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoElements,
                         testing::Values(TwoCase{"Ordinary", 1e-3, 1e-2, 2e-3, 5e-2},
                                         TwoCase{"RepairFar", 1e-6, 1e6, 1e-6, 1e6},
                                         TwoCase{"RepairSlow", 1, 1e-12, 2, 3e-12},
                                         TwoCase{"OneNeverFails", 0, 0, 1e-3, 1e-2},
                                         TwoCase{"Mixed", 1e-6, 1e6, 1, 1e-12}),
                         [](const testing::TestParamInfo<TwoCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(Availability, ExtendedNetworkMatchesEveryElementState) {
  const double node[kNodeCount] = {6.8e-5, 6.6e-5, 7.1e-5, 7.3e-5, 8.6e-5,
                                   5e-5,   9e-5,   4e-5,   6e-5,   7e-5};
  for (const auto& [start, end] : {std::pair{0, 8}}) {
    Net net =
        Build(topology_extended, start, end, std::vector<double>(node, node + kNodeCount), 2e-4, 0);
    const int k = net.d.element_count();
    std::vector<double> p(k);
    for (int e = 0; e < k; ++e) {
      net.mu[e] = 1e-3 * (1 + e % 4);
      p[e] = Steady(net.lambda[e], net.mu[e]);
    }
    AvailabilityFigures f;
    ComputeAvailability(net.d, net.mu.data(), f);
    double failure = 0;
    const double a = BruteForce(net.d.network(), p, start, end, failure);
    EXPECT_NEAR(f.availability, a, 1e-12);
    EXPECT_NEAR(f.unavailability, failure, 1e-9 * failure);
    EXPECT_NEAR(SteadyAvailability(net.d, net.lambda.data(), net.mu.data()), a, 1e-12);
  }
}

// ω is the rate at which the steady chain leaves the connected states: P(connected at
// 0, not at h) / h for a small h, summed over the states at 0 and at h.
TEST(Availability, FailureFrequencyIsTheFiniteDifferenceOfTheModel) {
  Net net = Build(Links({{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}}), 0, 3, {1e-3, 2e-3, 3e-3, 1e-3},
                  4e-3, 0);
  const int k = net.d.element_count();
  ASSERT_EQ(k, 9);
  for (int e = 0; e < k; ++e) net.mu[e] = 2e-2 * (1 + e % 3);
  AvailabilityFigures f;
  ComputeAvailability(net.d, net.mu.data(), f);
  auto leaving = [&](double h) {
    double sum = 0;
    std::vector<bool> at0(k), ath(k);
    for (unsigned s0 = 0; s0 < (1u << k); ++s0) {
      double w0 = 1;
      for (int e = 0; e < k; ++e) {
        at0[e] = (s0 >> e) & 1;
        w0 *= at0[e] ? Steady(net.lambda[e], net.mu[e]) : 1 - Steady(net.lambda[e], net.mu[e]);
      }
      if (!Connects(net.d.network(), at0, 0, 3)) continue;
      for (unsigned sh = 0; sh < (1u << k); ++sh) {
        double w = w0;
        for (int e = 0; e < k; ++e) {
          ath[e] = (sh >> e) & 1;
          const double s = net.lambda[e] + net.mu[e];
          const double change = (at0[e] ? net.lambda[e] : net.mu[e]) / s * -std::expm1(-s * h);
          w *= at0[e] == ath[e] ? 1 - change : change;
        }
        if (!Connects(net.d.network(), ath, 0, 3)) sum += w;
      }
    }
    return sum / h;
  };
  const double h = 1e-3;
  // Central in effect: the O(h) terms cancel between h and 2h.
  const double estimate = 2 * leaving(h) - leaving(2 * h);
  EXPECT_NEAR(f.frequency, estimate, 1e-6 * f.frequency);
  EXPECT_NEAR(f.mean_up, f.availability / f.frequency, 1e-9 * f.mean_up);
}

TEST(Availability, NeverRepairedCutIsNamedAndZero) {
  Net net = Build(Links({{0, 1}, {1, 2}, {0, 3}, {3, 2}}), 0, 2, {1e-3, 1e-3, 0, 1e-3}, 0, 1e-2);
  // Node 0 is on every walk: never repaired, A is 0; node 1 is not.
  net.mu[NodeElement(net, 0)] = 0;
  net.mu[NodeElement(net, 1)] = 0;
  AvailabilityFigures f;
  ComputeAvailability(net.d, net.mu.data(), f);
  EXPECT_EQ(f.availability, 0);
  EXPECT_EQ(f.unavailability, 1);
  EXPECT_EQ(f.stranding, std::vector<int>{NodeElement(net, 0)});
  EXPECT_EQ(f.frequency, 0);
  EXPECT_TRUE(std::isinf(f.mean_up));
  for (double p : f.point) EXPECT_TRUE(p >= 0 && p <= 1);
}

TEST(Availability, BadRepairIntensityIsFound) {
  const double mu[] = {1, 0, -1e-9, NAN};
  EXPECT_EQ(FirstBadRepair(mu, 2), -1);
  EXPECT_EQ(FirstBadRepair(mu, 3), 2);
  const double later[] = {INFINITY, -1};
  EXPECT_EQ(FirstBadRepair(later, 2), 0);
}

TEST(AvailabilitySimulation, IntervalOnFixedSeedsCoversTheExactValue) {
  Net net =
      Build(topology_extended, 0, 8,
            {6.8e-5, 6.6e-5, 7.1e-5, 7.3e-5, 8.6e-5, 5e-5, 9e-5, 4e-5, 6e-5, 7e-5}, 2e-7, 1e-3);
  AvailabilityFigures f;
  ComputeAvailability(net.d, net.mu.data(), f);
  double mean_lambda = 0;
  for (double l : net.lambda) mean_lambda += l / net.lambda.size();
  AvailabilitySimulationSettings s;
  s.horizon = 100 / mean_lambda;
  s.warm_up = f.settle_time;
  s.runs = 200;
  s.probe_times = f.t;
  int covered = 0;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    s.seed = seed;
    AvailabilityEstimate e;
    SimulateAvailability(net.d, net.mu.data(), s, {}, e);
    EXPECT_EQ(e.runs, 200);
    EXPECT_GT(e.half_width, 0);
    EXPECT_LT(e.half_width, 0.01);
    covered += std::abs(e.mean - f.availability) <= e.half_width;
    // The share of replications up at t follows A(t).
    for (size_t k = 0; k < f.t.size(); k += 50) EXPECT_NEAR(e.probe_up[k], f.point[k], 0.08);
    AvailabilityEstimate again;
    SimulateAvailability(net.d, net.mu.data(), s, {}, again);
    EXPECT_EQ(again.mean, e.mean);
  }
  EXPECT_GE(covered, 2);
}

TEST(AvailabilitySimulation, CancelsBetweenReplications) {
  Net net = Build(Links({{0, 1}}), 0, 1, {1e-3, 1e-3}, 0, 1e-2);
  AvailabilitySimulationSettings s;
  s.horizon = 1e5;
  s.runs = 100;
  int asked = 0;
  AvailabilityEstimate e;
  EXPECT_THROW(SimulateAvailability(
                   net.d, net.mu.data(), s, [&] { return ++asked < 3; }, e),
               ECalculationCancelled);
  EXPECT_EQ(asked, 3);
}

}  // namespace
