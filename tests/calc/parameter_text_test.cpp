// The parameter texts' range checks shared by the window and the command line.
#include <gtest/gtest.h>

#include "calc/parameter_text.h"
#include "platform/errors.h"

namespace {

// Checks how seed and count texts are turned into numbers and which message a refused text gives.
// Accepted texts are compared by value; refused ones must throw EConvertError, whose message tells
// text that is no integer from an integer out of range.
struct SeedCase {
  const char* text;
  std::int64_t value;  // -1: refused with `message`
  const char* message;
};

// The upper limit is 2^32 - 1 = 4294967295, also accepted in hexadecimal after a $. One more is
// still read as an integer and refused by range, while the twenty nines are too large even for 64
// bits and are reported as no integer.
const SeedCase kSeedCases[] = {
    {"0", 0, ""},
    {" 4294967295", 4294967295, ""},
    {"$FFFFFFFF", 4294967295, ""},
    {"+17", 17, ""},
    {"-1", -1, "Недопустимое начальное число '-1': допустимо от 0 до 4294967295"},
    {"4294967296", -1, "Недопустимое начальное число '4294967296': допустимо от 0 до 4294967295"},
    {"abc", -1, "'abc' is not a valid integer value"},
    {"99999999999999999999", -1, "'99999999999999999999' is not a valid integer value"},
    {"1.5", -1, "'1.5' is not a valid integer value"},
    {"", -1, "'' is not a valid integer value"},
};

TEST(CheckedSeed, TakesTheRandomStatesRangeInTheIntegerGrammar) {
  for (const SeedCase& c : kSeedCases) {
    const QString text = QString::fromUtf8(c.text);
    if (c.value >= 0) {
      EXPECT_EQ(CheckedSeed(text), static_cast<std::uint32_t>(c.value)) << c.text;
      continue;
    }
    try {
      CheckedSeed(text);
      ADD_FAILURE() << "accepted '" << c.text << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.message)) << c.text;
    }
  }
}

TEST(CheckedCount, NamesTheFieldAndItsRange) {
  EXPECT_EQ(CheckedCount(QStringLiteral("499"), 0, 499, "количество интервалов"), 499);
  // With kNoLowerBound a negative count passes, and a refusal names only the upper limit, as the
  // second case below expects.
  EXPECT_EQ(CheckedCount(QStringLiteral("-7"), kNoLowerBound, 20000, "количество опытов"), -7);
  const struct {
    int low;
    const char* text;
    const char* message;
  } refused[] = {
      {0, "500", "Недопустимое количество интервалов '500': допустимо от 0 до 499"},
      {kNoLowerBound, "20001",
       "Недопустимое количество интервалов '20001': допустимо не более 499"},
  };
  for (const auto& r : refused) {
    try {
      CheckedCount(QString::fromUtf8(r.text), r.low, 499, "количество интервалов");
      ADD_FAILURE() << "accepted " << r.text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(r.message));
    }
  }
}

}  // namespace
