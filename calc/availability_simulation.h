// The availability model simulated: every element alternates between up and down with
// its own exponential clocks (the next event of the network is the earliest of the
// elements' next events), all up at t = 0, in independent replications.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/progress.h"
#include "calc/reach_diagram.h"

struct AvailabilitySimulationSettings {
  double horizon = 0;      // the length of a replication
  double warm_up = 0;      // the time at its start left out of the estimate (< horizon)
  int runs = 0;            // replications, at least 2
  std::uint64_t seed = 0;  // the same seed, the same estimate
  // Times at which the share of replications with the connection up is recorded.
  std::vector<double> probe_times;  // ascending
};

struct AvailabilityEstimate {
  double mean = 0;        // the mean over replications of the share of up time
  double half_width = 0;  // of the 95 % confidence interval
  int runs = 0;
  long long events = 0;          // element failures and repairs over all replications
  std::vector<double> probe_up;  // per probe time, the share of replications up
};

// λ from d.elements(); mu[i] ≥ 0. keep_going is asked between replications; raises
// ECalculationCancelled when it says stop.
void SimulateAvailability(const ReachDiagram& d, const double* mu,
                          const AvailabilitySimulationSettings& settings,
                          const KeepGoing& keep_going, AvailabilityEstimate& out);
