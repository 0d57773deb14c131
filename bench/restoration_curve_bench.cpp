// The analysis chart's curves with the exact curve under restoration, on the built-in
// networks from 0 to 8 at the slowest, the default and the fastest restoration.
#include <benchmark/benchmark.h>

#include "calc/restoration_curve.h"

namespace {

void BM_RestorationCurves(benchmark::State& state) {
  AnalysisInput input;
  input.matrix = state.range(0) ? topology_extended : topology_base;
  for (int n = 0; n < kNodeCount; ++n) input.rates[n] = node_rates[n];
  input.link_rate = link_rate;
  input.end = 8;
  input.repair_speed = static_cast<double>(state.range(1)) * 1e-4;
  AnalysisCurves curves;
  for (auto _ : state) {
    ComputeAnalysisCurves(input, true, 0, {}, curves);
    benchmark::DoNotOptimize(curves.restored.data());
  }
}
BENCHMARK(BM_RestorationCurves)
    ->ArgNames({"extended", "mu_e4"})
    ->Args({0, 10})
    ->Args({1, 1})
    ->Args({1, 10})
    ->Args({1, 50})
    ->Unit(benchmark::kMillisecond);

}  // namespace
