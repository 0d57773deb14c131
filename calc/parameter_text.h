// The checks of the parameters' texts that the window and the command line share: a
// value a run's tables cannot hold is refused like a text that does not convert.
#pragma once

#include <QString>
#include <cstdint>
#include <limits>

constexpr int kNoLowerBound = std::numeric_limits<int>::min();

// StrToInt, then "Недопустимое <what> '<text>': допустимо от <low> до <high>" (or
// "не более <high>" without a lower bound) as an EConvertError.
int CheckedCount(const QString& text, int low, int high, const char* what);

// A random state, 0 to 4294967295, refused the same way.
std::uint32_t CheckedSeed(const QString& text);
