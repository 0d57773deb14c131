// A run of the Calculate command without a window: the same steps and the same texts.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "calc/element_choice.h"
#include "model/network_file.h"

// What a run is made on; the network tables are the process-wide ones.
struct RunSettings {
  NetworkParameters parameters;  // restoration_intensity as given, clamped by the run
  std::uint32_t seed = 0;
};

struct CurvePoint {
  double t = 0;
  double p = 0;
};

struct Bar {
  double t = 0;
  double height = 0;
  QString label;
};

struct RunResult {
  QString results[5];  // Tc, Tmin, Tmax, Trep, Kr as the window shows them
  double repair_speed = 0;
  std::vector<CurvePoint> curve;
  std::vector<Bar> bars;
};

// The result fields' names, in the order of RunResult::results.
extern const char* const kResultNames[5];

// Raises the run's errors as the window's run does.
RunResult RunNetwork(const RunSettings& settings);
