/*
 * Builds the list of elements that can fail: nodes from the path table first, then links whose two
 * ends were both listed. The marks set in the node pass decide which links qualify, so the passes
 * cannot be swapped.
 */
#include "calc/failure_items.h"

#include "calc/calculation.h"

ETooManyFailureItems::ETooManyFailureItems()
    : Exception(QStringLiteral("В сети больше элементов, которые могут отказать, чем может "
                               "обработать программа (не более %1)")
                    .arg(kMaxFailureItems)) {}

int ListItems(const PathTable& paths, const ConnMatrix& matrix, const double (&rates)[kNodeCount],
              double link_intensity, int (&node_listed)[kNodeCount],
              int (&link_listed)[kNodeCount][kNodeCount], int& link_count, FailureItem* items) {
  int count = 0;
  for (int row = 0; row < kPathRows && paths[row][0] != -1; ++row) {
    for (int slot = 0; slot < kNodeCount && paths[row][slot] != -1; ++slot) {
      const int n = paths[row][slot];
      if (node_listed[n] != 0) continue;
      // No limit check is needed here: the marks admit each node once, so at most kNodeCount
      // records are written.
      items[count++] = FailureItem{kNodeItem, n, 0, rates[n]};
      node_listed[n] = 1;
    }
  }

  int links = 0;
  for (int j = 1; j < kNodeCount; ++j) {
    for (int k = 0; k < j; ++k) {
      if (matrix[j][k] != 1 || node_listed[j] != 1 || node_listed[k] != 1 || link_listed[j][k] != 0)
        continue;
      // Ten nodes leave room for 35 links, while they have 45 pairs. On the throw, records and
      // marks already made stay and link_count is not set.
      if (count == kMaxFailureItems) throw ETooManyFailureItems();
      items[count++] = FailureItem{kLinkItem, j, k, link_intensity};
      link_listed[j][k] = 1;
      ++links;
    }
  }
  link_count = links;
  return count;
}

int Calculation::ListFailureItems(int& link_count, FailureItem* items) {
  return ListItems(paths, connectivity, node_rates, link_rate, node_listed, link_listed, link_count,
                   items);
}
