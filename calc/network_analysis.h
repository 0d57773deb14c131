// Everything the analysis window shows about a network between two nodes, computed
// without a window: counts, the exact means, the independent-paths mean, the items'
// importance and the curves.
#pragma once

#include <vector>

#include "calc/network_paths.h"
#include "calc/progress.h"

struct AnalysisInput {
  ConnMatrix matrix = {};
  double rates[kNodeCount] = {};
  double link_rate = 0;
  int start = 0;
  int end = 0;
  double repair_speed = 0;  // clamped as a run clamps it
};

struct ItemFigures {
  FailureItem item = {};
  double importance = 0;    // Birnbaum importance at t = the exact mean time to failure
  double perfect_mttf = 0;  // the exact mean time to failure when this item never fails
};

struct NetworkAnalysis {
  int start = 0;
  int end = 0;
  int path_count = 0;
  int minimal_count = 0;  // paths that no other path's items make redundant
  int item_count = 0;
  int node_count = 0;
  int link_count = 0;
  int diagram_size = 0;
  double mttf = 0;         // restoration off; +∞ when some path never fails
  double mttf_repair = 0;  // under the run's restoration rule at repair_speed
  double repair_speed = 0;
  double paths_mttf = 0;           // of the main chart's independent-paths curve
  std::vector<ItemFigures> items;  // largest perfect_mttf first
  // The curves on a common time grid from 0 to beyond where R falls below 0.01.
  std::vector<double> t;
  std::vector<double> exact;
  std::vector<double> independent;
};

// Raises the run's errors for a network a run would refuse: too many paths or items,
// a negative intensity of an item; ECalculationCancelled when keep_going says stop.
void AnalyseNetwork(const AnalysisInput& input, const KeepGoing& keep_going, NetworkAnalysis& out);
