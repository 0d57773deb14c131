// The analytic curve P(t) of a run: its paths taken as independent parallel paths.
#pragma once

#include "calc/calculation.h"

// Receives the curve's points in order.
class CurveSink {
 public:
  virtual ~CurveSink() = default;
  virtual void Point(double x, double y) = 0;
};

// Samples the curve every fifth of a bar step, t accumulated from 0 while below tmax,
// at x = t (5t with restoration). Every fifth sample, while the table holds it, is
// also a bar height in bar_values (1 - Q with restoration). Returns the sum of the
// heights stored.
double SampleCurve(const double (&path_lambda)[kPathRows], int path_count, double tmax,
                   double bar_step, bool exp_repair, double (&bar_values)[kMaxBars],
                   CurveSink& sink);
