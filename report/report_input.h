// What a report is made of: the network as it stands, the last run as the main window
// shows it, and the date. The main window fills it; the report computes the rest.
#pragma once

#include <QDate>
#include <optional>
#include <vector>

#include "calc/network_analysis.h"
#include "calc/network_elements.h"
#include "calc/progress.h"
#include "model/repair_intensities.h"

class QCustomPlot;

struct ReportRun {
  int start = 0;
  int end = 0;
  int trials = 0;
  int intervals = 0;  // the bars of the chart
  bool restoration = false;
  double restoration_intensity = 0;
  double results[5] = {};        // Tc, Tmin, Tmax, Trep, Kr as the window shows them
  bool on_this_network = false;  // made on the tables and nodes of the report
  // Beside the exact figures: made on the same network, nodes and restoration setting.
  bool matches_analysis = false;
  std::vector<double> times;     // every trial's failure time
  QCustomPlot* chart = nullptr;  // the main chart, drawn as it stands
};

struct ReportInput {
  QDate date;
  // The tables, the start and end node and the restoration intensity as the
  // analysis takes them.
  AnalysisInput network;
  // The nodes' importance tint as the scheme shows it now.
  bool tinted = false;
  double tint[kNodeCount] = {};
  std::optional<ReportRun> run;
  // Of the availability with repair, as its tab has them.
  RepairIntensities repair;
  // The terminals reached from the start node (the start is always one of them).
  NodeSet terminals = static_cast<NodeSet>((1u << kNodeCount) - 1);
  // Asked now and then while the exact figures are computed; false cancels the report.
  KeepGoing keep_going;
};
