// Every end of a start at once: the probability that the start reaches each node, by a
// recurrence over the sets of nodes. With every node and link an element, the set the
// start reaches is T exactly when the nodes of T are up, the steps inside T reach all
// of T, and every node outside is down or has no up step into it from T:
//
//   P(reach T) = P(T's nodes up) · C(T) · Π_{w ∉ T} (q_w + p_w · B(T, w)),
//   1 − C(T)   = Σ_{start ∈ U ⊊ T} C(U) · Π_{w ∈ T \ U} B(U, w),
//
// B(U, w) the probability that no step from U into w is up. The sum has 3⁹ terms for
// ten nodes whatever the links, so a dense network costs no more than a sparse one.
// An element on no path of a pair does not change whether the pair connects, so each
// end gets its pair's figure. Evaluations use buffers of the object: one thread each.
//
//   ReachSets sets(elements);            // from AllElements
//   sets.Reach(start, up, down, reach, miss);
#pragma once

#include <vector>

#include "calc/network_elements.h"

class ReachSets {
 public:
  static constexpr int kBatch = 16;

  explicit ReachSets(const NetworkElements& every);

  // up[i][b], down[i][b] for element i, kBatch sets of them; reach[n][b] the probability
  // that the start reaches node n and miss[n][b] that it does not, each summed over its
  // own terms (the start itself: reached while it is up).
  void Reach(int start, const double (*up)[kBatch], const double (*down)[kBatch],
             double (*reach)[kBatch], double (*miss)[kBatch]) const;

 private:
  NetworkElements net_;
  // Per set U of nodes holding the start, by its index without the start's bit.
  mutable std::vector<double> inside_;   // 1 − C(U), then C(U)
  mutable std::vector<double> blocked_;  // B(U, w) for every node w
  mutable std::vector<double> nodes_up_;
  mutable std::vector<double> chain_;  // Π over the nodes added to U, by their set
  std::vector<char> spans_;            // [start][set]: its steps can reach the whole set
};
