// Shared helpers of the calculation tests: matrices as values, the path table as a
// list, and a fixture that puts the process-wide tables back after each test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "app/mfUnit.h"
#include "platform/crt.h"
#include "tests/support/probe.h"

// A connection matrix that can be copied and kept in a table of cases.
struct Matrix {
  ConnMatrix cells = {};
};

// Symmetric links a-b.
Matrix Links(std::initializer_list<std::pair<int, int>> links);
Matrix Copy(const ConnMatrix& source);
// The matrix with entry [r][c] set to value.
Matrix With(Matrix matrix, int r, int c, int value);

using PathList = std::vector<std::vector<int>>;

// The paths of a table as its readers see them.
PathList ReadPaths(const PathTable& table);
// The complete table that holds exactly these paths.
void FillTable(PathTable& table, const PathList& paths);
bool SameTable(const PathTable& a, const PathTable& b);
bool SameMatrix(const ConnMatrix& a, const ConnMatrix& b);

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

  TForm1 form{nullptr};
  TForm1Probe probe{form};

 private:
  Matrix saved_connectivity_;
  double saved_node_rates_[kNodeCount] = {};
  double saved_link_rate_ = 0;
  std::uint32_t saved_random_state_ = 0;
};
