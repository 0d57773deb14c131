// The analysis chart: the exact R(t), the independent-paths curve and, with a run,
// the share of its trials lasting beyond t with the 95 % band. The analysis window
// and the report draw it alike.
#pragma once

#include <vector>

#include "calc/network_analysis.h"
#include "calc/restoration_curve.h"
#include "calc/terminal_analysis.h"

class QCustomPlot;

// `run_times` are the run's failure times in ascending order, empty without a run.
void FillAnalysisChart(QCustomPlot& chart, const NetworkAnalysis& analysis,
                       const std::vector<double>& run_times);
// The same from curves on a grid that reaches the run's curve; with restoration the
// exact curves are "Точно, без восстановления" and "Точно, с восстановлением".
void FillAnalysisChart(QCustomPlot& chart, const AnalysisCurves& curves,
                       const std::vector<double>& run_times);
// A little beyond the run's last failure time, where its curve reaches 0: where the
// chart's time axis ends at least. 0 without times.
double RunCurveEnd(const std::vector<double>& sorted_times);

// The terminals' R(t): the probability that every terminal is reachable from the start.
void FillTerminalsChart(QCustomPlot& chart, const TerminalAnalysis& terminals);
