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

#include "calc/availability_pairs.h"
#include "calc/availability_simulation.h"
#include "tests/calc/calc_fixture.h"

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

// The nodes the elements up let the start reach (every step over an up link or a sure
// step, every node on the way up).
unsigned Reached(const NetworkElements& net, const std::vector<bool>& up, int start) {
  unsigned long long state = 0;
  for (std::size_t e = 0; e < up.size(); ++e)
    if (up[e]) state |= 1ull << e;
  return ReachedInState(net, state, start);
}

bool Connects(const NetworkElements& net, const std::vector<bool>& up, int start, int end) {
  return (Reached(net, up, start) >> end) & 1;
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

// Σ over the states of the elements that can be down (the others stay up) of the
// probability of the states in which `start` reaches every node of `need`, and of the
// others into `failure`. p[i]: the chance that element i is up.
double ReachOverStates(const NetworkElements& net, const std::vector<double>& p, int start,
                       unsigned need, double& failure) {
  std::vector<int> uncertain;
  for (int e = 0; e < static_cast<int>(p.size()); ++e)
    if (p[e] < 1) uncertain.push_back(e);
  std::vector<bool> up(p.size(), true);
  double sum = 0;
  failure = 0;
  for (unsigned s = 0; s < (1u << uncertain.size()); ++s) {
    double w = 1;
    for (size_t i = 0; i < uncertain.size(); ++i) {
      const int e = uncertain[i];
      up[e] = (s >> i) & 1;
      w *= up[e] ? p[e] : 1 - p[e];
    }
    ((Reached(net, up, start) & need) == need ? sum : failure) += w;
  }
  return sum;
}

// A ring of the ten nodes with two chords (0-5 one way only in `one_way`); the nodes
// 0, 2, 5, 7 and the links 1-0, 3-2, 5-0 (when two-way), 8-7 can be down, the rest never.
struct RingCase {
  const char* name;
  bool one_way;
};

void PrintTo(const RingCase& c, std::ostream* os) {
  *os << c.name;
}

ConnMatrix Ring(bool one_way) {
  ConnMatrix m = {};
  for (int n = 0; n < kNodeCount; ++n) m[n][(n + 1) % kNodeCount] = m[(n + 1) % kNodeCount][n] = 1;
  m[2][7] = m[7][2] = 1;
  m[0][5] = 1;
  m[5][0] = one_way ? 0 : 1;
  return m;
}

RepairIntensities RingRepairs() {
  RepairIntensities r;
  r.all = 2e-3;
  r.SetNode(2, 5e-3);
  r.SetLink(3, 2, 1e-4);
  r.SetNode(7, 1e-5);  // repaired slowly
  return r;
}

void SetRingRates(double (&rates)[kNodeCount]) {
  std::fill(std::begin(rates), std::end(rates), 0.0);
  rates[0] = 1e-3;
  rates[2] = 4e-3;
  rates[5] = 2e-4;
  rates[7] = 1e-6;
}

// The ring's links that fail: 1-0, 3-2, 5-0, 8-7.
bool FailingLink(const FailureItem& item) {
  const int j = item.node, k = item.node2;
  return item.kind == kLinkItem &&
         ((j == 1 && k == 0) || (j == 3 && k == 2) || (j == 5 && k == 0) || (j == 8 && k == 7));
}

constexpr double kRingLinkRate = 3e-3;

// The chance that each element of `all` is up in the steady state.
std::vector<double> RingUp(const NetworkElements& all, const RepairIntensities& repair) {
  std::vector<double> p;
  for (const FailureItem& item : all.elements) {
    const double lambda = item.kind == kNodeItem ? item.rate
                          : FailingLink(item)    ? kRingLinkRate
                                                 : 0;
    double up = 0, down = 0;
    SteadyElement(lambda, RepairOfElement(repair, item), up, down);
    p.push_back(up);
  }
  return p;
}

class RingAvailability : public testing::TestWithParam<RingCase> {
 protected:
  void SetUp() override {
    matrix = Ring(GetParam().one_way);
    SetRingRates(rates);
    AllElements(matrix, rates, 0, all);
    p = RingUp(all, repair);
  }
  // The diagram with the ring's link intensities.
  static void SetLinkRates(ReachDiagram& d) {
    for (int e = 0; e < d.element_count(); ++e)
      if (d.elements()[e].kind == kLinkItem)
        d.SetRate(e, FailingLink(d.elements()[e]) ? kRingLinkRate : 0);
  }

  ConnMatrix matrix;
  double rates[kNodeCount];
  NetworkElements all;
  RepairIntensities repair = RingRepairs();
  std::vector<double> p;
};

TEST_P(RingAvailability, TerminalsMatchEveryElementState) {
  for (unsigned terminals : {0b0000100100u, 0b1010000001u, 0b0001000000u, 0b1111111111u}) {
    ReachDiagram d;
    d.BuildTerminals(matrix, 0, static_cast<NodeSet>(terminals), rates, 0);
    SetLinkRates(d);
    std::vector<double> mu;
    ElementRepairs(d, repair, mu);
    AvailabilityFigures f;
    ComputeAvailability(d, mu.data(), f);
    double failure = 0;
    const double a = ReachOverStates(all, p, 0, terminals | 1u, failure);
    EXPECT_NEAR(f.availability, a, 1e-14) << terminals;
    EXPECT_NEAR(f.unavailability, failure, 1e-12 * failure + 1e-300) << terminals;
  }
}

TEST_P(RingAvailability, AllPairsMatchEveryElementState) {
  NetworkElements every = all;
  for (FailureItem& element : every.elements)
    if (element.kind == kLinkItem) element.rate = FailingLink(element) ? kRingLinkRate : 0;
  PairsAvailability out;
  ComputePairsAvailability(every, repair, out);
  double mean = 0, mean_failure = 0, lowest = 2;
  int weak_s = -1, weak_e = -1;
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      if (s == e) continue;
      double failure = 0;
      const double a = ReachOverStates(all, p, s, 1u << e, failure);
      EXPECT_NEAR(out.availability[s][e], a, 1e-14) << s << " -> " << e;
      EXPECT_NEAR(out.unavailability[s][e], failure, 1e-12 * failure + 1e-300) << s << " -> " << e;
      mean += a / 90;
      mean_failure += failure / 90;
      if (a < lowest - 1e-12) {
        lowest = a;
        weak_s = s;
        weak_e = e;
      }
    }
  EXPECT_NEAR(out.mean_availability, mean, 1e-14);
  EXPECT_NEAR(out.mean_unavailability, mean_failure, 1e-14);
  EXPECT_EQ(out.weakest_start, weak_s);
  EXPECT_EQ(out.weakest_end, weak_e);
}

