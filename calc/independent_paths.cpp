/*
 * Computes reliability of paths treated as independent, and its integral over time as the mean
 * life.
 */
#include "calc/independent_paths.h"

#include <cmath>
#include <limits>

#include "calc/quadrature.h"
#include "platform/errors.h"

double IndependentPathsR(const double* path_lambda, int count, double t) {
  // Summed logarithms stand for the product of failure probabilities. At t = 0 a term is minus
  // infinity, giving R = 1; without paths the sum stays 0, giving R = 0.
  double log_all_failed = 0;
  for (int r = 0; r < count; ++r) {
    const double x = path_lambda[r] * t;
    if (x < 746) log_all_failed += std::log1p(-std::exp(-x));  // beyond, e^-x is 0
  }
  return -std::expm1(log_all_failed);
}

double IndependentPathsMttf(const double* path_lambda, int count, const KeepGoing& keep_going) {
  if (count == 0) return 0;
  double sum = 0;
  for (int r = 0; r < count; ++r) {
    if (path_lambda[r] == 0) return std::numeric_limits<double>::infinity();
    sum += path_lambda[r];
  }
  // Intensities 0.02 and 0.03 give 0.1 / 0.05 = 2.
  const double first = 0.1 / sum;
  if (!(first > 0 && std::isfinite(first))) throw EOverflow();
  ProgressTicker ticker(keep_going, 16);
  return IntegrateToInfinity([&](double t) { return IndependentPathsR(path_lambda, count, t); },
                             first, ticker);
}
