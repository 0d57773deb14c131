// The path table and the cursor of the path enumeration.
#pragma once

#include <array>

#include "model/network.h"
#include "platform/errors.h"

// 145 rows of 10 node numbers, -1 for an empty slot: rows 0..K-1 hold the K simple
// paths in lexicographic order, row K and every later row is all -1.
constexpr int kPathRows = 145;
constexpr int kMaxPaths = kPathRows - 1;
using PathRow = std::array<int, kNodeCount>;
using PathTable = std::array<PathRow, kPathRows>;

// Process-wide cursor of the walk, shared by all its levels.
extern int path_row;             // row being written; K after an enumeration
extern int path_len;             // nodes on the current partial path; 0 after an enumeration
extern int on_path[kNodeCount];  // 1 for each node on the partial path; all 0 after

// Raised when a 145th path is found: the table then holds the first 144 paths and
// its all -1 row, and the cursor is left as after a complete walk.
class ETooManyPaths : public Exception {
 public:
  ETooManyPaths();
};

// Writes the simple paths from start to end into `table` as an outside call of the
// walk does, without touching the process-wide cursor. Returns false at a 145th path,
// the table then holding the first 144 and its all -1 row.
bool EnumeratePaths(const ConnMatrix& matrix, int start, int end, PathTable& table);

// Within a trial the matrix only loses entries, so the paths of the damaged matrix
// are the earlier paths that avoid the element cut, in the same order. Keeps those
// of the first `count` rows of `table`, sets the rows freed to -1 and returns the
// number kept. A link cut is given as its two nodes, a node cut as node2 = -1.
int KeepPathsAvoiding(PathTable& table, int count, int node, int node2);
