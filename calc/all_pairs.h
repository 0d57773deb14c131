// The exact figures of every ordered pair of distinct nodes: the probability of
// connection at t* and the mean time to disconnection, each pair with its own elements.
#pragma once

#include "calc/network_analysis.h"

struct PairFigures {
  double r_at = 0;  // R(t*); 0 when no walk joins the pair
  double mttf = 0;  // +∞ when some walk has only elements of intensity 0
  int element_count = 0;
};

struct AllPairs {
  double at = 0;           // t*
  bool symmetric = false;  // every entry equal to 1 has its mirror: each pair once
  PairFigures pair[kNodeCount][kNodeCount] = {};  // [start][end]; the diagonal unused
  double mean_r_at = 0;                           // over the 90 ordered pairs
  double mean_mttf = 0;                           // +∞ when one pair's is
  int weakest_start = 0;                          // the lowest R(t*), then the lowest mean
  int weakest_end = 1;
};

// Every entry equal to 1 has its mirror: a pair and its reverse are joined alike.
bool Symmetric(const ConnMatrix& m);

// Raises ENegativeRate for the first pair's first element of negative intensity,
// EOverflow when the intensities put a time scale beyond the doubles,
// ECalculationCancelled.
void AnalyseAllPairs(const AnalysisInput& input, double at, const KeepGoing& keep_going,
                     AllPairs& out);
