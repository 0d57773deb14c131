/*
 * Converts a parameter's text to a number first and checks its range second, with one shared
 * message for both kinds of value.
 */
#include "calc/parameter_text.h"

#include "platform/convert.h"
#include "platform/errors.h"

namespace {

[[noreturn]] void FailRange(const QString& text, std::int64_t low, std::int64_t high,
                            const char* what) {
  const QString range = low == kNoLowerBound ? QStringLiteral("не более %1").arg(high)
                                             : QStringLiteral("от %1 до %2").arg(low).arg(high);
  throw EConvertError(QStringLiteral("Недопустимое %1 '%2': допустимо %3")
                          .arg(QString::fromUtf8(what), text, range));
}

}  // namespace

int CheckedCount(const QString& text, int low, int high, const char* what) {
  const int value = StrToInt(text);
  // With kNoLowerBound the first test is never true, as no int lies below it.
  if (value < low || value > high) FailRange(text, low, high, what);
  return value;
}

std::uint32_t CheckedSeed(const QString& text) {
  constexpr std::int64_t kMax = std::numeric_limits<std::uint32_t>::max();
  // Read as 64 bits, so that -1 and 4294967296 reach the range check instead of wrapping in the
  // cast.
  const std::int64_t value = StrToInt64(text);
  if (value < 0 || value > kMax) FailRange(text, 0, kMax, "начальное число");
  return static_cast<std::uint32_t>(value);
}
