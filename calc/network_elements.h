// The elements of a network that can fail, for a pair of nodes or for a set of
// terminals, and the directed steps between them with the element each step needs.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "calc/failure_items.h"
#include "model/network.h"

using NodeSet = std::uint16_t;  // bit n: node n

constexpr int kMaxElements = kNodeCount + kNodeCount * (kNodeCount - 1) / 2;  // 55

// A step u -> v (entry [u][v] equal to 1) needs no element, or the link element
// joining u and v.
constexpr int kNoStep = -1;
constexpr int kSureStep = -2;  // a one-way entry that is no element: never fails

struct NetworkElements {
  std::vector<FailureItem> elements;  // nodes first, then links (j > k) by j then k
  int node_count = 0;
  int link_count = 0;
  int node_element[kNodeCount];      // index into elements, or -1
  int step[kNodeCount][kNodeCount];  // element index, kSureStep or kNoStep
  NodeSet nodes = 0;                 // the nodes that are elements
};

// For a pair: the nodes on some simple path start -> end (in the order first met in
// the lexicographic order of the paths) and the links (entries equal to 1 below the
// diagonal) between two of them. No elements when start equals end or no path exists.
void PairElements(const ConnMatrix& matrix, int start, int end, const double (&rates)[kNodeCount],
                  double link_intensity, NetworkElements& out);

// For terminals: every node (by number) and every entry equal to 1 below the diagonal.
void AllElements(const ConnMatrix& matrix, const double (&rates)[kNodeCount], double link_intensity,
                 NetworkElements& out);

// "узел 3", "связь 2-1".
QString ElementName(const FailureItem& element);

// The number of simple paths start -> end (0 when start equals end), whatever it is.
long long CountSimplePaths(const ConnMatrix& matrix, int start, int end);
