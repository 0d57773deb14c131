// The steady-state availability with repair beyond one pair: for every ordered pair of
// distinct nodes, each pair on its own diagram, with its average and its weakest pair.
#pragma once

#include <vector>

#include "calc/reach_diagram.h"
#include "model/repair_intensities.h"

// The repair intensity in effect for an element.
double RepairOfElement(const RepairIntensities& repair, const FailureItem& element);
// mu[i] for element i of d.
void ElementRepairs(const ReachDiagram& d, const RepairIntensities& repair,
                    std::vector<double>& mu);

// The diagrams of the 90 ordered pairs; when every entry equal to 1 has its mirror, the
// pair b -> a shares the diagram of a -> b.
class PairDiagrams {
 public:
  void Build(const ConnMatrix& matrix, const double (&rates)[kNodeCount], double link_intensity,
             const KeepGoing& keep_going = {});
  const ReachDiagram& Of(int start, int end) const { return diagrams_[index_[start][end]]; }
  // To change an element's intensity (ReachDiagram::SetRate); b -> a may share it.
  ReachDiagram& Of(int start, int end) { return diagrams_[index_[start][end]]; }

 private:
  std::vector<ReachDiagram> diagrams_;
  int index_[kNodeCount][kNodeCount] = {};
};

struct PairsAvailability {
  // [start][end]; the diagonal unused. 0 and 1 for a pair that no walk joins.
  double availability[kNodeCount][kNodeCount] = {};
  double unavailability[kNodeCount][kNodeCount] = {};  // computed directly, not 1 − A
  double mean_availability = 0;                        // over the 90 ordered pairs
  double mean_unavailability = 0;
  int weakest_start = 0;  // the lowest availability, then the highest unavailability
  int weakest_end = 1;
};

void ComputePairsAvailability(const PairDiagrams& diagrams, const RepairIntensities& repair,
                              PairsAvailability& out);
