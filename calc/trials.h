// Refusals of a run of trials that its tables or its draws could not carry through.
#pragma once

#include "calc/draw_log.h"
#include "calc/failure_items.h"
#include "platform/crt.h"
#include "platform/errors.h"

// More trials than the per-trial records hold.
class ETooManyTrials : public Exception {
 public:
  explicit ETooManyTrials(int ntests);
};

// An element listed with a negative failure intensity: the intensity sum could turn
// negative and a trial need not end.
class ENegativeRate : public Exception {
 public:
  explicit ENegativeRate(const FailureItem& item);
};

// Tmin before the first trial: 2^28 - 1.
constexpr double kTminStart = 268435455.0;

// A draw of the random source scaled to about 0..1.
constexpr double kDrawScale = 1.0 / 32767;

// An exponentially distributed time from one draw of the random source: x in
// (0, 1.0000000003] from the draw, then -ln(x) / intensity.
inline double ExponentialTime(int draw, double intensity) {
  const double scale = CheckedDiv(-1, intensity);
  return CheckedMul(DrawLog(draw), scale);
}
