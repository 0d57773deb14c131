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
// end gets its pair's figure. Evaluations use buffers of the object (one thread at a
// time), or buffers of their own (Buffers).
//
//   ReachSets sets(elements);            // from AllElements, or a pair's or terminals' own
//   sets.Reach(start, up, down, reach, miss);
//   sets.Connects(start, need, up, down, out);  // every node of `need` reached
#pragma once

#include <vector>

#include "calc/network_elements.h"

class ReachSets {
 public:
  static constexpr int kBatch = 16;

  // Room for one evaluation, sized at its first use or by Size.
  struct Buffers {
    std::vector<double> inside;   // per set U holding the start: 1 − C(U), then C(U)
    std::vector<double> blocked;  // B(U, w) for every node w
    std::vector<double> nodes_up;
    std::vector<double> chain;  // Π over the nodes added to U, by their set
  };

  static constexpr std::size_t kBufferBytes =
      (3 + kNodeCount) * (std::size_t{1} << (kNodeCount - 1)) * kBatch * sizeof(double);

  explicit ReachSets(const NetworkElements& every);
  static void Size(Buffers& buffers);

  // up[i][b], down[i][b] for element i, kBatch sets of them; reach[n][b] the probability
  // that the start reaches node n and miss[n][b] that it does not, each summed over its
  // own terms (the start itself: reached while it is up).
  void Reach(int start, const double (*up)[kBatch], const double (*down)[kBatch],
             double (*reach)[kBatch], double (*miss)[kBatch]) const;
  // out[b]: the probability that the start reaches every node of `need`, summed over
  // its own terms.
  void Connects(int start, NodeSet need, const double (*up)[kBatch], const double (*down)[kBatch],
                double* out) const;
  void Connects(int start, NodeSet need, const double (*up)[kBatch], const double (*down)[kBatch],
                double* out, Buffers& buffers) const;

 private:
  // visit(set, exact) for every set holding `within` that the start may reach, exact[b]
  // the probability that it reaches exactly that set.
  template <class Visit>
  void EachReached(int start, NodeSet within, const double (*up)[kBatch],
                   const double (*down)[kBatch], Buffers& buffers, Visit&& visit) const;

  NetworkElements net_;
  mutable Buffers own_;
  std::vector<char> spans_;  // [start][set]: its steps can reach the whole set
};
