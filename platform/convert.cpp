/*
 * Converts numbers to text and back with the separators held in two globals, which are read at
 * each call. Formatting goes through Digits: a double is expanded to its exact decimal digits,
 * these are rounded once in decimal, and the result is laid out in general, fixed or picture
 * notation. Parsing checks the text by its own grammar, hands floating-point numbers to from_chars
 * with a plain point, and reports bad text or too large a number as EConvertError.
 */
#include "platform/convert.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/errors.h"

QChar DecimalSeparator = QLatin1Char('.');
QChar ThousandSeparator = QLatin1Char(',');

void ReadSeparatorsFromLocale() {
  const QString point = QLocale::system().decimalPoint();
  // A separator is a single QChar, so only the first character of the locale's string is kept.
  DecimalSeparator = point.isEmpty() ? QLatin1Char('.') : point.at(0);
  const QString group = QLocale::system().groupSeparator();
  ThousandSeparator = group.isEmpty() ? QLatin1Char(',') : group.at(0);
}

QString IntToStr(int value) {
  return QString::number(value);
}

namespace {

[[noreturn]] void FailInteger(const QString& text) {
  throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

[[noreturn]] void FailFloat(const QString& text) {
  throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

bool IsBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  // The result may exceed the base in use; ParseInteger checks that.
  return -1;
}

// Decimal digits of a magnitude: value = d1.d2d3... * 10^exponent.
struct Digits {
  std::string digits;  // without leading or trailing zeros; empty for zero
  int exponent = 0;    // power of ten of the first digit
};

// The exact decimal expansion of a finite magnitude.
Digits ExactDigits(double magnitude) {
  Digits out;
  if (magnitude == 0.0) return out;
  char buf[1600];  // a double's expansion has at most 1074 decimals
  // With 1100 decimals nothing is rounded off. At most 309 digits before the point, the point and
  // the decimals fit the buffer.
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 1100);
  const std::string s(buf, res.ptr);
  const auto point = s.find('.');
  std::string all = s.substr(0, point) + s.substr(point + 1);
  const auto first = all.find_first_not_of('0');
  // For 0.25 the point is at 1 and the first nonzero digit of 025 at 1, so the exponent is 1 - 1 -
  // 1 = -1 and the digits are 25.
  out.exponent = static_cast<int>(point) - 1 - static_cast<int>(first);
  out.digits = all.substr(first);
  out.digits.erase(out.digits.find_last_not_of('0') + 1);
  return out;
}

// Keeps the digits down to 10^lowest_power, rounding half away from zero.
Digits RoundAtPower(Digits d, int lowest_power) {
  if (d.digits.empty()) return d;
  // 12.5 has the digits 125 and exponent 1; rounded at power 0 it keeps 2, and the dropped 5 turns
  // 12 into 13.
  const int keep = d.exponent - lowest_power + 1;  // digits kept
  if (keep >= static_cast<int>(d.digits.size())) return d;
  // Below zero, even the first digit lies more than one place under the last kept one, so the
  // value rounds to zero. At exactly 0 the first digit still decides: 0.5 becomes 1.
  if (keep < 0) return {};
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    // The carry runs left through nines. 99.5 at power 0 turns into 00, gets a 1 in front and
    // exponent 2, which is 100.
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  // Dropped digits and carries can leave zeros at the end, which Digits does not allow.
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  if (d.digits.empty()) return {};
  return d;
}

Digits RoundSignificant(double magnitude, int significant) {
  const Digits exact = ExactDigits(magnitude);
  // The first digit stands at the exponent, so the last of the significant ones lies significant -
  // 1 powers lower.
  return RoundAtPower(exact, exact.exponent - significant + 1);
}

QString GeneralFormat(double value, int precision) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  const Digits d = RoundSignificant(std::fabs(value), precision);
  if (d.digits.empty()) return QStringLiteral("0");
  QString out = value < 0 ? QStringLiteral("-") : QString();
  // With 15 digits, 0.0001 stays in plain notation, while 0.00001 becomes 1E-5 and 10 to the 15th
  // becomes 1E15.
  if (d.exponent < -4 || d.exponent >= precision) {
    out += QLatin1Char(d.digits[0]);
    if (d.digits.size() > 1) {
      out += DecimalSeparator;
      out += QString::fromLatin1(d.digits.substr(1));
    }
    out += QLatin1Char('E') + QString::number(d.exponent);
    return out;
  }
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent < 0) {
    out += QLatin1Char('0') + DecimalSeparator;
    // 0.0025 has exponent -3 and so gets two zeros between the separator and 25.
    out += QString(-d.exponent - 1, QLatin1Char('0'));
    out += QString::fromLatin1(d.digits);
  } else if (n <= d.exponent + 1) {
    out += QString::fromLatin1(d.digits) + QString(d.exponent + 1 - n, QLatin1Char('0'));
  } else {
    out += QString::fromLatin1(d.digits.substr(0, d.exponent + 1)) + DecimalSeparator;
    out += QString::fromLatin1(d.digits.substr(d.exponent + 1));
  }
  return out;
}

