// The links of the connection matrix as node pairs: what the two entries of a pair
// hold, and the two-way toggle the scheme window offers.
#pragma once

#include "model/network.h"

// The pair a–b (a != b) seen from a: entries [a][b] and [b][a].
enum class LinkKind {
  kNone,      // both 0
  kTwoWay,    // both 1
  kForward,   // [a][b] = 1, [b][a] = 0: walked from a to b only
  kBackward,  // [a][b] = 0, [b][a] = 1
  kOther,     // an entry other than 0 and 1, which the walk never follows
};

LinkKind KindOf(const ConnMatrix& matrix, int a, int b);

// A pair with no link becomes a two-way link and a two-way link goes; any other
// pair is left as it is and false returned.
bool ToggleLink(ConnMatrix& matrix, int a, int b);

// The unordered pairs a < b in row order (0–1, 0–2, ..., 8–9).
constexpr int kPairCount = kNodeCount * (kNodeCount - 1) / 2;
struct NodePair {
  int a;
  int b;
};
NodePair PairAt(int index);
