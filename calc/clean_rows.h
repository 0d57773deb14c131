// What a run of trials knows of its path table between two enumerations: every row
// from a known one on is all -1, so an enumeration clears only the rows before it
// and the intact table is copied back only as far as either table reaches.
//
// The knowledge holds only while the run watches its table: it starts from the
// table's own contents when the intact table is copied in, each enumeration moves it
// to the end row it leaves, and nothing else writes the table while the run lasts.
// Unwatched, nothing is known and an enumeration clears the whole table.
#pragma once

#include "calc/paths.h"

class CleanRows {
 public:
  // Rows of the table that may hold something other than -1.
  int DirtyRows(const PathTable& table) const { return &table == table_ ? clean_from_ : kPathRows; }
  // Every row of the table from clean_from on is now all -1.
  void Written(const PathTable& table, int clean_from) {
    if (&table == table_) clean_from_ = clean_from;
  }

  void Watch(const PathTable& table, int clean_from) {
    table_ = &table;
    clean_from_ = clean_from;
  }
  void Forget() { table_ = nullptr; }

 private:
  const PathTable* table_ = nullptr;
  int clean_from_ = kPathRows;
};

extern CleanRows clean_rows;

// One past the last row of the table that holds anything other than -1.
int CleanFrom(const PathTable& table);

// Watches a table from a copy of the intact one, until the scope ends.
class WatchedTable {
 public:
  WatchedTable(const PathTable& table, int clean_from) { clean_rows.Watch(table, clean_from); }
  ~WatchedTable() { clean_rows.Forget(); }
  WatchedTable(const WatchedTable&) = delete;
  WatchedTable& operator=(const WatchedTable&) = delete;
};

// Makes a watched table equal to the intact one, whose rows from intact_clean_from
// on are all -1: the rows past both tables' written rows are equal already.
void RestoreIntact(PathTable& table, const PathTable& intact, int intact_clean_from);
