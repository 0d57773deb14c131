/*
 * Turns each path of the table into a bit mask of the failure items it needs up, then keeps the
 * masks that contain no other path's mask. The item's index in the network serves both as its bit
 * number and as its position in the rates, so the two must stay in step.
 */
#include "calc/reliability_structure.h"

#include <algorithm>

namespace {

int NodeItem(const NetworkPaths& network, int node) {
  for (int i = 0; i < network.item_count; ++i)
    if (network.items[i].kind == kNodeItem && network.items[i].node == node) return i;
  return -1;
}

// Compares with the larger node first, so 2-5 and 5-2 find the same item; an item stored the other
// way round would not match.
int LinkItem(const NetworkPaths& network, int a, int b) {
  const int high = std::max(a, b);
  const int low = std::min(a, b);
  for (int i = 0; i < network.item_count; ++i) {
    const FailureItem& item = network.items[i];
    if (item.kind == kLinkItem && item.node == high && item.node2 == low) return i;
  }
  return -1;
}

ItemSet Bit(int item) {
  return ItemSet{1} << item;
}

}  // namespace

ItemSet PathItems(const NetworkPaths& network, int row) {
  ItemSet set = 0;
  const auto& path = network.paths[row];
  for (int slot = 0; slot < kNodeCount && path[slot] != -1; ++slot) {
    const int node = NodeItem(network, path[slot]);
    if (node >= 0) set |= Bit(node);
    if (slot + 1 < kNodeCount && path[slot + 1] != -1) {
      const int link = LinkItem(network, path[slot], path[slot + 1]);
      if (link >= 0) set |= Bit(link);
    }
  }
  return set;
}

void BuildStructure(const NetworkPaths& network, ReliabilityStructure& out) {
  out = ReliabilityStructure();
  out.item_count = network.item_count;
  for (int i = 0; i < network.item_count; ++i) out.rates[i] = network.items[i].rate;
  out.path_count = std::min(network.path_count, kMaxPaths);
  for (int r = 0; r < out.path_count; ++r) out.path_items[r] = PathItems(network, r);
  for (int r = 0; r < out.path_count; ++r) {
    const ItemSet set = out.path_items[r];
    bool redundant = false;
    // With sets {0,1}, {0,1,2}, {0,1} the first stays: the second contains it and the third
    // repeats it at a later row.
    for (int q = 0; q < out.path_count && !redundant; ++q) {
      if (q == r) continue;
      const ItemSet other = out.path_items[q];
      // A strict subset, or the same set met earlier in the table.
      if ((other & set) == other && (other != set || q < r)) redundant = true;
    }
    if (!redundant) out.minimal[out.minimal_count++] = set;
  }
}
