// How often the 95 % interval of runs' Tc covers the exact mean time to failure of the
// extended network 0 -> 8: runs from the random states first .. first + runs - 1.
#pragma once

#include <cmath>
#include <cstdint>

#include "calc/network_analysis.h"
#include "calc/run_record.h"
#include "platform/crt.h"
#include "tests/support/calc_probe.h"

struct Coverage {
  int covered = 0;
  int runs = 0;
};

// The exact mean the runs estimate: without restoration, or under its rule at `speed`.
inline double ExactMean(bool exp_repair, double speed) {
  AnalysisInput input;
  input.matrix = connectivity;
  for (int n = 0; n < kNodeCount; ++n) input.rates[n] = node_rates[n];
  input.link_rate = link_rate;
  input.start = 0;
  input.end = 8;
  input.repair_speed = speed;
  NetworkAnalysis analysis;
  AnalyseNetwork(input, {}, analysis);
  return exp_repair ? analysis.mttf_repair : analysis.mttf;
}

// The network tables must hold the extended network.
inline Coverage CountCoverage(ElementChoice choice, bool exp_repair, std::uint32_t first, int runs,
                              int trials) {
  const double exact = ExactMean(exp_repair, 0.001);
  Calculation calc;
  CalculationProbe probe(calc);
  probe.element_choice() = choice;
  probe.exp_repair() = exp_repair;
  probe.repair_speed() = 0.001;
  Coverage coverage;
  for (int k = 0; k < runs; ++k) {
    calc.FindPaths(0, 8, connectivity, 1);
    probe.saved_paths() = probe.paths();
    random_source.set_state(first + static_cast<std::uint32_t>(k));
    calc.Simulate(0, 8, trials);
    const MeanInterval interval = ConfidenceInterval95(probe.trial_times(), trials);
    coverage.covered += std::fabs(interval.mean - exact) <= interval.half_width;
    ++coverage.runs;
  }
  return coverage;
}
