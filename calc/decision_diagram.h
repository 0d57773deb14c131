// A reduced ordered binary decision diagram of a monotone structure: "at least one
// term has all its variables 1", the variables in their number order.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/progress.h"

class DecisionDiagram {
 public:
  // terms[j] has bit v set for each variable v (< variable_count <= 64) of term j.
  void Build(int variable_count, const std::uint64_t* terms, int term_count,
             const KeepGoing& keep_going);

  // The probability that f is 1 when variable v is 1 with probability up[v] and 0 with
  // probability down[v] = 1 - up[v] (both given, so that neither is formed by a
  // difference).
  double Weigh(const double* up, const double* down) const;

  // Weigh for kBatch sets of probabilities at once: up[v][b], down[v][b] -> out[b].
  static constexpr int kBatch = 16;
  void WeighBatch(const double (*up)[kBatch], const double (*down)[kBatch], double* out) const;

  int size() const { return static_cast<int>(var_.size()); }  // terminals included

 private:
  // Reachable nodes, children before parents; 0 is false, 1 is true, the root last.
  std::vector<int> var_;
  std::vector<int> low_;
  std::vector<int> high_;
  int variable_count_ = 0;
  mutable std::vector<double> value_;
  mutable std::vector<double> batch_value_;  // kBatch per node
};
