// The menus reached by keyboard whatever layout is active: F10 opens the menu bar's
// first menu; with a Latin layout, Alt and the key that carries a Russian mnemonic
// letter (the ЙЦУКЕН keys over QWERTY) opens that letter's menu, and inside an open
// menu the key alone chooses that letter's entry. An Alt combination that no shortcut
// takes never types into a field.
#pragma once

#include <QChar>

class QMenuBar;

// Installs the keys for `menu_bar`'s window for as long as the menu bar lives.
void InstallMenuKeys(QMenuBar* menu_bar);

// The Russian letter on the key of Qt key code `key` in the ЙЦУКЕН layout (upper case),
// a null QChar for a key that carries none.
QChar RussianLetterOnKey(int key);
