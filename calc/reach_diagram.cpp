#include "calc/reach_diagram.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

constexpr int kFails = 0;
constexpr int kConnects = 1;
constexpr int kGoesOn = -1;

NodeSet Bit(int node) {
  return static_cast<NodeSet>(1u << node);
}

// The nodes decided so far that still matter: row[x] (0 for a node that is down or
// done with) holds x and every such node x reaches over the elements decided up.
struct State {
  NodeSet row[kNodeCount] = {};

  void AddStep(int from, int to) {
    for (NodeSet& r : row)
      if (r & Bit(from)) r |= row[to];
  }
  void Forget(int node) {
    row[node] = 0;
    for (NodeSet& r : row) r &= static_cast<NodeSet>(~Bit(node));
  }
  NodeSet Live() const {
    NodeSet live = 0;
    for (int n = 0; n < kNodeCount; ++n)
      if (row[n]) live |= Bit(n);
    return live;
  }
};

struct Key {
  std::uint64_t low;
  std::uint64_t high;
  bool operator==(const Key&) const = default;
};

Key KeyOf(const State& s) {
  Key key{0, 0};
  for (int n = 0; n < 6; ++n) key.low |= std::uint64_t(s.row[n]) << (10 * n);
  for (int n = 6; n < kNodeCount; ++n) key.high |= std::uint64_t(s.row[n]) << (10 * (n - 6));
  return key;
}

struct KeyHash {
  std::size_t operator()(const Key& k) const {
    return std::hash<std::uint64_t>()(k.low * 0x9E3779B97F4A7C15ull ^ k.high);
  }
};

// One decision of the diagram: a node's element, or a link's.
struct Decision {
  int element;
  int node;  // the node decided, or -1 for a link
  int a;     // the link's ends
  int b;
};

// The decisions along a node order, and which nodes each later decision touches.
class Plan {
 public:
  // `end` >= 0 for a pair.
  Plan(const NetworkElements& net, int start, int end) : net_(net), start_(start) {
    // Steps into the start, or out of the end of a pair, never help.
    for (int u = 0; u < kNodeCount; ++u) {
      for (int v = 0; v < kNodeCount; ++v) {
        step[u][v] = net.step[u][v];
        if (v == start || (end >= 0 && u == end)) step[u][v] = kNoStep;
      }
    }
    Order();
    Decisions();
  }

  int step[kNodeCount][kNodeCount];
  std::vector<Decision> decisions;
  std::vector<NodeSet> open_after;     // nodes some later decision touches
  std::vector<NodeSet> decided_after;  // nodes whose element is decided

 private:
  NodeSet Neighbours(int u) const {
    NodeSet n = 0;
    for (int v = 0; v < kNodeCount; ++v)
      if (step[u][v] != kNoStep || step[v][u] != kNoStep) n |= Bit(v);
    return n;
  }

  // The start, then each time the node that leaves the fewest decided nodes with
  // undecided neighbours.
  void Order() {
    NodeSet done = Bit(start_);
    order_.push_back(start_);
    const NodeSet all = net_.nodes;
    while ((done & all) != all) {
      int best = -1;
      int best_frontier = kNodeCount + 1;
      int best_ties = -1;
      for (int v = 0; v < kNodeCount; ++v) {
        if (!(all & Bit(v)) || (done & Bit(v))) continue;
        const NodeSet next = done | Bit(v);
        int frontier = 0;
        for (int u = 0; u < kNodeCount; ++u)
          if ((next & Bit(u)) && (Neighbours(u) & all & ~next)) ++frontier;
        const int ties = __builtin_popcount(Neighbours(v) & done);
        if (frontier < best_frontier || (frontier == best_frontier && ties > best_ties)) {
          best = v;
          best_frontier = frontier;
          best_ties = ties;
        }
      }
      done |= Bit(best);
      order_.push_back(best);
    }
  }

  void Decisions() {
    std::vector<NodeSet> touched;
    NodeSet decided = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
      const int v = order_[i];
      NodeSet t = Bit(v);
      for (std::size_t j = 0; j < i; ++j) {
        const int u = order_[j];
        if (step[u][v] == kSureStep || step[v][u] == kSureStep) t |= Bit(u);
      }
      decided |= Bit(v);
      decisions.push_back({net_.node_element[v], v, -1, -1});
      touched.push_back(t);
      decided_after.push_back(decided);
      for (std::size_t j = 0; j < i; ++j) {
        const int u = order_[j];
        const int e = net_.step[std::max(u, v)][std::min(u, v)];  // the link's element
        if (e < 0) continue;
        decisions.push_back({e, -1, u, v});
        touched.push_back(step[u][v] == e || step[v][u] == e ? NodeSet(Bit(u) | Bit(v)) : 0);
        decided_after.push_back(decided);
      }
    }
    open_after.assign(decisions.size(), 0);
    NodeSet later = 0;
    for (std::size_t p = decisions.size(); p-- > 0;) {
      open_after[p] = later;
      later |= touched[p];
    }
  }

  const NetworkElements& net_;
  int start_;
  std::vector<int> order_;
};

