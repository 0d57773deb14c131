#include "app/startup.h"

#include <QApplication>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/mfUnit.h"
#include "platform/application.h"
#include "platform/error_box.h"
#include "platform/errors.h"
#include "ui/abfUnit.h"

int GuardedStartUp(void (*steps)()) {
  try {
    steps();
  } catch (const Exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(Exception(QString()));
  }
  return 0;
}

bool LoadQtTranslations() {
  auto* translator = new QTranslator(qApp);
  const bool loaded = translator->load(QStringLiteral("qtbase_ru"),
                                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (loaded)
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
  return loaded;
}

void UseProportionalFont() {
  QFont font = QApplication::font();
  if (!QFontInfo(font).fixedPitch()) return;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  QApplication::setFont(font);
}

void StartUpSteps() {
  Application->Initialize();
  LoadQtTranslations();
  UseProportionalFont();
  Application->CreateForm(Form1);
  Application->CreateForm(form_about);
  Application->Run();
}
