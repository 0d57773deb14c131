// The repair intensities of the availability analysis: network data beside the tables.
// One intensity for every element unless an element has its own; 0 means never repaired.
#pragma once

#include <QString>

#include "model/network.h"

constexpr double kDefaultRepairIntensity = 0.001;

struct RepairIntensities {
  double all = kDefaultRepairIntensity;
  bool node_set[kNodeCount] = {};
  double node[kNodeCount] = {};
  bool link_set[kNodeCount][kNodeCount] = {};  // [j][k] with j > k
  double link[kNodeCount][kNodeCount] = {};

  bool AnySet() const;
  double Node(int n) const { return node_set[n] ? node[n] : all; }
  double Link(int j, int k) const;  // either order
  void SetNode(int n, double mu);
  void SetLink(int j, int k, double mu);
  void ClearElements();  // every element back on `all`
};

// The process-wide intensities; they change only through the availability tab and the
// scheme's menu, and with a network file.
extern RepairIntensities repair_intensities;

// The element's name as the file and the windows write it: "узел 3", "связь 2-1".
QString RepairNodeName(int n);
QString RepairLinkName(int j, int k);  // the larger number first
// Parses such a name (a link in either order); false for anything else.
bool ParseRepairName(const QString& name, int& node, int& node2);
