// Availability with repair: every exact figure (diagram built, steady values, ω, each
// element's share, the curves) for the pair, for terminals and over all pairs, and the
// simulation beside it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "calc/availability.h"
#include "calc/availability_pairs.h"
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

// The tab's scope "Терминалы": the diagram of the terminals built, then every figure.
void TerminalFigures(benchmark::State& state, const ConnMatrix& matrix, NodeSet terminals) {
  ReachDiagram d;
  AvailabilityFigures out;
  std::vector<double> mu;
  for (auto _ : state) {
    d.BuildTerminals(matrix, 0, terminals, node_rates, link_rate);
    mu.assign(d.element_count(), kRepair);
    ComputeAvailability(d, mu.data(), out);
    benchmark::DoNotOptimize(out.frequency);
  }
}

// The tab's scope "Все пары": every pair's steady availability, then the weakest pair's
// diagram and every figure of it.
void AllPairsFigures(benchmark::State& state, const ConnMatrix& matrix) {
  NetworkElements every;
  RepairIntensities repair;
  repair.all = kRepair;
  PairsAvailability pairs;
  AvailabilityFigures out;
  ReachDiagram weakest;
  std::vector<double> mu;
  for (auto _ : state) {
    AllElements(matrix, node_rates, link_rate, every);
    ComputePairsAvailability(every, repair, pairs);
    weakest.BuildPair(matrix, pairs.weakest_start, pairs.weakest_end, node_rates, link_rate);
    ElementRepairs(weakest, repair, mu);
    ComputeAvailability(weakest, mu.data(), out);
    benchmark::DoNotOptimize(out.frequency);
  }
}

// A changed repair intensity over all pairs: the steady availability of every pair.
void AllPairsAgain(benchmark::State& state, const ConnMatrix& matrix) {
  NetworkElements every;
  AllElements(matrix, node_rates, link_rate, every);
  RepairIntensities repair;
  PairsAvailability pairs;
  for (auto _ : state) {
    repair.all = repair.all == kRepair ? 2 * kRepair : kRepair;
    ComputePairsAvailability(every, repair, pairs);
    benchmark::DoNotOptimize(pairs.mean_availability);
  }
}

constexpr NodeSet kTerminals038 = (1u << 0) | (1u << 3) | (1u << 8);
constexpr NodeSet kEveryNode = (1u << kNodeCount) - 1;

BENCHMARK_CAPTURE(TerminalFigures, extended_0_3_8, topology_extended, kTerminals038)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TerminalFigures, extended_all, topology_extended, kEveryNode)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TerminalFigures, complete_0_3_8, Complete(), kTerminals038)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TerminalFigures, complete_all, Complete(), kEveryNode)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AllPairsFigures, extended, topology_extended)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AllPairsFigures, complete, Complete())
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AllPairsAgain, extended, topology_extended)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AllPairsAgain, complete, Complete())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FiguresOnly, extended_0_8, topology_extended, 0, 8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FiguresOnly, complete_0_9, Complete(), 0, 9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExactFigures, extended_0_8, topology_extended, 0, 8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExactFigures, complete_0_9, Complete(), 0, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(Simulate)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(Coverage)->Iterations(1)->Unit(benchmark::kSecond);
