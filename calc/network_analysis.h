// Everything the analysis window shows about a network between two nodes, computed
// without a window: counts, the exact means, the independent-paths mean, the elements'
// importance and the curves.
#pragma once

#include <memory>
#include <vector>

#include "calc/network_paths.h"
#include "calc/progress.h"
#include "calc/reach_diagram.h"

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
  long long path_count = 0;  // simple paths, however many
  bool run_refuses = false;  // more paths or items than a run takes
  int item_count = 0;
  int node_count = 0;
  int link_count = 0;
  int diagram_size = 0;    // 0 where the figures come from the node-set recurrence
  double mttf = 0;         // restoration off; +∞ when some path never fails
  double mttf_repair = 0;  // under the run's restoration rule at repair_speed; +∞ also
                           // when it does not fit a double while mttf does
  double repair_speed = 0;
  double paths_mttf = 0;           // of the main chart's independent-paths curve; NaN
                                   // where a run refuses the network
  std::vector<ItemFigures> items;  // largest perfect_mttf first
  // The curves on a common time grid from 0 to beyond where R falls below 0.01.
  std::vector<double> t;
  std::vector<double> exact;
  std::vector<double> independent;  // NaN where a run refuses the network
  // The pair's diagram the figures come from: further figures of the same network use it.
  // Null where it would be too large and the figures come from the node-set recurrence.
  std::shared_ptr<const ReachDiagram> diagram;
};

// Raises the run's error for a negative intensity of an element, or of a one-way link
// the paths use; ECalculationCancelled when keep_going says stop; EOverflow when the
// intensities put the time scale beyond the doubles.
void AnalyseNetwork(const AnalysisInput& input, const KeepGoing& keep_going, NetworkAnalysis& out);
