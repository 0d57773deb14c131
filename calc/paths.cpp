#include "calc/paths.h"

#include <algorithm>

#include "app/mfUnit.h"

int path_row = 0;
int path_len = 0;
int on_path[kNodeCount] = {};

ETooManyPaths::ETooManyPaths()
    : Exception(QStringLiteral("Между выбранными узлами больше простых путей, чем может "
                               "обработать программа (не более %1)")
                    .arg(kMaxPaths)) {}

namespace {

// Leaves the table and the cursor as a finished walk would: the partial path in
// row path_row is cleared and no node is on the path.
void AbandonWalk(PathTable& paths) {
  std::fill(std::begin(paths[path_row]), std::end(paths[path_row]), -1);
  std::fill(std::begin(on_path), std::end(on_path), 0);
  path_len = 0;
}

}  // namespace

int TForm1::NextNeighbour(int node, int from, const ConnMatrix& matrix, int size) {
  for (int c = std::max(from, 0); c < size; ++c)
    if (matrix[node][c] == 1) return c;
  return -1;
}

int TForm1::FindPaths(int node, int end, const ConnMatrix& matrix, int first) {
  if (first == 1) {
    path_len = 0;
    path_row = 0;
    std::fill(&paths[0][0], &paths[0][0] + kPathRows * kNodeCount, -1);
    std::fill(std::begin(on_path), std::end(on_path), 0);
  }
  paths[path_row][path_len] = node;
  ++path_len;
  on_path[node] = 1;

  int col = 0;
  for (;;) {
    const int nb = NextNeighbour(node, col, matrix, kNodeCount);
    if (nb == -1) {
      on_path[node] = 0;
      --path_len;
      paths[path_row][path_len] = -1;
      return node + 1;
    }
    if (on_path[nb] == 1) {
      ++col;
    } else if (nb == end) {
      if (path_row == kMaxPaths) {
        AbandonWalk(paths);
        throw ETooManyPaths();
      }
      paths[path_row][path_len] = end;
      ++path_row;
      std::copy(paths[path_row - 1], paths[path_row - 1] + path_len, paths[path_row]);
      on_path[end] = 0;
      col = end + 1;
    } else {
      col = FindPaths(nb, end, matrix, 0);
    }
  }
}
