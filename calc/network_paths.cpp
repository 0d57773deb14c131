/*
 * Fills one NetworkPaths from the path enumeration and the item listing, turning both refusals
 * into flags.
 */
#include "calc/network_paths.h"

void FindNetworkPaths(const ConnMatrix& matrix, int start, int end,
                      const double (&rates)[kNodeCount], double link_intensity, NetworkPaths& out) {
  out = NetworkPaths();
  out.too_many_paths = !EnumeratePaths(matrix, start, end, out.paths);
  while (out.path_count < kPathRows && out.paths[out.path_count][0] != -1) ++out.path_count;
  int node_listed[kNodeCount] = {};
  int link_listed[kNodeCount][kNodeCount] = {};
  try {
    out.item_count = ListItems(out.paths, matrix, rates, link_intensity, node_listed, link_listed,
                               out.link_count, out.items);
  } catch (const ETooManyFailureItems&) {
    // ListItems may have raised part way, so the counts are set back to 0: no entry of `items` is
    // to be read.
    out.too_many_items = true;
    out.item_count = 0;
    out.link_count = 0;
  }
}
