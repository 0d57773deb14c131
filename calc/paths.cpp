#include "calc/paths.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "app/mfUnit.h"
#include "calc/adjacency.h"
#include "calc/clean_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int path_row = 0;
int path_len = 0;
int on_path[kNodeCount] = {};

ETooManyPaths::ETooManyPaths()
    : Exception(QStringLiteral("Между выбранными узлами больше простых путей, чем может "
                               "обработать программа (не более %1)")
                    .arg(kMaxPaths)) {}

namespace {

constexpr unsigned Bit(int node) {
  return 1u << node;
}

// Whether the end node can be reached from the start node at all.
bool Reaches(const unsigned (&adjacent)[kNodeCount], int start, int end) {
  unsigned reached = Bit(start);
  for (unsigned frontier = reached; frontier != 0;) {
    const int u = std::countr_zero(frontier);
    const unsigned fresh = adjacent[u] & ~reached;
    reached |= fresh;
    frontier = (frontier & (frontier - 1)) | fresh;
  }
  return (reached & Bit(end)) != 0;
}

// The partial path, one signed byte per slot, -1 after its last node.
struct Route {
  alignas(16) std::int8_t nodes[16];
};

// Writes the route into a row of the table, -1 in its empty slots.
void WriteRow(const Route& route, int (&row)[kNodeCount]) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(route.nodes));
  const __m128i low = _mm_srai_epi16(_mm_unpacklo_epi8(bytes, bytes), 8);
  const __m128i high = _mm_srai_epi16(_mm_unpackhi_epi8(bytes, bytes), 8);
  auto* out = reinterpret_cast<__m128i*>(row);
  _mm_storeu_si128(out, _mm_srai_epi32(_mm_unpacklo_epi16(low, low), 16));
  _mm_storeu_si128(out + 1, _mm_srai_epi32(_mm_unpackhi_epi16(low, low), 16));
  _mm_storel_epi64(out + 2, _mm_srai_epi32(_mm_unpacklo_epi16(high, high), 16));
#else
  for (int slot = 0; slot < kNodeCount; ++slot) row[slot] = route.nodes[slot];
#endif
}

// The depth-first walk without recursion, leaving the table and the cursor as the
// recursive walk does. The partial path is kept aside and a row is written, all ten
// slots, only when a path is found: the slots the recursive walk fills and gives back
// as -1 on its way hold -1 at its end all the same. A node's neighbours come from a
// bit mask, lowest first, less the nodes on the path when the node is stepped onto:
// those stay on the path while its neighbours are tried. The end node is never on the
// path unless it is the start node, and then no path can be recorded at all.
//
// Going on from a cursor, it expects the row being written to hold the partial path
// and then -1, and every later row all -1. Returns false at a 145th path, leaving
// the first 144, an all -1 row 144 and no node on the path.
bool Walk(PathTable& paths, int start, int end, const ConnMatrix& matrix, unsigned on) {
  unsigned adjacent[kNodeCount];
  LinkMasks(matrix, adjacent);
  on_path[start] = 0;  // as after stepping onto it and back; the others stay as found
  if ((on & Bit(end)) != 0 || start == end || !Reaches(adjacent, start, end)) return true;

  const int first_row = path_row;
  const int outer_len = path_len;
  Route route;
  std::fill(std::begin(route.nodes), std::end(route.nodes), -1);
  for (int slot = 0; slot < outer_len; ++slot)
    route.nodes[slot] = static_cast<std::int8_t>(paths[first_row][slot]);

  struct Level {
    int node;
    unsigned untried;  // neighbours not on the path and not tried yet
  };
  Level levels[kNodeCount + 1];
  int depth = 0;
  int row = first_row;
  int len = outer_len;
  route.nodes[len++] = static_cast<std::int8_t>(start);
  on |= Bit(start);
  levels[0] = {start, adjacent[start] & ~on};

  for (;;) {
    Level& level = levels[depth];
    if (level.untried == 0) {
      on &= ~Bit(level.node);
      route.nodes[--len] = -1;
      if (depth-- == 0) break;
      continue;
    }
    const int nb = std::countr_zero(level.untried);
    level.untried &= level.untried - 1;
    if (nb == end) {
      if (row == kMaxPaths) {
        std::fill(std::begin(paths[row]), std::end(paths[row]), -1);
        std::fill(std::begin(on_path), std::end(on_path), 0);
        path_row = row;
        path_len = 0;
        return false;
      }
      route.nodes[len] = static_cast<std::int8_t>(end);
      WriteRow(route, paths[row++]);
      route.nodes[len] = -1;
      continue;
    }
    route.nodes[len++] = static_cast<std::int8_t>(nb);
    on |= Bit(nb);
    levels[++depth] = {nb, adjacent[nb] & ~on};
  }

  // The row after the last path found holds the partial path the walk began with.
  if (row != first_row && outer_len > 0) WriteRow(route, paths[row]);
  path_row = row;
  path_len = len;
  return true;
}

}  // namespace

int TForm1::NextNeighbour(int node, int from, const ConnMatrix& matrix, int size) {
  for (int c = std::max(from, 0); c < size; ++c)
    if (matrix[node][c] == 1) return c;
  return -1;
}

// first 1 walks from node on a cleared cursor and clears the table past its paths;
// any other value goes on from the cursor, as the steps inside a walk do.
int TForm1::FindPaths(int node, int end, const ConnMatrix& matrix, int first) {
  unsigned on = 0;
  int dirty = 0;
  if (first == 1) {
    path_len = 0;
    path_row = 0;
    std::fill(std::begin(on_path), std::end(on_path), 0);
    dirty = clean_rows.DirtyRows(paths);
  } else {
    for (int n = 0; n < kNodeCount; ++n) on |= unsigned{on_path[n] == 1} << n;
  }
  const bool complete = Walk(paths, node, end, matrix, on);
  // The walk wrote every slot of the rows before path_row; the rest is cleared.
  for (int row = path_row; row < dirty; ++row)
    std::fill(std::begin(paths[row]), std::end(paths[row]), -1);
  clean_rows.Written(paths, path_row);
  if (!complete) throw ETooManyPaths();
  return node + 1;
}

bool EnumeratePaths(const ConnMatrix& matrix, int start, int end, PathTable& table) {
  const int saved_row = path_row;
  const int saved_len = path_len;
  int saved_on_path[kNodeCount];
  std::copy(std::begin(on_path), std::end(on_path), saved_on_path);
  path_row = 0;
  path_len = 0;
  std::fill(std::begin(on_path), std::end(on_path), 0);
  std::fill(&table[0][0], &table[0][0] + kPathRows * kNodeCount, -1);
  const bool complete = Walk(table, start, end, matrix, 0);
  path_row = saved_row;
  path_len = saved_len;
  std::copy(std::begin(saved_on_path), std::end(saved_on_path), on_path);
  return complete;
}
