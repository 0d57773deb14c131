/*
 * Runs a message box on the stack and returns true only if "Да" closed it; the buttons carry their
 * own captions and object names, so neither depends on Qt's standard buttons.
 */
#include "platform/question_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/error_box.h"

bool AskYesNo(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Question, ApplicationTitle(), question, QMessageBox::NoButton,
                  parent);
  box.setObjectName(QStringLiteral("QuestionBox"));
  QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
  yes->setObjectName(QStringLiteral("btnYes"));
  no->setObjectName(QStringLiteral("btnNo"));
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}
