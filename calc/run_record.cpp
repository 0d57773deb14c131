/*
 * Keeps the inputs of a run and compares them bit for value with the present ones, without
 * tolerance, and gives the mean of a run's times with its 95% half width.
 */
#include "calc/run_record.h"

#include <cmath>

// The seed and element_choice are not set here and keep what they held.
void RunRecord::Take(const ConnMatrix& links, const double (&rates_now)[kNodeCount],
                     double link_intensity, int jstart, int jend, bool restoration, double speed,
                     int trials) {
  valid = true;
  matrix = links;
  for (int n = 0; n < kNodeCount; ++n) rates[n] = rates_now[n];
  link_rate = link_intensity;
  start = jstart;
  end = jend;
  exp_repair = restoration;
  repair_speed = speed;
  ntests = trials;
}

bool RunRecord::Matches(const ConnMatrix& links, const double (&rates_now)[kNodeCount],
                        double link_intensity, int jstart, int jend, bool restoration,
                        double speed) const {
  if (!valid || start != jstart || end != jend || exp_repair != restoration) return false;
  // A NaN intensity never matches, not even itself.
  if (link_rate != link_intensity || (restoration && repair_speed != speed)) return false;
  for (int n = 0; n < kNodeCount; ++n)
    if (rates[n] != rates_now[n]) return false;
  return matrix == links;
}

MeanInterval ConfidenceInterval95(const double* times, int count) {
  MeanInterval result;
  if (count <= 0) return result;
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += times[i];
  result.mean = sum / count;
  if (count < 2) {
    result.half_width = NAN;
    return result;
  }
  double squares = 0;
  for (int i = 0; i < count; ++i) squares += (times[i] - result.mean) * (times[i] - result.mean);
  // Times 1, 2, 3: mean 2, squares 2, s = 1, so 1.96 / √3, about 1.13.
  result.half_width = 1.96 * std::sqrt(squares / (count - 1)) / std::sqrt(double(count));
  return result;
}
