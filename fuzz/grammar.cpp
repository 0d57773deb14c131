/*
 * Works out independently, by regular expression, which number a text should convert to, or that
 * it should be refused. A default verdict means refusal.
 */
#include "fuzz/grammar.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <regex>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Setting bit 0x20 lowers the letter, so 'B' and 'b' both give 11. The grammar has already ruled
  // out other characters.
  return (c | 0x20) - 'a' + 10;
}

std::string Escaped(char c) {
  return std::string("\\") + c;
}

}  // namespace

IntegerVerdict ExpectedInteger(const std::string& utf8) {
  static const std::regex grammar(R"(^[ \t]*([+-]?)(?:([0-9]+)|(?:\$|0[xX]|[xX])([0-9A-Fa-f]+))$)");
  std::smatch m;
  if (!std::regex_match(utf8, m, grammar)) return {};
  const bool hex = m[3].matched;
  const std::string digits = hex ? m[3].str() : m[2].str();
  const std::int64_t base = hex ? 16 : 10;
  std::int64_t magnitude = 0;
  for (char c : digits) {
    magnitude = magnitude * base + HexValue(c);
    // Stopping here keeps a long run of digits from overflowing 64 bits. The exact int range is
    // tested after the sign, since 2147483648 is valid only when negative.
    if (magnitude > (std::int64_t{1} << 32)) return {};
  }
  const std::int64_t value = m[1].str() == "-" ? -magnitude : magnitude;
  if (value < INT_MIN || value > INT_MAX) return {};
  return {true, static_cast<int>(value)};
}

FloatVerdict ExpectedFloat(const std::string& utf8, char separator) {
  static std::map<char, std::regex> grammars;
  auto grammar = grammars.find(separator);
  if (grammar == grammars.end())
    grammar = grammars
                  .emplace(separator, std::regex("^[ \\t]*([+-]?)([0-9]*)(?:" + Escaped(separator) +
                                                 "([0-9]*))?(?:[eE]([+-]?[0-9]+))?[ \\t]*$"))
                  .first;
  std::smatch m;
  if (!std::regex_match(utf8, m, grammar->second)) return {};
  if (m[2].length() + m[3].length() == 0) return {};
  // strtod gets a rebuilt text with a point: with a comma as separator, ",5e3" becomes "0.5e3".
  std::string c_text = m[1].str() + (m[2].length() ? m[2].str() : "0");
  if (m[3].length()) c_text += "." + m[3].str();
  if (m[4].matched) c_text += "e" + m[4].str();
  errno = 0;
  const double value = std::strtod(c_text.c_str(), nullptr);
  const bool range_error = errno == ERANGE;
  if (std::isinf(value)) return {};
  // Underflow is accepted but marked, whether strtod reports it or the value is merely subnormal.
  const bool tiny = range_error || (value != 0 && std::fabs(value) < DBL_MIN);
  return {true, value, tiny};
}
