/*
 * Builds small connection matrices and path tables for the calculation tests, and drives a
 * calculation from a known starting point. SetUp saves the random state before resetting it, and
 * TearDown puts it back, so a test's draws do not leak into the next. A test sets the connectivity
 * first, then Run enumerates the paths, keeps a copy and simulates. ReachedInState stands apart as
 * a plain search that other results can be compared with.
 */
#include "tests/calc/calc_fixture.h"

#include <algorithm>

Matrix Links(std::initializer_list<std::pair<int, int>> links) {
  Matrix matrix;
  for (const auto& [a, b] : links) matrix.cells[a][b] = matrix.cells[b][a] = 1;
  return matrix;
}

ConnMatrix Steps(std::initializer_list<std::pair<int, int>> links, bool both_ways) {
  ConnMatrix m = {};
  for (const auto& [a, b] : links) {
    m[a][b] = 1;
    if (both_ways) m[b][a] = 1;
  }
  return m;
}

Matrix Complete() {
  Matrix m;
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c) m.cells[r][c] = r != c;
  return m;
}

// The matrix comes in by value, so the caller's stays as it was and calls can be nested to change
// several entries.
Matrix With(Matrix matrix, int r, int c, int value) {
  matrix.cells[r][c] = value;
  return matrix;
}

void FillTable(PathTable& table, const PathList& paths) {
  // Clearing first leaves -1 after the end of each path and in unused rows: {0, 1, 8} becomes 0,
  // 1, 8, -1 and so on. The paths must fit the table; nothing here checks it.
  for (PathRow& row : table) row.fill(-1);
  for (std::size_t row = 0; row < paths.size(); ++row)
    std::copy(paths[row].begin(), paths[row].end(), table[row].begin());
}

const PathList& ExtendedPaths() {
  static const PathList paths = {
      {0, 1, 2, 3, 4, 5, 9, 8},
      {0, 1, 2, 6, 7, 4, 5, 9, 8},
      {0, 1, 2, 8},
      {0, 1, 6, 2, 3, 4, 5, 9, 8},
      {0, 1, 6, 2, 8},
      {0, 1, 6, 7, 4, 3, 2, 8},
      {0, 1, 6, 7, 4, 5, 9, 8},
      {0, 1, 8},
      {0, 7, 4, 3, 2, 1, 8},
      {0, 7, 4, 3, 2, 6, 1, 8},
      {0, 7, 4, 3, 2, 8},
      {0, 7, 4, 5, 9, 8},
      {0, 7, 6, 1, 2, 3, 4, 5, 9, 8},
      {0, 7, 6, 1, 2, 8},
      {0, 7, 6, 1, 8},
      {0, 7, 6, 2, 1, 8},
      {0, 7, 6, 2, 3, 4, 5, 9, 8},
      {0, 7, 6, 2, 8},
  };
  return paths;
}

void CalcTest::SetUp() {
  saved_random_state_ = random_source.state();
  random_source.set_state(0);    // every case draws from the same known state
  probe.repair_speed() = 0.001;  // as the window starts
}

void CalcTest::TearDown() {
  random_source.set_state(saved_random_state_);
}

void CalcTest::SetConnectivity(const Matrix& matrix) {
  connectivity = matrix.cells;
}

void CalcTest::EnumerateIntact(int start, int end) {
  calc.FindPaths(start, end, connectivity, 1);
  probe.saved_paths() = probe.paths();
}

void CalcTest::Run(int start, int end, int ntests) {
  EnumerateIntact(start, end);
  calc.Simulate(start, end, ntests);
}

NodeSet ReachedInState(const NetworkElements& net, unsigned long long state, int start) {
  auto up = [&](int e) { return ((state >> e) & 1) != 0; };
  auto node_up = [&](int n) { return net.node_element[n] >= 0 && up(net.node_element[n]); };
  if (!node_up(start)) return 0;
  NodeSet reached = NodeSet(1u << start);
  // Sweeps repeat until one adds no node. Each earlier sweep adds at least one, so the loop ends,
  // whatever order the nodes are numbered in.
  for (bool grew = true; grew;) {
    grew = false;
    for (int u = 0; u < kNodeCount; ++u) {
      if (!((reached >> u) & 1)) continue;
      for (int v = 0; v < kNodeCount; ++v) {
        const int step = net.step[u][v];
        if (((reached >> v) & 1) || step == kNoStep || !node_up(v)) continue;
        if (step >= 0 && !up(step)) continue;
        reached |= NodeSet(1u << v);
        grew = true;
      }
    }
  }
  return reached;
}
