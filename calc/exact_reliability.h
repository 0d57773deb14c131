// Exact reliability of a network whose failure items fail independently with
// exponential lifetimes: R(t), the mean time to failure without and with the run's
// restoration rule, and the importance of each item. R(t) is weighed on a decision
// diagram of the minimal paths; the means are integrals of such weights by a fixed
// Gauss-Kronrod rule.
#pragma once

#include <utility>
#include <vector>

#include "calc/decision_diagram.h"
#include "calc/independent_paths.h"
#include "calc/reliability_structure.h"

class ExactReliability {
 public:
  ExactReliability(const ReliabilityStructure& structure, const KeepGoing& keep_going);

  // The probability that some path has all its items up at t. With `item` >= 0 that
  // item is taken as up (item_up) or as failed at every t.
  double R(double t, int item = -1, bool item_up = true) const;
  // ∫₀^∞ R; +∞ when some path never fails. With `item` >= 0 that item never fails.
  double Mttf(int item = -1) const;
  // The mean time to failure when a failure step fails nothing if a restoration time of
  // intensity mu is the shorter: Mttf() + mu · ∫₀^∞∫₀^∞ Q(t, s) ds dt, Q(t, s) the
  // probability that the network is up at t and no item fails in (t, t + s].
  double MttfWithRestoration(double mu) const;
  // Birnbaum importance R(t | item up) - R(t | item failed).
  double Importance(int item, double t) const;

  int diagram_size() const { return diagram_.size(); }

 private:
  bool NeverFails(int perfect_item) const;
  double FirstPanel() const;
  std::vector<std::pair<double, double>> Rule(int perfect_item) const;  // points, weights

  const ReliabilityStructure& s_;
  const KeepGoing& keep_going_;
  DecisionDiagram diagram_;
};
