// The main window for tests: the window seeds the random source from the clock, so a
// test's window sets it to a known state right after, and every run it makes draws
// the same numbers at any hour and on any machine.
#pragma once

#include <cstdint>

#include "app/mfUnit.h"
#include "platform/crt.h"

constexpr std::uint32_t kTestSeed = 1766300000u;

class SeededForm1 : public TForm1 {
 public:
  explicit SeededForm1(std::uint32_t seed = kTestSeed) : TForm1(nullptr) {
    random_source.seed(seed);
  }
};
