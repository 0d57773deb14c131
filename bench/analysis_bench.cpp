// The analysis window's whole calculation, without the window, on the built-in
// networks and on the largest networks a run accepts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "calc/all_pairs.h"
#include "calc/network_analysis.h"
#include "calc/reach_diagram.h"
#include "calc/terminal_analysis.h"
#include "tests/support/dense_mixed_networks.h"

namespace {

AnalysisInput Input(const ConnMatrix& matrix, int start, int end, double repair_speed) {
  AnalysisInput input;
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c) input.matrix[r][c] = matrix[r][c];
  for (int n = 0; n < kNodeCount; ++n) input.rates[n] = node_rates[n];
  input.link_rate = link_rate;
  input.start = start;
  input.end = end;
  input.repair_speed = repair_speed;
  return input;
}

AnalysisInput Links(std::initializer_list<std::pair<int, int>> links, int start, int end) {
  ConnMatrix m = {};
  for (const auto& [a, b] : links) m[a][b] = m[b][a] = 1;
  return Input(m, start, end, 0.001);
}

// 144 paths exactly between 0 and 9, 31 items.
AnalysisInput FullTable() {
  return Links(
      {{0, 1}, {0, 9}, {1, 2}, {1, 3}, {1, 6}, {1, 8}, {1, 9}, {2, 3}, {2, 7}, {2, 8}, {2, 9},
       {3, 4}, {3, 7}, {3, 8}, {4, 5}, {4, 6}, {4, 8}, {5, 6}, {5, 7}, {5, 9}, {7, 9}},
      0, 9);
}

// 45 items: all ten nodes and 35 links below the diagonal (none from 9 but 9-1, none to 0 from 7 or
// 8); the one-way steps 0 -> 8 and 1 -> 9 above it give 64 paths 0, 8, (downward through 7..2),
// 1, 9.
AnalysisInput FortyFiveItems() {
  ConnMatrix m = {};
  for (int j = 1; j < kNodeCount; ++j)
    for (int k = 0; k < j; ++k) m[j][k] = 1;
  for (int k = 0; k < kNodeCount - 1; ++k)
    if (k != 1) m[9][k] = 0;
  m[8][0] = 0;
  m[7][0] = 0;
  m[0][8] = 1;
  m[1][9] = 1;
  return Input(m, 0, 9, 0.001);
}

AnalysisInput Complete() {
  ConnMatrix m;
  for (auto& row : m) row.fill(1);
  return Input(m, 0, 9, 0.001);
}

// The extended network with nodes 0, 1 and 8 at 1e-150, the others at 0.05 and links
// that never fail: a spread of 148 decades.
AnalysisInput Spread() {
  AnalysisInput input = Input(topology_extended, 0, 8, 0.001);
  for (int n = 0; n < kNodeCount; ++n) input.rates[n] = n == 0 || n == 1 || n == 8 ? 1e-150 : 0.05;
  input.link_rate = 0;
  return input;
}

void Analyse(benchmark::State& state, const AnalysisInput& input) {
  NetworkAnalysis out;
  for (auto _ : state) {
    AnalyseNetwork(input, {}, out);
    benchmark::DoNotOptimize(out.mttf_repair);
  }
  state.counters["paths"] = out.path_count;
  state.counters["items"] = out.item_count;
  state.counters["diagram"] = out.diagram_size;
}

void BM_AnalyseTree(benchmark::State& state) {
  Analyse(state, Input(topology_base, 0, 8, 0.001));
}
void BM_AnalyseExtended(benchmark::State& state) {
  Analyse(state, Input(topology_extended, 0, 8, 0.001));
}
void BM_AnalyseFullTable(benchmark::State& state) {
  Analyse(state, FullTable());
}
void BM_AnalyseFortyFiveItems(benchmark::State& state) {
  Analyse(state, FortyFiveItems());
}

void BM_AnalyseComplete(benchmark::State& state) {
  Analyse(state, Complete());
}
void BM_AnalyseCompleteNoRestoration(benchmark::State& state) {
  AnalysisInput input = Complete();
  input.repair_speed = 0;
  Analyse(state, input);
}
void BM_AnalyseSpread(benchmark::State& state) {
  Analyse(state, Spread());
}

