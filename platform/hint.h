// A short note in a tooltip below a control: it takes no focus, needs no click and
// goes away by itself.
#pragma once

#include <QString>

class QWidget;

void ShowHint(QWidget* control, const QString& text);
// The note shown last, while it is on screen; empty otherwise.
QString ShownHint();
