// The about box: a fixed-size dialog shown modally from the main window's menu.
#pragma once

#include "platform/forms.h"
#include "ui_abfUnit.h"

class Tform_about : public TForm, public Ui::Tform_about {
  Q_OBJECT
 public:
  explicit Tform_about(QWidget* owner);

  void btn_okClick(TObject* Sender);
};

extern Tform_about* form_about;
