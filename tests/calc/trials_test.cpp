// The Monte-Carlo trials: the draws, their order, the statistics and the refusals.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "calc/trials.h"
#include "tests/calc/calc_fixture.h"

namespace {

constexpr double kScale = 1.0 / 32767;

double Interval(int draw, double intensity) {
  return std::log((draw + 0.00001) * kScale) * (-1 / intensity);
}

// The intensity sum of the tree's items from 0 to 8, formed as the run forms it.
double TreeLambda() {
  return node_rates[8] + (node_rates[2] + (node_rates[1] + (node_rates[0] + 3 * link_rate)));
}

// The tree's items from 0 to 8 in list order: every one of them lies on its only path.
std::vector<double> TreeRates() {
  return {node_rates[0], node_rates[1], node_rates[2], node_rates[8],
          link_rate,     link_rate,     link_rate};
}

struct ModelTrial {
  double T = 0;
  double R = 0;
  int steps = 0;
};

// One trial on the tree from 0 to 8, drawn from a copy of the random source: steps
// go on until an element fails, and any failure ends the trial.
ModelTrial TreeTrial(RandomSource& source, bool exp_repair, double repair_speed) {
  const std::vector<double> rates = TreeRates();
  const double lambda = TreeLambda();
  ModelTrial trial;
  for (;;) {
    const double tf = Interval(source.next(), lambda);
    const double tr = Interval(source.next(), repair_speed);
    trial.T = tf + trial.T;
    trial.R = std::max(trial.R, tr);
    ++trial.steps;
    if (exp_repair && tr < tf) continue;
    for (std::size_t i = 0; !(kScale * lambda * source.next() <= rates[i]);)
      i = (i + 1) % rates.size();
    return trial;
  }
}

struct TreeCase {
  const char* name;
  bool exp_repair;
  friend void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }
};

class TreeTrialsTest : public CalcTest, public testing::WithParamInterface<TreeCase> {};

TEST_P(TreeTrialsTest, EveryTrialEndsAtItsFirstFailure) {
  random_source.seed(20240517);
  RandomSource copy = random_source;
  probe.exp_repair() = GetParam().exp_repair;
  probe.repair_speed() = 0.001;
  const int ntests = 6000;

  Run(0, 8, ntests);

  double tc = 0, s = 0, sr = 0, trep = 0, tmax = 0, tmin = kTminStart;
  int longer_trials = 0;
  for (int i = 0; i < ntests; ++i) {
    const ModelTrial trial = TreeTrial(copy, GetParam().exp_repair, 0.001);
    tmax = std::max(tmax, trial.T);
    tmin = std::min(tmin, trial.T);
    tc = trial.T + tc;
    s = trial.T + s;
    sr = (trial.T + trial.R) + sr;
    trep = trial.R + trep;
    longer_trials += trial.steps > 1;
  }
  EXPECT_EQ(probe.Tc(), tc / ntests);
  EXPECT_EQ(probe.Tmin(), tmin);
  EXPECT_EQ(probe.Tmax(), tmax);
  EXPECT_EQ(probe.Trep(), trep / ntests);
  EXPECT_EQ(probe.Kr(), s / sr);
  EXPECT_EQ(random_source.state(), copy.state()) << "draws made";
  if (GetParam().exp_repair) {
    EXPECT_GT(longer_trials, ntests / 2) << "steps that removed nothing";
  } else {
    EXPECT_EQ(longer_trials, 0);
    EXPECT_NEAR(probe.Tc() * TreeLambda(), 1.0, 0.05);
  }
}

