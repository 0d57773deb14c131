#include "tests/calc/calc_fixture.h"

#include <algorithm>

Matrix Links(std::initializer_list<std::pair<int, int>> links) {
  Matrix matrix;
  for (const auto& [a, b] : links) matrix.cells[a][b] = matrix.cells[b][a] = 1;
  return matrix;
}

Matrix With(Matrix matrix, int r, int c, int value) {
  matrix.cells[r][c] = value;
  return matrix;
}

PathList ReadPaths(const PathTable& table) {
  PathList paths;
  for (int row = 0; row < kPathRows && table[row][0] != -1; ++row) {
    std::vector<int> path;
    for (int slot = 0; slot < kNodeCount && table[row][slot] != -1; ++slot)
      path.push_back(table[row][slot]);
    paths.push_back(path);
  }
  return paths;
}

void FillTable(PathTable& table, const PathList& paths) {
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
  saved_connectivity_ = Copy(connectivity);
  std::copy(std::begin(node_rates), std::end(node_rates), saved_node_rates_);
  saved_link_rate_ = link_rate;
  saved_random_state_ = random_source.state();
  probe.repair_speed() = 0.001;  // as the window starts
}

void CalcTest::TearDown() {
  SetConnectivity(saved_connectivity_);
  std::copy(std::begin(saved_node_rates_), std::end(saved_node_rates_), node_rates);
  link_rate = saved_link_rate_;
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
