/*
 * Turns an error into a modal box and afterwards passes the focus to the control at fault.
 * ErrorBoxOver leaves its window in a shared variable while an exception unwinds, and
 * ShowException, which runs after the unwinding, uses it once. Range errors of exp and ln take a
 * separate path: their box raises nothing, and the calculation goes on with the limit value.
 */
#include "platform/error_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <exception>

#include "platform/crt.h"
#include "platform/error_focus.h"
#include "platform/errors.h"

QString TitleFromExecutable(const QString& path) {
  QString name = path;
  const auto slash = name.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]")));
  if (slash >= 0) name = name.mid(slash + 1);
  // The folder must be gone by now, or "/opt/v1.2/velmarin" would be cut at the folder's full
  // stop.
  const auto dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name = name.left(dot);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

QString ApplicationTitle() {
  return TitleFromExecutable(QCoreApplication::applicationFilePath());
}

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

namespace {

QPointer<QWidget> box_owner;  // named by an ErrorBoxOver the last error escaped

}  // namespace

ErrorBoxOver::ErrorBoxOver(QWidget* window)
    : window_(window), uncaught_(std::uncaught_exceptions()) {}

ErrorBoxOver::~ErrorBoxOver() {
  // Comparing with the count at construction ignores an exception that was already unwinding when
  // this object was made.
  if (std::uncaught_exceptions() > uncaught_) box_owner = window_;
}

void ShowException(const Exception& error) {
  QWidget* owner = box_owner ? box_owner.data() : QApplication::activeWindow();
  // Cleared before exec, whose nested event loop may show another error that must not inherit this
  // owner.
  box_owner = nullptr;
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(error.Message()),
                  QMessageBox::Ok, owner);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.exec();
  FocusFailedControl();
}

namespace {

void ShowMathErrorBox(const char* function, const char* kind) {
  const QString caption = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  QMessageBox::critical(nullptr, caption, QStringLiteral("%1: %2 error").arg(function, kind));
}

}  // namespace

void InstallMathErrorBox() {
  report_math_error = ShowMathErrorBox;
}
