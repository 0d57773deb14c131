// The natural logarithm of a scaled draw of the random source, from a table made at
// build time (draw_log_gen) with every value correctly rounded, so that a run gives the
// same bits whichever C library the program is built with.
#pragma once

constexpr int kDrawCount = 32768;  // the draws 0..32767

// x in (0, 1.0000000003] as the trials form it from a draw.
constexpr double DrawArgument(int draw) {
  return (draw + 0.00001) * (1.0 / 32767);
}

extern const double kDrawLogs[kDrawCount];

// ln(DrawArgument(draw)), correctly rounded; draw in 0..32767.
inline double DrawLog(int draw) {
  return kDrawLogs[draw];
}
