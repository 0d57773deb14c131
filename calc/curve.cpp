/*
 * Steps t up to tmax, multiplies the failure probabilities of the paths into P, and hands 1 - P to
 * the sink while keeping every fifth sample as a bar.
 */
#include "calc/curve.h"

#include "platform/crt.h"

namespace {

// The probability that a path has failed, 1 - e^exponent.
double Failed(double exponent) {
  return 1.0 - Exp(exponent);
}

}  // namespace

double SampleCurve(const double (&path_lambda)[kPathRows], int path_count, double tmax,
                   double bar_step, bool exp_repair, double (&bar_values)[kMaxBars],
                   CurveSink& sink) {
  double bar_sum = 0;
  int j = 0;
  // For a tmax above 0, bar_step must be positive, or t never reaches it.
  for (double t = 0; t < tmax; t = t + 0.2 * bar_step, j = j + 1) {
    double P = 1;
    double Q = 1;
    for (int r = 0; r < path_count; ++r) {
      const double exponent = CheckedMul(-path_lambda[r], t);
      if (exp_repair) {
        P = CheckedMul(P, Failed(CheckedMul(exponent, 0.97)));
        Q = CheckedMul(Q, Failed(CheckedMul(CheckedMul(exponent, 0.2), 0.97)));
      } else {
        P = CheckedMul(P, Failed(exponent));
      }
    }
    sink.Point(exp_repair ? 5 * t : t, 1 - P);
    // j = 10 fills bar 2; samples past the end of the table still reach the sink.
    if (j % 5 == 0 && j / 5 < kMaxBars) {
      bar_values[j / 5] = exp_repair ? 1 - Q : 1 - P;
      bar_sum = bar_sum + bar_values[j / 5];
    }
  }
  return bar_sum;
}
