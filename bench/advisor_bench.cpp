// The advisor on the built-in tree 0 -> 8: every single candidate link (36) with every
// measure, every pair of them (630), and the elements table.
#include <benchmark/benchmark.h>

#include "calc/advisor.h"

namespace {

AdvisorInput Tree() {
  AdvisorInput input;
  input.matrix = topology_base;
  for (int n = 0; n < kNodeCount; ++n) input.rates[n] = node_rates[n];
  input.link_rate = link_rate;
  input.start = 0;
  input.end = 8;
  // Comes last because MeasureNetwork reads the fields set above; t_star is the first figure
  // measured on the unchanged tree.
  input.t_star = MeasureNetwork(input, input.matrix)[0];
  return input;
}

// Ten nodes make 45 pairs and the tree already links 9 of them, which leaves 36 candidates;
// measuring and ranking them are both timed.
void AdvisorLinksTree(benchmark::State& state) {
  const AdvisorInput input = Tree();
  for (auto _ : state) {
    const AdvisorLinks links = MeasureLinks(input);
    benchmark::DoNotOptimize(RankLinks(links, AdvisorMeasure::kMttf).rows.data());
  }
}
BENCHMARK(AdvisorLinksTree)->Unit(benchmark::kMillisecond);

void AdvisorLinkPairsTree(benchmark::State& state) {
  const AdvisorInput input = Tree();
  // Measured once outside the loop, so the time covers just the 36 * 35 / 2 = 630 pairs and their
  // ranking.
  const AdvisorLinks links = MeasureLinks(input);
  for (auto _ : state) {
    const std::vector<CandidatePair> pairs = MeasureLinkPairs(input, links);
    benchmark::DoNotOptimize(RankLinkPairs(links, pairs, AdvisorMeasure::kMttf).rows.data());
  }
}
BENCHMARK(AdvisorLinkPairsTree)->Unit(benchmark::kMillisecond);

void AdvisorElementsTree(benchmark::State& state) {
  // Built before the loop, so the MeasureNetwork call inside Tree is not timed.
  const AdvisorInput input = Tree();
  for (auto _ : state) {
    const AdvisorElements elements = MeasureElements(input);
    benchmark::DoNotOptimize(RankElements(elements, AdvisorMeasure::kMttf).rows.data());
  }
}
BENCHMARK(AdvisorElementsTree)->Unit(benchmark::kMillisecond);

}  // namespace
