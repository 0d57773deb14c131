// A figure as the analysis window shows it (6 significant digits) from its full text;
// a text that is no number ("∞", "—") as it is.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/convert.h"
#include "platform/errors.h"

inline QString AsShown(const QString& full) {
  try {
    return FloatToStrF(StrToFloat(full), TFloatFormat::ffGeneral, 6, 0);
  } catch (const EConvertError&) {
    return full;
  }
}

// Every field of a tab-separated line as shown.
inline QString LineAsShown(const QString& line, QChar separator = QLatin1Char('\t')) {
  QStringList fields = line.split(separator);
  for (QString& field : fields) field = AsShown(field);
  return fields.join(separator);
}
