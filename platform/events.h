// Event binding with the toolkit's default error handling: an error that escapes a
// handler ends that handler, is shown in the error box, and the event loop goes on.
#pragma once

#include <QObject>
#include <utility>

#include "platform/error_box.h"
#include "platform/error_focus.h"
#include "platform/errors.h"

template <class Action>
void HandleEvent(Action&& action) {
  ForgetErrorFocus();
  try {
    std::forward<Action>(action)();
  } catch (const Exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(Exception(QString()));
  }
}

// Binds `signal` of `sender` to the member handler of `form`, which receives the
// sending control.
template <class Sender, class Signal, class Form>
void Bind(Sender* sender, Signal signal, Form* form, void (Form::*handler)(QObject*)) {
  QObject::connect(sender, signal, form, [=] { HandleEvent([&] { (form->*handler)(sender); }); });
}
