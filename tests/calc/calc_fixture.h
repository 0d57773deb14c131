// Shared helpers of the calculation tests: matrices as values, the path table as a
// list, and a fixture that puts the network tables and the random source back after
// each test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "calc/calculation.h"
#include "calc/network_elements.h"
#include "platform/crt.h"
#include "tests/support/calc_probe.h"
#include "tests/support/printers.h"
#include "tests/support/saved_network.h"
#include "tests/support/simple_paths.h"

// A connection matrix kept in a table of cases.
struct Matrix {
  ConnMatrix cells = {};
};

inline Matrix Copy(const ConnMatrix& source) {
  return Matrix{source};
}
inline bool SameTable(const PathTable& a, const PathTable& b) {
  return a == b;
}
inline bool SameMatrix(const ConnMatrix& a, const ConnMatrix& b) {
  return a == b;
}

// The nodes the start reaches over the elements up in `state` (bit i: element i), by the
// walk's definition: a node that is no element is never reached, a step that needs no
// element never fails.
NodeSet ReachedInState(const NetworkElements& net, unsigned long long state, int start);

// Entries a -> b equal to 1, and b -> a too unless one way.
ConnMatrix Steps(std::initializer_list<std::pair<int, int>> links, bool both_ways = true);

// Symmetric links a-b.
Matrix Links(std::initializer_list<std::pair<int, int>> links);
// Every pair of distinct nodes linked both ways.
Matrix Complete();
// The matrix with entry [r][c] set to value.
Matrix With(Matrix matrix, int r, int c, int value);

using PathList = std::vector<std::vector<int>>;

// The complete table that holds exactly these paths.
void FillTable(PathTable& table, const PathList& paths);

// The 18 paths of the extended network from 0 to 8, in their order.
const PathList& ExtendedPaths();

class CalcTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void SetConnectivity(const Matrix& matrix);
  // What the Calculate command does before the trials: enumerate and keep a copy.
  void EnumerateIntact(int start, int end);
  // Enumerates the intact network and runs the trials.
  void Run(int start, int end, int ntests);

  SavedNetwork saved_network;
  Calculation calc;
  CalculationProbe probe{calc};

 private:
  std::uint32_t saved_random_state_ = 0;
};
