#include "calc/reach_sets.h"

#include <algorithm>

namespace {

constexpr int kB = ReachSets::kBatch;
constexpr int kAll = (1 << kNodeCount) - 1;
constexpr int kHalf = 1 << (kNodeCount - 1);  // the sets that hold a given node

// A set's index among those that hold `node` (or those that do not): the set without
// that bit, the bits above it moved down. Keeps the order of the sets.
inline int Index(int set, int node) {
  const int low = (1 << node) - 1;
  return (set & low) | ((set >> 1) & ~low);
}

inline int Lowest(int set) {
  return __builtin_ctz(static_cast<unsigned>(set));
}

// Rows of kBatch lanes that do not overlap, so that the loops vectorise.
inline void Times(const double* __restrict a, const double* __restrict b, double* __restrict to) {
  for (int j = 0; j < kB; ++j) to[j] = a[j] * b[j];
}
inline void TimesInto(const double* __restrict a, const double* __restrict b, double* __restrict to,
                      double* __restrict sum) {
  for (int j = 0; j < kB; ++j) {
    to[j] = a[j] * b[j];
    sum[j] += to[j];
  }
}

// For the set `set`, C(set) in chain's first row: over every set `more` of the nodes
// outside it, chain[more] = chain[more without its lowest node] · B(set, that node),
// added to 1 − C(set | more). With AVX2 where the processor has it: the same products
// and sums, each rounded alone, so the same bits.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
__attribute__((target_clones("avx2", "default")))
#endif
void SpreadChains(int set, int start, const double* blocked, double* chain, double* inside) {
  const int rest = kAll & ~set;
  for (int more = (0 - rest) & rest; more; more = (more - rest) & rest) {
    TimesInto(chain + Index(more & (more - 1), start) * kB, blocked + Lowest(more) * kB,
              chain + Index(more, start) * kB, inside + Index(set | more, start) * kB);
  }
}

}  // namespace

ReachSets::ReachSets(const NetworkElements& every)
    : net_(every), spans_(static_cast<std::size_t>(kNodeCount) << kNodeCount) {
  // A set spans from a node when the node's steps inside it reach all of it, whatever is
  // up: so when it spans without one of its nodes and a step inside it goes to that one.
  NodeSet into[kNodeCount] = {};
  for (int u = 0; u < kNodeCount; ++u)
    for (int w = 0; w < kNodeCount; ++w)
      if (u != w && net_.step[u][w] != kNoStep) into[w] |= static_cast<NodeSet>(1 << u);
  for (int start = 0; start < kNodeCount; ++start) {
    char* spans = spans_.data() + (start << kNodeCount);
    spans[1 << start] = 1;
    for (int set = 0; set <= kAll; ++set) {
      if (!((set >> start) & 1) || set == 1 << start) continue;
      for (int rest = set & ~(1 << start); rest && !spans[set]; rest &= rest - 1) {
        const int without = set ^ (1 << Lowest(rest));
        spans[set] = spans[without] && (into[Lowest(rest)] & without);
      }
    }
  }
}

void ReachSets::Size(Buffers& buffers) {
  buffers.inside.resize(static_cast<std::size_t>(kHalf) * kB);
  buffers.blocked.resize(static_cast<std::size_t>(kHalf) * kNodeCount * kB);
  buffers.nodes_up.resize(static_cast<std::size_t>(kHalf) * kB);
  buffers.chain.resize(static_cast<std::size_t>(kHalf) * kB);
}

