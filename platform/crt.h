// What the program needs of a C runtime: the clock, the random source, checked
// floating-point arithmetic, exp, ln and truncation.
#pragma once

#include <cmath>
#include <cstdint>

// Current calendar time in whole seconds.
std::uint32_t TimeSeconds();

// The linear congruential random source: state = state * 22695477 + 1 (mod 2^32),
// result bits 16..30 of the new state.
class RandomSource {
 public:
  static constexpr int kMax = 32767;

  // state = seed, then one number is drawn and discarded.
  void seed(std::uint32_t value) {
    state_ = value;
    next();
  }
  int next() {
    state_ = state_ * 22695477u + 1u;
    return static_cast<int>((state_ >> 16) & 0x7fffu);
  }
  std::uint32_t state() const { return state_; }
  void set_state(std::uint32_t value) { state_ = value; }

 private:
  std::uint32_t state_ = 0;
};

// The process-wide random source, drawn from only on the window thread.
extern RandomSource random_source;

// Floating-point operations that raise the toolkit's errors where the hardware
// would signal: 0/0 is EInvalidOp, x/0 is EZeroDivide, an infinite result from
// finite operands is EOverflow. Underflow quietly gives 0. They sit in the trial
// loop, so the checks are inline and the raising is not.
[[noreturn]] void RaiseDivisionError(double dividend);
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseInvalidOp();

inline double CheckedDiv(double a, double b) {
  if (b == 0.0) [[unlikely]]
    RaiseDivisionError(a);
  const double q = a / b;
  if (std::isinf(q) && std::isfinite(a) && std::isfinite(b)) [[unlikely]]
    RaiseOverflow();
  return q;
}

inline double CheckedMul(double a, double b) {
  const double p = a * b;
  if (std::isinf(p) && std::isfinite(a) && std::isfinite(b)) [[unlikely]]
    RaiseOverflow();
  if (std::isnan(p) && !std::isnan(a) && !std::isnan(b)) [[unlikely]]
    RaiseInvalidOp();
  return p;
}

inline double CheckedAdd(double a, double b) {
  const double sum = a + b;
  if (std::isinf(sum) && std::isfinite(a) && std::isfinite(b)) [[unlikely]]
    RaiseOverflow();
  return sum;
}

// exp and ln; a range error is reported once and gives the limit value.
double Exp(double x);
double Ln(double x);
// Reports a range error of exp or ln ("exp", "OVERFLOW"; "log", "DOMAIN" or "SING").
// Ignored until the application installs its box (InstallMathErrorBox); tests replace it.
extern void (*report_math_error)(const char* function, const char* kind);

// The 32-bit integer nearest to x toward zero; saturates, and NaN gives 0.
int Trunc(double x);
