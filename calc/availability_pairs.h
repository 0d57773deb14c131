// The steady-state availability with repair beyond one pair: for every ordered pair of
// distinct nodes, with its average and its weakest pair.
#pragma once

#include <vector>

#include "calc/reach_diagram.h"
#include "model/repair_intensities.h"

// The repair intensity in effect for an element.
double RepairOfElement(const RepairIntensities& repair, const FailureItem& element);
// mu[i] for element i of d.
void ElementRepairs(const ReachDiagram& d, const RepairIntensities& repair,
                    std::vector<double>& mu);

struct PairsAvailability {
  // [start][end]; the diagonal unused. 0 and 1 for a pair that no walk joins.
  double availability[kNodeCount][kNodeCount] = {};
  double unavailability[kNodeCount][kNodeCount] = {};  // computed directly, not 1 − A
  double mean_availability = 0;                        // over the 90 ordered pairs
  double mean_unavailability = 0;
  int weakest_start = 0;  // the lowest availability, then the highest unavailability
  int weakest_end = 1;
};

// `every` from AllElements, with the intensities in effect: each start's every end at
// once over the sets of nodes (an element on no path of a pair does not change it).
void ComputePairsAvailability(const NetworkElements& every, const RepairIntensities& repair,
                              PairsAvailability& out);
