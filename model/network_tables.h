// A value copy of the three network tables (the connection matrix, the node
// intensities and the link intensity) and of the repair intensities beside them,
// compared bit for bit.
#pragma once

#include <QString>
#include <array>

#include "model/network.h"
#include "model/repair_intensities.h"

struct NetworkTables {
  ConnMatrix connectivity = {};
  std::array<double, kNodeCount> node_rates = {};
  double link_rate = 0;
  RepairIntensities repair;  // of the availability analysis; the run never reads them

  // Equal when every entry and every bit of every intensity is equal (0 and -0 differ,
  // a NaN equals the same NaN).
  bool operator==(const NetworkTables& other) const;
};

NetworkTables CurrentNetworkTables();
// Writes the process-wide tables, and nothing else: no window hears of it. Only the
// store of the windows (ui/network_store.h) and tests call it.
void WriteNetworkTables(const NetworkTables& tables);

bool SameBits(double a, double b);
// The three tables alone, bit for bit: what a run depends on.
bool SameRunTables(const NetworkTables& a, const NetworkTables& b);
// Every element's intensity in effect and which elements have their own, bit for bit.
bool SameRepairs(const RepairIntensities& a, const RepairIntensities& b);

// What differs between two states, as a user names it: "связь 2–8" when only the two
// entries of that pair differ, "интенсивность узла 3", "интенсивность связей", and
// "восстановление узла 3", "восстановление связи 2-1", "восстановление всех элементов"
// (the common repair intensity), "таблицы" for anything wider; empty when nothing differs.
QString DescribeTablesChange(const NetworkTables& before, const NetworkTables& after);
