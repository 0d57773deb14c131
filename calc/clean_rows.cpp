/*
 * Measures how far a path table is filled and puts the intact table back over a used one by
 * copying only leading rows.
 */
#include "calc/clean_rows.h"

#include <algorithm>

CleanRows clean_rows;

int CleanFrom(const PathTable& table) {
  int rows = kPathRows;
  while (rows > 0 && std::all_of(std::begin(table[rows - 1]), std::end(table[rows - 1]),
                                 [](int slot) { return slot == -1; }))
    --rows;
  return rows;
}

void RestoreIntact(PathTable& table, const PathTable& intact, int intact_clean_from) {
  const int rows = std::max(intact_clean_from, clean_rows.DirtyRows(table));
  std::copy(&intact[0][0], &intact[0][0] + rows * kNodeCount, &table[0][0]);
  // After a copy of 7 rows, an intact table ending at 4 leaves 4 dirty.
  clean_rows.Written(table, intact_clean_from);
}
