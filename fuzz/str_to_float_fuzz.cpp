// Any text given to the text-to-number conversion, with "." and with "," as the
// decimal separator: it returns the value of a text in the grammar (0 allowed below
// the double range) and refuses every other text with the conversion error.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "fuzz/grammar.h"
#include "platform/convert.h"
#include "platform/errors.h"

namespace {

void CheckWith(const QString& text, char separator) {
  DecimalSeparator = QLatin1Char(separator);
  const FloatVerdict expected = ExpectedFloat(text.toStdString(), separator);
  try {
    const double value = StrToFloat(text);
    FUZZ_CHECK(expected.valid, "accepted a text outside the grammar");
    FUZZ_CHECK(value == expected.value || (expected.underflow && value == 0), "wrong value");
  } catch (const EConvertError& error) {
    FUZZ_CHECK(!expected.valid, "refused a text in the grammar");
    FUZZ_CHECK(
        error.Message() == QStringLiteral("'%1' is not a valid floating point value").arg(text),
        "wrong message");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxTextBytes) return 0;
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CheckWith(text, '.');
  CheckWith(text, ',');
  return 0;
}
