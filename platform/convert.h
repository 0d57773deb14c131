// Conversions between text and numbers with the user's decimal separator.
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

// The decimal and the group separator every conversion uses; read from the user's
// locale at start-up ("." and "," when the locale gives none).
extern QChar DecimalSeparator;
extern QChar ThousandSeparator;
void ReadSeparatorsFromLocale();

enum class TFloatFormat { ffGeneral, ffFixed };

QString IntToStr(int value);
// Leading blanks, an optional sign, then decimal digits or hexadecimal digits after
// "$", "x" or "0x"; nothing may follow. Raises EConvertError outside 32 bits.
int StrToInt(const QString& text);
// The same grammar for the integers of 59 bits (the random state's range and beyond).
std::int64_t StrToInt64(const QString& text);
// Blanks, sign, digits with at most one decimal separator, an optional exponent,
// trailing blanks. Raises EConvertError, also for a value beyond the double range.
double StrToFloat(const QString& text);
// General format with 15 significant digits.
QString FloatToStr(double value);
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
// The general format with the fewest significant digits that reads back as the same
// double (2E-7, not 1.9999999999999999E-7); at most 17.
QString FloatToStrShortest(double value);
// Picture format with "#", "0", "," and "." (the axis and mark formats).
QString FormatFloat(const QString& picture, double value);
