// What the fuzz targets share: a check that aborts with its reason, so that
// libFuzzer keeps the input, and the longest text worth trying.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>

// The grammar checkers use std::regex, whose matcher recurses once per character.
constexpr std::size_t kMaxTextBytes = 1024;

#define FUZZ_CHECK(condition, what)                                                   \
  do {                                                                                \
    if (!(condition)) {                                                               \
      std::fprintf(stderr, "%s:%d: %s (%s)\n", __FILE__, __LINE__, what, #condition); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)
