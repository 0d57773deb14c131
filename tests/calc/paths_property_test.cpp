// The enumeration against the simple paths found from their definition, on random
// matrices, from walks in progress and along random sequences of cuts like those of
// the trials.
#include <gmock/gmock.h>

#include <algorithm>
#include <random>

#include "tests/calc/calc_fixture.h"
#include "tests/calc/reference_walk.h"

namespace {

class Random {
 public:
  explicit Random(unsigned seed) : engine_(seed) {}
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(engine_); }

 private:
  std::mt19937 engine_;
};

// Links at the given density, some one way, some stored as 2 or -1, a few 1s on the
// diagonal.
Matrix RandomMatrix(Random& random, double density) {
  Matrix m;
  for (int r = 0; r < kNodeCount; ++r) {
    for (int c = 0; c < r; ++c) {
      if (!random.Chance(density)) continue;
      const int kind = random.Below(10);
      m.cells[r][c] = kind == 0 ? 0 : 1;  // one way upward
      m.cells[c][r] = kind == 1 ? 0 : 1;  // one way downward
      if (kind == 2) m.cells[r][c] = 2;
      if (kind == 3) m.cells[c][r] = -1;
    }
    if (random.Chance(0.1)) m.cells[r][r] = 1;
  }
  return m;
}

// Asserts that the enumeration left the reference's table and cursor.
void ExpectAsReference(CalculationProbe& probe, bool too_many, const WalkState& reference) {
  ASSERT_EQ(too_many, reference.too_many);
  ASSERT_TRUE(SameTable(probe.paths(), reference.table))
      << testing::PrintToString(TableRows(probe.paths())) << "\nexpected "
      << testing::PrintToString(TableRows(reference.table));
  ASSERT_EQ(path_row, reference.row);
  ASSERT_EQ(path_len, reference.len);
  ASSERT_TRUE(std::equal(std::begin(on_path), std::end(on_path), std::begin(reference.on)));
}

// Runs the enumeration; true when it stopped at a 145th path.
bool Enumerate(Calculation& calc, int node, int end, const ConnMatrix& matrix, int first) {
  try {
    calc.FindPaths(node, end, matrix, first);
  } catch (const ETooManyPaths&) {
    return true;
  }
  return false;
}

void Scribble(Random& random, PathTable& table) {
  for (auto& row : table)
    for (int& slot : row) slot = random.Below(12) - 1;
  for (int& node : on_path) node = random.Below(2);
  path_row = random.Below(kPathRows);
  path_len = random.Below(kNodeCount);
}

// Cuts an element out as a failure does: a node in both directions, or a link.
// Returns the node, and the link's other end or -1 for a node.
std::pair<int, int> Cut(Random& random, Matrix& m) {
  const int a = random.Below(kNodeCount);
  if (random.Chance(0.5)) {
    for (int c = 0; c < kNodeCount; ++c) m.cells[a][c] = m.cells[c][a] = 0;
    return {a, -1};
  }
  const int b = random.Below(kNodeCount);
  m.cells[a][b] = m.cells[b][a] = 0;
  return {a, b};
}

TEST_F(CalcTest, EnumeratesTheSimplePathsOnRandomMatrices) {
  Random random(12345);
  WalkState reference;
  int over_limit = 0;
  for (int i = 0; i < 3000; ++i) {
    const Matrix m = RandomMatrix(random, 0.15 + 0.6 * random.Below(100) / 100.0);
    const int start = random.Below(kNodeCount);
    const int end = random.Chance(0.1) ? start : random.Below(kNodeCount);
    Scribble(random, probe.paths());

    const bool too_many = Enumerate(calc, start, end, m.cells, 1);
    ReferenceWalk(m.cells, start, end, reference);
    ExpectAsReference(probe, too_many, reference);
    over_limit += too_many;

    // A walk going on from the cursor left by the first one.
    if (!too_many && random.Chance(0.3)) {
      const int node = random.Below(kNodeCount);
      const bool again = Enumerate(calc, node, end, m.cells, 0);
      ReferenceContinue(m.cells, node, end, reference);
      ExpectAsReference(probe, again, reference);
    }
    if (HasFatalFailure()) FAIL() << "matrix " << i << " from " << start << " to " << end;
  }
  EXPECT_GT(over_limit, 100) << "matrices beyond the table's limit";
}

// A walk in progress as the enumeration holds it: finished rows, then the row
// being written with a simple partial path and -1 after it, then rows all -1.
void PartialWalk(Random& random, PathTable& table, WalkState& reference) {
  Scribble(random, table);
  std::fill(std::begin(on_path), std::end(on_path), 0);
  path_row = random.Below(kPathRows - 20);
  path_len = random.Below(5);
  std::for_each(table.begin() + path_row, table.end(), [](PathRow& row) { row.fill(-1); });
  for (int slot = 0; slot < path_len; ++slot) {
    int node = random.Below(kNodeCount);
    while (on_path[node] == 1) node = (node + 1) % kNodeCount;
    table[path_row][slot] = node;
    on_path[node] = 1;
  }
  reference.table = table;
  std::copy(std::begin(on_path), std::end(on_path), std::begin(reference.on));
  reference.row = path_row;
  reference.len = path_len;
}

TEST_F(CalcTest, GoesOnFromAWalkInProgressWithTheSimplePaths) {
  Random random(4242);
  WalkState reference;
  for (int i = 0; i < 2000; ++i) {
    const Matrix m = RandomMatrix(random, 0.2 + 0.5 * random.Below(100) / 100.0);
    PartialWalk(random, probe.paths(), reference);
    int node = random.Below(kNodeCount);
    while (on_path[node] == 1) node = (node + 1) % kNodeCount;
    const int end = random.Below(kNodeCount);

    const bool too_many = Enumerate(calc, node, end, m.cells, 0);
    ReferenceContinue(m.cells, node, end, reference);
    ExpectAsReference(probe, too_many, reference);
    if (HasFatalFailure()) FAIL() << "case " << i;
  }
}

// Along random sequences of cuts, the paths kept after each cut are the simple paths
// of the damaged matrix.
TEST(KeepPathsAvoidingTest, KeepsWhatTheWalkFindsAlongTrialsOfCuts) {
  Random random(777);
  WalkState reference;
  int cuts = 0;
  for (int network = 0; network < 300; ++network) {
    const Matrix intact = network == 0
                              ? Matrix{topology_extended}
                              : RandomMatrix(random, 0.2 + 0.4 * random.Below(100) / 100.0);
    const int start = random.Below(kNodeCount);
    const int end = random.Chance(0.05) ? start : random.Below(kNodeCount);
    ReferenceWalk(intact.cells, start, end, reference);
    if (reference.too_many) continue;
    for (int trial = 0; trial < 10; ++trial) {
      Matrix damaged = intact;
      ReferenceWalk(intact.cells, start, end, reference);
      PathTable table = reference.table;
      int count = reference.row;
      while (count > 0) {
        if (random.Chance(0.7)) {  // otherwise restored: nothing fails
          const auto [node, node2] = Cut(random, damaged);
          count = KeepPathsAvoiding(table, count, node, node2);
          ++cuts;
        }
        ReferenceWalk(damaged.cells, start, end, reference);
        ASSERT_EQ(count, reference.row);
        ASSERT_TRUE(table == reference.table)
            << testing::PrintToString(TableRows(table)) << "\nexpected "
            << testing::PrintToString(TableRows(reference.table)) << "\nnetwork " << network
            << " trial " << trial;
      }
    }
  }
  EXPECT_GT(cuts, 3000);
}

}  // namespace
