// The error classes of the form toolkit. Handlers never catch them: the event
// binding shows them in an error box and the event loop goes on.
#pragma once

#include <QString>
#include <exception>

class Exception : public std::exception {
 public:
  explicit Exception(QString message) : message_(std::move(message)) {}
  const QString& Message() const { return message_; }
  const char* what() const noexcept override { return "Exception"; }

 private:
  QString message_;
};

class EConvertError : public Exception {
  using Exception::Exception;
};

class EMathError : public Exception {
  using Exception::Exception;
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError(QStringLiteral("Invalid floating point operation")) {}
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError(QStringLiteral("Floating point division by zero")) {}
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError(QStringLiteral("Floating point overflow")) {}
};
