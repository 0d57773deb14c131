#include "model/network_tables.h"

#include <bit>
#include <cstdint>

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool NetworkTables::operator==(const NetworkTables& other) const {
  if (connectivity != other.connectivity || !SameBits(link_rate, other.link_rate)) return false;
  for (int n = 0; n < kNodeCount; ++n)
    if (!SameBits(node_rates[n], other.node_rates[n])) return false;
  return true;
}

NetworkTables CurrentNetworkTables() {
  NetworkTables tables;
  tables.connectivity = connectivity;
  for (int n = 0; n < kNodeCount; ++n) tables.node_rates[n] = node_rates[n];
  tables.link_rate = link_rate;
  return tables;
}

void WriteNetworkTables(const NetworkTables& tables) {
  connectivity = tables.connectivity;
  for (int n = 0; n < kNodeCount; ++n) node_rates[n] = tables.node_rates[n];
  link_rate = tables.link_rate;
}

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
  if (changes > 1) return QStringLiteral("таблицы");
  return name;
}
