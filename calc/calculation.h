// The calculation state and its steps, without any window: the parameters of a run,
// its results and its tables. The main window holds one and passes it its fields.
#pragma once

#include "calc/element_choice.h"
#include "calc/failure_items.h"
#include "calc/paths.h"
#include "calc/run_progress.h"
#include "model/network.h"

constexpr int kMaxTrials = 20000;
constexpr int kMaxBars = 500;

class Calculation {
  friend class CalculationProbe;  // tests read the calculation state

 public:
  // Calculation steps.
  int NextNeighbour(int node, int from, const ConnMatrix& matrix, int size);
  int FindPaths(int node, int end, const ConnMatrix& matrix, int first);
  int ListFailureItems(int& link_count, FailureItem* items);
  void Simulate(int start, int end, int trials);
  void FailRandomItem(ConnMatrix& matrix, FailureItem* list, double& intensity_sum, int count);

 protected:
  // The calculation state, in declaration order.
  int jstart = 0;
  int jend = 0;
  int nbars = 0;
  int ntests = 0;
  double repair_speed = 0;
  double Tc = 0;
  double Tmax = 0;
  double Tmin = 0;
  double Trep = 0;
  double Kr = 0;
  double lambda_cur = 0;
  bool exp_repair = false;
  int node_listed[kNodeCount] = {};
  int link_listed[kNodeCount][kNodeCount] = {};
  ConnMatrix work_matrix = {};
  PathTable paths = {};
  PathTable saved_paths = {};
  double bar_values[kMaxBars] = {};
  // Failure time of every trial of the last run, in trial order, kept after the run
  // for the confidence interval of Tc.
  double trial_times[kMaxTrials] = {};
  // Told of the run's progress when set; throwing from it ends the run like an error.
  RunProgress* run_progress = nullptr;
  // How each step picks the failing element.
  ElementChoice element_choice = ElementChoice::kList;
};
