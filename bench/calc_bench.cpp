// A whole run of trials, with its enumerations, for the built-in networks; beside it
// the same draws and failure walk alone, the part of a run no enumeration can save.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/draws_only.h"
#include "platform/crt.h"
#include "tests/support/calc_probe.h"

namespace {

// One seed for the full runs and the draws-only loop, so both start on the same sequence and the
// step count stays constant between iterations.
constexpr std::uint32_t kSeed = 4;

struct Config {
  bool extended;
  bool exp_repair;
  int ntests;
};

constexpr Config kTreeDefaults{false, false, 6000};
constexpr Config kExtendedRestorationOff{true, false, 6000};
constexpr Config kExtendedRestorationOn{true, true, 6000};
constexpr Config kExtendedLargest{true, true, kMaxTrials};

// What the Calculate command does before the trials: enumerate and keep a copy.
void EnumerateIntact(Calculation& calc) {
  CalculationProbe probe(calc);
  calc.FindPaths(0, 8, connectivity, 1);
  probe.saved_paths() = probe.paths();
}

// The topology has to be selected before EnumerateIntact, which passes connectivity to FindPaths.
// The selection outlives the benchmark, so the callers end with SelectTopology(false).
void Prepare(Calculation& calc, const Config& config) {
  SelectTopology(config.extended);
  CalculationProbe probe(calc);
  probe.exp_repair() = config.exp_repair;
  probe.repair_speed() = 0.001;
  EnumerateIntact(calc);
}

void ReportSteps(benchmark::State& state, long long steps) {
  state.counters["steps"] = static_cast<double>(steps);
  // The rate is steps * iterations / time, and kInvert turns it into seconds per step: 1000 steps
  // over 10 iterations in 0.5 s make 20000 steps a second, reported as 0.00005 s.
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_Simulate(benchmark::State& state, Config config) {
  Calculation calc;
  Prepare(calc, config);
  random_source.seed(kSeed);
  const DrawsOnlyResult draws = RunDrawsOnly(calc, 0, 8, config.ntests);
  random_source.seed(kSeed);
  calc.Simulate(0, 8, config.ntests);
  // Both loops started from kSeed, so different end states mean they did not take the same draws
  // and the step count would not describe this run. SkipWithError does not return: the timed loop
  // is then passed over, and the topology is still restored at the end.
  if (random_source.state() != draws.final_state)
    state.SkipWithError("the draws-only loop does not make the run's draws");

  for (auto _ : state) {
    random_source.seed(kSeed);
    // Repeated before each Simulate, so the enumeration of the intact network counts in the
    // measured time.
    EnumerateIntact(calc);
    calc.Simulate(0, 8, config.ntests);
  }
  ReportSteps(state, draws.steps);
  SelectTopology(false);
}

// A listener that does nothing: what listening to a run's progress costs.
class IgnoreProgress : public RunProgress {
 public:
  void Step(int trials_done) override { benchmark::DoNotOptimize(trials_done); }
};

void BM_SimulateListened(benchmark::State& state, Config config) {
  Calculation calc;
  Prepare(calc, config);
  IgnoreProgress progress;
  // calc keeps a bare pointer, so progress has to live through the Simulate calls below.
  CalculationProbe(calc).run_progress() = &progress;
  for (auto _ : state) {
    random_source.seed(kSeed);
    EnumerateIntact(calc);
    calc.Simulate(0, 8, config.ntests);
  }
  SelectTopology(false);
}

void BM_DrawsOnly(benchmark::State& state, Config config) {
  Calculation calc;
  Prepare(calc, config);
  long long steps = 0;
  for (auto _ : state) {
    random_source.seed(kSeed);
    // Overwriting is enough, since reseeding makes the count the same in each iteration.
    steps = RunDrawsOnly(calc, 0, 8, config.ntests).steps;
  }
  ReportSteps(state, steps);
  SelectTopology(false);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Simulate, TreeDefaults, kTreeDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Simulate, ExtendedRestorationOff, kExtendedRestorationOff)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Simulate, ExtendedRestorationOn, kExtendedRestorationOn)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Simulate, ExtendedLargest, kExtendedLargest)->Unit(benchmark::kMillisecond);
// Same config as the BM_Simulate entry just above, so the difference between the two times is the
// cost of listening.
BENCHMARK_CAPTURE(BM_SimulateListened, ExtendedLargest, kExtendedLargest)
    ->Unit(benchmark::kMillisecond);
// These repeat the four BM_Simulate configs, so each time can be set against the full run of the
// same name.
BENCHMARK_CAPTURE(BM_DrawsOnly, TreeDefaults, kTreeDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawsOnly, ExtendedRestorationOff, kExtendedRestorationOff)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawsOnly, ExtendedRestorationOn, kExtendedRestorationOn)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawsOnly, ExtendedLargest, kExtendedLargest)->Unit(benchmark::kMillisecond);
