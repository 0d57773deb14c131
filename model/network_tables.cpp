/*
 * Copies the process-wide tables into a value and back, and compares or describes two such copies.
 * Intensities are compared by their bits throughout, so the equality operators and the description
 * agree on what counts as a change. Writing sends no notification; that is left to the caller.
 */
#include "model/network_tables.h"

#include <bit>
#include <cstdint>

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Leaves the repair intensities out, so two states that differ in those alone are the same for a
// run.
bool SameRunTables(const NetworkTables& a, const NetworkTables& b) {
  if (a.connectivity != b.connectivity || !SameBits(a.link_rate, b.link_rate)) return false;
  for (int n = 0; n < kNodeCount; ++n)
    if (!SameBits(a.node_rates[n], b.node_rates[n])) return false;
  return true;
}

namespace {

bool SameOwn(bool set_a, double a, bool set_b, double b) {
  // A number without its flag has no effect and may be left over from before ClearElements, so it
  // is compared just when both sides have it set.
  return set_a == set_b && (!set_a || SameBits(a, b));
}

bool SameNodeRepair(const RepairIntensities& a, const RepairIntensities& b, int n) {
  return SameOwn(a.node_set[n], a.node[n], b.node_set[n], b.node[n]);
}

bool SameLinkRepair(const RepairIntensities& a, const RepairIntensities& b, int j, int k) {
  return SameOwn(a.link_set[j][k], a.link[j][k], b.link_set[j][k], b.link[j][k]);
}

}  // namespace

bool SameRepairs(const RepairIntensities& a, const RepairIntensities& b) {
  if (!SameBits(a.all, b.all)) return false;
  for (int j = 0; j < kNodeCount; ++j) {
    if (!SameNodeRepair(a, b, j)) return false;
    // Half of the link table is enough, because the setters and getters of RepairIntensities order
    // the pair so that the larger node comes first.
    for (int k = 0; k < j; ++k)
      if (!SameLinkRepair(a, b, j, k)) return false;
  }
  return true;
}

bool NetworkTables::operator==(const NetworkTables& other) const {
  return SameRunTables(*this, other) && SameRepairs(repair, other.repair);
}

NetworkTables CurrentNetworkTables() {
  NetworkTables tables;
  tables.connectivity = connectivity;
  for (int n = 0; n < kNodeCount; ++n) tables.node_rates[n] = node_rates[n];
  tables.link_rate = link_rate;
  tables.repair = repair_intensities;
  return tables;
}

void WriteNetworkTables(const NetworkTables& tables) {
  connectivity = tables.connectivity;
  for (int n = 0; n < kNodeCount; ++n) node_rates[n] = tables.node_rates[n];
  link_rate = tables.link_rate;
  repair_intensities = tables.repair;
}

// Counts the differences and remembers the name of the latest one, which is the answer when the
// count ends at 1.
QString DescribeTablesChange(const NetworkTables& before, const NetworkTables& after) {
  int changes = 0;
  QString name;
  for (int a = 0; a < kNodeCount; ++a)
    for (int b = a; b < kNodeCount; ++b)
      if (before.connectivity[a][b] != after.connectivity[a][b] ||
          before.connectivity[b][a] != after.connectivity[b][a]) {
        ++changes;
        name = a == b ? QStringLiteral("связь %1–%1").arg(a)
                      : QStringLiteral("связь %1–%2").arg(a).arg(b);
      }
  for (int n = 0; n < kNodeCount; ++n)
    if (!SameBits(before.node_rates[n], after.node_rates[n])) {
      ++changes;
      name = QStringLiteral("интенсивность узла %1").arg(n);
    }
  if (!SameBits(before.link_rate, after.link_rate)) {
    ++changes;
    name = QStringLiteral("интенсивность связей");
  }
  const RepairIntensities& was = before.repair;
  const RepairIntensities& now = after.repair;
  if (!SameBits(was.all, now.all)) {
    ++changes;
    name = QStringLiteral("восстановление всех элементов");
  }
  for (int j = 0; j < kNodeCount; ++j) {
    if (!SameNodeRepair(was, now, j)) {
      ++changes;
      name = QStringLiteral("восстановление узла %1").arg(j);
    }
    for (int k = 0; k < j; ++k)
      if (!SameLinkRepair(was, now, j, k)) {
        ++changes;
        name = QStringLiteral("восстановление связи %1-%2").arg(j).arg(k);
      }
  }
  // With the pair 2–8 and the rate of node 3 both changed the count is 2, and the name kept so far
  // would tell half of it. With no change the name is still empty.
  if (changes > 1) return QStringLiteral("таблицы");
  return name;
}