// The state after decision p, or kFails / kConnects when the rest cannot matter.
int Settle(State& s, const Plan& plan, std::size_t p, int start, NodeSet need) {
  if (!s.row[start]) return kFails;
  const NodeSet open = plan.open_after[p];
  for (int x = 0; x < kNodeCount; ++x) {
    if (x == start || !s.row[x] || (open & Bit(x))) continue;
    if (!(need & Bit(x)) || (s.row[start] & Bit(x))) s.Forget(x);
  }
  const NodeSet live = s.Live();
  const NodeSet pending = need & live & static_cast<NodeSet>(~s.row[start]);
  const NodeSet future = need & static_cast<NodeSet>(~plan.decided_after[p]);
  if (!pending && !future) return kConnects;
  const NodeSet live_open = live & open;
  if (!(s.row[start] & live_open)) return kFails;
  for (int x = 0; x < kNodeCount; ++x) {
    if (!(pending & Bit(x))) continue;
    bool reachable = false;
    for (int y = 0; y < kNodeCount && !reachable; ++y)
      reachable = (live_open & Bit(y)) && (s.row[y] & Bit(x));
    if (!reachable) return kFails;
  }
  return kGoesOn;
}

int Decide(State& s, const Plan& plan, std::size_t p, bool up, int start, NodeSet need) {
  const Decision& d = plan.decisions[p];
  if (d.node >= 0) {
    if (!up && (need & Bit(d.node))) return kFails;
    if (up) {
      s.row[d.node] = Bit(d.node);
      for (int u = 0; u < kNodeCount; ++u) {
        if (u == d.node || !s.row[u]) continue;
        if (plan.step[u][d.node] == kSureStep) s.AddStep(u, d.node);
        if (plan.step[d.node][u] == kSureStep) s.AddStep(d.node, u);
      }
    }
  } else if (up && s.row[d.a] && s.row[d.b]) {
    if (plan.step[d.a][d.b] == d.element) s.AddStep(d.a, d.b);
    if (plan.step[d.b][d.a] == d.element) s.AddStep(d.b, d.a);
  }
  return Settle(s, plan, p, start, need);
}

}  // namespace

namespace {

// Level by level from the root: each state of the nodes decided so far once.
void Grow(const Plan& plan, int start, NodeSet need, const KeepGoing& keep_going,
          ReachDiagram::Nodes& d) {
  ProgressTicker ticker(keep_going, 4096);
  std::vector<State> level{State()};
  int base = 2;
  d.root = 2;
  for (std::size_t p = 0; p < plan.decisions.size(); ++p) {
    d.level_element.push_back(plan.decisions[p].element);
    const int next_base = base + static_cast<int>(level.size());
    std::vector<State> next;
    std::unordered_map<Key, int, KeyHash> index;
    for (const State& state : level) {
      ticker.Tick();
      int child[2];
      for (int up = 0; up < 2; ++up) {
        State s = state;
        const int settled = Decide(s, plan, p, up != 0, start, need);
        if (settled != kGoesOn) {
          child[up] = settled;
          continue;
        }
        const auto [it, fresh] = index.try_emplace(KeyOf(s), static_cast<int>(next.size()));
        if (fresh) next.push_back(s);
        child[up] = next_base + it->second;
      }
      d.low.push_back(child[0]);
      d.high.push_back(child[1]);
    }
    d.level_begin.push_back(next_base);
    base = next_base;
    level = std::move(next);
  }
}

// Merges, from the last level up, the nodes of a level with the same two children,
// and a node whose two children are the same end by that end.
void Reduce(ReachDiagram::Nodes& d) {
  const int levels = static_cast<int>(d.level_element.size());
  std::vector<int> image(d.low.size(), 0);  // end, or 2 + index within the new level
  image[1] = 1;
  std::vector<std::vector<std::pair<int, int>>> kept(levels);
  for (int k = levels - 1; k >= 0; --k) {
    std::unordered_map<std::uint64_t, int> seen;
    for (int n = d.level_begin[k]; n < d.level_begin[k + 1]; ++n) {
      const int lo = image[d.low[n]];
      const int hi = image[d.high[n]];
      if (lo == hi && lo < 2) {
        image[n] = lo;
        continue;
      }
      const std::uint64_t key = (std::uint64_t(lo) << 32) | std::uint32_t(hi);
      const auto [it, fresh] = seen.try_emplace(key, 2 + static_cast<int>(kept[k].size()));
      if (fresh) kept[k].push_back({lo, hi});
      image[n] = it->second;
    }
  }
  const int root_image = image[d.root];
  std::vector<int> begin(levels + 1, 2);
  for (int k = 0; k < levels; ++k) begin[k + 1] = begin[k] + static_cast<int>(kept[k].size());
  d.low.assign(2, 0);
  d.high.assign(2, 0);
  d.low[1] = d.high[1] = 1;
  for (int k = 0; k < levels; ++k) {
    const int below = k + 1 < levels ? begin[k + 1] - 2 : 0;
    for (const auto& [lo, hi] : kept[k]) {
      d.low.push_back(lo < 2 ? lo : below + lo);
      d.high.push_back(hi < 2 ? hi : below + hi);
    }
  }
  d.level_begin = begin;
  d.root = root_image < 2 ? root_image : 2;
}

}  // namespace