// Fixed notation of a magnitude with exactly `decimals` digits after the separator,
// the digits already rounded.
QString FixedFromDigits(const Digits& d, int decimals) {
  const int n = static_cast<int>(d.digits.size());
  auto digit_at = [&](int power) {  // the digit standing for 10^power
    const int i = d.exponent - power;
    // Powers outside the stored digits read as 0, which pads both ends of the number.
    return (i >= 0 && i < n) ? QLatin1Char(d.digits[i]) : QLatin1Char('0');
  };
  QString out;
  if (d.digits.empty() || d.exponent < 0) {
    out = QStringLiteral("0");
  } else {
    for (int p = d.exponent; p >= 0; --p) out += digit_at(p);
  }
  if (decimals > 0) {
    out += DecimalSeparator;
    for (int p = -1; p >= -decimals; --p) out += digit_at(p);
  }
  return out;
}

QString FixedFormat(double value, int precision, int decimals) {
  if (!std::isfinite(value)) return GeneralFormat(value, precision);
  const Digits exact = ExactDigits(std::fabs(value));
  // The exponent is tested after rounding: 999.6 with precision 3 becomes 1000, needs four integer
  // digits and is written 1E3.
  if (!exact.digits.empty() && RoundSignificant(std::fabs(value), precision).exponent >= precision)
    return GeneralFormat(value, precision);
  // One rounding, at whichever comes first: the last significant digit or the last decimal.
  const Digits d = RoundAtPower(exact, std::max(exact.exponent - precision + 1, -decimals));
  // With precision 4 and 2 decimals, 123.456 is rounded at the first decimal to 123.5 and padded
  // to 123.50.
  const QString body = FixedFromDigits(d, decimals);
  // A negative value that rounds to zero loses its sign.
  return (value < 0 && !d.digits.empty()) ? QLatin1Char('-') + body : body;
}

}  // namespace

namespace {

// StrToInt's grammar with a magnitude up to `limit` (a negative value down to -limit - 1).
std::int64_t ParseInteger(const QString& text, std::int64_t limit) {
  const int n = static_cast<int>(text.size());
  int i = 0;
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  int base = 10;
  if (i < n && text[i] == QLatin1Char('$')) {
    base = 16;
    ++i;
  } else if (i < n && (text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
             (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
    base = 16;
    i += 2;
  }
  // A sign or a hex prefix with nothing behind it is no number.
  if (i >= n) FailInteger(text);
  std::int64_t magnitude = 0;
  for (; i < n; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0 || digit >= base) FailInteger(text);
    magnitude = magnitude * base + digit;
    // Checked at each digit, so the next multiplication cannot overflow. One more than the limit
    // passes here because a negative number may reach it.
    if (magnitude > limit + 1) FailInteger(text);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // This refuses the extra one without a minus: for StrToInt 2147483648 fails and -2147483648
  // passes.
  if (value > limit) FailInteger(text);
  return value;
}

}  // namespace

int StrToInt(const QString& text) {
  return static_cast<int>(ParseInteger(text, std::numeric_limits<int>::max()));
}

std::int64_t StrToInt64(const QString& text) {
  // The limit leaves room for one more hex digit before the check in ParseInteger: (2^59 - 1) * 16
  // + 15 is just 2^63 - 1. The accepted range is therefore narrower than the type's.
  return ParseInteger(text, std::numeric_limits<std::int64_t>::max() / 16 - 1);
}

double StrToFloat(const QString& text) {
  const int n = static_cast<int>(text.size());
  int i = 0;
  std::string ascii;  // the number with "." as separator, for from_chars
  while (i < n && IsBlank(text[i])) ++i;
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    // Only a minus is copied, as from_chars rejects a leading plus.
    if (text[i] == QLatin1Char('-')) ascii += '-';
    ++i;
  }
  int mantissa_digits = 0;
  int point_at = -1;  // digits before the separator
  for (; i < n; ++i) {
    const QChar c = text[i];
    if (c.unicode() >= '0' && c.unicode() <= '9') {
      ascii += static_cast<char>(c.unicode());
      ++mantissa_digits;
    } else if (c == DecimalSeparator && point_at < 0) {
      point_at = mantissa_digits;
      ascii += '.';
    } else {
      // Anything else, a second separator included, ends the mantissa; unless it is an exponent or
      // trailing blanks, the check for leftover text then fails.
      break;
    }
  }
  // Digits on one side of the separator are enough, but a lone separator is not.
  if (mantissa_digits == 0) FailFloat(text);
  const std::size_t mantissa_end = ascii.size();
  if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    ascii += 'e';
    ++i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
      ascii += static_cast<char>(text[i].unicode());
      ++i;
    }
    int exponent_digits = 0;
    for (; i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i) {
      ascii += static_cast<char>(text[i].unicode());
      ++exponent_digits;
    }
    if (exponent_digits == 0) FailFloat(text);
  }
  while (i < n && IsBlank(text[i])) ++i;
  if (i != n) FailFloat(text);

  double value = 0.0;
  const char* end = ascii.data() + ascii.size();
  const auto res = std::from_chars(ascii.data(), end, value);
  // from_chars reports overflow and underflow alike, so the power of ten of the first nonzero
  // digit tells them apart.
  if (res.ec == std::errc::result_out_of_range) {
    // Beyond the double range fails; below it underflows quietly to zero.
    const std::string mantissa = ascii.substr(0, mantissa_end);
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos) return 0.0;
    const int digits_before_point = point_at < 0 ? mantissa_digits : point_at;
    const int sign_chars = ascii[0] == '-' ? 1 : 0;
    const int first_digit =
        static_cast<int>(first) - sign_chars -
        ((point_at >= 0 && static_cast<int>(first) - sign_chars > point_at) ? 1 : 0);
    // Read as a double, so an exponent of many digits does not overflow an int.
    const double exponent =
        mantissa_end < ascii.size() ? std::strtod(ascii.c_str() + mantissa_end + 1, nullptr) : 0.0;
    // 1e400 gives 1 - 0 - 1 + 400 = 400 and fails; 0.001e-400 gives 1 - 3 - 1 - 400 = -403 and
    // returns zero with its sign kept.
    if (digits_before_point - first_digit - 1 + exponent > 0) FailFloat(text);
    return sign_chars ? -0.0 : 0.0;
  }
  if (res.ec != std::errc() || res.ptr != end || !std::isfinite(value)) FailFloat(text);
  return value;
}

