#include "app/startup.h"

#include "app/mfUnit.h"
#include "platform/application.h"
#include "platform/error_box.h"
#include "platform/errors.h"
#include "ui/abfUnit.h"

int GuardedStartUp(void (*steps)()) {
  try {
    steps();
  } catch (const Exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(Exception(QString()));
  }
  return 0;
}

void StartUpSteps() {
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->CreateForm(form_about);
  Application->Run();
}
