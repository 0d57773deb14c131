// The simple paths and the failure items of a network between two nodes, found as a
// calculation run finds them, for the windows that show or analyse the network. It
// touches no calculation state.
#pragma once

#include "calc/failure_items.h"
#include "calc/paths.h"
#include "model/network.h"

struct NetworkPaths {
  PathTable paths;  // rows 0..path_count-1, then all -1
  int path_count = 0;
  bool too_many_paths = false;  // a run would refuse: the table holds the first 144
  FailureItem items[kMaxFailureItems] = {};
  int item_count = 0;  // nodes first, then links
  int link_count = 0;
  bool too_many_items = false;  // a run would refuse: no items are listed
};

void FindNetworkPaths(const ConnMatrix& matrix, int start, int end,
                      const double (&rates)[kNodeCount], double link_intensity, NetworkPaths& out);
