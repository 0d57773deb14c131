// The trials' unavoidable work alone, as lean as it goes: the same draws, logarithms and
// failure walk as a run, unchecked, with a bit-mask reachability test for the paths.
#pragma once

#include <cstdint>

#include "calc/calculation.h"

struct DrawsOnlyResult {
  long long steps = 0;
  std::uint32_t final_state = 0;  // the random source afterwards, to match a real run
};

// Expects saved_paths to hold the intact network's table.
DrawsOnlyResult RunDrawsOnly(Calculation& calc, int jstart, int jend, int ntests);
