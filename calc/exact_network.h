// Exact figures of a network from its engine, each element failing independently with
// an exponential lifetime: R(t), the mean time to failure without and with the run's
// restoration rule, each element's importance and the mean with an element that never
// fails. The means are integrals of R by a fixed Gauss-Kronrod rule.
#pragma once

#include <limits>
#include <utility>
#include <vector>

#include "calc/reach_diagram.h"

class ExactNetwork {
 public:
  ExactNetwork(const ReachDiagram& diagram, const KeepGoing& keep_going);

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
  // R at t[0 .. n - 1], n at most a batch; on the diagram's buffers where `buffers` is null.
  void RBatch(const double* t, int n, double* r, ReachDiagram::Buffers* buffers) const;

  const ReachDiagram& d_;
  const KeepGoing& keep_going_;
  int k_ = 0;
  double rates_[kMaxElements] = {};
  double sum_ = 0;
  mutable double mttf_ = std::numeric_limits<double>::quiet_NaN();
};
