/*
 * Turns a list of terms into a diagram and weighs it in one linear pass. Build joins the terms one
 * at a time with Or in a Builder, whose table of unique nodes gives equal subdiagrams one index,
 * then copies what the root reaches into flat arrays with children before parents. Weigh and
 * WeighBatch rely on that order, reading the children's values before the parent's and the answer
 * from the last entry, so Build must run first.
 */
#include "calc/decision_diagram.h"

#include <unordered_map>

namespace {

struct Node {
  int var;
  int low;
  int high;
};

// The diagram while it is built: unique nodes and the memo of the current Or.
class Builder {
 public:
  explicit Builder(int variable_count) : terminal_var_(variable_count) {
    // Term, Or and Build use the numbers 0 and 1 as the constants, so these two go in first.
    nodes_.push_back({terminal_var_, 0, 0});  // false
    nodes_.push_back({terminal_var_, 1, 1});  // true
  }

  int Make(int var, int low, int high) {
    if (low == high) return low;
    // The key gives each child index 28 bits, so there must be fewer than 2^28 nodes.
    const std::uint64_t key =
        (std::uint64_t(var) << 56) | (std::uint64_t(low) << 28) | std::uint64_t(high);
    const auto [it, fresh] = unique_.try_emplace(key, static_cast<int>(nodes_.size()));
    if (fresh) nodes_.push_back({var, low, high});
    return it->second;
  }

  // Works from the highest variable down to the lowest, as a child must exist before its parent:
  // bits 101 give node v2 (0, 1), then v0 (0, that node).
  int Term(std::uint64_t variables) {
    int node = 1;
    for (int v = terminal_var_ - 1; v >= 0; --v)
      if ((variables >> v) & 1) node = Make(v, 0, node);
    return node;
  }

  int Or(int a, int b, ProgressTicker& ticker) {
    if (a == 1 || b == 1) return 1;
    if (a == 0 || a == b) return b;
    if (b == 0) return a;
    // Or is symmetric, so both orders share one memo entry.
    if (a > b) std::swap(a, b);
    const std::uint64_t key = (std::uint64_t(a) << 32) | std::uint64_t(b);
    if (const auto it = memo_.find(key); it != memo_.end()) return it->second;
    ticker.Tick();
    // Copies, since Make in the recursion may grow nodes_ and move its contents.
    const Node na = nodes_[a];
    const Node nb = nodes_[b];
    const int var = std::min(na.var, nb.var);
    // An operand whose own variable comes later does not depend on var and goes down both sides
    // unchanged.
    const int low = Or(na.var == var ? na.low : a, nb.var == var ? nb.low : b, ticker);
    const int high = Or(na.var == var ? na.high : a, nb.var == var ? nb.high : b, ticker);
    const int result = Make(var, low, high);
    memo_.emplace(key, result);
    return result;
  }

  void ForgetOr() { memo_.clear(); }
  const std::vector<Node>& nodes() const { return nodes_; }

 private:
  int terminal_var_;
  std::vector<Node> nodes_;
  std::unordered_map<std::uint64_t, int> unique_;
  std::unordered_map<std::uint64_t, int> memo_;
};

}  // namespace

void DecisionDiagram::Build(int variable_count, const std::uint64_t* terms, int term_count,
                            const KeepGoing& keep_going) {
  ProgressTicker ticker(keep_going, 4096);
  Builder builder(variable_count);
  int root = 0;
  for (int j = 0; j < term_count; ++j) {
    root = builder.Or(root, builder.Term(terms[j]), ticker);
    builder.ForgetOr();
  }

  // Keep the nodes reachable from the root, children first.
  const std::vector<Node>& nodes = builder.nodes();
  std::vector<int> index(nodes.size(), -1);
  variable_count_ = variable_count;
  var_ = {variable_count, variable_count};
  low_ = {0, 1};
  high_ = {0, 1};
  index[0] = 0;
  index[1] = 1;
  std::vector<std::pair<int, bool>> stack{{root, false}};
  while (!stack.empty()) {
    const auto [n, expanded] = stack.back();
    stack.pop_back();
    // A shared node can be on the stack more than once; its first numbering stands.
    if (index[n] >= 0) continue;
    if (!expanded) {
      stack.push_back({n, true});
      stack.push_back({nodes[n].high, false});
      stack.push_back({nodes[n].low, false});
      continue;
    }
    index[n] = static_cast<int>(var_.size());
    var_.push_back(nodes[n].var);
    low_.push_back(index[nodes[n].low]);
    high_.push_back(index[nodes[n].high]);
  }
  // Without this entry a false root would leave true as the last one, and Weigh would return 1.
  if (root == 0 || root == 1) {  // no inner node: the root is a terminal
    var_.push_back(variable_count);
    low_.push_back(root);
    high_.push_back(root);
  }
  value_.assign(var_.size(), 0.0);
  batch_value_.assign(var_.size() * kBatch, 0.0);
}

// Writes the shared value_ although const, so two threads must not weigh one diagram at once.
double DecisionDiagram::Weigh(const double* up, const double* down) const {
  const int n = size();
  value_[0] = 0;
  value_[1] = 1;
  for (int j = 2; j < n; ++j) {
    const int v = var_[j];
    value_[j] = v == variable_count_ ? value_[low_[j]]  // a terminal root kept last
                                     : up[v] * value_[high_[j]] + down[v] * value_[low_[j]];
  }
  return value_[n - 1];
}

void DecisionDiagram::WeighBatch(const double (*up)[kBatch], const double (*down)[kBatch],
                                 double* out) const {
  const int n = size();
  double* value = batch_value_.data();
  for (int b = 0; b < kBatch; ++b) {
    value[b] = 0;
    value[kBatch + b] = 1;
  }
  for (int j = 2; j < n; ++j) {
    const int v = var_[j];
    double* to = value + j * kBatch;
    const double* lo = value + low_[j] * kBatch;
    if (v == variable_count_) {
      for (int b = 0; b < kBatch; ++b) to[b] = lo[b];
      continue;
    }
    const double* hi = value + high_[j] * kBatch;
    for (int b = 0; b < kBatch; ++b) to[b] = up[v][b] * hi[b] + down[v][b] * lo[b];
  }
  for (int b = 0; b < kBatch; ++b) out[b] = value[(n - 1) * kBatch + b];
}
