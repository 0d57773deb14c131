#include "app/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include "app/mfUnit.h"
#include "platform/application.h"
#include "platform/error_box.h"
#include "platform/errors.h"
#include "platform/events.h"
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
namespace {

// "velmarin NETWORK.json": the file opens once the window is up, as "Открыть сеть…"
// opens it; a problem is shown in the usual box and the window stays.
void OpenNetworkNamedOnCommandLine() {
  // Qt has taken its own options out; other words with a dash are left alone as before.
  QString path;
  for (const QString& argument : QCoreApplication::arguments().mid(1))
    if (!argument.startsWith(QLatin1Char('-'))) {
      path = argument;
      break;
    }
  if (path.isEmpty()) return;
  QTimer::singleShot(0, Form1, [path] { HandleEvent([&] { Form1->OpenNetwork(path); }); });
}

}  // namespace

void StartUpSteps() {
  Application->Initialize();
  LoadQtTranslations();
  UseProportionalFont();
  Application->CreateForm(Form1);
  Application->CreateForm(form_about);
  OpenNetworkNamedOnCommandLine();
  Application->Run();
}
