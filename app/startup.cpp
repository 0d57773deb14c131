#include "app/startup.h"

#include <QApplication>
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

void StartUpSteps() {
  Application->Initialize();
  LoadQtTranslations();
  Application->CreateForm(Form1);
  Application->CreateForm(form_about);
  Application->Run();
}
