// Reads the modal boxes an action opens, as a user sees them, and closes each with
// a click on its OK button.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <vector>

#include "tests/support/printers.h"

struct CapturedBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;  // number of buttons the box offers
};

std::vector<CapturedBox> CaptureBoxes(const std::function<void()>& action);
