/*
 * Asks whether the seed comes from the clock or is a number typed in. The constructor shows the
 * current setting, and the buttons and keys end in OK or cancel. OK writes seed_ (empty for the
 * clock) and accepted_, while the ways of cancelling close the window without touching either.
 */
#include "ui/seed_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "calc/parameter_text.h"
#include "platform/error_focus.h"
#include "platform/events.h"

// An empty `set` means the clock is in use; `next` is then only the number offered in the disabled
// field.
Tform_seed::Tform_seed(QWidget* owner, std::optional<std::uint32_t> set, std::uint32_t next)
    : TForm(owner) {
  setObjectName(QStringLiteral("form_seed"));
  setWindowFlags(Qt::Dialog);
  setWindowTitle(QStringLiteral("Начальное число"));
  SetPosition(TPosition::poDesktopCenter);

  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* layout = new QVBoxLayout(central);
  radio_seed_clock = new QRadioButton(QStringLiteral("из часов при запуске (как всегда)"), central);
  radio_seed_clock->setObjectName(QStringLiteral("radio_seed_clock"));
  // Shares the parent `central` with the other radio button, which makes the two exclusive
  // although they sit in different layouts.
  radio_seed_set = new QRadioButton(QStringLiteral("задать"), central);
  radio_seed_set->setObjectName(QStringLiteral("radio_seed_set"));
  edit_seed = new TEdit(central);
  edit_seed->setObjectName(QStringLiteral("edit_seed"));
  edit_seed->setAccessibleName(QStringLiteral("Начальное число"));
  edit_seed->setText(QString::number(set.value_or(next)));
  auto* set_row = new QHBoxLayout;
  set_row->addWidget(radio_seed_set);
  set_row->addWidget(edit_seed, 1);
  layout->addWidget(radio_seed_clock);
  layout->addLayout(set_row);

  auto* buttons = new QHBoxLayout;
  btn_ok = new TButton(QStringLiteral("OK"), central);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_cancel = new TButton(QStringLiteral("Отмена"), central);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  buttons->addStretch(1);
  buttons->addWidget(btn_ok);
  buttons->addWidget(btn_cancel);
  layout->addLayout(buttons);

  connect(radio_seed_set, &QRadioButton::toggled, edit_seed, &QWidget::setEnabled);
  radio_seed_set->setChecked(set.has_value());
  radio_seed_clock->setChecked(!set.has_value());
  // Needed besides the connection above: with an empty `set` the button is already unchecked, so
  // setChecked(false) emits no toggled and the field would stay enabled.
  edit_seed->setEnabled(set.has_value());
  Bind(btn_ok, &QPushButton::clicked, this, &Tform_seed::btn_okClick);
  Bind(btn_cancel, &QPushButton::clicked, this, &Tform_seed::btn_cancelClick);
  btn_ok->setDefault(true);
  (set ? static_cast<QWidget*>(edit_seed) : radio_seed_clock)->setFocus();
  setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void Tform_seed::btn_okClick(TObject*) {
  if (radio_seed_set->isChecked()) {
    FocusOnError focus;
    // Names the field before the check, so it is known if CheckedSeed throws. In that case
    // accepted_ is not set and the window stays open.
    focus.Set(edit_seed);
    seed_ = CheckedSeed(edit_seed->Text());
  } else {
    seed_.reset();
  }
  accepted_ = true;
  Close();
}

void Tform_seed::btn_cancelClick(TObject*) {
  Close();
}

// Esc cancels; Enter anywhere in the window is OK.
void Tform_seed::keyPressEvent(QKeyEvent* event) {
  // The Enter key of the numeric keypad arrives with KeypadModifier, so that must pass too. Other
  // combinations go to the base class.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Escape) {
      Close();
      return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // Goes through the button, so Enter takes the same bound handler as a mouse click.
      btn_ok->click();
      return;
    }
  }
  TForm::keyPressEvent(event);
}
