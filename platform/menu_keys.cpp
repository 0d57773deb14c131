/*
 * Lets Latin key presses reach Russian mnemonics through an event filter on the whole application.
 * A key press goes first through RussianLetterOnKey; the resulting letter is then looked up among
 * the bar's menus (with Alt) or the entries of the menu that has the keyboard (without). Presses
 * that match nothing go on to Qt unchanged, so its own mnemonics keep working.
 */
#include "platform/menu_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <string_view>

namespace {

// The letter a text's '&' marks, upper case; null when it marks none.
QChar MnemonicOf(const QString& text) {
  const QKeySequence mnemonic = QKeySequence::mnemonic(text);
  if (mnemonic.isEmpty()) return QChar();
  // QKeySequence::mnemonic gives Alt plus the letter; key() drops the Alt, so "&Файл" yields Ф.
  return QChar(static_cast<char16_t>(mnemonic[0].key())).toUpper();
}

// Entries that cannot be chosen are passed over; of several with the same letter the first in
// order wins.
QAction* ActionWithMnemonic(const QList<QAction*>& actions, QChar letter) {
  for (QAction* action : actions)
    if (!action->isSeparator() && action->isVisible() && action->isEnabled() &&
        MnemonicOf(action->text()) == letter)
      return action;
  return nullptr;
}

// Opens `menu` of the bar with its first entry chosen, as its own mnemonic does.
void OpenMenu(QMenuBar* bar, QAction* menu) {
  bar->setActiveAction(menu);
  if (QMenu* popup = menu->menu())
    for (QAction* item : popup->actions())
      if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
        popup->setActiveAction(item);
        break;
      }
}

class MenuKeys : public QObject {
 public:
  // The bar owns this object, and Qt drops the filter and the connection with it. The shortcut
  // belongs to the window the bar is in at this moment, so the bar must already sit in its window.
  explicit MenuKeys(QMenuBar* bar) : QObject(bar), bar_(bar) {
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
    connect(f10, &QShortcut::activated, this, [this] {
      const auto menus = bar_->actions();
      if (!menus.isEmpty()) OpenMenu(bar_, menus.constFirst());
    });
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    // The filter sees the events of every object in the application; the widget test is what makes
    // the cast below valid.
    if (event->type() != QEvent::KeyPress || !target->isWidgetType()) return false;
    return KeyPress(static_cast<QWidget*>(target), static_cast<QKeyEvent*>(event));
  }

 private:
  bool KeyPress(QWidget* widget, QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const QChar letter = RussianLetterOnKey(key->key());
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)
      return !letter.isNull() && ChooseInMenu(widget, key, letter);
    if (modifiers != Qt::AltModifier) return false;
    // Only presses in the bar's own window open its menus; dialogs keep their Alt keys.
    if (!letter.isNull() && widget->window() == bar_->window()) {
      if (QAction* menu = ActionWithMnemonic(bar_->actions(), letter)) {
        OpenMenu(bar_, menu);
        return true;
      }
    }
    // Qt tries shortcuts before it delivers a key press, so an Alt press arriving here was taken
    // by none. Returning true swallows its character before the field inserts it.
    return qobject_cast<QLineEdit*>(widget) && !key->text().isEmpty() && key->text()[0].isPrint();
  }

  // A Latin letter in an open menu (or the bar in keyboard mode) that names none of its
  // entries chooses the entry of the Russian letter on the same key.
  static bool ChooseInMenu(QWidget* widget, QKeyEvent* key, QChar letter) {
    if (!qobject_cast<QMenu*>(widget) && !qobject_cast<QMenuBar*>(widget)) return false;
    const auto actions = widget->actions();
    const QChar own = key->text().isEmpty() ? QChar() : key->text()[0].toUpper();
    // An entry with the typed letter as its own mnemonic has precedence; the press is then left to
    // the menu.
    if (ActionWithMnemonic(actions, own) || !ActionWithMnemonic(actions, letter)) return false;
    // The replacement press passes through this filter too, but its key code is Cyrillic, above
    // 0x7f, so it gets no letter and goes straight to the menu without recursion.
    QKeyEvent russian(QEvent::KeyPress, letter.unicode(), key->modifiers(),
                      QString(letter.toLower()), key->isAutoRepeat());
    QCoreApplication::sendEvent(widget, &russian);
    return true;
  }

  QMenuBar* bar_;
};

}  // namespace

QChar RussianLetterOnKey(int key) {
  static constexpr std::string_view latin = "QWERTYUIOP[]ASDFGHJKL;'ZXCVBNM,.`";
  static constexpr std::u16string_view russian = u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ";
  static_assert(latin.size() == russian.size());
  // Must precede the narrowing to char: the code of Ь, 0x042C, would otherwise turn into a comma
  // and give Б.
  if (key <= 0 || key > 0x7f) return QChar();
  // The two strings run in parallel: F is at index 15, where the Russian row has А.
  const auto at = latin.find(static_cast<char>(key));
  return at == std::string_view::npos ? QChar() : QChar(russian[at]);
}

void InstallMenuKeys(QMenuBar* menu_bar) {
  new MenuKeys(menu_bar);
}
