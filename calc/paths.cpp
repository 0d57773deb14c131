#include "calc/paths.h"

#include <algorithm>

#include "calc/calculation.h"

int path_row = 0;
int path_len = 0;
int on_path[kNodeCount] = {};

ETooManyPaths::ETooManyPaths()
    : Exception(QStringLiteral("Между выбранными узлами больше простых путей, чем может "
                               "обработать программа (не более %1)")
                    .arg(kMaxPaths)) {}

namespace {

// The depth-first walk: steps onto node, records every path to end through it and
// steps back. Returns false at a 145th path, leaving the cursor where it found it.
bool Visit(PathTable& paths, int node, int end, const ConnMatrix& matrix) {
  paths[path_row][path_len] = node;
  ++path_len;
  on_path[node] = 1;
  for (int nb = 0; nb < kNodeCount; ++nb) {
    if (matrix[node][nb] != 1 || on_path[nb] == 1) continue;
    if (nb != end) {
      if (!Visit(paths, nb, end, matrix)) return false;
      continue;
    }
    if (path_row == kMaxPaths) return false;
    paths[path_row][path_len] = end;
    ++path_row;
    std::copy_n(paths[path_row - 1].begin(), path_len, paths[path_row].begin());
  }
  on_path[node] = 0;
  --path_len;
  paths[path_row][path_len] = -1;
  return true;
}

// Walks from node on the cursor; at a 145th path clears the row being written and the
// partial path, as a complete walk leaves them.
bool Walk(PathTable& paths, int node, int end, const ConnMatrix& matrix) {
  if (Visit(paths, node, end, matrix)) return true;
  paths[path_row].fill(-1);
  std::fill(std::begin(on_path), std::end(on_path), 0);
  path_len = 0;
  return false;
}

void ResetWalk(PathTable& paths) {
  for (PathRow& row : paths) row.fill(-1);
  std::fill(std::begin(on_path), std::end(on_path), 0);
  path_row = 0;
  path_len = 0;
}

bool UsesLink(const PathRow& row, int a, int b) {
  for (int s = 1; s < kNodeCount && row[s] != -1; ++s)
    if ((row[s - 1] == a && row[s] == b) || (row[s - 1] == b && row[s] == a)) return true;
  return false;
}

}  // namespace

int Calculation::NextNeighbour(int node, int from, const ConnMatrix& matrix, int size) {
  for (int c = std::max(from, 0); c < size; ++c)
    if (matrix[node][c] == 1) return c;
  return -1;
}

// A neighbour already on the path is skipped; the end node is never on it unless it
// is the start node, and then no path is recorded.
int Calculation::FindPaths(int node, int end, const ConnMatrix& matrix, int first) {
  if (first == 1) ResetWalk(paths);
  if (!Walk(paths, node, end, matrix)) throw ETooManyPaths();
  return node + 1;
}

bool EnumeratePaths(const ConnMatrix& matrix, int start, int end, PathTable& table) {
  const int saved_row = path_row;
  const int saved_len = path_len;
  int saved_on_path[kNodeCount];
  std::copy(std::begin(on_path), std::end(on_path), saved_on_path);
  ResetWalk(table);
  const bool complete = Walk(table, start, end, matrix);
  path_row = saved_row;
  path_len = saved_len;
  std::copy(std::begin(saved_on_path), std::end(saved_on_path), on_path);
  return complete;
}

int KeepPathsAvoiding(PathTable& table, int count, int node, int node2) {
  int kept = 0;
  for (int r = 0; r < count; ++r) {
    const PathRow& row = table[r];
    const bool cut = node2 < 0 ? std::find(row.begin(), row.end(), node) != row.end()
                               : UsesLink(row, node, node2);
    if (cut) continue;
    if (kept != r) table[kept] = row;
    ++kept;
  }
  for (int r = kept; r < count; ++r) table[r].fill(-1);
  return kept;
}
