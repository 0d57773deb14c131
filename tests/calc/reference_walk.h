// The path enumeration as a plain recursive walk, on its own table and cursor: the
// reference the enumeration of the program is held against.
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
// Goes on from the state's cursor with a step onto node, as the steps inside a walk do.
void ReferenceContinue(const ConnMatrix& matrix, int node, int end, WalkState& state);
