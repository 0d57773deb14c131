// The analysis chart: the exact R(t), the independent-paths curve and, with a run,
// the share of its trials lasting beyond t with the 95 % band. The analysis window
// and the report draw it alike.
#pragma once

#include <vector>

#include "calc/network_analysis.h"
#include "calc/terminal_analysis.h"

class QCustomPlot;

// `run_times` are the run's failure times in ascending order, empty without a run.
void FillAnalysisChart(QCustomPlot& chart, const NetworkAnalysis& analysis,
                       const std::vector<double>& run_times);

// The terminals' R(t): the probability that every terminal is reachable from the start.
void FillTerminalsChart(QCustomPlot& chart, const TerminalAnalysis& terminals);
