// The command line's run (the trials, the curve and the texts) and a sweep of 100 such
// runs in one process, on the extended network 0 -> 8 at 6000 trials.
#include <benchmark/benchmark.h>

#include <cmath>

#include "cli/run_command.h"

namespace {

RunSettings Extended() {
  SelectTopology(true);
  RunSettings s;
  s.parameters = {0, 8, 6000, 20, false, 0.001, std::nullopt, ElementChoice::kList};
  s.seed = 4;
  return s;
}

void BM_CommandRun(benchmark::State& state) {
  const RunSettings s = Extended();
  for (auto _ : state) benchmark::DoNotOptimize(RunNetwork(s));
  SelectTopology(false);
}

// link_intensity from 1e-7 to 1e-5, 100 points on a log scale, as `sweep` forms them.
void BM_Sweep100(benchmark::State& state) {
  const RunSettings s = Extended();
  const double saved = link_rate;
  for (auto _ : state)
    for (int k = 0; k < 100; ++k) {
      link_rate = 1e-7 * std::pow(100.0, k / 99.0);
      benchmark::DoNotOptimize(RunNetwork(s));
    }
  link_rate = saved;
  SelectTopology(false);
}

}  // namespace

BENCHMARK(BM_CommandRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sweep100)->Unit(benchmark::kMillisecond);
