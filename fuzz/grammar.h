// Checkers of the number grammars that the text conversions accept, written from
// the grammar alone (regular expressions and the C library), so that a fuzz target
// can hold the conversions against them.
#pragma once

#include <string>

// Text to integer: blanks, an optional sign, then decimal digits or hexadecimal
// digits after "$", "x", "X", "0x" or "0X"; nothing after; 32-bit signed range.
struct IntegerVerdict {
  bool valid = false;
  int value = 0;
};
IntegerVerdict ExpectedInteger(const std::string& utf8);

// Text to number with the given decimal separator: blanks, an optional sign, digits
// with at most one separator, an optional exponent, trailing blanks. A value beyond
// the double range is refused; one below it may come out as 0.
struct FloatVerdict {
  bool valid = false;
  double value = 0;
  bool underflow = false;  // the exact value lies below the normal range
};
FloatVerdict ExpectedFloat(const std::string& utf8, char separator);