// The states before the merge and the build's peak bytes as counters.
void BuildCounters(benchmark::State& state, const ReachDiagram& d) {
  state.counters["diagram"] = d.size();
  state.counters["states"] = static_cast<double>(d.build_cost().states);
  state.counters["MiB"] = static_cast<double>(d.build_cost().bytes) / (1 << 20);
}
// The engine alone: the diagram of the complete graph for a pair and for all ten nodes.
void BM_BuildCompletePair(benchmark::State& state) {
  const AnalysisInput in = Complete();
  ReachDiagram d;
  for (auto _ : state) {
    d.BuildPair(in.matrix, 0, 9, in.rates, in.link_rate);
    benchmark::DoNotOptimize(d.size());
  }
  BuildCounters(state, d);
}
void BM_BuildCompleteTerminals(benchmark::State& state) {
  const AnalysisInput in = Complete();
  ReachDiagram d;
  for (auto _ : state) {
    d.BuildTerminals(in.matrix, 0, 0x3FF, in.rates, in.link_rate);
    benchmark::DoNotOptimize(d.size());
  }
  BuildCounters(state, d);
}

void BuildWorst(benchmark::State& state, const ConnMatrix& m, int start, int end) {
  const AnalysisInput in = Input(m, start, end, 0.001);
  ReachDiagram d;
  for (auto _ : state) {
    if (end < 0)
      d.BuildTerminals(in.matrix, start, 0x3FF, in.rates, in.link_rate);
    else
      d.BuildPair(in.matrix, start, end, in.rates, in.link_rate);
    benchmark::DoNotOptimize(d.size());
  }
  BuildCounters(state, d);
}
void BM_BuildWorstMixedTerminals(benchmark::State& state) {
  BuildWorst(state, kMixedTerminals, 9, -1);
}
void BM_BuildWorstMixedPair(benchmark::State& state) {
  BuildWorst(state, kMixedPair, 9, 7);
}
void BM_BuildWorstMixedPairWide(benchmark::State& state) {
  BuildWorst(state, kMixedPairWide, 8, 0);
}

// The whole figures of the worst of them: the pair's, and the terminals tab's.
void BM_AnalyseWorstMixedPair(benchmark::State& state) {
  Analyse(state, Input(kMixedPair, 9, 7, 0.001));
}
void BM_TerminalsWorstMixed(benchmark::State& state) {
  const AnalysisInput in = Input(kMixedTerminals, 9, 0, 0.001);
  TerminalAnalysis out;
  for (auto _ : state) {
    AnalyseTerminals(in, 0x3FF, 1000, {}, out);
    benchmark::DoNotOptimize(out.mttf);
  }
  state.counters["diagram"] = out.diagram_size;
}

// The terminals tab for all ten nodes of the complete graph at t* = 1000 h.
void BM_TerminalsComplete(benchmark::State& state) {
  const AnalysisInput in = Complete();
  TerminalAnalysis out;
  for (auto _ : state) {
    AnalyseTerminals(in, 0x3FF, 1000, {}, out);
    benchmark::DoNotOptimize(out.mttf);
  }
  state.counters["diagram"] = out.diagram_size;
}

// Every ordered pair, both figures, at t* = 1000 h.
void AllPairsOf(benchmark::State& state, const AnalysisInput& input) {
  AllPairs out;
  for (auto _ : state) {
    AnalyseAllPairs(input, 1000, {}, out);
    benchmark::DoNotOptimize(out.mean_mttf);
  }
}
void BM_AllPairsExtended(benchmark::State& state) {
  AllPairsOf(state, Input(topology_extended, 0, 8, 0.001));
}
void BM_AllPairsComplete(benchmark::State& state) {
  AllPairsOf(state, Complete());
}

BENCHMARK(BM_AnalyseTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseExtended)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseFullTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseFortyFiveItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseSpread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseComplete)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AnalyseCompleteNoRestoration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllPairsExtended)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_AllPairsComplete)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_TerminalsComplete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildCompletePair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildCompleteTerminals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildWorstMixedTerminals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildWorstMixedPair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildWorstMixedPairWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseWorstMixedPair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalsWorstMixed)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