QString FloatToStr(double value) {
  return GeneralFormat(value, 15);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  if (precision < 1) precision = 1;
  if (precision > 18) precision = 18;
  if (format == TFloatFormat::ffFixed)
    return FixedFormat(value, precision, digits < 0 ? 0 : digits);
  return GeneralFormat(value, precision);
}

QString FloatToStrShortest(double value) {
  // Tries ever more digits until the text reads back as the same double; 0.1 succeeds with the
  // first. 17 digits identify any finite double, so that last text needs no test.
  for (int precision = 1; precision < 17; ++precision) {
    const QString text = GeneralFormat(value, precision);
    try {
      if (std::isfinite(value) && StrToFloat(text) == value) return text;
    } catch (const EConvertError&) {
      // a subnormal's short text may not read back: more digits
    }
  }
  return GeneralFormat(value, 17);
}

QString FormatFloat(const QString& picture, double value) {
  // Digits after the point: "0" are always shown, "#" only when not zero.
  const int point = static_cast<int>(picture.indexOf(QLatin1Char('.')));
  // The picture #,##0.### asks for at least one integer digit, up to three decimals and grouping;
  // 1234.5 then gives 1,234.5 with the default separators.
  const QString int_part = point < 0 ? picture : picture.left(point);
  const QString frac_part = point < 0 ? QString() : picture.mid(point + 1);
  const int max_decimals = static_cast<int>(frac_part.size());
  const int min_decimals = static_cast<int>(frac_part.count(QLatin1Char('0')));
  const int min_integer = static_cast<int>(int_part.count(QLatin1Char('0')));
  const bool grouping = int_part.contains(QLatin1Char(','));

  const Digits d = RoundAtPower(ExactDigits(std::fabs(value)), -max_decimals);
  const QString fixed = FixedFromDigits(d, max_decimals);
  const auto point_at = fixed.indexOf(DecimalSeparator);
  std::string whole = (point_at < 0 ? fixed : fixed.left(point_at)).toStdString();
  std::string frac = point_at < 0 ? std::string() : fixed.mid(point_at + 1).toStdString();
  while (static_cast<int>(frac.size()) > min_decimals && !frac.empty() && frac.back() == '0')
    frac.pop_back();
  // A lone 0 is erased too, and the next step puts it back only if the picture has a 0 before its
  // point: #.## shows 0.5 as .5.
  whole.erase(0, whole.find_first_not_of('0'));
  while (static_cast<int>(whole.size()) < min_integer) whole.insert(whole.begin(), '0');
  QString out;
  for (std::size_t k = 0; k < whole.size(); ++k) {
    // A separator goes where the digits left are a multiple of three, so 1234567 is split before 2
    // and before 5.
    if (grouping && k > 0 && (whole.size() - k) % 3 == 0) out += ThousandSeparator;
    out += QLatin1Char(whole[k]);
  }
  if (!frac.empty()) out += DecimalSeparator + QString::fromStdString(frac);
  const bool nonzero = !whole.empty() || frac.find_first_not_of('0') != std::string::npos;
  if (value < 0 && nonzero) out.prepend(QLatin1Char('-'));
  return out;
}
