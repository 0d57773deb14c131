// The simple paths of a connection matrix found straight from their definition:
// every sequence of distinct nodes from the start to the end in which each step
// u -> v has entry [u][v] equal to 1, in lexicographic order. No table, no cursor.
#pragma once

#include <cstddef>
#include <vector>

#include "calc/paths.h"

using NodePath = std::vector<int>;

// Stops once `cap` paths are found. Start equal to end gives none. The nodes of
// `avoid` (bit n for node n) are on no path: an end among them gives none.
std::vector<NodePath> SimplePaths(const ConnMatrix& matrix, int start, int end,
                                  std::size_t cap = static_cast<std::size_t>(-1),
                                  unsigned avoid = 0);

// The rows of a path table as its readers see them: up to the first row whose slot 0
// is -1, each row up to its first -1.
std::vector<NodePath> TableRows(const PathTable& table);

// The failure items the definition gives for these paths: every node on a path in
// the order first met reading the paths in lexicographic order, then every link
// (j, k), j > k, with entry [j][k] equal to 1 between two such nodes, by j then k.
struct ItemRecord {
  int kind;  // 1 node, 2 link
  int node;
  int node2;
  double rate;
  bool operator==(const ItemRecord&) const = default;
};
std::vector<ItemRecord> DefinedFailureItems(std::vector<NodePath> paths, const ConnMatrix& matrix,
                                            const double (&node_rates)[kNodeCount],
                                            double link_rate);
