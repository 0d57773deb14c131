// The analysis window's whole calculation, without the window, on the built-in
// networks and on the largest networks a run accepts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "calc/network_analysis.h"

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

BENCHMARK(BM_AnalyseTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseExtended)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseFullTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseFortyFiveItems)->Unit(benchmark::kMillisecond);

}  // namespace
