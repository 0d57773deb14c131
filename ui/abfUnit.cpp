/*
 * Builds the about box with a fixed size and place, and sends both the button's click and Escape
 * to one handler, which closes it.
 */
#include "ui/abfUnit.h"

#include <QShortcut>

#include "platform/events.h"

// The constructor does not set this; it stays null until assigned from outside.
Tform_about* form_about = nullptr;

Tform_about::Tform_about(QWidget* owner) : TForm(owner) {
  setupUi(this);
  // The number is the project version, set by the build.
  StaticText3->setText(StaticText3->text() + QStringLiteral(" " VELMARIN_VERSION));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(294, 112);
  move(247, 192);
  Bind(btn_ok, &QPushButton::clicked, this, &Tform_about::btn_okClick);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  Bind(escape, &QShortcut::activated, this, &Tform_about::btn_okClick);
}

void Tform_about::btn_okClick(TObject*) {
  Close();
}
