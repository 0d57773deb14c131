// Exact figures of a network from its engine, each element failing independently with
// an exponential lifetime: R(t), the mean time to failure without and with the run's
// restoration rule, each element's importance and the mean with an element that never
// fails. The means are integrals of R by a fixed Gauss-Kronrod rule.
//
// The states are weighed on the diagram when it is built, and otherwise by the node-set
// recurrence (ReachSets), whose cost does not grow with the links: a diagram of more than
// kMostStates states before the merge costs more to build and weigh than the recurrence.
//
//   ReachDiagram d;
//   d.BuildPair(matrix, start, end, rates, link_rate, keep_going, ExactNetwork::kMostStates);
//   const ExactNetwork exact(d, keep_going);  // on the diagram, or on the sets when not built
#pragma once

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "calc/reach_diagram.h"
#include "calc/reach_sets.h"

class ExactNetwork {
 public:
  static constexpr std::size_t kMostStates = 100000;

  // On the diagram's elements, start and nodes to reach; by the node-set recurrence
  // when the diagram is not built.
  ExactNetwork(const ReachDiagram& diagram, const KeepGoing& keep_going);
  bool on_sets() const { return sets_ != nullptr; }

  double R(double t) const;
  // R at every time of `t`, by batches.
  std::vector<double> Curve(const std::vector<double>& t) const;
  // ∫₀^∞ R: 0 when the network never connects, +∞ when some walk never fails; once.
  double Mttf() const;
  // Per element: Mttf() when that element never fails.
  void PerfectMttf(double* out) const;
  // Per element: Birnbaum importance R(t | up) - R(t | down).
  void Importance(double t, double* out) const;
  // The mean time to failure when a failure step fails nothing if a restoration time of
  // intensity mu is the shorter: Mttf() + mu · ∫₀^∞∫₀^∞ Q(t, s) ds dt, Q(t, s) the
  // probability that the network is up at t and no element fails in (t, t + s].
  double MttfWithRestoration(double mu) const;

  // A time beyond which R stays below `level`, or a span of the slowest elements when
  // R never gets there: where the curves end.
  double CurveEnd(double level) const;

  // The decay rate of the slowest way to connect: a time scale for the curves.
  double SlowestRate() const { return Slowest(-1); }
  double RateSum() const { return sum_; }

 private:
  bool Connects() const;
  bool NeverFails(int perfect) const;
  double Slowest(int perfect) const;
  void Costs(int perfect, double (&cost)[kNodeCount]) const;
  std::vector<std::pair<double, double>> Rule(double last) const;  // points, weights
  void Weights(double t, double* up, double* down) const;
  // Weights at every point of a rule, a row of k_ per point.
  void WeightsAtPoints(const std::vector<std::pair<double, double>>& rule, std::vector<double>& up,
                       std::vector<double>& down) const;

  // One thread's room: the diagram's or the recurrence's.
  struct Scratch {
    ReachDiagram::Buffers diagram;
    ReachSets::Buffers sets;
  };
  // R for a batch of probabilities; on the engine's own buffers where `scratch` is null.
  void Batch(const double (*up)[ReachDiagram::kBatch], const double (*down)[ReachDiagram::kBatch],
             double* out, Scratch* scratch) const;
  // The same for weights that need not add up to 1; the recurrence scales them to.
  void WeightBatch(double (*up)[ReachDiagram::kBatch], double (*down)[ReachDiagram::kBatch],
                   double* out, Scratch* scratch) const;
  // The weights at t in column b.
  void WeightsAt(double t, int b, double (*up)[ReachDiagram::kBatch],
                 double (*down)[ReachDiagram::kBatch]) const;
  // R at t[0 .. n - 1], n at most a batch, on the caller's thread.
  void RBatch(const double* t, int n, double* r) const;
  // PerfectMttf on the recurrence: a lane for every point of the rule and element.
  void PerfectOnSets(const std::vector<std::pair<double, double>>& rule, const bool* finite,
                     double* out) const;
  template <class Part>
  void InParts(bool batches, double weighings, Part&& part) const;
  template <class Fill, class Take>
  void Stream(int lanes, bool weights, Fill&& fill, Take&& take) const;
  double BatchCost() const;  // per batch, in node weighings

  const ReachDiagram& d_;
  std::unique_ptr<const ReachSets> sets_;
  const KeepGoing& keep_going_;
  int k_ = 0;
  double rates_[kMaxElements] = {};
  double sum_ = 0;
  mutable double mttf_ = std::numeric_limits<double>::quiet_NaN();
};
