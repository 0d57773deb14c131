// Text and number conversions, in both decimal separators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "platform/convert.h"
#include "platform/errors.h"
#include "tests/support/printers.h"

namespace {

// Runs each case with the given separator and puts the point back afterwards.
class SeparatorScope {
 public:
  // The separator is shared by the whole program. The destructor also runs when a test leaves
  // early; it sets the point, not the value found here, so an inner scope would end an outer one's
  // comma.
  explicit SeparatorScope(char separator) { DecimalSeparator = QLatin1Char(separator); }
  ~SeparatorScope() { DecimalSeparator = QLatin1Char('.'); }
};

// Writes the text with the separator of the case in place of every ".".
QString WithSeparator(const char* text, char separator) {
  // Every point is replaced, so the malformed "1.2.3" stays malformed as "1,2,3" in the comma run.
  return QString::fromUtf8(text).replace(QLatin1Char('.'), QLatin1Char(separator));
}

struct IntCase {
  const char* text;
  bool ok;
  int value;
};

// Spaces are accepted in front but not behind, and a sign may stand before a hexadecimal prefix,
// so "-$10" is -16. Hexadecimal values obey the range of int as decimal ones do: "$80000000" is
// refused and does not wrap round to the minimum.
const IntCase kIntCases[] = {
    {"0", true, 0},
    {"8", true, 8},
    {"-17", true, -17},
    {"+42", true, 42},
    {"   6000", true, 6000},
    {"2147483647", true, 2147483647},
    {"-2147483648", true, std::numeric_limits<int>::min()},
    {"$1F", true, 31},
    {"x1f", true, 31},
    {"0x10", true, 16},
    {"0X7FFFFFFF", true, 2147483647},
    {"-$10", true, -16},
    {"007", true, 7},
    {"", false, 0},
    {"   ", false, 0},
    {"-", false, 0},
    {"$", false, 0},
    {"0x", false, 0},
    {"12 ", false, 0},
    {"1 2", false, 0},
    {"abc", false, 0},
    {"1.5", false, 0},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"$80000000", false, 0},
    {"99999999999999999999", false, 0},
    {"1e3", false, 0},
    {"$G", false, 0},
    {"\xd1\x82\xd1\x80\xd0\xb8", false, 0},  // "три"
};

TEST(StrToInt, AcceptsTheIntegerGrammarAndNothingElse) {
  for (const IntCase& c : kIntCases) {
    const QString text = QString::fromUtf8(c.text);
    if (c.ok) {
      EXPECT_EQ(StrToInt(text), c.value) << c.text;
      continue;
    }
    try {
      StrToInt(text);
      // ADD_FAILURE records the failure and goes on, so one wrongly accepted text does not hide
      // the cases after it.
      ADD_FAILURE() << "accepted '" << c.text << "'";
    } catch (const EConvertError& e) {
      // The message quotes the text as it was given, with its spaces.
      EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
  }
}

TEST(IntToStr, WritesPlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-6000), "-6000");
  // The minimum has no positive counterpart in int, so a conversion that first negates the number
  // would overflow on it.
  EXPECT_EQ(IntToStr(std::numeric_limits<int>::min()), "-2147483648");
}

struct FloatCase {
  const char* text;  // "." stands for the separator of the run
  bool ok;
  double value;
};

// Unlike integers, these may have spaces on both sides. A value too small becomes 0, as "1e-400"
// does, but one too large is refused, as "1e400" is. "0e999" is still 0, since the exponent does
// not matter for a zero. Hexadecimal texts and the words for infinity and not-a-number are
// refused.
const FloatCase kFloatCases[] = {
    {"0.001", true, 0.001}, {"  -2.5e-3  ", true, -0.0025},
    {"+1E5", true, 1e5},    {"5.", true, 5.0},
    {".5", true, 0.5},      {"12", true, 12.0},
    {"1e-400", true, 0.0},  {"1.7976931348623157e308", true, 1.7976931348623157e308},
    {"0e999", true, 0.0},   {"", false, 0},
    {" ", false, 0},        {".", false, 0},
    {"-", false, 0},        {"1e", false, 0},
    {"1e+", false, 0},      {"1.2.3", false, 0},
    {"1e400", false, 0},    {"-1e400", false, 0},
    {"abc", false, 0},      {"0x10", false, 0},
    {"$10", false, 0},      {"inf", false, 0},
    {"nan", false, 0},      {"1 000", false, 0},
    {"2E-7x", false, 0},
};

