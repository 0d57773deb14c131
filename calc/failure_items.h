// An element that can fail in the trials: a node or a link.
#pragma once

#include <cstdint>

#include "calc/paths.h"
#include "platform/errors.h"

constexpr int kMaxFailureItems = 45;

enum : std::uint8_t { kNodeItem = 1, kLinkItem = 2 };

struct FailureItem {
  std::uint8_t kind;   // kNodeItem or kLinkItem
  std::int32_t node;   // the node; for a link the end with the larger number
  std::int32_t node2;  // for a link the end with the smaller number
  double rate;         // failure intensity; 0 once failed in a trial
};

// Raised instead of writing a 46th item: one-way links can join all ten nodes of
// fewer than 144 paths with more links than the list holds.
class ETooManyFailureItems : public Exception {
 public:
  ETooManyFailureItems();
};

// Lists the elements that bear on the paths of the table: the nodes in the order first
// met, then the links below the diagonal of `matrix` between two listed nodes. Marks
// them in `node_listed` and `link_listed` (all 0 on entry), writes at most 45 records
// and returns their number; raises ETooManyFailureItems instead of a 46th.
int ListItems(const PathTable& paths, const ConnMatrix& matrix, const double (&rates)[kNodeCount],
              double link_intensity, int (&node_listed)[kNodeCount],
              int (&link_listed)[kNodeCount][kNodeCount], int& link_count, FailureItem* items);
