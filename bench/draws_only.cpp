#include "bench/draws_only.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>

#include "calc/trials.h"
#include "platform/crt.h"
#include "tests/support/calc_probe.h"

namespace {

bool Connected(const ConnMatrix& matrix, int start, int end) {
  if (start == end) return false;  // the enumeration records no path then
  unsigned adjacent[kNodeCount] = {};
  for (int u = 0; u < kNodeCount; ++u)
    for (int v = 0; v < kNodeCount; ++v) adjacent[u] |= unsigned{matrix[u][v] == 1} << v;
  unsigned reached = 1u << start;
  for (unsigned frontier = reached; frontier != 0;) {
    unsigned next = 0;
    for (unsigned bits = frontier; bits != 0; bits &= bits - 1)
      next |= adjacent[std::countr_zero(bits)];
    frontier = next & ~reached;
    reached |= frontier;
  }
  return (reached >> end & 1u) != 0;
}

}  // namespace

DrawsOnlyResult RunDrawsOnly(Calculation& calc, int jstart, int jend, int ntests) {
  CalculationProbe probe(calc);
  std::fill(std::begin(probe.node_listed()), std::end(probe.node_listed()), 0);
  std::fill(&probe.link_listed()[0][0], &probe.link_listed()[0][0] + kNodeCount * kNodeCount, 0);
  probe.paths() = probe.saved_paths();
  FailureItem items[kMaxFailureItems] = {};
  int link_count = 0;
  const int item_count = calc.ListFailureItems(link_count, items);
  double lambda_sum = link_count * link_rate;
  for (int n = 0; n < kNodeCount; ++n)
    if (probe.node_listed()[n] == 1) lambda_sum = node_rates[n] + lambda_sum;

  DrawsOnlyResult result;
  ConnMatrix matrix;
  FailureItem trial_items[kMaxFailureItems];
  const bool intact = probe.saved_paths()[0][0] != -1;
  double checksum = 0;
  for (int i = 0; i < ntests; ++i) {
    matrix = connectivity;
    std::copy(items, items + item_count, trial_items);
    double lambda_cur = lambda_sum;
    double T = 0;
    for (bool left = intact; left;) {
      double tf = 0;
      do {
        tf = ExponentialTime(random_source.next(), lambda_cur);
      } while (tf >= 1e10);
      const double tr = ExponentialTime(random_source.next(), probe.repair_speed());
      if (!probe.exp_repair() || tr >= tf)
        calc.FailRandomItem(matrix, trial_items, lambda_cur, item_count);
      left = Connected(matrix, jstart, jend);
      T = tf + T;
      ++result.steps;
    }
    checksum = T + checksum;
  }
  benchmark::DoNotOptimize(checksum);
  result.final_state = random_source.state();
  return result;
}
