// What a run was made on, taken when it succeeds, so that a window can tell whether
// the run's results belong to the network as it stands; and the confidence interval
// of a run's mean failure time.
#pragma once

#include <cstdint>

#include "calc/element_choice.h"
#include "model/network.h"

struct RunRecord {
  bool valid = false;
  ConnMatrix matrix = {};
  double rates[kNodeCount] = {};
  double link_rate = 0;
  int start = 0;
  int end = 0;
  bool exp_repair = false;
  double repair_speed = 0;
  int ntests = 0;
  // The random state the run started from and its element choice (not compared).
  std::uint32_t seed = 0;
  ElementChoice element_choice = ElementChoice::kList;

  void Take(const ConnMatrix& links, const double (&rates_now)[kNodeCount], double link_intensity,
            int jstart, int jend, bool restoration, double speed, int trials);
  void Clear() { valid = false; }
  // Whether a valid record was taken on these inputs; the restoration intensity
  // counts only with restoration on.
  bool Matches(const ConnMatrix& links, const double (&rates_now)[kNodeCount],
               double link_intensity, int jstart, int jend, bool restoration, double speed) const;
};

struct MeanInterval {
  double mean = 0;
  double half_width = 0;  // 1.96 s / √n, s with n - 1; NaN for fewer than two times
};

MeanInterval ConfidenceInterval95(const double* times, int count);
