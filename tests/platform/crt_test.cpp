// The random source, checked arithmetic and truncation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/crt.h"
#include "platform/errors.h"
#include "tests/support/printers.h"

namespace {

// Checks the random source, the floating-point helpers and the conversion to int against fixed or
// recomputed values. Each random test seeds its own source before drawing, since the numbers
// follow from the state held in that object. CheckedDiv and CheckedMul must throw where a result
// is invalid or too large, while Exp and Ln call a replaceable global handler and still return a
// limit value. The test that swaps this handler puts the saved one back at its end.
TEST(RandomSource, FollowsTheLinearCongruentialFormula) {
  RandomSource source;
  source.seed(1);
  // seed: state 1, one draw discarded (state 22695478).
  EXPECT_EQ(source.state(), 22695478u);
  std::uint32_t state = 22695478u;
  for (int i = 0; i < 1000; ++i) {
    state = state * 22695477u + 1u;
    ASSERT_EQ(source.next(), static_cast<int>((state >> 16) & 0x7fff)) << i;
  }
}

// Seed 0 becomes state 1 after the discarded draw; the next state is 22695478, and 22695478 >> 16
// is 346.
TEST(RandomSource, KnownFirstDrawsForSeedZero) {
  RandomSource source;
  source.seed(0);
  // Worked out from the formula by hand: bits 16..30 of the states after the discarded one.
  EXPECT_EQ(source.next(), 346);
  EXPECT_EQ(source.next(), 130);
  EXPECT_EQ(source.next(), 10982);
}

TEST(RandomSource, SameSeedSameSequence) {
  RandomSource a, b;
  a.seed(1766300000u);
  b.seed(1766300000u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next());
}

TEST(RandomSource, StaysWithinRange) {
  RandomSource source;
  source.seed(12345);
  // Each tracker starts at the opposite end, so only a real draw of 0 or kMax can bring it to the
  // expected value.
  int low = RandomSource::kMax, high = 0;
  for (int i = 0; i < 200000; ++i) {
    const int d = source.next();
    low = std::min(low, d);
    high = std::max(high, d);
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, RandomSource::kMax);
}

TEST(CheckedDiv, RaisesTheFloatingPointErrors) {
  EXPECT_EQ(CheckedDiv(1.0, 4.0), 0.25);
  try {
    CheckedDiv(0.0, 0.0);
    // Reached only when nothing was thrown, so a quiet result fails as well.
    ADD_FAILURE();
  } catch (const EInvalidOp& e) {
    EXPECT_EQ(e.Message(), "Invalid floating point operation");
  }
  try {
    CheckedDiv(-1.0, 0.0);
    ADD_FAILURE();
  } catch (const EZeroDivide& e) {
    EXPECT_EQ(e.Message(), "Floating point division by zero");
  }
  try {
    CheckedDiv(1e300, 1e-300);
    ADD_FAILURE();
  } catch (const EOverflow& e) {
    EXPECT_EQ(e.Message(), "Floating point overflow");
  }
  EXPECT_EQ(CheckedDiv(1e-300, 1e300), 0.0);  // underflow passes quietly
}

TEST(CheckedMul, OverflowRaisesUnderflowPasses) {
  EXPECT_THROW(CheckedMul(1e200, -1e200), EOverflow);
  EXPECT_EQ(CheckedMul(1e-200, 1e-200), 0.0);
  EXPECT_EQ(CheckedMul(-3.0, 0.5), -1.5);
}

TEST(Trunc, TowardZeroAndSaturating) {
  EXPECT_EQ(Trunc(2.9), 2);
  EXPECT_EQ(Trunc(-2.9), -2);
  EXPECT_EQ(Trunc(0.999999), 0);
  EXPECT_EQ(Trunc(1e12), std::numeric_limits<int>::max());
  EXPECT_EQ(Trunc(-1e12), std::numeric_limits<int>::min());
  EXPECT_EQ(Trunc(std::nan("")), 0);
}

TEST(ExpLn, RangeErrorsAreReportedAndGiveTheLimit) {
  // Static because a lambda stored in a plain function pointer cannot capture a local.
  static std::string reported;
  auto* saved = report_math_error;
  report_math_error = [](const char* f, const char* k) { reported = std::string(f) + ": " + k; };
  // Underflow is tried first, while the text is still empty; a later report would hide whether it
  // stayed silent.
  EXPECT_EQ(Exp(-1000.0), 0.0);
  EXPECT_EQ(reported, "");
  EXPECT_EQ(Exp(1000.0), std::numeric_limits<double>::max());
  EXPECT_EQ(reported, "exp: OVERFLOW");
  EXPECT_EQ(Ln(-1.0), -std::numeric_limits<double>::max());
  EXPECT_EQ(reported, "log: DOMAIN");
  EXPECT_DOUBLE_EQ(Ln(std::exp(2.0)), 2.0);
  report_math_error = saved;
}

}  // namespace
