// Availability with repair: every exact figure (diagram built, steady values, ω, each
// element's share, the curves) and the simulation beside it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "calc/availability.h"
#include "calc/availability_simulation.h"

namespace {

constexpr double kRepair = 0.001;

ConnMatrix Complete() {
  ConnMatrix m = {};
  for (int a = 0; a < kNodeCount; ++a)
    for (int b = 0; b < kNodeCount; ++b) m[a][b] = a != b;
  return m;
}

void ExactFigures(benchmark::State& state, const ConnMatrix& matrix, int start, int end) {
  ReachDiagram d;
  AvailabilityFigures out;
  std::vector<double> mu;
  for (auto _ : state) {
    d.BuildPair(matrix, start, end, node_rates, link_rate);
    mu.assign(d.element_count(), kRepair);
    ComputeAvailability(d, mu.data(), out);
    benchmark::DoNotOptimize(out.frequency);
  }
}

// The default setting: horizon 100 mean element lifetimes, warm-up the exact settling
// time, `runs` replications.
AvailabilitySimulationSettings Defaults(const ReachDiagram& d, const AvailabilityFigures& f,
                                        int runs) {
  double mean_lambda = 0;
  for (const FailureItem& e : d.elements()) mean_lambda += e.rate / d.element_count();
  AvailabilitySimulationSettings s;
  s.horizon = 100 / mean_lambda;
  s.warm_up = std::min(f.settle_time, s.horizon / 2);
  s.runs = runs;
  s.probe_times = f.t;
  return s;
}

void Simulate(benchmark::State& state) {
  ReachDiagram d;
  d.BuildPair(topology_extended, 0, 8, node_rates, link_rate);
  std::vector<double> mu(d.element_count(), kRepair);
  AvailabilityFigures f;
  ComputeAvailability(d, mu.data(), f);
  AvailabilitySimulationSettings s = Defaults(d, f, static_cast<int>(state.range(0)));
  AvailabilityEstimate e;
  for (auto _ : state) {
    s.seed++;
    SimulateAvailability(d, mu.data(), s, {}, e);
    benchmark::DoNotOptimize(e.mean);
  }
  // Arg(1): the cost of one replication.
}

// How often the 95 % interval of the default simulation covers the exact A, over 200
// seeds; printed once.
void Coverage(benchmark::State& state) {
  ReachDiagram d;
  d.BuildPair(topology_extended, 0, 8, node_rates, link_rate);
  std::vector<double> mu(d.element_count(), kRepair);
  AvailabilityFigures f;
  ComputeAvailability(d, mu.data(), f);
  AvailabilitySimulationSettings s = Defaults(d, f, 200);
  AvailabilityEstimate e;
  for (auto _ : state) {
    int covered = 0;
    for (int seed = 1; seed <= 200; ++seed) {
      s.seed = static_cast<std::uint64_t>(seed);
      SimulateAvailability(d, mu.data(), s, {}, e);
      covered += std::abs(e.mean - f.availability) <= e.half_width;
    }
    state.counters["covered_of_200"] = covered;
  }
}

}  // namespace

// The figures alone on a diagram built once (the complete graph's build is most of its cost).
void FiguresOnly(benchmark::State& state, const ConnMatrix& matrix, int start, int end) {
  ReachDiagram d;
  d.BuildPair(matrix, start, end, node_rates, link_rate);
  std::vector<double> mu(d.element_count(), kRepair);
  AvailabilityFigures out;
  for (auto _ : state) {
    ComputeAvailability(d, mu.data(), out);
    benchmark::DoNotOptimize(out.frequency);
  }
}

BENCHMARK_CAPTURE(FiguresOnly, extended_0_8, topology_extended, 0, 8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FiguresOnly, complete_0_9, Complete(), 0, 9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExactFigures, extended_0_8, topology_extended, 0, 8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExactFigures, complete_0_9, Complete(), 0, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(Simulate)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(Coverage)->Iterations(1)->Unit(benchmark::kSecond);
