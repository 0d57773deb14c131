#include "calc/paths.h"

#include "app/mfUnit.h"

int path_row = 0;
int path_len = 0;
int on_path[kNodeCount] = {};

int TForm1::NextNeighbour(int, int, const ConnMatrix&, int) { return -1; }
int TForm1::FindPaths(int node, int, const ConnMatrix&, int) { return node + 1; }
