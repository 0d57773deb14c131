/*
 * Repeats the trials of a calculation on bit masks and counts their steps. RunDrawsOnly first
 * clears the calculation's marks through the probe and lists the elements that can fail. Each
 * trial then draws times and failures until Connected finds start and end parted. The draws come
 * from a copy of the global random source that is written back at the end, so both the number and
 * the order of draws decide final_state.
 */
#include "bench/draws_only.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>

#include "calc/trials.h"
#include "platform/crt.h"
#include "tests/support/calc_probe.h"

namespace {

using Adjacency = std::array<unsigned, kNodeCount>;

Adjacency Masks(const ConnMatrix& matrix) {
  Adjacency adjacent = {};
  for (int u = 0; u < kNodeCount; ++u)
    for (int v = 0; v < kNodeCount; ++v) adjacent[u] |= unsigned{matrix[u][v] == 1} << v;
  return adjacent;
}

// Spreads out from start, expanding only the nodes new in the last round, so loops in the network
// cannot keep it going. With links 0-1 and 1-2, reached goes 001, 011, 111.
bool Connected(const Adjacency& adjacent, int start, int end) {
  if (start == end) return false;  // the enumeration records no path then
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
  const Adjacency intact_adjacent = Masks(connectivity);
  const bool intact = probe.saved_paths()[0][0] != -1;
  const bool exp_repair = probe.exp_repair();
  const double repair_scale = -1 / probe.repair_speed();
  RandomSource source = random_source;
  const auto draw = [&source] { return source.next(); };
  FailureItem trial_items[kMaxFailureItems];
  double checksum = 0;
  for (int i = 0; i < ntests; ++i) {
    Adjacency adjacent = intact_adjacent;
    std::copy(items, items + item_count, trial_items);
    double lambda = lambda_sum;
    double scale = -1 / lambda;
    double T = 0;
    // Without an intact path a trial draws nothing and adds 0 to the sum.
    for (bool left = intact; left;) {
      double tf = 0;
      do {
        tf = DrawLog(draw()) * scale;
      } while (tf >= 1e10);
      const double tr = DrawLog(draw()) * repair_scale;
      // A restoration time below tf cancels the failure: the time still counts, but no element is
      // lost.
      if (!exp_repair || tr >= tf) {
        const double draw_scale = kDrawScale * lambda;
        int k = 0;
        // Each item tried costs one draw, and the walk wraps round until one is accepted.
        while (!(draw_scale * draw() <= trial_items[k].rate))
          if (++k == item_count) k = 0;
        FailureItem& chosen = trial_items[k];
        if (chosen.kind == kNodeItem) {
          adjacent[chosen.node] = 0;
          for (unsigned& row : adjacent) row &= ~(1u << chosen.node);
        } else {
          adjacent[chosen.node] &= ~(1u << chosen.node2);
          adjacent[chosen.node2] &= ~(1u << chosen.node);
        }
        // The total must drop with the item's rate, since the next time and the next choice are
        // both scaled by it.
        lambda = lambda - chosen.rate;
        scale = -1 / lambda;
        chosen.rate = 0;
      }
      left = Connected(adjacent, jstart, jend);
      T = tf + T;
      ++result.steps;
    }
    checksum = T + checksum;
  }
  benchmark::DoNotOptimize(checksum);
  random_source = source;
  result.final_state = source.state();
  return result;
}
