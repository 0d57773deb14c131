// The window "Руководство": the manual shipped inside the program, its contents beside
// it and a search bar (Ctrl+F). Nothing is read from files or the network: the links
// lead only to places in the manual.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>

#include "platform/forms.h"

class Tform_manual : public TForm {
  Q_OBJECT
 public:
  explicit Tform_manual(QWidget* owner);

  QTreeWidget* tree_contents;
  QTextBrowser* text_manual;
  QWidget* find_bar;
  QLineEdit* edit_find;
  QPushButton* btn_find_next;
  QPushButton* btn_find_previous;
  QLabel* text_find_status;

  // Shows the search bar with its text selected.
  void ShowFind();
  // Selects the next (or previous) place of the searched text, round the end; false
  // when the manual holds none.
  bool FindNext(bool backwards = false);

 protected:
  // Esc closes the search bar, then the window.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillContents();
  void FollowLink(const QUrl& link);
};

// The manual's HTML from the program's resources.
QString ManualHtml();
