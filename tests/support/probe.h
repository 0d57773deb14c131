// Reads and sets the main window's calculation state in tests.
#pragma once

#include "app/mfUnit.h"
#include "tests/support/calc_probe.h"
#include "tests/support/printers.h"

class TForm1Probe : public CalculationProbe {
 public:
  explicit TForm1Probe(TForm1& form) : CalculationProbe(form) {}
};
