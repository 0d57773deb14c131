// The process-wide network tables: the active connection matrix, the two built-in
// topologies and the failure intensities of the nodes and of the links.
#pragma once

#include <array>

constexpr int kNodeCount = 10;

// Entry [r][c] describes the link from node r to node c; only the value 1 is a link.
using ConnMatrix = std::array<std::array<int, kNodeCount>, kNodeCount>;

extern ConnMatrix connectivity;
extern const ConnMatrix topology_base;
extern const ConnMatrix topology_extended;
extern double node_rates[kNodeCount];
extern double link_rate;

// The topology switch: copies the extended or the base topology into `connectivity`.
void SelectTopology(bool extended);
