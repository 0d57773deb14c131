// The proportional element choice against the exact means: 1000 runs of 6000 trials on
// the extended network 0 -> 8 from the random states 1 .. 1000; the counters give how
// many runs' 95 % interval covers the exact mean (950 expected, 935 to 965 wanted).
//   velmarin_bench --benchmark_filter=Coverage
#include <benchmark/benchmark.h>

#include "tests/support/choice_coverage.h"

namespace {

void BM_Coverage(benchmark::State& state, ElementChoice choice, bool exp_repair) {
  SelectTopology(true);
  Coverage coverage;
  for (auto _ : state) coverage = CountCoverage(choice, exp_repair, 1, 1000, 6000);
  state.counters["covered"] = coverage.covered;
  state.counters["runs"] = coverage.runs;
  SelectTopology(false);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Coverage, ProportionalRestorationOff, ElementChoice::kProportional, false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Coverage, ProportionalRestorationOn, ElementChoice::kProportional, true)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Coverage, ListRestorationOff, ElementChoice::kList, false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Coverage, ListRestorationOn, ElementChoice::kList, true)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
