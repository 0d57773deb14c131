// The main window's keys beyond the shortcuts its layout gives the menu entries.
#include <QKeySequence>

#include "app/mfUnit.h"
#include "platform/menu_keys.h"

void TForm1::SetUpKeyboard() {
  // A line edit takes Ctrl+E for itself on X11; Shift+F9 reaches the analysis from
  // every field, beside F9 for the run.
  action_exact_analysis->setShortcuts(
      {action_exact_analysis->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F9)});
  addActions({action_calculate, action_manual});
  InstallMenuKeys(MainMenu1);
}

// "Расчитать" in the menu or F9: the same as pressing the button.
void TForm1::action_calculateClick(TObject*) {
  btnModeling->click();
}
