/*
 * Registers the .ttf files of the program's own fonts folder with Qt on Windows; elsewhere it does
 * nothing.
 */
#include "platform/bundled_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

void LoadBundledFonts() {
#ifdef Q_OS_WIN
  const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
  for (const QString& name : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files))
    QFontDatabase::addApplicationFont(dir.filePath(name));
#endif
}
