/*
 * Turns a list of simple paths into table rows; the full walk clears the state, then continues
 * from an empty partial path.
 */
#include "tests/calc/reference_walk.h"

#include <algorithm>

#include "tests/support/simple_paths.h"

void ReferenceContinue(const ConnMatrix& matrix, int node, int end, WalkState& state) {
  unsigned on_mask = 0;
  for (int n = 0; n < kNodeCount; ++n)
    if (state.on[n] == 1) on_mask |= 1u << n;
  // Copied by value, since the first path written overwrites this row.
  const PathRow prefix = state.table[state.row];
  const auto paths =
      SimplePaths(matrix, node, end, static_cast<std::size_t>(kPathRows - state.row), on_mask);
  // From row 140, five paths reach 145, over 144, so only four are written.
  state.too_many = state.row + static_cast<int>(paths.size()) > kMaxPaths;
  for (const NodePath& path : paths) {
    if (state.row == kMaxPaths) break;
    PathRow& row = state.table[state.row++];
    row = prefix;
    std::copy(path.begin(), path.end(), row.begin() + state.len);
  }
  PathRow& next = state.table[state.row];
  next.fill(-1);
  // On overflow the row after the last stays all -1.
  if (state.too_many) {
    std::fill(std::begin(state.on), std::end(state.on), 0);
    state.len = 0;
  } else {
    std::copy_n(prefix.begin(), state.len, next.begin());
  }
}

void ReferenceWalk(const ConnMatrix& matrix, int start, int end, WalkState& state) {
  for (PathRow& row : state.table) row.fill(-1);
  std::fill(std::begin(state.on), std::end(state.on), 0);
  state.row = 0;
  state.len = 0;
  ReferenceContinue(matrix, start, end, state);
}
