// The progress listener of a run: called every 4096 steps across trials, and a
// listener that throws ends the run, which leaves nothing a later run depends on.
#include <gmock/gmock.h>

#include <vector>

#include "tests/calc/calc_fixture.h"

namespace {

class Recorder : public RunProgress {
 public:
  void Step(int trials_done) override { calls.push_back(trials_done); }
  std::vector<int> calls;
};

class Cancel : public RunProgress {
 public:
  explicit Cancel(int at_call) : at_call_(at_call) {}
  void Step(int) override {
    if (++calls_ == at_call_) throw Exception(QStringLiteral("Расчёт прерван"));
  }

 private:
  int at_call_;
  int calls_ = 0;
};

struct Results {
  double Tc, Tmin, Tmax, Trep, Kr;
  std::uint32_t state;
  std::vector<double> times;
  bool operator==(const Results&) const = default;
};

class RunProgressTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    SelectTopology(true);
    probe.exp_repair() = true;
  }
  Results RunSeeded(int ntests) {
    random_source.seed(3);
    Run(0, 8, ntests);
    return {probe.Tc(),
            probe.Tmin(),
            probe.Tmax(),
            probe.Trep(),
            probe.Kr(),
            random_source.state(),
            {probe.trial_times(), probe.trial_times() + ntests}};
  }
};

// The golden case ExtendedRestorationOn: 6000 trials, 47,253 steps.
TEST_F(RunProgressTest, IsToldEvery4096StepsAndChangesNoResult) {
  const Results alone = RunSeeded(6000);
  Recorder recorder;
  probe.run_progress() = &recorder;

  EXPECT_EQ(RunSeeded(6000), alone);

  ASSERT_EQ(recorder.calls.size(), 47253u / 4096);
  EXPECT_TRUE(std::is_sorted(recorder.calls.begin(), recorder.calls.end()));
  EXPECT_GT(recorder.calls.front(), 0);
  EXPECT_LT(recorder.calls.back(), 6000);
}

// Without restoration every step cuts an element, so most stops leave a trial's
// damaged matrix and table behind.
TEST_F(RunProgressTest, AThrowingListenerEndsTheRunAndTheNextRunIsAsAlone) {
  probe.exp_repair() = false;
  const Results alone = RunSeeded(6000);
  int damaged = 0;
  for (const int at_call : {1, 2, 3, 4}) {
    Cancel cancel(at_call);
    probe.run_progress() = &cancel;
    random_source.seed(3);
    EnumerateIntact(0, 8);
    EXPECT_THROW(calc.Simulate(0, 8, 6000), Exception);
    damaged += probe.work_matrix() != connectivity && probe.paths() != probe.saved_paths();

    probe.run_progress() = nullptr;
    EXPECT_EQ(RunSeeded(6000), alone) << "after a stop at call " << at_call;
    EXPECT_EQ(probe.paths(), probe.saved_paths());
    EXPECT_EQ(probe.work_matrix(), connectivity);
  }
  EXPECT_GT(damaged, 0) << "stops inside a trial";
}

}  // namespace