template <class Visit>
void ReachSets::EachReached(int start, NodeSet within, const double (*up)[kB],
                            const double (*down)[kB], Buffers& buffers, Visit&& visit) const {
  static constexpr double kOne[kB] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  static constexpr double kZero[kB] = {};
  auto node_up = [&](int n) { return net_.node_element[n] < 0 ? kOne : up[net_.node_element[n]]; };
  auto node_down = [&](int n) {
    return net_.node_element[n] < 0 ? kZero : down[net_.node_element[n]];
  };
  // The probability that the step u -> w is down: 1 without an entry, 0 for one that
  // never fails.
  auto step_down = [&](int u, int w) {
    const int step = net_.step[u][w];
    return step == kNoStep ? kOne : step == kSureStep ? kZero : down[step];
  };
  if (buffers.blocked.empty()) Size(buffers);
  std::vector<double>& inside = buffers.inside;
  std::vector<double>& nodes_up = buffers.nodes_up;
  std::vector<double>& chain = buffers.chain;
  const int self = 1 << start;
  auto row = [&](std::vector<double>& v, int set) { return v.data() + Index(set, start) * kB; };
  auto blocked = [&](int set, int w) {
    return buffers.blocked.data() + (Index(set, start) * kNodeCount + w) * kB;
  };

  // B(U, w) and P(U's nodes up), each from U without its lowest node but the start.
  for (int w = 0; w < kNodeCount; ++w) std::copy_n(step_down(start, w), kB, blocked(self, w));
  std::copy_n(node_up(start), kB, row(nodes_up, self));
  for (int set = self + 1; set <= kAll; ++set) {
    if (!(set & self)) continue;
    const int u = Lowest(set & ~self);
    const int from = set ^ (1 << u);
    for (int w = 0; w < kNodeCount; ++w) Times(blocked(from, w), step_down(u, w), blocked(set, w));
    Times(row(nodes_up, from), node_up(u), row(nodes_up, set));
  }

  // 1 − C(T) summed from the smaller sets, which come first in the order of the sets.
  const char* spans = spans_.data() + (start << kNodeCount);
  std::fill(inside.begin(), inside.end(), 0.0);
  for (int set = self; set <= kAll; ++set) {
    if (!(set & self)) continue;
    double* c = row(inside, set);
    if (!spans[set]) {
      std::fill_n(c, kB, 0.0);  // exactly, not a difference that rounds to near 0
      continue;
    }
    for (int j = 0; j < kB; ++j) c[j] = std::max(0.0, 1 - c[j]);
    std::copy_n(c, kB, chain.data() + Index(0, start) * kB);
    SpreadChains(set, start, blocked(set, 0), chain.data(), inside.data());
  }

  double exact[kB];
  for (int set = self; set <= kAll; ++set) {
    if (!(set & self) || (set & within) != within || !spans[set]) continue;
    const double* c = row(inside, set);
    const double* p = row(nodes_up, set);
    for (int j = 0; j < kB; ++j) exact[j] = p[j] * c[j];
    for (int w = 0; w < kNodeCount; ++w) {
      if (set & (1 << w)) continue;
      const double* b = blocked(set, w);
      const double* pw = node_up(w);
      const double* qw = node_down(w);
      for (int j = 0; j < kB; ++j) exact[j] *= qw[j] + pw[j] * b[j];
    }
    visit(set, exact);
  }
}

void ReachSets::Reach(int start, const double (*up)[kB], const double (*down)[kB],
                      double (*reach)[kB], double (*miss)[kB]) const {
  // Each set reached exactly, added to its nodes' reach and the others' miss; with the
  // start down it reaches nothing.
  const int element = net_.node_element[start];
  for (int n = 0; n < kNodeCount; ++n) {
    std::fill_n(reach[n], kB, 0.0);
    for (int j = 0; j < kB; ++j) miss[n][j] = element < 0 ? 0.0 : down[element][j];
  }
  EachReached(start, 0, up, down, own_, [&](int set, const double* exact) {
    for (int n = 0; n < kNodeCount; ++n) {
      double* to = (set >> n) & 1 ? reach[n] : miss[n];
      for (int j = 0; j < kB; ++j) to[j] += exact[j];
    }
  });
}

void ReachSets::Connects(int start, NodeSet need, const double (*up)[kB], const double (*down)[kB],
                         double* out) const {
  Connects(start, need, up, down, out, own_);
}

void ReachSets::Connects(int start, NodeSet need, const double (*up)[kB], const double (*down)[kB],
                         double* out, Buffers& buffers) const {
  std::fill_n(out, kB, 0.0);
  EachReached(start, need, up, down, buffers, [&](int, const double* exact) {
    for (int j = 0; j < kB; ++j) out[j] += exact[j];
  });
}
