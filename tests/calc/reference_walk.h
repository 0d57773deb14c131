// The table and cursor a walk of the enumeration leaves, built from the simple paths
// of the matrix: the reference the enumeration of the program is held against.
#pragma once

#include "calc/paths.h"

struct WalkState {
  PathTable table;
  int row = 0;
  int len = 0;
  int on[kNodeCount] = {};
  bool too_many = false;  // a 145th path was found; the table holds the first 144
};

void ReferenceWalk(const ConnMatrix& matrix, int start, int end, WalkState& state);
// Goes on from the state's cursor with a step onto node, a node off the partial path:
// writes, from the cursor's row on, the partial path followed by each simple path from
// node to end that avoids it, and leaves the next row holding the partial path. The
// rows past the cursor's row are expected all -1, as a walk leaves them.
void ReferenceContinue(const ConnMatrix& matrix, int node, int end, WalkState& state);
