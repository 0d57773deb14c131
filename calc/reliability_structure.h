// The network as a reliability structure: the failure items with their intensities
// and each path as the set of items it needs up, for the exact calculation.
#pragma once

#include <cstdint>

#include "calc/network_paths.h"

using ItemSet = std::uint64_t;  // bit i: failure item i

struct ReliabilityStructure {
  int item_count = 0;
  double rates[kMaxFailureItems] = {};
  int path_count = 0;                  // all paths of the table
  ItemSet path_items[kMaxPaths] = {};  // per path of the table
  int minimal_count = 0;               // paths whose item set holds no other path's set
  ItemSet minimal[kMaxPaths] = {};
};

// The items a path of the table needs up: its nodes that are items and its links
// that are items (a link that is no item never fails).
ItemSet PathItems(const NetworkPaths& network, int row);

// Builds the structure of the paths found; the redundant paths are left out of
// `minimal`, which keeps the table's order otherwise.
void BuildStructure(const NetworkPaths& network, ReliabilityStructure& out);
