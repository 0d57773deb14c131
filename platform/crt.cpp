/*
 * Backs the inline checked arithmetic with the functions that raise its errors, and keeps exp, ln
 * and truncation defined at the edges of their ranges. Range errors of exp and ln go through one
 * replaceable function pointer.
 */
#include "platform/crt.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "platform/errors.h"

RandomSource random_source;

std::uint32_t TimeSeconds() {
  return static_cast<std::uint32_t>(std::time(nullptr));
}

void RaiseDivisionError(double dividend) {
  // 0/0 and NaN/0 have no value and are invalid; 5/0 or infinity/0 is a division by zero.
  if (dividend == 0.0 || std::isnan(dividend)) throw EInvalidOp();
  throw EZeroDivide();
}

void RaiseOverflow() {
  throw EOverflow();
}

void RaiseInvalidOp() {
  throw EInvalidOp();
}

namespace {

void IgnoreMathError(const char*, const char*) {}

}  // namespace

void (*report_math_error)(const char*, const char*) = IgnoreMathError;

double Exp(double x) {
  const double y = std::exp(x);
  // An infinite x passes through unreported; only a finite one such as 710 counts as overflow.
  if (std::isinf(y) && std::isfinite(x)) {
    report_math_error("exp", "OVERFLOW");
    return std::numeric_limits<double>::max();
  }
  return y;
}

double Ln(double x) {
  // NaN compares false with everything, so it needs its own test. Negative zero is not below 0.0
  // and falls through to "SING".
  if (x < 0.0 || std::isnan(x)) {
    report_math_error("log", "DOMAIN");
    return -std::numeric_limits<double>::max();
  }
  if (x == 0.0) {
    report_math_error("log", "SING");
    return -std::numeric_limits<double>::max();
  }
  return std::log(x);
}

int Trunc(double x) {
  if (std::isnan(x)) return 0;
  // Casting a double outside the int range is undefined, so the bounds come first; within them
  // -2.9 gives -2.
  if (x >= 2147483647.0) return std::numeric_limits<int>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}