INSTANTIATE_TEST_SUITE_P(Restoration, TreeTrialsTest,
                         testing::Values(TreeCase{"Off", false}, TreeCase{"On", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The state before the given one: the source's step taken back.
std::uint32_t StateBefore(std::uint32_t state) {
  std::uint32_t inverse = 22695477u;  // Newton's iteration for the inverse mod 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - 22695477u * inverse;
  return (state - 1u) * inverse;
}

// The state that makes the next draw of the source the given value.
std::uint32_t StateBeforeDraw(int draw) {
  return StateBefore(static_cast<std::uint32_t>(draw) << 16);
}

// A state whose next two draws are the given values.
std::uint32_t StateBeforeDraws(int first, int second) {
  for (std::uint32_t high = 0; high < 2; ++high) {
    for (std::uint32_t low = 0; low < 0x10000u; ++low) {
      const std::uint32_t after_first =
          high << 31 | static_cast<std::uint32_t>(first) << 16 | low;  // any state drawing first
      RandomSource source;
      source.set_state(after_first);
      if (source.next() == second) return StateBefore(after_first);
    }
  }
  ADD_FAILURE() << "no state draws " << first << " then " << second;
  return 0;
}

// One element that can fail, node 0 of the link 0-1, of the given intensity.
class OneElementTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    SetConnectivity(Links({{0, 1}}));
    std::fill(std::begin(node_rates), std::end(node_rates), 0.0);
    link_rate = 0;
  }
};

TEST_F(OneElementTest, ARestorationTimeEqualToTheFailureIntervalFails) {
  node_rates[0] = 0.001;
  probe.repair_speed() = 0.001;
  probe.exp_repair() = true;
  random_source.set_state(StateBeforeDraws(20000, 20000));
  RandomSource copy = random_source;

  Run(0, 1, 1);

  copy.next();
  copy.next();
  copy.next();  // the one draw that picks node 0
  EXPECT_EQ(random_source.state(), copy.state()) << "one step";
  EXPECT_EQ(probe.Tc(), Interval(20000, 0.001));
  EXPECT_EQ(probe.Trep(), probe.Tc());
}

// With an intensity of 1e-9 a draw of 1 gives an interval of 1.04e10, a draw of 2
// one of 9.7e9.
TEST_F(OneElementTest, AFailureIntervalFrom1e10OnIsDrawnAgain) {
  node_rates[0] = 1e-9;
  ASSERT_GE(Interval(1, 1e-9), 1e10);
  ASSERT_LT(Interval(2, 1e-9), 1e10);
  ASSERT_GE(Interval(2, 1e-9), 1e9);
  random_source.set_state(StateBeforeDraws(1, 2));

  Run(0, 1, 1);

  EXPECT_EQ(probe.Tc(), Interval(2, 1e-9));
}

// An interval of exactly 1e10 is drawn again as well.
TEST_F(OneElementTest, AFailureIntervalOfExactly1e10IsDrawnAgain) {
  const double rate = 1.0397167190405384e-09;
  ASSERT_EQ(Interval(1, rate), 1e10);
  node_rates[0] = rate;
  random_source.set_state(StateBeforeDraws(1, 2));

  Run(0, 1, 1);

  EXPECT_EQ(probe.Tc(), Interval(2, rate));
}

TEST_F(CalcTest, OneTrialIsItsOwnShortestAndLongest) {
  random_source.seed(99);
  Run(0, 8, 1);
  EXPECT_GT(probe.Tc(), 0);
  EXPECT_EQ(probe.Tmin(), probe.Tc());
  EXPECT_EQ(probe.Tmax(), probe.Tc());
}

TEST_F(CalcTest, AFailureDrawOf32767GivesANegativeTime) {
  random_source.set_state(StateBeforeDraw(32767));
  RandomSource copy = random_source;
  ASSERT_EQ(copy.next(), 32767);

  Run(0, 8, 1);

  EXPECT_LT(probe.Tmin(), 0);
  EXPECT_NEAR(probe.Tmin() * TreeLambda(), -0.00001 / 32767, 1e-15);  // x is 1 within a few ulp
  EXPECT_EQ(probe.Tc(), probe.Tmin());
  EXPECT_EQ(probe.Tmax(), 0);
}

TEST_F(CalcTest, ANormalRunPutsTheIntactNetworkBack) {
  SelectTopology(true);
  random_source.seed(7);
  probe.exp_repair() = true;
  probe.repair_speed() = 0.001;

  Run(0, 8, 300);

  EXPECT_TRUE(SameTable(probe.paths(), probe.saved_paths()));
  EXPECT_TRUE(SameMatrix(probe.work_matrix(), connectivity));
  PathTable intact;
  FillTable(intact, ExtendedPaths());
  EXPECT_TRUE(SameTable(probe.saved_paths(), intact));
  EXPECT_GT(probe.Tmin(), 0);
  EXPECT_LT(probe.Tmin(), probe.Tc());
  EXPECT_LT(probe.Tc(), probe.Tmax());
  EXPECT_GT(probe.Kr(), 0);
  EXPECT_LT(probe.Kr(), 1);
}

// Results of an earlier run, kept where a failing run leaves them.
class FailedRunTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    random_source.seed(11);
    probe.Tc() = 7;
    probe.Tmax() = 9;
    probe.Tmin() = 3;
    probe.Trep() = 5;
    probe.Kr() = 0.625;
  }

  // Runs and returns the message of the error the run ends with.
  template <class Error>
  QString RunExpecting(int start, int end, int ntests) {
    try {
      Run(start, end, ntests);
    } catch (const Error& error) {
      return error.Message();
    }
    ADD_FAILURE() << "no error";
    return {};
  }
};

struct NoPathCase {
  const char* name;
  int start;
  int end;
  int ntests;
  double tmin;
  friend void PrintTo(const NoPathCase& c, std::ostream* os) { *os << c.name; }
};

class NoPathTest : public FailedRunTest, public testing::WithParamInterface<NoPathCase> {};

TEST_P(NoPathTest, EndsWithAnInvalidOperation) {
  const NoPathCase& c = GetParam();
  SetConnectivity(With(With(Copy(topology_base), 8, 9, 0), 9, 8, 0));
  const std::uint32_t state = random_source.state();

  EXPECT_EQ(RunExpecting<EInvalidOp>(c.start, c.end, c.ntests),
            QStringLiteral("Invalid floating point operation"));
  EXPECT_EQ(probe.Tc(), 0);
  EXPECT_EQ(probe.Tmax(), 0);
  EXPECT_EQ(probe.Tmin(), c.tmin);
  EXPECT_EQ(probe.Trep(), 0);
  EXPECT_EQ(probe.Kr(), 0.625);
  EXPECT_EQ(random_source.state(), state);
}

