// The path enumeration: the table, its order and the cursor left after a walk.
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/calc/calc_fixture.h"
#include "tests/calc/reference_walk.h"

namespace {

const Matrix kBase = Copy(topology_base);
const Matrix kExtended = Copy(topology_extended);

// The reverse walk 3 to 0 must fail here: it would need cells[2][1], which is never set, while
// cells[1][2] lets 0 to 3 through.
Matrix OneWayChain() {
  Matrix m = Links({{0, 1}, {2, 3}});
  m.cells[1][2] = 1;  // 1 -> 2 only
  return m;
}

// 144 and 145 simple paths from 0 to 9.
const Matrix kFullTable =
    Links({{0, 1}, {0, 9}, {1, 2}, {1, 3}, {1, 6}, {1, 8}, {1, 9}, {2, 3}, {2, 7}, {2, 8}, {2, 9},
           {3, 4}, {3, 7}, {3, 8}, {4, 5}, {4, 6}, {4, 8}, {5, 6}, {5, 7}, {5, 9}, {7, 9}});
// One path above the limit, so paired with the full table it catches a limit check that is off by
// one in either direction.
const Matrix kOneTooMany =
    Links({{0, 1}, {0, 3}, {0, 8}, {0, 9}, {1, 2}, {1, 4}, {1, 5}, {1, 9}, {2, 3}, {2, 6},
           {2, 9}, {3, 5}, {3, 8}, {4, 6}, {4, 7}, {4, 8}, {4, 9}, {5, 7}, {7, 8}, {8, 9}});

struct PathCase {
  const char* name;
  Matrix matrix;
  int start;
  int end;
  PathList expected;
  // GoogleTest finds this by argument-dependent lookup and prints the name in place of the matrix
  // bytes.
  friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
};

// Paths are expected depth first with lower-numbered neighbours tried first, so 0, 1, 2 comes
// before the direct 0, 2. Only an entry equal to 1 is a link, read as [from][to]: changing [2][8]
// to 2 or -1 cuts the route to 8, while changing [8][2] does not matter.
const PathCase kPathCases[] = {
    {"BaseDefaults", kBase, 0, 8, {{0, 1, 2, 8}}},
    {"BaseReversed", kBase, 8, 0, {{8, 2, 1, 0}}},
    {"ExtendedDefaults", kExtended, 0, 8, ExtendedPaths()},
    {"StartIsEnd", kExtended, 3, 3, {}},
    {"StartIsEndAtNodeZero", kExtended, 0, 0, {}},
    {"EndUnreachable", Links({{0, 1}, {1, 2}, {8, 9}}), 0, 9, {}},
    {"DirectLinkInItsPlace", Links({{0, 1}, {1, 2}, {0, 2}}), 0, 2, {{0, 1, 2}, {0, 2}}},
    {"OneWayWalkedForward", OneWayChain(), 0, 3, {{0, 1, 2, 3}}},
    {"OneWayNeverBackward", OneWayChain(), 3, 0, {}},
    {"DiagonalOne", With(With(kBase, 2, 2, 1), 0, 0, 1), 0, 8, {{0, 1, 2, 8}}},
    {"TwoIsNoLink", With(kBase, 2, 8, 2), 0, 8, {}},
    {"MinusOneIsNoLink", With(kBase, 2, 8, -1), 0, 8, {}},
    {"MirrorEntryUnused", With(kBase, 8, 2, -1), 0, 8, {{0, 1, 2, 8}}},
};

class FindPathsTest : public CalcTest, public testing::WithParamInterface<PathCase> {};

TEST_P(FindPathsTest, WritesThePathsAndLeavesTheCursorClear) {
  const PathCase& c = GetParam();
  // 7 is a valid node number, so any cell the call fails to rewrite shows up as a false node in
  // the comparison.
  for (PathRow& row : probe.paths()) row.fill(7);
  // Marks every node as already visited and moves the cursor off zero, so the walk must reset this
  // shared state itself before it starts.
  std::fill(std::begin(on_path), std::end(on_path), 1);
  path_row = 3;
  path_len = 5;

  EXPECT_EQ(calc.FindPaths(c.start, c.end, c.matrix.cells, 1), c.start + 1);

  PathTable expected;
  FillTable(expected, c.expected);
  EXPECT_TRUE(SameTable(probe.paths(), expected))
      << testing::PrintToString(TableRows(probe.paths()));
  // The row cursor ends as the number of paths found, 2 for DirectLinkInItsPlace and 0 where there
  // is no path.
  EXPECT_EQ(path_row, static_cast<int>(c.expected.size()));
  EXPECT_EQ(path_len, 0);
  EXPECT_THAT(on_path, testing::Each(0));

  // Runs again from the state the first call left, which must neither append rows nor block nodes.
  calc.FindPaths(c.start, c.end, c.matrix.cells, 1);
  EXPECT_TRUE(SameTable(probe.paths(), expected)) << "second call";
}

INSTANTIATE_TEST_SUITE_P(Networks, FindPathsTest, testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The second call finds a single path, so rows written by the first must be cleared, not just
// overwritten from the top.
TEST_F(CalcTest, ASmallerTableReplacesALargerOneWhole) {
  calc.FindPaths(0, 8, topology_extended, 1);
  calc.FindPaths(0, 8, topology_base, 1);
  PathTable expected;
  FillTable(expected, {{0, 1, 2, 8}});
  EXPECT_TRUE(SameTable(probe.paths(), expected));
}

struct LimitCase {
  const char* name;
  Matrix matrix;
  int start;
  int end;
  bool too_many;
  friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

const LimitCase kLimitCases[] = {
    {"ExactlyFull", kFullTable, 0, 9, false},
    {"OneTooMany", kOneTooMany, 0, 9, true},
    {"CompleteGraph", Complete(), 0, 9, true},
};

class PathLimitTest : public CalcTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(PathLimitTest, KeepsTheFirst144PathsAndTheEndRow) {
  const LimitCase& c = GetParam();
  WalkState reference;
  ReferenceWalk(c.matrix.cells, c.start, c.end, reference);
  // Confirms the case's own flag by an independent walk first; a wrong flag would send the test
  // down the wrong branch below.
  ASSERT_EQ(reference.too_many, c.too_many);

  if (c.too_many) {
    // The error comes only after the table is full, so the checks after this branch hold for both
    // outcomes: 144 rows kept, visited marks and length cleared.
    try {
      calc.FindPaths(c.start, c.end, c.matrix.cells, 1);
      ADD_FAILURE() << "no error";
    } catch (const ETooManyPaths& error) {
      EXPECT_EQ(error.Message(),
                QStringLiteral("Между выбранными узлами больше простых путей, чем может "
                               "обработать программа (не более 144)"));
    }
  } else {
    calc.FindPaths(c.start, c.end, c.matrix.cells, 1);
  }
  EXPECT_TRUE(SameTable(probe.paths(), reference.table));
  EXPECT_EQ(TableRows(probe.paths()).size(), 144u);
  // Row index 144 lies just past the last path and stays all -1, even when a 145th path exists.
  EXPECT_THAT(probe.paths()[kMaxPaths], testing::Each(-1));
  EXPECT_EQ(path_row, kMaxPaths);
  EXPECT_EQ(path_len, 0);
  EXPECT_THAT(on_path, testing::Each(0));
}

INSTANTIATE_TEST_SUITE_P(Limits, PathLimitTest, testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NeighbourCase {
  Matrix matrix;
  int node;
  // The search includes this column: from 2 gives 3, from 4 skips to 6. Starting past the last
  // link, or at 10, past the last column, gives -1.
  int from;
  int expected;
};

TEST(NextNeighbourTest, FindsTheFirstColumnHoldingOne) {
  const NeighbourCase cases[] = {
      {kBase, 2, 0, 1},
      {kBase, 2, 2, 3},
      {kBase, 2, 4, 6},
      {kBase, 2, 7, 8},
      {kBase, 2, 9, -1},
      {kBase, 2, 10, -1},
      {kBase, 5, 5, -1},
      {With(kBase, 2, 2, 1), 2, 2, 2},
      {With(kBase, 2, 3, 2), 2, 2, 6},
      {With(kBase, 2, 3, -1), 2, 2, 6},
  };
  Calculation calc;
  for (const NeighbourCase& c : cases)
    EXPECT_EQ(calc.NextNeighbour(c.node, c.from, c.matrix.cells, kNodeCount), c.expected)
        << "node " << c.node << " from " << c.from;
}

}  // namespace