void ReachDiagram::BuildPair(const ConnMatrix& matrix, int start, int end,
                             const double (&rates)[kNodeCount], double link_intensity,
                             const KeepGoing& keep_going) {
  PairElements(matrix, start, end, rates, link_intensity, network_);
  Build(start, Bit(end), end, keep_going);
}

void ReachDiagram::BuildTerminals(const ConnMatrix& matrix, int start, NodeSet terminals,
                                  const double (&rates)[kNodeCount], double link_intensity,
                                  const KeepGoing& keep_going) {
  AllElements(matrix, rates, link_intensity, network_);
  Build(start, terminals | Bit(start), -1, keep_going);
}

void ReachDiagram::Build(int start, NodeSet need, int end, const KeepGoing& keep_going) {
  start_ = start;
  need_ = need;
  low_.assign(2, 0);
  high_.assign(2, 0);
  high_[1] = low_[1] = 1;
  level_begin_.assign(1, 2);
  level_element_.clear();
  root_ = kFails;  // no path: the pair never connects
  if (network_.nodes) {
    const Plan plan(network_, start, end);
    Nodes d;
    d.low.swap(low_);
    d.high.swap(high_);
    d.level_begin.swap(level_begin_);
    Grow(plan, start, need, keep_going, d);
    Reduce(d);
    low_.swap(d.low);
    high_.swap(d.high);
    level_begin_.swap(d.level_begin);
    level_element_.swap(d.level_element);
    root_ = d.root;
  }
  forward_.assign(low_.size(), 0.0);
  backward_.assign(low_.size(), 0.0);
  batch_.assign(low_.size() * kBatch, 0.0);
}

double ReachDiagram::Probability(const double* up, const double* down) const {
  double* b = backward_.data();
  b[0] = 0;
  b[1] = 1;
  for (int k = static_cast<int>(level_element_.size()) - 1; k >= 0; --k) {
    const double u = up[level_element_[k]];
    const double d = down[level_element_[k]];
    for (int n = level_begin_[k]; n < level_begin_[k + 1]; ++n)
      b[n] = u * b[high_[n]] + d * b[low_[n]];
  }
  return b[root_];
}

double ReachDiagram::Failure(const double* up, const double* down) const {
  double* b = backward_.data();
  b[0] = 1;
  b[1] = 0;
  for (int k = static_cast<int>(level_element_.size()) - 1; k >= 0; --k) {
    const double u = up[level_element_[k]];
    const double d = down[level_element_[k]];
    for (int n = level_begin_[k]; n < level_begin_[k + 1]; ++n)
      b[n] = u * b[high_[n]] + d * b[low_[n]];
  }
  return b[root_];
}

double ReachDiagram::Conditioned(const double* up, const double* down, double* if_up,
                                 double* if_down) const {
  const double r = Probability(up, down);
  const int levels = static_cast<int>(level_element_.size());
  for (int e = 0; e < element_count(); ++e) if_up[e] = if_down[e] = r;
  if (root_ < 2) return r;
  double* f = forward_.data();
  std::fill(forward_.begin(), forward_.end(), 0.0);
  f[root_] = 1;
  const double* b = backward_.data();
  for (int k = 0; k < levels; ++k) {
    const int e = level_element_[k];
    const double u = up[e];
    const double d = down[e];
    double with_up = f[1];  // reached "connects" above this level
    double with_down = f[1];
    for (int n = level_begin_[k]; n < level_begin_[k + 1]; ++n) {
      with_up += f[n] * b[high_[n]];
      with_down += f[n] * b[low_[n]];
      f[high_[n]] += u * f[n];
      f[low_[n]] += d * f[n];
    }
    if_up[e] = with_up;
    if_down[e] = with_down;
  }
  return r;
}

void ReachDiagram::ProbabilityBatch(const double (*up)[kBatch], const double (*down)[kBatch],
                                    double* out) const {
  double* v = batch_.data();
  for (int j = 0; j < kBatch; ++j) {
    v[j] = 0;
    v[kBatch + j] = 1;
  }
  for (int k = static_cast<int>(level_element_.size()) - 1; k >= 0; --k) {
    const double* u = up[level_element_[k]];
    const double* d = down[level_element_[k]];
    for (int n = level_begin_[k]; n < level_begin_[k + 1]; ++n) {
      double* to = v + n * kBatch;
      const double* hi = v + high_[n] * kBatch;
      const double* lo = v + low_[n] * kBatch;
      for (int j = 0; j < kBatch; ++j) to[j] = u[j] * hi[j] + d[j] * lo[j];
    }
  }
  for (int j = 0; j < kBatch; ++j) out[j] = v[root_ * kBatch + j];
}