TEST(StrToFloat, AcceptsTheNumberGrammarWithEitherSeparator) {
  for (char separator : {'.', ','}) {
    SeparatorScope scope(separator);
    for (const FloatCase& c : kFloatCases) {
      const QString text = WithSeparator(c.text, separator);
      if (c.ok) {
        EXPECT_EQ(StrToFloat(text), c.value) << c.text << " with " << separator;
        continue;
      }
      try {
        StrToFloat(text);
        ADD_FAILURE() << "accepted '" << text.toStdString() << "'";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("'%1' is not a valid floating point value").arg(text));
      }
    }
  }
}

// A value that underflows to 0 takes another way through the conversion; its exponent
// mark still needs digits.
TEST(StrToFloat, RefusesAnUnderflowingTextWithoutExponentDigits) {
  // The text stands for 1e-401, far below the smallest positive double of about 4.9e-324. Even
  // with "e5" it is 1e-396 and still reads as 0.
  const QString tiny = QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1");
  EXPECT_EQ(StrToFloat(tiny), 0.0);
  EXPECT_EQ(StrToFloat(tiny + QStringLiteral("e5")), 0.0);
  for (const char* mark : {"e", "e-", "e+", "E", "e-x"}) {
    const QString text = tiny + QLatin1String(mark);
    EXPECT_THROW(StrToFloat(text), EConvertError) << mark;
  }
}

TEST(StrToFloat, RefusesTheOtherSeparator) {
  SeparatorScope comma(',');
  EXPECT_THROW(StrToFloat("0.001"), EConvertError);
  EXPECT_EQ(StrToFloat("0,001"), 0.001);
  // Changes the separator inside the scope to try the opposite direction; the scope then sets the
  // point once more at its end.
  DecimalSeparator = QLatin1Char('.');
  EXPECT_THROW(StrToFloat("0,001"), EConvertError);
}

struct GeneralCase {
  double value;
  const char* text;  // "." stands for the separator
};

// At most 15 significant digits are written. Plain notation is used from 0.0001 up to below 1E15,
// so 0.00009999 becomes "9.999E-5". The choice follows the rounded value: 999999999999999.9 rounds
// to 1E15 at 15 digits and takes the exponent form. Negative zero loses its sign.
const GeneralCase kGeneralCases[] = {
    {0.0, "0"},
    {-0.0, "0"},
    {0.001, "0.001"},
    {2e-7, "2E-7"},
    {0.0001, "0.0001"},
    {0.00009999, "9.999E-5"},
    {0.005, "0.005"},
    {6000, "6000"},
    {1.0 / 3.0, "0.333333333333333"},
    {2.0 / 3.0, "0.666666666666667"},
    {-12.5, "-12.5"},
    {123456789012345.0, "123456789012345"},
    {1e15, "1E15"},
    {999999999999999.9, "1E15"},
    {1.5e300, "1.5E300"},
    {-3.05e-10, "-3.05E-10"},
    {268435455.0, "268435455"},
    {14634.2561230512, "14634.2561230512"},
};

TEST(FloatToStr, GeneralFormatWith15Digits) {
  for (char separator : {'.', ','}) {
    SeparatorScope scope(separator);
    for (const GeneralCase& c : kGeneralCases)
      EXPECT_EQ(FloatToStr(c.value), WithSeparator(c.text, separator)) << c.text;
  }
}

TEST(FloatToStr, NotANumberAndInfinity) {
  EXPECT_EQ(FloatToStr(std::nan("")), "NAN");
  EXPECT_EQ(FloatToStr(HUGE_VAL), "INF");
  EXPECT_EQ(FloatToStr(-HUGE_VAL), "-INF");
}

struct FixedCase {
  double value;
  int precision;
  int digits;
  const char* text;
};

