// The main menu's commands.
#include <QScreen>
#include <QShortcut>
#include <algorithm>

#include "app/mfUnit.h"
#include "ui/abfUnit.h"
#include "ui/manual_window.h"
#include "ui/scheme_window.h"

void TForm1::N3Click(TObject*) {
  Close();
}

void TForm1::N4Click(TObject*) {
  form_about->ShowModal();
}

// One scheme window, raised when asked for again.
void TForm1::action_network_schemeClick(TObject*) {
  auto* scheme = findChild<Tform_scheme*>(QStringLiteral("form_scheme"));
  if (!scheme) {
    scheme = new Tform_scheme(this);
    // Beside the main window, as far as the screen allows.
    QRect place(frameGeometry().topRight() + QPoint(8, 0), scheme->size());
    if (const QScreen* shown_on = screen()) {
      const QRect free = shown_on->availableGeometry();
      place.moveRight(std::min(place.right(), free.right()));
      place.moveBottom(std::min(place.bottom(), free.bottom()));
      place.moveTopLeft(
          QPoint(std::max(place.left(), free.left()), std::max(place.top(), free.top())));
    }
    scheme->move(place.topLeft());
    // The main window's file, run and analysis keys work over the scheme too; Esc closes it.
    scheme->addActions(
        {action_open_network, action_save_network, action_calculate, action_exact_analysis});
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), scheme);
    connect(escape, &QShortcut::activated, scheme, &QWidget::close);
  }
  scheme->setWindowState(scheme->windowState() & ~Qt::WindowMinimized);
  scheme->show();
  scheme->raise();
  scheme->activateWindow();
}

// One manual window, raised when asked for again.
void TForm1::action_manualClick(TObject*) {
  auto* manual = findChild<Tform_manual*>(QStringLiteral("form_manual"));
  if (!manual) manual = new Tform_manual(this);
  manual->setWindowState(manual->windowState() & ~Qt::WindowMinimized);
  manual->show();
  manual->raise();
  manual->activateWindow();
}
