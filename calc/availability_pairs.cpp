/*
 * Fills the all-pairs availability tables with one batched pass over the node sets per start node.
 * Batch lane 0 carries the steady-state probabilities and lane 1 the network with every element
 * up, which serves only to tell whether a pair is joined at all. A second pass, once the tables
 * are complete, takes the averages and the weakest pair.
 */
#include "calc/availability_pairs.h"

#include "calc/availability.h"
#include "calc/reach_sets.h"

double RepairOfElement(const RepairIntensities& repair, const FailureItem& element) {
  return element.kind == kNodeItem ? repair.Node(element.node)
                                   : repair.Link(element.node, element.node2);
}

void ElementRepairs(const ReachDiagram& d, const RepairIntensities& repair,
                    std::vector<double>& mu) {
  // The spare zero slot keeps the vector non-empty when the diagram has no elements.
  mu.assign(static_cast<size_t>(d.element_count()) + 1, 0);
  for (int e = 0; e < d.element_count(); ++e) mu[e] = RepairOfElement(repair, d.elements()[e]);
}

void ComputePairsAvailability(const NetworkElements& every, const RepairIntensities& repair,
                              PairsAvailability& out) {
  out = PairsAvailability();
  constexpr int kPairs = kNodeCount * (kNodeCount - 1);
  constexpr int kB = ReachSets::kBatch;
  double up[kMaxElements][kB] = {};
  double down[kMaxElements][kB] = {};
  for (std::size_t e = 0; e < every.elements.size(); ++e) {
    const FailureItem& element = every.elements[e];
    SteadyElement(element.rate, RepairOfElement(repair, element), up[e][0], down[e][0]);
    // down[e][1] stays 0 from the initialiser, as do the unused lanes.
    up[e][1] = 1;  // every element up: whether any walk joins a pair
  }
  // Every step with its mirror: a pair and its reverse are joined alike, computed once.
  bool mirrored = true;
  for (int u = 0; u < kNodeCount; ++u)
    for (int v = 0; v < u; ++v)
      mirrored = mirrored && (every.step[u][v] == kNoStep) == (every.step[v][u] == kNoStep);
  const ReachSets sets(every);
  double reach[kNodeCount][kB];
  double miss[kNodeCount][kB];
  for (int s = 0; s < kNodeCount; ++s) {
    sets.Reach(s, up, down, reach, miss);
    for (int e = 0; e < kNodeCount; ++e) {
      // For e < s row e is already filled, so [3][1] copies [1][3].
      const bool mirror = mirrored && e < s;
      const bool joined = reach[e][1] > 0;
      out.availability[s][e] = mirror ? out.availability[e][s] : joined ? reach[e][0] : 0;
      out.unavailability[s][e] = mirror ? out.unavailability[e][s] : joined ? miss[e][0] : 1;
    }
  }
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      if (s == e) continue;
      const double a = out.availability[s][e];
      const double u = out.unavailability[s][e];
      out.mean_availability += a / kPairs;
      out.mean_unavailability += u / kPairs;
      // Starts from the pair (0, 1) set by the reset of out; on a full tie the earlier pair stays.
      const int ws = out.weakest_start, we = out.weakest_end;
      if (a < out.availability[ws][we] ||
          (a == out.availability[ws][we] && u > out.unavailability[ws][we])) {
        out.weakest_start = s;
        out.weakest_end = e;
      }
    }
}