INSTANTIATE_TEST_SUITE_P(Rings, RingAvailability,
                         testing::Values(RingCase{"TwoWay", false}, RingCase{"OneWayChord", true}),
                         [](const testing::TestParamInfo<RingCase>& info) {
                           return std::string(info.param.name);
                         });

// A pair no walk joins is never connected; its unavailability is 1, not a difference.
TEST(AvailabilityPairs, PairsNoWalkJoinsAreNeverUp) {
  const ConnMatrix m = Links({{0, 1}});
  double rates[kNodeCount] = {1e-3, 2e-3};
  NetworkElements every;
  AllElements(m, rates, 0, every);
  RepairIntensities repair;
  repair.all = 1e-2;
  PairsAvailability out;
  ComputePairsAvailability(every, repair, out);
  const double a = (1e-2 / 1.1e-2) * (1e-2 / 1.2e-2);
  EXPECT_NEAR(out.availability[0][1], a, 1e-15);
  EXPECT_NEAR(out.availability[1][0], a, 1e-15);
  EXPECT_EQ(out.availability[0][2], 0);
  EXPECT_EQ(out.unavailability[0][2], 1);
  EXPECT_NEAR(out.mean_availability, 2 * a / 90, 1e-15);
  EXPECT_NEAR(out.mean_unavailability, (2 * (1 - a) + 88) / 90, 1e-14);
  EXPECT_EQ(out.weakest_start, 0);  // the first pair that is never up
  EXPECT_EQ(out.weakest_end, 2);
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
