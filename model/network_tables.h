// A value copy of the three network tables (the connection matrix, the node
// intensities and the link intensity), compared bit for bit.
#pragma once

#include <QString>
#include <array>

#include "model/network.h"

struct NetworkTables {
  ConnMatrix connectivity = {};
  std::array<double, kNodeCount> node_rates = {};
  double link_rate = 0;

  // Equal when every entry and every bit of every intensity is equal (0 and -0 differ,
  // a NaN equals the same NaN).
  bool operator==(const NetworkTables& other) const;
};

NetworkTables CurrentNetworkTables();
// Writes the process-wide tables, and nothing else: no window hears of it. Only the
// store of the windows (ui/network_store.h) and tests call it.
void WriteNetworkTables(const NetworkTables& tables);

bool SameBits(double a, double b);

// What differs between two states, as a user names it: "связь 2–8" when only the two
// entries of that pair differ, "интенсивность узла 3", "интенсивность связей", and
// "таблицы" for anything wider; empty when nothing differs.
QString DescribeTablesChange(const NetworkTables& before, const NetworkTables& after);
