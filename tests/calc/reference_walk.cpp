#include "tests/calc/reference_walk.h"

#include <algorithm>

namespace {

class Walker {
 public:
  Walker(const ConnMatrix& matrix, int end, WalkState& state)
      : matrix_(matrix), end_(end), s_(state) {}

  // Steps onto node and walks on from it; false once a 145th path turns up.
  bool Visit(int node) {
    s_.table[s_.row][s_.len] = node;
    ++s_.len;
    s_.on[node] = 1;
    int col = 0;
    for (;;) {
      int nb = -1;
      for (int c = col; c < kNodeCount && nb == -1; ++c)
        if (matrix_[node][c] == 1) nb = c;
      if (nb == -1) {
        s_.on[node] = 0;
        --s_.len;
        s_.table[s_.row][s_.len] = -1;
        return true;
      }
      if (s_.on[nb] == 1) {
        ++col;
      } else if (nb == end_) {
        if (s_.row == kMaxPaths) return false;
        s_.table[s_.row][s_.len] = end_;
        ++s_.row;
        for (int i = 0; i < s_.len; ++i) s_.table[s_.row][i] = s_.table[s_.row - 1][i];
        s_.on[end_] = 0;
        col = end_ + 1;
      } else {
        if (!Visit(nb)) return false;
        col = nb + 1;
      }
    }
  }

 private:
  const ConnMatrix& matrix_;
  int end_;
  WalkState& s_;
};

}  // namespace

void ReferenceContinue(const ConnMatrix& matrix, int node, int end, WalkState& state) {
  state.too_many = !Walker(matrix, end, state).Visit(node);
  if (state.too_many) {
    std::fill(std::begin(state.table[state.row]), std::end(state.table[state.row]), -1);
    std::fill(std::begin(state.on), std::end(state.on), 0);
    state.len = 0;
  }
}

void ReferenceWalk(const ConnMatrix& matrix, int start, int end, WalkState& state) {
  for (PathRow& row : state.table) row.fill(-1);
  std::fill(std::begin(state.on), std::end(state.on), 0);
  state.row = 0;
  state.len = 0;
  ReferenceContinue(matrix, start, end, state);
}
