// Availability with repair: every element alternates between up (failure intensity λ)
// and down (repair intensity μ) independently, all up at t = 0. Element i is up at t
// with probability A_i(t) = μ/(λ+μ) + λ/(λ+μ)·e^(−(λ+μ)t); the connection's availability
// is the diagram's probability with A_i(t) for the elements.
#pragma once

#include <vector>

#include "calc/reach_diagram.h"

// Element up and down probabilities, each computed on its own (down is never 1 − up).
// λ = 0: always up; μ = 0 and λ > 0: down for good in the steady state.
void SteadyElement(double lambda, double mu, double& up, double& down);
void PointElement(double lambda, double mu, double t, double& up, double& down);

// The steady-state availability of the diagram's connection for per-element λ and μ
// (in the order of d.elements()); `unavailability`, when given, gets 1 − A computed
// directly.
double SteadyAvailability(const ReachDiagram& d, const double* lambda, const double* mu,
                          double* unavailability = nullptr);

struct AvailabilityFigures {
  double availability = 0;
  double unavailability = 0;
  double frequency = 0;        // ω: connection failures per unit time
  double mean_up = 0;          // A / ω; +∞ when ω = 0
  double mean_down = 0;        // (1 − A) / ω; +∞ when ω = 0
  std::vector<double> up;      // A_i per element
  std::vector<double> down;    // 1 − A_i per element
  std::vector<double> gain;    // how much 1 − A falls when element i is never down
  std::vector<int> stranding;  // elements never repaired that alone cut the connection
  // The curves: A(t) from t = 0 to where it stays within 1e-6 of A, and the mean
  // availability over [0, t].
  std::vector<double> t;
  std::vector<double> point;
  std::vector<double> mean;
  double settle_time = 0;  // the curves' last time
};

// λ from d.elements(); mu[i] ≥ 0 finite for element i.
void ComputeAvailability(const ReachDiagram& d, const double* mu, AvailabilityFigures& out);

// The index of the first μ that is negative or not finite, or −1.
int FirstBadRepair(const double* mu, int count);
