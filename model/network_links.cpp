/*
 * Classifies a node pair by its two matrix entries, toggles it, and numbers the pairs.
 */
#include "model/network_links.h"

LinkKind KindOf(const ConnMatrix& matrix, int a, int b) {
  const int ab = matrix[a][b];
  const int ba = matrix[b][a];
  if ((ab != 0 && ab != 1) || (ba != 0 && ba != 1)) return LinkKind::kOther;
  if (ab == 1 && ba == 1) return LinkKind::kTwoWay;
  if (ab == 1) return LinkKind::kForward;
  if (ba == 1) return LinkKind::kBackward;
  return LinkKind::kNone;
}

bool ToggleLink(ConnMatrix& matrix, int a, int b) {
  const LinkKind kind = KindOf(matrix, a, b);
  // One-way links and foreign values are not overwritten.
  if (kind != LinkKind::kNone && kind != LinkKind::kTwoWay) return false;
  const int value = kind == LinkKind::kNone ? 1 : 0;
  matrix[a][b] = value;
  matrix[b][a] = value;
  return true;
}

NodePair PairAt(int index) {
  for (int a = 0; a < kNodeCount; ++a) {
    // Row a holds the pairs with b > a. Index 9 skips the nine pairs of row 0 and becomes 0 in row
    // 1, giving 1–2.
    const int in_row = kNodeCount - 1 - a;
    if (index < in_row) return {a, a + 1 + index};
    index -= in_row;
  }
  return {-1, -1};
}
