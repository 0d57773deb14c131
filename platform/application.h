// The application object: start, form creation, the message loop.
#pragma once

#include <QApplication>
#include <memory>

#include "platform/forms.h"

class TApplication {
 public:
  TApplication(int& argc, char** argv) : argc_(argc), argv_(argv) {}

  // Application start: the toolkit is ready for forms; the decimal separator is read.
  void Initialize();
  // Builds a form, hidden; the first form created becomes the main window.
  template <class Form>
  void CreateForm(Form*& instance) {
    instance = new Form(nullptr);
    Adopt(instance);
  }
  // Shows the main window and dispatches events until it is closed.
  void Run();
  TForm* MainForm() const { return main_form_; }

 private:
  void Adopt(TForm* form);

  int& argc_;
  char** argv_;
  std::unique_ptr<QApplication> app_;
  TForm* main_form_ = nullptr;
  std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;
