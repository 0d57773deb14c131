/*
 * Builds expected results for path tests: a depth-first search lists paths, a reader turns a path
 * table into the same vectors, and a last step derives the failure items from such paths.
 */
#include "tests/support/simple_paths.h"

#include <algorithm>

namespace {

struct Search {
  const ConnMatrix& matrix;
  int end;
  std::size_t cap;
  std::vector<NodePath> found;
  NodePath path;
  unsigned visited = 0;

  // On entry `path` ends in u and u's bit is set; both are restored on return. Trying v in
  // ascending order is what makes the paths come out lexicographically.
  void From(int u) {
    for (int v = 0; v < kNodeCount && found.size() < cap; ++v) {
      if (matrix[u][v] != 1 || (visited & (1u << v)) != 0) continue;
      path.push_back(v);
      if (v == end) {
        found.push_back(path);
      } else {
        visited |= 1u << v;
        From(v);
        visited &= ~(1u << v);
      }
      path.pop_back();
    }
  }
};

}  // namespace

std::vector<NodePath> SimplePaths(const ConnMatrix& matrix, int start, int end, std::size_t cap,
                                  unsigned avoid) {
  // The start's bit bars a return to it. Bits of `avoid` stay set throughout, because the search
  // clears only bits it set itself.
  Search search{matrix, end, cap, {}, {start}, avoid | 1u << start};
  if (start != end) search.From(start);
  return search.found;
}

std::vector<NodePath> TableRows(const PathTable& table) {
  std::vector<NodePath> rows;
  for (const auto& row : table) {
    if (row[0] == -1) break;
    NodePath path;
    for (int slot : row) {
      if (slot == -1) break;
      path.push_back(slot);
    }
    rows.push_back(path);
  }
  return rows;
}

std::vector<ItemRecord> DefinedFailureItems(std::vector<NodePath> paths, const ConnMatrix& matrix,
                                            const double (&node_rates)[kNodeCount],
                                            double link_rate) {
  // The node order below depends on this sort, so the caller may pass paths in any order.
  std::sort(paths.begin(), paths.end());
  std::vector<ItemRecord> items;
  bool listed[kNodeCount] = {};
  for (const NodePath& path : paths)
    for (int n : path)
      if (!listed[n]) {
        listed[n] = true;
        items.push_back({1, n, 0, node_rates[n]});
      }
  for (int j = 0; j < kNodeCount; ++j)
    for (int k = 0; k < j; ++k)
      if (matrix[j][k] == 1 && listed[j] && listed[k]) items.push_back({2, j, k, link_rate});
  return items;
}
