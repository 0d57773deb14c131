// The default error display: a modal box with an error icon and one OK button; once
// it has closed, the control the error is about gets the focus (platform/error_focus.h).
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class Exception;

// While one lives, an error that escapes is shown over `window` rather than over the
// window that has the focus.
class ErrorBoxOver {
 public:
  explicit ErrorBoxOver(QWidget* window);
  ~ErrorBoxOver();
  ErrorBoxOver(const ErrorBoxOver&) = delete;
  ErrorBoxOver& operator=(const ErrorBoxOver&) = delete;

 private:
  QPointer<QWidget> window_;
  int uncaught_;
};

// "velmarin" from ".../velmarin", "Velmarin" from "C:\\VELMARIN.EXE": the file name
// without its folder and from its first full stop on, letters after the first in
// lower case.
QString TitleFromExecutable(const QString& path);
// The application title: derived from this process's executable.
QString ApplicationTitle();
// The message with a full stop added when its last character sorts after ".".
QString ErrorBoxText(const QString& message);
void ShowException(const Exception& error);
// Shows the C runtime's range errors as "%s: %s error" in a box titled with the
// executable's name: installed as report_math_error at application start.
void InstallMathErrorBox();
