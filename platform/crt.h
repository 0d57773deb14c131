// What the program needs of a C runtime: the clock, the random source, checked
// floating-point arithmetic, exp, ln and truncation.
#pragma once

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
// finite operands is EOverflow. Underflow quietly gives 0.
double CheckedDiv(double a, double b);
double CheckedMul(double a, double b);

// exp and ln; a range error shows "%s: %s error" once and returns the limit value.
double Exp(double x);
double Ln(double x);
// Reports a range error of exp or ln; replaceable so that tests can watch it.
extern void (*report_math_error)(const char* function, const char* kind);

// The 32-bit integer nearest to x toward zero; saturates, and NaN gives 0.
int Trunc(double x);
