// The main menu's commands.
#include "app/mfUnit.h"
#include "ui/abfUnit.h"

void TForm1::N3Click(TObject*) {
  Close();
}

void TForm1::N4Click(TObject*) {
  form_about->ShowModal();
}
