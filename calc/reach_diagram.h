// The exact engine: the probability that a network connects, for given probabilities
// that each of its elements (node or link) is up, by a decision diagram over the
// elements built along a node order.
//
//   ReachDiagram d;
//   d.BuildPair(matrix, start, end, rates, link_rate);      // the pair's elements
//   d.BuildTerminals(matrix, start, terminals, rates, link_rate);  // every element
//   d.elements()            element i: FailureItem (node or link, its rate);
//                           ElementName(d.elements()[i]) gives "узел 3", "связь 2-1"
//   d.Probability(up, down) up[i], down[i] = 1 - up[i] for element i (both given so
//                           that neither is formed by a difference); no allocation
//   d.Failure(up, down)     the probability that it does not connect, not by a difference
//   d.Conditioned(up, down, if_up, if_down)
//                           one pass: the probability and, for every element i, the
//                           probability with i forced up (if_up[i]) and forced down
//   d.ConditionedFailure(up, down, if_up, if_down)   the same for Failure
//   d.ProbabilityBatch(up, down, out)   kBatch sets of probabilities at once
//   d.WeightBatch(up, down, out)        the same for weights that need not add up to 1
//
// "Connects": for a pair, some walk start -> end over entries equal to 1 (a step u -> v
// needs entry [u][v]) uses only elements that are up; a step whose link is no element
// never fails. For terminals, every terminal (the start included) is reached so from the
// start. Every end of a start at once: ReachSets. A network with an added link is a
// new matrix: build again (the complete graph's pair takes about 30 ms). Evaluations use
// buffers of the diagram: one thread per diagram, or buffers of its own (Buffers).
//
// Cost: the diagram has one level per element; a level holds the distinct states of the
// decided nodes that a later element can still touch (which of them are up and which
// reach which), so its width grows with that frontier, not with the paths.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/network_elements.h"
#include "calc/progress.h"

class ReachDiagram {
 public:
  static constexpr int kBatch = 16;

  static constexpr std::size_t kAnyStates = static_cast<std::size_t>(-1);

  // False, with the elements but no diagram (built() false), when the levels would hold
  // more than `most_states` states before the merge.
  bool BuildPair(const ConnMatrix& matrix, int start, int end, const double (&rates)[kNodeCount],
                 double link_intensity, const KeepGoing& keep_going = {},
                 std::size_t most_states = kAnyStates);
  // `terminals`: bit n for node n; the start is added.
  bool BuildTerminals(const ConnMatrix& matrix, int start, NodeSet terminals,
                      const double (&rates)[kNodeCount], double link_intensity,
                      const KeepGoing& keep_going = {}, std::size_t most_states = kAnyStates);
  bool built() const { return built_; }

  const std::vector<FailureItem>& elements() const { return network_.elements; }
  int element_count() const { return static_cast<int>(network_.elements.size()); }
  const NetworkElements& network() const { return network_; }
  // Changes an element's intensity; the diagram does not depend on it.
  void SetRate(int element, double rate) { network_.elements[element].rate = rate; }
  int size() const { return static_cast<int>(low_.size()); }  // nodes, terminals included
  int start() const { return start_; }
  NodeSet need() const { return need_; }  // the nodes to reach: the end, or the terminals
  // What the last build took: the states before the merge, and the most bytes its own
  // arrays held at once, the diagram's included.
  struct BuildCost {
    std::size_t states = 0;
    std::size_t bytes = 0;
  };
  const BuildCost& build_cost() const { return build_cost_; }

  double Probability(const double* up, const double* down) const;
  // if_down may be null: then only if_up, a little faster.
  double Conditioned(const double* up, const double* down, double* if_up, double* if_down) const;
  // The same for the probability that it does not connect, by its own terms.
  double ConditionedFailure(const double* up, const double* down, double* if_up,
                            double* if_down) const;
  // The probability that it does not connect, summed over its own terms so that a
  // small one keeps its digits (not 1 - Probability).
  double Failure(const double* up, const double* down) const;
  void ProbabilityBatch(const double (*up)[kBatch], const double (*down)[kBatch],
                        double* out) const;
  // As ProbabilityBatch for weights up[i] and down[i] that need not add up to 1: the sum
  // over the connecting states of the product of their elements' weights.
  void WeightBatch(const double (*up)[kBatch], const double (*down)[kBatch], double* out) const;

  // Evaluations on another thread than the diagram's own, each with buffers of its own,
  // sized at their first use: Conditioned's of PassBytes(), the batches' of BatchBytes().
  struct Buffers {
    std::vector<double> forward;
    std::vector<double> backward;
    std::vector<double> batch;
  };
  std::size_t PassBytes() const { return 2 * forward_.size() * sizeof(double); }
  std::size_t BatchBytes() const { return batch_.size() * sizeof(double); }
  // Their memory taken, not yet touched: on the thread whose heap it should come from.
  void ReserveBuffers(Buffers& buffers) const;
  double Conditioned(const double* up, const double* down, double* if_up, double* if_down,
                     Buffers& buffers) const;
  void ProbabilityBatch(const double (*up)[kBatch], const double (*down)[kBatch], double* out,
                        Buffers& buffers) const;
  void WeightBatch(const double (*up)[kBatch], const double (*down)[kBatch], double* out,
                   Buffers& buffers) const;

  // The diagram's nodes level by level from the root; 0 is "fails", 1 is "connects".
  // level_begin[k] .. level_begin[k + 1] - 1 decide element level_element[k].
  struct Nodes {
    std::vector<int> low;
    std::vector<int> high;
    std::vector<int> level_begin;
    std::vector<int> level_element;
    int root = 0;
  };

 private:
  double Weigh(const double* up, const double* down, double fails, double connects,
               double* backward) const;
  double Condition(const double* up, const double* down, int outcome, double* if_up,
                   double* if_down, double* forward, double* backward) const;
  template <bool kDown>
  void Forward(const double* up, const double* down, int outcome, double* if_up, double* if_down,
               double* f, const double* b) const;
  template <bool kFree>
  void Batch(const double (*up)[kBatch], const double (*down)[kBatch], double* out,
             double* v) const;
  bool Build(int start, NodeSet need, int end, const KeepGoing& keep_going,
             std::size_t most_states);

  NetworkElements network_;
  int start_ = 0;
  NodeSet need_ = 0;
  std::vector<int> low_;
  std::vector<int> high_;
  std::vector<int> level_begin_;
  std::vector<int> level_element_;
  int root_ = 0;
  bool built_ = false;
  BuildCost build_cost_;
  mutable std::vector<double> forward_;
  mutable std::vector<double> backward_;
  int BatchRow(int level) const { return (2 + (level % 2) * widest_) * kBatch; }
  int widest_ = 0;              // nodes of the widest level
  std::vector<int> batch_low_;  // per node: its children's rows in batch_
  std::vector<int> batch_high_;
  mutable std::vector<double> batch_;
};
