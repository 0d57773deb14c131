/*
 * Turns a connection matrix into the elements that can fail and the table of directed steps that
 * need them. For a pair, a memoized walk over (node, used set) states first picks the nodes on
 * simple paths, so the work is bounded by the states and not by the number of paths; for terminals
 * every node is taken. Both node lists then go through the same numbering. Path counting walks the
 * same kind of states with a memo of its own.
 */
#include "calc/network_elements.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSets = 1 << kNodeCount;

NodeSet Bit(int node) {
  return static_cast<NodeSet>(1u << node);
}

// The simple paths of a pair as a walk over (node, nodes used) states: whether the end
// can still be reached, and the nodes in the order a lexicographic walk first meets
// them on a path.
class PathStates {
 public:
  PathStates(const ConnMatrix& matrix, int start, int end)
      : matrix_(matrix), start_(start), end_(end) {
    // -1 in every byte marks a state not worked out yet; 0 and 1 are answers.
    std::memset(good_, -1, sizeof good_);
    std::memset(seen_, 0, sizeof seen_);
  }

  // `used` must already hold `node`. Each step adds a node to the set, so the recursion ends and
  // never comes back to a state whose memo is still being filled.
  bool Good(int node, NodeSet used) {
    signed char& memo = good_[node][used];
    if (memo >= 0) return memo != 0;
    memo = 0;
    for (int next = 0; next < kNodeCount && memo == 0; ++next) {
      if (matrix_[node][next] != 1 || (used & Bit(next))) continue;
      if (next == end_ || Good(next, used | Bit(next))) memo = 1;
    }
    return memo != 0;
  }

  // Meets the nodes of every path through (node, used), lexicographic order.
  void Meet(int node, NodeSet used, std::vector<int>& order, NodeSet& met) {
    // Whatever lies beyond a seen state was met on the first visit, so skipping it changes neither
    // the nodes nor their order.
    if (seen_[node][used]) return;
    seen_[node][used] = true;
    if (!(met & Bit(node))) {
      met |= Bit(node);
      order.push_back(node);
    }
    for (int next = 0; next < kNodeCount; ++next) {
      if (matrix_[node][next] != 1 || (used & Bit(next))) continue;
      if (next == end_) {
        if (!(met & Bit(end_))) {
          met |= Bit(end_);
          order.push_back(end_);
        }
      } else if (Good(next, used | Bit(next))) {
        Meet(next, used | Bit(next), order, met);
      }
    }
  }

  std::vector<int> NodesOnPaths() {
    std::vector<int> order;
    NodeSet met = 0;
    // Meet lists its node without asking, so the start must be Good first; otherwise a pair with
    // no path would get an element.
    if (start_ != end_ && Good(start_, Bit(start_))) Meet(start_, Bit(start_), order, met);
    return order;
  }

 private:
  const ConnMatrix& matrix_;
  int start_;
  int end_;
  signed char good_[kNodeCount][kSets];
  bool seen_[kNodeCount][kSets];
};

void ListElements(const ConnMatrix& matrix, const std::vector<int>& nodes,
                  const double (&rates)[kNodeCount], double link_intensity, NetworkElements& out) {
  out = NetworkElements();
  std::fill(std::begin(out.node_element), std::end(out.node_element), -1);
  for (auto& row : out.step) std::fill(std::begin(row), std::end(row), kNoStep);
  for (int n : nodes) {
    out.node_element[n] = static_cast<int>(out.elements.size());
    out.elements.push_back(FailureItem{kNodeItem, n, 0, rates[n]});
    out.nodes |= Bit(n);
  }
  out.node_count = static_cast<int>(nodes.size());
  int link_element[kNodeCount][kNodeCount];
  for (int j = 0; j < kNodeCount; ++j) {
    for (int k = 0; k < kNodeCount; ++k) {
      link_element[j][k] = -1;
      if (k >= j || matrix[j][k] != 1 || !(out.nodes & Bit(j)) || !(out.nodes & Bit(k))) continue;
      link_element[j][k] = static_cast<int>(out.elements.size());
      out.elements.push_back(FailureItem{kLinkItem, j, k, link_intensity});
    }
  }
  out.link_count = static_cast<int>(out.elements.size()) - out.node_count;
  for (int u = 0; u < kNodeCount; ++u) {
    for (int v = 0; v < kNodeCount; ++v) {
      if (u == v || matrix[u][v] != 1 || !(out.nodes & Bit(u)) || !(out.nodes & Bit(v))) continue;
      // Both directions between two nodes share one element: [3][1] = 1 makes link 3-1, and [1][3]
      // = 1 then needs it too. With [1][3] = 1 alone there is no link element and the step is
      // kSureStep.
      const int link = link_element[std::max(u, v)][std::min(u, v)];
      out.step[u][v] = link >= 0 ? link : kSureStep;
    }
  }
}

}  // namespace

void PairElements(const ConnMatrix& matrix, int start, int end, const double (&rates)[kNodeCount],
                  double link_intensity, NetworkElements& out) {
  PathStates states(matrix, start, end);
  ListElements(matrix, states.NodesOnPaths(), rates, link_intensity, out);
}

void AllElements(const ConnMatrix& matrix, const double (&rates)[kNodeCount], double link_intensity,
                 NetworkElements& out) {
  std::vector<int> nodes;
  // In number order, so that node n is element n.
  for (int n = 0; n < kNodeCount; ++n) nodes.push_back(n);
  ListElements(matrix, nodes, rates, link_intensity, out);
}

QString ElementName(const FailureItem& element) {
  if (element.kind == kNodeItem) return QStringLiteral("узел %1").arg(element.node);
  return QStringLiteral("связь %1-%2").arg(element.node).arg(element.node2);
}

long long CountSimplePaths(const ConnMatrix& matrix, int start, int end) {
  if (start == end) return 0;
  std::vector<long long> memo(static_cast<std::size_t>(kNodeCount) * kSets, -1);
  auto count = [&](auto& self, int node, NodeSet used) -> long long {
    long long& m = memo[static_cast<std::size_t>(node) * kSets + used];
    if (m >= 0) return m;
    m = 0;
    for (int next = 0; next < kNodeCount; ++next) {
      if (matrix[node][next] != 1 || (used & Bit(next))) continue;
      // A step onto the end counts one path and goes no further; another step adds the count of
      // its own state. Entries start -> a, a -> end and start -> end give 1 + 1 = 2.
      m += next == end ? 1 : self(self, next, used | Bit(next));
    }
    return m;
  };
  return count(count, start, Bit(start));
}