INSTANTIATE_TEST_SUITE_P(Runs, NoPathTest,
                         testing::Values(NoPathCase{"StartIsEnd", 2, 2, 100, 0},
                                         NoPathCase{"EndUnreachable", 0, 9, 100, 0},
                                         NoPathCase{"NoTrials", 0, 8, 0, kTminStart},
                                         NoPathCase{"NegativeCount", 0, 8, -5, kTminStart}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FailedRunTest, ZeroIntensitiesEndWithADivisionByZero) {
  std::fill(std::begin(node_rates), std::end(node_rates), 0.0);
  link_rate = 0;

  EXPECT_EQ(RunExpecting<EZeroDivide>(0, 8, 100),
            QStringLiteral("Floating point division by zero"));
  EXPECT_EQ(probe.Tc(), 0);
  EXPECT_EQ(probe.Tmax(), 0);
  EXPECT_EQ(probe.Tmin(), kTminStart);
  EXPECT_EQ(probe.Trep(), 5);
  EXPECT_EQ(probe.Kr(), 0.625);
}

TEST_F(FailedRunTest, TheIntensitySumReachingZeroMidTrialEndsTheRun) {
  // Two paths 0 1 2 and 0 2; only node 1 can fail, and a path is left after it.
  SetConnectivity(Links({{0, 1}, {1, 2}, {0, 2}}));
  std::fill(std::begin(node_rates), std::end(node_rates), 0.0);
  node_rates[1] = 1;
  link_rate = 0;

  EXPECT_EQ(RunExpecting<EZeroDivide>(0, 2, 100),
            QStringLiteral("Floating point division by zero"));
  EXPECT_EQ(probe.lambda_cur(), 0);
  EXPECT_EQ(probe.work_matrix()[0][1], 0);
  EXPECT_EQ(probe.work_matrix()[0][2], 1);
  EXPECT_EQ(probe.Tmin(), kTminStart);
}

TEST_F(FailedRunTest, AnOverflowingIntensitySumIsAnOverflow) {
  node_rates[1] = 1e308;
  node_rates[2] = 1e308;
  const std::uint32_t state = random_source.state();

  EXPECT_EQ(RunExpecting<EOverflow>(0, 8, 100), QStringLiteral("Floating point overflow"));
  EXPECT_EQ(random_source.state(), state);
}

TEST_F(FailedRunTest, MoreTrialsThanTheRecordsHoldAreRefused) {
  EnumerateIntact(0, 8);
  const std::uint32_t state = random_source.state();
  try {
    calc.Simulate(0, 8, kMaxTrials + 1);
    ADD_FAILURE() << "no error";
  } catch (const ETooManyTrials& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("Количество опытов 20001 больше, чем может "
                                              "обработать программа (не более 20000)"));
  }
  EXPECT_EQ(probe.Tc(), 7);
  EXPECT_EQ(probe.Tmin(), 3);
  EXPECT_EQ(random_source.state(), state);
}

struct NegativeCase {
  const char* name;
  int node;  // the node given a negative intensity, or -1 for the links
  double rate;
  const char* message;   // nullptr: the element is not listed and the run goes on
  bool one_way = false;  // the path 0 1 2 8 stored above the diagonal only: no link items
  friend void PrintTo(const NegativeCase& c, std::ostream* os) { *os << c.name; }
};

class NegativeRateTest : public FailedRunTest, public testing::WithParamInterface<NegativeCase> {};

TEST_P(NegativeRateTest, RefusesTheRunBeforeTheFirstDraw) {
  const NegativeCase& c = GetParam();
  (c.node < 0 ? link_rate : node_rates[c.node]) = c.rate;
  if (c.one_way) SetConnectivity(With(With(With(Copy(topology_base), 1, 0, 0), 2, 1, 0), 8, 2, 0));
  const std::uint32_t state = random_source.state();

  if (c.message == nullptr) {
    Run(0, 8, 100);
    EXPECT_GT(probe.Tmin(), 0);
    return;
  }
  EXPECT_EQ(RunExpecting<ENegativeRate>(0, 8, 100), QString::fromUtf8(c.message));
  EXPECT_EQ(random_source.state(), state);
  EXPECT_EQ(probe.Tmin(), kTminStart);
  EXPECT_EQ(probe.Kr(), 0.625);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, NegativeRateTest,
    testing::Values(
        NegativeCase{"Node", 2, -0.5, "Отрицательная интенсивность отказа узла 2: -0.5"},
        NegativeCase{"Link", -1, -2.5e-7, "Отрицательная интенсивность отказа связи 1-0: -2.5E-7"},
        NegativeCase{"NodeOffThePaths", 5, -0.5, nullptr},
        NegativeCase{"LinkOfOneWayLinks", -1, -1,
                     "Отрицательная интенсивность отказа связи 1-0: -1", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
