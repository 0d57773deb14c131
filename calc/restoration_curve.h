// R(t) under the run's restoration rule: at every step the failure time of the
// elements still up (intensity Λ_F) is set against a restoration time of intensity μ,
// and the step fails an element only when the restoration time is not the shorter.
//
// In a failed set F the process is a Markov chain of two phases: A (both clocks run;
// an element fails at Λ_F, the restoration time ends first at μ and leads to B) and
// B (the failure time still runs; it ends at Λ_F, failing nothing, back to A). The
// chain over the failed sets while the network is up, both phases, is solved by
// uniformisation: with ν = Λ_∅ + μ, R(t) = Σₙ e^(-νt) (νt)ⁿ/n! · uₙ, uₙ the probability
// that the chain jumping at every tick of a clock of intensity ν is still up after n
// ticks; the mean is Σₙ uₙ / ν. Every uₙ is a sum of probabilities, so R is exact to
// rounding at every t.
//
// The failed sets are enumerated (elements of intensity 0 never fail): the chain
// refuses networks with more than kMaxSets of them, or that need more than kMaxWork
// state updates for the times asked.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/network_analysis.h"
#include "calc/reach_diagram.h"

class RestorationCurve {
 public:
  static constexpr int kMaxSets = 1 << 18;
  static constexpr double kNegligible = 1e-12;
  static constexpr double kMaxWork = 1.5e10;

  RestorationCurve(const ReachDiagram& diagram, double mu, const KeepGoing& keep_going);

  // False when the chain is too large for the limits above; nothing else answers then.
  bool feasible() const { return feasible_; }
  int set_count() const { return static_cast<int>(sets_.size()); }
  // The probability that the failures pass through a set left out: R is low by at most this.
  double lost() const { return lost_; }

  // R at t; steps the chain as far as t needs. Makes the curve infeasible (and answers
  // NaN) when that is beyond the work limit.
  double R(double t);
  // ∫₀^∞ R: 0 when the network never connects, +∞ when some walk never fails.
  double Mean();
  // A time beyond which R stays below `level` (1.25 times the first such time found),
  // 0 when none is found within the work limit.
  double End(double level);

 private:
  bool Connects(std::uint64_t failed) const;
  bool Step();  // one more uₙ; false when the work limit is reached

  const ReachDiagram& d_;
  KeepGoing keep_going_;  // a copy: the ticker keeps a reference
  ProgressTicker ticker_;
  double mu_ = 0;
  double nu_ = 0;
  bool feasible_ = true;
  bool never_fails_ = false;
  std::vector<std::uint64_t> sets_;  // failed elements, bit e for element e
  std::vector<double> out_rate_;     // Λ_F / ν per set
  std::vector<int> pred_begin_;      // sets_[pred_set_[j]] = F without one element ...
  std::vector<int> pred_set_;
  std::vector<double> pred_weight_;  // ... of intensity λ, weight λ / ν
  std::vector<double> a_, b_, next_a_, next_b_;
  std::vector<double> u_;  // u₀, u₁, ...
  double work_ = 0;
  double lost_ = 0;
};

// The analysis chart's curves on one grid from 0 to beyond where each falls below
// 0.01, and at least to `end_at_least` (where the run's curve ends): the exact R
// without restoration, the independent-paths curve (NaN where a run refuses the
// network) and, when `restoration`, the exact R under the restoration rule at the
// input's intensity (empty when the chain is too large).
struct AnalysisCurves {
  std::vector<double> t;
  std::vector<double> exact;
  std::vector<double> independent;
  std::vector<double> restored;
  bool restoration = false;
  bool restored_too_large = false;
};

// `pair`: the pair's diagram when it is built already (AnalyseNetwork's); built here otherwise.
void ComputeAnalysisCurves(const AnalysisInput& input, bool restoration, double end_at_least,
                           const KeepGoing& keep_going, AnalysisCurves& out,
                           const ReachDiagram* pair = nullptr);
