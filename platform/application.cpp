/*
 * Starts Qt, keeps the forms and runs the event loop. Initialize comes first, since Qt widgets
 * need an application object; forms then arrive through Adopt, and Run shows the first of them and
 * blocks until its closed signal ends the loop.
 */
#include "platform/application.h"

#include <QFont>
#include <QIcon>

#include "platform/bundled_fonts.h"
#include "platform/convert.h"
#include "platform/error_box.h"

TApplication* Application = nullptr;

void TApplication::Initialize() {
  // A QApplication that already exists is used as it is, and app_ then stays empty.
  if (!QApplication::instance()) app_ = std::make_unique<QApplication>(argc_, argv_);
  LoadBundledFonts();
  // The layouts name the Windows fonts; these stand in with close metrics.
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(QStringLiteral("MS Serif"),
                             {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
  QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velmarin.png")));
  QGuiApplication::setDesktopFileName(QStringLiteral("velmarin"));
  ReadSeparatorsFromLocale();
  InstallMathErrorBox();
}

void TApplication::Adopt(TForm* form) {
  forms_.emplace_back(form);
  if (!main_form_) {
    main_form_ = form;
    // Queued, so the quit is handled from the event loop after the code emitting closed has
    // returned.
    QObject::connect(form, &TForm::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  }
}

void TApplication::Run() {
  if (!main_form_) return;
  QApplication::setQuitOnLastWindowClosed(false);
  main_form_->show();
  QApplication::exec();
  // Both windows are destroyed once the loop has ended, the main window last.
  while (!forms_.empty()) forms_.pop_back();
  main_form_ = nullptr;
}
