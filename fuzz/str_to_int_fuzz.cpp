// Any text given to the text-to-integer conversion: it returns the value of a text
// in the grammar and refuses every other text with the conversion error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_check.h"
#include "fuzz/grammar.h"
#include "platform/convert.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxTextBytes) return 0;
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const IntegerVerdict expected = ExpectedInteger(text.toStdString());
  try {
    const int value = StrToInt(text);
    FUZZ_CHECK(expected.valid, "accepted a text outside the grammar");
    FUZZ_CHECK(value == expected.value, "wrong value");
  } catch (const EConvertError& error) {
    FUZZ_CHECK(!expected.valid, "refused a text in the grammar");
    FUZZ_CHECK(error.Message() == QStringLiteral("'%1' is not a valid integer value").arg(text),
               "wrong message");
  }
  return 0;
}