// The value is rounded to the precision in significant digits and then written with the given
// decimals: 123.456789012345 keeps ten digits as 123.4567890 and is padded to eleven decimals.
// 12345678901 has eleven digits before the point, more than the precision of 10, so it takes the
// exponent form. A negative value that rounds to zero, like -4e-12, loses its sign.
const FixedCase kFixedCases[] = {
    {6.77718e-05, 10, 11, "0.00006777180"},
    {3.72877e-05, 10, 11, "0.00003728770"},
    {8.6483e-05, 10, 11, "0.00008648300"},
    {2e-07, 9, 10, "0.0000002000"},
    {4e-12, 10, 11, "0.00000000000"},
    {6e-12, 10, 11, "0.00000000001"},
    {-0.5, 10, 11, "-0.50000000000"},
    {-4e-12, 10, 11, "0.00000000000"},
    {1.0, 10, 11, "1.00000000000"},
    {123.456789012345, 10, 11, "123.45678900000"},
    {0.99999999999999, 10, 11, "1.00000000000"},
    {12345678901.0, 10, 11, "1.23456789E10"},
    {0.125, 10, 2, "0.13"},  // a tie rounds away from zero
    {2.5, 9, 0, "3"},
};

TEST(FloatToStrF, FixedFormatRoundsToPrecisionAndDigits) {
  for (char separator : {'.', ','}) {
    SeparatorScope scope(separator);
    for (const FixedCase& c : kFixedCases)
      EXPECT_EQ(FloatToStrF(c.value, TFloatFormat::ffFixed, c.precision, c.digits),
                WithSeparator(c.text, separator))
          << c.text;
  }
}

TEST(FloatToStr, ReadsBackWhatItWrites) {
  for (char separator : {'.', ','}) {
    SeparatorScope scope(separator);
    // These values need at most 15 significant digits, so the general format loses nothing. One
    // third would not come back exactly; that takes FloatToStrShortest.
    for (double v : {0.001, 2e-7, 6.77718e-05, 1234.5678, -1e-300, 1e300})
      EXPECT_EQ(StrToFloat(FloatToStr(v)), v);
  }
}

struct PictureCase {
  const char* picture;
  double value;
  const char* text;
};

// A # shows a digit only where there is one, a 0 forces it, and a comma before the point groups by
// thousands. The last digit shown is rounded, so 7.5 under "######" becomes "8".
const PictureCase kPictureCases[] = {
    {"#0.#", 0.0, "0"},
    {"#0.#", 0.2, "0.2"},
    {"#0.#", 1.0, "1"},
    {"#0.#", 0.6000000000000001, "0.6"},
    {"######", 0.0, ""},
    {"######", 2500.4, "2500"},
    {"######", 7.5, "8"},
    {"###,###.##", 0.5, ".5"},
    {"###,###.##", 1234567.891, "1,234,567.89"},
};

TEST(FormatFloat, PictureFormatsOfTheChart) {
  for (const PictureCase& c : kPictureCases)
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.picture), c.value), QString::fromUtf8(c.text))
        << c.picture << " " << c.value;
}

}  // namespace

TEST(FloatToStrShortest, FewestDigitsThatReadBackTheSameDouble) {
  struct Case {
    double value;
    const char* text;
  };
  // One third takes 16 digits and 0.1 + 0.2 takes 17, both more than the 15 of FloatToStr, while
  // 0.1 must not grow any extra digits.
  const Case cases[] = {
      {2e-7, "2E-7"},       {0.1, "0.1"},     {1.0 / 3, "0.3333333333333333"},   {5702.5, "5702.5"},
      {-0.0002, "-0.0002"}, {1e300, "1E300"}, {0.1 + 0.2, "0.30000000000000004"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToStrShortest(c.value), c.text) << c.text;
    EXPECT_EQ(StrToFloat(FloatToStrShortest(c.value)), c.value) << c.text;
  }
  // The fixed seed gives the same values on every run, so a failure can be repeated from the bits
  // printed with it.
  std::mt19937_64 random(77);
  for (int k = 0; k < 2000; ++k) {
    double value;
    const std::uint64_t bits = random();
    // Copying the bits gives doubles of all magnitudes and both signs, where a uniform
    // distribution would leave out nearly all small exponents.
    std::memcpy(&value, &bits, sizeof value);
    // Not-a-number is unequal even to itself, and infinity is not a number StrToFloat accepts.
    // Subnormals are left out too, so this loop says nothing about them.
    if (!std::isfinite(value) || std::fpclassify(value) == FP_SUBNORMAL) continue;
    EXPECT_EQ(StrToFloat(FloatToStrShortest(value)), value) << bits;
  }
}
