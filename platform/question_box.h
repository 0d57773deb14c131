// A question with "Да" and "Нет", modal over `parent`, titled like the error box and
// named "QuestionBox"; Esc and Enter answer "Нет" unless "Да" is chosen.
#pragma once

#include <QString>

class QWidget;

bool AskYesNo(QWidget* parent, const QString& question);
