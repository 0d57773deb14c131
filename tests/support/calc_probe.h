// Reads and sets the calculation state in tests.
#pragma once

#include "calc/calculation.h"

// Each accessor returns a reference, so a test writes straight into the calculation, which must
// outlive the probe.
class CalculationProbe {
 public:
  explicit CalculationProbe(Calculation& calculation) : f(calculation) {}

  int& jstart() { return f.jstart; }
  int& jend() { return f.jend; }
  int& nbars() { return f.nbars; }
  int& ntests() { return f.ntests; }
  double& repair_speed() { return f.repair_speed; }
  double& Tc() { return f.Tc; }
  double& Tmax() { return f.Tmax; }
  double& Tmin() { return f.Tmin; }
  double& Trep() { return f.Trep; }
  double& Kr() { return f.Kr; }
  double& lambda_cur() { return f.lambda_cur; }
  bool& exp_repair() { return f.exp_repair; }
  // A reference to the whole array keeps its size in the type, where a pointer would lose it.
  int (&node_listed())[kNodeCount] { return f.node_listed; }
  int (&link_listed())[kNodeCount][kNodeCount] { return f.link_listed; }
  ConnMatrix& work_matrix() { return f.work_matrix; }
  PathTable& paths() { return f.paths; }
  PathTable& saved_paths() { return f.saved_paths; }
  double (&bar_values())[kMaxBars] { return f.bar_values; }
  double (&trial_times())[kMaxTrials] { return f.trial_times; }
  // A reference to the pointer itself, so a test can both check it for null and set it.
  RunProgress*& run_progress() { return f.run_progress; }
  ElementChoice& element_choice() { return f.element_choice; }

 private:
  Calculation& f;
};
