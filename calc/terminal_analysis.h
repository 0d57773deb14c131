// The exact figures of a set of terminals: the probability that the start reaches every
// terminal, every node and every link entry below the diagonal an element.
#pragma once

#include <vector>

#include "calc/network_analysis.h"
#include "calc/network_elements.h"

struct TerminalAnalysis {
  NodeSet terminals = 0;  // the start included
  double at = 0;          // t*
  double r_at = 0;        // R(t*)
  double mttf = 0;        // the mean time until the first terminal is cut off; +∞ also
  int element_count = 0;
  int diagram_size = 0;
  std::vector<double> t;  // the curve, from 0 to beyond where R falls below 0.01
  std::vector<double> r;
};

// Raises ENegativeRate for the first element of negative intensity, EOverflow when
// the intensities put the time scale beyond the doubles, ECalculationCancelled.
void AnalyseTerminals(const AnalysisInput& input, NodeSet terminals, double at,
                      const KeepGoing& keep_going, TerminalAnalysis& out);
