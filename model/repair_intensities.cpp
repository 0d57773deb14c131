/*
 * Keeps the repair intensities: a common one, and for single nodes or links their own, marked by
 * flags. A link is stored once, under its larger node first, and the names used in the network
 * file follow the same order.
 */
#include "model/repair_intensities.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>

RepairIntensities repair_intensities;

bool RepairIntensities::AnySet() const {
  for (int j = 0; j < kNodeCount; ++j) {
    if (node_set[j]) return true;
    for (int k = 0; k < j; ++k)
      if (link_set[j][k]) return true;
  }
  return false;
}

double RepairIntensities::Link(int j, int k) const {
  // Link(1, 2) and Link(2, 1) both read [2][1]; without its flag the link falls back to `all`.
  if (j < k) std::swap(j, k);
  return link_set[j][k] ? link[j][k] : all;
}

void RepairIntensities::SetNode(int n, double mu) {
  node_set[n] = true;
  node[n] = mu;
}

void RepairIntensities::SetLink(int j, int k, double mu) {
  if (j < k) std::swap(j, k);
  link_set[j][k] = true;
  link[j][k] = mu;
}

// Clearing the flags is enough to bring back the common intensity; `all` and the old numbers stay.
void RepairIntensities::ClearElements() {
  std::fill(&node_set[0], &node_set[0] + kNodeCount, false);
  std::fill(&link_set[0][0], &link_set[0][0] + kNodeCount * kNodeCount, false);
}

QString RepairNodeName(int n) {
  return QStringLiteral("узел %1").arg(n);
}

QString RepairLinkName(int j, int k) {
  if (j < k) std::swap(j, k);
  return QStringLiteral("связь %1-%2").arg(j).arg(k);
}

bool ParseRepairName(const QString& name, int& node, int& node2) {
  // One digit covers the whole node range 0 to 9, so a match needs no range check.
  static const QRegularExpression kNode(QStringLiteral("^узел ([0-9])$"));
  static const QRegularExpression kLink(QStringLiteral("^связь ([0-9])-([0-9])$"));
  if (const auto m = kNode.match(name); m.hasMatch()) {
    node = m.captured(1).toInt();
    node2 = -1;
    return true;
  }
  if (const auto m = kLink.match(name); m.hasMatch()) {
    node = m.captured(1).toInt();
    node2 = m.captured(2).toInt();
    // A node has no link to itself. Both outputs are already overwritten here, so callers must not
    // use them after false.
    if (node == node2) return false;
    if (node < node2) std::swap(node, node2);
    return true;
  }
  return false;
}
